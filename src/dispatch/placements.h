#pragma once
#include <QDateTime>
#include <QString>

class TvelmoraDMForm;

// Placing a caregiver with a customer and ending a placement (rows of 护工上工明细).
namespace placements {

// Adds a running placement from `start` and marks the caregiver as at work, both or neither.
// Throws DbError.
void startWork(
    TvelmoraDMForm& dm, const QString& contractNumber, const QString& employeeNumber, const QDateTime& start);

// Ends one placement at `end` (taken as typed, even before its start). Returns false when the
// placement does not exist. The customer and the caregiver's status are left as they are.
bool endWork(TvelmoraDMForm& dm, qint64 placementNumber, const QDateTime& end);

} // namespace placements
