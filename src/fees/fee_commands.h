#pragma once

class App;

// Connects the fee windows to the commands of the main window and the desk that open them.
void installFeeCommands(App& app);
