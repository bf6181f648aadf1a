/*
 * Pins down how amounts are rounded, printed and compared, and how elapsed days and hours are
 * counted, by calling the values functions with fixed input.
 */
#include "db/values.h"
#include <QtTest>

// Money shown and compared to the fen; day and hour counts of whole periods.
class TestValues : public QObject {
    Q_OBJECT
private slots:
    void moneyText_data()
    {
        QTest::addColumn<double>("yuan");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 80.0 << "80.00";
        QTest::newRow("fen") << 0.05 << "0.05";
        // The difference is about -5.6e-17, not zero; plain formatting would print it as "-0.00".
        QTest::newRow("sum of tenths") << 0.30 - (0.10 + 0.20) << "0.00";
        QTest::newRow("tiny negative") << -0.001 << "0.00";
        QTest::newRow("negative") << -12.5 << "-12.50";
        QTest::newRow("large") << 1234567.891 << "1234567.89";
    }
    void moneyText()
    {
        QFETCH(double, yuan);
        QFETCH(QString, text);
        QCOMPARE(values::moneyText(yuan), text);
    }

    void comparisonsToTheFen()
    {
        QVERIFY(values::sameMoney(0.1 + 0.2, 0.3));
        QCOMPARE(values::compareMoney(0.1 + 0.2, 0.3), 0);
        QCOMPARE(values::compareMoney(0.31, 0.3), 1);
        QCOMPARE(values::yuanText(80), QStringLiteral("￥80.00"));
    }

    void wholePeriods()
    {
        const QDateTime a(QDate(2024, 3, 1), QTime(8, 0));
        // One minute short of ten days: 9 full days, or 239 full hours, with the last 59 minutes
        // dropped.
        QCOMPARE(values::dayCount(a, QDateTime(QDate(2024, 3, 11), QTime(7, 59))), 9);
        QCOMPARE(values::hourCount(a, QDateTime(QDate(2024, 3, 11), QTime(7, 59))), 9 * 24 + 23);
        QCOMPARE(values::dayCount(a, QDateTime(QDate(2024, 3, 11), QTime(8, 0))), 10);
        QCOMPARE(values::toDate(QStringLiteral("2024-03-15 20:30:00")), QDate(2024, 3, 15));
        // A null value, as an empty database field gives, becomes an invalid date-time and not
        // some default date.
        QVERIFY(!values::toDateTime(QVariant()).isValid());
    }
};

QTEST_GUILESS_MAIN(TestValues)
#include "test_values.moc"
