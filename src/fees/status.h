#pragma once
#include <QString>

// The status words of a customer's special services (客户特殊服务.[状态]).
namespace servicestatus {
inline const QString kNew = QStringLiteral("新增");
inline const QString kSettled = QStringLiteral("已结算");
} // namespace servicestatus
