/*
 * Runs the staff functions directly on a database and reads the tables back with SQL to see what
 * was stored. Each test starts its own TestDatabase, so rows and record numbers from one test
 * cannot reach another. An entry normally goes through its check function first, where an empty
 * message means accepted, and is then added, updated or deleted under its number. Where it matters
 * that other windows hear of a change, a ChangeRecorder counts the commits and shows which
 * employee or contract they name.
 */
#include "db/data_module.h"
#include "db/db_error.h"
#include "db/values.h"
#include "staff/birthdays.h"
#include "staff/employees.h"
#include "staff/leave.h"
#include "staff/rewards.h"
#include "support/change_recorder.h"
#include "support/test_database.h"
#include "support/yuan.h"

// Employee records, birthdays, leave, rewards and penalties, without windows.
class TestStaffOps : public QObject {
    Q_OBJECT

    static employees::EmployeeEntry fullEntry()
    {
        // The blanks around the number and the name are deliberate: the round trip expects them
        // stored as E001 and 张桂兰.
        employees::EmployeeEntry e;
        e.status = "待岗";
        e.number = " E001 ";
        e.name = " 张桂兰 ";
        e.sex = "女";
        e.birthDate = QDate(1975, 3, 8);
        e.idNumber = "110101197503081234";
        e.maritalStatus = "已婚";
        e.health = "健康";
        e.joinDate = QDate(2020, 5, 1);
        e.department = "护理部";
        e.education = "初中";
        e.speciality = "月嫂";
        e.trainingDate = QDate(2020, 6, 2);
        e.certificates = "育婴师";
        e.idAddress = "北京市东城区";
        e.phone = "13800138000";
        e.address = "北京市朝阳区";
        e.remarks = "备注";
        // Places count from 0 but paths from 1, so place 0 gets /photos/1.png. The round trip
        // expects six paths, so it depends on kPhotoPlaces being 6.
        for (int i = 0; i < employees::kPhotoPlaces; ++i)
            e.photos[size_t(i)] = QStringLiteral("/photos/%1.png").arg(i + 1);
        return e;
    }

    // Inserts the row with SQL instead of employees::addEmployee, so a test can set up any status
    // and a null birth date without passing the entry checks. The name is built from the number:
    // number 5 becomes 员工5.
    static void addEmployee(
        TestDatabase& t, const QString& number, const QString& status, const QVariant& birth)
    {
        t.exec("insert into [员工信息] ([状态],[编号],[姓名],[性别],[出生日期]) values(:zt,:bh,:xm,'女',:cs)",
            { { "zt", status }, { "bh", number }, { "xm", "员工" + number }, { "cs", birth } });
    }

private slots:
    // Stores a full entry, compares the row column by column, then changes the same entry and
    // stores it again under its number.
    void employeeRoundTripOfEveryColumn()
    {
        TestDatabase t;
        QVERIFY(t.start());
        employees::EmployeeEntry e = fullEntry();
        QCOMPARE(employees::checkEntry(t.dm(), e, true), QString());
        employees::addEmployee(t.dm(), e);
        // Listed in the order of the table's columns, because the loop below reads select * by
        // position. A column added to or moved within 员工信息 means changing this list too.
        const QStringList expected { "待岗", "E001", "张桂兰", "女", "1975-03-08", "110101197503081234",
            "已婚", "健康", "2020-05-01", "护理部", "初中", "月嫂", "2020-06-02", "育婴师", "北京市东城区",
            "13800138000", "北京市朝阳区", "备注", "/photos/1.png", "/photos/2.png", "/photos/3.png",
            "/photos/4.png", "/photos/5.png", "/photos/6.png" };
        Query q(t.db(), "select * from [员工信息]");
        q.open();
        QCOMPARE(q.recordCount(), 1);
        QStringList stored;
        for (int c = 0; c < q.columnCount(); ++c)
            stored.append(q.value(0, c).toString());
        QCOMPARE(stored, expected);

        // Modify: no dates, cleared photos, other texts; the key stays.
        e.number = "E001";
        e.name = "张桂芝";
        e.joinDate = QDate();
        e.trainingDate = QDate();
        // Empties all the places, then fills index 2, which must turn up in 照片3.
        e.photos = {};
        e.photos[2] = "/moved/away.png";
        employees::updateEmployee(t.dm(), e);
        // An invalid QDate has to arrive as null, not as empty text.
        QVERIFY(t.scalar("select [入职日期] from [员工信息]").isNull());
        QVERIFY(t.scalar("select [培训日期] from [员工信息]").isNull());
        QCOMPARE(t.scalar("select [姓名] from [员工信息]").toString(), QStringLiteral("张桂芝"));
        // In SQL a single null makes the whole || result null, so this text can only match if the
        // cleared places hold empty strings.
        QCOMPARE(t.scalar("select [照片1]||'|'||[照片3]||'|'||[照片6] from [员工信息]").toString(),
            QStringLiteral("|/moved/away.png|"));
        QVERIFY(!t.scalar("select [照片1] from [员工信息]").isNull());
    }

    // Each row gives the number and name typed, whether the record is new, and the message
    // expected. The table already holds E001, and an empty message means the entry may be saved.
    void saveRefusals_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("adding");
        QTest::addColumn<QString>("message");
        QTest::newRow("blank number") << "   "
                                      << "王芳" << true << "员工编号不能为空！";
        QTest::newRow("blank name") << "E009"
                                    << " " << true << "员工姓名不能为空！";
        QTest::newRow("same number") << "E001"
                                     << "王芳" << true << "重复的员工编号！";
        // Equals the stored E001 only once the blanks are cut off and case is ignored.
        QTest::newRow("trimmed, other case") << " e001 "
                                             << "王芳" << true << "重复的员工编号！";
        // With adding false the employee's own row must not count as a duplicate, or no existing
        // record could be saved again.
        QTest::newRow("modify keeps its own number") << "E001"
                                                     << "王芳" << false << "";
        QTest::newRow("new number") << "E002"
                                    << "王芳" << true << "";
    }
    // The second entry differs from the stored one in number and name alone, so nothing else can
    // cause a refusal.
    void saveRefusals()
    {
        QFETCH(QString, number);
        QFETCH(QString, name);
        QFETCH(bool, adding);
        QFETCH(QString, message);
        TestDatabase t;
        QVERIFY(t.start());
        employees::addEmployee(t.dm(), fullEntry());
        employees::EmployeeEntry e = fullEntry();
        e.number = number;
        e.name = name;
        QCOMPARE(employees::checkEntry(t.dm(), e, adding), message);
    }

    // An age is the number of birthdays reached by the given day. Someone born on 29 February has
    // the birthday on the 28th in a common year: 27 February 2023 gives 42 and the 28th gives 43.
    // In the leap year 2024 the 28th still gives 43 and the 29th gives 44.
    void calendarAge_data()
    {
        QTest::addColumn<QDate>("birth");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<int>("age");
        // 2024 - 1980 is 44, less one because 15 June has not come yet.
        QTest::newRow("day before the birthday") << QDate(1980, 6, 15) << QDate(2024, 6, 14) << 43;
        QTest::newRow("on the birthday") << QDate(1980, 6, 15) << QDate(2024, 6, 15) << 44;
        QTest::newRow("day after") << QDate(1980, 6, 15) << QDate(2024, 6, 16) << 44;
        QTest::newRow("earlier month") << QDate(1980, 6, 15) << QDate(2024, 1, 31) << 43;
        QTest::newRow("29 Feb, leap year, 28th") << QDate(1980, 2, 29) << QDate(2024, 2, 28) << 43;
        QTest::newRow("29 Feb, leap year, 29th") << QDate(1980, 2, 29) << QDate(2024, 2, 29) << 44;
        QTest::newRow("29 Feb, common year, 27th") << QDate(1980, 2, 29) << QDate(2023, 2, 27) << 42;
        QTest::newRow("29 Feb, common year, 28th") << QDate(1980, 2, 29) << QDate(2023, 2, 28) << 43;
        QTest::newRow("29 Feb, common year, 1 Mar") << QDate(1980, 2, 29) << QDate(2023, 3, 1) << 43;
        QTest::newRow("born today") << QDate(2024, 6, 15) << QDate(2024, 6, 15) << 0;
    }
    void calendarAge()
    {
        QFETCH(QDate, birth);
        QFETCH(QDate, today);
        QFETCH(int, age);
        QCOMPARE(birthdays::calendarAge(birth, today), age);
    }

    // Of the six employees, February keeps numbers 1 and 5. Number 2 has left (离职), 3 was
    // dismissed (辞退), 4 has no birth date and 6 was born in March.
    void birthdayMonthListsTheEmployedOnly()
    {
        TestDatabase t;
        QVERIFY(t.start());
        addEmployee(t, "1", "待岗", "1980-02-29");
        addEmployee(t, "2", "离职", "1981-02-03");
        addEmployee(t, "3", "辞退", "1982-02-04");
        addEmployee(t, "4", "上工", QVariant());
        addEmployee(t, "5", "上工", "1990-02-20");
        addEmployee(t, "6", "待岗", "1990-03-01");
        // A row left from an earlier fill. The two records found afterwards show that fillMonth
        // empties the table before writing.
        t.exec("insert into [生日提醒] values('','员工','旧','女',1,'01-01')");
        const QDate today(2023, 2, 10);
        // The return value is the number of employees listed.
        QCOMPARE(birthdays::fillMonth(t.dm(), 2, today), 2);
        Query q(t.db(), "select [类型],[姓名],[年龄],[生日],[标识] from [生日提醒] order by [姓名]");
        q.open();
        QCOMPARE(q.recordCount(), 2);
        QCOMPARE(q.value(0, "姓名").toString(), QStringLiteral("员工1"));
        // On 10 February 2023 this year's birthday is still ahead: 2023 - 1980 = 43, less one is
        // 42. The date shown stays 02-29 although 2023 has no such day.
        QCOMPARE(q.value(0, "年龄").toInt(), 42);
        QCOMPARE(q.value(0, "生日").toString(), QStringLiteral("02-29"));
        QCOMPARE(q.value(0, "类型").toString(), QStringLiteral("员工"));
        QCOMPARE(q.value(0, "标识").toString(), QString());
        QCOMPARE(q.value(1, "年龄").toInt(), 32); // birthday later this month: not yet 33
        // A month without birthdays must still clear the old list, not leave February standing.
        QCOMPARE(birthdays::fillMonth(t.dm(), 7, today), 0);
        QCOMPARE(t.count("生日提醒"), 0);
    }

    // The order follows the day and ignores the year: 员工2, born in 1992, comes before 员工4, born in
    // 1960, both on 3 May.
    void birthdayListRunsByDayOfTheMonth()
    {
        TestDatabase t;
        QVERIFY(t.start());
        // Read in number order; born in different years and on days out of order.
        addEmployee(t, "1", "上工", "1975-05-20");
        addEmployee(t, "2", "上工", "1992-05-03");
        addEmployee(t, "3", "待岗", "1988-05-31");
        addEmployee(t, "4", "上工", "1960-05-03");
        addEmployee(t, "5", "上工", "1999-05-01");
        QCOMPARE(birthdays::fillMonth(t.dm(), 5, QDate(2024, 5, 15)), 5);
        // Reads through the data module's own query, since its order is what is tested here. It is
        // closed and opened again to fetch the rows just written.
        Query& list = t.dm().ADODS_srtx;
        list.close();
        list.open();
        QStringList order;
        for (int r = 0; r < list.recordCount(); ++r)
            order.append(list.value(r, "生日").toString() + ' ' + list.value(r, "姓名").toString());
        QCOMPARE(order,
            QStringList({ "05-01 员工5", "05-03 员工2", "05-03 员工4", "05-20 员工1", "05-31 员工3" }));
    }

    // Follows one leave from the refused entries through adding it, setting its end and taking the
    // end away again.
    void leaveStoresAnOpenEndAsNull()
    {
        TestDatabase t;
        QVERIFY(t.start());
        leave::LeaveEntry e;
        // The name is checked before the reason, so an empty entry reports the name, and a reason
        // of blanks still counts as missing.
        QCOMPARE(leave::checkEntry(e), QStringLiteral("请选择请假员工！"));
        e.employeeName = " 王芳 ";
        e.reason = "  ";
        QCOMPARE(leave::checkEntry(e), QStringLiteral("请输入请假事由！"));
        e.reason = " 病假 ";
        e.employeeNumber = "E1";
        e.from = QDate(2024, 3, 1);
        e.note = " 三天 ";
        QCOMPARE(leave::checkEntry(e), QString());
        // The entry has to carry the returned number, so that the updates below reach this row.
        e.recordNumber = leave::addLeave(t.dm(), e, "超级用户", QDate(2024, 3, 2));
        QVERIFY(e.recordNumber > 0);
        QVERIFY(t.scalar("select [销假日期] from [员工请假]").isNull());
        // Name, reason and note were typed with blanks around them and must be stored without. The
        // date is the one passed in, not the day the test runs.
        QCOMPARE(t.scalar("select [员工姓名]||[请假事由]||[说明]||[操作员]||[操作日期] from [员工请假]")
                     .toString(),
            QStringLiteral("王芳病假三天超级用户2024-03-02"));
        e.until = QDate(2024, 3, 4);
        leave::updateLeave(t.dm(), e);
        QCOMPARE(t.scalar("select [销假日期] from [员工请假]").toString(), QStringLiteral("2024-03-04"));
        // updateLeave is given no day, and the date recorded when the leave was added stays.
        QCOMPARE(t.scalar("select [操作日期] from [员工请假]").toString(), QStringLiteral("2024-03-02"));
        e.until = QDate();
        leave::updateLeave(t.dm(), e);
        QVERIFY(t.scalar("select [销假日期] from [员工请假]").isNull());
    }

    // A delete has to tell the lists what it concerned: a leave names the employee number, a
    // reward the contract number.
    void leaveAndRewardDeletesNoteTheirKey()
    {
        TestDatabase t;
        QVERIFY(t.start());
        leave::LeaveEntry l;
        l.employeeName = "王芳";
        l.employeeNumber = "E1";
        l.reason = "病假";
        // Two identical leaves, so the record number is the one thing that can tell which of them
        // was deleted.
        const int leaveKept = leave::addLeave(t.dm(), l, "超级用户", QDate(2024, 3, 2));
        const int leaveGone = leave::addLeave(t.dm(), l, "超级用户", QDate(2024, 3, 2));
        rewards::RewardEntry r;
        r.employeeName = "王芳";
        r.type = "奖励";
        r.reason = "表扬";
        r.contractNumber = "010001";
        const int rewardGone = rewards::addReward(t.dm(), r, "超级用户", QDate(2024, 3, 6));
        // Attached after the rows are added, so the count below covers the deletes alone.
        ChangeRecorder rec(t.db());

        leave::deleteLeave(t.dm(), leaveGone);
        rewards::deleteReward(t.dm(), rewardGone);
        QCOMPARE(t.count("员工请假"), 1);
        QCOMPARE(t.count("员工请假", "[编号]=:bh", { { "bh", leaveKept } }), 1);
        QCOMPARE(t.count("员工奖惩"), 0);
        QCOMPARE(rec.commits.size(), 2);
        QVERIFY(touches(rec.commits[0], Subject::Leave, "E1"));
        QVERIFY(touches(rec.commits[1], Subject::Reward, "010001"));
        // Deleted meanwhile: nothing happens.
        leave::deleteLeave(t.dm(), leaveGone);
        rewards::deleteReward(t.dm(), rewardGone);
        QCOMPARE(rec.commits.size(), 2);
        QCOMPARE(t.count("员工请假"), 1);
    }

    // Covers the order of the checks (employee, type, reason), the amount's sign and rounding, and
    // which columns an update leaves alone.
    void rewardsKeepSignAndContract()
    {
        TestDatabase t;
        QVERIFY(t.start());
        rewards::RewardEntry e;
        QCOMPARE(rewards::checkEntry(e), QStringLiteral("请选择奖惩员工！"));
        e.employeeName = "王芳";
        QCOMPARE(rewards::checkEntry(e), QStringLiteral("请选择奖惩类型！"));
        e.type = "罚款";
        QCOMPARE(rewards::checkEntry(e), QStringLiteral("请输入奖惩原因！"));
        e.reason = "迟到";
        // The part below a cent must not reach the table: -50.004 is stored as -50.0, with its
        // minus sign.
        e.amount = -yuan(50.004);
        e.date = QDate(2024, 3, 5);
        e.employeeNumber = "E1";
        e.contractNumber = "010001";
        ChangeRecorder rec(t.db());
        e.recordNumber = rewards::addReward(t.dm(), e, "超级用户", QDate(2024, 3, 6));
        QCOMPARE(t.scalar("select [金额] from [员工奖惩]").toDouble(), -50.0);
        QCOMPARE(t.scalar("select [状态]||[合同号]||[操作日期] from [员工奖惩]").toString(),
            QStringLiteral("新增0100012024-03-06"));
        QVERIFY(!rec.commits.isEmpty() && touches(rec.commits.last(), Subject::Reward, "010001"));
        // Settles the row behind the entry's back, so the update below would show if it reset the
        // state to 新增.
        t.exec("update [员工奖惩] set [状态]='已结算'");
        // Clearing the number in the entry must not clear it in the row: 010001 is still there
        // afterwards, while the amount does change to 20.0.
        e.contractNumber.clear();
        e.amount = yuan(20);
        rewards::updateReward(t.dm(), e);
        QCOMPARE(t.scalar("select [状态]||[合同号]||[金额] from [员工奖惩]").toString(),
            QStringLiteral("已结算01000120.0"));
    }

    // A placement blocks the delete until its wage is 已结清, so an ended or partly paid one still
    // refuses. Once the wage is paid up, a payment not yet collected refuses with its own message.
    void deletingAnEmployeeWithOpenWages_data()
    {
        QTest::addColumn<QString>("placementStatus");
        QTest::addColumn<QString>("wageState");
        QTest::addColumn<QString>("paymentState"); // empty: no payment
        QTest::addColumn<QString>("refusal");
        const QString placements = "该员工还有未结清的上工记录，不能删除！";
        const QString payments = "该员工还有未领取的工资，不能删除！";
        QTest::newRow("at work") << "上工"
                                 << "未结"
                                 << "" << placements;
        QTest::newRow("ended, wage open") << "下工"
                                          << "未结"
                                          << "" << placements;
        QTest::newRow("ended, partly paid") << "下工"
                                            << "已结部分"
                                            << "已领取" << placements;
        QTest::newRow("paid up, not collected") << "下工"
                                                << "已结清"
                                                << "未领取" << payments;
        QTest::newRow("paid up and collected") << "下工"
                                               << "已结清"
                                               << "已领取"
                                               << "";
    }
    // Asks checkRemove for the message first, then lets removeEmployee decide for itself; both
    // must agree.
    void deletingAnEmployeeWithOpenWages()
    {
        QFETCH(QString, placementStatus);
        QFETCH(QString, wageState);
        QFETCH(QString, paymentState);
        QFETCH(QString, refusal);
        TestDatabase t;
        QVERIFY(t.start());
        addEmployee(t, "H001", "待岗", "1980-01-01");
        addEmployee(t, "H002", "待岗", "1980-01-01");
        t.exec("insert into [护工上工明细] ([合同号],[状态],[护工编号],[上工日期],[工资是否结清]) "
               "values('010001',:zt,'H001','2024-03-01 08:00:00',:jq)",
            { { "zt", placementStatus }, { "jq", wageState } });
        // Without a payment state no payment row is written, so the first two cases rest on the
        // placement alone.
        if (!paymentState.isEmpty())
            t.exec(
                "insert into [支付工资明细] ([合同号],[护工编号],[支付金额],[工资是否领取],[护工上工编号]) "
                "values('010001','H001',100,:lq,1)",
                { { "lq", paymentState } });
        t.exec("insert into [员工请假] ([员工编号],[员工姓名],[请假日期]) "
               "values('H001','员工H001','2024-01-01')");
        QCOMPARE(employees::checkRemove(t.dm(), "H001"), refusal);
        ChangeRecorder changes(t.db());
        // removeEmployee reports a refusal by throwing the text that checkRemove returned. The
        // QVERIFY after the call catches the case where it should have thrown but did not.
        try {
            employees::removeEmployee(t.dm(), "H001");
            QVERIFY(refusal.isEmpty());
        } catch (const OperationRefused& e) {
            QCOMPARE(e.text(), refusal);
        }
        QCOMPARE(t.count("员工信息", "[编号]='H001'"), refusal.isEmpty() ? 0 : 1);
        // A delete is one commit, and a refusal must leave none behind.
        QCOMPARE(changes.commits.size(), refusal.isEmpty() ? 1 : 0);
        // The other rows stay either way, and another employee is not touched.
        QCOMPARE(t.count("员工信息", "[编号]='H002'"), 1);
        QCOMPARE(t.count("员工请假"), 1);
        QCOMPARE(t.count("护工上工明细"), 1);
    }
};

// Starts a QCoreApplication without a GUI, so nothing tested here may create a widget.
QTEST_GUILESS_MAIN(TestStaffOps)
#include "test_staff_ops.moc"
