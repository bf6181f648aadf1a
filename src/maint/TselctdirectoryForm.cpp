/*
 * Opens the platform's folder dialog, starting at the desktop when the given path is blank or
 * names no existing folder.
 */
#include "TselctdirectoryForm.h"
#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>

QString TselctdirectoryForm::choose(QWidget* parent, const QString& start)
{
    QString from = start;
    if (from.trimmed().isEmpty() || !QDir(from).exists())
        from = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    return QFileDialog::getExistingDirectory(
        parent, QStringLiteral("硬盘备份路径选择"), from, QFileDialog::ShowDirsOnly);
}
