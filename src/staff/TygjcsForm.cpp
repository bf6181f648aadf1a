#include "TygjcsForm.h"
#include "app/app.h"
#include "db/db_error.h"
#include "db/values.h"
#include "ui/fields.h"
#include "ui/messages.h"
#include "ui/modal.h"
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

TygjcsForm::TygjcsForm(App& app)
    : m_app(app)
    , m_name(new QLineEdit(this))
    , m_pick(new QToolButton(this))
    , m_date(new DateField(this))
    , m_type(new LookupCombo(this))
    , m_reason(new QLineEdit(this))
    , m_amount(new MoneyField(this))
    , m_note(new QPlainTextEdit(this))
{
    setObjectName(QStringLiteral("TygjcsForm"));
    setWindowTitle(QStringLiteral("员工奖惩"));
    m_name->setObjectName(QStringLiteral("employeeName"));
    m_name->setReadOnly(true);
    m_name->setToolTip(QStringLiteral("请点击后面按钮选择员工"));
    m_pick->setObjectName(QStringLiteral("pickEmployee"));
    m_pick->setText(QStringLiteral("…"));
    m_pick->setToolTip(QStringLiteral("选择员工"));
    m_date->setObjectName(QStringLiteral("date"));
    m_type->setObjectName(QStringLiteral("type"));
    m_reason->setObjectName(QStringLiteral("reason"));
    m_amount->setObjectName(QStringLiteral("amount"));
    m_amount->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_amount->setMinimum(-99999999.99);
    m_amount->setMaximum(99999999.99);
    m_note->setObjectName(QStringLiteral("note"));
    connect(m_pick, &QToolButton::clicked, this, &TygjcsForm::pickEmployee);

    auto* grid = new QGridLayout;
    auto* nameLine = new QWidget(this);
    auto* nl = new QHBoxLayout(nameLine);
    nl->setContentsMargins(0, 0, 0, 0);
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
        grid->addWidget(l, r, 0, Qt::AlignRight | Qt::AlignTop);
        grid->addWidget(w, r, 1);
    };
    row(1, "日期：", m_date);
    row(2, "奖惩类型：", m_type);
    row(3, "奖惩原因：", m_reason);
    row(4, "金额：", m_amount);
    row(5, "说明：", m_note);
    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    ok->setObjectName(QStringLiteral("ok"));
    cancel->setObjectName(QStringLiteral("cancel"));
    ok->setAutoDefault(false);
    cancel->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &TygjcsForm::save);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(grid);
    lay->addLayout(buttons);
    setFixedSize(420, 360);
    installEnterMovesFocus(this);
}

bool TygjcsForm::loadTypes()
{
    try {
        m_type->fillFrom(m_app.dm(), QStringLiteral("select [内容] from [奖惩类型] order by [编号]"));
    } catch (const DbError& e) {
        m_app.messages().error(e.engineText(), this);
        return false;
    }
    return true;
}

void TygjcsForm::present()
{
    m_date->setFocus();
    m_app.modal().run(*this);
}

void TygjcsForm::openForAdd(
    const QString& employeeName, const QString& employeeNumber, const QString& contractNumber)
{
    if (!loadTypes())
        return;
    m_name->setText(employeeName);
    m_employeeNumber = employeeNumber;
    m_contractNumber = contractNumber;
    m_type->setCurrentIndex(-1);
    m_reason->clear();
    m_note->clear();
    m_amount->setMoney(Money());
    m_date->setDateValue(QDate::currentDate());
    m_recordNumber = 0;
    m_adding = true;
    present();
}

void TygjcsForm::openForModify(const Query& list)
{
    if (!list.isOpen() || list.isEmpty() || list.eof())
        return;
    if (!loadTypes())
        return;
    m_name->setText(list.text(QStringLiteral("员工姓名")));
    m_employeeNumber = list.text(QStringLiteral("员工编号"));
    m_contractNumber = list.text(QStringLiteral("合同号"));
    m_type->setCurrentIndex(m_type->findText(list.text(QStringLiteral("奖惩类型"))));
    m_reason->setText(list.text(QStringLiteral("奖惩原因")));
    m_note->setPlainText(list.text(QStringLiteral("说明")));
    m_amount->setMoney(values::moneyOf(list.field(QStringLiteral("金额"))));
    m_date->setDateValue(values::toDate(list.field(QStringLiteral("日期"))));
    m_recordNumber = list.field(QStringLiteral("编号")).toInt();
    m_adding = false;
    present();
}

void TygjcsForm::pickEmployee()
{
    m_app.pickers().pickEmployee(EmployeePickMode::RewardPenalty, *this);
}

void TygjcsForm::employeePicked(const QString& name, const QString& number)
{
    m_name->setText(name);
    m_employeeNumber = number;
}

void TygjcsForm::save()
{
    rewards::RewardEntry e;
    e.recordNumber = m_recordNumber;
    e.date = m_date->dateValue();
    e.employeeNumber = m_employeeNumber;
    e.employeeName = m_name->text();
    e.type = m_type->currentIndex() >= 0 ? m_type->currentText() : QString();
    e.reason = m_reason->text();
    e.amount = m_amount->money();
    e.note = m_note->toPlainText();
    e.contractNumber = m_contractNumber;
    QWidget* wrong = m_reason; // the first field a refusal is about
    if (e.employeeName.trimmed().isEmpty())
        wrong = m_name;
    else if (e.type.trimmed().isEmpty())
        wrong = m_type;
    else if (!e.reason.trimmed().isEmpty())
        wrong = m_amount;
    if (m_app.messages().refused(rewards::checkEntry(e), wrong, this))
        return;
    if (m_app.messages().written(
            [&] {
                if (m_adding)
                    rewards::addReward(m_app.dm(), e, m_app.session().currentOperator, QDate::currentDate());
                else
                    rewards::updateReward(m_app.dm(), e);
            },
            this))
        accept();
}
