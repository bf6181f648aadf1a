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
template <class Record>
class EmployeeEntryEditor : public RecordEditorWindow<Record>, public EmployeePickTarget {
    using Base = RecordEditorWindow<Record>;

public:
    void pickEmployee() { m_pickers.pickEmployee(m_mode, *this); } // "选择员工"
    void employeePicked(const QString& name, const QString& number) override
    {
        m_name->setText(name);
        Base::frame().fields().template keep<QString>(&Record::employeeNumber, number);
    }
    void save() { Base::frame().save(); } // "确定"

    int recordNumber() const { return Base::frame().record().recordNumber; }
    QString employeeNumber() const { return Base::frame().record().employeeNumber; }
    QLineEdit* nameField() const { return m_name; }

protected:
    EmployeeEntryEditor(Messages& messages, ModalRunner& modal, Pickers& pickers, EmployeePickMode mode,
        const QString& nameHint = QString())
        : Base(messages, modal)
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
        Base::frame()
            .fields()
            .text(m_name, QStringLiteral("员工姓名"), &Record::employeeName)
            .template kept<QString>(QStringLiteral("员工编号"), &Record::employeeNumber)
            .template kept<int>(QStringLiteral("编号"), &Record::recordNumber);
    }

    EditorRow employeeRow() const { return { QStringLiteral("员工姓名："), m_name, m_pick }; }

private:
    QLineEdit* m_name;
    QToolButton* m_pick;
    Pickers& m_pickers;
    EmployeePickMode m_mode;
};
