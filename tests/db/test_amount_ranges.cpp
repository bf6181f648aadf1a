/*
 * Runs each amount-taking operation against values at and just past the limits of its scale, one
 * test row per pair. entryPoints() lists the operations, the data function crosses them with an
 * edge list, and edgesOfEveryRange() calls EntryPoint::write for the row. Helpers build a request
 * that is valid but for the value under test, then returned() runs it between two dumps of the
 * database. The rows share m_db, so freshDatabase() has to run before each of them.
 * moneyConversions() stands apart and needs no database.
 */
#include "care/extra_services.h"
#include "consult/consultations.h"
#include "customers/registration.h"
#include "customers/relatives.h"
#include "db/db_error.h"
#include "db/money.h"
#include "db/quantity.h"
#include "db/schema.h"
#include "fees/renewal.h"
#include "fees/settlement.h"
#include "goods/articles.h"
#include "goods/stock.h"
#include "maint/system_settings.h"
#include "staff/rewards.h"
#include "support/customer_rows.h"
#include "support/yuan.h"
#include "wages/advances.h"
#include "wages/collection.h"
#include "wages/wage_payment.h"
#include <QtTest>
#include <functional>
#include <limits>
#include <memory>

// Every operation that takes an amount, a quantity or a day count, fed the edges of its range:
// what lies outside is refused with a message naming the field, and nothing is written.
class TestAmountRanges : public QObject {
    Q_OBJECT

    // What an operation did with a value: its refusal (empty when it wrote) and whether the
    // database is as it was before the call.
    struct Outcome {
        QString refusal;
        bool unchanged = true;
    };

    // Selects the edge list a row is taken from. The Days list holds only finite whole numbers,
    // because those entries cast the value with int(v), and casting NaN or infinity to int is
    // undefined.
    enum class Scale { Money, Quantity, Days };
    struct EntryPoint {
        // First half of the row's label in the test output, as in "renewal days: one past".
        QString name;
        QString caption; // named by every refusal
        Scale scale;
        // Read for Money alone. The Quantity and Days lists refuse their negative edge whatever
        // this says.
        bool negativeAllowed;
        bool zeroAllowed;
        // Runs the operation with the value; returns its refusal, empty when it wrote.
        std::function<Outcome(TestDatabase&, double)> write;
    };

    // Every row of every table, so that a refusal is seen to leave the whole database as it was.
    static QString everything(TestDatabase& t)
    {
        // The select has no order by, so two dumps are equal only if the engine returns an
        // unchanged table's rows in the same order both times.
        QString out;
        for (const schema::Table& table : schema::tables()) {
            Query q(t.db(), QStringLiteral("select * from [%1]").arg(table.name));
            q.open();
            // The table name and the bar after each cell keep a value that moves between
            // neighbours visible: "a" and "bc" give a|bc|, while "ab" and "c" give ab|c|.
            out += table.name + QLatin1Char(':');
            for (int r = 0; r < q.recordCount(); ++r)
                for (int c = 0; c < q.columnCount(); ++c)
                    out += q.textAt(r, c) + QLatin1Char('|');
            out += QLatin1Char('\n');
        }
        return out;
    }

    // An operation that returns its refusal text.
    static Outcome returned(TestDatabase& t, const std::function<QString()>& op)
    {
        // Taken after the helper has added its own rows, so those do not count as a change. Setup
        // belongs before the call to returned() or thrown(), never inside the operation passed to
        // it.
        const QString before = everything(t);
        Outcome o;
        // Only a refusal is turned into an outcome. A DbError is left for edgesOfEveryRange(),
        // which fails the row with the engine's text.
        try {
            o.refusal = op();
        } catch (const OperationRefused& e) {
            o.refusal = e.text();
        }
        // Compared after a refusal as well, so an operation that wrote part of its rows before
        // refusing shows up here.
        o.unchanged = everything(t) == before;
        return o;
    }
    // An operation that refuses by throwing.
    static Outcome thrown(TestDatabase& t, const std::function<void()>& op)
    {
        // Reaching the return means that nothing was thrown, and the empty text then stands for
        // "it wrote". An OperationRefused skips the return and is caught in returned().
        return returned(t, [&] {
            op();
            return QString();
        });
    }

    // Baseline shared by the registration cases and the customer update. The update case relies on
    // 010001 being the contract of the customer it adds first, and H001 is the employee the test
    // function adds before every row.
    static registration::CustomerEntry customerEntry()
    {
        registration::CustomerEntry e;
        e.contractNumber = QStringLiteral("010001");
        e.name = QStringLiteral("李秀英");
        e.sex = QStringLiteral("女");
        e.phone = QStringLiteral("13900000000");
        e.careCategory = QStringLiteral("普通护理");
        e.startDate = QDate(2024, 3, 1);
        e.startTime = QTime(8, 0);
        e.caregiverNumber = QStringLiteral("H001");
        e.caregiverName = QStringLiteral("李秀英");
        e.place = QStringLiteral("市一医院");
        return e;
    }

    static Outcome registerWith(TestDatabase& t, const std::function<void(registration::CustomerEntry&)>& set)
    {
        // Emptied before thrown() takes its first dump. Inside the operation this clearing could
        // itself pass for a change.
        relatives::emptyWorkTable(t.dm());
        // The setter runs after the defaults are filled in, so a case replaces just the field it
        // is about.
        registration::CustomerEntry e = customerEntry();
        set(e);
        return thrown(t, [&] {
            registration::registerCustomer(
                t.dm(), e, QStringLiteral("超级用户"), rows::at("2024-03-01 08:00:00"));
        });
    }

    static Outcome renewWith(TestDatabase& t, const std::function<void(renewal::RenewalRequest&)>& set)
    {
        rows::Customer c; // nothing paid yet: the largest renewal is the customer's whole total
        c.paidTotal = 0;
        c.paidDays = 0;
        rows::addCustomer(t, c);
        renewal::RenewalRequest r;
        r.contractNumber = c.contract;
        r.customerName = c.name;
        r.lastPaidUp = QDate(2024, 3, 11);
        // 200 yuan for 10 days gives the 2000 below. A case replaces only one of the three, for
        // example one fen for the same ten days, so the allowed rows also depend on renew() not
        // requiring that they multiply out.
        r.dailyCareFee = yuan(200);
        r.days = 10;
        r.amount = yuan(2000);
        r.paymentMethod = QStringLiteral("现金");
        r.now = rows::at("2024-03-10 09:00:00");
        set(r);
        return thrown(t, [&] { renewal::renew(t.dm(), r); });
    }

    static Outcome settleWith(TestDatabase& t, const std::function<void(settlement::SettlementRequest&)>& set)
    {
        rows::addCustomer(t, {});
        settlement::SettlementRequest r;
        r.contractNumber = QStringLiteral("010001");
        r.customerName = QStringLiteral("张桂兰");
        r.days = 10;
        // One moment serves as both the settlement time and the current time, so neither lies
        // before the other.
        r.settledAt = r.now = rows::at("2024-03-11 08:00:00");
        set(r);
        return thrown(t, [&] { settlement::settle(t.dm(), r); });
    }

    // Adding and changing share one request. The update branch first needs a service to change,
    // which it puts in place before the dump is taken.
    static Outcome serviceWith(TestDatabase& t, double amount, bool update)
    {
        specialservices::Service s { QStringLiteral("010001"), QStringLiteral("H001"),
            QStringLiteral("李秀英"), QDate(2024, 3, 5), QStringLiteral("张桂兰"), QStringLiteral("陪诊"),
            yuan(amount), QString() };
        if (!update)
            return thrown(
                t, [&] { specialservices::add(t.db(), s, QStringLiteral("超级用户"), QDate(2024, 3, 5)); });
        // 50 occurs in no edge list, so an allowed update, zero included, has something to alter.
        rows::addService(t, QStringLiteral("010001"), QStringLiteral("陪诊"), 50);
        // The row just added is found by its number being the highest in the table.
        const int number = t.scalar(QStringLiteral("select max([编号]) from [客户特殊服务]")).toInt();
        return thrown(t, [&] { specialservices::update(t.db(), number, s); });
    }

    static Outcome payWith(TestDatabase& t, const std::function<void(wagepayment::PaymentRequest&)>& set)
    {
        rows::addCustomer(t, {});
        // The placement's number goes into the request below, and its contract, caregiver and
        // times are repeated there, so that the request describes a placement that exists.
        const int placement = rows::addPlacement(t, QStringLiteral("010001"), QStringLiteral("H001"),
            QStringLiteral("2024-03-01 08:00:00"), QStringLiteral("2024-03-05 08:00:00"));
        wagepayment::PaymentRequest r;
        r.placement = placement;
        r.contract = QStringLiteral("010001");
        r.caregiver = QStringLiteral("H001");
        r.start = rows::at("2024-03-01 08:00:00");
        r.end = rows::at("2024-03-05 08:00:00");
        // From 08:00 on the 1st to 08:00 on the 5th is four whole days. The days case replaces
        // r.days alone and leaves actualDays at 4.
        r.days = r.actualDays = 4;
        set(r);
        // No limit but the customer's paid total, which is as large as an amount can be.
        wagepayment::PaymentLimits limits;
        limits.feeTotal = Money::largest();
        return thrown(t, [&] { wagepayment::pay(t.dm(), r, limits); });
    }

    static Outcome collectWith(
        TestDatabase& t, const std::function<void(collection::CollectionRequest&)>& set)
    {
        // Unlike payWith(), this adds no rows of its own: collect() meets the employee added by
        // the test function and the values of the request.
        collection::CollectionRequest r;
        r.paymentNumber = 1;
        r.caregiver = QStringLiteral("H001");
        r.payoutDate = QDate(2024, 3, 10);
        r.contract = QStringLiteral("010001");
        r.caregiverName = QStringLiteral("李秀英");
        r.start = QDate(2024, 3, 1);
        r.end = QDate(2024, 3, 5);
        set(r);
        return thrown(t, [&] { collection::collect(t.dm(), r); });
    }

    static Outcome bookWith(TestDatabase& t, double price, double quantity)
    {
        // Inserted directly, so that booking does not depend on articles::save(). The stock starts
        // at 0 and adds nothing to the quantity under test.
        t.exec(QStringLiteral(
            "insert into [商品信息] ([商品编号],[商品名称],[单位],[库存数量],[预设进价],[预设出价]) "
            "values('A01','婴儿湿巾','包',0,10,15)"));
        stock::Movement m;
        m.articleNumber = QStringLiteral("A01");
        m.articleName = QStringLiteral("婴儿湿巾");
        m.unit = QStringLiteral("包");
        m.price = yuan(price);
        m.quantity = quantity;
        // Derived from the same price and quantity, so the three agree. Quantity rows use price 0
        // and price rows use quantity 1, which makes the total 0 or the price itself. With a price
        // of 10000, the largest quantity would give nearly 10000000000000 yuan, past the money
        // range, and the row would no longer be about the quantity.
        m.total = stock::total(yuan(price), quantity);
        m.day = QDate(2024, 3, 20);
        return returned(t, [&] { return stock::refusalText(stock::book(t.dm(), m)); });
    }

    // The data function stores an index into this list and the test looks it up in a second call,
    // so the list must come out the same each time. Building it touches no database, since the
    // lambdas run only when write is called.
    static QList<EntryPoint> entryPoints()
    {
        using S = Scale;
        using namespace registration;
        QList<EntryPoint> e;
        // The two flags after the scale are negativeAllowed and zeroAllowed, so false, false means
        // that zero is refused too.
        e << EntryPoint { "renewal amount", "缴费总额", S::Money, false, false,
            [](TestDatabase& t, double v) { return renewWith(t, [v](auto& r) { r.amount = yuan(v); }); } };
        // The cast loses nothing, as the Days edges are whole numbers.
        e << EntryPoint { "renewal days", "缴费天数", S::Days, false, false,
            [](TestDatabase& t, double v) { return renewWith(t, [v](auto& r) { r.days = int(v); }); } };
        e << EntryPoint { "renewal daily fee", "日护理费", S::Money, false, true,
            [](TestDatabase& t, double v) {
                return renewWith(t, [v](auto& r) { r.dailyCareFee = yuan(v); });
            } };
        e << EntryPoint { "registration care fee", "护理费", S::Money, false, true,
            [](TestDatabase& t, double v) {
                return registerWith(t, [v](CustomerEntry& c) { c.careFee = yuan(v); });
            } };
        e << EntryPoint { "registration management fee", "管理费", S::Money, false, true,
            [](TestDatabase& t, double v) {
                return registerWith(t, [v](CustomerEntry& c) { c.managementFee = yuan(v); });
            } };
        e << EntryPoint { "registration paid days", "缴费天数", S::Days, false, true,
            [](TestDatabase& t, double v) {
                return registerWith(t, [v](CustomerEntry& c) { c.paidDays = int(v); });
            } };
        e << EntryPoint { "registration paid total", "缴费总额", S::Money, false, true,
            [](TestDatabase& t, double v) {
                return registerWith(t, [v](CustomerEntry& c) { c.paidTotal = yuan(v); });
            } };
        // Changes an existing customer, so one is added first; the registration cases above start
        // without one.
        e << EntryPoint { "customer update care fee", "护理费", S::Money, false, true,
            [](TestDatabase& t, double v) {
                rows::addCustomer(t, {});
                relatives::emptyWorkTable(t.dm());
                CustomerEntry c = customerEntry();
                c.careFee = yuan(v);
                return thrown(t, [&] { updateCustomer(t.dm(), c); });
            } };
        e << EntryPoint { "settlement overtime", "加时费", S::Money, false, true,
            [](TestDatabase& t, double v) {
                // The total follows its only charge, so the two agree. Both leave the range
                // together, and the refusal still has to name 加时费.
                return settleWith(t, [v](auto& r) { r.overtime = r.totalCharges = yuan(v); });
            } };
        e << EntryPoint { "settlement extra management fee", "加管费", S::Money, false, true,
            [](TestDatabase& t, double v) {
                return settleWith(t, [v](auto& r) { r.extraManagementFee = yuan(v); });
            } };
        e << EntryPoint { "special service added", "金额", S::Money, false, true,
            [](TestDatabase& t, double v) { return serviceWith(t, v, false); } };
        // Same caption and flags as the entry above; the last argument selects the update branch
        // of serviceWith().
        e << EntryPoint { "special service changed", "金额", S::Money, false, true,
            [](TestDatabase& t, double v) { return serviceWith(t, v, true); } };
        e << EntryPoint { "advance", "预支金额", S::Money, false, true,
            [](TestDatabase& t, double v) {
                const advances::AdvanceEntry a { 0, QStringLiteral("H001"), QStringLiteral("李秀英"), yuan(v),
                    {} };
                return thrown(t,
                    [&] { advances::addAdvance(t.dm(), a, QStringLiteral("超级用户"), QDate(2024, 3, 3)); });
            } };
        // The one entry that allows negative amounts, which also gives it the two extra edges at
        // the negative end. The type stays 奖励 for a negative amount, so the sign is tested
        // independently of the type.
        e << EntryPoint { "reward or penalty", "金额", S::Money, true, true, [](TestDatabase& t, double v) {
                             rewards::RewardEntry r;
                             r.date = QDate(2024, 3, 4);
                             r.employeeNumber = QStringLiteral("H001");
                             r.employeeName = QStringLiteral("李秀英");
                             r.type = QStringLiteral("奖励");
                             r.reason = QStringLiteral("表扬信");
                             r.amount = yuan(v);
                             return thrown(t, [&] {
                                 rewards::addReward(t.dm(), r, QStringLiteral("超级用户"), QDate(2024, 3, 4));
                             });
                         } };
        e << EntryPoint { "wage total", "实发工资", S::Money, false, true,
            [](TestDatabase& t, double v) {
                const int placement = rows::addPlacement(t, QStringLiteral("010001"), QStringLiteral("H001"),
                    QStringLiteral("2024-03-01 08:00:00"), QStringLiteral("2024-03-05 08:00:00"));
                // Starts the total at 1, which is no edge value, so that writing 0 is seen as a
                // change. Without this, a total that was already 0 could make the allowed zero row
                // look as if nothing had been written.
                t.exec(QStringLiteral("update [护工上工明细] set [工资总额]=1"));
                return thrown(t,
                    [&] { wagepayment::setWageTotal(t.dm(), placement, QStringLiteral("010001"), yuan(v)); });
            } };
        e << EntryPoint { "wage payment", "支付金额", S::Money, false, true,
            [](TestDatabase& t, double v) { return payWith(t, [v](auto& r) { r.amount = yuan(v); }); } };
        e << EntryPoint { "wage payment days", "上工天数", S::Days, false, true,
            [](TestDatabase& t, double v) { return payWith(t, [v](auto& r) { r.days = int(v); }); } };
        e << EntryPoint { "collection overtime", "加时工资", S::Money, false, true,
            [](TestDatabase& t, double v) {
                // Net pay equals its one part and is paid wholly in cash, so the sums agree: 0.01
                // of overtime gives 0.01 net and 0.01 cash. All three carry the bad value in a
                // refused row, and the refusal must still name the overtime.
                return collectWith(t, [v](auto& r) { r.overtime = r.net = r.cash = yuan(v); });
            } };
        e << EntryPoint { "collection in cash", "现金", S::Money, false, true, [](TestDatabase& t, double v) {
                             // Overtime is left alone here, so that cash is the field to be named
                             // although the net amount holds the same value.
                             return collectWith(t, [v](auto& r) { r.net = r.cash = yuan(v); });
                         } };
        e << EntryPoint { "collection by card", "银行卡", S::Money, false, true,
            [](TestDatabase& t, double v) {
                return collectWith(t, [v](auto& r) { r.net = r.card = yuan(v); });
            } };
        // The purchase and sale prices are tried one at a time with the other at 0, which is
        // allowed. save() reports through its result, which refusalText() turns into text, hence
        // returned() and not thrown().
        e << EntryPoint { "article purchase price", "预设进价", S::Money, false, true,
            [](TestDatabase& t, double v) {
                const articles::Article a { QStringLiteral("A01"), QStringLiteral("婴儿湿巾"), {}, {},
                    yuan(v), yuan(0), {}, {} };
                return returned(t, [&] { return articles::refusalText(articles::save(t.dm(), a, true)); });
            } };
        e << EntryPoint { "article sale price", "预设出价", S::Money, false, true,
            [](TestDatabase& t, double v) {
                const articles::Article a { QStringLiteral("A01"), QStringLiteral("婴儿湿巾"), {}, {},
                    yuan(0), yuan(v), {}, {} };
                return returned(t, [&] { return articles::refusalText(articles::save(t.dm(), a, true)); });
            } };
        // The only entry on the Quantity scale. The price of 0 keeps the total at 0 however large
        // the quantity is.
        e << EntryPoint { "stock movement quantity", "数量", S::Quantity, false, false,
            [](TestDatabase& t, double v) { return bookWith(t, 0, v); } };
        e << EntryPoint { "stock movement price", "单价", S::Money, false, true,
            [](TestDatabase& t, double v) { return bookWith(t, v, 1); } };
        // The category name used here and in the next entry is the one freshDatabase() deletes.
        // Another name would stay in the table and meet the next row that saves it.
        e << EntryPoint { "care category fee", "日护理费", S::Money, false, true,
            [](TestDatabase& t, double v) {
                const systemsettings::CareCategory c { QStringLiteral("特级护理"), yuan(v), yuan(0), {} };
                return returned(t, [&] {
                    return systemsettings::refusalText(systemsettings::saveCareCategory(t.dm(), c, true));
                });
            } };
        e << EntryPoint { "care category management fee", "日管理费", S::Money, false, true,
            [](TestDatabase& t, double v) {
                const systemsettings::CareCategory c { QStringLiteral("特级护理"), yuan(0), yuan(v), {} };
                return returned(t, [&] {
                    return systemsettings::refusalText(systemsettings::saveCareCategory(t.dm(), c, true));
                });
            } };
        // The code T99 is likewise deleted by freshDatabase(), so the two must be changed
        // together.
        e << EntryPoint { "special fee price", "价格", S::Money, false, true, [](TestDatabase& t, double v) {
                             const systemsettings::FeeItem f { QStringLiteral("T99"),
                                 QStringLiteral("夜间陪护"), yuan(v), {} };
                             return returned(t, [&] {
                                 return systemsettings::refusalText(
                                     systemsettings::saveFeeItem(t.dm(), f, true));
                             });
                         } };
        e << EntryPoint { "consultation daily fee", "日护理费", S::Money, false, true,
            [](TestDatabase& t, double v) {
                consultations::ConsultationEntry c;
                c.consulted = QDate(2024, 3, 1);
                c.name = QStringLiteral("张桂兰");
                c.phone = QStringLiteral("13900000000");
                c.place = QStringLiteral("市一医院");
                c.careCategory = QStringLiteral("普通护理");
                c.sexWanted = QStringLiteral("女");
                c.dailyFee = yuan(v);
                return thrown(t, [&] { consultations::add(t.dm(), c, QStringLiteral("超级用户")); });
            } };
        return e;
    }

    // One database for every case (opening one costs the key derivation): before each case the
    // tables a delivered database holds no rows of are emptied, and the settings the cases add
    // are taken out again.
    std::unique_ptr<TestDatabase> m_db;
    // Tables found empty when the database was first started. Tables that came with rows are left
    // out, so their contents survive from row to row.
    QStringList m_businessTables;

    TestDatabase& freshDatabase()
    {
        for (const QString& table : m_businessTables)
            m_db->exec(QStringLiteral("delete from [%1]").arg(table));
        // These two settings are removed by key because their tables may hold delivered rows that
        // must stay. An entry that writes to such a table under a new key needs a line like these.
        m_db->exec(QStringLiteral("delete from [护理类别信息] where [护理类别]='特级护理'"));
        m_db->exec(QStringLiteral("delete from [特殊费用信息] where [编码]='T99'"));
        return *m_db;
    }

private slots:
    void initTestCase()
    {
        m_db = std::make_unique<TestDatabase>();
        QVERIFY(m_db->start());
        // Has to run before any case writes, or a table filled by a test would be taken for one
        // delivered with rows.
        for (const schema::Table& table : schema::tables())
            if (m_db->count(table.name) == 0)
                m_businessTables.append(table.name);
        // The helpers use contract 010001 again and again, so a customer table missing from the
        // list would carry one row's customer into the next.
        QVERIFY(m_businessTables.contains(QStringLiteral("客户信息")));
    }
    void cleanupTestCase() { m_db.reset(); }

    void edgesOfEveryRange_data()
    {
        QTest::addColumn<int>("entry");
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("allowed");
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double inf = std::numeric_limits<double>::infinity();
        const QList<EntryPoint> all = entryPoints();
        for (int i = 0; i < all.size(); ++i) {
            const EntryPoint& p = all[i];
            struct Edge {
                const char* name;
                double value;
                bool allowed;
            };
            QList<Edge> edges;
            switch (p.scale) {
            case Scale::Money:
                // The largest amount is 99999999999999 fen, well below 2^53, so a double still
                // tells it from the amount one fen higher. 1e300 is finite but fits no 64-bit
                // integer, so it has to be refused by its size and not merely as a non-number.
                edges = { { "-0.01", -0.01, p.negativeAllowed }, { "0", 0, p.zeroAllowed },
                    { "one fen", 0.01, true }, { "largest", 999999999999.99, true },
                    { "one past", 1000000000000.00, false }, { "NaN", nan, false },
                    { "infinity", inf, false }, { "-infinity", -inf, false }, { "1e300", 1e300, false } };
                // Mirrors the upper limit: -999999999999.99 is accepted and one fen further is
                // refused.
                if (p.negativeAllowed)
                    edges += { { "most negative", -999999999999.99, true },
                        { "one past negative", -1e12, false } };
                break;
            case Scale::Quantity:
                // The smallest step is 0.0001. A tenth of it is refused although it is positive,
                // and the largest quantity has nine digits before the point and four after it.
                edges = { { "-0.0001", -0.0001, false }, { "0", 0, p.zeroAllowed },
                    { "0.00001", 0.00001, false }, { "one ten-thousandth", 0.0001, true },
                    { "largest", 999999999.9999, true }, { "one past", 1000000000.0, false },
                    { "15 digits", 999999999999999.0, false }, { "NaN", nan, false },
                    { "infinity", inf, false }, { "1e300", 1e300, false } };
                break;
            case Scale::Days:
                // The limit comes from kLargestDayCount, so these edges move with the constant.
                // The money and quantity limits above are written out and have to be changed by
                // hand.
                edges = { { "-1", -1, false }, { "0", 0, p.zeroAllowed }, { "one day", 1, true },
                    { "largest", double(kLargestDayCount), true },
                    { "one past", double(kLargestDayCount + 1), false } };
                break;
            }
            // The values follow the order of the columns added above: index, value, allowed.
            for (const Edge& e : edges)
                QTest::addRow("%s: %s", qPrintable(p.name), e.name) << i << e.value << e.allowed;
        }
    }
    void edgesOfEveryRange()
    {
        QFETCH(int, entry);
        QFETCH(double, value);
        QFETCH(bool, allowed);
        // Copied, because the list is a temporary: a reference from at() would dangle once this
        // statement ends.
        const EntryPoint p = entryPoints().at(entry);
        TestDatabase& t = freshDatabase();
        // Added after the emptying, which may clear the employee table. The helpers name H001 as
        // caregiver or employee without adding it themselves.
        rows::addEmployee(t, QStringLiteral("H001"), QStringLiteral("李秀英"));
        Outcome o;
        // A value that reaches the engine and fails there is a failure of the row even where a
        // refusal is expected, since the operation should have stopped it first.
        try {
            o = p.write(t, value);
        } catch (const DbError& e) {
            QFAIL(qPrintable(e.engineText()));
        }
        if (allowed) {
            QCOMPARE(o.refusal, QString());
            // An empty refusal is not enough: an operation that silently ignored the value would
            // return one as well.
            QVERIFY(!o.unchanged);
            return;
        }
        // The caption is matched as part of the text, so the wording around it is free. A refusal
        // for some unrelated reason fails here, and the text is printed to show which it was.
        QVERIFY2(o.refusal.contains(p.caption), qPrintable(o.refusal));
        QVERIFY(o.unchanged);
    }

    void moneyConversions()
    {
        // The sum is slightly more than 0.3 in binary, and rounding to whole fen brings it to 30.
        QCOMPARE(Money::fromYuan(0.1 + 0.2)->fen(), 30);
        // Half a fen rounds away from zero: -1234.5 fen becomes -1235.
        QCOMPARE(Money::fromYuan(-12.345)->text(), QStringLiteral("-12.35"));
        QCOMPARE(Money::fromYuan(999999999999.99)->fen(), Money::kLargestFen);
        QVERIFY(!Money::fromYuan(1e12));
        QVERIFY(!Money::fromYuan(std::numeric_limits<double>::quiet_NaN()));
        // Blanks around the number are ignored, and a single decimal counts as tenths: 12.5 yuan
        // is 1250 fen.
        QCOMPARE(Money::fromText(QStringLiteral(" 12.5 "))->fen(), 1250);
        QCOMPARE(Money::fromText(QStringLiteral("-.05"))->fen(), -5);
        QCOMPARE(Money::fromText(QStringLiteral("999999999999.99"))->fen(), Money::kLargestFen);
        // Text is read more strictly than a double: a third decimal is refused and not rounded, as
        // are exponents, a comma as decimal point, a doubled sign and text without digits.
        // 1000000000000 is one fen past the largest amount.
        for (const char* bad : { "", ".", "1.234", "1e3", "abc", "1000000000000", "12,5", "--1" })
            QVERIFY2(!Money::fromText(QString::fromLatin1(bad)), bad);
        const Money a = *Money::fromText(QStringLiteral("99.9"));
        // Calculated in whole fen: 9990 times 7 is 69930, printed with both decimals. The next
        // line gives 9990 - 19980 = -9990 fen.
        QCOMPARE((a * 7).text(), QStringLiteral("699.30"));
        QCOMPARE((a - a * 2).text(), QStringLiteral("-99.90"));
        QVERIFY(a * 2 > a && -a < Money());
        // The whole wording is compared here, limits included, so a change of the message or of
        // the range shows up on this line.
        QCOMPARE(MoneyRange(QStringLiteral("金额"), MoneyRange::Sign::NotNegative).refusal(),
            QStringLiteral("金额应在0.00至999999999999.99之间！"));
        // Units are ten-thousandths, so 2.5 is 25000 of them.
        QCOMPARE(Quantity::fromText(QStringLiteral("2.5"))->units(), 25000);
        QVERIFY(!Quantity::fromText(QStringLiteral("999999999999999")));
        QVERIFY(!Quantity::fromText(QStringLiteral("abc")));
    }
};

// Creates a QCoreApplication, so no display is needed. The moc file is included below because the
// Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestAmountRanges)
#include "test_amount_ranges.moc"
