/*
 * Builds the main window around a stack of pages and connects it to the App. Buttons, menu entries
 * and keys pass a command id to runCommand, which checks the access rights and runs the action
 * registered with the App. The navigation picture, the stack and the button pages share one page
 * number, so the order in which pages are added matters. Sign-in and session changes arrive as
 * signals of the App and update title, status bar and visibility. Leaving the program goes through
 * exitProgram, whether by command or by closing the window.
 */
#include "TmainForm.h"
#include "ConsultationPage.h"
#include "CustomerDesk.h"
#include "NavigationPicture.h"
#include "app/app.h"
#include "auth/TLoginForm.h"
#include "db/db_error.h"
#include "db/deployment.h"
#include "main_commands.h"
#include "main_pictures.h"
#include "navigation.h"
#include "ui/messages.h"
#include "ui/modal.h"
#include "ui/tool_bar.h"
#include "ui/window_geometry.h"
#include <QAction>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// A band painted with one of the main window's decorative pictures.
class DecorBand : public QWidget {
public:
    // Footer has a picture of its own, Toolbar and Thin are two forms of the same band, and
    // Toolbar alone also carries the program's name.
    enum Kind { Toolbar, Thin, Footer };
    DecorBand(Kind kind, QWidget* parent)
        : QWidget(parent)
        , m_kind(kind)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // The picture is made again only when the size has changed. A new band starts with an
        // empty pixmap, whose size differs, so the first paint fills it.
        if (m_cache.size() != size())
            m_cache = m_kind == Footer ? mainpictures::navigationFooter(width(), height())
                                       : mainpictures::band(width(), height(), m_kind == Thin);
        p.drawPixmap(0, 0, m_cache);
        if (m_kind != Toolbar)
            return;
        // The program's name at the right end of the band, where the buttons leave room.
        int right = 0;
        // Finds the right edge of the last button, whatever number of buttons the band holds.
        for (const QWidget* w : findChildren<QToolButton*>())
            right = qMax(right, w->geometry().right());
        QFont f = font();
        f.setPixelSize(22);
        f.setBold(true);
        p.setFont(f);
        const QString name = QStringLiteral("澄栎月嫂家政派工管理系统");
        const int textWidth = QFontMetrics(f).horizontalAdvance(name);
        const QRect r(width() - textWidth - 24, 0, textWidth, height());
        // The name is left out unless more than 24 pixels separate it from the buttons. In a band
        // 1000 wide, a name of 264 pixels starts at 1000 - 264 - 24 = 712, so it is drawn while
        // the buttons end at 687 or before.
        if (r.left() <= right + 24)
            return;
        p.setPen(QColor(255, 255, 255, 180));
        // A pale copy one pixel down and to the right goes first; the dark text drawn over it then
        // looks raised.
        p.drawText(r.translated(1, 1), Qt::AlignVCenter | Qt::AlignLeft, name);
        p.setPen(QColor(150, 60, 15));
        p.drawText(r, Qt::AlignVCenter | Qt::AlignLeft, name);
    }

private:
    Kind m_kind;
    QPixmap m_cache;
};

// A page of picture buttons with its heading.
class ButtonPageWidget : public QWidget {
public:
    ButtonPageWidget(const QString& heading, QWidget* parent)
        : QWidget(parent)
        , m_heading(heading)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        QLinearGradient g(0, 0, 0, height());
        g.setColorAt(0, QColor(255, 252, 247));
        g.setColorAt(1, QColor(252, 238, 220));
        p.fillRect(rect(), g);
        QFont f = font();
        f.setPixelSize(18);
        f.setBold(true);
        p.setFont(f);
        p.setPen(QColor(150, 70, 20));
        p.drawText(QRect(0, 12, width(), 30), Qt::AlignCenter, m_heading);
        p.setPen(QPen(QColor(230, 180, 130), 1));
        // The line under the heading is centred and at most 520 long: a page 800 wide has it from
        // 140 to 660, and one 400 wide from 20 to 380.
        const int w = qMin(width() - 40, 520);
        p.drawLine((width() - w) / 2, 46, (width() + w) / 2, 46);
    }

private:
    QString m_heading;
};

// Indexed by page number. The desk and the consultation page take numbers 0 and 1, so their
// headings keep the later ones in place although no button page uses them.
const char* const kPageHeadings[] = { "上工管理", "接待管理", "客户管理", "工资管理", "其它管理" };

// The caption with its Alt key shown after it: "客户管理(&C)".
QString withMnemonic(const QString& caption, QChar key)
{
    // A null key means that the entry has no letter, and the caption is used as it is.
    if (key.isNull())
        return caption;
    return caption + QStringLiteral("(&") + key + QLatin1Char(')');
}

// Letters for the entries that stand directly in the menu bar; an id not named here gets a null
// character, which withMnemonic takes as "no letter".
QChar menuBarMnemonic(const QString& id)
{
    if (id == QLatin1String("inputMethod"))
        return u'I';
    if (id == QLatin1String("exit"))
        return u'X';
    return {};
}

} // namespace

// Puts the window together from top to bottom. The pages have to be built before installActions
// and the two provide calls, which use them, and the status panels before a signal can write to
// them.
TmainForm::TmainForm(App& app)
    : m_app(app)
{
    setObjectName(QStringLiteral("TmainForm"));
    setWindowTitle(QStringLiteral("澄栎月嫂家政派工管理系统"));

    auto* central = new QWidget(this);
    auto* v = new QVBoxLayout(central);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    v->addWidget(buildToolbar());
    auto* h = new QHBoxLayout;
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(0);
    h->addWidget(buildLeftPanel());
    h->addWidget(buildMainArea(), 1);
    v->addLayout(h, 1);
    setCentralWidget(central);
    buildMenu();
    buildStatusBar();
    giveUsualKeys(*this);
    installActions();
    // The App receives the two pages as the interfaces Desk and ConsultationList, which lets other
    // windows reach them without knowing this one.
    m_app.provide(static_cast<Desk&>(*m_desk));
    m_app.provide(static_cast<ConsultationList&>(*m_consultation));
    // The sign-in and the windows that change the session hand over through the App.
    connect(&m_app, &App::sessionUpdated, this, [this] {
        // The organisation appears in the title and in a status panel, the operator in a status
        // panel alone.
        setOrganisation(m_app.session().organisationName);
        setOperatorPanel(m_app.session().currentOperator);
    });
    connect(&m_app, &App::mainWindowEntered, this, [this] {
        // The window is shown first, so that the buttons are placed by the width of the shown
        // pages; later changes of width reach them through eventFilter.
        showFillingScreen(this);
        layoutPageButtons();
    });
    connect(&m_app, &App::signInRequired, this, &QWidget::hide);
    connect(
        &m_app, &App::vendorStatusChanged, this, [this](const QString& text) { m_panels[0]->setText(text); });
    connect(this, &TmainForm::exitConfirmed, &m_app, &App::exitConfirmed);

    // Selects the page and its navigation item together, so both start out in agreement.
    showPage(DeskPage);
    resize(1024, 700);
}

QWidget* TmainForm::buildToolbar()
{
    auto* band = new DecorBand(DecorBand::Toolbar, this);
    band->setObjectName(QStringLiteral("toolbar"));
    // The height is that of a button plus the margins: 9 + 62 + 10 = 81.
    band->setFixedHeight(81);
    auto* h = new QHBoxLayout(band);
    h->setContentsMargins(6, 9, 6, 10);
    h->setSpacing(2);
    QFont f = band->font();
    f.setPixelSize(12);
    for (const auto& place : toolbarPlaces()) {
        auto* b = new QToolButton(band);
        b->setObjectName(QStringLiteral("tb_") + place.id);
        b->setText(place.caption);
        b->setIcon(mainpictures::toolbarIcon(place.id));
        b->setIconSize(QSize(36, 36));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setAutoRaise(true);
        b->setFixedSize(70, 62);
        b->setFont(f);
        // A click leaves the focus in the field being edited, so the command finds it where the
        // user left it.
        b->setFocusPolicy(Qt::NoFocus);
        b->setToolTip(hintWithKey(place.caption, commandKey(place.id)));
        const QString id = place.id;
        connect(b, &QToolButton::clicked, this, [this, id] { runCommand(id); });
        h->addWidget(b);
    }
    h->addStretch();
    return band;
}

QWidget* TmainForm::buildLeftPanel()
{
    auto* left = new QWidget(this);
    left->setObjectName(QStringLiteral("leftPanel"));
    left->setFixedWidth(navigation::kPictureWidth);
    auto* v = new QVBoxLayout(left);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    m_navigation = new NavigationPicture(left);
    v->addWidget(m_navigation);
    // Takes the height left below the navigation picture, which has a fixed size.
    v->addWidget(new DecorBand(DecorBand::Footer, left), 1);
    // The item's number is used directly as the page number, so the picture's items and the stack
    // must keep the same order.
    connect(m_navigation, &NavigationPicture::itemPressed, this, &TmainForm::showPage);
    return left;
}

QWidget* TmainForm::buildMainArea()
{
    auto* area = new QWidget(this);
    auto* v = new QVBoxLayout(area);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    auto* top = new DecorBand(DecorBand::Thin, area);
    top->setFixedHeight(5);
    auto* bottom = new DecorBand(DecorBand::Thin, area);
    bottom->setFixedHeight(5);
    m_pages = new QStackedWidget(area);
    m_pages->setObjectName(QStringLiteral("pages"));

    m_desk = new CustomerDesk(m_app, m_pages);
    m_consultation = new ConsultationPage(m_app, m_pages);
    // The desk becomes page 0 and the consultation page 1; the button pages follow from 2.
    m_pages->addWidget(m_desk);
    m_pages->addWidget(m_consultation);
    for (const auto& bp : buttonPages()) {
        auto* page = new ButtonPageWidget(QString::fromUtf8(kPageHeadings[bp.page]), m_pages);
        // The object name counts from one: page number 2 is called "page3".
        page->setObjectName(QStringLiteral("page%1").arg(bp.page + 1));
        for (const auto* column : { &bp.left, &bp.right }) {
            for (const auto& place : *column) {
                // The buttons are in no layout. layoutPageButtons finds them by their "pg_" name
                // and moves them into two columns.
                auto* b = new QToolButton(page);
                b->setObjectName(QStringLiteral("pg_") + place.id);
                b->setIcon(mainpictures::pageButton(place.caption));
                b->setIconSize(QSize(navigation::kButtonWidth, navigation::kButtonHeight));
                b->setFixedSize(navigation::kButtonWidth, navigation::kButtonHeight);
                b->setAutoRaise(true);
                b->setToolTip(place.caption);
                // The button shows a picture and has no text of its own, so a screen reader gets
                // the caption from here.
                b->setAccessibleName(place.caption);
                b->setStyleSheet(
                    QStringLiteral("QToolButton { border: 0; padding: 0; background: transparent; }"));
                const QString id = place.id;
                connect(b, &QToolButton::clicked, this, [this, id] { runCommand(id); });
            }
        }
        // showPage uses the page number as the index in the stack, so each page must be added at
        // exactly its own number. The check works in debug builds.
        Q_ASSERT(m_pages->count() == bp.page);
        m_pages->addWidget(page);
    }
    // Keeps the button columns centred when the main area changes its width (the window is
    // maximised after the layout made at sign-in).
    m_pages->installEventFilter(this);

    v->addWidget(top);
    v->addWidget(m_pages, 1);
    v->addWidget(bottom);
    return area;
}

// Builds the menus, then the entries of the bar itself, then the keys of commands without a menu
// entry. The last step asks menuAction what exists already, so it has to stay last.
void TmainForm::buildMenu()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("mainMenu"));
    for (const auto& m : menus()) {
        QMenu* menu = bar->addMenu(withMnemonic(m.title, m.mnemonic));
        menu->setObjectName(QStringLiteral("mn_") + m.id);
        // The entries are reached by their number within the menu: Alt+letter, then the digit.
        int n = 0;
        for (const auto& e : m.entries) {
            // The digits start at 1 and grow with each entry, so the third one reads "(&3)"; a
            // menu can have nine entries before the digits run out.
            QAction* a = menu->addAction(withMnemonic(e.caption, QChar(u'1' + n++)));
            // menuAction looks the entry up by this name.
            a->setObjectName(QStringLiteral("mn_") + e.id);
            a->setShortcut(commandKey(e.id));
            const QString id = e.id;
            connect(a, &QAction::triggered, this, [this, id] { runCommand(id); });
        }
    }
    for (const auto& e : menuBarEntries()) {
        QAction* a = bar->addAction(withMnemonic(e.caption, menuBarMnemonic(e.id)));
        a->setObjectName(QStringLiteral("mn_") + e.id);
        a->setShortcut(commandKey(e.id));
        const QString id = e.id;
        connect(a, &QAction::triggered, this, [this, id] { runCommand(id); });
    }
    // The keys of the commands that sit on the tool bar only (F1 help, Ctrl+Q exit).
    for (const auto& place : toolbarPlaces()) {
        const QKeySequence key = commandKey(place.id);
        // A command that has a menu entry already owns its key. A second action with the same key
        // would make it ambiguous, and Qt would then trigger neither.
        if (key.isEmpty() || menuAction(place.id))
            continue;
        auto* a = new QAction(place.caption, this);
        a->setObjectName(QStringLiteral("key_") + place.id);
        a->setShortcut(key);
        const QString id = place.id;
        connect(a, &QAction::triggered, this, [this, id] { runCommand(id); });
        // Adding the action to the window makes its key work although it appears in no menu.
        addAction(a);
    }
}

void TmainForm::buildStatusBar()
{
    // The order fixes the numbers used elsewhere: panel 0 shows the vendor's status, 1 the
    // operator and 2 the organisation.
    const struct {
        int width;
        const char* text;
        const char* name;
    } panels[] = { { 400, "", "vendorPanel" }, { 160, " 操作人员：", "operatorPanel" },
        { 300, "本软件使用单位：", "organisationPanel" } };
    for (const auto& p : panels) {
        auto* l = new QLabel(QString::fromUtf8(p.text), this);
        l->setObjectName(QString::fromUtf8(p.name));
        l->setFixedWidth(p.width);
        l->setFrameShape(QFrame::StyledPanel);
        statusBar()->addWidget(l);
        m_panels.append(l);
    }
}

// Registers the two commands this window carries out itself. The desk's wish to add a customer
// goes through runCommand, so it meets the same access check as the button or menu entry.
void TmainForm::installActions()
{
    m_app.setCommandAction(QStringLiteral("help"), [this] { showHelp(); });
    m_app.setCommandAction(QStringLiteral("exit"), [this] { exitProgram(); });
    connect(m_desk, &CustomerDesk::addCustomerRequested, this,
        [this] { runCommand(QStringLiteral("registerCustomer")); });
}

void TmainForm::setCommandAction(const QString& id, std::function<void()> action)
{
    m_app.setCommandAction(id, std::move(action));
}

// The common way for commands of this window: find it by id, check the access, run its action. An
// unknown id is ignored.
void TmainForm::runCommand(const QString& id)
{
    const MainCommand* c = findMainCommand(id);
    if (!c)
        return;
    try {
        // The checks come before the action, and a refusal ends the command here.
        if (c->guard == MainCommand::FunctionCheck && !m_app.access().check(c->function, this))
            return;
        if (c->guard == MainCommand::SuperUserCheck && !m_app.access().checkSuperUser(this))
            return;
        // A command for which no action has been registered does nothing.
        if (const std::function<void()> action = m_app.commandAction(id))
            action();
    } catch (const DbError& e) {
        // Covers database errors from the access checks as well as from the action; other
        // exceptions are not caught here.
        m_app.messages().error(e.engineText(), this);
    }
}

void TmainForm::showHelp()
{
    const QString path = deployment::deliveredFile(m_app.programDir(), QStringLiteral("readme.htm"));
    // A folder of that name also counts as missing.
    if (!QFileInfo(path).isFile()) {
        m_app.messages().error(QStringLiteral("操作手册不存在！"), this);
        return;
    }
    // The file is handed to the program the system has set for its type.
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void TmainForm::showPage(int page)
{
    // A number outside the stack leaves page and highlight as they are, so the two cannot drift
    // apart here.
    if (page < 0 || page >= m_pages->count())
        return;
    // When the call comes from a press on the picture, the item is highlighted already and this
    // returns at once.
    m_navigation->setHighlighted(page);
    m_pages->setCurrentIndex(page);
}

int TmainForm::currentPage() const
{
    return m_pages->currentIndex();
}

QToolButton* TmainForm::toolbarButton(const QString& id) const
{
    return findChild<QToolButton*>(QStringLiteral("tb_") + id);
}

QToolButton* TmainForm::pageButton(const QString& id) const
{
    return m_pages->findChild<QToolButton*>(QStringLiteral("pg_") + id);
}

QAction* TmainForm::menuAction(const QString& id) const
{
    // The search covers the entries inside the menus as well as those in the bar. The menus have
    // "mn_" names too but are not QActions, so they are not found.
    return menuBar()->findChild<QAction*>(QStringLiteral("mn_") + id);
}

void TmainForm::setOrganisation(const QString& name)
{
    setWindowTitle(QStringLiteral("澄栎月嫂家政派工管理系统5.0版     用户名称：") + name);
    m_panels[2]->setText(QStringLiteral(" 本软件使用单位：") + name);
}

void TmainForm::setOperatorPanel(const QString& name)
{
    m_panels[1]->setText(QStringLiteral(" 操作人员：") + name);
}

QLabel* TmainForm::statusPanel(int i) const
{
    // Gives null for a number without a panel.
    return m_panels.value(i);
}

// Places the page buttons for the present width of the stack. The k-th button of a column gets the
// k-th entry of kButtonRows, so a column must not have more buttons than there are rows.
void TmainForm::layoutPageButtons()
{
    const navigation::ButtonColumns cols
        = navigation::buttonColumns(m_pages->width(), navigation::kButtonWidth);
    for (const auto& bp : buttonPages()) {
        for (int k = 0; k < bp.left.size(); ++k)
            if (QToolButton* b = pageButton(bp.left[k].id))
                b->move(cols.left, navigation::kButtonRows[k]);
        for (int k = 0; k < bp.right.size(); ++k)
            if (QToolButton* b = pageButton(bp.right[k].id))
                b->move(cols.right, navigation::kButtonRows[k]);
    }
}

bool TmainForm::eventFilter(QObject* o, QEvent* e)
{
    // By the time this event arrives the stack has its new width, so the columns can be computed
    // from it. The event is passed on, since the stack still needs it.
    if (o == m_pages && e->type() == QEvent::Resize)
        layoutPageButtons();
    return QMainWindow::eventFilter(o, e);
}

// Asks for confirmation and then leaves the program. False means that the user declined and
// nothing has changed.
bool TmainForm::exitProgram()
{
    if (!m_app.messages().question(QStringLiteral("您确定退出本系统吗？"), {}, this))
        return false;
    // Set before the windows are hidden and closed, so that a closeEvent arriving from here on is
    // accepted without asking again.
    m_exiting = true;
    emit exitConfirmed();
    hide();
    m_app.loginForm()->close();
    return true;
}

void TmainForm::closeEvent(QCloseEvent* e)
{
    // A confirmed exit skips the question; otherwise closing the window asks just as the command
    // does, and a "no" keeps it open.
    if (m_exiting || exitProgram())
        e->accept();
    else
        e->ignore();
}
