#pragma once
#include <QDialog>
#include <functional>

class App;
class DataGrid;
class QCheckBox;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class TQorinPreview;
class Query;
class TvelmoraDMForm;
#include "db/change.h"

// "系统设置": care categories, special-fee items, the lookup lists and the daily-reminder switch.
class TxtszForm : public QDialog {
    Q_OBJECT
public:
    explicit TxtszForm(App& app);

    void openFromMain();
    // Binds the list grid to the lookup list at that position of the tree (0 to 19).
    void selectList(int position);
    int selectedList() const { return m_list; }
    QString selectedListName() const;

    void addCategory(); // "增加标准"
    void modifyCategory(); // "修改标准" and double-click
    void deleteCategory(); // "删除标准"
    void addFee(); // "增加费用"
    void modifyFee(); // "修改费用" and double-click
    void deleteFee(); // "删除费用"
    void addEntry(); // "增加项目"
    void modifyEntry(); // "修改项目" and double-click
    void deleteEntry(); // "删除项目"
    void saveParameters(); // "保存"
    // "打印" and "导出" of a tab's list (one of the three grids): the rows it shows. The export asks
    // for the file when `path` is empty.
    TQorinPreview* printList(const DataGrid& grid);
    bool exportList(const DataGrid& grid, const QString& path = QString());

    QTabWidget* tabs() const { return m_tabs; }
    DataGrid* categoryGrid() const { return m_categories; }
    DataGrid* feeGrid() const { return m_fees; }
    DataGrid* listGrid() const { return m_listGrid; }
    QTreeWidget* listTree() const { return m_tree; }
    QCheckBox* reminderBox() const { return m_reminder; }
    QPushButton* button(const QString& objectName) const;

    void done(int result) override;

private:
    // Asks `question` about the current row of `q` and runs the operation `remove` for that row.
    void deleteCurrent(const Query& q, const QString& question,
        const std::function<void(TvelmoraDMForm&, const Query&)>& remove);
    void reload(const ChangeList& changes);
    void layOutListGrid();
    QString listTitle(const DataGrid& grid) const;

    App& m_app;
    QTabWidget* m_tabs;
    DataGrid* m_categories;
    DataGrid* m_fees;
    QTreeWidget* m_tree;
    DataGrid* m_listGrid;
    QCheckBox* m_reminder;
    int m_list = 0;
};
