#include "ThlysgForm.h"
#include "app/app.h"
#include "db/db_error.h"
#include "placements.h"
#include "ui/fields.h"
#include "ui/messages.h"
#include "ui/modal.h"
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

ThlysgForm::ThlysgForm(App& app)
    : m_app(app)
    , m_caregiver(new QLineEdit(this))
    , m_pick(new QToolButton(this))
    , m_date(new DateField(this))
    , m_time(new TimeField(this))
    , m_ok(new QPushButton(QStringLiteral("确定"), this))
{
    setObjectName(QStringLiteral("ThlysgForm"));
    setWindowTitle(QStringLiteral("护理员上工"));
    m_caregiver->setObjectName(QStringLiteral("caregiver"));
    m_caregiver->setReadOnly(true);
    m_caregiver->setPlaceholderText(QStringLiteral("请点击后面按钮选择员工"));
    m_caregiver->setToolTip(QStringLiteral("请点击后面按钮选择员工"));
    m_pick->setObjectName(QStringLiteral("pickCaregiver"));
    m_pick->setText(QStringLiteral("…"));
    m_pick->setToolTip(QStringLiteral("选择护理员"));
    m_date->setObjectName(QStringLiteral("startDate"));
    m_time->setObjectName(QStringLiteral("startTime"));
    m_time->setAccessibleName(QStringLiteral("上工时间")); // the caption covers the date and the time
    m_ok->setObjectName(QStringLiteral("ok"));
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName(QStringLiteral("cancel"));
    m_ok->setAutoDefault(false);
    cancel->setAutoDefault(false);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("护理员："), this), 0, 0, Qt::AlignRight);
    auto* who = new QHBoxLayout;
    who->setSpacing(2);
    who->addWidget(m_caregiver);
    who->addWidget(m_pick);
    grid->addLayout(who, 0, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("上工时间："), this), 1, 0, Qt::AlignRight);
    grid->addWidget(m_date, 1, 1);
    grid->addWidget(m_time, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);
    buttons->addStretch();
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(grid);
    lay->addSpacing(8);
    lay->addLayout(buttons);
    setFixedSize(320, 130);

    connect(m_pick, &QToolButton::clicked, this, &ThlysgForm::pickCaregiver);
    connect(m_ok, &QPushButton::clicked, this, &ThlysgForm::save);
    connect(cancel, &QPushButton::clicked, this, &ThlysgForm::reject);
    installEnterMovesFocus(this);
}

void ThlysgForm::openFor(const QString& contractNumber)
{
    m_contract = contractNumber;
    m_employee.clear();
    m_caregiver->clear();
    const QDateTime now = QDateTime::currentDateTime();
    m_date->setDateValue(now.date());
    m_time->setTime(QTime(now.time().hour(), now.time().minute()));
    m_app.modal().run(*this);
}

void ThlysgForm::employeePicked(const QString& name, const QString& number)
{
    m_caregiver->setText(name);
    m_employee = number;
}

void ThlysgForm::pickCaregiver()
{
    m_app.pickers().pickEmployee(EmployeePickMode::StartWork, *this);
}

void ThlysgForm::save()
{
    Messages& msg = m_app.messages();
    if (m_caregiver->text().trimmed().isEmpty()) {
        msg.warning(QStringLiteral("请选择护理员！"), this);
        m_caregiver->setFocus();
        return;
    }
    if (m_date->isEmptyDate() || !m_time->isValidTime()) {
        msg.warning(QStringLiteral("请输入正确的上工时间！"), this);
        m_time->setFocus();
        return;
    }
    try {
        placements::startWork(
            m_app.dm(), m_contract, m_employee, QDateTime(m_date->dateValue(), m_time->time()));
    } catch (const DbError& e) {
        msg.warning(e.engineText(), this);
        return;
    }
    accept();
}
