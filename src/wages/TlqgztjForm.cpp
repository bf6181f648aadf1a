/*
 * Describes a statistics list of wage collections and leaves its running to PeriodListWindow: the
 * constructor hands conditions, columns, tools and report to build(), and beforeOpening() fills
 * the payer choice from the database. The report lambda takes the period from the frame when it is
 * called, so the printed heading follows the opened list.
 */
#include "TlqgztjForm.h"
#include "TlqgztjreportForm.h"
#include "app/app.h"
#include "db/db_error.h"
#include "ui/fields.h"
#include "ui/list_frame.h"
#include "ui/messages.h"
#include "ui/modal.h"

namespace {
// Used both where the choice is described and where fillFrom() fills it; the two must be the same
// text.
const QString kEveryone = QStringLiteral("所有人员");
}

TlqgztjForm::TlqgztjForm(App& app)
    : PeriodListWindow(app.modal(), QStringLiteral("TlqgztjForm"), QStringLiteral("领取工资统计"))
    , m_app(app)
{
    ListDescription d;
    d.conditions = {
        ListCondition::ownPeriod(QStringLiteral("发放日期：")),
        ListCondition::contains(
            QStringLiteral("name"), QStringLiteral("护工姓名："), { QStringLiteral("护工姓名") }, { 0, 5 })
            .width(90),
        ListCondition::choice(QStringLiteral("payer"), QStringLiteral("发放人："), QStringLiteral("发放人"),
            { kEveryone }, { 0, 7 })
            .atLeast(90),
    };
    d.search = ListButton { QStringLiteral("query"), QStringLiteral("查询"), { 0, 8 }, [this] { query(); } };
    d.columnStretches = { { 9, 1 } };
    d.tools = { ListTool::print(), ListTool::exportList(), ListTool::close() };
    for (const char* c : { "发放日期", "合同号", "护工姓名", "上工日期", "下工日期", "上工天数", "实际天数" })
        d.columns.append({ QString::fromUtf8(c), 70 });
    for (const char* c : { "应发工资", "借支", "加时费", "实发工资", "现金", "微信", "支付宝", "银行卡" })
        d.columns.append({ QString::fromUtf8(c), 70, GridColumn::Money });
    d.columns.append({ QStringLiteral("发放人"), 70 });
    d.columns.append({ QStringLiteral("备注"), 150 });
    d.exportName = QStringLiteral("领取工资统计");
    d.report = [this] {
        return TlqgztjreportForm::layout(
            frame()->openedFrom(), frame()->openedTo(), QDateTime::currentDateTime());
    };
    // The description is moved away here, so it must be complete before this call.
    build(app.dm().ADOQ_lqgztj, app.messages(), std::move(d), QSize(1200, 560), app.changes(),
        { Subject::Wage });
}

bool TlqgztjForm::beforeOpening()
{
    // A failed read is handled by ran(), whose result is passed on to the base window.
    return m_app.messages().ran(
        [this] {
            frame()
                ->field<LookupCombo>(QStringLiteral("payer"))
                ->fillFrom(m_app.dm(), QStringLiteral("select [操作人员] from [操作人员] order by [编号]"),
                    kEveryone);
        },
        this);
}
