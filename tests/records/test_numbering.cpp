/*
 * Stores rows with given numbers in a fresh test database and checks which number is handed out
 * next. Contract numbers form one running series of six digits, while receipt numbers start again
 * with each date. Both series refuse to go on once their digits are used up, and do not wrap round
 * or grow longer.
 */
#include "db/db_error.h"
#include "records/numbering.h"
#include "support/test_database.h"
#include <QtTest>

// Contract and receipt numbers.
class TestNumbering : public QObject {
    Q_OBJECT
private slots:
    void contractNumbers_data()
    {
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QString>("next");
        QTest::newRow("empty table") << QStringList {} << "010001";
        // The highest number counts, not the one stored last: 010050 goes in after 010123.
        QTest::newRow("after 010123") << QStringList { "010001", "010123", "010050" } << "010124";
        QTest::newRow("empty number") << QStringList { "" } << "010001";
        // 010001 is where an empty table starts, not a lower bound: an existing smaller number is
        // simply continued.
        QTest::newRow("below the start") << QStringList { "000007" } << "000008";
        QTest::newRow("last one") << QStringList { "999998" } << "999999";
    }
    void contractNumbers()
    {
        QFETCH(QStringList, existing);
        QFETCH(QString, next);
        TestDatabase t;
        QVERIFY(t.start());
        for (const auto& h : existing)
            t.exec("insert into [客户信息] ([合同号]) values(:h)", { { "h", h } });
        QCOMPARE(numbering::nextContractNumber(t.dm()), next);
    }

    void contractNumbersStopAt999999()
    {
        TestDatabase t;
        QVERIFY(t.start());
        t.exec("insert into [客户信息] ([合同号]) values('999999')");
        QVERIFY_THROWS_EXCEPTION(OperationRefused, numbering::nextContractNumber(t.dm()));
    }

    void receiptNumbersRestartEveryDay()
    {
        TestDatabase t;
        QVERIFY(t.start());
        const QDate d(2024, 3, 15);
        // The date as yyMMdd and a four-digit counter: 240315 and 0001.
        QCOMPARE(numbering::nextReceiptNumber(t.dm(), d), QStringLiteral("2403150001"));
        t.exec("insert into [客户现金记账] ([收款日期],[单号]) values('2024-03-15 08:00:00','2403150001')");
        // The day before ends one second earlier with counter 9, which must not lift the counter
        // of the 15th.
        t.exec("insert into [客户现金记账] ([收款日期],[单号]) values('2024-03-14 23:59:59','2403140009')");
        QCOMPARE(numbering::nextReceiptNumber(t.dm(), d), QStringLiteral("2403150002"));
        // The last second of a day still belongs to it, so the next number is 3.
        t.exec("insert into [客户现金记账] ([收款日期],[单号]) values('2024-03-15 23:59:59','2403150002')");
        QCOMPARE(numbering::nextReceiptNumber(t.dm(), d), QStringLiteral("2403150003"));
        QCOMPARE(numbering::nextReceiptNumber(t.dm(), d.addDays(1)), QStringLiteral("2403160001"));
        // 9999 is the last counter of a day; one more would need a fifth digit.
        t.exec("insert into [客户现金记账] ([收款日期],[单号]) values('2024-03-16 09:00:00','2403169999')");
        QVERIFY_THROWS_EXCEPTION(OperationRefused, numbering::nextReceiptNumber(t.dm(), d.addDays(1)));
    }
};

QTEST_MAIN(TestNumbering)
#include "test_numbering.moc"
