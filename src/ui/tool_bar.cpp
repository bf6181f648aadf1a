/*
 * Builds tool bars and hands out keys by caption. usualToolKey() picks the key, and giveShortcut()
 * binds it to an action that reaches one widget and its children. Tool bar buttons get their keys
 * as they are added; giveUsualKeys() later walks the other buttons of a window and passes over a
 * key already taken in the button's scope. Scope marks are read during that walk, so
 * markKeyScope() has to come before it.
 */
#include "tool_bar.h"
#include <QAbstractButton>
#include <QAction>
#include <QLineEdit>
#include <QStackedWidget>
#include <QToolBar>
#include <QToolButton>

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
    // The bar creates the button for the action, so it can be named only after addAction().
    bar->widgetForAction(a)->setObjectName(objectName);
    QObject::connect(a, &QAction::triggered, bar, [f = std::move(onClick)] { f(); });
    // The key works in the part the bar belongs to (a list page of the main window, a dialog).
    if (const QKeySequence key = usualToolKey(text); !key.isEmpty() && bar->parentWidget())
        giveShortcut(a, *bar->parentWidget(), key);
    return a;
}

QKeySequence usualToolKey(const QString& caption)
{
    // These captions match by their beginning, so "增加员工" also gets Ctrl+N. From "打印" on the whole
    // caption must match, so "打印预览" gets no key.
    if (caption.startsWith(QStringLiteral("增加")) || caption.startsWith(QStringLiteral("添加"))
        || caption.startsWith(QStringLiteral("新增")))
        return QKeySequence(Qt::CTRL | Qt::Key_N);
    if (caption.startsWith(QStringLiteral("修改")))
        return QKeySequence(Qt::Key_F2);
    if (caption.startsWith(QStringLiteral("删除")))
        return QKeySequence(Qt::Key_Delete);
    if (caption == QStringLiteral("打印"))
        return QKeySequence(Qt::CTRL | Qt::Key_P);
    if (caption == QStringLiteral("导出"))
        return QKeySequence(Qt::CTRL | Qt::Key_E);
    if (caption == QStringLiteral("查询") || caption == QStringLiteral("条件查询"))
        return QKeySequence(Qt::Key_F5);
    static const QStringList closing { QStringLiteral("退出"), QStringLiteral("关闭"), QStringLiteral("取消"),
        QStringLiteral("取消退出"), QStringLiteral("放弃返回") };
    if (closing.contains(caption))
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
    // With Qt's default window context, two visible parts of one window holding the same key would
    // be ambiguous.
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    action->setToolTip(hintWithKey(QString(action->text()).remove(QLatin1Char('&')), key));
    // Qt judges the context by the widgets an action was added to, so without this the key would
    // not work throughout the window.
    window.addAction(action);
}

namespace {

// Where a button's key works: its window, the page of a tab or stack it sits on (the other pages
// have keys of their own), or a part marked as a scope of its own (markKeyScope()).
QWidget* keyScope(QWidget* button)
{
    // The button must have a parent widget, as one found among a window's children does. The climb
    // ends at the window at the latest.
    QWidget* w = button->parentWidget();
    while (!w->isWindow() && !qobject_cast<QStackedWidget*>(w->parentWidget())
        && !w->property("keyScope").toBool())
        w = w->parentWidget();
    return w;
}

bool hasKey(const QWidget* scope, const QKeySequence& key)
{
    // Looks outward as well, because a key of an outer part also works inside the inner one and
    // would clash there. The window itself is the last widget examined.
    for (const QWidget* w = scope; w; w = w->isWindow() ? nullptr : w->parentWidget())
        for (const QAction* a : w->actions())
            if (a->shortcut() == key)
                return true;
    return false;
}

} // namespace

void giveUsualKeys(QWidget& window)
{
    for (QAbstractButton* b : window.findChildren<QAbstractButton*>()) {
        // findChildren() also finds the buttons of dialogs parented to this window; those belong
        // to their own window. The mark keeps a second call from adding the key to the hint twice.
        if (b->window() != &window || b->property("keyGiven").toBool())
            continue;
        if (auto* tool = qobject_cast<QToolButton*>(b); tool && tool->defaultAction())
            continue; // a tool bar's action has its key already
        const QString caption = QString(b->text()).remove(QLatin1Char('&')).trimmed();
        const QKeySequence key = usualToolKey(caption);
        QWidget* scope = key.isEmpty() ? nullptr : keyScope(b);
        if (!scope || hasKey(scope, key))
            continue;
        // Owned by the button, so that the action and its key disappear with it.
        auto* a = new QAction(caption, b);
        QObject::connect(a, &QAction::triggered, b, [b] {
            // click() would also act on a hidden button, so that is checked here; a disabled
            // button ignores click() by itself.
            if (b->isVisible())
                b->click();
        });
        // A hint the button already has is kept and the key appended to it; giveShortcut() sets
        // only the action's own hint.
        const QString hint = b->toolTip().isEmpty() ? caption : b->toolTip();
        giveShortcut(a, *scope, key);
        b->setToolTip(hintWithKey(hint, key));
        b->setProperty("keyGiven", true);
    }
}

void markKeyScope(QWidget& part)
{
    part.setProperty("keyScope", true);
}

void giveFindKey(QWidget& scope, const QList<QWidget*>& fields)
{
    if (fields.isEmpty())
        return;
    QWidget* field = fields.first();
    // Only a QLineEdit itself counts, not a field that merely contains one, such as an editable
    // combo box.
    for (QWidget* f : fields)
        if (qobject_cast<QLineEdit*>(f)) {
            field = f;
            break;
        }
    auto* find = new QAction(QStringLiteral("查找"), field);
    QObject::connect(find, &QAction::triggered, field, [field] {
        field->setFocus(Qt::ShortcutFocusReason);
        if (auto* edit = qobject_cast<QLineEdit*>(field))
            edit->selectAll();
    });
    giveShortcut(find, scope, QKeySequence(Qt::CTRL | Qt::Key_F));
}
