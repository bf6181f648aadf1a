/*
 * Shows a modal dialog that starts a caregiver's work under a contract. openFor() stores the
 * contract number and resets the entries before running the dialog; the employee picker reports
 * back through employeePicked(). save() checks the entries and hands contract, employee number and
 * moment to placements::startWork(), and the dialog is accepted once that returns without a
 * DbError.
 */
#include "ThlysgForm.h"
#include "app/app.h"
#include "db/db_error.h"
#include "placements.h"
#include "ui/editor_frame.h"
#include "ui/fields.h"
#include "ui/messages.h"
#include "ui/modal.h"
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

ThlysgForm::ThlysgForm(App& app)
    : m_app(app)
    , m_caregiver(new QLineEdit(this))
    , m_pick(EditorFrame::pickerButton(
          this, QStringLiteral("pickCaregiver"), QStringLiteral("选择护理员"), [this] { pickCaregiver(); }))
    , m_date(new DateField(this))
    , m_time(new TimeField(this))
{
    setObjectName(QStringLiteral("ThlysgForm"));
    setWindowTitle(QStringLiteral("护理员上工"));
    m_caregiver->setObjectName(QStringLiteral("caregiver"));
    // Typing is blocked so that the name shown and the number in m_employee change together, in
    // employeePicked().
    m_caregiver->setReadOnly(true);
    m_caregiver->setPlaceholderText(QStringLiteral("请点击后面按钮选择员工"));
    m_caregiver->setToolTip(QStringLiteral("请点击后面按钮选择员工"));
    m_date->setObjectName(QStringLiteral("startDate"));
    m_time->setObjectName(QStringLiteral("startTime"));
    m_time->setAccessibleName(QStringLiteral("上工时间")); // the caption covers the date and the time
    auto* frame = new EditorFrame(*this, app.messages(), app.modal());
    frame->layOut({ { { QStringLiteral("护理员："), m_caregiver, m_pick },
                        { QStringLiteral("上工时间："), m_date, m_time } },
        QSize(320, 130), true });
    frame->setSaveAction([this] { save(); });
    m_ok = frame->okButton();
}

void ThlysgForm::openFor(const QString& contractNumber)
{
    m_contract = contractNumber;
    // The dialog can be opened repeatedly, so the number must go with the name or the previous
    // choice would linger.
    m_employee.clear();
    m_caregiver->clear();
    const QDateTime now = QDateTime::currentDateTime();
    m_date->setDateValue(now.date());
    // Seconds are dropped: 14:20:35 is offered as 14:20:00.
    m_time->setTime(QTime(now.time().hour(), now.time().minute()));
    m_app.modal().run(*this);
}

void ThlysgForm::employeePicked(const QString& name, const QString& number)
{
    m_caregiver->setText(name);
    m_employee = number;
}

void ThlysgForm::pickCaregiver()
{
    // The dialog passes itself as the target, and the choice arrives through employeePicked().
    m_app.pickers().pickEmployee(EmployeePickMode::StartWork, *this);
}

void ThlysgForm::save()
{
    Messages& msg = m_app.messages();
    if (m_caregiver->text().trimmed().isEmpty()) {
        msg.warning(QStringLiteral("请选择护理员！"), this);
        m_caregiver->setFocus();
        return;
    }
    if (m_date->isEmptyDate() || !m_time->isValidTime()) {
        msg.warning(QStringLiteral("请输入正确的上工时间！"), this);
        m_time->setFocus();
        return;
    }
    try {
        placements::startWork(
            m_app.dm(), m_contract, m_employee, QDateTime(m_date->dateValue(), m_time->time()));
    } catch (const DbError& e) {
        // A refused start leaves the dialog open with its entries, so the user can correct them
        // and try again.
        msg.warning(e.engineText(), this);
        return;
    }
    accept();
}
