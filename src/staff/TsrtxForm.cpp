/*
 * Loads one month's birthdays into a data module query and shows, exports or prints them. Opening
 * the window and the count button both go through fill, which rebuilds the rows and reopens the
 * query; the grid and the print preview use that same query. It is closed in done, which QDialog
 * calls for accept and reject alike.
 */
#include "TsrtxForm.h"
#include "TsrtxreportForm.h"
#include "app/app.h"
#include "birthdays.h"
#include "db/db_error.h"
#include "print/TQorinPreview.h"
#include "print/exporter.h"
#include "ui/grid.h"
#include "ui/messages.h"
#include "ui/modal.h"
#include "ui/window_geometry.h"
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TsrtxForm::TsrtxForm(App& app)
    : m_app(app)
    , m_month(new QComboBox(this))
    , m_grid(new DataGrid(this))
{
    setObjectName(QStringLiteral("TsrtxForm"));
    setWindowTitle(QStringLiteral("生日提醒"));
    m_month->setObjectName(QStringLiteral("month"));
    for (int m = 1; m <= 12; ++m)
        m_month->addItem(QString::number(m));
    m_grid->setObjectName(QStringLiteral("grid"));
    auto* label = new QLabel(QStringLiteral("月份："), this);
    label->setBuddy(m_month);
    auto* line = new QHBoxLayout;
    line->addWidget(label);
    line->addWidget(m_month);
    // Creates, connects and places a button, so the buttons stand in the order of the calls below.
    const auto button = [&](const char* name, const char* text, auto&& run) {
        auto* b = new QPushButton(QString::fromUtf8(text), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, run);
        line->addWidget(b);
    };
    button("count", "统计", [this] { count(); });
    button("print", "打印", [this] { print(); });
    button("export", "导出",
        [this] { exporter::exportGridAs(*m_grid, m_app.messages(), this, QStringLiteral("生日提醒")); });
    button("quit", "退出", [this] { reject(); });
    line->addStretch();
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(line);
    lay->addWidget(m_grid, 1);
    setOpeningSize(this, QSize(660, 480));
    m_grid->setQuery(&app.dm().ADODS_srtx);
    m_grid->setColumns({ { QStringLiteral("类型"), 120 }, { QStringLiteral("姓名"), 120 },
        { QStringLiteral("性别"), 120 }, { QStringLiteral("年龄"), 120 }, { QStringLiteral("生日"), 120 } });
}

// Takes a month from 1 to 12. On a database error it shows the message and returns false, skipping
// the layout and cursor steps.
bool TsrtxForm::fill(int month)
{
    Query& q = m_app.dm().ADODS_srtx;
    try {
        // Closed before the rows are rebuilt and opened afterwards, so that it reads the new
        // month.
        q.close();
        birthdays::fillMonth(m_app.dm(), month, QDate::currentDate());
        q.open();
    } catch (const DbError& e) {
        m_app.messages().error(e.engineText(), this);
        return false;
    }
    m_filledMonth = month;
    m_grid->applyLayout();
    q.first();
    return true;
}

void TsrtxForm::openFromMain()
{
    const int month = QDate::currentDate().month();
    // fill has already shown its error, so the window just stays shut.
    if (!fill(month))
        return;
    // The items start at 1, so March (3) sits at index 2; count adds the 1 back.
    m_month->setCurrentIndex(month - 1);
    m_app.modal().run(*this);
}

void TsrtxForm::count()
{
    fill(m_month->currentIndex() + 1);
}

TQorinPreview* TsrtxForm::print()
{
    const Query& q = m_app.dm().ADODS_srtx;
    // A failed fill can leave the query closed, and then there is nothing to preview.
    if (!q.isOpen())
        return nullptr;
    return TQorinPreview::open(
        TsrtxreportForm::layout(m_month->currentIndex() + 1), q, m_app.messages(), this);
}

void TsrtxForm::done(int result)
{
    m_app.dm().ADODS_srtx.close();
    QDialog::done(result);
}
