/*
 * Records one customer receipt as a new row in the cash ledger table, binding each value as a
 * named parameter and storing the amounts as the caller gives them.
 */
#include "cash_ledger.h"
#include "db/data_module.h"
#include "db/values.h"

namespace cashledger {

void book(Connection& c, const Receipt& r)
{
    // Columns and placeholders pair up by position, while setParam() finds placeholders by name; a
    // new column needs an entry in both lists and a setParam() call. The amounts due and received
    // are kept separately, so a difference between them stays visible.
    Query q(c,
        QStringLiteral("insert into [客户现金记账] "
                       "([合同号],[客户],[收款日期],[单号],[上次缴费日期],[日费用],[缴费天数],"
                       "[应收金额],[实收金额],[收款方式],[收款人],[下次缴费日期],[说明])"
                       " values(:hth,:kh,:skrq,:dh,:scrq,:rfy,:jfts,:ysje,:ssje,:skfs,:skr,:xcrq,:sm)"));
    q.setParam(QStringLiteral("hth"), r.contractNumber);
    q.setParam(QStringLiteral("kh"), r.customerName);
    q.setParam(QStringLiteral("skrq"), values::dateTimeParam(r.receivedAt));
    q.setParam(QStringLiteral("dh"), r.receiptNumber);
    q.setParam(QStringLiteral("scrq"), values::dateParam(r.lastPaidUp));
    q.setParam(QStringLiteral("rfy"), values::moneyParam(r.dailyFee));
    q.setParam(QStringLiteral("jfts"), r.days);
    q.setParam(QStringLiteral("ysje"), values::moneyParam(r.due));
    q.setParam(QStringLiteral("ssje"), values::moneyParam(r.received));
    q.setParam(QStringLiteral("skfs"), r.method);
    q.setParam(QStringLiteral("skr"), r.receivedBy);
    q.setParam(QStringLiteral("xcrq"), values::dateParam(r.nextPaidUp));
    q.setParam(QStringLiteral("sm"), r.note);
    q.exec();
}

} // namespace cashledger
