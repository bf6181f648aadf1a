/*
 * Restores the database from a backup file and has the operator sign in again when the restored
 * data calls for it. openFromMain() presets the field, chooseFile() may fill in a picked file, and
 * restore() passes the field's path to maint::restoreFrom(). Errors caught there leave the window
 * open; success closes it before the result of the operator check is acted on.
 */
#include "TrestoreForm.h"
#include "TysgcForm.h"
#include "app/app.h"
#include "backup.h"
#include "db/db_error.h"
#include "maint_window.h"
#include "restore.h"
#include "ui/messages.h"
#include "ui/modal.h"
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The default chooser. Cancelling gives an empty string, which chooseFile() takes as no change.
QString openBackupFile(QWidget* parent, const QString& start)
{
    return QFileDialog::getOpenFileName(
        parent, QStringLiteral("数据恢复"), start, QStringLiteral("*.kvb (*.kvb)"));
}

} // namespace

TrestoreForm::TrestoreForm(App& app, TysgcForm& progress)
    : m_app(app)
    , m_progress(progress)
    , m_chooser(&openBackupFile)
    , m_file(new QLineEdit(this))
    , m_choose(new QPushButton(QStringLiteral("选择文件"), this))
    , m_restore(new QPushButton(QStringLiteral("恢复"), this))
    , m_cancel(new QPushButton(QStringLiteral("取消"), this))
{
    setObjectName(QStringLiteral("TrestoreForm"));
    setWindowTitle(QStringLiteral("数据恢复"));
    m_file->setObjectName(QStringLiteral("file"));
    m_choose->setObjectName(QStringLiteral("chooseFile"));
    m_restore->setObjectName(QStringLiteral("restore"));
    m_cancel->setObjectName(QStringLiteral("cancel"));
    maintwindow::layOutFileWindow(*this, QStringLiteral("数据恢复"),
        new QLabel(QStringLiteral("恢复文件"), this), m_file, m_choose, m_restore, m_cancel);
    m_restore->setDefault(true);
    connect(m_choose, &QPushButton::clicked, this, &TrestoreForm::chooseFile);
    connect(m_restore, &QPushButton::clicked, this, &TrestoreForm::restore);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TrestoreForm::openFromMain()
{
    // This presets a folder, not a file; the backup's file name is still to be picked or typed.
    m_file->setText(QDir::toNativeSeparators(maint::defaultBackupFolder(m_app.programDir())));
    m_app.modal().run(*this);
}

void TrestoreForm::chooseFile()
{
    // The dialog starts in the default backup folder whatever the field holds.
    const QString chosen = m_chooser(this, maint::defaultBackupFolder(m_app.programDir()));
    if (!chosen.isEmpty())
        m_file->setText(QDir::toNativeSeparators(chosen));
}

void TrestoreForm::restore()
{
    Messages& msg = m_app.messages();
    // Only an empty field is refused here; other problems with the file come back as exceptions
    // from restoreFrom().
    const QString file = QDir::fromNativeSeparators(m_file->text().trimmed());
    if (file.isEmpty()) {
        msg.error(QStringLiteral("恢复文件名称不能为空！"), this);
        m_file->setFocus();
        return;
    }
    // The desk and the lists reset themselves from the change the restore publishes.
    maint::OperatorCheck check = maint::OperatorCheck::Unchanged;
    try {
        // The note is destroyed when the try block ends, before a message appears; the check
        // result is declared outside so that it outlives the block.
        ProgressNote note(m_progress, QStringLiteral("数据恢复"), QStringLiteral("正在恢复，请稍候......"));
        check = maint::restoreFrom(m_app.dm(), file, m_app.session().currentOperator);
    } catch (const maint::MaintenanceError& e) {
        msg.error(QStringLiteral("恢复失败：") + e.text(), this);
        return;
    } catch (const DbError& e) {
        // A database error is shown in the engine's own words, without the prefix a
        // MaintenanceError gets.
        msg.error(e.engineText(), this);
        return;
    }
    msg.exclamation(QStringLiteral("恭喜，您已经恢复数据成功！"), this);
    // The window is closed first, so the warning below is given no parent and the new sign-in does
    // not start over an open restore window.
    accept();
    if (check == maint::OperatorCheck::GoneOrChanged) {
        msg.warning(QStringLiteral("恢复的数据中没有当前操作人员，或其密码已经改变，请重新登录！"));
        m_app.signInAgain();
    }
}
