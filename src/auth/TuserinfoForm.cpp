/*
 * Edits the stored organisation profile. openProfile() reads the record into the fields and runs
 * the dialog, and accept() writes the fields back through operators::saveProfile(). After a
 * successful save the session's organisation name is updated too, so what is displayed follows the
 * database.
 */
#include "TuserinfoForm.h"
#include "app/app.h"
#include "db/db_error.h"
#include "field_window.h"
#include "operators.h"
#include "ui/fields.h"
#include "ui/messages.h"
#include "ui/modal.h"
#include <QLineEdit>
#include <QPushButton>

TuserinfoForm::TuserinfoForm(App& app)
    : m_app(app)
    , m_name(new QLineEdit(this))
    , m_phone(new QLineEdit(this))
    , m_email(new QLineEdit(this))
    , m_website(new QLineEdit(this))
    , m_address(new QLineEdit(this))
    , m_ok(new QPushButton(QStringLiteral("确定"), this))
{
    setObjectName(QStringLiteral("TuserinfoForm"));
    setWindowTitle(QStringLiteral("用户信息设置"));
    m_name->setObjectName(QStringLiteral("name"));
    m_phone->setObjectName(QStringLiteral("phone"));
    acceptPhoneCharacters(m_phone);
    m_email->setObjectName(QStringLiteral("email"));
    m_website->setObjectName(QStringLiteral("website"));
    m_address->setObjectName(QStringLiteral("address"));
    m_ok->setObjectName(QStringLiteral("ok"));
    layOutFieldWindow(*this,
        { { QStringLiteral("用户名称："), m_name }, { QStringLiteral("联系电话："), m_phone },
            { QStringLiteral("电子邮箱："), m_email }, { QStringLiteral("公司网址："), m_website },
            { QStringLiteral("联系地址："), m_address } },
        m_ok, QSize(400, 236), QStringLiteral("用户信息"));
    app.inputMethods().registerFields({ m_name, m_phone, m_email, m_website, m_address });
}

void TuserinfoForm::openProfile()
{
    operators::Profile p;
    // The read comes before any field is touched. When it fails, the error is shown and the window
    // does not open, so an empty form cannot be mistaken for the stored profile and saved over it.
    try {
        p = operators::readProfile(m_app.dm());
    } catch (const DbError& e) {
        m_app.messages().error(e.engineText(), this);
        return;
    }
    m_name->setText(p.name);
    m_phone->setText(p.phone);
    m_email->setText(p.email);
    m_website->setText(p.website);
    m_address->setText(p.address);
    m_name->setFocus();
    m_app.modal().run(*this);
}

void TuserinfoForm::accept()
{
    // The values are taken as typed; saveProfile() trims them itself.
    const operators::Profile p { m_name->text(), m_phone->text(), m_email->text(), m_website->text(),
        m_address->text() };
    try {
        // False means that the name was empty after trimming and nothing was written, so the
        // window stays open at that field.
        if (!operators::saveProfile(m_app.dm(), p)) {
            m_app.messages().error(QStringLiteral("用户名称不能为空！"), this);
            m_name->setFocus();
            return;
        }
    } catch (const DbError& e) {
        m_app.messages().error(e.engineText(), this);
        return;
    }
    // Trimmed again because p still holds the raw text: " ABC " is stored as "ABC", and the
    // session must carry the same form.
    const QString name = p.name.trimmed();
    m_app.session().organisationName = name;
    m_app.sessionChanged();
    QDialog::accept();
}
