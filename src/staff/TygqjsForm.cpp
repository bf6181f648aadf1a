#include "TygqjsForm.h"
#include "app/app.h"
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

TygqjsForm::TygqjsForm(App& app)
    : m_app(app)
    , m_name(new QLineEdit(this))
    , m_pick(new QToolButton(this))
    , m_reason(new QLineEdit(this))
    , m_from(new DateField(this))
    , m_until(new DateField(this))
    , m_note(new QPlainTextEdit(this))
{
    setObjectName(QStringLiteral("TygqjsForm"));
    setWindowTitle(QStringLiteral("员工请假"));
    m_name->setObjectName(QStringLiteral("employeeName"));
    m_name->setReadOnly(true);
    m_name->setToolTip(QStringLiteral("请点击后面按钮选择员工"));
    m_pick->setObjectName(QStringLiteral("pickEmployee"));
    m_pick->setText(QStringLiteral("…"));
    m_pick->setToolTip(QStringLiteral("选择员工"));
    m_reason->setObjectName(QStringLiteral("reason"));
    m_from->setObjectName(QStringLiteral("from"));
    m_until->setObjectName(QStringLiteral("until"));
    m_note->setObjectName(QStringLiteral("note"));
    connect(m_pick, &QToolButton::clicked, this, &TygqjsForm::pickEmployee);

    auto* grid = new QGridLayout;
    const auto row = [&](int r, const char* caption, QWidget* w) {
        auto* l = new QLabel(QString::fromUtf8(caption), this);
        l->setBuddy(w);
        grid->addWidget(l, r, 0, Qt::AlignRight | Qt::AlignTop);
        grid->addWidget(w, r, 1);
    };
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
    row(1, "请假事由：", m_reason);
    row(2, "请假日期：", m_from);
    row(3, "销假日期：", m_until);
    row(4, "说明：", m_note);
    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    ok->setObjectName(QStringLiteral("ok"));
    cancel->setObjectName(QStringLiteral("cancel"));
    ok->setAutoDefault(false);
    cancel->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &TygqjsForm::save);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(grid);
    lay->addLayout(buttons);
    setFixedSize(420, 330);
    installEnterMovesFocus(this);
}

void TygqjsForm::present()
{
    m_reason->setFocus();
    m_app.modal().run(*this);
}

void TygqjsForm::openForAdd()
{
    m_name->clear();
    m_reason->clear();
    m_note->clear();
    m_from->setDateValue(QDate::currentDate());
    m_until->setEmpty();
    m_employeeNumber.clear();
    m_recordNumber = 0;
    m_adding = true;
    present();
}

void TygqjsForm::openForModify(const Query& list)
{
    if (!list.isOpen() || list.isEmpty() || list.eof())
        return;
    m_reason->setText(list.text(QStringLiteral("请假事由")));
    m_name->setText(list.text(QStringLiteral("员工姓名")));
    m_note->setPlainText(list.text(QStringLiteral("说明")));
    m_from->setDateValue(values::toDate(list.field(QStringLiteral("请假日期"))));
    const QDate until = values::toDate(list.field(QStringLiteral("销假日期")));
    if (until.isValid())
        m_until->setDateValue(until);
    else
        m_until->setEmpty();
    m_employeeNumber = list.text(QStringLiteral("员工编号"));
    m_recordNumber = list.field(QStringLiteral("编号")).toInt();
    m_adding = false;
    present();
}

void TygqjsForm::pickEmployee()
{
    m_app.pickers().pickEmployee(EmployeePickMode::Leave, *this);
}

void TygqjsForm::employeePicked(const QString& name, const QString& number)
{
    m_name->setText(name);
    m_employeeNumber = number;
}

void TygqjsForm::save()
{
    leave::LeaveEntry e;
    e.recordNumber = m_recordNumber;
    e.employeeNumber = m_employeeNumber;
    e.employeeName = m_name->text();
    e.from = m_from->dateValue();
    e.until = m_until->dateValue();
    e.reason = m_reason->text();
    e.note = m_note->toPlainText();
    if (m_app.messages().refused(
            leave::checkEntry(e), e.employeeName.trimmed().isEmpty() ? m_name : m_reason, this))
        return;
    if (m_app.messages().written(
            [&] {
                if (m_adding)
                    leave::addLeave(m_app.dm(), e, m_app.session().currentOperator, QDate::currentDate());
                else
                    leave::updateLeave(m_app.dm(), e);
            },
            this))
        accept();
}
