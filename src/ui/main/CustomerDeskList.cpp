// The customer desk's floating customer list: found by the search line, chosen with "确定".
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

// Turns a UTF-8 field literal into a column; a column given no format gets Auto, which is why just
// the three fee columns of this list pass M.
GridColumn col(const char* field, int width, GridColumn::Format f = GridColumn::Auto)
{
    return { QString::fromUtf8(field), width, f };
}
constexpr auto M = GridColumn::Money;

// The list is built on the first call and kept for the life of the program, so the returned
// reference stays valid.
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

// The floating customer list: light beige inside a 2-pixel orange border. It paints every pixel of
// itself, so the desk beneath is not repainted while the list changes, and its children keep the
// program's style (no style sheet).
class ListPanel : public QFrame {
public:
    explicit ListPanel(QWidget* parent)
        : QFrame(parent)
    {
        // With this attribute Qt no longer clears the background first, so paintEvent has to cover
        // the full rectangle at each size.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // The whole area gets the border colour, then a rectangle 2 pixels smaller on each side
        // covers it: of 586 x 360 the inner 582 x 356 turn beige, and the 2-pixel edge remains as
        // the border.
        p.fillRect(rect(), QColor(0xd0, 0x80, 0x3c));
        p.fillRect(rect().adjusted(2, 2, -2, -2), QColor(0xfd, 0xf3, 0xe6));
    }
};

} // namespace

// The panel is put into no layout here; placePanel gives it its position under the search line.
// The grid works directly on the shared customers() query, so filtering, closing or moving that
// query shows in the list without further calls.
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
        // The activated row becomes the query's current row first, because chooseCustomer takes
        // its customer from currentRow().
        customers().setCurrentRow(row);
        chooseCustomer();
    });
    // The desk sees the key presses of both widgets before they do, which lets eventFilter take
    // over Enter and Escape.
    m_listSearch->installEventFilter(this);
    m_list->installEventFilter(this);
}

Query& CustomerDesk::customers() const
{
    return m_app.dm().ADODS_mainkhxx;
}

// --- customer list -------------------------------------------------------------------------------

bool CustomerDesk::isListShown() const
{
    // isVisibleTo asks whether the panel would show once the desk shows, so the answer stays true
    // while the desk itself is hidden behind another page.
    return m_panel->isVisibleTo(const_cast<CustomerDesk*>(this));
}

void CustomerDesk::placePanel()
{
    // The panel hangs 2 pixels below the search line and is moved left if it would stick out on
    // the right: in a desk 800 wide, x is limited to 0..214 (800 - 586). In a desk narrower than
    // the panel the limit is 0, so the left edge stays in sight.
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
    // The panel is moved even while hidden, so m_panel and m_search must both exist before the
    // first resize event arrives.
    QWidget::resizeEvent(e);
    placePanel();
}

void CustomerDesk::searchChanged(const QString& text)
{
    guarded([&] {
        Query& q = customers();
        // Text made of spaces alone counts as empty: the list is closed instead of being shown
        // unfiltered.
        if (text.trimmed().isEmpty()) {
            q.clearFilter();
            q.close();
            hidePanel();
            return;
        }
        // Opened on the first character only; further typing just changes the filter on the open
        // query.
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
        // With the query closed there are no rows to filter, so a change of the field has no
        // effect.
        if (!q.isOpen())
            return;
        q.setFilter(deskMatch(text)); // an empty text gives no filter
    });
}

// Opens the list without any search text and moves the focus to the grid, so the arrow keys work
// at once. The query has to be open before the field is cleared, since listSearchChanged ignores a
// closed one.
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

// Leaves the list without choosing: the filter and the rows are dropped, while the customer
// already on the desk and the text of the search line stay as they are.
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
    // Without a current row nothing is chosen, and the list stays open for another search.
    if (!q.isOpen() || q.isEmpty() || q.eof())
        return;
    guarded([&] {
        const int row = q.currentRow();
        // The reader refers to the open query and a fixed row, so each value taken through it must
        // be read before the query is closed below.
        const CustomerField field = [&q, row](const QString& name) { return q.value(row, name); };
        showSummary(deskSummary(field));
        m_chosen = chosenCustomer(field);
        // The remembered caregiver belonged to the customer chosen before; if kept, the next
        // reloadChosen would show that caregiver for the new customer.
        m_startedCaregiver.reset();
        m_notes->setPlainText(field(QStringLiteral("备注")).toString());
        // The tabs bind m_chosen.contract, so this has to follow the assignment of m_chosen.
        reopenDetails();
        {
            // Emptying the line here is not a search, so its change signal is held back;
            // searchChanged would otherwise treat the empty text as a wish to close the list.
            const QSignalBlocker block(m_search);
            m_search->clear();
        }
        q.clearFilter();
        q.close();
        hidePanel();
    });
}

// Handles the keys of the floating list; returning true keeps the key from the widget that had the
// focus. While the list is hidden, every key goes on to its widget unchanged.
bool CustomerDesk::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() != QEvent::KeyPress)
        return QWidget::eventFilter(o, e);
    const int key = static_cast<QKeyEvent*>(e)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (!isListShown())
        return QWidget::eventFilter(o, e);
    // Down leads from the search line into the rows without the mouse.
    if (o == m_search && key == Qt::Key_Down) {
        m_list->setFocus();
        return true;
    }
    // Enter is used up here even if chooseCustomer finds no row, so the grid does not also act on
    // it.
    if (enter && (o == m_search || o == m_listSearch || o == m_list)) {
        chooseCustomer();
        return true;
    }
    // The widget with the focus is about to be hidden, so the focus is given back to the search
    // line. Escape in the search line itself is not handled here.
    if (key == Qt::Key_Escape && (o == m_listSearch || o == m_list)) {
        cancelList();
        m_search->setFocus();
        return true;
    }
    return QWidget::eventFilter(o, e);
}
