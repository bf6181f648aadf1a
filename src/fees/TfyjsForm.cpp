/*
 * Collects a further payment for one customer and hands it to the renewal functions to be checked
 * and stored. The customer arrives in one of three ways: from the picker, from a stored record
 * looked up by contract number, or from values the caller already holds. Each way starts with
 * reset(), since the same window is used again and again. A change of the daily fee or the days
 * refills the amount, which the user may then overwrite; save() gathers the fields into one
 * request and closes the window only when the renewal went through.
 */
#include "TfyjsForm.h"
#include "TkhjfmxForm.h"
#include "app/app.h"
#include "db/db_error.h"
#include "fee_commands.h"
#include "payment_methods.h"
#include "renewal.h"
#include "ui/fields.h"
#include "ui/messages.h"
#include "ui/modal.h"
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

TfyjsForm::TfyjsForm(App& app)
    : m_app(app)
    , m_name(new QLineEdit(this))
    , m_pick(new QToolButton(this))
    , m_contract(new QLineEdit(this))
    , m_place(new QLineEdit(this))
    , m_lastPaid(new DateField(this))
    , m_dailyFee(new MoneyField(this))
    , m_days(new DigitsField(this))
    , m_amount(new MoneyField(this))
    , m_method(new QComboBox(this))
    , m_note(new QLineEdit(this))
    , m_ok(new QPushButton(QStringLiteral("确定"), this))
    , m_history(new QPushButton(QStringLiteral("查看明细"), this))
{
    setObjectName(QStringLiteral("TfyjsForm"));
    setWindowTitle(QStringLiteral("续交费用"));
    m_name->setObjectName(QStringLiteral("customerName"));
    m_pick->setObjectName(QStringLiteral("pickCustomer"));
    m_contract->setObjectName(QStringLiteral("contract"));
    m_place->setObjectName(QStringLiteral("place"));
    m_lastPaid->setObjectName(QStringLiteral("lastPaid"));
    m_dailyFee->setObjectName(QStringLiteral("dailyFee"));
    m_days->setObjectName(QStringLiteral("days"));
    m_amount->setObjectName(QStringLiteral("amount"));
    m_method->setObjectName(QStringLiteral("method"));
    m_note->setObjectName(QStringLiteral("note"));
    m_ok->setObjectName(QStringLiteral("ok"));
    m_history->setObjectName(QStringLiteral("history"));
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName(QStringLiteral("cancel"));
    // Push buttons in a QDialog are auto-default, so Enter in a field would press one of them.
    // That is turned off because Enter moves the focus here.
    for (QPushButton* b : { m_ok, m_history, cancel })
        b->setAutoDefault(false);

    // The customer's details are read-only, so that name, contract, place, paid-up date and daily
    // fee change only together, from code.
    for (QLineEdit* e : { m_name, m_contract, m_place })
        e->setReadOnly(true);
    m_lastPaid->setReadOnly(true);
    m_lastPaid->setCalendarPopup(false);
    m_lastPaid->setButtonSymbols(QAbstractSpinBox::NoButtons);
    m_dailyFee->setReadOnly(true);
    m_pick->setText(QStringLiteral("…"));
    m_pick->setToolTip(QStringLiteral("选择客户"));
    m_method->addItems(paymentMethods());

    auto* grid = new QGridLayout;
    int row = 0;
    // The label goes into column 0 of the given row and does not advance it; the field added after
    // it does, through row++. A new line in the form must keep that order.
    auto label = [this, grid](const QString& text, int r) {
        grid->addWidget(new QLabel(text, this), r, 0, Qt::AlignRight);
    };
    label(QStringLiteral("客户姓名："), row);
    auto* who = new QHBoxLayout;
    who->setSpacing(2);
    who->addWidget(m_name);
    who->addWidget(m_pick);
    grid->addLayout(who, row++, 1);
    label(QStringLiteral("合同号："), row);
    grid->addWidget(m_contract, row++, 1);
    label(QStringLiteral("护理地点："), row);
    grid->addWidget(m_place, row++, 1);
    label(QStringLiteral("上次缴费："), row);
    grid->addWidget(m_lastPaid, row++, 1);
    label(QStringLiteral("日护理费："), row);
    grid->addWidget(m_dailyFee, row++, 1);
    label(QStringLiteral("缴费天数："), row);
    grid->addWidget(m_days, row++, 1);
    label(QStringLiteral("缴费总额："), row);
    grid->addWidget(m_amount, row++, 1);
    label(QStringLiteral("收款方式："), row);
    grid->addWidget(m_method, row++, 1);
    label(QStringLiteral("说明："), row);
    grid->addWidget(m_note, row++, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_history);
    buttons->addWidget(cancel);
    buttons->addStretch();
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(grid);
    lay->addSpacing(6);
    lay->addLayout(buttons);
    setFixedSize(340, 340);
    // This list alone sets the tab order: its 13 widgets are chained in 12 pairs. A new field has
    // to be added here as well as to the grid.
    const QList<QWidget*> order { m_name, m_pick, m_contract, m_place, m_lastPaid, m_dailyFee, m_days,
        m_amount, m_method, m_note, m_ok, m_history, cancel };
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);

    connect(m_pick, &QToolButton::clicked, this, &TfyjsForm::pickCustomer);
    connect(m_dailyFee, &MoneyField::valueChanged, this, &TfyjsForm::suggestAmount);
    // textChanged also fires when code sets the text, and at each keystroke: typing 15 into the
    // empty field recalculates for 1 and then for 15. An amount entered by hand is therefore
    // replaced if the days change afterwards.
    connect(m_days, &QLineEdit::textChanged, this, &TfyjsForm::suggestAmount);
    // An emptied days field becomes 0 only once editing ends; doing it while the user types would
    // get in the way of entering a new number.
    connect(m_days, &QLineEdit::editingFinished, this, [this] {
        if (m_days->text().isEmpty())
            m_days->setText(QStringLiteral("0"));
    });
    connect(m_ok, &QPushButton::clicked, this, &TfyjsForm::save);
    connect(m_history, &QPushButton::clicked, this, &TfyjsForm::showHistory);
    connect(cancel, &QPushButton::clicked, this, &TfyjsForm::reject);
    installEnterMovesFocus(this);
    // The note is the only free-text field the user can type into.
    app.inputMethods().registerFields({ m_note });
}

void TfyjsForm::reset(bool withPicker)
{
    // The picker button is shown only if the window opens without a customer; otherwise the
    // customer is fixed by the caller.
    m_pick->setVisible(withPicker);
    m_name->clear();
    m_contract->clear();
    m_place->clear();
    // Today's date only fills the field until a customer's own paid-up date replaces it.
    m_lastPaid->setDateValue(QDate::currentDate());
    m_dailyFee->setMoney(Money());
    m_days->clear();
    // The amount is zeroed after the days are cleared, because clearing a filled days field runs
    // suggestAmount().
    m_amount->setMoney(Money());
    m_method->setCurrentIndex(0);
    m_note->clear();
}

void TfyjsForm::openFromMain()
{
    reset(true);
    m_app.modal().run(*this);
}

void TfyjsForm::openForCustomer(const QString& contractNumber)
{
    reset(false);
    // This query object belongs to the data module and outlives the window, so it is closed before
    // the parameter changes and again once the row has been copied into the fields.
    Query& q = m_app.dm().ADOQ_khxxhth;
    q.close();
    q.setParam(QStringLiteral("hth"), contractNumber);
    q.open();
    // If the contract is not found, the window still opens, with the customer fields left empty.
    if (!q.isEmpty())
        customerPicked(PickedCustomer::fromCurrentRow(q));
    q.close();
    // Filling in the daily fee can trigger a suggestion, so the amount goes back to zero after the
    // customer is set, not before.
    m_amount->setMoney(Money());
    m_app.modal().run(*this);
}

// The caller passes the values of its selected row, so nothing is read from the database here. As
// in openForCustomer(), the amount is zeroed last.
void TfyjsForm::openFromOnOffWork(const QString& customerName, const QString& contractNumber,
    const QString& place, Money dailyCareFee, const QDate& paidUpDate)
{
    reset(false);
    m_name->setText(customerName);
    m_contract->setText(contractNumber);
    m_place->setText(place);
    m_dailyFee->setMoney(dailyCareFee);
    m_lastPaid->setDateValue(paidUpDate);
    m_amount->setMoney(Money());
    m_app.modal().run(*this);
}

// Called by the picker and by openForCustomer(). The days are left alone, so a number typed before
// the customer was picked stays.
void TfyjsForm::customerPicked(const PickedCustomer& c)
{
    m_name->setText(c.name);
    m_contract->setText(c.contractNumber);
    m_place->setText(c.place);
    m_dailyFee->setMoney(c.dailyCareFee);
    m_lastPaid->setDateValue(c.paidUpDate);
}

void TfyjsForm::pickCustomer()
{
    m_app.pickers().pickCustomer(CustomerPickMode::FeeRenewal, *this);
}

void TfyjsForm::suggestAmount()
{
    // The result overwrites whatever the amount field holds; the calculation itself belongs to the
    // renewal functions.
    m_amount->setMoney(renewal::suggestedAmount(m_dailyFee->money(), m_days->intValue()));
}

void TfyjsForm::save()
{
    Messages& msg = m_app.messages();
    // After reset() the days field is empty, and if the user never entered it, editingFinished has
    // not put the 0 there. Setting the text recalculates the amount, so this has to happen before
    // the amount is read below.
    if (m_days->text().isEmpty())
        m_days->setText(QStringLiteral("0"));
    renewal::RenewalRequest rq;
    rq.contractNumber = m_contract->text().trimmed();
    rq.customerName = m_name->text().trimmed();
    rq.lastPaidUp = m_lastPaid->dateValue();
    rq.dailyCareFee = m_dailyFee->money();
    rq.days = m_days->intValue();
    rq.amount = m_amount->money();
    rq.paymentMethod = m_method->currentText().trimmed();
    // The operator is the one of the current session, not something entered in the form.
    rq.operatorName = m_app.session().currentOperator;
    rq.note = m_note->text().trimmed();
    rq.now = QDateTime::currentDateTime();
    // The request is checked before the database is touched; a refusal shows its text, puts the
    // focus on the field concerned and keeps the window open.
    const renewal::Refusal refusal = renewal::check(rq);
    if (refusal != renewal::Refusal::None) {
        msg.warning(renewal::refusalText(refusal), this);
        // The amount is the fallback: a refusal without a case of its own below leaves the focus
        // there.
        QWidget* focus = m_amount;
        switch (refusal) {
        case renewal::Refusal::NoCustomer:
            focus = m_name;
            break;
        case renewal::Refusal::NoDays:
        case renewal::Refusal::BadDays:
            focus = m_days;
            break;
        case renewal::Refusal::BadDailyFee:
            focus = m_dailyFee;
            break;
        default:
            break;
        }
        focus->setFocus();
        return;
    }
    // The renewal can still be refused or fail in the database. Both handlers return before
    // accept(), so the entries stay in the window and the user can try again.
    try {
        renewal::renew(m_app.dm(), rq);
    } catch (const OperationRefused& e) {
        msg.warning(e.text(), this);
        return;
    } catch (const DbError& e) {
        msg.warning(e.engineText(), this);
        return;
    }
    accept();
}

void TfyjsForm::showHistory()
{
    // A filled name stands for a chosen customer, as name and contract are set together; the
    // history itself is looked up by contract number.
    if (m_name->text().trimmed().isEmpty()) {
        m_app.messages().warning(QStringLiteral("请选择缴费客户！"), this);
        m_name->setFocus();
        return;
    }
    FeeWindows::of(m_app).khjfmxForm()->openFor(m_contract->text().trimmed());
}
