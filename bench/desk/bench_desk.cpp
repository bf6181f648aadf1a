#include "datagen/datagen.h"
#include "db/data_module.h"
#include "db/schema.h"
#include "ui/main/desk_match.h"
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>

// The customer desk's search: the customer list (ADODS_mainkhxx, every customer) narrowed by the desk's
// matching rule on each keystroke. Target: under 16 ms per keystroke at 100 000 customers.
namespace {

const QByteArray key = "bench";

struct Generated {
    std::unique_ptr<QTemporaryDir> dir;
    QString path;
};

// One database per size, generated the first time a benchmark needs it and removed at exit.
const Generated& database(int customers)
{
    static std::map<int, Generated> made;
    if (auto it = made.find(customers); it != made.end())
        return it->second;
    Generated g { std::make_unique<QTemporaryDir>(), {} };
    g.path = g.dir->filePath(QStringLiteral("dispatch.kvd"));
    Connection c;
    c.create(g.path, key);
    schema::create(c);
    datagen::Options o;
    o.customers = customers;
    o.employees = qMax(300, customers / 20);
    o.years = 4;
    o.seed = 42;
    o.end = QDateTime(QDate(2025, 6, 30), QTime(17, 0));
    QElapsedTimer t;
    t.start();
    datagen::generate(c, o);
    std::fprintf(stderr, "generated %d customers in %.1f s\n", customers, double(t.elapsed()) / 1000.0);
    return made.emplace(customers, std::move(g)).first->second;
}

// What the operator types: digits of a telephone or contract, a surname, part of a hospital's name.
const char* const typed[] = { "13", "王", "医院" };

struct Desk {
    TvelmoraDMForm dm;
    explicit Desk(int customers) { dm.mainADOC.open(database(customers).path, key); }
    Query& list() { return dm.ADODS_mainkhxx; }
};

// A keystroke while the list is open: the filter is replaced.
void BM_DeskKeystroke(benchmark::State& state)
{
    const QString text = QString::fromUtf8(typed[state.range(1)]);
    state.SetLabel(typed[state.range(1)]);
    try {
        Desk desk(int(state.range(0)));
        Query& q = desk.list();
        q.open();
        q.setFilter(deskMatch(text)); // the keystroke that opened the list
        for (auto _ : state) {
            q.setFilter(deskMatch(text));
            benchmark::DoNotOptimize(q.recordCount());
        }
        state.counters["matches"] = q.recordCount();
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}

// The first keystroke of a search: choosing a customer removed the filter and closed the list, so the
// list is read again and then filtered.
void BM_DeskFirstKeystroke(benchmark::State& state)
{
    const QString text = QString::fromUtf8(typed[state.range(1)]);
    state.SetLabel(typed[state.range(1)]);
    try {
        Desk desk(int(state.range(0)));
        Query& q = desk.list();
        q.open();
        for (auto _ : state) {
            q.clearFilter();
            q.close();
            q.open();
            q.setFilter(deskMatch(text));
            benchmark::DoNotOptimize(q.recordCount());
        }
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}

// Reading the list alone, to tell reading from filtering.
void BM_DeskOpenList(benchmark::State& state)
{
    try {
        Desk desk(int(state.range(0)));
        Query& q = desk.list();
        for (auto _ : state) {
            q.close();
            q.open();
            benchmark::DoNotOptimize(q.recordCount());
        }
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}

} // namespace

BENCHMARK(BM_DeskKeystroke)->ArgsProduct({ { 10000, 100000 }, { 0, 1, 2 } })->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeskFirstKeystroke)->ArgsProduct({ { 10000, 100000 }, { 0 } })->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeskOpenList)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
