#pragma once
#include <QString>

// Files that hold the agency's data (the database, its key, backups, exports) are readable by their
// owner only, whatever the umask of the process; their folders are the owner's only as well.
namespace privatefiles {

// Creates `path` as a new, empty file with mode 0600; fails (with the system's reason) when it exists
// or cannot be made.
bool create(const QString& path, QString* error = nullptr);
// Sets mode 0600 on a file, 0700 on a folder.
bool restrict(const QString& path);
// Makes the folder (and missing parents) and sets mode 0700 on the folder itself.
bool makeFolder(const QString& path);

// The process becomes non-dumpable: no core file with the key in it, and /proc/<pid>/ (its
// environment, its memory) is no longer readable by other processes of the same user. Whatever it
// creates from then on is its owner's only (umask 077).
void protectProcess();
// Overwrites the value of the environment variable in place (the original text in the process's
// memory, not only the copy the C library hands out) and removes the variable.
void scrubEnvironment(const char* name);

} // namespace privatefiles
