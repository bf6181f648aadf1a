#include "TsjzdsForm.h"
#include "app/app.h"
#include "db/db_error.h"
#include "db/query.h"
#include "editor_window.h"
#include "system_settings.h"
#include "ui/messages.h"
#include "ui/modal.h"
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TsjzdsForm::TsjzdsForm(App& app)
    : m_app(app)
    , m_heading(new QLabel(this))
    , m_entry(new QLineEdit(this))
    , m_ok(new QPushButton(QStringLiteral("确定"), this))
{
    setObjectName(QStringLiteral("TsjzdsForm"));
    setWindowTitle(QStringLiteral("数据字典"));
    m_heading->setObjectName(QStringLiteral("heading"));
    m_entry->setObjectName(QStringLiteral("entry"));
    m_ok->setObjectName(QStringLiteral("ok"));
    QFont f = m_heading->font();
    f.setBold(true);
    m_heading->setFont(f);
    m_heading->setAlignment(Qt::AlignCenter);
    layOutSettingsEditor(*this, m_heading, { { QStringLiteral("内容："), m_entry } }, m_ok, QSize(320, 140));
    app.inputMethods().registerFields({ m_entry });
}

void TsjzdsForm::prepare(int listPosition, bool adding)
{
    m_list = listPosition;
    m_adding = adding;
    m_heading->setText(systemsettings::lookupListNames().value(listPosition));
}

void TsjzdsForm::openForAdd(int listPosition)
{
    prepare(listPosition, true);
    m_entry->clear();
    m_app.modal().run(*this);
}

void TsjzdsForm::openForModify(int listPosition, const Query& q)
{
    if (!q.isOpen() || q.isEmpty() || q.eof())
        return;
    prepare(listPosition, false);
    m_recordNumber = q.field(QStringLiteral("编号")).toLongLong();
    m_entry->setText(q.text(QStringLiteral("内容")));
    m_app.modal().run(*this);
}

void TsjzdsForm::accept()
{
    systemsettings::Refusal r;
    try {
        r = m_adding ? systemsettings::addLookupEntry(m_app.dm(), m_list, m_entry->text())
                     : systemsettings::changeLookupEntry(m_app.dm(), m_list, m_recordNumber, m_entry->text());
    } catch (const DbError& e) {
        m_app.messages().error(e.engineText(), this);
        return;
    }
    if (r != systemsettings::Refusal::None) {
        m_app.messages().error(systemsettings::refusalText(r), this);
        m_entry->setFocus();
        return;
    }
    QDialog::accept();
}
