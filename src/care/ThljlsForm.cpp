#include "ThljlsForm.h"
#include "app/app.h"
#include "care_records.h"
#include "db/db_error.h"
#include "db/values.h"
#include "ui/fields.h"
#include "ui/messages.h"
#include "ui/modal.h"
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

ThljlsForm::Row ThljlsForm::Row::fromCurrentRow(const Query& q)
{
    Row r;
    r.number = q.field(QStringLiteral("编号")).toInt();
    r.customer = q.text(QStringLiteral("客户"));
    r.contract = q.text(QStringLiteral("合同号"));
    r.date = values::toDate(q.field(QStringLiteral("日期")));
    r.health = q.text(QStringLiteral("健康情况"));
    r.care = q.text(QStringLiteral("护理及用药情况"));
    return r;
}

ThljlsForm::ThljlsForm(App& app)
    : m_app(app)
    , m_customer(new QLineEdit(this))
    , m_pickCustomer(new QToolButton(this))
    , m_date(new DateField(this))
    , m_health(new QLineEdit(this))
    , m_care(new QPlainTextEdit(this))
    , m_ok(new QPushButton(QStringLiteral("确定"), this))
{
    setObjectName(QStringLiteral("ThljlsForm"));
    setWindowTitle(QStringLiteral("护理记录"));
    m_customer->setObjectName(QStringLiteral("customer"));
    m_customer->setReadOnly(true);
    m_pickCustomer->setObjectName(QStringLiteral("pickCustomer"));
    m_pickCustomer->setText(QStringLiteral("…"));
    m_pickCustomer->setToolTip(QStringLiteral("选择客户"));
    m_date->setObjectName(QStringLiteral("careDate"));
    m_health->setObjectName(QStringLiteral("health"));
    m_care->setObjectName(QStringLiteral("care"));
    m_care->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_care->setTabChangesFocus(true);
    m_ok->setObjectName(QStringLiteral("ok"));
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName(QStringLiteral("cancel"));
    m_ok->setAutoDefault(false);
    cancel->setAutoDefault(false);

    auto* g = new QGridLayout;
    auto* who = new QHBoxLayout;
    who->setSpacing(2);
    who->addWidget(m_customer);
    who->addWidget(m_pickCustomer);
    g->addWidget(new QLabel(QStringLiteral("客户姓名："), this), 0, 0, Qt::AlignRight);
    g->addLayout(who, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("护理日期："), this), 1, 0, Qt::AlignRight);
    g->addWidget(m_date, 1, 1, Qt::AlignLeft);
    g->addWidget(new QLabel(QStringLiteral("健康情况："), this), 2, 0, Qt::AlignRight);
    g->addWidget(m_health, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("护理及用药情况："), this), 3, 0, Qt::AlignRight | Qt::AlignTop);
    g->addWidget(m_care, 3, 1);
    g->setRowStretch(3, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);
    buttons->addStretch();
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(g, 1);
    lay->addSpacing(8);
    lay->addLayout(buttons);
    setFixedSize(460, 330);

    connect(m_pickCustomer, &QToolButton::clicked, this, &ThljlsForm::pickCustomer);
    connect(m_ok, &QPushButton::clicked, this, &ThljlsForm::save);
    connect(cancel, &QPushButton::clicked, this, &ThljlsForm::reject);
    installEnterMovesFocus(this);
    app.inputMethods().registerFields({ m_health, m_care });
}

void ThljlsForm::show(EditorOpener opener)
{
    m_opener = opener;
    m_pickCustomer->setVisible(opener == EditorOpener::Statistics);
    m_app.modal().run(*this);
}

void ThljlsForm::openForAdd(EditorOpener opener, const QString& customer, const QString& contract)
{
    m_adding = true;
    m_number = 0;
    m_customer->setText(customer);
    m_contract = contract;
    m_health->clear();
    m_care->clear();
    m_date->setDateValue(QDate::currentDate());
    show(opener);
}

void ThljlsForm::openForModify(EditorOpener opener, const Row& row)
{
    m_adding = false;
    m_number = row.number;
    m_customer->setText(row.customer);
    m_contract = row.contract;
    m_health->setText(row.health);
    m_care->setPlainText(row.care);
    if (row.date.isValid())
        m_date->setDateValue(row.date);
    else
        m_date->setEmpty();
    show(opener);
}

void ThljlsForm::pickCustomer()
{
    m_app.pickers().pickCustomer(CustomerPickMode::CareRecord, *this);
}

void ThljlsForm::customerPicked(const PickedCustomer& customer)
{
    m_customer->setText(customer.name);
    m_contract = customer.contractNumber;
}

void ThljlsForm::save()
{
    Messages& msg = m_app.messages();
    if (m_customer->text().trimmed().isEmpty()) {
        msg.warning(QStringLiteral("请选择护理客户！"), this);
        m_customer->setFocus();
        return;
    }
    if (m_health->text().trimmed().isEmpty()) {
        msg.warning(QStringLiteral("请输入健康情况！"), this);
        m_health->setFocus();
        return;
    }
    if (m_care->toPlainText().trimmed().isEmpty()) {
        msg.warning(QStringLiteral("请输入护理及用药情况！"), this);
        m_care->setFocus();
        return;
    }
    if (!m_date->dateValue().isValid()) {
        msg.warning(carerecords::badDateText(), this);
        m_date->setFocus();
        return;
    }
    const carerecords::Record r { m_contract, m_date->dateValue(), m_customer->text(), m_health->text(),
        m_care->toPlainText() };
    try {
        if (m_adding)
            carerecords::add(m_app.dm().mainADOC, r);
        else
            carerecords::update(m_app.dm().mainADOC, m_number, r);
    } catch (const OperationRefused& e) {
        msg.warning(e.text(), this);
        return;
    } catch (const DbError& e) {
        msg.warning(e.engineText(), this);
        return;
    }
    accept();
}
