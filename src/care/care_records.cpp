/*
 * Writes care notes to 客户护理 through statements with bound parameters and reports the contracts
 * concerned with note() once the statement has run. add() and update() share bindAll(), which also
 * holds the date check, so an invalid date stops both before anything is written. A refusal or
 * database error thrown on the way leaves note() uncalled.
 */
#include "care_records.h"
#include "db/connection.h"
#include "db/db_error.h"
#include "db/query.h"
#include "db/values.h"
#include "records/record_rows.h"
#include <optional>

namespace carerecords {

namespace {

// Fills the parameters that insert and update have in common; :bh belongs to the update and is set
// there.
void bindAll(Query& q, const Record& r)
{
    if (!r.date.isValid())
        throw OperationRefused(badDateText());
    q.setParam(QStringLiteral("hth"), r.contract);
    q.setParam(QStringLiteral("rq"), values::dateText(r.date));
    q.setParam(QStringLiteral("kh"), r.customer.trimmed());
    q.setParam(QStringLiteral("jkqk"), r.health.trimmed());
    q.setParam(QStringLiteral("hlyy"), r.care.trimmed());
}

std::optional<QString> contractOf(Connection& c, int number)
{
    return records::readColumn(
        c, QStringLiteral("客户护理"), QStringLiteral("编号"), number, QStringLiteral("合同号"));
}

} // namespace

QString badDateText()
{
    return QStringLiteral("请输入正确的护理日期！");
}

QList<EntryCheck<Record>> checks()
{
    return { { QStringLiteral("客户"), QStringLiteral("请选择护理客户！"),
                 [](const Record& r) { return blank(r.customer); } },
        { QStringLiteral("健康情况"), QStringLiteral("请输入健康情况！"),
            [](const Record& r) { return blank(r.health); } },
        { QStringLiteral("护理及用药情况"), QStringLiteral("请输入护理及用药情况！"),
            [](const Record& r) { return blank(r.care); } },
        { QStringLiteral("日期"), badDateText(), [](const Record& r) { return !r.date.isValid(); } } };
}

int add(Connection& c, const Record& r)
{
    Query q(c,
        QStringLiteral("insert into [客户护理] ([合同号],[日期],[客户],[健康情况],[护理及用药情况]) "
                       "values(:hth,:rq,:kh,:jkqk,:hlyy)"));
    bindAll(q, r);
    q.exec();
    const int number = int(records::insertedNumber(c));
    c.note(Subject::CareRecord, r.contract);
    return number;
}

void update(Connection& c, int number, const Record& r)
{
    Query q(c,
        QStringLiteral("update [客户护理] set [合同号]=:hth,[日期]=:rq,[客户]=:kh,[健康情况]=:jkqk,"
                       "[护理及用药情况]=:hlyy where [编号]=:bh"));
    bindAll(q, r);
    // The old contract has to be read before exec() overwrites it. An empty result means the row
    // is gone, and the refusal comes before the statement runs.
    const std::optional<QString> before = contractOf(c, number);
    if (!before)
        throw OperationRefused(QStringLiteral("该护理记录已不存在！"));
    q.setParam(QStringLiteral("bh"), number);
    q.exec();
    // A note moved to another customer leaves the first customer's list as well.
    c.note(Subject::CareRecord, *before);
    // When the contract has not changed, the same number is noted twice.
    c.note(Subject::CareRecord, r.contract);
}

void remove(Connection& c, int number)
{
    // The contract comes back from the deletion itself, since it cannot be looked up once the row
    // is gone.
    if (const auto contract = records::deleteRow(
            c, QStringLiteral("客户护理"), QStringLiteral("编号"), number, QStringLiteral("合同号")))
        c.note(Subject::CareRecord, *contract);
}

} // namespace carerecords
