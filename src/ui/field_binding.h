#pragma once
#include "db/values.h"
#include "ui/fields.h"
#include <QAbstractButton>
#include <QComboBox>
#include <QDateTime>
#include <QLineEdit>
#include <QVariant>
#include <functional>
#include <vector>

// One table per editor that says, for each field, the column it shows and the member of the record
// the editor's operation takes: the table fills the fields from a stored row, empties them for a new
// record and reads them back, so the three never drift apart.
//
//     FieldBinding<CustomerEntry> b;
//     b.text(m_name, "姓名", &CustomerEntry::name)
//      .digits(m_age, "年龄", &CustomerEntry::age)
//      .choice(m_ward, "科室", &CustomerEntry::ward);
//     b.fill(row);            // modify: show the stored row
//     b.clear();              // add: empty fields
//     CustomerEntry e = b.read();
template <class Record> class FieldBinding {
public:
    // A stored value by column name (a query's current row, a record read from the database).
    using Row = std::function<QVariant(const QString& column)>;
    // Where a drop-down starts for a new record: its first entry or no entry at all.
    enum class Start { First, Nothing };

    // A line of text, read as typed.
    FieldBinding& text(QLineEdit* w, const QString& column, QString Record::*member)
    {
        return add([=](const Row& row) { w->setText(row(column).toString()); }, [=] { w->clear(); },
            [=](Record& r) { r.*member = w->text(); });
    }

    // A telephone number: a line of text that takes only the characters of a phone number.
    FieldBinding& phone(QLineEdit* w, const QString& column, QString Record::*member)
    {
        acceptPhoneCharacters(w);
        return text(w, column, member);
    }

    // A whole number; a stored null or an empty field is 0.
    FieldBinding& digits(DigitsField* w, const QString& column, int Record::*member)
    {
        return add([=](const Row& row) { w->setText(QString::number(row(column).toInt())); },
            [=] { w->clear(); }, [=](Record& r) { r.*member = w->intValue(); });
    }

    // An amount: the stored value read to the fen; a new record starts at 0.
    FieldBinding& money(MoneyField* w, const QString& column, Money Record::*member)
    {
        return add([=](const Row& row) { w->setMoney(values::moneyOf(row(column))); },
            [=] { w->setMoney(Money()); }, [=](Record& r) { r.*member = w->money(); });
    }

    // A drop-down. A fixed list selects the stored entry (none when the list no longer holds it);
    // an editable one shows any stored text.
    FieldBinding& choice(
        QComboBox* w, const QString& column, QString Record::*member, Start start = Start::Nothing)
    {
        return add(
            [=](const Row& row) {
                const QString v = row(column).toString();
                if (w->isEditable())
                    w->setEditText(v);
                else
                    w->setCurrentIndex(w->findText(v));
            },
            [=] {
                if (w->isEditable())
                    w->setEditText(QString());
                else
                    w->setCurrentIndex(start == Start::First && w->count() > 0 ? 0 : -1);
            },
            [=](Record& r) { r.*member = w->currentText(); });
    }

    // A check box stored as a word: checked when the column holds `onText`.
    FieldBinding& flag(QAbstractButton* w, const QString& column, const QString& onText, bool Record::*member)
    {
        return add([=](const Row& row) { w->setChecked(row(column).toString() == onText); },
            [=] { w->setChecked(false); }, [=](Record& r) { r.*member = w->isChecked(); });
    }

    // Two radio buttons for a column of two words; the first is chosen for a new record and for any
    // other stored word than the second's.
    FieldBinding& either(QAbstractButton* first, const QString& firstText, QAbstractButton* second,
        const QString& secondText, const QString& column, QString Record::*member)
    {
        return add(
            [=](const Row& row) {
                (row(column).toString() == secondText ? second : first)->setChecked(true);
            },
            [=] { first->setChecked(true); },
            [=](Record& r) { r.*member = second->isChecked() ? secondText : firstText; });
    }

    // A day. A stored null shows an empty field and an empty field reads as no day (stored as null);
    // a new record starts today, or empty when the day may stay empty.
    FieldBinding& date(DateField* w, const QString& column, QDate Record::*member, Start start = Start::First)
    {
        return add(
            [=](const Row& row) {
                const QDate d = values::toDate(row(column));
                if (d.isValid())
                    w->setDateValue(d);
                else
                    w->setEmpty();
            },
            [=] {
                if (start == Start::First)
                    w->setDateValue(QDate::currentDate());
                else
                    w->setEmpty();
            },
            [=](Record& r) { r.*member = w->dateValue(); });
    }

    // A stored date-time shown as a day and a time to the minute; a new record starts now.
    FieldBinding& dateTime(DateField* day, TimeField* time, const QString& column, QDate Record::*dayMember,
        QTime Record::*timeMember)
    {
        const auto show = [=](const QDateTime& at) {
            day->setDateValue(at.date());
            time->setTime(at.isValid() ? QTime(at.time().hour(), at.time().minute(), 0) : QTime(0, 0));
        };
        return add([=](const Row& row) { show(values::toDateTime(row(column))); },
            [=] { show(QDateTime::currentDateTime()); },
            [=](Record& r) {
                r.*dayMember = day->dateValue();
                r.*timeMember = time->time();
            });
    }

    void fill(const Row& row) const
    {
        for (const auto& f : m_fields)
            f.fill(row);
    }
    void clear() const
    {
        for (const auto& f : m_fields)
            f.clear();
    }
    // The record as the fields hold it; members no field is bound to keep `base`'s values.
    Record read(Record base = {}) const
    {
        for (const auto& f : m_fields)
            f.read(base);
        return base;
    }

private:
    struct Bound {
        std::function<void(const Row&)> fill;
        std::function<void()> clear;
        std::function<void(Record&)> read;
    };
    FieldBinding& add(
        std::function<void(const Row&)> fill, std::function<void()> clear, std::function<void(Record&)> read)
    {
        m_fields.push_back({ std::move(fill), std::move(clear), std::move(read) });
        return *this;
    }
    std::vector<Bound> m_fields;
};
