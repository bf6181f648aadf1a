/*
 * Records one wage payment for a placement. Opening proposes the period since the last payment, or
 * since the start of work if there was none, and derives the day counts from it. Saving reads the
 * limits from the database, checks amount and day counts, asks for confirmation if the wage is to
 * be settled, and then passes one complete request to the payment function. Each refusal leaves
 * the dialog open with the input in place, and only a completed payment closes it.
 */
#include "TzfgzsForm.h"
#include "app/app.h"
#include "db/db_error.h"
#include "db/values.h"
#include "ui/editor_frame.h"
#include "ui/fields.h"
#include "ui/messages.h"
#include "ui/modal.h"
#include "wage_payment.h"
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The period's moments are shown to the minute.
QTime toMinute(const QTime& t)
{
    // Cutting the seconds also affects what is stored, since save() builds the period from these
    // fields: 08:15:42 becomes 08:15:00.
    return QTime(t.hour(), t.minute(), 0);
}
}

TzfgzsForm::TzfgzsForm(App& app)
    : m_app(app)
    , m_startDate(new DateField(this))
    , m_startTime(new TimeField(this))
    , m_endDate(new DateField(this))
    , m_endTime(new TimeField(this))
    , m_days(new DigitsField(this))
    , m_actualDays(new DigitsField(this))
    , m_amount(new MoneyField(this))
    , m_final(new QCheckBox(QStringLiteral("工资已结清"), this))
{
    setObjectName(QStringLiteral("TzfgzsForm"));
    setWindowTitle(QStringLiteral("支付工资"));
    m_startDate->setObjectName(QStringLiteral("startDate"));
    m_startTime->setObjectName(QStringLiteral("startTime"));
    m_endDate->setObjectName(QStringLiteral("endDate"));
    m_endTime->setObjectName(QStringLiteral("endTime"));
    m_days->setObjectName(QStringLiteral("days"));
    m_actualDays->setObjectName(QStringLiteral("actualDays"));
    m_amount->setObjectName(QStringLiteral("amount"));
    m_final->setObjectName(QStringLiteral("final"));
    // The start follows from earlier payments and is fixed; only the end of the period can be
    // changed.
    m_startDate->setReadOnly(true);
    m_startDate->setCalendarPopup(false);
    m_startDate->setButtonSymbols(QAbstractSpinBox::NoButtons);
    m_startTime->setReadOnly(true);
    m_startTime->setAccessibleName(QStringLiteral("上工时间"));
    m_endTime->setAccessibleName(QStringLiteral("下工时间"));
    m_amount->setMaximum(99999999.99);
    QFont bold = m_amount->font();
    bold.setBold(true);
    m_amount->setFont(bold);
    QPalette red = m_amount->palette();
    red.setColor(QPalette::Text, Qt::red);
    m_amount->setPalette(red);
    // An emptied day field counts as 0.
    for (DigitsField* d : { m_days, m_actualDays })
        connect(d, &QLineEdit::editingFinished, d, [d] {
            if (d->text().isEmpty())
                d->setText(QStringLiteral("0"));
        });

    auto* grid = new QGridLayout;
    // A row with a second widget puts date and time side by side; without one, the field spans
    // both columns.
    const auto row = [&](int r, const char* caption, QWidget* w, QWidget* second = nullptr) {
        auto* l = new QLabel(QString::fromUtf8(caption), this);
        l->setBuddy(w);
        grid->addWidget(l, r, 0, Qt::AlignRight);
        grid->addWidget(w, r, 1);
        if (second)
            grid->addWidget(second, r, 2);
        else
            grid->addWidget(w, r, 1, 1, 2);
    };
    row(0, "上工日期：", m_startDate, m_startTime);
    row(1, "下工日期：", m_endDate, m_endTime);
    row(2, "上工天数：", m_days);
    row(3, "实际天数：", m_actualDays);
    row(4, "支付金额：", m_amount);
    grid->addWidget(m_final, 5, 1, 1, 2);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(grid);
    lay->addLayout(EditorFrame::buttonRow(*this, [this] { save(); }));
    setFixedSize(380, 270);
    installEnterMovesFocus(this);
}

void TzfgzsForm::openFor(const Query& list)
{
    // Periods join up: with work begun on the 1st and a last payment on the 10th, the new period
    // starts on the 10th. Null and empty text both count as never paid.
    const QVariant lastPaid = list.field(QStringLiteral("最近支付工资日期"));
    const QDateTime start = values::toDateTime(lastPaid.isNull() || lastPaid.toString().isEmpty()
            ? list.field(QStringLiteral("上工日期"))
            : lastPaid);
    const QVariant ended = list.field(QStringLiteral("下工日期"));
    // A placement still running has no end yet, so the present moment is proposed.
    const QDateTime end = ended.isNull() || ended.toString().isEmpty() ? QDateTime::currentDateTime()
                                                                       : values::toDateTime(ended);
    m_startDate->setDateValue(start.date());
    m_startTime->setTime(toMinute(start.time()));
    m_endDate->setDateValue(end.date());
    m_endTime->setTime(toMinute(end.time()));
    // The count is taken without its sign, so a last payment later than the end gives a positive
    // number: -3 is shown as 3. Both day fields start from this value, and changing the end date
    // afterwards does not recalculate them.
    const QString days = QString::number(qAbs(values::dayCount(start, end)));
    m_days->setText(days);
    m_actualDays->setText(days);
    m_amount->setMoney(Money());
    m_final->setChecked(false);
    m_placement = list.field(QStringLiteral("编号")).toInt();
    m_contract = list.text(QStringLiteral("合同号"));
    // Neither these numbers nor the placement are shown in the dialog; save() needs them to
    // address the payment.
    m_caregiver = list.text(QStringLiteral("护工编号"));
    m_endDate->setFocus();
    m_app.modal().run(*this);
}

void TzfgzsForm::refuse(const QString& text)
{
    // The warning comes first, then focus returns to the amount, whichever check failed.
    m_app.messages().warning(text, this);
    m_amount->setFocus();
}

void TzfgzsForm::save()
{
    // The amount is read once, so the value checked against the limits is the value paid.
    const Money amount = m_amount->money();
    wagepayment::PaymentLimits limits;
    try {
        // The limits are read at the moment of saving and not when the dialog opens, since it may
        // have stood open while other payments were made.
        limits = wagepayment::readLimits(m_app.dm(), m_contract, m_placement);
    } catch (const DbError& e) {
        m_app.messages().error(e.engineText(), this);
        return;
    }
    const QString refusal = wagepayment::checkAmount(limits, amount);
    if (!refusal.isEmpty())
        return refuse(refusal);
    // The caption goes into the range so that a refusal can name the field concerned; the first
    // one out of range ends the save.
    for (const auto& [caption, field] : { std::pair { QStringLiteral("上工天数"), m_days },
             std::pair { QStringLiteral("实际天数"), m_actualDays } })
        if (m_app.messages().refused(wagepayment::daysRange(caption).check(field->intValue()), field, this))
            return;
    // Settling declares the placement fully paid, so it needs its own confirmation. Declining
    // returns to the dialog with nothing written, while an unticked box skips the question.
    if (m_final->isChecked()
        && !m_app.messages().question(
            QStringLiteral("工资已结清，表示该单支付工资完毕，确定结清工资吗？"), {}, this)) {
        m_amount->setFocus();
        return;
    }
    // The same rule as on leaving a field, repeated because saving can start before a field has
    // reported the end of editing.
    for (DigitsField* d : { m_days, m_actualDays })
        if (d->text().isEmpty())
            d->setText(QStringLiteral("0"));
    wagepayment::PaymentRequest r;
    r.placement = m_placement;
    r.contract = m_contract;
    r.caregiver = m_caregiver;
    r.start = QDateTime(m_startDate->dateValue(), m_startTime->time());
    r.end = QDateTime(m_endDate->dateValue(), m_endTime->time());
    r.days = m_days->intValue();
    r.actualDays = m_actualDays->intValue();
    r.amount = amount;
    r.final = m_final->isChecked();
    r.operatorName = m_app.session().currentOperator;
    // A date or time that is not one cannot be written: the payment fails as a whole.
    if (!r.start.isValid() || !r.end.isValid())
        return refuse(QStringLiteral("操作失败，请重新进行支付工资！"));
    try {
        // The limits checked above are passed along with the request, so both steps work from the
        // same figures.
        wagepayment::pay(m_app.dm(), r, limits);
    } catch (const OperationRefused& e) {
        // A refusal by the payment function brings its own text, while a database error is shown
        // as a general failure without the engine's message.
        return refuse(e.text());
    } catch (const DbError&) {
        return refuse(QStringLiteral("操作失败，请重新进行支付工资！"));
    }
    accept();
}
