#pragma once
#include "db/money.h"
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPointer>
#include <QTime>

class QAbstractButton;
class QCalendarWidget;
class TvelmoraDMForm;

// A day, shown and edited as yyyy-MM-dd with a calendar; may be emptied where a field allows no date.
class DateField : public QDateEdit {
    Q_OBJECT
public:
    explicit DateField(QWidget* parent = nullptr);
    // Emptied fields show nothing and give an invalid date (stored as null). While the operator is
    // in an empty field it shows today to type from, but stays empty until a date is typed, stepped
    // to or picked in the calendar; leaving it untouched (or the calendar by Esc) shows nothing again.
    void setEmpty();
    bool isEmptyDate() const { return m_empty; }
    QDate dateValue() const { return m_empty ? QDate() : date(); }
    void setDateValue(const QDate& d);
    QString dateText() const;

protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void showDate(const QDate& d); // without taking it as the operator's
    void watchCalendar();
    bool calendarShown() const;

    bool m_empty = false;
    bool m_showing = false;
    QPointer<QCalendarWidget> m_calendar;
    // Digits typed into the current part (year, month, day) since the operator came to it.
    Section m_typingSection = NoSection;
    int m_typed = 0;
    bool m_movedOn = false; // a full part just moved the cursor on: a separator typed next is taken by it
};

// A time of day typed into an hh:mm:ss mask; isValid() tells whether it is a real time.
class TimeField : public QLineEdit {
    Q_OBJECT
public:
    explicit TimeField(QWidget* parent = nullptr);
    void setTime(const QTime& t);
    QTime time() const;
    bool isValidTime() const { return time().isValid(); }
};

// An amount of money in yuan, shown with two decimals.
class MoneyField : public QDoubleSpinBox {
    Q_OBJECT
public:
    explicit MoneyField(QWidget* parent = nullptr);
    // The amount shown, in whole fen. The field holds two decimals, so this is exact; what it holds
    // beyond the largest amount stays beyond it, for the field's range check to refuse.
    Money money() const;
    void setMoney(Money amount);
};

// A telephone field: digits, spaces and + - ( ) only; every phone field of every editor takes it.
void acceptPhoneCharacters(QLineEdit* field);

// Digits only (ages, days, counts), at most nine.
class DigitsField : public QLineEdit {
    Q_OBJECT
public:
    explicit DigitsField(QWidget* parent = nullptr);
    int intValue() const { return text().toInt(); }
};

// A drop-down fed by a lookup list: the 内容 of the list in the order of 编号.
class LookupCombo : public QComboBox {
    Q_OBJECT
public:
    explicit LookupCombo(QWidget* parent = nullptr);
    // Refills from the list table; firstItem (e.g. "所有") is put in front when given.
    void fill(TvelmoraDMForm& dm, const QString& listTable, const QString& firstItem = {});
    // Refills from any single-column select without parameters.
    void fillFrom(TvelmoraDMForm& dm, const QString& select, const QString& firstItem = {});
    void setItems(const QStringList& items);
    QString value() const { return currentText().trimmed(); }
};

// Enter in a field of the window moves the focus to the next field; multi-line fields keep Enter.
// Enter on a radio button moves past the other buttons of its group.
void installEnterMovesFocus(QWidget* window);

// Enter in a field of a condition box runs its search: clicks `search` (when enabled). Fields given
// this way are left out of installEnterMovesFocus.
void installEnterRunsSearch(const QList<QWidget*>& fields, QAbstractButton* search);
// The same for every field inside `box`.
void installEnterRunsSearch(QWidget* box, QAbstractButton* search);
