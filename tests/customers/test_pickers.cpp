/*
 * Drives the customer picker and the employee picker as an operator would and checks what they
 * list, hand over and leave behind. A typical test starts a TestProgram, inserts rows with SQL,
 * fetches the form through CustomerWindows and opens it with a mode and a recording target. It
 * then sets conditions, presses a button or picks a row, and looks at the target, the collected
 * messages and the data module's query, ADODS_listkhxx for customers or ADODS_listygxx for
 * employees. Rows have to be inserted before openFor(), because the pickers read their table on
 * opening. Changed conditions take effect only when the query is run.
 */
#include "customers/TxzkhForm.h"
#include "customers/TxzygForm.h"
#include "customers/customer_commands.h"
#include "support/fixture.h"
#include "support/yuan.h"
#include "ui/fields.h"
#include "ui/grid.h"
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

// Test data columns find their type through Qt's meta-type system, so both enums are declared
// here, at global scope and ahead of the first addColumn() or QFETCH that uses them.
Q_DECLARE_METATYPE(CustomerPickMode)
Q_DECLARE_METATYPE(EmployeePickMode)

namespace {

// Stands in for an editor that opens a picker: records every hand-over.
struct CustomerTarget : CustomerPickTarget {
    // Holds copies in the order they arrive, so a test can still inspect a pick after the picker
    // has closed, and can tell one hand-over from two.
    QList<PickedCustomer> picks;
    void customerPicked(const PickedCustomer& c) override { picks.append(c); }
};

struct EmployeeTarget : EmployeePickTarget {
    // Each pair is name first, number second, for example { "李阿姨", "A01" }.
    QList<QPair<QString, QString>> picks;
    void employeePicked(const QString& name, const QString& number) override
    {
        picks.append({ name, number });
    }
};

// Inserts one row with just the given columns, leaving the others to the table. Column names go
// into the SQL text in brackets, while values are bound, which is how a name such as 花'子 gets in
// without any escaping.
void insertCustomer(TestProgram& t, const QVariantMap& values)
{
    QStringList cols, params;
    // QVariantMap iterates in key order, here and in the second loop below, so column n,
    // placeholder :pn and bound value n belong together. Changing the container of only one loop
    // would put values into the wrong columns.
    for (auto it = values.begin(); it != values.end(); ++it) {
        cols.append("[" + it.key() + "]");
        // The size is read before the append, so numbering starts at 0: two columns give
        // ":p0,:p1".
        params.append(":p" + QString::number(params.size()));
    }
    // The keys carry no colon, unlike the placeholders in the statement: ":p0" there is "p0" here.
    QVariantMap binds;
    int i = 0;
    for (const auto& v : values)
        binds.insert("p" + QString::number(i++), v);
    t.exec("insert into [客户信息] (" + cols.join(',') + ") values(" + params.join(',') + ")", binds);
}

// Five customers, two of them settled, with names and places holding the characters a careless
// filter would treat as syntax.
void addCustomers(TestProgram& t)
{
    // The short members follow the order of the columns in the insert below: 合同号, 状态, 姓名, 性别,
    // 护理地点, 护理员.
    struct C {
        const char *hth, *zt, *xm, *xb, *dd, *hly;
    };
    // Many expected lists in the tests are worked out from this table. 010001, 010003 and 010004
    // are at work, 010002 and 010005 are settled. Only 010003 has % and _ in its name, only 010005
    // has a quote there, and 人民医院 is also the beginning of another place. A new or changed row
    // means going through the expectations again.
    const C rows[] = {
        { "010001", "上工", "张小花", "女", "人民医院", "李阿姨" },
        { "010002", "下工", "王大明", "男", "家中", "赵阿姨" },
        { "010003", "上工", "张%_", "男", "O'Brien病房", "刘姐" },
        { "010004", "上工", "小明", "女", "人民医院分院", "李阿姨" },
        { "010005", "下工", "花'子", "女", "家中", "孙姐" },
    };
    for (const auto& r : rows)
        insertCustomer(t,
            { { "合同号", r.hth }, { "状态", r.zt }, { "姓名", QString::fromUtf8(r.xm) }, { "性别", r.xb },
                { "护理地点", QString::fromUtf8(r.dd) }, { "护理员", r.hly } });
}

// Adds four employees with three different statuses, so that a picker limited to one status would
// show too few. The names of A03 and A04 hold _ and %, and A02 has two specialities in one
// comma-separated field, which tells a "contains" match from an exact one.
void addEmployees(TestProgram& t)
{
    struct E {
        const char *bh, *zt, *xm, *xb, *bm, *xl, *zy;
    };
    const E rows[] = {
        { "A01", "上工", "李阿姨", "女", "护工部", "初中", "老年护理" },
        { "A02", "待岗", "刘姐", "女", "月嫂部", "高中", "母婴护理,育婴" },
        { "A03", "离职", "王_强", "男", "护工部", "初中", "病患护理" },
        { "A04", "待岗", "孙%", "女", "育婴部", "大专", "育婴" },
    };
    for (const auto& r : rows)
        t.exec("insert into [员工信息] ([编号],[状态],[姓名],[性别],[部门],[学历],[专业]) "
               "values(:bh,:zt,:xm,:xb,:bm,:xl,:zy)",
            { { "bh", r.bh }, { "zt", r.zt }, { "xm", QString::fromUtf8(r.xm) }, { "xb", r.xb },
                { "bm", r.bm }, { "xl", r.xl }, { "zy", r.zy } });
}

// Reads one field from all rows the query currently counts, in their order. After filtering only
// the matching rows are left, so comparing the result checks the filter and the sort order
// together.
QStringList column(const Query& q, const QString& field)
{
    QStringList out;
    for (int r = 0; r < q.recordCount(); ++r)
        out.append(q.value(r, field).toString());
    return out;
}

void choose(QComboBox* list, const QString& text)
{
    // The text is matched exactly, so an entry missing from the list shows up as a failure that
    // names the text instead of quietly selecting nothing.
    const int i = list->findText(text);
    // By default a failed check returns from this helper only. The calling test is marked as
    // failed but runs on with the previous choice, so later failures in it may just be a
    // consequence.
    QVERIFY2(i >= 0, qPrintable(text));
    list->setCurrentIndex(i);
}

QStringList items(const QComboBox* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out.append(list->itemText(i));
    return out;
}

// Widths of the visible columns, in the order shown; hidden columns are left out. A column given
// as wide as its title and content needs keeps the width given; wider content widens it.
QList<QPair<QString, int>> layout(const DataGrid* grid, const QList<QPair<QString, int>>& given)
{
    // The result is meant to be compared with the list that was passed in. Matching goes by
    // position, so a column that is missing, added or moved makes the two lists differ, just as a
    // wrong width does.
    QList<QPair<QString, int>> out;
    const QStringList fields = grid->visibleFields();
    for (int i = 0; i < fields.size(); ++i) {
        // The grid is asked by the field's index in the query, not by its position among the
        // visible columns, since hidden fields make the two differ.
        const int w = grid->columnWidth(grid->query()->fieldIndex(fields[i]));
        // With 60 given, a real width of 75 is reported as 60 and passes, while 50 is reported as
        // 50 and fails the comparison. A different field at this position is reported with its own
        // name and real width.
        const bool least = i < given.size() && given[i].first == fields[i] && w >= given[i].second;
        out.append({ fields[i], least ? given[i].second : w });
    }
    return out;
}

// Double-clicks the 姓名 cell of a row, counted from 0 among the rows now shown. The window has to
// be exposed first, which is why callers wait for that before the first call.
void doubleClickRow(DataGrid* grid, int row)
{
    const QModelIndex idx = grid->model()->index(row, grid->query()->fieldIndex("姓名"));
    // The row has to be scrolled into view before its rectangle is taken, otherwise the click
    // position could lie outside the viewport.
    grid->scrollTo(idx);
    // A real double-click: press and release, then the double-click event and its release.
    const QPoint at = grid->visualRect(idx).center();
    // An item view gets its mouse input through the viewport, and visualRect() is in viewport
    // coordinates, so the events go there and not to the grid itself.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, at);
}

} // namespace

// Qt Test runs each private slot as a test, and a slot named like another plus _data supplies its
// rows. Every test, and every data row of it, builds its own TestProgram, so records, conditions
// and messages of one run do not reach the next. A new test should do the same, since expected
// lists and counts assume that only its own inserts are there.
class TestPickers : public QObject {
    Q_OBJECT
private slots:
    // Checks the state right after opening: the status starts on 上工, not on 所有, and the list is
    // already filtered by it. Conditions are therefore filled in before openFor(), to show that
    // opening overrides them.
    void customerPickerOpensOnCustomersAtWork()
    {
        TestProgram t;
        QVERIFY(t.start());
        addCustomers(t);
        TxzkhForm* w = CustomerWindows::of(t.app()).xzkhForm();
        QCOMPARE(w->windowTitle(), QStringLiteral("选择客户"));
        QCOMPARE(items(w->statusList()), (QStringList { "所有", "上工", "下工" }));
        QCOMPARE(items(w->sexList()), (QStringList { "所有", "男", "女" }));
        // What the previous opening left behind is reset.
        choose(w->sexList(), "男");
        w->nameField()->setText("张");
        w->caregiverField()->setText("李");
        CustomerTarget target;
        w->openFor(CustomerPickMode::FeeRenewal, target);
        QVERIFY(w->isVisible());
        QCOMPARE(w->mode(), CustomerPickMode::FeeRenewal);
        QCOMPARE(w->statusList()->currentText(), QStringLiteral("上工"));
        QCOMPARE(w->sexList()->currentText(), QStringLiteral("所有"));
        for (QLineEdit* f : { w->contractField(), w->nameField(), w->placeField(), w->caregiverField() })
            QCOMPARE(f->text(), QString());
        const Query& q = t.dm().ADODS_listkhxx;
        // The two settled customers, 010002 and 010005, are left out by the initial 上工 condition.
        QCOMPARE(column(q, "合同号"), (QStringList { "010001", "010003", "010004" }));
        // The grid is checked apart from the query, so a filter that changes the query but not
        // what is displayed would be noticed.
        QCOMPARE(w->grid()->model()->rowCount(), 3);

        // Names, order and least widths of the visible columns. The order matters because layout()
        // compares position by position.
        const QList<QPair<QString, int>> expected { { "合同号", 60 }, { "状态", 40 }, { "姓名", 60 },
            { "性别", 40 }, { "年龄", 40 }, { "联系电话", 70 }, { "用工类别", 60 }, { "上工日期", 68 },
            { "护理员", 60 }, { "护理地点", 80 }, { "科室", 60 }, { "房间号", 60 }, { "日护理费", 60 },
            { "日管理费", 60 }, { "缴费天数", 60 }, { "缴费总额", 60 }, { "自理情况", 60 },
            { "特殊要求", 70 }, { "病情", 100 }, { "异常表现", 100 }, { "下工日期", 68 }, { "说明", 150 },
            { "办理人", 60 } };
        QCOMPARE(layout(w->grid(), expected), expected);
        // The layout holds after the list is closed and reopened.
        w->reject();
        w->openFor(CustomerPickMode::CareRecord, target);
        QCOMPARE(layout(w->grid(), expected), expected);
        QCOMPARE(w->grid()->horizontalHeader()->defaultAlignment(), Qt::AlignCenter);
    }

    // Each row gives a status, a sex, four texts and the contract numbers that must remain, in
    // ascending order. Conditions are combined with "and", and 所有 or a blank text stands for no
    // condition.
    void customerConditions_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("sex");
        QTest::addColumn<QStringList>("texts"); // 合同号, 姓名, 地点, 护理员
        QTest::addColumn<QStringList>("expected");
        const QStringList none { "", "", "", "" };
        QTest::newRow("no condition lists every status")
            << "所有"
            << "所有" << none << QStringList { "010001", "010002", "010003", "010004", "010005" };
        QTest::newRow("blank texts are no condition")
            << "所有"
            << "所有" << QStringList { "  ", " ", "", "   " }
            << QStringList { "010001", "010002", "010003", "010004", "010005" };
        QTest::newRow("at work") << "上工"
                                 << "所有" << none << QStringList { "010001", "010003", "010004" };
        QTest::newRow("settled women") << "下工"
                                       << "女" << none << QStringList { "010005" };
        QTest::newRow("men") << "所有"
                             << "男" << none << QStringList { "010002", "010003" };
        // 花 is the last character of 张小花 and the first of 花'子, so a match tied to the start or the
        // end of the name would lose one of the two.
        QTest::newRow("one character anywhere in the name")
            << "所有"
            << "所有" << QStringList { "", "花", "", "" } << QStringList { "010001", "010005" };
        QTest::newRow("name trimmed")
            << "所有"
            << "所有" << QStringList { "", " 明 ", "", "" } << QStringList { "010002", "010004" };
        // As a wildcard a lone % would match all five names. Taken literally it is found only in
        // 张%_, which is 010003. The underscore row below works the same way.
        QTest::newRow("percent is a character")
            << "所有"
            << "所有" << QStringList { "", "%", "", "" } << QStringList { "010003" };
        QTest::newRow("underscore is a character")
            << "所有"
            << "所有" << QStringList { "", "_", "", "" } << QStringList { "010003" };
        QTest::newRow("quote is a character")
            << "所有"
            << "所有" << QStringList { "", "'", "", "" } << QStringList { "010005" };
        // 010004 is at 人民医院分院, so an exact comparison would return 010001 alone.
        QTest::newRow("place contains")
            << "所有"
            << "所有" << QStringList { "", "", "人民医院", "" } << QStringList { "010001", "010004" };
        QTest::newRow("place with a quote")
            << "所有"
            << "所有" << QStringList { "", "", "O'B", "" } << QStringList { "010003" };
        QTest::newRow("contract number part")
            << "所有"
            << "所有" << QStringList { "0003", "", "", "" } << QStringList { "010003" };
        QTest::newRow("caregiver, sex and status together")
            << "上工"
            << "女" << QStringList { "", "", "", "李" } << QStringList { "010001", "010004" };
        // The name alone leaves 010001 and 010003, as both contain 张. The place 病房 then rules out
        // 010001, which shows that the texts narrow each other.
        QTest::newRow("all four texts")
            << "所有"
            << "所有" << QStringList { "0100", "张", "病房", "刘" } << QStringList { "010003" };
        // Both customers cared for by 李阿姨 are at work, so asking for settled ones leaves nothing.
        // An empty result is a normal answer and must not raise a message.
        QTest::newRow("conditions that exclude each other")
            << "下工"
            << "所有" << QStringList { "", "", "", "李" } << QStringList {};
    }
    void customerConditions()
    {
        QFETCH(QString, status);
        QFETCH(QString, sex);
        QFETCH(QStringList, texts);
        QFETCH(QStringList, expected);
        TestProgram t;
        QVERIFY(t.start());
        addCustomers(t);
        TxzkhForm* w = CustomerWindows::of(t.app()).xzkhForm();
        CustomerTarget target;
        // Opening comes before the conditions are set, because it resets them. It also puts the
        // status on 上工, so the status has to be chosen in every row, even for 所有.
        w->openFor(CustomerPickMode::SpecialService, target);
        choose(w->statusList(), status);
        choose(w->sexList(), sex);
        // The index order is the one given for the texts column, and each data row has to supply
        // four entries, blank or not.
        w->contractField()->setText(texts[0]);
        w->nameField()->setText(texts[1]);
        w->placeField()->setText(texts[2]);
        w->caregiverField()->setText(texts[3]);
        w->queryButton()->click();
        QCOMPARE(column(t.dm().ADODS_listkhxx, "合同号"), expected);
        QCOMPARE(w->grid()->model()->rowCount(), int(expected.size()));
        QVERIFY(t.messages.entries.isEmpty());
    }

    // Clearing resets the fields but leaves the list as it is until the next query. It also sets
    // the status to 所有, whereas opening sets it to 上工, and that is why the final query finds all
    // five customers and not three.
    void clearingConditionsWaitsForTheNextQuery()
    {
        TestProgram t;
        QVERIFY(t.start());
        addCustomers(t);
        TxzkhForm* w = CustomerWindows::of(t.app()).xzkhForm();
        CustomerTarget target;
        w->openFor(CustomerPickMode::Settlement, target);
        choose(w->sexList(), "女");
        w->nameField()->setText("小");
        w->placeField()->setText("医院");
        w->contractField()->setText("01");
        w->caregiverField()->setText("李");
        w->queryButton()->click();
        // The status is still 上工 from the opening. 张小花 and 小明 meet all the other conditions too,
        // so two rows remain.
        QCOMPARE(column(t.dm().ADODS_listkhxx, "合同号"), (QStringList { "010001", "010004" }));
        w->clearButton()->click();
        QCOMPARE(w->statusList()->currentText(), QStringLiteral("所有"));
        QCOMPARE(w->sexList()->currentText(), QStringLiteral("所有"));
        for (QLineEdit* f : { w->contractField(), w->nameField(), w->placeField(), w->caregiverField() })
            QCOMPARE(f->text(), QString());
        // Still the two filtered rows, although all conditions are now empty: clearing must not
        // run the query.
        QCOMPARE(t.dm().ADODS_listkhxx.recordCount(), 2);
        w->queryButton()->click();
        QCOMPARE(t.dm().ADODS_listkhxx.recordCount(), 5);
    }

    void customerPickHandsOverAndCloses_data()
    {
        QTest::addColumn<CustomerPickMode>("mode");
        QTest::newRow("fee renewal") << CustomerPickMode::FeeRenewal;
        QTest::newRow("special service") << CustomerPickMode::SpecialService;
        QTest::newRow("care record") << CustomerPickMode::CareRecord;
        QTest::newRow("settlement") << CustomerPickMode::Settlement;
    }
    // Runs the same pick in each mode, because the record handed over does not depend on the mode.
    // Afterwards the picker must be hidden and the shared query closed with its filter emptied, so
    // that nothing is left over for its next use.
    void customerPickHandsOverAndCloses()
    {
        QFETCH(CustomerPickMode, mode);
        TestProgram t;
        QVERIFY(t.start());
        addCustomers(t);
        // The customers from addCustomers() have no department, room, fees or dates, so one with
        // those filled in is added to check every part of the hand-over.
        insertCustomer(t,
            { { "合同号", "010006" }, { "状态", "上工" }, { "姓名", "陈奶奶" }, { "护理地点", "人民医院" },
                { "科室", "内科" }, { "房间号", "301" }, { "日护理费", 200.5 }, { "日管理费", 30.0 },
                { "上工日期", "2024-03-01 08:30:45" }, { "提醒日期", "2024-03-11" } });
        TxzkhForm* w = CustomerWindows::of(t.app()).xzkhForm();
        CustomerTarget target;
        w->openFor(mode, target);
        QCOMPARE(w->mode(), mode);
        QVERIFY(QTest::qWaitForWindowExposed(w));
        const int row = column(t.dm().ADODS_listkhxx, "合同号").indexOf("010006");
        // The settled customers are not listed, so the rows are 010001, 010003, 010004 and 010006,
        // and the last one has index 3.
        QCOMPARE(row, 3);
        doubleClickRow(w->grid(), row);
        QCOMPARE(target.picks.size(), 1);
        const PickedCustomer& c = target.picks[0];
        QCOMPARE(c.name, QStringLiteral("陈奶奶"));
        QCOMPARE(c.contractNumber, QStringLiteral("010006"));
        // Place, department and room are joined with single spaces.
        QCOMPARE(c.place, QStringLiteral("人民医院 内科 301"));
        QCOMPARE(c.dailyCareFee, 200.5);
        QCOMPARE(c.dailyManagementFee, 30.0);
        // The start is handed over to the minute: the stored 08:30:45 becomes 08:30.
        QCOMPARE(c.start, QDateTime(QDate(2024, 3, 1), QTime(8, 30)));
        // Taken from 提醒日期 as it stands, without adding or removing a day.
        QCOMPARE(c.paidUpDate, QDate(2024, 3, 11));
        QCOMPARE(c.status, QStringLiteral("上工"));
        QVERIFY(!w->isVisible());
        QVERIFY(!t.dm().ADODS_listkhxx.isOpen());
        QVERIFY(t.dm().ADODS_listkhxx.filter().isEmpty());
        QVERIFY(t.messages.entries.isEmpty());
    }

    // A customer with only number, status and name can be picked as well. Missing fees arrive as 0
    // and missing dates as invalid values, so an opener has to test isValid() before using them.
    void emptyPartsOfTheCustomerStayEmpty()
    {
        TestProgram t;
        QVERIFY(t.start());
        insertCustomer(t, { { "合同号", "010001" }, { "状态", "上工" }, { "姓名", "周" } });
        TxzkhForm* w = CustomerWindows::of(t.app()).xzkhForm();
        CustomerTarget target;
        w->openFor(CustomerPickMode::FeeRenewal, target);
        // Nothing has been clicked, so this also shows that the first row is current once the
        // picker has opened.
        w->pickCurrent();
        QCOMPARE(target.picks.size(), 1);
        // Three empty parts still get their two separating spaces, so an opener cannot recognise a
        // missing place by isEmpty() without trimming first.
        QCOMPARE(target.picks[0].place, QStringLiteral("  "));
        QCOMPARE(target.picks[0].dailyCareFee, 0.0);
        QVERIFY(!target.picks[0].start.isValid());
        QVERIFY(!target.picks[0].paidUpDate.isValid());
    }

    // Settled customers can be listed but not picked. The refusal gives one warning and hands
    // nothing over, and the picker stays open with its list unchanged.
    void settledCustomerIsRefused()
    {
        TestProgram t;
        QVERIFY(t.start());
        addCustomers(t);
        TxzkhForm* w = CustomerWindows::of(t.app()).xzkhForm();
        CustomerTarget target;
        w->openFor(CustomerPickMode::FeeRenewal, target);
        // Needed because the picker opens on 上工, which would leave no settled customer to click
        // on.
        choose(w->statusList(), "所有");
        w->queryButton()->click();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        doubleClickRow(w->grid(), 1); // 010002, 下工
        QCOMPARE(t.messages.texts(), QStringList { "客户已下工，不能再进行此项操作！" });
        QCOMPARE(t.messages.entries[0].kind, Messages::Warning);
        QCOMPARE(t.messages.entries[0].title, QStringLiteral("提示信息"));
        QVERIFY(target.picks.isEmpty());
        QVERIFY(w->isVisible());
        QCOMPARE(t.dm().ADODS_listkhxx.recordCount(), 5);
        // The operator can go on and pick one at work.
        doubleClickRow(w->grid(), 2);
        QCOMPARE(target.picks.size(), 1);
        QCOMPARE(target.picks[0].contractNumber, QStringLiteral("010003"));
        QVERIFY(!w->isVisible());
    }

    // Covers two kinds of empty list: a table without rows and a filter that matches none. Each
    // time a pick must do nothing at all, with no hand-over, no message and no closing.
    void pickingOnAnEmptyListDoesNothing()
    {
        TestProgram t;
        QVERIFY(t.start());
        TxzkhForm* w = CustomerWindows::of(t.app()).xzkhForm();
        CustomerTarget target;
        w->openFor(CustomerPickMode::CareRecord, target); // no customers at all
        w->pickCurrent();
        // Emitting the grid's signal directly reaches the handler with a row that does not exist,
        // which no real click on an empty list could do.
        emit w->grid()->rowActivated(0);
        QVERIFY(w->isVisible());
        addCustomers(t);
        // The customers were added while the picker was open. Closing and reopening makes it read
        // the table again, so the next empty result comes from the name condition.
        w->reject();
        w->openFor(CustomerPickMode::CareRecord, target);
        w->nameField()->setText("没有这个人");
        w->queryButton()->click();
        w->pickCurrent();
        QVERIFY(w->isVisible());
        QVERIFY(target.picks.isEmpty());
        QVERIFY(t.messages.entries.isEmpty());
    }

    // Tries both ways out, close() on the customer picker and reject() on the employee picker.
    // Both run a filtered query first, so that there is a filter which closing has to remove.
    void closingWithoutAPickLeavesTheOpenerAlone()
    {
        TestProgram t;
        QVERIFY(t.start());
        addCustomers(t);
        addEmployees(t);
        CustomerTarget customers;
        TxzkhForm* kh = CustomerWindows::of(t.app()).xzkhForm();
        kh->openFor(CustomerPickMode::FeeRenewal, customers);
        choose(kh->statusList(), "所有");
        kh->queryButton()->click();
        kh->close();
        QVERIFY(!kh->isVisible());
        QVERIFY(!t.dm().ADODS_listkhxx.isOpen());
        QVERIFY(t.dm().ADODS_listkhxx.filter().isEmpty());
        // A later pick cannot reach the opener that has gone.
        kh->pickCurrent();
        QVERIFY(customers.picks.isEmpty());

        EmployeeTarget employees;
        TxzygForm* yg = CustomerWindows::of(t.app()).xzygForm();
        yg->openFor(EmployeePickMode::Leave, employees);
        yg->nameField()->setText("刘");
        yg->queryButton()->click();
        yg->reject();
        QVERIFY(!yg->isVisible());
        QVERIFY(!t.dm().ADODS_listygxx.isOpen());
        QVERIFY(t.dm().ADODS_listygxx.filter().isEmpty());
        QVERIFY(employees.picks.isEmpty());
    }

    // Lets one read at a time fail: each picker's main table, and one of the tables that fill the
    // employee picker's lists. Whichever read it is, there must be a single error message and no
    // visible picker.
    void aFailingReadIsReportedAndNothingOpens()
    {
        TestProgram t;
        QVERIFY(t.start());
        CustomerTarget customers;
        EmployeeTarget employees;
        // Two cases share the employee picker, so the statement prefix and not the form tells them
        // apart. The form pointer only decides which openFor() to call.
        const std::pair<const char*, QDialog*> cases[]
            = { { "select * from [客户信息]", CustomerWindows::of(t.app()).xzkhForm() },
                  { "select * from [员工信息]", CustomerWindows::of(t.app()).xzygForm() },
                  { "select [内容] from [学历]", CustomerWindows::of(t.app()).xzygForm() } };
        for (const auto& [failing, picker] : cases) {
            t.messages.clear();
            // The injector fails any statement that starts with the prefix and lets the others
            // through.
            t.db().setFailureInjector([failing](const QString& sql) { return sql.startsWith(failing); });
            if (picker == CustomerWindows::of(t.app()).xzkhForm())
                CustomerWindows::of(t.app()).xzkhForm()->openFor(CustomerPickMode::CareRecord, customers);
            else
                CustomerWindows::of(t.app()).xzygForm()->openFor(EmployeePickMode::Leave, employees);
            // Removed again at once, so that the failure is limited to this openFor().
            t.db().setFailureInjector({});
            QCOMPARE(t.messages.texts(), QStringList { "injected failure" });
            QCOMPARE(t.messages.entries[0].kind, Messages::Error);
            QVERIFY(!picker->isVisible());
        }
        // The last case fails while reading 学历, not the employees, and even then the employee
        // query must not be left open.
        QVERIFY(!t.dm().ADODS_listygxx.isOpen());
    }

    // Unlike the customer picker, this one opens without a status condition. Its lists are checked
    // only after openFor(), since opening is what fills them.
    void employeePickerOpensOnEveryEmployee()
    {
        TestProgram t;
        QVERIFY(t.start());
        addEmployees(t);
        TxzygForm* w = CustomerWindows::of(t.app()).xzygForm();
        QCOMPARE(w->windowTitle(), QStringLiteral("选择员工"));
        EmployeeTarget target;
        w->openFor(EmployeePickMode::Leave, target);
        QCOMPARE(items(w->statusList()), (QStringList { "所有", "待岗", "上工", "请假", "离职", "辞退" }));
        QCOMPARE(items(w->sexList()), (QStringList { "所有", "男", "女" }));
        QCOMPARE(items(w->departmentList()),
            (QStringList { "所有", "月嫂部", "育婴部", "护工部", "家政部", "保洁部", "行政部" }));
        QCOMPARE(items(w->educationList()),
            (QStringList { "所有", "小学", "初中", "高中", "中专", "大专", "本科" }));
        QCOMPARE(items(w->specialityList()),
            (QStringList { "所有", "母婴护理", "育婴", "老年护理", "病患护理", "家政服务", "康复护理" }));
        // Every status is listed: one at work and one who has left can be chosen too.
        QCOMPARE(column(t.dm().ADODS_listygxx, "编号"), (QStringList { "A01", "A02", "A03", "A04" }));

        QList<QPair<QString, int>> expected { { "状态", 40 }, { "编号", 60 }, { "姓名", 60 }, { "性别", 40 },
            { "出生日期", 70 }, { "婚姻状况", 60 }, { "健康状况", 60 }, { "入职日期", 70 }, { "部门", 70 },
            { "学历", 80 }, { "专业", 60 }, { "培训日期", 70 }, { "所持证书", 90 }, { "联系电话", 80 } };
        // The columns from 备注 on have no width of their own, so the expectation takes the grid's
        // default instead of repeating a number that might change.
        const int defaultWidth = GridColumn {}.width;
        for (const char* f : { "备注", "照片1", "照片2", "照片3", "照片4", "照片5", "照片6" })
            expected.append({ QString::fromUtf8(f), defaultWidth });
        QCOMPARE(layout(w->grid(), expected), expected);

        // Lists are refilled at each opening and every condition goes back to "所有".
        choose(w->statusList(), "离职");
        choose(w->sexList(), "男");
        choose(w->departmentList(), "护工部");
        choose(w->educationList(), "初中");
        choose(w->specialityList(), "育婴");
        w->nameField()->setText("王");
        w->reject();
        // Inserted while the picker is closed. The seven entries seen before become eight, with
        // the new one last, which proves that the list is read again and not kept from the first
        // opening.
        t.exec("insert into [部门] ([内容]) values('陪护部')");
        w->openFor(EmployeePickMode::WageAdvance, target);
        QCOMPARE(w->departmentList()->itemText(w->departmentList()->count() - 1), QStringLiteral("陪护部"));
        QCOMPARE(w->departmentList()->count(), 8);
        // The elements of a braced list in a range-for must all have the same type, hence the
        // casts to QComboBox.
        for (QComboBox* l : { static_cast<QComboBox*>(w->statusList()), w->sexList(),
                 static_cast<QComboBox*>(w->departmentList()), static_cast<QComboBox*>(w->educationList()),
                 static_cast<QComboBox*>(w->specialityList()) })
            QCOMPARE(l->currentIndex(), 0);
        QCOMPARE(w->nameField()->text(), QString());
        QCOMPARE(t.dm().ADODS_listygxx.recordCount(), 4);
    }

    // Each row sets the five lists, a name and the numbers that must remain. The lists compare for
    // equality, except 专业, which only has to be contained in the field.
    void employeeConditions_data()
    {
        QTest::addColumn<QStringList>("lists"); // 状态, 性别, 部门, 学历, 专业
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("expected");
        const QStringList all { "所有", "所有", "所有", "所有", "所有" };
        QTest::newRow("no condition") << all << "" << QStringList { "A01", "A02", "A03", "A04" };
        QTest::newRow("status") << QStringList { "待岗", "所有", "所有", "所有", "所有" } << ""
                                << QStringList { "A02", "A04" };
        QTest::newRow("sex") << QStringList { "所有", "男", "所有", "所有", "所有" } << ""
                             << QStringList { "A03" };
        QTest::newRow("department") << QStringList { "所有", "所有", "护工部", "所有", "所有" } << ""
                                    << QStringList { "A01", "A03" };
        QTest::newRow("education") << QStringList { "所有", "所有", "所有", "大专", "所有" } << ""
                                   << QStringList { "A04" };
        // A02 has "母婴护理,育婴" and A04 has "育婴", so an exact comparison would lose A02.
        QTest::newRow("speciality is contained")
            << QStringList { "所有", "所有", "所有", "所有", "育婴" } << "" << QStringList { "A02", "A04" };
        QTest::newRow("name anywhere, trimmed") << all << " 姐 " << QStringList { "A02" };
        QTest::newRow("underscore in a name") << all << "_" << QStringList { "A03" };
        QTest::newRow("percent in a name") << all << "%" << QStringList { "A04" };
        QTest::newRow("blank name") << all << "   " << QStringList { "A01", "A02", "A03", "A04" };
        QTest::newRow("lists together")
            << QStringList { "待岗", "女", "月嫂部", "高中", "母婴护理" } << "刘" << QStringList { "A02" };
        // The only employee at work, A01, is a woman, so 上工 together with 男 matches nobody.
        QTest::newRow("nobody") << QStringList { "上工", "男", "所有", "所有", "所有" } << ""
                                << QStringList {};
    }
    void employeeConditions()
    {
        QFETCH(QStringList, lists);
        QFETCH(QString, name);
        QFETCH(QStringList, expected);
        TestProgram t;
        QVERIFY(t.start());
        addEmployees(t);
        TxzygForm* w = CustomerWindows::of(t.app()).xzygForm();
        EmployeeTarget target;
        w->openFor(EmployeePickMode::RewardPenalty, target);
        // Has to stay in the order of the lists column, because both are walked with the same
        // index.
        const QList<QComboBox*> combos { w->statusList(), w->sexList(), w->departmentList(),
            w->educationList(), w->specialityList() };
        for (int i = 0; i < combos.size(); ++i)
            choose(combos[i], lists[i]);
        w->nameField()->setText(name);
        w->queryButton()->click();
        QCOMPARE(column(t.dm().ADODS_listygxx, "编号"), expected);
        // Clearing puts every list back on "所有" without re-filtering.
        w->clearButton()->click();
        for (QComboBox* c : combos)
            QCOMPARE(c->currentText(), QStringLiteral("所有"));
        QCOMPARE(w->nameField()->text(), QString());
        QCOMPARE(column(t.dm().ADODS_listygxx, "编号"), expected);
    }

    // The mode changes only the caption: 选择护理员 where a caregiver is wanted, 选择员工 otherwise. The
    // pick itself is the same for all modes.
    void employeePickHandsOverPerMode_data()
    {
        QTest::addColumn<EmployeePickMode>("mode");
        QTest::addColumn<QString>("caption");
        QTest::newRow("leave") << EmployeePickMode::Leave << "选择员工";
        QTest::newRow("reward and penalty") << EmployeePickMode::RewardPenalty << "选择员工";
        QTest::newRow("customer editor") << EmployeePickMode::CustomerEditor << "选择护理员";
        QTest::newRow("special service") << EmployeePickMode::SpecialService << "选择护理员";
        QTest::newRow("start work") << EmployeePickMode::StartWork << "选择护理员";
        QTest::newRow("wage advance") << EmployeePickMode::WageAdvance << "选择员工";
    }
    void employeePickHandsOverPerMode()
    {
        QFETCH(EmployeePickMode, mode);
        QFETCH(QString, caption);
        TestProgram t;
        QVERIFY(t.start());
        addEmployees(t);
        TxzygForm* w = CustomerWindows::of(t.app()).xzygForm();
        EmployeeTarget target;
        w->openFor(mode, target);
        QCOMPARE(w->windowTitle(), caption);
        QCOMPARE(w->mode(), mode);
        QVERIFY(QTest::qWaitForWindowExposed(w));
        doubleClickRow(w->grid(), 0); // A01 is at work on a placement: still chosen
        QCOMPARE(target.picks, (QList<QPair<QString, QString>> { { "李阿姨", "A01" } }));
        QVERIFY(!w->isVisible());
        QVERIFY(!t.dm().ADODS_listygxx.isOpen());
        QVERIFY(t.dm().ADODS_listygxx.filter().isEmpty());
    }

    // Guards against mixing up rows before and after filtering. A03 is third in the full list but
    // first once 离职 is applied, so using the shown row number on unfiltered data would hand over
    // A01.
    void employeePickAfterFilteringTakesTheRowShown()
    {
        TestProgram t;
        QVERIFY(t.start());
        addEmployees(t);
        TxzygForm* w = CustomerWindows::of(t.app()).xzygForm();
        EmployeeTarget target;
        w->openFor(EmployeePickMode::StartWork, target);
        choose(w->statusList(), "离职");
        w->queryButton()->click();
        w->pickCurrent();
        QCOMPARE(target.picks, (QList<QPair<QString, QString>> { { "王_强", "A03" } }));
        // Empty list: nothing happens.
        w->openFor(EmployeePickMode::StartWork, target);
        w->nameField()->setText("无此人");
        w->queryButton()->click();
        w->pickCurrent();
        emit w->grid()->rowActivated(0);
        QVERIFY(w->isVisible());
        // Still the one pick made before the reopening.
        QCOMPARE(target.picks.size(), 1);
        QVERIFY(t.messages.entries.isEmpty());
    }

    // Keys are stored as int, a type the data columns already know, and turned back into Qt::Key
    // where they are used.
    void keysOnARowPickIt_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("Space") << int(Qt::Key_Space);
    }
    void keysOnARowPickIt()
    {
        QFETCH(int, key);
        TestProgram t;
        QVERIFY(t.start());
        addCustomers(t);
        addEmployees(t);
        TxzkhForm* kh = CustomerWindows::of(t.app()).xzkhForm();
        CustomerTarget customers;
        kh->openFor(CustomerPickMode::FeeRenewal, customers);
        kh->activateWindow();
        // Keyboard focus depends on an active window, so the test waits for activation here and
        // not merely for exposure.
        QVERIFY(QTest::qWaitForWindowActive(kh));
        // The arrow keys reach the row, Enter or Space picks it.
        kh->grid()->setFocus();
        // Starts from the first row, 010001, and moves to 010003, since the settled 010002 is not
        // listed.
        QTest::keyClick(kh->grid(), Qt::Key_Down);
        QTest::keyClick(kh->grid(), Qt::Key(key));
        QCOMPARE(customers.picks.size(), 1);
        QCOMPARE(customers.picks[0].contractNumber, QStringLiteral("010003"));
        QVERIFY(!kh->isVisible());

        TxzygForm* yg = CustomerWindows::of(t.app()).xzygForm();
        EmployeeTarget employees;
        yg->openFor(EmployeePickMode::StartWork, employees);
        yg->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(yg));
        yg->grid()->setFocus();
        // No arrow key this time: the first row is already current after opening, so the key alone
        // picks A01.
        QTest::keyClick(yg->grid(), Qt::Key(key));
        QCOMPARE(employees.picks, (QList<QPair<QString, QString>> { { "李阿姨", "A01" } }));
        QVERIFY(!yg->isVisible());
    }

    // Enter in a condition must run the query and nothing else. In a dialog it could also trigger
    // a default button or pick the current row, so the end of the test checks that the picker is
    // still open and nothing was handed over.
    void enterInAConditionRunsTheQuery()
    {
        TestProgram t;
        QVERIFY(t.start());
        addCustomers(t);
        TxzkhForm* w = CustomerWindows::of(t.app()).xzkhForm();
        CustomerTarget target;
        w->openFor(CustomerPickMode::FeeRenewal, target);
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        w->nameField()->setFocus();
        w->nameField()->setText(QStringLiteral("小"));
        // Key_Return is the main Enter key and Key_Enter the one on the keypad. Between them the
        // two halves of this test cover both keys, and a text field as well as a list.
        QTest::keyClick(w->nameField(), Qt::Key_Return);
        QCOMPARE(column(t.dm().ADODS_listkhxx, "合同号"), (QStringList { "010001", "010004" }));
        w->nameField()->clear();
        choose(w->statusList(), "下工");
        w->statusList()->setFocus();
        QTest::keyClick(w->statusList(), Qt::Key_Enter);
        QCOMPARE(column(t.dm().ADODS_listkhxx, "合同号"), (QStringList { "010002", "010005" }));
        QVERIFY(w->isVisible());
        QVERIFY(target.picks.isEmpty());
    }

    // Neither picker is opened here, so the preferred input method already has to be set on the
    // fields of a closed form.
    void filterFieldsTakeTheConfiguredInputMethod()
    {
        TestProgram t;
        QVERIFY(t.start());
        t.app().inputMethods().apply("pinyin");
        TxzkhForm* kh = CustomerWindows::of(t.app()).xzkhForm();
        for (QWidget* f : { kh->nameField(), kh->placeField(), kh->contractField(), kh->caregiverField() })
            QCOMPARE(InputMethods::preferredOf(f), QStringLiteral("pinyin"));
        QCOMPARE(InputMethods::preferredOf(CustomerWindows::of(t.app()).xzygForm()->nameField()),
            QStringLiteral("pinyin"));
    }
};

// Supplies main() with the application object and runs the class above. The moc include after it
// is needed because a Q_OBJECT class defined in a .cpp file has its meta-object code compiled as
// part of that file.
QTEST_MAIN(TestPickers)
#include "test_pickers.moc"
