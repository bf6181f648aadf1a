#pragma once
#include <QStyle>
#include <functional>

class QAction;
class QString;
class QToolBar;
class QWidget;

// The tool bar across the top of a list window: each button shows its text under a standard icon.
QToolBar* newWindowToolBar(QWidget* window);

// Adds a button named `objectName` (for tests and accessibility tools) that runs `onClick`.
QAction* addToolButton(QToolBar* bar, const QString& objectName, const QString& text,
    QStyle::StandardPixmap icon, std::function<void()> onClick);
