/*
 * Shows a modal dialog that ends one caregiver placement. openFromDesk() takes the current row of
 * a placement query and passes its number and caregiver name to openFor(), which fills in the
 * present time and runs the dialog. save() validates the moment, asks for confirmation and calls
 * placements::endWork(), closing the dialog when no DbError is thrown.
 */
#include "ThlyxgForm.h"
#include "app/app.h"
#include "db/db_error.h"
#include "placements.h"
#include "status.h"
#include "ui/editor_frame.h"
#include "ui/fields.h"
#include "ui/messages.h"
#include "ui/modal.h"
#include <QLabel>
#include <QPushButton>

ThlyxgForm::ThlyxgForm(App& app)
    : m_app(app)
    , m_caregiver(new QLabel(this))
    , m_date(new DateField(this))
    , m_time(new TimeField(this))
{
    setObjectName(QStringLiteral("ThlyxgForm"));
    setWindowTitle(QStringLiteral("护理员下工"));
    m_caregiver->setObjectName(QStringLiteral("caregiver"));
    m_date->setObjectName(QStringLiteral("endDate"));
    m_time->setObjectName(QStringLiteral("endTime"));
    m_time->setAccessibleName(QStringLiteral("下工时间")); // the caption covers the date and the time
    auto* frame = new EditorFrame(*this, app.messages(), app.modal());
    frame->layOut(
        { { { QStringLiteral("护理员："), m_caregiver }, { QStringLiteral("下工时间："), m_date, m_time } },
            QSize(320, 130), true });
    frame->setSaveAction([this] { save(); });
    m_ok = frame->okButton();
}

void ThlyxgForm::openFromDesk(const Query& placements, const QString& contractNumber)
{
    // At eof there is no current row to read, so this test must come before the field reads below.
    if (!placements.isOpen() || placements.isEmpty() || placements.eof())
        return;
    // This dialog is not on screen yet, so the message is given no parent.
    if (placements.text(QStringLiteral("状态")) == placementstatus::kEnded) {
        m_app.messages().warning(QStringLiteral("该护理员已经下工！"));
        return;
    }
    openFor(placements.field(QStringLiteral("编号")).toLongLong(), placements.text(QStringLiteral("护理员")),
        contractNumber);
}

void ThlyxgForm::openFor(qint64 placementNumber, const QString& caregiverName, const QString& contractNumber)
{
    m_placement = placementNumber;
    m_contract = contractNumber;
    // The name serves the label and the confirmation question; m_placement is what identifies the
    // placement to end.
    m_caregiver->setText(caregiverName);
    const QDateTime now = QDateTime::currentDateTime();
    m_date->setDateValue(now.date());
    m_time->setTime(QTime(now.time().hour(), now.time().minute()));
    m_app.modal().run(*this);
}

void ThlyxgForm::save()
{
    Messages& msg = m_app.messages();
    // Checked before the question, so the user is not asked to confirm a moment that cannot be
    // used.
    if (m_date->isEmptyDate() || !m_time->isValidTime()) {
        msg.warning(QStringLiteral("请输入正确的下工时间！"), this);
        m_time->setFocus();
        return;
    }
    if (!msg.question(QStringLiteral("确定护理员“%1”下工吗？请慎重！").arg(m_caregiver->text()), {}, this))
        return;
    try {
        placements::endWork(m_app.dm(), m_placement, QDateTime(m_date->dateValue(), m_time->time()));
    } catch (const DbError& e) {
        // The dialog stays open with its entries after a failure, ready for another attempt.
        msg.warning(e.engineText(), this);
        return;
    }
    accept();
}
