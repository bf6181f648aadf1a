#include "support/fixture.h"
#include "ui/field_labels.h"
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

// Every telephone field of every editor takes only digits, spaces and + - ( ).
class TestPhoneFields : public QObject {
    Q_OBJECT
private slots:
    void everyPhoneFieldTakesPhoneCharactersOnly()
    {
        TestProgram t;
        QVERIFY(t.start());
        // The editors are made at start-up; a phone field is the one its "联系电话：" label names (the
        // labels become buddies as a window is shown).
        for (QWidget* w : QApplication::topLevelWidgets())
            nameFieldsByLabels(w);
        QStringList windows;
        for (QWidget* w : QApplication::allWidgets()) {
            auto* label = qobject_cast<QLabel*>(w);
            auto* field = label ? qobject_cast<QLineEdit*>(label->buddy()) : nullptr;
            if (!field || field->isReadOnly() || label->text() != QStringLiteral("联系电话："))
                continue;
            windows.append(field->window()->objectName());
            field->clear();
            QTest::keyClicks(field, QStringLiteral("13a9(0)+-b 7#"));
            field->insert(QStringLiteral("８号"));
            QCOMPARE(field->text(), QStringLiteral("139(0)+- 7"));
            // What is stored keeps showing, whatever it holds.
            field->setText(QStringLiteral("总机 转 8001"));
            QCOMPARE(field->text(), QStringLiteral("总机 转 8001"));
        }
        windows.sort();
        QCOMPARE(
            windows, QStringList({ "TkhxxsForm", "TqsxxForm", "TuserinfoForm", "TygxxsForm", "TzxjdsForm" }));
    }
};

QTEST_MAIN(TestPhoneFields)
#include "test_phone_fields.moc"
