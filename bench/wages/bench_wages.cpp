/*
 * Times reading and settling the open wage items of caregiver H000, whose rows are mixed with
 * those of 99 others. Both benchmarks share one static database, so changes made by one would be
 * seen by the other; reopen() puts H000 back to its starting state. The selection benchmark calls
 * it once and then repeats loadItems(). The collection benchmark resets and reloads before each
 * run with the timer paused, and times collect(). The inserted rows, the expected line count and
 * the request describe the same payment and must be changed together.
 */
#include "db/data_module.h"
#include "db/schema.h"
#include "wages/collection.h"
#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

// A wage collection settling 1 000 open items of one caregiver (400 special services, 300 rewards
// and penalties, 300 advances) among 30 000 rows of other caregivers (target: from "确定" to the
// commit under 50 ms), and the selection that lists those items. Both report the statements the
// engine compiled per run ("prepares"): a handful, not one per item.
namespace {

struct Database {
    QTemporaryDir dir;
    std::unique_ptr<TvelmoraDMForm> dm = std::make_unique<TvelmoraDMForm>();
    int payment = 0;

    Database()
    {
        dm->mainADOC.create(dir.filePath(QStringLiteral("dispatch.kvd")), "bench");
        schema::create(dm->mainADOC);
        Connection& c = dm->mainADOC;
        // One transaction holds all the inserts, about 100 000; without it SQLite would commit
        // after each one.
        Transaction t(c);
        Query service(c,
            QStringLiteral(
                "insert into [客户特殊服务] ([合同号],[护工编号],[护理员],[服务日期],[客户],[状态],"
                "[服务项目],[金额],[说明],[操作员],[操作日期]) values(:hth,:hg,'护工','2024-03-05','客户',"
                "'新增','陪诊',50,'','超级用户','2024-03-05')"));
        Query reward(c,
            QStringLiteral(
                "insert into [员工奖惩] ([日期],[员工编号],[员工姓名],[状态],[奖惩类型],[奖惩原因],[金额],"
                "[合同号]) values('2024-03-04',:hg,'护工','新增','奖励','表扬',20,'010001')"));
        Query advance(c,
            QStringLiteral(
                "insert into [员工预支工资] ([员工编号],[员工姓名],[状态],[预支金额],[操作员],[操作日期],"
                "[说明]) values(:hg,'护工','新增',10,'超级用户','2024-03-03','')"));
        // Spreads the rows over H000 to H099: row 205 goes to H005.
        const auto caregiver
            = [](int i) { return QStringLiteral("H%1").arg(i % 100, 3, 10, QLatin1Char('0')); };
        // H000 gets every 100th row: 400 + 300 + 300 of the 40 000 + 30 000 + 30 000 rows.
        for (int i = 0; i < 40000; ++i) {
            // Contract numbers run from 010000 to 010499. H000 has the rows where i is a multiple
            // of 100, so its 400 services fall on five contracts, 010000, 010100 and so on to
            // 010400, 80 on each.
            service.setParam(
                QStringLiteral("hth"), QStringLiteral("01%1").arg(i % 500, 4, 10, QLatin1Char('0')));
            service.setParam(QStringLiteral("hg"), caregiver(i));
            service.exec();
        }
        for (int i = 0; i < 30000; ++i) {
            reward.setParam(QStringLiteral("hg"), caregiver(i));
            reward.exec();
            advance.setParam(QStringLiteral("hg"), caregiver(i));
            advance.exec();
        }
        Query(c,
            QStringLiteral(
                "insert into [支付工资明细] ([合同号],[护工编号],[上工日期],[下工日期],[上工天数],"
                "[实际天数],[支付金额],[支付人],[工资是否领取],[护工上工编号]) values('010001','H000',"
                "'2024-03-01 08:30:00','2024-03-31 08:30:00',30,30,6000,'超级用户','未领取',1)"))
            .exec();
        t.commit();
        // Used by paymentRow() and the collection request as the number of the payment above, the
        // only one inserted into the new database.
        payment = 1;
    }

    // Everything of H000 open again, the collection row gone.
    void reopen()
    {
        Connection& c = dm->mainADOC;
        Transaction t(c);
        Query(c, QStringLiteral("update [客户特殊服务] set [状态]='新增' where [护工编号]='H000'")).exec();
        Query(c, QStringLiteral("update [员工奖惩] set [状态]='新增' where [员工编号]='H000'")).exec();
        Query(c, QStringLiteral("update [员工预支工资] set [状态]='新增' where [员工编号]='H000'")).exec();
        // No where clause is needed: the setup inserts a single payment, the one for H000.
        Query(c, QStringLiteral("update [支付工资明细] set [工资是否领取]='未领取'")).exec();
        Query(c, QStringLiteral("delete from [领取工资明细]")).exec();
        t.commit();
    }
};

Database& database()
{
    // Built at the first call. Both benchmarks make that call before their loops, so the filling
    // is not timed.
    static Database db;
    return db;
}

collection::PaymentRow paymentRow()
{
    // 600000 fen is 6000 yuan, the amount in the inserted payment; the dates match that row too.
    return { database().payment, QStringLiteral("H000"), QDate(2024, 3, 1), QDate(2024, 3, 31),
        Money::fromFen(600000) };
}

void BM_SelectPaymentWith1000Items(benchmark::State& state)
{
    Database& db = database();
    db.reopen();
    const quint64 before = db.dm->mainADOC.prepareCount();
    for (auto _ : state) {
        const collection::WageItems items = collection::loadItems(*db.dm, paymentRow());
        // The 400 + 300 + 300 open items and one line more.
        if (items.lines.size() != 1001)
            state.SkipWithError("not 1 000 open items");
    }
    state.counters["prepares"] = benchmark::Counter(
        double(db.dm->mainADOC.prepareCount() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SelectPaymentWith1000Items)->Unit(benchmark::kMillisecond);

void BM_CollectWith1000OpenItems(benchmark::State& state)
{
    Database& db = database();
    quint64 prepares = 0;
    for (auto _ : state) {
        state.PauseTiming();
        db.reopen();
        const collection::WageItems items = collection::loadItems(*db.dm, paymentRow());
        const collection::Figures f = collection::figures(items, Money());
        collection::CollectionRequest r;
        r.paymentNumber = db.payment;
        r.caregiver = QStringLiteral("H000");
        r.payoutDate = QDate(2024, 4, 1);
        r.contract = QStringLiteral("010001");
        r.caregiverName = QStringLiteral("护工");
        r.start = QDate(2024, 3, 1);
        r.end = QDate(2024, 3, 31);
        r.days = r.actualDays = 30;
        // Gross and net come from figures() and the advances from the items, so the request agrees
        // with what was just loaded. The whole net amount is paid as cash.
        r.gross = f.gross;
        r.advances = items.advances;
        r.net = r.cash = f.net;
        r.operatorName = QStringLiteral("超级用户");
        // Taken after loadItems(), so that only the statements of collect() are added up.
        const quint64 before = db.dm->mainADOC.prepareCount();
        state.ResumeTiming();
        collection::collect(*db.dm, r);
        prepares += db.dm->mainADOC.prepareCount() - before;
    }
    state.counters["prepares"] = benchmark::Counter(double(prepares), benchmark::Counter::kAvgIterations);
    // No reopen() follows the last run, so its result can still be read. A single advance of H000
    // still in state 新增 marks the benchmark as failed; services and rewards are not looked at
    // here.
    Query open(db.dm->mainADOC,
        QStringLiteral("select count(*) from [员工预支工资] where [员工编号]='H000' and [状态]='新增'"));
    open.open();
    if (open.value(0, 0).toInt() != 0)
        state.SkipWithError("advances left open");
}
BENCHMARK(BM_CollectWith1000OpenItems)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
