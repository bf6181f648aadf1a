/*
 * Checks stock movements and books them, with quantities held in fixed units of 1/10000 for
 * comparing and adding. check() works on the movement alone, without the database; book() repeats
 * it, reads the stored stock again, then inserts the movement and updates the article in one
 * transaction. A refusal returns before anything is written.
 */
#include "stock.h"
#include "db/data_module.h"
#include "db/values.h"
#include <QRegularExpression>

namespace stock {

bool parseQuantity(const QString& text, double* quantity)
{
    // Takes "12", "12.", "0.5" and ".5"; an empty text, "-1", "1e3" and "1,000" are refused. On
    // failure the caller's variable is left alone.
    static const QRegularExpression form(QStringLiteral("^(\\d+\\.?\\d*|\\.\\d+)$"));
    const QString t = text.trimmed();
    if (!form.match(t).hasMatch())
        return false;
    bool ok = false;
    const double q = t.toDouble(&ok);
    if (ok && quantity)
        *quantity = q;
    return ok;
}

Money total(Money price, double quantity)
{
    const std::optional<Quantity> q = Quantity::fromNumber(quantity);
    // A quantity that cannot be held gives one fen more than the largest amount, so the caller
    // gets a value that is recognisably out of range instead of a plausible total.
    return q ? price * *q : Money::largest() + Money::fromFen(1);
}

qint64 quantityUnits(double quantity)
{
    // 2.5 gives 25000 units; a number that cannot be held gives 0.
    return Quantity::fromNumber(quantity).value_or(Quantity()).units();
}

double roundedQuantity(double quantity)
{
    return double(quantityUnits(quantity)) / 10000.0;
}

MoneyRange priceRange()
{
    return MoneyRange(QStringLiteral("单价"), MoneyRange::Sign::NotNegative);
}

MoneyRange totalRange()
{
    return MoneyRange(QStringLiteral("总金额"), MoneyRange::Sign::NotNegative);
}

namespace {
QString largestQuantityText()
{
    // Four decimals, to match the unit of 1/10000.
    return QString::number(Quantity::largest().number(), 'f', 4);
}
}

QString refusalText(Refusal r)
{
    switch (r) {
    case Refusal::NoArticle:
        return QStringLiteral("请选择进退货品！");
    case Refusal::NotEnoughStock:
        return QStringLiteral("库存数量不足，不能出库！");
    case Refusal::ArticleGone:
        return QStringLiteral("该货品已被删除，不能进退货！");
    case Refusal::BadQuantity:
        return QStringLiteral("数量应大于0，且不超过%1！").arg(largestQuantityText());
    case Refusal::BadPrice:
        return priceRange().refusal();
    case Refusal::BadTotal:
        return totalRange().refusal();
    case Refusal::StockTooLarge:
        return QStringLiteral("入库后库存数量将超过%1，不能入库！").arg(largestQuantityText());
    case Refusal::None:
        break;
    }
    return {};
}

Refusal check(const Movement& m)
{
    if (m.articleNumber.trimmed().isEmpty())
        return Refusal::NoArticle;
    const std::optional<Quantity> quantity = Quantity::fromNumber(m.quantity);
    // Compared after conversion, so a number too small to make up one unit is refused like 0.
    if (!quantity || *quantity <= Quantity())
        return Refusal::BadQuantity;
    if (!priceRange().check(m.price).isEmpty())
        return Refusal::BadPrice;
    // The total shown and the one the price and quantity give: either may lie beyond an amount.
    if (!totalRange().check(m.total).isEmpty() || !totalRange().check(m.price * *quantity).isEmpty())
        return Refusal::BadTotal;
    // Taking out exactly what is shown is allowed: with 5 shown, 5 passes and 5.0001 does not. A
    // shown stock that cannot be held counts as 0 and refuses every stock-out.
    if (m.direction == Direction::Out && *quantity > Quantity::fromNumber(m.shownStock).value_or(Quantity()))
        return Refusal::NotEnoughStock;
    return Refusal::None;
}

Refusal book(TvelmoraDMForm& dm, const Movement& m, double* stockAfter)
{
    if (const Refusal r = check(m); r != Refusal::None)
        return r;
    Connection& c = dm.mainADOC;
    Transaction tx(c);

    // The stored quantity, read inside the transaction: another stock-out may have taken it since
    // the window showed it.
    Query& article = dm.ADOQ_spbhxx;
    // The query object is shared with the duplicate check for articles, hence closed before and
    // after use.
    article.close();
    article.setParam(QStringLiteral("spbh"), m.articleNumber);
    article.open();
    const bool found = !article.isEmpty();
    const double storedNumber = found ? article.field(QStringLiteral("库存数量")).toDouble() : 0;
    article.close();
    if (!found)
        return Refusal::ArticleGone;
    // check() has already refused quantities that do not convert, so the optional holds a value
    // here.
    const Quantity moving = *Quantity::fromNumber(m.quantity);
    // A stored number that cannot be held counts as the largest quantity, which leaves no room and
    // refuses any stock-in below.
    const Quantity stored = Quantity::fromNumber(storedNumber).value_or(Quantity::largest());
    if (m.direction == Direction::Out && moving > stored)
        return Refusal::NotEnoughStock;
    // Compares with the room left instead of adding first, so the sum can never pass the largest
    // quantity. With room for 3, a stock-in of 3 passes and 3.0001 is refused.
    if (m.direction == Direction::In && moving > Quantity::largest() - stored)
        return Refusal::StockTooLarge;
    // The movement stores the converted quantity, the same one that changes the stock, so the two
    // agree to the last unit.
    const double moved = moving.number();

    Query insert(c,
        QStringLiteral("insert into [商品进退单] "
                       "([开单日期],[商品编号],[商品名称],[单位],[单价],[数量],[总金额],[备注],[进退单]) "
                       "values(:kdrq,:spbh,:spmc,:dw,:dj,:sl,:zje,:bz,:jtd)"));
    insert.setParam(QStringLiteral("kdrq"), values::dateParam(m.day));
    insert.setParam(QStringLiteral("spbh"), m.articleNumber);
    insert.setParam(QStringLiteral("spmc"), m.articleName);
    insert.setParam(QStringLiteral("dw"), m.unit);
    insert.setParam(QStringLiteral("dj"), values::moneyParam(m.price));
    insert.setParam(QStringLiteral("sl"), moved);
    insert.setParam(QStringLiteral("zje"), values::moneyParam(m.total));
    insert.setParam(QStringLiteral("bz"), m.note.trimmed());
    // 1 marks a stock-in, 0 a stock-out.
    insert.setParam(QStringLiteral("jtd"), m.direction == Direction::In ? 1 : 0);
    insert.exec();

    // A stock of 10 becomes 14 after 4 in, or 6 after 4 out. The update writes this result
    // outright, so it must come from the quantity read in this transaction, not from the one the
    // window showed.
    const double after = (m.direction == Direction::In ? stored + moving : stored - moving).number();
    Query update(c, QStringLiteral("update [商品信息] set [库存数量]=:kcsl where [商品编号]=:spbh"));
    update.setParam(QStringLiteral("kcsl"), after);
    update.setParam(QStringLiteral("spbh"), m.articleNumber);
    update.exec();
    c.note(Subject::Goods, m.articleNumber);
    tx.commit();
    // Set after the commit, so a refusal or a DbError leaves the caller's value untouched; null is
    // allowed.
    if (stockAfter)
        *stockAfter = after;
    return Refusal::None;
}

} // namespace stock
