/*
 * Gathers what a caregiver is owed for one recorded payment and books the payout. loadItems()
 * turns the payment and the open special services, rewards and advances into numbered lines with
 * totals, and mirrors them in the work table 临时发放工资明细. figures() derives gross and net pay from
 * those totals. checkFigures() judges the finished request, and collect() repeats that check
 * before it writes the collection row and moves the source rows to their final status in one
 * transaction.
 */
#include "collection.h"
#include "db/change.h"
#include "db/data_module.h"
#include "db/db_error.h"
#include "db/values.h"
#include "status.h"

namespace collection {

namespace {
QString dayText(const QDate& d)
{
    return QStringLiteral("%1年%2月%3日").arg(d.year()).arg(d.month()).arg(d.day());
}

// The caregiver's open rows of one table, by the shared query's statement.
void appendOpen(Query& shared, const QString& param, const QString& caregiver, const QString& itemColumn,
    const QString& amountColumn, const QString& noteColumn, const QString& kind, WageItems& items,
    Money& total)
{
    // The query is shared through the data module, so it may still be open with another
    // caregiver's parameters. It is closed before rebinding and again after the loop.
    shared.close();
    shared.setParam(param, caregiver);
    shared.setParam(QStringLiteral("zt"), wagestatus::kNew);
    shared.open();
    for (int r = 0; r < shared.recordCount(); ++r) {
        WageItem w;
        // Numbering continues across the calls because all of them append to one list. With the
        // care line as 1, two special services become 2 and 3, and a first reward becomes 4.
        w.line = int(items.lines.size()) + 1;
        // Advances have no column naming the item, so the caller passes an empty column name and
        // the kind itself becomes the item text.
        w.item = itemColumn.isEmpty() ? kind : shared.value(r, itemColumn).toString();
        w.amount = values::moneyOf(shared.value(r, amountColumn));
        w.note = shared.value(r, noteColumn).toString();
        w.sourceNumber = shared.value(r, QStringLiteral("编号")).toInt();
        w.sourceKind = kind;
        items.lines.append(w);
        // The total is a field of the same WageItems that receives the lines; appending to the
        // list does not move it, so the reference stays valid.
        total += w.amount;
    }
    shared.close();
}
}

QString periodText(const QDate& start, const QDate& end)
{
    return dayText(start) + QLatin1Char('~') + dayText(end);
}

void clearItems(TvelmoraDMForm& dm)
{
    Query(dm.mainADOC, QStringLiteral("delete from [临时发放工资明细]")).exec();
}

WageItems loadItems(TvelmoraDMForm& dm, const PaymentRow& payment)
{
    WageItems items;
    WageItem care;
    // The payment is the first line and the only one not read from a query; its period stands in
    // for a note.
    care.line = 1;
    care.item = QStringLiteral("护理费");
    care.amount = payment.amount;
    care.note = periodText(payment.start, payment.end);
    care.sourceNumber = payment.number;
    care.sourceKind = QStringLiteral("护理费");
    items.lines.append(care);
    items.care = payment.amount;
    appendOpen(dm.ADOQ_tsfwhgbh, QStringLiteral("hgbh"), payment.caregiver, QStringLiteral("服务项目"),
        QStringLiteral("金额"), QStringLiteral("说明"), QStringLiteral("特殊服务"), items, items.special);
    appendOpen(dm.ADOQ_ygjcygbh, QStringLiteral("ygbh"), payment.caregiver, QStringLiteral("奖惩类型"),
        QStringLiteral("金额"), QStringLiteral("奖惩原因"), QStringLiteral("奖惩登记"), items, items.rewards);
    appendOpen(dm.ADOQ_yzgzygbh, QStringLiteral("ygbh"), payment.caregiver, QString(),
        QStringLiteral("预支金额"), QStringLiteral("说明"), QStringLiteral("预支工资"), items,
        items.advances);

    // Emptying and refilling share one transaction, so a failing insert does not leave the work
    // table half filled.
    Transaction t(dm.mainADOC);
    clearItems(dm);
    Query insert(dm.mainADOC,
        QStringLiteral("insert into [临时发放工资明细] ([序号],[项目],[金额],[说明],[来源编号],[来源类别]) "
                       "values(:xh,:xm,:je,:sm,:lybh,:lylb)"));
    // One prepared statement serves all lines, so each pass has to bind all six parameters anew.
    for (const WageItem& w : items.lines) {
        insert.setParam(QStringLiteral("xh"), w.line);
        insert.setParam(QStringLiteral("xm"), w.item);
        insert.setParam(QStringLiteral("je"), values::moneyParam(w.amount));
        insert.setParam(QStringLiteral("sm"), w.note);
        insert.setParam(QStringLiteral("lybh"), w.sourceNumber);
        insert.setParam(QStringLiteral("lylb"), w.sourceKind);
        insert.exec();
    }
    t.commit();
    return items;
}

Figures figures(const WageItems& items, Money overtime)
{
    Figures f;
    // Penalties lower the gross only if their stored amounts are negative, as rewards are simply
    // added. Care 3000, rewards -200 and special 500 give 3300; advances of 1000 and overtime of
    // 100 then make the net 2400.
    f.gross = items.care + items.rewards + items.special;
    f.net = f.gross - items.advances + overtime;
    return f;
}

bool splitMatches(Money net, Money cash, Money wechat, Money alipay, Money card)
{
    return cash + wechat + alipay + card == net;
}

MoneyRange overtimeRange()
{
    return MoneyRange(QStringLiteral("加时工资"), MoneyRange::Sign::NotNegative);
}

// checkFigures() picks these ranges by index, so their order is part of the contract: a reordering
// would report a bad amount under the wrong caption.
const QList<MoneyRange>& channelRanges()
{
    using Sign = MoneyRange::Sign;
    static const QList<MoneyRange> ranges { MoneyRange(QStringLiteral("现金"), Sign::NotNegative),
        MoneyRange(QStringLiteral("微信"), Sign::NotNegative),
        MoneyRange(QStringLiteral("支付宝"), Sign::NotNegative),
        MoneyRange(QStringLiteral("银行卡"), Sign::NotNegative) };
    return ranges;
}

QString splitRefusal()
{
    return QStringLiteral("现金、微信、支付宝、银行卡汇总金额应该等于实发工资金额！");
}

QString checkFigures(const CollectionRequest& r)
{
    using Sign = MoneyRange::Sign;
    const QList<MoneyRange>& channels = channelRanges();
    // The typed figures first, in the window's order; then the computed ones.
    const std::pair<MoneyRange, Money> figures[] = {
        { overtimeRange(), r.overtime },
        { channels[0], r.cash },
        { channels[1], r.wechat },
        { channels[2], r.alipay },
        { channels[3], r.card },
        { MoneyRange(QStringLiteral("应发工资"), Sign::Either), r.gross },
        { MoneyRange(QStringLiteral("预支工资"), Sign::Either), r.advances },
        { MoneyRange(QStringLiteral("实发工资"), Sign::Either), r.net },
    };
    for (const auto& [range, amount] : figures)
        if (QString bad = range.check(amount); !bad.isEmpty())
            return bad;
    // Day counts are checked after all money figures and share one range, 0 to kLargestDayCount;
    // the caption only decides which field the refusal names.
    for (const auto& [caption, days] : { std::pair { QStringLiteral("上工天数"), r.days },
             std::pair { QStringLiteral("实际天数"), r.actualDays } })
        if (QString bad = CountRange(caption, 0, kLargestDayCount).check(days); !bad.isEmpty())
            return bad;
    // Comes last, so that a single bad channel is reported by its own name and not as a wrong sum.
    if (!splitMatches(r.net, r.cash, r.wechat, r.alipay, r.card))
        return splitRefusal();
    return {};
}

void collect(TvelmoraDMForm& dm, const CollectionRequest& r)
{
    // Checked before the transaction opens, so a refused request touches no table.
    if (const QString bad = checkFigures(r); !bad.isEmpty())
        throw OperationRefused(bad);
    Connection& c = dm.mainADOC;
    Transaction t(c);
    Query row(c,
        QStringLiteral(
            "insert into [领取工资明细] ([发放日期],[合同号],[护工编号],[护工姓名],[上工日期],[下工日期],"
            "[上工天数],[实际天数],[应发工资],[借支],[加时费],[实发工资],[现金],[微信],[支付宝],[银行卡],"
            "[发放人],[备注]) values(:ffrq,:hth,:hgbh,:hgxm,:sgrq,:xgrq,:sgts,:sjts,:yfgz,:jz,:jsf,"
            ":sfgz,:xj,:wx,:zfb,:yhk,:ffr,:bz)"));
    row.setParam(QStringLiteral("ffrq"), values::dateParam(r.payoutDate));
    row.setParam(QStringLiteral("hth"), r.contract.trimmed());
    row.setParam(QStringLiteral("hgbh"), r.caregiver);
    row.setParam(QStringLiteral("hgxm"), r.caregiverName.trimmed());
    row.setParam(QStringLiteral("sgrq"), values::dateParam(r.start));
    row.setParam(QStringLiteral("xgrq"), values::dateParam(r.end));
    row.setParam(QStringLiteral("sgts"), r.days);
    row.setParam(QStringLiteral("sjts"), r.actualDays);
    row.setParam(QStringLiteral("yfgz"), values::moneyParam(r.gross));
    row.setParam(QStringLiteral("jz"), values::moneyParam(r.advances));
    row.setParam(QStringLiteral("jsf"), values::moneyParam(r.overtime));
    row.setParam(QStringLiteral("sfgz"), values::moneyParam(r.net));
    row.setParam(QStringLiteral("xj"), values::moneyParam(r.cash));
    row.setParam(QStringLiteral("wx"), values::moneyParam(r.wechat));
    row.setParam(QStringLiteral("zfb"), values::moneyParam(r.alipay));
    row.setParam(QStringLiteral("yhk"), values::moneyParam(r.card));
    row.setParam(QStringLiteral("ffr"), r.operatorName);
    row.setParam(QStringLiteral("bz"), r.remark.trimmed());
    row.exec();
    // The three tables hold the same caregiver number under different column names, so each
    // statement carries the name of its own key parameter.
    const struct {
        const char* sql;
        const char* key;
    } settles[] = {
        { "update [客户特殊服务] set [状态]=:zt where [护工编号]=:hgbh", "hgbh" },
        { "update [员工奖惩] set [状态]=:zt where [员工编号]=:ygbh", "ygbh" },
        { "update [员工预支工资] set [状态]=:zt where [员工编号]=:ygbh", "ygbh" },
    };
    for (const auto& s : settles) {
        // The statements contain Chinese identifiers and need UTF-8 decoding; the parameter names
        // are plain ASCII.
        Query q(c, QString::fromUtf8(s.sql));
        q.setParam(QStringLiteral("zt"), wagestatus::kSettled);
        q.setParam(QString::fromLatin1(s.key), r.caregiver);
        q.exec();
    }
    // Marking the payment in the same transaction as the collection row keeps the two together:
    // either both are stored or neither is.
    Query paid(c, QStringLiteral("update [支付工资明细] set [工资是否领取]=:sflq where [编号]=:bh"));
    paid.setParam(QStringLiteral("sflq"), wagestatus::kCollected);
    paid.setParam(QStringLiteral("bh"), r.paymentNumber);
    paid.exec();
    c.note(Subject::Wage, r.contract.trimmed());
    c.note(Subject::SpecialService, QString());
    c.note(Subject::Reward, QString());
    t.commit();
}

} // namespace collection
