// The customer desk's tabs: their grids and buttons, their queries on the chosen customer, and the notes.
#include "CustomerDesk.h"
#include "app/app.h"
#include "customers/registration.h"
#include "customers/status.h"
#include "db/change_hub.h"
#include "db/db_error.h"
#include "desk_match.h"
#include "main_commands.h"
#include "print/grid_report.h"
#include "ui/change_watch.h"
#include "ui/field_labels.h"
#include "ui/grid.h"
#include "ui/messages.h"
#include "ui/totals_line.h"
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

// Bound as the contract number by reopenDetail while no customer is chosen.
const QString kEmptyKey = TvelmoraDMForm::emptyKey();

GridColumn col(const char* field, int width, GridColumn::Format f = GridColumn::Auto)
{
    return { QString::fromUtf8(field), width, f };
}
constexpr auto M = GridColumn::Money;

// The tab number is the index. There are six lists, for the tabs with a grid; the notes tab has
// none and must not be asked for here.
const QList<GridColumn>& detailColumns(int tab)
{
    static const QList<QList<GridColumn>> c {
        { col("状态", 50), col("护理员", 70), col("护工电话", 80), col("客户姓名", 70), col("缴费天数", 70),
            col("缴费总额", 70, M), col("护理地点", 90), col("科室", 63), col("上工日期", 98),
            col("下工日期", 98) },
        { col("客户", 70), col("上次缴费日期", 90), col("缴费天数", 70), col("应收金额", 70, M),
            col("实收金额", 70, M), col("收款方式", 70), col("收款人", 70), col("下次缴费日期", 90),
            col("说明", 160) },
        { col("日期", 70), col("员工姓名", 70), col("状态", 60), col("奖惩类型", 70), col("奖惩原因", 100),
            col("金额", 70, M), col("说明", 180), col("操作员", 70), col("操作日期", 70) },
        { col("护工编号", 80), col("服务日期", 80), col("状态", 80), col("服务项目", 90), col("金额", 80, M),
            col("说明", 191), col("操作员", 80), col("操作日期", 80) },
        { col("日期", 90), col("客户", 90), col("健康情况", 180), col("护理及用药情况", 405) },
        { col("姓名", 80), col("关系", 80), col("联系电话", 100), col("工作单位", 123), col("住址", 190),
            col("备注", 190) },
    };
    return c[tab];
}

// In the order of the tab numbers. The same texts serve as tab titles, as the heading of a printed
// tab and as the start of an export's name, so a change here shows in all three.
const char* const kTabCaptions[]
    = { "上工情况", "缴费情况", "奖惩登记", "特殊服务", "护理记录", "亲属信息", "备注信息" };

} // namespace

// Brings the desk up to date after changes made elsewhere, rereading just the parts they touch for
// the chosen customer. The customer itself comes first, then the caregiver, then the tabs, because
// the later steps need a customer that still exists.
void CustomerDesk::applyChanges(const ChangeList& changes)
{
    if (!m_chosen.isChosen() || replacesDatabase(changes))
        return;
    // A copy, because reloadChosen replaces m_chosen while the number is still needed below.
    const QString contract = m_chosen.contract;
    if (touches(changes, Subject::Customer, contract)) {
        reloadChosen();
        if (!m_chosen.isChosen())
            return; // removed: the desk has forgotten it and emptied its tabs
    }
    // The placements grid shows the customer's paid days and place beside each placement.
    static const struct {
        // Says which tab shows the rows of which subject; a subject may share its tab with another
        // one, as the first two entries do.
        Subject subject;
        Tab tab;
    } tabs[] = { { Subject::Customer, Placements }, { Subject::Placement, Placements },
        { Subject::Ledger, Payments }, { Subject::Reward, Rewards }, { Subject::SpecialService, Services },
        { Subject::CareRecord, Care }, { Subject::Relative, Relatives } };
    // Follows the reload above, so the caregiver found is compared with the customer's current
    // data.
    if (touches(changes, Subject::Placement, contract))
        followCaregiverAtWork();
    // Keeps a tab from being read twice: if customer and placement both changed, the first entry
    // reopens the placements and the second is skipped.
    QList<Tab> reopened;
    for (const auto& [subject, tab] : tabs)
        if (!reopened.contains(tab) && touches(changes, subject, contract)) {
            reopenDetail(tab);
            reopened.append(tab);
        }
}

// Builds the pages in the order of their numbers. The grids are appended to m_grids on the way, so
// a tab's number is also its grid's index; that holds because the notes, the tab without a grid,
// come last.
QWidget* CustomerDesk::buildTabs()
{
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("deskTabs"));
    m_tabs->setDocumentMode(true);
    // Tabs look like a row of flat buttons.
    m_tabs->setStyleSheet(QStringLiteral(
        "QTabBar::tab { background: #fff1e0; color: #6b3410; border: 1px solid #e0a878; border-radius: 3px;"
        " padding: 4px 14px; margin: 2px 3px 4px 0; }"
        "QTabBar::tab:hover { background: #ffe0bd; }"
        "QTabBar::tab:selected { background: #e5782c; color: white; border-color: #c05a18; }"
        "QTabWidget::pane { border: 0; }"));
    for (int t = 0; t < 7; ++t) {
        auto* page = new QWidget(m_tabs);
        page->setObjectName(QStringLiteral("tab%1").arg(t));
        auto* v = new QVBoxLayout(page);
        v->setContentsMargins(0, 2, 0, 0);
        v->setSpacing(4);
        auto* buttons = new QHBoxLayout;
        buttons->setSpacing(6);
        // Each command names its tab; the buttons stand in the order in which deskCommands() lists
        // them.
        for (const auto& c : deskCommands()) {
            if (c.tab != t)
                continue;
            auto* b = commandButton(QStringLiteral("desk_") + c.id, c.caption, page);
            // The click handler outlives the loop, so it captures its own copy of the id.
            const QString id = c.id;
            connect(b, &QPushButton::clicked, this, [this, id] { runCommand(id); });
            buttons->addWidget(b);
        }
        if (t == Notes) {
            m_notes = new QPlainTextEdit(page);
            m_notes->setObjectName(QStringLiteral("notes"));
            m_notes->setAccessibleName(QString::fromUtf8(kTabCaptions[t]));
            auto* save = commandButton(QStringLiteral("saveNotes"), QStringLiteral("保存"), page);
            connect(save, &QPushButton::clicked, this, &CustomerDesk::saveNotes);
            buttons->addWidget(save);
            buttons->addStretch();
            v->addLayout(buttons);
            v->addWidget(m_notes, 1);
        } else {
            auto* grid = new DataGrid(page);
            grid->setObjectName(QStringLiteral("deskGrid%1").arg(t));
            // The grid, the totals line and reopenDetail share this one query, so reopening it
            // serves them together.
            grid->setQuery(&detailQuery(Tab(t)));
            grid->setColumns(detailColumns(t));
            m_grids.append(grid);
            buttons->addStretch();
            auto* print = commandButton(QStringLiteral("deskPrint%1").arg(t), QStringLiteral("打印"), page);
            auto* save = commandButton(QStringLiteral("deskExport%1").arg(t), QStringLiteral("导出"), page);
            connect(print, &QPushButton::clicked, this, [this, t] { printDetail(Tab(t)); });
            connect(save, &QPushButton::clicked, this, [this, t] { exportDetail(Tab(t)); });
            buttons->addWidget(print);
            buttons->addWidget(save);
            v->addLayout(buttons);
            v->addWidget(grid, 1);
            // The customer's histories count their rows and add up the amounts the printed tab adds.
            if (t != Relatives) {
                auto* totals = new TotalsLine(page);
                totals->setObjectName(QStringLiteral("deskTotals%1").arg(t));
                QList<TotalsLine::Sum> sums;
                // The sums follow from the column formats: the payments tab adds 应收金额 and 实收金额,
                // while the care tab has no money column and passes an empty list. A new money
                // column is summed without a change here.
                for (const GridColumn& c : detailColumns(t))
                    if (c.format == GridColumn::Money)
                        sums.append({ c.field, ReportFormat::Money });
                totals->setSums(sums);
                totals->setQuery(&detailQuery(Tab(t)));
                v->addWidget(totals);
            }
            // A double-click on the three editable tabs is their "修改".
            const QString edit = t == Rewards ? QStringLiteral("editReward")
                : t == Services               ? QStringLiteral("editService")
                : t == Care                   ? QStringLiteral("editCare")
                                              : QString();
            // On the other tabs the id is empty and nothing is connected. The row number is not
            // needed, as the command is started by its id alone.
            if (!edit.isEmpty())
                connect(grid, &DataGrid::rowActivated, this, [this, edit](int) { runCommand(edit); });
        }
        m_tabs->addTab(page, QString::fromUtf8(kTabCaptions[t]));
    }
    return m_tabs;
}

// Maps a tab to its query in the data module. The notes have no query and would get that of the
// placements, so callers have to leave them out first, as buildTabs and reopenDetail do.
Query& CustomerDesk::detailQuery(Tab tab) const
{
    TvelmoraDMForm& dm = m_app.dm();
    switch (tab) {
    case Payments:
        return dm.ADOQ_mainkhjf;
    case Rewards:
        return dm.ADOQ_mainjcdj;
    case Services:
        return dm.ADOQ_maintsfw;
    case Care:
        return dm.ADOQ_mainkhhl;
    case Relatives:
        return dm.ADOQ_mainkhqs;
    case Placements:
    case Notes:
        break;
    }
    return dm.ADOQ_mainsgcx;
}

// Prints the rows as the grid holds them, under the tab's caption, the customer and the time of
// printing. Returns null for a tab without a grid; with no customer chosen, the customer's part of
// the heading is empty.
TQorinPreview* CustomerDesk::printDetail(Tab tab)
{
    DataGrid* grid = detailGrid(tab);
    if (!grid)
        return nullptr;
    // The tab's rows under the customer they belong to.
    const QString customer = m_chosen.isChosen()
        ? QStringLiteral("合同号：") + m_chosen.contract + QStringLiteral("  客户姓名：") + chosenName()
        : QString();
    return gridreport::print(*grid, m_app.messages(), QString::fromUtf8(kTabCaptions[tab]),
        { { customer, {}, reporttext::printTime(QDateTime::currentDateTime()) } }, this);
}

// Hands the grid's rows and the given path to the export. The proposed name joins the caption and
// the customer, as in "缴费情况_" followed by the name; without a customer it is the caption alone.
// False is also the answer for a tab without a grid.
bool CustomerDesk::exportDetail(Tab tab, const QString& path)
{
    DataGrid* grid = detailGrid(tab);
    if (!grid)
        return false;
    const QString name = QString::fromUtf8(kTabCaptions[tab])
        + (m_chosen.isChosen() ? QStringLiteral("_") + chosenName() : QString());
    return gridreport::exportRows(*grid, m_app.messages(), name, path, this);
}

DataGrid* CustomerDesk::detailGrid(Tab tab) const
{
    // The notes tab lies past the last grid and gives null, as does a negative number; printDetail
    // and exportDetail rely on that.
    return tab >= 0 && tab < m_grids.size() ? m_grids[tab] : nullptr;
}

// Runs a tab's query again for the present customer. It is closed first so that opening it reads
// with the newly bound contract number.
void CustomerDesk::reopenDetail(Tab tab)
{
    if (tab == Notes)
        return;
    Query& q = detailQuery(tab);
    q.close();
    // Without a customer the query is opened all the same, with kEmptyKey in place of the contract
    // number.
    q.setParam(QStringLiteral("hth"), m_chosen.isChosen() ? m_chosen.contract : kEmptyKey);
    q.open();
}

// The loop counts on the placements being the first tab and the notes following the last tab with
// a grid.
void CustomerDesk::reopenDetails()
{
    for (int t = Placements; t < Notes; ++t)
        reopenDetail(Tab(t));
}

void CustomerDesk::saveNotes()
{
    // The notes refuse with an exclamation; the tab buttons with a warning.
    if (!m_chosen.isChosen()) {
        m_app.messages().exclamation(QStringLiteral("请首先选择客户！"), this);
        return;
    }
    // Success is reported only after the save has returned true; an exception on the way skips the
    // message, and the text stays in the editor in either case.
    guarded([this] {
        if (!registration::saveNotes(m_app.dm(), m_chosen.contract, m_notes->toPlainText())) {
            // The customer was removed since it was chosen: nothing was stored.
            m_app.messages().warning(QStringLiteral("该客户已不存在，备注内容未保存！"), this);
            return;
        }
        m_app.messages().exclamation(QStringLiteral("备注内容保存成功！"), this);
    });
}
