#include "field_labels.h"
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessibleWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTextEdit>

bool isInputField(const QWidget* w)
{
    if (!w)
        return false;
    if (auto* e = qobject_cast<const QLineEdit*>(w))
        return !e->isReadOnly();
    if (auto* s = qobject_cast<const QAbstractSpinBox*>(w))
        return !s->isReadOnly();
    if (auto* t = qobject_cast<const QTextEdit*>(w))
        return !t->isReadOnly();
    if (auto* t = qobject_cast<const QPlainTextEdit*>(w))
        return !t->isReadOnly();
    return qobject_cast<const QComboBox*>(w) || qobject_cast<const QCheckBox*>(w)
        || qobject_cast<const QRadioButton*>(w);
}

namespace {

// Any widget that shows a value of the record, editable or not.
bool isValueWidget(const QWidget* w)
{
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w)
        || qobject_cast<const QComboBox*>(w) || qobject_cast<const QTextEdit*>(w)
        || qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QAbstractButton*>(w);
}

QString captionOf(const QLabel* label)
{
    QString t = label->text().trimmed();
    if (!t.endsWith(QChar(0xFF1A)) && !t.endsWith(QLatin1Char(':')))
        return {};
    t.chop(1);
    t.remove(QLatin1Char('&'));
    // Blanks only align captions on screen ("单    位"): a screen reader reads the word.
    t.remove(QRegularExpression(QStringLiteral("\\s")));
    return t;
}

// The name given from a label is remembered, so that a later call follows a caption that changed
// ("欠款金额：" / "退款金额：") while a name set by hand stays.
constexpr const char* kNamedByLabel = "nameFromLabel";

void nameFrom(QWidget* target, const QString& name)
{
    if (!target->accessibleName().isEmpty()
        && target->accessibleName() != target->property(kNamedByLabel).toString())
        return;
    target->setAccessibleName(name);
    target->setProperty(kNamedByLabel, name);
}

// The first widget of an item that can carry a caption: the widget itself, or the first one in its
// layout (a date beside its time, a name beside its "…" button).
QWidget* targetOf(QLayoutItem* item)
{
    if (!item)
        return nullptr;
    if (QWidget* w = item->widget()) {
        if (qobject_cast<QLabel*>(w) && captionOf(static_cast<QLabel*>(w)).isEmpty())
            return w; // a value label
        return isValueWidget(w) ? w : nullptr;
    }
    if (QLayout* l = item->layout())
        for (int i = 0; i < l->count(); ++i)
            if (QWidget* w = targetOf(l->itemAt(i)))
                return w;
    return nullptr;
}

// Names a field by its caption label, which becomes its buddy unless it has one already (then that
// buddy is the one named).
void attach(QLabel* label, QWidget* target)
{
    const QString caption = captionOf(label);
    if (label->buddy())
        target = label->buddy();
    if (caption.isEmpty() || !target)
        return;
    label->setBuddy(target);
    if (qobject_cast<QLabel*>(target)) {
        if (target->accessibleDescription().isEmpty())
            target->setAccessibleDescription(caption);
        return;
    }
    // Radio buttons and check boxes keep their own text ("男", "管饭").
    if (qobject_cast<QAbstractButton*>(target))
        return;
    nameFrom(target, caption);
}

QLabel* captionLabel(QLayoutItem* item)
{
    auto* l = item ? qobject_cast<QLabel*>(item->widget()) : nullptr;
    return l && !captionOf(l).isEmpty() ? l : nullptr;
}

void walk(QLayout* layout)
{
    if (!layout)
        return;
    if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
        for (int i = 0; i < grid->count(); ++i) {
            QLabel* label = captionLabel(grid->itemAt(i));
            if (!label)
                continue;
            int row, col, rowSpan, colSpan;
            grid->getItemPosition(i, &row, &col, &rowSpan, &colSpan);
            attach(label, targetOf(grid->itemAtPosition(row, col + colSpan)));
        }
    } else if (auto* form = qobject_cast<QFormLayout*>(layout)) {
        for (int r = 0; r < form->rowCount(); ++r)
            if (QLabel* label = captionLabel(form->itemAt(r, QFormLayout::LabelRole)))
                attach(label, targetOf(form->itemAt(r, QFormLayout::FieldRole)));
    } else {
        for (int i = 0; i + 1 < layout->count(); ++i)
            if (QLabel* label = captionLabel(layout->itemAt(i))) {
                int next = i + 1;
                while (next < layout->count() && layout->itemAt(next)->spacerItem())
                    ++next;
                if (next < layout->count())
                    attach(label, targetOf(layout->itemAt(next)));
            }
    }
    for (int i = 0; i < layout->count(); ++i)
        walk(layout->itemAt(i)->layout());
}

} // namespace

void nameFieldsByLabels(QWidget* root)
{
    if (!root)
        return;
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    for (QWidget* w : std::as_const(widgets)) {
        walk(w->layout());
        // A label given its buddy by hand, wherever it stands (a buddy in a box of its own is not
        // found by the screen reader through the label).
        if (auto* label = qobject_cast<QLabel*>(w); label && label->buddy())
            attach(label, label->buddy());
        if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            const QString t = b->text().trimmed();
            const bool noRealText = t.isEmpty() || t == QStringLiteral("…") || t == QStringLiteral("...");
            if (noRealText && b->accessibleName().isEmpty() && !b->toolTip().isEmpty())
                b->setAccessibleName(b->toolTip());
        }
        // A read-only text without a caption (an explanation, an introduction) is named by its window.
        auto* plain = qobject_cast<QPlainTextEdit*>(w);
        auto* rich = qobject_cast<QTextEdit*>(w);
        if (((plain && plain->isReadOnly()) || (rich && rich->isReadOnly())) && w != root
            && w->accessibleName().isEmpty())
            w->setAccessibleName(w->window()->windowTitle());
    }
}

void focusFirstField(QWidget* window)
{
    if (!window)
        return;
    QWidget* current = window->focusWidget();
    const bool readOnlyField = current && isValueWidget(current) && !isInputField(current)
        && !qobject_cast<QAbstractButton*>(current);
    if (current && current->isEnabled() && !readOnlyField)
        return;
    // Walk the window's focus chain from the start; hidden windows still have one.
    QWidget* w = window->nextInFocusChain();
    while (w && w != window) {
        if (w->window() == window && w->isEnabled() && !w->isHidden() && w->isVisibleTo(window)
            && (w->focusPolicy() & Qt::TabFocus) && isInputField(w) && !qobject_cast<QAbstractButton*>(w)) {
            w->setFocus(Qt::OtherFocusReason);
            return;
        }
        w = w->nextInFocusChain();
    }
}

namespace {

constexpr const char* kContextMenu = "exposedContextMenu";

QMenu* exposedMenu(const QObject* o)
{
    return qobject_cast<QMenu*>(o->property(kContextMenu).value<QObject*>());
}

// A widget with a context menu as assistive tools see it: its own role and texts, the state "has a
// popup" and the action that shows the menu.
class MenuOwnerAccessible : public QAccessibleWidget {
public:
    explicit MenuOwnerAccessible(QWidget* w)
        : QAccessibleWidget(w, qobject_cast<QLabel*>(w) ? QAccessible::Graphic : QAccessible::Client)
    {
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.hasPopup = true;
        return s;
    }

    QStringList actionNames() const override { return QAccessibleWidget::actionNames() << showMenuAction(); }

    void doAction(const QString& name) override
    {
        if (name != showMenuAction())
            return QAccessibleWidget::doAction(name);
        if (QMenu* menu = exposedMenu(widget()))
            menu->popup(widget()->mapToGlobal(widget()->rect().center()));
    }
};

QAccessibleInterface* menuOwnerFactory(const QString& className, QObject* o)
{
    auto* w = qobject_cast<QWidget*>(o);
    if (!w || !exposedMenu(w) || qobject_cast<QAbstractItemView*>(w)
        || className != QLatin1String(o->metaObject()->className()))
        return nullptr;
    return new MenuOwnerAccessible(w);
}

} // namespace

void exposeContextMenu(QWidget* widget, QMenu* menu)
{
    static const bool installed = [] {
        QAccessible::installFactory(menuOwnerFactory);
        return true;
    }();
    Q_UNUSED(installed);
    widget->setProperty(kContextMenu, QVariant::fromValue<QObject*>(menu));
    // An interface made before (a name set earlier announces itself) is made again, with the menu.
    QAccessibleInterface* made = QAccessible::queryAccessibleInterface(widget);
    if (made && !dynamic_cast<MenuOwnerAccessible*>(made) && !qobject_cast<QAbstractItemView*>(widget))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    if (!(widget->focusPolicy() & Qt::TabFocus))
        widget->setFocusPolicy(Qt::StrongFocus);
    if (menu->accessibleName().isEmpty())
        menu->setAccessibleName(widget->accessibleName());
}
