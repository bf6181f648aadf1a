#include "TyzgzsForm.h"
#include "app/app.h"
#include "ui/fields.h"

TyzgzsForm::TyzgzsForm(App& app)
    : EmployeeEntryEditor(app.messages(), app.modal(), app.pickers(), EmployeePickMode::WageAdvance)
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
    frame().layOut(
        { { employeeRow(), { QStringLiteral("预支金额："), m_amount }, { QStringLiteral("说明："), m_note } },
            QSize(380, 180) });
    frame()
        .fields()
        .money(m_amount, QStringLiteral("预支金额"), &E::amount)
        .text(m_note, QStringLiteral("说明"), &E::note);
    frame().setChecks(advances::checks());
    frame().setFirstFocus(m_amount);
    frame().setSave([&app](const E& e, bool adding) {
        if (adding)
            advances::addAdvance(app.dm(), e, app.session().currentOperator, QDate::currentDate());
        else
            advances::updateAdvance(app.dm(), e);
    });
}
