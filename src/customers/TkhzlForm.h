#pragma once
#include "ui/grid.h"
#include <QDialog>
#include <QList>

class App;
class DateField;
class LookupCombo;
class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;

// "客户资料": every customer, running and settled, narrowed by conditions; adding, modifying,
// deleting with everything that belongs to the customer, printing and exporting.
class TkhzlForm : public QDialog {
    Q_OBJECT
public:
    explicit TkhzlForm(App& app);

    // Checks "客户档案", resets the conditions and shows every customer. False when refused.
    bool openArchive();

    // "条件查询": narrows the loaded list to the filled conditions.
    void applyConditions();
    // "清除条件": empties the conditions; the list stays as it is until "条件查询".
    void clearConditions();
    // Re-reads the list keeping its conditions (after a customer changed).
    void reloadList();

    void addCustomer();
    void modifyCustomer();
    void deleteCustomer();
    void printList();
    // Writes the listed rows and visible columns to the file; empty path asks for one.
    bool exportList(const QString& path = QString());

    // The list's column layout, shared with the customer editor's refresh.
    static QList<GridColumn> listColumns();

    QComboBox* statusList() const { return m_status; }
    LookupCombo* careCategoryList() const { return m_careCategory; }
    QLineEdit* placeField() const { return m_place; }
    DateField* startFromField() const { return m_startFrom; }
    DateField* startToField() const { return m_startTo; }
    QLineEdit* nameField() const { return m_name; }
    QLineEdit* contractNumberField() const { return m_contractNumber; }
    QLineEdit* wardField() const { return m_ward; }
    DateField* endFromField() const { return m_endFrom; }
    DateField* endToField() const { return m_endTo; }
    QComboBox* sexList() const { return m_sex; }
    QLineEdit* caregiverField() const { return m_caregiver; }
    QLineEdit* roomField() const { return m_room; }
    QLineEdit* illnessField() const { return m_illness; }
    QPushButton* clearButton() const { return m_clear; }
    QPushButton* queryButton() const { return m_query; }
    DataGrid* grid() const { return m_grid; }
    QToolButton* button(const QString& caption) const;

    void done(int result) override;

private:
    App& m_app;
    QList<QToolButton*> m_buttons;
    QComboBox* m_status;
    LookupCombo* m_careCategory;
    QLineEdit* m_place;
    DateField* m_startFrom;
    DateField* m_startTo;
    QLineEdit* m_name;
    QLineEdit* m_contractNumber;
    QLineEdit* m_ward;
    DateField* m_endFrom;
    DateField* m_endTo;
    QComboBox* m_sex;
    QLineEdit* m_caregiver;
    QLineEdit* m_room;
    QLineEdit* m_illness;
    QPushButton* m_clear;
    QPushButton* m_query;
    DataGrid* m_grid;
};
