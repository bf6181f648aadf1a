/*
 * Edits one article in a modal window, blank for a new article or filled from the current row of a
 * list. The two opening methods set the fields, the lock on the number and the adding flag before
 * the window runs, and accept() relies on that flag to choose between insert and update. The
 * checks and the writing are done by articles::save(); a refusal or a database error leaves the
 * window open with the input as typed.
 */
#include "TspxxForm.h"
#include "app/app.h"
#include "articles.h"
#include "db/db_error.h"
#include "db/query.h"
#include "db/values.h"
#include "ui/fields.h"
#include "ui/messages.h"
#include "ui/modal.h"
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TspxxForm::TspxxForm(App& app)
    : m_app(app)
    , m_number(new QLineEdit(this))
    , m_name(new QLineEdit(this))
    , m_model(new QLineEdit(this))
    , m_unit(new QLineEdit(this))
    , m_purchase(new MoneyField(this))
    , m_sale(new MoneyField(this))
    , m_maker(new QLineEdit(this))
    , m_note(new QLineEdit(this))
    , m_ok(new QPushButton(QStringLiteral("确定"), this))
{
    setObjectName(QStringLiteral("TspxxForm"));
    setWindowTitle(QStringLiteral("商品信息"));
    m_number->setObjectName(QStringLiteral("number"));
    m_name->setObjectName(QStringLiteral("name"));
    m_model->setObjectName(QStringLiteral("model"));
    m_unit->setObjectName(QStringLiteral("unit"));
    m_purchase->setObjectName(QStringLiteral("purchasePrice"));
    m_sale->setObjectName(QStringLiteral("salePrice"));
    m_maker->setObjectName(QStringLiteral("maker"));
    m_note->setObjectName(QStringLiteral("note"));
    m_ok->setObjectName(QStringLiteral("ok"));
    // Keeps the input between 0 and 99999999.99; articles::save() still checks both prices against
    // its own ranges.
    m_purchase->setRange(0, 99999999.99);
    m_sale->setRange(0, 99999999.99);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("商品编号："), m_number);
    form->addRow(QStringLiteral("商品名称："), m_name);
    form->addRow(QStringLiteral("规格型号："), m_model);
    form->addRow(QStringLiteral("单    位："), m_unit);
    form->addRow(QStringLiteral("预设进价："), m_purchase);
    form->addRow(QStringLiteral("预设出价："), m_sale);
    form->addRow(QStringLiteral("生产厂商："), m_maker);
    form->addRow(QStringLiteral("备    注："), m_note);
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName(QStringLiteral("cancel"));
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(m_ok, QDialogButtonBox::AcceptRole);
    buttons->addButton(cancel, QDialogButtonBox::RejectRole);
    connect(m_ok, &QPushButton::clicked, this, &TspxxForm::accept);
    connect(cancel, &QPushButton::clicked, this, &TspxxForm::reject);
    // A QDialog lets Enter press an auto-default button. Here Enter moves the focus to the next
    // field, so neither button may claim the key.
    m_ok->setAutoDefault(false);
    cancel->setAutoDefault(false);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(form);
    lay->addWidget(buttons);
    setFixedSize(360, 330);
    installEnterMovesFocus(this);
    // The two price fields are left out, as they hold amounts and not text.
    app.inputMethods().registerFields({ m_number, m_name, m_model, m_unit, m_maker, m_note });
}

// The window is created once and reused, so whatever the last opening left in the fields has to be
// cleared here.
void TspxxForm::openForAdd()
{
    for (QLineEdit* f : { m_number, m_name, m_model, m_unit, m_maker, m_note })
        f->clear();
    m_purchase->setMoney(Money());
    m_sale->setMoney(Money());
    // Undoes the lock that an earlier openForModify() may have left.
    m_number->setEnabled(true);
    m_adding = true;
    m_app.modal().run(*this);
}

// Copies the current row of the list into the fields, so the list must stand on the article to be
// changed.
void TspxxForm::openForModify(const Query& list)
{
    m_number->setText(list.text(QStringLiteral("商品编号")));
    m_name->setText(list.text(QStringLiteral("商品名称")));
    m_model->setText(list.text(QStringLiteral("规格型号")));
    m_unit->setText(list.text(QStringLiteral("单位")));
    m_maker->setText(list.text(QStringLiteral("生产厂商")));
    m_note->setText(list.text(QStringLiteral("备注")));
    m_purchase->setMoney(values::moneyOf(list.field(QStringLiteral("预设进价"))));
    m_sale->setMoney(values::moneyOf(list.field(QStringLiteral("预设出价"))));
    // The update in articles::save() finds its row by this number; a changed number would miss the
    // article or hit another one.
    m_number->setEnabled(false);
    m_adding = false;
    m_app.modal().run(*this);
}

void TspxxForm::accept()
{
    // The texts go over as typed, since articles::save() trims them itself.
    const articles::Article a { m_number->text(), m_name->text(), m_model->text(), m_unit->text(),
        m_purchase->money(), m_sale->money(), m_maker->text(), m_note->text() };
    articles::Refusal r;
    try {
        r = articles::save(m_app.dm(), a, m_adding);
    } catch (const DbError& e) {
        m_app.messages().error(e.engineText(), this);
        return;
    }
    if (r != articles::Refusal::None) {
        m_app.messages().error(articles::refusalText(r), this);
        // The number field is the starting choice and covers both the empty and the duplicate
        // number; the refusals below point to their own fields.
        QWidget* field = m_number;
        if (r == articles::Refusal::NoName)
            field = m_name;
        else if (r == articles::Refusal::BadPurchasePrice)
            field = m_purchase;
        else if (r == articles::Refusal::BadSalePrice)
            field = m_sale;
        field->setFocus();
        return;
    }
    // Reached only after the article is stored, so an accepted window means a committed change.
    QDialog::accept();
}
