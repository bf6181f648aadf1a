#pragma once
#include <QString>
#include <QVector>

class QFileDialog;
class QWidget;

// The save dialog of every export: Qt's own dialog, so its texts come in the program's Chinese
// translations, starting in the folder saved to last during this run or else the documents folder,
// and giving a file name with its extension once.
namespace savedialog {

struct FileType {
    QString name; // "Excel 工作簿"
    QString suffix; // "xlsx"
};

// "Excel 工作簿 (*.xlsx)"
QString filterOf(const FileType& type);

// The folder a dialog starts in: the last one saved to, else the documents folder (the home
// folder where there is none).
QString startFolder();
// Notes the folder of a file saved, for the next dialog.
void rememberFolder(const QString& filePath);

// The name offered in the start folder: the suggested name (the first type's extension it may
// already carry is not doubled) with the first type's extension.
QString suggestedPath(const QString& name, const QVector<FileType>& types);
// The chosen file name ending in one of the types' extensions: kept when it has one (any case),
// else with the extension of the chosen type added. typeIndex gets the type the name ends in.
QString withExtension(const QString& path, const QVector<FileType>& types, int chosenType, int* typeIndex);

// Sets up a dialog for saving (tests look at it without running it).
void prepare(
    QFileDialog& dialog, const QString& caption, const QString& name, const QVector<FileType>& types);
// Asks for the file; empty when cancelled. typeIndex gets the type of the returned name.
QString askSavePath(QWidget* parent, const QString& caption, const QString& name,
    const QVector<FileType>& types, int* typeIndex = nullptr);

} // namespace savedialog
