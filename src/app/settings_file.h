#pragma once
#include <QMap>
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

// Every key of a section with its value (the first of a key written twice); empty when missing.
QMap<QString, QString> readSection(const QString& path, const QString& section);
// Sets the keys of a section, adding the section and keys missing and keeping everything else.
bool writeValues(
    const QString& path, const QString& section, const QMap<QString, QString>& values, QString* error);

// The section of the remembered window layouts, and its key for an item of an operator's window.
QString layoutSection();
QString layoutKey(const QString& user, const QString& window, const QString& item);

} // namespace settingsfile
