#include "messages.h"
#include <QApplication>
#include <QMessageBox>

bool BoxMessages::show(Kind kind, const QString& text, const QString& title, QWidget* parent)
{
    if (!parent)
        parent = QApplication::activeWindow();
    const QString t = title.isEmpty() ? defaultTitle() : title;
    QMessageBox::Icon icon = QMessageBox::Information;
    switch (kind) {
    case Error:
        icon = QMessageBox::Critical;
        break;
    case Warning:
    case Exclamation:
        icon = QMessageBox::Warning;
        break;
    case Question:
        icon = QMessageBox::Question;
        break;
    case Information:
        icon = QMessageBox::Information;
        break;
    }
    QMessageBox box(icon, t, text, QMessageBox::NoButton, parent);
    if (kind == Question) {
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Ok);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
    }
    return box.exec() == QMessageBox::Ok;
}
