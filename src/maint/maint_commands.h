#pragma once
#include <QString>

class App;

// Wires "系统维护" (backup, restore, compaction, clean-up), "版权信息" and "系统介绍", the
// automatic backup at exit into `exitBackupFolder`, and the vendor panel of the status bar.
void installMaintCommands(App& app, const QString& exitBackupFolder);

// After the database was replaced or emptied: no customer on the desk, the consultation list anew.
void resetDeskAfterMaintenance(App& app);
