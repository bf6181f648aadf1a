#pragma once
#include <QSizeF>

// Current page and zoom of a preview, and the arithmetic behind its toolbar, apart from the widgets.
// Pages count from 1; zooms are percent of the page's real size on the screen.
class PreviewState {
public:
    static constexpr int SliderMinimum = 0;
    static constexpr int SliderMaximum = 100;
    static constexpr int SliderStart = 33;
    static constexpr double MinimumZoom = 2.0; // smaller zooms are ignored

    explicit PreviewState(int pageCount = 1);

    int page() const { return m_page; }
    int pageCount() const { return m_count; }
    double zoom() const { return m_zoom; }

    // Each returns true when the page changed; moving beyond the first or last page does nothing.
    bool firstPage() { return setPage(1); }
    bool previousPage() { return setPage(m_page - 1); }
    bool nextPage() { return setPage(m_page + 1); }
    bool lastPage() { return setPage(m_count); }
    bool setPage(int page);
    void setPageCount(int count); // keeps the page within the new bounds

    // Zoom = 2 × slider position. Returns true when the zoom changed.
    bool setSliderPosition(int position) { return setZoom(2.0 * position); }
    bool setZoom(double percent);
    // Where the slider stands for a zoom (within its range).
    static int sliderPosition(double percent);

    // The zoom at which a page of the given size in millimetres, shown on a screen of the given
    // dots per inch, fits the area (pixels) with a margin on each side: the whole page, or its width.
    static double fitPageZoom(QSizeF pageMm, QSizeF areaPx, double dpi, double marginPx);
    static double fitWidthZoom(QSizeF pageMm, QSizeF areaPx, double dpi, double marginPx);

private:
    int m_count;
    int m_page = 1;
    double m_zoom = 2.0 * SliderStart;
};
