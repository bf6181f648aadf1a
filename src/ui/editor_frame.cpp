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
    m_ok = new QPushButton(QStringLiteral("确定"), &m_window);
    m_cancel = new QPushButton(QStringLiteral("取消"), &m_window);
    m_ok->setObjectName(QStringLiteral("ok"));
    m_cancel->setObjectName(QStringLiteral("cancel"));
    m_ok->setAutoDefault(false);
    m_cancel->setAutoDefault(false);
    connect(m_ok, &QPushButton::clicked, this, [this] { save(); });
    connect(m_cancel, &QPushButton::clicked, &m_window, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    if (layout.centredButtons)
        buttons->addStretch();
    auto* lay = new QVBoxLayout(&m_window);
    if (layout.heading)
        lay->addWidget(layout.heading);
    lay->addLayout(grid, layout.stretchRow >= 0 ? 1 : 0);
    lay->addLayout(buttons);
    m_window.setFixedSize(layout.size);
    installEnterMovesFocus(&m_window);
}

void EditorFrame::setMessageKinds(Messages::Kind refusal, Messages::Kind engineError)
{
    m_refusalKind = refusal;
    m_engineKind = engineError;
}

bool EditorFrame::prepare(bool adding)
{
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
    m_messages.show(m_refusalKind, text, {}, &m_window);
    if (field)
        field->setFocus();
    return true;
}

bool EditorFrame::write(const std::function<void()>& write)
{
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
