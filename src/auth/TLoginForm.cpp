/*
 * Takes an operator's name and password, has signin::check() judge them and, on success, fills the
 * App's session and calls signedIn(). The constructor already reads the operators, so the database
 * must be open by then. The same window comes back on signInRequired with a fresh list. The name
 * checked is m_chosen, not the box's text, so every change of the selection has to keep the two in
 * step.
 */
#include "TLoginForm.h"
#include "app/app.h"
#include "db/db_error.h"
#include "field_window.h"
#include "operators.h"
#include "sign_in.h"
#include "ui/messages.h"
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TLoginForm::TLoginForm(App& app)
    : m_app(app)
    , m_operators(new QComboBox(this))
    , m_password(new QLineEdit(this))
    , m_signIn(new QPushButton(QStringLiteral("用户登录"), this))
    , m_close(new QPushButton(QStringLiteral("关闭系统"), this))
{
    setObjectName(QStringLiteral("TLoginForm"));
    setWindowTitle(QStringLiteral("澄栎月嫂家政派工管理系统"));
    m_operators->setObjectName(QStringLiteral("operators"));
    m_operators->setAccessibleName(QStringLiteral("操作人员"));
    m_password->setObjectName(QStringLiteral("password"));
    m_signIn->setObjectName(QStringLiteral("signIn"));
    m_close->setObjectName(QStringLiteral("closeSystem"));
    maskPassword(m_password);
    // Enter in the password field presses the sign-in button. If the close button were
    // auto-default, it would take Enter over while it has the focus.
    m_signIn->setDefault(true);
    m_signIn->setAutoDefault(true);
    m_close->setAutoDefault(false);

    auto* banner = new QLabel(QStringLiteral("澄栎月嫂家政派工管理系统"), this);
    QFont bf = banner->font();
    bf.setPointSize(bf.pointSize() + 6);
    bf.setBold(true);
    banner->setFont(bf);
    banner->setAlignment(Qt::AlignCenter);
    banner->setStyleSheet(QStringLiteral("color: #8a3c14; padding: 10px;"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("操作人员"), m_operators);
    form->addRow(QStringLiteral("用户密码"), m_password);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_signIn);
    buttons->addWidget(m_close);
    buttons->addStretch();
    auto* hint = new QLabel(QStringLiteral("提示：超级用户的初始密码请在首次登录后立即更改！"), this);
    hint->setStyleSheet(QStringLiteral("color: #b03a2e;"));
    hint->setAlignment(Qt::AlignCenter);

    auto* lay = new QVBoxLayout(this);
    lay->addWidget(banner);
    lay->addLayout(form);
    lay->addLayout(buttons);
    lay->addWidget(hint);
    setFixedSize(380, 230);

    // An engine error is not caught here; it reaches App::start(), which reports it and gives up
    // the start.
    refillOperators();
    // Signing in again: the operators may have changed since (a restore), the list is read afresh.
    connect(&app, &App::signInRequired, this, [this] {
        // The window is shown after a failed refill too, once the error has been reported.
        try {
            refillOperators();
        } catch (const DbError& e) {
            m_app.messages().error(e.engineText(), this);
        }
        show();
        raise();
        activateWindow();
    });
    // activated comes only from the user's own choice, not from clear() or setCurrentIndex(), so a
    // refill does not pass through here and sets m_chosen itself.
    connect(m_operators, &QComboBox::activated, this, [this](int) {
        m_chosen = m_operators->currentText();
        m_password->setFocus();
    });
    connect(m_signIn, &QPushButton::clicked, this, &TLoginForm::signIn);
    connect(m_close, &QPushButton::clicked, this, &TLoginForm::close);
}

void TLoginForm::refillOperators()
{
    m_operators->clear();
    m_operators->addItems(signin::operatorNames(m_app.dm()));
    // With no operators the index is -1 and m_chosen becomes empty.
    m_operators->setCurrentIndex(m_operators->count() > 0 ? 0 : -1);
    m_chosen = m_operators->currentText();
    m_password->clear();
}

void TLoginForm::signIn()
{
    Messages& msg = m_app.messages();
    signin::Result result;
    QString org;
    // Everything read before the window goes away, so that an engine error leaves it on screen.
    try {
        result = signin::check(m_app.dm(), m_chosen, m_password->text());
        if (result == signin::Result::Ok)
            org = operators::readProfile(m_app.dm()).name;
    } catch (const DbError& e) {
        msg.error(e.engineText(), this);
        return;
    }
    // The selection and m_chosen are both cleared, so the unknown name is not tried again by the
    // next press; the operator has to choose first.
    if (result == signin::Result::NoSuchOperator) {
        msg.error(QStringLiteral("查无此人！"), this);
        m_operators->setCurrentIndex(-1);
        m_chosen.clear();
        m_operators->setFocus();
        return;
    }
    // The operator stays chosen; only the password has to be typed again.
    if (result == signin::Result::WrongPassword) {
        msg.error(QStringLiteral("您输入的密码不对，不能登录！"), this);
        m_password->clear();
        m_password->setFocus();
        return;
    }
    m_app.hideSplash();
    hide();

    // The session is filled before signedIn(), because code that runs after signing in reads it:
    // the layout store, for one, takes the operator's name from there.
    m_app.session().organisationName = org;
    m_app.session().currentOperator = m_chosen;
    m_app.signedIn();
}

void TLoginForm::showEvent(QShowEvent* e)
{
    // The operator is chosen already; the password is what is typed first.
    QDialog::showEvent(e);
    m_password->setFocus();
}

void TLoginForm::closeEvent(QCloseEvent* e)
{
    // Accepting only closes the window. The program needs quit() to end, as main() turned off
    // quitting with the last window.
    e->accept();
    m_app.quit();
}
