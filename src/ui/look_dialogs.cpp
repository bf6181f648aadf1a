// The file dialog's kinds of file and dates written in Chinese, through a proxy over its file list.
#include "look_dialogs.h"
#include <QDateTime>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLocale>

namespace look {

namespace {

// Columns of the dialog's file list (QFileSystemModel): name, size, kind, date modified.
constexpr int SizeColumn = 1;
constexpr int KindColumn = 2;
constexpr int DateColumn = 3;

class ChineseFileList : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override
    {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (!files || role != Qt::DisplayRole || index.column() < SizeColumn || index.column() > DateColumn)
            return QIdentityProxyModel::data(index, role);
        const QModelIndex source = mapToSource(index);
        const QFileInfo info = files->fileInfo(source);
        if (index.column() == SizeColumn) // in the program's locale, not the system's
            return files->isDir(source) ? QString() : QLocale().formattedDataSize(files->size(source));
        if (index.column() == DateColumn) {
            const QDateTime modified = files->lastModified(source);
            return modified.isValid() ? modified.toString(QStringLiteral("yyyy-MM-dd HH:mm")) : QString();
        }
        if (info.isRoot())
            return QStringLiteral("驱动器");
        if (files->isDir(source))
            return QStringLiteral("文件夹");
        const QString suffix = info.suffix();
        return suffix.isEmpty() ? QStringLiteral("文件") : suffix.toUpper() + QStringLiteral(" 文件");
    }
};

} // namespace

void speakChinese(QFileDialog& dialog)
{
    if (dynamic_cast<ChineseFileList*>(dialog.proxyModel()))
        return;
    dialog.setProxyModel(new ChineseFileList(&dialog));
}

} // namespace look
