#pragma once
// The program's statements as the server reads them: the one place where the two dialects differ.
#include <QString>
#include <QStringList>

namespace serverdialect {

struct Translated {
    QString sql; // the server's text, parameters as $1, $2…
    QStringList params; // the program's parameter names in the order of $1, $2… (each name once)
};

// Translates a statement written for the embedded engine:
// - [name] → "name"; :name → $n (a name used twice is one parameter), ? → $n named "1", "2"…
// - date(x) → cast(x as date), date(x,'+N day') → (cast(x as date) + N), date('now') and date() →
//   current_date; datetime(x) → cast(x as timestamp(0)), datetime('now') → localtimestamp(0); a
//   month or year modifier adds an interval
// - total(x) → coalesce(sum(x),0); ifnull → coalesce; instr → strpos; group_concat → string_agg;
//   iif(c,a,b) → case; max/min of several values → greatest/least; round(x,n) on numeric;
//   last_insert_rowid() → lastval(); cast(x as integer) → bigint, as real → double precision
// - like → ilike (the embedded engine compares ASCII letters without case); a = b collate nocase →
//   lower(a) = lower(b); == → =
// - insert or replace → insert … on conflict (the table's key) do update; insert or ignore → … on
//   conflict do nothing
// Throws DbError for what the server cannot do (a date modifier that is not a literal).
Translated translate(const QString& sql);

} // namespace serverdialect
