#pragma once
#include "maintenance_error.h"
#include <functional>

class Connection;
class TvelmoraDMForm;

namespace maint {

// Empty when the file opens with the key of `db`, passes the engine's integrity check and holds
// the customer table; else why it cannot be a backup of this program.
QString checkBackup(const Connection& db, const QString& file);

// What the restored file holds of the operator signed in before the restore.
enum class OperatorCheck { Unchanged, GoneOrChanged };

// Replaces the open database by the backup `file`: an owner-only copy is made beside the database and
// checked, and only then renamed over the database file and the connection reopened on it. Throws
// MaintenanceError when the file is refused or cannot be copied (the database stays as it was and
// open) or when the final rename fails (the connection is reopened on the unchanged file). Once the
// shared queries were closed, a Subject::Database change is published, so the desk and the lists
// read afresh in either case. With `signedInOperator`, tells whether that operator is still there
// with the same password in the restored file.
// `replace` moves the checked copy over the database and returns 0 or the error number; rename(2)
// when not given (tests give one that fails).
using ReplaceFile = std::function<int(const QString& from, const QString& to)>;
OperatorCheck restoreFrom(TvelmoraDMForm& dm, const QString& file, const QString& signedInOperator = {},
    const ReplaceFile& replace = {});

} // namespace maint
