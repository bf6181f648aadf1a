/*
 * Previews a laid-out report in its own window and prints it or saves it as PDF. The toolbar
 * changes m_state, which holds page and zoom and reports whether a request changed anything; only
 * then are the pages, the slider and the page label brought into line. The document is shared and
 * const, so zooming, paging and printer set-up never alter it. The printer starts with the
 * document's page layout, and printing and set-up both pass through printerAvailable() first.
 */
#include "TQorinPreview.h"
#include "preview_pages.h"
#include "save_dialog.h"
#include "ui/messages.h"
#include "ui/modal.h"
#include "ui/tool_bar.h"
#include "ui/window_geometry.h"
#include <QEvent>
#include <QGraphicsView>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScrollBar>
#include <QSlider>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>

namespace {

// Chooses the drawing in picture(); the values carry no other meaning, and addButton() passes them
// on as int.
enum Picture { FitPage, FitWidth, ActualSize, First, Previous, Next, Last, Setup, Print, Pdf, Close };

constexpr double FitMarginPx = 2; // room around a fitted page

// Toolbar pictures, drawn here so that they need no files.
QIcon picture(int kind)
{
    // The same 24 by 24 pixels as the toolbar's icon size; all coordinates below are in this
    // square.
    QPixmap pm(24, 24);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink(40, 40, 40), accent(0, 110, 190);
    // Leaves its own pen and a white brush set, so each case sets its pen again before drawing on
    // the sheet.
    auto sheet = [&](const QRectF& r) {
        p.setPen(QPen(ink, 1.2));
        p.setBrush(Qt::white);
        p.drawRect(r);
    };
    // The tip lies 8 pixels from x: for First, x 17 and dir -1 put it at 9, just right of the bar
    // that ends at 8.5.
    auto triangle = [&](double x, double dir) { // dir 1 points right, -1 left
        QPainterPath path;
        path.moveTo(x, 6);
        path.lineTo(x + 8 * dir, 12);
        path.lineTo(x, 18);
        path.closeSubpath();
        p.fillPath(path, accent);
    };
    auto arrowPen = QPen(accent, 1.8, Qt::SolidLine, Qt::RoundCap);
    switch (kind) {
    case FitPage:
        sheet(QRectF(6.5, 2.5, 11, 19));
        p.setPen(arrowPen);
        p.drawLine(QPointF(12, 5), QPointF(12, 19));
        p.drawLine(QPointF(9.5, 7.5), QPointF(12, 5));
        p.drawLine(QPointF(14.5, 7.5), QPointF(12, 5));
        p.drawLine(QPointF(9.5, 16.5), QPointF(12, 19));
        p.drawLine(QPointF(14.5, 16.5), QPointF(12, 19));
        break;
    case FitWidth:
        sheet(QRectF(2.5, 5.5, 19, 13));
        p.setPen(arrowPen);
        p.drawLine(QPointF(5, 12), QPointF(19, 12));
        p.drawLine(QPointF(7.5, 9.5), QPointF(5, 12));
        p.drawLine(QPointF(7.5, 14.5), QPointF(5, 12));
        p.drawLine(QPointF(16.5, 9.5), QPointF(19, 12));
        p.drawLine(QPointF(16.5, 14.5), QPointF(19, 12));
        break;
    case ActualSize: {
        sheet(QRectF(4.5, 2.5, 15, 19));
        QFont f = p.font();
        f.setPixelSize(9);
        f.setBold(true);
        p.setFont(f);
        p.setPen(accent);
        p.drawText(QRectF(4, 2, 16, 20), Qt::AlignCenter, QStringLiteral("1:1"));
        break;
    }
    case First:
        p.fillRect(QRectF(6, 6, 2.5, 12), accent);
        triangle(17, -1);
        break;
    case Previous:
        triangle(16, -1);
        break;
    case Next:
        triangle(8, 1);
        break;
    case Last:
        triangle(7, 1);
        p.fillRect(QRectF(15.5, 6, 2.5, 12), accent);
        break;
    case Setup:
    case Print:
        p.setPen(QPen(ink, 1.2));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(7.5, 2.5, 9, 7)); // paper in
        p.setBrush(QColor(200, 200, 200));
        p.drawRoundedRect(QRectF(2.5, 9.5, 19, 8), 1.5, 1.5);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(7.5, 14.5, 9, 7)); // paper out
        // Setup is the printer picture with a round badge laid over its corner.
        if (kind == Setup) {
            p.setPen(Qt::NoPen);
            p.setBrush(accent);
            p.drawEllipse(QPointF(18, 18), 4.5, 4.5);
            p.setBrush(Qt::white);
            p.drawEllipse(QPointF(18, 18), 1.8, 1.8);
        }
        break;
    case Pdf: {
        sheet(QRectF(4.5, 2.5, 15, 19));
        p.fillRect(QRectF(2, 11, 20, 8), QColor(200, 30, 30));
        QFont f = p.font();
        f.setPixelSize(7);
        f.setBold(true);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(QRectF(2, 11, 20, 8), Qt::AlignCenter, QStringLiteral("PDF"));
        break;
    }
    case Close:
        p.setPen(QPen(QColor(190, 30, 30), 2.4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(6, 6), QPointF(18, 18));
        p.drawLine(QPointF(18, 6), QPointF(6, 18));
        break;
    }
    return QIcon(pm);
}

// The message shown when the system has no printer to set up or print on.
QString noPrinterText()
{
    return QStringLiteral("系统中没有安装打印机。");
}

} // namespace

// The page count is taken from m_doc, since the document parameter has been moved from by then.
// This relies on m_doc being declared before m_state in the class.
TQorinPreview::TQorinPreview(
    std::shared_ptr<const ReportDocument> document, Messages& messages, QWidget* parent)
    : QMainWindow(parent, Qt::Window)
    , m_doc(std::move(document))
    , m_messages(messages)
    , m_runner(nullptr)
    , m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution))
    , m_state(m_doc->pageCount())
{
    setObjectName(QStringLiteral("TQorinPreview"));
    // The window must therefore be created with new, as open() does.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("打印预览"));
    m_printer->setPageLayout(m_doc->pageLayout());
    m_printer->setDocName(m_doc->layout().title);

    auto* bar = new QToolBar(this);
    // addButton() finds the bar by this name, so it has to be set before the first button is
    // added.
    bar->setObjectName(QStringLiteral("previewToolBar"));
    bar->setMovable(false);
    bar->setIconSize(QSize(24, 24));
    addToolBar(Qt::TopToolBarArea, bar);

    connect(addButton(QStringLiteral("fitPageButton"), QStringLiteral("按页面高度显示"), FitPage),
        &QToolButton::clicked, this, &TQorinPreview::fitPage);
    connect(addButton(QStringLiteral("fitWidthButton"), QStringLiteral("按页面宽度显示"), FitWidth),
        &QToolButton::clicked, this, &TQorinPreview::fitWidth);
    connect(addButton(QStringLiteral("actualSizeButton"), QStringLiteral("按实际大小显示"), ActualSize),
        &QToolButton::clicked, this, [this] { setZoom(100); });

    m_slider = new QSlider(Qt::Horizontal, bar);
    m_slider->setObjectName(QStringLiteral("zoomSlider"));
    m_slider->setToolTip(QStringLiteral("任意比例调节"));
    m_slider->setRange(PreviewState::SliderMinimum, PreviewState::SliderMaximum);
    // Range and start value are set before the signal is connected; otherwise sliderMoved() could
    // run while m_preview is still null.
    m_slider->setValue(PreviewState::SliderStart);
    m_slider->setFixedWidth(160);
    bar->addWidget(m_slider);
    connect(m_slider, &QSlider::valueChanged, this, &TQorinPreview::sliderMoved);
    bar->addSeparator();

    // Each of the four page moves returns false when there is nothing to change, and the view is
    // then left alone. The move is captured by value because the click comes long after this call
    // has returned.
    auto pageButton = [&](const QString& name, const QString& hint, int pic, bool (PreviewState::*move)()) {
        connect(addButton(name, hint, pic), &QToolButton::clicked, this, [this, move] {
            if ((m_state.*move)())
                showCurrentPage();
        });
    };
    pageButton(QStringLiteral("firstPageButton"), QStringLiteral("第一页"), First, &PreviewState::firstPage);
    pageButton(QStringLiteral("previousPageButton"), QStringLiteral("前一页"), Previous,
        &PreviewState::previousPage);
    pageButton(QStringLiteral("nextPageButton"), QStringLiteral("后一页"), Next, &PreviewState::nextPage);
    pageButton(QStringLiteral("lastPageButton"), QStringLiteral("最后一页"), Last, &PreviewState::lastPage);
    bar->addSeparator();

    connect(addButton(QStringLiteral("printerSetupButton"), QStringLiteral("打印机和页面设置"), Setup),
        &QToolButton::clicked, this, &TQorinPreview::printerSetup);
    connect(addButton(QStringLiteral("printButton"), QStringLiteral("打印"), Print), &QToolButton::clicked,
        this, &TQorinPreview::printReport);
    QToolButton* pdf = addButton(QStringLiteral("exportPdfButton"), QStringLiteral("导出PDF"), Pdf);
    pdf->setText(QStringLiteral("导出PDF"));
    // The only button that shows its caption beside the picture.
    pdf->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    connect(pdf, &QToolButton::clicked, this, &TQorinPreview::askExportPdf);
    bar->addSeparator();

    connect(addButton(QStringLiteral("closeButton"), QStringLiteral("关闭"), Close), &QToolButton::clicked,
        this, &QWidget::close);

    // The paper size comes from the printer, which by now has the document's page layout;
    // fullRect() includes the margins.
    m_preview
        = new PreviewPages(m_doc, m_printer->pageLayout().fullRect(QPageLayout::Millimeter).size(), this);
    m_preview->setObjectName(QStringLiteral("previewPages"));
    // The state holds percent, the widget takes a factor: 100 becomes 1.0.
    m_preview->setZoomFactor(m_state.zoom() / 100.0);
    m_preview->view()->installEventFilter(this);
    setCentralWidget(m_preview);
    m_pageLabel = new QLabel(this);
    m_pageLabel->setObjectName(QStringLiteral("pageLabel"));
    statusBar()->addWidget(m_pageLabel);
    // Needs both m_preview and m_pageLabel, so it comes after they are made.
    showCurrentPage();
    // Ctrl+P prints, Esc closes, as in the list it previews.
    giveUsualKeys(*this);
}

// Defined here, where QPrinter is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete it.
TQorinPreview::~TQorinPreview() = default;

TQorinPreview* TQorinPreview::open(
    const ReportLayout& layout, const Query& source, Messages& messages, QWidget* parent)
{
    return open(std::make_shared<const ReportDocument>(layout, source), messages, parent);
}

TQorinPreview* TQorinPreview::open(
    std::shared_ptr<const ReportDocument> document, Messages& messages, QWidget* parent)
{
    // The window deletes itself on closing, so the returned pointer must not be used after that.
    auto* w = new TQorinPreview(std::move(document), messages, parent);
    showFillingScreen(w);
    return w;
}

// The bar owns the button. The hint also becomes its text, which stays hidden unless the button's
// style shows it.
QToolButton* TQorinPreview::addButton(const QString& name, const QString& hint, int pic)
{
    auto* bar = findChild<QToolBar*>(QStringLiteral("previewToolBar"));
    auto* b = new QToolButton(bar);
    b->setObjectName(name);
    b->setToolTip(hint);
    b->setText(hint);
    b->setIcon(picture(pic));
    b->setAutoRaise(true);
    bar->addWidget(b);
    return b;
}

void TQorinPreview::setZoom(double percent)
{
    // A refused or unchanged zoom leaves view and slider as they are.
    if (!m_state.setZoom(percent))
        return;
    m_preview->setZoomFactor(m_state.zoom() / 100.0);
    {
        // Without the block, setValue() would call sliderMoved(), which would turn the slider's
        // whole-number position back into a zoom and could replace the exact one just set.
        const QSignalBlocker block(m_slider);
        m_slider->setValue(PreviewState::sliderPosition(m_state.zoom()));
    }
    showCurrentPage();
}

// The slider already stands where it was moved to, so unlike setZoom() this does not write a
// position back.
void TQorinPreview::sliderMoved(int position)
{
    // Zooms under the minimum (position 0) leave the zoom as it was.
    if (!m_state.setSliderPosition(position))
        return;
    m_preview->setZoomFactor(m_state.zoom() / 100.0);
    showCurrentPage();
}

// The filter sees the resize before the view has handled it, so the page is shown through a queued
// call, once the new size is in effect.
bool TQorinPreview::eventFilter(QObject* watched, QEvent* event)
{
    // A new size of the page area (the window being maximised, for one) shows the current page
    // from its top-left corner again.
    if (event->type() == QEvent::Resize)
        QMetaObject::invokeMethod(this, &TQorinPreview::showCurrentPage, Qt::QueuedConnection);
    // The event is only watched; the view still gets it.
    return QMainWindow::eventFilter(watched, event);
}

// The room for a fitted page, in pixels. A visible scroll bar already lies outside the viewport; a
// hidden one is taken off here: 1000 pixels with a 17 pixel bar leave 983.
static QSizeF fitArea(QGraphicsView* view)
{
    QSizeF area = view->viewport()->size();
    // Fitting makes the pages taller than the area, and the scroll bar takes its share.
    if (!view->verticalScrollBar()->isVisible())
        area.rwidth() -= view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view);
    return area;
}

// The page is measured in millimetres and the area in pixels; the screen's dpi joins them. At 96
// dpi, 297 mm are about 1123 pixels at 100 %. The result goes through setZoom(), so the slider
// follows.
void TQorinPreview::fitPage()
{
    setZoom(PreviewState::fitPageZoom(
        m_preview->pageExtentMm(), fitArea(m_preview->view()), m_preview->logicalDpiY(), FitMarginPx));
}

void TQorinPreview::fitWidth()
{
    setZoom(PreviewState::fitWidthZoom(
        m_preview->pageExtentMm(), fitArea(m_preview->view()), m_preview->logicalDpiY(), FitMarginPx));
}

void TQorinPreview::showPageNumber()
{
    m_pageLabel->setText(QStringLiteral("第 %1 页 / 共 %2 页").arg(m_state.page()).arg(m_state.pageCount()));
}

void TQorinPreview::showCurrentPage()
{
    // One page at a time, from its top-left corner: the page changes only through the toolbar.
    showPageNumber();
    // The label and the pages take the same number from the state, so they cannot disagree.
    m_preview->setCurrentPage(m_state.page());
}

// Tells the user itself when there is no printer, so callers just return on false.
bool TQorinPreview::printerAvailable()
{
    const QStringList names = QPrinterInfo::availablePrinterNames();
    if (names.isEmpty()) {
        m_messages.error(noPrinterText(), this);
        return false;
    }
    // A printer already chosen in the set-up is kept. Only a QPrinter without a name, or one set
    // to write a file, is pointed at the default printer, or at the first in the list when there
    // is no default.
    if (m_printer->outputFormat() != QPrinter::NativeFormat || m_printer->printerName().isEmpty()) {
        m_printer->setOutputFormat(QPrinter::NativeFormat);
        const QString def = QPrinterInfo::defaultPrinterName();
        m_printer->setPrinterName(def.isEmpty() ? names.first() : def);
        // Changing format or printer can bring in that printer's own page settings, so the
        // document's layout is applied again.
        m_printer->setPageLayout(m_doc->pageLayout());
    }
    return true;
}

void TQorinPreview::printerSetup()
{
    if (!printerAvailable())
        return;
    QPrintDialog dialog(m_printer.get(), this);
    // Limits the page range the dialog accepts to the pages of the document.
    dialog.setMinMax(1, m_doc->pageCount());
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    // Made on first use and shared by all preview windows; a runner given through setModalRunner()
    // goes before it.
    static ModalRunner execRunner;
    ModalRunner& runner = m_runner ? *m_runner : execRunner;
    // Accepting prints nothing: the dialog has changed m_printer, and the preview takes over its
    // paper size. The document is not laid out again. Cancelling leaves the shown paper as it was.
    if (runner.run(dialog) == QDialog::Accepted)
        m_preview->setPaperSize(m_printer->pageLayout().fullRect(QPageLayout::Millimeter).size());
}

void TQorinPreview::printReport()
{
    if (!printerAvailable())
        return;
    // Prints with whatever the set-up left in m_printer.
    if (!m_doc->print(*m_printer))
        m_messages.error(QStringLiteral("打印失败：") + m_printer->printerName(), this);
}

// Needs no installed printer, so printerAvailable() is not asked. The text of a failure comes from
// writePdf().
bool TQorinPreview::exportPdf(const QString& path)
{
    QString error;
    if (m_doc->writePdf(path, &error))
        return true;
    m_messages.error(error, this);
    return false;
}

void TQorinPreview::askExportPdf()
{
    // The title is offered as the file name, with a general word in its place when the report has
    // none.
    const QString title = m_doc->layout().title.isEmpty() ? QStringLiteral("报表") : m_doc->layout().title;
    const QString path = savedialog::askSavePath(
        this, QStringLiteral("导出PDF"), title, { { QStringLiteral("PDF 文件"), QStringLiteral("pdf") } });
    // An empty path means no file was chosen, so nothing is written or reported.
    if (path.isEmpty())
        return;
    // The result can be ignored, as exportPdf() has already shown any error.
    exportPdf(path);
}
