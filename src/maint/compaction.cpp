/*
 * Shrinks the database file and empties the business tables. The compact overload for the data
 * module closes the queries, calls the one for the connection and notes a database change; cleanUp
 * deletes rows only and does not compact.
 */
#include "compaction.h"
#include "db/connection.h"
#include "db/data_module.h"
#include "db/db_error.h"
#include "db/private_files.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace maint {

void compact(Connection& db)
{
    if (!db.isOpen())
        throw MaintenanceError(QStringLiteral("数据库未打开。"));
    const QString leftover = QFileInfo(db.path()).dir().filePath(QStringLiteral("dispatch1.kvd"));
    if (QFileInfo::exists(leftover))
        QFile::remove(leftover);
    // Files made by earlier versions may be readable by others.
    privatefiles::restrict(db.path());
    try {
        // SQLite rebuilds the whole file here, and refuses to do so inside an open transaction.
        db.execScript(QStringLiteral("vacuum"));
    } catch (const DbError& e) {
        throw MaintenanceError(e.engineText());
    }
}

void compact(TvelmoraDMForm& dm)
{
    // Vacuum also fails while other statements are running on the connection, so the queries are
    // closed first.
    dm.closeAll();
    try {
        compact(dm.mainADOC);
    } catch (const MaintenanceError&) {
        // The queries are closed by now even if compacting failed, so the change is noted in this
        // case too.
        if (dm.mainADOC.isOpen())
            dm.mainADOC.note(Subject::Database, {});
        throw;
    }
    dm.mainADOC.note(Subject::Database, {});
}

const QStringList& cleanedTables()
{
    static const QStringList tables { QStringLiteral("护工上工明细"), QStringLiteral("缴费单号"),
        QStringLiteral("客户护理"), QStringLiteral("客户亲属"), QStringLiteral("客户特殊服务"),
        QStringLiteral("客户现金记账"), QStringLiteral("客户信息"), QStringLiteral("领取工资明细"),
        QStringLiteral("商品进退单"), QStringLiteral("员工奖惩"), QStringLiteral("员工请假"),
        QStringLiteral("员工预支工资"), QStringLiteral("支付工资明细"), QStringLiteral("咨询接待") };
    return tables;
}

void cleanUp(TvelmoraDMForm& dm)
{
    // One transaction spans all the tables: commit is reached only when every delete has
    // succeeded.
    Transaction t(dm.mainADOC);
    for (const QString& table : cleanedTables()) {
        dm.ADOQ_change.setSql(QStringLiteral("Delete From [%1]").arg(table));
        dm.ADOQ_change.exec();
    }
    for (Subject s : { Subject::Customer, Subject::Placement, Subject::Ledger, Subject::SpecialService,
             Subject::CareRecord, Subject::Relative, Subject::Reward, Subject::Consultation,
             Subject::Employee, Subject::Wage, Subject::Goods, Subject::Database })
        dm.mainADOC.note(s, {});
    t.commit();
}

} // namespace maint
