/*
 * Builds encrypted dispatch databases in temporary directories and times two kinds of work on
 * them: settling one customer, and reading a year of receipts through the statistics query. The
 * agencies are built when a benchmark first asks for them and kept until the process ends, so
 * building is outside the timed loops. Both settlement benchmarks use one agency and one
 * connection, and the save puts its customer back to work after each iteration. The statistics
 * benchmarks share one agency per row count; two of them also share its query object, so the
 * filter set while reading has to be taken off again.
 */
#include "datagen/datagen.h"
#include "db/data_module.h"
#include "db/schema.h"
#include "db/values.h"
#include "fees/settlement.h"
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>

// Settling a customer with a long history, and the payment statistics over a busy year.
// Targets: the settlement's save (from "缴费保存" to the commit) under 50 ms with 1 000 special
// services and 1 000 ledger rows; opening the statistics over a year of 200 000 ledger rows with
// a filter under 200 ms. The settlement benchmarks also report the statements the engine compiled
// per settlement ("prepares", and "prepares_first" for the first one on the connection): a
// handful, not one per charge line.
namespace {

const QByteArray key = "bench";
// Seeding, settling and undoing find the customer by this number, so they must all use the same
// one.
const QString contract = QStringLiteral("099999");

// Members are destroyed in reverse order, so the data module goes before the directory that holds
// its database file.
struct Agency {
    QTemporaryDir dir;
    std::unique_ptr<TvelmoraDMForm> dm = std::make_unique<TvelmoraDMForm>();
};

// Compiles a new statement on each call, which suits single statements; the long loops below keep
// one Query and rebind it. Keys are given without the colon: "hth" fills :hth.
void exec(Connection& c, const QString& sql, const QVariantMap& params = {})
{
    Query q(c, sql);
    for (auto it = params.begin(); it != params.end(); ++it)
        q.setParam(it.key(), it.value());
    q.exec();
}

// A generated agency plus one running customer with 1 000 special services and 1 000 payments.
Agency& settlementAgency()
{
    // The lambda runs on the first call only. The pointer is never deleted, so references handed
    // out stay valid to the end of the process.
    static Agency* a = [] {
        auto* g = new Agency;
        Connection& c = g->dm->mainADOC;
        c.create(g->dir.filePath(QStringLiteral("dispatch.kvd")), key);
        schema::create(c);
        datagen::Options o;
        // Seed and end date are fixed, not taken from the clock, so that runs can be compared.
        o.seed = 7;
        o.end = QDateTime(QDate(2025, 6, 30), QTime(17, 0));
        const datagen::Counts n = datagen::generate(c, o);
        std::fprintf(stderr, "agency: %d customers, %d ledger rows, %d special services\n", n.customers,
            n.ledgerRows, n.specialServices);
        // One transaction spans the more than 2 000 inserts below; otherwise each would be
        // committed on its own.
        Transaction tx(c);
        // The totals agree with the payments inserted below: 1 000 days at 200 make 200000, and
        // 2022-01-01 plus 1 000 days is the reminder date 2024-09-27.
        exec(c,
            QStringLiteral("insert into [客户信息] "
                           "([合同号],[状态],[姓名],[上工日期],[日护理费],[日管理费],[缴费天数],[缴费总额],"
                           "[提醒日期],[护理费用总额],[管理费用总额],[护工工资总额],[已支工资总额]) "
                           "values(:hth,'上工','长住客户',"
                           "'2022-01-01 08:00:00',200,20,1000,200000,'2024-09-27',0,0,0,0)"),
            { { "hth", contract } });
        // Three open shifts of the same carer, starting on the first of January, February and
        // March 2022.
        for (int i = 0; i < 3; ++i)
            exec(c,
                QStringLiteral("insert into [护工上工明细] "
                               "([合同号],[状态],[护工编号],[上工日期],[工资总额],[已支工资],[工资是否结清])"
                               " values(:hth,'上工','B001',:sg,0,0,'未结')"),
                { { "hth", contract }, { "sg", QStringLiteral("2022-0%1-01 08:00:00").arg(i + 1) } });
        // Compiled once and rebound for each row. :rq stands twice in the statement, so one
        // setParam fills both the service date and the operation date.
        Query service(c,
            QStringLiteral("insert into [客户特殊服务] "
                           "([合同号],[护工编号],[护理员],[服务日期],[客户],[状态],[服务项目],[金额],"
                           "[说明],[操作员],[操作日期]) "
                           "values(:hth,'B001','护工',:rq,'长住客户',:zt,'陪检',:je,'','超级用户',:rq)"));
        Query payment(c,
            QStringLiteral("insert into [客户现金记账] "
                           "([合同号],[客户],[收款日期],[单号],[上次缴费日期],[日费用],[缴费天数],"
                           "[应收金额],[实收金额],[收款方式],[收款人],[下次缴费日期],[说明]) "
                           "values(:hth,'长住客户',:rq,:dh,"
                           ":sc,200,1,200,200,'现金','超级用户',:xc,'')"));
        const QDate first(2022, 1, 1);
        for (int i = 0; i < 1000; ++i) {
            const QDate d = first.addDays(i);
            service.setParam(QStringLiteral("hth"), contract);
            service.setParam(QStringLiteral("rq"), values::dateText(d));
            // Odd rows are already settled and even rows new, which gives 500 of each. The amounts
            // run from 10.5 to 16.5: row 3 is settled, at 13.5.
            service.setParam(QStringLiteral("zt"), i % 2 ? QStringLiteral("已结算") : QStringLiteral("新增"));
            service.setParam(QStringLiteral("je"), 10.5 + i % 7);
            service.exec();
            payment.setParam(QStringLiteral("hth"), contract);
            payment.setParam(QStringLiteral("rq"), values::dateText(d) + QStringLiteral(" 23:59:30"));
            // One payment a day keeps these numbers distinct among themselves: the first is
            // 2201019999.
            payment.setParam(
                QStringLiteral("dh"), d.toString(QStringLiteral("yyMMdd")) + QStringLiteral("9999"));
            payment.setParam(QStringLiteral("sc"), values::dateText(d));
            payment.setParam(QStringLiteral("xc"), values::dateText(d.addDays(1)));
            payment.exec();
        }
        tx.commit();
        return g;
    }();
    return *a;
}

// Puts the customer back at work after a settlement, as it was before.
void unsettle(Connection& c)
{
    // The payments seeded above have 1 in [缴费天数], so the test for 0 leaves them in place and takes
    // only rows of zero days.
    exec(c, QStringLiteral("delete from [客户现金记账] where [合同号]=:hth and [缴费天数]=0"),
        { { "hth", contract } });
    exec(c, QStringLiteral("update [客户信息] set [状态]='上工',[下工日期]=null where [合同号]=:hth"),
        { { "hth", contract } });
    exec(c, QStringLiteral("update [护工上工明细] set [状态]='上工',[下工日期]=null where [合同号]=:hth"),
        { { "hth", contract } });
}

void BM_SettleSave(benchmark::State& state)
{
    Agency& a = settlementAgency();
    TvelmoraDMForm& dm = *a.dm;
    const QDateTime end(QDate(2024, 9, 27), QTime(10, 0));
    // Computed once, before the loop, so neither its time nor the statements it compiles count
    // towards the save. Amounts are in fen: 20000 is the daily 200 of the customer's row and 2000
    // its daily 20.
    const auto f = settlement::computeSettlement(dm, contract, Money::fromFen(20000), Money::fromFen(2000),
        QDateTime(QDate(2022, 1, 1), QTime(8, 0)), end);
    settlement::SettlementRequest rq;
    rq.contractNumber = contract;
    rq.customerName = QStringLiteral("长住客户");
    rq.paidUpDate = QDate(2024, 9, 27);
    rq.dailyCareFee = Money::fromFen(20000);
    rq.days = f.used.days;
    rq.totalCharges = f.totalCharges(Money::fromFen(5000));
    rq.paid = f.paid;
    rq.managementFee = f.managementFee;
    rq.extraManagementFee = Money::fromFen(2000);
    rq.paymentMethod = QStringLiteral("现金");
    rq.operatorName = QStringLiteral("超级用户");
    rq.note = QStringLiteral("客户结算");
    rq.settledAt = end;
    quint64 prepares = 0;
    std::optional<quint64> first;
    for (auto _ : state) {
        // The one field that changes between iterations, set before the clock starts.
        rq.now = QDateTime::currentDateTime();
        QElapsedTimer t;
        const quint64 before = dm.mainADOC.prepareCount();
        t.start();
        settlement::settle(dm, rq);
        // Manual time leaves unsettle out of the result. The library expects seconds, hence the
        // division of nanoseconds by 1e9.
        state.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
        prepares += dm.mainADOC.prepareCount() - before;
        // After the first pass the running sum is still that pass's own count.
        if (!first)
            first = prepares;
        // Runs after the clock and the statement count have been read, because its three
        // statements are compiled anew each time. Without it the next iteration would start from a
        // customer already settled.
        unsettle(dm.mainADOC);
    }
    // kAvgIterations divides by the iterations run: a sum of 90 over 30 would be shown as 3.
    state.counters["prepares"] = benchmark::Counter(double(prepares), benchmark::Counter::kAvgIterations);
    state.counters["prepares_first"] = double(first.value_or(0));
}
// With a fixed count the library needs no trial runs to choose one, so the first pass of the loop
// is not preceded by settlements from such a run.
BENCHMARK(BM_SettleSave)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

// The figures and the charge lines the window shows before saving ("重新计费").
void BM_SettleFigures(benchmark::State& state)
{
    Agency& a = settlementAgency();
    TvelmoraDMForm& dm = *a.dm;
    const QDateTime start(QDate(2022, 1, 1), QTime(8, 0));
    const QDateTime end(QDate(2024, 9, 27), QTime(10, 0));
    // Taken once before the loop, so the difference at the end covers every iteration; nothing
    // here has to be undone and left out.
    const quint64 before = dm.mainADOC.prepareCount();
    std::optional<quint64> first;
    for (auto _ : state) {
        const auto f = settlement::computeSettlement(
            dm, contract, Money::fromFen(20000), Money::fromFen(2000), start, end);
        settlement::fillChargeLines(dm, contract, start, f);
        dm.ADODS_tmpjfmx.open();
        benchmark::DoNotOptimize(dm.ADODS_tmpjfmx.recordCount());
        if (!first)
            first = dm.mainADOC.prepareCount() - before;
    }
    state.counters["prepares"]
        = benchmark::Counter(double(dm.mainADOC.prepareCount() - before), benchmark::Counter::kAvgIterations);
    state.counters["prepares_first"] = double(first.value_or(0));
}
BENCHMARK(BM_SettleFigures)->Unit(benchmark::kMillisecond)->Iterations(20);

// Receipts spread over 2024 by four methods and five operators: 50 000, 200 000 or 500 000 of them.
Agency& busyYear(int rows)
{
    // Keyed by row count, so the statistics benchmarks of one size read the same database and only
    // the first of them waits for it to be filled.
    static std::map<int, Agency*> made;
    if (auto it = made.find(rows); it != made.end())
        return *it->second;
    auto* g = new Agency;
    Connection& c = g->dm->mainADOC;
    c.create(g->dir.filePath(QStringLiteral("dispatch.kvd")), key);
    schema::create(c);
    const QStringList methods { QStringLiteral("现金"), QStringLiteral("微信"), QStringLiteral("支付宝"),
        QStringLiteral("银行卡") };
    const QStringList operators { QStringLiteral("超级用户"), QStringLiteral("王明"), QStringLiteral("刘芳"),
        QStringLiteral("陈静"), QStringLiteral("赵磊") };
    const QStringList surnames { QStringLiteral("王"), QStringLiteral("李"), QStringLiteral("张"),
        QStringLiteral("刘"), QStringLiteral("陈"), QStringLiteral("杨"), QStringLiteral("黄"),
        QStringLiteral("赵") };
    Transaction tx(c);
    Query ins(c,
        QStringLiteral("insert into [客户现金记账] "
                       "([合同号],[客户],[收款日期],[单号],[上次缴费日期],[日费用],[缴费天数],"
                       "[应收金额],[实收金额],[收款方式],[收款人],[下次缴费日期],[说明]) "
                       "values(:hth,:kh,:rq,:dh,:sc,:rf,"
                       ":ts,:ys,:ss,:fs,:skr,:xc,'')"));
    const QDate first(2024, 1, 1);
    // Written day after day, as receipts are taken: the table holds them in the order of their dates.
    int seq = 0;
    QDate last;
    for (int i = 0; i < rows; ++i) {
        // Spreads the rows evenly over the 366 days of 2024. With 200 000 rows, rows 0 to 546 fall
        // on 1 January, row 547 on the 2nd and row 199 999 on 31 December. The product is 64-bit
        // because an int would overflow from about 5.9 million rows.
        const QDate d = first.addDays(int(qint64(i) * 366 / rows));
        // Restarts at 1 on each new day; the null date in last makes the first row start there
        // too. At 500 000 rows a day has at most 1 367 receipts, which fits the four digits of the
        // number.
        seq = d == last ? seq + 1 : 1;
        last = d;
        const int days = 5 + i % 26;
        ins.setParam(
            QStringLiteral("hth"), QStringLiteral("%1").arg(10001 + i % 6000, 6, 10, QLatin1Char('0')));
        // The surname changes every third row, out of step with the payment method. With i % 8
        // instead, 王 would fall only on multiples of 8, whose method is always 现金, and the
        // statistics filter would match nothing.
        ins.setParam(QStringLiteral("kh"),
            surnames[(i / 3) % surnames.size()] + QStringLiteral("客户%1").arg(i % 6000));
        // Hours cycle from 08 to 17 and minutes from 00 to 59: row 61 gets 09:01:00. Only the
        // dates rise from row to row, not the times within a day.
        ins.setParam(QStringLiteral("rq"),
            values::dateText(d)
                + QStringLiteral(" %1:%2:00")
                      .arg(8 + i % 10, 2, 10, QLatin1Char('0'))
                      .arg(i % 60, 2, 10, QLatin1Char('0')));
        ins.setParam(QStringLiteral("dh"),
            d.toString(QStringLiteral("yyMMdd")) + QStringLiteral("%1").arg(seq, 4, 10, QLatin1Char('0')));
        ins.setParam(QStringLiteral("sc"), values::dateText(d));
        ins.setParam(QStringLiteral("rf"), 180.0);
        ins.setParam(QStringLiteral("ts"), days);
        ins.setParam(QStringLiteral("ys"), 180.0 * days);
        ins.setParam(QStringLiteral("ss"), 180.0 * days);
        ins.setParam(QStringLiteral("fs"), methods[i % methods.size()]);
        ins.setParam(QStringLiteral("skr"), operators[i % operators.size()]);
        ins.setParam(QStringLiteral("xc"), values::dateText(d.addDays(days)));
        ins.exec();
    }
    tx.commit();
    made.emplace(rows, g);
    return *g;
}

// Both bounds are texts in the form of the stored dates; the upper one reaches the last second of
// the year, so receipts of 31 December are within it.
void setYear(Query& q)
{
    q.setParam(QStringLiteral("time1"), QStringLiteral("2024-01-01 00:00:00"));
    q.setParam(QStringLiteral("time2"), QStringLiteral("2024-12-31 23:59:59"));
}

// On the generated receipts the three conditions meet where i % 4, i % 5 and i % 24 are all 1,
// that is in one row of 120: 417 of 50 000, 1 667 of 200 000 and 4 167 of 500 000.
Filter statisticsFilter()
{
    return Filter()
        .equals(QStringLiteral("收款方式"), QStringLiteral("微信"))
        .equals(QStringLiteral("收款人"), QStringLiteral("王明"))
        .contains(QStringLiteral("客户"), QStringLiteral("王"));
}

// What "查询" does: the period's rows, then the method, operator and customer filter over the rows held.
void BM_PaymentStatistics(benchmark::State& state)
{
    Agency& a = busyYear(int(state.range(0)));
    Query& q = a.dm->ADOQ_khjftj;
    int listed = 0;
    for (auto _ : state) {
        // Closing first makes each iteration read the period again instead of finding the rows of
        // the previous one.
        q.close();
        setYear(q);
        q.open();
        q.clearFilter();
        q.setFilter(statisticsFilter());
        listed = q.recordCount();
    }
    state.counters["rows"] = q.totalCount();
    state.counters["listed"] = listed;
}
BENCHMARK(BM_PaymentStatistics)
    ->Arg(50000)
    ->Arg(200000)
    ->Arg(500000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// The same conditions evaluated while the rows are read: only the rows listed are kept.
void BM_PaymentStatisticsFilteredWhileReading(benchmark::State& state)
{
    Agency& a = busyYear(int(state.range(0)));
    Query& q = a.dm->ADOQ_khjftj;
    int listed = 0;
    for (auto _ : state) {
        q.close();
        setYear(q);
        // Has to be set before open, since it acts while the rows are being read.
        q.setReadFilter(statisticsFilter());
        q.open();
        listed = q.recordCount();
    }
    q.close();
    // The query belongs to the shared agency, so a read filter left on it would also apply to
    // whoever opens it next.
    q.setReadFilter(Filter());
    state.counters["listed"] = listed;
}
BENCHMARK(BM_PaymentStatisticsFilteredWhileReading)
    ->Arg(50000)
    ->Arg(200000)
    ->Arg(500000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// The same rows read by the engine alone, for comparison: what the statement costs before any row
// is kept by the program.
void BM_PaymentStatisticsEngineOnly(benchmark::State& state)
{
    Agency& a = busyYear(int(state.range(0)));
    for (auto _ : state) {
        // The outer select returns a single row, yet the engine must still go through the whole
        // inner result, and the sum makes it fetch [说明] from each row. The Query is built inside
        // the loop, so compiling is timed as well.
        Query q(a.dm->mainADOC,
            QStringLiteral("select count(*), sum(length([说明])) from (") + a.dm->ADOQ_khjftj.sql()
                + QStringLiteral(")"));
        setYear(q);
        q.open();
        benchmark::DoNotOptimize(q.value(0, 0));
    }
}
BENCHMARK(BM_PaymentStatisticsEngineOnly)
    ->Arg(50000)
    ->Arg(200000)
    ->Arg(500000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// Anchor for the filtered read: the engine applying the same conditions written in its own SQL
// (exact equality, instr for the name), sorting what they leave.
void BM_PaymentStatisticsEngineConditions(benchmark::State& state)
{
    Agency& a = busyYear(int(state.range(0)));
    for (auto _ : state) {
        // Only the two time bounds are parameters, those of the inner statement; the conditions
        // are literals. As the engine drops the other rows itself, the Query receives only the
        // matching ones.
        Query q(a.dm->mainADOC,
            QStringLiteral("select * from (") + a.dm->ADOQ_khjftj.sql()
                + QStringLiteral(") where [收款方式]='微信' and [收款人]='王明' and instr([客户],'王')>0"));
        setYear(q);
        q.open();
        benchmark::DoNotOptimize(q.recordCount());
    }
}
BENCHMARK(BM_PaymentStatisticsEngineConditions)
    ->Arg(50000)
    ->Arg(200000)
    ->Arg(500000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

} // namespace

// Agencies are built on demand, so a run narrowed with --benchmark_filter fills only the databases
// its benchmarks use.
BENCHMARK_MAIN();
