/*
 * Works the margin list through the running program as an operator would: sign in, run the
 * command, set the conditions, press search, then read rows and totals back from the window. The
 * expected figures are those of the March period of the shared fixture. A separate check lays out
 * the report without any program or database, and the last one signs in two operators with
 * different rights to see who gets the window.
 */
#include "margins/MarginListForm.h"
#include "margins/MarginReport.h"
#include "margins/margin_commands.h"
#include "margins/margin_fixture.h"
#include "print/TQorinPreview.h"
#include "support/report_fit.h"
#include "support/window_support.h"
#include "ui/fields.h"
#include "ui/list_frame.h"
#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>

using namespace marginfixture;

// The margin list from the main window: its conditions, totals line, print, export and permission.
class TestMarginWindows : public QObject {
    Q_OBJECT

    static MarginListForm* openList(TestProgram& t, const QDate& from, const QDate& to)
    {
        // Callers must have signed in, as the command is checked against the operator's rights.
        // Both dates are set before the click because the search reads them.
        t.app().mainForm()->runCommand(QStringLiteral("marginList"));
        MarginListForm* w = MarginWindows::of(t.app()).marginListForm();
        w->fromField()->setDateValue(from);
        w->toField()->setDateValue(to);
        w->frame()->searchButton()->click();
        return w;
    }

    static QStringList column(MarginListForm* w, const QString& name)
    {
        // Values are turned to text as stored, without a fixed number of decimals, so 620 yuan
        // reads "620" and not "620.00".
        QStringList l;
        for (int r = 0; r < w->rows().recordCount(); ++r)
            l << w->rows().value(r, name).toString();
        return l;
    }

private slots:
    void listsTheContractsWithTheirSumsAndConditions()
    {
        TestProgram t;
        QVERIFY(t.start());
        fill(t);
        ui::signIn(t);
        MarginListForm* w = openList(t, day("2024-03-01"), day("2024-03-31"));
        QVERIFY(w->isVisible());
        QCOMPARE(column(w, QStringLiteral("合同号")), (QStringList { "010001", "010002", "010003" }));
        QCOMPARE(column(w, QStringLiteral("毛利")), (QStringList { "620", "868.42", "10" }));
        // The rate is in percent with two decimals: 868.42 / 4350 = 19.96.
        QCOMPARE(column(w, QStringLiteral("毛利率")), (QStringList { "10", "19.96", "10" }));
        const QString totals = w->frame()->totalsLine()->text();
        // Sums of the three rows: fees 6200 + 4350 + 100, wages 5580 + 3481.58 + 90, days 31 + 14
        // + 1.
        QVERIFY2(totals.contains(QStringLiteral("10650.00")) && totals.contains(QStringLiteral("9151.58"))
                && totals.contains(QStringLiteral("1498.42")) && totals.contains(QStringLiteral("46")),
            qPrintable(totals));
        // The categories as stored, after "所有类别"; the conditions narrow the rows.
        QComboBox* categories = w->categoryList();
        QCOMPARE(categories->itemText(0), QStringLiteral("所有类别"));
        QVERIFY(categories->count() > 1);
        // Part of a name is enough: 赵 finds 赵敏, who took over in contract 010002.
        w->caregiverField()->setText(QStringLiteral("赵"));
        w->frame()->searchButton()->click();
        QCOMPARE(column(w, QStringLiteral("合同号")), QStringList { "010002" });
        // Left in place, this condition would exclude 010003, whose caregiver is 李秀英, from the
        // category search below.
        w->caregiverField()->clear();
        t.exec(QStringLiteral("insert into [护理类别信息] ([护理类别],[日护理费],[日管理费],[说明]) "
                              "values('住家',100,10,'')"));
        w->close();
        // The list must offer 住家 once the window is open again. The categories pointer from before
        // is used on, so the form and its combo box have to survive close().
        w = openList(t, day("2024-03-01"), day("2024-03-31"));
        categories->setCurrentIndex(categories->findText(QStringLiteral("住家")));
        w->frame()->searchButton()->click();
        QCOMPARE(column(w, QStringLiteral("合同号")), QStringList { "010003" });
        // Print and export go over the rows listed.
        TQorinPreview* preview = w->print();
        QVERIFY(preview);
        preview->close();
        // The folder and the exported file are removed when the slot ends.
        QTemporaryDir d;
        const QString path = d.filePath(QStringLiteral("毛利统计.xlsx"));
        QVERIFY(w->frame()->exportList(path));
        QVERIFY(QFileInfo(path).size() > 0);
        // All categories again: the three contracts.
        categories->setCurrentIndex(0);
        w->frame()->searchButton()->click();
        QCOMPARE(w->rows().recordCount(), 3);
    }

    void reportCellsFitOnTheTurnedPage()
    {
        const ReportLayout l = MarginReport::layout(day("2024-03-01"), day("2024-03-31"), QDateTime());
        QVERIFY(l.landscape);
        // Long sample values test the column widths: 366 days is a full leap year, and the
        // negative margin needs room for its sign.
        verifyCellsFit(l,
            { { "合同号", "012664" }, { "客户姓名", "欧阳秀兰" }, { "用工类别", "医院护工一对多" },
                { "护理员", "徐彩颖、唐建菊、王小丽" }, { "天数", 366 }, { "护理费", 999999.99 },
                { "管理费", 99999.99 }, { "特殊服务", 99999.99 }, { "费用合计", 999999.99 },
                { "护工工资", 999999.99 }, { "毛利", -999999.99 }, { "毛利率", -100.0 } },
            QStringLiteral("护理员"));
    }

    void needsItsPermissionAndTheSuperUserPasses()
    {
        TestProgram t;
        QVERIFY(t.start());
        // This operator does hold a right, just not 经营概况, so the refusal comes from the one that
        // is missing.
        t.addOperator(QStringLiteral("值班员"), QStringLiteral("pw"), { QStringLiteral("客户护理统计") });
        t.app().loginForm()->operatorList()->addItem(QStringLiteral("值班员"));
        t.signIn(QStringLiteral("值班员"), QStringLiteral("pw"));
        t.app().mainForm()->runCommand(QStringLiteral("marginList"));
        QCOMPARE(t.messages.texts(), QStringList { QStringLiteral("对不起，您无权进行经营概况操作！") });
        QVERIFY(!MarginWindows::of(t.app()).marginListForm()->isVisible());
        // Without this the first refusal would still be in the list and fail the isEmpty() check
        // below.
        t.messages.clear();
        t.addOperator(QStringLiteral("经理"), QStringLiteral("pw"), { QStringLiteral("经营概况") });
        t.app().loginForm()->operatorList()->addItem(QStringLiteral("经理"));
        // Signs in within the same program, so the rights must follow the operator now signed in,
        // not the one before.
        t.signIn(QStringLiteral("经理"), QStringLiteral("pw"));
        t.app().mainForm()->runCommand(QStringLiteral("marginList"));
        QVERIFY(t.messages.texts().isEmpty());
        QVERIFY(MarginWindows::of(t.app()).marginListForm()->isVisible());
        // The permission is in the delivered catalogue once.
        QCOMPARE(t.count(QStringLiteral("操作权限集合表"), QStringLiteral("[系统功能名称]='经营概况'")), 1);
    }
};

// Real windows are shown here, so a full application object is needed instead of the guiless main.
QTEST_MAIN(TestMarginWindows)
#include "test_margin_windows.moc"
