#include "employees.h"
#include "db/change.h"
#include "db/data_module.h"
#include "db/db_error.h"
#include "db/values.h"
#include "dispatch/status.h"
#include "wages/status.h"

namespace employees {

namespace {
const QString kInsert
    = QStringLiteral("insert into [员工信息] "
                     "([状态],[编号],[姓名],[性别],[出生日期],[身份证号],[婚姻状况],[健康状况],[入职日期],"
                     "[部门],[学历],[专业],[培训日期],[所持证书],[身份证地址],[联系电话],[通讯地址],[备注],["
                     "照片1],[照片2],[照片3],"
                     "[照片4],[照片5],[照片6]) "
                     "values(:zt,:bh,:xm,:xb,:csrq,:sfzh,:hyzk,:jkzk,:rzrq,:bm,:xl,:zy,:pxrq,:sczs,:sfdz,"
                     ":lxdh,:txdz,:bz,:zp1,:zp2,:zp3,:zp4,:zp5,:zp6)");
const QString kUpdate = QStringLiteral(
    "update [员工信息] set "
    "[状态]=:zt,[姓名]=:xm,[性别]=:xb,[出生日期]=:csrq,[身份证号]=:sfzh,[婚姻状况]=:hyzk,"
    "[健康状况]=:jkzk,[入职日期]=:rzrq,[部门]=:bm,[学历]=:xl,[专业]=:zy,[培训日期]=:pxrq,[所持证书]=:sczs,"
    "[身份证地址]=:sfdz,[联系电话]=:lxdh,[通讯地址]=:txdz,[备注]=:bz,[照片1]=:zp1,[照片2]=:zp2,[照片3]=:zp3,"
    "[照片4]=:zp4,[照片5]=:zp5,[照片6]=:zp6 where [编号]=:bh");

void bind(Query& q, const EmployeeEntry& e)
{
    const auto t
        = [&](const char* name, const QString& v) { q.setParam(QString::fromLatin1(name), v.trimmed()); };
    t("zt", e.status);
    t("bh", e.number);
    t("xm", e.name);
    q.setParam(QStringLiteral("xb"), e.sex);
    q.setParam(QStringLiteral("csrq"), values::dateParam(e.birthDate));
    t("sfzh", e.idNumber);
    t("hyzk", e.maritalStatus);
    t("jkzk", e.health);
    q.setParam(QStringLiteral("rzrq"), values::dateParam(e.joinDate));
    t("bm", e.department);
    t("xl", e.education);
    t("zy", e.speciality);
    q.setParam(QStringLiteral("pxrq"), values::dateParam(e.trainingDate));
    t("sczs", e.certificates);
    t("sfdz", e.idAddress);
    t("lxdh", e.phone);
    t("txdz", e.address);
    t("bz", e.remarks);
    for (int i = 0; i < kPhotoPlaces; ++i)
        q.setParam(QStringLiteral("zp%1").arg(i + 1), e.photos[size_t(i)]);
}

void write(TvelmoraDMForm& dm, const QString& sql, const EmployeeEntry& e, bool noteChange)
{
    Query q(dm.mainADOC, sql);
    bind(q, e);
    q.exec();
    if (noteChange)
        dm.mainADOC.note(Subject::Employee, e.number.trimmed());
}
}

bool numberTaken(TvelmoraDMForm& dm, const QString& number)
{
    // The number column compares without regard to case, as its unique index does.
    Query q(dm.mainADOC, QStringLiteral("select count(*) from [员工信息] where [编号]=:bh collate nocase"));
    q.setParam(QStringLiteral("bh"), number.trimmed());
    q.open();
    return q.value(0, 0).toInt() > 0;
}

QString checkEntry(TvelmoraDMForm& dm, const EmployeeEntry& e, bool adding)
{
    if (e.number.trimmed().isEmpty())
        return QStringLiteral("员工编号不能为空！");
    if (e.name.trimmed().isEmpty())
        return QStringLiteral("员工姓名不能为空！");
    if (adding && numberTaken(dm, e.number))
        return QStringLiteral("重复的员工编号！");
    return {};
}

void addEmployee(TvelmoraDMForm& dm, const EmployeeEntry& e, bool noteChange)
{
    write(dm, kInsert, e, noteChange);
}

void updateEmployee(TvelmoraDMForm& dm, const EmployeeEntry& e)
{
    write(dm, kUpdate, e, true);
}

QString checkRemove(TvelmoraDMForm& dm, const QString& number)
{
    Query open(dm.mainADOC,
        QStringLiteral("select count(*) from [护工上工明细] where [护工编号]=:bh and "
                       "([状态]=:zt or coalesce([工资是否结清],'')<>:jq)"));
    open.setParam(QStringLiteral("bh"), number);
    open.setParam(QStringLiteral("zt"), placementstatus::kAtWork);
    open.setParam(QStringLiteral("jq"), placementstatus::kWagePaid);
    open.open();
    if (open.value(0, 0).toInt() > 0)
        return QStringLiteral("该员工还有未结清的上工记录，不能删除！");
    Query uncollected(dm.mainADOC,
        QStringLiteral("select count(*) from [支付工资明细] where [护工编号]=:bh and "
                       "coalesce([工资是否领取],'')<>:lq"));
    uncollected.setParam(QStringLiteral("bh"), number);
    uncollected.setParam(QStringLiteral("lq"), wagestatus::kCollected);
    uncollected.open();
    if (uncollected.value(0, 0).toInt() > 0)
        return QStringLiteral("该员工还有未领取的工资，不能删除！");
    return {};
}

void removeEmployee(TvelmoraDMForm& dm, const QString& number)
{
    Transaction t(dm.mainADOC);
    if (const QString bad = checkRemove(dm, number); !bad.isEmpty())
        throw OperationRefused(bad);
    Query q(dm.mainADOC, QStringLiteral("delete from [员工信息] where [编号]=:bh"));
    q.setParam(QStringLiteral("bh"), number);
    q.exec();
    dm.mainADOC.note(Subject::Employee, number);
    t.commit();
}

} // namespace employees
