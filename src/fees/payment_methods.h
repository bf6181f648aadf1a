#pragma once
#include <QStringList>

// The ways a customer pays, in the order every list shows them.
inline QStringList paymentMethods()
{
    return { QStringLiteral("现金"), QStringLiteral("微信"), QStringLiteral("支付宝"),
        QStringLiteral("银行卡") };
}
