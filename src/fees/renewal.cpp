#include "renewal.h"
#include "customers/numbering.h"
#include "db/data_module.h"
#include "db/db_error.h"
#include "db/values.h"

namespace renewal {

Refusal check(const RenewalRequest& r)
{
    if (r.customerName.trimmed().isEmpty())
        return Refusal::NoCustomer;
    if (r.days == 0)
        return Refusal::NoDays;
    if (values::fen(r.amount) == 0)
        return Refusal::NoAmount;
    return Refusal::None;
}

QString refusalText(Refusal r)
{
    switch (r) {
    case Refusal::NoCustomer:
        return QStringLiteral("请选择缴费客户！");
    case Refusal::NoDays:
        return QStringLiteral("请输入缴费天数！");
    case Refusal::NoAmount:
        return QStringLiteral("请输入缴费总额！");
    case Refusal::None:
        break;
    }
    return {};
}

RenewalResult renew(TvelmoraDMForm& dm, const RenewalRequest& rq)
{
    if (const Refusal r = check(rq); r != Refusal::None)
        throw OperationRefused(refusalText(r));
    const QString contract = rq.contractNumber.trimmed();
    Connection& c = dm.mainADOC;
    Transaction tx(c);

    Query& customer = dm.ADOQ_khxxhth;
    customer.close();
    customer.setParam(QStringLiteral("hth"), contract);
    customer.open();
    if (customer.isEmpty()) {
        customer.close();
        throw OperationRefused(QStringLiteral("找不到合同号为“%1”的客户！").arg(contract));
    }
    const int storedDays = customer.field(QStringLiteral("缴费天数")).toInt();
    const double storedTotal = customer.field(QStringLiteral("缴费总额")).toDouble();
    QDate storedPaidUp = values::toDate(customer.field(QStringLiteral("提醒日期")));
    customer.close();
    if (!storedPaidUp.isValid())
        storedPaidUp = rq.lastPaidUp.isValid() ? rq.lastPaidUp : rq.now.date();

    RenewalResult result;
    result.receiptNumber = numbering::nextReceiptNumber(dm, rq.now.date());
    Query ledger(c,
        QStringLiteral("insert into [客户现金记账] "
                       "([合同号],[客户],[收款日期],[单号],[上次缴费日期],[日费用],[缴费天数],"
                       "[应收金额],[实收金额],[收款方式],[收款人],[下次缴费日期],[说明])"
                       " values(:hth,:kh,:skrq,:dh,:scrq,:rfy,:jfts,:ysje,:ssje,:skfs,:skr,:xcrq,:sm)"));
    ledger.setParam(QStringLiteral("hth"), contract);
    ledger.setParam(QStringLiteral("kh"), rq.customerName.trimmed());
    ledger.setParam(QStringLiteral("skrq"), values::dateTimeParam(rq.now));
    ledger.setParam(QStringLiteral("dh"), result.receiptNumber);
    ledger.setParam(QStringLiteral("scrq"), values::dateParam(rq.lastPaidUp));
    ledger.setParam(QStringLiteral("rfy"), rq.dailyCareFee);
    ledger.setParam(QStringLiteral("jfts"), rq.days);
    ledger.setParam(QStringLiteral("ysje"), suggestedAmount(rq.dailyCareFee, rq.days));
    ledger.setParam(QStringLiteral("ssje"), rq.amount);
    ledger.setParam(QStringLiteral("skfs"), rq.paymentMethod.trimmed());
    ledger.setParam(QStringLiteral("skr"), rq.operatorName);
    ledger.setParam(QStringLiteral("xcrq"),
        values::dateParam(rq.lastPaidUp.isValid() ? rq.lastPaidUp.addDays(rq.days) : QDate()));
    ledger.setParam(QStringLiteral("sm"), rq.note.trimmed());
    ledger.exec();

    result.paidDays = storedDays + rq.days;
    result.paidTotal = storedTotal + rq.amount;
    result.paidUpDate = storedPaidUp.addDays(rq.days);
    Query update(c,
        QStringLiteral(
            "update [客户信息] set [缴费天数]=:jfts,[缴费总额]=:jfze,[提醒日期]=:txrq where [合同号]=:hth"));
    update.setParam(QStringLiteral("jfts"), result.paidDays);
    update.setParam(QStringLiteral("jfze"), result.paidTotal);
    update.setParam(QStringLiteral("txrq"), values::dateParam(result.paidUpDate));
    update.setParam(QStringLiteral("hth"), contract);
    update.exec();

    tx.commit();
    return result;
}

} // namespace renewal
