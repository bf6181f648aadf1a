#pragma once

class QApplication;
class QWidget;

// The program's look, installed once on the application: one CJK font for every window, so digits
// and characters share a baseline, read-only fields drawn on the window's grey instead of white, and
// Qt's own file dialogs, in Chinese whatever the system locale.
namespace look {

inline constexpr const char* kFontFamily = "Noto Sans CJK SC";

void install(QApplication& app);
// Whether a field is drawn as read-only (a read-only line edit or spin box).
bool looksReadOnly(const QWidget* w);

} // namespace look
