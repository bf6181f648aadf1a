#pragma once
#include <QKeySequence>
#include <QStyle>
#include <functional>

class QAction;
class QString;
class QToolBar;
class QWidget;

// The tool bar across the top of a list window: each button shows its text under a standard icon.
QToolBar* newWindowToolBar(QWidget* window);

// Adds a button named `objectName` (for tests and accessibility tools) that runs `onClick`. A tool
// with one of the usual captions gets its usual key in the bar's window (usualToolKey()).
QAction* addToolButton(QToolBar* bar, const QString& objectName, const QString& text,
    QStyle::StandardPixmap icon, std::function<void()> onClick);

// The key of a tool by its caption, the same in every window: "增加…"/"添加…" Ctrl+N, "修改" F2,
// "删除" Delete, "打印" Ctrl+P, "导出" Ctrl+E, "退出" Esc; none for the others.
QKeySequence usualToolKey(const QString& caption);

// `text` with its key as the hints show it: "打印 (Ctrl+P)"; `text` alone without a key.
QString hintWithKey(const QString& text, const QKeySequence& key);

// Makes `key` run `action` while the focus is inside `window` (a field of a condition box keeps the
// keys it edits with, e.g. Delete) and shows the key in the action's hint.
void giveShortcut(QAction* action, QWidget& window, const QKeySequence& key);
