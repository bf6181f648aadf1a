/*
 * Edits one special fee item with its code, name, price and note, both for adding and for
 * changing. The open methods prepare the fields, the lock on the code and m_adding, then run the
 * window modally; accept() sends the fields and the flag to systemsettings::saveFeeItem(). A
 * refusal or a DbError shows a message and keeps the window open with the typed values, and only a
 * completed save closes it.
 */
#include "TtsfyszForm.h"
#include "app/app.h"
#include "db/db_error.h"
#include "db/query.h"
#include "db/values.h"
#include "editor_window.h"
#include "system_settings.h"
#include "ui/fields.h"
#include "ui/messages.h"
#include "ui/modal.h"
#include <QLineEdit>
#include <QPushButton>

TtsfyszForm::TtsfyszForm(App& app)
    : m_app(app)
    , m_code(new QLineEdit(this))
    , m_item(new QLineEdit(this))
    , m_price(new MoneyField(this))
    , m_note(new QLineEdit(this))
    , m_ok(new QPushButton(QStringLiteral("确定"), this))
{
    setObjectName(QStringLiteral("TtsfyszForm"));
    setWindowTitle(QStringLiteral("特殊费用设置"));
    m_code->setObjectName(QStringLiteral("code"));
    m_item->setObjectName(QStringLiteral("item"));
    m_price->setObjectName(QStringLiteral("price"));
    m_note->setObjectName(QStringLiteral("note"));
    m_ok->setObjectName(QStringLiteral("ok"));
    m_price->setRange(0, 99999999.99);
    layOutSettingsEditor(*this, nullptr,
        { { QStringLiteral("编码："), m_code }, { QStringLiteral("项目："), m_item },
            { QStringLiteral("价格："), m_price }, { QStringLiteral("说明："), m_note } },
        m_ok, QSize(340, 200));
    // The price field is left out, as it takes an amount and not text.
    app.inputMethods().registerFields({ m_code, m_item, m_note });
}

void TtsfyszForm::openForAdd()
{
    m_code->clear();
    m_item->clear();
    m_note->clear();
    m_price->setMoney(Money());
    // An earlier change may have left the code locked, and a new item needs one typed.
    m_code->setEnabled(true);
    m_adding = true;
    m_app.modal().run(*this);
}

void TtsfyszForm::openForModify(const Query& q)
{
    // A closed or empty query, or one past its last row, has no item to load, so the window stays
    // shut.
    if (!q.isOpen() || q.isEmpty() || q.eof())
        return;
    m_code->setText(q.text(QStringLiteral("编码")));
    m_item->setText(q.text(QStringLiteral("项目")));
    m_price->setMoney(values::moneyOf(q.field(QStringLiteral("价格"))));
    m_note->setText(q.text(QStringLiteral("说明")));
    // The code is the key passed to the save, with no record number beside it, so it must not
    // change while an item is modified.
    m_code->setEnabled(false);
    m_adding = false;
    m_app.modal().run(*this);
}

void TtsfyszForm::accept()
{
    systemsettings::Refusal r;
    try {
        r = systemsettings::saveFeeItem(
            m_app.dm(), { m_code->text(), m_item->text(), m_price->money(), m_note->text() }, m_adding);
    } catch (const DbError& e) {
        m_app.messages().error(e.engineText(), this);
        return;
    }
    if (r != systemsettings::Refusal::None) {
        m_app.messages().error(systemsettings::refusalText(r), this);
        // Focus follows the refusal: NoFeeName leads to the item's name, BadPrice to the price,
        // and the rest to the code.
        QWidget* field = r == systemsettings::Refusal::NoFeeName ? static_cast<QWidget*>(m_item)
            : r == systemsettings::Refusal::BadPrice             ? static_cast<QWidget*>(m_price)
                                                                 : static_cast<QWidget*>(m_code);
        field->setFocus();
        return;
    }
    // Reached only after a save without refusal; the base accept() is what closes the dialog.
    QDialog::accept();
}
