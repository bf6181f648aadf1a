/*
 * Exercises FieldBinding end to end with real widgets: each test builds an Editor, whose
 * constructor ties columns and Record members to fields, and then checks what read() returns.
 * Filling goes through a lookup from column name to QVariant, so a plain map stands in for a
 * database row. The three tests cover a complete row, a row with unknown or absent values, and
 * clear() on an editor that already holds input.
 */
#include "ui/field_binding.h"
#include <QCheckBox>
#include <QRadioButton>
#include <QtTest>

// One binding table fills an editor from a stored row, empties it for a new record and reads it back.
class TestFieldBinding : public QObject {
    Q_OBJECT

    struct Record {
        QString name, sex, ward, illness;
        // The starting values of age and fee are ones no test expects back. A result of 0
        // therefore proves that read() wrote the member, where a default of 0 would hide a skipped
        // one.
        int age = -1;
        Money fee = Money::fromFen(-100);
        bool meals = false;
        QDate day;
        QTime time;
        // No column is bound to this member, so it shows that read() leaves unbound members at
        // their defaults.
        QString untouched = QStringLiteral("kept");
    };

    // Declaration order matters: window must exist before the fields that take it as parent, and
    // b, declared last, is destroyed before the window deletes those fields.
    struct Editor {
        QWidget window;
        QLineEdit* name = new QLineEdit(&window);
        QRadioButton* male = new QRadioButton(&window);
        QRadioButton* female = new QRadioButton(&window);
        DigitsField* age = new DigitsField(&window);
        MoneyField* fee = new MoneyField(&window);
        QComboBox* ward = new QComboBox(&window);
        QComboBox* illness = new QComboBox(&window);
        QCheckBox* meals = new QCheckBox(&window);
        DateField* day = new DateField(&window);
        TimeField* time = new TimeField(&window);
        FieldBinding<Record> b;
        Editor()
        {
            ward->addItems({ "内科", "外科" });
            illness->setEditable(true);
            illness->addItems({ "高血压" });
            b.text(name, "姓名", &Record::name)
                .either(male, "男", female, "女", "性别", &Record::sex)
                .digits(age, "年龄", &Record::age)
                .money(fee, "日护理费", &Record::fee)
                .choice(ward, "科室", &Record::ward, FieldBinding<Record>::Start::First)
                .choice(illness, "病情", &Record::illness)
                .flag(meals, "是否管饭", "管饭", &Record::meals)
                .dateTime(day, time, "上工日期", &Record::day, &Record::time);
        }
    };

private slots:
    void fillsFromARowAndReadsItBack()
    {
        Editor e;
        // The values change form on the way: 199.5 comes back as 19950 fen, and 20:30:45 loses its
        // seconds, showing as 20:30:00.
        const QVariantMap row { { "姓名", "李秀英" }, { "性别", "女" }, { "年龄", 63 }, { "日护理费", 199.5 },
            { "科室", "外科" }, { "病情", "糖尿病" }, { "是否管饭", "管饭" },
            { "上工日期", "2024-03-15 20:30:45" } };
        e.b.fill([&row](const QString& c) { return row.value(c); });
        QVERIFY(e.female->isChecked());
        QCOMPARE(e.time->text(), QStringLiteral("20:30:00"));
        const Record r = e.b.read();
        QCOMPARE(r.name, QStringLiteral("李秀英"));
        QCOMPARE(r.sex, QStringLiteral("女"));
        QCOMPARE(r.age, 63);
        QCOMPARE(r.fee.fen(), 19950);
        QCOMPARE(r.ward, QStringLiteral("外科"));
        QCOMPARE(r.illness, QStringLiteral("糖尿病")); // an editable list shows any stored text
        QVERIFY(r.meals);
        QCOMPARE(r.day, QDate(2024, 3, 15));
        QCOMPARE(r.time, QTime(20, 30));
        QCOMPARE(r.untouched, QStringLiteral("kept"));
    }

    void storedValuesTheListsNoLongerHoldOrNullsShowNothing()
    {
        Editor e;
        // Columns left out of the map come back from value() as invalid QVariants, which play the
        // part of database nulls.
        const QVariantMap row { { "性别", "?" }, { "科室", "已删除的科室" } };
        e.b.fill([&row](const QString& c) { return row.value(c); });
        const Record r = e.b.read();
        QCOMPARE(r.ward, QString()); // no entry selected
        QCOMPARE(r.sex, QStringLiteral("男"));
        QCOMPARE(r.age, 0);
        QVERIFY(!r.meals);
        QVERIFY(!r.day.isValid());
    }

    void clearStartsANewRecord()
    {
        Editor e;
        e.name->setText("x");
        e.female->setChecked(true);
        e.meals->setChecked(true);
        e.fee->setValue(10);
        e.b.clear();
        const Record r = e.b.read();
        QCOMPARE(r.name, QString());
        QCOMPARE(r.sex, QStringLiteral("男"));
        QCOMPARE(r.ward, QStringLiteral("内科")); // the first entry where the list starts there
        QCOMPARE(r.illness, QString());
        QCOMPARE(r.fee.fen(), 0);
        QVERIFY(!r.meals);
        QCOMPARE(r.day, QDate::currentDate());
    }
};

QTEST_MAIN(TestFieldBinding)
#include "test_field_binding.moc"
