#pragma once
#include "pickers.h"
#include <QDialog>

class App;
class DataGrid;
class QComboBox;
class QLineEdit;
class QPushButton;

// "选择客户": the customer picker of the fee, settlement, special-service and care-record windows.
class TxzkhForm : public QDialog {
    Q_OBJECT
public:
    explicit TxzkhForm(App& app);

    // Lists the customers at work, resets the conditions and shows the picker for the opener.
    void openFor(CustomerPickMode mode, CustomerPickTarget& target);
    CustomerPickMode mode() const { return m_mode; }

    // "条件查询": narrows the loaded list to the filled conditions.
    void applyConditions();
    // "清除条件": back to "所有" and empty texts; the list stays as it is.
    void clearConditions();
    // Hands the current row to the opener and closes, unless the list is empty or the customer settled.
    void pickCurrent();

    QComboBox* statusList() const { return m_status; }
    QComboBox* sexList() const { return m_sex; }
    QLineEdit* contractField() const { return m_contract; }
    QLineEdit* nameField() const { return m_name; }
    QLineEdit* placeField() const { return m_place; }
    QLineEdit* caregiverField() const { return m_caregiver; }
    QPushButton* clearButton() const { return m_clear; }
    QPushButton* queryButton() const { return m_query; }
    DataGrid* grid() const { return m_grid; }

    void done(int result) override;

private:
    App& m_app;
    CustomerPickMode m_mode = CustomerPickMode::None;
    CustomerPickTarget* m_target = nullptr;
    QComboBox* m_status;
    QComboBox* m_sex;
    QLineEdit* m_contract;
    QLineEdit* m_name;
    QLineEdit* m_place;
    QLineEdit* m_caregiver;
    QPushButton* m_clear;
    QPushButton* m_query;
    DataGrid* m_grid;
};
