#pragma once
#include "db/money.h"
#include <QDate>
#include <QList>
#include <QString>

class TvelmoraDMForm;

// Wage collection: a recorded payment together with the caregiver's open special services, rewards
// and penalties and advances, and the one write that settles them all.
namespace collection {

// The payment picked from the uncollected list.
struct PaymentRow {
    int number = 0; // 支付工资明细.编号
    QString caregiver; // 护工编号
    QDate start; // 上工日期
    QDate end; // 下工日期
    Money amount; // 支付金额
};

// One line of the work table 临时发放工资明细.
struct WageItem {
    int line = 0; // 序号
    QString item; // 项目
    Money amount; // 金额
    QString note; // 说明
    int sourceNumber = 0; // 来源编号
    QString sourceKind; // 来源类别
    bool operator==(const WageItem&) const = default;
};

struct WageItems {
    QList<WageItem> lines;
    Money care; // 护理费 (C)
    Money special; // 特殊护理 (X)
    Money rewards; // 奖惩金额 (R)
    Money advances; // 预支工资 (A)
};

// "2024年3月1日~2024年3月5日".
QString periodText(const QDate& start, const QDate& end);
// The items of the payment in their order (护理费, 特殊服务, 奖惩登记, 预支工资) with their totals;
// empties the work table and writes them into it.
WageItems loadItems(TvelmoraDMForm& dm, const PaymentRow& payment);
// Empties the work table.
void clearItems(TvelmoraDMForm& dm);

struct Figures {
    Money gross; // 应发工资 = C + R + X
    Money net; // 实发工资 = 应发工资 − 预支工资 + 加时工资
};
Figures figures(const WageItems& items, Money overtime);
// True when the four channels add up to the net pay exactly.
bool splitMatches(Money net, Money cash, Money wechat, Money alipay, Money card);

struct CollectionRequest {
    int paymentNumber = 0; // the remembered 支付工资明细.编号
    QString caregiver; // the remembered employee number
    QDate payoutDate; // 发放日期
    QString contract; // 合同号
    QString caregiverName; // 护工姓名
    QDate start, end; // the period's two dates
    int days = 0, actualDays = 0; // 上工天数, 实际天数
    Money gross, advances, overtime, net;
    Money cash, wechat, alipay, card;
    QString operatorName; // 发放人
    QString remark; // 备注
};

// The typed figures: 加时工资 and the four channels (现金, 微信, 支付宝, 银行卡) 0 or more.
MoneyRange overtimeRange();
const QList<MoneyRange>& channelRanges(); // in the order cash, wechat, alipay, card
// The first figure of the request outside its range (the computed 应发工资, 预支工资 and 实发工资 may
// be negative), then a split that does not add up to the net pay; empty when it may be collected.
QString checkFigures(const CollectionRequest& r);
QString splitRefusal(); // "现金、微信、支付宝、银行卡汇总金额应该等于实发工资金额！"

// Writes the collection row and settles the caregiver's special services, rewards and penalties,
// advances and the payment, in one transaction. Throws OperationRefused with checkFigures()'s refusal
// before anything is written; DbError, leaving everything as before, when a statement fails.
void collect(TvelmoraDMForm& dm, const CollectionRequest& r);

} // namespace collection
