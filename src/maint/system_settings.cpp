/*
 * Checks and writes the settings tables on the program's shared connection. Input problems come
 * back as a Refusal, which refusalText() turns into the operator's message, while database errors
 * pass through as exceptions. After a write the functions here note a Subject::Settings change
 * with the table's name, so readers of that table can refresh. Lookup lists are addressed by
 * position, and that number has to mean the same list in lookupQuery() and in lookupListNames().
 * The daily reminder is handed on to the records module.
 */
#include "system_settings.h"
#include "db/data_module.h"
#include "db/schema.h"
#include "db/values.h"
#include "records/daily_reminder.h"
#include "records/record_rows.h"

namespace systemsettings {

// The three amount refusals take their wording from MoneyRange, built with the field's label and
// the same sign rule as the check in the save functions, so message and check must be changed
// together. None gives an empty string.
QString refusalText(Refusal r)
{
    switch (r) {
    case Refusal::NoCategoryName:
        return QStringLiteral("护理类别名称不能为空！");
    case Refusal::DuplicateCategory:
        return QStringLiteral("护理类别名称不能重复！");
    case Refusal::NoFeeCode:
        return QStringLiteral("费用编码不能为空！");
    case Refusal::NoFeeName:
        return QStringLiteral("费用名称不能为空！");
    case Refusal::DuplicateFeeCode:
        return QStringLiteral("费用编码不能重复！");
    case Refusal::NoEntry:
        return QStringLiteral("项目名称不能为空！");
    case Refusal::BadCareFee:
        return MoneyRange(QStringLiteral("日护理费"), MoneyRange::Sign::NotNegative).refusal();
    case Refusal::BadManagementFee:
        return MoneyRange(QStringLiteral("日管理费"), MoneyRange::Sign::NotNegative).refusal();
    case Refusal::BadPrice:
        return MoneyRange(QStringLiteral("价格"), MoneyRange::Sign::NotNegative).refusal();
    case Refusal::None:
        break;
    }
    return {};
}

namespace {
// The key columns compare without regard to case.
bool found(Query& q, const QString& param, const QString& value)
{
    // The query may be a shared one still open from an earlier use, so it is closed before the new
    // parameter is set. The result is taken before the second close, which leaves the query closed
    // for its next user.
    q.close();
    q.setParam(param, value);
    q.open();
    const bool any = !q.isEmpty();
    q.close();
    return any;
}
}

// Checks that need no database run first, in the order name, care fee, management fee, and the
// first failure is returned: a blank name with a bad fee gives NoCategoryName. The duplicate check
// applies to adding alone, since a modification is expected to find its own row.
Refusal saveCareCategory(TvelmoraDMForm& dm, const CareCategory& cc, bool adding)
{
    const QString name = cc.name.trimmed();
    if (name.isEmpty())
        return Refusal::NoCategoryName;
    // The label is empty because the message text is thrown away here; an empty result means the
    // amount is accepted. refusalText() builds the message with the proper label.
    if (!MoneyRange(QString(), MoneyRange::Sign::NotNegative).check(cc.careFee).isEmpty())
        return Refusal::BadCareFee;
    if (!MoneyRange(QString(), MoneyRange::Sign::NotNegative).check(cc.managementFee).isEmpty())
        return Refusal::BadManagementFee;
    Connection& c = dm.mainADOC;
    // Opened before the duplicate check, so that the check and the insert belong to one
    // transaction. Returning early leaves it uncommitted, with nothing written yet.
    Transaction tx(c);
    if (adding && found(dm.ADOQ_hllbxx, QStringLiteral("hllb"), name))
        return Refusal::DuplicateCategory;
    // Both statements use the same four parameter names, so the binding below serves either. In
    // the update the name appears in the where clause alone, which is why a category cannot be
    // renamed here.
    Query q(c,
        adding ? QStringLiteral("insert into [护理类别信息] ([护理类别],[日护理费],[日管理费],[说明]) "
                                "values(:hllb,:hlf,:glf,:sm)")
               : QStringLiteral("update [护理类别信息] set [日护理费]=:hlf,[日管理费]=:glf,[说明]=:sm "
                                "where [护理类别]=:hllb"));
    q.setParam(QStringLiteral("hllb"), name);
    q.setParam(QStringLiteral("hlf"), values::moneyParam(cc.careFee));
    q.setParam(QStringLiteral("glf"), values::moneyParam(cc.managementFee));
    q.setParam(QStringLiteral("sm"), cc.note.trimmed());
    q.exec();
    // Noted while the transaction is still open, ahead of the commit that publishes it.
    c.note(Subject::Settings, QStringLiteral("护理类别信息"));
    tx.commit();
    return Refusal::None;
}

// Works like saveCareCategory(), with the code as the key. Code, name and price are checked in
// that order, so an item with both texts blank is refused with NoFeeCode.
Refusal saveFeeItem(TvelmoraDMForm& dm, const FeeItem& item, bool adding)
{
    const QString code = item.code.trimmed();
    if (code.isEmpty())
        return Refusal::NoFeeCode;
    if (item.name.trimmed().isEmpty())
        return Refusal::NoFeeName;
    if (!MoneyRange(QString(), MoneyRange::Sign::NotNegative).check(item.price).isEmpty())
        return Refusal::BadPrice;
    Connection& c = dm.mainADOC;
    Transaction tx(c);
    if (adding) {
        // A local query looks for the code, inside the transaction that also holds the insert.
        Query existing(c, QStringLiteral("select * from [特殊费用信息] where [编码]=:bm"));
        if (found(existing, QStringLiteral("bm"), code))
            return Refusal::DuplicateFeeCode;
    }
    // The code selects the row in the update and is not among the changed columns; name, price and
    // note are replaced together.
    Query q(c,
        adding
            ? QStringLiteral(
                "insert into [特殊费用信息] ([编码],[项目],[价格],[说明]) values(:bm,:xm,:jg,:sm)")
            : QStringLiteral("update [特殊费用信息] set [项目]=:xm,[价格]=:jg,[说明]=:sm where [编码]=:bm"));
    q.setParam(QStringLiteral("bm"), code);
    q.setParam(QStringLiteral("xm"), item.name.trimmed());
    q.setParam(QStringLiteral("jg"), values::moneyParam(item.price));
    q.setParam(QStringLiteral("sm"), item.note.trimmed());
    q.exec();
    c.note(Subject::Settings, QStringLiteral("特殊费用信息"));
    tx.commit();
    return Refusal::None;
}

const QStringList& lookupListNames()
{
    // The settings tree shows them in the order the schema creates them.
    return schema::lookupLists();
}

// Maps a position to the data module's query, which stays owned by that module. The order must
// match lookupListNames(), because the write functions take their table from there: if two entries
// were swapped here, a window would show one list and edit another. Position 0 is ADODS_brcf and
// position 19 is ADODS_hgzy.
Query& lookupQuery(TvelmoraDMForm& dm, int position)
{
    Query* const lists[] = { &dm.ADODS_brcf, &dm.ADODS_bm, &dm.ADODS_jclx, &dm.ADODS_mjqd, &dm.ADODS_mz,
        &dm.ADODS_szqk, &dm.ADODS_sglb, &dm.ADODS_ks, &dm.ADODS_xl, &dm.ADODS_ylbx, &dm.ADODS_khgx,
        &dm.ADODS_zzmm, &dm.ADODS_zyjb, &dm.ADODS_zxfs, &dm.ADODS_zxyx, &dm.ADODS_zlqk, &dm.ADODS_xbyq,
        &dm.ADODS_tsyq, &dm.ADODS_hgzt, &dm.ADODS_hgzy };
    // Q_ASSERT is compiled out of release builds, so callers must keep the position in range
    // themselves.
    Q_ASSERT(position >= 0 && position < int(std::size(lists)));
    return *lists[position];
}

namespace {
// The table behind the list at that position: one of the fixed names above, never typed text.
QString listTable(int position)
{
    // SQL cannot bind a table name as a parameter, so the callers put this result into the
    // statement text; the entry itself is bound.
    const QStringList& names = lookupListNames();
    Q_ASSERT(position >= 0 && position < names.size());
    return names.at(position);
}
}

// A single insert with no transaction opened here. The record number is left out of the statement,
// and equal texts are not looked for.
Refusal addLookupEntry(TvelmoraDMForm& dm, int position, const QString& text)
{
    const QString entry = text.trimmed();
    if (entry.isEmpty())
        return Refusal::NoEntry;
    Query q(dm.mainADOC, QStringLiteral("insert into [%1] ([内容]) values(:nr)").arg(listTable(position)));
    q.setParam(QStringLiteral("nr"), entry);
    q.exec();
    dm.mainADOC.note(Subject::Settings, listTable(position));
    return Refusal::None;
}

// The row is found by its record number, because the same text may occur more than once in a list.
Refusal changeLookupEntry(TvelmoraDMForm& dm, int position, qint64 recordNumber, const QString& text)
{
    const QString entry = text.trimmed();
    if (entry.isEmpty())
        return Refusal::NoEntry;
    Query q(
        dm.mainADOC, QStringLiteral("update [%1] set [内容]=:nr where [编号]=:bh").arg(listTable(position)));
    q.setParam(QStringLiteral("nr"), entry);
    q.setParam(QStringLiteral("bh"), recordNumber);
    q.exec();
    dm.mainADOC.note(Subject::Settings, listTable(position));
    return Refusal::None;
}

bool dailyReminder(TvelmoraDMForm& dm)
{
    return records::dailyReminder(dm);
}

void setDailyReminder(TvelmoraDMForm& dm, bool on)
{
    records::setDailyReminder(dm, on);
}

// The change is noted only when deleteRow() returns true, so a category that was already gone
// causes no refresh. The name is passed on as given, without the trimming done on saving, so
// callers should pass the stored one.
void deleteCareCategory(TvelmoraDMForm& dm, const QString& name)
{
    if (records::deleteRow(dm.mainADOC, QStringLiteral("护理类别信息"), QStringLiteral("护理类别"), name,
            QStringLiteral("护理类别")))
        dm.mainADOC.note(Subject::Settings, QStringLiteral("护理类别信息"));
}

// Follows deleteCareCategory(), with the fee code as the key, likewise passed on untrimmed.
void deleteFeeItem(TvelmoraDMForm& dm, const QString& code)
{
    if (records::deleteRow(dm.mainADOC, QStringLiteral("特殊费用信息"), QStringLiteral("编码"), code,
            QStringLiteral("编码")))
        dm.mainADOC.note(Subject::Settings, QStringLiteral("特殊费用信息"));
}

// Position picks the table and the record number the row, so one of several equal entries can be
// deleted without touching the others.
void deleteLookupEntry(TvelmoraDMForm& dm, int position, qint64 recordNumber)
{
    if (records::deleteRow(
            dm.mainADOC, listTable(position), QStringLiteral("编号"), recordNumber, QStringLiteral("编号")))
        dm.mainADOC.note(Subject::Settings, listTable(position));
}

} // namespace systemsettings
