#include "datagen/generated_file.h"
#include "db/data_module.h"
#include "db/schema.h"
#include "ui/main/desk_match.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <sqlcipher/sqlite3.h>

// The customer desk's search: the customer list (ADODS_mainkhxx, every customer) narrowed by the desk's
// matching rule on each keystroke. Target: under 16 ms per keystroke at 100 000 customers. The
// engine reading every cell and a plain loop over the searched texts run beside them as anchors.
namespace {

using benchfile::database;
using benchfile::key;

// What the operator types: digits of a telephone or contract, a surname, part of a hospital's name.
const char* const typed[] = { "13", "王", "医院" };

struct Desk {
    TvelmoraDMForm dm;
    explicit Desk(int customers) { dm.mainADOC.open(database(customers).path, key); }
    Query& list() { return dm.ADODS_mainkhxx; }
};

// What is typed next to what is already there, for a keystroke on and a backspace.
const char* const typedOn[] = { "138", "王芳", "医院" };
const char* const typedBefore[] = { "13", "王", "医" };

// A keystroke while the list is open: one character more (searching the last matches), then a
// backspace (searching every row); both timed.
void BM_DeskKeystroke(benchmark::State& state)
{
    const QString before = QString::fromUtf8(typedBefore[state.range(1)]);
    const QString after = QString::fromUtf8(typedOn[state.range(1)]);
    state.SetLabel(typedOn[state.range(1)]);
    try {
        Desk desk(int(state.range(0)));
        Query& q = desk.list();
        q.open();
        q.setFilter(deskMatch(before)); // the keystroke that opened the list
        for (auto _ : state) {
            q.setFilter(deskMatch(after));
            q.setFilter(deskMatch(before));
            benchmark::DoNotOptimize(q.recordCount());
        }
        state.counters["matches"] = q.recordCount();
        state.counters["per_keystroke"] = benchmark::Counter(
            2.0 * double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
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
        q.setFilter(deskMatch(text)); // a search before: its folded texts are made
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

// The first keystroke after a write to one customer: the kept list reads that customer again.
void BM_DeskFirstKeystrokeAfterAWrite(benchmark::State& state)
{
    const QString text = QString::fromUtf8(typed[1]);
    try {
        Desk desk(int(state.range(0)));
        Query& q = desk.list();
        q.open();
        Query write(
            desk.dm.mainADOC, QStringLiteral("update [客户信息] set [备注]=:b where [合同号]='010001'"));
        int n = 0;
        // A search and a write before, as in a session: the folded texts and the row ids are known.
        q.setFilter(deskMatch(text));
        q.clearFilter();
        q.close();
        write.setParam(QStringLiteral("b"), QString::number(++n));
        write.exec();
        q.open();
        for (auto _ : state) {
            state.PauseTiming();
            q.clearFilter();
            q.close();
            write.setParam(QStringLiteral("b"), QString::number(++n));
            write.exec();
            state.ResumeTiming();
            q.open();
            q.setFilter(deskMatch(text));
            benchmark::DoNotOptimize(q.recordCount());
        }
        state.counters["rows_read_again"] = q.lastRead() == Query::LastRead::Patched ? 1 : 0;
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}

// Reading the list alone (nothing kept from before), to tell reading from filtering.
void BM_DeskOpenList(benchmark::State& state)
{
    try {
        Desk desk(int(state.range(0)));
        Query& q = desk.list();
        q.setReuseRows(false);
        q.open(); // the engine's cache filled as for the anchor
        q.close();
        for (auto _ : state) {
            q.close();
            q.open();
            benchmark::DoNotOptimize(q.recordCount());
        }
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}

// The engine stepping the list's statement and touching every cell, nothing kept.
qint64 engineRead(Desk& desk)
{
    sqlite3_stmt* st = desk.dm.mainADOC.prepare(desk.list().sql());
    qint64 bytes = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        const int n = sqlite3_column_count(st);
        for (int i = 0; i < n; ++i) {
            switch (sqlite3_column_type(st, i)) {
            case SQLITE_TEXT:
                benchmark::DoNotOptimize(sqlite3_column_text(st, i));
                bytes += sqlite3_column_bytes(st, i);
                break;
            case SQLITE_INTEGER:
                bytes += sqlite3_column_int64(st, i) & 1;
                break;
            case SQLITE_FLOAT:
                bytes += sqlite3_column_double(st, i) > 0 ? 1 : 0;
                break;
            default:
                break;
            }
        }
    }
    sqlite3_finalize(st);
    return bytes;
}

// Anchor for reading: the engine's read alone.
void BM_DeskEngineRead(benchmark::State& state)
{
    try {
        Desk desk(int(state.range(0)));
        desk.list().setReuseRows(false);
        desk.list().open(); // the engine's cache filled as for the list
        desk.list().close();
        for (auto _ : state)
            benchmark::DoNotOptimize(engineRead(desk));
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}

// The list's cold read against the engine's, taken in turns so that both meet the same load of the
// machine: "ratio" is the list's time over the engine's.
void BM_DeskReadAgainstEngine(benchmark::State& state)
{
    try {
        Desk desk(int(state.range(0)));
        Query& q = desk.list();
        q.setReuseRows(false);
        q.open();
        q.close();
        double list = 0, engine = 0;
        for (auto _ : state) {
            QElapsedTimer t;
            t.start();
            benchmark::DoNotOptimize(engineRead(desk));
            engine += double(t.nsecsElapsed());
            t.restart();
            q.open();
            benchmark::DoNotOptimize(q.recordCount());
            q.close();
            list += double(t.nsecsElapsed());
        }
        state.counters["ratio"] = engine > 0 ? list / engine : 0;
        state.counters["engine_ms"] = engine / 1e6 / double(state.iterations());
        state.counters["list_ms"] = list / 1e6 / double(state.iterations());
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}

// Anchor for filtering: a plain loop over one folded string per customer (the searched columns
// joined), as a hand-written search would keep them.
void BM_DeskPlainScan(benchmark::State& state)
{
    const QString before = QString::fromUtf8(typedBefore[state.range(1)]).toCaseFolded();
    const QString after = QString::fromUtf8(typedOn[state.range(1)]).toCaseFolded();
    state.SetLabel(typedOn[state.range(1)]);
    try {
        Desk desk(int(state.range(0)));
        Query& q = desk.list();
        q.open();
        QVector<int> cols;
        for (const auto& c : deskMatchColumns())
            cols.append(q.fieldIndex(c));
        QVector<QString> texts;
        texts.reserve(q.recordCount());
        for (int r = 0; r < q.recordCount(); ++r) {
            QString s;
            for (int c : cols)
                s += q.value(r, c).toString().toCaseFolded() + QChar(1);
            texts.append(s);
        }
        for (auto _ : state) {
            for (const QString* needle : { &after, &before }) {
                int n = 0;
                for (const auto& t : texts)
                    n += t.contains(*needle) ? 1 : 0;
                benchmark::DoNotOptimize(n);
            }
        }
        state.counters["per_keystroke"] = benchmark::Counter(
            2.0 * double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}

qint64 residentKiB()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    return -1;
}

// What the probe process prints: its resident memory before the list is read and after one desk
// search, in KiB.
int rssProbe(const char* path, const char* text)
{
    const qint64 before = residentKiB();
    TvelmoraDMForm dm;
    dm.mainADOC.open(QString::fromUtf8(path), key);
    Query& q = dm.ADODS_mainkhxx;
    q.open();
    q.setFilter(deskMatch(QString::fromUtf8(text)));
    std::printf("%lld %lld %d\n", qlonglong(before), qlonglong(residentKiB()), q.recordCount());
    return 0;
}

// Memory after one desk search: a fresh process (this benchmark started with --rss-probe) opens the
// list and filters it once; the figures are its resident memory after the search and what the
// search added to the process.
void BM_DeskMemoryAfterSearch(benchmark::State& state)
{
    const QString path = database(int(state.range(0))).path;
    for (auto _ : state) {
        QProcess p;
        p.start(QCoreApplication::applicationFilePath(),
            { QStringLiteral("--rss-probe"), path, QString::fromUtf8(typed[1]) });
        if (!p.waitForFinished(-1) || p.exitCode() != 0) {
            state.SkipWithError("the probe process failed");
            return;
        }
        const QList<QByteArray> f = p.readAllStandardOutput().trimmed().split(' ');
        if (f.size() != 3) {
            state.SkipWithError("the probe printed no figures");
            return;
        }
        state.counters["rss_MiB"] = double(f[1].toLongLong()) / 1024.0;
        state.counters["added_MiB"] = double(f[1].toLongLong() - f[0].toLongLong()) / 1024.0;
    }
}

} // namespace

BENCHMARK(BM_DeskKeystroke)
    ->ArgsProduct({ { 10000, 100000, 300000 }, { 0, 1, 2 } })
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeskPlainScan)
    ->ArgsProduct({ { 10000, 100000, 300000 }, { 0, 1, 2 } })
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeskFirstKeystroke)
    ->ArgsProduct({ { 10000, 100000, 300000 }, { 0 } })
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeskFirstKeystrokeAfterAWrite)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(300000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeskOpenList)->Arg(10000)->Arg(100000)->Arg(300000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeskEngineRead)->Arg(10000)->Arg(100000)->Arg(300000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeskReadAgainstEngine)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(300000)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);
BENCHMARK(BM_DeskMemoryAfterSearch)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(300000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 4 && std::strcmp(argv[1], "--rss-probe") == 0)
        return rssProbe(argv[2], argv[3]);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
