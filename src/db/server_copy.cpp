/*
 * Moves the rows of every table between an SQLite file and a PostgreSQL server, in either
 * direction, and compares the two sides. All three public functions walk the same table list, and
 * the column order of each table fixes the order of selected values, parameters and bindings.
 * Toward the server, rows are read one by one, converted by column kind, collected into multi-row
 * inserts, and followed by a step that sets the identity. Toward the file, a server cursor feeds
 * one reused insert statement, which needs an open transaction on the server. A value that cannot
 * be converted raises a Refusal, which copyTable() turns into a DbError naming the table, row and
 * column.
 */
#include "server_copy.h"
#include "connection.h"
#include "db_error.h"
#include "money.h"
#include "schema.h"
#include "server_connection.h"
#include <QDate>
#include <QRegularExpression>
#include <QTime>
#include <cmath>
#include <memory>
#include <sqlcipher/sqlite3.h>

namespace servercopy {
namespace {

using K = schema::Kind;

// Lets a Stmt finalize its statement on every way out of a scope, including the exceptions thrown
// in the middle of a table.
struct Finalize {
    void operator()(sqlite3_stmt* st) const { sqlite3_finalize(st); }
};
using Stmt = std::unique_ptr<sqlite3_stmt, Finalize>;

// Embedded quotes are doubled, so a"b becomes "a""b". Quoting also keeps PostgreSQL from folding
// the name to lower case.
QString quoted(const QString& name)
{
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\""))
        + QLatin1Char('"');
}

// SQLite's bracket form has no escape for a closing bracket, so a name passed here must not
// contain one.
QString bracketed(const QString& name)
{
    return QLatin1Char('[') + name + QLatin1Char(']');
}

// Every table of the format with the version table, whose columns schema::tables() does not list.
const QList<schema::Table>& allTables()
{
    // Built once, on first use. The version table comes last and is given no unique keys.
    static const QList<schema::Table> l = [] {
        QList<schema::Table> out = schema::tables();
        out.append({ schema::versionTable(),
            { { QStringLiteral("版本"), K::Integer }, { QStringLiteral("创建时间"), K::DateTime } }, {} });
        return out;
    }();
    return l;
}

// Returns the first record number column, or a null string for a table without one; callers test
// isEmpty() to skip their numbering work.
QString recordNumberColumn(const schema::Table& t)
{
    for (const auto& c : t.columns)
        if (c.kind == K::RecordNumber)
            return c.name;
    return {};
}

// The names keep the order of t.columns. convert(), bind() and insertRows() address values by that
// position alone, so both sides must build their lists here.
QString columnList(const schema::Table& t, QString (*quote)(const QString&))
{
    QStringList cols;
    for (const auto& c : t.columns)
        cols.append(quote(c.name));
    return cols.join(QStringLiteral(", "));
}

// Why a value cannot be stored on the server; thrown by convert() and named with its row.
struct Refusal {
    QString why;
};

// The text is fetched before its length because sqlite3_column_text() may convert the value, and
// the byte count must be that of the UTF-8 form. Invalid UTF-8 decodes to replacement characters,
// which encode to different bytes, so the round trip exposes it. PostgreSQL text cannot hold a
// zero character, hence the second refusal.
QString rawText(sqlite3_stmt* st, int col)
{
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
    const int n = sqlite3_column_bytes(st, col);
    const QByteArray raw(bytes ? bytes : "", n);
    const QString s = QString::fromUtf8(raw);
    if (s.toUtf8() != raw)
        throw Refusal { QStringLiteral("不是有效的 UTF-8 文字") };
    if (s.contains(QChar(0)))
        throw Refusal { QStringLiteral("文字里有空字符（\\0），数据库服务器不能保存") };
    return s;
}

bool blank(const QString& s)
{
    return s.trimmed().isEmpty();
}

// One value of the file as the server's column of that kind reads it. The file's column affinity
// lets any value into any column; what the program itself would not read as the column's kind stops
// the move rather than being guessed at.
QVariant convert(sqlite3_stmt* st, int col, K kind)
{
    // The type must be read before any text access: SQLite leaves it undefined once
    // sqlite3_column_text() has converted the value.
    const int type = sqlite3_column_type(st, col);
    if (type == SQLITE_NULL)
        return {};
    if (type == SQLITE_BLOB)
        throw Refusal { QStringLiteral("是二进制数据，不是文字或数字") };
    switch (kind) {
    case K::Text:
    // Blank text stays text here, while the other kinds, record numbers apart, turn it into null.
    // A number stored in a text column arrives as its decimal text.
    case K::Memo:
        return rawText(st, col);
    case K::Integer:
    case K::YesNo:
    case K::RecordNumber: {
        if (type == SQLITE_INTEGER)
            return QVariant(qlonglong(sqlite3_column_int64(st, col)));
        // A whole float such as 12.0 becomes 12, while 12.5 is refused. The bound of 9.0e15 lies
        // below 2^53 (about 9.007e15), where a double still holds every integer exactly, so the
        // cast loses nothing.
        if (type == SQLITE_FLOAT) {
            const double d = sqlite3_column_double(st, col);
            if (d == std::floor(d) && std::fabs(d) < 9.0e15)
                return QVariant(qlonglong(d));
            throw Refusal { QStringLiteral("%1 不是整数").arg(d, 0, 'g', 17) };
        }
        const QString s = rawText(st, col);
        // A blank record number is not turned into null; it goes on to the parse below and is
        // refused, because a row cannot lose its number.
        if (blank(s) && kind != K::RecordNumber)
            return {};
        bool ok = false;
        const qlonglong v = s.trimmed().toLongLong(&ok);
        if (!ok)
            throw Refusal { QStringLiteral("“%1”不是整数").arg(s) };
        return QVariant(v);
    }
    case K::Number: {
        if (type == SQLITE_INTEGER || type == SQLITE_FLOAT)
            return QVariant(sqlite3_column_double(st, col));
        const QString s = rawText(st, col);
        if (blank(s))
            return {};
        bool ok = false;
        const double v = s.trimmed().toDouble(&ok);
        if (!ok)
            throw Refusal { QStringLiteral("“%1”不是数字").arg(s) };
        return QVariant(v);
    }
    // The amount travels as decimal text, so the server parses it as an exact numeric instead of
    // receiving a binary double.
    case K::Money: {
        std::optional<Money> m;
        if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) {
            m = Money::fromYuan(sqlite3_column_double(st, col));
            if (!m)
                throw Refusal { QStringLiteral("金额 %1 超出了 numeric(14,2) 能存的范围")
                                    .arg(sqlite3_column_double(st, col), 0, 'g', 17) };
        } else {
            const QString s = rawText(st, col);
            if (blank(s))
                return {};
            m = Money::fromText(s);
            if (!m)
                throw Refusal { QStringLiteral("“%1”不是金额").arg(s) };
        }
        return QVariant(m->text());
    }
    case K::Date: {
        // The program writes "yyyy-MM-dd"; a time of day other than midnight would be lost.
        static const QRegularExpression form(QStringLiteral("^(\\d{4}-\\d{2}-\\d{2})(?: 00:00:00)?$"));
        const QString s = rawText(st, col);
        if (blank(s))
            return {};
        const auto m = form.match(s.trimmed());
        // The pattern checks only the shape; QDate checks that the day exists. "2023-02-30" passes
        // the first and is refused by the second, and "2024-03-05 00:00:00" is sent as
        // "2024-03-05".
        if (!m.hasMatch() || !QDate::fromString(m.captured(1), QStringLiteral("yyyy-MM-dd")).isValid())
            throw Refusal { QStringLiteral("“%1”不是日期（yyyy-MM-dd）").arg(s) };
        return QVariant(m.captured(1));
    }
    case K::DateTime: {
        // Date and time read apart, so a moment in a daylight-saving gap of this computer stays valid.
        static const QRegularExpression form(
            QStringLiteral("^(\\d{4}-\\d{2}-\\d{2})(?: (\\d{2}:\\d{2}:\\d{2}))?$"));
        const QString s = rawText(st, col);
        if (blank(s))
            return {};
        const auto m = form.match(s.trimmed());
        // A value with only a date gets midnight: "2024-03-05" becomes "2024-03-05 00:00:00".
        // QTime then rejects times that fit the pattern but do not exist, such as 25:00:00.
        const QString time = m.hasMatch() && m.hasCaptured(2) ? m.captured(2) : QStringLiteral("00:00:00");
        if (!m.hasMatch() || !QDate::fromString(m.captured(1), QStringLiteral("yyyy-MM-dd")).isValid()
            || !QTime::fromString(time, QStringLiteral("HH:mm:ss")).isValid())
            throw Refusal { QStringLiteral("“%1”不是时间（yyyy-MM-dd HH:mm:ss）").arg(s) };
        return QVariant(m.captured(1) + QLatin1Char(' ') + time);
    }
    }
    return {};
}

// Names a row of the file in a message: its place and, when it has one, its record number or key.
QString rowName(const schema::Table& t, qint64 place, sqlite3_stmt* st)
{
    // The record number is preferred, then the first unique key. With neither, no column matches
    // in the loop and the message gives the place alone, which counts rows in rowid order and is
    // not the rowid.
    QString key = recordNumberColumn(t);
    if (key.isEmpty() && !t.uniqueKeys.isEmpty())
        key = t.uniqueKeys.first();
    for (int i = 0; i < t.columns.size(); ++i)
        if (!key.isEmpty() && t.columns[i].name == key)
            return QStringLiteral("第 %1 行（%2 %3）")
                .arg(place)
                .arg(key, QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i))));
    return QStringLiteral("第 %1 行").arg(place);
}

// Rows per insert statement: a few hundred, within the server's limit of parameters.
int rowsPerInsert(const schema::Table& t)
{
    // With 20 columns 30000 / 20 = 1500 is capped at 500 rows; with 100 columns the result is 300.
    // The lower bound of 1 keeps the batch size from reaching zero.
    return int(qBound(qsizetype(1), 30000 / qMax(qsizetype(1), t.columns.size()), qsizetype(500)));
}

// Expects whole rows laid end to end in values, and firstPlace as the place of the first of them.
// Two rows of three columns give ($1,$2,$3),($4,$5,$6), the numbering running on across rows.
void insertRows(
    ServerConnection& server, const schema::Table& t, const QVariantList& values, qint64 firstPlace)
{
    const int cols = int(t.columns.size());
    const int rows = int(values.size()) / cols;
    QStringList tuples;
    int n = 0;
    for (int r = 0; r < rows; ++r) {
        QStringList ps;
        for (int c = 0; c < cols; ++c)
            ps.append(QStringLiteral("$%1").arg(++n));
        tuples.append(QLatin1Char('(') + ps.join(QLatin1Char(',')) + QLatin1Char(')'));
    }
    try {
        server.execNative(QStringLiteral("insert into %1 (%2) values %3")
                              .arg(quoted(t.name), columnList(t, quoted), tuples.join(QLatin1Char(','))),
            values);
    } catch (const ServerError& e) {
        // A lost connection says nothing about the data, so it passes through unchanged. Other
        // errors are reported with the range of the batch: 500 rows starting at 501 are named as
        // 501 to 1000.
        if (e.kind() == ServerError::Kind::ConnectionLost)
            throw;
        throw DbError(QStringLiteral("表 %1 第 %2 至 %3 行不能存入数据库服务器：%4")
                          .arg(t.name)
                          .arg(firstPlace)
                          .arg(firstPlace + rows - 1)
                          .arg(e.serverText()),
            e.statement());
    }
}

void copyTable(Connection& file, ServerConnection& server, const schema::Table& t)
{
    // The rowid order makes the places in error messages repeatable from one run to the next.
    Stmt st(file.prepare(
        QStringLiteral("select %1 from %2 order by rowid").arg(columnList(t, bracketed), bracketed(t.name))));
    const int perInsert = rowsPerInsert(t);
    QVariantList batch;
    qint64 place = 0, batchFirst = 1;
    int rc;
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
        ++place;
        for (int c = 0; c < t.columns.size(); ++c) {
            try {
                batch.append(convert(st.get(), c, t.columns[c].kind));
            } catch (const Refusal& r) {
                throw DbError(QStringLiteral("表 %1 %2 的列 %3 不能迁移：%4")
                                  .arg(t.name, rowName(t, place, st.get()), t.columns[c].name, r.why));
            }
        }
        // The batch counts values, not rows, so the limit is multiplied by the column count. The
        // test comes after a row is complete, so an insert never receives part of one.
        if (batch.size() >= perInsert * t.columns.size()) {
            insertRows(server, t, batch, batchFirst);
            batch.clear();
            batchFirst = place + 1;
        }
    }
    // The loop also ends when a read fails; without this test a table cut short would pass for a
    // finished one.
    if (rc != SQLITE_DONE)
        throw DbError(file.lastError());
    // Sends the rows left over from the last full batch. An empty table reaches this point with
    // nothing to insert.
    if (!batch.isEmpty())
        insertRows(server, t, batch, batchFirst);
}

// A null param means that the statement has no placeholder; an empty but non-null one would still
// be bound. The result is 0 without a row and also for SQL NULL, which is what max() gives on an
// empty table.
qint64 fileScalar(Connection& file, const QString& sql, const QString& param = {})
{
    Stmt st(file.prepare(sql));
    if (!param.isNull()) {
        const QByteArray p = param.toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because p is gone before
        // the statement is stepped.
        sqlite3_bind_text(st.get(), 1, p.constData(), int(p.size()), SQLITE_TRANSIENT);
    }
    if (sqlite3_step(st.get()) != SQLITE_ROW)
        return 0;
    return sqlite3_column_int64(st.get(), 0);
}

// SQLite creates sqlite_sequence only once a table with autoincrement exists, and a query naming a
// missing table cannot be prepared, so its presence is looked up first.
bool hasSequenceTable(Connection& file)
{
    return fileScalar(file,
               QStringLiteral(
                   "select count(*) from sqlite_master where type='table' and name='sqlite_sequence'"))
        > 0;
}

// The identity starts after the last number the file gave out, which may have been deleted since.
void moveIdentity(Connection& file, ServerConnection& server, const schema::Table& t, bool sequences)
{
    const QString col = recordNumberColumn(t);
    if (col.isEmpty())
        return;
    qint64 last
        = fileScalar(file, QStringLiteral("select max(%1) from %2").arg(bracketed(col), bracketed(t.name)));
    // If the highest row is 40 but the sequence table says 57, 57 wins and the server's next
    // number is 58, so the number of a deleted row is not given out again.
    if (sequences)
        last = qMax(last,
            fileScalar(file, QStringLiteral("select max(seq) from sqlite_sequence where name=?"), t.name));
    // setval() rejects 0 on a sequence starting at 1, so a table that never had a row keeps its
    // fresh identity. pg_get_serial_sequence() parses its first argument as an identifier, hence
    // the quotes, but takes the column name literally.
    if (last > 0)
        server.execNative(QStringLiteral("select setval(pg_get_serial_sequence($1, $2), $3)"),
            { quoted(t.name), col, qlonglong(last) });
}

// Positions count from 1. Values other than null, 64-bit integers and doubles go in as text, from
// which SQLite's column affinity may still make a number.
void bind(sqlite3_stmt* st, int i, const QVariant& v)
{
    if (v.isNull()) {
        sqlite3_bind_null(st, i);
    } else if (v.typeId() == QMetaType::LongLong) {
        sqlite3_bind_int64(st, i, v.toLongLong());
    } else if (v.typeId() == QMetaType::Double) {
        sqlite3_bind_double(st, i, v.toDouble());
    } else {
        const QByteArray b = v.toString().toUtf8();
        sqlite3_bind_text(st, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
    }
}

void copyTableToFile(ServerConnection& server, Connection& file, const schema::Table& t)
{
    const QString key = recordNumberColumn(t);
    // The cursor keeps a large table from being loaded at once. It lives only inside the server's
    // transaction, and its fixed name means it must be closed before the next table declares it
    // again.
    server.execScript(QStringLiteral("declare dispatch_copy no scroll cursor for select %1 from %2%3")
                          .arg(columnList(t, quoted), quoted(t.name),
                              key.isEmpty() ? QString() : QStringLiteral(" order by ") + quoted(key)));
    QStringList ps;
    for (int c = 0; c < t.columns.size(); ++c)
        ps.append(QStringLiteral("?"));
    Stmt ins(file.prepare(QStringLiteral("insert into %1 (%2) values(%3)")
                              .arg(bracketed(t.name), columnList(t, bracketed), ps.join(QLatin1Char(',')))));
    for (;;) {
        const auto rows = server.execNative(QStringLiteral("fetch 2000 from dispatch_copy"));
        for (const auto& row : rows.rows) {
            for (int c = 0; c < row.size(); ++c)
                bind(ins.get(), c + 1, row[c]);
            if (sqlite3_step(ins.get()) != SQLITE_DONE)
                throw DbError(QStringLiteral("表 %1 的行不能写入文件：%2").arg(t.name, file.lastError()));
            // SQLite refuses new bindings on a stepped statement until it is reset, and a reset
            // alone keeps the old values, so both calls precede the next row.
            sqlite3_reset(ins.get());
            sqlite3_clear_bindings(ins.get());
        }
        // A short block marks the end. A table of exactly 4000 rows takes a third fetch, which
        // returns nothing and stops the loop.
        if (rows.size() < 2000)
            break;
    }
    server.execScript(QStringLiteral("close dispatch_copy"));
    if (key.isEmpty())
        return;
    // The file's numbering goes on after the server's last number, not after its highest row.
    const auto seq
        = server.execNative(QStringLiteral("select pg_get_serial_sequence($1, $2)"), { quoted(t.name), key });
    // The server returns null when the column owns no sequence. Otherwise the name comes back
    // already quoted where needed, so it goes into the next query as it is.
    const QString name = seq.rows.value(0).value(0).toString();
    if (name.isEmpty())
        return;
    const auto last = server.execNative(QStringLiteral("select last_value, is_called from %1").arg(name));
    // While is_called is false, last_value is the number still to be given out, so there is
    // nothing to carry over.
    if (last.rows.value(0).value(1).toLongLong() != 1)
        return;
    // The two-argument max() never lowers the stored number: 40 after copying becomes 57 if the
    // server had reached 57.
    Stmt up(file.prepare(QStringLiteral("update sqlite_sequence set seq=max(seq, ?) where name=?")));
    bind(up.get(), 1, last.rows[0][0]);
    bind(up.get(), 2, t.name);
    sqlite3_step(up.get());
    // SQLite adds a table's entry at its first insert, so a table copied without rows may have
    // none to update and gets one here.
    if (file.changes() == 0) {
        Stmt add(file.prepare(QStringLiteral("insert into sqlite_sequence (name, seq) values(?, ?)")));
        bind(add.get(), 1, t.name);
        bind(add.get(), 2, last.rows[0][0]);
        if (sqlite3_step(add.get()) != SQLITE_DONE)
            throw DbError(file.lastError());
    }
}

QString fenText(qint64 fen)
{
    return Money::fromFen(fen).text();
}

// Columns the terminal shows two cells wide (the Chinese names and words).
int displayWidth(const QString& s)
{
    // "行数" counts as 4 cells and "ab" as 2; printed() pads by this figure because QString's length
    // would misalign the Chinese cells.
    int w = 0;
    for (const QChar c : s)
        w += c.unicode() >= 0x2e80 ? 2 : 1;
    return w;
}

} // namespace

// A check without lines compared nothing and therefore does not count as agreement.
bool Check::same() const
{
    for (const auto& l : lines)
        if (!l.same)
            return false;
    return !lines.isEmpty();
}

QString Check::printed() const
{
    QList<QStringList> rows { { QStringLiteral("表"), QStringLiteral("项目"), QStringLiteral("文件"),
        QStringLiteral("服务器"), QStringLiteral("核对") } };
    for (const auto& l : lines)
        rows.append(
            { l.table, l.item, l.file, l.server, l.same ? QStringLiteral("相同") : QStringLiteral("不同") });
    // The header row is measured with the others, so a column is at least as wide as its title.
    // Every row must have five cells.
    QVector<int> widths(5, 0);
    for (const auto& r : rows)
        for (int c = 0; c < 5; ++c)
            widths[c] = qMax(widths[c], displayWidth(r[c]));
    QString out;
    for (const auto& r : rows) {
        QString line;
        for (int c = 0; c < 5; ++c) {
            const QString pad(widths[c] - displayWidth(r[c]), QLatin1Char(' '));
            // Numbers to the right, names to the left.
            line += (c == 2 || c == 3) ? pad + r[c] : r[c] + pad;
            if (c < 4)
                line += QStringLiteral("  ");
        }
        // Padding the last column leaves blanks at the end of a line, which are cut off again.
        while (line.endsWith(QLatin1Char(' ')))
            line.chop(1);
        out += line + QLatin1Char('\n');
    }
    return out;
}

void fileToServer(Connection& file, ServerConnection& server)
{
    // The version row create() wrote gives way to the file's own.
    server.execNative(QStringLiteral("delete from %1").arg(quoted(schema::versionTable())));
    const bool sequences = hasSequenceTable(file);
    for (const auto& t : allTables()) {
        copyTable(file, server, t);
        // Inserting explicit record numbers does not advance a PostgreSQL sequence, so each
        // identity has to be set separately.
        moveIdentity(file, server, t, sequences);
    }
}

void serverToFile(ServerConnection& server, Connection& file)
{
    Transaction tx(file);
    file.execScript(QStringLiteral("delete from %1").arg(bracketed(schema::versionTable())));
    for (const auto& t : allTables())
        copyTableToFile(server, file, t);
    tx.commit();
    // Reached only after the commit; a table that throws leaves both the commit and this call
    // undone.
    file.dataReplaced();
}

Check compare(Connection& file, ServerConnection& server)
{
    Check check;
    for (const auto& t : allTables()) {
        // The three lists grow together, so index i means the same figure in both selects and in
        // the printed item; index 0 is the row count.
        QStringList onFile { QStringLiteral("count(*)") }, onServer { QStringLiteral("count(*)") };
        QStringList items { QStringLiteral("行数") };
        for (const auto& c : t.columns)
            if (c.kind == K::Money) {
                // Each amount is rounded to whole fen before summing, so floating-point error
                // cannot build up: 0.1 and 0.2 add up as 10 + 20 = 30. The server's numeric sum is
                // exact and is scaled only once.
                onFile.append(QStringLiteral("coalesce(sum(cast(round(%1*100) as integer)), 0)")
                                  .arg(bracketed(c.name)));
                onServer.append(
                    QStringLiteral("cast(coalesce(sum(%1), 0)*100 as bigint)").arg(quoted(c.name)));
                items.append(c.name);
            }
        Stmt st(file.prepare(
            QStringLiteral("select %1 from %2").arg(onFile.join(QStringLiteral(", ")), bracketed(t.name))));
        // An aggregate without group by gives one row even for an empty table, so any other result
        // is an error.
        if (sqlite3_step(st.get()) != SQLITE_ROW)
            throw DbError(file.lastError());
        const auto r = server.execNative(
            QStringLiteral("select %1 from %2").arg(onServer.join(QStringLiteral(", ")), quoted(t.name)));
        for (int i = 0; i < items.size(); ++i) {
            const qint64 f = sqlite3_column_int64(st.get(), i);
            const qint64 s = r.rows.value(0).value(i).toLongLong();
            check.lines.append({ t.name, items[i], i == 0 ? QString::number(f) : fenText(f),
                i == 0 ? QString::number(s) : fenText(s), f == s });
        }
    }
    return check;
}

} // namespace servercopy
