/*
 * Checks the print preview in two layers. PreviewState is tested alone for its zoom and page
 * arithmetic; then real windows are opened on generated reports and driven by clicking buttons,
 * moving the slider and pressing keys. After each step the tests compare the state, the preview
 * widget, and the labels or scroll bars, which have to agree. Messages go to a recorder shared by
 * the tests and cleared before each one.
 */
#include "print/TQorinPreview.h"
#include "print/preview_pages.h"
#include "print/preview_state.h"
#include "ui/messages.h"
#include <QGraphicsItem>
#include <QGraphicsView>
#include <QPrinterInfo>
#include <QtTest>

// The preview: zoom and page arithmetic on their own, then the window driven through its toolbar.
class TestPreview : public QObject {
    Q_OBJECT

    RecordingMessages messages;

    // One column numbered from 1, so the row count alone sets the length: the tests below count on
    // 3 pages for 100 rows and 1 page for 10.
    static std::shared_ptr<const ReportDocument> report(int rows)
    {
        ReportLayout l;
        l.title = "预览测试";
        l.columns = { { "编号", "n", 40, Qt::AlignLeft, ReportFormat::Integer } };
        ReportTable t { { "n" }, {} };
        for (int i = 0; i < rows; ++i)
            t.rows.append(QVector<QVariant> { i + 1 });
        return std::make_shared<const ReportDocument>(l, t);
    }

    // Looks a button up by its object name. A missing one stops the whole run with that name,
    // since the callers use the result without a check and QVERIFY cannot be used in a function
    // that returns a value.
    static QToolButton* button(QWidget* w, const char* name)
    {
        auto* b = w->findChild<QToolButton*>(name);
        if (!b)
            qFatal("no button %s", name);
        return b;
    }

    // The page items of the preview that can be seen.
    static int visiblePages(TQorinPreview& w)
    {
        // The scene may also hold hidden items, so visibility is what counts here, not the number
        // of items.
        const auto items = w.previewWidget()->findChild<QGraphicsView*>()->scene()->items();
        return int(std::count_if(items.begin(), items.end(), [](auto* i) { return i->isVisible(); }));
    }

private slots:
    // Called before each test and each data row, so a test sees only the messages it caused.
    void init() { messages.clear(); }

    void sliderGivesTwiceItsPosition_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<double>("zoom");
        QTest::newRow("start") << 33 << 66.0;
        QTest::newRow("actual size") << 50 << 100.0;
        QTest::newRow("smallest") << 1 << 2.0;
        QTest::newRow("largest") << 100 << 200.0;
        QTest::newRow("zero is ignored") << 0 << 66.0;
    }
    void sliderGivesTwiceItsPosition()
    {
        QFETCH(int, position);
        QFETCH(double, zoom);
        PreviewState s;
        QCOMPARE(s.zoom(), 66.0);
        // The setter tells whether the zoom changed: false for 33, which is already 66 %, and
        // false for 0, which is ignored.
        QCOMPARE(s.setSliderPosition(position), zoom != 66.0);
        QCOMPARE(s.zoom(), zoom);
        QVERIFY(!s.setZoom(1.9)); // under 2 % ignored from anywhere
        QCOMPARE(s.zoom(), zoom);
        // The way back halves the zoom: 100 % gives 50. Position 0 left the zoom at 66 %, so the
        // slider belongs at 33.
        QCOMPARE(PreviewState::sliderPosition(zoom), position == 0 ? 33 : position);
        // Half of 900 would be 450; the result stops at the slider's end.
        QCOMPARE(PreviewState::sliderPosition(900), 100);
    }

    void pagesStayWithinTheirBounds()
    {
        // Pages count from 1. Each move returns whether the page changed, so a move at either end
        // returns false and keeps the page.
        PreviewState s(3);
        QCOMPARE(s.page(), 1);
        QVERIFY(!s.previousPage());
        QVERIFY(!s.firstPage());
        QVERIFY(s.nextPage());
        QVERIFY(s.nextPage());
        QCOMPARE(s.page(), 3);
        QVERIFY(!s.nextPage());
        QVERIFY(!s.lastPage());
        QCOMPARE(s.page(), 3);
        QVERIFY(!s.setPage(0));
        QVERIFY(!s.setPage(4));
        QVERIFY(s.firstPage());
        // Leaves the state on page 3, which the smaller page count below must pull back to 2.
        QVERIFY(s.lastPage());
        s.setPageCount(2); // fewer pages after a new printer set-up
        QCOMPARE(s.page(), 2);
        PreviewState single(0);
        // An empty report still counts as one page.
        QCOMPARE(single.pageCount(), 1);
        QVERIFY(!single.nextPage());
    }

    void fittingFillsTheArea()
    {
        const QSizeF a4(210, 297);
        const double dpi = 96, margin = 10;
        // The two areas make different sides decide. A4 at 96 dpi is about 794 by 1123 pixels, so
        // the wide area is limited by its height (880 / 1123, about 78 %) and the tall one by its
        // width (680 / 794, about 86 %).
        const QSizeF wide(1600, 900), tall(700, 1400);
        for (const QSizeF& area : { wide, tall }) {
            const double page = PreviewState::fitPageZoom(a4, area, dpi, margin) / 100;
            const QSizeF shown = a4 / 25.4 * dpi * page;
            QVERIFY(shown.width() <= area.width() - 2 * margin + 1e-6);
            QVERIFY(shown.height() <= area.height() - 2 * margin + 1e-6);
            // Fitting inside is not enough: one side must reach the margin, or the zoom would be
            // smaller than needed.
            QVERIFY(qFuzzyCompare(shown.width(), area.width() - 2 * margin)
                || qFuzzyCompare(shown.height(), area.height() - 2 * margin));
            // Height plays no part here. In the wide area this gives about 199 %, with the page
            // far taller than the window.
            const double width = PreviewState::fitWidthZoom(a4, area, dpi, margin) / 100;
            QVERIFY(qFuzzyCompare(a4.width() / 25.4 * dpi * width, area.width() - 2 * margin));
        }
        // With 10 pixels of margin on each side, a 5 by 5 area has less than no room, so the
        // result falls back to the smallest zoom.
        QCOMPARE(PreviewState::fitPageZoom(a4, QSizeF(5, 5), dpi, margin), PreviewState::MinimumZoom);
    }

    void windowOpensWithItsToolbar()
    {
        // The window deletes itself when closed; the QPointer turns null at that moment, which the
        // end of the test checks.
        QPointer<TQorinPreview> w = TQorinPreview::open(report(100), messages);
        QCOMPARE(w->windowTitle(), "打印预览");
        QVERIFY(w->isVisible());
        QVERIFY(w->isMaximized());
        QVERIFY(w->testAttribute(Qt::WA_DeleteOnClose));

        // Controls in toolbar order, with their hints (and keys); "|" marks a divider.
        QStringList hints;
        auto* bar = w->findChild<QToolBar*>();
        for (QAction* a : bar->actions()) {
            if (a->isSeparator())
                hints << "|";
            else if (auto* tw = bar->widgetForAction(a))
                hints << tw->toolTip();
        }
        QCOMPARE(hints,
            QStringList({ "按页面高度显示", "按页面宽度显示", "按实际大小显示", "任意比例调节", "|", "第一页",
                "前一页", "后一页", "最后一页", "|", "打印机和页面设置", "打印 (Ctrl+P)", "导出PDF", "|",
                "关闭 (Esc)" }));
        auto* slider = w->findChild<QSlider*>("zoomSlider");
        QCOMPARE(slider->minimum(), 0);
        QCOMPARE(slider->maximum(), 100);
        // Position 33 and factor 0.66 are the same starting zoom, seen from the slider and from
        // the widget.
        QCOMPARE(slider->value(), 33);
        QCOMPARE(w->previewWidget()->zoomFactor(), 0.66);
        QCOMPARE(w->previewWidget()->pageCount(), w->document().pageCount());
        QCOMPARE(w->state().page(), 1);
        auto* view = w->previewWidget()->findChild<QGraphicsView*>();
        QCOMPARE(view->backgroundBrush().color(), QColor(0, 128, 0));
        // Esc closes the preview, from the pages as from the tool bar.
        w->activateWindow();
        // Key presses depend on the focus, which needs an active window.
        QVERIFY(QTest::qWaitForWindowActive(w));
        view->setFocus();
        QTest::keyClick(view, Qt::Key_Escape);
        // Closing only posts the deletion. No event loop runs here to carry it out, so the event
        // is sent by hand before the pointer is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(w.isNull());
    }

    void navigatingAndZooming()
    {
        std::unique_ptr<TQorinPreview> w(new TQorinPreview(report(100), messages));
        // The unique_ptr owns this window, so it must not also delete itself when closed.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->resize(900, 700);
        w->show();
        QCOMPARE(w->state().pageCount(), 3);

        button(w.get(), "previousPageButton")->click();
        QCOMPARE(w->state().page(), 1);
        // One page at a time, shown from its top-left corner, whatever was scrolled before.
        auto* view = w->previewWidget()->findChild<QGraphicsView*>();
        QCOMPARE(visiblePages(*w), 1);
        // Scrolled to the bottom first, so that the check after the page turn shows a real return
        // to the top.
        view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
        QVERIFY(view->verticalScrollBar()->value() > 0);
        QCOMPARE(w->state().page(), 1); // scrolling does not turn the page
        auto* pageLabel = w->findChild<QLabel*>("pageLabel");
        QCOMPARE(pageLabel->text(), "第 1 页 / 共 3 页");
        button(w.get(), "nextPageButton")->click();
        QCOMPARE(w->state().page(), 2);
        QCOMPARE(pageLabel->text(), "第 2 页 / 共 3 页");
        QCOMPARE(w->previewWidget()->currentPage(), 2);
        QCOMPARE(visiblePages(*w), 1);
        QCOMPARE(view->verticalScrollBar()->value(), view->verticalScrollBar()->minimum());
        QCOMPARE(view->horizontalScrollBar()->value(), view->horizontalScrollBar()->minimum());
        button(w.get(), "lastPageButton")->click();
        // The step past the last page must change nothing, so the page is still 3.
        button(w.get(), "nextPageButton")->click();
        QCOMPARE(w->state().page(), 3);
        button(w.get(), "firstPageButton")->click();
        QCOMPARE(w->state().page(), 1);
        QCOMPARE(w->previewWidget()->zoomFactor(), 0.66); // paging leaves the zoom alone

        auto* slider = w->findChild<QSlider*>("zoomSlider");
        slider->setValue(50);
        QCOMPARE(w->previewWidget()->zoomFactor(), 1.0);
        // Position 0 is ignored, so the zoom stays at the 1.0 set just before.
        slider->setValue(0);
        QCOMPARE(w->previewWidget()->zoomFactor(), 1.0);
        slider->setValue(10);
        QCOMPARE(w->previewWidget()->zoomFactor(), 0.2);
        button(w.get(), "actualSizeButton")->click();
        QCOMPARE(w->previewWidget()->zoomFactor(), 1.0);
        // The zoom set by the button must move the slider too: 100 % is position 50.
        QCOMPARE(slider->value(), 50);

        const QSize area = view->viewport()->size();
        // A4 in screen pixels at a zoom of 1: millimetres to inches, then times the widget's
        // resolution.
        const QSizeF paper = QSizeF(210, 297) / 25.4 * w->previewWidget()->logicalDpiY();
        button(w.get(), "fitWidthButton")->click();
        const double byWidth = w->state().zoom() / 100;
        // The page must fit but still take more than 80 % of the width; the allowance leaves room
        // for margins.
        QVERIFY(paper.width() * byWidth <= area.width() && paper.width() * byWidth > area.width() * 0.8);
        QVERIFY(!view->horizontalScrollBar()->isVisible());
        button(w.get(), "fitPageButton")->click();
        const double byPage = w->state().zoom() / 100;
        QVERIFY(paper.height() * byPage <= area.height());
        // In a 900 by 700 window the height of an upright A4 page is the tighter limit, so fitting
        // the whole page gives the smaller zoom.
        QVERIFY(byPage < byWidth);
        QCOMPARE(w->previewWidget()->zoomFactor(), byPage);
    }

    void pagesArePaintedWhenShown()
    {
        // A long report paints its first page only, and each further page when it is turned to.
        std::unique_ptr<TQorinPreview> w(new TQorinPreview(report(10000), messages));
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->resize(900, 700);
        w->show();
        QVERIFY(w->document().pageCount() > 200);
        QCOMPARE(w->previewWidget()->pageCount(), w->document().pageCount());
        auto* viewport = w->previewWidget()->view()->viewport();
        // An unexposed window may not paint at all, so the test waits before it counts painted
        // pages.
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        // repaint() paints at once, so the list of painted pages is up to date on the next line.
        viewport->repaint();
        QCOMPARE(w->previewWidget()->paintedPages().toList(), QList<int>({ 1 }));
        viewport->repaint(); // shown again: from the cache
        QCOMPARE(w->previewWidget()->paintedPages().size(), 1);
        button(w.get(), "nextPageButton")->click();
        viewport->repaint();
        button(w.get(), "lastPageButton")->click();
        viewport->repaint();
        const int last = w->document().pageCount();
        // The jump to the end must not paint the pages in between.
        QCOMPARE(w->previewWidget()->paintedPages().toList(), QList<int>({ 1, 2, last }));
        // Both %1 marks are filled by the one arg() call, as the current page equals the page
        // count.
        QCOMPARE(w->findChild<QLabel*>("pageLabel")->text(), QStringLiteral("第 %1 页 / 共 %1 页").arg(last));
    }

    void previewsAreIndependent()
    {
        QPointer<TQorinPreview> a = TQorinPreview::open(report(100), messages);
        // Different lengths make a mix-up visible: the first window has 3 pages, this one has 1.
        QPointer<TQorinPreview> b = TQorinPreview::open(report(10), messages);
        QVERIFY(a != b);
        button(a, "lastPageButton")->click();
        QCOMPARE(a->state().page(), 3);
        QCOMPARE(b->state().page(), 1);
        QCOMPARE(b->state().pageCount(), 1);
        button(b, "closeButton")->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(b.isNull());
        QVERIFY(a->isVisible());
        QCOMPARE(a->state().page(), 3);
        // This window was never closed, so it has not deleted itself and the test has to do it.
        delete a;
    }

    void withoutPrinterSetUpAndPrintingReportAndStayOpen()
    {
        // The expected messages depend on a system without printers, so the test is skipped
        // elsewhere.
        if (!QPrinterInfo::availablePrinterNames().isEmpty())
            QSKIP("this system has printers");
        std::unique_ptr<TQorinPreview> w(new TQorinPreview(report(10), messages));
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        button(w.get(), "printerSetupButton")->click();
        button(w.get(), "printButton")->click();
        // One message from each of the two clicks, in the same words.
        QCOMPARE(messages.texts(), QStringList({ "系统中没有安装打印机。", "系统中没有安装打印机。" }));
        QCOMPARE(messages.entries.first().kind, Messages::Error);
        QVERIFY(w->isVisible());
    }

    void exportsPdf()
    {
        QTemporaryDir dir;
        // The window is not shown; the export works from the report alone.
        std::unique_ptr<TQorinPreview> w(new TQorinPreview(report(10), messages));
        QVERIFY(w->exportPdf(dir.filePath("r.pdf")));
        // The size rules out an empty file or one that was barely started.
        QVERIFY(QFileInfo(dir.filePath("r.pdf")).size() > 1000);
        QVERIFY(messages.entries.isEmpty());
        // The folder does not exist. The export must fail with a message and must not create the
        // folder.
        QVERIFY(!w->exportPdf(dir.filePath("missing/r.pdf")));
        QVERIFY(messages.last().startsWith("无法写入文件："));
        QVERIFY(!QFileInfo::exists(dir.filePath("missing")));
    }
};

QTEST_MAIN(TestPreview)
#include "test_preview.moc"
