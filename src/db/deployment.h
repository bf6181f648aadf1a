#pragma once
#include <QByteArray>
#include <QString>

// Where the program keeps its files, and the database key of the deployment.
namespace deployment {

// The executable's directory, or $DISPATCH_HOME when set; always with a trailing separator.
QString programDirectory();
QString databasePath(const QString& programDir); // data/dispatch.kvd
QString keyFilePath(const QString& programDir); // data/dispatch.key, readable by its owner only
QString settingsPath(const QString& programDir); // dispatch.INI
// A file the program is delivered with ("readme.htm", "about.ini"): the program directory's own when
// it has one, else the one beside the executable (a program directory set by $DISPATCH_HOME holds
// only the data). The program directory's path when neither exists.
QString deliveredFile(const QString& programDir, const QString& name);
// The same with the executable's directory given.
QString deliveredFile(const QString& programDir, const QString& name, const QString& executableDir);

// $DISPATCH_DB_PASSWORD when set, else the key file's content. Empty when neither exists.
QByteArray databaseKey(const QString& programDir);
// The key as the program takes it at start-up: like databaseKey(), but $DISPATCH_DB_PASSWORD is
// removed from the environment once read (its original text overwritten), so no process started
// later inherits it and the process's memory no longer holds it. Without the
// variable, a missing or empty key file gives an empty key and a message naming the file.
QByteArray takeDatabaseKey(const QString& programDir, QString* problem);
// Narrows the data folder to its owner (0700) and the database and key file to theirs (0600); repairs
// files that earlier versions left readable by others.
void protectFiles(const QString& programDir);
// Writes the key file with owner-only permissions. Returns false with a reason on failure.
bool writeKeyFile(const QString& programDir, const QByteArray& key, QString* error);

} // namespace deployment
