#include "fields.h"
#include "db/data_module.h"
#include "db/values.h"
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QButtonGroup>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTextEdit>

namespace {
// Marks a field whose Enter runs a search rather than moving on.
constexpr const char* kRunsSearch = "dispatchEnterRunsSearch";
} // namespace

DateField::DateField(QWidget* parent)
    : QDateEdit(QDate::currentDate(), parent)
{
    setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    setCalendarPopup(true);
    setMinimumDate(QDate(1900, 1, 1));
    setSpecialValueText(QStringLiteral(" "));
    connect(this, &QDateEdit::dateChanged, this, [this](const QDate& d) {
        // Browsing the calendar moves the date along; only a pick there counts (see watchCalendar).
        if (!m_showing && !calendarShown() && d != minimumDate())
            m_empty = false;
    });
}

void DateField::showDate(const QDate& d)
{
    m_showing = true;
    setDate(d);
    m_showing = false;
}

void DateField::setEmpty()
{
    m_empty = true;
    showDate(minimumDate()); // shows the special (blank) text
}

void DateField::setDateValue(const QDate& d)
{
    if (!d.isValid()) {
        setEmpty();
        return;
    }
    m_empty = false;
    setDate(d);
}

QString DateField::dateText() const
{
    return m_empty ? QString() : date().toString(QStringLiteral("yyyy-MM-dd"));
}

void DateField::watchCalendar()
{
    // The calendar is made on first use, not with the field: windows hold many date fields.
    if (m_calendar || !calendarPopup())
        return;
    m_calendar = calendarWidget();
    if (!m_calendar)
        return;
    for (auto signal : { &QCalendarWidget::clicked, &QCalendarWidget::activated })
        connect(m_calendar, signal, this, [this](const QDate& d) {
            if (d.isValid())
                m_empty = false;
        });
}

bool DateField::calendarShown() const
{
    return m_calendar && m_calendar->isVisible();
}

void DateField::focusInEvent(QFocusEvent* e)
{
    watchCalendar();
    m_typed = 0;
    m_movedOn = false;
    // An empty field shows today to type from; it stays empty until the operator changes it. The
    // focus coming back from the calendar finds the date the calendar left (and a pick is only
    // seen after the calendar has closed).
    if (m_empty && e->reason() != Qt::PopupFocusReason)
        showDate(QDate::currentDate());
    QDateEdit::focusInEvent(e);
}

void DateField::focusOutEvent(QFocusEvent* e)
{
    QDateEdit::focusOutEvent(e);
    if (m_empty && e->reason() != Qt::PopupFocusReason)
        showDate(minimumDate());
}

void DateField::keyPressEvent(QKeyEvent* e)
{
    const int k = e->key();
    // A digit typed or a step makes the shown date the operator's, even when it equals today.
    const bool digit
        = k >= Qt::Key_0 && k <= Qt::Key_9 && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    const bool edits
        = digit || k == Qt::Key_Up || k == Qt::Key_Down || k == Qt::Key_PageUp || k == Qt::Key_PageDown;
    // Digits typed replace the part the cursor is in and move on to the next part once it is full,
    // so "20261201" typed from the year gives 2026-12-01 (separators still move on as well).
    const bool separator = k == Qt::Key_Minus || k == Qt::Key_Slash || k == Qt::Key_Period;
    if (separator && m_movedOn) {
        m_movedOn = false;
        e->accept();
        return;
    }
    m_movedOn = false;
    if (digit && !isReadOnly()) {
        if (currentSection() != m_typingSection) {
            m_typingSection = currentSection();
            m_typed = 0;
        }
        if (m_typed == 0)
            setSelectedSection(m_typingSection);
    } else {
        m_typed = 0;
    }
    QDateEdit::keyPressEvent(e);
    if (digit && !isReadOnly()) {
        const int full = m_typingSection == YearSection ? 4 : 2;
        if (currentSection() != m_typingSection) {
            m_movedOn = true; // the edit moved on by itself
        } else if (++m_typed >= full && m_typingSection != DaySection) {
            const Section next = m_typingSection == YearSection ? MonthSection : DaySection;
            setCurrentSection(next);
            setSelectedSection(next);
            m_movedOn = true;
        }
        if (m_movedOn) {
            m_typingSection = currentSection();
            m_typed = 0;
        }
    }
    if (edits && !isReadOnly() && date() != minimumDate())
        m_empty = false;
}

TimeField::TimeField(QWidget* parent)
    : QLineEdit(parent)
{
    setInputMask(QStringLiteral("99:99:99"));
    setText(QStringLiteral("00:00:00"));
}

void TimeField::setTime(const QTime& t)
{
    setText(t.toString(QStringLiteral("HH:mm:ss")));
}

QTime TimeField::time() const
{
    return QTime::fromString(text(), QStringLiteral("HH:mm:ss"));
}

MoneyField::MoneyField(QWidget* parent)
    : QDoubleSpinBox(parent)
{
    setDecimals(2);
    // Wider than any amount allowed: what lies beyond a field's range is refused with a message
    // naming the field, not cut off silently.
    setRange(-9999999999999.99, 9999999999999.99);
    setButtonSymbols(QAbstractSpinBox::NoButtons);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setGroupSeparatorShown(false);
}

Money MoneyField::money() const
{
    return values::moneyOf(QVariant(value()));
}

void MoneyField::setMoney(Money amount)
{
    setValue(amount.yuan());
}

DigitsField::DigitsField(QWidget* parent)
    : QLineEdit(parent)
{
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));
    // Nine digits always fit an int, so a long number is never read as 0.
    setMaxLength(9);
}

void acceptPhoneCharacters(QLineEdit* field)
{
    field->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9 ()+\\-]*")), field));
}

LookupCombo::LookupCombo(QWidget* parent)
    : QComboBox(parent)
{
}

void LookupCombo::fill(TvelmoraDMForm& dm, const QString& listTable, const QString& firstItem)
{
    fillFrom(dm, QStringLiteral("select [内容] from [%1] order by [编号]").arg(listTable), firstItem);
}

void LookupCombo::fillFrom(TvelmoraDMForm& dm, const QString& select, const QString& firstItem)
{
    QStringList items;
    if (!firstItem.isEmpty())
        items.append(firstItem);
    Query& q = dm.ADODS_list;
    q.close();
    q.setSql(select);
    q.open();
    for (int r = 0; r < q.recordCount(); ++r)
        items.append(q.value(r, 0).toString());
    q.close();
    setItems(items);
}

void LookupCombo::setItems(const QStringList& items)
{
    const QString keep = isEditable() ? currentText() : QString();
    clear();
    addItems(items);
    if (isEditable())
        setEditText(keep);
}

namespace {

bool enterKey(const QEvent* e)
{
    if (e->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<const QKeyEvent*>(e)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

bool popupOpen(const QWidget* w)
{
    auto* c = qobject_cast<const QComboBox*>(w);
    return c && c->view() && c->view()->isVisible();
}

// Buttons of the same exclusive group as `radio`: those of its button group, or its auto-exclusive
// siblings.
bool sameGroup(const QAbstractButton* radio, const QWidget* other)
{
    auto* b = qobject_cast<const QRadioButton*>(other);
    if (!b)
        return false;
    if (radio->group())
        return b->group() == radio->group();
    return radio->autoExclusive() && b->autoExclusive() && b->parentWidget() == radio->parentWidget();
}

class EnterMovesFocus : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (!enterKey(e))
            return false;
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w)
            || w->property(kRunsSearch).toBool())
            return false;
        auto* button = qobject_cast<QAbstractButton*>(w);
        if ((button && !qobject_cast<QRadioButton*>(w) && !qobject_cast<QCheckBox*>(w)) || popupOpen(w))
            return false;
        auto* radio = qobject_cast<QRadioButton*>(w);
        // The next widget of the window's focus chain that takes the focus by Tab.
        QWidget* win = w->window();
        for (QWidget* n = w->nextInFocusChain(); n && n != w; n = n->nextInFocusChain()) {
            if (n->window() == win && n->isVisible() && n->isEnabled() && (n->focusPolicy() & Qt::TabFocus)
                && !n->isAncestorOf(w) && n->focusProxy() == nullptr && !(radio && sameGroup(radio, n))) {
                n->setFocus(Qt::TabFocusReason);
                return true;
            }
        }
        return true;
    }
};

class EnterRunsSearch : public QObject {
public:
    EnterRunsSearch(QAbstractButton* search, QObject* parent)
        : QObject(parent)
        , m_search(search)
    {
    }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (!enterKey(e) || popupOpen(qobject_cast<QWidget*>(o)))
            return false;
        if (m_search && m_search->isEnabled())
            m_search->click();
        return true;
    }

private:
    QPointer<QAbstractButton> m_search;
};

bool isField(const QWidget* w)
{
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w)
        || qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QRadioButton*>(w)
        || qobject_cast<const QCheckBox*>(w);
}

} // namespace

void installEnterMovesFocus(QWidget* window)
{
    auto* f = new EnterMovesFocus(window);
    const auto children = window->findChildren<QWidget*>();
    for (QWidget* c : children)
        if (isField(c))
            c->installEventFilter(f);
}

void installEnterRunsSearch(const QList<QWidget*>& fields, QAbstractButton* search)
{
    if (!search)
        return;
    auto* f = new EnterRunsSearch(search, search);
    for (QWidget* field : fields) {
        QList<QWidget*> parts = field->findChildren<QWidget*>();
        parts.prepend(field);
        for (QWidget* w : parts)
            if (isField(w)) {
                w->setProperty(kRunsSearch, true);
                w->installEventFilter(f);
            }
    }
}

void installEnterRunsSearch(QWidget* box, QAbstractButton* search)
{
    installEnterRunsSearch(box->findChildren<QWidget*>(Qt::FindDirectChildrenOnly), search);
}
