#pragma once
#include <QApplication>

class Messages;

// The program's application object. An engine error that escapes a window's handler is shown
// with the engine's text instead of ending the program; the action it interrupted stops there.
class DispatchApplication : public QApplication {
    Q_OBJECT
public:
    DispatchApplication(int& argc, char** argv);
    void setMessages(Messages* m) { m_messages = m; }
    bool notify(QObject* receiver, QEvent* event) override;

private:
    Messages* m_messages = nullptr;
};
