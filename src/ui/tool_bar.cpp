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
    if (const QKeySequence key = usualToolKey(text); !key.isEmpty() && bar->parentWidget())
        giveShortcut(a, *bar->window(), key);
    return a;
}

QKeySequence usualToolKey(const QString& caption)
{
    if (caption.startsWith(QStringLiteral("增加")) || caption.startsWith(QStringLiteral("添加")))
        return QKeySequence(Qt::CTRL | Qt::Key_N);
    if (caption == QStringLiteral("修改"))
        return QKeySequence(Qt::Key_F2);
    if (caption == QStringLiteral("删除"))
        return QKeySequence(Qt::Key_Delete);
    if (caption == QStringLiteral("打印"))
        return QKeySequence(Qt::CTRL | Qt::Key_P);
    if (caption == QStringLiteral("导出"))
        return QKeySequence(Qt::CTRL | Qt::Key_E);
    if (caption == QStringLiteral("退出"))
        return QKeySequence(Qt::Key_Escape);
    return {};
}

QString hintWithKey(const QString& text, const QKeySequence& key)
{
    if (key.isEmpty())
        return text;
    return text + QStringLiteral(" (") + key.toString(QKeySequence::NativeText) + QLatin1Char(')');
}

void giveShortcut(QAction* action, QWidget& window, const QKeySequence& key)
{
    action->setShortcut(key);
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    action->setToolTip(hintWithKey(QString(action->text()).remove(QLatin1Char('&')), key));
    window.addAction(action);
}
