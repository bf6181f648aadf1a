/*
 * Lets the operator replace the wage total of one placement in a modal dialog. The current row of
 * the list is copied into the fields, and the placement and contract numbers are kept aside. On
 * confirmation the amount passes a range check and a question before it is written under those two
 * numbers. Confirming closes the dialog only once the write has gone through. One instance can be
 * opened again and again, so each opening refills the fields and both numbers.
 */
#include "TszgzzeForm.h"
#include "app/app.h"
#include "db/db_error.h"
#include "db/values.h"
#include "ui/editor_frame.h"
#include "ui/fields.h"
#include "ui/messages.h"
#include "ui/modal.h"
#include "wage_payment.h"
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QString longDateTime(const QVariant& v)
{
    // A value that does not convert to a valid moment gives empty text, so a placement without an
    // end shows a blank field.
    const QDateTime t = values::toDateTime(v);
    return t.isValid() ? t.toString(QStringLiteral("yyyy年MM月dd日HH时mm分")) : QString();
}
}

TszgzzeForm::TszgzzeForm(App& app)
    : m_app(app)
    , m_dailyFee(new MoneyField(this))
    , m_start(new QLineEdit(this))
    , m_end(new QLineEdit(this))
    , m_usedTime(new QLineEdit(this))
    , m_standard(new MoneyField(this))
    , m_total(new MoneyField(this))
{
    setObjectName(QStringLiteral("TszgzzeForm"));
    setWindowTitle(QStringLiteral("设置工资总额"));
    m_dailyFee->setObjectName(QStringLiteral("dailyFee"));
    m_start->setObjectName(QStringLiteral("start"));
    m_end->setObjectName(QStringLiteral("end"));
    m_usedTime->setObjectName(QStringLiteral("usedTime"));
    m_standard->setObjectName(QStringLiteral("standard"));
    m_total->setObjectName(QStringLiteral("total"));
    // Together with the line edits below, this leaves the total as the only field open to editing.
    for (MoneyField* m : { m_dailyFee, m_standard }) {
        m->setReadOnly(true);
        m->setButtonSymbols(QAbstractSpinBox::NoButtons);
    }
    for (QLineEdit* e : { m_start, m_end, m_usedTime })
        e->setReadOnly(true);
    QFont bold = m_total->font();
    bold.setBold(true);
    m_total->setFont(bold);

    auto* grid = new QGridLayout;
    int r = 0;
    for (const auto& [caption, w] : std::initializer_list<std::pair<const char*, QWidget*>> {
             { "日护理费：", m_dailyFee }, { "上工日期：", m_start }, { "下工日期：", m_end },
             { "共用时：", m_usedTime }, { "标准工资：", m_standard }, { "实发工资：", m_total } }) {
        auto* l = new QLabel(QString::fromUtf8(caption), this);
        l->setBuddy(w);
        grid->addWidget(l, r, 0, Qt::AlignRight);
        grid->addWidget(w, r++, 1);
    }
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(grid);
    lay->addLayout(EditorFrame::buttonRow(*this, [this] { save(); }));
    setFixedSize(360, 280);
    installEnterMovesFocus(this);
}

void TszgzzeForm::openFor(const Query& list)
{
    const QDateTime start = values::toDateTime(list.field(QStringLiteral("上工日期")));
    const QDateTime end = values::toDateTime(list.field(QStringLiteral("下工日期")));
    m_dailyFee->setMoney(values::moneyOf(list.field(QStringLiteral("日护理费"))));
    m_start->setText(longDateTime(list.field(QStringLiteral("上工日期"))));
    m_end->setText(longDateTime(list.field(QStringLiteral("下工日期"))));
    m_usedTime->setText(wagepayment::usedTimeText(start, end));
    // Both amounts start from the stored total. The read-only one keeps showing it during editing:
    // with 1200 stored and 1000 typed, both figures stay in view.
    m_standard->setMoney(values::moneyOf(list.field(QStringLiteral("护工工资总额"))));
    m_total->setMoney(values::moneyOf(list.field(QStringLiteral("护工工资总额"))));
    // save() writes with these copies and does not go back to the list, so they must come from the
    // same row as the fields.
    m_placement = list.field(QStringLiteral("编号")).toInt();
    m_contract = list.text(QStringLiteral("合同号"));
    m_total->setFocus();
    m_app.modal().run(*this);
}

void TszgzzeForm::save()
{
    // The range comes before the question, so nobody is asked to confirm an amount that is then
    // turned down.
    if (m_app.messages().refused(wagepayment::wageTotalRange().check(m_total->money()), m_total, this))
        return;
    if (!m_app.messages().question(QStringLiteral("确定该单护工的工资总额吗？"), {}, this))
        return;
    // Either failure returns without accept(), which leaves the dialog open with the typed amount
    // still in it.
    try {
        wagepayment::setWageTotal(m_app.dm(), m_placement, m_contract, m_total->money());
    } catch (const OperationRefused& e) {
        m_app.messages().warning(e.text(), this);
        return;
    } catch (const DbError& e) {
        m_app.messages().error(e.engineText(), this);
        return;
    }
    accept();
}
