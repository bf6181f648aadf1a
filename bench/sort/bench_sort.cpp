#include "datagen/generated_file.h"
#include "db/data_module.h"
#include "db/schema.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>
#include <sqlcipher/sqlite3.h>

// A click on a column title of the customer list (ADODS_mainkhxx, every customer): the rows held
// sorted by that column's kind. Anchor: the engine reading the same rows with "order by" that
// column (what sorting by reading again would cost at the least). Also the list kept sorted
// through a write to one customer and the next search.
namespace {

using benchfile::database;
using benchfile::key;

// A text, a date-time, an amount and the contract number (digits stored as text).
const char* const columns[] = { "姓名", "上工日期", "缴费总额", "合同号" };

struct Desk {
    TvelmoraDMForm dm;
    explicit Desk(int customers) { dm.mainADOC.open(database(customers).path, key); }
    Query& list() { return dm.ADODS_mainkhxx; }
};

// The sort of a click, ascending and descending in turn (each a whole sort).
void BM_SortColumn(benchmark::State& state)
{
    const QString column = QString::fromUtf8(columns[state.range(1)]);
    state.SetLabel(columns[state.range(1)]);
    try {
        Desk desk(int(state.range(0)));
        Query& q = desk.list();
        q.open();
        bool descending = false;
        for (auto _ : state) {
            q.setSort(column, descending = !descending);
            benchmark::DoNotOptimize(q.recordCount());
        }
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}

// Anchor: the engine stepping the list's statement ordered by the column, every cell touched.
void BM_EngineOrderBy(benchmark::State& state)
{
    state.SetLabel(columns[state.range(1)]);
    try {
        Desk desk(int(state.range(0)));
        const QString sql = QStringLiteral("select * from [客户信息] order by [%1]")
                                .arg(QString::fromUtf8(columns[state.range(1)]));
        for (auto _ : state) {
            sqlite3_stmt* st = desk.dm.mainADOC.prepare(sql);
            qint64 bytes = 0;
            while (sqlite3_step(st) == SQLITE_ROW)
                for (int i = 0; i < sqlite3_column_count(st); ++i)
                    if (sqlite3_column_type(st, i) == SQLITE_TEXT)
                        bytes += sqlite3_column_bytes(st, i) + (sqlite3_column_text(st, i) ? 1 : 0);
            sqlite3_finalize(st);
            benchmark::DoNotOptimize(bytes);
        }
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}

// The list sorted by name: a write to one customer, the list opened again (that row read again
// and put in its sorted place) and searched.
void BM_SortedOpenAfterAWrite(benchmark::State& state)
{
    try {
        Desk desk(int(state.range(0)));
        Query& q = desk.list();
        q.open();
        q.setSort(QStringLiteral("姓名"), false);
        Query write(
            desk.dm.mainADOC, QStringLiteral("update [客户信息] set [姓名]=:n where [合同号]='010001'"));
        const QString names[] = { QStringLiteral("王芳"), QStringLiteral("李娜") };
        int n = 0;
        for (auto _ : state) {
            state.PauseTiming();
            q.close();
            write.setParam(QStringLiteral("n"), names[++n % 2]);
            write.exec();
            state.ResumeTiming();
            q.open();
            benchmark::DoNotOptimize(q.recordCount());
        }
        state.counters["rows_read_again"] = q.lastRead() == Query::LastRead::Patched ? 1 : 0;
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}

void sizes(benchmark::internal::Benchmark* b)
{
    for (int n : { 100000 })
        for (int c = 0; c < int(std::size(columns)); ++c)
            b->Args({ n, c });
    b->Unit(benchmark::kMillisecond);
}

} // namespace

BENCHMARK(BM_SortColumn)->Apply(sizes);
BENCHMARK(BM_EngineOrderBy)->Apply(sizes);
BENCHMARK(BM_SortedOpenAfterAWrite)->Arg(100000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
