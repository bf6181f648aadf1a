#include "open_on_show.h"
#include <QEvent>
#include <QWidget>

OpenOnFirstShow::OpenOnFirstShow(QWidget& widget, std::function<void()> fill)
    : QObject(&widget)
    , m_fill(std::move(fill))
{
    widget.installEventFilter(this);
}

void OpenOnFirstShow::ensure()
{
    if (m_done)
        return;
    m_done = true;
    if (m_fill)
        m_fill();
}

bool OpenOnFirstShow::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::Show && !m_done) {
        ensure();
        o->removeEventFilter(this);
    }
    return QObject::eventFilter(o, e);
}
