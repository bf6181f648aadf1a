/*
 * Holds a page number between 1 and the page count and a zoom no lower than a floor. The setters
 * for page and zoom return true only when the value really changed.
 */
#include "preview_state.h"
#include <QtGlobal>
#include <algorithm>
#include <cmath>

PreviewState::PreviewState(int pageCount)
    : m_count(std::max(1, pageCount))
{
}

bool PreviewState::setPage(int page)
{
    if (page < 1 || page > m_count || page == m_page)
        return false;
    m_page = page;
    return true;
}

void PreviewState::setPageCount(int count)
{
    m_count = std::max(1, count);
    m_page = std::clamp(m_page, 1, m_count);
}

bool PreviewState::setZoom(double percent)
{
    // Written as a negated test so that NaN is refused too; slider position 0 asks for 0 percent
    // and is ignored.
    if (!(percent >= MinimumZoom) || qFuzzyCompare(percent, m_zoom))
        return false;
    m_zoom = percent;
    return true;
}

int PreviewState::sliderPosition(double percent)
{
    // 66 percent gives 33; 400 percent gives 200, held at 100.
    return std::clamp(int(std::lround(percent / 2.0)), SliderMinimum, SliderMaximum);
}

static QSizeF pagePixels(QSizeF pageMm, double dpi)
{
    return pageMm / 25.4 * dpi;
}

double PreviewState::fitPageZoom(QSizeF pageMm, QSizeF areaPx, double dpi, double marginPx)
{
    const QSizeF page = pagePixels(pageMm, dpi);
    if (page.isEmpty())
        return MinimumZoom;
    const double w = (areaPx.width() - 2 * marginPx) / page.width();
    const double h = (areaPx.height() - 2 * marginPx) / page.height();
    // The tighter direction decides; an area smaller than its margins gives a negative ratio,
    // raised to the floor.
    return std::max(MinimumZoom, 100.0 * std::min(w, h));
}

double PreviewState::fitWidthZoom(QSizeF pageMm, QSizeF areaPx, double dpi, double marginPx)
{
    const QSizeF page = pagePixels(pageMm, dpi);
    if (page.isEmpty())
        return MinimumZoom;
    return std::max(MinimumZoom, 100.0 * (areaPx.width() - 2 * marginPx) / page.width());
}
