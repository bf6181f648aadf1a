#include "margin_list.h"
#include "db/query.h"
#include "db/values.h"
#include <cmath>

namespace margins {

namespace {

// The day after the period, and the day after `asOf` (where a service still at work ends).
const QString kFirst = QStringLiteral("date(:time1)");
const QString kAfter = QStringLiteral("date(:time2,'+1 day')");
const QString kAsOfEnd = QStringLiteral("date(:asof,'+1 day')");

// Days of [start, end) (end null: still at work) inside the period.
QString overlapDays(const QString& start, const QString& end)
{
    return QStringLiteral(
        "max(0,julianday(min(coalesce(substr(%2,1,10),%4),%5))-julianday(max(substr(%1,1,10),%3)))")
        .arg(start, end, kFirst, kAsOfEnd, kAfter);
}

// In service during the period: started before its end, not ended before its first day. A year
// leaves most rows in, so the rows are read in their stored order, not through an index of the start
// ("+" keeps the engine off it).
QString inPeriod(const QString& start, const QString& end)
{
    return QStringLiteral("+%1<%4 and (%2 is null or %2>=%3)").arg(start, end, kFirst, kAfter);
}

QString build()
{
    // Each placement in the period: its days there and all its days.
    const QString placements
        = QStringLiteral(
            "select p.[合同号] as [hth],e.[姓名] as [xm],p.[工资总额] as [gzze],"
            "substr(p.[上工日期],1,10) as [ps],%1 as [od],case when p.[工资总额]<>0 then "
            "julianday(coalesce(substr(p.[下工日期],1,10),%2))-julianday(substr(p.[上工日期],1,10)) "
            "end as [td] from [护工上工明细] p left join [员工信息] e on e.[编号]=p.[护工编号] "
            "where %3 limit -1 offset 0")
              .arg(overlapDays(QStringLiteral("p.[上工日期]"), QStringLiteral("p.[下工日期]")), kAsOfEnd,
                  inPeriod(QStringLiteral("p.[上工日期]"), QStringLiteral("p.[下工日期]")));
    // A wage total set is shared over the placement's days (all of it to the period of its start day
    // when it started and ended on one day): [gs] in fen. The days of placements without one ([od])
    // earn the caregiver's daily share, taken with the contract's fees.
    const QString startsInPeriod = QStringLiteral("q.[ps]>=%1 and q.[ps]<%2").arg(kFirst, kAfter);
    const QString wages
        = QStringLiteral("select q.[hth] as [hth],sum(case when q.[gzze]<>0 then (case when q.[td]>0 then "
                         "round(q.[gzze]*100*q.[od]/q.[td]) when %1 then round(q.[gzze]*100) else 0 end) "
                         "else 0 end) as [gs],sum(case when q.[gzze]<>0 then 0 else q.[od] end) as [od],"
                         "group_concat(q.[xm],'、') as [hly] from (%2) q "
                         "where q.[od]>0 or (q.[td]<=0 and q.[gzze]<>0 and %1) group by q.[hth]")
              .arg(startsInPeriod, placements);
    const QString specials
        = QStringLiteral("select s.[合同号] as [hth],sum(round(s.[金额]*100)) as [tf] from [客户特殊服务] s "
                         "where s.[服务日期]>=%1 and s.[服务日期]<%2 group by s.[合同号]")
              .arg(kFirst, kAfter);
    // Each contract in the period with its days there, worked out once per contract ("offset 0" keeps
    // the engine from copying the expression into every column that uses it).
    const QString inService
        = QStringLiteral("select c.[合同号] as [合同号],c.[姓名] as [姓名],c.[用工类别] as [用工类别],"
                         "c.[日护理费] as [日护理费],c.[日管理费] as [日管理费],%1 as [ts] from [客户信息] c "
                         "where %2 limit -1 offset 0")
              .arg(overlapDays(QStringLiteral("c.[上工日期]"), QStringLiteral("c.[下工日期]")),
                  inPeriod(QStringLiteral("c.[上工日期]"), QStringLiteral("c.[下工日期]")));
    const QString contracts = QStringLiteral(
        "select c.[合同号] as [合同号],c.[姓名] as [客户姓名],c.[用工类别] as [用工类别],"
        "coalesce(g.[hly],'') as [护理员],cast(c.[ts] as integer) as [天数],"
        "c.[日护理费] as [日护理费],round(c.[ts]*c.[日护理费]*100) as [hf],"
        "round(c.[ts]*c.[日管理费]*100) as [gf],coalesce(t.[tf],0) as [tf],"
        "coalesce(g.[gs],0)+round(coalesce(g.[od],0)*(c.[日护理费]-c.[日管理费])*100) as [gz] "
        "from (%1) c left join (%2) g on g.[hth]=c.[合同号] "
        "left join (%3) t on t.[hth]=c.[合同号] limit -1 offset 0")
                                  .arg(inService, wages, specials);
    return QStringLiteral(
        "select x.[合同号] as [合同号],x.[客户姓名] as [客户姓名],x.[用工类别] as [用工类别],"
        "x.[护理员] as [护理员],x.[天数] as [天数],x.[日护理费] as [日护理费],x.[hf]/100.0 as [护理费],"
        "x.[gf]/100.0 as [管理费],x.[tf]/100.0 as [特殊服务],(x.[hf]+x.[tf])/100.0 as [费用合计],"
        "x.[gz]/100.0 as [护工工资],(x.[hf]+x.[tf]-x.[gz])/100.0 as [毛利],"
        "case when x.[hf]+x.[tf]<>0 then round((x.[hf]+x.[tf]-x.[gz])*10000.0/(x.[hf]+x.[tf]))/100.0 "
        "end as [毛利率] from (%1) x where x.[天数]>0 or x.[tf]<>0 or x.[gz]<>0 order by x.[合同号]")
        .arg(contracts);
}

} // namespace

const QString& listStatement()
{
    static const QString s = build();
    return s;
}

Filter rowFilter(const Conditions& c)
{
    Filter f;
    if (!c.caregiver.trimmed().isEmpty())
        f.contains(QStringLiteral("护理员"), c.caregiver.trimmed());
    if (!c.category.trimmed().isEmpty())
        f.equals(QStringLiteral("用工类别"), c.category.trimmed());
    return f;
}

std::optional<qint64> basisPoints(Money margin, Money fees)
{
    if (fees.isZero())
        return std::nullopt;
    // Exact in integers: round half away from zero of margin × 10000 / fees.
    const qint64 n = margin.fen() * 10000;
    const qint64 d = fees.fen();
    const qint64 q = n / d;
    const qint64 r = n % d;
    const bool negative = (n < 0) != (d < 0);
    if (2 * std::llabs(r) >= std::llabs(d))
        return negative ? q - 1 : q + 1;
    return q;
}

QList<Row> marginList(Connection& c, const Conditions& conditions)
{
    Query q(c, listStatement());
    q.setParam(QStringLiteral("time1"), values::dateText(conditions.from));
    q.setParam(QStringLiteral("time2"), values::dateText(conditions.to));
    q.setParam(QStringLiteral("asof"), values::dateText(conditions.asOf));
    q.setReadFilter(rowFilter(conditions));
    q.open();
    QList<Row> rows;
    rows.reserve(q.recordCount());
    const auto money = [&](int r, int column) { return values::moneyOf(q.value(r, column)); };
    for (int r = 0; r < q.recordCount(); ++r) {
        Row row;
        row.contract = q.textAt(r, 0);
        row.customer = q.textAt(r, 1);
        row.category = q.textAt(r, 2);
        row.caregivers = q.textAt(r, 3);
        row.days = q.value(r, 4).toInt();
        row.careFee = money(r, 6);
        row.managementFee = money(r, 7);
        row.specials = money(r, 8);
        row.fees = row.careFee + row.specials;
        row.wages = money(r, 10);
        row.margin = row.fees - row.wages;
        row.marginBasisPoints = basisPoints(row.margin, row.fees);
        rows.append(row);
    }
    return rows;
}

QStringList careCategories(Connection& c)
{
    Query q(c, QStringLiteral("select [护理类别] from [护理类别信息]"));
    q.open();
    QStringList l;
    for (int r = 0; r < q.recordCount(); ++r)
        l << q.textAt(r, 0);
    return l;
}

Totals totalsOf(const QList<Row>& rows)
{
    Totals t;
    for (const auto& r : rows) {
        ++t.rows;
        t.days += r.days;
        t.fees = t.fees + r.fees;
        t.wages = t.wages + r.wages;
    }
    t.margin = t.fees - t.wages;
    t.marginBasisPoints = basisPoints(t.margin, t.fees);
    return t;
}

} // namespace margins
