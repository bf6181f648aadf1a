#include "TyzgzsForm.h"
#include "app/app.h"
#include "ui/fields.h"
#include <QLineEdit>

TyzgzsForm::TyzgzsForm(App& app)
    : m_app(app)
    , m_frame(new RecordEditor<advances::AdvanceEntry>(*this, app.messages(), app.modal()))
    , m_employee(std::make_unique<EntryEmployee<advances::AdvanceEntry>>(
          *this, *m_frame, [this] { pickEmployee(); }))
    , m_amount(new MoneyField(this))
    , m_note(new QLineEdit(this))
{
    using E = advances::AdvanceEntry;
    setObjectName(QStringLiteral("TyzgzsForm"));
    setWindowTitle(QStringLiteral("预支工资"));
    m_amount->setObjectName(QStringLiteral("amount"));
    m_amount->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_amount->setMaximum(99999999.99);
    m_note->setObjectName(QStringLiteral("note"));
    m_frame->layOut({ { m_employee->row(), { QStringLiteral("预支金额："), m_amount },
                          { QStringLiteral("说明："), m_note } },
        QSize(380, 180) });
    m_frame->fields()
        .money(m_amount, QStringLiteral("预支金额"), &E::amount)
        .text(m_note, QStringLiteral("说明"), &E::note);
    m_frame->setChecks(advances::checks());
    m_frame->setFirstFocus(m_amount);
    m_frame->setSave([&app](const E& e, bool adding) {
        if (adding)
            advances::addAdvance(app.dm(), e, app.session().currentOperator, QDate::currentDate());
        else
            advances::updateAdvance(app.dm(), e);
    });
}

void TyzgzsForm::openForAdd()
{
    m_frame->openForAdd();
}

void TyzgzsForm::openForModify(const Query& list)
{
    m_frame->openForModify(list);
}

void TyzgzsForm::pickEmployee()
{
    m_app.pickers().pickEmployee(EmployeePickMode::WageAdvance, *this);
}

void TyzgzsForm::employeePicked(const QString& name, const QString& number)
{
    m_employee->picked(name, number);
}

void TyzgzsForm::save()
{
    m_frame->save();
}
