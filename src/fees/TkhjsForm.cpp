/*
 * Runs the modal window in which a customer's account is figured and settled. Each opener resets
 * the inputs; with a customer at hand, takeCustomer() stores the record and figure() computes the
 * charges, refills the charge lines behind the grid and sets the amount fields. A change of
 * overtime only adds up the total and balance again, without the database. save() collects the
 * fields and the remembered values into one request for settlement::settle(). m_customer,
 * m_specialServices and m_days have no field of their own and must stay in step with what is
 * shown. The charge lines query belongs to the data module and is closed in done().
 */
#include "TkhjsForm.h"
#include "app/app.h"
#include "customers/status.h"
#include "db/db_error.h"
#include "payment_methods.h"
#include "ui/fields.h"
#include "ui/grid.h"
#include "ui/messages.h"
#include "ui/modal.h"
#include "ui/window_geometry.h"
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>

// The widgets are built once here; the openers refill them, so nothing in the constructor depends
// on a customer.
TkhjsForm::TkhjsForm(App& app)
    : m_app(app)
    , m_name(new QLineEdit(this))
    , m_pick(new QToolButton(this))
    , m_contract(new QLineEdit(this))
    , m_place(new QLineEdit(this))
    , m_date(new DateField(this))
    , m_time(new TimeField(this))
    , m_recompute(new QPushButton(QStringLiteral("重新计费"), this))
    , m_care(new MoneyField(this))
    , m_overtime(new MoneyField(this))
    , m_total(new MoneyField(this))
    , m_management(new MoneyField(this))
    , m_extraManagement(new MoneyField(this))
    , m_paid(new MoneyField(this))
    , m_balanceCaption(new QLabel(QStringLiteral("退款金额："), this))
    , m_balance(new MoneyField(this))
    , m_note(new QLineEdit(this))
    , m_methods(new QButtonGroup(this))
    , m_lines(new DataGrid(this))
    , m_save(new QPushButton(QStringLiteral("缴费保存"), this))
{
    setObjectName(QStringLiteral("TkhjsForm"));
    setWindowTitle(QStringLiteral("客户结算"));
    m_name->setObjectName(QStringLiteral("customerName"));
    m_pick->setObjectName(QStringLiteral("pickCustomer"));
    m_contract->setObjectName(QStringLiteral("contract"));
    m_place->setObjectName(QStringLiteral("place"));
    m_date->setObjectName(QStringLiteral("settleDate"));
    m_time->setObjectName(QStringLiteral("settleTime"));
    m_time->setAccessibleName(QStringLiteral("结算时间")); // the caption covers the date and the time
    m_recompute->setObjectName(QStringLiteral("recompute"));
    m_care->setObjectName(QStringLiteral("careCharge"));
    m_overtime->setObjectName(QStringLiteral("overtime"));
    m_total->setObjectName(QStringLiteral("totalCharges"));
    m_management->setObjectName(QStringLiteral("managementFee"));
    m_extraManagement->setObjectName(QStringLiteral("extraManagementFee"));
    m_paid->setObjectName(QStringLiteral("paid"));
    m_balanceCaption->setObjectName(QStringLiteral("balanceCaption"));
    m_balance->setObjectName(QStringLiteral("balance"));
    m_note->setObjectName(QStringLiteral("note"));
    m_lines->setObjectName(QStringLiteral("chargeLines"));
    m_save->setObjectName(QStringLiteral("save"));
    auto* cancel = new QPushButton(QStringLiteral("放弃返回"), this);
    cancel->setObjectName(QStringLiteral("cancel"));
    // Push buttons in a dialog are auto-default, so Enter in a field would press one of them; here
    // Enter is meant to move the focus (installEnterMovesFocus below).
    for (QPushButton* b : { m_recompute, m_save, cancel })
        b->setAutoDefault(false);
    for (QLineEdit* e : { m_name, m_contract, m_place })
        e->setReadOnly(true);
    // These amounts come from the computation. Overtime and the extra management fee stay open for
    // typing and are range-checked in save().
    for (MoneyField* f : { m_care, m_total, m_management, m_paid, m_balance })
        f->setReadOnly(true);
    m_pick->setText(QStringLiteral("…"));
    m_pick->setToolTip(QStringLiteral("选择客户"));

    auto* info = new QGroupBox(QStringLiteral("结算信息"), this);
    auto* g = new QGridLayout(info);
    auto label = [info](const QString& text) {
        auto* l = new QLabel(text, info);
        return l;
    };
    auto* who = new QHBoxLayout;
    who->setSpacing(2);
    who->addWidget(m_name);
    who->addWidget(m_pick);
    g->addWidget(label(QStringLiteral("客户姓名：")), 0, 0, Qt::AlignRight);
    g->addLayout(who, 0, 1);
    g->addWidget(label(QStringLiteral("合同号：")), 0, 2, Qt::AlignRight);
    g->addWidget(m_contract, 0, 3);
    g->addWidget(label(QStringLiteral("护理地点：")), 1, 0, Qt::AlignRight);
    g->addWidget(m_place, 1, 1, 1, 3);
    g->addWidget(label(QStringLiteral("结算时间：")), 2, 0, Qt::AlignRight);
    auto* when = new QHBoxLayout;
    when->addWidget(m_date);
    when->addWidget(m_time);
    when->addWidget(m_recompute);
    g->addLayout(when, 2, 1, 1, 3);
    g->addWidget(label(QStringLiteral("护理费用：")), 3, 0, Qt::AlignRight);
    g->addWidget(m_care, 3, 1);
    g->addWidget(label(QStringLiteral("加时费：")), 3, 2, Qt::AlignRight);
    g->addWidget(m_overtime, 3, 3);
    g->addWidget(label(QStringLiteral("费用总额：")), 4, 0, Qt::AlignRight);
    g->addWidget(m_total, 4, 1);
    g->addWidget(label(QStringLiteral("管理费：")), 5, 0, Qt::AlignRight);
    g->addWidget(m_management, 5, 1);
    g->addWidget(label(QStringLiteral("加管费：")), 5, 2, Qt::AlignRight);
    g->addWidget(m_extraManagement, 5, 3);
    g->addWidget(label(QStringLiteral("共缴金额：")), 6, 0, Qt::AlignRight);
    g->addWidget(m_paid, 6, 1);
    g->addWidget(m_balanceCaption, 6, 2, Qt::AlignRight);
    g->addWidget(m_balance, 6, 3);
    g->addWidget(label(QStringLiteral("说明：")), 7, 0, Qt::AlignRight);
    g->addWidget(m_note, 7, 1, 1, 3);

    auto* pay = new QGroupBox(QStringLiteral("支付方式"), this);
    auto* pl = new QHBoxLayout(pay);
    // A button's id is its position in paymentMethods(), from 0. reset() and paymentMethod() rely
    // on that; ids assigned by QButtonGroup itself would be negative.
    int id = 0;
    for (const QString& m : paymentMethods()) {
        auto* r = new QRadioButton(m, pay);
        // methodButton() finds the button again by this name, so the prefix has to match there.
        r->setObjectName(QStringLiteral("method_") + m);
        m_methods->addButton(r, id++);
        pl->addWidget(r);
    }

    auto* tabs = new QTabWidget(this);
    tabs->addTab(m_lines, QStringLiteral("缴费明细"));
    // This is the same query that figure() and openFromMain() close, refill and reopen.
    m_lines->setQuery(&app.dm().ADODS_tmpjfmx);
    m_lines->setColumns({ { QStringLiteral("序号"), 50 }, { QStringLiteral("项目"), 110 },
        { QStringLiteral("金额"), 70, GridColumn::Money }, { QStringLiteral("说明"), 270 } });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_save);
    buttons->addWidget(cancel);
    buttons->addStretch();
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(info);
    lay->addWidget(pay);
    lay->addWidget(tabs, 1);
    lay->addLayout(buttons);
    setOpeningSize(this, QSize(560, 600));

    connect(m_pick, &QToolButton::clicked, this, &TkhjsForm::pickCustomer);
    connect(m_recompute, &QPushButton::clicked, this, &TkhjsForm::recompute);
    // Special services have no field, so they are added from m_specialServices: care 3000, special
    // services 200 and overtime 150 give a total of 3350. The management fees are not part of this
    // sum.
    connect(m_overtime, &MoneyField::valueChanged, this, [this] {
        m_total->setMoney(m_care->money() + m_overtime->money() + m_specialServices);
        showTotals();
    });
    connect(m_save, &QPushButton::clicked, this, &TkhjsForm::save);
    connect(cancel, &QPushButton::clicked, this, &TkhjsForm::reject);
    installEnterMovesFocus(this);
    app.inputMethods().registerFields({ m_note });
}

// The radio buttons are children of the group box, which the recursive findChild() reaches. An
// unknown method gives null.
QRadioButton* TkhjsForm::methodButton(const QString& method) const
{
    return findChild<QRadioButton*>(QStringLiteral("method_") + method);
}

// Sets the defaults shared by all openers. The customer and the computed amounts are left to the
// caller, which fills them afterwards.
void TkhjsForm::reset(bool withPicker)
{
    m_pick->setVisible(withPicker);
    m_note->setText(QStringLiteral("客户结算"));
    // Needs at least one payment method, since button(0) is null in an empty group.
    m_methods->button(0)->setChecked(true);
    const QDateTime now = QDateTime::currentDateTime();
    m_date->setDateValue(now.date());
    // Seconds are dropped: 14:37:52 is entered as 14:37.
    m_time->setTime(QTime(now.time().hour(), now.time().minute()));
    m_overtime->setMoney(Money());
    m_extraManagement->setMoney(Money());
}

// Opens without a customer, so everything a previous settlement left in the window has to be
// blanked here. A database error while emptying the lines is reported, but the window still opens.
void TkhjsForm::openFromMain()
{
    reset(true);
    m_name->clear();
    m_contract->clear();
    m_place->clear();
    for (MoneyField* f : { m_care, m_total, m_management, m_paid, m_balance })
        f->setMoney(Money());
    m_balanceCaption->setText(QStringLiteral("退款金额："));
    // Replacing the whole record also drops the settled status that save() leaves in it.
    m_customer = PickedCustomer();
    const QDateTime now = QDateTime::currentDateTime();
    m_customer.start = QDateTime(now.date(), QTime(now.time().hour(), now.time().minute()));
    m_customer.paidUpDate = now.date();
    m_specialServices = Money();
    m_days = 0;
    Query& lines = m_app.dm().ADODS_tmpjfmx;
    try {
        // The stored lines are cleared between close and open, so that the grid starts empty
        // instead of showing the last customer's charges.
        lines.close();
        settlement::clearChargeLines(m_app.dm());
        lines.open();
    } catch (const DbError& e) {
        m_app.messages().warning(e.engineText(), this);
    }
    m_app.modal().run(*this);
}

// Reads the customer afresh by contract number, so the status that save() checks is the stored
// one. When no row is found, a default record is taken instead.
void TkhjsForm::openForCustomer(const QString& contractNumber)
{
    reset(false);
    Query& q = m_app.dm().ADOQ_khxxhth;
    q.close();
    q.setParam(QStringLiteral("hth"), contractNumber);
    q.open();
    const PickedCustomer c = q.isEmpty() ? PickedCustomer() : PickedCustomer::fromCurrentRow(q);
    // The row has been copied into c by now, so the query need not stay open behind the modal
    // window.
    q.close();
    takeCustomer(c);
    figure(QDateTime::currentDateTime());
    m_app.modal().run(*this);
}

// Trusts the record handed in by the caller and does not read it again; its start, daily fees and
// status are used as they are.
void TkhjsForm::openFromOnOffWork(const PickedCustomer& customer)
{
    reset(false);
    takeCustomer(customer);
    figure(QDateTime::currentDateTime());
    m_app.modal().run(*this);
}

// Record and fields are set together because figure() takes the contract number from the field but
// the start and the daily fees from m_customer. Call this before figure().
void TkhjsForm::takeCustomer(const PickedCustomer& c)
{
    m_customer = c;
    m_name->setText(c.name);
    m_contract->setText(c.contractNumber);
    m_place->setText(c.place);
}

void TkhjsForm::customerPicked(const PickedCustomer& c)
{
    takeCustomer(c);
    figure(QDateTime::currentDateTime());
}

// The form passes itself as the target; the choice comes back through customerPicked().
void TkhjsForm::pickCustomer()
{
    m_app.pickers().pickCustomer(CustomerPickMode::Settlement, *this);
}

// Computes the account from the customer's start up to the given end. The amount fields and m_days
// are touched only after all database work has succeeded; on an error the message is shown, false
// is returned and they keep their former values.
bool TkhjsForm::figure(const QDateTime& end)
{
    const QString contract = m_contract->text().trimmed();
    Query& lines = m_app.dm().ADODS_tmpjfmx;
    settlement::SettlementFigures f;
    try {
        f = settlement::computeSettlement(m_app.dm(), contract, m_customer.dailyCareFee,
            m_customer.dailyManagementFee, m_customer.start, end);
        // The query is closed while its lines are replaced, and opening it again makes the grid
        // read the new ones.
        lines.close();
        settlement::fillChargeLines(m_app.dm(), contract, m_customer.start, f);
        lines.open();
        lines.first();
    } catch (const DbError& e) {
        m_app.messages().warning(e.engineText(), this);
        return false;
    }
    m_specialServices = f.specialServices;
    m_days = f.used.days;
    m_care->setMoney(f.careCharge);
    m_management->setMoney(f.managementFee);
    m_paid->setMoney(f.paid);
    // Each new computation puts both typed fees back to zero, so overtime entered before 重新计费 has
    // to be entered again.
    m_extraManagement->setMoney(Money());
    {
        // Otherwise the valueChanged handler could write the total and the balance on its own;
        // they are set once, just below, from the computed figures.
        const QSignalBlocker block(m_overtime);
        m_overtime->setMoney(Money());
    }
    m_total->setMoney(f.totalCharges());
    showTotals();
    return true;
}

// Works from the amounts in the fields, so the total and the paid amount must be set first. Amount
// and caption come from the same balance and cannot disagree.
void TkhjsForm::showTotals()
{
    const settlement::Balance b = settlement::balanceOf(m_total->money(), m_paid->money());
    m_balance->setMoney(b.amount);
    m_balanceCaption->setText(b.caption());
}

// Joins the date and time fields. The target is written only on success, so callers must not use
// it after false.
bool TkhjsForm::settlementTime(QDateTime* at)
{
    if (m_date->isEmptyDate() || !m_time->isValidTime()) {
        m_app.messages().warning(QStringLiteral("请输入正确的结算时间！"), this);
        m_time->setFocus();
        return false;
    }
    *at = QDateTime(m_date->dateValue(), m_time->time());
    return true;
}

void TkhjsForm::recompute()
{
    if (m_name->text().trimmed().isEmpty()) {
        m_app.messages().warning(QStringLiteral("请选择结算客户！"), this);
        return;
    }
    QDateTime end;
    // The result of figure() can be ignored, as it reports its own errors.
    if (settlementTime(&end))
        figure(end);
}

QString TkhjsForm::paymentMethod() const
{
    const int id = m_methods->checkedId();
    // With nothing checked the id is -1, and both -1 and 0 give the first method; id 2 gives the
    // third.
    return id > 0 ? paymentMethods().at(id) : paymentMethods().first();
}

// Checks run from the cheapest to the final question, and nothing is written until that is
// answered with yes. Each refusal leaves the window open with its entries.
void TkhjsForm::save()
{
    Messages& msg = m_app.messages();
    if (m_name->text().trimmed().isEmpty()) {
        msg.warning(QStringLiteral("请选择结算客户！"), this);
        return;
    }
    // Settling cannot be undone, so a customer already marked as settled is turned away before
    // anything else is looked at.
    if (m_customer.status == customerstatus::kSettled) {
        msg.warning(QStringLiteral("客户已下工，不能再进行此项操作！"), this);
        return;
    }
    settlement::SettlementRequest rq;
    if (!settlementTime(&rq.settledAt))
        return;
    // The || stops at the first refusal, so the second fee is not checked while the first is out
    // of range.
    if (msg.refused(settlement::overtimeRange().check(m_overtime->money()), m_overtime, this)
        || msg.refused(
            settlement::extraManagementRange().check(m_extraManagement->money()), m_extraManagement, this))
        return;
    rq.contractNumber = m_contract->text().trimmed();
    rq.customerName = m_name->text().trimmed();
    rq.paidUpDate = m_customer.paidUpDate;
    rq.dailyCareFee = m_customer.dailyCareFee;
    // No field shows the number of days; it is the one kept from the last successful figure().
    rq.days = m_days;
    rq.overtime = m_overtime->money();
    rq.totalCharges = m_total->money();
    rq.paid = m_paid->money();
    rq.managementFee = m_management->money();
    rq.extraManagementFee = m_extraManagement->money();
    rq.paymentMethod = paymentMethod();
    rq.operatorName = m_app.session().currentOperator;
    rq.note = m_note->text().trimmed();
    rq.now = QDateTime::currentDateTime();
    // The single fees were checked above; this looks at the request as a whole, and so belongs
    // after it has been filled.
    if (msg.refused(settlement::checkFigures(rq), nullptr, this))
        return;
    if (!msg.question(QStringLiteral("客户结算后，将不能恢复原来上工状态！确定结算吗？"), {}, this))
        return;
    try {
        // A refusal carries its own text for the user, while a database error gets a fixed one.
        // Both return before the customer is marked as settled.
        settlement::settle(m_app.dm(), rq);
    } catch (const OperationRefused& e) {
        msg.warning(e.text(), this);
        return;
    } catch (const DbError&) {
        msg.warning(QStringLiteral("操作失败，请重新进行客户结算！"), this);
        return;
    }
    // Only what has been stored is shown again.
    m_customer.status = customerstatus::kSettled;
    accept();
}

// QDialog leads both accept() and reject() through here, so the charge lines are closed however
// the window ends.
void TkhjsForm::done(int result)
{
    m_app.dm().ADODS_tmpjfmx.close();
    QDialog::done(result);
}
