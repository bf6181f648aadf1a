#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariantMap>

// Creation of the delivered database.
namespace deploy {

// One statement of the rows a new database is delivered with.
struct SeedRow {
    QString sql;
    QVariantMap params;
};
// The permission catalogue, the super user with the given initial password (stored hashed), the
// profile and parameter rows and the starter lookup entries, care categories and special-fee items.
QList<SeedRow> deliveredRows(const QString& adminPassword);

// Creates <programDir>/data/dispatch.kvd with every table, the permission catalogue, the super user
// with the given initial password (stored hashed), the profile and parameter rows and the starter
// lookup entries, care categories and special-fee items; stores the key in the key file.
// Refuses to overwrite an existing database. Returns false with a reason on failure.
bool initDatabase(
    const QString& programDir, const QByteArray& key, const QString& adminPassword, QString* error);
// The same on an empty database of a server (libpq connection string without the password; the
// password given, or libpq's password file when empty), in one transaction: nothing is left when it
// fails. Refuses a database that already holds tables.
bool initServer(
    const QString& conninfo, const QByteArray& password, const QString& adminPassword, QString* error);

} // namespace deploy
