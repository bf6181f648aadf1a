/*
 * Builds whole list windows from a ListDescription and works them through field values, clicks and
 * keys, comparing the 编号 left in the list. Window has a search that really sets the query's
 * filter; RecordList has handlers that just note their name, so a key can be traced to the handler
 * it reached. In both, the frame is made over a query not yet open and has to fill when the query
 * is opened. The two share the literal rows of kRows, against which the expected numbers can be
 * checked by hand; the totals test brings rows of its own.
 */
#include "db/period.h"
#include "print/report_document.h"
#include "support/test_database.h"
#include "ui/fields.h"
#include "ui/list_frame.h"
#include "ui/messages.h"
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// Five literal rows: texts with the characters other engines read as patterns, a status, a
// date-time and a date column (row 5 has neither), a yes/no flag.
const char* const kRows
    = "select 1 as [编号], '100% 纯棉' as [名称], 'a_b' as [备注], '上工' as [状态], "
      "'2024-03-01 00:00:00' as [日期], '2024-03-01' as [提醒], 1 as [标记] "
      "union all select 2, 'O''Brien', 'x*y', '下工', '2024-03-31 23:59:59', '2024-03-31', 0 "
      "union all select 3, '张三', 'abc', '上工', '2024-02-29 23:59:59', '2024-02-29', 0 "
      "union all select 4, '李四', 'a%b', '下工', '2024-04-01 00:00:00', '2024-04-01', 1 "
      "union all select 5, 'ab', '', '上工', null, null, 0";

// A dialog on the frame: one condition of each kind, search and clear buttons, the frame's tools.
struct Window {
    // Members are built in this order: the initialiser of query needs db, and the frame made in
    // the constructor body needs dialog, query and messages.
    TestDatabase db;
    RecordingMessages messages;
    QDialog dialog;
    Query query;
    ListFrame* frame = nullptr;
    // Lets a test tell a search that ran from a list that merely looks the same.
    int searches = 0;

    // The comma expression starts the database before db() is asked for the connection; a member
    // initialiser has no room for a statement of its own.
    Window()
        : query((db.start(), db.db()), QString::fromUtf8(kRows))
    {
        ListDescription d;
        d.conditionTitle = QStringLiteral("查询条件");
        // The first argument is the object name by which fill() and the tests find the field. A
        // period has two, one for each date field, and the flag brings its own function that adds
        // to the filter.
        d.conditions = {
            ListCondition::contains("name", "名称：", { "名称" }, { 0, 1 }),
            ListCondition::contains("any", "名称或备注：", { "名称", "备注" }, { 0, 3 }),
            ListCondition::equals("exact", "全名：", "名称", { 0, 5 }),
            ListCondition::choice("status", "状态：", "状态", { "所有", "上工", "下工" }, { 1, 1 }),
            ListCondition::period("from", "to", "日期：", "日期", { 1, 3 }),
            ListCondition::period("dueFrom", "dueTo", "提醒：", "提醒", { 1, 5 }),
            ListCondition::flag("marked", "标记", [](Filter& f) { f.equals("标记", "1"); }, { 2, 1 }),
        };
        // The handler reads frame when the button is pressed, not here, so it can be written
        // before frame is assigned further down.
        d.search = ListButton { "search", "条件查询", { 0, 6 }, [this] {
                                   ++searches;
                                   query.setFilter(frame->filter());
                               } };
        d.clear = ListButton { "clear", "清除条件", { 1, 6 } };
        d.tools = { ListTool::print(), ListTool::exportList(), ListTool::close() };
        d.columns = { { "编号", 40 }, { "名称", 80 } };
        frame = new ListFrame(dialog, query, messages, std::move(d));
        frame->addTo(*new QVBoxLayout(&dialog));
        query.open();
        // Gives each test empty conditions to start from. Clearing does not run the search, so
        // searches is still 0 afterwards.
        frame->clear();
    }

    // Reads the rows in the query's present order, after filtering. Expected lists therefore
    // follow the order of kRows as long as nothing sorts.
    QStringList listed() const
    {
        QStringList out;
        for (int i = 0; i < query.recordCount(); ++i)
            out << query.value(i, "编号").toString();
        return out;
    }

    // Conditions written as "objectName=value;…".
    void fill(const QString& conditions)
    {
        // Empty pieces are skipped, so an empty string sets no condition at all.
        for (const QString& part : conditions.split(';', Qt::SkipEmptyParts)) {
            const QString name = part.section('=', 0, 0);
            // Takes everything after the first equals sign, blanks included: "name= 张 " yields " 张
            // ", which the rows about trimming depend on.
            const QString value = part.section('=', 1);
            // The name is tried as each kind of field in turn until one is found. A name that fits
            // none fails the test, but QFAIL returns from here alone and the caller runs on.
            if (auto* d = frame->field<DateField>(name))
                d->setDateValue(QDate::fromString(value, "yyyy-MM-dd"));
            else if (auto* c = frame->field<QComboBox>(name))
                c->setCurrentText(value);
            else if (auto* b = frame->field<QCheckBox>(name))
                b->setChecked(value == "1");
            else if (auto* l = frame->field<QLineEdit>(name))
                l->setText(value);
            else
                QFAIL(qPrintable(name));
        }
    }
};

// A record list on the frame whose handlers note what they ran: the tools of a record list, a
// condition with its search, Enter on a row modifying.
struct RecordList {
    TestDatabase db;
    RecordingMessages messages;
    QDialog dialog;
    Query query;
    ListFrame* frame = nullptr;
    // Names of the handlers in the order they ran. The tests compare the joined list, so a key
    // that runs its handler twice shows up as "modify,modify".
    QStringList ran;

    RecordList()
        : query((db.start(), db.db()), QString::fromUtf8(kRows))
    {
        ListDescription d;
        d.conditions = { ListCondition::contains("name", "名称：", { "名称" }, { 0, 1 }),
            ListCondition::contains("note", "备注：", { "备注" }, { 0, 3 }) };
        // Unlike the search of Window this one leaves the query alone, so the five rows stay
        // whichever key is sent.
        d.search = ListButton { "search", "查询", { 0, 4 }, [this] { ran << "search"; } };
        d.tools = ListTool::records(
            "请假", [this] { ran << "add"; }, [this] { ran << "modify"; }, [this] { ran << "remove"; });
        // Notes the same word as the modify tool, since Enter on a row and F2 are to end in the
        // same action.
        d.activate = [this] { ran << "modify"; };
        d.columns = { { "编号", 40 }, { "名称", 80 } };
        frame = new ListFrame(dialog, query, messages, std::move(d));
        frame->addTo(*new QVBoxLayout(&dialog));
        query.open();
    }
};

} // namespace

// The list-window frame: each kind of condition, Enter and the clear button, the period bounds a
// statement binds, and the query let go when the window closes.
class TestListFrame : public QObject {
    Q_OBJECT

private slots:
    // Each row gives the conditions in the form fill() reads and the 编号 that must remain, as
    // strings. The cases lean on the edges built into kRows: pattern characters, the last second
    // of a day, and a row without dates.
    void conditionsNarrowTheList_data()
    {
        QTest::addColumn<QString>("conditions");
        QTest::addColumn<QStringList>("expected");
        const QStringList all { "1", "2", "3", "4", "5" };
        QTest::newRow("none") << "" << all;
        QTest::newRow("blank text is no condition") << "name=  ;exact= " << all;
        QTest::newRow("contains, trimmed") << "name= 张 " << QStringList { "3" };
        // In an SQL LIKE a percent sign stands for any text and would list all five rows. Taken
        // literally it is found in 100% 纯棉 alone.
        QTest::newRow("percent is a character") << "name=%" << QStringList { "1" };
        // A quote put straight into the statement would end the string there; as a value it finds
        // O'Brien.
        QTest::newRow("quote is a character") << "name='" << QStringList { "2" };
        // The underscore is a wildcard for one character in LIKE. As a plain character it occurs
        // just in a_b of row 1.
        QTest::newRow("underscore is a character") << "any=_" << QStringList { "1" };
        QTest::newRow("star is a character") << "any=*" << QStringList { "2" };
        QTest::newRow("any of two columns") << "any=%" << QStringList { "1", "4" };
        QTest::newRow("equals, not contains") << "exact=张" << QStringList {};
        QTest::newRow("equals") << "exact= 张三 " << QStringList { "3" };
        QTest::newRow("equals is no pattern") << "exact=%" << QStringList {};
        QTest::newRow("choice, first entry skipped") << "status=所有" << all;
        QTest::newRow("choice") << "status=下工" << QStringList { "2", "4" };
        // Row 2 lies at 23:59:59 on the last day and row 4 at midnight of the day after. The upper
        // end has to take in all of 31 March and still stop before 1 April.
        QTest::newRow("period, first and last day")
            << "from=2024-03-01;to=2024-03-31" << QStringList { "1", "2" };
        QTest::newRow("period on one day") << "from=2024-03-31;to=2024-03-31" << QStringList { "2" };
        // With one end given, row 5 drops out because it has no date; without a period it is
        // listed.
        QTest::newRow("period open at the end") << "from=2024-03-31" << QStringList { "2", "4" };
        QTest::newRow("period open at the start") << "to=2024-03-01" << QStringList { "1", "3" };
        QTest::newRow("period the wrong way round") << "from=2024-03-31;to=2024-03-01" << QStringList {};
        // 提醒 holds days without a time. As text 2024-03-01 is less than 2024-03-01 00:00:00, so a
        // lower bound written for date-times would lose row 1 here.
        QTest::newRow("date period, first and last day")
            << "dueFrom=2024-03-01;dueTo=2024-03-31" << QStringList { "1", "2" };
        QTest::newRow("date period open at the start, no date no row")
            << "dueTo=2024-03-31" << QStringList { "1", "2", "3" };
        QTest::newRow("flag") << "marked=1" << QStringList { "1", "4" };
        QTest::newRow("unticked flag is no condition") << "marked=0" << all;
        // 上工 leaves rows 1, 3 and 5; the start date drops 3, which is earlier, and 5, which has
        // none. Row 1 also meets the flag and the text.
        QTest::newRow("all joined by and")
            << "status=上工;from=2024-03-01;marked=1;any=纯" << QStringList { "1" };
    }

    void conditionsNarrowTheList()
    {
        QFETCH(QString, conditions);
        QFETCH(QStringList, expected);
        Window w;
        w.fill(conditions);
        w.frame->searchButton()->click();
        QCOMPARE(w.listed(), expected);
    }

    void clearEmptiesTheConditionsAndLeavesTheList()
    {
        Window w;
        w.fill(
            "name=张;any=a;exact=张三;status=上工;from=2024-03-01;to=2024-03-31;dueTo=2024-03-31;marked=1");
        w.frame->searchButton()->click();
        // Row 3 alone is called 张三, and its 29 February lies before the period, so nothing is
        // left.
        QCOMPARE(w.listed(), QStringList {});
        w.frame->clearButton()->click();
        for (const char* name : { "name", "any", "exact" })
            QCOMPARE(w.frame->field<QLineEdit>(name)->text(), QString());
        QCOMPARE(w.frame->field<QComboBox>("status")->currentText(), QStringLiteral("所有"));
        for (const char* name : { "from", "to", "dueFrom", "dueTo" })
            QVERIFY(w.frame->field<DateField>(name)->isEmptyDate());
        QVERIFY(!w.frame->field<QCheckBox>("marked")->isChecked());
        QVERIFY(w.frame->filter().isEmpty());
        // Clearing empties the fields and not the search result: the list still shows what the
        // last search left, though filter() is empty by now. The next search brings back all five
        // rows.
        QCOMPARE(w.listed(), QStringList {});
        QCOMPARE(w.searches, 1);
        w.frame->searchButton()->click();
        QCOMPARE(w.listed().size(), 5);
    }

    void enterInAConditionRunsTheSearch()
    {
        Window w;
        w.dialog.show();
        w.dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w.dialog));
        auto* name = w.frame->field<QLineEdit>("name");
        name->setText("张");
        name->setFocus();
        QTest::keyClick(name, Qt::Key_Return);
        QCOMPARE(w.listed(), QStringList { "3" });
        QCOMPARE(QApplication::focusWidget(), name);
        // Emptied so that the second search rests on the date alone: from 31 March on there are
        // rows 2 and 4.
        name->clear();
        auto* from = w.frame->field<DateField>("from");
        from->setDateValue(QDate(2024, 3, 31));
        from->setFocus();
        QTest::keyClick(from, Qt::Key_Enter);
        QCOMPARE(w.listed(), QStringList({ "2", "4" }));
        // One search for each key press. A key handled both by the field and by a default button
        // would count more than 2.
        QCOMPARE(w.searches, 2);
        // Labels name their fields.
        QCOMPARE(w.frame->conditionBox()->findChild<QLabel*>()->buddy(), name);
    }

    // The same bounds bound to a statement comparing days, as the period queries of the data
    // module do; an empty end leaves that side open there too.
    void periodBoundsOfAStatement_data()
    {
        // The counts refer to 日期 in kRows. Row 5 has no date and is never counted, so two open
        // ends give 4 and not 5.
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<int>("expected");
        QTest::newRow("first and last day") << QDate(2024, 3, 1) << QDate(2024, 3, 31) << 2;
        QTest::newRow("open end") << QDate(2024, 3, 31) << QDate() << 2;
        QTest::newRow("open start") << QDate() << QDate(2024, 2, 29) << 1;
        QTest::newRow("both open") << QDate() << QDate() << 4;
    }

    void periodBoundsOfAStatement()
    {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(int, expected);
        TestDatabase db;
        QVERIFY(db.start());
        // The two kinds of bounds may be written differently, but the statement passes them
        // through date(), which drops any time, so both have to give the same count.
        for (StoredAs stored : { StoredAs::DateTime, StoredAs::Date }) {
            const PeriodBounds b = periodBounds(from, to, stored);
            // The day after the last is excluded, which keeps 23:59:59 on the last day inside. An
            // open end cannot be bound as null: date(null) is null, the comparison then holds for
            // no row, and the count would be 0.
            const QVariant n = db.scalar(QStringLiteral("select count(*) from (") + QString::fromUtf8(kRows)
                    + QStringLiteral(") where [日期]>=date(:time1) and [日期]<date(:time2,'+1 day')"),
                { { "time1", b.from }, { "time2", b.to } });
            QCOMPARE(n.toInt(), expected);
        }
    }

    // What each key does in a list window, with the focus on the grid or in a condition.
    void keysOfAListWindow_data()
    {
        // The focus columns hold object names, and "closed" stands for a window that is no longer
        // there. An empty ran means that no handler may run, not that it does not matter.
        QTest::addColumn<QString>("focus");
        QTest::addColumn<QKeySequence>("key");
        QTest::addColumn<QString>("ran");
        QTest::addColumn<QString>("focusAfter");
        const QString grid = "grid", name = "name", note = "note";
        QTest::newRow("Ctrl+N adds") << grid << QKeySequence("Ctrl+N") << "add" << grid;
        QTest::newRow("F2 modifies") << grid << QKeySequence("F2") << "modify" << grid;
        QTest::newRow("Enter on a row modifies") << grid << QKeySequence("Return") << "modify" << grid;
        QTest::newRow("Delete deletes") << grid << QKeySequence("Del") << "remove" << grid;
        QTest::newRow("F5 searches") << grid << QKeySequence("F5") << "search" << grid;
        QTest::newRow("F5 in a condition") << note << QKeySequence("F5") << "search" << note;
        QTest::newRow("Enter in a condition searches") << note << QKeySequence("Return") << "search" << note;
        // Del is also the key of the delete tool. In a text field it has to remain an editing key,
        // or correcting a condition would delete a record.
        QTest::newRow("Delete in a condition edits it") << name << QKeySequence("Del") << "" << name;
        QTest::newRow("Ctrl+N in a condition adds") << name << QKeySequence("Ctrl+N") << "add" << name;
        QTest::newRow("Ctrl+F to the first condition") << grid << QKeySequence("Ctrl+F") << "" << name;
        QTest::newRow("Ctrl+F from another condition") << note << QKeySequence("Ctrl+F") << "" << name;
        QTest::newRow("Esc closes") << grid << QKeySequence("Esc") << ""
                                    << "closed";
    }

    void keysOfAListWindow()
    {
        QFETCH(QString, focus);
        QFETCH(QKeySequence, key);
        QFETCH(QString, ran);
        QFETCH(QString, focusAfter);
        RecordList w;
        w.dialog.show();
        w.dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w.dialog));
        // Gives the grid a current row, so that Enter and the record keys have a record to act on.
        w.frame->grid()->setCurrentIndex(w.frame->grid()->model()->index(1, 0));
        auto* name = w.frame->field<QLineEdit>("name");
        name->setText("ab");
        // After setText the cursor stands at the end, where Delete removes nothing. At 0 it takes
        // the a of "ab" and leaves "b".
        name->setCursorPosition(0);
        QWidget* target
            = focus == "grid" ? static_cast<QWidget*>(w.frame->grid()) : w.frame->field<QLineEdit>(focus);
        target->setFocus();
        // Makes sure of the starting point, so a focus that could not be set is not blamed on the
        // key.
        QCOMPARE(QApplication::focusWidget(), target);
        QTest::keySequence(target, key);
        QCOMPARE(w.ran.join(','), ran);
        if (focusAfter == "closed") {
            QVERIFY(!w.dialog.isVisible());
            // With the window closed there is no focus left to ask for a name.
            return;
        }
        QVERIFY(w.dialog.isVisible());
        QCOMPARE(QApplication::focusWidget()->objectName(), focusAfter);
        // Delete took the letter under the cursor; Ctrl+F selected the text for typing over.
        QCOMPARE(name->text(), key == QKeySequence("Del") && focus == "name" ? "b" : "ab");
        if (key == QKeySequence("Ctrl+F"))
            QCOMPARE(name->selectedText(), "ab");
    }

    // The hints name the keys.
    void toolHintsShowTheirKeys()
    {
        RecordList w;
        QStringList hints;
        // RecordList hands over three handlers, yet six tools are expected: ListTool::records adds
        // print, export and close after them.
        for (QToolButton* b : w.frame->toolButtons())
            hints << b->toolTip();
        QCOMPARE(hints,
            QStringList({ "请假 (Ctrl+N)", "修改 (F2)", "删除 (Del)", "打印 (Ctrl+P)", "导出 (Ctrl+E)",
                "退出 (Esc)" }));
        QCOMPARE(w.frame->searchButton()->toolTip(), "查询 (F5)");
    }

    void toolsAndClosingTheWindow()
    {
        Window w;
        QStringList tools;
        for (QToolButton* b : w.frame->toolButtons())
            tools << b->objectName() + ":" + b->text();
        QCOMPARE(tools, QStringList({ "print:打印", "export:导出", "quit:退出" }));
        // No report described: "打印" shows nothing.
        QVERIFY(!w.frame->print());
        QTemporaryDir dir;
        // Leaves rows 2 and 4, so the file shows that the export writes the rows listed and not
        // the whole table.
        w.fill("status=下工");
        w.frame->searchButton()->click();
        const QString path = dir.filePath("list.csv");
        QVERIFY(w.frame->exportList(path));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The byte order mark is removed and either kind of line end is accepted, so the
        // comparison is about the cells. Of the seven fields in kRows just the two grid columns
        // are written, under their titles.
        QCOMPARE(QString::fromUtf8(f.readAll())
                     .remove(QChar(0xFEFF))
                     .split(QRegularExpression("\r?\n"), Qt::SkipEmptyParts),
            QStringList({ "编号,名称", "2,O'Brien", "4,李四" }));

        w.dialog.show();
        w.frame->toolButtons().last()->click();
        QVERIFY(!w.dialog.isVisible());
        // Closing the window also closes the query and takes its filter away, so a query that
        // outlives the window does not stay narrowed by conditions nobody can see.
        QVERIFY(!w.query.isOpen());
        QVERIFY(w.query.filter().isEmpty());
    }
    // The totals line counts and sums exactly the rows listed, after a quick filter and a sort as
    // well: the columns the report sums (a daily rate is not one), written as the printed report
    // writes its summary.
    void totalsLineSumsTheRowsListedAsTheReportDoes()
    {
        TestDatabase db;
        db.start();
        RecordingMessages messages;
        QDialog dialog;
        // Worked out by hand, the days are 3 + 1 + 2 + 4 = 10 and 应收 is 30.3 + 100.2 + 0.1 =
        // 130.60, where the null of the second row adds nothing.
        Query query(db.db(),
            "select '甲' as [名称], 10.1 as [日费], 3 as [天数], 30.3 as [应收] "
            "union all select '乙', 0.2, 1, null union all select '甲乙', 100, 2, 100.2 "
            "union all select '丙', 0.1, 4, 0.1");
        ReportLayout layout;
        // 日费 has the Money format but is not marked summed(), and this mark decides what is
        // totalled, not the format. Adding up daily rates would give a number without meaning.
        layout.columns = { ReportColumn("名称", "名称", 30),
            ReportColumn("日费", "日费", 20, Qt::AlignRight, ReportFormat::Money),
            ReportColumn("天数", "天数", 20, Qt::AlignRight, ReportFormat::Integer).summed(),
            ReportColumn("应收", "应收", 30, Qt::AlignRight, ReportFormat::Money).summed() };
        ListDescription d;
        d.columns = { { "名称", 60 }, { "日费", 60, GridColumn::Money }, { "天数", 40 },
            { "应收", 60, GridColumn::Money } };
        d.report = [layout] { return layout; };
        d.totals = true;
        ListFrame frame(dialog, query, messages, std::move(d));
        frame.addTo(*new QVBoxLayout(&dialog));
        QLabel* line = frame.totalsLine();
        QVERIFY(line);
        // The line exists before the query is open and then shows the count alone, without sums.
        QCOMPARE(line->text(), QStringLiteral("记录数：0"));
        query.open();
        QCOMPARE(line->text(), QStringLiteral("记录数：4    天数：10    应收：130.60"));
        // The filter is set on the query directly, past the frame, so the line has to follow the
        // query itself. 乙 and 甲乙 remain: 1 + 2 = 3 days, and 100.20 beside a null.
        query.setFilter(Filter().contains("名称", "乙"));
        QCOMPARE(line->text(), QStringLiteral("记录数：2    天数：3    应收：100.20"));
        // A sort changes the order but not the set of rows, so the text has to stay the same.
        frame.grid()->sortBy("应收", Qt::DescendingOrder);
        QCOMPARE(line->text(), QStringLiteral("记录数：2    天数：3    应收：100.20"));

        // The summary band of the printed report: the count, then the totals under their columns.
        const ReportDocument report(layout, query);
        // The summary is looked for on the last page, in the line before the last one.
        const QStringList lines = report.pageLines(report.pageCount() - 1);
        // The dashes stand under 日费, the column that is not summed. The figures must equal those
        // of the totals line above, as both come from the filtered query.
        QCOMPARE(lines.at(lines.size() - 2), QStringLiteral("记录数：2 | -------- | 3 | 100.20"));

        // Without a report the grid's amount columns are summed.
        Query other(db.db(), "select 5.5 as [金额], 'x' as [名称] union all select 1.25, 'y'");
        ListDescription plain;
        plain.columns = { { "名称", 60 }, { "金额", 60, GridColumn::Money } };
        plain.totals = true;
        // A second frame on the same dialog, with a query of its own: its line must count the rows
        // of other and not those of the first list. With no report described, 金额 is summed for its
        // Money format, 5.5 + 1.25 = 6.75.
        ListFrame second(dialog, other, messages, std::move(plain));
        other.open();
        QCOMPARE(second.totalsLine()->text(), QStringLiteral("记录数：2    金额：6.75"));
    }
};

QTEST_MAIN(TestListFrame)
#include "test_list_frame.moc"
