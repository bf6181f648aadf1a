/*
 * Pays out a caregiver's recorded wage: the operator picks a payment, sees its items and sums,
 * splits the net among four channels and confirms. openFromMain() prepares the list and empty
 * fields and runs the dialog; a click leads to selectPayment(), which loads the items and fills
 * the fields; collect() checks the entries, hands over a request and clears the form. The sums are
 * chained by valueChanged handlers: parts to gross, gross to net, net to the split. m_payment and
 * m_caregiver tie the fields to the picked row, and an empty contract field means that none is
 * picked.
 */
#include "ThglqgzForm.h"
#include "app/app.h"
#include "db/db_error.h"
#include "db/values.h"
#include "print/grid_report.h"
#include "status.h"
#include "ui/change_watch.h"
#include "ui/fields.h"
#include "ui/list_frame.h"
#include "ui/messages.h"
#include "ui/modal.h"
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString kItemTitle = QStringLiteral("护工工资明细");
}

ThglqgzForm::ThglqgzForm(App& app)
    : m_app(app)
    , m_contract(new QLineEdit(this))
    , m_name(new QLineEdit(this))
    , m_start(new DateField(this))
    , m_end(new DateField(this))
    , m_days(new QLineEdit(this))
    , m_actualDays(new QLineEdit(this))
    , m_payout(new DateField(this))
    , m_remark(new QLineEdit(this))
    , m_care(new MoneyField(this))
    , m_rewards(new MoneyField(this))
    , m_special(new MoneyField(this))
    , m_gross(new MoneyField(this))
    , m_advances(new MoneyField(this))
    , m_overtime(new MoneyField(this))
    , m_net(new MoneyField(this))
    , m_cash(new MoneyField(this))
    , m_wechat(new MoneyField(this))
    , m_alipay(new MoneyField(this))
    , m_card(new MoneyField(this))
{
    setObjectName(QStringLiteral("ThglqgzForm"));
    setWindowTitle(QStringLiteral("护工领取工资"));
    ListDescription d;
    d.conditionBoxName = QStringLiteral("paymentBox");
    d.conditions = { ListCondition::contains(QStringLiteral("filterName"), QStringLiteral("护工姓名："),
        { QStringLiteral("护工姓名") }, { 0, 1 }) };
    d.columns = { { QStringLiteral("合同号"), 60 }, { QStringLiteral("护工姓名"), 60 },
        { QStringLiteral("上工日期"), 68 }, { QStringLiteral("下工日期"), 68 },
        { QStringLiteral("上工天数"), 55 }, { QStringLiteral("实际天数"), 55 },
        { QStringLiteral("支付金额"), 60, GridColumn::Money } };
    d.tools = { ListTool::print(), ListTool::exportList() };
    d.exportName = QStringLiteral("支付工资清单");
    // m_frame is set only after this lambda is made, so the report must not be asked for before
    // the frame is built. The name goes into the heading only while the filter holds one.
    d.report = [this] {
        const QString name = m_frame->field<QLineEdit>(QStringLiteral("filterName"))->text().trimmed();
        ReportLayout l = gridreport::layout(*m_frame->grid(), QStringLiteral("支付工资清单"),
            { { name.isEmpty() ? QString() : QStringLiteral("护工姓名：") + name, {},
                reporttext::printTime(QDateTime::currentDateTime()) } });
        l.countLabel = QStringLiteral("记录：");
        return l;
    };
    d.totals = true;
    m_frame = new ListFrame(*this, app.dm().ADOQ_zfgzqd, app.messages(), std::move(d));
    auto* left = new QGroupBox(QStringLiteral("支付工资清单"), this);
    auto* leftLay = new QVBoxLayout(left);
    leftLay->setContentsMargins(4, 4, 4, 4);
    m_frame->addTo(*leftLay);

    m_itemBox = new QGroupBox(kItemTitle, this);
    m_itemBox->setObjectName(QStringLiteral("itemBox"));
    m_items = new DataGrid(m_itemBox);
    m_items->setObjectName(QStringLiteral("itemGrid"));
    m_items->setQuery(&app.dm().ADODS_tmpgzmx);
    m_items->setColumns({ { QStringLiteral("序号"), 40 }, { QStringLiteral("项目"), 76 },
        { QStringLiteral("金额"), 60, GridColumn::Money }, { QStringLiteral("说明"), 180 } });
    auto* itemLay = new QVBoxLayout(m_itemBox);
    itemLay->setContentsMargins(4, 4, 4, 4);
    itemLay->addWidget(m_items);

    const struct {
        QWidget* w;
        const char* name;
    } named[] = { { m_contract, "contract" }, { m_name, "caregiverName" }, { m_start, "start" },
        { m_end, "end" }, { m_days, "days" }, { m_actualDays, "actualDays" }, { m_payout, "payoutDate" },
        { m_remark, "remark" }, { m_care, "care" }, { m_rewards, "rewards" }, { m_special, "special" },
        { m_gross, "gross" }, { m_advances, "advances" }, { m_overtime, "overtime" }, { m_net, "net" },
        { m_cash, "cash" }, { m_wechat, "wechat" }, { m_alipay, "alipay" }, { m_card, "card" } };
    for (const auto& n : named)
        n.w->setObjectName(QString::fromLatin1(n.name));
    for (QLineEdit* e : { m_contract, m_name, m_days, m_actualDays })
        e->setReadOnly(true);
    for (DateField* f : { m_start, m_end }) {
        f->setReadOnly(true);
        f->setCalendarPopup(false);
        f->setButtonSymbols(QAbstractSpinBox::NoButtons);
    }
    // A spin box clamps what it is given to its range, so the range runs below zero: gross 300
    // less advances 500 must show as -200. What the operator may enter is checked in collect().
    for (MoneyField* m : { m_care, m_rewards, m_special, m_gross, m_advances, m_overtime, m_net, m_cash,
             m_wechat, m_alipay, m_card }) {
        m->setMinimum(-99999999.99);
        m->setMaximum(99999999.99);
    }
    for (MoneyField* m : { m_care, m_rewards, m_special, m_gross, m_advances, m_net }) {
        m->setReadOnly(true);
        m->setButtonSymbols(QAbstractSpinBox::NoButtons);
    }
    QFont bold = m_net->font();
    bold.setBold(true);
    m_net->setFont(bold);
    QPalette red = m_net->palette();
    red.setColor(QPalette::Text, Qt::red);
    m_net->setPalette(red);

    // The sums follow every change, also the window's own.
    const auto gross
        = [this] { m_gross->setMoney(m_care->money() + m_rewards->money() + m_special->money()); };
    const auto net
        = [this] { m_net->setMoney(m_gross->money() - m_advances->money() + m_overtime->money()); };
    for (MoneyField* m : { m_care, m_rewards, m_special })
        connect(m, &QDoubleSpinBox::valueChanged, this, gross);
    for (MoneyField* m : { m_gross, m_advances, m_overtime })
        connect(m, &QDoubleSpinBox::valueChanged, this, net);
    // A new net voids the split: all of it goes to cash and the other channels go to zero.
    // Overtime entered after a split therefore wipes that split.
    connect(m_net, &QDoubleSpinBox::valueChanged, this, [this] {
        m_cash->setMoney(m_net->money());
        for (MoneyField* m : { m_wechat, m_alipay, m_card })
            m->setMoney(Money());
    });

    auto* fields = new QGroupBox(QStringLiteral("领取工资项目"), this);
    auto* g = new QGridLayout(fields);
    // Each logical column takes two grid columns, caption and field: c = 1 puts the caption in 2
    // and the field in 3. A span of 3 lets the remark's field run from grid column 1 to 3.
    const auto place = [&](int r, int c, const char* caption, QWidget* w, int span = 1) {
        auto* l = new QLabel(QString::fromUtf8(caption), fields);
        l->setBuddy(w);
        g->addWidget(l, r, c * 2, Qt::AlignRight);
        g->addWidget(w, r, c * 2 + 1, 1, span);
    };
    place(0, 0, "合同号：", m_contract);
    place(0, 1, "护工姓名：", m_name);
    place(1, 0, "上工日期：", m_start);
    place(1, 1, "下工日期：", m_end);
    place(2, 0, "上工天数：", m_days);
    place(2, 1, "实际天数：", m_actualDays);
    place(3, 0, "护理费：", m_care);
    place(3, 1, "奖惩金额：", m_rewards);
    place(4, 0, "特殊护理：", m_special);
    place(4, 1, "应发工资：", m_gross);
    place(5, 0, "预支工资：", m_advances);
    place(5, 1, "加时工资：", m_overtime);
    place(6, 0, "发放日期：", m_payout);
    place(6, 1, "实发工资：", m_net);
    place(7, 0, "现金：", m_cash);
    place(7, 1, "微信：", m_wechat);
    place(8, 0, "支付宝：", m_alipay);
    place(8, 1, "银行卡：", m_card);
    place(9, 0, "备注：", m_remark, 3);
    auto* collectButton = new QPushButton(QStringLiteral("领取工资"), this);
    auto* closeButton = new QPushButton(QStringLiteral("关闭返回"), this);
    collectButton->setObjectName(QStringLiteral("collect"));
    closeButton->setObjectName(QStringLiteral("close"));
    // In a QDialog, Enter presses an auto-default button; with that off, Enter in a field does not
    // start the collection, which cannot be undone.
    collectButton->setAutoDefault(false);
    closeButton->setAutoDefault(false);
    connect(collectButton, &QPushButton::clicked, this, &ThglqgzForm::collect);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(collectButton);
    buttons->addWidget(closeButton);

    auto* upper = new QHBoxLayout;
    upper->addWidget(left, 1);
    upper->addWidget(m_itemBox, 1);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(4, 4, 4, 4);
    lay->addLayout(upper, 1);
    lay->addWidget(fields);
    lay->addLayout(buttons);
    resize(960, 700);
    installEnterMovesFocus(fields);

    connect(m_frame->field<QLineEdit>(QStringLiteral("filterName")), &QLineEdit::textChanged, this, [this] {
        Query& q = m_app.dm().ADOQ_zfgzqd;
        // The text can change while the query is closed, as when openFromMain() clears the
        // conditions before opening the list.
        if (!q.isOpen())
            return;
        q.setFilter(m_frame->filter());
        grid()->applyLayout();
    });
    connect(grid(), &DataGrid::cellClicked, this, [this](int, const QString&) { selectPayment(); });
    connect(this, &QDialog::finished, this, [this] { m_app.dm().ADODS_tmpgzmx.close(); });
    // Only the list is read again; the picked payment's fields and items stay, so an entry in
    // progress is not lost. openFromMain() reads the list anew in any case, so changes that arrive
    // while the window is hidden may be dropped.
    new ChangeWatch(app.changes(), *this, ChangeWatch::WhileHidden::Drop, [this](const ChangeList& changes) {
        if (touches(changes, Subject::Wage) && openList())
            grid()->applyLayout();
    });
}

DataGrid* ThglqgzForm::grid() const
{
    return m_frame->grid();
}

// An unknown caption, also one written with its colon, gives null.
MoneyField* ThglqgzForm::money(const QString& caption) const
{
    const std::pair<const char*, MoneyField*> all[] = { { "护理费", m_care }, { "奖惩金额", m_rewards },
        { "特殊护理", m_special }, { "应发工资", m_gross }, { "预支工资", m_advances },
        { "加时工资", m_overtime }, { "实发工资", m_net }, { "现金", m_cash }, { "微信", m_wechat },
        { "支付宝", m_alipay }, { "银行卡", m_card } };
    for (const auto& [c, m] : all)
        if (caption == QString::fromUtf8(c))
            return m;
    return nullptr;
}

// Closes first so that the query runs again with its parameter. A failure has been shown to the
// operator by the time false comes back, so callers just stop or skip applyLayout().
bool ThglqgzForm::openList()
{
    Query& q = m_app.dm().ADOQ_zfgzqd;
    try {
        q.close();
        q.setParam(QStringLiteral("sflq"), wagestatus::kNotCollected);
        q.open();
    } catch (const DbError& e) {
        m_app.messages().error(e.engineText(), this);
        return false;
    }
    return true;
}

// Lets a DbError through: selectPayment() catches it, and the calls by way of clearItems() run
// inside Messages::ran().
void ThglqgzForm::reopenItems()
{
    Query& items = m_app.dm().ADODS_tmpgzmx;
    items.close();
    items.open();
    m_items->applyLayout();
}

void ThglqgzForm::clearItems()
{
    collection::clearItems(m_app.dm());
    reopenItems();
}

// Brings the form to the state where nothing is picked, which collect() recognises by the empty
// contract field. The money fields' handlers fire on the way, but once the parts are at zero the
// sums they work out are zero too, and the split fields are set last.
void ThglqgzForm::clearFields()
{
    for (QLineEdit* e : { m_contract, m_name, m_days, m_actualDays, m_remark })
        e->clear();
    m_start->setEmpty();
    m_end->setEmpty();
    m_payout->setDateValue(QDate::currentDate());
    for (MoneyField* m : { m_care, m_rewards, m_special, m_gross, m_advances, m_overtime, m_net, m_cash,
             m_wechat, m_alipay, m_card })
        m->setMoney(Money());
    m_itemBox->setTitle(kItemTitle);
    m_payment = 0;
    m_caregiver.clear();
    m_loaded = {};
}

void ThglqgzForm::openFromMain()
{
    m_frame->clear();
    // The filter field's handler does nothing while the query is closed, so the filter is taken
    // off here outright.
    m_app.dm().ADOQ_zfgzqd.clearFilter();
    if (!openList())
        return;
    grid()->applyLayout();
    if (!m_app.messages().ran([this] { clearItems(); }, this))
        return;
    clearFields();
    m_app.modal().run(*this);
}

void ThglqgzForm::selectPayment()
{
    const Query& q = m_app.dm().ADOQ_zfgzqd;
    if (!q.isOpen() || q.isEmpty() || q.eof())
        return;
    collection::PaymentRow p;
    p.number = q.field(QStringLiteral("编号")).toInt();
    p.caregiver = q.text(QStringLiteral("护工编号"));
    p.start = values::toDate(q.field(QStringLiteral("上工日期")));
    p.end = values::toDate(q.field(QStringLiteral("下工日期")));
    p.amount = values::moneyOf(q.field(QStringLiteral("支付金额")));
    const QString contract = q.text(QStringLiteral("合同号"));
    const QString name = q.text(QStringLiteral("护工姓名"));
    const QString days = q.text(QStringLiteral("上工天数"));
    const QString actualDays = q.text(QStringLiteral("实际天数"));
    m_payment = p.number;
    m_caregiver = p.caregiver;
    m_itemBox->setTitle(QStringLiteral("护工工资明细（合同号：") + contract + QStringLiteral("，护工姓名：")
        + name + QStringLiteral("）"));
    try {
        m_loaded = collection::loadItems(m_app.dm(), p);
        reopenItems();
    } catch (const DbError& e) {
        m_app.messages().error(e.engineText(), this);
        return;
    }
    m_app.dm().ADODS_tmpgzmx.setCurrentRow(0);
    m_care->setMoney(m_loaded.care);
    m_rewards->setMoney(m_loaded.rewards);
    m_special->setMoney(m_loaded.special);
    m_advances->setMoney(m_loaded.advances);
    // Overtime starts at zero for each payment; the operator adds it by hand, and the figures
    // below are worked out with zero too.
    m_overtime->setMoney(Money());
    // Set outright as well: a change of nothing would leave an earlier split in place.
    const collection::Figures f = collection::figures(m_loaded, Money());
    m_gross->setMoney(f.gross);
    m_net->setMoney(f.net);
    // If the payment before also came to 2650, split 2000 and 650, and the net never changed on
    // the way, its handler has not run; these lines put 2650 to cash and clear the 650.
    m_cash->setMoney(f.net);
    for (MoneyField* m : { m_wechat, m_alipay, m_card })
        m->setMoney(Money());
    m_contract->setText(contract);
    m_name->setText(name);
    m_days->setText(days);
    m_actualDays->setText(actualDays);
    m_start->setDateValue(p.start);
    m_end->setDateValue(p.end);
    // The payout date is left alone: it keeps today's date from clearFields() or what the operator
    // has set.
    m_remark->clear();
}

void ThglqgzForm::collect()
{
    if (m_contract->text().trimmed().isEmpty()) {
        m_app.messages().warning(QStringLiteral("请选择领取工资人员！"), this);
        return;
    }
    Messages& msg = m_app.messages();
    // The entry checks stop at the first refusal; nothing is handed over for collection before the
    // question is answered.
    if (msg.refused(collection::overtimeRange().check(m_overtime->money()), m_overtime, this))
        return;
    MoneyField* const channels[] = { m_cash, m_wechat, m_alipay, m_card };
    // channels must keep the order of channelRanges(), since both are read by the same index.
    for (int i = 0; i < 4; ++i)
        if (msg.refused(collection::channelRanges()[i].check(channels[i]->money()), channels[i], this))
            return;
    // Typing 650 for wechat does not lower cash: with a net of 2650, cash still stands at 2650
    // until the operator makes it 2000, hence the focus on cash.
    if (!collection::splitMatches(
            m_net->money(), m_cash->money(), m_wechat->money(), m_alipay->money(), m_card->money())) {
        msg.warning(collection::splitRefusal(), this);
        m_cash->setFocus();
        return;
    }
    if (!m_app.messages().question(
            QStringLiteral("领取工资后，将不能恢复领取工资前的状态！确定领取工资吗？"), {}, this))
        return;
    for (QLineEdit* d : { m_days, m_actualDays })
        if (d->text().isEmpty())
            d->setText(QStringLiteral("0"));
    collection::CollectionRequest r;
    // The payment number and caregiver have no field of their own and come from the picked row;
    // the amounts are read from the fields, with the operator's overtime and split.
    r.paymentNumber = m_payment;
    r.caregiver = m_caregiver;
    r.payoutDate = m_payout->dateValue();
    r.contract = m_contract->text();
    r.caregiverName = m_name->text();
    r.start = m_start->dateValue();
    r.end = m_end->dateValue();
    r.days = m_days->text().toInt();
    r.actualDays = m_actualDays->text().toInt();
    r.gross = m_gross->money();
    r.advances = m_advances->money();
    r.overtime = m_overtime->money();
    r.net = m_net->money();
    r.cash = m_cash->money();
    r.wechat = m_wechat->money();
    r.alipay = m_alipay->money();
    r.card = m_card->money();
    r.operatorName = m_app.session().currentOperator;
    r.remark = m_remark->text();
    // On either failure the form stays filled, so that the operator can correct it or try again; a
    // refusal brings its own text, a database error a general one.
    try {
        collection::collect(m_app.dm(), r);
    } catch (const OperationRefused& e) {
        msg.warning(e.text(), this);
        return;
    } catch (const DbError&) {
        m_app.messages().warning(QStringLiteral("操作失败，请重新进行领取工资！"), this);
        return;
    }
    if (openList())
        grid()->applyLayout();
    m_app.messages().ran([this] { clearItems(); }, this);
    // Runs even if the list or the work table could not be read again: with the contract field
    // empty, collect() turns down a second click for the same payment.
    clearFields();
}
