/*
 * Builds a small payments database in a temporary folder and a ready report layout whose field
 * names match that table, so tests can check printed output against known values. The constructor
 * makes the table and fills it, open() then gives the rows in insertion order, and
 * paymentsLayout() says how to print them. The layout does not depend on the database; the two
 * meet only through the column names.
 */
#pragma once
#include "db/connection.h"
#include "db/query.h"
#include "print/report_layout.h"
#include <QDate>
#include <QTemporaryDir>
#include <memory>

// A throw-away database with one table of payments, filled with predictable rows:
// row i (from 0) has receipt "2403010001"+i, customer "客户i", 3 + i % 5 days at 80.50 a day,
// paid by 现金 or 微信 alternately, taken on 2024-03-01 + i % 28 days.
struct PaymentsFixture {
    // Declared before conn, so on destruction the connection goes first and the folder with its
    // file after it.
    QTemporaryDir dir;
    Connection conn;

    explicit PaymentsFixture(int rows)
    {
        conn.create(dir.filePath("p.db"), "k");
        conn.execScript(
            "create table [缴费] ([编号] INTEGER PRIMARY KEY AUTOINCREMENT, [缴费单号] TEXT, [收款日期] TEXT,"
            " [客户] TEXT, [日费用] REAL, [缴费天数] INTEGER, [应收金额] REAL, [实收金额] REAL,"
            " [收款方式] TEXT, [收款人] TEXT, [说明] TEXT)");
        // One transaction around the loop spares SQLite a commit for each inserted row.
        Transaction t(conn);
        Query ins(conn,
            "insert into [缴费] "
            "([缴费单号],[收款日期],[客户],[日费用],[缴费天数],[应收金额],[实收金额],[收款方式],"
            "[收款人],[说明]) values(:dh,:rq,:kh,:rfy,:ts,:ys,:ss,:fs,:skr,:sm)");
        for (int i = 0; i < rows; ++i) {
            // Runs through 3 to 7 days: row 0 owes 80.5 * 3 = 241.50, row 4 owes 563.50.
            const int days = 3 + i % 5;
            ins.setParam("dh", QStringLiteral("24030%1").arg(10001 + i));
            ins.setParam("rq", QDate(2024, 3, 1).addDays(i % 28).toString("yyyy-MM-dd") + " 09:30:00");
            ins.setParam("kh", QStringLiteral("客户%1").arg(i));
            ins.setParam("rfy", 80.5);
            ins.setParam("ts", days);
            ins.setParam("ys", 80.5 * days);
            // Rows 0, 3, 6 and so on pay 0.50 less than they owe, so the two amount columns have
            // different totals. Halves are exact in binary, so sums of them can be compared
            // exactly.
            ins.setParam("ss", 80.5 * days - (i % 3 == 0 ? 0.5 : 0));
            ins.setParam("fs", i % 2 ? QStringLiteral("微信") : QStringLiteral("现金"));
            ins.setParam("skr", QStringLiteral("王明"));
            // Rows 0, 7, 14 and so on get a text long enough to wrap. The others set null
            // explicitly, because the same query is run again for each row.
            ins.setParam("sm",
                i % 7 == 0 ? QVariant(QStringLiteral("续费，含护理用品及夜间加班费用说明")) : QVariant());
            ins.exec();
        }
        t.commit();
    }

    // The caller owns the query, which runs on this fixture's connection, so the fixture should
    // outlive it.
    std::unique_ptr<Query> open()
    {
        auto q = std::make_unique<Query>(conn, "select * from [缴费] order by [编号]");
        q->open();
        return q;
    }
};

// A payments statement laid out like the program's own: period and print time under the title,
// three totals, the count under the first column.
inline ReportLayout paymentsLayout()
{
    ReportLayout l;
    l.title = QStringLiteral("客户缴费统计报表");
    l.titleLines = { { QStringLiteral("统计日期：2024-03-01 至 2024-03-31"), {},
        QStringLiteral("打印时间：2024-04-01 08:05") } };
    const auto right = Qt::AlignRight;
    // Each column gives its heading, then its field; they differ for the customer, headed 客户姓名 but
    // read from 客户. The widths add up to 190.
    l.columns = {
        { QStringLiteral("缴费单号"), QStringLiteral("缴费单号"), 22 },
        { QStringLiteral("收款日期"), QStringLiteral("收款日期"), 22, Qt::AlignLeft, ReportFormat::Date },
        { QStringLiteral("客户姓名"), QStringLiteral("客户"), 22 },
        { QStringLiteral("日费用"), QStringLiteral("日费用"), 16, right, ReportFormat::Money },
        ReportColumn(QStringLiteral("缴费天数"), QStringLiteral("缴费天数"), 16, right, ReportFormat::Integer)
            .summed(),
        ReportColumn(QStringLiteral("应收金额"), QStringLiteral("应收金额"), 20, right, ReportFormat::Money)
            .summed(),
        ReportColumn(QStringLiteral("实收金额"), QStringLiteral("实收金额"), 20, right, ReportFormat::Money)
            .summed(),
        { QStringLiteral("收款方式"), QStringLiteral("收款方式"), 16 },
        { QStringLiteral("收款人"), QStringLiteral("收款人"), 16 },
        { QStringLiteral("说明"), QStringLiteral("说明"), 20 },
    };
    l.countLabel = QStringLiteral("记录：");
    return l;
}
