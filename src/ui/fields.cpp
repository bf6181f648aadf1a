#include "fields.h"
#include "db/data_module.h"
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QTextEdit>

DateField::DateField(QWidget* parent)
    : QDateEdit(QDate::currentDate(), parent)
{
    setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    setCalendarPopup(true);
    setMinimumDate(QDate(1900, 1, 1));
    setSpecialValueText(QStringLiteral(" "));
    connect(this, &QDateEdit::dateChanged, this, [this](const QDate& d) {
        if (d != minimumDate())
            m_empty = false;
    });
}

void DateField::setEmpty()
{
    m_empty = true;
    setDate(minimumDate()); // shows the special (blank) text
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

void DateField::focusInEvent(QFocusEvent* e)
{
    // An empty field starts from today once the operator enters it.
    if (m_empty) {
        m_empty = false;
        setDate(QDate::currentDate());
    }
    QDateEdit::focusInEvent(e);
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
    setRange(-99999999.99, 99999999.99);
    setButtonSymbols(QAbstractSpinBox::NoButtons);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setGroupSeparatorShown(false);
}

DigitsField::DigitsField(QWidget* parent)
    : QLineEdit(parent)
{
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));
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

class EnterMovesFocus : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress)
            return false;
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter)
            return false;
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w) || qobject_cast<QAbstractButton*>(w))
            return false;
        if (auto* c = qobject_cast<QComboBox*>(w); c && c->view() && c->view()->isVisible())
            return false;
        // The next widget of the window's focus chain that takes the focus by Tab.
        QWidget* win = w->window();
        for (QWidget* n = w->nextInFocusChain(); n && n != w; n = n->nextInFocusChain()) {
            if (n->window() == win && n->isVisible() && n->isEnabled() && (n->focusPolicy() & Qt::TabFocus)
                && !n->isAncestorOf(w) && n->focusProxy() == nullptr) {
                n->setFocus(Qt::TabFocusReason);
                return true;
            }
        }
        return true;
    }
};

} // namespace

void installEnterMovesFocus(QWidget* window)
{
    auto* f = new EnterMovesFocus(window);
    const auto children = window->findChildren<QWidget*>();
    for (QWidget* c : children)
        if (qobject_cast<QLineEdit*>(c) || qobject_cast<QComboBox*>(c) || qobject_cast<QAbstractSpinBox*>(c))
            c->installEventFilter(f);
}
