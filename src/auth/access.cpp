/*
 * Decides whether the signed-in operator may use a function, by looking up the permission row for
 * that operator and function name. The super user passes before any query runs. check() adds a
 * denial message to the answer of isAllowed().
 */
#include "access.h"
#include "db/data_module.h"
#include "permissions.h"
#include "session.h"
#include "ui/messages.h"

AccessControl::AccessControl(TvelmoraDMForm& dm, Session& session, Messages& messages)
    : m_dm(dm)
    , m_session(session)
    , m_messages(messages)
{
}

bool AccessControl::isAllowed(const QString& function)
{
    if (m_session.isSuperUser())
        return true;
    Query& q = m_dm.ADOQ_findgzqx;
    q.close();
    q.setSql(QStringLiteral(
        "select [操作权限] from [工作人员操作权限] where [操作人员]=:czry and [系统功能名称]=:gnmc"));
    q.setParam(QStringLiteral("czry"), m_session.currentOperator);
    q.setParam(QStringLiteral("gnmc"), function);
    q.open();
    // A missing row denies just like a stored 0; any other number, such as 1 or -1, allows.
    const bool allowed = !q.isEmpty() && q.field(0).toLongLong() != 0;
    q.close();
    return allowed;
}

bool AccessControl::check(const QString& function, QWidget* parent)
{
    if (isAllowed(function))
        return true;
    // A function without an entry gets a general message with its name filled in.
    const PermissionEntry* p = findPermission(function);
    m_messages.show(Messages::Error,
        p ? p->denial : QStringLiteral("对不起，您无权进行%1操作！").arg(function), {}, parent);
    return false;
}

bool AccessControl::checkSuperUser(QWidget* parent)
{
    if (m_session.isSuperUser())
        return true;
    m_messages.show(Messages::Error, QStringLiteral("对不起，只有超级用户可以进行此操作！"), {}, parent);
    return false;
}
