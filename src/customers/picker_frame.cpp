/*
 * Builds the window frame that the pickers share and the small condition fields they put into it.
 * The caller supplies the fields, the list and a callback; activating a grid row first moves the
 * list's current row and then runs that callback, which can therefore read the picked row from the
 * list.
 */
#include "picker_frame.h"
#include "db/query.h"
#include "ui/fields.h"
#include "ui/tool_bar.h"
#include "ui/window_geometry.h"
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace pickerframe {

Frame build(QDialog& window, Query& list, const QList<GridColumn>& columns,
    const QList<Condition>& conditions, const QSize& size, const std::function<void()>& pick)
{
    auto* group = new QGroupBox(QStringLiteral("查询条件"), &window);
    group->setObjectName(QStringLiteral("conditions"));
    Frame f;
    f.clear = new QPushButton(QStringLiteral("清除条件"), group);
    f.clear->setObjectName(QStringLiteral("clear"));
    f.clear->setAutoDefault(false);
    f.query = new QPushButton(QStringLiteral("条件查询"), group);
    f.query->setObjectName(QStringLiteral("query"));
    f.query->setDefault(true);

    auto* g = new QGridLayout(group);
    // Each condition takes two grid columns, label then field, three to a row. For i = 4 the row
    // is 4 / 3 = 1 and the column 2 * (4 % 3) = 2, so the label sits in column 2 and the field in
    // column 3.
    for (int i = 0; i < conditions.size(); ++i) {
        const int row = i / 3;
        const int column = 2 * (i % 3);
        g->addWidget(new QLabel(QString::fromUtf8(conditions[i].label), group), row, column);
        g->addWidget(conditions[i].field, row, column + 1);
    }
    // Three pairs use columns 0 to 5, which leaves column 6 for the buttons.
    g->addWidget(f.clear, 0, 6);
    g->addWidget(f.query, 1, 6);
    for (int c : { 1, 3, 5 })
        g->setColumnStretch(c, 1);
    QList<QWidget*> fields;
    for (const Condition& c : conditions)
        fields.append(c.field);
    installEnterRunsSearch(fields, f.query);
    giveFindKey(window, fields);

    f.grid = new DataGrid(&window);
    f.grid->setObjectName(QStringLiteral("grid"));
    f.grid->setQuery(&list);
    f.grid->setColumns(columns);
    f.grid->setSpaceActivatesRow(true);
    // The callback is copied because the parameter is gone once build() returns; the list is held
    // by reference and must outlive the window.
    QObject::connect(f.grid, &DataGrid::rowActivated, &window, [&list, pick](int row) {
        if (row >= 0 && row < list.recordCount())
            list.setCurrentRow(row);
        pick();
    });

    auto* lay = new QVBoxLayout(&window);
    lay->addWidget(group);
    lay->addWidget(f.grid, 1);
    setOpeningSize(&window, size);
    return f;
}

QLineEdit* textField(const char* name)
{
    auto* f = new QLineEdit;
    f->setObjectName(QLatin1String(name));
    return f;
}

QComboBox* fixedList(const char* name, const QStringList& items)
{
    auto* c = new QComboBox;
    c->setObjectName(QLatin1String(name));
    c->setEditable(false);
    c->addItems(items);
    return c;
}

// Clears the filter before closing, so that the next user of the shared list does not inherit it.
void release(Query& list)
{
    list.clearFilter();
    list.close();
}

} // namespace pickerframe
