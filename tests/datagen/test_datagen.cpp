/*
 * Fills databases through datagen::generate and through the demo command, then reads the tables
 * back with SQL and compares them with rules worked out here independently. Qt Test calls
 * initTestCase first, and it writes one sample agency that the stock, key, numbering and ledger
 * checks only read. The repeatability check compares that same sample with freshly generated ones,
 * while the last two slots build databases of their own. Many checks count the rows that break a
 * rule and expect zero.
 */
#include "admin/demo.h"
#include "admin/deploy.h"
#include "datagen/datagen.h"
#include "db/connection.h"
#include "db/deployment.h"
#include "db/query.h"
#include "db/schema.h"
#include "db/values.h"
#include <QCryptographicHash>
#include <QTemporaryDir>
#include <QtTest>

// A generated agency must look to every screen as if the program had written it: keys that join,
// receipts and contracts numbered by the program's rules, ledgers that add up, settlements complete.
class TestDatagen : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    // Filled once by initTestCase and only read afterwards; a slot that wrote to it would break
    // the digest comparison in theSameSeedWritesTheSameAgency. Being declared after dir, it is
    // destroyed before the directory that holds its file is removed.
    Connection c;
    datagen::Counts counts;

    // The end time is a fixed moment instead of the current time, so that two runs with equal
    // seeds can be compared value by value. The limits in the checks, such as more than 800
    // receipts, are tied to these sizes.
    static datagen::Options options(quint64 seed = 7)
    {
        datagen::Options o;
        o.customers = 400;
        o.employees = 40;
        o.years = 2;
        o.seed = seed;
        o.end = QDateTime(QDate(2024, 3, 15), QTime(16, 30));
        return o;
    }

    // Creates the file under dir and lays down the tables. The caller supplies the connection and
    // keeps using it; names must differ between calls, since all files share one directory.
    void freshDatabase(Connection& conn, const QString& name)
    {
        conn.create(dir.filePath(name), "k");
        schema::create(conn);
    }

    // Copies the whole result into memory. Cells are reached by their position in the select list,
    // so callers' indexes depend on the column order of their SQL.
    static QVector<QVariantList> rows(Connection& conn, const QString& sql)
    {
        Query q(conn, sql);
        q.open();
        QVector<QVariantList> out;
        for (int i = 0; i < q.recordCount(); ++i) {
            QVariantList r;
            for (int k = 0; k < q.columnCount(); ++k)
                r.append(q.value(i, k));
            out.append(r);
        }
        return out;
    }

    // Takes the first cell as a number. A result without rows gives 0, because value(0) falls back
    // to an empty value; count(*) always returns a row. Numeric text is converted too, so "010001"
    // becomes 10001.
    static qint64 scalar(Connection& conn, const QString& sql)
    {
        return rows(conn, sql).value(0).value(0).toLongLong();
    }

    // Every stored value of every table, in stored order.
    static QByteArray digest(Connection& conn)
    {
        // Each value goes in with its type id and a closing separator character. Without the
        // separator, "ab" followed by "c" would hash like "a" followed by "bc"; with the type id,
        // a number and the same digits held as text differ.
        QCryptographicHash h(QCryptographicHash::Sha256);
        for (const auto& t : schema::tables())
            for (const auto& r : rows(conn, QStringLiteral("select * from [%1] order by rowid").arg(t.name)))
                for (const auto& v : r)
                    h.addData(
                        (QString::number(v.typeId()) + QLatin1Char(':') + v.toString() + QChar(1)).toUtf8());
        return h.result();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        freshDatabase(c, QStringLiteral("agency.kvd"));
        counts = datagen::generate(c, options());
        QCOMPARE(counts.customers, 400);
        // The sample is large enough to hold every kind of row the checks below look at.
        QVERIFY(counts.runningCustomers > 5 && counts.runningCustomers < 200);
        // More placements than customers means that at least one customer had several, so the
        // checks on first and last placements have something to tell apart.
        QVERIFY(counts.placements > counts.customers);
        QVERIFY(counts.wagePayments > 0 && counts.wageCollections > 0 && counts.specialServices > 0);
    }

    void eachArticlesStockIsTheSumOfItsMovements()
    {
        QCOMPARE(counts.articles, 12);
        QVERIFY(counts.stockMovements > 100);
        QCOMPARE(scalar(c, "select count(*) from [商品进退单]"), qint64(counts.stockMovements));
        // A movement adds its quantity when [进退单] is not zero and subtracts it otherwise: 10 in
        // and 3 out must leave 7. An article without movements must have stock 0, hence the
        // coalesce. The small tolerance absorbs floating-point rounding.
        QCOMPARE(
            scalar(c,
                "select count(*) from [商品信息] g where abs([库存数量] - (select coalesce(sum(case when "
                "[进退单]<>0 then [数量] else -[数量] end),0) from [商品进退单] m where "
                "m.[商品编号]=g.[商品编号])) > 0.00001 or [库存数量] < 0"),
            qint64(0));
        // The query above starts from the articles, so a movement of an unknown article would
        // escape it; this one looks from the other side.
        QCOMPARE(scalar(c,
                     "select count(*) from [商品进退单] where [商品编号] not in (select [商品编号] from "
                     "[商品信息])"),
            qint64(0));
    }

    void everyRowBelongsToAStoredCustomerAndCaregiver()
    {
        // These tables must name a stored contract in every row, blank ones included.
        const char* byContract[] = { "护工上工明细", "客户现金记账", "客户亲属", "客户特殊服务", "客户护理",
            "支付工资明细", "领取工资明细" };
        for (const char* t : byContract)
            QCOMPARE(
                scalar(c,
                    QStringLiteral(
                        "select count(*) from [%1] where [合同号] not in (select [合同号] from [客户信息])")
                        .arg(QString::fromUtf8(t))),
                0);
        // Here a blank contract number is allowed, so only filled ones are looked up.
        QCOMPARE(scalar(c,
                     "select count(*) from [员工奖惩] where [合同号]<>'' and [合同号] not in (select "
                     "[合同号] from [客户信息])"),
            0);
        QCOMPARE(scalar(c,
                     "select count(*) from [护工上工明细] where [护工编号] not in (select [编号] from "
                     "[员工信息])"),
            0);
        QCOMPARE(scalar(c,
                     "select count(*) from [客户特殊服务] where [护工编号] not in (select [编号] from "
                     "[员工信息])"),
            0);
        // The caregiver named on the customer is the one of its first placement.
        QCOMPARE(scalar(c,
                     "select count(*) from [客户信息] k where [护工编号] <> (select p.[护工编号] from "
                     "[护工上工明细] p "
                     "where p.[合同号]=k.[合同号] order by p.[编号] limit 1)"),
            0);
        // A wage payment refers to a placement of the same customer and caregiver.
        QCOMPARE(scalar(c,
                     "select count(*) from [支付工资明细] w left join [护工上工明细] p on "
                     "p.[编号]=w.[护工上工编号] "
                     "where p.[编号] is null or p.[合同号]<>w.[合同号] or p.[护工编号]<>w.[护工编号]"),
            0);
        // An employee who is working has a placement still open.
        QCOMPARE(scalar(c,
                     "select count(*) from [护工上工明细] p join [员工信息] e on e.[编号]=p.[护工编号] "
                     "where p.[下工日期] is null and e.[状态]<>'上工'"),
            0);
    }

    void contractsAndReceiptsFollowTheNumberingRules()
    {
        // Contracts: six digits, issued one after the other from 010001 in order of the start of work.
        const auto contracts = rows(c, "select [合同号],[上工日期] from [客户信息] order by [合同号]");
        QCOMPARE(contracts.size(), 400);
        QString previousStart;
        for (int i = 0; i < contracts.size(); ++i) {
            // For i = 0 this expects "010001" and for i = 399 "010400", so a gap or a duplicate
            // shifts every later number and fails.
            QCOMPARE(
                contracts[i][0].toString(), QStringLiteral("%1").arg(10001 + i, 6, 10, QLatin1Char('0')));
            // The starts are compared as text, and equal ones are accepted. The first contract is
            // compared with an empty string, which any text satisfies.
            QVERIFY(contracts[i][1].toString() >= previousStart);
            previousStart = contracts[i][1].toString();
        }
        // Receipts: the day of the payment and a sequence from 0001, in the order the money was taken.
        const auto receipts
            = rows(c, "select [单号],[收款日期] from [客户现金记账] order by [收款日期],[编号]");
        QVERIFY(receipts.size() > 800);
        QString day;
        int seq = 0;
        for (const auto& r : receipts) {
            const QDateTime taken = values::toDateTime(r[1]);
            // Nineteen characters is the length of a date with a time to the second, such as
            // "2024-03-15 16:30:00".
            QVERIFY2(taken.isValid() && r[1].toString().size() == 19, qPrintable(r[1].toString()));
            const QString d = taken.date().toString(QStringLiteral("yyMMdd"));
            // The rows are sorted by time, so the receipts of one day are adjacent and a change of
            // day restarts the count. The third receipt of 15 March 2024 must be "2403150003".
            seq = d == day ? seq + 1 : 1;
            day = d;
            QCOMPARE(r[0].toString(), d + QStringLiteral("%1").arg(seq, 4, 10, QLatin1Char('0')));
        }
        QCOMPARE(scalar(c, "select count(distinct [单号]) from [客户现金记账]"), qint64(receipts.size()));
    }

    void ledgersAddUpAndSettlementsAreComplete()
    {
        // The code below uses these columns by position, k[0] to k[10]; a new column belongs at
        // the end of the list, or the indexes must be changed with it.
        const auto customers = rows(c,
            "select "
            "[合同号],[状态],[上工日期],[下工日期],[缴费天数],[缴费总额],[提醒日期],[管理费用总额],["
            "护工工资总额],"
            "[已支工资总额],[日管理费] from [客户信息]");
        int settled = 0;
        for (const auto& k : customers) {
            const QString hth = k[0].toString();
            const auto ledger = rows(c,
                QStringLiteral("select [上次缴费日期],[缴费天数],[实收金额],[下次缴费日期],[应收金额] from "
                               "[客户现金记账] "
                               "where [合同号]='%1' order by [编号]")
                    .arg(hth));
            // Each payment moves the paid-up day on from where the previous one left it.
            QDate paidUp = values::toDate(k[2]);
            double paid = 0;
            int days = 0;
            const bool running = k[1].toString() == QStringLiteral("上工");
            for (int i = 0; i < ledger.size(); ++i) {
                const auto& l = ledger[i];
                QCOMPARE(values::toDate(l[0]), paidUp);
                // A row without a next payment date is the closing entry of a settlement. It may
                // only come last and only for a customer who is no longer running, it buys no
                // days, and its amount brings the sum of the payments to the customer's stored
                // total.
                if (l[3].isNull()) {
                    QVERIFY2(!running && i == ledger.size() - 1, qPrintable(hth));
                    QCOMPARE(l[1].toInt(), 0);
                    QVERIFY(values::sameMoney(l[2].toDouble(), l[4].toDouble()));
                    QVERIFY2(values::sameMoney(paid + l[2].toDouble(), k[5].toDouble()), qPrintable(hth));
                    // Leaving here keeps paidUp at the day reached by the last ordinary payment,
                    // which the reminder date is compared with below.
                    break;
                }
                QCOMPARE(values::toDate(l[3]), paidUp.addDays(l[1].toInt()));
                paidUp = values::toDate(l[3]);
                paid += l[2].toDouble();
                days += l[1].toInt();
            }
            QCOMPARE(values::toDate(k[6]), paidUp);
            // A placement counts as open if either sign of it remains: no end date, or the working
            // state.
            const int openPlacements = int(scalar(c,
                QStringLiteral("select count(*) from [护工上工明细] where [合同号]='%1' and ([下工日期] is "
                               "null or [状态]='上工')")
                    .arg(hth)));
            // While the work runs, the customer's days and total are plain sums over the ledger.
            // An empty ledger is accepted, and both must then be 0.
            if (running) {
                QVERIFY(k[3].isNull());
                QCOMPARE(k[4].toInt(), days);
                QVERIFY(values::sameMoney(k[5].toDouble(), paid));
                QVERIFY(ledger.isEmpty() || !ledger.last()[3].isNull());
                continue;
            }
            ++settled;
            QVERIFY2(!k[3].isNull() && !ledger.isEmpty() && ledger.last()[3].isNull(), qPrintable(hth));
            QCOMPARE(openPlacements, 0);
            const qint64 used = values::dayCount(values::toDateTime(k[2]), values::toDateTime(k[3]));
            // Settlement replaces the days paid for by the days used, with a minimum of 1, so the
            // sum in days is not compared here.
            QCOMPARE(k[4].toLongLong(), qMax<qint64>(1, used));
            // The daily rate gives a lower bound only: 10 days at 50 require a management fee of
            // at least 500. With 3500 paid and a fee of 500, the wages must be 3000, and the wages
            // already paid out may not exceed that.
            QVERIFY(values::compareMoney(k[7].toDouble(), used * k[10].toDouble()) >= 0);
            QVERIFY(values::sameMoney(k[8].toDouble(), k[5].toDouble() - k[7].toDouble()));
            QVERIFY(values::compareMoney(k[9].toDouble(), k[8].toDouble()) <= 0);
            // Settlement ends the last placement at the settlement time.
            QCOMPARE(scalar(c,
                         QStringLiteral(
                             "select count(*) from [护工上工明细] where [合同号]='%1' and [下工日期]='%2'")
                             .arg(hth, k[3].toString())),
                1);
        }
        // Keeps the settlement branch from passing merely because few customers reached it. It
        // agrees with initTestCase, where fewer than 200 of the 400 are running.
        QVERIFY(settled > 200);
        // Compared exactly, without a money tolerance; customers without wage payments must hold
        // 0.
        QCOMPARE(
            scalar(c,
                "select count(*) from [客户信息] k where [已支工资总额] <> "
                "coalesce((select sum([支付金额]) from [支付工资明细] w where w.[合同号]=k.[合同号]),0)"),
            0);
    }

    void theSameSeedWritesTheSameAgency()
    {
        Connection again, other;
        freshDatabase(again, QStringLiteral("again.kvd"));
        freshDatabase(other, QStringLiteral("other.kvd"));
        datagen::generate(again, options());
        datagen::generate(other, options(8));
        QCOMPARE(digest(again), digest(c));
        QVERIFY(digest(other) != digest(c));
        // This database already holds an agency, so a second run must be rejected. It comes after
        // the digests, which need the result of the first run alone.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, datagen::generate(again, options()));
    }

    void entriesOfTheDatabaseAreUsed()
    {
        Connection delivered;
        freshDatabase(delivered, QStringLiteral("delivered.kvd"));
        // Each list gets a few entries, and the generated rows must draw on them. With a single
        // care category, every customer must carry its name and its daily management fee of 50.
        delivered.execScript(QString::fromUtf8(
            "insert into [护工状态] ([内容]) values('空闲'),('上工'),('离职');"
            "insert into [护理类别信息] ([护理类别],[日护理费],[日管理费],[说明]) values('特护甲',300,50,'');"
            "insert into [科室] ([内容]) values('骨一科');"));
        datagen::Options o = options();
        o.customers = 60;
        o.employees = 15;
        datagen::generate(delivered, o);
        QCOMPARE(
            scalar(delivered, "select count(*) from [员工信息] where [状态] not in ('空闲','上工','离职')"),
            0);
        QCOMPARE(
            scalar(delivered, "select count(*) from [客户信息] where [用工类别]<>'特护甲' or [日管理费]<>50"),
            0);
        QCOMPARE(scalar(delivered, "select count(*) from [客户信息] where [科室] not in ('','骨一科')"), 0);
        // A list that already had entries must not be extended: three went in and three remain.
        QCOMPARE(scalar(delivered, "select count(*) from [护工状态]"), 3);
        // Lists the database left empty got entries of their own, so that drop-downs offer the stored values.
        QCOMPARE(
            scalar(delivered,
                "select count(*) from [客户信息] where [自理情况] not in (select [内容] from [自理情况])"),
            0);
    }

    void demoFillsOnlyAnEmptyDatabaseUnlessForced()
    {
        QTemporaryDir home;
        const QString homeDir = home.path() + QLatin1Char('/');
        QString error;
        QVERIFY2(
            deploy::initDatabase(homeDir, "demo-key", QStringLiteral("admin"), &error), qPrintable(error));
        // runDemo is given no path, so it finds the database through the environment.
        qputenv("DISPATCH_HOME", home.path().toUtf8());
        qunsetenv("DISPATCH_DB_PASSWORD"); // the key file written by init
        // Returns the exit code together with the printed text, so that a check can look at both.
        auto demo = [](const QStringList& args) {
            QString text;
            QTextStream out(&text);
            const int rc = runDemo(args, out);
            out.flush();
            return std::make_pair(rc, text);
        };
        Connection d;
        // Opens the file anew on each call, to see what the command left there. It also leaves d
        // open, so the queries on d further down rely on an earlier call.
        auto count = [&] {
            d.open(deployment::databasePath(homeDir), "demo-key");
            return std::make_pair(
                scalar(d, "select count(*) from [客户信息]"), scalar(d, "select count(*) from [员工信息]"));
        };
        // Covers both spellings of an option, with a space and with an equals sign, and a leading
        // command word, which the later calls omit.
        QCOMPARE(demo({ "demo", "--customers", "80", "--employees=12", "--years", "1" }).first, 0);
        QCOMPARE(count(), std::make_pair(qint64(80), qint64(12)));
        // On a delivered database every value offered by a drop-down is one of its entries.
        const char* fromLists[][3] = { { "员工信息", "状态", "护工状态" }, { "员工信息", "部门", "部门" },
            { "客户信息", "科室", "科室" }, { "客户信息", "自理情况", "自理情况" },
            { "客户亲属", "关系", "与客户关系" }, { "员工奖惩", "奖惩类型", "奖惩类型" },
            { "咨询接待", "咨询方式", "咨询方式" } };
        // Blank values pass, since a field may be left unfilled.
        for (const auto& f : fromLists)
            QCOMPARE(
                scalar(d,
                    QStringLiteral(
                        "select count(*) from [%1] where [%2]<>'' and [%2] not in (select [内容] from [%3])")
                        .arg(QString::fromUtf8(f[0]), QString::fromUtf8(f[1]), QString::fromUtf8(f[2]))),
                0);
        QCOMPARE(scalar(d,
                     "select count(*) from [客户信息] where [用工类别] not in (select [护理类别] from "
                     "[护理类别信息])"),
            0);
        QCOMPARE(scalar(d,
                     "select count(*) from [客户特殊服务] where [服务项目] not in (select [项目] from "
                     "[特殊费用信息])"),
            0);
        QCOMPARE(scalar(d, "select count(*) from [护工状态]"), 5);

        // A filled database gives exit code 1 and a message naming the option that overrides the
        // refusal; the counts afterwards show that nothing was added.
        const auto refused = demo({ "--customers", "50" });
        QCOMPARE(refused.first, 1);
        QVERIFY2(refused.second.contains(QStringLiteral("--force")), qPrintable(refused.second));
        QCOMPARE(count(), std::make_pair(qint64(80), qint64(12)));

        // Forcing replaces the old data: the counts become 50 and 8, not 130 and 20, and contract
        // and placement numbers begin again from their first values.
        QCOMPARE(demo({ "--customers", "50", "--employees", "8", "--seed", "3", "--force" }).first, 0);
        QCOMPARE(count(), std::make_pair(qint64(50), qint64(8)));
        QCOMPARE(scalar(d, "select min([合同号]) from [客户信息]"), qint64(10001));
        QCOMPARE(scalar(d, "select min([编号]) from [护工上工明细]"), qint64(1));

        // Unusable arguments have their own exit code, 2: a count of zero, an unknown option, a
        // missing value and a value that is not a number.
        for (const QStringList& wrong : { QStringList { "--customers", "0" }, QStringList { "--seats", "3" },
                 QStringList { "--customers" }, QStringList { "--years", "x" } })
            QCOMPARE(demo(wrong).first, 2);
        // The variable takes precedence over the key file, so opening fails even though the file
        // is still there. The message may contain neither key; as this is a substring search, the
        // word "wrong" may not appear in it at all.
        qputenv("DISPATCH_DB_PASSWORD", "wrong");
        const auto wrongKey = demo({ "--force" });
        QCOMPARE(wrongKey.first, 1);
        QVERIFY(!wrongKey.second.contains(QStringLiteral("wrong"))
            && !wrongKey.second.contains(QStringLiteral("demo-key")));
        // Even with --force, a failed opening must leave the existing rows in place.
        QCOMPARE(count(), std::make_pair(qint64(50), qint64(8)));
        qunsetenv("DISPATCH_DB_PASSWORD");
        qunsetenv("DISPATCH_HOME");
    }
};

// The tests need no windows, so this main runs them without a GUI application object. The moc
// include after it is required because a class with Q_OBJECT is defined in a source file.
QTEST_GUILESS_MAIN(TestDatagen)
#include "test_datagen.moc"
