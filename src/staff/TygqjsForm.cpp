/*
 * Builds the entry dialog for one leave record on the shared employee editor. The constructor lays
 * out the fields, binds them to LeaveEntry and gives the frame its checks and a save callback;
 * opening, reading and closing are left to the base class and the frame. The callback refers to
 * the App, which must outlive the dialog.
 */
#include "TygqjsForm.h"
#include "app/app.h"
#include "ui/fields.h"
#include <QPlainTextEdit>

TygqjsForm::TygqjsForm(App& app)
    : EmployeeEntryEditor(app.messages(), app.modal(), app.pickers(), EmployeePickMode::Leave,
        QStringLiteral("请点击后面按钮选择员工"))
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
    frame().layOut({ { employeeRow(), { QStringLiteral("请假事由："), m_reason, nullptr, top },
                         { QStringLiteral("请假日期："), m_from, nullptr, top },
                         { QStringLiteral("销假日期："), m_until, nullptr, top },
                         { QStringLiteral("说明："), m_note, nullptr, top } },
        QSize(420, 330) });
    // The end date is the only field here bound with Start::Nothing; the start date takes the
    // binding's default start.
    frame()
        .fields()
        .text(m_reason, QStringLiteral("请假事由"), &E::reason)
        .date(m_from, QStringLiteral("请假日期"), &E::from)
        .date(m_until, QStringLiteral("销假日期"), &E::until, FieldBinding<E>::Start::Nothing)
        .lines(m_note, QStringLiteral("说明"), &E::note);
    frame().setChecks(leave::checks());
    frame().setFirstFocus(m_reason);
    // The frame's flag picks the statement: adding also records the operator and the current date,
    // while updating passes the entry alone.
    frame().setSave([&app](const E& e, bool adding) {
        if (adding)
            leave::addLeave(app.dm(), e, app.session().currentOperator, QDate::currentDate());
        else
            leave::updateLeave(app.dm(), e);
    });
}
