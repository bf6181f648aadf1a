#pragma once
#include "db/change.h"
#include <QObject>
#include <functional>

class ChangeHub;
class QWidget;

// Hands a widget the changes of each commit so that it reloads what it shows: at once while it is
// shown; while it is hidden, either gathered for its next show or dropped (for windows that read
// everything afresh when they open).
class ChangeWatch : public QObject {
    Q_OBJECT
public:
    enum class WhileHidden { Gather, Drop };
    using Apply = std::function<void(const ChangeList&)>;

    ChangeWatch(ChangeHub& hub, QWidget& widget, WhileHidden whileHidden, Apply apply);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void changed(const ChangeList& changes);

    QWidget& m_widget;
    WhileHidden m_whileHidden;
    Apply m_apply;
    ChangeList m_gathered;
};
