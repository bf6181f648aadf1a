#pragma once
#include <QList>
#include <QSize>
#include <QString>

class QDialog;
class QLineEdit;
class QPushButton;

// Shows "*" for each character typed.
void maskPassword(QLineEdit* field);

// One labelled field of the small operator, password and profile windows.
struct FieldRow {
    QString label;
    QLineEdit* field;
    bool password = false; // masked with "*"
};

// Lays out such a window: its fields (inside a group box when `group` is given) above a row with
// `ok` and "取消". `ok` runs the window's accept(), "取消" and Esc close it, Enter moves from field
// to field. The window keeps the fixed size given.
void layOutFieldWindow(
    QDialog& window, const QList<FieldRow>& rows, QPushButton* ok, QSize size, const QString& group = {});
