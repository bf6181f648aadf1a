#include "datagen/generated_file.h"
#include "db/change.h"
#include "db/connection.h"
#include "db/query.h"
#include "support/fixture.h"
#include "ui/grid.h"
#include "ui/main/CustomerDesk.h"
#include "ui/main/TmainForm.h"
#include "ui/main/desk_match.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>

// The customer desk's search through the real widget: a change of the desk search field up to the
// customer list painted on screen (filter, grid reset and layout, panel shown, pending paints done).
// Target: under 16 ms per keystroke at 100 000 customers.
namespace {

struct Program {
    std::unique_ptr<TestProgram> t;
    CustomerDesk* desk = nullptr;
};

// One program per size, with a generated agency, its main window shown on the desk page; ended
// before the application object goes.
std::map<int, Program> made;

Program& program(int customers)
{
    if (auto it = made.find(customers); it != made.end())
        return it->second;
    Program p;
    p.t = std::make_unique<TestProgram>();
    if (!p.t->start())
        std::abort();
    benchfile::generate(p.t->db(), customers);
    TmainForm* w = p.t->app().mainForm();
    w->resize(1366, 768);
    w->show();
    QApplication::processEvents();
    p.desk = w->desk();
    return made.emplace(customers, std::move(p)).first->second;
}

void type(CustomerDesk* desk, const QString& text)
{
    desk->searchField()->setText(text);
    QApplication::processEvents();
}

// What the operator types next to what is already there: telephone digits, a surname and a name,
// part of a hospital's name.
const char* const kBefore[] = { "13", "王", "医" };
const char* const kAfter[] = { "138", "王芳", "医院" };

// A keystroke while the list is shown: one more character, then a backspace, both timed.
void BM_DeskWidgetKeystroke(benchmark::State& state)
{
    Program& p = program(int(state.range(0)));
    const QString before = QString::fromUtf8(kBefore[state.range(1)]);
    const QString after = QString::fromUtf8(kAfter[state.range(1)]);
    state.SetLabel(kAfter[state.range(1)]);
    type(p.desk, before);
    for (auto _ : state) {
        type(p.desk, after);
        type(p.desk, before);
    }
    state.counters["shown"] = p.desk->listGrid()->model()->rowCount();
    state.counters["per_keystroke"] = benchmark::Counter(
        2.0 * double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    type(p.desk, {});
}

// The same keystrokes on the desk's list alone, without the widget: what of a keystroke is the search.
void BM_DeskWidgetFilterOnly(benchmark::State& state)
{
    Program& p = program(int(state.range(0)));
    const QString before = QString::fromUtf8(kBefore[state.range(1)]);
    const QString after = QString::fromUtf8(kAfter[state.range(1)]);
    state.SetLabel(kAfter[state.range(1)]);
    type(p.desk, before);
    Query* q = p.desk->listGrid()->query();
    for (auto _ : state) {
        q->setFilter(deskMatch(after));
        q->setFilter(deskMatch(before));
    }
    state.counters["per_keystroke"] = benchmark::Counter(
        2.0 * double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    type(p.desk, {});
}

void BM_DeskWidgetRepaint(benchmark::State& state)
{
    Program& p = program(int(state.range(0)));
    type(p.desk, QStringLiteral("13"));
    for (auto _ : state)
        p.desk->listGrid()->viewport()->repaint();
    type(p.desk, {});
}

// The first keystroke of a search: the list is closed and is opened again (its rows kept while the
// data has not changed).
void BM_DeskWidgetFirstKeystroke(benchmark::State& state)
{
    Program& p = program(int(state.range(0)));
    for (auto _ : state) {
        type(p.desk, QStringLiteral("王"));
        state.PauseTiming();
        type(p.desk, {});
        state.ResumeTiming();
    }
}

// One write to a customer, as the program's windows make it: in a transaction that notes the
// customer changed, so the desk brings its kept list up to date once the program is idle.
void writeCustomer(Program& p, int n, bool noted)
{
    Connection& c = p.t->db();
    Transaction t(c);
    p.t->exec(QStringLiteral("update [客户信息] set [备注]=:b where [合同号]='010001'"),
        { { QStringLiteral("b"), QString::number(n) } });
    if (noted)
        c.note(Subject::Customer, QStringLiteral("010001"));
    t.commit();
}

// The first keystroke after another window wrote to a customer. A search and a write before, as in
// a session, so the list has been read and its rows are known by key. Noted (1): the write is
// published and the program is idle before the keystroke, as after any window's save. Not noted
// (0): nothing tells the desk, the keystroke itself finds the changed row and reads it again.
void BM_DeskWidgetFirstKeystrokeAfterAWrite(benchmark::State& state)
{
    Program& p = program(int(state.range(0)));
    const bool noted = state.range(1) != 0;
    state.SetLabel(noted ? "write noted, idle before" : "write not noted");
    int n = 0;
    type(p.desk, QStringLiteral("王"));
    type(p.desk, {});
    writeCustomer(p, ++n, noted);
    type(p.desk, QStringLiteral("王"));
    for (auto _ : state) {
        state.PauseTiming();
        type(p.desk, {});
        writeCustomer(p, ++n, noted);
        QApplication::processEvents(); // the program idle after the save
        state.ResumeTiming();
        type(p.desk, QStringLiteral("王"));
    }
    type(p.desk, {});
}

} // namespace

BENCHMARK(BM_DeskWidgetKeystroke)
    ->ArgsProduct({ { 10000, 100000, 300000 }, { 0, 1, 2 } })
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeskWidgetFilterOnly)
    ->ArgsProduct({ { 10000, 100000, 300000 }, { 0, 1, 2 } })
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeskWidgetRepaint)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeskWidgetFirstKeystroke)->Arg(10000)->Arg(100000)->Arg(300000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeskWidgetFirstKeystrokeAfterAWrite)
    ->ArgsProduct({ { 10000, 100000, 300000 }, { 1, 0 } })
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    made.clear();
    return 0;
}
