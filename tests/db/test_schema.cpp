/*
 * Builds real database files and checks what they hold against literal expectations and against
 * the program's own schema description and permission catalogue. Four of the slots start a fresh
 * TestProgram and query its database. One of these ages the file before the start, and the version
 * slot also builds a bare file by hand, so that schema::upgrade has old layouts to convert. The
 * slot on first-time setup calls deploy::initDatabase directly in a temporary directory. No slot
 * relies on rows left by another, because each makes its own files.
 */
#include "admin/deploy.h"
#include "auth/passwords.h"
#include "auth/permissions.h"
#include "db/db_error.h"
#include "db/deployment.h"
#include "db/schema.h"
#include "support/fixture.h"
#include <QtTest>

// The delivered database: every table and column in its physical order, the keys, the rows it ships with.
class TestSchema : public QObject {
    Q_OBJECT
private slots:
    void tablesAndColumnsInPhysicalOrder()
    {
        TestProgram t;
        QVERIFY(t.start());
        // A few tables spelled out here independently of the schema code, since grids address columns by
        // position.
        const QMap<QString, QStringList> expected {
            { "客户信息",
                { "合同号", "状态", "姓名", "性别", "年龄", "联系电话", "用工类别", "上工日期", "护工编号",
                    "护理员", "护理地点", "科室", "房间号", "日护理费", "日管理费", "缴费天数", "缴费总额",
                    "自理情况", "体重", "特殊要求", "病情", "异常表现", "下工日期", "说明", "办理人", "备注",
                    "媒介渠道", "提醒日期", "护理费用总额", "管理费用总额", "护工工资总额", "已支工资总额",
                    "是否管饭" } },
            { "临时客户亲属",
                { "姓名", "关系", "联系电话", "身份证号", "工作单位", "住址", "备注", "录入时间" } },
            { "临时缴费明细", { "序号", "项目", "金额", "说明" } },
            { "临时发放工资明细", { "序号", "项目", "金额", "说明", "来源编号", "来源类别" } },
            { "操作人员", { "编号", "操作人员", "操作密码" } },
            { "工作人员操作权限", { "操作人员", "系统功能类别", "系统功能名称", "操作权限" } },
        };
        // QStringList equality depends on order, so a moved column fails here just as a missing
        // one does. "select *" yields the columns in the order the table was created with.
        for (auto it = expected.begin(); it != expected.end(); ++it) {
            Query q(t.db(), QStringLiteral("select * from [%1]").arg(it.key()));
            q.open();
            QCOMPARE(q.fieldNames(), it.value());
        }
        // This pass covers every table the schema declares, but takes its expectation from that
        // same schema. A column misplaced in the declaration itself would pass here and is caught
        // only for the tables spelled out above.
        int tables = 0;
        for (const auto& tb : schema::tables()) {
            Query q(t.db(), QStringLiteral("select * from [%1]").arg(tb.name));
            q.open();
            QStringList names;
            for (const auto& c : tb.columns)
                names.append(c.name);
            QCOMPARE(q.fieldNames(), names);
            ++tables;
        }
        // 47 tables in all. Adding or removing a table in the schema means changing this sum too.
        QCOMPARE(tables, 10 + 17 + 20);
        QCOMPARE(schema::find("员工信息")->columns.size(), 24);
        // The literal list for this table above also has 33 names, so a column added to it must be
        // entered in both places.
        QCOMPARE(schema::find("客户信息")->columns.size(), 33);
    }

    void recordNumbersIncreaseAndTextKeysAreUniqueWithoutCase()
    {
        TestProgram t;
        QVERIFY(t.start());
        t.exec("insert into [客户亲属] ([合同号],[姓名]) values('010001','甲')");
        t.exec("insert into [客户亲属] ([合同号],[姓名]) values('010001','乙')");
        // Two inserts in a row must get neighbouring numbers, which shows that the engine assigns
        // 编号 when the insert leaves it out.
        QCOMPARE(t.scalar("select [编号] from [客户亲属] where [姓名]='乙'").toInt(),
            t.scalar("select [编号] from [客户亲属] where [姓名]='甲'").toInt() + 1);
        const QList<QPair<QString, QString>> keys { { "客户信息", "合同号" }, { "员工信息", "编号" },
            { "商品信息", "商品编号" }, { "操作人员", "操作人员" }, { "护理类别信息", "护理类别" },
            { "特殊费用信息", "编码" } };
        // "Ab1" goes in first, and "aB1" differs from it only in case, so the second insert must
        // break the key. The row left behind in 客户信息 is used again below.
        for (const auto& k : keys) {
            t.exec(QStringLiteral("insert into [%1] ([%2]) values('Ab1')").arg(k.first, k.second));
            QVERIFY_THROWS_EXCEPTION(DbError,
                t.exec(QStringLiteral("insert into [%1] ([%2]) values('aB1')").arg(k.first, k.second)));
        }
        // Contract numbers are text, so the largest keeps its leading zero.
        t.exec("insert into [客户信息] ([合同号]) values('010009')");
        t.exec("insert into [客户信息] ([合同号]) values('010010')");
        t.dm().ADODS_maxhth.open();
        // As text, "Ab1" is greater than "010010", because letters sort after digits. It therefore
        // wins until its row is deleted, and then 010010 beats 010009 at the fifth character.
        QCOMPARE(t.dm().ADODS_maxhth.field(0).toString(), QStringLiteral("Ab1"));
        t.exec("delete from [客户信息] where [合同号]='Ab1'");
        t.dm().ADODS_maxhth.open();
        QCOMPARE(t.dm().ADODS_maxhth.field(0).toString(), QStringLiteral("010010"));
    }

    // A file written before the contract and employee columns of placements and wage lines compared
    // without regard to case: the start converts it, keeping every row, record number and the next
    // number, and the lists find those rows whatever the case of the key.
    void anEarlierLayoutIsConvertedAtStartKeepingItsRows()
    {
        TestProgram t;
        {
            // The ageing is done on a separate connection in its own block, so the connection is
            // gone before t.start() opens the same file and converts it.
            Connection c;
            c.open(deployment::databasePath(t.dir()), TestProgram::kKey);
            Transaction tx(c);
            for (const char* name : { "护工上工明细", "支付工资明细" }) {
                schema::Table old = *schema::find(QString::fromUtf8(name));
                // With the caseless list emptied, columnDefinition produces the columns without
                // their case-blind comparison, which is the old layout the conversion has to
                // recognise.
                old.caselessColumns.clear();
                QStringList defs;
                for (const auto& col : old.columns)
                    defs.append(schema::columnDefinition(old, col));
                c.execScript(QStringLiteral("drop table [%1]; create table [%1] (%2)")
                                 .arg(old.name, defs.join(QStringLiteral(", "))));
            }
            // Dropping a table drops its indexes as well, so the two old ones are made again by
            // hand. The reminder index is removed and the version set to 1, leaving the upgrade
            // something to restore.
            c.execScript(QStringLiteral(
                "create index [ix_护工上工明细_合同号] on [护工上工明细] ([合同号]);"
                "create index [ix_支付工资明细_护工上工编号] on [支付工资明细] ([护工上工编号]);"
                "drop index [ix_客户信息_状态_提醒日期];"
                "delete from [数据库版本]; insert into [数据库版本] values(1, null)"));
            // Keys are written in mixed case on purpose: placement 5 has ab0001 and H001,
            // placement 7 has AB0001 and h001. Row 9 is inserted and deleted only to push the
            // number counter to 9 while the highest remaining row is 7.
            c.execScript(QStringLiteral(
                "insert into [客户信息] ([合同号],[状态],[姓名]) values('AB0001','上工','张桂兰');"
                "insert into [员工信息] ([编号],[状态],[姓名]) values('h001','上工','李秀英');"
                "insert into [护工上工明细] ([编号],[合同号],[状态],[护工编号],[上工日期],[工资总额]) values"
                "(5,'ab0001','上工','H001','2024-03-01 08:00:00',1200.5),"
                "(7,'AB0001','下工','h001','2024-01-01 08:00:00',300),"
                "(9,'x','下工','x','2024-01-01 08:00:00',0);"
                "delete from [护工上工明细] where [编号]=9;"
                "insert into [支付工资明细] ([护工上工编号],[护工编号],[合同号],[工资是否领取],[支付金额]) "
                "values(5,'H001','ab0001','否',100)"));
            tx.commit();
            QCOMPARE(schema::storedVersion(c), 1);
            // Before: the contract compares by its bytes.
            Query before(c, QStringLiteral("select count(*) from [护工上工明细] where [合同号]='AB0001'"));
            before.open();
            // Only placement 7 matches byte for byte. The same count after the start must give 2,
            // which proves the conversion changed the comparison and not the stored text.
            QCOMPARE(before.value(0, 0).toInt(), 1);
        }
        QVERIFY(t.start());
        QCOMPARE(schema::storedVersion(t.db()), schema::kVersion);
        // Keys must keep the case they were written in. The total 300 reads as 300.0 because the
        // column holds it as a floating-point number, and the ordered inner select puts 5 before
        // 7.
        QCOMPARE(t.scalar("select group_concat([编号]||':'||[合同号]||':'||[护工编号]||':'||[工资总额]) from "
                          "(select * from [护工上工明细] order by [编号])")
                     .toString(),
            QStringLiteral("5:ab0001:H001:1200.5,7:AB0001:h001:300.0"));
        QCOMPARE(t.scalar("select count(*) from [护工上工明细] where [合同号]='AB0001'").toInt(), 2);
        QCOMPARE(t.scalar("select count(*) from [支付工资明细] where [护工编号]='h001'").toInt(), 1);
        // Both indexes are there again with the one for the daily reminder, and the number deleted
        // last is not given again.
        QCOMPARE(
            t.scalar("select count(*) from [sqlite_master] where [type]='index' and [name] in "
                     "('ix_护工上工明细_合同号','ix_支付工资明细_护工上工编号','ix_客户信息_状态_提醒日期')")
                .toInt(),
            3);
        t.exec("insert into [护工上工明细] ([合同号],[状态]) values('AB0001','上工')");
        // Had the counter been lost when the table was rebuilt, the new row would get 8, one above
        // the highest remaining number. 10 shows that the deleted 9 is still remembered.
        QCOMPARE(t.scalar("select max([编号]) from [护工上工明细]").toInt(), 10);
        Query& placements = t.dm().ADOQ_mainsgcx;
        placements.setParam("hth", "AB0001");
        placements.open();
        // Three placements now carry this contract, but the one just added names no employee, and
        // the list is expected to hold two.
        QCOMPARE(placements.recordCount(), 2);
        // The employee is stored as h001 while placement 5 refers to H001, so the name is found
        // for both placements only if the lookup ignores case.
        QCOMPARE(placements.field("护理员").toString(), QStringLiteral("李秀英"));
        // A file already converted is left as it is.
        const QString layout = t.scalar("select group_concat([sql]) from [sqlite_master]").toString();
        schema::upgrade(t.db());
        QCOMPARE(t.scalar("select group_concat([sql]) from [sqlite_master]").toString(), layout);
    }

    void deliveredRows()
    {
        TestProgram t;
        QVERIFY(t.start());
        QCOMPARE(t.count("操作权限集合表"), 40);
        QCOMPARE(permissionCatalogue().size(), 40);
        for (const auto& p : permissionCatalogue()) {
            // Equal totals alone could hide one function missing and another doubled. Asking for
            // exactly one row per catalogue function rules that out.
            QCOMPARE(t.count("操作权限集合表", "[系统功能名称]=:n", { { "n", p.function } }), 1);
            QVERIFY(!p.category.isEmpty());
        }
        QCOMPARE(t.count("操作人员"), 1);
        const QString stored
            = t.scalar("select [操作密码] from [操作人员] where [操作人员]='超级用户'").toString();
        // Two checks are needed: the first shows the password is not stored as typed, the second
        // that what is stored still verifies against it.
        QVERIFY(stored != TestProgram::kAdminPassword);
        QVERIFY(passwords::verify(stored, TestProgram::kAdminPassword));
        QCOMPARE(t.count("用户信息"), 1);
        QCOMPARE(t.count("系统参数"), 1);
        QCOMPARE(t.count("工作人员操作权限"), 0);
        for (const auto& l : schema::lookupLists())
            QVERIFY2(t.count(l) > 0, qPrintable(l));
        QVERIFY(t.count("护理类别信息") > 0);
        QVERIFY(t.count("特殊费用信息") > 0);
        for (const char* empty :
            { "客户信息", "护工上工明细", "客户现金记账", "员工信息", "咨询接待", "支付工资明细" })
            QCOMPARE(t.count(QString::fromUtf8(empty)), 0);
        // The payment methods list order is fixed elsewhere; the lookup lists come back in 编号 order.
        Query q(t.db(), "select [内容] from [自理情况] order by [编号]");
        q.open();
        QCOMPARE(q.value(0, 0).toString(), QStringLiteral("能自理"));
    }

    void initRefusesToOverwriteAndKeepsTheKeyPrivate()
    {
        QTemporaryDir d;
        const QString dir = d.path() + "/";
        QString error;
        QVERIFY(deploy::initDatabase(dir, "k", "pw", &error));
        QFile key(deployment::keyFilePath(dir));
        // The mask keeps only the group and other bits, so the owner's own rights do not affect
        // the result.
        QCOMPARE(
            key.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
            QFile::Permissions());
        QCOMPARE(deployment::databaseKey(dir), QByteArray("k"));
        const QByteArray before = [&] {
            QFile f(deployment::databasePath(dir));
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }();
        // A different key and password are passed, so if the second call wrote anything to the
        // database, the byte comparison below would show it.
        QVERIFY(!deploy::initDatabase(dir, "other", "pw2", &error));
        QVERIFY(error.contains("已存在"));
        QFile f(deployment::databasePath(dir));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before);
        // The file is encrypted: no table name can be read from it.
        QVERIFY(!before.contains(QStringLiteral("客户信息").toUtf8()));
        // An unencrypted SQLite file begins with this text, so its absence shows that the header
        // is encrypted too.
        QVERIFY(!before.startsWith("SQLite format 3"));
    }

    void theFileRecordsItsVersion()
    {
        TestProgram t;
        QVERIFY(t.start());
        QCOMPARE(schema::storedVersion(t.db()), schema::kVersion);
        QCOMPARE(t.count(schema::versionTable()), 1);
        // A file made before the version was recorded reads as version 0.
        QTemporaryDir d;
        Connection bare;
        bare.create(d.filePath(QStringLiteral("old.kvd")), "k");
        // schema::create makes the tables without the delivered rows, so the permission catalogue
        // in this file starts empty. The count of 0 further down depends on that.
        schema::create(bare);
        bare.execScript(QStringLiteral("drop table [%1]").arg(schema::versionTable()));
        QCOMPARE(schema::storedVersion(bare), 0);
        // Opening it brings it to the program's version, once.
        schema::upgrade(bare);
        // The second call finds the current version and must add nothing. A repeated insert would
        // show as two rows in the count below.
        schema::upgrade(bare);
        QCOMPARE(schema::storedVersion(bare), schema::kVersion);
        Query rows(bare, QStringLiteral("select count(*) from [%1]").arg(schema::versionTable()));
        rows.open();
        QCOMPARE(rows.value(0, 0).toInt(), 1);
        rows.close();
        // A file in use at version 2 gains the permission "经营概况" in its catalogue, once; a file being
        // made gets none from the migration (the delivered catalogue brings it).
        Query perms(
            bare, QStringLiteral("select count(*) from [操作权限集合表] where [系统功能名称]='经营概况'"));
        perms.open();
        QCOMPARE(perms.value(0, 0).toInt(), 0);
        perms.close();
        // One catalogue row makes the file count as in use, and setting the version back to 2
        // makes the later migration steps run again. The same upgrade left the empty catalogue
        // untouched.
        bare.execScript(
            QStringLiteral("insert into [操作权限集合表] values('系统维护','操作权限'); update [%1] "
                           "set [版本]=2")
                .arg(schema::versionTable()));
        schema::upgrade(bare);
        schema::upgrade(bare);
        perms.open();
        QCOMPARE(perms.value(0, 0).toInt(), 1);
        perms.close();
        // A file of a newer program is refused and left as it is.
        t.exec(QStringLiteral("update [%1] set [版本]=%2")
                   .arg(schema::versionTable())
                   .arg(schema::kVersion + 1));
        try {
            schema::upgrade(t.db());
            // QFAIL records the failure and returns from the slot, so this line is reached only
            // when upgrade accepts the newer file without throwing.
            QFAIL("a newer file was taken");
        } catch (const DbError& e) {
            QVERIFY2(
                e.engineText().contains(QStringLiteral("请先安装新版本的程序")), qPrintable(e.engineText()));
        }
        // The number is still one above the program's own, so the refused upgrade did not lower
        // it.
        QCOMPARE(schema::storedVersion(t.db()), schema::kVersion + 1);
    }
};

QTEST_MAIN(TestSchema)
#include "test_schema.moc"
