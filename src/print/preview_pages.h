#pragma once
#include <QSizeF>
#include <QVector>
#include <QWidget>
#include <memory>

class QGraphicsScene;
class QGraphicsView;
class ReportDocument;

// The page area of the preview: one page of the report at a time on a green ground, at a zoom.
// A page is painted only when it is shown (and again at a new zoom), so a long report shows its
// first page as fast as a short one.
class PreviewPages : public QWidget {
    Q_OBJECT
public:
    PreviewPages(std::shared_ptr<const ReportDocument> document, QSizeF paperMm, QWidget* parent = nullptr);
    ~PreviewPages() override;

    int pageCount() const;
    int currentPage() const { return m_page; } // from 1
    // Shows the page from its top-left corner.
    void setCurrentPage(int page);
    double zoomFactor() const { return m_zoom; } // 1.0 is the paper's real size on the screen
    void setZoomFactor(double zoom);
    // Another paper (after a printer set-up): the page is shown anew.
    void setPaperSize(QSizeF paperMm);
    // The room a page takes on the ground, in millimetres: the paper and its shadow.
    QSizeF pageExtentMm() const;
    QGraphicsView* view() const { return m_view; }
    // The pages painted so far, in the order they were painted (from 1).
    const QVector<int>& paintedPages() const { return m_painted; }

private:
    class PageItem;
    friend class PageItem;
    void showPage();

    std::shared_ptr<const ReportDocument> m_doc;
    QGraphicsView* m_view;
    QGraphicsScene* m_scene;
    PageItem* m_item;
    int m_page = 1;
    double m_zoom = 1.0;
    QVector<int> m_painted;
};
