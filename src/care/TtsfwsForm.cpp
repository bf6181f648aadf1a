#include "TtsfwsForm.h"
#include "app/app.h"
#include "db/db_error.h"
#include "db/values.h"
#include "extra_services.h"
#include "ui/fields.h"
#include "ui/messages.h"
#include "ui/modal.h"
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

TtsfwsForm::Row TtsfwsForm::Row::fromCurrentRow(const Query& q)
{
    Row r;
    r.number = q.field(QStringLiteral("编号")).toInt();
    r.customer = q.text(QStringLiteral("客户"));
    r.contract = q.text(QStringLiteral("合同号"));
    r.caregiver = q.text(QStringLiteral("护理员"));
    r.caregiverNumber = q.text(QStringLiteral("护工编号"));
    r.item = q.text(QStringLiteral("服务项目"));
    r.amount = values::moneyOf(q.field(QStringLiteral("金额")));
    r.note = q.text(QStringLiteral("说明"));
    r.date = values::toDate(q.field(QStringLiteral("服务日期")));
    return r;
}

TtsfwsForm::TtsfwsForm(App& app)
    : m_app(app)
    , m_customer(new QLineEdit(this))
    , m_pickCustomer(new QToolButton(this))
    , m_date(new DateField(this))
    , m_item(new QComboBox(this))
    , m_amount(new MoneyField(this))
    , m_caregiver(new QLineEdit(this))
    , m_pickCaregiver(new QToolButton(this))
    , m_note(new QLineEdit(this))
    , m_ok(new QPushButton(QStringLiteral("确定"), this))
{
    setObjectName(QStringLiteral("TtsfwsForm"));
    setWindowTitle(QStringLiteral("特殊服务"));
    m_customer->setObjectName(QStringLiteral("customer"));
    m_customer->setReadOnly(true);
    m_pickCustomer->setObjectName(QStringLiteral("pickCustomer"));
    m_pickCustomer->setText(QStringLiteral("…"));
    m_pickCustomer->setToolTip(QStringLiteral("选择客户"));
    m_date->setObjectName(QStringLiteral("serviceDate"));
    m_item->setObjectName(QStringLiteral("item"));
    m_item->setEditable(false);
    m_item->setMinimumContentsLength(10);
    m_amount->setObjectName(QStringLiteral("amount"));
    m_caregiver->setObjectName(QStringLiteral("caregiver"));
    m_caregiver->setReadOnly(true);
    m_pickCaregiver->setObjectName(QStringLiteral("pickCaregiver"));
    m_pickCaregiver->setText(QStringLiteral("…"));
    m_pickCaregiver->setToolTip(QStringLiteral("选择护理员"));
    m_note->setObjectName(QStringLiteral("note"));
    m_ok->setObjectName(QStringLiteral("ok"));
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName(QStringLiteral("cancel"));
    m_ok->setAutoDefault(false);
    cancel->setAutoDefault(false);

    auto* g = new QGridLayout;
    auto withButton = [this](QLineEdit* field, QToolButton* button) {
        auto* h = new QHBoxLayout;
        h->setSpacing(2);
        h->addWidget(field);
        h->addWidget(button);
        return h;
    };
    g->addWidget(new QLabel(QStringLiteral("客户姓名："), this), 0, 0, Qt::AlignRight);
    g->addLayout(withButton(m_customer, m_pickCustomer), 0, 1);
    g->addWidget(new QLabel(QStringLiteral("服务日期："), this), 1, 0, Qt::AlignRight);
    g->addWidget(m_date, 1, 1, Qt::AlignLeft);
    g->addWidget(new QLabel(QStringLiteral("服务内容："), this), 2, 0, Qt::AlignRight);
    g->addWidget(m_item, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("金额："), this), 3, 0, Qt::AlignRight);
    g->addWidget(m_amount, 3, 1, Qt::AlignLeft);
    g->addWidget(new QLabel(QStringLiteral("护理员："), this), 4, 0, Qt::AlignRight);
    g->addLayout(withButton(m_caregiver, m_pickCaregiver), 4, 1);
    g->addWidget(new QLabel(QStringLiteral("说明："), this), 5, 0, Qt::AlignRight);
    g->addWidget(m_note, 5, 1);
    m_amount->setMinimumWidth(120);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);
    buttons->addStretch();
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(g);
    lay->addSpacing(8);
    lay->addLayout(buttons);
    setFixedSize(380, 270);

    connect(m_item, &QComboBox::activated, this, &TtsfwsForm::chooseItem);
    connect(m_pickCustomer, &QToolButton::clicked, this, &TtsfwsForm::pickCustomer);
    connect(m_pickCaregiver, &QToolButton::clicked, this, &TtsfwsForm::pickCaregiver);
    connect(m_ok, &QPushButton::clicked, this, &TtsfwsForm::save);
    connect(cancel, &QPushButton::clicked, this, &TtsfwsForm::reject);
    installEnterMovesFocus(this);
    app.inputMethods().registerFields({ m_note });
}

bool TtsfwsForm::loadItems(const QString& selected)
{
    try {
        m_item->clear();
        m_item->addItems(specialservices::itemNames(m_app.dm()));
    } catch (const DbError& e) {
        m_app.messages().error(e.engineText(), this);
        return false;
    }
    // Selecting by an opener does not take the catalogue's amount and description.
    m_item->setCurrentIndex(selected.isEmpty() ? -1 : m_item->findText(selected));
    return true;
}

void TtsfwsForm::show(EditorOpener opener)
{
    m_opener = opener;
    m_pickCustomer->setVisible(opener == EditorOpener::Statistics);
    m_app.modal().run(*this);
}

void TtsfwsForm::openForAdd(EditorOpener opener, const QString& customer, const QString& contract,
    const QString& caregiver, const QString& caregiverNumber)
{
    if (!loadItems({}))
        return;
    m_adding = true;
    m_number = 0;
    m_customer->setText(customer);
    m_contract = contract;
    m_caregiver->setText(caregiver);
    m_employee = caregiverNumber;
    m_amount->setMoney(Money());
    m_note->clear();
    m_date->setDateValue(QDate::currentDate());
    show(opener);
}

void TtsfwsForm::openForModify(EditorOpener opener, const Row& row)
{
    if (!loadItems(row.item))
        return;
    m_adding = false;
    m_number = row.number;
    m_customer->setText(row.customer);
    m_contract = row.contract;
    m_caregiver->setText(row.caregiver);
    m_employee = row.caregiverNumber;
    m_amount->setMoney(row.amount);
    m_note->setText(row.note);
    if (row.date.isValid())
        m_date->setDateValue(row.date);
    else
        m_date->setEmpty();
    show(opener);
}

void TtsfwsForm::chooseItem(int index)
{
    m_item->setCurrentIndex(index);
    const QString name = m_item->currentText();
    if (name.isEmpty())
        return;
    try {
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
    m_app.pickers().pickCustomer(CustomerPickMode::SpecialService, *this);
}

void TtsfwsForm::pickCaregiver()
{
    m_app.pickers().pickEmployee(EmployeePickMode::SpecialService, *this);
}

void TtsfwsForm::customerPicked(const PickedCustomer& customer)
{
    // The caregiver stays as it is.
    m_customer->setText(customer.name);
    m_contract = customer.contractNumber;
}

void TtsfwsForm::employeePicked(const QString& name, const QString& number)
{
    m_caregiver->setText(name);
    m_employee = number;
}

void TtsfwsForm::save()
{
    Messages& msg = m_app.messages();
    if (m_customer->text().trimmed().isEmpty()) {
        msg.warning(QStringLiteral("请选择服务客户！"), this);
        m_customer->setFocus();
        return;
    }
    if (m_item->currentText().trimmed().isEmpty()) {
        msg.warning(QStringLiteral("请选择服务项目！"), this);
        m_item->setFocus();
        return;
    }
    if (m_caregiver->text().trimmed().isEmpty()) {
        msg.warning(QStringLiteral("请选择护理员！"), this);
        m_caregiver->setFocus();
        return;
    }
    if (!m_date->dateValue().isValid()) {
        msg.warning(specialservices::badDateText(), this);
        m_date->setFocus();
        return;
    }
    if (msg.refused(specialservices::amountRange().check(m_amount->money()), m_amount, this))
        return;
    // Money fields hold two decimals: the amount is stored as the operator typed it.
    const specialservices::Service s { m_contract, m_employee, m_caregiver->text(), m_date->dateValue(),
        m_customer->text(), m_item->currentText(), m_amount->money(), m_note->text() };
    try {
        if (m_adding)
            specialservices::add(
                m_app.dm().mainADOC, s, m_app.session().currentOperator, QDate::currentDate());
        else
            specialservices::update(m_app.dm().mainADOC, m_number, s);
    } catch (const OperationRefused& e) {
        msg.warning(e.text(), this);
        return;
    } catch (const DbError& e) {
        msg.warning(e.engineText(), this);
        return;
    }
    accept();
}
