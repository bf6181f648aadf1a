#include "tool_bar.h"
#include <QAction>
#include <QToolBar>

QToolBar* newWindowToolBar(QWidget* window)
{
    auto* bar = new QToolBar(window);
    bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    return bar;
}

QAction* addToolButton(QToolBar* bar, const QString& objectName, const QString& text,
    QStyle::StandardPixmap icon, std::function<void()> onClick)
{
    QAction* a = bar->addAction(bar->style()->standardIcon(icon), text);
    bar->widgetForAction(a)->setObjectName(objectName);
    QObject::connect(a, &QAction::triggered, bar, [f = std::move(onClick)] { f(); });
    return a;
}
