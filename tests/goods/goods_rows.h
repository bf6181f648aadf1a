/*
 * Writes article and movement rows straight into the goods tables by SQL, past the booking code,
 * and reads an article's stored stock back. A movement added here leaves [库存数量] as it was, so a
 * test has to seed stock and movements separately.
 */
#pragma once
#include "support/test_database.h"
#include <QtTest>

// Articles and movements as a test needs them.
namespace goodsrows {

inline void addArticle(TestData& t, const QString& number, double stock, double purchase = 10,
    double sale = 15, const QString& name = QStringLiteral("婴儿湿巾"),
    const QString& model = QStringLiteral("80抽"))
{
    t.exec("insert into [商品信息] ([商品编号],[商品名称],[规格型号],[单位],[库存数量],[预设进价],[预设出价],"
           "[生产厂商],[备注]) values(:n,:m,:g,'包',:k,:j,:c,'恒安','')",
        { { "n", number }, { "m", name }, { "g", model }, { "k", stock }, { "j", purchase }, { "c", sale } });
}

inline void addMovement(TestData& t, const QString& day, const QString& number, double quantity, double price,
    bool in, const QString& name = QStringLiteral("婴儿湿巾"))
{
    // [进退单] holds 1 for stock in and 0 for stock out; the total is the plain product, not rounded
    // to the fen.
    t.exec("insert into [商品进退单] "
           "([开单日期],[商品编号],[商品名称],[单位],[单价],[数量],[总金额],[备注],[进退单]) "
           "values(:d,:n,:m,'包',:p,:q,:z,'',:j)",
        { { "d", day }, { "n", number }, { "m", name }, { "p", price }, { "q", quantity },
            { "z", price * quantity }, { "j", in ? 1 : 0 } });
}

inline double stockOf(TestData& t, const QString& number)
{
    return t.scalar("select [库存数量] from [商品信息] where [商品编号]=:n", { { "n", number } }).toDouble();
}

} // namespace goodsrows
