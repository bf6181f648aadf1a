#pragma once

class App;

// Connects the placement windows and the on/off-work query to the commands of the main window
// and the desk that open them.
void installDispatchCommands(App& app);
