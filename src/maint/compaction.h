#pragma once
#include "maintenance_error.h"

class TvelmoraDMForm;
class Connection;

namespace maint {

// Rewrites the open database in place through the engine (VACUUM): the file shrinks, keeps its
// key, and stays as it was when the engine cannot finish (for example while another program holds
// it open). A temporary file left by earlier versions ("dispatch1.kvd") is removed first. Throws
// MaintenanceError with the engine's text on failure; the connection stays open either way.
void compact(Connection& db);
// The same for the program's connection: closes every shared query first and, whether the compaction
// succeeded or not, publishes a Subject::Database change so the desk and the lists read afresh.
void compact(TvelmoraDMForm& dm);

// Empties the business tables, in one transaction: all of them or, when a delete fails, none
// (the DbError with the engine's text is passed on). Master data and stock quantities stay. The
// commit publishes the emptied subjects and Subject::Database: no customer stays on the desk.
void cleanUp(TvelmoraDMForm& dm);

// The tables the clean-up empties, in the order they are emptied.
const QStringList& cleanedTables();

} // namespace maint
