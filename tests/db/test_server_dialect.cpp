/*
 * Checks the translation from the SQL the program is written in, that of SQLite, to PostgreSQL.
 * The first two tests compare texts only and need no server: serverdialect::translate() gives the
 * rewritten statement and the parameter names in the order of their $ numbers, or throws. The last
 * test takes the queries held by a file database's data module and runs them through exec() on a
 * server schema. It then adds a customer and a payment to see that chosen queries find the right
 * rows and not merely run.
 */
#include "admin/deploy.h"
#include "db/db_error.h"
#include "db/server_dialect.h"
#include "db/server_schema.h"
#include "support/test_database.h"
#include "support/test_server.h"
#include <QtTest>

// The program's statements as the server reads them, and the shared queries run on a server schema.
class TestServerDialect : public QObject {
    Q_OBJECT
private slots:
    // Each row holds the program's statement, the exact text expected from the translation, and
    // the parameter names. The first name in the list belongs to $1, the second to $2, so a caller
    // can bind by position.
    void statements_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("server");
        QTest::addColumn<QStringList>("params");
        const QStringList none;
        // clang-format off
        QTest::newRow("quoted names, qualified, params")
            << "select [护工上工明细].[编号] as [编号] from [护工上工明细] where [合同号]=:hth and [状态]=:zt"
            << "select \"护工上工明细\".\"编号\" as \"编号\" from \"护工上工明细\" where \"合同号\"=$1 and \"状态\"=$2"
            << QStringList { "hth", "zt" };
        QTest::newRow("a name twice is one parameter")
            << "select * from [t] where [a]>=:d or [b]<=:d and [c]=:e"
            << "select * from \"t\" where \"a\">=$1 or \"b\"<=$1 and \"c\"=$2" << QStringList { "d", "e" };
        // The end is moved one day on and compared with "<", so that every moment of the last day
        // is inside the period. Adding the plain number 1 to a date in PostgreSQL gives the next
        // date.
        QTest::newRow("period bounds")
            << "select * from [客户护理] where [日期]>=date(:time1) and [日期]<date(:time2,'+1 day') order by [日期]"
            << "select * from \"客户护理\" where \"日期\">=cast($1 as date) and \"日期\"<(cast($2 as date) + 1) order by \"日期\""
            << QStringList { "time1", "time2" };
        // Days can be added to a date as a number but months cannot. They need an interval, which
        // turns the result into a timestamp, hence the outer cast back to date.
        QTest::newRow("days back, months, today")
            << "select date([a],'-3 days'), date(:t,'+1 month'), date('now'), date()"
            << "select (cast(\"a\" as date) - 3), cast(cast($1 as date) + interval '1 month' as date), current_date, current_date"
            << QStringList { "t" };
        // The precision of 0 cuts fractions of a second, which SQLite's datetime() does not return
        // either.
        QTest::newRow("moments")
            << "select datetime('now','localtime'), datetime([a],'+2 hours')"
            << "select localtimestamp(0), (cast(\"a\" as timestamp(0)) + interval '2 hour')" << none;
        // total() gives 0 when there are no rows, where sum() gives null, so the coalesce is
        // needed to keep the result the same.
        QTest::newRow("total, ifnull, instr, iif")
            << "select total([金额]), ifnull([a],''), instr([a],'x'), iif([n]>0,'有','无') from [t]"
            << "select coalesce(sum(\"金额\"), 0), coalesce(\"a\", ''), strpos(\"a\", 'x'), case when \"n\">0 then '有' else '无' end from \"t\""
            << none;
        // PostgreSQL's integer has 32 bits and ends at 2147483647, which in fen is only
        // 21474836.47. SQLite's integers have 64 bits, so the cast has to become bigint.
        QTest::newRow("integer cast of a sum in fen")
            << "select sum(cast(round([金额]*100) as integer)) as [金额] from [t]"
            << "select sum(cast(round(\"金额\"*100) as bigint)) as \"金额\" from \"t\"" << none;
        // The number of arguments decides: max with two becomes greatest, while max with one is
        // the aggregate and stays. PostgreSQL offers rounding to places for numeric only, hence
        // the cast.
        QTest::newRow("scalar max and min, rounding to places")
            << "select max([a],[b]), min(1,[c]), max([d]), round([e],2)"
            << "select greatest(\"a\", \"b\"), least(1, \"c\"), max(\"d\"), round(cast(\"e\" as numeric), 2)" << none;
        QTest::newRow("limit with a parameter, last row id")
            << "select [编号] from [员工信息] order by [编号] limit :n; select last_insert_rowid()"
            << "select \"编号\" from \"员工信息\" order by \"编号\" limit $1; select lastval()" << QStringList { "n" };
        // The collation is written after the right-hand value but concerns both sides, so the
        // translation also has to reach back and wrap the column on the left.
        QTest::newRow("case-insensitive comparison")
            << "select count(*) from [员工信息] where [编号]=:bh collate nocase"
            << "select count(*) from \"员工信息\" where lower(\"编号\")=lower($1)" << QStringList { "bh" };
        QTest::newRow("like is without case, == is =")
            << "select * from [t] where [a] like :p and [b]==1"
            << "select * from \"t\" where \"a\" ilike $1 and \"b\"=1" << QStringList { "p" };
        // Brackets, colons and function names inside a quoted text are data and must not be
        // touched, and neither may the doubled quote end the text early. The comment outside is
        // replaced by a space, which is why two spaces stand before the line break.
        QTest::newRow("texts and comments are left alone")
            << "select '[x] :y date(z) it''s' -- note\nfrom [t]"
            << "select '[x] :y date(z) it''s'  \nfrom \"t\"" << none;
        // The server has to be told which key decides about a conflict, and the statement does not
        // say, so it is taken from the table's definition. The key itself is left out of the set
        // list. Columns the statement does not name keep their stored values.
        QTest::newRow("upsert on the table's text key")
            << "insert or replace into [商品信息] ([商品编号],[商品名称],[库存数量]) values(:bh,:mc,:sl)"
            << "insert into \"商品信息\" (\"商品编号\",\"商品名称\",\"库存数量\") values($1,$2,$3) on conflict (\"商品编号\") do update set \"商品名称\"=excluded.\"商品名称\",\"库存数量\"=excluded.\"库存数量\""
            << QStringList { "bh", "mc", "sl" };
        // Plain question marks have no names, so their positions "1" and "2" serve as names in the
        // list.
        QTest::newRow("upsert on the record number")
            << "insert or replace into [部门] ([编号],[内容]) values(?,?)"
            << "insert into \"部门\" (\"编号\",\"内容\") values($1,$2) on conflict (\"编号\") do update set \"内容\"=excluded.\"内容\""
            << QStringList { "1", "2" };
        // No key is named after "on conflict", so a clash with any unique key of the table skips
        // the row.
        QTest::newRow("insert or ignore")
            << "insert or ignore into [部门] ([内容]) values(:nr)"
            << "insert into \"部门\" (\"内容\") values($1) on conflict do nothing" << QStringList { "nr" };
        QTest::newRow("subselect and exists")
            << "delete from [t] where exists (select 1 from [u] where [u].[k]=[t].[k]) and [k] in (:a,:b)"
            << "delete from \"t\" where exists (select 1 from \"u\" where \"u\".\"k\"=\"t\".\"k\") and \"k\" in ($1,$2)"
            << QStringList { "a", "b" };
        // clang-format on
    }
    void statements()
    {
        QFETCH(QString, program);
        QFETCH(QString, server);
        QFETCH(QStringList, params);
        const auto t = serverdialect::translate(program);
        QCOMPARE(t.sql, server);
        QCOMPARE(t.params, params);
    }

    // Statements that must throw while being translated, so that a wrong or half-converted text
    // never reaches the server.
    void whatTheServerCannotDoIsRefused_data()
    {
        QTest::addColumn<QString>("program");
        // The modifier decides which SQL has to be written, but a parameter's value is not known
        // when the text is translated.
        QTest::newRow("modifier from a parameter") << "select date([a], :shift)";
        QTest::newRow("unknown modifier") << "select date([a], 'weekday 0')";
        QTest::newRow("unclosed name") << "select [a from t";
        // The column list lacks 商品编号, so there is no key by which an existing row could be
        // recognised.
        QTest::newRow("upsert without the key")
            << "insert or replace into [商品信息] ([商品名称]) values(:mc)";
    }
    void whatTheServerCannotDoIsRefused()
    {
        QFETCH(QString, program);
        QVERIFY_THROWS_EXCEPTION(DbError, serverdialect::translate(program));
    }

    // Every shared query of the data module, translated, is accepted by a fresh server schema with
    // its parameters bound; the period queries and the case-insensitive key find their rows.
    void theSharedQueriesRunOnTheServerSchema()
    {
        SKIP_WITHOUT_TEST_SERVER();
        TestServer s;
        QVERIFY(s.startAgency(TestDatabase::kAdminPassword));
        // The file database is needed for its data module, which holds the queries. They are
        // executed on the server s, not on this file.
        TestDatabase file;
        QVERIFY(file.start());
        int run = 0;
        for (Query* q : file.dm().all()) {
            if (q->sql().isEmpty()) // the work query, given a statement where it is used
                continue;
            // exec() refuses a statement with a missing parameter, so the names are first obtained
            // from a translation and each is bound as null. That is enough for the server to check
            // names, types and syntax.
            QVariantMap nulls;
            for (const auto& p : serverdialect::translate(q->sql()).params)
                nulls.insert(p, QVariant());
            try {
                s.db().exec(q->sql(), nulls);
            } catch (const DbError& e) {
                const QString why = QStringLiteral("%1\n%2").arg(q->sql(), QString::fromUtf8(e.what()));
                QFAIL(qPrintable(why));
            }
            ++run;
        }
        // Guards against a test that passes because the list of queries was empty or nearly so.
        QVERIFY(run > 50);
        auto& c = s.db();
        c.exec(QStringLiteral("insert into [客户信息] ([合同号],[姓名],[状态],[提醒日期]) "
                              "values('AB0001','甲','上工',:d)"),
            { { "d", QDate(2026, 3, 31) } });
        c.exec(QStringLiteral(
                   "insert into [客户现金记账] ([合同号],[单号],[收款日期],[实收金额]) values('AB0001',"
                   "'202603310001',:t,199.9)"),
            { { "t", QDateTime(QDate(2026, 3, 31), QTime(23, 59, 59)) } });
        // The last day of a period counts until its end, a moment given for the first day counts from
        // midnight.
        const auto paid = c.exec(file.dm().ADOQ_khjftj.sql(),
            { { "time1", QDateTime(QDate(2026, 3, 31), QTime(12, 0)) }, { "time2", QDate(2026, 3, 31) } });
        // The payment was made at 23:59:59 on 31 March, the last day asked for. An end bound of
        // midnight at the start of that day would lose it.
        QCOMPARE(paid.size(), 1);
        QCOMPARE(paid.value(0, QStringLiteral("实收金额")), QVariant(199.9));
        // The reminder is dated 31 March: asked for on the 30th it is not found, asked for on the
        // 31st it is, so the day itself counts.
        QCOMPARE(c.exec(file.dm().ADOQ_khqftx.sql(),
                      { { "zt", QStringLiteral("上工") }, { "txrq", QDate(2026, 3, 30) } })
                     .size(),
            0);
        QCOMPARE(c.exec(file.dm().ADOQ_khqftx.sql(),
                      { { "zt", QStringLiteral("上工") }, { "txrq", QDate(2026, 3, 31) } })
                     .size(),
            1);
        // The contract number is found whatever the case it is typed in, as in the file.
        QCOMPARE(c.exec(file.dm().ADOQ_khxxhth.sql(), { { "hth", QStringLiteral("ab0001") } }).size(), 1);
        // The payment of 199.9 becomes 19990 fen. Summing whole fen keeps binary fractions out of
        // the total.
        QCOMPARE(
            c.exec(QStringLiteral("select sum(cast(round([实收金额]*100) as integer)) from [客户现金记账]"))
                .rows[0][0],
            QVariant(qlonglong(19990)));
    }
};

QTEST_GUILESS_MAIN(TestServerDialect)
#include "test_server_dialect.moc"
