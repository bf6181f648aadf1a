/*
 * Edits one entry of a lookup list, with the list given by its position. Loading and saving go
 * through a RecordEditor, to which the constructor gives the field bindings and a save function.
 * That function reads m_list when it runs, not when it is set up, so both open methods set m_list
 * before they open the frame.
 */
#include "TsjzdsForm.h"
#include "app/app.h"
#include "system_settings.h"
#include <QLabel>
#include <QLineEdit>

TsjzdsForm::TsjzdsForm(App& app)
    : m_frame(new RecordEditor<Entry>(*this, app.messages(), app.modal()))
    , m_heading(new QLabel(this))
    , m_entry(new QLineEdit(this))
{
    setObjectName(QStringLiteral("TsjzdsForm"));
    setWindowTitle(QStringLiteral("数据字典"));
    m_heading->setObjectName(QStringLiteral("heading"));
    m_entry->setObjectName(QStringLiteral("entry"));
    QFont f = m_heading->font();
    f.setBold(true);
    m_heading->setFont(f);
    m_heading->setAlignment(Qt::AlignCenter);
    EditorLayout layout { { { QStringLiteral("内容："), m_entry } }, QSize(320, 140) };
    layout.heading = m_heading;
    m_frame->layOut(layout);
    // 编号 has no field in the window; it is kept in the Entry so that changeLookupEntry() knows
    // which entry to change.
    m_frame->fields()
        .text(m_entry, QStringLiteral("内容"), &Entry::text)
        .kept(QStringLiteral("编号"), &Entry::number);
    m_frame->setMessageKinds(Messages::Error, Messages::Error);
    m_frame->setSaveOrRefuse([this, &app](const Entry& e, bool adding) {
        const auto r = adding ? systemsettings::addLookupEntry(app.dm(), m_list, e.text)
                              : systemsettings::changeLookupEntry(app.dm(), m_list, e.number, e.text);
        // An empty EntryRefusal stands for success; otherwise the refusal text goes back together
        // with the field it concerns.
        return r == systemsettings::Refusal::None
            ? EntryRefusal {}
            : EntryRefusal { systemsettings::refusalText(r), QStringLiteral("内容") };
    });
    app.inputMethods().registerFields({ m_entry });
}

void TsjzdsForm::openForAdd(int listPosition)
{
    m_list = listPosition;
    m_heading->setText(systemsettings::lookupListNames().value(listPosition));
    m_frame->openForAdd();
}

void TsjzdsForm::openForModify(int listPosition, const Query& q)
{
    if (!q.isOpen() || q.isEmpty() || q.eof())
        return;
    m_list = listPosition;
    m_heading->setText(systemsettings::lookupListNames().value(listPosition));
    m_frame->openForModify(q);
}

void TsjzdsForm::accept()
{
    // QDialog::accept() is not called here; closing is left to the frame.
    m_frame->save();
}
