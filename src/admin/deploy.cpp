/*
 * Turns the delivered content of a new database into a list of parameterised inserts and runs that
 * list on a fresh encrypted file or on a server. The lookup entries, care categories and fees
 * start as constant UTF-8 arrays, and deliveredRows adds the permissions, the super user, the
 * profile and the parameters. Both creation paths make the schema first, because the inserts need
 * its tables. A server failure is undone by the transaction, a file failure by deleting the file.
 */
#include "deploy.h"
#include "auth/passwords.h"
#include "auth/permissions.h"
#include "db/connection.h"
#include "db/db_error.h"
#include "db/deployment.h"
#include "db/private_files.h"
#include "db/query.h"
#include "db/schema.h"
#include "db/server_connection.h"
#include "db/server_schema.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace deploy {
namespace {

// The initializer_list refers to its array without owning it. This works because kLists is
// brace-initialised at namespace scope, so the arrays live as long as the program.
struct ListSeed {
    const char* table;
    std::initializer_list<const char*> entries;
};

// The first string becomes the table name inside the insert, so it must match the schema exactly.
// Entries are inserted in the order written here.
const ListSeed kLists[] = {
    { "本人成分", { "工人", "农民", "职员", "个体", "退休", "其他" } },
    { "部门", { "月嫂部", "育婴部", "护工部", "家政部", "保洁部", "行政部" } },
    { "奖惩类型", { "奖励", "处罚" } },
    { "媒介渠道",
        { "老客户介绍", "朋友介绍", "医院推荐", "网络搜索", "微信公众号", "传单广告", "电视广告",
            "路过门店" } },
    { "民族", { "汉族", "回族", "满族", "壮族", "蒙古族", "土家族", "苗族", "其他" } },
    { "神智情况", { "清醒", "嗜睡", "模糊", "昏迷" } },
    { "事故类别", { "跌倒", "烫伤", "走失", "物品损坏", "其他" } },
    { "科室",
        { "产科", "妇科", "儿科", "内科", "外科", "骨科", "神经内科", "心内科", "肿瘤科", "康复科", "ICU",
            "家庭" } },
    { "学历", { "小学", "初中", "高中", "中专", "大专", "本科" } },
    { "医疗保险", { "城镇职工医保", "城乡居民医保", "新农合", "商业保险", "无" } },
    { "与客户关系", { "配偶", "子女", "父母", "兄弟姐妹", "亲戚", "朋友", "其他" } },
    { "政治面貌", { "群众", "共青团员", "中共党员" } },
    { "主要疾病",
        { "产后护理", "新生儿护理", "高血压", "糖尿病", "脑梗", "骨折术后", "老年痴呆", "肿瘤术后", "瘫痪",
            "心脏病" } },
    { "咨询方式", { "电话", "来店", "微信", "网络" } },
    { "咨询意向", { "月嫂", "育婴师", "住家保姆", "钟点工", "医院护工", "居家护工" } },
    { "自理情况", { "能自理", "半自理", "不能自理" } },
    { "性别要求", { "不限", "男", "女" } },
    { "特殊要求", { "无", "会做月子餐", "有育婴证", "会普通话", "不吸烟", "能住家", "夜间陪护" } },
    { "护工状态", { "待岗", "上工", "请假", "离职", "辞退" } },
    { "护工专业", { "母婴护理", "育婴", "老年护理", "病患护理", "家政服务", "康复护理" } },
};

// The two amounts go to separate daily-rate columns and are never added here: 金牌月嫂 stores 380 as
// 日护理费 and 60 as 日管理费.
struct CareSeed {
    const char* name;
    double care;
    double management;
    const char* note;
};

const CareSeed kCare[] = {
    { "金牌月嫂", 380, 60, "26天一单，24小时住家" },
    { "银牌月嫂", 300, 50, "26天一单，24小时住家" },
    { "育婴师", 220, 40, "0-3岁婴幼儿照护" },
    { "住家保姆", 180, 30, "做饭、保洁、照看老人" },
    { "医院护工一对一", 200, 30, "医院病房24小时陪护" },
    { "医院护工一对多", 120, 20, "一名护工照顾多位病人" },
    { "居家护工", 230, 35, "居家失能老人照护" },
    { "钟点工", 60, 10, "按天计，每天4小时" },
};

// The code is text, so "01" keeps its leading zero.
struct FeeSeed {
    const char* code;
    const char* item;
    double price;
    const char* note;
};

const FeeSeed kFees[] = {
    { "01", "催乳", 200, "专业催乳一次" },
    { "02", "产后修复", 150, "产后恢复按摩一次" },
    { "03", "婴儿游泳", 50, "一次" },
    { "04", "夜间加班", 100, "每晚" },
    { "05", "陪同就医", 80, "每次" },
    { "06", "代购物品", 30, "每次" },
    { "07", "理发洗澡", 60, "每次" },
    { "08", "鼻饲护理", 40, "每天" },
};

// Binds by name, so the map's key order does not matter. The server path hands the same sql and
// params to its connection directly.
void exec(Connection& c, const QString& sql, const QVariantMap& params)
{
    Query q(c, sql);
    for (auto p = params.begin(); p != params.end(); ++p)
        q.setParam(p.key(), p.value());
    q.exec();
}

} // namespace

// Touches no database. The password is not checked for being blank here; both callers do that
// before calling.
QList<SeedRow> deliveredRows(const QString& adminPassword)
{
    QList<SeedRow> rows;
    // Parameter names are given without the colon: "gnlb" fills :gnlb.
    auto add = [&rows](const QString& sql, std::initializer_list<std::pair<const char*, QVariant>> params) {
        QVariantMap m;
        for (const auto& p : params)
            m.insert(QString::fromUtf8(p.first), p.second);
        rows.append({ sql, m });
    };
    for (const auto& p : permissionCatalogue())
        add(QStringLiteral(
                "insert into [操作权限集合表] ([系统功能类别],[系统功能名称]) values(:gnlb,:gnmc)"),
            { { "gnlb", p.category }, { "gnmc", p.function } });
    // The hash is taken of the trimmed password, so " abc " and "abc" set the same one.
    add(QStringLiteral("insert into [操作人员] ([操作人员],[操作密码]) values(:czry,:czmm)"),
        { { "czry", superUserName() }, { "czmm", passwords::hash(adminPassword.trimmed()) } });
    add(QStringLiteral("insert into [用户信息] ([用户名称],[联系电话],[电子邮箱],[公司网址],[联系地址]) "
                       "values(:yhmc,'','','','')"),
        { { "yhmc", QStringLiteral("澄栎家政服务有限公司") } });
    add(QStringLiteral("insert into [系统参数] ([每日提醒]) values(1)"), {});
    // One insert per entry: 性别要求 with 不限, 男 and 女 gives three. A table name cannot be a bound
    // parameter, so it is put into the text, while the entry itself is bound.
    for (const auto& l : kLists)
        for (const char* e : l.entries)
            add(QStringLiteral("insert into [%1] ([内容]) values(:nr)").arg(QString::fromUtf8(l.table)),
                { { "nr", QString::fromUtf8(e) } });
    for (const auto& k : kCare)
        add(QStringLiteral("insert into [护理类别信息] ([护理类别],[日护理费],[日管理费],[说明]) "
                           "values(:hllb,:rhlf,:rglf,:sm)"),
            { { "hllb", QString::fromUtf8(k.name) }, { "rhlf", k.care }, { "rglf", k.management },
                { "sm", QString::fromUtf8(k.note) } });
    for (const auto& f : kFees)
        add(QStringLiteral(
                "insert into [特殊费用信息] ([编码],[项目],[价格],[说明]) values(:bm,:xm,:jg,:sm)"),
            { { "bm", QString::fromUtf8(f.code) }, { "xm", QString::fromUtf8(f.item) }, { "jg", f.price },
                { "sm", QString::fromUtf8(f.note) } });
    return rows;
}

bool initServer(
    const QString& conninfo, const QByteArray& password, const QString& adminPassword, QString* error)
{
    if (adminPassword.trimmed().isEmpty()) {
        if (error)
            *error = QStringLiteral("超级用户密码不能为空");
        return false;
    }
    try {
        ServerConnection c;
        c.open(conninfo, password);
        // Begun before the schema is created, so that a failing insert takes the new tables away
        // together with the rows.
        ServerTransaction t(c);
        serverschema::create(c);
        for (const auto& row : deliveredRows(adminPassword))
            c.exec(row.sql, row.params);
        t.commit();
    } catch (const std::exception& e) {
        if (error)
            *error = QString::fromUtf8(e.what());
        return false;
    }
    return true;
}

bool initDatabase(
    const QString& programDir, const QByteArray& key, const QString& adminPassword, QString* error)
{
    const QString path = deployment::databasePath(programDir);
    // Must stay ahead of the try block: its handler removes the file at this path, which would
    // otherwise delete a database that was already there.
    if (QFileInfo::exists(path)) {
        if (error)
            *error = QStringLiteral("数据库文件已存在，不能覆盖：%1").arg(path);
        return false;
    }
    // The key is tested as given, without trimming; a key of spaces passes, a super user password
    // of spaces does not.
    if (key.isEmpty() || adminPassword.trimmed().isEmpty()) {
        if (error)
            *error = QStringLiteral("数据库密码和超级用户密码都不能为空");
        return false;
    }
    // The data folder holds the database and its key: the owner's only.
    if (!privatefiles::makeFolder(QFileInfo(path).absolutePath())) {
        if (error)
            *error = QStringLiteral("不能创建目录：%1").arg(QFileInfo(path).absolutePath());
        return false;
    }
    try {
        Connection c;
        c.create(path, key);
        // Runs before the row transaction starts, so a rollback would leave the tables behind;
        // removing the whole file covers both.
        schema::create(c);
        Transaction t(c);
        for (const auto& row : deliveredRows(adminPassword))
            exec(c, row.sql, row.params);
        t.commit();
    } catch (const std::exception& e) {
        // The connection was a local of the try block and is already destroyed when the file is
        // removed.
        QFile::remove(path);
        if (error)
            *error = QString::fromUtf8(e.what());
        return false;
    }
    // Written last, once the rows are committed. If it fails, the new database goes too, so that a
    // second attempt is not refused because the file exists.
    if (!deployment::writeKeyFile(programDir, key, error)) {
        QFile::remove(path);
        return false;
    }
    return true;
}

} // namespace deploy
