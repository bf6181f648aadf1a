/*
 * Lists rewards and penalties of a period on top of PeriodListWindow, which gets the query, the
 * description and the Reward subject through build. The query button opens the period and then
 * filters by the frame's conditions, while a choice of type or status filters the rows already
 * loaded. Adding and modifying go to the editor window; deletion goes through the frame, with
 * rewards::deleteReward as its action.
 */
#include "TygjcForm.h"
#include "TygjcreportForm.h"
#include "TygjcsForm.h"
#include "app/app.h"
#include "db/db_error.h"
#include "rewards.h"
#include "ui/fields.h"
#include "ui/list_frame.h"
#include "ui/messages.h"
#include "ui/modal.h"

namespace {
const QString kAllTypes = QStringLiteral("所有类型");
const QString kAllStates = QStringLiteral("所有状态");
}

TygjcForm::TygjcForm(App& app, TygjcsForm& editor)
    : PeriodListWindow(app.modal(), QStringLiteral("TygjcForm"), QStringLiteral("员工奖惩"))
    , m_app(app)
    , m_editor(editor)
{
    ListDescription d;
    d.conditions = {
        ListCondition::ownPeriod(QStringLiteral("奖惩日期：")),
        ListCondition::contains(
            QStringLiteral("name"), QStringLiteral("员工姓名："), { QStringLiteral("员工姓名") }, { 0, 5 })
            .width(90),
        ListCondition::choice(QStringLiteral("type"), QStringLiteral("奖惩类型："),
            QStringLiteral("奖惩类型"), { kAllTypes }, { 0, 7 })
            .atLeast(90),
        ListCondition::choice(QStringLiteral("status"), QStringLiteral("状态："), QStringLiteral("状态"),
            { kAllStates, rewards::kNew, rewards::kSettled }, { 0, 9 }),
    };
    d.search = ListButton { QStringLiteral("query"), QStringLiteral("查询"), { 0, 10 }, [this] { query(); } };
    d.columnStretches = { { 11, 1 } };
    d.tools = ListTool::records(
        QStringLiteral("奖惩"), [this] { add(); }, [this] { modify(); }, [this] { remove(); });
    d.columns = { { QStringLiteral("日期"), 80 }, { QStringLiteral("员工编号"), 80 },
        { QStringLiteral("员工姓名"), 80 }, { QStringLiteral("状态"), 70 },
        { QStringLiteral("奖惩类型"), 80 }, { QStringLiteral("奖惩原因"), 120 },
        { QStringLiteral("金额"), 80, GridColumn::Money }, { QStringLiteral("说明"), 180 },
        { QStringLiteral("操作员"), 80 }, { QStringLiteral("操作日期"), 80 } };
    d.exportName = QStringLiteral("员工奖惩");
    // Called when a report is wanted, so the period and the time are those of that moment, not of
    // construction.
    d.report = [this] {
        return TygjcreportForm::layout(
            frame()->openedFrom(), frame()->openedTo(), QDateTime::currentDateTime());
    };
    d.activate = [this] { modify(); };
    build(app.dm().ADOQ_ygjc, app.messages(), std::move(d), QSize(1050, 560), app.changes(),
        { Subject::Reward });
    // Qt emits activated for a user's choice, not when code fills or resets the list, so
    // beforeOpening does not set off applyChoices.
    for (const char* name : { "type", "status" })
        connect(frame()->field<LookupCombo>(QString::fromLatin1(name)), &QComboBox::activated, this,
            [this](int) { applyChoices(); });
}

bool TygjcForm::beforeOpening()
{
    // The outcome is passed on, so the base class learns whether the types could be read.
    return m_app.messages().ran(
        [this] {
            frame()
                ->field<LookupCombo>(QStringLiteral("type"))
                ->fillFrom(
                    m_app.dm(), QStringLiteral("select [内容] from [奖惩类型] order by [编号]"), kAllTypes);
        },
        this);
}

void TygjcForm::query()
{
    // When the period cannot be opened, the filter is left untouched.
    if (!frame()->openPeriod())
        return;
    m_app.dm().ADOQ_ygjc.setFilter(frame()->filter());
    grid()->applyLayout();
}

// Starts from an empty filter, so a typed name plays no part until the query button is pressed.
void TygjcForm::applyChoices()
{
    Query& q = m_app.dm().ADOQ_ygjc;
    // Before a period is open there are no rows to filter.
    if (!q.isOpen())
        return;
    Filter f;
    auto* type = frame()->field<LookupCombo>(QStringLiteral("type"));
    auto* status = frame()->field<LookupCombo>(QStringLiteral("status"));
    // Index 0 is the entry for all: type at 2 with status at 0 filters by type alone.
    if (type->currentIndex() > 0)
        f.equals(QStringLiteral("奖惩类型"), type->currentText());
    if (status->currentIndex() > 0)
        f.equals(QStringLiteral("状态"), status->currentText());
    q.setFilter(f);
    grid()->applyLayout();
}

void TygjcForm::add()
{
    m_editor.openForAdd(QString(), QString(), QString());
}

void TygjcForm::modify()
{
    m_editor.openForModify(m_app.dm().ADOQ_ygjc);
}

void TygjcForm::remove()
{
    // The callback reads the 编号 from the query that removeCurrent hands it; the question is left
    // to the frame.
    frame()->removeCurrent(QStringLiteral("确定删除该奖惩记录吗？"), [this](const Query& q) {
        rewards::deleteReward(m_app.dm(), q.field(QStringLiteral("编号")).toInt());
    });
}
