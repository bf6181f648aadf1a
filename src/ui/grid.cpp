#include "grid.h"
#include "db/query.h"
#include "db/values.h"
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QPainter>
#include <QScopeGuard>
#include <QTimer>
#include <QtMath>

QueryModel::QueryModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

void QueryModel::setQuery(Query* q)
{
    beginResetModel();
    disconnect(m_reset);
    disconnect(m_changed);
    disconnect(m_reordered);
    m_query = q;
    if (q) {
        m_reset = connect(q, &Query::reset, this, [this] {
            beginResetModel();
            endResetModel();
        });
        m_changed = connect(q, &Query::rowChanged, this,
            [this](int r) { emit dataChanged(index(r, 0), index(r, columnCount() - 1)); });
        m_reordered = connect(q, &Query::reordered, this, [this] {
            m_reordering = true;
            beginResetModel();
            endResetModel();
            m_reordering = false;
        });
    }
    endResetModel();
}

int QueryModel::rowCount(const QModelIndex& parent) const
{
    return (parent.isValid() || !m_query) ? 0 : m_query->recordCount();
}

int QueryModel::columnCount(const QModelIndex& parent) const
{
    return (parent.isValid() || !m_query) ? 0 : m_query->columnCount();
}

QString QueryModel::displayText(const QVariant& v)
{
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::Double)
        return moneyText(v);
    return v.toString();
}

QString QueryModel::moneyText(const QVariant& v)
{
    if (v.isNull())
        return {};
    // The one formatting of amounts, from the stored value read to the fen (no "-0.00").
    return values::moneyOf(v).text();
}

QVariant QueryModel::data(const QModelIndex& index, int role) const
{
    if (!m_query || !index.isValid())
        return {};
    if (role == Qt::DisplayRole)
        return displayText(m_query->value(index.row(), index.column()));
    if (role == Qt::EditRole || role == Qt::UserRole)
        return m_query->value(index.row(), index.column());
    if (role == Qt::CheckStateRole && m_checkCols.contains(index.column()))
        return m_query->value(index.row(), index.column()).toLongLong() != 0 ? Qt::Checked : Qt::Unchecked;
    return {};
}

Qt::ItemFlags QueryModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.isValid() && m_checkCols.contains(index.column()))
        f |= Qt::ItemIsUserCheckable;
    return f;
}

QVariant QueryModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (o == Qt::Horizontal && m_query && section < m_query->columnCount()) {
        if (role == Qt::DisplayRole)
            return m_query->fieldNames().at(section);
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignCenter);
    }
    return QAbstractTableModel::headerData(section, o, role);
}

void GridDelegate::paint(QPainter* p, const QStyleOptionViewItem& opt, const QModelIndex& index) const
{
    p->save();
    const QRect r = opt.rect;
    const bool selected = opt.state & QStyle::State_Selected;
    if (selected) {
        p->fillRect(r, QColor(50, 255, 50));
        p->setPen(QColor(255, 50, 50));
    } else {
        p->fillRect(r, opt.palette.base());
        p->setPen(opt.palette.color(QPalette::Text));
    }
    if (m_checkCols.contains(index.column())) {
        QStyleOptionButton box;
        box.rect = r.adjusted(1, 1, -1, -1);
        const bool on = index.data(Qt::UserRole).toLongLong() != 0;
        box.state = QStyle::State_Enabled | (on ? QStyle::State_On : QStyle::State_Off);
        const QWidget* w = opt.widget;
        QStyle* style = w ? w->style() : nullptr;
        if (style) {
            QRect ind = style->subElementRect(QStyle::SE_CheckBoxIndicator, &box, w);
            ind.moveCenter(r.center());
            box.rect = ind;
            style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, p, w);
        }
    } else {
        const QVariant v = index.data(Qt::UserRole);
        const QString text = cellText(index.column(), v);
        const bool amount = m_moneyCols.contains(index.column()) || v.typeId() == QMetaType::Double;
        p->setFont(opt.font);
        const QRect tr = r.adjusted(2, 0, 2 - kTextPadding, 0);
        const QStaticText* shown = laidOut(text, opt.font);
        if (shown->size().width() > tr.width())
            shown = laidOut(opt.fontMetrics.elidedText(text, Qt::ElideRight, tr.width()), opt.font);
        const QSizeF size = shown->size();
        const qreal x = amount ? tr.left() + tr.width() - size.width() : tr.left();
        p->drawStaticText(QPointF(x, tr.top() + (tr.height() - size.height()) / 2), *shown);
    }
    if (!selected) {
        p->setPen(QColor(255, 150, 50));
        p->drawLine(r.bottomLeft(), r.bottomRight());
        p->drawLine(r.topRight(), r.bottomRight());
    }
    p->restore();
}

const QStaticText* GridDelegate::laidOut(const QString& text, const QFont& font) const
{
    // A list repaints mostly the texts it showed before: each is laid out once for the font.
    if (font != m_laidOutFont || m_laidOut.size() >= kRememberedTexts) {
        m_laidOut.clear();
        m_laidOutFont = font;
    }
    auto it = m_laidOut.find(text);
    if (it == m_laidOut.end()) {
        QStaticText t(text);
        t.setTextFormat(Qt::PlainText);
        t.setPerformanceHint(QStaticText::AggressiveCaching);
        t.prepare(QTransform(), font);
        it = m_laidOut.insert(text, t);
    }
    return &*it;
}

QString GridDelegate::cellText(int col, const QVariant& v) const
{
    return m_moneyCols.contains(col) ? QueryModel::moneyText(v) : QueryModel::displayText(v);
}

DataGrid::DataGrid(QWidget* parent)
    : QTableView(parent)
    , m_model(new QueryModel(this))
    , m_delegate(new GridDelegate(this))
{
    setModel(m_model);
    setItemDelegate(m_delegate);
    // Column widths are given in pixels for a 12-pixel font; keep grids at that size.
    QFont f = font();
    f.setPixelSize(12);
    setFont(f);
    horizontalHeader()->setFont(f);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setShowGrid(false);
    setWordWrap(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setVisible(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(true);
    // Only a drag of the header's edges is the operator's width: the layout's own widths and the
    // stretch of the last column are not kept.
    horizontalHeader()->viewport()->installEventFilter(this);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this,
        [this](int logical, int, int size) { keepDraggedWidth(logical, size); });
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &DataGrid::titleClicked);
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        // Sorting keeps the widths the operator sees.
        if (m_hasLayout && !m_model->isReordering())
            applyLayout();
        syncSortIndicator();
        syncCurrent();
        // The view shows the current record once the rows and the window are laid out again: a sort
        // moves it, and a kept sort is applied while its window is being shown.
        QTimer::singleShot(0, this, [this] { showCurrentRow(); });
    });
    // The selection model lives as long as the view's model, so one connection serves every query.
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& cur) {
        if (Query* qq = query(); qq && cur.isValid())
            qq->setCurrentRow(cur.row());
    });
    connect(this, &QAbstractItemView::doubleClicked, this,
        [this](const QModelIndex& i) { emit rowActivated(i.row()); });
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& i) {
        if (Query* q = query())
            emit cellClicked(i.row(), q->fieldNames().value(i.column()));
    });
}

void DataGrid::setQuery(Query* q)
{
    m_laidOutFields.clear();
    m_model->setQuery(q);
    if (m_hasLayout)
        applyLayout();
    syncSortIndicator();
    syncCurrent();
}

QString DataGrid::sortField() const
{
    const Query* q = query();
    return q ? q->sortColumn() : QString();
}

Qt::SortOrder DataGrid::sortOrder() const
{
    const Query* q = query();
    return q && q->sortDescending() ? Qt::DescendingOrder : Qt::AscendingOrder;
}

void DataGrid::sortBy(const QString& field, Qt::SortOrder order)
{
    Query* q = query();
    if (!q)
        return;
    SortKind kind = SortKind::Auto;
    for (const auto& c : std::as_const(m_columns))
        if (c.field.compare(field, Qt::CaseInsensitive) == 0)
            kind = c.format == GridColumn::Money || c.format == GridColumn::CheckBox ? SortKind::Number
                : c.format == GridColumn::Text                                       ? SortKind::Text
                                                                                     : SortKind::Auto;
    q->setSort(field, order == Qt::DescendingOrder, kind);
    syncSortIndicator();
}

void DataGrid::titleClicked(int logical)
{
    const Query* q = query();
    if (!q || logical < 0 || logical >= q->columnCount())
        return;
    const QString field = q->fieldNames().at(logical);
    const bool again = q->sortColumn().compare(field, Qt::CaseInsensitive) == 0;
    const Qt::SortOrder order
        = again && sortOrder() == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    sortBy(field, order);
    emit operatorSorted(field, order);
}

void DataGrid::syncSortIndicator()
{
    const Query* q = query();
    const int logical = q && !q->sortColumn().isEmpty() ? q->fieldIndex(q->sortColumn()) : -1;
    QHeaderView* h = horizontalHeader();
    h->setSortIndicatorShown(logical >= 0);
    // The header draws an ascending sort with its arrow pointing down; the arrow points up for
    // ascending (A to Z, oldest first) as operators know it, so the header is given the other order.
    h->setSortIndicator(
        logical, sortOrder() == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder);
    // The sorted column's title keeps room for the indicator beside it.
    if (logical >= 0 && !isColumnHidden(logical) && columnWidth(logical) < h->sectionSizeHint(logical))
        setColumnWidth(logical, h->sectionSizeHint(logical));
}

int DataGrid::titleWidth(int logical) const
{
    // Only the sorted column needs room for the indicator; the others fit their title alone.
    QHeaderView* h = horizontalHeader();
    if (!h->isSortIndicatorShown() || logical == h->sortIndicatorSection())
        return h->sectionSizeHint(logical);
    h->setSortIndicatorShown(false);
    const int w = h->sectionSizeHint(logical);
    h->setSortIndicatorShown(true);
    return w;
}

void DataGrid::setColumns(const QList<GridColumn>& cols)
{
    m_columns = cols;
    m_hasLayout = true;
    m_laidOutFields.clear();
    applyLayout();
}

void DataGrid::setKeptWidths(const QHash<QString, int>& widths)
{
    m_keptWidths = widths;
    if (query() && m_hasLayout && !m_laidOutFields.isEmpty()) {
        ++m_layingOut;
        for (const auto& [logical, least] : std::as_const(m_shown))
            setColumnWidth(logical, shownWidth(logical, least));
        --m_layingOut;
    }
}

bool DataGrid::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == horizontalHeader()->viewport()) {
        if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick)
            m_headerDragged = true;
        else if (e->type() == QEvent::MouseButtonRelease)
            m_headerDragged = false;
    }
    return QTableView::eventFilter(watched, e);
}

void DataGrid::keepDraggedWidth(int logical, int size)
{
    Query* q = query();
    if (!m_headerDragged || m_layingOut || !q)
        return;
    QHeaderView* h = horizontalHeader();
    // The last shown column stretches to the room left; its width follows the window, not the operator.
    for (int visual = h->count() - 1; visual >= 0; --visual) {
        const int last = h->logicalIndex(visual);
        if (!h->isSectionHidden(last)) {
            if (last == logical)
                return;
            break;
        }
    }
    const QString field = q->fieldNames().value(logical);
    if (!field.isEmpty())
        m_keptWidths.insert(field, size);
}

int DataGrid::fittedColumnsWidth() const
{
    if (!query())
        return 0;
    // Whichever column the operator sorts by widens its title for the indicator; the room for that
    // is kept too, so a sort never brings a sideways scroll.
    QHeaderView* h = horizontalHeader();
    const bool indicatorShown = h->isSortIndicatorShown();
    h->setSortIndicatorShown(true);
    int sum = 0;
    int indicatorRoom = 0;
    for (const auto& [logical, least] : std::as_const(m_shown)) {
        const int fitted = fittedWidth(logical, least);
        sum += fitted;
        indicatorRoom = qMax(indicatorRoom, h->sectionSizeHint(logical) - fitted);
    }
    h->setSortIndicatorShown(indicatorShown);
    return sum + indicatorRoom;
}

int DataGrid::shownWidth(int logical, int least) const
{
    const auto kept = m_keptWidths.constFind(query()->fieldNames().value(logical));
    if (kept != m_keptWidths.constEnd())
        return *kept;
    return fittedWidth(logical, least);
}

void DataGrid::applyLayout()
{
    Query* q = query();
    if (!q || !m_hasLayout)
        return;
    ++m_layingOut;
    const auto done = qScopeGuard([this] { --m_layingOut; });
    // A filter or a reopen with the same columns keeps which columns show and their order; only
    // the widths follow the rows now at the top.
    if (q->fieldNames() == m_laidOutFields && !m_laidOutFields.isEmpty()) {
        for (const auto& [logical, least] : std::as_const(m_shown))
            setColumnWidth(logical, shownWidth(logical, least));
        return;
    }
    m_laidOutFields = q->fieldNames();
    m_shown.clear();
    QHeaderView* h = horizontalHeader();
    // Back to physical order, then hide everything not listed and arrange the listed columns.
    for (int logical = 0; logical < m_model->columnCount(); ++logical) {
        const int visual = h->visualIndex(logical);
        if (visual != logical)
            h->moveSection(visual, logical);
        setColumnHidden(logical, true);
    }
    QList<int> checks, money;
    int visualPos = 0;
    for (const auto& c : m_columns) {
        const int logical = q->fieldIndex(c.field);
        if (logical < 0)
            continue;
        setColumnHidden(logical, false);
        h->moveSection(h->visualIndex(logical), visualPos++);
        m_shown.append({ logical, c.width });
        if (c.format == GridColumn::CheckBox)
            checks.append(logical);
        if (c.format == GridColumn::Money)
            money.append(logical);
    }
    m_delegate->setCheckBoxColumns(checks);
    m_delegate->setMoneyColumns(money);
    m_model->setCheckBoxColumns(checks);
    for (const auto& [logical, least] : std::as_const(m_shown))
        setColumnWidth(logical, shownWidth(logical, least));
}

int DataGrid::fittedWidth(int logical, int least) const
{
    int wanted = qMax(least, titleWidth(logical));
    if (m_delegate->isCheckBoxColumn(logical))
        return wanted;
    const Query* q = query();
    const QFontMetricsF fm(font());
    // No character is drawn wider than this: a text too short to need more than the width reached
    // is not measured.
    const int widest = qCeil(qMax(fm.maxWidth(), fm.height()));
    const int rows = qMin(q->recordCount(), kMeasuredRows);
    for (int r = 0; r < rows && wanted < kMaxFittedWidth; ++r) {
        const QString text = m_delegate->cellText(logical, q->value(r, logical));
        if (int(text.size()) * widest + GridDelegate::kTextPadding > wanted)
            wanted = qMax(wanted, textWidth(fm, text) + GridDelegate::kTextPadding);
    }
    return qMax(least, qMin(wanted, kMaxFittedWidth));
}

int DataGrid::textWidth(const QFontMetricsF& fm, const QString& text) const
{
    // Filtering a list shows mostly the same texts again; measuring them once keeps it quick.
    if (const auto it = m_textWidths.constFind(text); it != m_textWidths.constEnd())
        return *it;
    if (m_textWidths.size() >= kRememberedWidths)
        m_textWidths.clear();
    // The painter lays text out in fractions of a pixel and elides a text that is a fraction
    // wider than its box, so the rounded integer advance is not enough.
    return *m_textWidths.insert(text, qCeil(fm.horizontalAdvance(text)) + 1);
}

void DataGrid::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::FontChange)
        m_textWidths.clear();
    QTableView::changeEvent(e);
}

QStringList DataGrid::visibleFields() const
{
    QStringList out;
    Query* q = query();
    if (!q)
        return out;
    for (int v = 0; v < m_model->columnCount(); ++v) {
        const int logical = horizontalHeader()->logicalIndex(v);
        if (!isColumnHidden(logical))
            out.append(q->fieldNames().value(logical));
    }
    return out;
}

void DataGrid::keyPressEvent(QKeyEvent* e)
{
    const QModelIndex cur = currentIndex();
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    const bool space = e->key() == Qt::Key_Space && e->modifiers() == Qt::NoModifier;
    if (cur.isValid() && (enter || (space && m_spaceActivates))
        && isSignalConnected(QMetaMethod::fromSignal(&DataGrid::rowActivated))) {
        emit rowActivated(cur.row());
        e->accept();
        return;
    }
    if (cur.isValid() && space && !m_spaceActivates) {
        Query* q = query();
        QList<int> checks;
        for (int v = 0; q && v < m_model->columnCount(); ++v) {
            const int logical = horizontalHeader()->logicalIndex(v);
            if (!isColumnHidden(logical) && m_delegate->isCheckBoxColumn(logical))
                checks.append(logical);
        }
        if (!checks.isEmpty()) {
            const int col = checks.contains(cur.column()) ? cur.column() : checks.first();
            emit checkCellToggled(cur.row(), q->fieldNames().value(col));
            e->accept();
            return;
        }
    }
    QTableView::keyPressEvent(e);
}

void DataGrid::showCurrentRow()
{
    // Scrolled to through a shown column: the first column of the model is often a hidden key.
    const QModelIndex cur = currentIndex();
    if (!cur.isValid())
        return;
    for (int c = 0; c < m_model->columnCount(); ++c)
        if (!isColumnHidden(c)) {
            executeDelayedItemsLayout();
            scrollTo(m_model->index(cur.row(), c), QAbstractItemView::EnsureVisible);
            return;
        }
}

void DataGrid::syncCurrent()
{
    Query* q = query();
    if (!q || q->eof()) {
        clearSelection();
        return;
    }
    const QModelIndex idx = m_model->index(q->currentRow(), 0);
    selectionModel()->setCurrentIndex(idx, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}
