#pragma once
#include <QObject>
#include <functional>

class QWidget;

// Fills a widget when it is first shown instead of when it is built: a page reads its list only
// once the operator opens it, so start-up does not wait for it.
class OpenOnFirstShow : public QObject {
public:
    // At once: the fill runs as the widget is shown. Afterwards: the widget is shown and painted
    // first and the fill runs right after, on the event loop (a long list does not hold the page
    // back); ensure() still fills at once for whoever needs the rows before that.
    enum class When { AtOnce, Afterwards };
    // Owned by the widget.
    OpenOnFirstShow(QWidget& widget, std::function<void()> fill, When when = When::AtOnce);
    bool done() const { return m_done; }
    // Shown, its fill still waiting on the event loop.
    bool pending() const { return m_pending && !m_done; }
    // Fills now unless that was done (for a command that needs the rows before the page shows).
    void ensure();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    std::function<void()> m_fill;
    When m_when;
    bool m_pending = false;
    bool m_done = false;
};
