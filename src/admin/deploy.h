#pragma once
#include <QByteArray>
#include <QString>

// Creation of the delivered database.
namespace deploy {

// Creates <programDir>/data/dispatch.kvd with every table, the permission catalogue, the super user
// with the given initial password (stored hashed), the profile and parameter rows and the starter
// lookup entries, care categories and special-fee items; stores the key in the key file.
// Refuses to overwrite an existing database. Returns false with a reason on failure.
bool initDatabase(
    const QString& programDir, const QByteArray& key, const QString& adminPassword, QString* error);

} // namespace deploy
