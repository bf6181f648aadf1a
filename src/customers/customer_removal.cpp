/*
 * Deletes a customer's rows table by table inside one transaction, noting each affected subject on
 * the connection.
 */
#include "customer_removal.h"
#include "db/data_module.h"

namespace customerremoval {

void deleteCustomer(TvelmoraDMForm& dm, const QString& contractNumber)
{
    static const struct {
        const char* table;
        Subject subject;
    } tables[] = { { "护工上工明细", Subject::Placement }, { "客户护理", Subject::CareRecord },
        { "客户亲属", Subject::Relative }, { "客户特殊服务", Subject::SpecialService },
        { "客户现金记账", Subject::Ledger }, { "员工奖惩", Subject::Reward },
        { "支付工资明细", Subject::Wage }, { "客户信息", Subject::Customer } };
    Transaction t(dm.mainADOC);
    for (const auto& [table, subject] : tables) {
        // A table name cannot be a bound parameter, so it is inserted from the fixed array above;
        // the contract number is bound.
        Query q(dm.mainADOC,
            QStringLiteral("delete from [%1] where [合同号]=:hth").arg(QString::fromUtf8(table)));
        q.setParam(QStringLiteral("hth"), contractNumber);
        q.exec();
        dm.mainADOC.note(subject, contractNumber);
    }
    // Reached only if each delete succeeded; an exception leaves the function before the commit.
    t.commit();
}

} // namespace customerremoval
