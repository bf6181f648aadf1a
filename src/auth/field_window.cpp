/*
 * Gives small dialogs one common form: labelled fields, an OK and a cancel button, and a fixed
 * size. The caller creates the fields and the OK button; the cancel button is made here.
 */
#include "field_window.h"
#include "ui/fields.h"
#include <QDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

void maskPassword(QLineEdit* field)
{
    field->setEchoMode(QLineEdit::Password);
    field->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
}

void layOutFieldWindow(
    QDialog& window, const QList<FieldRow>& rows, QPushButton* ok, QSize size, const QString& group)
{
    // This becomes the window's own layout, and a widget can have just one, so call the function
    // once per window.
    auto* lay = new QVBoxLayout(&window);
    auto* form = new QFormLayout;
    if (group.isEmpty()) {
        lay->addLayout(form);
    } else {
        auto* box = new QGroupBox(group, &window);
        box->setLayout(form);
        lay->addWidget(box);
    }
    for (const FieldRow& r : rows) {
        if (r.password)
            maskPassword(r.field);
        form->addRow(r.label, r.field);
    }

    auto* cancel = new QPushButton(QStringLiteral("取消"), &window);
    cancel->setObjectName(QStringLiteral("cancel"));
    ok->setAutoDefault(true);
    cancel->setAutoDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    lay->addLayout(buttons);
    window.setFixedSize(size);

    // accept() is virtual, so connecting the base member still runs an override such as
    // TgzrysingleForm::accept().
    QObject::connect(ok, &QPushButton::clicked, &window, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, &window, &QDialog::reject);
    installEnterMovesFocus(&window);
}
