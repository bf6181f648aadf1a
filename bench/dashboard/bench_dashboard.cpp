#include "datagen/datagen.h"
#include "db/connection.h"
#include "db/query.h"
#include "db/schema.h"
#include "db/values.h"
#include "margins/margin_list.h"
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>

// The margin list over a year of a generated agency (target: under 300 ms at 100 000 customers),
// beside the engine alone reading the same statement with the same values (the anchor): the
// margin list adds the rows kept and their conversion to whole fen.
//   bench_dashboard --benchmark_filter=/100000
namespace {

struct Agency {
    QTemporaryDir dir;
    std::unique_ptr<Connection> c = std::make_unique<Connection>();
};

const QDate kEnd(2025, 6, 30);

Agency& agency(int customers)
{
    static std::map<int, std::unique_ptr<Agency>> made;
    if (auto it = made.find(customers); it != made.end())
        return *it->second;
    auto a = std::make_unique<Agency>();
    a->c->create(a->dir.filePath(QStringLiteral("dispatch.kvd")), "bench");
    schema::create(*a->c);
    datagen::Options o;
    o.customers = customers;
    o.employees = qMax(300, customers / 20);
    o.seed = 26;
    o.end = QDateTime(kEnd, QTime(17, 0));
    const datagen::Counts n = datagen::generate(*a->c, o);
    std::fprintf(stderr, "agency: %d customers, %d placements, %d ledger rows, %d special services\n",
        n.customers, n.placements, n.ledgerRows, n.specialServices);
    return *made.emplace(customers, std::move(a)).first->second;
}

margins::Conditions lastYear()
{
    return { kEnd.addYears(-1).addDays(1), kEnd, kEnd, {}, {} };
}

void BM_MarginList(benchmark::State& state)
{
    Agency& a = agency(int(state.range(0)));
    int rows = 0;
    for (auto _ : state) {
        const QList<margins::Row> l = margins::marginList(*a.c, lastYear());
        rows = int(l.size());
        benchmark::DoNotOptimize(margins::totalsOf(l));
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_MarginList)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(5);

// The anchor: the engine stepping through the same rows, touching each column, nothing kept.
void BM_MarginListEngine(benchmark::State& state)
{
    Agency& a = agency(int(state.range(0)));
    const margins::Conditions c = lastYear();
    int rows = 0;
    for (auto _ : state) {
        Query q(*a.c,
            QStringLiteral("select count(*),sum([毛利]),sum(length([护理员])) from (")
                + margins::listStatement() + QStringLiteral(")"));
        q.setParam(QStringLiteral("time1"), values::dateText(c.from));
        q.setParam(QStringLiteral("time2"), values::dateText(c.to));
        q.setParam(QStringLiteral("asof"), values::dateText(c.asOf));
        q.open();
        rows = q.value(0, 0).toInt();
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_MarginListEngine)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
