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

// $DISPATCH_DB_PASSWORD when set, else the key file's content. Empty when neither exists.
QByteArray databaseKey(const QString& programDir);
// The key as the program takes it at start-up: like databaseKey(), but $DISPATCH_DB_PASSWORD is
// removed from the environment once read, so no process started later inherits it. Without the
// variable, a missing or empty key file gives an empty key and a message naming the file.
QByteArray takeDatabaseKey(const QString& programDir, QString* problem);
// Writes the key file with owner-only permissions. Returns false with a reason on failure.
bool writeKeyFile(const QString& programDir, const QByteArray& key, QString* error);

} // namespace deployment
