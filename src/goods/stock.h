#pragma once
#include "db/money.h"
#include "db/quantity.h"
#include <QDate>
#include <QString>

class TvelmoraDMForm;

// Stock in and stock out: one movement row in 商品进退单 and the article's stock quantity moved,
// both or neither.
namespace stock {

enum class Direction { In = 1, Out = 2 };

// A quantity as typed: digits with at most one decimal point ("2.5", ".5", "3."); false for a lone
// point or anything else. Its range is judged by check().
bool parseQuantity(const QString& text, double* quantity);
// 数量: more than 0 (to the ten-thousandth) up to Quantity::largest(); 单价 and 总金额 0 or more.
MoneyRange priceRange();
MoneyRange totalRange();

// Price × quantity rounded to the fen, half away from zero (Money × Quantity), as the window shows it
// and the movement stores it. A quantity no Quantity holds gives a total beyond any amount, which
// check() refuses.
Money total(Money price, double quantity);

// Quantities are compared and stored to a ten-thousandth, so 0.1 + 0.2 is not more than 0.3.
// Only for quantities within range (check()).
qint64 quantityUnits(double quantity);
double roundedQuantity(double quantity);

struct Movement {
    Direction direction = Direction::In;
    QString articleNumber;
    QString articleName; // as shown when it was picked
    QString unit;
    Money price;
    double quantity = 0;
    Money total; // as shown
    QString note;
    QDate day; // 开单日期
    double shownStock = 0; // "库存数量：" as shown, for the first check
};

enum class Refusal {
    None,
    NoArticle,
    NotEnoughStock,
    ArticleGone,
    BadQuantity,
    BadPrice,
    BadTotal,
    StockTooLarge
};
// "请选择进退货品！", "库存数量不足，不能出库！", "该货品已被删除，不能进退货！",
// "数量应大于0，且不超过999999999.9999！", the ranges of 单价 and 总金额,
// "入库后库存数量将超过999999999.9999，不能入库！"
QString refusalText(Refusal r);

// The checks the window makes before it asks to save: an article picked, quantity, price and total
// in range, and for a stock-out no more than the stock shown.
Refusal check(const Movement& m);

// Books the movement. A stock-out is judged again against the quantity stored at this moment, which
// may be less than the one shown. Returns the refusal (nothing written) or None; on success
// *stockAfter holds the article's new quantity. Throws DbError.
Refusal book(TvelmoraDMForm& dm, const Movement& m, double* stockAfter = nullptr);

} // namespace stock
