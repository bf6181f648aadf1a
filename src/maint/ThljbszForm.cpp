/*
 * Edits one care category and its two daily fees, both for adding and for changing. The open
 * methods fill the fields, unlock or lock the name and set m_adding before the modal run; accept()
 * then passes the fields and that flag to systemsettings::saveCareCategory(). The window closes
 * only when the save is neither refused nor ended by a DbError; otherwise the operator sees a
 * message and keeps what was typed.
 */
#include "ThljbszForm.h"
#include "app/app.h"
#include "db/db_error.h"
#include "db/query.h"
#include "db/values.h"
#include "editor_window.h"
#include "system_settings.h"
#include "ui/fields.h"
#include "ui/messages.h"
#include "ui/modal.h"
#include <QLineEdit>
#include <QPushButton>

ThljbszForm::ThljbszForm(App& app)
    : m_app(app)
    , m_name(new QLineEdit(this))
    , m_careFee(new MoneyField(this))
    , m_managementFee(new MoneyField(this))
    , m_note(new QLineEdit(this))
    , m_ok(new QPushButton(QStringLiteral("确定"), this))
{
    setObjectName(QStringLiteral("ThljbszForm"));
    setWindowTitle(QStringLiteral("护理类别设置"));
    m_name->setObjectName(QStringLiteral("name"));
    m_careFee->setObjectName(QStringLiteral("careFee"));
    m_managementFee->setObjectName(QStringLiteral("managementFee"));
    m_note->setObjectName(QStringLiteral("note"));
    m_ok->setObjectName(QStringLiteral("ok"));
    m_careFee->setRange(0, 99999999.99);
    m_managementFee->setRange(0, 99999999.99);
    layOutSettingsEditor(*this, nullptr,
        { { QStringLiteral("护理类别："), m_name }, { QStringLiteral("日护理费："), m_careFee },
            { QStringLiteral("日管理费："), m_managementFee }, { QStringLiteral("说明："), m_note } },
        m_ok, QSize(340, 200));
    // Only the two text fields are registered; the fee fields take amounts and are left out.
    app.inputMethods().registerFields({ m_name, m_note });
}

// The same window can be opened repeatedly, so values and the name lock left by an earlier change
// are reset here.
void ThljbszForm::openForAdd()
{
    m_name->clear();
    m_note->clear();
    m_careFee->setMoney(Money());
    m_managementFee->setMoney(Money());
    m_name->setEnabled(true);
    m_adding = true;
    m_app.modal().run(*this);
}

void ThljbszForm::openForModify(const Query& q)
{
    // Without a current record there is nothing to load, so the window does not open.
    if (!q.isOpen() || q.isEmpty() || q.eof())
        return;
    m_name->setText(q.text(QStringLiteral("护理类别")));
    m_careFee->setMoney(values::moneyOf(q.field(QStringLiteral("日护理费"))));
    m_managementFee->setMoney(values::moneyOf(q.field(QStringLiteral("日管理费"))));
    m_note->setText(q.text(QStringLiteral("说明")));
    // The save receives no separate record number, so the name must stay as loaded to identify the
    // category being changed.
    m_name->setEnabled(false);
    m_adding = false;
    m_app.modal().run(*this);
}

void ThljbszForm::accept()
{
    systemsettings::Refusal r;
    try {
        r = systemsettings::saveCareCategory(m_app.dm(),
            { m_name->text(), m_careFee->money(), m_managementFee->money(), m_note->text() }, m_adding);
    } catch (const DbError& e) {
        m_app.messages().error(e.engineText(), this);
        return;
    }
    if (r != systemsettings::Refusal::None) {
        m_app.messages().error(systemsettings::refusalText(r), this);
        // Focus goes to the fee that was refused, and to the name for the other refusals. The
        // casts give the branches one common pointer type.
        QWidget* field = r == systemsettings::Refusal::BadCareFee ? static_cast<QWidget*>(m_careFee)
            : r == systemsettings::Refusal::BadManagementFee      ? static_cast<QWidget*>(m_managementFee)
                                                                  : static_cast<QWidget*>(m_name);
        field->setFocus();
        return;
    }
    QDialog::accept();
}
