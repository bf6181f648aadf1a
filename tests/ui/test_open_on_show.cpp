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

    // Afterwards: shown and painted without the rows, filled on the event loop once; a paint that
    // never comes (a hidden page) does not keep the rows away.
    void afterwardsFillsOnceThePageIsPainted()
    {
        for (const bool paints : { true, false }) {
            QWidget page;
            QStringList seen;
            auto* lazy = new OpenOnFirstShow(
                page, [&] { seen.append(page.isVisible() ? "shown" : "hidden"); },
                OpenOnFirstShow::When::Afterwards);
            page.show();
            QVERIFY(seen.isEmpty());
            QVERIFY(lazy->pending());
            if (!paints)
                page.hide();
            QTRY_VERIFY(lazy->done());
            QCOMPARE(seen, QStringList { paints ? "shown" : "hidden" });
            page.show();
            QTest::qWait(80);
            QCOMPARE(seen.size(), 1);
        }
    }
};

QTEST_MAIN(TestOpenOnShow)
#include "test_open_on_show.moc"
