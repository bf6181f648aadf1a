#pragma once
#include "db/query.h"
#include "ui/grid.h"
#include "ui/messages.h"
#include "ui/modal.h"
#include <QDialog>
#include <QList>
#include <QPushButton>
#include <QSize>
#include <QStringList>
#include <functional>

class QComboBox;
class QLineEdit;
class QWidget;

// The frame the customer and the employee picker share: the group "查询条件" with six labelled
// conditions in two rows of three and the buttons "清除条件" and "条件查询" at the ends of the rows,
// and below it the grid on the picker's list.
namespace pickerframe {

struct Condition {
    const char* label;
    QWidget* field;
};

struct Frame {
    QPushButton* clear;
    QPushButton* query;
    DataGrid* grid;
};

// Lays the window out at a fixed size. A double-click, Enter or Space on a row makes it the list's
// current row and then calls pick. Enter in a condition runs "条件查询".
Frame build(QDialog& window, Query& list, const QList<GridColumn>& columns,
    const QList<Condition>& conditions, const QSize& size, const std::function<void()>& pick);

QLineEdit* textField(const char* name);
// A drop-down without typing, holding the items.
QComboBox* fixedList(const char* name, const QStringList& items = {});

// How a picker leaves its list however it closes: unrestricted and closed.
void release(Query& list);

} // namespace pickerframe

// A picker window on the frame, for an opener's mode and target: the frame's buttons run
// applyConditions() and clearConditions(), a row picked goes to the target through hand(), and
// however the picker closes, the shared list is left unfiltered and closed.
template <class Mode, class Target> class PickerWindow : public QDialog {
public:
    Mode mode() const { return m_mode; }

    // "条件查询": narrows the loaded list to the filled conditions.
    virtual void applyConditions() = 0;
    // "清除条件": back to "所有" and empty texts; the list stays as it is.
    virtual void clearConditions() = 0;
    // Hands the current row to the opener and closes; nothing happens on an empty list.
    void pickCurrent()
    {
        if (!m_list.isOpen() || m_list.isEmpty() || m_list.eof() || !mayPick(m_list))
            return;
        if (m_target && !m_messages.ran([this] { hand(*m_target, m_list); }, this))
            return;
        QDialog::accept();
    }

    QPushButton* clearButton() const { return m_frame.clear; }
    QPushButton* queryButton() const { return m_frame.query; }
    DataGrid* grid() const { return m_frame.grid; }

    void done(int result) override
    {
        pickerframe::release(m_list);
        m_target = nullptr;
        QDialog::done(result);
    }

protected:
    PickerWindow(Query& list, Messages& messages, ModalRunner& modal)
        : m_list(list)
        , m_messages(messages)
        , m_modal(modal)
    {
    }
    void build(
        const QList<GridColumn>& columns, const QList<pickerframe::Condition>& conditions, const QSize& size)
    {
        m_frame = pickerframe::build(*this, m_list, columns, conditions, size, [this] { pickCurrent(); });
        QObject::connect(m_frame.clear, &QPushButton::clicked, this, [this] { clearConditions(); });
        QObject::connect(m_frame.query, &QPushButton::clicked, this, [this] { applyConditions(); });
    }
    // Shows the picker for the opener.
    void present(Mode mode, Target& target)
    {
        m_mode = mode;
        m_target = &target;
        m_modal.run(*this);
    }
    // A row the opener may not take shows why and returns false.
    virtual bool mayPick(const Query&) { return true; }
    virtual void hand(Target& target, const Query& row) = 0;

private:
    Query& m_list;
    Messages& m_messages;
    ModalRunner& m_modal;
    pickerframe::Frame m_frame {};
    Mode m_mode = Mode::None;
    Target* m_target = nullptr;
};
