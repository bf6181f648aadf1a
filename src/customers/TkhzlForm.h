#pragma once
#include "ui/fields.h"
#include "ui/grid.h"
#include "ui/list_frame.h"
#include <QDialog>
#include <QList>

class App;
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

    QComboBox* statusList() const { return m_frame->field<QComboBox>(QStringLiteral("status")); }
    LookupCombo* careCategoryList() const
    {
        return m_frame->field<LookupCombo>(QStringLiteral("careCategory"));
    }
    QLineEdit* placeField() const { return text("place"); }
    DateField* startFromField() const { return date("startFrom"); }
    DateField* startToField() const { return date("startTo"); }
    QLineEdit* nameField() const { return text("name"); }
    QLineEdit* contractNumberField() const { return text("contractNumber"); }
    QLineEdit* wardField() const { return text("ward"); }
    DateField* endFromField() const { return date("endFrom"); }
    DateField* endToField() const { return date("endTo"); }
    QComboBox* sexList() const { return m_frame->field<QComboBox>(QStringLiteral("sex")); }
    QLineEdit* caregiverField() const { return text("caregiver"); }
    QLineEdit* roomField() const { return text("room"); }
    QLineEdit* illnessField() const { return text("illness"); }
    QPushButton* clearButton() const { return m_frame->clearButton(); }
    QPushButton* queryButton() const { return m_frame->searchButton(); }
    DataGrid* grid() const { return m_frame->grid(); }
    QToolButton* button(const QString& caption) const;

private:
    QLineEdit* text(const char* name) const { return m_frame->field<QLineEdit>(QLatin1String(name)); }
    DateField* date(const char* name) const { return m_frame->field<DateField>(QLatin1String(name)); }

    App& m_app;
    ListFrame* m_frame;
};
