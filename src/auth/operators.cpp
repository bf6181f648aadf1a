/*
 * Reads and writes operators, their permission rows and the organisation profile for the dialogs.
 * Input is checked first and a refusal comes back as an enum value or false, while the dialogs
 * catch database failures as DbError. Adding, removing and saving the profile group their
 * statements in a transaction on the main connection. Several functions borrow query objects that
 * belong to the data module, so they close them after reading.
 */
#include "operators.h"
#include "db/data_module.h"
#include "db/work_query.h"
#include "passwords.h"
#include "permissions.h"
#include <optional>

namespace operators {
namespace {

// Uses a new query for each statement, on the connection passed in, so the statement belongs to
// the transaction the caller has begun there.
void run(Connection& c, const QString& sql, const QVariantMap& params)
{
    Query q(c, sql);
    for (auto it = params.begin(); it != params.end(); ++it)
        q.setParam(it.key(), it.value());
    q.exec();
}

// The stored password of an operator; nothing when there is no such operator.
std::optional<QString> storedPassword(TvelmoraDMForm& dm, const QString& name)
{
    Query& q = dm.ADOQ_change;
    q.close();
    q.setSql(QStringLiteral("select * from [操作人员] where [操作人员]=:czry"));
    q.setParam(QStringLiteral("czry"), name);
    q.open();
    // The optional keeps a missing operator apart from one whose stored password is empty.
    std::optional<QString> stored;
    if (!q.isEmpty())
        stored = q.text(QStringLiteral("操作密码"));
    q.close();
    return stored;
}

} // namespace

// The input checks run before the database is asked, so the name lookup happens only for complete
// input. Both passwords are trimmed before comparing: "abc " and "abc" agree.
AddRefusal checkNew(TvelmoraDMForm& dm, const QString& name, const QString& password, const QString& confirm)
{
    const QString n = name.trimmed();
    const QString p = password.trimmed();
    if (n.isEmpty())
        return AddRefusal::EmptyName;
    if (p.isEmpty())
        return AddRefusal::EmptyPassword;
    if (p != confirm.trimmed())
        return AddRefusal::PasswordsDiffer;
    // Only the parameter is bound here; the query must already hold its SQL with a czry parameter.
    Query& same = dm.ADOQ_findsamery;
    same.close();
    same.setParam(QStringLiteral("czry"), n);
    same.open();
    const bool taken = !same.isEmpty();
    same.close();
    return taken ? AddRefusal::NameTaken : AddRefusal::None;
}

// Expects input that checkNew() has accepted, and trims in the same way, so the name stored is the
// name that was checked.
void add(TvelmoraDMForm& dm, const QString& name, const QString& password)
{
    const QString n = name.trimmed();
    const QString hashed = passwords::hash(password.trimmed());
    Query& catalogue = dm.ADODS_gzqx;
    catalogue.close();
    catalogue.open();
    // The catalogue is copied to memory and closed before the transaction starts. With 30
    // functions, the transaction then inserts one operator row and 30 permission rows, each with
    // permission 0.
    QList<QPair<QString, QString>> functions;
    for (int r = 0; r < catalogue.recordCount(); ++r)
        functions.append({ catalogue.value(r, QStringLiteral("系统功能类别")).toString(),
            catalogue.value(r, QStringLiteral("系统功能名称")).toString() });
    catalogue.close();

    Connection& c = dm.mainADOC;
    Transaction t(c);
    run(c, QStringLiteral("insert into [操作人员] ([操作人员],[操作密码]) values(:zyxm,:czmm)"),
        { { QStringLiteral("zyxm"), n }, { QStringLiteral("czmm"), hashed } });
    for (const auto& f : functions)
        run(c,
            QStringLiteral(
                "insert into [工作人员操作权限] ([操作人员],[系统功能类别],[系统功能名称],[操作权限]) "
                "values(:czry,:gnlb,:gnmc,:czqx)"),
            { { QStringLiteral("czry"), n }, { QStringLiteral("gnlb"), f.first },
                { QStringLiteral("gnmc"), f.second }, { QStringLiteral("czqx"), 0 } });
    c.note(Subject::Operator, n);
    t.commit();
}

bool remove(TvelmoraDMForm& dm, const QString& name)
{
    // Ignoring case means that another spelling of the super user's name is refused as well,
    // before anything is deleted.
    if (name.compare(superUserName(), Qt::CaseInsensitive) == 0)
        return false;
    Connection& c = dm.mainADOC;
    Transaction t(c);
    // Permission rows go before the operator row they refer to, and both deletions share one
    // commit.
    run(c, QStringLiteral("delete from [工作人员操作权限] where [操作人员]=:czry"),
        { { QStringLiteral("czry"), name } });
    run(c, QStringLiteral("delete from [操作人员] where [操作人员]=:czry"),
        { { QStringLiteral("czry"), name } });
    c.note(Subject::Operator, name);
    t.commit();
    return true;
}

PasswordRefusal changePassword(TvelmoraDMForm& dm, const QString& name, const QString& oldTyped,
    const QString& newPassword, const QString& confirm)
{
    // An unknown operator and a wrong old password give the same result. This check comes first,
    // so problems with the new password are reported only to someone who knew the old one.
    const auto stored = storedPassword(dm, name);
    if (!stored || !passwords::verify(*stored, oldTyped))
        return PasswordRefusal::WrongOld;
    const QString p = newPassword.trimmed();
    if (p.isEmpty())
        return PasswordRefusal::EmptyNew;
    if (p != confirm.trimmed())
        return PasswordRefusal::Differ;
    // This is the query storedPassword() has just used and closed, so it can take new SQL here.
    Query& q = dm.ADOQ_change;
    q.setSql(QStringLiteral("update [操作人员] set [操作密码]=:czmm where [操作人员]=:czry"));
    q.setParam(QStringLiteral("czmm"), passwords::hash(p));
    q.setParam(QStringLiteral("czry"), name);
    q.exec();
    return PasswordRefusal::None;
}

Profile readProfile(TvelmoraDMForm& dm)
{
    Query& q = reopenWith(dm.ADODS_list, QStringLiteral("select * from [用户信息]"));
    // Without a stored row the profile is returned with all its fields empty.
    Profile p;
    if (!q.isEmpty()) {
        p.name = q.text(QStringLiteral("用户名称"));
        p.phone = q.text(QStringLiteral("联系电话"));
        p.email = q.text(QStringLiteral("电子邮箱"));
        p.website = q.text(QStringLiteral("公司网址"));
        p.address = q.text(QStringLiteral("联系地址"));
    }
    q.close();
    return p;
}

bool saveProfile(TvelmoraDMForm& dm, const Profile& profile)
{
    const QVariantMap values {
        { QStringLiteral("yhmc"), profile.name.trimmed() },
        { QStringLiteral("lxdh"), profile.phone.trimmed() },
        { QStringLiteral("dzyx"), profile.email.trimmed() },
        { QStringLiteral("gswz"), profile.website.trimmed() },
        { QStringLiteral("lxdz"), profile.address.trimmed() },
    };
    // Tested after trimming, so a name made of spaces is refused too, before a transaction begins.
    if (values.value(QStringLiteral("yhmc")).toString().isEmpty())
        return false;
    Connection& c = dm.mainADOC;
    Transaction t(c);
    Query q(c,
        QStringLiteral(
            "update [用户信息] set "
            "[用户名称]=:yhmc,[联系电话]=:lxdh,[电子邮箱]=:dzyx,[公司网址]=:gswz,[联系地址]=:lxdz"));
    for (auto it = values.begin(); it != values.end(); ++it)
        q.setParam(it.key(), it.value());
    // The update has no where clause, so a count of 0 means the table is empty, and the same five
    // values are inserted instead. With the usual single row the count is 1 and the insert is
    // skipped.
    if (q.exec() == 0)
        run(c,
            QStringLiteral("insert into [用户信息] ([用户名称],[联系电话],[电子邮箱],[公司网址],[联系地址]) "
                           "values(:yhmc,:lxdh,:dzyx,:gswz,:lxdz)"),
            values);
    t.commit();
    return true;
}

} // namespace operators
