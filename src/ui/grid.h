#pragma once
#include <QAbstractTableModel>
#include <QList>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableView>

#include "db/query.h"

// One visible column of a grid: the field shown, its width in pixels, and how it is drawn.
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
    // How a stored value is shown: doubles with two decimals, others as stored.
    static QString displayText(const QVariant& v);

private:
    QPointer<Query> m_query;
    QMetaObject::Connection m_reset, m_changed;
};

// The cell painting of every data grid: the selected row in red on green, two pixels in from the
// cell's corner; other cells ruled in orange along their bottom and right edges.
class GridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* p, const QStyleOptionViewItem& opt, const QModelIndex& index) const override;
    void setCheckBoxColumns(const QList<int>& cols) { m_checkCols = cols; }
    void setMoneyColumns(const QList<int>& cols) { m_moneyCols = cols; }

private:
    QList<int> m_checkCols;
    QList<int> m_moneyCols;
};

// The one grid of the program: read-only, whole rows, centred titles, column layout re-applied
// each time its query is reopened, current row kept in step with the query's.
class DataGrid : public QTableView {
    Q_OBJECT
public:
    explicit DataGrid(QWidget* parent = nullptr);
    void setQuery(Query* q);
    Query* query() const { return m_model->query(); }
    // Listed columns are shown in this order with these widths; every other column is hidden.
    void setColumns(const QList<GridColumn>& cols);
    const QList<GridColumn>& columns() const { return m_columns; }
    void applyLayout();
    QStringList visibleFields() const;
    QueryModel* queryModel() const { return m_model; }

signals:
    void rowActivated(int row); // double-click or Enter on a row
    void cellClicked(int row, const QString& field);

private:
    void syncCurrent();
    QueryModel* m_model;
    GridDelegate* m_delegate;
    QList<GridColumn> m_columns;
    bool m_hasLayout = false;
};
