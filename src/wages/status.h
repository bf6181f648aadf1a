#pragma once
#include <QString>

// The status words of the wage tables.
namespace wagestatus {

// 护工上工明细.工资是否结清
inline const QString kUnpaid = QStringLiteral("未结");
inline const QString kPartlyPaid = QStringLiteral("已结部分");
inline const QString kPaidUp = QStringLiteral("已结清");
// 支付工资明细.工资是否领取
inline const QString kNotCollected = QStringLiteral("未领取");
inline const QString kCollected = QStringLiteral("已领取");
// 员工预支工资, 员工奖惩 and 客户特殊服务 .状态
inline const QString kNew = QStringLiteral("新增");
inline const QString kSettled = QStringLiteral("已结算");
// 护工上工明细.状态 while the caregiver works
inline const QString kAtWork = QStringLiteral("上工");

} // namespace wagestatus
