/*
 * Lets another operator sign in while the program keeps running. openForShiftChange() loads the
 * names and runs the dialog modally, and changeOperator() checks the chosen name with the typed
 * password. The session changes only after a successful check, so cancelling or failing leaves the
 * present operator signed in.
 */
#include "TreloginForm.h"
#include "app/app.h"
#include "db/db_error.h"
#include "field_window.h"
#include "sign_in.h"
#include "ui/fields.h"
#include "ui/messages.h"
#include "ui/modal.h"
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TreloginForm::TreloginForm(App& app)
    : m_app(app)
    , m_operators(new QComboBox(this))
    , m_password(new QLineEdit(this))
    , m_login(new QPushButton(QStringLiteral("登录"), this))
{
    setObjectName(QStringLiteral("TreloginForm"));
    setWindowTitle(QStringLiteral("换班登录"));
    m_operators->setObjectName(QStringLiteral("operators"));
    m_password->setObjectName(QStringLiteral("password"));
    m_login->setObjectName(QStringLiteral("login"));
    maskPassword(m_password);
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName(QStringLiteral("cancel"));
    m_login->setAutoDefault(true);
    // Keeps the cancel button from becoming the dialog's default button when it receives focus.
    cancel->setAutoDefault(false);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("操作人员："), m_operators);
    form->addRow(QStringLiteral("用户密码："), m_password);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_login);
    buttons->addWidget(cancel);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(form);
    lay->addLayout(buttons);
    setFixedSize(300, 130);

    // activated is emitted for a choice made by the user, not for setCurrentIndex(), so filling
    // the list does not move the focus.
    connect(m_operators, &QComboBox::activated, this, [this](int) { m_password->setFocus(); });
    connect(m_login, &QPushButton::clicked, this, &TreloginForm::changeOperator);
    connect(cancel, &QPushButton::clicked, this, &TreloginForm::reject);
    installEnterMovesFocus(this);
}

void TreloginForm::openForShiftChange()
{
    m_operators->clear();
    m_operators->addItems(signin::operatorNames(m_app.dm()));
    // With three names the first, index 0, is selected; with an empty list the index is -1.
    m_operators->setCurrentIndex(m_operators->count() > 0 ? 0 : -1);
    m_password->clear();
    m_app.modal().run(*this);
}

void TreloginForm::changeOperator()
{
    Messages& msg = m_app.messages();
    // Index -1 means nothing is selected, and the check then receives an empty name.
    const QString name = m_operators->currentIndex() < 0 ? QString() : m_operators->currentText();
    signin::Result result;
    try {
        result = signin::check(m_app.dm(), name, m_password->text());
    } catch (const DbError& e) {
        msg.error(e.engineText(), this);
        return;
    }
    // Dropping the selection makes the user pick a name again; the password is left as typed.
    if (result == signin::Result::NoSuchOperator) {
        msg.error(QStringLiteral("查无此人！"), this);
        m_operators->setCurrentIndex(-1);
        m_operators->setFocus();
        return;
    }
    if (result == signin::Result::WrongPassword) {
        msg.exclamation(QStringLiteral("您输入的密码不正确，不能换班登录！"), this);
        m_password->clear();
        m_password->setFocus();
        return;
    }
    // The new name must be in the session before sessionChanged() announces it. The dialog closes
    // last.
    m_app.session().currentOperator = name;
    m_app.sessionChanged();
    accept();
}
