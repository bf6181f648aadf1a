/*
 * Lists operators for signing in, checks a typed password and converts plain stored passwords to
 * hashes. operatorNames() and check() share the query ADOQ_change, so neither may rely on what it
 * held before. hashPlainPasswords() works on queries of its own inside one transaction.
 */
#include "sign_in.h"
#include "db/data_module.h"
#include "db/work_query.h"
#include "passwords.h"

namespace signin {

QStringList operatorNames(TvelmoraDMForm& dm)
{
    return firstColumnOf(dm.ADOQ_change, QStringLiteral("select [操作人员] from [操作人员] order by [编号]"));
}

Result check(TvelmoraDMForm& dm, const QString& name, const QString& typed)
{
    Query& q = dm.ADOQ_change;
    q.close();
    q.setSql(QStringLiteral("select * from [操作人员] where [操作人员]=:czry"));
    q.setParam(QStringLiteral("czry"), name);
    q.open();
    // An empty name is refused even if a row matches it.
    if (q.isEmpty() || name.isEmpty()) {
        q.close();
        return Result::NoSuchOperator;
    }
    // The password is copied out first, so the shared query is closed again before the slow hash
    // check.
    const QString stored = q.text(QStringLiteral("操作密码"));
    q.close();
    return passwords::verify(stored, typed) ? Result::Ok : Result::WrongPassword;
}

int hashPlainPasswords(TvelmoraDMForm& dm)
{
    Connection& c = dm.mainADOC;
    Transaction tx(c);
    Query all(c, QStringLiteral("select [编号],[操作密码] from [操作人员] order by [编号]"));
    all.open();
    Query update(c, QStringLiteral("update [操作人员] set [操作密码]=:czmm where [编号]=:bh"));
    int converted = 0;
    for (int r = 0; r < all.recordCount(); ++r) {
        // Column 0 is 编号 and column 1 is 操作密码, in the order of the select.
        const QString stored = all.value(r, 1).toString();
        if (!passwords::needsRehash(stored))
            continue;
        // Stored as the password windows store it: without leading and trailing blanks.
        update.setParam(QStringLiteral("czmm"), passwords::hash(stored.trimmed()));
        update.setParam(QStringLiteral("bh"), all.value(r, 0));
        update.exec();
        ++converted;
    }
    all.close();
    tx.commit();
    return converted;
}

} // namespace signin
