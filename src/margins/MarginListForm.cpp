/*
 * Shows the margin list of a period. The constructor describes the conditions, columns, totals and
 * report, and hands them to build() together with m_rows, the query the window works on. The two
 * dates go into the statement as parameters, while caregiver and category only narrow the rows it
 * returns. Opening refills the categories, and both opening and querying set :asof to today, up to
 * which services still at work are counted.
 */
#include "MarginListForm.h"
#include "MarginReport.h"
#include "app/app.h"
#include "margin_list.h"
#include "ui/fields.h"
#include "ui/grid.h"
#include "ui/list_frame.h"
#include <QComboBox>
#include <QLineEdit>

namespace {
// Given to the category condition and put back on top by beforeOpening(), so both places must use
// the same text.
const QString kAllCategories = QStringLiteral("所有类别");
}

MarginListForm::MarginListForm(App& app)
    : PeriodListWindow(app.modal(), QStringLiteral("MarginListForm"), QStringLiteral("毛利统计"))
    , m_app(app)
    , m_rows(app.dm().mainADOC, margins::listStatement(), this)
{
    ListDescription d;
    // The period gives the statement's parameters; caregiver and category filter the rows read.
    d.conditions = {
        ListCondition::period(
            QStringLiteral("from"), QStringLiteral("to"), QStringLiteral("统计日期："), {}, { 0, 1 }),
        ListCondition::contains(
            QStringLiteral("caregiver"), QStringLiteral("护理员："), { QStringLiteral("护理员") }, { 0, 3 })
            .width(100),
        ListCondition::choice(QStringLiteral("category"), QStringLiteral("用工类别："),
            QStringLiteral("用工类别"), { kAllCategories }, { 0, 5 })
            .atLeast(110),
    };
    // The fields and the button take columns 0 to 6 of the row; the stretch lies in column 7, past
    // them.
    d.columnStretches = { { 7, 1 } };
    d.search = ListButton { QStringLiteral("query"), QStringLiteral("查询"), { 0, 6 }, [this] { query(); } };
    d.tools = { ListTool::print(), ListTool::exportList(), ListTool::close() };
    using F = GridColumn;
    d.columns = { { QStringLiteral("合同号"), 70 }, { QStringLiteral("客户姓名"), 80 },
        { QStringLiteral("用工类别"), 80 }, { QStringLiteral("护理员"), 130 }, { QStringLiteral("天数"), 50 },
        { QStringLiteral("日护理费"), 70, F::Money }, { QStringLiteral("护理费"), 80, F::Money },
        { QStringLiteral("管理费"), 70, F::Money }, { QStringLiteral("特殊服务"), 70, F::Money },
        { QStringLiteral("费用合计"), 90, F::Money }, { QStringLiteral("护工工资"), 90, F::Money },
        { QStringLiteral("毛利"), 90, F::Money }, { QStringLiteral("毛利率"), 70, F::Money } };
    d.exportName = QStringLiteral("毛利统计");
    // Runs when a report is asked for, so the dates and the print time are those of that moment.
    d.report = [this] {
        return MarginReport::layout(
            fromField()->dateValue(), toField()->dateValue(), QDateTime::currentDateTime());
    };
    d.totals = true;
    // The rate has no total because percentages do not add up: margins of 10 on 100 and 90 on 300
    // make 25 %, not 10 + 30.
    d.totalSums = QList<TotalsLine::Sum> { { QStringLiteral("天数"), ReportFormat::Integer },
        { QStringLiteral("费用合计") }, { QStringLiteral("护工工资") }, { QStringLiteral("毛利") } };
    build(m_rows, app.messages(), std::move(d), QSize(1180, 600), app.changes(),
        { Subject::Customer, Subject::Placement, Subject::SpecialService, Subject::Wage });
    installEnterMovesFocus(this);
    // The field comes from the description given to build(), so this has to follow it.
    app.inputMethods().registerFields({ caregiverField() });
}

DateField* MarginListForm::fromField() const
{
    return frame()->field<DateField>(QStringLiteral("from"));
}
DateField* MarginListForm::toField() const
{
    return frame()->field<DateField>(QStringLiteral("to"));
}
QLineEdit* MarginListForm::caregiverField() const
{
    return frame()->field<QLineEdit>(QStringLiteral("caregiver"));
}
QComboBox* MarginListForm::categoryList() const
{
    return frame()->field<QComboBox>(QStringLiteral("category"));
}

bool MarginListForm::beforeOpening()
{
    // The care categories as they stand now; days at work count up to today.
    QComboBox* list = categoryList();
    // Drops the earlier choice with the old entries.
    list->clear();
    list->addItem(kAllCategories);
    list->addItems(margins::careCategories(m_app.dm().mainADOC));
    m_rows.setParam(QStringLiteral("asof"), QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    return true;
}

void MarginListForm::query()
{
    // Set again because the window may have stayed open past midnight; it must precede the base
    // query, which reads the rows.
    m_rows.setParam(QStringLiteral("asof"), QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    PeriodListWindow::query();
}
