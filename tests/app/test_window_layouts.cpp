// Window sizes, positions, dragged column widths and sorts kept per operator across restarts; the
// windows that used to be fixed-size open at that size and give the room to their grid.
#include "app/settings_file.h"
#include "auth/TczszForm.h"
#include "auth/auth_commands.h"
#include "customers/TkhxxsForm.h"
#include "customers/TxzkhForm.h"
#include "customers/TxzygForm.h"
#include "customers/customer_commands.h"
#include "db/deployment.h"
#include "db/values.h"
#include "fees/TkhjftjForm.h"
#include "fees/TkhjsForm.h"
#include "fees/TmrtxForm.h"
#include "fees/fee_commands.h"
#include "goods/ThpdaForm.h"
#include "goods/TspjthForm.h"
#include "goods/TspjthcxForm.h"
#include "goods/goods_commands.h"
#include "maint/TxtszForm.h"
#include "maint/settings_commands.h"
#include "staff/TsrtxForm.h"
#include "staff/TygglForm.h"
#include "staff/staff_commands.h"
#include "support/customer_rows.h"
#include "support/window_support.h"
#include "ui/window_layouts.h"
#include <QFile>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollBar>

namespace {

// Drags the right edge of a column's title by dx, as the operator does with the mouse.
void dragColumnEdge(DataGrid* g, const QString& field, int dx)
{
    // The field's index in the query serves as the header's logical section number. The press
    // lands one pixel inside the right edge at mid-height, where the header takes a drag as a
    // resize of that section: a column starting at 100 and 80 wide is pressed at x = 179.
    QHeaderView* h = g->horizontalHeader();
    const int logical = g->query()->fieldIndex(field);
    const QPoint edge(h->sectionViewportPosition(logical) + h->sectionSize(logical) - 1, h->height() / 2);
    const auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
        // A move names no button as its cause but still reports the left one as held, since the
        // header resizes only while it is down. Events go to the header's viewport, which is the
        // widget that receives the mouse in a scroll area, and sendEvent handles each before the
        // next is sent.
        QMouseEvent e(type, at, h->viewport()->mapToGlobal(at),
            type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(h->viewport(), &e);
    };
    send(QEvent::MouseButtonPress, edge, Qt::LeftButton);
    // The header measures the move from the point pressed, so the column changes by exactly dx and
    // callers can compare with the old width plus dx.
    send(QEvent::MouseMove, edge + QPoint(dx, 0), Qt::LeftButton);
    send(QEvent::MouseButtonRelease, edge + QPoint(dx, 0), Qt::NoButton);
}

int columnWidth(DataGrid* g, const QString& field)
{
    return g->columnWidth(g->query()->fieldIndex(field));
}

// The widths of the shown columns but the last, which takes the room left.
QMap<QString, int> widths(DataGrid* g)
{
    QMap<QString, int> out;
    // With no shown field the length passed to mid() is -1, which means up to the end, so an empty
    // list gives an empty map.
    const QStringList fields = g->visibleFields();
    for (const QString& f : fields.mid(0, fields.size() - 1))
        out.insert(f, columnWidth(g, f));
    return out;
}

// Whether every shown column lies whole inside the grid's visible area.
bool allColumnsVisible(DataGrid* g)
{
    QHeaderView* h = g->horizontalHeader();
    for (int logical = 0; logical < h->count(); ++logical) {
        if (h->isSectionHidden(logical))
            continue;
        // Positions include the scroll offset, so a column scrolled off to the left is negative
        // and fails. On the right a column may just touch the edge: one at 400 and 160 wide fits a
        // viewport of 560 but not one of 559.
        if (h->sectionViewportPosition(logical) < 0
            || h->sectionViewportPosition(logical) + h->sectionSize(logical) > g->viewport()->width())
            return false;
    }
    return true;
}

// Due customers whose phone, place and ward are longer than their columns' listed widths.
void addDueCustomers(TestProgram& t)
{
    // Both customers are paid up to today, which puts them in the reminder on the day the test
    // runs. The first has the long values; the second is there so that sorting has an order to
    // change.
    const QString due = values::dateText(QDate::currentDate());
    rows::addCustomer(t,
        { .contract = "010001",
            .name = "欧阳明珠",
            .paidUp = due,
            .place = "市第一人民医院住院部东区",
            .ward = "心血管内科二病区",
            .caregiverName = "司马兰芳" });
    rows::addCustomer(t, { .contract = "010002", .name = "王芳", .paidUp = due });
    t.exec("update [客户信息] set [联系电话]='13912345678-8001' where [合同号]='010001'");
}

TmrtxForm* reminderAfterSignIn(TestProgram& t, const QString& user = QStringLiteral("超级用户"),
    const QString& password = TestProgram::kAdminPassword)
{
    t.signIn(user, password);
    // The window is only looked up here; showing it is left to the sign-in. Null means that it did
    // not come up, and callers check for that, since a failed QVERIFY in a helper would not stop
    // the test that called it.
    TmrtxForm* w = FeeWindows::of(t.app()).mrtxForm();
    return w->isVisible() ? w : nullptr;
}

QString settingsPath(TestProgram& t)
{
    return deployment::settingsPath(t.dir());
}

// The name holds '=' and '/', which the settings file uses between key and value and between the
// parts of a key, so keeping this operator's layout also tries out how such names are written.
const QString kOther = QStringLiteral("小=李/2");

} // namespace

// Each program test starts its own TestProgram. A restart is restart(), start() and a new sign-in,
// after which windows and grids are fetched again, because pointers from the earlier run no longer
// serve.
class TestWindowLayouts : public QObject {
    Q_OBJECT
private slots:
    void reminderShowsEveryColumnAtItsOpeningSize()
    {
        TestProgram t;
        QVERIFY(t.start());
        addDueCustomers(t);
        TmrtxForm* w = reminderAfterSignIn(t);
        QVERIFY(w);
        // The height is exact but the width is only a lower bound, as the window may open wider to
        // fit columns that the long values have stretched.
        QCOMPARE(w->height(), 360);
        QVERIFY(w->width() >= 560);
        QCOMPARE(w->grid()->visibleFields().last(), QStringLiteral("提醒日期"));
        QCOMPARE(w->grid()->horizontalScrollBar()->maximum(), 0);
        QVERIFY(allColumnsVisible(w->grid()));
        // The listed widths are the least: every column at least as wide as listed.
        for (const GridColumn& c : w->grid()->columns())
            QVERIFY2(columnWidth(w->grid(), c.field) >= c.width, qPrintable(c.field));
        // A title clicked once and again widens for its sort indicator; the window keeps room for it.
        QHeaderView* h = w->grid()->horizontalHeader();
        for (const QString& field : w->grid()->visibleFields())
            for (int click = 0; click < 2; ++click) {
                // Emitting the signal runs what is connected to a title click without aiming a
                // mouse at the title. Visibility is checked after each click, so a failure names
                // the field whose sorting pushed a column out.
                emit h->sectionClicked(w->grid()->query()->fieldIndex(field));
                QVERIFY2(allColumnsVisible(w->grid()), qPrintable(field));
            }
        w->reject();
    }

    void formerlyFixedWindowsResizeWithTheirGrid()
    {
        TestProgram t;
        QVERIFY(t.start());
        t.signIn();
        App& a = t.app();
        TspjthForm* stockMove = GoodsWindows::of(a).spjthForm();
        // An empty size is a default QSize, -1 by -1, which isValid() turns down. Those two
        // windows are therefore checked only for growing, not for an opening size.
        const QList<std::pair<QWidget*, QSize>> windows {
            { AuthWindows::of(a).czszForm(), { 590, 460 } },
            { CustomerWindows::of(a).xzkhForm(), {} },
            { CustomerWindows::of(a).xzygForm(), {} },
            { FeeWindows::of(a).khjftjForm(), { 1000, 560 } },
            { FeeWindows::of(a).khjsForm(), { 560, 600 } },
            { FeeWindows::of(a).mrtxForm(), { 560, 360 } },
            { GoodsWindows::of(a).hpdaForm(), { 920, 520 } },
            { stockMove, { 560, 440 } },
            { GoodsWindows::of(a).spjthcxForm(), { 860, 540 } },
            { SettingsWindows::of(a).xtszForm(), { 780, 500 } },
            { StaffWindows::of(a).srtxForm(), { 660, 480 } },
            { StaffWindows::of(a).ygglForm(), { 1100, 620 } },
        };
        for (const auto& [w, opening] : windows) {
            const QString name = w->objectName();
            if (opening.isValid())
                QCOMPARE(w->size(), opening);
            // A fixed-size window has equal minimum and maximum sizes, so a difference shows that
            // the operator can resize it.
            QVERIFY2(w->minimumSize() != w->maximumSize(), qPrintable(name));
            w->show();
            // This window needs its picker opened before the search below, which counts only grids
            // that are visible.
            if (w == stockMove)
                stockMove->showPicker();
            QVERIFY(w->layout());
            // Activating the layout places the children at once instead of when the event loop
            // next runs, so the sizes read before and after the resize are settled ones.
            w->layout()->activate();
            // The grid showing with the most room is the window's list.
            DataGrid* g = nullptr;
            for (DataGrid* d : w->findChildren<DataGrid*>())
                if (d->isVisible() && (!g || d->width() * d->height() > g->width() * g->height()))
                    g = d;
            QVERIFY2(g, qPrintable(name));
            const QSize before = g->size();
            // The grid has to take all the added room: one of 500x300 must come out at least
            // 620x380. If another widget took a share, the comparison below would fail and print
            // both sizes.
            w->resize(w->size() + QSize(120, 80));
            w->layout()->activate();
            QVERIFY2(g->width() >= before.width() + 120 && g->height() >= before.height() + 80,
                qPrintable(QStringLiteral("%1: %2x%3 -> %4x%5")
                               .arg(name)
                               .arg(before.width())
                               .arg(before.height())
                               .arg(g->width())
                               .arg(g->height())));
            w->hide();
        }
    }

    void layoutIsKeptPerOperatorAcrossRestarts()
    {
        TestProgram t;
        QVERIFY(t.start());
        addDueCustomers(t);
        t.addOperator(kOther, "1", { "客户欠费提醒" });
        TmrtxForm* w = reminderAfterSignIn(t);
        QVERIFY(w);
        // The untouched size and column widths are taken before anything is changed. They are what
        // the second operator must get later, when nothing is kept under that name.
        const QSize opening = w->size();
        const QMap<QString, int> fitted = widths(w->grid());
        const QRect moved(40, 50, 700, 400);
        w->setGeometry(moved);
        dragColumnEdge(w->grid(), "护理员", 37);
        // The drag must work in this run first; otherwise the check after the restart could not
        // tell a lost width from a drag that never took hold.
        QCOMPARE(columnWidth(w->grid(), "护理员"), fitted["护理员"] + 37);
        w->grid()->sortBy("客户姓名", Qt::DescendingOrder);
        w->reject();
        // A desk grid of the main window: kept when the program ends.
        CustomerDesk* desk = t.app().mainForm()->desk();
        ui::choose(desk, "010001");
        DataGrid* deskGrid = desk->detailGrid(CustomerDesk::Tab(0));
        const QString deskField = deskGrid->visibleFields().first();
        // The width before the drag is needed twice: plus 25 for this operator after the restart,
        // and as it stands for the operator who takes over the shift.
        const int deskWidth = columnWidth(deskGrid, deskField);
        dragColumnEdge(deskGrid, deskField, 25);
        QVERIFY(t.app().mainForm()->exitProgram());

        t.restart();
        QVERIFY(t.start());
        w = reminderAfterSignIn(t);
        QVERIFY(w);
        // The geometry covers position and size together, so the window must return to 40,50 as
        // well as to 700x400.
        QCOMPARE(w->geometry(), moved);
        QCOMPARE(columnWidth(w->grid(), "护理员"), fitted["护理员"] + 37);
        QCOMPARE(columnWidth(w->grid(), "联系电话"), fitted["联系电话"]);
        QCOMPARE(w->grid()->sortField(), QStringLiteral("客户姓名"));
        QCOMPARE(w->grid()->sortOrder(), Qt::DescendingOrder);
        // Descending by name puts 王芳 first. Looking at the rows shows that the kept sort is
        // applied to the list and not just remembered as a field and a direction.
        QCOMPARE(ui::column(w->grid(), "客户姓名"), (QStringList { "王芳", "欧阳明珠" }));
        QCOMPARE(
            columnWidth(deskGrid = t.app().mainForm()->desk()->detailGrid(CustomerDesk::Tab(0)), deskField),
            deskWidth + 25);
        w->reject();
        // Kept when the list is read again.
        t.app().commandAction("arrears")();
        QVERIFY(w->isVisible());
        QCOMPARE(columnWidth(w->grid(), "护理员"), fitted["护理员"] + 37);
        w->reject();

        // A shift change: the other operator has nothing kept and gets the window's first layout.
        t.app().session().currentOperator = kOther;
        t.app().sessionChanged();
        QCOMPARE(
            columnWidth(t.app().mainForm()->desk()->detailGrid(CustomerDesk::Tab(0)), deskField), deskWidth);
        t.app().commandAction("arrears")();
        QVERIFY(w->isVisible());
        QCOMPARE(w->size(), opening);
        QCOMPARE(widths(w->grid()), fitted);
        // An empty field name means no sort, and the rows come back in the list's own order, the
        // reverse of what the first operator saw.
        QCOMPARE(w->grid()->sortField(), QString());
        QCOMPARE(ui::column(w->grid(), "客户姓名"), (QStringList { "欧阳明珠", "王芳" }));
        w->resize(640, 380);
        w->reject();

        // After another restart each operator finds their own layout.
        t.restart();
        QVERIFY(t.start());
        w = reminderAfterSignIn(t, kOther, "1");
        QVERIFY(w);
        QCOMPARE(w->size(), QSize(640, 380));
        // Only the window was resized by this operator, so the columns must still have their
        // fitted widths; a new window size does not count as a column drag.
        QCOMPARE(widths(w->grid()), fitted);
        w->reject();
        t.restart();
        QVERIFY(t.start());
        w = reminderAfterSignIn(t);
        QVERIFY(w);
        // The first operator's 700x400 is still there although 640x380 was kept for the same
        // window in between, so the two entries do not overwrite each other.
        QCOMPARE(w->geometry(), moved);
        w->reject();
        // The rest of the settings file is left as it was.
        QVERIFY(settingsfile::readInput(settingsPath(t)).isEmpty());
    }

    void damagedOrMissingLayoutFallsBackToTheFirstLayout_data()
    {
        // Each row is the text of a layout section and gives one run of the test below, which puts
        // the operator's name in place of %1.
        QTest::addColumn<QString>("section");
        QTest::newRow("no section") << QString();
        QTest::newRow("empty section") << QStringLiteral("[layout]\n");
        // Every item is broken in its own way: a word among the four numbers, a negative width, an
        // entry without a colon, an unknown field, a width of 99999, an empty field name and a
        // section heading that is not closed.
        QTest::newRow("damaged items")
            << QStringLiteral("[layout]\n"
                              "%1/TmrtxForm/geometry=40,50,abc,400\n"
                              "%1/TmrtxForm/maximized=yes\n"
                              "%1/TmrtxForm/grid.widths=护理员:-4,科室,不存在:90,联系电话:99999,:12\n"
                              "%1/TmrtxForm/grid.sort=不存在,desc\n"
                              "garbage without an equals sign\n"
                              "[layout\n");
        // These items have the right form but cannot be used: a window 0 wide and -400 high, a
        // column of width 0, and an existing sort field with a direction that is neither ascending
        // nor descending.
        QTest::newRow("impossible values") << QStringLiteral("[layout]\n"
                                                             "%1/TmrtxForm/geometry=40,50,0,-400\n"
                                                             "%1/TmrtxForm/grid.widths=护理员:0\n"
                                                             "%1/TmrtxForm/grid.sort=客户姓名,sideways\n");
    }

    void damagedOrMissingLayoutFallsBackToTheFirstLayout()
    {
        QFETCH(QString, section);
        TestProgram t;
        QVERIFY(t.start());
        addDueCustomers(t);
        TmrtxForm* w = reminderAfterSignIn(t);
        QVERIFY(w);
        // The first run, with nothing kept beforehand, supplies the layout that every damaged file
        // has to lead back to.
        const QSize opening = w->size();
        const QMap<QString, int> fitted = widths(w->grid());
        w->reject();

        QFile f(settingsPath(t));
        // Truncating drops whatever the first run kept, so the next start finds only the row's
        // section after the general one. The file is closed before the restart so that the text is
        // on disk when it is read.
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QStringLiteral("[velmora]\nInput=\n").toUtf8());
        f.write(QString(section).replace(QStringLiteral("%1"), QStringLiteral("超级用户")).toUtf8());
        f.close();
        t.restart();
        QVERIFY(t.start());
        w = reminderAfterSignIn(t);
        QVERIFY(w);
        QCOMPARE(w->size(), opening);
        QVERIFY(!w->isMaximized());
        QCOMPARE(widths(w->grid()), fitted);
        QCOMPARE(w->grid()->sortField(), QString());
        QVERIFY(allColumnsVisible(w->grid()));
        w->reject();
    }

    void layoutKeptOffTheScreenComesBackOntoIt()
    {
        TestProgram t;
        QVERIFY(t.start());
        addDueCustomers(t);
        // The entry is written before the sign-in, so the first opening of the reminder already
        // finds it.
        QVERIFY(settingsfile::writeValues(settingsPath(t), settingsfile::layoutSection(),
            { { settingsfile::layoutKey("超级用户", "TmrtxForm", "geometry"), "5000,-3000,640,380" } },
            nullptr));
        TmrtxForm* w = reminderAfterSignIn(t);
        QVERIFY(w);
        // The size is kept and only the position gives way: 5000,-3000 is replaced by a place
        // where the whole window, not just a corner of it, lies in the screen's available area.
        QCOMPARE(w->size(), QSize(640, 380));
        QVERIFY(w->screen()->availableGeometry().contains(w->geometry()));
        w->reject();
    }

    void keptLayoutsLeaveTheRestOfTheSettingsFile()
    {
        // The settings functions are tried here on a file of their own, with no program running;
        // the directory and the file go when the test ends.
        QTemporaryDir dir;
        const QString ini = dir.filePath("dispatch.INI");
        QString err;
        QVERIFY(settingsfile::writeInput(ini, "拼音", &err));
        // An operator's name cannot end its part of the key nor open a section.
        const QString a = settingsfile::layoutKey("小=李", "TmrtxForm", "geometry");
        const QString b = settingsfile::layoutKey("小", "=李/TmrtxForm", "geometry");
        QVERIFY(a != b);
        // The operator's part runs up to the first '/'. A bare '=' in it would split the line too
        // early, leaving 小 as the key and the rest as the value.
        QVERIFY(!a.left(a.indexOf('/')).contains('='));
        QVERIFY(!settingsfile::layoutKey("[x]", "W", "i").contains('['));
        QVERIFY(settingsfile::writeValues(ini, settingsfile::layoutSection(), { { a, "1,2,3,4" } }, &err));
        // The second write changes one key and adds another. The section must then hold exactly
        // these two, with 5,6,7,8 in place of 1,2,3,4 and not beside it.
        QVERIFY(settingsfile::writeValues(
            ini, settingsfile::layoutSection(), { { a, "5,6,7,8" }, { b, "x" } }, &err));
        // The input method is written both before and after the layouts, so each kind of write has
        // to leave the other's section alone.
        QVERIFY(settingsfile::writeInput(ini, "五笔", &err));
        QCOMPARE(settingsfile::readInput(ini), QStringLiteral("五笔"));
        const QMap<QString, QString> kept = settingsfile::readSection(ini, settingsfile::layoutSection());
        QCOMPARE(kept, (QMap<QString, QString> { { a, "5,6,7,8" }, { b, "x" } }));
    }
};

QTEST_MAIN(TestWindowLayouts)
#include "test_window_layouts.moc"
