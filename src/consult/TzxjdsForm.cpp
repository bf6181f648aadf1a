/*
 * Builds and runs the dialog in which a consultation is added or changed. One window serves both
 * modes: an open method refills the lists from the database, sets the fields, records mode and
 * number, and then runs the dialog modally. save() reads the fields into one entry, checks it, and
 * adds or updates according to the mode. While the fields are being set, m_filling keeps the care
 * category's change handler from overwriting the daily fee.
 */
#include "TzxjdsForm.h"
#include "app/app.h"
#include "db/db_error.h"
#include "status.h"
#include "ui/fields.h"
#include "ui/messages.h"
#include "ui/modal.h"
#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Returns the pointer with its own type, so a widget can be created, named and assigned in one
// expression.
template <class W> W* named(W* w, const char* name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}

LookupCombo* list(const char* name, bool editable, QWidget* parent)
{
    auto* c = named(new LookupCombo(parent), name);
    c->setEditable(editable);
    return c;
}

// A count the operator leaves empty shows 0.
class ZeroWhenLeftEmpty : public QObject {
public:
    using QObject::QObject;
    // Returning false lets the event go on to the field, which still needs it for its own focus
    // handling.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusOut)
            if (auto* f = qobject_cast<QLineEdit*>(watched); f && f->text().isEmpty())
                f->setText(QStringLiteral("0"));
        return false;
    }
};

// Caption and field pairs placed left to right, three to a row; a field may take the rest of its row.
class FieldGrid {
public:
    // The grid has six columns, a caption and a field for each of three pairs. Just the field
    // columns 1, 3 and 5 stretch, so captions keep their natural width. The layout belongs to the
    // box, so this helper can go out of scope once the fields are placed.
    explicit FieldGrid(QGroupBox* box)
        : m_box(box)
        , m_grid(new QGridLayout(box))
    {
        m_grid->setHorizontalSpacing(6);
        m_grid->setVerticalSpacing(6);
        for (int c : { 1, 3, 5 })
            m_grid->setColumnStretch(c, 1);
    }
    QLabel* add(const char* caption, QWidget* field, bool restOfRow = false, bool red = false)
    {
        auto* l = new QLabel(QString::fromUtf8(caption), m_box);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setBuddy(field);
        if (red)
            l->setStyleSheet(QStringLiteral("color: red;"));
        m_grid->addWidget(l, m_row, m_column * 2);
        // Pair n uses columns 2n and 2n+1. A field taking the rest of the row spans 5 - 2n
        // columns: five from pair 0 (columns 1 to 5), three from pair 1 (3 to 5), one from pair 2.
        m_grid->addWidget(field, m_row, m_column * 2 + 1, 1, restOfRow ? 5 - m_column * 2 : 1);
        if (restOfRow) {
            ++m_row;
            m_column = 0;
        } else if (++m_column == 3)
            nextRow();
        return l;
    }
    // For a field made of several widgets, such as the two sex buttons: the layout goes into the
    // cell, and the caption's buddy has to be named separately because a layout cannot be one.
    void addLayout(const char* caption, QLayout* layout, QWidget* buddy)
    {
        auto* l = new QLabel(QString::fromUtf8(caption), m_box);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setBuddy(buddy);
        m_grid->addWidget(l, m_row, m_column * 2);
        m_grid->addLayout(layout, m_row, m_column * 2 + 1);
        if (++m_column == 3)
            nextRow();
    }
    void nextRow()
    {
        // At the start of a row there is nothing to finish, so a call after a full row leaves no
        // blank row behind.
        if (m_column == 0)
            return;
        ++m_row;
        m_column = 0;
    }

private:
    QGroupBox* m_box;
    QGridLayout* m_grid;
    int m_row = 0;
    int m_column = 0;
};

} // namespace

// Creates the widgets first, then lays them out, and connects and binds them last, since the
// bindings and event filters need the finished fields. The lists stay empty here; refillLists()
// loads them at each opening.
TzxjdsForm::TzxjdsForm(App& app)
    : m_app(app)
{
    setObjectName(QStringLiteral("TzxjdsForm"));
    setWindowTitle(QStringLiteral("咨询接待"));

    auto* customer = named(new QGroupBox(QStringLiteral("客户信息"), this), "customerInfo");
    m_name = named(new QLineEdit(customer), "name");
    m_male = named(new QRadioButton(QStringLiteral("男"), customer), "male");
    m_female = named(new QRadioButton(QStringLiteral("女"), customer), "female");
    auto* sexGroup = new QButtonGroup(customer);
    sexGroup->addButton(m_male);
    sexGroup->addButton(m_female);
    m_male->setChecked(true);
    m_age = named(new DigitsField(customer), "age");
    // Three digits, so ages up to 999 can be typed.
    m_age->setMaxLength(3);
    m_selfCare = list("selfCare", false, customer);
    m_specialNeeds = list("specialNeeds", true, customer);
    m_weight = named(new QLineEdit(customer), "weight");
    m_phone = named(new QLineEdit(customer), "phone");
    m_status = named(new QLineEdit(customer), "status");
    m_status->setReadOnly(true);
    m_illness = list("illness", true, customer);
    m_place = named(new QLineEdit(customer), "place");
    m_ward = list("ward", false, customer);
    m_room = named(new QLineEdit(customer), "room");
    {
        FieldGrid g(customer);
        g.add("姓名：", m_name);
        auto* sex = new QHBoxLayout;
        sex->addWidget(m_male);
        sex->addWidget(m_female);
        sex->addStretch();
        g.addLayout("性别：", sex, m_male);
        g.add("年龄：", m_age);
        g.add("自理情况：", m_selfCare);
        g.add("特殊要求：", m_specialNeeds);
        g.add("体重：", m_weight);
        g.add("联系电话：", m_phone);
        g.add("状态：", m_status);
        // Phone and status fill two of the three pairs. Without this break the illness list would
        // start at the third pair and get one column instead of five.
        g.nextRow();
        g.add("主要病情：", m_illness, true);
        g.add("护理地点：", m_place);
        g.add("科室：", m_ward);
        g.add("房间：", m_room);
    }

    auto* consultation = named(new QGroupBox(QStringLiteral("咨询情况"), this), "consultationInfo");
    m_consulted = named(new DateField(consultation), "consulted");
    m_contactWay = list("contactWay", false, consultation);
    m_contacts = named(new DigitsField(consultation), "contacts");
    m_contacts->setMaxLength(4);
    m_media = list("mediaChannel", false, consultation);
    m_planned = named(new DateField(consultation), "plannedStart");
    m_careCategory = list("careCategory", false, consultation);
    m_sexWanted = list("sexWanted", false, consultation);
    m_fee = named(new MoneyField(consultation), "dailyFee");
    m_receptionist = named(new QLineEdit(consultation), "receptionist");
    m_receptionist->setReadOnly(true);
    m_note = named(new QLineEdit(consultation), "note");
    {
        FieldGrid g(consultation);
        g.add("咨询日期：", m_consulted);
        g.add("咨询方式：", m_contactWay);
        g.add("次数：", m_contacts);
        g.add("媒介渠道：", m_media);
        g.add("计划用工：", m_planned);
        // Media channel and planned start leave the third pair free; the break puts care category,
        // wanted sex and daily fee together on the next row.
        g.nextRow();
        g.add("用工类别：", m_careCategory, false, true);
        g.add("性别要求：", m_sexWanted, false, true);
        g.add("日护理费：", m_fee);
        g.add("接待人：", m_receptionist);
        g.nextRow();
        g.add("备注：", m_note, true);
    }

    m_save = named(new QPushButton(QStringLiteral("保存返回"), this), "save");
    m_cancel = named(new QPushButton(QStringLiteral("取消退出"), this), "cancel");
    // Buttons in a QDialog are auto-default and would be pressed by Enter. Switching that off
    // leaves Enter free to move the focus, as installed below.
    for (QPushButton* b : { m_save, m_cancel })
        b->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_save);
    buttons->addSpacing(20);
    buttons->addWidget(m_cancel);
    buttons->addStretch();

    auto* lay = new QVBoxLayout(this);
    lay->addWidget(customer);
    lay->addWidget(consultation);
    lay->addLayout(buttons);
    setFixedSize(720, 430);

    connect(m_save, &QPushButton::clicked, this, &TzxjdsForm::save);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // currentIndexChanged also fires when code changes the selection, not just on the operator's
    // choice, which is why the handler tests m_filling.
    connect(m_careCategory, &QComboBox::currentIndexChanged, this, &TzxjdsForm::careCategoryChosen);
    // One filter object serves both count fields and is deleted with the dialog.
    auto* zero = new ZeroWhenLeftEmpty(this);
    m_age->installEventFilter(zero);
    m_contacts->installEventFilter(zero);
    bindFields();
    installEnterMovesFocus(this);
    m_app.inputMethods().registerFields({ m_name, m_weight, m_phone, m_status, m_place, m_room, m_note });
}

// Ties each input to its database column and entry member, so that clear(), fill() and read() work
// from this one list. Status and receptionist are left out: the open methods set them, and entry()
// does not read them back. Column names can differ from the captions on screen: 主要病情 is stored in
// 病情, 房间 in 房间号.
void TzxjdsForm::bindFields()
{
    using E = consultations::ConsultationEntry;
    using B = FieldBinding<E>;
    m_fields
        .text(m_name, QStringLiteral("姓名"), &E::name)
        // Any other stored word than "男" shows "女".
        .either(m_female, QStringLiteral("女"), m_male, QStringLiteral("男"), QStringLiteral("性别"), &E::sex)
        .digits(m_age, QStringLiteral("年龄"), &E::age)
        .choice(m_selfCare, QStringLiteral("自理情况"), &E::selfCare, B::Start::First)
        .choice(m_specialNeeds, QStringLiteral("特殊要求"), &E::specialNeeds)
        .text(m_weight, QStringLiteral("体重"), &E::weight)
        .phone(m_phone, QStringLiteral("联系电话"), &E::phone)
        .choice(m_illness, QStringLiteral("病情"), &E::illness)
        .text(m_place, QStringLiteral("护理地点"), &E::place)
        .choice(m_ward, QStringLiteral("科室"), &E::ward)
        .text(m_room, QStringLiteral("房间号"), &E::room)
        .date(m_consulted, QStringLiteral("咨询日期"), &E::consulted, B::Start::First)
        .choice(m_contactWay, QStringLiteral("咨询方式"), &E::contactWay, B::Start::First)
        .digits(m_contacts, QStringLiteral("次数"), &E::contacts)
        .choice(m_media, QStringLiteral("媒介渠道"), &E::mediaChannel, B::Start::First)
        .date(m_planned, QStringLiteral("计划用工"), &E::plannedStart, B::Start::Nothing)
        .choice(m_careCategory, QStringLiteral("用工类别"), &E::careCategory)
        .choice(m_sexWanted, QStringLiteral("性别要求"), &E::sexWanted)
        .money(m_fee, QStringLiteral("日护理费"), &E::dailyFee)
        .text(m_note, QStringLiteral("备注"), &E::note);
}

// Reloads the choices at each opening, so changes to the lists show up without a restart. The
// first database error is shown and ends the loading; lists filled before it keep their new
// content, and the caller must not open the dialog.
bool TzxjdsForm::refillLists()
{
    TvelmoraDMForm& dm = m_app.dm();
    try {
        m_selfCare->fill(dm, QStringLiteral("自理情况"));
        m_specialNeeds->fill(dm, QStringLiteral("特殊要求"));
        m_illness->fill(dm, QStringLiteral("主要疾病"));
        m_ward->fill(dm, QStringLiteral("科室"));
        m_contactWay->fill(dm, QStringLiteral("咨询方式"));
        m_media->fill(dm, QStringLiteral("媒介渠道"));
        m_careCategory->fillFrom(dm, QStringLiteral("select [护理类别] from [护理类别信息]"));
        m_sexWanted->fill(dm, QStringLiteral("性别要求"));
    } catch (const DbError& e) {
        m_app.messages().error(e.engineText(), this);
        return false;
    }
    return true;
}

void TzxjdsForm::openForAdd()
{
    // Refilling and clearing change the category's selection; the flag keeps that from starting a
    // fee lookup.
    m_filling = true;
    const bool filled = refillLists();
    if (filled) {
        // The defaults follow clear(), which would otherwise wipe them.
        m_fields.clear();
        m_male->setChecked(true);
        m_contacts->setText(QStringLiteral("1"));
        m_status->setText(consultationstatus::kConsulting);
        m_receptionist->setText(m_app.session().currentOperator);
    }
    // Reset before the failure return as well; left on, it would make the handler ignore later
    // category choices.
    m_filling = false;
    if (!filled)
        return;
    // Mode and number are set before run(), because save() relies on them while the dialog is in
    // use. After a failed refill neither is touched.
    m_mode = Mode::Add;
    m_number = 0;
    m_name->setFocus();
    m_app.modal().run(*this);
}

// Returns false when the consultation query has no current row or the lists could not be loaded.
// True means that the dialog was shown, whether the operator saved or cancelled.
bool TzxjdsForm::openForModify()
{
    const Query& q = m_app.dm().ADODS_zxjd;
    if (!q.isOpen() || q.eof())
        return false;
    // Selecting the stored category must not fetch its current fee: a consultation saved at 180
    // stays at 180 even if the category now costs 200.
    m_filling = true;
    const bool filled = refillLists();
    if (filled) {
        m_fields.fill([&q](const QString& column) { return q.field(column); });
        m_status->setText(q.text(QStringLiteral("状态")));
        // Shows the receptionist stored with the consultation, where add mode shows the current
        // operator.
        m_receptionist->setText(q.text(QStringLiteral("接待人")));
    }
    m_filling = false;
    if (!filled)
        return false;
    m_mode = Mode::Modify;
    // Copied now, so save() updates this consultation without going back to the query's current
    // row.
    m_number = q.field(QStringLiteral("编号")).toLongLong();
    m_name->setFocus();
    m_app.modal().run(*this);
    return true;
}

consultations::ConsultationEntry TzxjdsForm::entry() const
{
    return m_fields.read();
}

// Puts the fee of the chosen category into the fee field, replacing an amount already typed there.
// The operator can still change it afterwards. When no fee is found or the lookup fails, the field
// keeps its amount.
void TzxjdsForm::careCategoryChosen()
{
    const QString category = m_careCategory->currentText();
    if (m_filling || category.isEmpty())
        return;
    try {
        if (const auto fee = consultations::careCategoryFee(m_app.dm(), category))
            m_fee->setMoney(*fee);
    } catch (const DbError& e) {
        m_app.messages().error(e.engineText(), this);
    }
}

// Translates the checked field into the widget that should get the focus. Nothing has no widget
// and gives a null pointer, so the caller tests the result. A new kind of missing field needs its
// case here.
QWidget* TzxjdsForm::fieldOf(consultations::Missing missing) const
{
    using M = consultations::Missing;
    switch (missing) {
    case M::Name:
        return m_name;
    case M::Phone:
        return m_phone;
    case M::Place:
        return m_place;
    case M::CareCategory:
        return m_careCategory;
    case M::SexWanted:
        return m_sexWanted;
    case M::DailyFee:
        return m_fee;
    case M::Nothing:
        break;
    }
    return nullptr;
}

void TzxjdsForm::save()
{
    Messages& msg = m_app.messages();
    // Read once, so the values checked are the same ones that are written.
    const consultations::ConsultationEntry e = entry();
    if (const auto refused = consultations::check(e); refused.field != consultations::Missing::Nothing) {
        msg.warning(refused.text, this);
        if (QWidget* f = fieldOf(refused.field))
            f->setFocus();
        return;
    }
    // The entry has already been read, so this changes what the two fields show and not the values
    // written. A save refused by the check above leaves an empty count empty.
    for (DigitsField* f : { m_age, m_contacts })
        if (f->text().isEmpty())
            f->setText(QStringLiteral("0"));
    // A refusal is shown as a warning and a database error as an error. Both return before
    // accept(), so the dialog stays open with the operator's input for another try.
    try {
        // Adding also hands over the current operator and keeps the new number; updating relies on
        // the number stored by openForModify().
        if (m_mode == Mode::Add)
            m_number = consultations::add(m_app.dm(), e, m_app.session().currentOperator);
        else
            consultations::update(m_app.dm(), m_number, e);
    } catch (const OperationRefused& r) {
        msg.warning(r.text(), this);
        return;
    } catch (const DbError& d) {
        msg.error(d.engineText(), this);
        return;
    }
    accept();
}
