/*
 * Picks a command from the first argument and turns its outcome into an exit status: 0 for
 * success, 1 for a refusal or failure, 2 for wrong usage. Passwords are taken from the environment
 * or the key file where possible, otherwise typed at a hidden prompt. Prompts and errors go to
 * stderr and results to stdout, so redirected output stays free of them.
 */
#include "db/deployment.h"
#include "db/private_files.h"
#include "db/server_connection.h"
#include "demo.h"
#include "deploy.h"
#include "migrate.h"
#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>
#include <cstdio>
#include <termios.h>
#include <unistd.h>

namespace {

// Reads a line from the terminal without echoing it.
QString askHidden(const QString& prompt)
{
    QTextStream err(stderr);
    err << prompt;
    // Shows the prompt before the read below blocks.
    err.flush();
    termios old {};
    // With piped input there are no terminal settings to change or restore, and the line is read
    // as it comes.
    const bool tty = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &old) == 0;
    if (tty) {
        termios silent = old;
        // Clears echo alone; line editing such as backspace keeps working.
        silent.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &silent);
    }
    QTextStream in(stdin);
    // At end of input this gives a null string. Two of those compare equal, so secret() then
    // returns an empty value instead of asking forever.
    const QString line = in.readLine();
    if (tty) {
        tcsetattr(STDIN_FILENO, TCSANOW, &old);
        // The operator's Enter was not echoed, so the line break is written here.
        err << "\n";
    }
    return line;
}

// A variable that is set wins even when its value is empty, and is never asked for again as
// confirmation. At the prompt, `confirm` repeats both questions until the answers agree.
QString secret(const char* env, const QString& prompt, bool confirm)
{
    if (qEnvironmentVariableIsSet(env)) {
        const QString value = qEnvironmentVariable(env);
        // The value has to be copied before this call.
        privatefiles::scrubEnvironment(env);
        return value;
    }
    for (;;) {
        const QString a = askHidden(prompt);
        if (!confirm)
            return a;
        const QString b = askHidden(QStringLiteral("再输入一次："));
        if (a == b)
            return a;
        QTextStream(stderr) << "两次输入不同，请重新输入。\n";
    }
}

int usage()
{
    QTextStream(stderr) << "用法：dispatch-admin init [--server \"<连接字符串>\"]\n"
                           "      dispatch-admin demo [--customers N] [--employees N] [--seed N] [--force]\n"
                           "      dispatch-admin migrate --to \"<连接字符串>\"\n"
                           "      dispatch-admin migrate --from \"<连接字符串>\" --to <文件>\n";
    return 2;
}

// The schema and the delivered rows on an empty database of a server. The server password comes
// from DISPATCH_DB_PASSWORD, the program directory's key file or libpq's own password file.
int runServerInit(const QString& conninfo)
{
    QString problem;
    const QByteArray password = serverlogin::password(deployment::programDirectory(), &problem);
    // The problem text decides, not the password: an empty password is valid and leaves the choice
    // to libpq's password file.
    if (!problem.isEmpty()) {
        QTextStream(stderr) << problem << "\n";
        return 1;
    }
    const QString admin = secret("DISPATCH_ADMIN_PASSWORD", QStringLiteral("超级用户初始密码："), true);
    QString error;
    if (!deploy::initServer(conninfo, password, admin, &error)) {
        QTextStream(stderr) << error << "\n";
        return 1;
    }
    QTextStream(stdout) << "已在数据库服务器上创建数据库："
                        << ServerConnection::serverNameOf(ServerConnection::parseConninfo(conninfo)) << "\n";
    return 0;
}

// Moves the agency between the program directory's file and a server. The file's key is the
// program directory's (DISPATCH_DB_PASSWORD or the key file); the server's password comes from
// libpq's own password file (or PGPASSWORD), since the program directory's key belongs to the file.
int runMigrate(const QStringList& args)
{
    const QString dir = deployment::programDirectory();
    QTextStream out(stdout);
    QString error;
    bool ok = false;
    // The command word counts: "migrate --to X" is three arguments, "migrate --from X --to Y" is
    // five. The order of the options is fixed.
    if (args.size() == 3 && args[1] == QLatin1String("--to")) {
        QString problem;
        const QByteArray key = deployment::takeDatabaseKey(dir, &problem);
        // An existing file cannot be opened without its key, so this direction stops instead of
        // prompting.
        if (key.isEmpty()) {
            QTextStream(stderr) << problem << "\n";
            return 1;
        }
        ok = migrate::toServer(dir, key, args[2], {}, out, &error);
    } else if (args.size() == 5 && args[1] == QLatin1String("--from") && args[3] == QLatin1String("--to")) {
        QString problem;
        QByteArray key = deployment::takeDatabaseKey(dir, &problem);
        // Here the key is for a file yet to be written, so a missing one can be chosen now; it is
        // confirmed because a typing mistake would lock the new file.
        if (key.isEmpty())
            key = secret("DISPATCH_DB_PASSWORD", QStringLiteral("文件的数据库密码："), true).toUtf8();
        ok = migrate::fromServer(args[2], {}, args[4], key, out, &error);
    } else {
        return usage();
    }
    if (!ok) {
        // Sends buffered output ahead of the error, so the comparison table appears before the
        // reason that refers to it.
        out.flush();
        QTextStream(stderr) << error << "\n";
        return 1;
    }
    return 0;
}

int runInit()
{
    const QString dir = deployment::programDirectory();
    const QString path = deployment::databasePath(dir);
    QTextStream out(stdout);
    // initDatabase checks this again; testing here spares the operator two password prompts that
    // would lead to a refusal.
    if (QFileInfo::exists(path)) {
        QTextStream(stderr) << "数据库文件已存在，不能覆盖：" << path << "\n";
        return 1;
    }
    const QString key = secret("DISPATCH_DB_PASSWORD", QStringLiteral("数据库密码："), true);
    const QString admin = secret("DISPATCH_ADMIN_PASSWORD", QStringLiteral("超级用户初始密码："), true);
    QString error;
    if (!deploy::initDatabase(dir, key.toUtf8(), admin, &error)) {
        QTextStream(stderr) << error << "\n";
        return 1;
    }
    out << "已创建数据库：" << path << "\n";
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // Comes first, before any password is read into the process.
    privatefiles::protectProcess();
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty())
        return usage();
    if (args.first() == QLatin1String("init")) {
        if (args.size() == 3 && args[1] == QLatin1String("--server"))
            return runServerInit(args[2]);
        // Surplus words give the usage text rather than being ignored.
        return args.size() == 1 ? runInit() : usage();
    }
    if (args.first() == QLatin1String("migrate"))
        return runMigrate(args);
    if (args.first() == QLatin1String("demo")) {
        QTextStream out(stdout);
        return runDemo(args, out);
    }
    return usage();
}
