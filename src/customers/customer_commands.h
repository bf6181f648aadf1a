#pragma once
#include <QString>

class App;

// Connects the customer windows to the commands of the main window and the desk that open them.
void installCustomerCommands(App& app);

// Makes the customer the desk's chosen one, as choosing it from the desk's customer list does.
void chooseOnDesk(App& app, const QString& contractNumber);
