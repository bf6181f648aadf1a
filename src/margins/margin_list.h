#pragma once
// The margin of each contract over a period: the fees earned in it against the care wages of the
// same days.
#include "db/filter.h"
#include "db/money.h"
#include <QDate>
#include <QList>
#include <QString>
#include <optional>

class Connection;

namespace margins {

// Days of service are calendar days: from the start day up to the day before the end day (a contract
// or placement settled or ended on the 15th counts up to the 14th); one still at work counts up to
// the day `asOf` (today in the program) included.
//   fees earned  = days × daily care fee + special services of the period
//   care wages   = per placement: its wage total, shared over its days in proportion, once set;
//                  otherwise days × (daily care fee − daily management fee), the caregiver's share
//   margin       = fees earned − care wages; margin % = margin / fees earned (none when no fees)
// The management fee is the agency's share of the care fee and shown beside it, not added to it.
// The cash ledger is not read: a refund at settlement returns money paid for days not used, so it
// changes neither the fees earned nor the wages.
struct Conditions {
    QDate from;
    QDate to;
    QDate asOf;
    QString caregiver; // part of the name of a caregiver placed in the period; empty: any
    QString category; // the care category exactly; empty: any
};

struct Row {
    QString contract;
    QString customer;
    QString category;
    QString caregivers; // the caregivers placed in the period, "、" between
    int days = 0;
    Money careFee; // days × daily care fee
    Money managementFee; // days × daily management fee, part of the care fee
    Money specials;
    Money fees; // care fee + specials
    Money wages;
    Money margin;
    std::optional<qint64> marginBasisPoints; // margin % × 100, rounded; none without fees
};

struct Totals {
    int rows = 0;
    int days = 0;
    Money fees;
    Money wages;
    Money margin;
    std::optional<qint64> marginBasisPoints;
};

// The list's statement: one row per contract in service during the period, with the columns
// 合同号, 客户姓名, 用工类别, 护理员, 天数, 日护理费, 护理费, 管理费, 特殊服务, 费用合计, 护工工资,
// 毛利, 毛利率 (amounts in yuan to the fen, the rate in percent to two decimals), in contract order.
// Parameters :time1 and :time2 (the period's days, both included) and :asof.
const QString& listStatement();
// The conditions other than the period, as applied to the rows read.
Filter rowFilter(const Conditions& c);

QList<Row> marginList(Connection& c, const Conditions& conditions);
Totals totalsOf(const QList<Row>& rows);
// The care categories in their stored order (the list's drop-down).
QStringList careCategories(Connection& c);
// margin × 10000 / fees, rounded half away from zero; none when fees are zero.
std::optional<qint64> basisPoints(Money margin, Money fees);

} // namespace margins
