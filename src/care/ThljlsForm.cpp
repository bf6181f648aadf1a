/*
 * Edits one care note, either new or taken from a list row. The widgets are bound to the fields of
 * carerecords::Record, and RecordEditor carries values between them and calls the save function
 * set in the constructor. Customer name and contract number belong together: the name is shown in
 * a field, the number is kept unseen, and openForAdd() and customerPicked() set both.
 */
#include "ThljlsForm.h"
#include "app/app.h"
#include "care_records.h"
#include "db/values.h"
#include "ui/fields.h"
#include <QPlainTextEdit>
#include <QToolButton>

// Reads the row the query stands on, so the caller makes sure that there is one. The number
// identifies the record when it is saved later.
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
    , m_frame(new RecordEditor<carerecords::Record>(*this, app.messages(), app.modal()))
    , m_customer(new QLineEdit(this))
    , m_pickCustomer(EditorFrame::pickerButton(
          this, QStringLiteral("pickCustomer"), QStringLiteral("选择客户"), [this] { pickCustomer(); }))
    , m_date(new DateField(this))
    , m_health(new QLineEdit(this))
    , m_care(new QPlainTextEdit(this))
{
    using R = carerecords::Record;
    setObjectName(QStringLiteral("ThljlsForm"));
    setWindowTitle(QStringLiteral("护理记录"));
    m_customer->setObjectName(QStringLiteral("customer"));
    // Typing is blocked because a typed name would no longer belong to the kept contract number.
    m_customer->setReadOnly(true);
    m_date->setObjectName(QStringLiteral("careDate"));
    m_health->setObjectName(QStringLiteral("health"));
    m_care->setObjectName(QStringLiteral("care"));
    m_care->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves on to the next field instead of putting a tab character into the note.
    m_care->setTabChangesFocus(true);
    EditorLayout layout {
        { { QStringLiteral("客户姓名："), m_customer, m_pickCustomer },
            { QStringLiteral("护理日期："), m_date, nullptr, Qt::AlignRight, Qt::AlignLeft },
            { QStringLiteral("健康情况："), m_health },
            { QStringLiteral("护理及用药情况："), m_care, nullptr, Qt::AlignRight | Qt::AlignTop } },
        QSize(460, 330), true, 3
    };
    m_frame->layOut(layout);
    // The bindings with a widget are shown and edited. The kept ones, 合同号 and 编号, have no widget
    // but must travel with the record, since saving a change needs the number.
    m_frame->fields()
        .text(m_customer, QStringLiteral("客户"), &R::customer)
        .date(m_date, QStringLiteral("日期"), &R::date)
        .text(m_health, QStringLiteral("健康情况"), &R::health)
        .lines(m_care, QStringLiteral("护理及用药情况"), &R::care)
        .kept(QStringLiteral("合同号"), &R::contract)
        .kept(QStringLiteral("编号"), &R::number);
    m_frame->setChecks(carerecords::checks());
    m_frame->setMessageKinds(Messages::Warning, Messages::Warning);
    // The lambda holds app by reference, so the App must outlive this window. A change is
    // addressed by r.number, which a new record does not need.
    m_frame->setSave([&app](const R& r, bool adding) {
        if (adding)
            carerecords::add(app.dm().mainADOC, r);
        else
            carerecords::update(app.dm().mainADOC, r.number, r);
    });
    app.inputMethods().registerFields({ m_health, m_care });
}

void ThljlsForm::setOpener(EditorOpener opener)
{
    m_opener = opener;
    // Only the statistics window opens the editor without a customer; for other openers the
    // customer is given and the picker is hidden.
    m_pickCustomer->setVisible(opener == EditorOpener::Statistics);
}

void ThljlsForm::openForAdd(EditorOpener opener, const QString& customer, const QString& contract)
{
    setOpener(opener);
    // The lambda borrows the arguments by reference, so it has to run before openForAdd() returns.
    m_frame->openForAdd([&] {
        m_customer->setText(customer);
        m_frame->fields().keep(&carerecords::Record::contract, contract);
    });
}

void ThljlsForm::openForModify(EditorOpener opener, const Row& row)
{
    setOpener(opener);
    // Row adds no data to Record, so passing it as its base loses nothing.
    m_frame->openForModify(static_cast<const carerecords::Record&>(row));
}

void ThljlsForm::pickCustomer()
{
    // The choice comes back through customerPicked(), which is why this window passes itself as
    // the target.
    m_app.pickers().pickCustomer(CustomerPickMode::CareRecord, *this);
}

void ThljlsForm::customerPicked(const PickedCustomer& customer)
{
    m_customer->setText(customer.name);
    // The contract must change along with the name, or the note would be stored under the contract
    // of the customer shown before.
    m_frame->fields().keep(&carerecords::Record::contract, customer.contractNumber);
}

void ThljlsForm::save()
{
    m_frame->save();
}
