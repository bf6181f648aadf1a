/*
 * Edits one wage advance, either new or taken from the list. The two open methods set the fields,
 * the hidden employee and record numbers and the adding flag, then show the dialog through a
 * common step. Saving gathers these into one entry, checks it, and lets the flag decide between
 * insert and update. Because the dialog is reused, both open methods must set the whole of that
 * state, or values from the previous advance would carry over.
 */
#include "TyzgzsForm.h"
#include "advances.h"
#include "app/app.h"
#include "db/values.h"
#include "ui/fields.h"
#include "ui/messages.h"
#include "ui/modal.h"
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

TyzgzsForm::TyzgzsForm(App& app)
    : m_app(app)
    , m_name(new QLineEdit(this))
    , m_pick(new QToolButton(this))
    , m_amount(new MoneyField(this))
    , m_note(new QLineEdit(this))
{
    setObjectName(QStringLiteral("TyzgzsForm"));
    setWindowTitle(QStringLiteral("预支工资"));
    m_name->setObjectName(QStringLiteral("employeeName"));
    // The name is chosen with the button beside it and not typed, which keeps it in step with the
    // employee number held separately.
    m_name->setReadOnly(true);
    m_pick->setObjectName(QStringLiteral("pickEmployee"));
    m_pick->setText(QStringLiteral("…"));
    m_pick->setToolTip(QStringLiteral("选择员工"));
    m_pick->setAccessibleName(QStringLiteral("选择员工"));
    m_amount->setObjectName(QStringLiteral("amount"));
    m_amount->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_amount->setMaximum(99999999.99);
    m_note->setObjectName(QStringLiteral("note"));
    connect(m_pick, &QToolButton::clicked, this, &TyzgzsForm::pickEmployee);

    auto* grid = new QGridLayout;
    auto* nameLine = new QWidget(this);
    auto* nl = new QHBoxLayout(nameLine);
    nl->setContentsMargins(0, 0, 0, 0);
    // The name and its button share one grid cell, so both are moved into a container widget with
    // its own row layout.
    m_name->setParent(nameLine);
    m_pick->setParent(nameLine);
    nl->addWidget(m_name, 1);
    nl->addWidget(m_pick);
    auto* nameLabel = new QLabel(QStringLiteral("员工姓名："), this);
    nameLabel->setBuddy(m_name);
    grid->addWidget(nameLabel, 0, 0, Qt::AlignRight);
    grid->addWidget(nameLine, 0, 1);
    const auto row = [&](int r, const char* caption, QWidget* w) {
        auto* l = new QLabel(QString::fromUtf8(caption), this);
        l->setBuddy(w);
        grid->addWidget(l, r, 0, Qt::AlignRight);
        grid->addWidget(w, r, 1);
    };
    row(1, "预支金额：", m_amount);
    row(2, "说明：", m_note);
    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    ok->setObjectName(QStringLiteral("ok"));
    cancel->setObjectName(QStringLiteral("cancel"));
    // In a dialog, push buttons are auto-default and would react to Enter; switching that off
    // leaves Enter to the focus movement installed below.
    ok->setAutoDefault(false);
    cancel->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &TyzgzsForm::save);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(grid);
    lay->addLayout(buttons);
    setFixedSize(380, 180);
    installEnterMovesFocus(this);
}

void TyzgzsForm::present()
{
    // Focus is set before the modal run, since that call does not return until the dialog is done.
    m_amount->setFocus();
    m_app.modal().run(*this);
}

void TyzgzsForm::openForAdd()
{
    m_name->clear();
    m_note->clear();
    m_amount->setMoney(Money());
    // Clearing the number matters as much as clearing the name: a leftover one would attach the
    // new advance to the employee of the previous entry.
    m_employeeNumber.clear();
    m_recordNumber = 0;
    m_adding = true;
    present();
}

void TyzgzsForm::openForModify(const Query& list)
{
    m_name->setText(list.text(QStringLiteral("员工姓名")));
    m_note->setText(list.text(QStringLiteral("说明")));
    m_amount->setMoney(values::moneyOf(list.field(QStringLiteral("预支金额"))));
    m_employeeNumber = list.text(QStringLiteral("员工编号"));
    // This is the key of the advance itself, distinct from the employee number above; the update
    // finds its record by it.
    m_recordNumber = list.field(QStringLiteral("编号")).toInt();
    m_adding = false;
    present();
}

void TyzgzsForm::pickEmployee()
{
    m_app.pickers().pickEmployee(EmployeePickMode::WageAdvance, *this);
}

void TyzgzsForm::employeePicked(const QString& name, const QString& number)
{
    // Name and number change together, because save() sends both and the visible name alone would
    // not show a mismatch.
    m_name->setText(name);
    m_employeeNumber = number;
}

void TyzgzsForm::save()
{
    advances::AdvanceEntry e;
    e.recordNumber = m_recordNumber;
    e.employeeNumber = m_employeeNumber;
    e.employeeName = m_name->text();
    e.amount = m_amount->money();
    e.note = m_note->text();
    const QString refusal = advances::checkEntry(e);
    // The check returns only a text, so the field to point at is found by comparing that text with
    // the refusal of the amount range. Anything else points at the name.
    QWidget* field = m_name;
    if (refusal == advances::amountRange().refusal())
        field = m_amount;
    if (m_app.messages().refused(refusal, field, this))
        return;
    // The insert or update runs inside the callback, and the dialog closes only if the write is
    // reported as done. Otherwise it stays open with the entry intact.
    if (m_app.messages().written(
            [&] {
                if (m_adding)
                    advances::addAdvance(
                        m_app.dm(), e, m_app.session().currentOperator, QDate::currentDate());
                else
                    advances::updateAdvance(m_app.dm(), e);
            },
            this))
        accept();
}
