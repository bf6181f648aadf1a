#pragma once
// The stored format on a database server: the same tables, columns and keys as the embedded file.
#include <QString>

class ServerConnection;

namespace serverschema {

// The column type on the server of a column of the embedded schema: amounts numeric(14,2), dates
// date, moments timestamp(0), the case-insensitive text keys citext, record numbers an identity.
QString columnType(int kind, bool caseInsensitiveKey);
// True when the connection's current schema holds no table, view or sequence.
bool isEmpty(ServerConnection& c);
// Creates every table and index and the version table in an empty database (the current schema),
// in the open transaction or one of its own. Throws ServerError when the database is not empty.
void create(ServerConnection& c);
// The version the server's database records; 0 without a version table.
int storedVersion(ServerConnection& c);
// Applies the migrations (schema::migrations()) the server's database lacks, in one transaction,
// and records schema::kVersion; throws DbError when it is newer than the program, changing nothing.
// The step the program takes on the server at start-up, after requireAgencySchema().
void upgrade(ServerConnection& c);

} // namespace serverschema
