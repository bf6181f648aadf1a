#pragma once
// The agency the benchmarks measure, generated once per size: into a database given, or into a file of
// its own in a temporary directory removed at exit.
#include "datagen/datagen.h"
#include "db/connection.h"
#include "db/schema.h"
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <map>
#include <memory>

namespace benchfile {

inline const QByteArray key = "bench";

// A twentieth as many employees as customers (at least 300), four years ending 2025-06-30 17:00, seed 42.
inline datagen::Options agency(int customers)
{
    datagen::Options o;
    o.customers = customers;
    o.employees = qMax(300, customers / 20);
    o.years = 4;
    o.seed = 42;
    o.end = QDateTime(QDate(2025, 6, 30), QTime(17, 0));
    return o;
}

// Generates the agency into `c` and says on stderr how long it took.
inline void generate(Connection& c, int customers)
{
    QElapsedTimer t;
    t.start();
    datagen::generate(c, agency(customers));
    std::fprintf(stderr, "generated %d customers in %.1f s\n", customers, double(t.elapsed()) / 1000.0);
}

struct Generated {
    std::unique_ptr<QTemporaryDir> dir;
    QString path;
};

// One database file per size, generated the first time a benchmark needs it, opened with `key`.
inline const Generated& database(int customers)
{
    static std::map<int, Generated> made;
    if (auto it = made.find(customers); it != made.end())
        return it->second;
    Generated g { std::make_unique<QTemporaryDir>(), {} };
    g.path = g.dir->filePath(QStringLiteral("dispatch.kvd"));
    Connection c;
    c.create(g.path, key);
    schema::create(c);
    generate(c, customers);
    return made.emplace(customers, std::move(g)).first->second;
}

} // namespace benchfile
