// The customer desk's summary: the chosen customer, its captions and values, and the caregiver it remembers.
#include "CustomerDesk.h"
#include "app/app.h"
#include "customers/status.h"
#include "db/change_hub.h"
#include "db/db_error.h"
#include "desk_match.h"
#include "main_commands.h"
#include "ui/change_watch.h"
#include "ui/field_labels.h"
#include "ui/grid.h"
#include "ui/messages.h"
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The summary: rows of caption and value, four pairs to a row; 0 marks a value spanning the rest.
struct SummaryCell {
    // Besides being the label's text, the caption is the key of m_summary, so showSummary and the
    // other readers must spell it exactly alike, full-width colon included.
    const char* caption;
    // Becomes part of the value label's object name: "contract" gives "sum_contract".
    const char* key;
    int span; // columns of values taken (1 to 4)
};
// The spans of each row add up to 4, as in 1 + 3 for the row of caregiver and place; a row with a
// larger sum would run past the four stretched value columns.
const QList<QList<SummaryCell>>& summaryRows()
{
    static const QList<QList<SummaryCell>> r {
        { { "合同号：", "contract", 1 }, { "客户姓名：", "name", 1 }, { "性别/年龄：", "sexAge", 1 },
            { "客户状态：", "status", 1 } },
        { { "联系电话：", "phone", 1 }, { "特殊要求：", "specialNeeds", 1 }, { "上工日期：", "start", 1 },
            { "下工日期：", "end", 1 } },
        { { "主要病情：", "illness", 4 } },
        { { "护理员：", "caregiver", 1 }, { "护理地点：", "place", 3 } },
        { { "日护理费：", "careFee", 1 }, { "日管理费：", "managementFee", 1 },
            { "缴费天数：", "paidDays", 1 }, { "缴费总额：", "paidTotal", 1 } },
        { { "其它说明：", "remarks", 3 }, { "续费提醒：", "reminder", 1 } },
    };
    return r;
}

} // namespace

// Creates the labels and enters each value label in m_summary under its caption. chosenName,
// showSummary and caregiverStarted use the labels found there without a null check, so this must
// have run before them.
QWidget* CustomerDesk::buildSummary()
{
    auto* box = new QFrame(this);
    box->setObjectName(QStringLiteral("summary"));
    box->setFrameShape(QFrame::StyledPanel);
    box->setStyleSheet(QStringLiteral(
        "#summary { background: #fffaf3; border: 1px solid #e3b98f; border-radius: 4px; }"
        "#summary QLabel[role=\"caption\"] { color: #7a3b12; }"
        "#summary QLabel[role=\"value\"] { color: #202020; border-bottom: 1px solid #e9cfb3; }"));
    auto* g = new QGridLayout(box);
    g->setContentsMargins(10, 6, 10, 6);
    g->setHorizontalSpacing(6);
    g->setVerticalSpacing(4);
    int r = 0;
    for (const auto& row : summaryRows()) {
        int column = 0;
        for (const auto& cell : row) {
            auto* cap = new QLabel(QString::fromUtf8(cell.caption), box);
            // The style sheet above picks its colours by this property, which is therefore set
            // while the label is being built, before it is first styled.
            cap->setProperty("role", QStringLiteral("caption"));
            cap->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            auto* val = new QLabel(box);
            val->setProperty("role", QStringLiteral("value"));
            val->setObjectName(QStringLiteral("sum_") + QString::fromUtf8(cell.key));
            val->setTextInteractionFlags(Qt::TextSelectableByMouse);
            val->setMinimumWidth(60);
            g->addWidget(cap, r, column * 2);
            // Each pair takes two grid columns, the caption on the even one and the value on the
            // odd one. The place starts at column 1 with span 3: its caption goes to grid column 2
            // and its value covers the 3 * 2 - 1 = 5 columns from 3 to 7.
            g->addWidget(val, r, column * 2 + 1, 1, cell.span * 2 - 1);
            m_summary.insert(QString::fromUtf8(cell.caption), val);
            column += cell.span;
        }
        ++r;
    }
    // Only the value columns 1, 3, 5 and 7 share the spare width; the captions keep the width they
    // need.
    for (int c = 0; c < 4; ++c)
        g->setColumnStretch(c * 2 + 1, 1);
    QFont bold = m_summary.value(QStringLiteral("客户状态："))->font();
    bold.setBold(true);
    m_summary.value(QStringLiteral("客户状态："))->setFont(bold);
    m_summary.value(QStringLiteral("合同号："))->setFont(bold);
    return box;
}

// The name is read back from the label, so it changes with showSummary and is empty after
// clearCustomer.
QString CustomerDesk::chosenName() const
{
    return m_summary.value(QStringLiteral("客户姓名："))->text();
}

// --- chosen customer ---------------------------------------------------------------------------

bool CustomerDesk::requireCustomer(bool mustBeActive)
{
    // The missing customer is tested first, because the status says something only once a customer
    // is chosen.
    if (!m_chosen.isChosen()) {
        m_app.messages().warning(QStringLiteral("请首先选择客户！"), this);
        return false;
    }
    // Settled is the one status refused here; a customer with any other status passes even when
    // mustBeActive is set.
    if (mustBeActive && m_chosen.status == customerstatus::kSettled) {
        m_app.messages().warning(QStringLiteral("客户已下工，不能再进行此项操作！"), this);
        return false;
    }
    return true;
}

void CustomerDesk::showSummary(const DeskSummary& s)
{
    // The captions repeat those of summaryRows(), one for each of its 17 cells. A new field has to
    // be entered in both places, or its label is never filled.
    const QPair<const char*, QString> values[] = {
        { "合同号：", s.contract },
        { "客户姓名：", s.name },
        { "性别/年龄：", s.sexAge },
        { "客户状态：", s.status },
        { "联系电话：", s.phone },
        { "特殊要求：", s.specialNeeds },
        { "上工日期：", s.start },
        { "下工日期：", s.end },
        { "主要病情：", s.illness },
        { "护理员：", s.caregiver },
        { "护理地点：", s.place },
        { "日护理费：", s.careFee },
        { "日管理费：", s.managementFee },
        { "缴费天数：", s.paidDays },
        { "缴费总额：", s.paidTotal },
        { "其它说明：", s.remarks },
        { "续费提醒：", s.reminder },
    };
    // A caption missing from m_summary would yield a null label here.
    for (const auto& [caption, text] : values)
        m_summary.value(QString::fromUtf8(caption))->setText(text);
    QLabel* status = m_summary.value(QStringLiteral("客户状态："));
    // A label's own style sheet wins over the one inherited from the summary box, so the blue or
    // red replaces the value colour set there.
    status->setStyleSheet(s.statusActive ? QStringLiteral("color: blue;") : QStringLiteral("color: red;"));
}

// Returns the desk to the state without a customer. m_chosen is reset before the tabs are
// reopened, so that reopenDetail binds kEmptyKey instead of the old contract number.
void CustomerDesk::clearCustomer()
{
    m_chosen = ChosenCustomer();
    m_startedCaregiver.reset();
    for (QLabel* l : std::as_const(m_summary))
        l->clear();
    m_notes->clear();
    guarded([this] { reopenDetails(); });
}

// Reads the chosen customer's row again through a query of its own, which leaves the list's filter
// and rows alone. Text being typed in the notes is kept, unless the customer has gone and
// clearCustomer empties them.
void CustomerDesk::reloadChosen()
{
    if (!m_chosen.isChosen())
        return;
    guarded([this] {
        Query q(m_app.dm().mainADOC, QStringLiteral("select * from [客户信息] where [合同号]=:hth"));
        q.setParam(QStringLiteral("hth"), m_chosen.contract);
        q.open();
        // The row no longer exists; applyChanges notices this afterwards by asking isChosen()
        // again.
        if (q.isEmpty()) {
            clearCustomer();
            return;
        }
        const CustomerField field = [&q](const QString& name) { return q.field(name); };
        DeskSummary s = deskSummary(field);
        m_chosen = chosenCustomer(field);
        // A caregiver remembered by caregiverStarted takes precedence over the one in the row just
        // read. Shown name, number and m_chosen are changed together, before showSummary, so that
        // label and data agree.
        if (m_startedCaregiver) {
            s.caregiver = m_startedCaregiver->name;
            m_chosen.caregiverNumber = m_startedCaregiver->number;
            m_chosen.caregiverName = m_startedCaregiver->name;
        }
        showSummary(s);
    });
}

// Looks up who is at work for the customer now and hands a change to caregiverStarted. The caller
// has to make sure that a customer is chosen, as applyChanges does.
void CustomerDesk::followCaregiverAtWork()
{
    Query q(m_app.dm().mainADOC,
        QStringLiteral("select [护工上工明细].[护工编号],[员工信息].[姓名] from [护工上工明细],[员工信息] "
                       "where [护工上工明细].[护工编号]=[员工信息].[编号] and [护工上工明细].[合同号]=:hth "
                       "and [护工上工明细].[状态]='上工' order by [护工上工明细].[编号] desc limit 1"));
    q.setParam(QStringLiteral("hth"), m_chosen.contract);
    q.open();
    // With nobody at work, the caregiver shown so far stays.
    if (q.isEmpty())
        return;
    const QString number = q.value(0, 0).toString();
    // An unchanged number is passed over, so nothing is remembered when the desk already has the
    // right caregiver.
    if (number != m_chosen.caregiverNumber)
        caregiverStarted(number, q.value(0, 1).toString());
}

// Sets the caregiver in three places that must agree: the remembered one, which survives
// reloadChosen, the chosen customer and the label. Nothing is written to the database here.
void CustomerDesk::caregiverStarted(const QString& number, const QString& name)
{
    if (!m_chosen.isChosen())
        return;
    m_startedCaregiver = Caregiver { number, name };
    m_chosen.caregiverNumber = number;
    m_chosen.caregiverName = name;
    m_summary.value(QStringLiteral("护理员："))->setText(name);
}
