#pragma once
#include "customers/pickers.h"
#include "ui/editor_frame.h"
#include <QDialog>
#include <QLineEdit>
#include <QToolButton>

// An editor of an entry about one employee (a leave, a reward or penalty, a wage advance), on the
// editor frame: a read-only name with a "…" picker beside it, the picked employee's 编号 kept for
// the save with the record's 编号. The window lays out its other fields, binds them and sets the
// operation's checks and save on frame().
template <class Record> class EmployeeEntryEditor : public QDialog, public EmployeePickTarget {
public:
    void openForAdd() { m_frame->openForAdd(); }
    // The current row of `list`; nothing happens when it is closed or empty.
    void openForModify(const Query& list) { m_frame->openForModify(list); }
    void pickEmployee() { m_pickers.pickEmployee(m_mode, *this); } // "选择员工"
    void employeePicked(const QString& name, const QString& number) override
    {
        m_name->setText(name);
        m_frame->fields().keep(&Record::employeeNumber, number);
    }
    void save() { m_frame->save(); } // "确定"

    bool isAdding() const { return m_frame->isAdding(); }
    int recordNumber() const { return m_frame->record().recordNumber; }
    QString employeeNumber() const { return m_frame->record().employeeNumber; }
    QLineEdit* nameField() const { return m_name; }

protected:
    EmployeeEntryEditor(Messages& messages, ModalRunner& modal, Pickers& pickers, EmployeePickMode mode,
        const QString& nameHint = QString())
        : m_frame(new RecordEditor<Record>(*this, messages, modal))
        , m_name(new QLineEdit(this))
        , m_pick(EditorFrame::pickerButton(
              this, QStringLiteral("pickEmployee"), QStringLiteral("选择员工"), [this] { pickEmployee(); }))
        , m_pickers(pickers)
        , m_mode(mode)
    {
        m_name->setObjectName(QStringLiteral("employeeName"));
        m_name->setReadOnly(true);
        if (!nameHint.isEmpty())
            m_name->setToolTip(nameHint);
        m_frame->fields()
            .text(m_name, QStringLiteral("员工姓名"), &Record::employeeName)
            .kept(QStringLiteral("员工编号"), &Record::employeeNumber)
            .kept(QStringLiteral("编号"), &Record::recordNumber);
    }

    RecordEditor<Record>& frame() const { return *m_frame; }
    EditorRow employeeRow() const { return { QStringLiteral("员工姓名："), m_name, m_pick }; }

private:
    RecordEditor<Record>* m_frame;
    QLineEdit* m_name;
    QToolButton* m_pick;
    Pickers& m_pickers;
    EmployeePickMode m_mode;
};
