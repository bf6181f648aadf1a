/*
 * Checks consultations, writes them to 咨询接待 and builds the filter for their list. Adding and
 * updating share one check and one set of bound parameters, and both refuse an incomplete entry
 * before a transaction is opened. Adding, updating and removing note the consultation's number on
 * the connection and then commit their own transaction. Marking a consultation as placed neither
 * opens nor commits one, because it has to succeed or fail together with the caller's.
 */
#include "consultations.h"
#include "db/data_module.h"
#include "db/db_error.h"
#include "db/money.h"
#include "db/values.h"
#include "status.h"

namespace consultations {
namespace {

// The parameters the insert and the update have in common.
void bindColumns(Query& q, const ConsultationEntry& e)
{
    // The names must match the placeholders of both statements. 状态, 接待人 and 编号 are not bound here:
    // the insert sets the first two itself, and the update needs only the number, for its where
    // clause.
    q.setParam(QStringLiteral("zxrq"), values::dateParam(e.consulted));
    q.setParam(QStringLiteral("xm"), e.name.trimmed());
    q.setParam(QStringLiteral("xb"), e.sex);
    q.setParam(QStringLiteral("nl"), e.age);
    q.setParam(QStringLiteral("lxdh"), e.phone.trimmed());
    q.setParam(QStringLiteral("zlqk"), e.selfCare.trimmed());
    q.setParam(QStringLiteral("tsyq"), e.specialNeeds.trimmed());
    q.setParam(QStringLiteral("tz"), e.weight.trimmed());
    q.setParam(QStringLiteral("zybq"), e.illness.trimmed());
    q.setParam(QStringLiteral("hldd"), e.place.trimmed());
    q.setParam(QStringLiteral("ks"), e.ward.trimmed());
    q.setParam(QStringLiteral("fjh"), e.room.trimmed());
    q.setParam(QStringLiteral("zxfs"), e.contactWay.trimmed());
    q.setParam(QStringLiteral("cs"), e.contacts);
    q.setParam(QStringLiteral("mjqd"), e.mediaChannel.trimmed());
    q.setParam(QStringLiteral("jhyg"), values::dateParam(e.plannedStart));
    q.setParam(QStringLiteral("yglb"), e.careCategory.trimmed());
    q.setParam(QStringLiteral("xbyq"), e.sexWanted.trimmed());
    q.setParam(QStringLiteral("rhlf"), values::moneyParam(e.dailyFee));
    q.setParam(QStringLiteral("bz"), e.note.trimmed());
}

// Turns a refusal from check into an exception, so a caller that skipped the check cannot store an
// incomplete entry either.
void refuseIfIncomplete(const ConsultationEntry& e)
{
    if (const Refusal r = check(e); r.field != Missing::Nothing)
        throw OperationRefused(r.text);
}

} // namespace

Refusal check(const ConsultationEntry& e)
{
    // Trimmed as it will be stored, so a name of two spaces is refused. Each test returns at once:
    // with name and phone both missing, only Missing::Name is reported.
    if (e.name.trimmed().isEmpty())
        return { Missing::Name, QStringLiteral("请输入客户姓名！") };
    if (e.phone.trimmed().isEmpty())
        return { Missing::Phone, QStringLiteral("请输入联系电话！") };
    if (e.place.trimmed().isEmpty())
        return { Missing::Place, QStringLiteral("请输入护理地点！") };
    if (e.careCategory.trimmed().isEmpty())
        return { Missing::CareCategory, QStringLiteral("请选择用工类别！") };
    if (e.sexWanted.trimmed().isEmpty())
        return { Missing::SexWanted, QStringLiteral("请选择性别要求！") };
    // A fee of 0 passes and -1 is refused; the text from the range check becomes the refusal's
    // message.
    const MoneyRange fee(QStringLiteral("日护理费"), MoneyRange::Sign::NotNegative);
    if (QString bad = fee.check(e.dailyFee); !bad.isEmpty())
        return { Missing::DailyFee, bad };
    return {};
}

qint64 add(TvelmoraDMForm& dm, const ConsultationEntry& e, const QString& operatorName)
{
    refuseIfIncomplete(e);
    Transaction t(dm.mainADOC);
    Query q(dm.mainADOC,
        QStringLiteral(
            "insert into [咨询接待] ([状态],[咨询日期],[姓名],[性别],[年龄],[联系电话],[自理情况],"
            "[特殊要求],[体重],[病情],[护理地点],[科室],[房间号],[咨询方式],[次数],[媒介渠道],"
            "[计划用工],[用工类别],[性别要求],[日护理费],[接待人],[备注])"
            " values(:zt,:zxrq,:xm,:xb,:nl,:lxdh,:zlqk,:tsyq,:tz,:zybq,:hldd,:ks,:fjh,:zxfs,:cs,:mjqd,"
            ":jhyg,:yglb,:xbyq,:rhlf,:jdr,:bz)"));
    bindColumns(q, e);
    q.setParam(QStringLiteral("zt"), consultationstatus::kConsulting);
    q.setParam(QStringLiteral("jdr"), operatorName);
    q.exec();
    // SQLite keeps this value per connection, so it must be read on mainADOC after the insert and
    // before any other insert there.
    Query id(dm.mainADOC, QStringLiteral("select last_insert_rowid()"));
    id.open();
    const qint64 number = id.value(0, 0).toLongLong();
    id.close();
    dm.mainADOC.note(Subject::Consultation, QString::number(number));
    // Comes last, so an exception from the insert or the number query leaves the function before
    // anything is committed.
    t.commit();
    return number;
}

void update(TvelmoraDMForm& dm, qint64 number, const ConsultationEntry& e)
{
    refuseIfIncomplete(e);
    Transaction t(dm.mainADOC);
    Query q(dm.mainADOC,
        QStringLiteral(
            "update [咨询接待] set [咨询日期]=:zxrq,[姓名]=:xm,[性别]=:xb,[年龄]=:nl,[联系电话]=:lxdh,"
            "[自理情况]=:zlqk,[特殊要求]=:tsyq,[体重]=:tz,[病情]=:zybq,[护理地点]=:hldd,[科室]=:ks,"
            "[房间号]=:fjh,"
            "[咨询方式]=:zxfs,[次数]=:cs,[媒介渠道]=:mjqd,[计划用工]=:jhyg,[用工类别]=:yglb,"
            "[性别要求]=:xbyq,[日护理费]=:rhlf,[备注]=:bz where [编号]=:bh"));
    bindColumns(q, e);
    q.setParam(QStringLiteral("bh"), number);
    q.exec();
    dm.mainADOC.note(Subject::Consultation, QString::number(number));
    t.commit();
}

void remove(TvelmoraDMForm& dm, qint64 number)
{
    Transaction t(dm.mainADOC);
    Query q(dm.mainADOC, QStringLiteral("delete from [咨询接待] where [编号]=:bh"));
    q.setParam(QStringLiteral("bh"), number);
    // If the row is already gone the statement matches nothing; the number is still noted and the
    // transaction committed.
    q.exec();
    dm.mainADOC.note(Subject::Consultation, QString::number(number));
    t.commit();
}

std::optional<Money> careCategoryFee(TvelmoraDMForm& dm, const QString& category)
{
    // The customer editor uses this query too, so it is closed before the parameter changes and
    // again after reading. An empty result means the category has no row, which is different from
    // a fee of 0.
    Query& q = dm.ADOQ_hllbxx;
    q.close();
    q.setParam(QStringLiteral("hllb"), category);
    q.open();
    std::optional<Money> fee;
    if (!q.isEmpty())
        fee = values::moneyOf(q.field(QStringLiteral("日护理费")));
    q.close();
    return fee;
}

// Must run on the connection that holds the caller's transaction. The status is read afresh
// because the consultation may have been deleted or converted while the customer editor was open;
// the exception then has to stop the registration as well.
void markPlaced(Connection& db, qint64 number)
{
    Query state(db, QStringLiteral("select [状态] from [咨询接待] where [编号]=:bh"));
    state.setParam(QStringLiteral("bh"), number);
    state.open();
    const bool found = !state.isEmpty();
    const bool placed = found && state.text(QStringLiteral("状态")) == consultationstatus::kPlaced;
    state.close();
    if (!found)
        throw OperationRefused(QStringLiteral("该咨询接待记录已被删除，不能转为派工！"));
    if (placed)
        throw OperationRefused(QStringLiteral("该客户已经派工！"));
    Query q(db, QStringLiteral("update [咨询接待] set [状态]=:zt where [编号]=:bh"));
    q.setParam(QStringLiteral("zt"), consultationstatus::kPlaced);
    q.setParam(QStringLiteral("bh"), number);
    q.exec();
    db.note(Subject::Consultation, QString::number(number));
}

Filter filter(const Conditions& c, const QDate& today)
{
    Filter f;
    // Choices are compared whole and as given, while typed texts are trimmed and matched as a
    // part: illness " 骨折 " with all else unset gives the single condition that 病情 contains 骨折.
    const auto equalsIfSet = [&f](const char* column, const QString& choice) {
        if (!choice.isEmpty())
            f.equals(QString::fromUtf8(column), choice);
    };
    const auto containsIfSet = [&f](const char* column, const QString& text) {
        if (!text.trimmed().isEmpty())
            f.contains(QString::fromUtf8(column), text.trimmed());
    };
    const auto periodIfSet = [&f](const char* column, const QDate& from, const QDate& to) {
        if (from.isValid() || to.isValid())
            f.period(QString::fromUtf8(column), from, to);
    };
    equalsIfSet("状态", c.status);
    equalsIfSet("用工类别", c.careCategory);
    equalsIfSet("性别要求", c.sexWanted);
    equalsIfSet("自理情况", c.selfCare);
    containsIfSet("姓名", c.customer);
    containsIfSet("病情", c.illness);
    containsIfSet("护理地点", c.place);
    periodIfSet("咨询日期", c.consultedFrom, c.consultedTo);
    periodIfSet("计划用工", c.plannedFrom, c.plannedTo);
    // Adds to the conditions above instead of replacing them: with status 上工 chosen as well, 状态
    // would have to equal two different words, and no row matches.
    if (c.validBookingsOnly) {
        f.period(QStringLiteral("计划用工"), today, QDate());
        f.equals(QStringLiteral("状态"), consultationstatus::kConsulting);
    }
    return f;
}

} // namespace consultations
