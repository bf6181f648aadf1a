/*
 * Checks that an exception thrown in a button's click handler ends as a recorded message instead
 * of ending the program. main() is written by hand because the test needs a DispatchApplication
 * with a recording message sink set before the tests run.
 */
#include "app/dispatch_application.h"
#include "db/db_error.h"
#include "ui/messages.h"
#include <QPushButton>
#include <QtTest>

// An engine error escaping a button's handler is shown, and the program goes on.
class TestApplication : public QObject {
    Q_OBJECT
public:
    RecordingMessages* messages = nullptr;

private slots:
    void escapedErrorsAreShown()
    {
        QPushButton engine, refused;
        connect(&engine, &QPushButton::clicked, [] { throw DbError("disk I/O error", "update x"); });
        connect(&refused, &QPushButton::clicked, [] { throw OperationRefused("今天的收款单号已用完"); });
        engine.show();
        refused.show();
        QTest::mouseClick(&engine, Qt::LeftButton);
        QTest::mouseClick(&refused, Qt::LeftButton);
        // Reaching this line already shows that both throws were caught; the order proves one
        // message per click.
        QCOMPARE(messages->texts(), (QStringList { "disk I/O error", "今天的收款单号已用完" }));
        // An engine failure is an error, while a refused operation is only a warning.
        QCOMPARE(messages->entries[0].kind, Messages::Error);
        QCOMPARE(messages->entries[1].kind, Messages::Warning);
        QVERIFY(engine.isVisible());
    }
};

int main(int argc, char** argv)
{
    DispatchApplication app(argc, argv);
    RecordingMessages messages;
    app.setMessages(&messages);
    TestApplication t;
    t.messages = &messages;
    return QTest::qExec(&t, argc, argv);
}
#include "test_application.moc"
