#include "admin/demo.h"
#include <QDir>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextStream>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <memory>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

// Start-up of the whole program up to its sign-in window: `dispatch` with DISPATCH_EXIT_AFTER_START=1
// quits as soon as the window is shown. Target: under 300 ms. The program directory is made once per
// run with `dispatch-admin init`, and filled by the demo command's own code for the larger cases. The
// executables are looked for beside this benchmark, or in $DISPATCH_BIN_DIR.
namespace {

namespace fs = std::filesystem;

const char* const dbPassword = "bench-startup-key";

fs::path binDir()
{
    if (const char* d = std::getenv("DISPATCH_BIN_DIR"))
        return d;
    return fs::read_symlink("/proc/self/exe").parent_path();
}

bool executable(const fs::path& p)
{
    return ::access(p.c_str(), X_OK) == 0 && fs::is_regular_file(p);
}

// Runs a program to its end with the given variables added to the environment, its output appended to
// the log. Returns its exit status, or -1 when it could not be started or was killed.
int run(const fs::path& exe, const std::vector<std::string>& args,
    const std::map<std::string, std::string>& vars, const std::string& log)
{
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string s = *e;
        if (!vars.count(s.substr(0, s.find('='))))
            env.push_back(s);
    }
    for (const auto& [k, v] : vars)
        env.push_back(k + "=" + v);
    std::vector<char*> envp, argv { const_cast<char*>(exe.c_str()) };
    for (auto& s : env)
        envp.push_back(s.data());
    envp.push_back(nullptr);
    std::vector<std::string> argCopy = args;
    for (auto& a : argCopy)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    posix_spawn_file_actions_adddup2(&fa, 1, 2);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, exe.c_str(), &fa, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&fa);
    if (rc != 0)
        return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) < 0)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct Home {
    std::unique_ptr<QTemporaryDir> dir;
    std::string path, log, error;
};

std::map<std::string, std::string> homeVars(const Home& h)
{
    std::map<std::string, std::string> v { { "DISPATCH_HOME", h.path },
        { "DISPATCH_DB_PASSWORD", dbPassword } };
    // Without a display the program is measured on the offscreen platform.
    if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        v["QT_QPA_PLATFORM"] = "offscreen";
    return v;
}

// The sizes measured: the delivered database, the demo's sample agency, and a large agency of 100 000
// customers, which comes with about 70 000 consultations.
enum Size { Delivered, Demo, Large };

// The program directory: a delivered database, or one filled with the demo's sample data.
const Home& home(Size size)
{
    static std::map<Size, Home> homes;
    if (auto it = homes.find(size); it != homes.end())
        return it->second;
    const bool filled = size != Delivered;
    Home h { std::make_unique<QTemporaryDir>(), {}, {}, {} };
    h.path = QDir::toNativeSeparators(h.dir->path()).toStdString();
    h.log = h.path + "/bench.log";
    const fs::path admin = binDir() / "dispatch-admin";
    auto vars = homeVars(h);
    vars["DISPATCH_ADMIN_PASSWORD"] = "bench-admin-password";
    if (!executable(admin))
        h.error = admin.string() + " not found";
    else if (int rc = run(admin, { "init" }, vars, h.log); rc != 0)
        h.error = "dispatch-admin init failed (" + std::to_string(rc) + "), see " + h.log;
    else if (filled) {
        qputenv("DISPATCH_HOME", QByteArray::fromStdString(h.path));
        qputenv("DISPATCH_DB_PASSWORD", dbPassword);
        QString text;
        QTextStream out(&text);
        const QStringList args
            = size == Large ? QStringList { "--customers", "100000", "--employees", "3000" } : QStringList {};
        if (runDemo(args, out) != 0) {
            out.flush();
            h.error = "demo data could not be written: " + text.toStdString();
        }
        qunsetenv("DISPATCH_HOME");
        qunsetenv("DISPATCH_DB_PASSWORD");
        out.flush();
        std::fprintf(stderr, "%s", text.toStdString().c_str());
    }
    if (!h.error.empty())
        h.dir->setAutoRemove(false); // keep the log
    return homes.emplace(size, std::move(h)).first->second;
}

void BM_StartToSignIn(benchmark::State& state)
{
    const fs::path exe = binDir() / "dispatch";
    if (!executable(exe)) {
        state.SkipWithError((exe.string() + " not found").c_str());
        return;
    }
    const Size size = Size(state.range(0));
    const Home& h = home(size);
    if (!h.error.empty()) {
        state.SkipWithError(h.error.c_str());
        return;
    }
    static const char* const labels[] = { "delivered database", "3000 customers of demo data",
        "100000 customers, about 70000 consultations" };
    state.SetLabel(labels[size]);
    auto vars = homeVars(h);
    vars["DISPATCH_EXIT_AFTER_START"] = "1";
    for (auto _ : state) {
        const int rc = run(exe, {}, vars, h.log);
        if (rc != 0) {
            state.SkipWithError(("dispatch exited with " + std::to_string(rc) + ", see " + h.log).c_str());
            break;
        }
    }
}

} // namespace

BENCHMARK(BM_StartToSignIn)
    ->Arg(Delivered)
    ->Arg(Demo)
    ->Arg(Large)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);

BENCHMARK_MAIN();
