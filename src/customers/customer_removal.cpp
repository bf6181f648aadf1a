#include "customer_removal.h"
#include "db/data_module.h"

namespace customerremoval {

void deleteCustomer(TvelmoraDMForm& dm, const QString& contractNumber)
{
    static const char* const tables[] = { "护工上工明细", "客户护理", "客户亲属", "客户特殊服务",
        "客户现金记账", "员工奖惩", "支付工资明细", "客户信息" };
    Transaction t(dm.mainADOC);
    for (const char* table : tables) {
        Query q(dm.mainADOC,
            QStringLiteral("delete from [%1] where [合同号]=:hth").arg(QString::fromUtf8(table)));
        q.setParam(QStringLiteral("hth"), contractNumber);
        q.exec();
    }
    t.commit();
}

} // namespace customerremoval
