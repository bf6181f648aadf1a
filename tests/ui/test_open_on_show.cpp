#include "ui/open_on_show.h"
#include <QWidget>
#include <QtTest>

// A page filled on its first show: not while it is built, once however often it is shown, and at
// once when a command needs its rows before that.
class TestOpenOnShow : public QObject {
    Q_OBJECT

private slots:
    void fillsOnceOnTheFirstShow()
    {
        QWidget page;
        int filled = 0;
        auto* lazy = new OpenOnFirstShow(page, [&] { ++filled; });
        QCOMPARE(filled, 0);
        page.show();
        QCOMPARE(filled, 1);
        page.hide();
        page.show();
        QCOMPARE(filled, 1);
        QVERIFY(lazy->done());
    }

    void ensureFillsBeforeTheShowAndNotAgain()
    {
        QWidget window;
        auto* page = new QWidget(&window);
        int filled = 0;
        OpenOnFirstShow* lazy = new OpenOnFirstShow(*page, [&] { ++filled; });
        lazy->ensure();
        lazy->ensure();
        QCOMPARE(filled, 1);
        window.show(); // the page is shown with its window
        QCOMPARE(filled, 1);
    }
};

QTEST_MAIN(TestOpenOnShow)
#include "test_open_on_show.moc"
