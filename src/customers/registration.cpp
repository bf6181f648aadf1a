/*
 * Stores what the customer editor holds, as a new customer or as changes to an existing one. Both
 * paths refuse bad figures before their transaction begins, fill the shared columns through one
 * binding helper, and take the relatives from the work table, which has to hold this customer's
 * relatives by then. Registration draws its numbers first, since the contract number keys the
 * customer, placement, ledger and relative rows that follow. Changes are noted on the connection
 * before the commit. The desk's notes are saved by a lone statement outside these two paths.
 */
#include "registration.h"
#include "db/data_module.h"
#include "db/db_error.h"
#include "db/values.h"
#include "records/cash_ledger.h"
#include "records/numbering.h"
#include "records/placement_rows.h"
#include "relatives.h"
#include "status.h"

namespace registration {
namespace {

// The parameters the customer insert and the customer update have in common.
void bindEditable(Query& q, const CustomerEntry& e)
{
    // A parameter added here has to appear in the insert and in the update, as both bind through
    // this helper. Free text is trimmed; sex, care category, ward, self-care and media channel are
    // bound as they come.
    q.setParam(QStringLiteral("xm"), e.name.trimmed());
    q.setParam(QStringLiteral("xb"), e.sex);
    q.setParam(QStringLiteral("nl"), e.age);
    q.setParam(QStringLiteral("lxdh"), e.phone.trimmed());
    q.setParam(QStringLiteral("yglb"), e.careCategory);
    q.setParam(QStringLiteral("hldd"), e.place.trimmed());
    q.setParam(QStringLiteral("ks"), e.ward);
    q.setParam(QStringLiteral("fjh"), e.room.trimmed());
    q.setParam(QStringLiteral("rhlf"), values::moneyParam(e.careFee));
    q.setParam(QStringLiteral("rglf"), values::moneyParam(e.managementFee));
    q.setParam(QStringLiteral("zlqk"), e.selfCare);
    q.setParam(QStringLiteral("tz"), e.weight.trimmed());
    q.setParam(QStringLiteral("tsyq"), e.specialNeeds.trimmed());
    q.setParam(QStringLiteral("bq"), e.illness.trimmed());
    q.setParam(QStringLiteral("ycbx"), e.abnormalSigns.trimmed());
    q.setParam(QStringLiteral("sm"), e.note.trimmed());
    q.setParam(QStringLiteral("mjqd"), e.mediaChannel);
    q.setParam(QStringLiteral("sfgf"), e.meals ? QStringLiteral("管饭") : QStringLiteral("不管饭"));
}

} // namespace

QDate paidUpTo(const QDate& startDate, int paidDays)
{
    // 2024-03-01 with 30 paid days gives 2024-03-31; 0 days gives the start day itself.
    return startDate.addDays(paidDays);
}

Money suggestedTotal(Money careFee, int paidDays)
{
    // The management fee is left out: 200.00 a day for 15 days suggests 3000.00 whatever that fee
    // is.
    return careFee * paidDays;
}

QString startText(const QDate& date, const QTime& time)
{
    return values::dateText(date) + QLatin1Char(' ') + time.toString(QStringLiteral("HH:mm:ss"));
}

QString checkStart(const QDate& date, const QTime& time)
{
    // The date is tested first, so its message wins when both are bad. A default-constructed date
    // or time is invalid too and is refused.
    if (!date.isValid())
        return QStringLiteral("上工日期不是有效的日期，请重新输入！");
    if (!time.isValid())
        return QStringLiteral("上工时间不是有效的时间，请按“时:分:秒”重新输入！");
    return {};
}

namespace {
// Anything but the two fees falls through to the range of the paid total, so None and PaidDays
// have to be sorted out by the caller.
const MoneyRange& moneyRange(Figure f)
{
    using Sign = MoneyRange::Sign;
    static const MoneyRange careFee(QStringLiteral("护理费"), Sign::NotNegative);
    static const MoneyRange managementFee(QStringLiteral("管理费"), Sign::NotNegative);
    static const MoneyRange paidTotal(QStringLiteral("缴费总额"), Sign::NotNegative);
    return f == Figure::CareFee ? careFee : f == Figure::ManagementFee ? managementFee : paidTotal;
}
const CountRange& paidDaysRange()
{
    static const CountRange days(QStringLiteral("缴费天数"), 0, kLargestDayCount);
    return days;
}
} // namespace

Figure badFigure(const CustomerEntry& e, bool registering)
{
    // A check answers with its refusal text, so an empty answer means the figure is allowed.
    if (!moneyRange(Figure::CareFee).check(e.careFee).isEmpty())
        return Figure::CareFee;
    if (!moneyRange(Figure::ManagementFee).check(e.managementFee).isEmpty())
        return Figure::ManagementFee;
    // Saving stops here because the update has no column for paid days or paid total.
    if (!registering)
        return Figure::None;
    if (!paidDaysRange().check(e.paidDays).isEmpty())
        return Figure::PaidDays;
    if (!moneyRange(Figure::PaidTotal).check(e.paidTotal).isEmpty())
        return Figure::PaidTotal;
    return Figure::None;
}

QString figureRefusal(Figure f)
{
    // None must leave before moneyRange, which would answer it with the refusal for the paid
    // total.
    if (f == Figure::None)
        return {};
    return f == Figure::PaidDays ? paidDaysRange().refusal() : moneyRange(f).refusal();
}

Registered registerCustomer(TvelmoraDMForm& dm, const CustomerEntry& e, const QString& operatorName,
    const QDateTime& now, const AlsoStore& alsoStore)
{
    if (const QString bad = checkStart(e.startDate, e.startTime); !bad.isEmpty())
        throw OperationRefused(bad);
    if (const Figure f = badFigure(e, true); f != Figure::None)
        throw OperationRefused(figureRefusal(f));
    const QString start = startText(e.startDate, e.startTime);
    const QString paidUp = values::dateText(paidUpTo(e.startDate, e.paidDays));
    // Zero received means no receipt number, no ledger row and no ledger change.
    const bool takesMoney = !e.paidTotal.isZero();

    // An exception from here on skips the commit, so rows already inserted do not stay.
    Transaction t(dm.mainADOC);
    Registered done;
    // Both numbers are drawn before anything is written, so a refusal leaves nothing half-done.
    done.contractNumber = numbering::nextContractNumber(dm);
    if (takesMoney)
        done.receiptNumber = numbering::nextReceiptNumber(dm, now.date());
    const QString& hth = done.contractNumber;

    Query customer(dm.mainADOC,
        QStringLiteral("insert into [客户信息] "
                       "([合同号],[状态],[姓名],[性别],[年龄],[联系电话],[用工类别],[上工日期],[护工编号],"
                       "[护理员],[护理地点],[科室],[房间号],[日护理费],[日管理费],[缴费天数],[缴费总额],"
                       "[自理情况],[体重],[特殊要求],[病情],[异常表现],[下工日期],[说明],[办理人],[备注],["
                       "媒介渠道],[提醒日期],"
                       "[护理费用总额],[管理费用总额],[护工工资总额],[已支工资总额],[是否管饭])"
                       " values(:hth,:zt,:xm,:xb,:nl,:lxdh,:yglb,:sgrq,:hgbh,:hly,:hldd,:ks,:fjh,:rhlf,:rglf,"
                       ":jfts,:jfze,:zlqk,"
                       ":tz,:tsyq,:bq,:ycbx,:xgrq,:sm,:blr,:bz,:mjqd,:txrq,:hlfy,:glfy,:hggz,:yzze,:sfgf)"));
    bindEditable(customer, e);
    customer.setParam(QStringLiteral("hth"), hth);
    customer.setParam(QStringLiteral("zt"), customerstatus::kAtWork);
    customer.setParam(QStringLiteral("sgrq"), start);
    customer.setParam(QStringLiteral("hgbh"), e.caregiverNumber);
    customer.setParam(QStringLiteral("hly"), e.caregiverName.trimmed());
    customer.setParam(QStringLiteral("jfts"), e.paidDays);
    customer.setParam(QStringLiteral("jfze"), values::moneyParam(e.paidTotal));
    customer.setParam(QStringLiteral("xgrq"), QVariant());
    customer.setParam(QStringLiteral("blr"), operatorName);
    customer.setParam(QStringLiteral("bz"), QString(""));
    customer.setParam(QStringLiteral("txrq"), paidUp);
    for (const char* total : { "hlfy", "glfy", "hggz", "yzze" })
        customer.setParam(QString::fromUtf8(total), values::moneyParam(Money()));
    customer.exec();

    placementrows::insertRunning(dm.mainADOC, hth, e.caregiverNumber, QDateTime(e.startDate, e.startTime));

    if (takesMoney) {
        cashledger::Receipt r;
        r.contractNumber = hth;
        r.customerName = e.name.trimmed();
        r.receivedAt = now;
        r.receiptNumber = done.receiptNumber;
        // Nothing was paid before, so the payment counts from the start day; nextPaidUp is the
        // same day as the 提醒日期 stored above.
        r.lastPaidUp = e.startDate;
        r.dailyFee = e.careFee;
        r.days = e.paidDays;
        // Due is worked out from fee and days while received is the amount entered, so the two may
        // differ.
        r.due = suggestedTotal(e.careFee, e.paidDays);
        r.received = e.paidTotal;
        r.method = e.paymentMethod.trimmed();
        r.receivedBy = operatorName;
        r.nextPaidUp = paidUpTo(e.startDate, e.paidDays);
        cashledger::book(dm.mainADOC, r);
    }

    // A newly drawn contract number has no stored relatives to replace.
    relatives::writeBack(dm, hth, false);
    dm.mainADOC.note(Subject::Customer, hth);
    dm.mainADOC.note(Subject::Placement, hth);
    if (takesMoney)
        dm.mainADOC.note(Subject::Ledger, hth);
    dm.mainADOC.note(Subject::Relative, hth);
    // Runs before the commit, so an exception from it undoes the registration too.
    if (alsoStore)
        alsoStore(hth);
    t.commit();
    return done;
}

void updateCustomer(TvelmoraDMForm& dm, const CustomerEntry& e)
{
    if (const Figure f = badFigure(e, false); f != Figure::None)
        throw OperationRefused(figureRefusal(f));
    const QString hth = e.contractNumber.trimmed();
    Transaction t(dm.mainADOC);
    Query customer(dm.mainADOC,
        QStringLiteral("update [客户信息] set "
                       "[姓名]=:xm,[性别]=:xb,[年龄]=:nl,[联系电话]=:lxdh,[用工类别]=:yglb,[护理地点]=:hldd,"
                       "[科室]=:ks,[房间号]=:fjh,[日护理费]=:rhlf,[日管理费]=:rglf,"
                       "[自理情况]=:zlqk,[体重]=:tz,[特殊要求]=:tsyq,[病情]=:bq,[异常表现]=:ycbx,[说明]=:sm,["
                       "媒介渠道]=:mjqd,"
                       "[是否管饭]=:sfgf where [合同号]=:hth"));
    bindEditable(customer, e);
    customer.setParam(QStringLiteral("hth"), hth);
    // Relatives are never written under a contract number that no longer has its customer.
    if (customer.exec() == 0)
        throw OperationRefused(QStringLiteral("合同号为%1的客户已不存在，不能保存！").arg(hth));
    // The stored set is deleted and written again, so a relative removed in the work table
    // disappears here too; both steps share the transaction with the customer row.
    relatives::writeBack(dm, hth, true);
    dm.mainADOC.note(Subject::Customer, hth);
    dm.mainADOC.note(Subject::Relative, hth);
    t.commit();
}

bool saveNotes(TvelmoraDMForm& dm, const QString& contractNumber, const QString& notes)
{
    Query q(dm.mainADOC, QStringLiteral("update [客户信息] set [备注]=:bz where [合同号]=:hth"));
    q.setParam(QStringLiteral("bz"), notes.trimmed());
    q.setParam(QStringLiteral("hth"), contractNumber);
    // No row matched, so nothing is noted and lists are not told to reload.
    if (q.exec() == 0)
        return false;
    dm.mainADOC.note(Subject::Customer, contractNumber);
    return true;
}

} // namespace registration
