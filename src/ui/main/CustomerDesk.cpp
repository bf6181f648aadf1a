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

const QString kEmptyKey = TvelmoraDMForm::emptyKey();

GridColumn col(const char* field, int width, GridColumn::Format f = GridColumn::Auto)
{
    return { QString::fromUtf8(field), width, f };
}
constexpr auto M = GridColumn::Money;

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

const QList<GridColumn>& listColumns()
{
    static const QList<GridColumn> c { col("合同号", 60), col("状态", 40), col("姓名", 60), col("性别", 40),
        col("年龄", 40), col("联系电话", 70), col("用工类别", 60), col("上工日期", 68), col("护理员", 60),
        col("护理地点", 80), col("科室", 60), col("房间号", 60), col("日护理费", 60, M),
        col("日管理费", 60, M), col("缴费天数", 60), col("缴费总额", 60, M), col("自理情况", 60),
        col("特殊要求", 70), col("病情", 100), col("异常表现", 100), col("下工日期", 68), col("说明", 150),
        col("办理人", 60) };
    return c;
}

// The summary: rows of caption and value, four pairs to a row; 0 marks a value spanning the rest.
struct SummaryCell {
    const char* caption;
    const char* key;
    int span; // columns of values taken (1 to 4)
};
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

// The floating customer list: light beige inside a 2-pixel orange border. It paints every pixel of
// itself, so the desk beneath is not repainted while the list changes, and its children keep the
// program's style (no style sheet).
class ListPanel : public QFrame {
public:
    explicit ListPanel(QWidget* parent)
        : QFrame(parent)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(0xd0, 0x80, 0x3c));
        p.fillRect(rect().adjusted(2, 2, -2, -2), QColor(0xfd, 0xf3, 0xe6));
    }
};

const char* const kTabCaptions[]
    = { "上工情况", "缴费情况", "奖惩登记", "特殊服务", "护理记录", "亲属信息", "备注信息" };

} // namespace

CustomerDesk::CustomerDesk(App& app, QWidget* parent)
    : QWidget(parent)
    , m_app(app)
{
    setObjectName(QStringLiteral("CustomerDesk"));
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(6, 6, 6, 6);
    lay->setSpacing(6);
    lay->addWidget(buildSearchLine());
    lay->addWidget(buildSummary());
    lay->addWidget(buildTabs(), 1);
    buildListPanel();

    m_app.inputMethods().registerFields({ m_search, m_listSearch, m_notes });
    nameFieldsByLabels(this);

    // The desk starts with no customer chosen and the customer list hidden.
    clearCustomer();
    hidePanel();
    m_tabs->setCurrentIndex(0);
    new ChangeWatch(m_app.changes(), *this, ChangeWatch::WhileHidden::Gather,
        [this](const ChangeList& changes) { guarded([&] { applyChanges(changes); }); });
    // After a write the kept customer list is brought up to date once the program is idle, so the
    // next search finds it current (and a full read, when one is needed, is not made on a keystroke).
    connect(&m_app.changes(), &ChangeHub::changed, this, [this] {
        if (m_refreshQueued)
            return;
        m_refreshQueued = true;
        QTimer::singleShot(0, this, [this] {
            m_refreshQueued = false;
            guarded([this] { customers().refreshKept(); });
        });
    });
}

void CustomerDesk::applyChanges(const ChangeList& changes)
{
    if (!m_chosen.isChosen())
        return;
    const QString contract = m_chosen.contract;
    if (touches(changes, Subject::Customer, contract)) {
        reloadChosen();
        if (!m_chosen.isChosen())
            return; // removed: the desk has forgotten it and emptied its tabs
    }
    // The placements grid shows the customer's paid days and place beside each placement.
    static const struct {
        Subject subject;
        Tab tab;
    } tabs[] = { { Subject::Customer, Placements }, { Subject::Placement, Placements },
        { Subject::Ledger, Payments }, { Subject::Reward, Rewards }, { Subject::SpecialService, Services },
        { Subject::CareRecord, Care }, { Subject::Relative, Relatives } };
    if (touches(changes, Subject::Placement, contract))
        followCaregiverAtWork();
    QList<Tab> reopened;
    for (const auto& [subject, tab] : tabs)
        if (!reopened.contains(tab) && touches(changes, subject, contract)) {
            reopenDetail(tab);
            reopened.append(tab);
        }
}

QWidget* CustomerDesk::buildSearchLine()
{
    m_searchLine = new QFrame(this);
    m_searchLine->setObjectName(QStringLiteral("searchLine"));
    auto* h = new QHBoxLayout(m_searchLine);
    h->setContentsMargins(4, 2, 4, 2);
    auto* label = new QLabel(QStringLiteral("请输入合同号、姓名、电话："), m_searchLine);
    m_search = new QLineEdit(m_searchLine);
    m_search->setObjectName(QStringLiteral("deskSearch"));
    m_search->setFixedWidth(220);
    label->setBuddy(m_search);
    h->addWidget(label);
    h->addWidget(m_search);
    h->addSpacing(8);
    auto* browse = commandButton(QStringLiteral("browseCustomers"), QStringLiteral("浏览客户"), m_searchLine);
    auto* add = commandButton(QStringLiteral("addCustomer"), QStringLiteral("添加客户"), m_searchLine);
    auto* edit = commandButton(QStringLiteral("desk_editCustomer"), QStringLiteral("修改客户"), m_searchLine);
    auto* clear = commandButton(QStringLiteral("clearCustomer"), QStringLiteral("清除信息"), m_searchLine);
    for (QPushButton* b : { browse, add, edit, clear })
        h->addWidget(b);
    h->addStretch();
    connect(browse, &QPushButton::clicked, this, &CustomerDesk::browseCustomers);
    connect(add, &QPushButton::clicked, this, &CustomerDesk::addCustomerRequested);
    connect(edit, &QPushButton::clicked, this, [this] { runCommand(QStringLiteral("editCustomer")); });
    connect(clear, &QPushButton::clicked, this, &CustomerDesk::clearCustomer);
    connect(m_search, &QLineEdit::textChanged, this, &CustomerDesk::searchChanged);
    m_search->installEventFilter(this);
    return m_searchLine;
}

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
            cap->setProperty("role", QStringLiteral("caption"));
            cap->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            auto* val = new QLabel(box);
            val->setProperty("role", QStringLiteral("value"));
            val->setObjectName(QStringLiteral("sum_") + QString::fromUtf8(cell.key));
            val->setTextInteractionFlags(Qt::TextSelectableByMouse);
            val->setMinimumWidth(60);
            g->addWidget(cap, r, column * 2);
            g->addWidget(val, r, column * 2 + 1, 1, cell.span * 2 - 1);
            m_summary.insert(QString::fromUtf8(cell.caption), val);
            column += cell.span;
        }
        ++r;
    }
    for (int c = 0; c < 4; ++c)
        g->setColumnStretch(c * 2 + 1, 1);
    QFont bold = m_summary.value(QStringLiteral("客户状态："))->font();
    bold.setBold(true);
    m_summary.value(QStringLiteral("客户状态："))->setFont(bold);
    m_summary.value(QStringLiteral("合同号："))->setFont(bold);
    return box;
}

QPushButton* CustomerDesk::commandButton(const QString& id, const QString& caption, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(id);
    b->setAutoDefault(false);
    b->setMinimumWidth(76);
    return b;
}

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
        for (const auto& c : deskCommands()) {
            if (c.tab != t)
                continue;
            auto* b = commandButton(QStringLiteral("desk_") + c.id, c.caption, page);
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
            grid->setQuery(&detailQuery(Tab(t)));
            grid->setColumns(detailColumns(t));
            m_grids.append(grid);
            if (buttons->count() > 0) {
                buttons->addStretch();
                v->addLayout(buttons);
            } else {
                delete buttons;
            }
            v->addWidget(grid, 1);
            // A double-click on the three editable tabs is their "修改".
            const QString edit = t == Rewards ? QStringLiteral("editReward")
                : t == Services               ? QStringLiteral("editService")
                : t == Care                   ? QStringLiteral("editCare")
                                              : QString();
            if (!edit.isEmpty())
                connect(grid, &DataGrid::rowActivated, this, [this, edit](int) { runCommand(edit); });
        }
        m_tabs->addTab(page, QString::fromUtf8(kTabCaptions[t]));
    }
    return m_tabs;
}

void CustomerDesk::buildListPanel()
{
    m_panel = new ListPanel(this);
    m_panel->setObjectName(QStringLiteral("customerList"));
    m_panel->setFixedSize(586, 360);
    auto* v = new QVBoxLayout(m_panel);
    v->setContentsMargins(4, 4, 4, 4);
    v->setSpacing(4);
    m_list = new DataGrid(m_panel);
    m_list->setObjectName(QStringLiteral("customerListGrid"));
    m_list->setQuery(&customers());
    m_list->setColumns(listColumns());
    m_list->setSpaceActivatesRow(true);
    v->addWidget(m_list, 1);
    auto* h = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("输入客户信息进行查询："), m_panel);
    m_listSearch = new QLineEdit(m_panel);
    m_listSearch->setObjectName(QStringLiteral("listSearch"));
    label->setBuddy(m_listSearch);
    auto* ok = commandButton(QStringLiteral("chooseCustomer"), QStringLiteral("确定"), m_panel);
    auto* cancel = commandButton(QStringLiteral("cancelList"), QStringLiteral("取消"), m_panel);
    h->addWidget(label);
    h->addWidget(m_listSearch, 1);
    h->addWidget(ok);
    h->addWidget(cancel);
    v->addLayout(h);
    connect(m_listSearch, &QLineEdit::textChanged, this, &CustomerDesk::listSearchChanged);
    connect(ok, &QPushButton::clicked, this, &CustomerDesk::chooseCustomer);
    connect(cancel, &QPushButton::clicked, this, &CustomerDesk::cancelList);
    connect(m_list, &DataGrid::rowActivated, this, [this](int row) {
        customers().setCurrentRow(row);
        chooseCustomer();
    });
    m_listSearch->installEventFilter(this);
    m_list->installEventFilter(this);
}

Query& CustomerDesk::customers() const
{
    return m_app.dm().ADODS_mainkhxx;
}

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

DataGrid* CustomerDesk::detailGrid(Tab tab) const
{
    return tab >= 0 && tab < m_grids.size() ? m_grids[tab] : nullptr;
}

QPushButton* CustomerDesk::button(const QString& objectName) const
{
    return findChild<QPushButton*>(objectName);
}

void CustomerDesk::guarded(const std::function<void()>& f)
{
    try {
        f();
    } catch (const DbError& e) {
        m_app.messages().error(e.engineText(), this);
    }
}

// --- chosen customer ---------------------------------------------------------------------------

bool CustomerDesk::requireCustomer(bool mustBeActive)
{
    if (!m_chosen.isChosen()) {
        m_app.messages().warning(QStringLiteral("请首先选择客户！"), this);
        return false;
    }
    if (mustBeActive && m_chosen.status == customerstatus::kSettled) {
        m_app.messages().warning(QStringLiteral("客户已下工，不能再进行此项操作！"), this);
        return false;
    }
    return true;
}

void CustomerDesk::showSummary(const DeskSummary& s)
{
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
    for (const auto& [caption, text] : values)
        m_summary.value(QString::fromUtf8(caption))->setText(text);
    QLabel* status = m_summary.value(QStringLiteral("客户状态："));
    status->setStyleSheet(s.statusActive ? QStringLiteral("color: blue;") : QStringLiteral("color: red;"));
}

void CustomerDesk::clearCustomer()
{
    m_chosen = ChosenCustomer();
    m_startedCaregiver.reset();
    for (QLabel* l : std::as_const(m_summary))
        l->clear();
    m_notes->clear();
    guarded([this] { reopenDetails(); });
}

void CustomerDesk::reopenDetail(Tab tab)
{
    if (tab == Notes)
        return;
    Query& q = detailQuery(tab);
    q.close();
    q.setParam(QStringLiteral("hth"), m_chosen.isChosen() ? m_chosen.contract : kEmptyKey);
    q.open();
}

void CustomerDesk::reopenDetails()
{
    for (int t = Placements; t < Notes; ++t)
        reopenDetail(Tab(t));
}

void CustomerDesk::reloadChosen()
{
    if (!m_chosen.isChosen())
        return;
    guarded([this] {
        Query q(m_app.dm().mainADOC, QStringLiteral("select * from [客户信息] where [合同号]=:hth"));
        q.setParam(QStringLiteral("hth"), m_chosen.contract);
        q.open();
        if (q.isEmpty()) {
            clearCustomer();
            return;
        }
        const CustomerField field = [&q](const QString& name) { return q.field(name); };
        DeskSummary s = deskSummary(field);
        m_chosen = chosenCustomer(field);
        if (m_startedCaregiver) {
            s.caregiver = m_startedCaregiver->name;
            m_chosen.caregiverNumber = m_startedCaregiver->number;
            m_chosen.caregiverName = m_startedCaregiver->name;
        }
        showSummary(s);
    });
}

void CustomerDesk::followCaregiverAtWork()
{
    Query q(m_app.dm().mainADOC,
        QStringLiteral("select [护工上工明细].[护工编号],[员工信息].[姓名] from [护工上工明细],[员工信息] "
                       "where [护工上工明细].[护工编号]=[员工信息].[编号] and [护工上工明细].[合同号]=:hth "
                       "and [护工上工明细].[状态]='上工' order by [护工上工明细].[编号] desc limit 1"));
    q.setParam(QStringLiteral("hth"), m_chosen.contract);
    q.open();
    if (q.isEmpty())
        return;
    const QString number = q.value(0, 0).toString();
    if (number != m_chosen.caregiverNumber)
        caregiverStarted(number, q.value(0, 1).toString());
}

void CustomerDesk::caregiverStarted(const QString& number, const QString& name)
{
    if (!m_chosen.isChosen())
        return;
    m_startedCaregiver = Caregiver { number, name };
    m_chosen.caregiverNumber = number;
    m_chosen.caregiverName = name;
    m_summary.value(QStringLiteral("护理员："))->setText(name);
}

// --- commands ------------------------------------------------------------------------------------

void CustomerDesk::setCommandAction(const QString& id, std::function<void()> action)
{
    m_actions.insert(id, std::move(action));
}

void CustomerDesk::runCommand(const QString& id)
{
    const DeskCommand* c = findDeskCommand(id);
    if (!c)
        return;
    guarded([&] {
        if (!m_app.access().check(c->function, this))
            return;
        if (!requireCustomer(c->needsActiveCustomer))
            return;
        const auto it = m_actions.constFind(id);
        if (it != m_actions.constEnd() && *it)
            (*it)();
    });
}

// --- customer list -------------------------------------------------------------------------------

bool CustomerDesk::isListShown() const
{
    return m_panel->isVisibleTo(const_cast<CustomerDesk*>(this));
}

void CustomerDesk::placePanel()
{
    const QPoint below = m_search->mapTo(this, QPoint(0, m_search->height() + 2));
    const int x = qBound(0, below.x(), qMax(0, width() - m_panel->width()));
    m_panel->move(x, below.y());
}

void CustomerDesk::showPanel()
{
    placePanel();
    m_panel->show();
    m_panel->raise();
}

void CustomerDesk::hidePanel()
{
    m_panel->hide();
}

void CustomerDesk::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    placePanel();
}

void CustomerDesk::searchChanged(const QString& text)
{
    guarded([&] {
        Query& q = customers();
        if (text.trimmed().isEmpty()) {
            q.clearFilter();
            q.close();
            hidePanel();
            return;
        }
        if (!q.isOpen())
            q.open();
        q.setFilter(deskMatch(text));
        // The desk's filter stays in force: the list field is emptied without filtering again.
        const QSignalBlocker block(m_listSearch);
        m_listSearch->clear();
        showPanel();
    });
}

void CustomerDesk::listSearchChanged(const QString& text)
{
    guarded([&] {
        Query& q = customers();
        if (!q.isOpen())
            return;
        q.setFilter(deskMatch(text)); // an empty text gives no filter
    });
}

void CustomerDesk::browseCustomers()
{
    guarded([this] {
        Query& q = customers();
        if (!q.isOpen())
            q.open();
        m_listSearch->clear(); // removes a filter set through the list field
        showPanel();
        m_list->setFocus();
    });
}

void CustomerDesk::cancelList()
{
    Query& q = customers();
    q.clearFilter();
    q.close();
    hidePanel();
}

void CustomerDesk::chooseCustomer()
{
    Query& q = customers();
    if (!q.isOpen() || q.isEmpty() || q.eof())
        return;
    guarded([&] {
        const int row = q.currentRow();
        const CustomerField field = [&q, row](const QString& name) { return q.value(row, name); };
        showSummary(deskSummary(field));
        m_chosen = chosenCustomer(field);
        m_startedCaregiver.reset();
        m_notes->setPlainText(field(QStringLiteral("备注")).toString());
        reopenDetails();
        {
            const QSignalBlocker block(m_search);
            m_search->clear();
        }
        q.clearFilter();
        q.close();
        hidePanel();
    });
}

void CustomerDesk::saveNotes()
{
    // The notes refuse with an exclamation; the tab buttons with a warning.
    if (!m_chosen.isChosen()) {
        m_app.messages().exclamation(QStringLiteral("请首先选择客户！"), this);
        return;
    }
    guarded([this] {
        Query q(m_app.dm().mainADOC, QStringLiteral("update [客户信息] set [备注]=:bz where [合同号]=:hth"));
        q.setParam(QStringLiteral("bz"), m_notes->toPlainText().trimmed());
        q.setParam(QStringLiteral("hth"), m_chosen.contract);
        if (q.exec() == 0) {
            // The customer was removed since it was chosen: nothing was stored.
            m_app.messages().warning(QStringLiteral("该客户已不存在，备注内容未保存！"), this);
            return;
        }
        m_app.dm().mainADOC.note(Subject::Customer, m_chosen.contract);
        m_app.messages().exclamation(QStringLiteral("备注内容保存成功！"), this);
    });
}

bool CustomerDesk::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() != QEvent::KeyPress)
        return QWidget::eventFilter(o, e);
    const int key = static_cast<QKeyEvent*>(e)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (!isListShown())
        return QWidget::eventFilter(o, e);
    if (o == m_search && key == Qt::Key_Down) {
        m_list->setFocus();
        return true;
    }
    if (enter && (o == m_search || o == m_listSearch || o == m_list)) {
        chooseCustomer();
        return true;
    }
    if (key == Qt::Key_Escape && (o == m_listSearch || o == m_list)) {
        cancelList();
        m_search->setFocus();
        return true;
    }
    return QWidget::eventFilter(o, e);
}
