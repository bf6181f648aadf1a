/*
 * Passes the hub's change lists on to the callback or holds them back while the widget is hidden;
 * as a child of the widget, the watch ends with it.
 */
#include "change_watch.h"
#include "db/change_hub.h"
#include <QEvent>
#include <QWidget>

ChangeWatch::ChangeWatch(ChangeHub& hub, QWidget& widget, WhileHidden whileHidden, Apply apply)
    : QObject(&widget)
    , m_widget(widget)
    , m_whileHidden(whileHidden)
    , m_apply(std::move(apply))
{
    connect(&hub, &ChangeHub::changed, this, &ChangeWatch::changed);
    if (m_whileHidden == WhileHidden::Gather)
        widget.installEventFilter(this);
}

void ChangeWatch::changed(const ChangeList& changes)
{
    if (m_widget.isVisible()) {
        m_apply(changes);
        return;
    }
    if (m_whileHidden == WhileHidden::Drop)
        return;
    for (const Change& c : changes)
        if (!m_gathered.contains(c))
            m_gathered.append(c);
}

bool ChangeWatch::eventFilter(QObject* o, QEvent* e)
{
    // The list is emptied before the callback runs, so changes gathered meanwhile wait for the
    // next show.
    if (o == &m_widget && e->type() == QEvent::Show && !m_gathered.isEmpty())
        m_apply(std::exchange(m_gathered, {}));
    return QObject::eventFilter(o, e);
}
