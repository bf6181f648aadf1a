// The customer editor's widgets: its tabs, the customer tab's fields and layout, their bindings.
#include "TkhxxsForm.h"
#include "app/app.h"
#include "ui/fields.h"
#include "ui/grid.h"
#include "ui/window_geometry.h"
#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// QLatin1String reads the name byte by byte as Latin-1, so names passed here have to stay plain
// ASCII. Chinese captions go through fromUtf8 or QStringLiteral instead.
QLineEdit* textField(const char* name, QWidget* parent)
{
    auto* f = new QLineEdit(parent);
    f->setObjectName(QLatin1String(name));
    return f;
}

// An editable list also accepts typed text that is not among its entries; with false the operator
// can only pick an entry.
LookupCombo* list(const char* name, bool editable, QWidget* parent)
{
    auto* c = new LookupCombo(parent);
    c->setObjectName(QLatin1String(name));
    c->setEditable(editable);
    return c;
}

// Hands back the same pointer with its own type, so a widget can be created, named and assigned to
// its typed member in one expression.
template <class W> W* named(W* w, const char* name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}

// A count field that the operator leaves empty shows 0.
class ZeroWhenLeftEmpty : public QObject {
public:
    using QObject::QObject;
    // Acts when the focus leaves a watched line edit that is writable and empty. Setting the text
    // emits textChanged, so for the paid days the inserted 0 also runs suggestTotal, just as
    // typing it would.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusOut)
            if (auto* f = qobject_cast<QLineEdit*>(watched); f && !f->isReadOnly() && f->text().isEmpty())
                f->setText(QStringLiteral("0"));
        // False passes the event on; returning true would keep the field from handling its own
        // loss of focus.
        return false;
    }
};

} // namespace

// Builds all widgets first, then connects signals, then binds the fields. The widget members have
// no initial value, so nothing may use one before its creation line has run. Connecting late also
// means that the defaults set while building, such as the first payment method, do not call the
// form's slots.
TkhxxsForm::TkhxxsForm(App& app)
    : m_app(app)
{
    setObjectName(QStringLiteral("TkhxxsForm"));
    setWindowTitle(QStringLiteral("客户详细信息"));

    m_tabs = named(new QTabWidget(this), "tabs");
    auto* customerTab = new QWidget(m_tabs);
    // Has to come before the connections and bindFields below, which use the pointers it sets.
    buildCustomerTab(customerTab);
    m_tabs->addTab(customerTab, QStringLiteral("客户信息"));

    auto* relativesTab = new QWidget(m_tabs);
    m_addRelative = named(new QPushButton(QStringLiteral("增加"), relativesTab), "addRelative");
    m_modifyRelative = named(new QPushButton(QStringLiteral("修改"), relativesTab), "modifyRelative");
    m_deleteRelative = named(new QPushButton(QStringLiteral("删除"), relativesTab), "deleteRelative");
    m_relativesGrid = named(new DataGrid(relativesTab), "relativesGrid");
    // The query belongs to the application's data module, not to this form. Whatever other code
    // does to that query shows up in this grid; the same holds for the payments and care grids.
    m_relativesGrid->setQuery(&m_app.dm().ADODS_tmpkhqs);
    m_relativesGrid->setColumns(
        { { QStringLiteral("姓名"), 70 }, { QStringLiteral("关系"), 70 }, { QStringLiteral("联系电话"), 90 },
            { QStringLiteral("身份证号"), 120 }, { QStringLiteral("工作单位"), 120 },
            { QStringLiteral("住址"), 150 }, { QStringLiteral("备注"), 180 } });
    {
        auto* buttons = new QHBoxLayout;
        // Push buttons in a QDialog are auto-default, so Enter in a field could click one of them.
        // Here Enter is meant to move the focus, so this is switched off for every push button of
        // the form.
        for (QPushButton* b : { m_addRelative, m_modifyRelative, m_deleteRelative }) {
            b->setAutoDefault(false);
            buttons->addWidget(b);
        }
        buttons->addStretch();
        auto* lay = new QVBoxLayout(relativesTab);
        lay->addLayout(buttons);
        lay->addWidget(m_relativesGrid, 1);
    }
    m_tabs->addTab(relativesTab, QStringLiteral("亲属信息"));

    // This grid and the care grid are tab pages themselves; they have no buttons, so they need no
    // surrounding widget or layout.
    m_paymentsGrid = named(new DataGrid(m_tabs), "paymentsGrid");
    m_paymentsGrid->setQuery(&m_app.dm().ADOQ_khjfhth);
    m_paymentsGrid->setColumns({ { QStringLiteral("客户姓名"), 70 }, { QStringLiteral("缴费日期"), 98 },
        { QStringLiteral("日费用"), 65 }, { QStringLiteral("缴费天数"), 65 },
        { QStringLiteral("应收金额"), 65 }, { QStringLiteral("实收金额"), 65 },
        { QStringLiteral("收款人"), 70 }, { QStringLiteral("下次缴费日期"), 80 } });
    m_tabs->addTab(m_paymentsGrid, QStringLiteral("缴费情况"));

    m_careGrid = named(new DataGrid(m_tabs), "careGrid");
    m_careGrid->setQuery(&m_app.dm().ADOQ_khhlhth);
    m_careGrid->setColumns({ { QStringLiteral("客户姓名"), 80 }, { QStringLiteral("护理日期"), 80 },
        { QStringLiteral("健康情况"), 160 }, { QStringLiteral("护理及用药情况"), 262 } });
    m_tabs->addTab(m_careGrid, QStringLiteral("护理情况"));

    m_save = named(new QPushButton(QStringLiteral("保存返回"), this), "save");
    m_cancel = named(new QPushButton(QStringLiteral("取消退出"), this), "cancel");
    m_save->setAutoDefault(false);
    m_cancel->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_save);
    buttons->addSpacing(30);
    buttons->addWidget(m_cancel);
    buttons->addStretch();

    auto* lay = new QVBoxLayout(this);
    lay->addWidget(m_tabs, 1);
    lay->addLayout(buttons);
    setOpeningSize(this, QSize(800, 560));

    connect(m_save, &QPushButton::clicked, this, &TkhxxsForm::save);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_pickCaregiver, &QToolButton::clicked, this, &TkhxxsForm::pickCaregiver);
    // currentIndexChanged is also emitted when code changes the selection, for instance while a
    // list is refilled or a customer is shown. The slot therefore cannot take a call as proof that
    // the operator chose something; m_filling marks the changes made by an opening.
    connect(m_careCategory, &QComboBox::currentIndexChanged, this, &TkhxxsForm::careCategoryChosen);
    // The care fee and the paid days both lead to suggestTotal, whether changed by the operator or
    // by code. The management fee and the total are left unconnected, so typing a total does not
    // trigger a new suggestion.
    connect(m_careFee, &QDoubleSpinBox::valueChanged, this, &TkhxxsForm::suggestTotal);
    connect(m_paidDays, &QLineEdit::textChanged, this, &TkhxxsForm::suggestTotal);
    connect(m_addRelative, &QPushButton::clicked, this, &TkhxxsForm::addRelative);
    connect(m_modifyRelative, &QPushButton::clicked, this, &TkhxxsForm::modifyRelative);
    connect(m_deleteRelative, &QPushButton::clicked, this, &TkhxxsForm::deleteRelative);
    // The activated row number is dropped because modifyRelative takes no argument; the button and
    // the grid thus share one path.
    connect(m_relativesGrid, &DataGrid::rowActivated, this, [this](int) { modifyRelative(); });

    // One filter serves both count fields, since eventFilter works on whichever object it is
    // handed. The form is its parent and deletes it.
    auto* zero = new ZeroWhenLeftEmpty(this);
    m_age->installEventFilter(zero);
    m_paidDays->installEventFilter(zero);
    bindFields();
    installEnterMovesFocus(this);
    // These are the text boxes except the read-only contract number, plus the two lists that
    // accept typing. Digit, date, time and money fields and the pick-only lists are left out.
    m_app.inputMethods().registerFields({ m_name, m_phone, m_weight, m_abnormal, m_caregiver, m_place, m_room,
        m_note, m_specialNeeds, m_illness });
}

// Creates a top row and four group boxes and stacks them in the tab. Without explicit tab stops,
// Qt moves the focus in the order of creation, so the fields are created in the order they are
// read, row by row. Moving a creation line changes the path of the Tab key even if the grid
// position stays the same.
void TkhxxsForm::buildCustomerTab(QWidget* tab)
{
    // The captions are UTF-8 text; taking them as Latin-1, as is done for object names, would
    // garble the Chinese characters.
    const auto label
        = [](const char* text, QWidget* parent) { return new QLabel(QString::fromUtf8(text), parent); };

    m_contractNumber = textField("contractNumber", tab);
    m_contractNumber->setReadOnly(true);
    m_media = list("mediaChannel", false, tab);
    auto* top = new QHBoxLayout;
    top->addWidget(label("合同号：", tab));
    top->addWidget(m_contractNumber);
    top->addSpacing(30);
    top->addWidget(label("媒介渠道：", tab));
    top->addWidget(m_media);
    top->addStretch();

    auto* basic = named(new QGroupBox(QStringLiteral("基本情况"), tab), "basic");
    m_name = textField("name", basic);
    m_male = named(new QRadioButton(QStringLiteral("男"), basic), "male");
    m_female = named(new QRadioButton(QStringLiteral("女"), basic), "female");
    auto* sexGroup = new QButtonGroup(basic);
    sexGroup->addButton(m_male);
    sexGroup->addButton(m_female);
    // An exclusive group starts with nothing checked. With one button checked here, a click can
    // only switch between the two and cannot leave the sex empty.
    m_male->setChecked(true);
    m_age = named(new DigitsField(basic), "age");
    // Three digits allow ages up to 999; this limits the length, not the plausibility of the age.
    m_age->setMaxLength(3);
    m_startDate = named(new DateField(basic), "startDate");
    m_startTime = named(new TimeField(basic), "startTime");
    // The time shares a grid cell with the date and has no label of its own, so screen readers get
    // its meaning from this name.
    m_startTime->setAccessibleName(QStringLiteral("上工时间"));
    m_phone = textField("phone", basic);
    m_paymentLabel = label("付款方式：", basic);
    m_paymentMethod = named(new QComboBox(basic), "paymentMethod");
    // These choices are fixed in code, unlike the LookupCombo lists. Adding items to an empty
    // combo box selects the first one, so 现金 is the initial method.
    m_paymentMethod->addItems({ QStringLiteral("现金"), QStringLiteral("微信"), QStringLiteral("支付宝"),
        QStringLiteral("银行卡") });
    {
        auto* g = new QGridLayout(basic);
        auto* sex = new QHBoxLayout;
        sex->addWidget(m_male);
        sex->addWidget(m_female);
        sex->addStretch();
        auto* start = new QHBoxLayout;
        start->addWidget(m_startDate, 3);
        start->addWidget(m_startTime, 2);
        g->addWidget(label("姓名：", basic), 0, 0);
        g->addWidget(m_name, 0, 1);
        g->addWidget(label("性别：", basic), 0, 2);
        g->addLayout(sex, 0, 3);
        g->addWidget(label("年龄：", basic), 0, 4);
        g->addWidget(m_age, 0, 5);
        g->addWidget(label("上工日期：", basic), 1, 0);
        g->addLayout(start, 1, 1);
        g->addWidget(label("联系电话：", basic), 1, 2);
        g->addWidget(m_phone, 1, 3);
        g->addWidget(m_paymentLabel, 1, 4);
        g->addWidget(m_paymentMethod, 1, 5);
        // Columns 1, 3 and 5 hold the fields and share the spare width; the label columns between
        // them keep their natural size. All three grids of this tab follow this pattern.
        for (int c : { 1, 3, 5 })
            g->setColumnStretch(c, 1);
    }

    auto* health = named(new QGroupBox(QStringLiteral("健康状况"), tab), "health");
    m_selfCare = list("selfCare", false, health);
    m_specialNeeds = list("specialNeeds", true, health);
    m_weight = textField("weight", health);
    m_illness = list("illness", true, health);
    m_abnormal = textField("abnormalSigns", health);
    {
        auto* g = new QGridLayout(health);
        g->addWidget(label("自理情况：", health), 0, 0);
        g->addWidget(m_selfCare, 0, 1);
        g->addWidget(label("特殊要求：", health), 0, 2);
        g->addWidget(m_specialNeeds, 0, 3);
        g->addWidget(label("体重：", health), 0, 4);
        g->addWidget(m_weight, 0, 5);
        g->addWidget(label("主要病情：", health), 1, 0);
        // Spans columns 1 to 3, so the next label continues at column 4.
        g->addWidget(m_illness, 1, 1, 1, 3);
        g->addWidget(label("异常表现：", health), 1, 4);
        g->addWidget(m_abnormal, 1, 5);
        for (int c : { 1, 3, 5 })
            g->setColumnStretch(c, 1);
    }

    auto* care = named(new QGroupBox(QStringLiteral("护理信息"), tab), "care");
    m_careCategory = list("careCategory", false, care);
    m_meals = named(new QCheckBox(QStringLiteral("管饭"), care), "meals");
    m_careFee = named(new MoneyField(care), "careFee");
    m_managementFee = named(new MoneyField(care), "managementFee");
    m_caregiver = textField("caregiver", care);
    // The name arrives from the picker together with an employee number, which the form keeps
    // separately in m_caregiverNumber. Typing over the name would leave that number pointing to
    // somebody else.
    m_caregiver->setReadOnly(true);
    m_caregiver->setToolTip(QStringLiteral("请点击后面按钮选择护理员"));
    m_pickCaregiver = named(new QToolButton(care), "pickCaregiver");
    m_pickCaregiver->setText(QStringLiteral("…"));
    m_pickCaregiver->setToolTip(QStringLiteral("选择护理员"));
    m_paidDays = named(new DigitsField(care), "paidDays");
    // Five digits, so at most 99999 days.
    m_paidDays->setMaxLength(5);
    m_paidTotal = named(new MoneyField(care), "paidTotal");
    // Fields hidden when modifying keep their place, so the others do not move.
    for (QWidget* w : { static_cast<QWidget*>(m_paymentLabel), static_cast<QWidget*>(m_paymentMethod),
             static_cast<QWidget*>(m_pickCaregiver) }) {
        // sizePolicy() returns a copy, so the changed flag has to be written back to the widget.
        QSizePolicy sp = w->sizePolicy();
        sp.setRetainSizeWhenHidden(true);
        w->setSizePolicy(sp);
    }
    {
        QFont f = m_paidTotal->font();
        f.setBold(true);
        m_paidTotal->setFont(f);
        m_paidTotal->setStyleSheet(QStringLiteral("color: red;"));
    }
    m_place = textField("place", care);
    m_ward = list("ward", false, care);
    m_room = textField("room", care);
    {
        auto* g = new QGridLayout(care);
        // The category and the meals box share one cell, which keeps the row at three pairs of
        // label and field.
        auto* category = new QHBoxLayout;
        category->addWidget(m_careCategory, 1);
        category->addWidget(m_meals);
        auto* caregiver = new QHBoxLayout;
        caregiver->setSpacing(2);
        caregiver->addWidget(m_caregiver, 1);
        caregiver->addWidget(m_pickCaregiver);
        g->addWidget(label("用工类别：", care), 0, 0);
        g->addLayout(category, 0, 1);
        g->addWidget(label("护理费：", care), 0, 2);
        g->addWidget(m_careFee, 0, 3);
        g->addWidget(label("管理费：", care), 0, 4);
        g->addWidget(m_managementFee, 0, 5);
        g->addWidget(label("护理员：", care), 1, 0);
        g->addLayout(caregiver, 1, 1);
        g->addWidget(label("缴费天数：", care), 1, 2);
        g->addWidget(m_paidDays, 1, 3);
        g->addWidget(label("缴费总额：", care), 1, 4);
        g->addWidget(m_paidTotal, 1, 5);
        g->addWidget(label("护理地点：", care), 2, 0);
        g->addWidget(m_place, 2, 1);
        g->addWidget(label("科室：", care), 2, 2);
        g->addWidget(m_ward, 2, 3);
        g->addWidget(label("房间号：", care), 2, 4);
        g->addWidget(m_room, 2, 5);
        for (int c : { 1, 3, 5 })
            g->setColumnStretch(c, 1);
    }

    auto* other = named(new QGroupBox(QStringLiteral("其它说明"), tab), "other");
    m_note = textField("note", other);
    (new QHBoxLayout(other))->addWidget(m_note);

    auto* lay = new QVBoxLayout(tab);
    lay->addLayout(top);
    lay->addWidget(basic);
    lay->addWidget(health);
    lay->addWidget(care);
    lay->addWidget(other);
    // Takes up the spare height, so the group boxes stay compact at the top when the window grows.
    lay->addStretch();
}

// Ties each widget to a column of the customer's record and a member of CustomerEntry, so showing
// and saving use the same table. The payment method and m_caregiverNumber are not bound here; code
// that needs them has to handle them itself.
void TkhxxsForm::bindFields()
{
    using E = registration::CustomerEntry;
    using Start = FieldBinding<E>::Start;
    // The strings are column names, not captions, and may differ from the labels: 主要病情 on screen
    // is the column 病情. One column can serve two widgets: 上工日期 feeds both the date and the time
    // field, which go to startDate and startTime. The meals box stands for the text 管饭 in 是否管饭.
    m_fields.text(m_contractNumber, QStringLiteral("合同号"), &E::contractNumber)
        .choice(m_media, QStringLiteral("媒介渠道"), &E::mediaChannel, Start::First)
        .text(m_name, QStringLiteral("姓名"), &E::name)
        .either(m_male, QStringLiteral("男"), m_female, QStringLiteral("女"), QStringLiteral("性别"), &E::sex)
        .digits(m_age, QStringLiteral("年龄"), &E::age)
        .dateTime(m_startDate, m_startTime, QStringLiteral("上工日期"), &E::startDate, &E::startTime)
        .phone(m_phone, QStringLiteral("联系电话"), &E::phone)
        .choice(m_selfCare, QStringLiteral("自理情况"), &E::selfCare, Start::First)
        .choice(m_specialNeeds, QStringLiteral("特殊要求"), &E::specialNeeds)
        .text(m_weight, QStringLiteral("体重"), &E::weight)
        .choice(m_illness, QStringLiteral("病情"), &E::illness)
        .text(m_abnormal, QStringLiteral("异常表现"), &E::abnormalSigns)
        .choice(m_careCategory, QStringLiteral("用工类别"), &E::careCategory)
        .flag(m_meals, QStringLiteral("是否管饭"), QStringLiteral("管饭"), &E::meals)
        .money(m_careFee, QStringLiteral("日护理费"), &E::careFee)
        .money(m_managementFee, QStringLiteral("日管理费"), &E::managementFee)
        .text(m_caregiver, QStringLiteral("护理员"), &E::caregiverName)
        .digits(m_paidDays, QStringLiteral("缴费天数"), &E::paidDays)
        .money(m_paidTotal, QStringLiteral("缴费总额"), &E::paidTotal)
        .text(m_place, QStringLiteral("护理地点"), &E::place)
        .choice(m_ward, QStringLiteral("科室"), &E::ward)
        .text(m_room, QStringLiteral("房间号"), &E::room)
        .text(m_note, QStringLiteral("说明"), &E::note);
}
