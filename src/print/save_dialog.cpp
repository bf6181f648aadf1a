/*
 * Asks the user where to save an export and returns a path that ends in an extension fitting the
 * file type. A suggested name is cleaned and placed in the start folder, the dialog is set up with
 * one filter per type, and the chosen path is completed and its folder remembered. That folder is
 * shared by all dialogs through one static string. Filters and types must keep the same order,
 * because a filter's position is used as the type's index.
 */
#include "save_dialog.h"
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

namespace savedialog {

namespace {

// The folder saved to last, for this run of the program only.
QString& lastFolder()
{
    static QString folder;
    return folder;
}

// The index of the type whose extension ends the name, or -1.
int typeOfName(const QString& name, const QVector<FileType>& types)
{
    // Something must stand before the dot: "a.XLSX" matches the suffix "xlsx", but ".xlsx" alone
    // does not. The first matching type wins.
    for (int i = 0; i < types.size(); ++i)
        if (name.endsWith(QLatin1Char('.') + types[i].suffix, Qt::CaseInsensitive)
            && name.size() > types[i].suffix.size() + 1)
            return i;
    return -1;
}

} // namespace

QString filterOf(const FileType& type)
{
    return type.name + QStringLiteral(" (*.") + type.suffix + QLatin1Char(')');
}

QString startFolder()
{
    // The remembered folder may have been removed since, so it is checked at each use.
    if (!lastFolder().isEmpty() && QFileInfo(lastFolder()).isDir())
        return lastFolder();
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

void rememberFolder(const QString& filePath)
{
    lastFolder() = QFileInfo(filePath).absolutePath();
}

QString suggestedPath(const QString& name, const QVector<FileType>& types)
{
    QString base = QFileInfo(name).fileName();
    // Any known extension is taken off before the first type's is added: with types xlsx and csv,
    // "list.csv" becomes "list.xlsx". An unknown ending stays, so "v1.2" becomes "v1.2.xlsx".
    if (const int t = typeOfName(base, types); t >= 0)
        base.chop(types[t].suffix.size() + 1);
    if (base.isEmpty())
        base = QStringLiteral("导出");
    if (!types.isEmpty())
        base += QLatin1Char('.') + types.first().suffix;
    return QDir(startFolder()).filePath(base);
}

QString withExtension(const QString& path, const QVector<FileType>& types, int chosenType, int* typeIndex)
{
    int t = typeOfName(QFileInfo(path).fileName(), types);
    QString out = path;
    // An extension already in the name outranks the chosen filter. Without one and with chosenType
    // out of range, the path stays as it is and typeIndex gets -1.
    if (t < 0 && chosenType >= 0 && chosenType < types.size()) {
        t = chosenType;
        // A name typed with a trailing dot gets the extension after it, not a second dot.
        if (!out.endsWith(QLatin1Char('.')))
            out += QLatin1Char('.');
        out += types[t].suffix;
    }
    if (typeIndex)
        *typeIndex = t;
    return out;
}

void prepare(QFileDialog& dialog, const QString& caption, const QString& name, const QVector<FileType>& types)
{
    dialog.setWindowTitle(caption);
    // The platform's dialog would not speak Chinese; Qt's own uses the loaded translations.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    QStringList filters;
    for (const FileType& t : types)
        filters.append(filterOf(t));
    dialog.setNameFilters(filters);
    const QString suggested = suggestedPath(name, types);
    dialog.setDirectory(QFileInfo(suggested).absolutePath());
    dialog.selectFile(QFileInfo(suggested).fileName());
    if (!filters.isEmpty())
        dialog.selectNameFilter(filters.first());
}

QString askSavePath(QWidget* parent, const QString& caption, const QString& name,
    const QVector<FileType>& types, int* typeIndex)
{
    QFileDialog dialog(parent);
    prepare(dialog, caption, name, types);
    // On cancel, typeIndex and the remembered folder stay unchanged.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    QStringList filters;
    for (const FileType& t : types)
        filters.append(filterOf(t));
    const QString path = withExtension(
        dialog.selectedFiles().first(), types, int(filters.indexOf(dialog.selectedNameFilter())), typeIndex);
    rememberFolder(path);
    return path;
}

} // namespace savedialog
