#pragma once
#include "db/entry_check.h"
#include "db/query.h"
#include "ui/field_binding.h"
#include "ui/messages.h"
#include <QDialog>
#include <QList>
#include <QObject>
#include <QSize>
#include <functional>

class ModalRunner;
class QHBoxLayout;
class QPushButton;
class QToolButton;

// The frame of a one-record editor, as ListFrame is of a list: the labelled fields with their
// pickers, "确定" and "取消", Enter moving from field to field; the fields bound to the record
// (FieldBinding); the operation's checks in their order, a refusal shown with the focus put on its
// field and the window kept open; the save through the operation (which notes the change), an
// engine error shown with the engine's text. The window declares what differs.
//
//     class TspxxForm : public RecordEditorWindow<articles::Article> { ... };   // or a RecordEditor member
//
//     TspxxForm::TspxxForm(App& app) : RecordEditorWindow(app.messages(), app.modal()) ...
//     {
//         frame().layOut({ { { "商品编号：", m_number }, { "商品名称：", m_name } }, QSize(360, 330) });
//         frame().fields()
//             .text(m_number, "商品编号", &Article::number)
//             .text(m_name, "商品名称", &Article::name)
//             .kept("编号", &Article::recordNumber);            // held for the save, not shown
//         frame().setChecks(articles::checks());               // in order, each naming its column
//         frame().setPrepare([this](bool adding) { m_number->setEnabled(adding); return true; });
//         frame().setSave([&app](const Article& a, bool adding) { articles::save(app.dm(), a, adding); });
//     }
//     w->openForAdd();             // empty fields
//     w->openForModify(list);      // the current row of a list (nothing when it has none)
//
// setSaveOrRefuse() takes an operation that refuses while it writes (a duplicate key) and returns
// the refusal with its column; an operation's OperationRefused is shown as a refusal too. A window
// with a save of its own (a question first) lays out on a plain EditorFrame and gives
// setSaveAction().

// A line of the editor: the caption, its field and, beside it, a picker button or a second field.
struct EditorRow {
    QString caption;
    QWidget* field;
    QWidget* beside = nullptr;
    Qt::Alignment captionAlignment = Qt::AlignRight;
    Qt::Alignment fieldAlignment = {};
};

struct EditorLayout {
    QList<EditorRow> rows;
    QSize size; // fixed
    bool centredButtons = false; // "确定" and "取消" in the middle; at the right otherwise
    int stretchRow = -1; // the row that takes the height left
    QWidget* heading = nullptr; // a line above the rows
};

class EditorFrame : public QObject {
    Q_OBJECT
public:
    EditorFrame(QDialog& window, Messages& messages, ModalRunner& modal);

    // A "…" button that runs `pick`, named by its hint for screen readers.
    static QToolButton* pickerButton(
        QWidget* parent, const QString& objectName, const QString& hint, std::function<void()> pick);

    // Lays the rows out one under the other, then the buttons; Enter moves from field to field.
    void layOut(const EditorLayout& layout);
    // "确定" (`ok`, running `save`) and "取消" (rejecting the window) in a row, at its right or in
    // the middle: for windows that lay out their fields themselves.
    static QHBoxLayout* buttonRow(QDialog& window, std::function<void()> save, bool centred = false);
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }

    // The field that has the focus when the editor opens.
    void setFirstFocus(QWidget* field) { m_firstFocus = field; }
    // How refusals and engine errors are shown (a warning and an error unless set).
    void setMessageKinds(Messages::Kind refusal, Messages::Kind engineError);
    // Runs before the fields are filled or emptied, with whether a record is added; returning false
    // (e.g. a drop-down that could not be filled) leaves the editor closed.
    void setPrepare(std::function<bool(bool adding)> prepare) { m_prepare = std::move(prepare); }

    bool isAdding() const { return m_adding; }

    // "确定": the checks in order, then the save. A refusal keeps the window open with the focus on
    // the field it is about; a save that went through closes it as accepted. A window that keeps its
    // own save (a question first, figures of its own) gives it as the frame's action instead.
    virtual void save();
    void setSaveAction(std::function<void()> action) { m_saveAction = std::move(action); }

protected:
    bool prepare(bool adding);
    void present();
    // Shows a refusal and puts the focus on `field`; true when there was one.
    bool refuse(const QString& text, QWidget* field);
    // Runs the write: an engine error is shown, an operation's refusal (OperationRefused) too.
    // True when it went through.
    bool write(const std::function<void()>& write);
    // Closes the window as accepted (without calling its accept(), which may be the save itself).
    void accepted();

    QDialog& m_window;
    Messages& m_messages;

private:
    ModalRunner& m_modal;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    QWidget* m_firstFocus = nullptr;
    Messages::Kind m_refusalKind = Messages::Warning;
    Messages::Kind m_engineKind = Messages::Error;
    std::function<bool(bool)> m_prepare;
    std::function<void()> m_saveAction;
    bool m_adding = false;
};

// The editor of one kind of record.
template <class Record> class RecordEditor : public EditorFrame {
public:
    using EditorFrame::EditorFrame;
    // Writes the entry (adding or modifying); the operation notes the change.
    using Save = std::function<void(const Record&, bool adding)>;
    // Writes the entry unless the operation refuses it (then nothing is written).
    using SaveOrRefuse = std::function<EntryRefusal(const Record&, bool adding)>;

    FieldBinding<Record>& fields() { return m_fields; }
    void setChecks(QList<EntryCheck<Record>> checks) { m_checks = std::move(checks); }
    void setSave(Save save)
    {
        m_save = [save = std::move(save)](const Record& r, bool adding) {
            save(r, adding);
            return EntryRefusal {};
        };
    }
    void setSaveOrRefuse(SaveOrRefuse save) { m_save = std::move(save); }

    // Empty fields; `fillIn` may then give some of them (e.g. the desk's customer).
    void openForAdd(const std::function<void()>& fillIn = {})
    {
        if (!prepare(true))
            return;
        m_fields.clear();
        if (fillIn)
            fillIn();
        present();
    }
    // Any stored row, by column name.
    void openForModify(const typename FieldBinding<Record>::Row& row)
    {
        if (!prepare(false))
            return;
        m_fields.fill(row);
        present();
    }
    // A record the caller holds.
    void openForModify(const Record& r)
    {
        if (!prepare(false))
            return;
        m_fields.show(r);
        present();
    }
    // The current row of `list`; nothing happens when it is closed or has no current row.
    void openForModify(const Query& list)
    {
        if (!list.isOpen() || list.isEmpty() || list.eof())
            return;
        openForModify([&list](const QString& column) { return list.field(column); });
    }

    // The entry as the fields hold it.
    Record record() const { return m_fields.read(); }

    void save() override
    {
        const Record r = record();
        const EntryRefusal checked = firstRefusal(m_checks, r);
        if (refuse(checked.text, m_fields.widgetOf(checked.column)))
            return;
        EntryRefusal refused;
        if (!write([&] { refused = m_save(r, isAdding()); }))
            return;
        if (!refuse(refused.text, m_fields.widgetOf(refused.column)))
            accepted();
    }

private:
    FieldBinding<Record> m_fields;
    QList<EntryCheck<Record>> m_checks;
    SaveOrRefuse m_save;
};

// A window that is the editor of one record: opened empty or on a list's current row; "确定" and
// accept() save through the frame. The window adds its fields to frame().
template <class Record> class RecordEditorWindow : public QDialog {
public:
    void openForAdd() { m_frame->openForAdd(); }
    // The current row of `list`; nothing happens when it is closed or empty.
    void openForModify(const Query& list) { m_frame->openForModify(list); }
    bool isAdding() const { return m_frame->isAdding(); }
    QPushButton* okButton() const { return m_frame->okButton(); }
    void accept() override { m_frame->save(); } // "确定"

protected:
    RecordEditorWindow(Messages& messages, ModalRunner& modal)
        : m_frame(new RecordEditor<Record>(*this, messages, modal))
    {
    }
    RecordEditor<Record>& frame() const { return *m_frame; }

private:
    RecordEditor<Record>* m_frame;
};
