#pragma once
#include <QString>

// The status words of a consultation (咨询接待.[状态]).
namespace consultationstatus {
inline const QString kConsulting = QStringLiteral("咨询");
inline const QString kPlaced = QStringLiteral("上工"); // became a customer
} // namespace consultationstatus
