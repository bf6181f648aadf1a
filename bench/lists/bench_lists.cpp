#include "app/app.h"
#include "auth/TLoginForm.h"
#include "datagen/datagen.h"
#include "db/connection.h"
#include "db/query.h"
#include "support/fixture.h"
#include "ui/fields.h"
#include "ui/grid.h"
#include "ui/main/ConsultationPage.h"
#include "ui/main/CustomerDesk.h"
#include "ui/main/TmainForm.h"
#include "ui/messages.h"
#include "ui/modal.h"
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <sqlcipher/sqlite3.h>

// Every list window opened from the main window and searched once over all dates (each "from" of
// a period moved back to 2000, the other conditions as the window opens with them), over a
// generated agency (target: open and search each under 150 ms at 100 000 customers, 450 ms at
// 300 000, within 1.3 times the engine's read), beside the engine alone reading the same statements
// with the same values (the anchor; BM_OpenList also reads them in turns with the window, "ratio").
// BM_MemoryAfterSignIn: a fresh program signed in on the same file (the daily reminder shown) and
// one desk search typed; its resident memory (target under 130 MB at 100 000 customers).
//   bench_lists                                  both sizes (300 000: generated in about a minute)
//   bench_lists --benchmark_filter=/100000       one size
//   bench_lists --benchmark_filter=TsxgcxForm
namespace {

struct ListWindow {
    const char* className;
    const char* command; // empty: the main window's consultation page
};

const ListWindow kLists[] = { { "TsxgcxForm", "onOffWork" }, { "TkhzlForm", "archive" },
    { "TkhjftjForm", "paymentStats" }, { "TmrtxForm", "arrears" }, { "TtsfwForm", "serviceStats" },
    { "ThljlForm", "careStats" }, { "TygglForm", "employees" }, { "TygqjForm", "leave" },
    { "TygjcForm", "rewards" }, { "TyzgzForm", "advances" }, { "TzfgzForm", "wagePayment" },
    { "ThglqgzForm", "wageCollection" }, { "TlqgztjForm", "wageStats" }, { "ThpdaForm", "goods" },
    { "TspjthcxForm", "stockStats" }, { "ConsultationPage", "" } };

// A statement as a list hands it to the engine, with every value it binds.
struct Read {
    QString sql;
    QHash<QString, QVariant> values;
};

struct Program {
    std::unique_ptr<TestProgram> t;
    std::map<QString, QList<Read>> reads; // per window: what its opening and its search read
};

// One signed-in program per size over a generated agency, made the first time a benchmark needs
// it (in its own temporary directory) and ended before the application object goes.
std::map<int, Program> made;

Program& program(int customers)
{
    if (auto it = made.find(customers); it != made.end())
        return it->second;
    Program p;
    p.t = std::make_unique<TestProgram>();
    if (!p.t->start())
        std::abort();
    datagen::Options o;
    o.customers = customers;
    o.employees = qMax(300, customers / 20);
    o.years = 4;
    o.seed = 42;
    o.end = QDateTime(QDate(2025, 6, 30), QTime(17, 0));
    QElapsedTimer timer;
    timer.start();
    datagen::generate(p.t->db(), o);
    std::fprintf(stderr, "generated %d customers in %.1f s\n", customers, double(timer.elapsed()) / 1000.0);
    p.t->signIn();
    TmainForm* w = p.t->app().mainForm();
    w->resize(1366, 768);
    w->show();
    QApplication::processEvents();
    return made.emplace(customers, std::move(p)).first->second;
}

QWidget* shownWindow(const char* className)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && std::strcmp(w->metaObject()->className(), className) == 0)
            return w;
    return nullptr;
}

QWidget* open(Program& p, const ListWindow& l)
{
    TmainForm* main = p.t->app().mainForm();
    if (!*l.command) {
        // The page reads its list when first shown; every later opening here reads it as that one
        // does.
        if (main->consultationPage()->isVisible())
            main->consultationPage()->openList();
        else
            main->showPage(TmainForm::ConsultationPageIndex);
        QApplication::processEvents();
        // Counted up to every row shown (the first showing fills right after the page paints).
        main->consultationPage()->ensureFilled();
        return main->consultationPage();
    }
    main->runCommand(QString::fromLatin1(l.command));
    QApplication::processEvents();
    return shownWindow(l.className);
}

// Presses the window's search button ("查询" / "条件查询") with every period starting in 2000;
// false when it has none.
bool search(QWidget* w)
{
    for (DateField* f : w->findChildren<DateField*>()) {
        const QString name = f->objectName();
        if (f->dateValue().isValid() && !name.endsWith(QLatin1String("To")) && name != QLatin1String("to"))
            f->setDateValue(QDate(2000, 1, 1));
    }
    for (const char* name : { "query", "applyConditions", "zxQuery" })
        if (auto* b = w->findChild<QAbstractButton*>(QString::fromLatin1(name))) {
            b->click();
            QApplication::processEvents();
            return true;
        }
    return false;
}

void close(QWidget* w)
{
    if (qobject_cast<ConsultationPage*>(w))
        return;
    if (auto* d = qobject_cast<QDialog*>(w))
        d->reject();
    else
        w->close();
    QApplication::processEvents();
}

// What the window's grids read now.
QList<Read> readsOf(QWidget* w)
{
    QList<Read> out;
    for (DataGrid* g : w->findChildren<DataGrid*>()) {
        const Query* q = g->query();
        if (!q || !q->isOpen())
            continue;
        Read r;
        r.sql = q->engineStatement(r.values);
        for (auto it = q->params().begin(); it != q->params().end(); ++it)
            r.values.insert(it.key(), it.value());
        out.append(r);
    }
    return out;
}

qint64 engineRead(Program& p, const QList<Read>& reads);

void BM_OpenList(benchmark::State& state, const ListWindow& l, int customers)
{
    Program& p = program(customers);
    double openMs = 0, searchMs = 0, engineMs = 0;
    int rows = 0;
    bool searched = false;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        QWidget* w = open(p, l);
        if (!w) {
            state.SkipWithError("the window did not open");
            return;
        }
        openMs += double(t.nsecsElapsed()) / 1e6;
        state.PauseTiming();
        QList<Read> reads = readsOf(w);
        state.ResumeTiming();
        t.restart();
        searched = search(w);
        searchMs += double(t.nsecsElapsed()) / 1e6;
        state.PauseTiming();
        reads += readsOf(w);
        p.reads[QString::fromLatin1(l.className)] = reads;
        rows = 0;
        for (DataGrid* g : w->findChildren<DataGrid*>())
            rows += g->model() ? g->model()->rowCount() : 0;
        close(w);
        t.restart();
        benchmark::DoNotOptimize(engineRead(p, reads));
        engineMs += double(t.nsecsElapsed()) / 1e6;
        state.ResumeTiming();
    }
    const double n = double(state.iterations());
    state.counters["open_ms"] = openMs / n;
    state.counters["search_ms"] = searchMs / n;
    state.counters["engine_ms"] = engineMs / n;
    state.counters["ratio"] = engineMs > 0 ? (openMs + searchMs) / engineMs : 0;
    state.counters["rows"] = rows;
    if (!searched)
        state.SetLabel("no search button");
}

// Notes when the widget is first painted.
class FirstPaint : public QObject {
public:
    explicit FirstPaint(QWidget& w, const QElapsedTimer& since)
        : QObject(&w)
        , m_since(since)
    {
        w.installEventFilter(this);
    }
    double ms = -1;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Paint && ms < 0)
            ms = double(m_since.nsecsElapsed()) / 1e6;
        return QObject::eventFilter(o, e);
    }

private:
    const QElapsedTimer& m_since;
};

// The consultation page's first showing, a fresh page each time: until it is painted (its rows
// still to come) and until every row is in its grid; the engine reading the same rows as anchor.
void BM_FirstShow(benchmark::State& state, int customers)
{
    Program& p = program(customers);
    double shownMs = 0, filledMs = 0, engineMs = 0;
    int rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto page = std::make_unique<ConsultationPage>(p.t->app());
        page->resize(1366, 640);
        QElapsedTimer t;
        auto* painted = new FirstPaint(*page, t);
        bool filled = false;
        QObject::connect(page.get(), &ConsultationPage::filled, [&filled] { filled = true; });
        state.ResumeTiming();
        t.start();
        page->show();
        while (!filled && t.elapsed() < 10000)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        filledMs += double(t.nsecsElapsed()) / 1e6;
        state.PauseTiming();
        shownMs += painted->ms;
        rows = page->grid()->model()->rowCount();
        const QList<Read> reads = readsOf(page.get());
        page.reset();
        QApplication::processEvents();
        t.restart();
        benchmark::DoNotOptimize(engineRead(p, reads));
        engineMs += double(t.nsecsElapsed()) / 1e6;
        state.ResumeTiming();
    }
    const double n = double(state.iterations());
    state.counters["shown_ms"] = shownMs / n;
    state.counters["filled_ms"] = filledMs / n;
    state.counters["engine_ms"] = engineMs / n;
    state.counters["ratio"] = engineMs > 0 ? filledMs / engineMs : 0;
    state.counters["rows"] = rows;
}

void bind(sqlite3_stmt* st, const QHash<QString, QVariant>& values)
{
    for (int i = 1; i <= sqlite3_bind_parameter_count(st); ++i) {
        const QVariant v = values.value(QString::fromUtf8(sqlite3_bind_parameter_name(st, i) + 1));
        if (v.isNull()) {
            sqlite3_bind_null(st, i);
        } else if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong
            || v.typeId() == QMetaType::Bool) {
            sqlite3_bind_int64(st, i, v.toLongLong());
        } else if (v.typeId() == QMetaType::Double) {
            sqlite3_bind_double(st, i, v.toDouble());
        } else {
            const QByteArray text = v.typeId() == QMetaType::QDate
                ? v.toDate().toString(QStringLiteral("yyyy-MM-dd")).toUtf8()
                : v.typeId() == QMetaType::QDateTime
                ? v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8()
                : v.toString().toUtf8();
            sqlite3_bind_text(st, i, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        }
    }
}

// The engine stepping through the statements, every cell read as a list reads it; the rows read.
qint64 engineRead(Program& p, const QList<Read>& reads)
{
    qint64 rows = 0;
    for (const Read& r : reads) {
        Statement st = p.t->db().statement(r.sql);
        bind(st, r.values);
        const int cols = sqlite3_column_count(st);
        while (sqlite3_step(st) == SQLITE_ROW) {
            ++rows;
            for (int c = 0; c < cols; ++c)
                if (sqlite3_column_type(st, c) == SQLITE_TEXT)
                    benchmark::DoNotOptimize(sqlite3_column_text(st, c));
                else
                    benchmark::DoNotOptimize(sqlite3_column_double(st, c));
        }
        sqlite3_reset(st);
    }
    return rows;
}

// The engine alone reading what the window's opening and search read.
void BM_EngineRead(benchmark::State& state, const ListWindow& l, int customers)
{
    Program& p = program(customers);
    const QString name = QString::fromLatin1(l.className);
    if (!p.reads.contains(name)) {
        QWidget* w = open(p, l);
        if (!w) {
            state.SkipWithError("the window did not open");
            return;
        }
        QList<Read> reads = readsOf(w);
        search(w);
        reads += readsOf(w);
        p.reads[name] = reads;
        close(w);
    }
    const QList<Read>& reads = p.reads[name];
    qint64 rows = 0;
    for (auto _ : state)
        rows = engineRead(p, reads);
    state.counters["rows"] = double(rows);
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

// What the probe process does: starts the program on the program directory, signs in (the daily
// reminder opens) and types one desk search; prints its resident memory before the start, after
// the sign-in and after the search, in KiB, then the engine's page cache after each, in bytes.
int cacheUsed(Connection& c)
{
    int now = 0, highest = 0;
    sqlite3_db_status(c.handle(), SQLITE_DBSTATUS_CACHE_USED, &now, &highest, 0);
    return now;
}

int memoryProbe(const QString& dir)
{
    const qint64 before = residentKiB();
    RecordingMessages messages;
    NonBlockingRunner modal;
    App app(messages, modal);
    if (!app.start(dir, false))
        return 1;
    TLoginForm* login = app.loginForm();
    const int i = login->operatorList()->findText(QStringLiteral("超级用户"));
    login->operatorList()->setCurrentIndex(i);
    emit login->operatorList()->activated(i);
    login->passwordField()->setText(TestProgram::kAdminPassword);
    login->signIn();
    if (app.session().currentOperator.isEmpty())
        return 2;
    TmainForm* w = app.mainForm();
    w->resize(1366, 768);
    w->show();
    QApplication::processEvents();
    const qint64 signedIn = residentKiB();
    const int signedInCache = cacheUsed(app.dm().mainADOC);
    w->desk()->searchField()->setText(QStringLiteral("王"));
    QApplication::processEvents();
    std::printf("%lld %lld %lld %d %d\n", qlonglong(before), qlonglong(signedIn), qlonglong(residentKiB()),
        signedInCache, cacheUsed(app.dm().mainADOC));
    return 0;
}

void BM_MemoryAfterSignIn(benchmark::State& state, int customers)
{
    Program& p = program(customers);
    for (auto _ : state) {
        QProcess probe;
        probe.start(
            QCoreApplication::applicationFilePath(), { QStringLiteral("--memory-probe"), p.t->dir() });
        if (!probe.waitForFinished(-1) || probe.exitCode() != 0) {
            state.SkipWithError("the probe process failed");
            return;
        }
        const QList<QByteArray> f = probe.readAllStandardOutput().trimmed().split(' ');
        if (f.size() != 5) {
            state.SkipWithError("the probe printed no figures");
            return;
        }
        state.counters["signed_in_MB"] = double(f[1].toLongLong()) * 1024 / 1e6;
        state.counters["after_search_MB"] = double(f[2].toLongLong()) * 1024 / 1e6;
        state.counters["started_MB"] = double(f[0].toLongLong()) * 1024 / 1e6;
        state.counters["cache_signed_in_MB"] = double(f[3].toLongLong()) / 1e6;
        state.counters["cache_after_search_MB"] = double(f[4].toLongLong()) / 1e6;
    }
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "--memory-probe") == 0)
        return memoryProbe(QString::fromLocal8Bit(argv[2]));
    for (int customers : { 100000, 300000 }) {
        benchmark::RegisterBenchmark(
            ("BM_MemoryAfterSignIn/" + std::to_string(customers)).c_str(), BM_MemoryAfterSignIn, customers)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
        benchmark::RegisterBenchmark(
            ("BM_FirstShow/ConsultationPage/" + std::to_string(customers)).c_str(), BM_FirstShow, customers)
            ->Unit(benchmark::kMillisecond);
        for (const ListWindow& l : kLists) {
            const std::string tail = std::string("/") + l.className + "/" + std::to_string(customers);
            benchmark::RegisterBenchmark(("BM_OpenList" + tail).c_str(), BM_OpenList, l, customers)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(("BM_EngineRead" + tail).c_str(), BM_EngineRead, l, customers)
                ->Unit(benchmark::kMillisecond);
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    made.clear();
    return 0;
}
