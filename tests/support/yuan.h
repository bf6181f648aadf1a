#pragma once
#include "db/values.h"

// An amount written in a test as yuan, taken through the same conversion as a stored value or a
// money field: rounded to the fen; NaN, an infinity or anything beyond the largest amount becomes one
// fen beyond it, which every range refuses.
inline Money yuan(double amount)
{
    return values::moneyOf(QVariant(amount));
}

#include <QTest>

// QCOMPARE of an amount with yuan written in the test, and of two amounts, showing the amounts.
namespace QTest {
inline char* toString(const Money& m)
{
    return qstrdup(m.text().toUtf8().constData());
}
inline bool qCompare(
    const Money& actual, double expected, const char* a, const char* e, const char* file, int line)
{
    return qCompare(actual, yuan(expected), a, e, file, line);
}
} // namespace QTest
