// Consultation operations: the list's conditions, storing and editing, and the status change that
// is stored together with the customer registered from a consultation.
#include "consult/consultations.h"
#include "consult/status.h"
#include "customers/registration.h"
#include "db/db_error.h"
#include "support/change_recorder.h"
#include "support/test_database.h"
#include "support/yuan.h"
#include <QtTest>

using namespace consultations;

// Lets Conditions travel through QVariant, which addColumn and QFETCH need. It has to stand
// outside any namespace and before its first use.
Q_DECLARE_METATYPE(consultations::Conditions)

namespace {

// The texts are UTF-8 literals, converted by addRows. Strings are plain pointers so that the table
// can be a constant array and a missing planned start can be a nullptr.
struct Row {
    const char* name;
    const char* status;
    const char* consulted;
    const char* planned; // nullptr: none
    const char* category;
    const char* sexWanted;
    const char* selfCare;
    const char* illness;
    const char* place;
};

// Today is 2024-03-15 for the conditions below.
const Row kRows[] = {
    { "张桂兰", "咨询", "2024-03-01", "2024-03-15", "金牌月嫂", "女", "能自理", "产后护理", "市妇幼保健院" },
    { "王建国", "上工", "2024-03-10", "2024-03-20", "医院护工一对一", "男", "不能自理", "脑梗", "市一院" },
    { "赵淑珍", "咨询", "2024-03-31 10:00:00", "2024-03-14", "居家护工", "不限", "半自理", "骨折术后",
        "家中" },
    { "O'Neil 100%_A", "咨询", "2024-02-29", nullptr, "金牌月嫂", "女", "能自理", "糖尿病", "市一院'东院" },
    { "孙立100A", "咨询", "2024-04-01", "2024-04-02", "育婴师", "不限", "能自理", "新生儿护理", "家中" },
};

// Inserts in the order of the table, which is the order the expected lists below rely on. Values
// are bound, so the quotes in a name or place need no escaping, and a nullptr planned start
// becomes a NULL.
void addRows(TestDatabase& t)
{
    for (const Row& r : kRows)
        t.exec("insert into [咨询接待] ([状态],[咨询日期],[姓名],[计划用工],[用工类别],[性别要求],[自理情况],"
               "[病情],[护理地点]) values(:zt,:zxrq,:xm,:jhyg,:yglb,:xbyq,:zlqk,:bq,:hldd)",
            { { "zt", QString::fromUtf8(r.status) }, { "zxrq", QString::fromUtf8(r.consulted) },
                { "xm", QString::fromUtf8(r.name) },
                { "jhyg", r.planned ? QVariant(QString::fromUtf8(r.planned)) : QVariant() },
                { "yglb", QString::fromUtf8(r.category) }, { "xbyq", QString::fromUtf8(r.sexWanted) },
                { "zlqk", QString::fromUtf8(r.selfCare) }, { "bq", QString::fromUtf8(r.illness) },
                { "hldd", QString::fromUtf8(r.place) } });
}

// Runs the conditions through the program's own dataset rather than a separate query. "Today" is
// passed to the filter as a fixed date, so the results do not depend on the day the tests run. The
// names are copied out before the filter is removed.
QStringList listed(TestDatabase& t, const Conditions& c)
{
    Query& q = t.dm().ADODS_zxjd;
    q.open();
    q.setFilter(filter(c, QDate(2024, 3, 15)));
    QStringList names;
    // The count covers the rows that pass the filter, so r numbers the filtered rows and not the
    // records of the table.
    for (int r = 0; r < q.recordCount(); ++r)
        names.append(q.value(r, QStringLiteral("姓名")).toString());
    q.clearFilter();
    return names;
}

// An entry with the five required fields filled, so add accepts it. Name, phone and place carry
// blanks at both ends to show that they are trimmed, and the fee carries a rounding error that
// must not reach the table. Age and planned start are left at their defaults.
ConsultationEntry complete()
{
    ConsultationEntry e;
    e.consulted = QDate(2024, 3, 15);
    e.name = QStringLiteral(" 周兰 ");
    e.sex = QStringLiteral("女");
    e.phone = QStringLiteral(" 13600000000 ");
    e.place = QStringLiteral(" 市妇幼保健院 ");
    e.careCategory = QStringLiteral("金牌月嫂");
    e.sexWanted = QStringLiteral("女");
    e.dailyFee = yuan(99.9 * 3); // 299.70000000000005 in floating point
    return e;
}

} // namespace

// These tests call the operations directly, without windows. Each slot works on a fresh
// TestDatabase, so record numbers start at 1 and no test depends on another.
class TestConsultations : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs the slot of the same name once per row added here, handing over the conditions
    // and the names expected in the list.
    void conditionsCombineWithAnd_data()
    {
        QTest::addColumn<Conditions>("conditions");
        QTest::addColumn<QStringList>("names");
        // Builds conditions from an empty set by changing the fields the lambda names. A field
        // left alone does not restrict the list, as the row "none" shows.
        const auto with = [](auto set) {
            Conditions c;
            set(c);
            return c;
        };
        QTest::newRow("none") << Conditions {}
                              << QStringList { "张桂兰", "王建国", "赵淑珍", "O'Neil 100%_A", "孙立100A" };
        QTest::newRow("status") << with([](Conditions& c) { c.status = "上工"; }) << QStringList { "王建国" };
        // Both conditions must hold. The rows are chosen so that two customers share this category
        // and wanted sex.
        QTest::newRow("category and sex wanted") << with([](Conditions& c) {
            c.careCategory = "金牌月嫂";
            c.sexWanted = "女";
        }) << QStringList { "张桂兰", "O'Neil 100%_A" };
        QTest::newRow("self-care and status") << with([](Conditions& c) {
            c.selfCare = "能自理";
            c.status = "咨询";
        }) << QStringList { "张桂兰", "O'Neil 100%_A", "孙立100A" };
        QTest::newRow("customer part, trimmed")
            << with([](Conditions& c) { c.customer = " 桂 "; }) << QStringList { "张桂兰" };
        // The typed characters are values: a quote, a percent and an underscore match only themselves.
        QTest::newRow("quote") << with([](Conditions& c) { c.customer = "'"; })
                               << QStringList { "O'Neil 100%_A" };
        // As a wildcard the percent would also let "孙立100A" through, since it contains "100".
        // Taken literally it matches just the name that has the sign.
        QTest::newRow("percent") << with([](Conditions& c) { c.customer = "100%"; })
                                 << QStringList { "O'Neil 100%_A" };
        // An underscore acting as a wildcard would match "0A" in "孙立100A" as well.
        QTest::newRow("underscore") << with([](Conditions& c) { c.customer = "_A"; })
                                    << QStringList { "O'Neil 100%_A" };
        QTest::newRow("place with quote")
            << with([](Conditions& c) { c.place = "一院'"; }) << QStringList { "O'Neil 100%_A" };
        // "护理" is part of both "产后护理" and "新生儿护理"; the place then leaves the second.
        QTest::newRow("illness and place") << with([](Conditions& c) {
            c.illness = "护理";
            c.place = "家中";
        }) << QStringList { "孙立100A" };
        // Both end days belong to the period, also for a stored date-time on the last day.
        QTest::newRow("consulted in March") << with([](Conditions& c) {
            // "赵淑珍" is stored as "2024-03-31 10:00:00", which as text sorts after "2024-03-31", so
            // a plain comparison with the last day would lose her. The rows of 2024-02-29 and
            // 2024-04-01 lie one day outside on either side.
            c.consultedFrom = QDate(2024, 3, 1);
            c.consultedTo = QDate(2024, 3, 31);
        }) << QStringList { "张桂兰", "王建国", "赵淑珍" };
        QTest::newRow("consulted from only")
            << with([](Conditions& c) { c.consultedFrom = QDate(2024, 3, 10); })
            << QStringList { "王建国", "赵淑珍", "孙立100A" };
        QTest::newRow("consulted to only") << with([](Conditions& c) { c.consultedTo = QDate(2024, 2, 29); })
                                           << QStringList { "O'Neil 100%_A" };
        // A consultation without a planned start lies in no planned period.
        QTest::newRow("planned to only") << with([](Conditions& c) { c.plannedTo = QDate(2024, 3, 15); })
                                         << QStringList { "张桂兰", "赵淑珍" };
        QTest::newRow("planned period and category") << with([](Conditions& c) {
            // Three rows fall into this period, and the category leaves "孙立100A", whose planned
            // start is the last day of it.
            c.plannedFrom = QDate(2024, 3, 15);
            c.plannedTo = QDate(2024, 4, 2);
            c.careCategory = "育婴师";
        }) << QStringList { "孙立100A" };
        // Planned today or later and still "咨询": today's is kept, yesterday's, a converted one and
        // one without a planned start are not.
        QTest::newRow("valid bookings") << with([](Conditions& c) { c.validBookingsOnly = true; })
                                        << QStringList { "张桂兰", "孙立100A" };
        // The booking condition brings its own demand for "咨询", so asking for "上工" as well does
        // not override it but yields an empty list.
        QTest::newRow("valid bookings and status") << with([](Conditions& c) {
            c.validBookingsOnly = true;
            c.status = "上工";
        }) << QStringList {};
    }

    void conditionsCombineWithAnd()
    {
        QFETCH(Conditions, conditions);
        QFETCH(QStringList, names);
        TestDatabase t;
        QVERIFY(t.start());
        addRows(t);
        QCOMPARE(listed(t, conditions), names);
    }

    void aNewConsultationIsConsultingWithItsReceptionist()
    {
        TestDatabase t;
        QVERIFY(t.start());
        // Attached before the add, so that it sees the commit.
        ChangeRecorder changes(t.db());
        ConsultationEntry e = complete();
        e.age = 0;
        const qint64 number = add(t.dm(), e, QStringLiteral("王明"));
        QCOMPARE(number, 1);
        // quote() keeps a NULL planned start from turning the whole joined text into NULL, and
        // shows the fee exactly as stored: 299.7 and not 299.70000000000005.
        QCOMPARE(
            t.scalar(
                 "select [状态]||'|'||[次数]||'|'||[年龄]||'|'||[接待人]||'|'||[姓名]||'|'||[联系电话]||'|'"
                 "||[咨询日期]||'|'||quote([计划用工])||'|'||quote([日护理费]) from [咨询接待]")
                .toString(),
            QStringLiteral("咨询|1|0|王明|周兰|13600000000|2024-03-15|NULL|299.7"));
        // One commit with one change, carrying the new record's number as text. A second commit or
        // an extra change would fail the comparison.
        QCOMPARE(changes.commits, (QList<ChangeList> { { { Subject::Consultation, "1" } } }));
    }

    void modifyKeepsStatusAndReceptionist()
    {
        TestDatabase t;
        QVERIFY(t.start());
        ConsultationEntry e = complete();
        e.plannedStart = QDate(2024, 3, 20);
        const qint64 number = add(t.dm(), e, QStringLiteral("王明"));
        // The status is changed by plain SQL, behind the entry's back. The entry holds neither
        // status nor receptionist, so the update below must leave both columns as they are.
        t.exec("update [咨询接待] set [状态]='上工'");
        e.name = QStringLiteral("周兰英");
        e.contacts = 3;
        // An invalid date clears a planned start that was stored before: the column goes from
        // 2024-03-20 to NULL.
        e.plannedStart = QDate();
        update(t.dm(), number, e);
        QCOMPARE(t.scalar("select [状态]||'|'||[接待人]||'|'||[姓名]||'|'||[次数]||'|'||quote([计划用工]) "
                          "from [咨询接待]")
                     .toString(),
            QStringLiteral("上工|王明|周兰英|3|NULL"));
        remove(t.dm(), number);
        QCOMPARE(t.count("咨询接待"), 0);
    }

    void incompleteEntriesAreRefusedInOrder_data()
    {
        QTest::addColumn<int>("filled"); // how many of the required fields are filled, in order
        QTest::addColumn<QString>("message");
        QTest::newRow("name") << 0 << "请输入客户姓名！";
        QTest::newRow("phone") << 1 << "请输入联系电话！";
        QTest::newRow("place") << 2 << "请输入护理地点！";
        QTest::newRow("category") << 3 << "请选择用工类别！";
        QTest::newRow("sex wanted") << 4 << "请选择性别要求！";
    }

    void incompleteEntriesAreRefusedInOrder()
    {
        QFETCH(int, filled);
        QFETCH(QString, message);
        ConsultationEntry e;
        // The order of this array is the order in which the fields are checked, and the data rows
        // count along it.
        QString* required[] = { &e.name, &e.phone, &e.place, &e.careCategory, &e.sexWanted };
        // Unfilled fields hold blanks instead of nothing, so blanks must count as missing. With
        // filled = 2, name and phone are "x" and the place is the first gap, giving "请输入护理地点！".
        for (int i = 0; i < 5; ++i)
            *required[i] = i < filled ? QStringLiteral("x") : QStringLiteral("  ");
        QCOMPARE(check(e).text, message);
        TestDatabase t;
        QVERIFY(t.start());
        // The add makes the same check itself and throws, so a caller that did not call check
        // first cannot store an incomplete entry.
        QVERIFY_THROWS_EXCEPTION(OperationRefused, add(t.dm(), e, QStringLiteral("王明")));
        QCOMPARE(t.count("咨询接待"), 0);
    }

    void careCategoryFee()
    {
        TestDatabase t;
        QVERIFY(t.start());
        // The namespace is written out because this slot has the same name and would hide the
        // function.
        QCOMPARE(consultations::careCategoryFee(t.dm(), QStringLiteral("育婴师")),
            std::optional<Money>(yuan(220)));
        // An unknown category gives no value at all, which a caller can tell from a fee of zero.
        QCOMPARE(consultations::careCategoryFee(t.dm(), QStringLiteral("没有的类别")), std::nullopt);
    }

    // The registration and the consultation's change are one transaction: a failure at any of its
    // statements leaves neither a customer nor a changed status.
    void conversionIsStoredWithTheRegistrationOrNotAtAll()
    {
        TestDatabase t;
        QVERIFY(t.start());
        const qint64 number = add(t.dm(), complete(), QStringLiteral("王明"));
        // A second, identical consultation serves as a control: it must stay "咨询" whatever happens
        // to the first.
        add(t.dm(), complete(), QStringLiteral("王明"));
        registration::CustomerEntry c;
        c.name = QStringLiteral("周兰");
        c.sex = QStringLiteral("女");
        c.startDate = QDate(2024, 3, 15);
        c.startTime = QTime(9, 0);
        c.caregiverNumber = QStringLiteral("0001");
        c.caregiverName = QStringLiteral("王护工");
        c.careFee = yuan(380);
        c.paidDays = 2;
        c.paidTotal = yuan(760);
        c.paymentMethod = QStringLiteral("现金");
        // Gives the registration a relative to store, so that this statement is among those made
        // to fail below.
        t.exec("insert into [临时客户亲属] ([姓名],[关系]) values('李强','子女')");
        // The status change is passed in as a callback that registerCustomer runs as part of its
        // own work. That is what places both in one transaction; calling markPlaced afterwards
        // would leave a moment with a customer and an unchanged consultation.
        const auto convert = [&] {
            registration::registerCustomer(t.dm(), c, QStringLiteral("王明"),
                QDateTime(c.startDate, QTime(9, 5)),
                [&t, number](const QString&) { markPlaced(t.dm().mainADOC, number); });
        };
        int failures = 0;
        // Each pass lets one later statement fail: the first pass the first statement, the second
        // pass the second, and so on. Once failAt exceeds the number of statements, nothing fails,
        // the conversion succeeds and the loop ends, so no count needs updating when a statement
        // is added.
        for (int failAt = 1;; ++failAt) {
            int statement = 0;
            t.db().setFailureInjector([&statement, failAt](const QString&) { return ++statement == failAt; });
            bool failed = false;
            try {
                convert();
            } catch (const DbError&) {
                failed = true;
            }
            // Removed before the counting queries, so that they cannot be made to fail. The
            // injector also refers to the local counter, which ends with this pass.
            t.db().setFailureInjector({});
            if (!failed)
                break;
            ++failures;
            // Checked after every failure, so the next pass starts from the same state as the
            // first.
            QCOMPARE(
                t.count("客户信息") + t.count("护工上工明细") + t.count("客户现金记账") + t.count("客户亲属"),
                0);
            QCOMPARE(t.count("咨询接待", "[状态]='咨询'"), 2);
        }
        QVERIFY(failures >= 5); // customer, placement, payment, relatives, consultation at least
        QCOMPARE(t.count("客户信息"), 1);
        // The rows are sorted in the inner query, so that the joined text lists the converted
        // consultation first.
        QCOMPARE(t.scalar("select group_concat([状态]) from (select [状态] from [咨询接待] order by [编号])")
                     .toString(),
            QStringLiteral("上工,咨询"));

        // A second conversion of the same consultation is refused and stores no second customer.
        QVERIFY_THROWS_EXCEPTION(OperationRefused, convert());
        // Still one: the refusal came with the customer not kept.
        QCOMPARE(t.count("客户信息"), 1);
        // So is one of a consultation deleted meanwhile.
        remove(t.dm(), number);
        QVERIFY_THROWS_EXCEPTION(OperationRefused, convert());
        QCOMPARE(t.count("客户信息"), 1);
    }
};

// Runs without a graphical application, which suffices because no widget is created here.
QTEST_GUILESS_MAIN(TestConsultations)
#include "test_consultations.moc"
