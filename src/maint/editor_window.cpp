/*
 * Turns an empty dialog and a caller's ready-made fields into a finished settings editor, wiring
 * its buttons and keyboard in one call.
 */
#include "editor_window.h"
#include "ui/fields.h"
#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

void layOutSettingsEditor(
    QDialog& w, QWidget* heading, const QList<EditorRow>& rows, QPushButton* ok, QSize size)
{
    auto* lay = new QVBoxLayout(&w);
    if (heading)
        lay->addWidget(heading);
    auto* form = new QFormLayout;
    for (const auto& r : rows)
        form->addRow(r.label, r.field);
    lay->addLayout(form);
    auto* cancel = new QPushButton(QStringLiteral("取消"), &w);
    cancel->setObjectName(QStringLiteral("cancel"));
    // A QDialog presses an auto-default button on Enter; switching this off on both leaves the key
    // free for moving between fields.
    ok->setAutoDefault(false);
    cancel->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    lay->addStretch();
    lay->addLayout(buttons);
    // accept() is virtual, so an editor's own override runs here and can keep the window open by
    // not calling the base.
    QObject::connect(ok, &QPushButton::clicked, &w, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, &w, &QDialog::reject);
    w.setFixedSize(size);
    installEnterMovesFocus(&w);
}
