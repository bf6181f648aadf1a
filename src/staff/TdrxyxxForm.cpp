/*
 * Takes the path of a spreadsheet and imports its rows as employees, showing progress meanwhile.
 * The path comes from the replaceable chooser or is typed into the field. The import reads the
 * sheet first, then passes its rows to employeeimport with a callback that drives the progress
 * window. An unreadable sheet, a database error or a refused row ends in a message and leaves this
 * window open for another try; a full run closes it with accept.
 */
#include "TdrxyxxForm.h"
#include "app/app.h"
#include "db/db_error.h"
#include "employee_import.h"
#include "ui/messages.h"
#include "ui/modal.h"
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The default chooser; it returns an empty string when the user cancels.
QString chooseFromDialog(QWidget* parent, const QString& folder)
{
    return QFileDialog::getOpenFileName(parent, QStringLiteral("选择Execl文件"), folder,
        QStringLiteral(
            "Excel 文件 (*.xls *.xlsx);;Excel 97-2003 (*.xls);;Excel 工作簿 (*.xlsx);;CSV 文件 (*.csv)"));
}
}

TdrxyxxForm::TdrxyxxForm(App& app)
    : m_app(app)
    , m_file(new QLineEdit(this))
    , m_chooser(chooseFromDialog)
{
    setObjectName(QStringLiteral("TdrxyxxForm"));
    setWindowTitle(QStringLiteral("导入员工信息"));
    m_file->setObjectName(QStringLiteral("file"));
    auto* heading = new QLabel(QStringLiteral("数据导入"), this);
    QFont f = heading->font();
    f.setPointSizeF(f.pointSizeF() * 1.6);
    f.setBold(true);
    heading->setFont(f);
    heading->setAlignment(Qt::AlignCenter);
    auto* label = new QLabel(QStringLiteral("导入文件"), this);
    label->setBuddy(m_file);
    auto* choose = new QPushButton(QStringLiteral("选择Execl文件"), this);
    choose->setObjectName(QStringLiteral("choose"));
    auto* note = new QLabel(QStringLiteral("注：导入文件中的员工编号在所有员工信息中要保证唯一性！"), this);
    note->setStyleSheet(QStringLiteral("color: red"));
    auto* run = new QPushButton(QStringLiteral("导入"), this);
    run->setObjectName(QStringLiteral("import"));
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName(QStringLiteral("cancel"));
    // Keeps Enter in the file field from pressing one of these buttons, as a QDialog does with
    // auto-default ones.
    for (QPushButton* b : { choose, run, cancel })
        b->setAutoDefault(false);
    connect(choose, &QPushButton::clicked, this, &TdrxyxxForm::chooseFile);
    connect(run, &QPushButton::clicked, this, &TdrxyxxForm::import);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* fileLine = new QHBoxLayout;
    fileLine->addWidget(m_file, 1);
    fileLine->addWidget(choose);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(run);
    buttons->addWidget(cancel);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(heading);
    lay->addWidget(label);
    lay->addLayout(fileLine);
    lay->addWidget(note);
    lay->addStretch();
    lay->addLayout(buttons);
    setFixedSize(520, 220);
}

QString TdrxyxxForm::importFolder() const
{
    const QString folder = QDir(m_app.programDir()).filePath(QStringLiteral("导入文件"));
    // mkpath also succeeds when the folder is already there.
    QDir().mkpath(folder);
    return folder;
}

void TdrxyxxForm::openEmpty()
{
    m_file->clear();
    m_app.modal().run(*this);
}

void TdrxyxxForm::chooseFile()
{
    // An empty path, from a cancelled dialog or an unset chooser, leaves the field as it was.
    const QString path = m_chooser ? m_chooser(this, importFolder()) : QString();
    if (!path.isEmpty())
        m_file->setText(QDir::toNativeSeparators(path));
}

void TdrxyxxForm::import()
{
    Messages& msg = m_app.messages();
    const QString path = m_file->text().trimmed();
    if (path.isEmpty()) {
        msg.warning(QStringLiteral("请选择导入员工的Execl文件！"), this);
        m_file->setFocus();
        return;
    }
    const workbook::Sheet sheet = workbook::readFile(path);
    if (!sheet.ok()) {
        msg.error(sheet.error, this);
        return;
    }
    // One row is left out of the count: 51 rows give 50, and an empty sheet gives 0 instead of -1.
    const int total = std::max(0, int(sheet.rows.size()) - 1);
    // The null cancel text leaves out the cancel button. The maximum is at least 1 because Qt
    // shows a busy indicator when both ends of the range are 0.
    QProgressDialog progress(
        QStringLiteral("正在导入，请稍候......"), QString(), 0, std::max(total, 1), this);
    progress.setWindowTitle(QStringLiteral("导入数据"));
    progress.setObjectName(QStringLiteral("progress"));
    progress.setWindowModality(Qt::WindowModal);
    // With no minimum duration the window appears at once, and processEvents paints it before the
    // import occupies this thread.
    progress.setMinimumDuration(0);
    progress.setValue(0);
    QApplication::processEvents();
    employeeimport::Result r;
    try {
        r = employeeimport::importRows(m_app.dm(), sheet.rows, QDate::currentDate(), [&](int done, int all) {
            // Repaint now and then, not for every row.
            if (done % 200 == 0 || done == all) {
                // With 450 rows, the counts 200, 400 and 450 get here.
                progress.setLabelText(QStringLiteral("正在导入，请稍候......（%1 / %2）").arg(done).arg(all));
                progress.setValue(done);
                QApplication::processEvents();
            }
        });
    } catch (const DbError& e) {
        progress.close();
        msg.error(e.engineText(), this);
        return;
    }
    progress.close();
    // A refusedRow above 0 marks a stopped run; the rows before it stay imported, so the message
    // gives their number too.
    if (r.refusedRow > 0) {
        msg.error(QStringLiteral("第 %1 行未能导入，导入已停止（此前的 %2 行已导入）：\n%3")
                      .arg(r.refusedRow)
                      .arg(r.imported)
                      .arg(r.reason),
            this);
        return;
    }
    msg.warning(QStringLiteral("数据导入成功！"), this);
    accept();
}
