/*
 * Compacts the database from a window with a start button and a note for the operator.
 * openFromMain() shows it modally, and the button calls compact(), which runs maint::compact()
 * under a progress note, reports success and closes. After a MaintenanceError the window stays
 * open, so the operator can close other programs and start again.
 */
#include "TsjysForm.h"
#include "TysgcForm.h"
#include "app/app.h"
#include "compaction.h"
#include "db/db_error.h"
#include "maint_window.h"
#include "ui/messages.h"
#include "ui/modal.h"
#include <QPlainTextEdit>
#include <QPushButton>

TsjysForm::TsjysForm(App& app, TysgcForm& progress)
    : m_app(app)
    , m_progress(progress)
    , m_start(new QPushButton(QStringLiteral("开始压缩"), this))
    , m_note(maintwindow::note(
          QStringLiteral("    随着输入数据的增多，数据库文件自然会相应加大。本系统具有数据压缩功能，以便于"
                         "更快地搜索数据。用户在使用本功能前必须关闭主窗口以外的其它所有窗口。"),
          this))
{
    setObjectName(QStringLiteral("TsjysForm"));
    setWindowTitle(QStringLiteral("数据压缩"));
    m_start->setObjectName(QStringLiteral("start"));
    maintwindow::layOutButtonWindow(*this, m_start, m_note);
    connect(m_start, &QPushButton::clicked, this, &TsjysForm::compact);
}

void TsjysForm::openFromMain()
{
    m_app.modal().run(*this);
}

void TsjysForm::compact()
{
    Messages& msg = m_app.messages();
    try {
        ProgressNote note(m_progress, QStringLiteral("压缩数据"), QStringLiteral("正在压缩，请稍候......"));
        maint::compact(m_app.dm());
    } catch (const maint::MaintenanceError&) {
        // The exception's own text is not shown; each MaintenanceError leads to this one advice.
        msg.exclamation(
            QStringLiteral("压缩失败,可能是其它程序也打开了此数据库，请退出其它程序后再试。"), this);
        return;
    }
    msg.exclamation(QStringLiteral("恭喜，您已经压缩数据成功！"), this);
    accept();
}
