/*
 * Tests the record editor frame on a small dialog with a table of its own, driving it through its
 * fields, OK button and save(). The Editor struct sets up the usual wiring: fields are read into a
 * Note, the checks run on it, and the save function writes it and notes the change. Each test
 * makes a fresh Editor, so database, messages and recorded saves start empty. Together the tests
 * cover refused input, adding, modifying and a save that fails.
 */
#include "db/db_error.h"
#include "db/values.h"
#include "support/change_recorder.h"
#include "support/test_database.h"
#include "ui/editor_frame.h"
#include "ui/fields.h"
#include "ui/modal.h"
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

struct Note {
    int number = 0;
    QString name;
    QString reason;
    Money amount;
    QString key; // kept, never shown
};

// A dialog on the frame over a table of its own: two checks, a save that writes and notes the row.
struct Editor {
    TestDatabase db;
    RecordingMessages messages;
    NonBlockingRunner modal;
    QDialog dialog;
    // The three fields are children of the dialog, which deletes them.
    QLineEdit* name = new QLineEdit(&dialog);
    QLineEdit* reason = new QLineEdit(&dialog);
    MoneyField* amount = new MoneyField(&dialog);
    // Declared after dialog, messages and modal because it is constructed from them; members are
    // initialised in the order of declaration.
    RecordEditor<Note>* frame = new RecordEditor<Note>(dialog, messages, modal);
    // The records handed to the save, each with true for adding and false for modifying.
    QList<std::pair<Note, bool>> saves;
    // What the prepare step answers; a test sets it to false to have the opening refused.
    bool prepared = true;

    Editor()
    {
        db.start();
        db.exec("create table [记事] ([编号] integer primary key, [名称] text, [原因] text, [金额] real, "
                "[键] text)");
        frame->layOut(
            { { { "名称：", name }, { "原因：", reason }, { "金额：", amount } }, QSize(300, 160) });
        // Ties each widget to a member of Note under the column name used in the table. The kept
        // values have no widget: they travel from the row that was opened to the save unchanged.
        frame->fields()
            .text(name, "名称", &Note::name)
            .text(reason, "原因", &Note::reason)
            .money(amount, "金额", &Note::amount)
            .kept("键", &Note::key)
            .kept("编号", &Note::number);
        // The order matters: the first check that fails shows its message and stops the rest. The
        // name in front picks the field that gets the focus.
        frame->setChecks({ { "名称", "请输入名称！", [](const Note& n) { return blank(n.name); } },
            { "原因", "请输入原因！", [](const Note& n) { return blank(n.reason); } } });
        frame->setPrepare([this](bool) { return prepared; });
        frame->setSave([this](const Note& n, bool adding) {
            // Recorded before the statement runs, so an empty list proves the save was never
            // reached, not merely that no row was written.
            saves.append({ n, adding });
            Query q(db.db(),
                adding ? "insert into [记事] ([名称],[原因],[金额],[键]) values(:a,:b,:c,:d)"
                       : "update [记事] set [名称]=:a,[原因]=:b,[金额]=:c,[键]=:d where [编号]=:n");
            q.setParam("a", n.name);
            q.setParam("b", n.reason);
            q.setParam("c", values::moneyParam(n.amount));
            q.setParam("d", n.key);
            // Only the update has :n; the insert leaves the number to the integer primary key.
            if (!adding)
                q.setParam("n", n.number);
            q.exec();
            // Comes after the write, so a statement that throws notes no change.
            db.db().note(Subject::Settings, n.key);
        });
    }
};

} // namespace

class TestEditorFrame : public QObject {
    Q_OBJECT
private slots:
    // Each failing check gives one message, puts the focus on its field and leaves the window
    // open. Neither the save function nor the table is reached.
    void checksInOrderKeepTheWindowOpenWithTheFocusOnTheField()
    {
        Editor e;
        e.frame->openForAdd();
        QVERIFY(e.dialog.isVisible());
        QVERIFY(e.frame->isAdding());
        // Only the name is missing here; below both fields are, and still only the first message
        // comes.
        e.reason->setText("迟到");
        e.frame->okButton()->click();
        QCOMPARE(e.messages.texts(), QStringList({ "请输入名称！" }));
        QCOMPARE(e.messages.entries.last().kind, Messages::Warning);
        QCOMPARE(e.dialog.focusWidget(), e.name);
        e.name->setText("  ");
        e.reason->clear();
        e.frame->okButton()->click();
        QCOMPARE(e.messages.last(), QStringLiteral("请输入名称！")); // spaces only are blank
        e.name->setText("王芳");
        e.frame->okButton()->click();
        QCOMPARE(e.messages.last(), QStringLiteral("请输入原因！"));
        QCOMPARE(e.dialog.focusWidget(), e.reason);
        QVERIFY(e.dialog.isVisible());
        QVERIFY(e.saves.isEmpty());
        QCOMPARE(e.db.count("记事"), 0);
    }

    void saveCallsTheOperationAndTheChangeIsNoted()
    {
        Editor e;
        // The callback sets a hidden value while the window opens, the way a caller passes on a
        // key the operator does not enter.
        e.frame->openForAdd([&] { e.frame->fields().keep(&Note::key, QString("K1")); });
        e.name->setText("王芳");
        e.reason->setText("迟到");
        e.amount->setMoney(Money::fromFen(1250));
        // Made right before the save, so the one commit it counts below is the save's own.
        ChangeRecorder rec(e.db.db());
        e.frame->save();
        QVERIFY(e.messages.entries.isEmpty());
        QCOMPARE(e.saves.size(), 1);
        QVERIFY(e.saves[0].second);
        QCOMPARE(e.saves[0].first.key, QStringLiteral("K1"));
        // 1250 fen are stored as the real number 12.5, which joins into the text without a
        // trailing zero.
        QCOMPARE(e.db.scalar("select [名称]||[原因]||[金额]||[键] from [记事]").toString(),
            QStringLiteral("王芳迟到12.5K1"));
        QCOMPARE(rec.commits.size(), 1);
        QVERIFY(touches(rec.commits[0], Subject::Settings, "K1"));
        QVERIFY(!e.dialog.isVisible());
        QCOMPARE(e.dialog.result(), int(QDialog::Accepted));
    }

    void modifyShowsTheRowAndSavesItsKeptValues()
    {
        Editor e;
        // The real 3.25 in the table has to come back in the money field as 325 fen.
        e.db.exec("insert into [记事] values(7, '李四', '请假', 3.25, 'K7')");
        Query list(e.db.db(), "select * from [记事]");
        list.open();
        // The frame reads the row the list stands on, so the list is placed on it first.
        list.first();
        e.frame->openForModify(list);
        QVERIFY(!e.frame->isAdding());
        QCOMPARE(e.name->text(), QStringLiteral("李四"));
        QCOMPARE(e.amount->money(), Money::fromFen(325));
        // Only the reason changes. K7 in the row afterwards shows that the hidden key was written
        // back and not emptied, and the kept number 7 is what the update finds the row by.
        e.reason->setText("病假");
        e.frame->save();
        QCOMPARE(e.saves.size(), 1);
        QVERIFY(!e.saves[0].second);
        QCOMPARE(e.saves[0].first.number, 7);
        QCOMPARE(e.db.scalar("select [原因]||[键] from [记事] where [编号]=7").toString(),
            QStringLiteral("病假K7"));

        // A new record starts from empty fields and kept values again.
        e.frame->openForAdd();
        QCOMPARE(e.name->text(), QString());
        QCOMPARE(e.frame->record().number, 0);
        QCOMPARE(e.frame->record().key, QString());

        // A closed list or one without rows opens nothing; nor does a failed preparation.
        e.dialog.hide();
        list.close();
        e.frame->openForModify(list);
        QVERIFY(!e.dialog.isVisible());
        // The window is hidden at this point, so its staying hidden shows that the prepare step
        // stopped the opening.
        e.prepared = false;
        e.frame->openForAdd();
        QVERIFY(!e.dialog.isVisible());
    }

    // Four saves of the same entries: the first three fail in different ways, each with its own
    // message, and the fourth succeeds.
    void refusalsAndEngineErrorsOfTheSave()
    {
        Editor e;
        e.frame->setMessageKinds(Messages::Error, Messages::Error);
        int calls = 0;
        // Takes the place of the save that Editor set, so nothing is written to the table. A
        // returned refusal carries the message and the name of the field to focus, and an empty
        // one means the record was saved. The call counter picks the outcome.
        e.frame->setSaveOrRefuse([&](const Note& n, bool) {
            if (++calls == 1)
                return EntryRefusal { "原因不能重复！", "原因" };
            if (calls == 2)
                throw OperationRefused("该记事已不存在！");
            if (calls == 3)
                throw DbError("disk I/O error", "insert");
            e.saves.append({ n, true });
            return EntryRefusal {};
        });
        e.frame->openForAdd();
        e.name->setText("王芳");
        e.reason->setText("迟到");
        e.frame->save();
        QCOMPARE(e.messages.last(), QStringLiteral("原因不能重复！"));
        QCOMPARE(e.messages.entries.last().kind, Messages::Error);
        QCOMPARE(e.dialog.focusWidget(), e.reason);
        e.frame->save();
        QCOMPARE(e.messages.last(), QStringLiteral("该记事已不存在！"));
        e.frame->save();
        QCOMPARE(e.messages.last(), QStringLiteral("disk I/O error"));
        QCOMPARE(e.messages.entries.size(), 3);
        // A failed save keeps the window and what was typed, so the next attempt needs no new
        // input.
        QVERIFY(e.dialog.isVisible());
        e.frame->save();
        QCOMPARE(e.saves.size(), 1);
        QVERIFY(!e.dialog.isVisible());
    }
};

// Supplies the main function with a QApplication, which the widgets need. The moc file is included
// below because the Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(TestEditorFrame)
#include "test_editor_frame.moc"
