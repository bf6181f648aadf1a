/*
 * Shows the daily reminder, a modal list of customers at work who are due as of today, beside a
 * blinking bell. Both openers fill the list through openList(), lay out the grid and widen the
 * window to fit before running it; the one used at sign-in stays silent when the reminder is
 * switched off or the list is empty. The ListFrame does the printing and exporting and closes the
 * query when the window ends. The check box is stored by the close button alone, so leaving with
 * Esc keeps the old setting.
 */
#include "TmrtxForm.h"
#include "TkhqftxreportForm.h"
#include "app/app.h"
#include "customers/status.h"
#include "db/db_error.h"
#include "db/values.h"
#include "records/daily_reminder.h"
#include "ui/list_frame.h"
#include "ui/messages.h"
#include "ui/modal.h"
#include "ui/window_geometry.h"
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionTabWidgetFrame>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

// The one tab: the room it gives its page is known before it lays the page out.
class ReminderTabs : public QTabWidget {
public:
    using QTabWidget::QTabWidget;
    // The answer follows from the tab widget's present size, so the window's layout has to be
    // activated before asking.
    int pageWidth() const
    {
        QStyleOptionTabWidgetFrame o;
        initStyleOption(&o);
        return style()->subElementRect(QStyle::SE_TabWidgetTabContents, &o, this).width();
    }
};

namespace {

// Serves as the fixed height and the least width; fitOpeningWidth() only ever widens it.
const QSize kOpeningSize(560, 360);

// An alarm bell in warm colours, drawn rather than shipped as a file.
QPixmap bellPicture()
{
    QPixmap pm(64, 64);
    // A new pixmap has undefined content, so it is cleared before painting.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath bell;
    bell.moveTo(12, 46);
    bell.cubicTo(18, 40, 16, 14, 32, 12);
    bell.cubicTo(48, 14, 46, 40, 52, 46);
    bell.closeSubpath();
    p.setPen(QPen(QColor(150, 70, 0), 2));
    p.setBrush(QColor(255, 190, 40));
    p.drawPath(bell);
    // Later shapes cover earlier ones: the rim from y 45 to 50 hides the bell's lower edge at 46,
    // and the clapper overlaps the rim.
    p.drawRect(QRectF(10, 45, 44, 5));
    p.setBrush(QColor(200, 40, 30));
    p.drawEllipse(QPointF(32, 54), 5, 5);
    p.drawEllipse(QPointF(32, 10), 3, 3);
    return pm;
}

// The list alone: no conditions, no tool bar (the window has its own buttons).
ListDescription arrearsList()
{
    ListDescription d;
    d.columns = { { QStringLiteral("客户姓名"), 65 }, { QStringLiteral("联系电话"), 70 },
        { QStringLiteral("护理员"), 65 }, { QStringLiteral("护理地点"), 80 }, { QStringLiteral("科室"), 55 },
        { QStringLiteral("提醒日期"), 70 } };
    d.exportName = QStringLiteral("客户欠费提醒");
    // The layout is built when a report is asked for, so it carries the time of printing and not
    // that of the window's creation.
    d.report = [] { return TkhqftxreportForm::layout(QDateTime::currentDateTime()); };
    return d;
}

} // namespace

TmrtxForm::TmrtxForm(App& app)
    : m_app(app)
    , m_frame(new ListFrame(*this, app.dm().ADOQ_khqftx, app.messages(), arrearsList()))
    , m_showAtStart(new QCheckBox(QStringLiteral("软件启动显示提醒窗口"), this))
    , m_picture(new QLabel(this))
    , m_blink(new QTimer(this))
    , m_close(new QPushButton(QStringLiteral("关闭"), this))
{
    setObjectName(QStringLiteral("TmrtxForm"));
    setWindowTitle(QStringLiteral("每日提醒"));
    m_showAtStart->setObjectName(QStringLiteral("showAtStart"));
    m_picture->setObjectName(QStringLiteral("picture"));
    m_close->setObjectName(QStringLiteral("close"));
    auto* printButton = new QPushButton(QStringLiteral("打印"), this);
    printButton->setObjectName(QStringLiteral("print"));
    auto* exportButton = new QPushButton(QStringLiteral("导出"), this);
    exportButton->setObjectName(QStringLiteral("export"));
    // Keeps Enter from pressing one of these buttons by way of auto-default.
    for (QPushButton* b : { printButton, exportButton, m_close })
        b->setAutoDefault(false);

    auto* strip = new QWidget(this);
    strip->setObjectName(QStringLiteral("strip"));
    // A plain child widget does not paint its own background, so without this the grey set below
    // would not show.
    strip->setAutoFillBackground(true);
    QPalette pal = strip->palette();
    pal.setColor(QPalette::Window, QColor(200, 200, 200));
    strip->setPalette(pal);
    strip->setFixedWidth(90);
    m_picture->setPixmap(bellPicture());
    m_picture->setAlignment(Qt::AlignCenter);
    auto* sl = new QVBoxLayout(strip);
    sl->addWidget(m_picture);
    sl->addStretch();

    m_tabs = new ReminderTabs(this);
    // grid() goes through m_frame, which the initialiser list has already created; addTab() then
    // moves the grid into the tab widget.
    m_tabs->addTab(grid(), QStringLiteral("客户欠费提醒"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_showAtStart);
    buttons->addStretch();
    buttons->addWidget(printButton);
    buttons->addWidget(exportButton);
    buttons->addWidget(m_close);
    auto* right = new QVBoxLayout;
    right->addWidget(m_tabs, 1);
    right->addLayout(buttons);
    auto* lay = new QHBoxLayout(this);
    lay->setContentsMargins(0, 0, 6, 6);
    lay->addWidget(strip);
    lay->addLayout(right, 1);
    setOpeningSize(this, kOpeningSize);

    m_blink->setInterval(600);
    // One blink takes two ticks, 1.2 seconds. The strip has a fixed width, so hiding the picture
    // does not shift the list.
    connect(m_blink, &QTimer::timeout, this, [this] { m_picture->setVisible(!m_picture->isVisible()); });
    connect(printButton, &QPushButton::clicked, this, [this] { print(); });
    connect(exportButton, &QPushButton::clicked, this, [this] { m_frame->exportList(); });
    connect(m_close, &QPushButton::clicked, this, &TmrtxForm::closeAndStore);
}

bool TmrtxForm::reminderSwitchedOn()
{
    return records::dailyReminder(m_app.dm());
}

// The parameters are set while the query is closed and take effect on opening. Database errors are
// left to the two openers, which both catch them.
void TmrtxForm::openList()
{
    Query& q = m_app.dm().ADOQ_khqftx;
    q.close();
    q.setParam(QStringLiteral("zt"), customerstatus::kAtWork);
    q.setParam(QStringLiteral("txrq"), values::dateText(QDate::currentDate()));
    q.open();
}

bool TmrtxForm::openAtSignIn()
{
    try {
        // The switch is read first, so the list is not queried at all when the reminder is off.
        if (!reminderSwitchedOn())
            return false;
        openList();
    } catch (const DbError& e) {
        m_app.messages().warning(e.engineText());
        return false;
    }
    if (m_app.dm().ADOQ_khqftx.isEmpty()) {
        // The window never runs in this case, so its usual closing of the list does not happen and
        // has to be done here.
        m_app.dm().ADOQ_khqftx.close();
        return false;
    }
    grid()->applyLayout();
    // The switch was just read as on, so there is no need to read it again.
    m_showAtStart->setChecked(true);
    fitOpeningWidth();
    m_app.modal().run(*this);
    return true;
}

// Unlike at sign-in, an empty list is shown too, and the box follows the stored switch. If reading
// fails, the window does not open.
void TmrtxForm::openFromMain()
{
    try {
        openList();
        m_showAtStart->setChecked(reminderSwitchedOn());
    } catch (const DbError& e) {
        m_app.messages().warning(e.engineText());
        return;
    }
    grid()->applyLayout();
    fitOpeningWidth();
    m_app.modal().run(*this);
}

void TmrtxForm::fitOpeningWidth()
{
    // Phones and places are wider than their listed widths; the window opens wide enough for every
    // column at its fitted width, 提醒日期 included, with room for the scroll bar (as far as the
    // screen allows). The tab widget lays its page out only when shown: its room is asked of it.
    layout()->invalidate();
    // Applies pending geometry at once, so that the widths read next are current even before the
    // first show.
    layout()->activate();
    DataGrid* g = grid();
    // Everything beside the columns: with a window of 560, a page of 448 and a frame of 1, this is
    // 112 + 2 = 114. Columns of 520 and a scroll bar of 16 then need 650.
    const int around = width() - m_tabs->pageWidth() + 2 * g->frameWidth();
    int needed
        = around + g->fittedColumnsWidth() + g->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, g);
    if (const QScreen* s = screen())
        needed = qMin(needed, s->availableGeometry().width());
    // The minimum is applied after the screen limit: 650 on a screen 600 wide gives 600, but a
    // need of 500 still gives 560.
    setOpeningSize(this, QSize(qMax(kOpeningSize.width(), needed), kOpeningSize.height()));
}

// If storing fails, the window stays open, so the user can try again or leave without storing.
void TmrtxForm::closeAndStore()
{
    try {
        records::setDailyReminder(m_app.dm(), m_showAtStart->isChecked());
    } catch (const DbError& e) {
        m_app.messages().warning(e.engineText(), this);
        return;
    }
    accept();
}

DataGrid* TmrtxForm::grid() const
{
    return m_frame->grid();
}

TQorinPreview* TmrtxForm::print()
{
    return m_frame->print();
}

void TmrtxForm::showEvent(QShowEvent* e)
{
    // The last closing may have come while the bell was hidden, so each showing starts with it
    // visible.
    m_picture->setVisible(true);
    m_blink->start();
    QDialog::showEvent(e);
}

// Also reached by reject(), so the timer does not keep running behind a hidden window.
void TmrtxForm::done(int result)
{
    // The frame closes the list when the window is finished.
    m_blink->stop();
    QDialog::done(result);
}
