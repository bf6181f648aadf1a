#include "datagen/datagen.h"
#include "db/connection.h"
#include "db/db_error.h"
#include "db/schema.h"
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

// Generating an agency of N customers into a new encrypted database, commit included.
static void BM_Generate(benchmark::State& state)
{
    const int customers = int(state.range(0));
    datagen::Counts counts;
    quint64 prepares = 0;
    for (auto _ : state) {
        QTemporaryDir dir;
        Connection c;
        try {
            c.create(dir.filePath(QStringLiteral("dispatch.kvd")), "bench");
            schema::create(c);
            datagen::Options o;
            o.customers = customers;
            o.employees = qMax(300, customers / 20);
            o.years = 4;
            o.seed = 42;
            o.end = QDateTime(QDate(2025, 6, 30), QTime(17, 0));
            QElapsedTimer t;
            const quint64 before = c.prepareCount();
            t.start();
            counts = datagen::generate(c, o);
            state.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
            prepares += c.prepareCount() - before;
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            break;
        }
    }
    state.counters["placements"] = counts.placements;
    state.counters["ledger"] = counts.ledgerRows;
    state.counters["running"] = counts.runningCustomers;
    state.counters["prepares"] = benchmark::Counter(double(prepares), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Generate)->Arg(10000)->Arg(100000)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

BENCHMARK_MAIN();
