#pragma once
#include "auth/TLoginForm.h"
#include "db/values.h"
#include "print/report_document.h"
#include "support/fixture.h"
#include "support/reference.h"
#include "ui/grid.h"
#include "ui/main/CustomerDesk.h"
#include "ui/main/TmainForm.h"
#include "ui/totals_line.h"
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>
#include <optional>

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

// The fields a totals line sums.
inline QStringList summedBy(const TotalsLine* line)
{
    QStringList out;
    for (const TotalsLine::Sum& s : line->sums())
        out << s.field;
    return out;
}

// The totals line under a list shows the totals its report prints.
inline void verifyTotalsAgree(const TotalsLine* line, const ReportDocument& doc)
{
    QVERIFY(line);
    QVERIFY2(
        line->text().startsWith(QStringLiteral("记录数：%1").arg(doc.rowCount())), qPrintable(line->text()));
    for (const TotalsLine::Sum& s : line->sums()) {
        const int c = doc.layout().columnIndex(s.field);
        QVERIFY2(c >= 0 && doc.layout().columns[c].total, qPrintable(s.field));
        const QString total = s.format == ReportFormat::Money ? values::moneyText(doc.total(c))
                                                              : QString::number(qRound64(doc.total(c)));
        QVERIFY2(line->text().contains(s.field + QStringLiteral("：") + total), qPrintable(line->text()));
    }
}

// The lines of an exported text file, the heading first.
inline QStringList csvLines(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(f.readAll());
    if (text.startsWith(QChar(0xfeff)))
        text.remove(0, 1);
    return text.split(QRegularExpression(QStringLiteral("\r?\n")), Qt::SkipEmptyParts);
}

// A list's "打印" and "导出" hold what its grid shows: the report has its rows, each shown cell
// on the first page, and under each summed column (`summed`, by default the amount columns) the
// sum of the values shown; the exported file has the grid's headings and one line per row with the
// texts shown.
inline void verifyPrintedAndExported(DataGrid* grid, const ReportDocument& doc, const QString& csvPath,
    const std::optional<QStringList>& summed = std::nullopt)
{
    const QStringList fields = grid->visibleFields();
    const int rows = grid->model()->rowCount();
    QCOMPARE(doc.rowCount(), rows);
    QCOMPARE(doc.layout().columns.size(), fields.size());
    const QStringList printed = doc.pageTexts(0);
    for (const QString& f : fields) {
        // Date-times are printed to the minute.
        QString first = rows ? column(grid, f).first() : QString();
        if (first.size() == 19 && first.at(10) == ' ' && first.at(13) == ':')
            first = first.left(16);
        QVERIFY2(first.isEmpty() || printed.contains(first), qPrintable(f + ": " + first));
        bool sum = false;
        if (summed)
            sum = summed->contains(f);
        else
            for (const GridColumn& g : grid->columns())
                sum = sum || (g.field == f && g.format == GridColumn::Money);
        const int c = doc.layout().columnIndex(f);
        QVERIFY2(doc.layout().columns[c].total == sum, qPrintable(f));
        if (!sum)
            continue;
        double total = 0;
        for (const QString& v : column(grid, f))
            total += v.toDouble();
        QCOMPARE(QString::number(doc.total(c), 'f', 2), QString::number(total, 'f', 2));
    }
    // The rows in the grid's order (as sorted): the first column's texts from top to bottom.
    if (rows > 1) {
        const ReportColumn& c = doc.layout().columns.first();
        QStringList shown = column(grid, fields.first()), texts;
        for (int i = 0; i < doc.pageCount(); ++i)
            for (const ReportDocument::Item& it : doc.page(i).items)
                if (it.style == ReportDocument::Style::Cell
                    && it.rectMm.left() < doc.layout().leftMarginMm + c.widthMm)
                    texts << it.text;
        for (QString& t : shown)
            t = reporttext::cell(t, c.format == ReportFormat::Money ? ReportFormat::Text : c.format);
        QCOMPARE(texts.mid(0, rows), shown);
    }
    const QStringList lines = csvLines(csvPath);
    QCOMPARE(lines.size(), rows + 1);
    QStringList headings;
    for (const QString& f : fields)
        headings << grid->model()->headerData(grid->query()->fieldIndex(f), Qt::Horizontal).toString();
    QCOMPARE(lines[0], headings.join(','));
    for (int r = 0; r < rows; ++r) {
        const QStringList cells = lines[r + 1].split(',');
        QCOMPARE(cells.size(), fields.size());
        for (int c = 0; c < fields.size(); ++c) {
            // Numbers as numbers (the file writes whole numbers without decimals).
            const QString shown = column(grid, fields[c]).at(r);
            bool number = false;
            const double value = shown.toDouble(&number);
            if (number)
                QCOMPARE(cells[c].toDouble(), value);
            else
                QCOMPARE(cells[c], shown);
        }
    }
}

} // namespace ui
