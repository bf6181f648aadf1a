#pragma once
#include "db/connection.h"
#include "support/test_database.h"
#include <QFile>

// Rows and files for the maintenance tests.
namespace maintrows {

// A consultation: the simplest business row, identified by its name.
inline void addConsultation(TestData& t, const QString& name)
{
    t.exec(
        QStringLiteral("insert into [咨询接待] ([状态],[咨询日期],[姓名]) values('新增','2024-03-01',:xm)"),
        { { "xm", name } });
}

inline int consultations(TestData& t, const QString& name)
{
    return t.count(QStringLiteral("咨询接待"), QStringLiteral("[姓名]=:xm"), { { "xm", name } });
}

// Fills a few hundred kilobytes of consultations, so pages beyond the first exist.
inline void addBulk(TestData& t, int n = 3000)
{
    Transaction tr(t.db());
    for (int i = 0; i < n; ++i)
        t.exec(QStringLiteral("insert into [咨询接待] ([状态],[咨询日期],[姓名],[特殊要求]) "
                              "values('新增','2024-03-01',:xm,:tx)"),
            { { "xm", QStringLiteral("批量%1").arg(i) }, { "tx", QString(60, QChar(u'护')) } });
    tr.commit();
}

// What the connection with `key` reads from `file`: the consultations with the name, or -1 when
// the file does not open with the key or fails its integrity check.
inline int consultationsIn(const QString& file, const QByteArray& key, const QString& name)
{
    try {
        TvelmoraDMForm dm;
        dm.mainADOC.open(file, key);
        struct Probe : TestData {
            Connection& c;
            explicit Probe(Connection& c)
                : c(c)
            {
            }
            Connection& db() override { return c; }
        } p(dm.mainADOC);
        if (p.scalar(QStringLiteral("pragma integrity_check")).toString() != QLatin1String("ok"))
            return -1;
        const int n = consultations(p, name);
        dm.mainADOC.close();
        return n;
    } catch (...) {
        return -1;
    }
}

inline QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool writeAll(const QString& path, const QByteArray& data)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(data) == data.size();
}

} // namespace maintrows
