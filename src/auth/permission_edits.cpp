/*
 * Keeps permission ticks as pending changes in the rows of ADOQ_czqx until write() stores them or
 * drop() cancels them; write() asks pending() first, so no transaction is opened for nothing.
 */
#include "permission_edits.h"
#include "db/change.h"
#include "db/data_module.h"

namespace permissionedits {

namespace {
const QString kPermission = QStringLiteral("操作权限");
}

void toggle(TvelmoraDMForm& dm, int row)
{
    Query& q = dm.ADOQ_czqx;
    if (!q.isOpen() || row < 0 || row >= q.recordCount())
        return;
    // Non-zero counts as ticked: 1 becomes 0, and 0 becomes 1.
    q.setValue(row, kPermission, q.value(row, kPermission).toLongLong() != 0 ? 0 : 1);
}

bool pending(TvelmoraDMForm& dm)
{
    return dm.ADOQ_czqx.isOpen() && dm.ADOQ_czqx.hasPendingUpdates();
}

void write(TvelmoraDMForm& dm)
{
    Query& q = dm.ADOQ_czqx;
    if (!pending(dm))
        return;
    // Row 0 can name the operator because the query shows one operator at a time.
    const QString name = q.value(0, QStringLiteral("操作人员")).toString();
    Transaction tx(dm.mainADOC);
    q.applyUpdates();
    dm.mainADOC.note(Subject::Operator, name);
    tx.commit();
}

void drop(TvelmoraDMForm& dm)
{
    dm.ADOQ_czqx.cancelUpdates();
}

} // namespace permissionedits
