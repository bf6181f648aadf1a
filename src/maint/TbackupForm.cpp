/*
 * Copies the live database into a folder the operator names. openFromMain() fills in the default
 * folder and runs the window modally; choosePath() may replace it, and backup() reads whatever the
 * field holds when the button is pressed. The steps run in a fixed order: path given, database
 * undamaged, folder present, copy made. A failure reported at one of them shows a message and
 * leaves the window open for another try. The field shows native separators, while the code works
 * with forward slashes.
 */
#include "TbackupForm.h"
#include "TselctdirectoryForm.h"
#include "TysgcForm.h"
#include "app/app.h"
#include "backup.h"
#include "maint_window.h"
#include "ui/messages.h"
#include "ui/modal.h"
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TbackupForm::TbackupForm(App& app, TysgcForm& progress)
    : m_app(app)
    , m_progress(progress)
    , m_chooser(&TselctdirectoryForm::choose)
    , m_path(new QLineEdit(this))
    , m_choose(new QPushButton(QStringLiteral("选择路径"), this))
    , m_backup(new QPushButton(QStringLiteral("备份"), this))
    , m_cancel(new QPushButton(QStringLiteral("取消"), this))
{
    setObjectName(QStringLiteral("TbackupForm"));
    setWindowTitle(QStringLiteral("数据备份"));
    m_path->setObjectName(QStringLiteral("path"));
    m_choose->setObjectName(QStringLiteral("choosePath"));
    m_backup->setObjectName(QStringLiteral("backup"));
    m_cancel->setObjectName(QStringLiteral("cancel"));
    maintwindow::layOutFileWindow(*this, QStringLiteral("数据备份"),
        new QLabel(QStringLiteral("备份路径"), this), m_path, m_choose, m_backup, m_cancel);
    m_backup->setDefault(true);
    connect(m_choose, &QPushButton::clicked, this, &TbackupForm::choosePath);
    connect(m_backup, &QPushButton::clicked, this, &TbackupForm::backup);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TbackupForm::openFromMain()
{
    m_path->setText(QDir::toNativeSeparators(maint::defaultBackupFolder(m_app.programDir())));
    m_app.modal().run(*this);
}

void TbackupForm::choosePath()
{
    // The typed path is the starting folder, so a path entered by hand is not lost; an empty
    // result means cancelled and leaves the field alone.
    const QString chosen = m_chooser(this, QDir::fromNativeSeparators(m_path->text().trimmed()));
    if (!chosen.isEmpty())
        m_path->setText(QDir::toNativeSeparators(chosen));
}

void TbackupForm::backup()
{
    Messages& msg = m_app.messages();
    const QString folder = QDir::fromNativeSeparators(m_path->text().trimmed());
    if (folder.isEmpty()) {
        msg.error(QStringLiteral("备份路径不能为空！"), this);
        m_path->setFocus();
        return;
    }
    // This comes before anything is written, because a copy of a damaged database would replace
    // the earlier backup in the same folder.
    const QString damage = maint::quickCheck(m_app.dm().mainADOC);
    if (!damage.isEmpty()) {
        msg.error(
            QStringLiteral("数据库文件已损坏，没有备份，原有的备份文件保持不变。请用最近的备份恢复数据。\n")
                + damage,
            this);
        return;
    }
    // mkpath() also creates missing parent folders and succeeds when the folder already exists.
    if (!QDir().mkpath(folder)) {
        msg.error(QStringLiteral("备份失败：无法建立文件夹 %1").arg(QDir::toNativeSeparators(folder)), this);
        return;
    }
    try {
        // The note's scope ends with the try block, so it is destroyed before the error or success
        // message appears.
        ProgressNote note(m_progress, QStringLiteral("数据备份"), QStringLiteral("正在备份，请稍候......"));
        // Between the copy's steps the note may repaint; the operator's input waits.
        maint::copyDatabase(m_app.dm().mainADOC, maint::manualBackupPath(folder),
            [](int, int) { QApplication::processEvents(QEventLoop::ExcludeUserInputEvents); });
    } catch (const maint::MaintenanceError& e) {
        msg.error(QStringLiteral("备份失败：") + e.text(), this);
        return;
    }
    msg.exclamation(QStringLiteral("恭喜，您已经备份数据成功！"), this);
    accept();
}
