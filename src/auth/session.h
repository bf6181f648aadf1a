#pragma once
#include "permissions.h"
#include <QString>

// Who is signed in, and the organisation the program is licensed to.
struct Session {
    QString currentOperator;
    QString organisationName;
    bool signedIn() const { return !currentOperator.isEmpty(); }
    bool isSuperUser() const { return currentOperator == superUserName(); }
};
