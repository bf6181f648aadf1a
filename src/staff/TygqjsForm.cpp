#include "TygqjsForm.h"
#include "app/app.h"
#include "ui/fields.h"
#include <QLineEdit>
#include <QPlainTextEdit>

TygqjsForm::TygqjsForm(App& app)
    : m_app(app)
    , m_frame(new RecordEditor<leave::LeaveEntry>(*this, app.messages(), app.modal()))
    , m_employee(std::make_unique<EntryEmployee<leave::LeaveEntry>>(
          *this, *m_frame, [this] { pickEmployee(); }, QStringLiteral("请点击后面按钮选择员工")))
    , m_reason(new QLineEdit(this))
    , m_from(new DateField(this))
    , m_until(new DateField(this))
    , m_note(new QPlainTextEdit(this))
{
    using E = leave::LeaveEntry;
    setObjectName(QStringLiteral("TygqjsForm"));
    setWindowTitle(QStringLiteral("员工请假"));
    m_reason->setObjectName(QStringLiteral("reason"));
    m_from->setObjectName(QStringLiteral("from"));
    m_until->setObjectName(QStringLiteral("until"));
    m_note->setObjectName(QStringLiteral("note"));
    const Qt::Alignment top = Qt::AlignRight | Qt::AlignTop;
    m_frame->layOut({ { m_employee->row(), { QStringLiteral("请假事由："), m_reason, nullptr, top },
                          { QStringLiteral("请假日期："), m_from, nullptr, top },
                          { QStringLiteral("销假日期："), m_until, nullptr, top },
                          { QStringLiteral("说明："), m_note, nullptr, top } },
        QSize(420, 330) });
    m_frame->fields()
        .text(m_reason, QStringLiteral("请假事由"), &E::reason)
        .date(m_from, QStringLiteral("请假日期"), &E::from)
        .date(m_until, QStringLiteral("销假日期"), &E::until, FieldBinding<E>::Start::Nothing)
        .lines(m_note, QStringLiteral("说明"), &E::note);
    m_frame->setChecks(leave::checks());
    m_frame->setFirstFocus(m_reason);
    m_frame->setSave([&app](const E& e, bool adding) {
        if (adding)
            leave::addLeave(app.dm(), e, app.session().currentOperator, QDate::currentDate());
        else
            leave::updateLeave(app.dm(), e);
    });
}

void TygqjsForm::openForAdd()
{
    m_frame->openForAdd();
}

void TygqjsForm::openForModify(const Query& list)
{
    m_frame->openForModify(list);
}

void TygqjsForm::pickEmployee()
{
    m_app.pickers().pickEmployee(EmployeePickMode::Leave, *this);
}

void TygqjsForm::employeePicked(const QString& name, const QString& number)
{
    m_employee->picked(name, number);
}

void TygqjsForm::save()
{
    m_frame->save();
}
