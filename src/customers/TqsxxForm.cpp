/*
 * Runs the dialog that enters or changes one relative's details and passes them to the work table.
 * Opening refills the relation list, loads the fields, records mode and row, and only then starts
 * the modal run; confirm() later reads that mode and row to decide between appending and changing.
 * A database error while the relations load leaves the dialog unopened, while one on saving leaves
 * it open with the typed text still in the fields.
 */
#include "TqsxxForm.h"
#include "app/app.h"
#include "db/db_error.h"
#include "relatives.h"
#include "ui/fields.h"
#include "ui/messages.h"
#include "ui/modal.h"
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLineEdit* textField(const char* name, QWidget* parent)
{
    auto* f = new QLineEdit(parent);
    f->setObjectName(QLatin1String(name));
    return f;
}

} // namespace

TqsxxForm::TqsxxForm(App& app)
    : m_app(app)
    , m_name(textField("name", this))
    , m_relation(new LookupCombo(this))
    , m_phone(textField("phone", this))
    , m_idNumber(textField("idNumber", this))
    , m_employer(textField("employer", this))
    , m_address(textField("address", this))
    , m_remark(textField("remark", this))
    , m_ok(new QPushButton(QStringLiteral("确定"), this))
    , m_cancel(new QPushButton(QStringLiteral("取消"), this))
{
    setObjectName(QStringLiteral("TqsxxForm"));
    setWindowTitle(QStringLiteral("亲属信息"));
    m_relation->setObjectName(QStringLiteral("relation"));
    m_relation->setEditable(false);
    acceptPhoneCharacters(m_phone);
    m_ok->setObjectName(QStringLiteral("ok"));
    m_cancel->setObjectName(QStringLiteral("cancel"));
    // Push buttons in a QDialog are auto-default, so without these two lines Enter in a text field
    // could press one of them and end the entry early.
    m_ok->setAutoDefault(false);
    m_cancel->setAutoDefault(false);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("姓名："), m_name);
    form->addRow(QStringLiteral("关系："), m_relation);
    form->addRow(QStringLiteral("联系电话："), m_phone);
    form->addRow(QStringLiteral("身份证号："), m_idNumber);
    form->addRow(QStringLiteral("工作单位："), m_employer);
    form->addRow(QStringLiteral("住址："), m_address);
    form->addRow(QStringLiteral("备注："), m_remark);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    // Built on the dialog itself, this layout becomes its top-level one and takes over the two
    // nested layouts, which were created without a parent.
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(form);
    lay->addLayout(buttons);
    setFixedSize(380, 270);

    connect(m_ok, &QPushButton::clicked, this, &TqsxxForm::confirm);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    installEnterMovesFocus(this);
    m_app.inputMethods().registerFields({ m_name, m_phone, m_idNumber, m_employer, m_address, m_remark });
}

void TqsxxForm::fillRelations()
{
    m_relation->fill(m_app.dm(), QStringLiteral("与客户关系"));
}

void TqsxxForm::openForAdd()
{
    try {
        fillRelations();
    } catch (const DbError& e) {
        m_app.messages().error(e.engineText(), this);
        return;
    }
    // Index -1 means no choice; with an empty list confirm() then passes on an empty relation,
    // since it checks only name and telephone.
    m_relation->setCurrentIndex(m_relation->count() > 0 ? 0 : -1);
    for (QLineEdit* f : { m_name, m_phone, m_idNumber, m_employer, m_address, m_remark })
        f->clear();
    m_mode = Mode::Add;
    // No existing row belongs to a new relative; confirm() does not read m_row in Add mode.
    m_row = -1;
    m_name->setFocus();
    m_app.modal().run(*this);
}

void TqsxxForm::openForModify()
{
    Query& work = m_app.dm().ADODS_tmpkhqs;
    if (!work.isOpen() || work.isEmpty() || work.eof())
        return;
    // The row number is taken before the dialog runs and kept in m_row, so reading here and
    // changing in confirm() use the same number even if the query's current row moves in between.
    const int row = work.statementRow(work.currentRow());
    const relatives::Relative r = relatives::workRow(m_app.dm(), row);
    try {
        fillRelations();
    } catch (const DbError& e) {
        m_app.messages().error(e.engineText(), this);
        return;
    }
    // A relation that is no longer in the list leaves none chosen.
    m_relation->setCurrentIndex(m_relation->findText(r.relation));
    m_name->setText(r.name);
    m_phone->setText(r.phone);
    m_idNumber->setText(r.idNumber);
    m_employer->setText(r.employer);
    m_address->setText(r.address);
    m_remark->setText(r.remark);
    m_mode = Mode::Modify;
    m_row = row;
    m_name->setFocus();
    m_app.modal().run(*this);
}

void TqsxxForm::confirm()
{
    Messages& msg = m_app.messages();
    // Trimming serves only the check: three spaces count as empty, while " 王 " passes and is
    // handed on with its spaces.
    if (m_name->text().trimmed().isEmpty()) {
        msg.error(QStringLiteral("亲属姓名不能为空！"), this);
        m_name->setFocus();
        return;
    }
    if (m_phone->text().trimmed().isEmpty()) {
        msg.error(QStringLiteral("联系电话不能为空！"), this);
        m_phone->setFocus();
        return;
    }
    // The values are matched by position and are all strings, so two swapped entries would still
    // compile and end up in each other's columns.
    const relatives::Relative r { m_name->text(), m_relation->currentText(), m_phone->text(),
        m_idNumber->text(), m_employer->text(), m_address->text(), m_remark->text() };
    try {
        if (m_mode == Mode::Add)
            relatives::appendToWorkTable(m_app.dm(), r, QDateTime::currentDateTime());
        else
            relatives::changeInWorkTable(m_app.dm(), m_row, r, QDateTime::currentDateTime());
    } catch (const DbError& e) {
        // Returning without accept() keeps the dialog open, so the user can correct the entry or
        // try again.
        msg.error(e.engineText(), this);
        return;
    }
    accept();
}
