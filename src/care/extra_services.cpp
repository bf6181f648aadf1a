#include "extra_services.h"
#include "db/data_module.h"
#include "db/db_error.h"
#include "db/values.h"
#include "status.h"

namespace specialservices {

namespace {

void bindEditable(Query& q, const Service& s)
{
    q.setParam(QStringLiteral("hth"), s.contract);
    q.setParam(QStringLiteral("hgbh"), s.caregiverNumber);
    q.setParam(QStringLiteral("hly"), s.caregiverName.trimmed());
    q.setParam(QStringLiteral("fwrq"), values::dateText(s.date));
    q.setParam(QStringLiteral("kh"), s.customer.trimmed());
    q.setParam(QStringLiteral("fwxm"), s.item.trimmed());
    q.setParam(QStringLiteral("je"), values::moneyParam(s.amount));
    q.setParam(QStringLiteral("sm"), s.note.trimmed());
}

void requireDateAndAmount(const Service& s)
{
    if (!s.date.isValid())
        throw OperationRefused(badDateText());
    if (const QString bad = amountRange().check(s.amount); !bad.isEmpty())
        throw OperationRefused(bad);
}

// The contract number a row carries now; empty when the row is gone.
std::optional<QString> contractOf(Connection& c, int number)
{
    Query q(c, QStringLiteral("select [合同号] from [客户特殊服务] where [编号]=:bh"));
    q.setParam(QStringLiteral("bh"), number);
    q.open();
    if (q.isEmpty())
        return std::nullopt;
    return q.value(0, 0).toString();
}

} // namespace

QString badDateText()
{
    return QStringLiteral("请输入正确的服务日期！");
}

MoneyRange amountRange()
{
    return MoneyRange(QStringLiteral("金额"), MoneyRange::Sign::NotNegative);
}

QStringList itemNames(TvelmoraDMForm& dm)
{
    Query& q = dm.ADODS_list;
    q.close();
    q.setSql(QStringLiteral("select [项目] from [特殊费用信息] order by [编码]"));
    q.open();
    QStringList names;
    for (int r = 0; r < q.recordCount(); ++r)
        names.append(q.value(r, 0).toString());
    q.close();
    return names;
}

std::optional<Item> findItem(TvelmoraDMForm& dm, const QString& name)
{
    Query& q = dm.ADOQ_tsfyxx;
    q.close();
    q.setParam(QStringLiteral("xm"), name);
    q.open();
    std::optional<Item> item;
    if (!q.isEmpty())
        item = Item { values::moneyOf(q.value(0, QStringLiteral("价格"))),
            q.value(0, QStringLiteral("说明")).toString() };
    q.close();
    return item;
}

int add(Connection& c, const Service& s, const QString& operatorName, const QDate& today)
{
    requireDateAndAmount(s);
    Query q(c,
        QStringLiteral(
            "insert into [客户特殊服务] ([合同号],[护工编号],[护理员],[服务日期],[客户],[状态],[服务项目],"
            "[金额],[说明],[操作员],[操作日期],[缴款日期],[缴款单号]) "
            "values(:hth,:hgbh,:hly,:fwrq,:kh,:zt,:fwxm,:je,:sm,:czy,:czrq,:jkrq,:jkdh)"));
    bindEditable(q, s);
    q.setParam(QStringLiteral("zt"), servicestatus::kNew);
    q.setParam(QStringLiteral("czy"), operatorName);
    q.setParam(QStringLiteral("czrq"), values::dateText(today));
    q.setParam(QStringLiteral("jkrq"), QVariant());
    q.setParam(QStringLiteral("jkdh"), QStringLiteral(""));
    q.exec();
    Query id(c, QStringLiteral("select last_insert_rowid()"));
    id.open();
    c.note(Subject::SpecialService, s.contract);
    return id.value(0, 0).toInt();
}

void update(Connection& c, int number, const Service& s)
{
    requireDateAndAmount(s);
    const std::optional<QString> before = contractOf(c, number);
    if (!before)
        throw OperationRefused(QStringLiteral("该服务记录已不存在！"));
    Query q(c,
        QStringLiteral(
            "update [客户特殊服务] set [合同号]=:hth,[护工编号]=:hgbh,[护理员]=:hly,[服务日期]=:fwrq,"
            "[客户]=:kh,[服务项目]=:fwxm,[金额]=:je,[说明]=:sm where [编号]=:bh"));
    bindEditable(q, s);
    q.setParam(QStringLiteral("bh"), number);
    q.exec();
    // The row may have moved to another customer: both customers' lists change.
    c.note(Subject::SpecialService, *before);
    c.note(Subject::SpecialService, s.contract);
}

void remove(Connection& c, int number)
{
    const std::optional<QString> contract = contractOf(c, number);
    if (!contract)
        return;
    Query q(c, QStringLiteral("delete from [客户特殊服务] where [编号]=:bh"));
    q.setParam(QStringLiteral("bh"), number);
    q.exec();
    c.note(Subject::SpecialService, *contract);
}

} // namespace specialservices
