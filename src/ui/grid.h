#pragma once
#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QStaticText>
#include <QStyledItemDelegate>
#include <QTableView>

#include "db/query.h"

// One visible column of a grid: the field shown, its least width in pixels, and how it is drawn.
struct GridColumn {
    QString field;
    int width = 80;
    enum Format { Auto, Text, Money, CheckBox } format = Auto;
};

// Read-only model over the rows a query holds (after its filter); resets whenever the query does.
class QueryModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit QueryModel(QObject* parent = nullptr);
    void setQuery(Query* q);
    Query* query() const { return m_query; }
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Columns drawn as check boxes: their cells give a check state (for screen readers too).
    void setCheckBoxColumns(const QList<int>& cols) { m_checkCols = cols; }
    // How a stored value is shown: doubles with two decimals, others as stored.
    static QString displayText(const QVariant& v);
    // An amount with two decimals; nothing for null, and never "-0.00".
    static QString moneyText(const QVariant& v);
    // The reset under way only puts the same rows in another order.
    bool isReordering() const { return m_reordering; }

private:
    QPointer<Query> m_query;
    QList<int> m_checkCols;
    QMetaObject::Connection m_reset, m_changed, m_reordered;
    bool m_reordering = false;
};

// The cell painting of every data grid: the selected row in red on green, two pixels in from the
// cell's sides and centred between top and bottom; amounts to the right; other cells ruled in
// orange along their bottom and right edges.
class GridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    // Room a cell's text needs beside it: 2 pixels on the left, the rule and a little air on the right.
    static constexpr int kTextPadding = 6;

    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* p, const QStyleOptionViewItem& opt, const QModelIndex& index) const override;
    void setCheckBoxColumns(const QList<int>& cols) { m_checkCols = cols; }
    void setMoneyColumns(const QList<int>& cols) { m_moneyCols = cols; }
    bool isCheckBoxColumn(int col) const { return m_checkCols.contains(col); }
    bool isMoneyColumn(int col) const { return m_moneyCols.contains(col); }
    // The text a cell shows for a stored value.
    QString cellText(int col, const QVariant& v) const;

private:
    static constexpr int kRememberedTexts = 8000;
    // The text laid out for drawing in the font (kept until the font changes or many are kept).
    const QStaticText* laidOut(const QString& text, const QFont& font) const;
    QList<int> m_checkCols;
    QList<int> m_moneyCols;
    mutable QHash<QString, QStaticText> m_laidOut;
    mutable QFont m_laidOutFont;
};

// The one grid of the program: read-only, whole rows, centred titles, column layout re-applied
// when its query comes back with other columns (widths re-fitted at every reset), current row kept
// in step with the query's. A click on a column's title sorts the rows held by that column
// (ascending, again: descending), with the indicator on the title; the sort is the query's, so
// it holds through searches and reopening, and prints and exports as shown.
class DataGrid : public QTableView {
    Q_OBJECT
public:
    // A column is widened to its title and to the texts of this many rows from the top, up to
    // kMaxFittedWidth; measuring every row would make filtering a long list slow.
    static constexpr int kMeasuredRows = 100;
    static constexpr int kMaxFittedWidth = 360;

    explicit DataGrid(QWidget* parent = nullptr);
    void setQuery(Query* q);
    Query* query() const { return m_model->query(); }
    // Listed columns are shown in this order, at least as wide as given and widened to fit their
    // title and content; every other column is hidden. The last column takes the room left.
    void setColumns(const QList<GridColumn>& cols);
    const QList<GridColumn>& columns() const { return m_columns; }
    void applyLayout();
    QStringList visibleFields() const;
    QueryModel* queryModel() const { return m_model; }
    GridDelegate* gridDelegate() const { return m_delegate; }
    // Widths the operator gave columns by dragging (or double-clicking) their titles' edges, by
    // field; they take the place of the fitted widths until the grid is given others. The last
    // column is never among them: it takes the room left.
    QHash<QString, int> keptWidths() const { return m_keptWidths; }
    void setKeptWidths(const QHash<QString, int>& widths);
    // The room the listed columns take at their fitted widths, before the last one stretches, with
    // room for the sort indicator beside whichever title is sorted.
    int fittedColumnsWidth() const;
    // Space on a row activates it as Enter does (pickers).
    void setSpaceActivatesRow(bool on) { m_spaceActivates = on; }

    // The column the rows are sorted by (empty: the statement's order) and its order.
    QString sortField() const;
    Qt::SortOrder sortOrder() const;
    // Sorts by the field (an empty field: back to the statement's order) by its column's kind:
    // listed amounts and check boxes as numbers, other columns as their cells are (numbers,
    // dates, else texts in the Chinese collation).
    void sortBy(const QString& field, Qt::SortOrder order);

signals:
    void rowActivated(int row); // double-click or Enter on a row
    void cellClicked(int row, const QString& field);
    // Space on a row of a grid with check-box cells: the current cell when it is one, else the
    // row's first check-box cell.
    void checkCellToggled(int row, const QString& field);
    // The operator sorted by a click on a column's title (not emitted by sortBy()).
    void operatorSorted(const QString& field, Qt::SortOrder order);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    static constexpr int kRememberedWidths = 20000;
    void syncCurrent();
    void showCurrentRow();
    void syncSortIndicator();
    int titleWidth(int logical) const;
    void titleClicked(int logical);
    int fittedWidth(int logical, int least) const;
    // The width a listed column is given: the operator's, else the one fitted to its content.
    int shownWidth(int logical, int least) const;
    void keepDraggedWidth(int logical, int size);
    int textWidth(const QFontMetricsF& fm, const QString& text) const;
    QueryModel* m_model;
    GridDelegate* m_delegate;
    QList<GridColumn> m_columns;
    QStringList m_laidOutFields; // the query's columns when the layout was last applied
    QList<std::pair<int, int>> m_shown; // logical column and least width of each listed column
    bool m_hasLayout = false;
    bool m_spaceActivates = false;
    bool m_headerDragged = false; // a mouse button is down on the titles
    int m_layingOut = 0;
    QHash<QString, int> m_keptWidths;
    mutable QHash<QString, int> m_textWidths;
};
