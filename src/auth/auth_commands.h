#pragma once

class App;

// Connects the operator windows to the commands of the main window that open them.
void installAuthCommands(App& app);
