/*
 * Drives the functions that save, list, change and delete settings, then checks the outcome with
 * direct queries on the tables, so a wrong return value and a wrong write both show up. Each test
 * starts a TestDatabase of its own and shares no state with the others, so the slots can run in
 * any order. Two checks are table driven: Qt Test runs the slot once per row that its _data
 * partner adds. The deletes are also watched through a recorder that collects the changes noted
 * with their commits.
 */
#include "db/data_module.h"
#include "maint/system_settings.h"
#include "support/change_recorder.h"
#include "support/test_database.h"
#include "support/yuan.h"
#include <QtTest>

using namespace systemsettings;

// Care categories, special-fee items, lookup entries and the reminder switch: round trips and refusals.
class TestSystemSettings : public QObject {
    Q_OBJECT

private slots:
    void careCategories_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("adding");
        // An empty text here means the save must succeed; careCategories() stops early on a row
        // with any other text.
        QTest::addColumn<QString>("refusal");
        QTest::newRow("blank") << "  " << true << "护理类别名称不能为空！";
        QTest::newRow("same name") << "一级护理" << true << "护理类别名称不能重复！";
        // Matches the seeded VIP护理 only if the duplicate check ignores both the outer spaces and
        // the letter case.
        QTest::newRow("same name other case") << " vip护理 " << true << "护理类别名称不能重复！";
        QTest::newRow("new") << " 特级护理 " << true << "";
        // The name is already stored, so this passes only when the duplicate check is left out for
        // a change.
        QTest::newRow("modify") << "一级护理" << false << "";
    }
    void careCategories()
    {
        QFETCH(QString, name);
        QFETCH(bool, adding);
        QFETCH(QString, refusal);
        TestDatabase t;
        QVERIFY(t.start());
        // Emptied first so that the exact counts of 2 and 3 below hold whatever rows the database
        // starts with.
        t.exec("delete from [护理类别信息]");
        t.exec("insert into [护理类别信息] values('一级护理',180,20,'')");
        t.exec("insert into [护理类别信息] values('VIP护理',300,30,'')");
        // Fees and description differ from both seeded rows, so a change that wrote nothing would
        // fail the last check.
        const Refusal r = saveCareCategory(t.dm(), { name, yuan(260.5), yuan(25), "  全天陪护 " }, adding);
        QCOMPARE(refusalText(r), refusal);
        // A refused save must leave just the two seeded rows; the checks further down expect a
        // stored one.
        if (!refusal.isEmpty()) {
            QCOMPARE(t.count("护理类别信息"), 2);
            return;
        }
        QCOMPARE(t.count("护理类别信息"), adding ? 3 : 2);
        // Looks the row up by the trimmed name, which proves that name and description are stored
        // without their outer spaces.
        QCOMPARE(t.count("护理类别信息",
                     "[护理类别]=:n and [日护理费]=260.5 and [日管理费]=25 and [说明]='全天陪护'",
                     { { "n", name.trimmed() } }),
            1);
    }

    void feeItems_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("adding");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("no code") << " "
                                 << "理发" << true << "费用编码不能为空！";
        // Code 09 is free, so only the blank name can cause the refusal.
        QTest::newRow("no name") << "09"
                                 << "  " << true << "费用名称不能为空！";
        QTest::newRow("same code") << "01"
                                   << "理发" << true << "费用编码不能重复！";
        // Collides with the seeded AB, since codes are compared without regard to case.
        QTest::newRow("same code other case") << "ab"
                                              << "理发" << true << "费用编码不能重复！";
        QTest::newRow("new") << " 09 "
                             << " 理发 " << true << "";
        QTest::newRow("modify never checks the code") << "01"
                                                      << "理发" << false << "";
    }
    void feeItems()
    {
        QFETCH(QString, code);
        QFETCH(QString, item);
        QFETCH(bool, adding);
        QFETCH(QString, refusal);
        TestDatabase t;
        QVERIFY(t.start());
        t.exec("delete from [特殊费用信息]");
        t.exec("insert into [特殊费用信息] values('01','洗澡',30,'')");
        t.exec("insert into [特殊费用信息] values('AB','陪诊',80,'')");
        QCOMPARE(refusalText(saveFeeItem(t.dm(), { code, item, yuan(45.5), " 上门 " }, adding)), refusal);
        if (!refusal.isEmpty()) {
            // The count alone would miss an overwrite: had the refused 理发 replaced 洗澡, there would
            // still be two rows, but only one of these names.
            QCOMPARE(t.count("特殊费用信息", "[项目] in ('洗澡','陪诊')"), 2);
            QCOMPARE(t.count("特殊费用信息"), 2);
            return;
        }
        // For the change, row 01 starts as 洗澡 at 30 and must end as 理发 at 45.5, found under its
        // old code.
        QCOMPARE(t.count("特殊费用信息", "[编码]=:c and [项目]='理发' and [价格]=45.5 and [说明]='上门'",
                     { { "c", code.trimmed() } }),
            1);
    }

    void feeItemsListInCodeOrder()
    {
        TestDatabase t;
        QVERIFY(t.start());
        t.exec("delete from [特殊费用信息]");
        // Saved out of order, so the sorted result below cannot come from the order of insertion.
        for (const char* c : { "03", "01", "02" })
            QCOMPARE(saveFeeItem(t.dm(), { c, QString("项目") + c, yuan(1), "" }, true), Refusal::None);
        Query& q = t.dm().ADODS_tsfyxx;
        q.open();
        QStringList codes;
        for (q.first(); !q.eof(); q.next())
            codes << q.text("编码");
        // Closed before the comparison because a failing QCOMPARE returns from the slot at once.
        q.close();
        QCOMPARE(codes, QStringList({ "01", "02", "03" }));
    }

    void lookupListsInTreeOrder()
    {
        TestDatabase t;
        QVERIFY(t.start());
        // The position in this list is the index that the lookup functions take, so a name out of
        // step with its query would send entries to another table.
        QCOMPARE(lookupListNames().size(), 20);
        for (int i = 0; i < 20; ++i)
            QCOMPARE(lookupQuery(t.dm(), i).baseTable(), lookupListNames().at(i));
    }

    void lookupEntriesAddedTwiceAndChanged()
    {
        TestDatabase t;
        QVERIFY(t.start());
        const int education = int(lookupListNames().indexOf("学历"));
        // This table is not emptied, so the count is checked against its starting value.
        const int before = t.count("学历");
        QCOMPARE(addLookupEntry(t.dm(), education, " 博士后 "), Refusal::None);
        // Unlike care categories and fee codes, the same lookup text may be stored twice; the
        // blank one after it is refused, hence two more rows and not three.
        QCOMPARE(addLookupEntry(t.dm(), education, "博士后"), Refusal::None);
        QCOMPARE(addLookupEntry(t.dm(), education, "   "), Refusal::NoEntry);
        QCOMPARE(refusalText(Refusal::NoEntry), QStringLiteral("项目名称不能为空！"));
        QCOMPARE(t.count("学历"), before + 2);
        QCOMPARE(t.count("学历", "[内容]='博士后'"), 2);
        // The twins share their text, so only the number tells them apart; the highest is taken as
        // the later one.
        const qint64 last = t.scalar("select max([编号]) from [学历]").toLongLong();
        // Outer spaces go, the inner one stays: " 博士 后 " is stored as "博士 后".
        QCOMPARE(changeLookupEntry(t.dm(), education, last, " 博士 后 "), Refusal::None);
        QCOMPARE(t.scalar("select [内容] from [学历] where [编号]=:b", { { "b", last } }).toString(),
            QStringLiteral("博士 后"));
        // Changing one twin must leave the other as it was, and the index must not have led to the
        // 部门 table.
        QCOMPARE(t.count("学历", "[内容]='博士后'"), 1);
        QCOMPARE(t.count("部门", "[内容] like '博士%'"), 0);
    }

    void deletesRemoveOneRowByItsKeyAndNoteTheTable()
    {
        TestDatabase t;
        QVERIFY(t.start());
        QCOMPARE(saveCareCategory(t.dm(), { "甲护", yuan(10), yuan(2), {} }, true), Refusal::None);
        QCOMPARE(saveCareCategory(t.dm(), { "乙护", yuan(10), yuan(2), {} }, true), Refusal::None);
        QCOMPARE(saveFeeItem(t.dm(), { "91", "理发", yuan(5), {} }, true), Refusal::None);
        const int education = int(lookupListNames().indexOf("学历"));
        QCOMPARE(addLookupEntry(t.dm(), education, "博士后"), Refusal::None);
        QCOMPARE(addLookupEntry(t.dm(), education, "博士后"), Refusal::None);
        const qint64 last = t.scalar("select max([编号]) from [学历]").toLongLong();
        const int categories = t.count("护理类别信息");
        const int fees = t.count("特殊费用信息");
        // Created after the five saves, so the commits counted below come from the deletes alone.
        ChangeRecorder rec(t.db());

        deleteCareCategory(t.dm(), "甲护");
        deleteFeeItem(t.dm(), "91");
        deleteLookupEntry(t.dm(), education, last);
        QCOMPARE(t.count("护理类别信息"), categories - 1);
        QCOMPARE(t.count("护理类别信息", "[护理类别]='乙护'"), 1);
        QCOMPARE(t.count("特殊费用信息"), fees - 1);
        QCOMPARE(t.count("学历", "[内容]='博士后'"), 1); // the twin entry stays
        // One commit for each delete, in the order of the calls, which is why the indexes below
        // can name the tables.
        QCOMPARE(rec.commits.size(), 3);
        QVERIFY(touches(rec.commits[0], Subject::Settings, "护理类别信息"));
        QVERIFY(touches(rec.commits[1], Subject::Settings, "特殊费用信息"));
        QVERIFY(touches(rec.commits[2], Subject::Settings, "学历"));

        // A row deleted meanwhile: nothing written, nothing noted.
        deleteLookupEntry(t.dm(), education, last);
        deleteCareCategory(t.dm(), "甲护");
        QCOMPARE(rec.commits.size(), 3);
        QCOMPARE(t.count("学历", "[内容]='博士后'"), 1);
    }

    void reminderSwitchStoredAsOneOrZero()
    {
        TestDatabase t;
        QVERIFY(t.start());
        setDailyReminder(t.dm(), false);
        QCOMPARE(t.scalar("select [每日提醒] from [系统参数]").toInt(), 0);
        QVERIFY(!dailyReminder(t.dm()));
        setDailyReminder(t.dm(), true);
        QCOMPARE(t.scalar("select [每日提醒] from [系统参数]").toInt(), 1);
        QVERIFY(dailyReminder(t.dm()));
        // Switching off and on must change the existing parameter row, not add another.
        QCOMPARE(t.count("系统参数"), 1);
    }
};

// No window is needed, so this main creates only a core application. The moc include below is
// required because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestSystemSettings)
#include "test_system_settings.moc"
