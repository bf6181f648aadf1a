#include "open_on_show.h"
#include <QEvent>
#include <QTimer>
#include <QWidget>

OpenOnFirstShow::OpenOnFirstShow(QWidget& widget, std::function<void()> fill, When when)
    : QObject(&widget)
    , m_fill(std::move(fill))
    , m_when(when)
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
    if (e->type() == QEvent::Show && !m_done && !m_pending) {
        if (m_when == When::AtOnce) {
            ensure();
            o->removeEventFilter(this);
        } else {
            m_pending = true;
            // Should no paint come (a covered window), fill all the same.
            QTimer::singleShot(50, this, [this] { ensure(); });
        }
    } else if (m_pending && !m_done && (e->type() == QEvent::Paint || e->type() == QEvent::Hide)) {
        // Painted (or hidden again before it was): fill once the event loop has shown the page.
        o->removeEventFilter(this);
        QTimer::singleShot(0, this, [this] { ensure(); });
    }
    return QObject::eventFilter(o, e);
}
