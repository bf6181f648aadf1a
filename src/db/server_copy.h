#pragma once
// The agency's rows moved between the embedded file and a server, and the check that both hold the
// same: every table's row count and the sum of every money column.
#include <QList>
#include <QString>

class Connection;
class ServerConnection;

namespace servercopy {

// One line of the check: a table's row count, or the sum of one of its money columns, on each side.
struct Tally {
    QString table;
    QString item; // "行数" or the money column
    QString file; // a count, or an amount with two decimals
    QString server;
    bool same = false;
};

struct Check {
    QList<Tally> lines;
    bool same() const;
    // The lines as a table for the terminal, one per count or sum, the differences marked.
    QString printed() const;
};

// Copies every row of every table of the open file into the server's database, which holds the
// tables serverschema::create() makes and no other rows, in the server's open transaction. Record
// numbers are kept and each identity is moved past the file's last number. Values become the
// server's types (an empty date text a null date, an amount numeric(14,2)); a value that cannot be
// converted faithfully throws DbError naming the table, the row and the column.
void fileToServer(Connection& file, ServerConnection& server);
// Copies every row of the server's database into the open file made by schema::create(), in one
// transaction of the file; the server is read in its open transaction (the caller's snapshot).
void serverToFile(ServerConnection& server, Connection& file);
// Counts the rows of every table and sums every money column on both sides, each in fen.
Check compare(Connection& file, ServerConnection& server);

} // namespace servercopy
