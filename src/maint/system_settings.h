#pragma once
#include "db/money.h"
#include <QString>
#include <QStringList>

class Query;
class TvelmoraDMForm;

// The agency's own settings: care categories with their daily fees, special-fee items, the twenty
// lookup lists of the drop-downs and the daily-reminder switch. Windows fill their drop-downs from
// these tables each time they open, so a change shows at their next opening.
namespace systemsettings {

struct CareCategory {
    QString name; // 护理类别, unique without regard to case, fixed once created
    Money careFee;
    Money managementFee;
    QString note;
};

struct FeeItem {
    QString code; // 编码, unique without regard to case, fixed once created
    QString name;
    Money price;
    QString note;
};

enum class Refusal {
    None,
    NoCategoryName,
    DuplicateCategory,
    NoFeeCode,
    NoFeeName,
    DuplicateFeeCode,
    NoEntry,
    BadCareFee,
    BadManagementFee,
    BadPrice
};
// "护理类别名称不能为空！", "护理类别名称不能重复！", "费用编码不能为空！", "费用名称不能为空！",
// "费用编码不能重复！", "项目名称不能为空！", or the range of 日护理费, 日管理费 or 价格 (each 0 or more)
QString refusalText(Refusal r);

// Add (adding) or modify, texts trimmed; a modification never checks or changes the key.
// Return the refusal that stopped them (nothing written) or None. Throw DbError.
Refusal saveCareCategory(TvelmoraDMForm& dm, const CareCategory& category, bool adding);
Refusal saveFeeItem(TvelmoraDMForm& dm, const FeeItem& item, bool adding);

// The lookup lists in the order the settings tree shows them; each is the name of its table.
const QStringList& lookupListNames();
// The shared query of the list at that position (0 to 19).
Query& lookupQuery(TvelmoraDMForm& dm, int position);

// Appends an entry to the list (duplicates allowed) or changes the entry of that record number.
// Return NoEntry for a blank text. Throw DbError.
Refusal addLookupEntry(TvelmoraDMForm& dm, int position, const QString& text);
Refusal changeLookupEntry(TvelmoraDMForm& dm, int position, qint64 recordNumber, const QString& text);

// Delete one care category, fee item or list entry by its key; nothing happens when it is gone
// already. Throw DbError.
void deleteCareCategory(TvelmoraDMForm& dm, const QString& name);
void deleteFeeItem(TvelmoraDMForm& dm, const QString& code);
void deleteLookupEntry(TvelmoraDMForm& dm, int position, qint64 recordNumber);

// 系统参数.每日提醒, stored as 1/0.
bool dailyReminder(TvelmoraDMForm& dm);
void setDailyReminder(TvelmoraDMForm& dm, bool on);

} // namespace systemsettings
