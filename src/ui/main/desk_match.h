#pragma once
#include "db/filter.h"

// The desk's matching rule: a customer matches when any of these columns contains the trimmed
// text as a plain substring.
inline const QStringList& deskMatchColumns()
{
    static const QStringList c { QStringLiteral("合同号"), QStringLiteral("姓名"), QStringLiteral("联系电话"),
        QStringLiteral("护理员"), QStringLiteral("护理地点"), QStringLiteral("科室"),
        QStringLiteral("房间号") };
    return c;
}

inline Filter deskMatch(const QString& text)
{
    Filter f;
    const QString t = text.trimmed();
    if (!t.isEmpty())
        f.anyContains(deskMatchColumns(), t);
    return f;
}
