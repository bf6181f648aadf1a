#pragma once
#include <QString>

class TvelmoraDMForm;
class Messages;
class QWidget;
struct Session;

// The guarded-open check every command makes with its function name, and the super-user-only check.
class AccessControl {
public:
    AccessControl(TvelmoraDMForm& dm, Session& session, Messages& messages);
    // True when the current operator may use the function; reads the database each time.
    bool isAllowed(const QString& function);
    // As isAllowed(), showing the function's denial message when not.
    bool check(const QString& function, QWidget* parent = nullptr);
    bool checkSuperUser(QWidget* parent = nullptr);

private:
    TvelmoraDMForm& m_dm;
    Session& m_session;
    Messages& m_messages;
};
