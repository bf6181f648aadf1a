#pragma once
#include "db/values.h"
#include "ui/fields.h"
#include <QAbstractButton>
#include <QComboBox>
#include <QDateTime>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

// One table per editor that says, for each field, the column it shows and the member of the record
// the editor's operation takes: the table fills the fields from a stored row, empties them for a new
// record and reads them back, so the three never drift apart. The editor frame (editor_frame.h)
// holds one per editor.
//
//     FieldBinding<CustomerEntry> b;
//     b.text(m_name, "姓名", &CustomerEntry::name)
//      .digits(m_age, "年龄", &CustomerEntry::age)
//      .choice(m_ward, "科室", &CustomerEntry::ward)
//      .kept("编号", &CustomerEntry::recordNumber);   // held for the save, not shown
//     b.fill(row);            // modify: show the stored row
//     b.show(entry);          // or a record held
//     b.clear();              // add: empty fields
//     CustomerEntry e = b.read();
//     b.widgetOf("姓名");     // the field of a column (where a refusal puts the focus)
template <class Record> class FieldBinding {
public:
    // A stored value by column name (a query's current row, a record read from the database).
    using Row = std::function<QVariant(const QString& column)>;
    // Where a drop-down starts for a new record: its first entry or no entry at all.
    enum class Start { First, Nothing };

    // A line of text, read as typed.
    FieldBinding& text(QLineEdit* w, const QString& column, QString Record::*member)
    {
        return add<QString>(
            column, w, member, [=](const QString& v) { w->setText(v); }, [=] { w->clear(); },
            [=] { return w->text(); }, [](const QVariant& v) { return v.toString(); });
    }

    // Several lines of text, line breaks kept.
    FieldBinding& lines(QPlainTextEdit* w, const QString& column, QString Record::*member)
    {
        return add<QString>(
            column, w, member, [=](const QString& v) { w->setPlainText(v); }, [=] { w->clear(); },
            [=] { return w->toPlainText(); }, [](const QVariant& v) { return v.toString(); });
    }

    // A value of the row the editor holds without showing it (the record number, the key of a picked
    // employee): taken from the stored row, the type's empty value for a new record, changed by keep().
    template <class T> FieldBinding& kept(const QString& column, T Record::*member)
    {
        auto held = m_kept;
        return add<T>(
            column, nullptr, member, [=](const T& v) { held.get()->*member = v; },
            [=] { held.get()->*member = T {}; }, [=] { return held.get()->*member; },
            [](const QVariant& v) { return v.template value<T>(); });
    }
    template <class T> void keep(T Record::*member, const T& value) { m_kept.get()->*member = value; }

    // A telephone number: a line of text that takes only the characters of a phone number.
    FieldBinding& phone(QLineEdit* w, const QString& column, QString Record::*member)
    {
        acceptPhoneCharacters(w);
        return text(w, column, member);
    }

    // A whole number; a stored null or an empty field is 0.
    FieldBinding& digits(DigitsField* w, const QString& column, int Record::*member)
    {
        return add<int>(
            column, w, member, [=](int v) { w->setText(QString::number(v)); }, [=] { w->clear(); },
            [=] { return w->intValue(); }, [](const QVariant& v) { return v.toInt(); });
    }

    // An amount: the stored value read to the fen; a new record starts at 0.
    FieldBinding& money(MoneyField* w, const QString& column, Money Record::*member)
    {
        return add<Money>(
            column, w, member, [=](const Money& v) { w->setMoney(v); }, [=] { w->setMoney(Money()); },
            [=] { return w->money(); }, [](const QVariant& v) { return values::moneyOf(v); });
    }

    // A drop-down. A fixed list selects the stored entry (none when the list no longer holds it);
    // an editable one shows any stored text.
    FieldBinding& choice(
        QComboBox* w, const QString& column, QString Record::*member, Start start = Start::Nothing)
    {
        return add<QString>(
            column, w, member,
            [=](const QString& v) {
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
            [=] { return w->currentText(); }, [](const QVariant& v) { return v.toString(); });
    }

    // A check box stored as a word: checked when the column holds `onText`.
    FieldBinding& flag(QAbstractButton* w, const QString& column, const QString& onText, bool Record::*member)
    {
        return add<bool>(
            column, w, member, [=](bool v) { w->setChecked(v); }, [=] { w->setChecked(false); },
            [=] { return w->isChecked(); }, [=](const QVariant& v) { return v.toString() == onText; });
    }

    // Two radio buttons for a column of two words; the first is chosen for a new record and for any
    // other stored word than the second's.
    FieldBinding& either(QAbstractButton* first, const QString& firstText, QAbstractButton* second,
        const QString& secondText, const QString& column, QString Record::*member)
    {
        return add<QString>(
            column, first, member,
            [=](const QString& v) { (v == secondText ? second : first)->setChecked(true); },
            [=] { first->setChecked(true); }, [=] { return second->isChecked() ? secondText : firstText; },
            [](const QVariant& v) { return v.toString(); });
    }

    // A day. A stored null shows an empty field and an empty field reads as no day (stored as null);
    // a new record starts today, or empty when the day may stay empty.
    FieldBinding& date(DateField* w, const QString& column, QDate Record::*member, Start start = Start::First)
    {
        return add<QDate>(
            column, w, member,
            [=](const QDate& d) {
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
            [=] { return w->dateValue(); }, [](const QVariant& v) { return values::toDate(v); });
    }

    // A stored date-time shown as a day and a time to the minute; a new record starts now.
    FieldBinding& dateTime(DateField* day, TimeField* time, const QString& column, QDate Record::*dayMember,
        QTime Record::*timeMember)
    {
        const auto show = [=](const QDateTime& at) {
            day->setDateValue(at.date());
            time->setTime(at.isValid() ? QTime(at.time().hour(), at.time().minute(), 0) : QTime(0, 0));
        };
        m_fields.push_back({ column, day, [=](const Row& row) { show(values::toDateTime(row(column))); },
            [=](const Record& r) { show(QDateTime(r.*dayMember, r.*timeMember)); },
            [=] { show(QDateTime::currentDateTime()); },
            [=](Record& r) {
                r.*dayMember = day->dateValue();
                r.*timeMember = time->time();
            } });
        return *this;
    }

    void fill(const Row& row) const
    {
        for (const auto& f : m_fields)
            f.fill(row);
    }
    void show(const Record& r) const
    {
        for (const auto& f : m_fields)
            f.show(r);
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

    // The field bound to the column; null when none is (or the column is a kept value).
    QWidget* widgetOf(const QString& column) const
    {
        for (const auto& f : m_fields)
            if (f.column == column && f.widget)
                return f.widget;
        return nullptr;
    }

private:
    struct Bound {
        QString column;
        QWidget* widget;
        std::function<void(const Row&)> fill;
        std::function<void(const Record&)> show;
        std::function<void()> clear;
        std::function<void(Record&)> read;
    };
    // One field: `show` puts a value in it, `value` reads it back, `convert` makes a stored value one.
    template <class T>
    FieldBinding& add(const QString& column, QWidget* widget, T Record::*member,
        std::function<void(const T&)> show, std::function<void()> clear, std::function<T()> value,
        std::function<T(const QVariant&)> convert)
    {
        m_fields.push_back({ column, widget, [=](const Row& row) { show(convert(row(column))); },
            [=](const Record& r) { show(r.*member); }, std::move(clear),
            [=](Record& r) { r.*member = value(); } });
        return *this;
    }
    std::vector<Bound> m_fields;
    std::shared_ptr<Record> m_kept = std::make_shared<Record>();
};
