#pragma once
#include <QString>

class QDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QPlainTextEdit;

// The look the maintenance windows share.
namespace maintwindow {

// A large heading in the window's own font.
QLabel* heading(const QString& text, QWidget* parent);
// A read-only note on a pale yellow background, wrapped.
QPlainTextEdit* note(const QString& text, QWidget* parent);
// Heading, label above a field, and three buttons in a row: the backup and restore windows.
void layOutFileWindow(QDialog& d, const QString& title, QLabel* label, QLineEdit* field, QPushButton* choose,
    QPushButton* run, QPushButton* cancel);
// A large button above a note: the compaction and clean-up windows.
void layOutButtonWindow(QDialog& d, QPushButton* button, QPlainTextEdit* note);

} // namespace maintwindow
