#include "TchangemmForm.h"
#include "app/app.h"
#include "db/db_error.h"
#include "operators.h"
#include "ui/fields.h"
#include "ui/messages.h"
#include "ui/modal.h"
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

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
    // Masked with "*", one per character typed.
    for (QLineEdit* f : { m_old, m_new, m_confirm }) {
        f->setEchoMode(QLineEdit::Password);
        f->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    }
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName(QStringLiteral("cancel"));
    m_ok->setAutoDefault(true);
    cancel->setAutoDefault(true);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("原密码："), m_old);
    form->addRow(QStringLiteral("新密码："), m_new);
    form->addRow(QStringLiteral("确认密码："), m_confirm);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(form);
    lay->addLayout(buttons);
    setFixedSize(280, 160);

    connect(m_ok, &QPushButton::clicked, this, &TchangemmForm::accept);
    connect(cancel, &QPushButton::clicked, this, &TchangemmForm::reject);
    installEnterMovesFocus(this);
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
    operators::PasswordRefusal refusal;
    try {
        refusal = operators::changePassword(m_app.dm(), m_operator, m_old->text(), m_new->text(), m_confirm->text());
    } catch (const DbError& e) {
        msg.error(e.engineText(), this);
        return;
    }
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
