#pragma once
#include <QDateTime>
#include <QString>

class Connection;

// Rows of 护工上工明细, the placements of caregivers with customers.
namespace placementrows {

// Inserts a running placement ("上工", no end, no wage paid yet) from `start`. Throws DbError.
void insertRunning(
    Connection& c, const QString& contractNumber, const QString& employeeNumber, const QDateTime& start);

} // namespace placementrows
