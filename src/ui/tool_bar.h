#pragma once
#include <QKeySequence>
#include <QList>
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

// The key of a tool by its caption, the same in every window: "增加…"/"添加…"/"新增…" Ctrl+N, "修改…" F2,
// "删除…" Delete, "打印" Ctrl+P, "导出" Ctrl+E, "查询"/"条件查询" F5, "退出"/"关闭"/"取消…" Esc;
// none for the others.
QKeySequence usualToolKey(const QString& caption);

// `text` with its key as the hints show it: "打印 (Ctrl+P)"; `text` alone without a key.
QString hintWithKey(const QString& text, const QKeySequence& key);

// Makes `key` run `action` while the focus is inside `window` (a field of a condition box keeps the
// keys it edits with, e.g. Delete) and shows the key in the action's hint.
void giveShortcut(QAction* action, QWidget& window, const QKeySequence& key);

// Gives each push button of `window` with one of the usual captions its usual key (within its tab
// page when it sits on one) and names the key in its hint; a key the part has already is left to
// its owner. Called before a window is shown; a second call changes nothing.
void giveUsualKeys(QWidget& window);
// The usual keys of the buttons inside `part` work while the focus is inside it (a search line
// beside a list with tools of its own).
void markKeyScope(QWidget& part);

// Ctrl+F inside `scope` puts the focus on the first text field of `fields` (a list's conditions or
// its quick filter; the first field when none takes text), its text selected for typing over.
void giveFindKey(QWidget& scope, const QList<QWidget*>& fields);
