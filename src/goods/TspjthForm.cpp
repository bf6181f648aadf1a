/*
 * Books one movement of goods in or out of stock. openForMode() sets the direction and clears the
 * form; the user then switches to a picker panel in the same window, and pick() copies the chosen
 * article into the read-only fields. The total is derived from price and quantity and is not
 * typed. accept() validates, asks for confirmation and books, leaving the window open on any
 * refusal so the input survives. The direction decides both the title and which preset price is
 * offered, so it must be set before either is used.
 */
#include "TspjthForm.h"
#include "app/app.h"
#include "db/db_error.h"
#include "db/values.h"
#include "ui/fields.h"
#include "ui/grid.h"
#include "ui/messages.h"
#include "ui/modal.h"
#include "ui/tool_bar.h"
#include "ui/window_geometry.h"
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Writes up to 15 significant digits without trailing zeros, so 12.50 reads "12.5" and binary
// noise as in 0.1 + 0.2 reads "0.3". A null value converts to 0 and reads "0".
QString plainNumber(const QVariant& v)
{
    return QString::number(v.toDouble(), 'g', 15);
}
}

TspjthForm::TspjthForm(App& app)
    : m_app(app)
    , m_number(new QLineEdit(this))
    , m_pickButton(new QToolButton(this))
    , m_name(new QLineEdit(this))
    , m_purchase(new QLineEdit(this))
    , m_sale(new QLineEdit(this))
    , m_unit(new QLineEdit(this))
    , m_stock(new QLineEdit(this))
    , m_quantity(new QLineEdit(this))
    , m_price(new MoneyField(this))
    , m_total(new MoneyField(this))
    , m_note(new QLineEdit(this))
    , m_ok(new QPushButton(QStringLiteral("确定"), this))
    , m_form(new QWidget(this))
    , m_picker(new QWidget(this))
    , m_pickerGrid(new DataGrid(m_picker))
{
    setObjectName(QStringLiteral("TspjthForm"));
    setWindowTitle(QStringLiteral("商品进退货"));
    m_number->setObjectName(QStringLiteral("number"));
    m_pickButton->setObjectName(QStringLiteral("pickArticle"));
    m_name->setObjectName(QStringLiteral("name"));
    m_purchase->setObjectName(QStringLiteral("purchasePrice"));
    m_sale->setObjectName(QStringLiteral("salePrice"));
    m_unit->setObjectName(QStringLiteral("unit"));
    m_stock->setObjectName(QStringLiteral("stock"));
    m_quantity->setObjectName(QStringLiteral("quantity"));
    m_price->setObjectName(QStringLiteral("price"));
    m_total->setObjectName(QStringLiteral("total"));
    m_note->setObjectName(QStringLiteral("note"));
    m_ok->setObjectName(QStringLiteral("ok"));
    m_picker->setObjectName(QStringLiteral("picker"));
    m_picker->setAccessibleName(QStringLiteral("选择货品"));
    m_pickerGrid->setObjectName(QStringLiteral("pickerGrid"));

    // These fields are filled by pick() alone. Click focus keeps them out of the Tab order while
    // their text can still be selected and copied.
    for (QLineEdit* f : { m_number, m_name, m_purchase, m_sale, m_unit, m_stock }) {
        f->setReadOnly(true);
        f->setFocusPolicy(Qt::ClickFocus);
    }
    m_pickButton->setText(QStringLiteral("…"));
    m_pickButton->setToolTip(QStringLiteral("选择货品"));
    m_pickButton->setAccessibleName(QStringLiteral("选择货品"));
    // Digits and the decimal point only; a lone point is caught when saving.
    m_quantity->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), m_quantity));
    m_total->setReadOnly(true);
    m_total->setFocusPolicy(Qt::NoFocus);

    auto* group = new QGroupBox(QStringLiteral("货品信息"), m_form);
    auto* info = new QFormLayout(group);
    auto* numberRow = new QHBoxLayout;
    numberRow->addWidget(m_number, 1);
    numberRow->addWidget(m_pickButton);
    auto* numberLabel = new QLabel(QStringLiteral("货品编号："), group);
    // The row holds a layout instead of a single field, so QFormLayout sets no buddy for the label
    // by itself.
    numberLabel->setBuddy(m_number);
    info->addRow(numberLabel, numberRow);
    info->addRow(QStringLiteral("货品名称："), m_name);
    info->addRow(QStringLiteral("预设进价："), m_purchase);
    info->addRow(QStringLiteral("预设出价："), m_sale);
    info->addRow(QStringLiteral("单    位："), m_unit);
    info->addRow(QStringLiteral("库存数量："), m_stock);
    auto* entry = new QFormLayout;
    entry->addRow(QStringLiteral("数量："), m_quantity);
    entry->addRow(QStringLiteral("单价："), m_price);
    entry->addRow(QStringLiteral("总金额："), m_total);
    entry->addRow(QStringLiteral("备注："), m_note);
    auto* cancel = new QPushButton(QStringLiteral("取消"), m_form);
    cancel->setObjectName(QStringLiteral("cancel"));
    // Push buttons in a dialog are auto-default, which would let Enter press one of them; here
    // Enter is meant to move the focus, as installed at the end of the constructor.
    m_ok->setAutoDefault(false);
    cancel->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);
    // The form and the picker are shown in turn, each with its "取消" on Esc.
    markKeyScope(*m_form);
    markKeyScope(*m_picker);
    auto* formLay = new QVBoxLayout(m_form);
    formLay->setContentsMargins(0, 0, 0, 0);
    formLay->addWidget(group);
    formLay->addLayout(entry);
    formLay->addLayout(buttons);

    // The article picker: a panel over the window, hidden until the small button is pressed.
    m_pickerGrid->setQuery(&app.dm().ADODS_xzsp);
    const auto money = GridColumn::Money;
    m_pickerGrid->setColumns({ { QStringLiteral("商品编号"), 60 }, { QStringLiteral("商品名称"), 90 },
        { QStringLiteral("规格型号"), 60 }, { QStringLiteral("单位"), 50 },
        { QStringLiteral("库存数量"), 60 }, { QStringLiteral("预设进价"), 60, money },
        { QStringLiteral("预设出价"), 60, money }, { QStringLiteral("生产厂商"), 100 },
        { QStringLiteral("备注"), 150 } });
    m_pickerGrid->setSpaceActivatesRow(true);
    auto* pickOk = new QPushButton(QStringLiteral("确定"), m_picker);
    pickOk->setObjectName(QStringLiteral("pickOk"));
    auto* pickCancel = new QPushButton(QStringLiteral("取消"), m_picker);
    pickCancel->setObjectName(QStringLiteral("pickCancel"));
    pickOk->setAutoDefault(false);
    pickCancel->setAutoDefault(false);
    auto* pickButtons = new QHBoxLayout;
    pickButtons->addStretch();
    pickButtons->addWidget(pickOk);
    pickButtons->addWidget(pickCancel);
    auto* pickLay = new QVBoxLayout(m_picker);
    pickLay->setContentsMargins(0, 0, 0, 0);
    pickLay->addWidget(m_pickerGrid, 1);
    pickLay->addLayout(pickButtons);
    // Hidden from the start, so that only one of the two panels in the layout takes up the window.
    m_picker->hide();

    auto* lay = new QVBoxLayout(this);
    lay->addWidget(m_form);
    lay->addWidget(m_picker);
    setOpeningSize(this, QSize(560, 440));

    connect(m_pickButton, &QToolButton::clicked, this, &TspjthForm::showPicker);
    connect(pickOk, &QPushButton::clicked, this, &TspjthForm::pick);
    connect(m_pickerGrid, &DataGrid::rowActivated, this, [this] { pick(); });
    connect(pickCancel, &QPushButton::clicked, this, &TspjthForm::cancelPicker);
    // A price change updates the total at once. The quantity has no such connection: its total
    // follows when the field loses focus, through the event filter below.
    connect(m_price, &QDoubleSpinBox::valueChanged, this, &TspjthForm::recomputeTotal);
    connect(m_ok, &QPushButton::clicked, this, &TspjthForm::accept);
    connect(cancel, &QPushButton::clicked, this, &TspjthForm::reject);
    m_quantity->installEventFilter(this);
    installEnterMovesFocus(this);
    app.inputMethods().registerFields({ m_note });
}

void TspjthForm::openForMode(stock::Direction direction)
{
    for (QLineEdit* f : { m_number, m_name, m_purchase, m_sale, m_unit, m_stock, m_note })
        f->clear();
    m_quantity->setText(QStringLiteral("1"));
    // Blocked so that resetting the price does not run recomputeTotal(); the total is reset
    // explicitly instead.
    m_price->blockSignals(true);
    m_price->setMoney(Money());
    m_price->blockSignals(false);
    m_total->setMoney(Money());
    // Set before cancelPicker(), which chooses the window title from it.
    m_direction = direction;
    // Also brings the form back to the front in case the picker was last shown.
    cancelPicker();
    m_app.modal().run(*this);
}

void TspjthForm::showPicker()
{
    Query& q = m_app.dm().ADODS_xzsp;
    try {
        // Closed and opened again so that the stock figures and prices offered are read afresh
        // each time.
        q.close();
        q.open();
    } catch (const DbError& e) {
        // The panels have not been switched yet, so after a failed read the user is still on the
        // form.
        m_app.messages().warning(e.engineText(), this);
        return;
    }
    m_pickerGrid->applyLayout();
    m_form->hide();
    m_picker->show();
    // The picker takes the whole window: its title says what is asked.
    setWindowTitle(QStringLiteral("选择货品"));
    m_pickerGrid->setFocus();
}

void TspjthForm::cancelPicker()
{
    // Closing the query invalidates its current row; pick() therefore copies what it needs before
    // calling this.
    m_app.dm().ADODS_xzsp.close();
    m_picker->hide();
    m_form->show();
    setWindowTitle(
        m_direction == stock::Direction::In ? QStringLiteral("货品入库") : QStringLiteral("货品出库"));
}

void TspjthForm::pick()
{
    Query& q = m_app.dm().ADODS_xzsp;
    // Without a current row the picker simply stays open, and the form keeps the article it had.
    if (!q.isOpen() || q.isEmpty() || q.eof())
        return;
    m_number->setText(q.text(QStringLiteral("商品编号")));
    m_name->setText(q.text(QStringLiteral("商品名称")));
    m_purchase->setText(plainNumber(q.field(QStringLiteral("预设进价"))));
    m_sale->setText(plainNumber(q.field(QStringLiteral("预设出价"))));
    m_stock->setText(plainNumber(q.field(QStringLiteral("库存数量"))));
    m_unit->setText(q.text(QStringLiteral("单位")));
    // A quantity typed for the previous article is not carried over to the new one.
    m_quantity->setText(QStringLiteral("1"));
    // Goods coming in are offered at the preset purchase price, goods going out at the preset sale
    // price. The user may still change it.
    const Money price = values::moneyOf(q.field(
        m_direction == stock::Direction::In ? QStringLiteral("预设进价") : QStringLiteral("预设出价")));
    m_price->blockSignals(true);
    m_price->setMoney(price);
    m_price->blockSignals(false);
    // The signal was blocked, so the total is set here, with the quantity known to be 1: a price
    // of 12.50 gives 12.50.
    m_total->setMoney(stock::total(m_price->money(), 1));
    cancelPicker();
    // The quantity "1" is selected, so that typing replaces it.
    m_quantity->setFocus();
    m_quantity->selectAll();
}

void TspjthForm::recomputeTotal()
{
    double quantity = 0;
    // While the quantity cannot be read as a number, for instance a lone ".", the last total stays
    // in place and no message appears.
    if (stock::parseQuantity(m_quantity->text(), &quantity))
        m_total->setMoney(stock::total(m_price->money(), quantity));
}

void TspjthForm::quantityLeft()
{
    // An emptied quantity counts as 1, the same default the form opens with.
    if (m_quantity->text().trimmed().isEmpty())
        m_quantity->setText(QStringLiteral("1"));
    recomputeTotal();
}

bool TspjthForm::eventFilter(QObject* o, QEvent* e)
{
    // The event is only observed and is still passed on, so the line edit handles its loss of
    // focus as usual.
    if (o == m_quantity && e->type() == QEvent::FocusOut)
        quantityLeft();
    return QDialog::eventFilter(o, e);
}

void TspjthForm::accept()
{
    Messages& msg = m_app.messages();
    if (m_number->text().trimmed().isEmpty()) {
        msg.exclamation(stock::refusalText(stock::Refusal::NoArticle), this);
        return;
    }
    // Repeats the rule of quantityLeft(), because accept() can run without the field having lost
    // the focus.
    if (m_quantity->text().trimmed().isEmpty())
        m_quantity->setText(QStringLiteral("1"));
    double quantity = 0;
    // The validator limits the characters but not their arrangement, so "1.2.3" can be typed and
    // has to be refused here.
    if (!stock::parseQuantity(m_quantity->text(), &quantity)) {
        msg.error(QStringLiteral("“%1”不是有效的数值。").arg(m_quantity->text()), this);
        m_quantity->setFocus();
        return;
    }
    // Brings the total into line with the quantity just parsed, so the movement never carries one
    // worked out from an earlier entry.
    recomputeTotal();
    stock::Movement m;
    m.direction = m_direction;
    m.articleNumber = m_number->text();
    m.articleName = m_name->text();
    m.unit = m_unit->text();
    m.price = m_price->money();
    m.quantity = quantity;
    m.total = m_total->money();
    m.note = m_note->text();
    m.day = QDate::currentDate();
    // This is the stock copied when the article was picked, not a new reading from the database.
    m.shownStock = m_stock->text().toDouble();
    // Checked before the question, so the user is not asked to confirm a movement that is already
    // known to be refused.
    if (const stock::Refusal r = stock::check(m); r != stock::Refusal::None) {
        // The focus goes to the price for a price refusal and to the quantity for the others. The
        // cast gives both branches of the choice a common pointer type.
        msg.exclamation(stock::refusalText(r), this);
        (r == stock::Refusal::BadPrice ? static_cast<QWidget*>(m_price) : m_quantity)->setFocus();
        return;
    }
    if (!msg.question(QStringLiteral("确定保存吗？"), {}, this))
        return;
    stock::Refusal r;
    try {
        // Booking can still refuse after check() has passed, so its result is examined as well as
        // the exception.
        r = stock::book(m_app.dm(), m);
    } catch (const DbError& e) {
        msg.error(e.engineText(), this);
        return;
    }
    if (r != stock::Refusal::None) {
        msg.exclamation(stock::refusalText(r), this);
        m_quantity->setFocus();
        return;
    }
    // Called with its class name because this class's accept() would otherwise call itself. It
    // closes the window through done().
    QDialog::accept();
}

// Both accepting and rejecting end here, so the picker query is closed and the form panel restored
// whichever way the window is left, even from the open picker.
void TspjthForm::done(int result)
{
    cancelPicker();
    QDialog::done(result);
}
