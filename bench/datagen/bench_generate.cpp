/*
 * Measures how long filling a fresh database takes for 10000 and 100000 customers, with one
 * iteration each because a run is long and starts from an empty file. Row counts and the number of
 * prepared statements are reported beside the time.
 */
#include "datagen/generated_file.h"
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
            const datagen::Options o = benchfile::agency(customers);
            QElapsedTimer t;
            const quint64 before = c.prepareCount();
            // The clock starts after the database, schema and options are ready, so the manual
            // time covers generate() alone, with its checks and its commit.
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
    // kAvgIterations divides the sum by the iterations, giving prepares per generated agency.
    state.counters["prepares"] = benchmark::Counter(double(prepares), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Generate)->Arg(10000)->Arg(100000)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

BENCHMARK_MAIN();
