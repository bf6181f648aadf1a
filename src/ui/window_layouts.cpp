/*
 * Puts an operator's layout back on a window as it shows and writes the differences to the store
 * as it hides. A show runs restore(), which reads the store, applies the items and takes a
 * snapshot in shownItems; a hide runs keep(), which writes the items that differ from that
 * snapshot. When the operator changes, followOperator() runs keep() before restore(), so that the
 * old layout is stored under shownFor before that name is replaced. The free functions turn
 * widths, sorts and rectangles into text and back, and turn down text that does not parse or fit
 * the grid.
 */
#include "window_layouts.h"
#include "grid.h"
#include "window_geometry.h"
#include <QEvent>
#include <QScreen>
#include <QWidget>

namespace {

// A kept width beyond this is no operator's: the item was damaged.
constexpr int kWidestKept = 2000;

bool isListed(const DataGrid* grid, const QString& field)
{
    for (const GridColumn& c : grid->columns())
        if (c.field.compare(field, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Grids are told apart by their objectName; unnamed ones by their place among the window's grids.
QList<std::pair<QString, DataGrid*>> namedGrids(QWidget* window)
{
    QList<std::pair<QString, DataGrid*>> out;
    int unnamed = 0;
    for (DataGrid* g : window->findChildren<DataGrid*>()) {
        QString name = g->objectName();
        // Only unnamed grids advance the counter: a named one between two unnamed ones leaves them
        // grid1 and grid2. The number is part of the store's key, so a change in the order of
        // unnamed grids moves kept layouts to other grids.
        if (name.isEmpty())
            name = QStringLiteral("grid%1").arg(++unnamed);
        out.append({ name, g });
    }
    return out;
}

QString widthsText(const QHash<QString, int>& widths)
{
    QStringList parts;
    for (auto it = widths.cbegin(); it != widths.cend(); ++it)
        parts << it.key() + QLatin1Char(':') + QString::number(it.value());
    // A QHash has no fixed order; once sorted, equal widths give equal text, and keep() does not
    // take a reshuffle for a change.
    parts.sort();
    return parts.join(QLatin1Char(','));
}

// The kept widths of the grid's listed columns; a damaged part is left out (that column is fitted).
QHash<QString, int> widthsFrom(const QString& text, const DataGrid* grid)
{
    QHash<QString, int> out;
    for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        // The last colon splits the part, so a field may hold colons itself: a:b:60 is field a:b
        // at 60. Without a colon the index is -1 and the part is refused below.
        const int colon = int(part.lastIndexOf(QLatin1Char(':')));
        bool ok = false;
        const int w = part.mid(colon + 1).toInt(&ok);
        const QString field = part.left(colon);
        if (colon > 0 && ok && w > 0 && w <= kWidestKept && isListed(grid, field))
            out.insert(field, w);
    }
    return out;
}

// The sort a grid shows, as "field,asc" or "field,desc"; empty for the statement's order.
QString sortText(const DataGrid* grid)
{
    const QString field = grid->sortField();
    if (field.isEmpty())
        return {};
    return field
        + (grid->sortOrder() == Qt::DescendingOrder ? QStringLiteral(",desc") : QStringLiteral(",asc"));
}

// An empty text passes: it stands for a kept choice of the statement's order, which restore()
// tells from a missing item by contains().
bool isSortText(const DataGrid* grid, const QString& text)
{
    if (text.isEmpty())
        return true;
    const QStringList parts = text.split(QLatin1Char(','));
    return parts.size() == 2 && (parts[1] == QLatin1String("asc") || parts[1] == QLatin1String("desc"))
        && isListed(grid, parts[0]);
}

void applySort(DataGrid* grid, const QString& text)
{
    if (text == sortText(grid))
        return;
    const QStringList parts = text.split(QLatin1Char(','));
    grid->sortBy(text.isEmpty() ? QString() : parts[0],
        parts.value(1) == QLatin1String("desc") ? Qt::DescendingOrder : Qt::AscendingOrder);
}

QString rectText(const QRect& r)
{
    return QStringLiteral("%1,%2,%3,%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

QRect rectFrom(const QString& text)
{
    const QStringList p = text.split(QLatin1Char(','));
    if (p.size() != 4)
        return {};
    bool ok[4];
    const QRect r(p[0].toInt(&ok[0]), p[1].toInt(&ok[1]), p[2].toInt(&ok[2]), p[3].toInt(&ok[3]));
    if (!ok[0] || !ok[1] || !ok[2] || !ok[3] || r.width() <= 0 || r.height() <= 0)
        return {};
    return r;
}

// A kept place on a screen that has since changed: the window comes back whole onto the screen.
QRect onScreen(QRect r, const QWidget* window)
{
    const QScreen* screen = window->screen();
    if (!screen)
        return r;
    const QRect avail = screen->availableGeometry();
    // The size is cut first, so that the upper bounds below cannot fall under the lower ones. On a
    // screen from 0 to 1919, a window 800 wide may start at 1919 + 1 - 800 = 1120 at most; one
    // kept at 3000 comes to 1120.
    r.setSize(r.size().boundedTo(avail.size()));
    r.moveLeft(qBound(avail.left(), r.left(), avail.right() + 1 - r.width()));
    r.moveTop(qBound(avail.top(), r.top(), avail.bottom() + 1 - r.height()));
    return r;
}

} // namespace

WindowLayoutKeeper::WindowLayoutKeeper(LayoutStore& store, QObject* parent)
    : QObject(parent)
    , m_store(store)
{
}

void WindowLayoutKeeper::watch(QWidget* window, Keep what)
{
    // The objectName is the store's key, so a nameless window cannot be followed; a second call
    // for a window changes nothing, not even what is kept.
    if (!window || window->objectName().isEmpty() || m_watched.contains(window))
        return;
    Watched w;
    w.what = what;
    m_watched.insert(window, w);
    window->installEventFilter(this);
    // Drops the entry with the window, since the loops over m_watched dereference their keys.
    connect(window, &QObject::destroyed, this, [this, window] { m_watched.remove(window); });
}

bool WindowLayoutKeeper::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // A window minimised and shown again by the window manager keeps what it has.
    if ((type == QEvent::Show || type == QEvent::Hide) && !event->spontaneous()) {
        auto* window = static_cast<QWidget*>(watched);
        const auto it = m_watched.find(window);
        if (it != m_watched.end()) {
            if (type == QEvent::Show)
                restore(window, *it);
            else
                keep(window, *it);
        }
    }
    return false;
}

void WindowLayoutKeeper::keepShown()
{
    for (auto it = m_watched.begin(); it != m_watched.end(); ++it)
        if (it.key()->isVisible())
            keep(it.key(), *it);
}

void WindowLayoutKeeper::followOperator()
{
    const QString user = m_store.operatorName();
    for (auto it = m_watched.begin(); it != m_watched.end(); ++it) {
        if (!it.key()->isVisible() || it->shownFor == user)
            continue;
        keep(it.key(), *it);
        restore(it.key(), *it);
    }
}

void WindowLayoutKeeper::restore(QWidget* window, Watched& w)
{
    const auto grids = namedGrids(window);
    // Taken once, before anything kept is applied; going back to the first layout later depends on
    // it.
    if (!w.shownBefore) {
        // Where the window first shows (centred by its opener) and the order its lists first show in.
        w.shownBefore = true;
        w.firstCentre = window->geometry().center();
        w.firstSize = window->size();
        w.firstMaximized = window->isMaximized();
        for (const auto& [name, grid] : grids)
            w.firstSorts.insert(name, sortText(grid));
    }
    const QString user = m_store.operatorName();
    w.shownFor = user;
    // With shownFor empty keep() writes nothing, and the window stays as it is.
    if (user.isEmpty()) {
        w.shownItems.clear();
        return;
    }
    const QMap<QString, QString> kept = m_store.read(user, window->objectName());
    if (w.what == WholeLayout)
        restoreGeometry(window, w, kept);
    for (const auto& [name, grid] : grids) {
        // A missing item gives an empty hash, which takes another operator's widths off the grid.
        const QHash<QString, int> widths = widthsFrom(kept.value(widthsItem(name)), grid);
        if (widths != grid->keptWidths())
            grid->setKeptWidths(widths);
        const QString sort = kept.value(sortItem(name));
        if (kept.contains(sortItem(name)) && isSortText(grid, sort)) {
            applySort(grid, sort);
            w.sortsKept.insert(name);
        } else if (w.sortsKept.remove(name)) {
            applySort(grid, w.firstSorts.value(name));
        }
    }
    // Read back from the window, not from the kept text: a place that onScreen() moved does not
    // count as the operator's change.
    w.shownItems = currentItems(window, w);
}

void WindowLayoutKeeper::restoreGeometry(QWidget* window, Watched& w, const QMap<QString, QString>& kept)
{
    QRect r = rectFrom(kept.value(geometryItem()));
    bool maximized = kept.value(maximizedItem()) == QLatin1String("1");
    if (r.isValid()) {
        r = onScreen(r, window);
        w.geometryKept = true;
    } else if (w.geometryKept) {
        // Nothing is kept, but an operator's geometry is still on the window, so it goes back to
        // its first one. The size is set before the centre, since moveCenter() works from the
        // size.
        r.setSize(openingSize(window).isValid() ? openingSize(window) : w.firstSize);
        r.moveCenter(w.firstCentre);
        maximized = w.firstMaximized;
        w.geometryKept = false;
    } else {
        return;
    }
    if (window->minimumSize() == window->maximumSize())
        r.setSize(window->size());
    r.setSize(r.size().expandedTo(window->minimumSizeHint()).boundedTo(window->maximumSize()));
    // The maximised state comes off before the geometry is set and goes on after it, so that r
    // becomes the normal place the window returns to.
    if (window->isMaximized())
        window->setWindowState(window->windowState() & ~Qt::WindowMaximized);
    window->setGeometry(r);
    if (maximized)
        window->setWindowState(window->windowState() | Qt::WindowMaximized);
}

void WindowLayoutKeeper::keep(QWidget* window, Watched& w)
{
    if (w.shownFor.isEmpty())
        return;
    const QMap<QString, QString> now = currentItems(window, w);
    // Only what changed while the window showed: what was put back stays as it was kept.
    QMap<QString, QString> changed;
    for (auto it = now.cbegin(); it != now.cend(); ++it)
        if (w.shownItems.value(it.key()) != it.value())
            changed.insert(it.key(), it.value());
    // Set before the write, so that a second keep() without further changes writes nothing.
    w.shownItems = now;
    if (changed.isEmpty())
        return;
    if (changed.contains(geometryItem()) || changed.contains(maximizedItem())) {
        // Kept together: a window kept maximised comes back to its own normal place.
        changed.insert(geometryItem(), now.value(geometryItem()));
        changed.insert(maximizedItem(), now.value(maximizedItem()));
        w.geometryKept = true;
    }
    for (const auto& [name, grid] : namedGrids(window))
        if (changed.contains(sortItem(name)))
            w.sortsKept.insert(name);
    // Written for shownFor, not for the operator the store now names: in followOperator() the two
    // already differ.
    m_store.write(w.shownFor, window->objectName(), changed);
}

QMap<QString, QString> WindowLayoutKeeper::currentItems(QWidget* window, const Watched& w) const
{
    QMap<QString, QString> items;
    if (w.what == WholeLayout) {
        items.insert(geometryItem(), rectText(window->normalGeometry()));
        items.insert(maximizedItem(), window->isMaximized() ? QStringLiteral("1") : QStringLiteral("0"));
    }
    for (const auto& [name, grid] : namedGrids(window)) {
        items.insert(widthsItem(name), widthsText(grid->keptWidths()));
        items.insert(sortItem(name), sortText(grid));
    }
    return items;
}
