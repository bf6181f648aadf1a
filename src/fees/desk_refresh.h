#pragma once
#include <QString>

class App;

// After a window changed a customer: the desk re-reads what it shows of that customer, when it
// shows that customer at all.
namespace deskrefresh {

enum Part { Summary = 1, Placements = 2, Payments = 4 };

// True when the desk shows the customer of that contract.
bool showsCustomer(App& app, const QString& contractNumber);
void customerChanged(App& app, const QString& contractNumber, int parts);
// A caregiver started work with that customer: the desk, when it shows the customer, takes the
// caregiver as the one it remembers and shows, and re-reads its placements.
void caregiverStarted(
    App& app, const QString& contractNumber, const QString& employeeNumber, const QString& caregiverName);

} // namespace deskrefresh
