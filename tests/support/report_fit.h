#pragma once
#include "print/report_document.h"
#include <QtTest>

// Lays the layout out over one row of the widest values its columns hold in practice and checks
// that every cell takes one line, except the address column, which takes at most two and breaks
// between words: no number of an address ("12号楼", "2804") is split across lines.
inline void verifyCellsFit(const ReportLayout& layout, const QVariantMap& widest, const QString& addressField)
{
    ReportTable t;
    for (const ReportColumn& c : layout.columns) {
        t.fields << c.field;
        QVERIFY2(widest.contains(c.field), qPrintable(c.field));
    }
    QVector<QVariant> row;
    for (const QString& f : t.fields)
        row << widest.value(f);
    t.rows << row;
    const ReportDocument doc(layout, t);
    QCOMPARE(doc.pageCount(), 1);
    const int address = layout.columnIndex(addressField);
    QVERIFY(address >= 0);
    int cells = 0;
    for (const ReportDocument::Item& it : doc.page(0).items) {
        if (it.style != ReportDocument::Style::Cell)
            continue;
        const int column = cells++;
        const QString field = layout.columns[column].field;
        if (column != address) {
            QVERIFY2(it.lines.isEmpty(), qPrintable(field + ": " + it.lines.join("⏎")));
            continue;
        }
        QVERIFY2(it.lines.size() <= 2, qPrintable(it.lines.join("⏎")));
        for (int i = 0; i + 1 < it.lines.size(); ++i) {
            // The next line does not go on with the number this one ends with.
            const bool endsInNumber = it.lines[i].back().isDigit();
            QVERIFY2(!endsInNumber || !it.lines[i + 1].front().isDigit(), qPrintable(it.lines.join("⏎")));
            QVERIFY2(!it.lines[i + 1].startsWith("号") && !it.lines[i + 1].startsWith("元")
                    && !it.lines[i + 1].startsWith("室") && !it.lines[i + 1].startsWith("楼"),
                qPrintable(it.lines.join("⏎")));
        }
    }
    QCOMPARE(cells, layout.columns.size());
}
