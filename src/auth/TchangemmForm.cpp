/*
 * Collects the old password and the new one twice and leaves the decision to
 * operators::changePassword(). The window is used again and again, so it has to be opened through
 * openFor(), which sets whose password is meant and removes what was typed before. accept() closes
 * it only when nothing was refused; a refusal or an engine error keeps it open for another try.
 */
#include "TchangemmForm.h"
#include "app/app.h"
#include "db/db_error.h"
#include "field_window.h"
#include "operators.h"
#include "ui/messages.h"
#include "ui/modal.h"
#include <QLineEdit>
#include <QPushButton>

TchangemmForm::TchangemmForm(App& app)
    : m_app(app)
    , m_old(new QLineEdit(this))
    , m_new(new QLineEdit(this))
    , m_confirm(new QLineEdit(this))
    , m_ok(new QPushButton(QStringLiteral("确定"), this))
{
    setObjectName(QStringLiteral("TchangemmForm"));
    setWindowTitle(QStringLiteral("更改密码"));
    m_old->setObjectName(QStringLiteral("oldPassword"));
    m_new->setObjectName(QStringLiteral("newPassword"));
    m_confirm->setObjectName(QStringLiteral("confirmPassword"));
    m_ok->setObjectName(QStringLiteral("ok"));
    layOutFieldWindow(*this,
        { { QStringLiteral("原密码："), m_old, true }, { QStringLiteral("新密码："), m_new, true },
            { QStringLiteral("确认密码："), m_confirm, true } },
        m_ok, QSize(280, 160));
}

void TchangemmForm::openFor(const QString& operatorName)
{
    m_operator = operatorName;
    m_old->clear();
    m_new->clear();
    m_confirm->clear();
    m_old->setFocus();
    m_app.modal().run(*this);
}

void TchangemmForm::accept()
{
    Messages& msg = m_app.messages();
    // Has no value until changePassword() returns; the catch leaves the method, so the switch does
    // not read it unset.
    operators::PasswordRefusal refusal;
    try {
        refusal = operators::changePassword(
            m_app.dm(), m_operator, m_old->text(), m_new->text(), m_confirm->text());
    } catch (const DbError& e) {
        msg.error(e.engineText(), this);
        return;
    }
    // A refusal empties only what must be typed again: the old password when it is wrong, both new
    // ones when they differ, since either may hold the slip.
    switch (refusal) {
    case operators::PasswordRefusal::WrongOld:
        msg.error(QStringLiteral("原密码不正确，不能更改密码！"), this);
        m_old->clear();
        m_old->setFocus();
        return;
    case operators::PasswordRefusal::EmptyNew:
        msg.error(QStringLiteral("操作密码不能为空！"), this);
        m_new->setFocus();
        return;
    case operators::PasswordRefusal::Differ:
        msg.exclamation(QStringLiteral("两次密码不同，请重新输入！"), this);
        m_new->clear();
        m_confirm->clear();
        m_new->setFocus();
        return;
    case operators::PasswordRefusal::None:
        break;
    }
    QDialog::accept();
}
