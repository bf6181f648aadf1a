#pragma once
#include "auth/TLoginForm.h"
#include "print/report_document.h"
#include "support/fixture.h"
#include "support/reference.h"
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

using ::compareWithReference;

} // namespace ui
