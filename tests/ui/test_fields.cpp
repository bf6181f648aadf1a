/*
 * Drives input widgets with synthetic keys and mouse clicks, then checks the focus, the text and
 * the palette. Each test builds its own dialog, gives it a layout and fills it through add(), so
 * no widget passes from one test to the next; the look installed on the application in
 * initTestCase is what they share. Where the result depends on keyboard focus, the window is first
 * made active through showActive.
 */
#include "ui/fields.h"
#include "ui/look.h"
#include <QCalendarWidget>
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// The parent must already have a layout, so the tests create the QVBoxLayout before the first
// call. The parent owns the new widget, and the object name is what focusName() reports later.
template <typename W> W* add(QWidget* parent, const char* name)
{
    auto* w = new W(parent);
    w->setObjectName(QLatin1String(name));
    parent->layout()->addWidget(w);
    return w;
}

// An empty string stands for no focus at all, so a failed comparison prints a name instead of
// ending in a null pointer.
QString focusName()
{
    return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
}

// Gives false when the window does not become active in QTest's default time. Callers verify the
// result before they go on, because focusWidget() follows the active window.
bool showActive(QWidget& w)
{
    w.show();
    w.activateWindow();
    return QTest::qWaitForWindowActive(&w);
}

} // namespace

// The shared fields: Enter through a window and in a condition box, the empty date field and its
// calendar, the look of read-only fields.
class TestFields : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { look::install(*qApp); }

    void enterMovesOnAndRunsTheSearchInAConditionBox()
    {
        QDialog w;
        new QVBoxLayout(&w);
        auto* box = add<QGroupBox>(&w, "box");
        new QVBoxLayout(box);
        auto* condition = add<QLineEdit>(box, "condition");
        auto* flag = add<QCheckBox>(box, "flag");
        auto* search = add<QPushButton>(box, "search");
        // Push buttons in a QDialog are auto-default and react to Enter by themselves. With that
        // turned off, the clicks counted below come from the Enter handling under test.
        search->setAutoDefault(false);
        auto* name = add<QLineEdit>(&w, "name");
        auto* male = add<QRadioButton>(&w, "male");
        add<QRadioButton>(&w, "female");
        auto* meals = add<QCheckBox>(&w, "meals");
        auto* notes = add<QPlainTextEdit>(&w, "notes");
        add<QLineEdit>(&w, "last");
        male->setChecked(true);
        installEnterMovesFocus(&w);
        installEnterRunsSearch(box, search);
        QSignalSpy searched(search, &QPushButton::clicked);
        QVERIFY(showActive(w));

        // Enter moves on, past the other button of a radio group, and leaves the buttons as they were.
        name->setFocus();
        // Each pass checks the focus before it presses Return, so the fourth press goes to notes
        // itself and leaves the single line break compared below.
        for (const char* expected : { "name", "male", "meals", "notes" }) {
            QCOMPARE(focusName(), QString::fromLatin1(expected));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        }
        QVERIFY(male->isChecked() && !meals->isChecked());
        // A multi-line field takes Enter as a new line.
        QCOMPARE(focusName(), QStringLiteral("notes"));
        QCOMPARE(notes->toPlainText(), QStringLiteral("\n"));
        // The fields walked through lie outside box, so none of their Return presses may have
        // reached the search button.
        QCOMPARE(searched.size(), 0);

        // In the condition box Enter runs the search and stays.
        for (QWidget* f : { static_cast<QWidget*>(condition), static_cast<QWidget*>(flag) }) {
            f->setFocus();
            // Key_Enter is the key of the number pad; the walk above sent Key_Return, so both
            // codes are tried.
            QTest::keyClick(f, Qt::Key_Enter);
            QCOMPARE(QApplication::focusWidget(), f);
        }
        QCOMPARE(searched.size(), 2);
        // A disabled search button must not be clicked by Enter either: the count stays at the 2
        // from the loop.
        search->setEnabled(false);
        QTest::keyClick(flag, Qt::Key_Return);
        QCOMPARE(searched.size(), 2);
    }

    // The keys go one by one to the open calendar, and date is the value expected afterwards, with
    // an invalid QDate() for a field still empty. Right then Return gives tomorrow, while Right,
    // Down and Escape give nothing.
    void anEmptyDateStaysEmptyUnlessADayIsTakenFromTheCalendar_data()
    {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QDate>("date");
        const QDate today = QDate::currentDate();
        QTest::newRow("Esc") << QList<int> { Qt::Key_Escape } << QDate();
        QTest::newRow("browsing, then Esc")
            << QList<int> { Qt::Key_Right, Qt::Key_Down, Qt::Key_Escape } << QDate();
        QTest::newRow("Enter on the day shown") << QList<int> { Qt::Key_Return } << today;
        QTest::newRow("browsing, then Enter")
            << QList<int> { Qt::Key_Right, Qt::Key_Return } << today.addDays(1);
    }
    void anEmptyDateStaysEmptyUnlessADayIsTakenFromTheCalendar()
    {
        QFETCH(QList<int>, keys);
        QFETCH(QDate, date);
        QDialog w;
        new QVBoxLayout(&w);
        auto* d = add<DateField>(&w, "date");
        auto* next = add<QLineEdit>(&w, "next");
        d->setEmpty();
        QVERIFY(showActive(w));

        // Opened with its arrow, as the operator does.
        QTest::mouseClick(d, Qt::LeftButton, {}, QPoint(d->width() - 6, d->height() / 2));
        QCalendarWidget* calendar = d->calendarWidget();
        QVERIFY(calendar);
        // The popup may need some turns of the event loop before it is visible, so the check is
        // repeated until it holds or times out.
        QTRY_VERIFY(calendar->isVisible());
        QCOMPARE(calendar->selectedDate(), QDate::currentDate());
        for (int k : keys) {
            // The focus is looked up again for each key, since a key may move it within the
            // calendar. The check stops the test before a key goes to a widget outside the
            // calendar.
            QWidget* target = QApplication::focusWidget();
            QVERIFY(target && (calendar == target || calendar->isAncestorOf(target)));
            QTest::keyClick(target, Qt::Key(k));
        }
        QTRY_VERIFY(!calendar->isVisible());
        QCOMPARE(d->dateValue(), date);
        QCOMPARE(d->isEmptyDate(), !date.isValid());
        // The texts are compared after the focus has left, because an empty field shows today's
        // date while it has the focus.
        next->setFocus();
        QCOMPARE(d->text().trimmed(), date.isValid() ? date.toString("yyyy-MM-dd") : QString());
        QCOMPARE(d->dateText(), date.isValid() ? date.toString("yyyy-MM-dd") : QString());
    }

    // Tells apart what the editor holds, date(), from whether the field counts as empty,
    // isEmptyDate(). Focus alone sets the first to today and leaves the second true; the key press
    // is what makes the date count.
    void anEmptyDateIsFilledOnlyByTheOperator()
    {
        QDialog w;
        new QVBoxLayout(&w);
        auto* d = add<DateField>(&w, "date");
        auto* next = add<QLineEdit>(&w, "next");
        d->setEmpty();
        QVERIFY(showActive(w));
        // Passing through shows today to type from, and leaves the field empty.
        d->setFocus(Qt::TabFocusReason);
        QCOMPARE(d->date(), QDate::currentDate());
        QVERIFY(d->isEmptyDate());
        next->setFocus();
        QVERIFY(d->isEmptyDate());
        QVERIFY(d->text().trimmed().isEmpty());
        // A step from today's date is the operator's.
        d->setFocus(Qt::TabFocusReason);
        QTest::keyClick(d, Qt::Key_Up);
        next->setFocus();
        QVERIFY(!d->isEmptyDate());
        // Up steps the part under the cursor, here the year, so a day in 2026 gives 2027.
        // Comparing just the year also holds on 29 February, which has no counterpart in the next
        // year.
        QCOMPARE(d->dateValue().year(), QDate::currentDate().year() + 1);
    }

    // A date typed from a click on the year, with or without separators, into an empty or a filled
    // field: digits replace the part and a full part moves on.
    void aDateIsTypedFromTheYear_data()
    {
        QTest::addColumn<bool>("empty");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QDate>("date");
        for (const bool empty : { true, false }) {
            const char* tag = empty ? "empty" : "filled";
            // Without separators 20261201 is split by full parts into 2026, 12 and 01. In 2026-1-5
            // the separator has to end a month of one digit.
            for (const auto& [typed, date] : { std::pair { "20261201", QDate(2026, 12, 1) },
                     std::pair { "2026-12-01", QDate(2026, 12, 1) },
                     std::pair { "2026/12/01", QDate(2026, 12, 1) },
                     std::pair { "2026-1-5", QDate(2026, 1, 5) },
                     std::pair { "2024.02.29", QDate(2024, 2, 29) },
                     std::pair { "19800315", QDate(1980, 3, 15) } })
                QTest::addRow("%s %s", tag, typed) << empty << QString::fromLatin1(typed) << date;
        }
    }
    void aDateIsTypedFromTheYear()
    {
        QFETCH(bool, empty);
        QFETCH(QString, typed);
        QFETCH(QDate, date);
        QDialog w;
        new QVBoxLayout(&w);
        auto* d = add<DateField>(&w, "date");
        auto* next = add<QLineEdit>(&w, "next");
        if (empty)
            d->setEmpty();
        else
            d->setDateValue(QDate(2024, 5, 6));
        QVERIFY(showActive(w));
        // A shown dialog gives the focus to its first field, here the date. Moving it away first
        // makes the click below a real entry by mouse.
        next->setFocus();
        auto* edit = d->findChild<QLineEdit*>();
        // Four pixels from the left edge lies on the year, the first part of the date.
        QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(4, edit->height() / 2));
        QTest::keyClicks(d, typed);
        // Leaving the field ends the typing, so a last part of one digit, as in 2026-1-5, counts
        // as well.
        next->setFocus();
        QCOMPARE(d->dateValue(), date);
    }

    // The background is followed in both directions: text is read-only before the window is shown
    // and is released later, money becomes read-only while it is visible. The palette therefore
    // has to follow each setReadOnly call.
    void readOnlyFieldsLookReadOnly()
    {
        QDialog w;
        new QVBoxLayout(&w);
        auto* text = add<QLineEdit>(&w, "text");
        auto* money = add<MoneyField>(&w, "money");
        text->setReadOnly(true);
        w.show();
        const QColor grey = QApplication::palette().color(QPalette::Window);
        const QColor white = QApplication::palette().color(QPalette::Base);
        // With equal colours the comparisons below would pass whatever the fields did.
        QVERIFY(grey != white);
        QCOMPARE(text->palette().color(QPalette::Base), grey);
        QCOMPARE(money->palette().color(QPalette::Base), white);
        money->setReadOnly(true);
        QCOMPARE(money->palette().color(QPalette::Base), grey);
        QVERIFY(look::looksReadOnly(money));
        text->setReadOnly(false);
        QCOMPARE(text->palette().color(QPalette::Base), white);
        QVERIFY(!look::looksReadOnly(text));
    }
};

QTEST_MAIN(TestFields)
#include "test_fields.moc"
