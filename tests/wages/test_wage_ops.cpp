/*
 * Drives the wage rules and the wage writes against a real test database and compares the stored
 * text and numbers with worked figures. Slots that need data start their own TestDatabase, fill it
 * with the static helpers, call the wage functions and then read the tables back with plain SQL.
 * Money follows one path: a payment row is written first, its items are loaded into a work table,
 * the figures are formed from them, and the collection settles what was loaded. Failure tests run
 * the same calls through failEachStatement, which needs a snapshot of the tables being written.
 */
#include "db/db_error.h"
#include "db/values.h"
#include "support/change_recorder.h"
#include "support/customer_rows.h"
#include "support/yuan.h"
#include "wages/advances.h"
#include "wages/collection.h"
#include "wages/status.h"
#include "wages/wage_payment.h"
#include <QtTest>

using namespace wagepayment;

namespace {
// Makes each statement of `run` fail in turn and checks that `snapshot` is as before each time;
// returns the number of statements seen. The last run goes through.
template <class Run, class Snapshot> int failEachStatement(TestDatabase& t, Run run, Snapshot snapshot)
{
    // Taken once, before the first run: a failed run must leave nothing behind, so the same
    // snapshot serves for each later one.
    const QStringList before = snapshot();
    int failAt = 1;
    // Run 1 fails statement 1, run 2 fails statement 2, and so on. With six statements the seventh
    // run meets no failure, ends the loop and returns 7 - 1 = 6.
    for (;; ++failAt) {
        int n = 0;
        QString failed;
        // Counts the statements of this run and reports a failure for number failAt alone. The
        // lambda holds n and failed by reference, so it must not stay installed after this
        // iteration.
        t.db().setFailureInjector([&](const QString& sql) {
            if (++n != failAt)
                return false;
            failed = sql;
            return true;
        });
        bool threw = false;
        try {
            run();
        } catch (const DbError&) {
            threw = true;
        }
        // Removed before snapshot() is called, so that its queries are neither counted nor made to
        // fail.
        t.db().setFailureInjector({});
        // No statement was reached with number failAt, so this run was undisturbed and its writes
        // stay in the database for the caller to check.
        if (failed.isEmpty())
            break;
        // A failed run must report the error to its caller, restore the data and leave no
        // transaction open; an open one would swallow the next run's writes. The -1 makes the
        // callers' minimum count fail, and the warning names the statement.
        if (!threw || snapshot() != before || t.db().inTransaction()) {
            qWarning() << "after a failure at:" << failed;
            return -1;
        }
    }
    return failAt - 1;
}
}

// Wage payments, advances and collections written and read back.
class TestWageOps : public QObject {
    Q_OBJECT

    // Customer 010001 (fee total 2000, caregiver wage total `wageTotal`, 已支工资总额 `paid`) with a
    // placement of H001 that ended, its wage total `placementTotal` and `placementPaid` paid.
    static int placed(TestDatabase& t, double wageTotal = 0, double paid = 0, double placementTotal = 0,
        double placementPaid = 0)
    {
        // Both updates below have no where clause and so change the whole table. They rely on a
        // fresh database with this one customer and one placement; call this once per database,
        // before adding further customers or placements.
        rows::addCustomer(t, {});
        rows::addEmployee(t, "H001", "李秀英", "上工");
        t.exec("update [客户信息] set [护工工资总额]=:w,[已支工资总额]=:p",
            { { "w", wageTotal }, { "p", paid } });
        const int n = rows::addPlacement(t, "010001", "H001", "2024-03-01 08:30:00", "2024-03-05 20:15:00");
        t.exec("update [护工上工明细] set [工资总额]=:t,[已支工资]=:s",
            { { "t", placementTotal }, { "s", placementPaid } });
        return n;
    }

    // A payment for the placement made by placed(), with the same contract, caregiver and times.
    // Tests of a later period overwrite start, end and the days afterwards.
    static PaymentRequest request(int placement, double amount, bool final = false)
    {
        PaymentRequest r;
        r.placement = placement;
        r.contract = "010001";
        r.caregiver = "H001";
        r.start = rows::at("2024-03-01 08:30:00");
        r.end = rows::at("2024-03-05 20:15:00");
        r.days = 4;
        r.actualDays = 4;
        r.amount = yuan(amount);
        r.final = final;
        r.operatorName = "超级用户";
        return r;
    }

    // Writes an uncollected payment straight into the table, without pay(), so the sums of
    // customer and placement stay as they were. The placement number is fixed at 1, the first one
    // of a fresh database. The highest number is read back as that of the new row.
    static int addPaymentRow(TestDatabase& t, double amount, const QString& start = "2024-03-01 08:30:00",
        const QString& end = "2024-03-05 20:15:00")
    {
        t.exec("insert into [支付工资明细] ([合同号],[护工编号],[上工日期],[下工日期],[上工天数],[实际天数],"
               "[支付金额],[支付人],[工资是否领取],[护工上工编号]) values('010001','H001',:s,:e,4,4,:a,"
               "'超级用户','未领取',1)",
            { { "s", start }, { "e", end }, { "a", amount } });
        return t.scalar("select max([编号]) from [支付工资明细]").toInt();
    }
    // An open entry (新增) for H001. The amount is stored with the sign the caller gives: a penalty
    // is passed as a negative number, which is why rewards and penalties can simply be summed.
    static void addReward(TestDatabase& t, const QString& type, double amount, const QString& reason)
    {
        t.exec(
            "insert into [员工奖惩] ([日期],[员工编号],[员工姓名],[状态],[奖惩类型],[奖惩原因],[金额],[说明],"
            "[操作员],[操作日期],[合同号]) values('2024-03-04','H001','李秀英','新增',:t,:r,:a,'',"
            "'超级用户','2024-03-04','010001')",
            { { "t", type }, { "a", amount }, { "r", reason } });
    }
    // Goes through the program's own addAdvance, unlike the two helpers above, so the row has the
    // state that function gives a new advance.
    static void addAdvance(TestDatabase& t, double amount, const QString& note = "预支")
    {
        advances::AdvanceEntry e;
        e.employeeNumber = "H001";
        e.employeeName = "李秀英";
        e.amount = yuan(amount);
        e.note = note;
        advances::addAdvance(t.dm(), e, "超级用户", QDate(2024, 3, 3));
    }

private slots:
    // Time is cut down to whole hours, not rounded. 08:30 to 20:15 four days later is 4 days 11 h
    // 45 min and gives 11 hours; 59 min 59 s gives 0 hours. A zero part is still written out.
    void usedTime_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("text");
        QTest::newRow("days and hours") << "2009-01-01 08:30:00"
                                        << "2009-01-05 20:15:00"
                                        << "4天11小时";
        QTest::newRow("a minute short of 4 days") << "2024-03-01 08:30:00"
                                                  << "2024-03-05 08:29:00"
                                                  << "3天23小时";
        QTest::newRow("exactly 4 days") << "2024-03-01 08:30:00"
                                        << "2024-03-05 08:30:00"
                                        << "4天0小时";
        QTest::newRow("under an hour") << "2024-03-01 08:30:00"
                                       << "2024-03-01 09:29:59"
                                       << "0天0小时";
    }
    void usedTime()
    {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QString, text);
        QCOMPARE(usedTimeText(rows::at(start), rows::at(end)), text);
    }

    // An empty string means allowed; otherwise the text is the message for the operator. A wage
    // total can be set only after the caregiver has left, and a partly paid placement (已结部分) can
    // still be changed.
    void refusalsOfSettingAndPaying()
    {
        QCOMPARE(checkSetWageTotal("上工", "未结"), QStringLiteral("该护工还未下工，不能设置本单工资！"));
        QCOMPARE(checkSetWageTotal("下工", "已结清"), QStringLiteral("该护工工资已结清，不能设置本单工资！"));
        QCOMPARE(checkSetWageTotal("下工", "已结部分"), QString());
        QCOMPARE(checkPaymentAllowed("已结清"), QStringLiteral("该护工工资已结清，不能再支付工资！"));
        QCOMPARE(checkPaymentAllowed("未结"), QString()); // also while the caregiver still works
    }

    // Each limit judged to the fen: a cumulative sum exactly at the limit passes, one fen more does
    // not, however the doubles round.
    void paymentLimits_data()
    {
        // The columns are the stored state and the new amount; an empty refusal means the payment
        // passes. The cases tell apart three limits: the customer's wage total, the fee total and
        // the placement's own total.
        QTest::addColumn<double>("fee");
        QTest::addColumn<double>("wageTotal");
        QTest::addColumn<double>("paid");
        QTest::addColumn<double>("placementTotal");
        QTest::addColumn<double>("placementPaid");
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("refusal");
        const QString wage = "支付的工资总额超过了护工工资总额，不能进行支付！";
        const QString fee = "支付的工资总额超过了客户缴费总额，不能进行支付！";
        const QString own = "支付的工资总额超过了本单工资总额，不能进行支付！";
        // 1000.1 + 499.9 is exactly the 1500 allowed; the next case makes it 1500.01.
        QTest::newRow("wage total: at it") << 2000.0 << 1500.0 << 1000.1 << 0.0 << 0.0 << 499.9 << QString();
        QTest::newRow("wage total: a fen over") << 2000.0 << 1500.0 << 1000.1 << 0.0 << 0.0 << 499.91 << wage;
        // As doubles 0.1 + 0.2 is 0.30000000000000004, which a bare comparison would find greater
        // than 0.3 and refuse.
        QTest::newRow("wage total: 0.1 + 0.2 at 0.3")
            << 2000.0 << 0.3 << 0.1 << 0.0 << 0.0 << 0.2 << QString();
        // A wage total of 0 sets no limit, so here the fee total alone decides. A fee total of 0
        // is different: it does limit, and refuses even one fen.
        QTest::newRow("fee total: at it") << 0.3 << 0.0 << 0.1 << 0.0 << 0.0 << 0.2 << QString();
        QTest::newRow("fee total: a fen over") << 2000.0 << 0.0 << 1500.0 << 0.0 << 0.0 << 500.01 << fee;
        QTest::newRow("fee total 0 refuses any amount") << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << 0.01 << fee;
        QTest::newRow("fee total 0 lets 0 through") << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << QString();
        // 100.01 breaks both limits, so the message shows which is checked first.
        QTest::newRow("wage total before fee total") << 100.0 << 100.0 << 0.0 << 0.0 << 0.0 << 100.01 << wage;
        // 699.3 + 500.7 reaches the placement's 1200 exactly, while the customer's 700 + 500.7 =
        // 1200.7 stays well under the fee total of 2000. Only the placement's limit is therefore
        // being tested.
        QTest::newRow("placement: at it") << 2000.0 << 0.0 << 700.0 << 1200.0 << 699.3 << 500.7 << QString();
        QTest::newRow("placement: a fen over") << 2000.0 << 0.0 << 700.0 << 1200.0 << 699.3 << 500.71 << own;
        // A placement total of 0 means none was set: 5000 already paid on it does not matter. The
        // amount of 2000 just meets the fee total.
        QTest::newRow("placement total 0: no limit")
            << 2000.0 << 0.0 << 0.0 << 0.0 << 5000.0 << 2000.0 << QString();
    }
    void paymentLimits()
    {
        QFETCH(double, fee);
        QFETCH(double, wageTotal);
        QFETCH(double, paid);
        QFETCH(double, placementTotal);
        QFETCH(double, placementPaid);
        QFETCH(double, amount);
        QFETCH(QString, refusal);
        TestDatabase t;
        QVERIFY(t.start());
        const int n = placed(t, wageTotal, paid, placementTotal, placementPaid);
        // placed() leaves the fee total at the customer's default, so it is set here, before
        // readLimits takes its values from the database.
        t.exec("update [客户信息] set [缴费总额]=:f", { { "f", fee } });
        const PaymentLimits l = readLimits(t.dm(), "010001", n);
        QCOMPARE(l.placementPaid, placementPaid);
        QCOMPARE(checkAmount(l, yuan(amount)), refusal);
    }

    void limitsOfMissingRowsAreZero()
    {
        TestDatabase t;
        QVERIFY(t.start());
        // Neither the contract nor the placement exists. Reading them gives zeros instead of an
        // error, and the fee total of 0 then refuses the payment, so an unknown contract cannot be
        // paid.
        const PaymentLimits l = readLimits(t.dm(), "019999", 42);
        QCOMPARE(l.feeTotal + l.customerWageTotal + l.customerPaid + l.placementPaid + l.placementTotal, 0.0);
        QCOMPARE(checkAmount(l, yuan(1)), QStringLiteral("支付的工资总额超过了客户缴费总额，不能进行支付！"));
    }

    // Two payments: the cumulative sums grow from what is stored, rounded to the fen; the second,
    // marked final, settles the placement.
    void paymentsWriteThePlacementTheCustomerAndTheRow()
    {
        TestDatabase t;
        QVERIFY(t.start());
        const int n = placed(t, 0, 0.1);
        // Created after the rows are set up, so that only the commits of the two payments are
        // recorded.
        ChangeRecorder notes(t.db());
        // The customer starts with 0.1 paid and the placement with nothing, so 0.2 brings them to
        // 0.3 and 0.2. quote() shows a double with enough digits to reveal 0.30000000000000004 if
        // the sum were stored unrounded.
        pay(t.dm(), request(n, 0.2), readLimits(t.dm(), "010001", n));
        QCOMPARE(t.scalar("select quote([已支工资总额]) from [客户信息]").toString(), QStringLiteral("0.3"));
        QCOMPARE(
            t.scalar("select [工资是否结清]||'/'||[已支工资]||'/'||[最近支付工资日期] from [护工上工明细]")
                .toString(),
            QStringLiteral("已结部分/0.2/2024-03-05 20:15:00"));
        // The product is not a whole number of fen, yet the customer must end at 0.3 + 699.3 =
        // 699.6, the placement at 0.2 + 699.3 = 699.5 and the payment row at 699.3.
        PaymentRequest second = request(n, 99.9 * 7, true); // 699.3000000000001
        second.start = rows::at("2024-03-05 20:15:00");
        second.end = rows::at("2024-03-09 10:00:00");
        second.days = 3;
        // Differs from days, so that swapped columns would show up in the row.
        second.actualDays = 2;
        // The limits are read again because the first payment changed the stored sums; the old
        // ones would not contain its 0.2.
        pay(t.dm(), second, readLimits(t.dm(), "010001", n));
        QCOMPARE(
            t.scalar("select quote([已支工资总额]) from [客户信息]").toString(), QStringLiteral("699.6"));
        QCOMPARE(
            t.scalar(
                 "select [工资是否结清]||'/'||quote([已支工资])||'/'||[最近支付工资日期] from [护工上工明细]")
                .toString(),
            QStringLiteral("已结清/699.5/2024-03-09 10:00:00"));
        // Each payment keeps a row with its own amount, not the running sum, and starts out as not
        // collected (未领取).
        QCOMPARE(
            t.scalar("select group_concat([合同号]||','||[护工编号]||','||[上工日期]||','||[下工日期]||','||"
                     "[上工天数]||','||[实际天数]||','||quote([支付金额])||','||[支付人]||','||[工资是否领取]"
                     "||','"
                     "||[护工上工编号], ' | ') from [支付工资明细]")
                .toString(),
            QStringLiteral(
                "010001,H001,2024-03-01 08:30:00,2024-03-05 20:15:00,4,4,0.2,超级用户,未领取,1 | "
                "010001,H001,2024-03-05 20:15:00,2024-03-09 10:00:00,3,2,699.3,超级用户,未领取,1"));
        // One commit per payment: its three writes are announced together, under the contract
        // number.
        QCOMPARE(notes.commits.size(), 2);
        QVERIFY(touches(notes.commits[0], Subject::Wage, "010001"));
    }

    void aFailedPaymentLeavesAllThreeAsBefore()
    {
        TestDatabase t;
        QVERIFY(t.start());
        const int n = placed(t, 3000, 100);
        // readLimits is inside the run, so its reads are made to fail as well as the writes of
        // pay().
        const int statements = failEachStatement(
            t, [&] { pay(t.dm(), request(n, 500), readLimits(t.dm(), "010001", n)); },
            [&] {
                // One value from each of the three tables a payment writes. The date needs ifnull
                // because joining text with null gives null, which would hide a change of the paid
                // sum or the state.
                return QStringList { t.scalar("select [已支工资总额] from [客户信息]").toString(),
                    t.scalar("select [已支工资]||[工资是否结清]||ifnull([最近支付工资日期],'') from "
                             "[护工上工明细]")
                        .toString(),
                    QString::number(t.count("支付工资明细")) };
            });
        QVERIFY(statements >= 5); // the two reads, savepoint, three writes
        // Only the last, undisturbed run may leave a payment: one row, and 100 + 500 = 600 for the
        // customer. A leftover of an earlier run would raise both.
        QCOMPARE(t.count("支付工资明细"), 1);
        QCOMPARE(t.scalar("select [已支工资总额] from [客户信息]").toDouble(), 600.0);
    }

    void advancesAreAddedAndChanged()
    {
        TestDatabase t;
        QVERIFY(t.start());
        advances::AdvanceEntry e;
        QCOMPARE(advances::checkEntry(e), QStringLiteral("请选择员工！"));
        // The spaces around the name here, and around the note below, must be gone from the stored
        // row.
        e.employeeName = "  李秀英 ";
        e.employeeNumber = "H001";
        QCOMPARE(advances::checkEntry(e), QString());
        e.amount = yuan(0); // an advance of 0 is accepted
        // The returned number is kept in the entry, as updateAdvance receives nothing else that
        // tells which row to change.
        e.recordNumber = advances::addAdvance(t.dm(), e, "超级用户", QDate(2024, 3, 3));
        e.amount = yuan(0.1 + 0.2);
        e.note = " 买药 ";
        // Takes no operator and no date: the state, operator and date written when the advance was
        // added must survive the change.
        advances::updateAdvance(t.dm(), e);
        QCOMPARE(
            t.scalar("select [员工编号]||[员工姓名]||[状态]||quote([预支金额])||[操作员]||[操作日期]||[说明] "
                     "from [员工预支工资]")
                .toString(),
            QStringLiteral("H001李秀英新增0.3超级用户2024-03-03买药"));
    }

    void onlyANewAdvanceIsDeleted()
    {
        TestDatabase t;
        QVERIFY(t.start());
        advances::AdvanceEntry e;
        e.employeeName = "李秀英";
        e.employeeNumber = "H001";
        const int kept = advances::addAdvance(t.dm(), e, "超级用户", QDate(2024, 3, 3));
        const int gone = advances::addAdvance(t.dm(), e, "超级用户", QDate(2024, 3, 4));
        // Settled by direct SQL, which puts the row in the state a collection would leave without
        // running one.
        t.exec("update [员工预支工资] set [状态]=:zt where [编号]=:bh",
            { { "zt", wagestatus::kSettled }, { "bh", kept } });
        QCOMPARE(advances::deleteRefusal(wagestatus::kNew), QString());
        ChangeRecorder rec(t.db());

        // A refused deletion returns its message, leaves the row and commits nothing, so no change
        // is announced.
        QCOMPARE(advances::deleteAdvance(t.dm(), kept), QStringLiteral("已结算的预支记录不允许删除！"));
        QCOMPARE(t.count("员工预支工资"), 2);
        QVERIFY(rec.commits.isEmpty());
        QCOMPARE(advances::deleteAdvance(t.dm(), gone), QString());
        QCOMPARE(t.count("员工预支工资"), 1);
        QCOMPARE(t.count("员工预支工资", "[编号]=:bh", { { "bh", kept } }), 1);
        QCOMPARE(rec.commits.size(), 1);
        // An advance is announced under the employee number, whereas payments and collections are
        // checked by contract number.
        QVERIFY(touches(rec.commits[0], Subject::Wage, "H001"));
        // Deleting a row that no longer exists counts as success but makes no commit, so a
        // repeated command is harmless and announces nothing.
        QCOMPARE(advances::deleteAdvance(t.dm(), gone), QString()); // gone already
        QCOMPARE(rec.commits.size(), 1);
    }

    void periodOfTheCareLine()
    {
        // Month and day are written without leading zeros.
        QCOMPARE(collection::periodText(QDate(2024, 3, 1), QDate(2024, 12, 15)),
            QStringLiteral("2024年3月1日~2024年12月15日"));
    }

    // 3000 care pay, a reward of 200 and a penalty of −100, a special service of 50 and an advance
    // of 500: the lines in their order, the totals, 应发 3150 and 实发 2650; overtime adds to 实发.
    void itemsOfACollection()
    {
        TestDatabase t;
        QVERIFY(t.start());
        placed(t);
        const int payment = addPaymentRow(t, 3000);
        // The first service is open and belongs to the collection; the second is already settled
        // and must not appear among the lines.
        rows::addService(t, "010001", "陪诊", 50, "新增", "陪同就诊");
        rows::addService(t, "010001", "洗头", 30, "已结算");
        addReward(t, "奖励", 200, "表扬信");
        addReward(t, "处罚", -100, "迟到");
        addAdvance(t, 500, "家中急用");
        // An open advance of another caregiver: were it picked up, the advances would come to 1300
        // instead of 500.
        t.exec(
            "insert into [员工预支工资] ([员工编号],[员工姓名],[状态],[预支金额],[操作员],[操作日期],[说明]) "
            "values('H002','王芳','新增',800,'超级用户','2024-03-03','')");
        collection::PaymentRow p { payment, "H001", QDate(2024, 3, 1), QDate(2024, 3, 5), yuan(3000) };
        const collection::WageItems items = collection::loadItems(t.dm(), p);
        QStringList lines;
        for (const auto& w : items.lines)
            lines << QStringLiteral("%1 %2 %3 %4 %5")
                         .arg(w.line)
                         .arg(w.item, values::moneyText(w.amount), w.note, w.sourceKind);
        // The penalty keeps its minus sign, but the advance is listed as a positive 500 and is
        // subtracted only when the net wage is formed.
        QCOMPARE(lines,
            (QStringList { "1 护理费 3000.00 2024年3月1日~2024年3月5日 护理费",
                "2 陪诊 50.00 陪同就诊 特殊服务", "3 奖励 200.00 表扬信 奖惩登记",
                "4 处罚 -100.00 迟到 奖惩登记", "5 预支工资 500.00 家中急用 预支工资" }));
        QCOMPARE(t.count("临时发放工资明细"), 5);
        // The source number alone does not identify a line, since the service, the reward and the
        // advance all have number 1 in their own tables; the source kind tells them apart.
        QCOMPARE(
            t.scalar("select group_concat([序号]||[项目]||[来源编号]||[来源类别]) from [临时发放工资明细]")
                .toString(),
            QString("1护理费" + QString::number(payment)
                + "护理费,2陪诊1特殊服务,3奖励1奖惩登记,4处罚2奖惩登记,"
                  "5预支工资1预支工资"));
        QCOMPARE(items.care, 3000.0);
        QCOMPARE(items.special, 50.0);
        QCOMPARE(items.rewards, 100.0);
        QCOMPARE(items.advances, 500.0);
        // Gross is 3000 + 50 + (200 - 100) = 3150, and net is 3150 - 500 = 2650. An overtime pay
        // of 100 is added to the net only, giving 2750.
        const collection::Figures f = collection::figures(items, yuan(0));
        QCOMPARE(f.gross, 3150.0);
        QCOMPARE(f.net, 2650.0);
        QCOMPARE(collection::figures(items, yuan(100)).net, 2750.0);
        // The parts must add up to the net wage to the fen: 1000 + 1700 is 50 short, and 0.1 + 0.2
        // + 0.01 is one fen too much for 0.3. The case of 0.1 + 0.2 must match in spite of the
        // rounding of doubles.
        QVERIFY(!collection::splitMatches(yuan(2750), yuan(1000), yuan(1700), yuan(0), yuan(0)));
        QVERIFY(collection::splitMatches(yuan(2750), yuan(1000), yuan(1750), yuan(0), yuan(0)));
        QVERIFY(collection::splitMatches(yuan(0.3), yuan(0.1), yuan(0.2), yuan(0), yuan(0)));
        QVERIFY(!collection::splitMatches(yuan(0.3), yuan(0.1), yuan(0.2), yuan(0.01), yuan(0)));
        // A second load replaces the work table's lines.
        collection::loadItems(t.dm(), p);
        // Still 5 and not 10: lines left from an earlier load would otherwise count twice.
        QCOMPARE(t.count("临时发放工资明细"), 5);
    }

    // After a collection every open item of the caregiver is settled, the payment is collected and
    // the next payment shows only its care pay.
    void aCollectionSettlesEverythingOfTheCaregiver()
    {
        TestDatabase t;
        QVERIFY(t.start());
        placed(t);
        const int first = addPaymentRow(t, 3000);
        // A second payment of the same caregiver that is not being collected. It must stay open,
        // although the caregiver's other items are settled along with the first payment.
        const int second = addPaymentRow(t, 1200, "2024-03-05 20:15:00", "2024-03-09 10:00:00");
        rows::addService(t, "010001", "陪诊", 50);
        addReward(t, "奖励", 200, "表扬信");
        addAdvance(t, 300);
        addAdvance(t, 200);
        collection::PaymentRow p { first, "H001", QDate(2024, 3, 1), QDate(2024, 3, 5), yuan(3000) };
        const collection::WageItems items = collection::loadItems(t.dm(), p);
        QCOMPARE(items.advances, 500.0);
        // Gross is 3000 + 50 + 200 = 3250; net is 3250 - 500 + 0.1 = 2750.1.
        const collection::Figures f = collection::figures(items, yuan(0.1));
        collection::CollectionRequest r;
        r.paymentNumber = first;
        r.caregiver = "H001";
        r.payoutDate = QDate(2024, 3, 10);
        // Must be stored, and announced, without the spaces; the remark below is trimmed as well.
        r.contract = " 010001 ";
        r.caregiverName = "李秀英";
        r.start = p.start;
        r.end = p.end;
        r.days = 4;
        r.actualDays = 3;
        r.gross = f.gross;
        r.advances = items.advances;
        r.overtime = yuan(0.1);
        r.net = f.net;
        // 2749.9 in cash and 0.2 by the second means make up the net of 2750.1. Both are given as
        // calculations so that rounding errors of doubles would show in the quoted columns.
        r.cash = yuan(2750.1 - 0.2);
        r.wechat = yuan(0.1 + 0.1);
        r.operatorName = "超级用户";
        r.remark = " 月结 ";
        ChangeRecorder notes(t.db());
        collection::collect(t.dm(), r);
        QCOMPARE(
            t.scalar(
                 "select [发放日期]||','||[合同号]||','||[护工编号]||','||[护工姓名]||','||[上工日期]||','||"
                 "[下工日期]||','||[上工天数]||','||[实际天数]||','||[应发工资]||','||[借支]||','||[加时费]"
                 "||','||quote([实发工资])||','||quote([现金])||','||quote([微信])||','||[支付宝]||','||"
                 "[银行卡]||','||[发放人]||','||[备注] from [领取工资明细]")
                .toString(),
            QStringLiteral(
                "2024-03-10,010001,H001,李秀英,2024-03-01,2024-03-05,4,3,3250.0,500.0,0.1,2750.1,2749.9,"
                "0.2,0.0,0.0,超级用户,月结"));
        // Services, rewards and advances are settled for the whole caregiver, while the payment is
        // marked by its number: the first becomes 已领取 and the second stays 未领取.
        QCOMPARE(t.count("客户特殊服务", "[状态]<>'已结算'"), 0);
        QCOMPARE(t.count("员工奖惩", "[状态]<>'已结算'"), 0);
        QCOMPARE(t.count("员工预支工资", "[状态]<>'已结算'"), 0);
        QCOMPARE(t.scalar("select group_concat([工资是否领取]) from [支付工资明细]").toString(),
            QStringLiteral("已领取,未领取"));
        // The whole collection is one commit, so listeners hear of it once and not in a
        // half-settled state.
        QCOMPARE(notes.commits.size(), 1);
        QVERIFY(touches(notes.commits[0], Subject::Wage, "010001"));

        // With nothing else open, the second payment yields just its care line, and gross and net
        // are both 1200. An advance deducted once is not deducted again.
        const collection::WageItems next = collection::loadItems(
            t.dm(), { second, "H001", QDate(2024, 3, 5), QDate(2024, 3, 9), yuan(1200) });
        QCOMPARE(next.lines.size(), 1);
        QCOMPARE(next.lines[0].item, QStringLiteral("护理费"));
        const collection::Figures g = collection::figures(next, yuan(0));
        QCOMPARE(g.gross, 1200.0);
        QCOMPARE(g.net, 1200.0);
    }

    void aFailedCollectionLeavesEverythingAsBefore()
    {
        TestDatabase t;
        QVERIFY(t.start());
        placed(t);
        const int payment = addPaymentRow(t, 3000);
        rows::addService(t, "010001", "陪诊", 50);
        addReward(t, "奖励", 200, "表扬信");
        addAdvance(t, 300);
        collection::CollectionRequest r;
        r.paymentNumber = payment;
        r.caregiver = "H001";
        r.payoutDate = QDate(2024, 3, 10);
        r.contract = "010001";
        // The net of the items set up above: 3000 + 50 + 200 - 300 = 2950, all of it in cash.
        r.gross = r.net = r.cash = yuan(2950);
        r.advances = yuan(300);
        const int statements = failEachStatement(
            t, [&] { collection::collect(t.dm(), r); },
            [&] {
                // One value for each of the five tables written. The states are joined into one
                // text, so a single row settled too early makes the snapshot differ.
                return QStringList { QString::number(t.count("领取工资明细")),
                    t.scalar("select group_concat([状态]) from [客户特殊服务]").toString(),
                    t.scalar("select group_concat([状态]) from [员工奖惩]").toString(),
                    t.scalar("select group_concat([状态]) from [员工预支工资]").toString(),
                    t.scalar("select group_concat([工资是否领取]) from [支付工资明细]").toString() };
            });
        QVERIFY(statements >= 6); // savepoint and five writes
        // The failed attempts left no row; this one comes from the final run.
        QCOMPARE(t.count("领取工资明细"), 1);
    }
};

// The test class is declared in this source file, so the generated moc file has to be included
// after it; otherwise its meta-object, through which the test slots are found, would be missing.
QTEST_MAIN(TestWageOps)
#include "test_wage_ops.moc"
