#pragma once
#include "ui/editor_frame.h"
#include <QLineEdit>
#include <QToolButton>

// The employee an editor's entry is about: a read-only name with a "…" picker beside it. The
// record's 员工姓名 shows in the name; its 员工编号 and 编号 are kept for the save. The window, as
// the picker's target, hands a picked employee to picked().
template <class Record> class EntryEmployee {
public:
    EntryEmployee(QDialog& window, RecordEditor<Record>& editor, std::function<void()> pick,
        const QString& nameHint = QString())
        : m_editor(editor)
        , m_name(new QLineEdit(&window))
        , m_pick(EditorFrame::pickerButton(
              &window, QStringLiteral("pickEmployee"), QStringLiteral("选择员工"), std::move(pick)))
    {
        m_name->setObjectName(QStringLiteral("employeeName"));
        m_name->setReadOnly(true);
        if (!nameHint.isEmpty())
            m_name->setToolTip(nameHint);
        editor.fields()
            .text(m_name, QStringLiteral("员工姓名"), &Record::employeeName)
            .kept(QStringLiteral("员工编号"), &Record::employeeNumber)
            .kept(QStringLiteral("编号"), &Record::recordNumber);
    }

    QLineEdit* name() const { return m_name; }
    EditorRow row() const { return { QStringLiteral("员工姓名："), m_name, m_pick }; }
    QString number() const { return m_editor.record().employeeNumber; }
    int recordNumber() const { return m_editor.record().recordNumber; }

    void picked(const QString& name, const QString& number)
    {
        m_name->setText(name);
        m_editor.fields().keep(&Record::employeeNumber, number);
    }
    // The employee of a new entry made for a given one (e.g. the desk's caregiver).
    void set(const QString& name, const QString& number) { picked(name, number); }

private:
    RecordEditor<Record>& m_editor;
    QLineEdit* m_name;
    QToolButton* m_pick;
};
