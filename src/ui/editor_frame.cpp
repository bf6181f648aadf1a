/*
 * Builds the editor's window and carries the steps that RecordEditor puts together. Opening runs
 * prepare(), then the fields are filled, then present() shows the window modally. Saving goes
 * through refuse() for the checks and write() for the operation, and accepted() closes the window
 * only when both went through; until then it stays open with the entry intact.
 */
#include "editor_frame.h"
#include "db/db_error.h"
#include "fields.h"
#include "modal.h"
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

EditorFrame::EditorFrame(QDialog& window, Messages& messages, ModalRunner& modal)
    : QObject(&window)
    , m_window(window)
    , m_messages(messages)
    , m_modal(modal)
{
}

QToolButton* EditorFrame::pickerButton(
    QWidget* parent, const QString& objectName, const QString& hint, std::function<void()> pick)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(objectName);
    b->setText(QStringLiteral("…"));
    b->setToolTip(hint);
    b->setAccessibleName(hint);
    // With parent as the context, the connection ends when parent is destroyed, so pick isn't
    // called after that.
    QObject::connect(b, &QToolButton::clicked, parent, std::move(pick));
    return b;
}

void EditorFrame::layOut(const EditorLayout& layout)
{
    auto* grid = new QGridLayout;
    for (int r = 0; r < layout.rows.size(); ++r) {
        const EditorRow& row = layout.rows[r];
        if (!row.caption.isEmpty()) {
            auto* label = new QLabel(row.caption, &m_window);
            label->setBuddy(row.field);
            grid->addWidget(label, r, 0, row.captionAlignment);
        }
        if (row.beside) {
            auto* h = new QHBoxLayout;
            h->setSpacing(2);
            h->addWidget(row.field, 1);
            h->addWidget(row.beside);
            grid->addLayout(h, r, 1);
        } else {
            grid->addWidget(row.field, r, 1, row.fieldAlignment);
        }
    }
    if (layout.stretchRow >= 0)
        grid->setRowStretch(layout.stretchRow, 1);
    // save() is virtual, so the button reaches RecordEditor's version when the frame is one.
    QHBoxLayout* buttons = buttonRow(
        m_window, [this] { save(); }, layout.centredButtons);
    // buttonRow() returns only the layout, so the buttons are found by the object names it gave
    // them. Renaming them there would leave these pointers null.
    m_ok = m_window.findChild<QPushButton*>(QStringLiteral("ok"), Qt::FindDirectChildrenOnly);
    m_cancel = m_window.findChild<QPushButton*>(QStringLiteral("cancel"), Qt::FindDirectChildrenOnly);
    auto* lay = new QVBoxLayout(&m_window);
    if (layout.heading)
        lay->addWidget(layout.heading);
    lay->addLayout(grid, layout.stretchRow >= 0 ? 1 : 0);
    lay->addLayout(buttons);
    m_window.setFixedSize(layout.size);
    installEnterMovesFocus(&m_window);
}

QHBoxLayout* EditorFrame::buttonRow(QDialog& window, std::function<void()> save, bool centred)
{
    auto* ok = new QPushButton(QStringLiteral("确定"), &window);
    auto* cancel = new QPushButton(QStringLiteral("取消"), &window);
    ok->setObjectName(QStringLiteral("ok"));
    cancel->setObjectName(QStringLiteral("cancel"));
    // QDialog would otherwise let Enter in a field press one of these buttons.
    ok->setAutoDefault(false);
    cancel->setAutoDefault(false);
    QObject::connect(ok, &QPushButton::clicked, &window, std::move(save));
    QObject::connect(cancel, &QPushButton::clicked, &window, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    if (centred)
        buttons->addStretch();
    return buttons;
}

void EditorFrame::save()
{
    // A plain frame does only what its action does; without one the button has no effect.
    if (m_saveAction)
        m_saveAction();
}

void EditorFrame::setMessageKinds(Messages::Kind refusal, Messages::Kind engineError)
{
    m_refusalKind = refusal;
    m_engineKind = engineError;
}

bool EditorFrame::prepare(bool adding)
{
    // When the callback declines, m_adding keeps its former value and the caller doesn't open the
    // window.
    if (m_prepare && !m_prepare(adding))
        return false;
    m_adding = adding;
    return true;
}

void EditorFrame::present()
{
    if (m_firstFocus)
        m_firstFocus->setFocus();
    m_modal.run(m_window);
}

bool EditorFrame::refuse(const QString& text, QWidget* field)
{
    if (text.isEmpty())
        return false;
    // The message comes first and the focus after it, so the user is back at the field once it is
    // closed. A null field leaves the focus alone.
    m_messages.show(m_refusalKind, text, {}, &m_window);
    if (field)
        field->setFocus();
    return true;
}

bool EditorFrame::write(const std::function<void()>& write)
{
    // Only these two kinds of exception become messages; others pass on to the caller.
    try {
        write();
    } catch (const OperationRefused& e) {
        m_messages.show(m_refusalKind, e.text(), {}, &m_window);
        return false;
    } catch (const DbError& e) {
        m_messages.show(m_engineKind, e.engineText(), {}, &m_window);
        return false;
    }
    return true;
}

void EditorFrame::accepted()
{
    m_window.done(QDialog::Accepted);
}
