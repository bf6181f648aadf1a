#include "sign_in.h"
#include "db/data_module.h"
#include "passwords.h"

namespace signin {

QStringList operatorNames(TvelmoraDMForm& dm)
{
    Query& q = dm.ADOQ_change;
    q.close();
    q.setSql(QStringLiteral("select [操作人员] from [操作人员] order by [编号]"));
    q.open();
    QStringList names;
    for (int r = 0; r < q.recordCount(); ++r)
        names.append(q.value(r, 0).toString());
    q.close();
    return names;
}

Result check(TvelmoraDMForm& dm, const QString& name, const QString& typed)
{
    Query& q = dm.ADOQ_change;
    q.close();
    q.setSql(QStringLiteral("select * from [操作人员] where [操作人员]=:czry"));
    q.setParam(QStringLiteral("czry"), name);
    q.open();
    if (q.isEmpty() || name.isEmpty()) {
        q.close();
        return Result::NoSuchOperator;
    }
    const QString stored = q.text(QStringLiteral("操作密码"));
    const QString storedName = q.text(QStringLiteral("操作人员"));
    q.close();
    if (!passwords::verify(stored, typed))
        return Result::WrongPassword;
    if (passwords::needsRehash(stored)) {
        q.setSql(QStringLiteral("update [操作人员] set [操作密码]=:czmm where [操作人员]=:czry"));
        q.setParam(QStringLiteral("czmm"), passwords::hash(stored.trimmed()));
        q.setParam(QStringLiteral("czry"), storedName);
        q.exec();
    }
    return Result::Ok;
}

} // namespace signin
