#pragma once
#include <QObject>
#include <functional>

class QWidget;

// Fills a widget when it is first shown instead of when it is built: a page reads its list only
// once the operator opens it, so start-up does not wait for it.
class OpenOnFirstShow : public QObject {
public:
    // Owned by the widget.
    OpenOnFirstShow(QWidget& widget, std::function<void()> fill);
    bool done() const { return m_done; }
    // Fills now unless that was done (for a command that needs the rows before the page shows).
    void ensure();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    std::function<void()> m_fill;
    bool m_done = false;
};
