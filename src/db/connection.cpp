#include "connection.h"
#include "db_error.h"
#include "filter.h"
#include "private_files.h"
#include <QFile>
#include <QFileInfo>
#include <cstring>
#include <sqlcipher/sqlite3.h>
#include <utility>

Connection::~Connection()
{
    close();
    m_key.fill('\0');
}

void Connection::openImpl(const QString& path, const QByteArray& key, int flags)
{
    close();
    sqlite3* db = nullptr;
    const QByteArray p = path.toUtf8();
    int rc = sqlite3_open_v2(p.constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        QString text = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close(db);
        throw DbError(text);
    }
    rc = sqlite3_key(db, key.constData(), int(key.size()));
    if (rc != SQLITE_OK) {
        QString text = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_close(db);
        throw DbError(text);
    }
    // The key is only checked when the first page is read.
    char* err = nullptr;
    rc = sqlite3_exec(db, "select count(*) from sqlite_master", nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        QString text = QString::fromUtf8(err ? err : sqlite3_errmsg(db));
        sqlite3_free(err);
        sqlite3_close(db);
        throw DbError(text);
    }
    // 128 MiB of decrypted pages: the customer table of 300 000 customers with its contract index
    // (about 100 MB) stays in the cache, so a scan of the list does not decrypt it again; with
    // 64 MiB each scan decrypted it all, a bigger cache gained nothing measurable.
    sqlite3_exec(db, "pragma temp_store=memory; pragma cache_size=-131072", nullptr, nullptr, nullptr);
    // Every row written is reported by table and row id, so a list reads again only what changed.
    sqlite3_update_hook(db, &Connection::rowWritten, this);
    sqlite3_set_authorizer(db, &Connection::authorize, this);
    registerFilterFunction(db);
    m_tables.clear();
    m_db = db;
    m_path = path;
    if (m_key.constData() != key.constData())
        m_key = QByteArray(key.constData(), key.size());
    m_depth = 0;
    m_notes.clear();
    m_committed.clear();
    ++m_generation;
}

void Connection::open(const QString& path, const QByteArray& key)
{
    // One thread uses the connection, so the engine's own locking is not needed.
    openImpl(path, key, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX);
}

void Connection::create(const QString& path, const QByteArray& key)
{
    if (QFileInfo::exists(path))
        throw DbError(QStringLiteral("database file already exists: %1").arg(path));
    // The engine would make the file with the umask's permissions; it is made owner-only first (its
    // journals take the same mode).
    QString why;
    if (!privatefiles::create(path, &why))
        throw DbError(QStringLiteral("cannot create %1: %2").arg(path, why));
    try {
        openImpl(path, key, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX);
    } catch (...) {
        QFile::remove(path);
        throw;
    }
}

void Connection::reopen()
{
    if (m_path.isEmpty())
        throw DbError(QStringLiteral("database is not open"));
    const QString path = m_path;
    open(path, m_key);
}

void Connection::openWithKeyOf(const Connection& other, const QString& path, bool create)
{
    const QByteArray key = other.m_key;
    if (create)
        this->create(path, key);
    else
        open(path, key);
}

void Connection::close()
{
    if (m_db) {
        dropStatements();
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        ++m_generation;
    }
    m_depth = 0;
    m_notes.clear();
    m_committed.clear();
}

namespace {
// The engine's text for its last failure; a full disk is said so in words the operator acts on.
QString failureText(sqlite3* db, const char* engineText)
{
    const QString text = QString::fromUtf8(engineText);
    if ((sqlite3_extended_errcode(db) & 0xff) == SQLITE_FULL)
        return QStringLiteral("磁盘已满，数据未能写入：%1").arg(text);
    return text;
}
}

QString Connection::lastError() const
{
    if (!m_db)
        return QStringLiteral("database is not open");
    const QString text = failureText(m_db, sqlite3_errmsg(m_db));
    // A full disk, an I/O error or no memory can make the engine roll the whole transaction back by
    // itself; what caused it is kept for the commit that will find its savepoints gone.
    if (m_depth > 0 && m_abandoned.isEmpty() && sqlite3_get_autocommit(m_db))
        m_abandoned = text;
    return text;
}

void Connection::rowWritten(void* self, int op, const char*, const char* table, qint64 rowid)
{
    auto* c = static_cast<Connection*>(self);
    TableLog& log = c->m_tables[QByteArray(table)];
    ++log.version;
    if (log.rows.isEmpty())
        log.logStart = log.version - 1;
    // The older half of a full log is forgotten: only a reader that far behind reads everything.
    if (log.rows.size() >= kLoggedRows) {
        const qsizetype dropped = log.rows.size() / 2;
        log.rows.remove(0, dropped);
        log.logStart += quint64(dropped);
    }
    log.rows.append({ rowid, op });
}

int Connection::authorize(void* self, int action, const char* a, const char*, const char*, const char*)
{
    auto* c = static_cast<Connection*>(self);
    switch (action) {
    case SQLITE_READ:
        if (c->m_readTables && a && !c->m_readTables->contains(QByteArray(a)))
            c->m_readTables->append(QByteArray(a));
        return SQLITE_OK;
    case SQLITE_DELETE:
        // A drop asks for the delete of its table's rows right after the drop itself: allowed.
        if (a && !c->m_dropping.isEmpty() && c->m_dropping == a) {
            c->m_dropping.clear();
            return SQLITE_OK;
        }
        // Deleting every row at once would not report the rows; ignoring here keeps the delete and
        // makes the engine report each row.
        return a && std::strncmp(a, "sqlite_", 7) != 0 ? SQLITE_IGNORE : SQLITE_OK;
    case SQLITE_DROP_TABLE:
        c->m_dropping = a ? QByteArray(a) : QByteArray();
        ++c->m_generation;
        return SQLITE_OK;
    case SQLITE_ALTER_TABLE:
        ++c->m_generation;
        return SQLITE_OK;
    default:
        return SQLITE_OK;
    }
}

Connection::ReadStamp Connection::readStamp() const
{
    quint64 v = 0;
    for (const TableLog& t : m_tables)
        v += t.version;
    return { m_generation, v };
}

Connection::ReadStamp Connection::readStamp(const QList<QByteArray>& tables) const
{
    quint64 v = 0;
    for (const auto& t : tables)
        v += tableVersion(t);
    return { m_generation, v };
}

quint64 Connection::tableVersion(const QByteArray& table) const
{
    const auto it = m_tables.constFind(table);
    return it == m_tables.constEnd() ? 0 : it->version;
}

std::optional<QVector<Connection::RowWrite>> Connection::rowsWrittenSince(
    const QByteArray& table, quint64 since) const
{
    const auto it = m_tables.constFind(table);
    if (it == m_tables.constEnd())
        return since == 0 ? std::optional(QVector<RowWrite>()) : std::nullopt;
    if (since == it->version)
        return QVector<RowWrite>();
    if (since < it->logStart || since > it->version)
        return std::nullopt;
    return it->rows.mid(qsizetype(since - it->logStart));
}

int Connection::changes() const
{
    return m_db ? sqlite3_changes(m_db) : 0;
}

void Connection::checkInjectedFailure(const QString& sql) const
{
    if (m_injector && m_injector(sql))
        throw DbError(QStringLiteral("injected failure"), sql);
}

void Connection::execScript(const QString& sql)
{
    if (!m_db)
        throw DbError(lastError(), sql);
    checkInjectedFailure(sql);
    char* err = nullptr;
    int rc = sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        QString text = failureText(m_db, err ? err : sqlite3_errmsg(m_db));
        sqlite3_free(err);
        if (m_depth > 0 && m_abandoned.isEmpty() && sqlite3_get_autocommit(m_db))
            m_abandoned = text;
        throw DbError(text, sql);
    }
}

sqlite3_stmt* Connection::prepare(const QString& sql, QList<QByteArray>* tables)
{
    if (!m_db)
        throw DbError(lastError(), sql);
    checkInjectedFailure(sql);
    return compile(sql, tables);
}

sqlite3_stmt* Connection::compile(const QString& sql, QList<QByteArray>* tables)
{
    sqlite3_stmt* st = nullptr;
    const QByteArray s = sql.toUtf8();
    m_readTables = tables;
    ++m_prepares;
    int rc = sqlite3_prepare_v2(m_db, s.constData(), int(s.size()), &st, nullptr);
    m_readTables = nullptr;
    if (rc != SQLITE_OK) {
        QString text = lastError();
        sqlite3_finalize(st);
        throw DbError(text, sql);
    }
    return st;
}

int Connection::beginSavepoint()
{
    int id = ++m_nextSavepoint;
    if (m_depth == 0)
        m_abandoned.clear();
    execScript(QStringLiteral("savepoint sp%1").arg(id));
    ++m_depth;
    m_notes.append(ChangeList());
    return id;
}

void Connection::releaseSavepoint(int id)
{
    if (m_db && m_depth > 0 && sqlite3_get_autocommit(m_db)) {
        // The engine has already rolled the transaction back: releasing would only say that the
        // savepoint does not exist. Report the failure that made it roll back; the guard's
        // rollback then closes the bookkeeping.
        QString why = m_abandoned;
        if (why.isEmpty())
            why = sqlite3_errcode(m_db) == SQLITE_OK ? QStringLiteral("数据库引擎已自行撤销了本次操作")
                                                     : lastError();
        throw DbError(QStringLiteral("%1\n本次操作已全部撤销，没有保存任何数据。").arg(why),
            QStringLiteral("release sp%1").arg(id));
    }
    execScript(QStringLiteral("release sp%1").arg(id));
    --m_depth;
    const ChangeList mine = m_notes.isEmpty() ? ChangeList() : m_notes.takeLast();
    ChangeList& into = m_notes.isEmpty() ? m_committed : m_notes.last();
    for (const Change& c : mine)
        if (!into.contains(c))
            into.append(c);
}

void Connection::rollbackSavepoint(int id)
{
    if (!m_db)
        return;
    // Rolling back must not be prevented by a test's failure injector.
    auto sp = QStringLiteral("rollback to sp%1; release sp%1").arg(id).toUtf8();
    sqlite3_exec(m_db, sp.constData(), nullptr, nullptr, nullptr);
    --m_depth;
    if (!m_notes.isEmpty())
        m_notes.removeLast();
}

void Connection::note(Subject subject, const QString& key)
{
    const Change c { subject, key };
    if (!m_notes.isEmpty()) {
        if (!m_notes.last().contains(c))
            m_notes.last().append(c);
        return;
    }
    if (m_observer)
        m_observer({ c });
}

void Connection::publishCommitted()
{
    if (m_depth > 0 || m_committed.isEmpty())
        return;
    const ChangeList changes = std::exchange(m_committed, {});
    if (m_observer)
        m_observer(changes);
}

Transaction::Transaction(Connection& c)
    : m_conn(c)
    , m_id(c.beginSavepoint())
{
}

Transaction::~Transaction()
{
    if (!m_done)
        rollback();
}

void Transaction::commit()
{
    if (m_done)
        return;
    m_conn.releaseSavepoint(m_id);
    m_done = true;
    // Only now, with the data stored, do the subscribers hear of it.
    m_conn.publishCommitted();
}

void Transaction::rollback()
{
    if (m_done)
        return;
    m_conn.rollbackSavepoint(m_id);
    m_done = true;
}
