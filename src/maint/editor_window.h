#pragma once
#include <QList>
#include <QSize>
#include <QString>

class QDialog;
class QLayout;
class QPushButton;
class QWidget;

// Lays out a small settings editor: an optional heading line, labelled fields in tab order, then
// "确定" (`ok`, running the window's accept()) and "取消". Enter moves from field to field.
struct EditorRow {
    QString label;
    QWidget* field;
};
void layOutSettingsEditor(
    QDialog& window, QWidget* heading, const QList<EditorRow>& rows, QPushButton* ok, QSize size);
