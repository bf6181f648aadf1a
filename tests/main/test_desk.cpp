/*
 * Signs an operator in and works the desk's search fields, customer list, buttons and tabs, then
 * compares labels, grids, messages and tables with the seeded rows. Typing opens the list, which
 * reads through ADODS_mainkhxx; choosing a row there fills the summary, the notes and the tab
 * grids, and chosen() holds the values behind them. The desk does not notice a plain t.exec: it
 * shows the old values until it is told to reload or a change is published, by a commit or through
 * db().note. The later tests depend on that difference between what is stored and what is shown.
 */
#include "auth/TLoginForm.h"
#include "db/db_error.h"
#include "db/values.h"
#include "fees/renewal.h"
#include "print/TQorinPreview.h"
#include "support/fixture.h"
#include "support/window_support.h"
#include "support/yuan.h"
#include "ui/grid.h"
#include "ui/main/CustomerDesk.h"
#include "ui/main/TmainForm.h"
#include "ui/main/main_commands.h"
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

// The customer desk through its widgets: search and the customer list, choosing, the summary, the
// tab grids, notes, clearing, and the refusals of the tab buttons.
class TestDesk : public QObject {
    Q_OBJECT

    static void customer(TestProgram& t, const QVariantMap& cols)
    {
        // Builds an insert from just the columns given and leaves the others to the table. Names,
        // placeholders and bindings are filled in one pass over the map, so the n-th name belongs
        // to the n-th placeholder; two columns a and b give ([a],[b]) values(:p0,:p1). Binding the
        // values lets texts such as O'Neil go in as they are, while the column names go into the
        // SQL directly.
        QStringList names, params;
        QVariantMap binds;
        int i = 0;
        for (auto it = cols.begin(); it != cols.end(); ++it, ++i) {
            names.append("[" + it.key() + "]");
            params.append(QStringLiteral(":p%1").arg(i));
            binds.insert(QStringLiteral("p%1").arg(i), it.value());
        }
        t.exec("insert into [客户信息] (" + names.join(',') + ") values(" + params.join(',') + ")", binds);
    }

    // The contract numbers the customer list shows, top to bottom.
    static QStringList listed(CustomerDesk* d)
    {
        // The model's columns run in the order of the query's fields, so a field's index serves as
        // the column.
        QStringList out;
        QAbstractItemModel* m = d->listGrid()->model();
        const int c = d->listGrid()->query()->fieldIndex("合同号");
        for (int r = 0; r < m->rowCount(); ++r)
            out.append(m->index(r, c).data().toString());
        return out;
    }

    // A caption that does not exist gives a marker text instead of a null pointer, so even a
    // comparison with an empty string fails then.
    static QString value(CustomerDesk* d, const char* caption)
    {
        QLabel* l = d->summaryValue(QString::fromUtf8(caption));
        return l ? l->text() : QStringLiteral("<no such caption>");
    }

    // Whether the label's text is painted in (nearly) this colour.
    static bool paintedIn(QLabel* l, QColor c)
    {
        // The label is enlarged to at least 120 × 24 so that there is room for its text to be
        // painted. A pixel counts when each channel is less than 40 off, which allows for smoothed
        // glyph edges. One such pixel is enough, and a background in that colour would count as
        // well.
        l->resize(qMax(l->width(), 120), qMax(l->height(), 24));
        const QImage img = l->grab().toImage();
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QColor p = img.pixelColor(x, y);
                if (qAbs(p.red() - c.red()) < 40 && qAbs(p.green() - c.green()) < 40
                    && qAbs(p.blue() - c.blue()) < 40)
                    return true;
            }
        return false;
    }

    static CustomerDesk* signedInDesk(TestProgram& t, const QString& who = QStringLiteral("超级用户"),
        const QString& pw = TestProgram::kAdminPassword)
    {
        // An operator added by the test after the program started may not be in the login form's
        // list yet, and signing in picks the name there.
        if (t.app().loginForm()->operatorList()->findText(who) < 0)
            t.app().loginForm()->operatorList()->addItem(who);
        t.signIn(who, pw);
        return t.app().mainForm()->desk();
    }

    // A settled customer with a row on every tab.
    static void settledCustomer(TestProgram& t)
    {
        // Customer 010010 is tied by contract number to one row in each detail table, so every
        // grid shows exactly one row once he is chosen. The amounts agree with each other: 80 +
        // 12.5 = 92.5 a day, and 30 days of it are 2775.
        customer(t,
            { { "合同号", "010010" }, { "状态", "下工" }, { "姓名", "张三" }, { "性别", "男" },
                { "年龄", 78 }, { "联系电话", "13800001111" }, { "特殊要求", "鼻饲" },
                { "上工日期", "2025-03-01 08:30:00" }, { "下工日期", "2025-04-02 17:45:10" },
                { "病情", "中风" }, { "护工编号", "G001" }, { "护理员", "李阿姨" },
                { "护理地点", "人民医院" }, { "科室", "内科" }, { "房间号", "301" }, { "日护理费", 80 },
                { "日管理费", 12.5 }, { "缴费天数", 30 }, { "缴费总额", 2775 }, { "说明", "需要翻身" },
                { "提醒日期", "2025-03-31" }, { "备注", "老备注" } });
        // The placement row below has no telephone number. The one shown on that tab, 13900002222,
        // comes from this staff row by way of the number G001.
        t.exec("insert into [员工信息] ([状态],[编号],[姓名],[联系电话]) "
               "values('上工','G001','李阿姨','13900002222')");
        t.exec("insert into [护工上工明细] ([合同号],[状态],[护工编号],[上工日期],[下工日期]) "
               "values('010010','下工','G001','2025-03-01 08:30:00','2025-04-02 17:45:10')");
        t.exec("insert into [客户现金记账] "
               "([合同号],[客户],[收款日期],[单号],[上次缴费日期],[日费用],[缴费天数],[应收金额],[实收金额]) "
               "values('010010','张三','2025-03-01 08:30:00','2503010001','2025-03-01',92.5,30,2775,2775)");
        t.exec("insert into [员工奖惩] ([日期],[员工编号],[员工姓名],[状态],[奖惩类型],[金额],[合同号]) "
               "values('2025-03-10','G001','李阿姨','新增','奖励',50,'010010')");
        t.exec("insert into [客户特殊服务] "
               "([合同号],[护工编号],[护理员],[服务日期],[客户],[状态],[服务项目],[金额]) "
               "values('010010','G001','李阿姨','2025-03-12','张三','新增','洗头',20)");
        t.exec("insert into [客户护理] ([合同号],[日期],[客户],[健康情况],[护理及用药情况]) "
               "values('010010','2025-03-13','张三','平稳','按时服药')");
        t.exec("insert into [客户亲属] ([合同号],[姓名],[关系],[联系电话],[身份证号]) "
               "values('010010','张小三','儿子','13700003333','110101')");
    }

    // The typed text must lead to this one customer, so it has to be a full contract number that
    // occurs in no other customer's searched columns. A failing check returns from this helper
    // only: the test is marked as failed, but the caller goes on.
    static void choose(CustomerDesk* d, const QString& contract)
    {
        d->searchField()->setText(contract);
        QVERIFY(d->isListShown());
        QCOMPARE(listed(d), QStringList { contract });
        d->button("chooseCustomer")->click();
        QCOMPARE(d->chosen().contract, contract);
    }

private slots:
    // A customer matches when the typed text occurs literally in the contract number, name,
    // telephone, caregiver, place, department or room. With SQL wildcards at work "%" alone would
    // list all seven customers; here it finds the two who have that sign in a field, 010002 in the
    // telephone and 010006 in the room.
    void matchingRuleOnEachColumnTakesTypedTextLiterally_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("合同号") << "3579" << QStringList { "013579" };
        QTest::newRow("姓名 with a quote") << "O'N" << QStringList { "010001" };
        QTest::newRow("联系电话 with a percent") << "50%" << QStringList { "010002" };
        QTest::newRow("percent alone") << "%" << QStringList { "010002", "010006" };
        QTest::newRow("护理员 with an underscore") << "王_" << QStringList { "010003" };
        QTest::newRow("underscore alone") << "_" << QStringList { "010003", "010006" };
        QTest::newRow("护理地点 with a star") << "人民*医院" << QStringList { "010004" };
        QTest::newRow("star alone") << "*" << QStringList { "010004" };
        QTest::newRow("percent is no wildcard") << "人民%医院" << QStringList {};
        QTest::newRow("科室 with a quote") << "'二" << QStringList { "010005" };
        QTest::newRow("房间号") << "A_1" << QStringList { "010006" };
        QTest::newRow("underscore is no wildcard") << "AB1" << QStringList {};
        QTest::newRow("blanks around") << "  O'N " << QStringList { "010001" };
        // 肺炎 stands in 010001's 病情, which is not searched.
        QTest::newRow("other columns do not count") << "肺炎" << QStringList {};
        QTest::newRow("common part, contract order")
            << "0" << QStringList { "010001", "010002", "010003", "010004", "010005", "010006", "013579" };
    }
    void matchingRuleOnEachColumnTakesTypedTextLiterally()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, expected);
        TestProgram t;
        QVERIFY(t.start());
        // Inserted out of contract order on purpose: the row that searches for "0" matches all
        // seven and so shows that the list is sorted by contract number.
        customer(t, { { "合同号", "013579" }, { "姓名", "普通" } });
        customer(t, { { "合同号", "010006" }, { "姓名", "钱" }, { "房间号", "A_12%" } });
        customer(t, { { "合同号", "010001" }, { "姓名", "O'Neil" }, { "病情", "肺炎" } });
        customer(t, { { "合同号", "010002" }, { "姓名", "孙" }, { "联系电话", "139-50%" } });
        customer(t, { { "合同号", "010003" }, { "姓名", "周" }, { "护理员", "王_五" } });
        customer(t, { { "合同号", "010004" }, { "姓名", "吴" }, { "护理地点", "人民*医院" } });
        customer(t, { { "合同号", "010005" }, { "姓名", "郑" }, { "科室", "内科'二" } });
        CustomerDesk* d = signedInDesk(t);
        // Through the desk's field, then through the list's own field.
        d->searchField()->setText(typed);
        QVERIFY(d->isListShown());
        QCOMPARE(listed(d), expected);
        // Sets the list to one known row first. What the list shows after the next line is then
        // due to its own field, whose text replaces the desk's filter and does not add to it.
        d->searchField()->setText("013579");
        d->listSearchField()->setText(typed);
        QCOMPARE(listed(d), expected);
    }

    // Both fields filter the same list, and the one changed last decides. They differ when
    // emptied: the list's own field then shows all customers, while the desk's field closes the
    // list.
    void deskAndListSearchFields()
    {
        TestProgram t;
        QVERIFY(t.start());
        customer(t, { { "合同号", "010001" }, { "姓名", "张一" }, { "联系电话", "1310000" } });
        customer(t, { { "合同号", "010002" }, { "姓名", "张二" } });
        customer(t, { { "合同号", "010003" }, { "姓名", "李三" }, { "房间号", "13" } });
        CustomerDesk* d = signedInDesk(t);
        Query& q = t.dm().ADODS_mainkhxx;
        QVERIFY(!d->isListShown());
        QCOMPARE(d->listPanel()->size(), QSize(586, 360));

        d->button("browseCustomers")->click();
        QVERIFY(d->isListShown());
        QCOMPARE(listed(d), (QStringList { "010001", "010002", "010003" }));
        d->listSearchField()->setText("张");
        QCOMPARE(listed(d), (QStringList { "010001", "010002" }));
        // Typing on the desk while the list field holds text: the desk's matches, the list field emptied.
        d->searchField()->setText("13");
        // "13" is found in the telephone of 010001 and in the room of 010003. 李 would have allowed
        // 010003 alone, or 张 the first two, so neither earlier filter is still at work.
        QCOMPARE(listed(d), (QStringList { "010001", "010003" }));
        QCOMPARE(d->listSearchField()->text(), QString());
        // Emptying the list field removes the filter, the panel stays.
        d->listSearchField()->setText("李");
        QCOMPARE(listed(d), QStringList { "010003" });
        // Blanks alone count as empty.
        d->listSearchField()->setText("  ");
        QCOMPARE(listed(d), (QStringList { "010001", "010002", "010003" }));
        QVERIFY(d->isListShown());
        // "浏览客户" empties the list field and with it its filter.
        d->listSearchField()->setText("张二");
        d->button("browseCustomers")->click();
        QCOMPARE(d->listSearchField()->text(), QString());
        QCOMPARE(listed(d).size(), 3);
        // Deleting the desk's text hides and closes the list.
        d->searchField()->setText("张");
        // Here too blanks count as empty, but in this field they hide the panel and close the
        // query.
        d->searchField()->setText(" ");
        QVERIFY(!d->isListShown());
        QVERIFY(!q.isOpen());
        // "取消": list hidden and closed, desk text and chosen customer kept.
        choose(d, "010002");
        d->searchField()->setText("李");
        d->button("cancelList")->click();
        QVERIFY(!d->isListShown());
        QVERIFY(!q.isOpen());
        QCOMPARE(d->searchField()->text(), QStringLiteral("李"));
        QCOMPARE(d->chosen().contract, QStringLiteral("010002"));
        QCOMPARE(value(d, "客户姓名："), QStringLiteral("张二"));
        // "确定" on an empty list and on a closed list does nothing.
        d->searchField()->setText("没有这个人");
        // A search without a match leaves the panel open with no rows. "确定" then has no row to
        // take, and the customer chosen earlier stays.
        QVERIFY(d->isListShown());
        QCOMPARE(listed(d), QStringList {});
        d->button("chooseCustomer")->click();
        QCOMPARE(d->chosen().contract, QStringLiteral("010002"));
        // Closed first, so that the call below meets a list that is not open at all.
        d->cancelList();
        d->chooseCustomer();
        QCOMPARE(d->chosen().contract, QStringLiteral("010002"));
    }

    void chosenRowIsTheOneSelected()
    {
        TestProgram t;
        QVERIFY(t.start());
        customer(t, { { "合同号", "010001" }, { "姓名", "张一" } });
        customer(t, { { "合同号", "010002" }, { "姓名", "张二" } });
        customer(t, { { "合同号", "010003" }, { "姓名", "张三" } });
        CustomerDesk* d = signedInDesk(t);
        d->searchField()->setText("张");
        DataGrid* g = d->listGrid();
        // The click below goes to a pixel position, and the grid's rows have their final places
        // only once the window is on the screen.
        QVERIFY(QTest::qWaitForWindowExposed(d->window()));
        // The third row, so a choice that simply took the first one would be found out.
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(2, 0)).center());
        d->button("chooseCustomer")->click();
        QCOMPARE(d->chosen().contract, QStringLiteral("010003"));
        // By keyboard: Down from the search field into the list, Down again, Enter.
        d->searchField()->setFocus();
        // Typed key by key, because the field must have the focus for the Down key that follows.
        // "0100" is part of all three numbers, so all rows are listed.
        QTest::keyClicks(d->searchField(), "0100");
        QVERIFY(d->isListShown());
        // The first Down only moves the focus into the list, on its first row. The second moves on
        // to 010002, which Return then chooses.
        QTest::keyClick(d->searchField(), Qt::Key_Down);
        QVERIFY(g->hasFocus());
        QTest::keyClick(g, Qt::Key_Down);
        QTest::keyClick(g, Qt::Key_Return);
        QCOMPARE(d->chosen().contract, QStringLiteral("010002"));
        QVERIFY(!d->isListShown());
    }

    void doubleClickChoosesTheRowAndClosesTheList()
    {
        TestProgram t;
        QVERIFY(t.start());
        customer(t, { { "合同号", "010001" }, { "姓名", "张一" }, { "状态", "上工" } });
        customer(t, { { "合同号", "010002" }, { "姓名", "张二" }, { "状态", "上工" } });
        CustomerDesk* d = signedInDesk(t);
        d->searchField()->setText("张");
        DataGrid* g = d->listGrid();
        QVERIFY(QTest::qWaitForWindowExposed(d->window()));
        // The field index gives a column that the list shows; a hidden column would have no
        // rectangle to aim at.
        const QModelIndex second = g->model()->index(1, g->query()->fieldIndex("姓名"));
        const QPoint at = g->visualRect(second).center();
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(d->chosen().contract, QStringLiteral("010002"));
        QCOMPARE(value(d, "客户姓名："), QStringLiteral("张二"));
        // Choosing empties the desk's field and closes the query, whereas "取消" leaves the typed
        // text standing.
        QCOMPARE(d->searchField()->text(), QString());
        QVERIFY(!d->isListShown());
        QVERIFY(!t.dm().ADODS_mainkhxx.isOpen());
    }

    void summaryOfASettledAndAnActiveCustomer()
    {
        TestProgram t;
        QVERIFY(t.start());
        settledCustomer(t);
        customer(t,
            { { "合同号", "010011" }, { "状态", "上工" }, { "姓名", "王五" }, { "性别", "女" },
                { "年龄", 80 }, { "上工日期", "2025-05-06 07:05:59" }, { "日护理费", 120.456 } });
        CustomerDesk* d = signedInDesk(t);
        choose(d, "010010");
        // Covers how the stored columns are turned into text: times are cut to the minute, amounts
        // get a currency sign and two decimals, sex and age share one label, and place, department
        // and room are joined by blanks.
        const QList<QPair<const char*, QString>> expected {
            { "合同号：", "010010" },
            { "客户姓名：", "张三" },
            { "性别/年龄：", "男/78" },
            { "客户状态：", "下工" },
            { "联系电话：", "13800001111" },
            { "特殊要求：", "鼻饲" },
            { "上工日期：", "2025-03-01 08:30" },
            { "下工日期：", "2025-04-02 17:45" },
            { "主要病情：", "中风" },
            { "护理员：", "李阿姨" },
            { "护理地点：", "人民医院 内科 301" },
            { "日护理费：", "￥80.00" },
            { "日管理费：", "￥12.50" },
            { "缴费天数：", "30" },
            { "缴费总额：", "￥2775.00" },
            { "其它说明：", "需要翻身" },
            { "续费提醒：", "2025-03-31" },
        };
        for (const auto& [caption, text] : expected)
            QCOMPARE(value(d, caption), text);
        // Kept in a variable because the next customer is shown in the same label: red for 下工
        // here, blue for 上工 further down. Each colour is checked together with the absence of the
        // other.
        QLabel* status = d->summaryValue("客户状态：");
        QVERIFY(paintedIn(status, Qt::red));
        QVERIFY(!paintedIn(status, Qt::blue));
        QCOMPARE(d->notesField()->toPlainText(), QStringLiteral("老备注"));
        const ChosenCustomer& c = d->chosen();
        QCOMPARE(c.status, QStringLiteral("下工"));
        QCOMPARE(c.caregiverNumber, QStringLiteral("G001"));
        QCOMPARE(c.caregiverName, QStringLiteral("李阿姨"));
        QCOMPARE(c.startOfWork, QStringLiteral("2025-03-01 08:30:00"));
        QCOMPARE(c.careFee, 80.0);
        QCOMPARE(c.managementFee, 12.5);

        choose(d, "010011");
        QCOMPARE(value(d, "客户状态："), QStringLiteral("上工"));
        QVERIFY(paintedIn(status, Qt::blue));
        QVERIFY(!paintedIn(status, Qt::red));
        QCOMPARE(value(d, "下工日期："), QString());
        QCOMPARE(value(d, "上工日期："), QStringLiteral("2025-05-06 07:05"));
        // Seconds are dropped and not rounded: the stored 07:05:59 is shown as 07:05 and held in
        // chosen() as 07:05:00.
        QCOMPARE(d->chosen().startOfWork, QStringLiteral("2025-05-06 07:05:00"));
        // Only the label rounds. chosen() keeps 120.456, so code that calculates with the fee does
        // not start from the rounded 120.46.
        QCOMPARE(value(d, "日护理费："), QStringLiteral("￥120.46"));
        QCOMPARE(d->chosen().careFee, 120.456);
        // A missing fee is shown as an amount of zero, while missing days and dates stay blank.
        QCOMPARE(value(d, "日管理费："), QStringLiteral("￥0.00"));
        QCOMPARE(value(d, "缴费天数："), QString());
        QCOMPARE(value(d, "续费提醒："), QString());
        QCOMPARE(value(d, "性别/年龄："), QStringLiteral("女/80"));
        QCOMPARE(d->notesField()->toPlainText(), QString());
    }

    void tabGridsFollowTheChosenCustomer()
    {
        TestProgram t;
        QVERIFY(t.start());
        settledCustomer(t);
        CustomerDesk* d = signedInDesk(t);
        // One list per grid, in the order of the CustomerDesk::Tab values 0 to 5. The seventh tab
        // holds the notes and has no grid.
        const QList<QStringList> columns {
            { "状态", "护理员", "护工电话", "客户姓名", "缴费天数", "缴费总额", "护理地点", "科室",
                "上工日期", "下工日期" },
            { "客户", "上次缴费日期", "缴费天数", "应收金额", "实收金额", "收款方式", "收款人",
                "下次缴费日期", "说明" },
            { "日期", "员工姓名", "状态", "奖惩类型", "奖惩原因", "金额", "说明", "操作员", "操作日期" },
            { "护工编号", "服务日期", "状态", "服务项目", "金额", "说明", "操作员", "操作日期" },
            { "日期", "客户", "健康情况", "护理及用药情况" },
            { "姓名", "关系", "联系电话", "工作单位", "住址", "备注" },
        };
        // Smallest widths in pixels, each at the same position as its field in the lists above;
        // the two tables have to be changed together.
        const QList<QList<int>> widths { { 50, 70, 80, 70, 70, 70, 90, 63, 98, 98 },
            { 70, 90, 70, 70, 70, 70, 70, 90, 160 }, { 70, 70, 60, 70, 100, 70, 180, 70, 70 },
            { 80, 80, 80, 90, 80, 191, 80, 80 }, { 90, 90, 180, 405 }, { 80, 80, 100, 123, 190, 190 } };
        QStringList tabs;
        for (int i = 0; i < d->tabs()->count(); ++i)
            tabs.append(d->tabs()->tabText(i));
        QCOMPARE(tabs,
            (QStringList {
                "上工情况", "缴费情况", "奖惩登记", "特殊服务", "护理记录", "亲属信息", "备注信息" }));
        // Checks all six grids for fields, widths and number of rows. It is run before a customer
        // is chosen, afterwards and again after clearing, so the columns must be in place even
        // while a grid is empty.
        auto check = [&](int rows) {
            for (int tab = 0; tab < 6; ++tab) {
                DataGrid* g = d->detailGrid(CustomerDesk::Tab(tab));
                QCOMPARE(g->visibleFields(), columns[tab]);
                for (int k = 0; k < columns[tab].size(); ++k)
                    QVERIFY(g->columnWidth(g->query()->fieldIndex(columns[tab][k])) >= widths[tab][k]);
                QCOMPARE(g->model()->rowCount(), rows);
            }
        };
        check(0);
        choose(d, "010010");
        check(1);
        // Each tab's "打印" and "导出": its rows under the customer, amounts summed.
        for (int tab = 0; tab < 6; ++tab) {
            QVERIFY(d->findChild<QPushButton*>(QStringLiteral("deskPrint%1").arg(tab)));
            QVERIFY(d->findChild<QPushButton*>(QStringLiteral("deskExport%1").arg(tab)));
            // Called directly and not through the button, to get hold of the preview whose
            // document is compared below.
            TQorinPreview* preview = d->printDetail(CustomerDesk::Tab(tab));
            QVERIFY(preview);
            QCOMPARE(preview->document().layout().title, tabs[tab]);
            QVERIFY(preview->document().layout().titleLines[0].left.startsWith("合同号：010010  客户姓名："));
            // A directory for each tab, removed at the end of the loop body, so the same file name
            // can be used every time.
            QTemporaryDir dir;
            QVERIFY(d->exportDetail(CustomerDesk::Tab(tab), dir.filePath("tab.csv")));
            ui::verifyPrintedAndExported(
                d->detailGrid(CustomerDesk::Tab(tab)), preview->document(), dir.filePath("tab.csv"));
            // The histories' totals line says what the printed tab sums.
            const auto* totals = d->findChild<QLabel*>(QStringLiteral("deskTotals%1").arg(tab));
            // The relatives tab is the one without a totals line, and there the label must not
            // exist at all.
            QCOMPARE(totals != nullptr, tab != CustomerDesk::Relatives);
            if (totals) {
                const ReportDocument& doc = preview->document();
                // Puts the expected line together from the printed document: the number of rows,
                // then field and sum for each column that the layout marks as summed, with four
                // blanks between the parts. Label and print therefore cannot drift apart
                // unnoticed.
                QStringList expected { QStringLiteral("记录数：%1").arg(doc.rowCount()) };
                for (int c = 0; c < doc.layout().columns.size(); ++c)
                    if (doc.layout().columns[c].total)
                        expected.append(doc.layout().columns[c].field + QStringLiteral("：")
                            + values::moneyText(doc.total(c)));
                QCOMPARE(totals->text(), expected.join(QStringLiteral("    ")));
            }
            preview->close();
        }
        DataGrid* placements = d->detailGrid(CustomerDesk::Placements);
        QCOMPARE(placements->model()->index(0, placements->query()->fieldIndex("护工电话")).data().toString(),
            QStringLiteral("13900002222"));
        DataGrid* payments = d->detailGrid(CustomerDesk::Payments);
        QCOMPARE(payments->model()->index(0, payments->query()->fieldIndex("实收金额")).data().toString(),
            QStringLiteral("2775.00"));
        // Clearing must leave nothing of the former customer behind, neither on the screen nor in
        // chosen(), where a fee left over could be charged to the next one.
        d->button("clearCustomer")->click();
        check(0);
        QVERIFY(!d->chosen().isChosen());
        for (const char* caption :
            { "合同号：", "客户姓名：", "客户状态：", "日护理费：", "护理地点：", "性别/年龄：" })
            QCOMPARE(value(d, caption), QString());
        QCOMPARE(d->notesField()->toPlainText(), QString());
        QCOMPARE(d->chosen().careFee, 0.0);
        QCOMPARE(d->chosen().startOfWork, QString());
    }

    void customerListColumns()
    {
        TestProgram t;
        QVERIFY(t.start());
        customer(t, { { "合同号", "010001" }, { "姓名", "张一" }, { "日护理费", 80 } });
        CustomerDesk* d = signedInDesk(t);
        d->button("browseCustomers")->click();
        QCOMPARE(d->listGrid()->visibleFields(),
            (QStringList { "合同号", "状态", "姓名", "性别", "年龄", "联系电话", "用工类别", "上工日期",
                "护理员", "护理地点", "科室", "房间号", "日护理费", "日管理费", "缴费天数", "缴费总额",
                "自理情况", "特殊要求", "病情", "异常表现", "下工日期", "说明", "办理人" }));
        // Exact widths here, while the tab grids are only held to a minimum.
        QCOMPARE(d->listGrid()->columnWidth(t.dm().ADODS_mainkhxx.fieldIndex("说明")), 150);
        QCOMPARE(d->listGrid()->columnWidth(t.dm().ADODS_mainkhxx.fieldIndex("上工日期")), 68);
        QCOMPARE(
            d->listGrid()->model()->index(0, t.dm().ADODS_mainkhxx.fieldIndex("日护理费")).data().toString(),
            QStringLiteral("80.00"));
    }

    void notesAreSavedTrimmed()
    {
        TestProgram t;
        QVERIFY(t.start());
        customer(t, { { "合同号", "010001" }, { "姓名", "张一" }, { "状态", "下工" }, { "备注", "旧" } });
        CustomerDesk* d = signedInDesk(t);
        // Text can be typed with no customer chosen; saving then only shows the message, and the
        // stored note keeps its old value.
        d->notesField()->setPlainText("没有客户");
        d->button("saveNotes")->click();
        QCOMPARE(t.messages.texts(), QStringList { "请首先选择客户！" });
        QCOMPARE(t.messages.entries[0].kind, Messages::Exclamation);
        QCOMPARE(t.scalar("select [备注] from [客户信息]").toString(), QStringLiteral("旧"));

        choose(d, "010001"); // settled customers keep their notes too
        // Blanks and line breaks go at both ends, while the break between the two lines is part of
        // the note and stays.
        d->notesField()->setPlainText("  \n 第一行\n第二行  \n ");
        t.messages.clear();
        d->button("saveNotes")->click();
        QCOMPARE(t.messages.texts(), QStringList { "备注内容保存成功！" });
        QCOMPARE(t.messages.entries[0].kind, Messages::Exclamation);
        QCOMPARE(t.scalar("select [备注] from [客户信息] where [合同号]='010001'").toString(),
            QStringLiteral("第一行\n第二行"));

        // The customer went away meanwhile: nothing is stored and the operator is told so.
        t.exec("delete from [客户信息]");
        t.messages.clear();
        d->button("saveNotes")->click();
        QCOMPARE(t.messages.entries.size(), 1);
        // An update that meets no row must not be reported as saved. The wording of the warning is
        // left open; its kind and the absence of the success text are what count.
        QCOMPARE(t.messages.entries[0].kind, Messages::Warning);
        QVERIFY(t.messages.last() != QStringLiteral("备注内容保存成功！"));
    }

    void tabButtonsRefuseWithoutACustomerOrASettledOne()
    {
        TestProgram t;
        QVERIFY(t.start());
        settledCustomer(t);
        customer(t, { { "合同号", "010011" }, { "状态", "上工" }, { "姓名", "王五" } });
        CustomerDesk* d = signedInDesk(t);
        // Each command's action is replaced by a counter. No window opens, and "ran" tells how
        // many presses got past the checks.
        int ran = 0;
        for (const auto& c : deskCommands())
            d->setCommandAction(c.id, [&ran] { ++ran; });
        // Presses every command once. The text passed in is the refusal expected from commands
        // that need an active customer; the others must stay silent. An empty text means that all
        // of them are to go through.
        auto pressAll = [&](const QString& settled) {
            for (const auto& c : deskCommands()) {
                t.messages.clear();
                QPushButton* b = d->button("desk_" + c.id);
                QVERIFY2(b, qPrintable(c.id));
                b->click();
                const QString expected = c.needsActiveCustomer ? settled : QString();
                QCOMPARE(t.messages.texts(), expected.isEmpty() ? QStringList {} : QStringList { expected });
                if (!expected.isEmpty())
                    QCOMPARE(t.messages.entries[0].kind, Messages::Warning);
            }
        };
        // Chosen, then cleared.
        choose(d, "010011");
        d->button("clearCustomer")->click();
        // With no customer every command refuses in the same way, whether or not it needs an
        // active one.
        for (const auto& c : deskCommands()) {
            t.messages.clear();
            d->button("desk_" + c.id)->click();
            QCOMPARE(t.messages.texts(), QStringList { "请首先选择客户！" });
            QCOMPARE(t.messages.entries[0].kind, Messages::Warning);
        }
        QCOMPARE(ran, 0);
        // A settled customer: only "修改客户" goes on.
        choose(d, "010010");
        pressAll("客户已下工，不能再进行此项操作！");
        // Exactly one command works on a settled customer, so the counter has moved by one.
        QCOMPARE(ran, 1);
        // Double-clicks on the three editable grids are their "修改".
        for (auto tab : { CustomerDesk::Rewards, CustomerDesk::Services, CustomerDesk::Care }) {
            t.messages.clear();
            // Row 0 exists on each of these tabs because the settled customer was seeded with a
            // row in every detail table. The signal stands in for the double-click and has to meet
            // the same refusal as the button.
            emit d->detailGrid(tab)->rowActivated(0);
            QCOMPARE(t.messages.texts(), QStringList { "客户已下工，不能再进行此项操作！" });
        }
        // A customer in service: every command goes on to its window.
        choose(d, "010011");
        // Reset, because the settled customer's one command has already been counted.
        ran = 0;
        pressAll({});
        QCOMPARE(ran, int(deskCommands().size()));
    }

    void tabButtonsCheckThePermissionFirst()
    {
        TestProgram t;
        QVERIFY(t.start());
        customer(t, { { "合同号", "010011" }, { "状态", "上工" }, { "姓名", "王五" } });
        // The single permission granted belongs to startWork, which is therefore the one command
        // to get as far as the question about the customer.
        t.addOperator("值班员", "pw", { "护工上工" });
        CustomerDesk* d = signedInDesk(t, "值班员", "pw");
        // Keyed by command id. A command missing here gives an empty expected text, which no
        // outcome of a press can equal, so a newly added command fails the test until its refusal
        // is entered.
        const QHash<QString, QString> denial {
            { "editCustomer", "对不起，您无权进行修改客户信息！" },
            { "endWork", "对不起，您无权进行护工下工操作！" },
            { "renewFees", "对不起，您无权进行续交费用操作！" },
            { "settle", "对不起，您无权进行客户结算操作！" },
            { "addReward", "对不起，您无权进行增加奖惩登记！" },
            { "editReward", "对不起，您无权进行修改奖惩登记！" },
            { "deleteReward", "对不起，您无权进行删除奖惩登记！" },
            { "addService", "对不起，您无权进行增加特殊服务！" },
            { "editService", "对不起，您无权进行修改特殊服务！" },
            { "deleteService", "对不起，您无权进行删除特殊服务！" },
            { "addCare", "对不起，您无权进行增加护理记录！" },
            { "editCare", "对不起，您无权进行修改护理记录！" },
            { "deleteCare", "对不起，您无权进行删除护理记录！" },
        };
        for (const auto& c : deskCommands()) {
            t.messages.clear();
            d->button("desk_" + c.id)->click();
            // No customer is chosen: the permission refuses before the customer is asked for.
            const QString expected
                = c.id == "startWork" ? QStringLiteral("请首先选择客户！") : denial.value(c.id);
            QCOMPARE(t.messages.texts(), QStringList { expected });
        }
        t.messages.clear();
        // This button is not among deskCommands(), so the loop does not reach it and it is pressed
        // separately.
        d->button("addCustomer")->click();
        QCOMPARE(t.messages.texts(), QStringList { "对不起，您无权进行增加客户信息！" });
        QCOMPARE(t.messages.entries[0].kind, Messages::Error);
    }

    void reloadingTheChosenCustomer()
    {
        TestProgram t;
        QVERIFY(t.start());
        customer(t,
            { { "合同号", "010011" }, { "状态", "上工" }, { "姓名", "王五" }, { "日护理费", 80 },
                { "备注", "存的" } });
        CustomerDesk* d = signedInDesk(t);
        choose(d, "010011");
        // Text being written and not yet saved. The reload brings in fees, dates and status but
        // must not overwrite it with the stored 存的.
        d->notesField()->setPlainText("正在写");
        t.exec("update [客户信息] set [日护理费]=95,[状态]='下工',[下工日期]='2025-06-01 "
               "10:00:00',[护工编号]='G9' where [合同号]='010011'");
        // The update above went past the program, so the desk has to be told to read again. Both
        // the labels and chosen() have to take over the new values.
        d->reloadChosen();
        QCOMPARE(value(d, "日护理费："), QStringLiteral("￥95.00"));
        QCOMPARE(value(d, "下工日期："), QStringLiteral("2025-06-01 10:00"));
        QCOMPARE(d->chosen().careFee, 95.0);
        QCOMPARE(d->chosen().caregiverNumber, QStringLiteral("G9"));
        QCOMPARE(d->chosen().status, QStringLiteral("下工"));
        QCOMPARE(d->notesField()->toPlainText(), QStringLiteral("正在写"));
        t.exec("delete from [客户信息]");
        // Reloading a customer who no longer exists ends the choice instead of leaving stale
        // values on the desk.
        d->reloadChosen();
        QVERIFY(!d->chosen().isChosen());
        QCOMPARE(value(d, "客户姓名："), QString());
    }

    // The desk reloads from what a commit published: nothing after a rollback, the summary and the
    // tabs concerned after a commit, and what happened while it was hidden when it is shown again.
    void theDeskFollowsCommittedChangesOnly()
    {
        TestProgram t;
        QVERIFY(t.start());
        customer(t,
            { { "合同号", "010011" }, { "状态", "上工" }, { "姓名", "王五" }, { "缴费天数", 10 },
                { "提醒日期", "2025-03-11" } });
        CustomerDesk* d = signedInDesk(t);
        choose(d, "010011");
        Query& payments = d->detailQuery(CustomerDesk::Payments);
        // Five more days for 500. A renewal adds to the stored number of days and writes one
        // payment row, and the figures below follow from that.
        renewal::RenewalRequest rq;
        rq.contractNumber = "010011";
        rq.customerName = "王五";
        rq.days = 5;
        rq.amount = yuan(500);
        rq.now = QDateTime::currentDateTime();
        // Written behind the desk's back: only a published change makes the desk read it.
        t.exec("update [客户信息] set [缴费天数]=20");
        // Lets the customer update inside the renewal throw. The transaction is rolled back and
        // publishes nothing, so the desk goes on showing 10 although the table already holds 20.
        t.db().setFailureInjector([](const QString& sql) { return sql.startsWith("update [客户信息]"); });
        QVERIFY_THROWS_EXCEPTION(DbError, renewal::renew(t.dm(), rq));
        t.db().setFailureInjector({});
        QCOMPARE(value(d, "缴费天数："), QStringLiteral("10"));
        QCOMPARE(payments.recordCount(), 0);

        renewal::renew(t.dm(), rq);
        // 20 stored + 5 renewed = 25. A sum built on the 10 the desk was showing would have given
        // 15, so this proves both that the renewal uses the stored number and that the desk has
        // read it afresh.
        QCOMPARE(value(d, "缴费天数："), QStringLiteral("25"));
        QCOMPARE(payments.recordCount(), 1);

        // Another customer's change leaves the desk alone.
        t.exec("update [客户信息] set [缴费天数]=40");
        // The table now holds 40, but the notice names contract 010099, so the desk has no cause
        // to read and stays at 25.
        t.db().note(Subject::Customer, "010099");
        QCOMPARE(value(d, "缴费天数："), QStringLiteral("25"));

        t.app().mainForm()->hide();
        // The renewal brings the stored days to 40 + 5 = 45 and adds a second payment. While the
        // form is hidden the grid keeps its one row.
        renewal::renew(t.dm(), rq);
        QCOMPARE(payments.recordCount(), 1);
        // Being shown again makes the desk catch up on the change it had put off.
        t.app().mainForm()->show();
        QCOMPARE(value(d, "缴费天数："), QStringLiteral("45"));
        QCOMPARE(payments.recordCount(), 2);
    }

    void theKeptListIsBroughtUpToDateAfterACommit()
    {
        TestProgram t;
        QVERIFY(t.start());
        customer(t, { { "合同号", "010011" }, { "状态", "上工" }, { "姓名", "王五" } });
        customer(t, { { "合同号", "010012" }, { "状态", "上工" }, { "姓名", "王六" } });
        CustomerDesk* d = signedInDesk(t);
        Query& list = t.dm().ADODS_mainkhxx;
        d->searchField()->setText("王");
        QCOMPARE(list.recordCount(), 2);
        // The query is closed, but the rows read so far are kept for the next search.
        d->cancelList();
        // A published write: once the program is idle the kept list holds the customer as stored,
        // so the next search takes it up without reading.
        t.exec("update [客户信息] set [姓名]='王七' where [合同号]='010012'");
        t.db().note(Subject::Customer, "010012");
        // The kept rows are refreshed from the event loop, so it has to run once before the next
        // search; without this the list would not have been brought up to date yet.
        QCoreApplication::processEvents();
        d->searchField()->setText("王七");
        // Kept means that this search was served from the rows in memory. The renamed customer is
        // found all the same, which shows that the refresh has taken place.
        QCOMPARE(list.lastRead(), Query::LastRead::Kept);
        QCOMPARE(list.recordCount(), 1);
        QCOMPARE(list.value(0, "合同号").toString(), QStringLiteral("010012"));

        // Sorted by name by the operator, the customer written is put in its sorted place.
        d->listGrid()->sortBy(QStringLiteral("姓名"), Qt::AscendingOrder);
        d->searchField()->setText("王");
        // Not the order of contract numbers, which would put 王五 (010011) first. The sort also
        // stays in force through the later searches.
        QCOMPARE(ui::column(d->listGrid(), "姓名"), (QStringList { "王七", "王五" }));
        d->cancelList();
        t.exec("update [客户信息] set [姓名]='王中' where [合同号]='010012'");
        t.db().note(Subject::Customer, "010012");
        QCoreApplication::processEvents();
        // The field still holds 王 after cancelList. QLineEdit signals a change only when the text
        // differs, so setting the same text again would start no search.
        d->searchField()->clear();
        d->searchField()->setText("王");
        QCOMPARE(list.lastRead(), Query::LastRead::Kept);
        // 王中 has moved from the first place to the last. By code point 中 (U+4E2D) would come
        // before 五 (U+4E94); the order expected here agrees with the pinyin, wu before zhong.
        QCOMPARE(ui::column(d->listGrid(), "姓名"), (QStringList { "王五", "王中" }));
    }
};

// The tests click, type and grab pixels, so they need a full QApplication with a platform that can
// show windows.
QTEST_MAIN(TestDesk)
#include "test_desk.moc"
