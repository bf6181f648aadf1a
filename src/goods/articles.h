#pragma once
#include "db/money.h"
#include <QString>

class TvelmoraDMForm;

// The goods catalogue: articles with their default prices. The stock quantity is set to 0 when an
// article is created and changed only by stock movements (stock.h).
namespace articles {

struct Article {
    QString number; // 商品编号, unique without regard to case, fixed once created
    QString name;
    QString model;
    QString unit;
    Money purchasePrice;
    Money salePrice;
    QString maker;
    QString note;
};

// 预设进价 and 预设出价: 0 or more.
MoneyRange purchasePriceRange();
MoneyRange salePriceRange();

enum class Refusal { None, NoNumber, NoName, DuplicateNumber, BadPurchasePrice, BadSalePrice };
// "商品编号不能为空！", "商品名称不能为空！", "重复的商品编号！", or the range of the price refused
QString refusalText(Refusal r);

// Adds (adding) or modifies an article, texts trimmed; a modification leaves the number and the
// stock quantity as stored. Returns the refusal that stopped it (nothing written) or None.
// Throws DbError.
Refusal save(TvelmoraDMForm& dm, const Article& article, bool adding);

// Deletes the article and every stock movement of it, both or neither. Throws DbError.
void remove(TvelmoraDMForm& dm, const QString& number);

} // namespace articles
