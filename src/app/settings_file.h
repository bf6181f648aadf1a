#pragma once
#include <QString>

// The settings file beside the program: section "velmora", key "Input" (the input method's name).
namespace settingsfile {

// Empty when the file, the section or the key is missing.
QString readInput(const QString& path);
// Any key of section "velmora" (e.g. "BackupDir", the folder of the automatic backups at exit);
// empty when missing.
QString readValue(const QString& path, const QString& key);
// Sets the key, keeping everything else in the file. On failure returns false with the platform's text.
bool writeInput(const QString& path, const QString& name, QString* error);

} // namespace settingsfile
