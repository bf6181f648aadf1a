/*
 * Talks to a PostgreSQL server through libpq, turning its replies into Qt values and its failures
 * into ServerError. A connection has to be opened before statements run. Those with named
 * parameters are translated, their values put in positional order, and then take the same path as
 * native ones; scripts go to the server directly. Transactions nest through one depth counter,
 * which decides between a real begin or commit and a savepoint, and which drops to zero when the
 * connection is closed or found lost.
 */
#include "server_connection.h"
#include "deployment.h"
#include "server_dialect.h"
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <libpq-fe.h>
#include <memory>

namespace {

// Type numbers of the built-in types (pg_type.oid), fixed since the first releases.
enum : Oid {
    kBool = 16,
    kBytea = 17,
    kInt8 = 20,
    kInt2 = 21,
    kInt4 = 23,
    kOid = 26,
    kFloat4 = 700,
    kFloat8 = 701,
    kNumeric = 1700,
};

// Frees the result on every way out, including when fail() throws while run() or execScript()
// still holds it.
struct ResultFree {
    void operator()(PGresult* r) const { PQclear(r); }
};
using Result = std::unique_ptr<PGresult, ResultFree>;

// libpq returns null for an error field the result lacks, which becomes an empty string here;
// trimming removes the newline that ends its messages.
QString text(const char* s)
{
    return QString::fromUtf8(s ? s : "").trimmed();
}

// Expects results in text format, which run() requests with the final 0 of PQexecParams; the
// column's type number picks the conversion.
QVariant cell(const PGresult* r, int row, int col)
{
    // Must come first: PQgetvalue returns an empty string for NULL, which would otherwise turn
    // into 0 or empty text.
    if (PQgetisnull(r, row, col))
        return {};
    const char* v = PQgetvalue(r, row, col);
    switch (PQftype(r, col)) {
    case kBool:
        return QVariant(qlonglong(v[0] == 't' ? 1 : 0));
    case kInt2:
    case kInt4:
    case kInt8:
    case kOid:
        // fromRawData borrows the bytes without copying, which is enough because the result
        // outlives the conversion.
        return QVariant(QByteArray::fromRawData(v, PQgetlength(r, row, col)).toLongLong());
    case kFloat4:
    case kFloat8:
    case kNumeric:
        return QVariant(QByteArray::fromRawData(v, PQgetlength(r, row, col)).toDouble());
    case kBytea: {
        size_t n = 0;
        // libpq allocates the decoded buffer, so it is copied into a QByteArray and then released
        // with PQfreemem.
        unsigned char* b = PQunescapeBytea(reinterpret_cast<const unsigned char*>(v), &n);
        QByteArray out(reinterpret_cast<const char*>(b), qsizetype(n));
        PQfreemem(b);
        return QVariant(out);
    }
    // Dates and timestamps end up here as the server wrote them, so their form depends on the
    // datestyle set in open().
    default:
        return QVariant(QString::fromUtf8(v, PQgetlength(r, row, col)));
    }
}

// What a failed connection attempt says about why: libpq gives no code for it, only its text.
ServerError::Kind whyRefused(const QString& t)
{
    static const char* login[] = { "password authentication failed", "no password supplied",
        "authentication failed", "pg_hba.conf", "role \"", "SSL required", "certificate" };
    // Both phrases are needed: 'role "ann" does not exist' contains the second one too, but has to
    // go on to the login list.
    if (t.contains(QLatin1String("database \"")) && t.contains(QLatin1String("does not exist")))
        return ServerError::Kind::NoDatabase;
    // Tested before the login list, whose bare "certificate" would otherwise claim these texts and
    // report a refused login.
    if (t.contains(QLatin1String("does not support SSL")) || t.contains(QLatin1String("root certificate"))
        || t.contains(QLatin1String("server certificate")))
        return ServerError::Kind::Unencrypted;
    for (const char* s : login)
        if (t.contains(QLatin1String(s)))
            return ServerError::Kind::LoginRefused;
    // Text that matches nothing above, such as a refused or timed-out connection, counts as
    // unreachable.
    return ServerError::Kind::Unreachable;
}

} // namespace

QVariant ServerRows::value(int row, const QString& column) const
{
    // An unknown column or a row out of range gives a null QVariant, which the caller cannot tell
    // from a stored NULL.
    const int c = int(columns.indexOf(column));
    return c < 0 || row < 0 || row >= rows.size() ? QVariant() : rows[row][c];
}

ServerConnection::~ServerConnection()
{
    close();
}

// Holds just the keywords the string itself gives a value: "host=db port=5433" yields two entries.
// PQconninfoParse fills in neither defaults nor environment variables, so callers supply their own
// fallbacks.
QHash<QString, QString> ServerConnection::parseConninfo(const QString& conninfo)
{
    char* err = nullptr;
    PQconninfoOption* opts = PQconninfoParse(conninfo.toUtf8().constData(), &err);
    if (!opts) {
        const QString why = text(err);
        PQfreemem(err);
        throw ServerError(ServerError::Kind::Unreachable,
            QStringLiteral("数据库服务器的连接字符串不能识别：%1").arg(why), why);
    }
    QHash<QString, QString> parts;
    for (PQconninfoOption* o = opts; o->keyword; ++o)
        if (o->val && *o->val)
            parts.insert(QString::fromUtf8(o->keyword), QString::fromUtf8(o->val));
    // Released before the password check, because that check can throw.
    PQconninfoFree(opts);
    if (parts.contains(QStringLiteral("password")))
        throw ServerError(ServerError::Kind::LoginRefused,
            QStringLiteral("数据库服务器的连接字符串里不能写密码：密码放在密钥文件、libpq 的密码文件或 "
                           "DISPATCH_DB_PASSWORD 中。"),
            {});
    return parts;
}

// Builds the name from address, port and database alone: host=db1 port=5433 dbname=agency gives
// "db1:5433/agency". Without dbname the user name stands in, as it does in libpq.
QString ServerConnection::serverNameOf(const QHash<QString, QString>& parts)
{
    QString host = parts.value(QStringLiteral("host"), parts.value(QStringLiteral("hostaddr")));
    if (host.isEmpty())
        host = QStringLiteral("本机");
    const QString port = parts.value(QStringLiteral("port"));
    const QString db = parts.value(QStringLiteral("dbname"), parts.value(QStringLiteral("user")));
    return host + (port.isEmpty() ? QString() : QLatin1Char(':') + port) + QLatin1Char('/') + db;
}

QString ServerConnection::sslModeFor(const QHash<QString, QString>& parts)
{
    // hostaddr is always a network address; a host is a socket's folder when it is a path.
    bool network = parts.contains(QStringLiteral("hostaddr"));
    const QString hosts = parts.value(QStringLiteral("host"), qEnvironmentVariable("PGHOST"));
    // host may be a comma-separated list, and one network entry is enough: "/tmp,db1" counts as
    // network because libpq may end up at db1. A leading @ marks an abstract socket.
    for (const QString& h : hosts.split(QLatin1Char(','))) {
        const QString host = h.trimmed();
        if (!host.isEmpty() && !host.startsWith(QLatin1Char('/')) && !host.startsWith(QLatin1Char('@')))
            network = true;
    }
    if (!network)
        return {};
    QString mode = parts.value(QStringLiteral("sslmode"), qEnvironmentVariable("PGSSLMODE")).trimmed();
    // libpq's own default, prefer, may fall back to an unencrypted connection, so a mode is always
    // named for a network host.
    if (mode.isEmpty())
        return QStringLiteral("require");
    static const QStringList safe { QStringLiteral("require"), QStringLiteral("verify-ca"),
        QStringLiteral("verify-full") };
    if (!safe.contains(mode))
        throw ServerError(ServerError::Kind::Unencrypted,
            QStringLiteral(
                "数据库服务器 %1 要通过网络连接，连接必须加密：sslmode 只能是 require、verify-ca 或 "
                "verify-full（推荐 verify-full 并给出 sslrootcert），不能是 %2。")
                .arg(serverNameOf(parts), mode),
            {});
    return mode;
}

void ServerConnection::open(const QString& conninfo, const QByteArray& password)
{
    // The old connection goes first, so a failed open() leaves the object closed rather than still
    // attached to the previous server.
    close();
    const auto parts = parseConninfo(conninfo);
    m_name = serverNameOf(parts);
    // info and ssl must stay named variables: the values array points into their buffers until the
    // connect call returns.
    const QByteArray info = conninfo.toUtf8();
    const QByteArray ssl = sslModeFor(parts).toUtf8();
    // Keywords after dbname override what the connection string says.
    const char* keys[] = { "dbname", "sslmode", "password", "client_encoding", "application_name", nullptr };
    // Runs parallel to keys. libpq skips a keyword whose value is null, so an empty password
    // leaves it to look for one itself.
    const char* values[] = { info.constData(), ssl.isEmpty() ? nullptr : ssl.constData(),
        password.isEmpty() ? nullptr : password.constData(), "UTF8", "dispatch", nullptr };
    // The final 1 makes libpq expand the dbname entry as a whole connection string.
    pg_conn* c = PQconnectdbParams(keys, values, 1);
    if (!c)
        throw ServerError(ServerError::Kind::Unreachable,
            QStringLiteral("无法连接数据库服务器 %1：内存不足").arg(m_name), {});
    // A failed attempt still returns an object that must be finished, and its error text has to be
    // copied before that.
    if (PQstatus(c) != CONNECTION_OK) {
        const QString why = text(PQerrorMessage(c));
        PQfinish(c);
        const auto kind = whyRefused(why);
        const QString user = parts.value(QStringLiteral("user"));
        QString msg;
        if (kind == ServerError::Kind::LoginRefused)
            msg = QStringLiteral(
                "数据库服务器 %1 拒绝了登录（用户 %2）：请检查用户名、密码和服务器的访问设置。")
                      .arg(m_name, user.isEmpty() ? QStringLiteral("默认") : user);
        else if (kind == ServerError::Kind::Unencrypted)
            msg = QStringLiteral("无法和数据库服务器 %1 建立加密连接：请检查服务器是否打开了 ssl，以及 "
                                 "sslrootcert 给出的证书和服务器的名字。")
                      .arg(m_name);
        else if (kind == ServerError::Kind::NoDatabase)
            msg = QStringLiteral("数据库服务器 %1 上没有这个数据库。").arg(m_name);
        else
            msg = QStringLiteral("无法连接数据库服务器 %1：请检查服务器地址、端口和网络。").arg(m_name);
        throw ServerError(kind, msg + QLatin1Char('\n') + why, why);
    }
    m_conn = c;
    m_conninfo = conninfo;
    m_depth = 0;
    // Dates and moments come back in the forms the embedded file stores.
    // The server's notices (an object that was not there to drop…) are not the operator's business.
    execScript(QStringLiteral(
        "set datestyle to 'ISO, YMD'; set intervalstyle to 'iso_8601'; set client_min_messages to warning"));
}

// May be called repeatedly. The depth returns to zero because the server rolls back an open
// transaction when its connection ends.
void ServerConnection::close()
{
    if (m_conn)
        PQfinish(m_conn);
    m_conn = nullptr;
    m_depth = 0;
}

bool ServerConnection::isOpen() const
{
    // PQstatus reports the last known state without asking the server, so a dropped connection
    // shows only after a call has failed.
    return m_conn && PQstatus(m_conn) == CONNECTION_OK;
}

int ServerConnection::backendPid() const
{
    return m_conn ? PQbackendPID(m_conn) : 0;
}

void ServerConnection::requireAgencySchema()
{
    // to_regclass gives NULL for a missing table instead of an error, so the query returns one
    // boolean, which cell() turns into 1 or 0.
    const auto r = execNative(QStringLiteral("select to_regclass('\"数据库版本\"') is not null"
                                             " and to_regclass('\"操作人员\"') is not null"));
    if (r.size() == 1 && r.rows[0][0].toLongLong() == 1)
        return;
    throw ServerError(ServerError::Kind::NoAgencySchema,
        QStringLiteral("数据库服务器 %1 上的数据库里没有本系统的数据：请先用 dispatch-admin init --server "
                       "创建，或用 dispatch-admin migrate 把数据库文件迁移过去。")
            .arg(m_name),
        {});
}

bool ServerConnection::paramText(const QVariant& v, QByteArray* out)
{
    if (v.isNull())
        return false;
    switch (v.typeId()) {
    case QMetaType::Bool:
        *out = v.toBool() ? "1" : "0";
        break;
    // Seventeen significant digits bring a double back unchanged: 0.1 is sent as
    // 0.10000000000000001.
    case QMetaType::Double:
    case QMetaType::Float:
        *out = QByteArray::number(v.toDouble(), 'g', 17);
        break;
    case QMetaType::QDate:
        // In Qt 6 a QVariant holding an invalid date is not itself null; without this test an
        // empty string would be sent instead of NULL.
        if (!v.toDate().isValid())
            return false;
        *out = v.toDate().toString(QStringLiteral("yyyy-MM-dd")).toUtf8();
        break;
    case QMetaType::QDateTime:
        if (!v.toDateTime().isValid())
            return false;
        *out = v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8();
        break;
    default:
        *out = v.toString().toUtf8();
    }
    return true;
}

void ServerConnection::fail(const QString& serverText, const QString& sqlState, const QString& sql)
{
    // Zeroing the depth before throwing makes the rollbacks of guards still unwinding return at
    // once.
    if (!m_conn || PQstatus(m_conn) != CONNECTION_OK) {
        // The server went away: whatever the open transaction held is gone with it.
        m_depth = 0;
        throw ServerError(ServerError::Kind::ConnectionLost,
            QStringLiteral("与数据库服务器 %1 的连接已断开，本次操作已全部撤销，没有保存任何数据。\n%2")
                .arg(m_name, serverText),
            serverText, sqlState, sql);
    }
    throw ServerError(ServerError::Kind::Statement, serverText, serverText, sqlState, sql);
}

// shown is the statement put into errors; exec() passes the text as its caller wrote it, not the
// translation.
ServerRows ServerConnection::run(const QString& sql, const QVariantList& params, const QString& shown)
{
    if (!m_conn)
        throw ServerError(ServerError::Kind::ConnectionLost,
            QStringLiteral("没有连接数据库服务器 %1").arg(m_name), {}, {}, shown);
    // texts owns the bytes that values points to, so it gets its full size up front and must live
    // until PQexecParams returns. A null pointer in values stands for NULL.
    QVector<QByteArray> texts(params.size());
    QVector<const char*> values(params.size());
    for (int i = 0; i < params.size(); ++i)
        values[i] = paramText(params[i], &texts[i]) ? texts[i].constData() : nullptr;
    // The types are left for the server to infer from where each parameter stands.
    Result r(PQexecParams(m_conn, sql.toUtf8().constData(), int(params.size()), nullptr, values.constData(),
        nullptr, nullptr, 0));
    // libpq returns no result at all when memory runs out or the statement cannot be sent; that is
    // treated as a fatal error.
    const ExecStatusType st = r ? PQresultStatus(r.get()) : PGRES_FATAL_ERROR;
    if (st == PGRES_EMPTY_QUERY)
        fail(QStringLiteral("语句是空的"), {}, shown);
    if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK)
        fail(text(r ? PQresultErrorMessage(r.get()) : PQerrorMessage(m_conn)),
            r ? text(PQresultErrorField(r.get(), PG_DIAG_SQLSTATE)) : QString(), shown);
    ServerRows out;
    const int cols = PQnfields(r.get()), rows = PQntuples(r.get());
    for (int c = 0; c < cols; ++c)
        out.columns.append(QString::fromUtf8(PQfname(r.get(), c)));
    out.rows.reserve(rows);
    for (int i = 0; i < rows; ++i) {
        QVector<QVariant> row(cols);
        for (int c = 0; c < cols; ++c)
            row[c] = cell(r.get(), i, c);
        out.rows.append(std::move(row));
    }
    // PQcmdTuples returns text: "3" after an update of three rows, and an empty string, read as 0,
    // after a create table.
    out.affected = QByteArray(PQcmdTuples(r.get())).toLongLong();
    return out;
}

ServerRows ServerConnection::execNative(const QString& sql, const QVariantList& params)
{
    return run(sql, params, sql);
}

ServerRows ServerConnection::exec(const QString& sql, const QVariantMap& params)
{
    // The cache is keyed by the exact text and kept across close(), so values belong in params:
    // pasted into the text, each would add another entry.
    auto t = m_translations.constFind(sql);
    if (t == m_translations.constEnd()) {
        const auto tr = serverdialect::translate(sql);
        t = m_translations.insert(sql, { tr.sql, tr.params });
    }
    QVariantList bound;
    bound.reserve(t->params.size());
    for (const auto& name : t->params) {
        const auto v = params.constFind(name);
        // A name absent from params is an error raised before anything is sent, while one present
        // with a null value is bound as NULL. Extra names are ignored.
        if (v == params.constEnd())
            throw DbError(QStringLiteral("参数 :%1 没有给值").arg(name), sql);
        bound.append(*v);
    }
    return run(t->sql, bound, sql);
}

void ServerConnection::execScript(const QString& sql)
{
    if (!m_conn)
        throw ServerError(ServerError::Kind::ConnectionLost,
            QStringLiteral("没有连接数据库服务器 %1").arg(m_name), {}, {}, sql);
    // PQexec accepts several statements in one string, which PQexecParams does not; the status
    // checked is that of the last one run.
    Result r(PQexec(m_conn, sql.toUtf8().constData()));
    const ExecStatusType st = r ? PQresultStatus(r.get()) : PGRES_FATAL_ERROR;
    if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK)
        fail(text(r ? PQresultErrorMessage(r.get()) : PQerrorMessage(m_conn)),
            r ? text(PQresultErrorField(r.get(), PG_DIAG_SQLSTATE)) : QString(), sql);
}

int ServerConnection::beginSavepoint()
{
    // From depth 0 the first call sends "begin" and the second "savepoint sp2". Numbers are not
    // reused, and the depth rises only once the server has accepted the statement.
    const int id = ++m_nextSavepoint;
    execScript(m_depth == 0 ? QStringLiteral("begin") : QStringLiteral("savepoint sp%1").arg(id));
    ++m_depth;
    return id;
}

void ServerConnection::releaseSavepoint(int id)
{
    if (m_depth == 0)
        fail(QStringLiteral("没有进行中的事务"), {}, QStringLiteral("release sp%1").arg(id));
    // PostgreSQL answers a commit in a failed transaction with a rollback and no error, so without
    // this test lost work would look stored.
    if (m_conn && PQtransactionStatus(m_conn) == PQTRANS_INERROR)
        throw ServerError(ServerError::Kind::Statement,
            QStringLiteral("本次操作中有语句失败，已全部撤销，没有保存任何数据。"), {}, {},
            QStringLiteral("release sp%1").arg(id));
    // The depth falls only after success; on failure the rollback in ServerTransaction::commit()
    // still finds its own level.
    execScript(m_depth == 1 ? QStringLiteral("commit") : QStringLiteral("release savepoint sp%1").arg(id));
    --m_depth;
}

void ServerConnection::rollbackSavepoint(int id)
{
    if (m_depth == 0)
        return;
    // Lowered first, so 0 now means the outermost level: from depth 2 only the savepoint is
    // undone, from depth 1 the whole transaction.
    --m_depth;
    if (!isOpen())
        return;
    // Rolling back to a savepoint leaves it in place, hence the release. It also clears the error
    // state, so the outer transaction can go on.
    const QByteArray sql = m_depth == 0
        ? QByteArray("rollback")
        : QStringLiteral("rollback to savepoint sp%1; release savepoint sp%1").arg(id).toUtf8();
    // The outcome is dropped, not thrown, because this also runs from a destructor.
    PQclear(PQexec(m_conn, sql.constData()));
}

// The connection must outlive the guard, and nested guards must finish innermost first, since
// depth alone decides what is committed.
ServerTransaction::ServerTransaction(ServerConnection& c)
    : m_conn(c)
    , m_id(c.beginSavepoint())
{
}

ServerTransaction::~ServerTransaction()
{
    if (!m_done)
        rollback();
}

void ServerTransaction::commit()
{
    if (m_done)
        return;
    // Set before the attempt, so that after a failure the destructor does not roll back again and
    // take an outer level with it.
    m_done = true;
    try {
        m_conn.releaseSavepoint(m_id);
    } catch (...) {
        m_conn.rollbackSavepoint(m_id);
        throw;
    }
}

void ServerTransaction::rollback()
{
    if (m_done)
        return;
    m_conn.rollbackSavepoint(m_id);
    m_done = true;
}

namespace serverlogin {

QByteArray password(const QString& programDir, QString* problem)
{
    // A variable set to nothing still wins over the key file and yields an empty password.
    if (qEnvironmentVariableIsSet("DISPATCH_DB_PASSWORD"))
        return qgetenv("DISPATCH_DB_PASSWORD");
    const QString path = deployment::keyFilePath(programDir);
    const QFileInfo info(path);
    if (!info.exists())
        return {};
    const auto others
        = QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    // Mode 600 passes and 640 does not. A refusal returns empty just like a missing file, so only
    // problem, which may be null, tells them apart.
    if (info.permissions() & others) {
        if (problem)
            *problem = QStringLiteral("密钥文件 %1 别人也能读取：只许它的主人读写（chmod 600）。").arg(path);
        return {};
    }
    return deployment::databaseKey(programDir);
}

} // namespace serverlogin
