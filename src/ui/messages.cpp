/*
 * Shows message boxes and wraps work that may fail, so that callers get a bool back instead of an
 * exception. The wrappers report through warning() and error(), which end in the virtual show(),
 * so they serve real boxes and a recorder alike. A failure has been reported by the time false
 * comes back. Exceptions of types not caught here pass on to the caller.
 */
#include "messages.h"
#include "db/db_error.h"
#include <QApplication>
#include <QGridLayout>
#include <QMessageBox>
#include <QWidget>

bool BoxMessages::show(Kind kind, const QString& text, const QString& title, QWidget* parent)
{
    // activeWindow() can be null as well; the box then simply has no parent.
    if (!parent)
        parent = QApplication::activeWindow();
    const QString t = title.isEmpty() ? defaultTitle() : title;
    QMessageBox::Icon icon = QMessageBox::Information;
    switch (kind) {
    case Error:
        icon = QMessageBox::Critical;
        break;
    case Warning:
    case Exclamation:
        icon = QMessageBox::Warning;
        break;
    case Question:
        icon = QMessageBox::Question;
        break;
    case Information:
        icon = QMessageBox::Information;
        break;
    }
    QMessageBox box(icon, t, text, QMessageBox::NoButton, parent);
    if (kind == Question) {
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Ok);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
    }
    // A short message makes a box narrower than its title; a window manager then elides the title
    // ("提… 息"). Keep room for the title and the frame's buttons.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        const int width = box.fontMetrics().horizontalAdvance(t) + 160;
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount(),
            0, 1, grid->columnCount());
    }
    // Closing a question with Esc or its frame counts as Cancel and gives false.
    return box.exec() == QMessageBox::Ok;
}

bool Messages::refused(const QString& refusal, QWidget* field, QWidget* parent)
{
    if (refusal.isEmpty())
        return false;
    warning(refusal, parent);
    // A real box blocks until it is closed, so the focus is set after it and stays on the field.
    if (field)
        field->setFocus();
    return true;
}

bool Messages::written(const std::function<void()>& write, QWidget* parent)
{
    try {
        write();
    } catch (const OperationRefused& e) {
        warning(e.text(), parent);
        return false;
    } catch (const DbError& e) {
        error(e.engineText(), parent);
        return false;
    }
    return true;
}

bool Messages::ran(const std::function<void()>& work, QWidget* parent)
{
    try {
        work();
    } catch (const DbError& e) {
        error(e.engineText(), parent);
        return false;
    }
    return true;
}
