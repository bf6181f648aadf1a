#pragma once

class App;

// Connects the goods windows to the commands of the main window that open them.
void installGoodsCommands(App& app);
