#pragma once
#include "auth/TLoginForm.h"
#include "print/report_document.h"
#include "support/fixture.h"
#include "ui/grid.h"
#include "ui/main/CustomerDesk.h"
#include "ui/main/TmainForm.h"
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

// Driving the fee and dispatch windows the way an operator does: sign in, choose a customer on the
// desk, read grids; and the reference pages of the reports.
namespace ui {

inline CustomerDesk* signIn(TestProgram& t)
{
    t.signIn();
    return t.app().mainForm()->desk();
}

inline void choose(CustomerDesk* d, const QString& contract)
{
    d->searchField()->setText(contract);
    d->chooseCustomer();
    QCOMPARE(d->chosen().contract, contract);
}

inline QString summary(CustomerDesk* d, const char* caption)
{
    QLabel* l = d->summaryValue(QString::fromUtf8(caption));
    return l ? l->text() : QStringLiteral("<no such caption>");
}

// One column of a grid as shown, top to bottom.
inline QStringList column(DataGrid* g, const QString& field)
{
    QStringList out;
    const int c = g->query()->fieldIndex(field);
    for (int r = 0; r < g->model()->rowCount(); ++r)
        out.append(g->model()->index(r, c).data().toString());
    return out;
}

// Compares the report's pages with the committed reference next to the test (reference/<name>);
// PRINT_UPDATE_REFERENCE=1 rewrites it.
inline void compareWithReference(const ReportDocument& doc, const QString& testFile, const QString& name)
{
    const QString path = QFileInfo(testFile).absolutePath() + QStringLiteral("/reference/") + name;
    const QString actual = doc.textDump();
    QFile f(path);
    if (qEnvironmentVariableIntValue("PRINT_UPDATE_REFERENCE")) {
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(actual.toUtf8());
        return;
    }
    QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(path + " missing; run with PRINT_UPDATE_REFERENCE=1"));
    const QStringList want = QString::fromUtf8(f.readAll()).split('\n');
    const QStringList got = actual.split('\n');
    for (int i = 0; i < std::min(want.size(), got.size()); ++i)
        QVERIFY2(want[i] == got[i],
            qPrintable(
                QString("%1 line %2:\n  want %3\n  got  %4").arg(name).arg(i + 1).arg(want[i], got[i])));
    QCOMPARE(got.size(), want.size());
}

} // namespace ui
