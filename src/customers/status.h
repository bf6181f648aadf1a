#pragma once
#include <QString>

// The status words of a customer (客户信息.[状态]).
namespace customerstatus {
inline const QString kAtWork = QStringLiteral("上工"); // in service
inline const QString kSettled = QStringLiteral("下工"); // settled; the account is closed
} // namespace customerstatus
