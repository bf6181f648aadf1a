#pragma once
#include <QString>

// The status words of a customer's special services (客户特殊服务.[状态]).
namespace servicestatus {
inline const QString kNew = QStringLiteral("新增"); // recorded, not yet paid out to the caregiver
inline const QString kSettled = QStringLiteral("已结算"); // paid out with the caregiver's wages
} // namespace servicestatus
