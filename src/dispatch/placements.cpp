/*
 * Writes the start and the end of a placement to the database. Both functions work on the data
 * module's main connection and note the contract on it as changed. startWork() touches two tables
 * and so needs a transaction, while endWork() looks up the contract first and then updates a
 * single row.
 */
#include "placements.h"
#include "db/data_module.h"
#include "db/values.h"
#include "records/placement_rows.h"
#include "status.h"

namespace placements {

void startWork(
    TvelmoraDMForm& dm, const QString& contractNumber, const QString& employeeNumber, const QDateTime& start)
{
    Connection& c = dm.mainADOC;
    // The insert and the status update belong together: if either throws, commit() is not reached.
    Transaction tx(c);
    placementrows::insertRunning(c, contractNumber, employeeNumber, start);

    Query status(c, QStringLiteral("update [员工信息] set [状态]=:zt where [编号]=:bh"));
    status.setParam(QStringLiteral("zt"), employeestatus::kAtWork);
    status.setParam(QStringLiteral("bh"), employeeNumber);
    status.exec();
    c.note(Subject::Placement, contractNumber);
    c.note(Subject::Employee, employeeNumber);
    tx.commit();
}

bool endWork(TvelmoraDMForm& dm, qint64 placementNumber, const QDateTime& end)
{
    Connection& c = dm.mainADOC;
    // The contract number is what the change is noted under.
    Query owner(c, QStringLiteral("select [合同号] from [护工上工明细] where [编号]=:bh"));
    owner.setParam(QStringLiteral("bh"), placementNumber);
    owner.open();
    if (owner.isEmpty())
        return false;
    const QString contract = owner.text(QStringLiteral("合同号"));
    Query q(c, QStringLiteral("update [护工上工明细] set [状态]=:zt,[下工日期]=:xgrq where [编号]=:bh"));
    q.setParam(QStringLiteral("zt"), placementstatus::kEnded);
    q.setParam(QStringLiteral("xgrq"), values::dateTimeParam(end));
    q.setParam(QStringLiteral("bh"), placementNumber);
    // No row updated means the placement went away after the lookup; nothing is noted then, and
    // the caller gets the same false as for an unknown number.
    if (q.exec() == 0)
        return false;
    c.note(Subject::Placement, contract);
    return true;
}

} // namespace placements
