/*
 * Gives the maintenance dialogs their common look, from two small widget builders and two complete
 * window layouts. The layouts take widgets the window has already created, place them in a new
 * layout on the dialog and fix its size. Signals are left unconnected here, so what the buttons do
 * stays with the window.
 */
#include "maint_window.h"
#include <QBoxLayout>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace maintwindow {

QLabel* heading(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QStringLiteral("heading"));
    QFont f = l->font();
    // Scales the inherited size, so the heading follows the application's font: 10 points become
    // 16.
    f.setPointSizeF(f.pointSizeF() * 1.6);
    f.setBold(true);
    l->setFont(f);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

QPlainTextEdit* note(const QString& text, QWidget* parent)
{
    auto* n = new QPlainTextEdit(parent);
    n->setObjectName(QStringLiteral("note"));
    n->setReadOnly(true);
    n->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    n->setPlainText(text);
    QPalette p = n->palette();
    // Background and text colour are set as a pair; under a dark theme the inherited text could be
    // light and vanish on the pale yellow.
    p.setColor(QPalette::Base, QColor(255, 255, 225));
    p.setColor(QPalette::Text, Qt::black);
    n->setPalette(p);
    return n;
}

void layOutFileWindow(QDialog& d, const QString& title, QLabel* label, QLineEdit* field, QPushButton* choose,
    QPushButton* run, QPushButton* cancel)
{
    auto* v = new QVBoxLayout(&d);
    v->setContentsMargins(24, 16, 24, 16);
    v->setSpacing(10);
    v->addWidget(heading(title, &d));
    // With a buddy set, a shortcut letter in the label's text moves the focus to the field.
    label->setBuddy(field);
    v->addWidget(label);
    v->addWidget(field);
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton* b : { choose, run, cancel }) {
        b->setMinimumWidth(88);
        row->addWidget(b);
    }
    v->addLayout(row);
    d.setFixedSize(440, 190);
}

void layOutButtonWindow(QDialog& d, QPushButton* button, QPlainTextEdit* text)
{
    auto* v = new QVBoxLayout(&d);
    v->setContentsMargins(20, 16, 20, 16);
    v->setSpacing(12);
    QFont f = button->font();
    // Relative to the button's own font, as in heading(): 10 points become 14.
    f.setPointSizeF(f.pointSizeF() * 1.4);
    f.setBold(true);
    button->setFont(f);
    button->setMinimumHeight(56);
    v->addWidget(button);
    v->addWidget(text);
    d.setFixedSize(420, 280);
}

} // namespace maintwindow
