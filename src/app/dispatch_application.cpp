/*
 * Last stop for exceptions that event handlers let through: a DbError or another std::exception is
 * shown as an error, an OperationRefused as a warning, and before setMessages() is called they are
 * dropped.
 */
#include "dispatch_application.h"
#include "db/db_error.h"
#include "ui/messages.h"

DispatchApplication::DispatchApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
}

bool DispatchApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const DbError& e) {
        if (m_messages)
            m_messages->error(e.engineText());
    } catch (const OperationRefused& e) {
        if (m_messages)
            m_messages->warning(e.text());
    } catch (const std::exception& e) {
        if (m_messages)
            m_messages->error(QString::fromUtf8(e.what()));
    }
    // Reached only after a catch: the event counts as not handled.
    return false;
}
