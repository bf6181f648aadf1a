/*
 * Derives the next contract or receipt number from the top one that a data module query returns.
 * Nothing is stored here: the number is in use once the caller has saved it.
 */
#include "numbering.h"
#include "db/data_module.h"
#include "db/db_error.h"

namespace numbering {

QString nextContractNumber(TvelmoraDMForm& dm)
{
    Query& q = dm.ADODS_maxhth;
    q.open();
    QString top = q.isEmpty() ? QString() : q.field(0).toString().trimmed();
    q.close();
    // An empty table starts from 010000, so the first number is 010001.
    if (top.isEmpty())
        top = QStringLiteral("010000");
    bool ok = false;
    const qlonglong n = top.toLongLong(&ok);
    if (!ok)
        throw OperationRefused(QStringLiteral("合同号“%1”不是数字，不能生成新的合同号！").arg(top));
    // A top of 999998 still gives 999999; a top of 999999 is refused.
    if (n + 1 > 999999)
        throw OperationRefused(QStringLiteral("合同号已用到999999，不能再生成新的合同号！"));
    return QStringLiteral("%1").arg(n + 1, 6, 10, QLatin1Char('0'));
}

QString nextReceiptNumber(TvelmoraDMForm& dm, const QDate& day)
{
    const QString prefix = day.toString(QStringLiteral("yyMMdd"));
    Query& q = dm.ADOQ_maxjfdh;
    q.close();
    q.setParam(QStringLiteral("time1"), day.toString(QStringLiteral("yyyy-MM-dd 00:00:00")));
    q.setParam(QStringLiteral("time2"), day.toString(QStringLiteral("yyyy-MM-dd 23:59:59")));
    q.open();
    const QString top = q.isEmpty() ? QString() : q.field(QStringLiteral("单号")).toString();
    q.close();
    // The sequence follows the six date digits: a top ending in 0012 gives n = 13 and the suffix
    // 0013.
    QString seq = top.mid(6, 4);
    if (seq.isEmpty())
        seq = QStringLiteral("0");
    const int n = seq.toInt() + 1;
    if (n > 9999)
        throw OperationRefused(QStringLiteral("今天的收款单号已用到9999，不能再开新的收款单！"));
    return prefix + QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0'));
}

} // namespace numbering
