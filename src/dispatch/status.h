#pragma once
#include <QString>

// The status words of placements (护工上工明细) and of employees (员工信息.[状态]).
namespace placementstatus {
inline const QString kAtWork = QStringLiteral("上工");
inline const QString kEnded = QStringLiteral("下工");
// 工资是否结清: how much of the placement's wage has been paid.
inline const QString kWageOpen = QStringLiteral("未结");
inline const QString kWagePartlyPaid = QStringLiteral("已结部分");
inline const QString kWagePaid = QStringLiteral("已结清");
} // namespace placementstatus

namespace employeestatus {
inline const QString kAtWork = QStringLiteral("上工");
} // namespace employeestatus
