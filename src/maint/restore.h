#pragma once
#include "maintenance_error.h"

class Connection;
class TvelmoraDMForm;

namespace maint {

// Empty when the file opens with the key of `db`, passes the engine's integrity check and holds
// the customer table; else why it cannot be a backup of this program.
QString checkBackup(const Connection& db, const QString& file);

// Replaces the open database by the backup `file`: a copy is made beside the database and checked,
// and only then renamed over the database file and the connection reopened on it. Throws
// MaintenanceError when the file is refused or cannot be copied; the database stays as it was and
// open. The shared queries are closed just before the file is replaced.
void restoreFrom(TvelmoraDMForm& dm, const QString& file);

} // namespace maint
