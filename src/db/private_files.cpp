/*
 * Creates and tightens files and folders so that only their owner can use them, and hides the
 * process's own memory and environment. The file functions report failure by returning false;
 * protectProcess() and scrubEnvironment() act on the whole process and report nothing.
 */
#include "private_files.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

extern char** environ;

namespace privatefiles {

bool create(const QString& path, QString* error)
{
    // O_EXCL makes the test for an existing path part of the creation itself, so a file already
    // there is neither opened nor changed.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    // The umask may have taken bits away, never added any; set the mode anyway in case it was 0.
    ::fchmod(fd, 0600);
    ::close(fd);
    return true;
}

bool restrict(const QString& path)
{
    const QFileInfo fi(path);
    if (!fi.exists())
        return false;
    return ::chmod(QFile::encodeName(path).constData(), fi.isDir() ? 0700 : 0600) == 0;
}

bool makeFolder(const QString& path)
{
    if (!QDir().mkpath(path))
        return false;
    return restrict(path);
}

void protectProcess()
{
    ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
    ::umask(077);
}

void scrubEnvironment(const char* name)
{
    const size_t n = std::strlen(name);
    for (char** e = environ; e && *e; ++e) {
        // The '=' test spares longer names: KEY does not match KEY2=...
        if (std::strncmp(*e, name, n) == 0 && (*e)[n] == '=') {
            char* value = *e + n + 1;
            std::memset(value, 0, std::strlen(value));
        }
    }
    ::unsetenv(name);
}

} // namespace privatefiles
