/*
 * Builds the entry dialog for one reward or penalty on top of the shared employee editor. The
 * constructor lays out the widgets, binds them to members of RewardEntry and hands the frame
 * callbacks for preparing and saving, so the class needs no save routine of its own. The callbacks
 * hold a reference to the App, which must therefore outlive the dialog.
 */
#include "TygjcsForm.h"
#include "app/app.h"
#include "db/db_error.h"
#include "ui/fields.h"
#include <QLineEdit>
#include <QPlainTextEdit>

TygjcsForm::TygjcsForm(App& app)
    : EmployeeEntryEditor(app.messages(), app.modal(), app.pickers(), EmployeePickMode::RewardPenalty,
        QStringLiteral("请点击后面按钮选择员工"))
    , m_date(new DateField(this))
    , m_type(new LookupCombo(this))
    , m_reason(new QLineEdit(this))
    , m_amount(new MoneyField(this))
    , m_note(new QPlainTextEdit(this))
{
    using E = rewards::RewardEntry;
    setObjectName(QStringLiteral("TygjcsForm"));
    setWindowTitle(QStringLiteral("员工奖惩"));
    m_date->setObjectName(QStringLiteral("date"));
    m_type->setObjectName(QStringLiteral("type"));
    m_reason->setObjectName(QStringLiteral("reason"));
    m_amount->setObjectName(QStringLiteral("amount"));
    m_amount->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The limits are symmetric around zero, so an amount can be entered with a minus sign as well
    // as without one.
    m_amount->setMinimum(-99999999.99);
    m_amount->setMaximum(99999999.99);
    m_note->setObjectName(QStringLiteral("note"));
    const Qt::Alignment top = Qt::AlignRight | Qt::AlignTop;
    frame().layOut({ { employeeRow(), { QStringLiteral("日期："), m_date, nullptr, top },
                         { QStringLiteral("奖惩类型："), m_type, nullptr, top },
                         { QStringLiteral("奖惩原因："), m_reason, nullptr, top },
                         { QStringLiteral("金额："), m_amount, nullptr, top },
                         { QStringLiteral("说明："), m_note, nullptr, top } },
        QSize(420, 360) });
    // The contract number has no widget: it is registered as a kept value and travels with the
    // entry unseen.
    frame()
        .fields()
        .date(m_date, QStringLiteral("日期"), &E::date)
        .choice(m_type, QStringLiteral("奖惩类型"), &E::type)
        .text(m_reason, QStringLiteral("奖惩原因"), &E::reason)
        .money(m_amount, QStringLiteral("金额"), &E::amount)
        .lines(m_note, QStringLiteral("说明"), &E::note)
        .kept(QStringLiteral("合同号"), &E::contractNumber);
    frame().setChecks(rewards::checks());
    frame().setFirstFocus(m_date);
    // The types are read again at each opening, so a type added in the settings shows at once.
    frame().setPrepare([this, &app](bool) {
        // The frame's flag is not used, so the types are read the same way whatever it says; the
        // result of ran goes back to the frame.
        return app.messages().ran(
            [&] {
                m_type->fillFrom(app.dm(), QStringLiteral("select [内容] from [奖惩类型] order by [编号]"));
            },
            this);
    });
    // Only a new entry is given the current operator and today's date; an update passes just the
    // entry.
    frame().setSave([&app](const E& e, bool adding) {
        if (adding)
            rewards::addReward(app.dm(), e, app.session().currentOperator, QDate::currentDate());
        else
            rewards::updateReward(app.dm(), e);
    });
}

void TygjcsForm::openForAdd(
    const QString& employeeName, const QString& employeeNumber, const QString& contractNumber)
{
    // The employee and the contract are set inside the callback, so the frame decides at which
    // point of its opening they are applied.
    frame().openForAdd([&] {
        employeePicked(employeeName, employeeNumber);
        frame().fields().keep(&rewards::RewardEntry::contractNumber, contractNumber);
    });
}
