#pragma once
#include "report_layout.h"
#include <QLineF>
#include <QPageLayout>
#include <QRectF>
#include <array>
#include <memory>

class QPagedPaintDevice;
class QPainter;

// A report layout filled with its rows and broken into pages. Pages are laid out in millimetres
// from the top-left corner of the paper, so the same pages go to a printer, a PDF file or the
// preview, and tests can read them as text.
class ReportDocument {
public:
    enum class Style { Title, Text, Heading, Cell, Summary };
    static constexpr int StyleCount = 5;
    struct Item {
        QRectF rectMm;
        QString text; // the whole text of the cell
        Qt::Alignment alignment;
        Style style;
        int line; // band line on the page, from 0
        QStringList lines = {}; // the text broken to the width of its box, when it takes more than one line
    };
    struct Page {
        QVector<Item> items; // in the order they are drawn
        QVector<QLineF> rulesMm; // the table's grid
    };

    ReportDocument(ReportLayout layout, ReportTable table);
    // Takes the visible rows of an open query (the fields the layout's columns name).
    ReportDocument(ReportLayout layout, const Query& query);

    const ReportLayout& layout() const { return m_layout; }
    int rowCount() const { return int(m_table.rows.size()); }
    int pageCount() const { return int(m_spans.size()); }
    double total(int column) const { return m_totals.value(column); }
    QString countText() const;
    // "第 2 页 / 共 3 页", at the foot of the page.
    QString pageFooter(int index) const;
    // The width of a text in the font of a style, as the pages are laid out with it.
    double textWidthMm(Style style, const QString& text) const;

    Page page(int index) const;
    // The strings drawn on a page, in order (empty cells left out).
    QStringList pageTexts(int index) const;
    // The page as lines of text, one per band line, cells joined with " | " (the lines of a wrapped
    // cell joined with "⏎").
    QStringList pageLines(int index) const;
    // Every page's lines under a "-- page n --" heading.
    QString textDump() const;

    // A4 portrait with the layout's margins.
    QPageLayout pageLayout() const;
    // Paints the pages; on a printer the chosen page range and copies unless allPages (the
    // preview shows the whole report). False when the device cannot be painted on.
    bool print(QPagedPaintDevice& device, bool allPages = false) const;
    void paintPage(QPainter& painter, int index, double pxPerMm) const;
    // Writes a PDF with its fonts embedded. The file appears only when complete.
    bool writePdf(const QString& path, QString* error = nullptr) const;

private:
    class Measure;
    const Measure& measure(Style style) const;
    struct Span {
        int firstRow;
        int rows;
        bool title;
        bool summary;
    };
    // A summary cell: its text and the columns its box covers.
    struct SummaryCell {
        int first;
        int last;
        QString text;
        Qt::Alignment alignment;
    };
    void paginate();
    double titleBandHeight() const;
    double summaryBandHeight() const;
    double footerTop() const;
    QString totalText(int column) const;
    QString cellText(int row, int column) const;
    double cellRoom(int first, int last) const;
    // The text broken into lines that fit the room, at most maxLines of them.
    QStringList wrapped(Style style, const QString& text, double roomMm) const;
    double bandHeight(Style style, double oneLineMm, int lines) const;
    double rowHeight(int row) const;
    QVector<SummaryCell> summaryCells() const;
    int m_maxLines = 1; // the most lines a band may take: a band never outgrows a page
    double m_headerHeight = 0;
    double m_summaryRowHeight = 0;
    QVector<double> m_rowHeights;

    ReportLayout m_layout;
    ReportTable m_table;
    QVector<int> m_fieldIndex; // per column, into m_table.fields
    QVector<double> m_totals; // per column
    QVector<Span> m_spans;
    // Text measures per style, made when first needed (they need the fonts of a running application).
    std::shared_ptr<std::array<std::shared_ptr<Measure>, StyleCount>> m_measures;
};
