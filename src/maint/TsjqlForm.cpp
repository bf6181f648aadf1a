/*
 * Runs the data clean-up from a window with a start button and a note on what is cleared and what
 * stays. openFromMain() shows it modally, and the button calls cleanUp(), which leaves the work to
 * maint::cleanUp() and closes the window after reporting success. A DbError is shown instead and
 * leaves the window open.
 */
#include "TsjqlForm.h"
#include "TysgcForm.h"
#include "app/app.h"
#include "compaction.h"
#include "db/db_error.h"
#include "maint_window.h"
#include "ui/messages.h"
#include "ui/modal.h"
#include <QPlainTextEdit>
#include <QPushButton>

TsjqlForm::TsjqlForm(App& app, TysgcForm& progress)
    : m_app(app)
    , m_progress(progress)
    , m_start(new QPushButton(QStringLiteral("开始清理"), this))
    , m_note(maintwindow::note(
          QStringLiteral(
              "    "
              "系统数据只能清理一次，请慎重使用本功能。本功能清除客户信息、特殊护理、缴费信息、上下工查询、"
              "预支工资、支付发放工资统计等信息，系统各项基本档案各项数据不在清理范围，继续保留。如需清除请用"
              "户"
              "自行删除。"),
          this))
{
    setObjectName(QStringLiteral("TsjqlForm"));
    setWindowTitle(QStringLiteral("数据清理"));
    m_start->setObjectName(QStringLiteral("start"));
    maintwindow::layOutButtonWindow(*this, m_start, m_note);
    connect(m_start, &QPushButton::clicked, this, &TsjqlForm::cleanUp);
}

void TsjqlForm::openFromMain()
{
    m_app.modal().run(*this);
}

void TsjqlForm::cleanUp()
{
    try {
        // Its scope ends with the try block, so it is gone before either message appears.
        ProgressNote note(m_progress, QStringLiteral("清理数据"), QStringLiteral("正在清理，请稍候......"));
        maint::cleanUp(m_app.dm());
    } catch (const DbError& e) {
        m_app.messages().error(e.engineText(), this);
        return;
    }
    m_app.messages().exclamation(QStringLiteral("数据清理完毕！"), this);
    accept();
}
