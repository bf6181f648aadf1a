#include "preview_pages.h"
#include "report_document.h"
#include <QCoreApplication>
#include <QEvent>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionGraphicsItem>
#include <QVBoxLayout>
#include <algorithm>

namespace {

const QColor PageAreaGreen(0, 128, 0);
constexpr double ShadowMm = 1.5; // the shadow under the right and bottom edges of the paper

} // namespace

// The page shown, in screen pixels at the real size (the view's transform zooms it). Painting is
// cached at the device's resolution, so scrolling repaints nothing.
class PreviewPages::PageItem : public QGraphicsItem {
public:
    PageItem(PreviewPages& owner, QSizeF paperMm)
        : m_owner(owner)
    {
        setPaper(paperMm);
        setCacheMode(QGraphicsItem::DeviceCoordinateCache);
    }
    void setPaper(QSizeF paperMm)
    {
        prepareGeometryChange();
        m_paperMm = paperMm;
    }
    QSizeF paperMm() const { return m_paperMm; }
    double pxPerMm() const { return m_owner.logicalDpiY() / 25.4; }
    QRectF boundingRect() const override
    {
        return QRectF(QPointF(0, 0), (m_paperMm + QSizeF(ShadowMm, ShadowMm)) * pxPerMm());
    }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override
    {
        const double px = pxPerMm();
        const QRectF paper(QPointF(0, 0), m_paperMm * px);
        painter->fillRect(paper.translated(ShadowMm * px, ShadowMm * px), QColor(0, 0, 0, 110));
        painter->fillRect(paper, Qt::white);
        painter->setRenderHint(QPainter::TextAntialiasing);
        painter->save();
        painter->setClipRect(paper);
        m_owner.m_doc->paintPage(*painter, m_owner.m_page - 1, px);
        painter->restore();
        m_owner.m_painted.append(m_owner.m_page);
    }

private:
    PreviewPages& m_owner;
    QSizeF m_paperMm;
};

PreviewPages::PreviewPages(std::shared_ptr<const ReportDocument> document, QSizeF paperMm, QWidget* parent)
    : QWidget(parent)
    , m_doc(std::move(document))
    , m_view(new QGraphicsView(this))
    , m_scene(new QGraphicsScene(this))
    , m_item(new PageItem(*this, paperMm))
{
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(m_view);
    m_view->setObjectName(QStringLiteral("previewPageView"));
    m_view->setScene(m_scene);
    m_view->setBackgroundBrush(PageAreaGreen);
    m_scene->setBackgroundBrush(PageAreaGreen);
    m_view->setAlignment(Qt::AlignCenter);
    m_view->setRenderHints(
        QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    m_view->setDragMode(QGraphicsView::ScrollHandDrag);
    m_scene->addItem(m_item);
    showPage();
}

PreviewPages::~PreviewPages()
{
    delete m_view; // the view paints the scene; both go before the item's owner
}

int PreviewPages::pageCount() const
{
    return std::max(1, m_doc->pageCount());
}

void PreviewPages::setCurrentPage(int page)
{
    m_page = std::clamp(page, 1, pageCount());
    m_item->update();
    showPage();
}

void PreviewPages::setZoomFactor(double zoom)
{
    m_zoom = zoom;
    m_view->setTransform(QTransform::fromScale(zoom, zoom));
    showPage();
}

void PreviewPages::setPaperSize(QSizeF paperMm)
{
    m_item->setPaper(paperMm);
    m_item->update();
    showPage();
}

QSizeF PreviewPages::pageExtentMm() const
{
    return m_item->paperMm() + QSizeF(ShadowMm, ShadowMm);
}

void PreviewPages::showPage()
{
    m_view->setSceneRect(m_item->boundingRect());
    // The scroll bars follow the new size at once (not at the next pass of the event loop), so a
    // fit made right after sees which of them are shown.
    QEvent layout(QEvent::LayoutRequest);
    QCoreApplication::sendEvent(m_view, &layout);
    m_view->horizontalScrollBar()->setValue(m_view->horizontalScrollBar()->minimum());
    m_view->verticalScrollBar()->setValue(m_view->verticalScrollBar()->minimum());
}
