/*
 * Reads the special-service catalogue and writes the customers' service rows. checks() gives the
 * editor its messages in field order, while add() and update() repeat the date and amount tests
 * through requireDateAndAmount(), so a caller that skips the editor's checks is still refused on
 * those two. Both writes share bindEditable() and deal with their remaining parameters separately.
 * Contract numbers go to note() after the statement has run.
 */
#include "extra_services.h"
#include "db/data_module.h"
#include "db/db_error.h"
#include "db/values.h"
#include "db/work_query.h"
#include "records/record_rows.h"
#include "status.h"

namespace specialservices {

namespace {

// Sets the eight parameters that insert and update have in common. A new editable column needs its
// parameter here and a place in both statements.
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

// With both values wrong, the date message is the one thrown. check() answers with an empty text
// for an accepted amount, so 0 passes and -1 is refused.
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
    return records::readColumn(
        c, QStringLiteral("客户特殊服务"), QStringLiteral("编号"), number, QStringLiteral("合同号"));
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

// The amount test calls amountRange() just as the writes do, so editor and writes apply the same
// limits.
QList<EntryCheck<Service>> checks()
{
    return { { QStringLiteral("客户"), QStringLiteral("请选择服务客户！"),
                 [](const Service& s) { return blank(s.customer); } },
        { QStringLiteral("服务项目"), QStringLiteral("请选择服务项目！"),
            [](const Service& s) { return blank(s.item); } },
        { QStringLiteral("护理员"), QStringLiteral("请选择护理员！"),
            [](const Service& s) { return blank(s.caregiverName); } },
        { QStringLiteral("服务日期"), badDateText(), [](const Service& s) { return !s.date.isValid(); } },
        { QStringLiteral("金额"), amountRange().refusal(),
            [](const Service& s) { return !amountRange().check(s.amount).isEmpty(); } } };
}

QStringList itemNames(TvelmoraDMForm& dm)
{
    return firstColumnOf(dm.ADODS_list, QStringLiteral("select [项目] from [特殊费用信息] order by [编码]"));
}

std::optional<Item> findItem(TvelmoraDMForm& dm, const QString& name)
{
    Query& q = dm.ADOQ_tsfyxx;
    // This query object belongs to the data module and is reused: it is closed before the new name
    // is bound, and closed again once the values are copied out. If a name occurs twice, the first
    // row counts.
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
    q.setParam(QStringLiteral("jkrq"), QVariant());
    q.setParam(QStringLiteral("jkdh"), QStringLiteral(""));
    // :czy and :czrq are not bound above; insertStamped() receives the operator and the day for
    // them.
    const int number = records::insertStamped(c, q, operatorName, today);
    c.note(Subject::SpecialService, s.contract);
    return number;
}

void update(Connection& c, int number, const Service& s)
{
    requireDateAndAmount(s);
    // Read before the update replaces 合同号. A missing row is refused here, because an update that
    // matches no row is not an error in SQL.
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
    if (const auto contract = records::deleteRow(
            c, QStringLiteral("客户特殊服务"), QStringLiteral("编号"), number, QStringLiteral("合同号")))
        c.note(Subject::SpecialService, *contract);
}

} // namespace specialservices
