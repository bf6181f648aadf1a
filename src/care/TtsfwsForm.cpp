/*
 * Edits one special service, either new or taken from a list row. RecordEditor moves values
 * between the widgets and a specialservices::Service, fills the item list before opening and calls
 * the save function set in the constructor. Customer and caregiver are shown by name, while
 * contract and caregiver number are kept beside them unseen; whatever sets a name has to set its
 * number too. Choosing an item by hand also takes over the price and note from the catalogue.
 */
#include "TtsfwsForm.h"
#include "app/app.h"
#include "db/db_error.h"
#include "db/values.h"
#include "extra_services.h"
#include "ui/fields.h"
#include <QToolButton>

// Copies the row the query stands on, so the caller first makes sure that there is one. 护理员 and
// 护工编号 are read as a pair, as the editor shows the first and keeps the second.
TtsfwsForm::Row TtsfwsForm::Row::fromCurrentRow(const Query& q)
{
    Row r;
    r.number = q.field(QStringLiteral("编号")).toInt();
    r.customer = q.text(QStringLiteral("客户"));
    r.contract = q.text(QStringLiteral("合同号"));
    r.caregiverName = q.text(QStringLiteral("护理员"));
    r.caregiverNumber = q.text(QStringLiteral("护工编号"));
    r.item = q.text(QStringLiteral("服务项目"));
    r.amount = values::moneyOf(q.field(QStringLiteral("金额")));
    r.note = q.text(QStringLiteral("说明"));
    r.date = values::toDate(q.field(QStringLiteral("服务日期")));
    return r;
}

TtsfwsForm::TtsfwsForm(App& app)
    : m_app(app)
    , m_frame(new RecordEditor<specialservices::Service>(*this, app.messages(), app.modal()))
    , m_customer(new QLineEdit(this))
    , m_pickCustomer(EditorFrame::pickerButton(
          this, QStringLiteral("pickCustomer"), QStringLiteral("选择客户"), [this] { pickCustomer(); }))
    , m_date(new DateField(this))
    , m_item(new QComboBox(this))
    , m_amount(new MoneyField(this))
    , m_caregiver(new QLineEdit(this))
    , m_pickCaregiver(EditorFrame::pickerButton(
          this, QStringLiteral("pickCaregiver"), QStringLiteral("选择护理员"), [this] { pickCaregiver(); }))
    , m_note(new QLineEdit(this))
{
    using S = specialservices::Service;
    setObjectName(QStringLiteral("TtsfwsForm"));
    setWindowTitle(QStringLiteral("特殊服务"));
    m_customer->setObjectName(QStringLiteral("customer"));
    // Read-only, because a typed name would leave the kept contract number pointing at someone
    // else. The caregiver field below is read-only for the same reason.
    m_customer->setReadOnly(true);
    m_date->setObjectName(QStringLiteral("serviceDate"));
    m_item->setObjectName(QStringLiteral("item"));
    // The operator can choose from the catalogue but cannot type an item that it does not hold.
    m_item->setEditable(false);
    m_item->setMinimumContentsLength(10);
    m_amount->setObjectName(QStringLiteral("amount"));
    m_amount->setMinimumWidth(120);
    m_caregiver->setObjectName(QStringLiteral("caregiver"));
    m_caregiver->setReadOnly(true);
    m_note->setObjectName(QStringLiteral("note"));
    const Qt::Alignment right = Qt::AlignRight;
    m_frame->layOut({ { { QStringLiteral("客户姓名："), m_customer, m_pickCustomer },
                          { QStringLiteral("服务日期："), m_date, nullptr, right, Qt::AlignLeft },
                          { QStringLiteral("服务内容："), m_item },
                          { QStringLiteral("金额："), m_amount, nullptr, right, Qt::AlignLeft },
                          { QStringLiteral("护理员："), m_caregiver, m_pickCaregiver },
                          { QStringLiteral("说明："), m_note } },
        QSize(380, 270), true });
    // Money fields hold two decimals: the amount is stored as the operator typed it.
    m_frame->fields()
        .text(m_customer, QStringLiteral("客户"), &S::customer)
        .date(m_date, QStringLiteral("服务日期"), &S::date)
        .choice(m_item, QStringLiteral("服务项目"), &S::item)
        .money(m_amount, QStringLiteral("金额"), &S::amount)
        .text(m_caregiver, QStringLiteral("护理员"), &S::caregiverName)
        .text(m_note, QStringLiteral("说明"), &S::note)
        .kept(QStringLiteral("合同号"), &S::contract)
        .kept(QStringLiteral("护工编号"), &S::caregiverNumber)
        .kept(QStringLiteral("编号"), &S::number);
    m_frame->setChecks(specialservices::checks());
    m_frame->setMessageKinds(Messages::Warning, Messages::Warning);
    // The catalogue is read again at each opening; selecting the row's item by name does not take
    // the catalogue's amount and description.
    m_frame->setPrepare([this, &app](bool) {
        // The unnamed bool is not needed: the list is filled the same way for adding and changing.
        // What ran() returns goes back to the frame.
        return app.messages().ran(
            [&] {
                // Without clearing, the names would be added once more at each opening: three
                // items would show as six the second time.
                m_item->clear();
                m_item->addItems(specialservices::itemNames(app.dm()));
            },
            this);
    });
    // A new service also gets the signed-in operator and today's date, both read at the moment of
    // saving. A change passes neither and is addressed by the kept number.
    m_frame->setSave([&app](const S& s, bool adding) {
        if (adding)
            specialservices::add(app.dm().mainADOC, s, app.session().currentOperator, QDate::currentDate());
        else
            specialservices::update(app.dm().mainADOC, s.number, s);
    });
    // The activated signal comes only from a choice by the user, not from an index set in code. So
    // loading a stored row keeps its own amount, even if the catalogue price has changed since. It
    // also fires when the same item is chosen again, which brings the catalogue values back.
    connect(m_item, &QComboBox::activated, this, &TtsfwsForm::chooseItem);
    app.inputMethods().registerFields({ m_note });
}

void TtsfwsForm::setOpener(EditorOpener opener)
{
    m_opener = opener;
    // The customer picker is offered for the statistics window alone, as other openers pass the
    // customer in. The caregiver picker stays visible for every opener.
    m_pickCustomer->setVisible(opener == EditorOpener::Statistics);
}

void TtsfwsForm::openForAdd(EditorOpener opener, const QString& customer, const QString& contract,
    const QString& caregiver, const QString& caregiverNumber)
{
    setOpener(opener);
    // The lambda uses the arguments by reference and so has to run before openForAdd() returns.
    // Both names are set together with their kept numbers.
    m_frame->openForAdd([&] {
        m_customer->setText(customer);
        m_caregiver->setText(caregiver);
        m_frame->fields().keep(&specialservices::Service::contract, contract);
        m_frame->fields().keep(&specialservices::Service::caregiverNumber, caregiverNumber);
    });
}

void TtsfwsForm::openForModify(EditorOpener opener, const Row& row)
{
    setOpener(opener);
    // Row has no data beyond Service, so the cast to the base drops nothing.
    m_frame->openForModify(static_cast<const specialservices::Service&>(row));
}

void TtsfwsForm::chooseItem(int index)
{
    // After a user's choice the index is already current; setting it here makes a direct call with
    // an index work the same way.
    m_item->setCurrentIndex(index);
    const QString name = m_item->currentText();
    // The text is empty when nothing is selected, for example with index -1.
    if (name.isEmpty())
        return;
    // This runs as a slot, and Qt does not support exceptions leaving a slot, so a database error
    // is caught and shown here.
    try {
        // If the catalogue has no such item, amount and note stay as they were. Otherwise both are
        // overwritten, including what the operator typed.
        if (const auto item = specialservices::findItem(m_app.dm(), name)) {
            m_amount->setMoney(item->price);
            m_note->setText(item->note);
        }
    } catch (const DbError& e) {
        m_app.messages().error(e.engineText(), this);
    }
}

void TtsfwsForm::pickCustomer()
{
    // The answer arrives in customerPicked(); the mode tells the picker which kind of window is
    // asking.
    m_app.pickers().pickCustomer(CustomerPickMode::SpecialService, *this);
}

void TtsfwsForm::pickCaregiver()
{
    // The answer arrives in employeePicked() with both name and number.
    m_app.pickers().pickEmployee(EmployeePickMode::SpecialService, *this);
}

void TtsfwsForm::customerPicked(const PickedCustomer& customer)
{
    // The caregiver stays as it is.
    m_customer->setText(customer.name);
    // Kept in step with the name above, so the service is saved under the contract of the customer
    // shown.
    m_frame->fields().keep(&specialservices::Service::contract, customer.contractNumber);
}

void TtsfwsForm::employeePicked(const QString& name, const QString& number)
{
    m_caregiver->setText(name);
    // The number has no widget, so a stale one would go unnoticed; it is replaced together with
    // the name.
    m_frame->fields().keep(&specialservices::Service::caregiverNumber, number);
}

void TtsfwsForm::save()
{
    m_frame->save();
}
