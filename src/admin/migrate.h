#pragma once
// Moving an agency between the program directory's encrypted file and a database server.
#include <QByteArray>
#include <QString>
#include <functional>

class QTextStream;
class ServerConnection;

namespace migrate {

// Runs on the server after the rows were copied and before they are checked (tests change a row
// there to see the check refuse).
using BeforeCheck = std::function<void(ServerConnection&)>;

// Copies the file of the program directory (opened with `key`) into the empty database the
// connection string names, in one transaction: the schema as `init --server` makes it, then every
// row. The row counts and money sums of both sides are printed to `out` as a table; only when all
// agree is the transaction committed. Returns false with the reason (nothing kept on the server)
// when the file cannot be read, the target is not empty, a value cannot be converted or the check
// finds a difference.
bool toServer(const QString& programDir, const QByteArray& key, const QString& conninfo,
    const QByteArray& serverPassword, QTextStream& out, QString* error, const BeforeCheck& beforeCheck = {});

// Writes the server's database into a new encrypted file at `target` (the format of a backup,
// encrypted with `key`), read from one repeatable-read snapshot and checked against it as above.
// Refuses an existing `target`; on failure no file is left there.
bool fromServer(const QString& conninfo, const QByteArray& serverPassword, const QString& target,
    const QByteArray& key, QTextStream& out, QString* error);

} // namespace migrate
