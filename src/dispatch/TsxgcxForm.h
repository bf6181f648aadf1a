#pragma once
#include "db/filter.h"
#include <QDate>
#include <QDialog>

class App;
class DataGrid;
class DateField;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;
class TQorinPreview;

// "上下工查询": placements with the customer's fees and the caregiver's contact, narrowed by
// conditions; renewal and settlement start from the selected placement.
class TsxgcxForm : public QDialog {
    Q_OBJECT
public:
    explicit TsxgcxForm(App& app);

    // Fetches every placement, shows those at work and resets the conditions.
    void openFromMain();
    // Fetches the placements again after they or their customers changed; the conditions stay in force.
    void reload();

    void applyConditions(); // "条件查询"
    void clearConditions(); // "清除条件"
    // The conditions as a filter over the fetched rows, `today` deciding "续费到期".
    Filter conditions(const QDate& today) const;
    void renewFees(); // "续交费用"
    void settle(); // "客户结算"
    TQorinPreview* print(); // "打印"

    QComboBox* statusList() const { return m_status; }
    QLineEdit* contractField() const { return m_contract; }
    QLineEdit* placeField() const { return m_place; }
    DateField* startFromField() const { return m_startFrom; }
    DateField* startToField() const { return m_startTo; }
    QLineEdit* nameField() const { return m_name; }
    QLineEdit* caregiverField() const { return m_caregiver; }
    QLineEdit* wardField() const { return m_ward; }
    DateField* endFromField() const { return m_endFrom; }
    DateField* endToField() const { return m_endTo; }
    QCheckBox* dueBox() const { return m_due; }
    DataGrid* grid() const { return m_grid; }
    QMenu* contextMenu() const { return m_menu; }
    QToolButton* toolButton(const QString& objectName) const;

    void done(int result) override;

    // The statement of the list.
    static QString statement();

private:
    bool currentRowAtWork(const QString& function);

    App& m_app;
    QComboBox* m_status;
    QLineEdit* m_contract;
    QLineEdit* m_place;
    DateField* m_startFrom;
    DateField* m_startTo;
    QLineEdit* m_name;
    QLineEdit* m_caregiver;
    QLineEdit* m_ward;
    DateField* m_endFrom;
    DateField* m_endTo;
    QCheckBox* m_due;
    DataGrid* m_grid;
    QMenu* m_menu;
    // The start dates of the filter in force (the fields may have changed since), for the report.
    QDate m_filteredStartFrom;
    QDate m_filteredStartTo;
};
