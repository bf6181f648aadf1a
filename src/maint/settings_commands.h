#pragma once

class App;

// Connects the system-settings window to the main window's "系统设置".
void installSettingsCommands(App& app);
