/*
 * Describes the tables and indexes as data and derives from them the SQL that makes a new database
 * or brings an older one up to date. The create function lays out the current tables and then
 * replays every migration, while upgrade runs only the steps above the stored version. Both finish
 * by writing kVersion to the version table before they commit. The table, index and migration
 * lists are each built once, on first use, and shared from then on, so the references and pointers
 * handed out stay valid.
 */
#include "schema.h"
#include "connection.h"
#include "db_error.h"
#include "query.h"

namespace schema {
namespace {

using K = Kind;

// Column order is kept as given. Names in keys get a unique index in create and compare without
// case; names in caseless only compare without case. Both are matched to the columns by exact
// name, so a misspelt caseless name has no effect and raises no error.
Table t(const QString& name, std::initializer_list<std::pair<const char*, Kind>> cols, QStringList keys = {},
    QStringList caseless = {})
{
    Table tb { name, {}, keys, caseless };
    for (const auto& c : cols)
        tb.columns.append({ QString::fromUtf8(c.first), c.second });
    return tb;
}

// The tables in their physical column order, laid out by hand.
// clang-format off
QList<Table> build()
{
    // A change here reaches new databases, and the tables that a migration makes again through
    // rebuilt. Any other table in an existing database keeps its old shape until a migration of
    // its own alters it.
    QList<Table> ts;
    // The contract number 合同号 is the key here and there is no record number. The other tables that
    // carry 合同号 refer to a customer by this text.
    ts << t(QStringLiteral("客户信息"),
        { { "合同号", K::Text }, { "状态", K::Text }, { "姓名", K::Text }, { "性别", K::Text },
            { "年龄", K::Integer }, { "联系电话", K::Text }, { "用工类别", K::Text }, { "上工日期", K::DateTime },
            { "护工编号", K::Text }, { "护理员", K::Text }, { "护理地点", K::Text }, { "科室", K::Text },
            { "房间号", K::Text }, { "日护理费", K::Money }, { "日管理费", K::Money }, { "缴费天数", K::Integer },
            { "缴费总额", K::Money }, { "自理情况", K::Text }, { "体重", K::Text }, { "特殊要求", K::Text },
            { "病情", K::Text }, { "异常表现", K::Text }, { "下工日期", K::DateTime }, { "说明", K::Text },
            { "办理人", K::Text }, { "备注", K::Memo }, { "媒介渠道", K::Text }, { "提醒日期", K::Date },
            { "护理费用总额", K::Money }, { "管理费用总额", K::Money }, { "护工工资总额", K::Money },
            { "已支工资总额", K::Money }, { "是否管饭", K::Text } },
        { QStringLiteral("合同号") });
    // Without a unique key on 合同号, one contract can have many rows. The plain index listed in
    // indexes() serves the lookup by contract.
    ts << t(QStringLiteral("客户亲属"),
        { { "编号", K::RecordNumber }, { "合同号", K::Text }, { "姓名", K::Text }, { "关系", K::Text },
            { "联系电话", K::Text }, { "身份证号", K::Text }, { "工作单位", K::Text }, { "住址", K::Text },
            { "备注", K::Text } });
    // This and the other two tables whose names begin with 临时 have neither a record number nor a
    // unique key, so identical rows are accepted.
    ts << t(QStringLiteral("临时客户亲属"),
        { { "姓名", K::Text }, { "关系", K::Text }, { "联系电话", K::Text }, { "身份证号", K::Text },
            { "工作单位", K::Text }, { "住址", K::Text }, { "备注", K::Text }, { "录入时间", K::DateTime } });
    // Both caseless columns name keys that ignore case, 合同号 in 客户信息 and 编号 in 员工信息. Databases
    // older than version 2 get this collation when the table is made again by that migration.
    ts << t(QStringLiteral("护工上工明细"),
        { { "编号", K::RecordNumber }, { "合同号", K::Text }, { "状态", K::Text }, { "护工编号", K::Text },
            { "上工日期", K::DateTime }, { "下工日期", K::DateTime }, { "工资总额", K::Money },
            { "最近支付工资日期", K::DateTime }, { "已支工资", K::Money }, { "工资是否结清", K::Text } },
        {}, { QStringLiteral("合同号"), QStringLiteral("护工编号") });
    ts << t(QStringLiteral("客户现金记账"),
        { { "编号", K::RecordNumber }, { "合同号", K::Text }, { "客户", K::Text }, { "收款日期", K::DateTime },
            { "单号", K::Text }, { "上次缴费日期", K::Date }, { "日费用", K::Money }, { "缴费天数", K::Integer },
            { "应收金额", K::Money }, { "实收金额", K::Money }, { "收款方式", K::Text }, { "收款人", K::Text },
            { "下次缴费日期", K::Date }, { "说明", K::Text } });
    ts << t(QStringLiteral("临时缴费明细"),
        { { "序号", K::Integer }, { "项目", K::Text }, { "金额", K::Money }, { "说明", K::Text } });
    ts << t(QStringLiteral("客户特殊服务"),
        { { "编号", K::RecordNumber }, { "合同号", K::Text }, { "护工编号", K::Text }, { "护理员", K::Text },
            { "服务日期", K::Date }, { "客户", K::Text }, { "状态", K::Text }, { "服务项目", K::Text },
            { "金额", K::Money }, { "说明", K::Text }, { "操作员", K::Text }, { "操作日期", K::Date },
            { "缴款日期", K::Date }, { "缴款单号", K::Text } });
    ts << t(QStringLiteral("客户护理"),
        { { "编号", K::RecordNumber }, { "合同号", K::Text }, { "日期", K::Date }, { "客户", K::Text },
            { "健康情况", K::Text }, { "护理及用药情况", K::Memo } });
    ts << t(QStringLiteral("咨询接待"),
        { { "编号", K::RecordNumber }, { "状态", K::Text }, { "咨询日期", K::Date }, { "姓名", K::Text },
            { "性别", K::Text }, { "年龄", K::Integer }, { "联系电话", K::Text }, { "自理情况", K::Text },
            { "特殊要求", K::Text }, { "体重", K::Text }, { "病情", K::Text }, { "护理地点", K::Text },
            { "科室", K::Text }, { "房间号", K::Text }, { "咨询方式", K::Text }, { "次数", K::Integer },
            { "媒介渠道", K::Text }, { "计划用工", K::Date }, { "用工类别", K::Text }, { "性别要求", K::Text },
            { "日护理费", K::Money }, { "接待人", K::Text }, { "备注", K::Text } });
    ts << t(QStringLiteral("缴费单号"), { { "编号", K::RecordNumber }, { "单号", K::Text }, { "日期", K::Date } });

    // Here 编号 is a text key with a unique index, not the automatic record number that the same
    // name means in many other tables. Code that treats 编号 alike everywhere would go wrong on this
    // table.
    ts << t(QStringLiteral("员工信息"),
        { { "状态", K::Text }, { "编号", K::Text }, { "姓名", K::Text }, { "性别", K::Text },
            { "出生日期", K::Date }, { "身份证号", K::Text }, { "婚姻状况", K::Text }, { "健康状况", K::Text },
            { "入职日期", K::Date }, { "部门", K::Text }, { "学历", K::Text }, { "专业", K::Text },
            { "培训日期", K::Date }, { "所持证书", K::Text }, { "身份证地址", K::Text }, { "联系电话", K::Text },
            { "通讯地址", K::Text }, { "备注", K::Text }, { "照片1", K::Text }, { "照片2", K::Text },
            { "照片3", K::Text }, { "照片4", K::Text }, { "照片5", K::Text }, { "照片6", K::Text } },
        { QStringLiteral("编号") });
    ts << t(QStringLiteral("员工请假"),
        { { "编号", K::RecordNumber }, { "员工编号", K::Text }, { "员工姓名", K::Text }, { "请假日期", K::Date },
            { "销假日期", K::Date }, { "请假事由", K::Text }, { "说明", K::Memo }, { "操作员", K::Text },
            { "操作日期", K::Date } });
    ts << t(QStringLiteral("员工奖惩"),
        { { "编号", K::RecordNumber }, { "日期", K::Date }, { "员工编号", K::Text }, { "员工姓名", K::Text },
            { "状态", K::Text }, { "奖惩类型", K::Text }, { "奖惩原因", K::Text }, { "金额", K::Money },
            { "说明", K::Memo }, { "操作员", K::Text }, { "操作日期", K::Date }, { "合同号", K::Text } });
    ts << t(QStringLiteral("员工预支工资"),
        { { "编号", K::RecordNumber }, { "员工编号", K::Text }, { "员工姓名", K::Text }, { "状态", K::Text },
            { "预支金额", K::Money }, { "操作员", K::Text }, { "操作日期", K::Date }, { "说明", K::Text } });
    ts << t(QStringLiteral("生日提醒"),
        { { "标识", K::Text }, { "类型", K::Text }, { "姓名", K::Text }, { "性别", K::Text }, { "年龄", K::Integer },
            { "生日", K::Text } });
    // Only 护工编号 ignores case here; 合同号 keeps the default comparison, under which "a1" and "A1"
    // differ.
    ts << t(QStringLiteral("支付工资明细"),
        { { "编号", K::RecordNumber }, { "合同号", K::Text }, { "护工编号", K::Text }, { "上工日期", K::DateTime },
            { "下工日期", K::DateTime }, { "上工天数", K::Integer }, { "实际天数", K::Integer },
            { "支付金额", K::Money }, { "支付人", K::Text }, { "工资是否领取", K::Text },
            { "护工上工编号", K::Integer } },
        {}, { QStringLiteral("护工编号") });
    ts << t(QStringLiteral("领取工资明细"),
        { { "编号", K::RecordNumber }, { "发放日期", K::Date }, { "合同号", K::Text }, { "护工编号", K::Text },
            { "护工姓名", K::Text }, { "上工日期", K::Date }, { "下工日期", K::Date }, { "上工天数", K::Integer },
            { "实际天数", K::Integer }, { "应发工资", K::Money }, { "借支", K::Money }, { "加时费", K::Money },
            { "实发工资", K::Money }, { "现金", K::Money }, { "微信", K::Money }, { "支付宝", K::Money },
            { "银行卡", K::Money }, { "发放人", K::Text }, { "备注", K::Text } });
    ts << t(QStringLiteral("临时发放工资明细"),
        { { "序号", K::Integer }, { "项目", K::Text }, { "金额", K::Money }, { "说明", K::Text },
            { "来源编号", K::Integer }, { "来源类别", K::Text } });
    ts << t(QStringLiteral("商品信息"),
        { { "商品编号", K::Text }, { "商品名称", K::Text }, { "规格型号", K::Text }, { "单位", K::Text },
            { "库存数量", K::Number }, { "预设进价", K::Money }, { "预设出价", K::Money }, { "生产厂商", K::Text },
            { "备注", K::Text } },
        { QStringLiteral("商品编号") });
    ts << t(QStringLiteral("商品进退单"),
        { { "编号", K::RecordNumber }, { "开单日期", K::Date }, { "商品编号", K::Text }, { "商品名称", K::Text },
            { "单位", K::Text }, { "单价", K::Money }, { "数量", K::Number }, { "总金额", K::Money },
            { "备注", K::Text }, { "进退单", K::YesNo } });
    // The record number is the primary key, but the name is unique as well: a second operator
    // whose name differs only in ASCII case is refused by the index.
    ts << t(QStringLiteral("操作人员"),
        { { "编号", K::RecordNumber }, { "操作人员", K::Text }, { "操作密码", K::Text } },
        { QStringLiteral("操作人员") });
    ts << t(QStringLiteral("工作人员操作权限"),
        { { "操作人员", K::Text }, { "系统功能类别", K::Text }, { "系统功能名称", K::Text }, { "操作权限", K::YesNo } });
    // Migration 3 adds an entry to this table, but only when it already holds rows.
    ts << t(QStringLiteral("操作权限集合表"), { { "系统功能类别", K::Text }, { "系统功能名称", K::Text } });
    ts << t(QStringLiteral("用户信息"),
        { { "用户名称", K::Text }, { "联系电话", K::Text }, { "电子邮箱", K::Text }, { "公司网址", K::Text },
            { "联系地址", K::Text } });
    ts << t(QStringLiteral("系统参数"), { { "每日提醒", K::YesNo } });
    ts << t(QStringLiteral("护理类别信息"),
        { { "护理类别", K::Text }, { "日护理费", K::Money }, { "日管理费", K::Money }, { "说明", K::Text } },
        { QStringLiteral("护理类别") });
    ts << t(QStringLiteral("特殊费用信息"),
        { { "编码", K::Text }, { "项目", K::Text }, { "价格", K::Money }, { "说明", K::Text } },
        { QStringLiteral("编码") });
    // Each lookup name becomes a table of the same two columns. A name added to lookupLists() is
    // therefore created in new databases only; existing ones need a migration for it.
    for (const auto& l : lookupLists())
        ts << t(l, { { "编号", K::RecordNumber }, { "内容", K::Text } });
    return ts;
}
// clang-format on

QString sqlType(Kind k)
{
    // Dates, times and memos share the default with plain text, and a kind added later would fall
    // there too unless it gets a case. Dates kept as text sort and compare correctly only while
    // they are written year first with fixed widths, as in 2024-03-05.
    switch (k) {
    case K::Integer:
    case K::YesNo:
        return QStringLiteral("INTEGER");
    case K::Money:
    case K::Number:
        return QStringLiteral("REAL");
    case K::RecordNumber:
        // AUTOINCREMENT makes SQLite keep the highest number given in sqlite_sequence, so numbers
        // of deleted rows are not used again. The statements in rebuilt depend on that table being
        // there.
        return QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
    default:
        return QStringLiteral("TEXT");
    }
}

} // namespace

// These are table names, not entries: build makes one table for each of them, and the entries are
// rows in those tables.
const QStringList& lookupLists()
{
    static const QStringList l { QStringLiteral("本人成分"), QStringLiteral("部门"),
        QStringLiteral("奖惩类型"), QStringLiteral("媒介渠道"), QStringLiteral("民族"),
        QStringLiteral("神智情况"), QStringLiteral("事故类别"), QStringLiteral("科室"),
        QStringLiteral("学历"), QStringLiteral("医疗保险"), QStringLiteral("与客户关系"),
        QStringLiteral("政治面貌"), QStringLiteral("主要疾病"), QStringLiteral("咨询方式"),
        QStringLiteral("咨询意向"), QStringLiteral("自理情况"), QStringLiteral("性别要求"),
        QStringLiteral("特殊要求"), QStringLiteral("护工状态"), QStringLiteral("护工专业") };
    return l;
}

// Each pair is a table and one of its columns, and gives a plain index named from both, such as
// ix_客户亲属_合同号. An index over two columns does not fit this form, which is why migration 2 writes
// its own. A pair added here needs a migration to reach existing databases.
const QList<std::pair<QString, QString>>& indexes()
{
    static const QList<std::pair<QString, QString>> l = [] {
        const char* plain[][2] = { { "客户亲属", "合同号" }, { "护工上工明细", "合同号" },
            { "客户现金记账", "合同号" }, { "客户现金记账", "收款日期" }, { "客户特殊服务", "合同号" },
            { "客户特殊服务", "服务日期" }, { "客户护理", "合同号" }, { "员工奖惩", "合同号" },
            { "支付工资明细", "护工上工编号" }, { "工作人员操作权限", "操作人员" },
            { "客户信息", "提醒日期" }, { "客户特殊服务", "护工编号" }, { "员工奖惩", "员工编号" },
            { "员工预支工资", "员工编号" } };
        QList<std::pair<QString, QString>> out;
        for (const auto& p : plain)
            out.append({ QString::fromUtf8(p[0]), QString::fromUtf8(p[1]) });
        return out;
    }();
    return l;
}

const QList<Table>& tables()
{
    static const QList<Table> ts = build();
    return ts;
}

// Names must match exactly, including case; an unknown name gives null. The pointer leads into the
// shared list and must not be freed.
const Table* find(const QString& name)
{
    for (const auto& t : tables())
        if (t.name == name)
            return &t;
    return nullptr;
}

// Used both for new tables and for rebuilt ones, so the two end up with the same columns. 合同号 in
// 客户信息 gives "[合同号] TEXT COLLATE NOCASE", and 编号 in 客户亲属 gives "[编号] INTEGER PRIMARY KEY
// AUTOINCREMENT".
QString columnDefinition(const Table& tb, const Column& col)
{
    QString def = QLatin1Char('[') + col.name + QStringLiteral("] ") + sqlType(col.kind);
    // The collation has to be on the column itself, not just on its unique index: SQLite uses an
    // index for a comparison only when their collations agree. NOCASE folds ASCII letters only.
    if (col.kind == K::Text && (tb.uniqueKeys.contains(col.name) || tb.caselessColumns.contains(col.name)))
        def += QStringLiteral(" COLLATE NOCASE");
    return def;
}

namespace {

// The engine cannot change a column's collation in place: the table is made again under its
// current definition, its rows copied with their record numbers, its indexes made again (they
// then order by the new collation) and its next record number kept (a number given once is never
// given again, even that of a row deleted since).
QStringList rebuilt(const QString& name)
{
    // The name must be one of tables(), as the result of find is used unchecked. The old table
    // must also already have every column of the current definition, since the copy selects them
    // all by name. A column added later to a table rebuilt here has to be reckoned with in this
    // step.
    const Table& tb = *find(name);
    const QString fresh = name + QStringLiteral("__upgrade");
    QStringList defs, cols;
    for (const auto& col : tb.columns) {
        defs.append(columnDefinition(tb, col));
        cols.append(QLatin1Char('[') + col.name + QLatin1Char(']'));
    }
    const QString list = cols.join(QLatin1Char(','));
    // The order matters. Copying no rows leaves no sequence entry, so one is added at 0 before it
    // is raised to the old table's number. That must happen before the drop, which deletes the old
    // entry; the rename then carries the new entry over. If numbers up to 120 were given but 117
    // is the highest left, the copy sets 117, the update makes it 120, and the next row gets 121.
    QStringList sql {
        QStringLiteral("create table [%1] (%2)").arg(fresh, defs.join(QStringLiteral(", "))),
        QStringLiteral("insert into [%1] (%2) select %2 from [%3]").arg(fresh, list, name),
        QStringLiteral("insert into [sqlite_sequence] ([name],[seq]) select '%1',0 where not exists "
                       "(select 1 from [sqlite_sequence] where [name]='%1')")
            .arg(fresh),
        QStringLiteral("update [sqlite_sequence] set [seq]=max([seq],coalesce((select [seq] from "
                       "[sqlite_sequence] where [name]='%2'),0)) where [name]='%1'")
            .arg(fresh, name),
        QStringLiteral("drop table [%1]").arg(name),
        QStringLiteral("alter table [%1] rename to [%2]").arg(fresh, name),
    };
    // Dropping the old table removed all its indexes, and only those in indexes() are made again
    // here. Unique indexes and ones written out in a migration are left to the caller. Neither
    // table rebuilt by migration 2 has a unique key.
    for (const auto& [table, column] : indexes())
        if (table == name)
            sql.append(
                QStringLiteral("create index if not exists [ix_%1_%2] on [%1] ([%2])").arg(table, column));
    return sql;
}

} // namespace

// Meant for a database without these tables: the statements have no "if not exists", so a table
// already there makes them fail.
void create(Connection& c)
{
    Transaction tx(c);
    for (const auto& tb : tables()) {
        QStringList cols;
        for (const auto& col : tb.columns)
            cols.append(columnDefinition(tb, col));
        c.execScript(QStringLiteral("create table [%1] (%2)").arg(tb.name, cols.join(QStringLiteral(", "))));
        for (const auto& k : tb.uniqueKeys)
            c.execScript(QStringLiteral("create unique index [ix_%1_%2] on [%1] ([%2] collate nocase)")
                             .arg(tb.name, k));
    }
    for (const auto& [table, column] : indexes())
        c.execScript(QStringLiteral("create index [ix_%1_%2] on [%1] ([%2])").arg(table, column));
    // The replay is needed even on new tables, since migration 1 makes the version table and
    // migration 2 adds indexes found nowhere else. Rebuilding the empty tables gives them the same
    // shape again, and migration 3 adds nothing while its table is empty. Every statement in file
    // must therefore also work on a database just made.
    for (const auto& m : migrations())
        for (const auto& sql : m.file)
            c.execScript(sql);
    // This has to follow the migrations, because the version table does not exist before them. The
    // values go in by position, version first and time second.
    c.execScript(QStringLiteral("insert into [%1] values(%2, datetime('now','localtime'))")
                     .arg(versionTable())
                     .arg(kVersion));
    tx.commit();
}

// Steps run in list order, so they must stand in ascending version. A new step also needs kVersion
// raised: upgrade returns at once when the stored version equals it, and the step would never run
// on databases already up to date. Changing an old step does not reach databases that have passed
// it. Of the two statement lists in each step, create and upgrade run the one called file.
const QList<Migration>& migrations()
{
    static const QList<Migration> l {
        { 1,
            { QStringLiteral(
                "create table if not exists [数据库版本] ([版本] INTEGER NOT NULL, [创建时间] TEXT)") },
            { QStringLiteral("create table if not exists \"数据库版本\" (\"版本\" integer not null, "
                             "\"创建时间\" timestamp(0))") } },
        // 2: the columns of placements and wage lines naming a customer's contract or an employee's
        // number compare without regard to case like the keys they name, so the lists' joins look
        // the keys up through their indexes; the daily reminder at every sign-in reads the customers
        // at work whose fees fall due by status and date, not the whole customer table, and the
        // wage payment list the placements of its period by their start.
        { 2,
            rebuilt(QStringLiteral("护工上工明细")) + rebuilt(QStringLiteral("支付工资明细"))
                + QStringList { QStringLiteral("create index if not exists [ix_客户信息_状态_提醒日期] on "
                                               "[客户信息] ([状态],[提醒日期])"),
                    QStringLiteral("create index if not exists [ix_护工上工明细_上工日期] on "
                                   "[护工上工明细] ([上工日期])") },
            { QStringLiteral("create index if not exists \"ix_客户信息_状态_提醒日期\" on \"客户信息\" "
                             "(\"状态\",\"提醒日期\")"),
                QStringLiteral("create index if not exists \"ix_护工上工明细_上工日期\" on \"护工上工明细\" "
                               "(\"上工日期\")") } },
        // 3: the permission "经营概况" (the margin list) in the catalogue of a database already in use; a
        // database being made gets it with the rest of the catalogue when it is delivered.
        { 3,
            { QStringLiteral("insert into [操作权限集合表] ([系统功能类别],[系统功能名称]) select '经营概况',"
                             "'经营概况' where exists (select 1 from [操作权限集合表]) and not exists "
                             "(select 1 from [操作权限集合表] where [系统功能名称]='经营概况')") },
            { QStringLiteral(
                "insert into \"操作权限集合表\" (\"系统功能类别\",\"系统功能名称\") select "
                "'经营概况','经营概况' where exists (select 1 from \"操作权限集合表\") and not "
                "exists (select 1 from \"操作权限集合表\" where \"系统功能名称\"='经营概况')") } },
    };
    return l;
}

// Chained arg calls fill the lowest marker left, so the stored version comes first and the
// program's own second.
QString newerThanProgram(int stored)
{
    return QStringLiteral(
        "数据库的格式版本（%1）比本程序的（%2）新，是更新版本的程序写的：请先安装新版本的程序。")
        .arg(stored)
        .arg(kVersion);
}

// A database at version 1 skips the first step and runs those numbered 2 and above; one without a
// version table counts as 0 and runs them all.
void upgrade(Connection& c)
{
    const int stored = storedVersion(c);
    // A newer database is refused before anything is written, since this program does not know
    // what later steps changed in it.
    if (stored > kVersion)
        throw DbError(newerThanProgram(stored));
    if (stored == kVersion)
        return;
    Transaction tx(c);
    for (const auto& m : migrations())
        if (m.version > stored)
            for (const auto& sql : m.file)
                c.execScript(sql);
    // Deleting first leaves a single row, so the table shows the current version and the time of
    // this upgrade, not a history. The version table is sure to exist by now: a database without
    // it has just run migration 1.
    c.execScript(QStringLiteral("delete from [%1]; insert into [%1] values(%2, datetime('now','localtime'))")
                     .arg(versionTable())
                     .arg(kVersion));
    tx.commit();
}

// Migration 1 spells this name out in its own statements, so the two must stay the same.
const QString& versionTable()
{
    static const QString name = QStringLiteral("数据库版本");
    return name;
}

// Gives 0 for a database that has no version table, which upgrade takes as older than every step.
int storedVersion(Connection& c)
{
    // The table is looked for first because selecting from one that does not exist is an error in
    // SQLite, not an empty result.
    Query has(c, QStringLiteral("select count(*) from sqlite_master where type='table' and name=:n"));
    has.setParam(QStringLiteral("n"), versionTable());
    has.open();
    if (has.value(0, 0).toInt() == 0)
        return 0;
    // On an empty version table max still returns one row, holding null, which reads as 0.
    Query v(c, QStringLiteral("select max([版本]) from [%1]").arg(versionTable()));
    v.open();
    return v.value(0, 0).toInt();
}

} // namespace schema
