/*
 * Checks, stores and deletes articles of the catalogue. save() judges the fields before it touches
 * the database, then looks for a duplicate and writes within one transaction; remove() deletes an
 * article and its movements in one transaction as well. Both note the changed number before they
 * commit.
 */
#include "articles.h"
#include "db/data_module.h"
#include "db/values.h"

namespace articles {

QString refusalText(Refusal r)
{
    switch (r) {
    case Refusal::NoNumber:
        return QStringLiteral("商品编号不能为空！");
    case Refusal::NoName:
        return QStringLiteral("商品名称不能为空！");
    case Refusal::DuplicateNumber:
        return QStringLiteral("重复的商品编号！");
    // The text comes from the same range object that save() checks with, so message and limit
    // cannot drift apart.
    case Refusal::BadPurchasePrice:
        return purchasePriceRange().refusal();
    case Refusal::BadSalePrice:
        return salePriceRange().refusal();
    case Refusal::None:
        break;
    }
    return {};
}

MoneyRange purchasePriceRange()
{
    return MoneyRange(QStringLiteral("预设进价"), MoneyRange::Sign::NotNegative);
}

MoneyRange salePriceRange()
{
    return MoneyRange(QStringLiteral("预设出价"), MoneyRange::Sign::NotNegative);
}

namespace {
bool exists(TvelmoraDMForm& dm, const QString& number)
{
    // The key column compares without regard to case, so "a01" finds "A01".
    Query& q = dm.ADOQ_spbhxx;
    // This query object is shared with stock::book(), so it is closed before the parameter is set
    // and again once the answer is known.
    q.close();
    q.setParam(QStringLiteral("spbh"), number);
    q.open();
    const bool found = !q.isEmpty();
    q.close();
    return found;
}
}

Refusal save(TvelmoraDMForm& dm, const Article& a, bool adding)
{
    // Trimmed before the duplicate check and the write, so " A01 " counts as "A01". The order of
    // the checks decides which refusal is reported when several apply.
    const QString number = a.number.trimmed();
    if (number.isEmpty())
        return Refusal::NoNumber;
    if (a.name.trimmed().isEmpty())
        return Refusal::NoName;
    if (!purchasePriceRange().check(a.purchasePrice).isEmpty())
        return Refusal::BadPurchasePrice;
    if (!salePriceRange().check(a.salePrice).isEmpty())
        return Refusal::BadSalePrice;
    Connection& c = dm.mainADOC;
    Transaction tx(c);
    // Looked up inside the transaction that inserts, and only when adding, since a modified
    // article would always find itself.
    if (adding && exists(dm, number))
        return Refusal::DuplicateNumber;
    Query q(c,
        adding ? QStringLiteral(
            "insert into [商品信息] "
            "([商品编号],[商品名称],[规格型号],[单位],[库存数量],[预设进价],[预设出价],[生产厂商],[备注]) "
            "values(:spbh,:spmc,:ggxh,:dw,:kcsl,:ysjj,:yscj,:sccs,:bz)")
               : QStringLiteral(
                   "update [商品信息] set [商品名称]=:spmc,[规格型号]=:ggxh,[单位]=:dw,[预设进价]=:ysjj,"
                   "[预设出价]=:yscj,[生产厂商]=:sccs,[备注]=:bz where [商品编号]=:spbh"));
    q.setParam(QStringLiteral("spbh"), number);
    q.setParam(QStringLiteral("spmc"), a.name.trimmed());
    q.setParam(QStringLiteral("ggxh"), a.model.trimmed());
    q.setParam(QStringLiteral("dw"), a.unit.trimmed());
    // The update statement has no such parameter: stock quantity is left to the movements, and a
    // new article starts at 0.
    if (adding)
        q.setParam(QStringLiteral("kcsl"), 0.0);
    q.setParam(QStringLiteral("ysjj"), values::moneyParam(a.purchasePrice));
    q.setParam(QStringLiteral("yscj"), values::moneyParam(a.salePrice));
    q.setParam(QStringLiteral("sccs"), a.maker.trimmed());
    q.setParam(QStringLiteral("bz"), a.note.trimmed());
    q.exec();
    c.note(Subject::Goods, number);
    tx.commit();
    return Refusal::None;
}

void remove(TvelmoraDMForm& dm, const QString& number)
{
    Connection& c = dm.mainADOC;
    Transaction tx(c);
    // Movements go first, then the article they refer to. The single commit at the end keeps
    // either delete from standing alone; a number that is not stored simply deletes nothing.
    Query movements(c, QStringLiteral("delete from [商品进退单] where [商品编号]=:spbh"));
    movements.setParam(QStringLiteral("spbh"), number);
    movements.exec();
    Query article(c, QStringLiteral("delete from [商品信息] where [商品编号]=:spbh"));
    article.setParam(QStringLiteral("spbh"), number);
    article.exec();
    c.note(Subject::Goods, number);
    tx.commit();
}

} // namespace articles
