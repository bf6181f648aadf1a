#pragma once
#include <QHash>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSet>
#include <QString>

class DataGrid;
class QWidget;

// Where the window layouts are kept: text items per operator and window (its objectName).
class LayoutStore {
public:
    virtual ~LayoutStore() = default;
    // The operator signed in; empty while nobody is, and then nothing is read or kept.
    virtual QString operatorName() const = 0;
    virtual QMap<QString, QString> read(const QString& user, const QString& window) = 0;
    virtual void write(const QString& user, const QString& window, const QMap<QString, QString>& items) = 0;
};

// Keeps the layout each operator gives a window: its size and position (and whether it was maximised),
// the widths of columns dragged at their titles' edges and the sort of its grids. The operator's layout
// is put back when the window shows; what changed while it showed is kept when it hides. An operator
// with nothing kept (or whose kept items cannot be read) gets the window as its opener shows it, and
// where another operator's layout is still on it, the window's first layout: its opening size where
// it first showed, the grids' fitted widths and the order they first showed in.
class WindowLayoutKeeper : public QObject {
    Q_OBJECT
public:
    explicit WindowLayoutKeeper(LayoutStore& store, QObject* parent = nullptr);

    enum Keep { WholeLayout, GridsOnly };
    // Follows a window from now on; GridsOnly leaves its geometry alone (the main window fills the screen).
    void watch(QWidget* window, Keep what = WholeLayout);
    // Keeps what changed on the windows showing (the program ends).
    void keepShown();
    // The operator changed: the windows showing keep their layout for the one before and take the
    // layout of the one now signed in.
    void followOperator();

    // The items of a window's layout as kept (also read by tests).
    static QString geometryItem() { return QStringLiteral("geometry"); }
    static QString maximizedItem() { return QStringLiteral("maximized"); }
    static QString widthsItem(const QString& grid) { return grid + QStringLiteral(".widths"); }
    static QString sortItem(const QString& grid) { return grid + QStringLiteral(".sort"); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Watched {
        Keep what = WholeLayout;
        bool shownBefore = false;
        QPoint firstCentre;
        QSize firstSize;
        bool firstMaximized = false;
        QHash<QString, QString> firstSorts; // by grid
        // What of an operator's layout is on the window: its geometry, the sorts of these grids.
        bool geometryKept = false;
        QSet<QString> sortsKept;
        QString shownFor; // the operator whose layout it shows
        QMap<QString, QString> shownItems; // the layout as it was put back
    };
    void restore(QWidget* window, Watched& w);
    void restoreGeometry(QWidget* window, Watched& w, const QMap<QString, QString>& kept);
    void keep(QWidget* window, Watched& w);
    QMap<QString, QString> currentItems(QWidget* window, const Watched& w) const;

    LayoutStore& m_store;
    QHash<QWidget*, Watched> m_watched;
};
