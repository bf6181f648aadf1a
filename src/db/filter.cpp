#include "filter.h"
#include "values.h"
#include <QVariant>
#include <sqlcipher/sqlite3.h>

bool conditionHolds(const FilterCondition& c, bool isNull, const QString& cell)
{
    switch (c.op) {
    case FilterCondition::Contains:
        return cell.contains(c.value, Qt::CaseInsensitive);
    case FilterCondition::Equals:
        return cell.compare(c.value, Qt::CaseInsensitive) == 0;
    case FilterCondition::Between:
        return !isNull && cell >= c.value && cell <= c.upper;
    case FilterCondition::Period: {
        if (isNull)
            return false;
        // Stored days begin with "yyyy-MM-dd"; anything else is read as a date first.
        const bool dayFirst = cell.size() >= 10 && cell[4] == QLatin1Char('-') && cell[7] == QLatin1Char('-');
        const QString day = dayFirst ? cell.left(10) : values::dateText(values::toDate(cell));
        if (day.isEmpty())
            return false;
        return (c.value.isEmpty() || day >= c.value) && (c.upper.isEmpty() || day <= c.upper);
    }
    }
    return false;
}

namespace {

QString valueText(sqlite3_value* v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        return QString::number(sqlite3_value_int64(v));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_value_double(v)).toString();
    case SQLITE_NULL:
        return QString();
    default: {
        const char* t = reinterpret_cast<const char*>(sqlite3_value_text(v));
        return QString::fromUtf8(t, sqlite3_value_bytes(v));
    }
    }
}

// dispatch_holds(op, cell, value, upper): the in-memory condition, for the engine to apply while it
// reads. The same code decides, so both give the same rows.
// The condition's operator and texts are the same for every row of a statement: they are made
// once and kept with the statement's arguments.
void holds(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    auto* c = static_cast<FilterCondition*>(sqlite3_get_auxdata(ctx, 2));
    if (!c || !sqlite3_get_auxdata(ctx, 0) || !sqlite3_get_auxdata(ctx, 3)) {
        c = new FilterCondition;
        c->op = FilterCondition::Op(sqlite3_value_int(argv[0]));
        c->value = valueText(argv[2]);
        c->upper = valueText(argv[3]);
        // The same object marks the other two arguments as read; only the value's entry frees it.
        sqlite3_set_auxdata(ctx, 2, c, [](void* p) { delete static_cast<FilterCondition*>(p); });
        c = static_cast<FilterCondition*>(sqlite3_get_auxdata(ctx, 2));
        if (!c) {
            sqlite3_result_error_nomem(ctx);
            return;
        }
        sqlite3_set_auxdata(ctx, 0, c, nullptr);
        sqlite3_set_auxdata(ctx, 3, c, nullptr);
    }
    const bool isNull = sqlite3_value_type(argv[1]) == SQLITE_NULL;
    sqlite3_result_int(ctx, conditionHolds(*c, isNull, valueText(argv[1])) ? 1 : 0);
}

} // namespace

void registerFilterFunction(sqlite3* db)
{
    sqlite3_create_function_v2(db, "dispatch_holds", 4, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, &holds,
        nullptr, nullptr, nullptr);
}
