/*
 * Collects a name and a doubled password for a new operator and hands them to the operators
 * functions, which do the checking and the storing. The window object is reused, so openForAdd()
 * empties it before the modal run. The OK button leads to accept(), which ends the dialog only
 * after both checkNew() and add() have succeeded.
 */
#include "TgzrysingleForm.h"
#include "app/app.h"
#include "db/db_error.h"
#include "field_window.h"
#include "operators.h"
#include "ui/messages.h"
#include "ui/modal.h"
#include <QLineEdit>
#include <QPushButton>

TgzrysingleForm::TgzrysingleForm(App& app)
    : m_app(app)
    , m_name(new QLineEdit(this))
    , m_password(new QLineEdit(this))
    , m_confirm(new QLineEdit(this))
    , m_ok(new QPushButton(QStringLiteral("确定"), this))
{
    setObjectName(QStringLiteral("TgzrysingleForm"));
    setWindowTitle(QStringLiteral("操作人员"));
    m_name->setObjectName(QStringLiteral("name"));
    m_password->setObjectName(QStringLiteral("password"));
    m_confirm->setObjectName(QStringLiteral("confirm"));
    m_ok->setObjectName(QStringLiteral("ok"));
    // The trailing true masks a row, so both password rows are masked and the name stays readable.
    layOutFieldWindow(*this,
        { { QStringLiteral("操作人员："), m_name }, { QStringLiteral("操作密码："), m_password, true },
            { QStringLiteral("确认密码："), m_confirm, true } },
        m_ok, QSize(300, 160));
    app.inputMethods().registerField(m_name);
}

void TgzrysingleForm::openForAdd()
{
    m_name->clear();
    m_password->clear();
    m_confirm->clear();
    m_name->setFocus();
    m_app.modal().run(*this);
}

// Each refusal and each database error returns before the base call, which keeps the window open
// for another try.
void TgzrysingleForm::accept()
{
    Messages& msg = m_app.messages();
    TvelmoraDMForm& dm = m_app.dm();
    try {
        switch (operators::checkNew(dm, m_name->text(), m_password->text(), m_confirm->text())) {
        case operators::AddRefusal::EmptyName:
            msg.error(QStringLiteral("操作人员不能为空！"), this);
            m_name->setFocus();
            return;
        case operators::AddRefusal::EmptyPassword:
            msg.error(QStringLiteral("操作密码不能为空！"), this);
            m_password->setFocus();
            return;
        // The name stays, since only the two passwords disagree; both are retyped.
        case operators::AddRefusal::PasswordsDiffer:
            msg.exclamation(QStringLiteral("两次密码不同，请重新输入！"), this);
            m_password->clear();
            m_confirm->clear();
            m_password->setFocus();
            return;
        case operators::AddRefusal::NameTaken:
            msg.error(QStringLiteral("请输入不同的操作人员！"), this);
            m_name->clear();
            m_password->clear();
            m_confirm->clear();
            m_name->setFocus();
            return;
        case operators::AddRefusal::None:
            break;
        }
        // Inside the same try as the check, so a failed insert is also reported here and the typed
        // values remain.
        operators::add(dm, m_name->text(), m_password->text());
    } catch (const DbError& e) {
        msg.error(e.engineText(), this);
        return;
    }
    // The qualified base call closes the dialog; a plain accept() would call this function again.
    QDialog::accept();
}
