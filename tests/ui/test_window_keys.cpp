#include "support/fixture.h"
#include "ui/modal.h"
#include "ui/tool_bar.h"
#include <QAbstractButton>
#include <QAction>
#include <QDialog>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

// The keys of every window the program creates: each command with a usual caption has its usual
// key, named in its hint, and no two keys alike are in force at the same place of a window.
class TestWindowKeys : public QObject {
    Q_OBJECT

    struct Key {
        QKeySequence key;
        QWidget* scope; // where the focus must be for it to work
        bool wholeWindow; // a window shortcut (menus and the main window's own)
        QString name;
    };

    static QString nameOf(QWidget* w)
    {
        QString path;
        for (QWidget* p = w; p; p = p->isWindow() ? nullptr : p->parentWidget())
            if (!p->objectName().isEmpty())
                path = p->objectName() + (path.isEmpty() ? QString() : '/' + path);
        return path;
    }

    // The keys in force in `window`: the actions of its widgets, each where its outermost widgets
    // are (an action of a tool bar is on its button, its bar and the window); a menu's actions work
    // in the window of its menu bar.
    static QList<Key> keysOf(QWidget* window)
    {
        QList<QWidget*> widgets { window };
        for (QWidget* w : window->findChildren<QWidget*>())
            if (w->window() == window || (qobject_cast<QMenu*>(w) && w->parentWidget()->window() == window))
                widgets.append(w);
        QHash<QAction*, QList<QWidget*>> on;
        QList<QAction*> actions;
        for (QWidget* w : widgets)
            for (QAction* a : w->actions())
                if (!a->shortcut().isEmpty()) {
                    if (!on.contains(a))
                        actions.append(a);
                    QWidget* at = qobject_cast<QMenu*>(w) ? window : w;
                    if (!on[a].contains(at))
                        on[a].append(at);
                }
        QList<Key> out;
        for (QAction* a : actions) {
            const QList<QWidget*>& at = on[a];
            for (QWidget* w : at) {
                const bool inner = std::any_of(
                    at.begin(), at.end(), [w](QWidget* o) { return o != w && o->isAncestorOf(w); });
                if (!inner)
                    out.append({ a->shortcut(), w, w == window && a->shortcutContext() == Qt::WindowShortcut,
                        nameOf(w) + ':' + QString(a->text()).remove('&') });
            }
        }
        return out;
    }

    // The key a button runs by: its tool-bar action's or the action given to it.
    static QKeySequence keyOf(QAbstractButton* b)
    {
        if (auto* tool = qobject_cast<QToolButton*>(b); tool && tool->defaultAction())
            return tool->defaultAction()->shortcut();
        for (QAction* a : b->findChildren<QAction*>(Qt::FindDirectChildrenOnly))
            if (!a->shortcut().isEmpty())
                return a->shortcut();
        return {};
    }

private slots:
    // The runner gives the keys before the window shows; a second run adds none.
    void theModalRunnerGivesTheUsualKeys()
    {
        QDialog d;
        auto* cancel = new QPushButton("取消", &d);
        auto* remove = new QPushButton("删除", &d);
        auto* other = new QPushButton("导入", &d);
        NonBlockingRunner runner;
        runner.run(d);
        d.hide();
        runner.run(d);
        QCOMPARE(keyOf(cancel), QKeySequence(Qt::Key_Escape));
        QCOMPARE(remove->toolTip(), QStringLiteral("删除 (Del)"));
        QCOMPARE(keyOf(other), QKeySequence());
        QCOMPARE(d.actions().size(), 2);
        QSignalSpy clicked(cancel, &QPushButton::clicked);
        d.show();
        d.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        remove->setFocus();
        QTest::keyClick(remove, Qt::Key_Escape);
        QCOMPARE(clicked.size(), 1);
    }

    // Buttons with their own key, not read from the caption.
    void buttonsWithTheirOwnKeys()
    {
        TestProgram t;
        QVERIFY(t.start());
        t.signIn();
        struct Own {
            const char* window;
            const char* button;
            QKeySequence key;
        };
        const Own table[] = {
            { "TzfgzForm", "setWageButton", QKeySequence(Qt::Key_F2) },
            { "TygqjForm", "add", QKeySequence(Qt::CTRL | Qt::Key_N) }, // "请假"
            { "TtsfwForm", "add", QKeySequence(Qt::CTRL | Qt::Key_N) }, // "服务"
        };
        for (const Own& o : table) {
            QWidget* w = nullptr;
            for (QWidget* top : QApplication::topLevelWidgets())
                if (top->objectName() == QLatin1String(o.window))
                    w = top;
            QVERIFY2(w, o.window);
            auto* b = w->findChild<QAbstractButton*>(QLatin1String(o.button));
            QVERIFY2(b, o.button);
            QCOMPARE(keyOf(b), o.key);
            QVERIFY(b->toolTip().endsWith(" (" + o.key.toString(QKeySequence::NativeText) + ')'));
        }
    }

    // Ctrl+F pressed as the operator does: to the first text field of the conditions, or of the
    // desk to its search field.
    void findKeyGoesToTheFirstTextCondition_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::newRow("list window") << "TzfgzForm"
                                     << "grid"
                                     << "caregiver";
        QTest::newRow("picker, a drop-down first") << "TxzkhForm"
                                                   << "grid"
                                                   << "contract";
        QTest::newRow("desk") << "TmainForm"
                              << "browseCustomers"
                              << "deskSearch";
    }

    void findKeyGoesToTheFirstTextCondition()
    {
        QFETCH(QString, window);
        QFETCH(QString, from);
        QFETCH(QString, to);
        TestProgram t;
        QVERIFY(t.start());
        t.signIn();
        QWidget* w = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName() == window)
                w = top;
        QVERIFY(w);
        w->show();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        auto* start = w->findChild<QWidget*>(from);
        start->setFocus();
        QCOMPARE(QApplication::focusWidget(), start);
        QTest::keyClick(start, Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(QApplication::focusWidget()->objectName(), to);
    }

    void everyWindowsCommandsHaveTheirKeysWithoutCollisions()
    {
        TestProgram t;
        QVERIFY(t.start());
        t.signIn();
        int windows = 0, keyed = 0;
        QStringList report;
        for (QWidget* w : QApplication::allWidgets()) {
            if (!w->isWindow() || qobject_cast<QMenu*>(w) || w->objectName().isEmpty())
                continue;
            ++windows;
            // What the modal runner does before every dialog is shown.
            if (qobject_cast<QDialog*>(w))
                giveUsualKeys(*w);
            for (QAbstractButton* b : w->findChildren<QAbstractButton*>()) {
                if (b->window() != w)
                    continue;
                const QString caption = QString(b->text()).remove('&').trimmed();
                const QKeySequence want = usualToolKey(caption);
                if (want.isEmpty())
                    continue;
                const QString where = w->objectName() + '/' + nameOf(b) + ' ' + caption;
                if (keyOf(b) != want)
                    report << where + " has " + keyOf(b).toString();
                const QString shown = " (" + want.toString(QKeySequence::NativeText) + ')';
                if (!b->toolTip().endsWith(shown))
                    report << where + " hint " + b->toolTip();
                ++keyed;
            }
            const QList<Key> keys = keysOf(w);
            for (int i = 0; i < keys.size(); ++i)
                for (int j = i + 1; j < keys.size(); ++j) {
                    const Key& a = keys[i];
                    const Key& b = keys[j];
                    if (a.key != b.key)
                        continue;
                    const bool overlap = a.wholeWindow || b.wholeWindow || a.scope == b.scope
                        || a.scope->isAncestorOf(b.scope) || b.scope->isAncestorOf(a.scope);
                    if (overlap)
                        report << w->objectName() + ": " + a.key.toString() + " for " + a.name + " and "
                                + b.name;
                }
        }
        QVERIFY2(report.isEmpty(), qPrintable(report.join('\n')));
        QVERIFY(windows > 50);
        QVERIFY(keyed > 100);
    }
};

QTEST_MAIN(TestWindowKeys)
#include "test_window_keys.moc"
