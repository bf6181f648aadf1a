// The customer desk: its construction, the search line and the commands of its buttons.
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
#include "ui/tool_bar.h"
#include <QAction>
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
    // Ctrl+F to the search field, or to the list's quick filter while the list is shown.
    auto* find = new QAction(QStringLiteral("查找"), this);
    connect(find, &QAction::triggered, this, [this] {
        QLineEdit* field = isListShown() ? m_listSearch : m_search;
        field->setFocus(Qt::ShortcutFocusReason);
        field->selectAll();
    });
    giveShortcut(find, *this, QKeySequence(Qt::CTRL | Qt::Key_F));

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
    connect(&m_app.changes(), &ChangeHub::changed, this, [this](const ChangeList& changes) {
        // A restored, compacted or emptied database: no customer chosen, at once (shown or not).
        if (replacesDatabase(changes))
            guarded([this] { clearCustomer(); });
        if (m_refreshQueued)
            return;
        m_refreshQueued = true;
        QTimer::singleShot(0, this, [this] {
            m_refreshQueued = false;
            guarded([this] { customers().refreshKept(); });
        });
    });
}

QWidget* CustomerDesk::buildSearchLine()
{
    m_searchLine = new QFrame(this);
    m_searchLine->setObjectName(QStringLiteral("searchLine"));
    // Its keys (Ctrl+N a customer, F2 the chosen one) work from the search field; the tabs below have
    // their own.
    markKeyScope(*m_searchLine);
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

QPushButton* CustomerDesk::commandButton(const QString& id, const QString& caption, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(id);
    b->setAutoDefault(false);
    b->setMinimumWidth(76);
    return b;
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
