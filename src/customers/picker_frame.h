#pragma once
#include "ui/grid.h"
#include <QList>
#include <QSize>
#include <QStringList>
#include <functional>

class QComboBox;
class QDialog;
class QLineEdit;
class QPushButton;
class QWidget;
class Query;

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
