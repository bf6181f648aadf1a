/*
 * Offers the installed input methods and saves the chosen name to the settings file. The list is
 * filled through a callback, so the window can be showing before it has entries. OK saves first
 * and closes only if that succeeded; Cancel writes nothing.
 */
#include "TsrfForm.h"
#include "app.h"
#include "settings_file.h"
#include "ui/input_methods.h"
#include "ui/messages.h"
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TsrfForm::TsrfForm(App& app)
    : m_app(app)
    , m_list(new QComboBox(this))
{
    setObjectName(QStringLiteral("TsrfForm"));
    setWindowTitle(QStringLiteral("设置输入法"));
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(new QLabel(QStringLiteral("请选择输入法："), this));
    m_list->setObjectName(QStringLiteral("methodList"));
    m_list->setEditable(false);
    // The names may arrive after the window was made; none is chosen for the operator.
    InputMethods::findInstalled(this, [this](const QStringList& names) {
        m_list->addItems(names);
        // A combo box selects its first item when filled, so the selection is cleared again.
        m_list->setCurrentIndex(-1);
    });
    lay->addWidget(m_list);
    auto* note = new QLabel(QStringLiteral("注：软件重启后输入法设置生效！"), this);
    note->setStyleSheet(QStringLiteral("color: red;"));
    lay->addWidget(note);
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setObjectName(QStringLiteral("ok"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName(QStringLiteral("cancel"));
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    lay->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &TsrfForm::accept);
    connect(cancel, &QPushButton::clicked, this, &TsrfForm::reject);
    setFixedSize(300, 150);
}

// Replaces the dialog's own accept, so Enter on the default button saves too. A failed write shows
// the error and leaves the window open for another try.
void TsrfForm::accept()
{
    // Without a selection an empty name is written, not refused.
    const QString name = m_list->currentIndex() < 0 ? QString() : m_list->currentText().trimmed();
    QString error;
    if (!settingsfile::writeInput(m_app.settingsPath(), name, &error)) {
        m_app.messages().error(error, this);
        return;
    }
    QDialog::accept();
}
