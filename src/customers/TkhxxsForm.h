#pragma once
#include "pickers.h"
#include "registration.h"
#include "ui/field_binding.h"
#include <QDialog>

class App;
class DataGrid;
class DateField;
class DigitsField;
class LookupCombo;
class MoneyField;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;
class TimeField;

// Who opened the customer editor; decides what is refreshed after a save.
enum class CustomerEditorOpener { None, Desk, Archive, Consultation };

// "客户详细信息": registers a customer (customer, first placement, first payment, relatives) and
// edits an existing customer's descriptive data and daily fees.
class TkhxxsForm : public QDialog, public EmployeePickTarget {
    Q_OBJECT
public:
    enum class Mode { Add, Modify };
    explicit TkhxxsForm(App& app);

    // Checks "增加客户信息", shows the next contract number and empty fields. False when refused.
    // An opener that brings values of its own (a consultation) fills them in through prefill before
    // the window is shown, and gives in alsoStore what it writes with the registration.
    bool openForAdd(CustomerEditorOpener opener, const std::function<void(TkhxxsForm&)>& prefill = {},
        registration::AlsoStore alsoStore = {});
    // Checks "修改客户信息" and that a customer is chosen, then shows the customer.
    bool openForModify(const QString& contractNumber, CustomerEditorOpener opener);
    // Shows the customer for modifying without the checks (the caller made them). False when the
    // customer is not found.
    bool showForModify(const QString& contractNumber, CustomerEditorOpener opener);

    // "保存返回": validates, stores, shows the customer on the desk when opened from there and closes. The
    // editor stays open with the operator's input when anything is refused or fails.
    void save();
    // "选择护理员": the employee picker on all employees.
    void pickCaregiver();
    void employeePicked(const QString& name, const QString& number) override;

    // Relatives tab.
    void addRelative();
    void modifyRelative();
    void deleteRelative();

    Mode mode() const { return m_mode; }
    CustomerEditorOpener opener() const { return m_opener; }
    const QString& caregiverNumber() const { return m_caregiverNumber; }
    // The fields' values as the save takes them.
    registration::CustomerEntry entry() const;

    QTabWidget* tabs() const { return m_tabs; }
    QLineEdit* contractNumberField() const { return m_contractNumber; }
    LookupCombo* mediaChannelList() const { return m_media; }
    QLineEdit* nameField() const { return m_name; }
    QRadioButton* maleButton() const { return m_male; }
    QRadioButton* femaleButton() const { return m_female; }
    DigitsField* ageField() const { return m_age; }
    DateField* startDateField() const { return m_startDate; }
    TimeField* startTimeField() const { return m_startTime; }
    QLineEdit* phoneField() const { return m_phone; }
    QLabel* paymentMethodLabel() const { return m_paymentLabel; }
    QComboBox* paymentMethodList() const { return m_paymentMethod; }
    LookupCombo* selfCareList() const { return m_selfCare; }
    LookupCombo* specialNeedsList() const { return m_specialNeeds; }
    QLineEdit* weightField() const { return m_weight; }
    LookupCombo* illnessList() const { return m_illness; }
    QLineEdit* abnormalSignsField() const { return m_abnormal; }
    LookupCombo* careCategoryList() const { return m_careCategory; }
    QCheckBox* mealsBox() const { return m_meals; }
    MoneyField* careFeeField() const { return m_careFee; }
    MoneyField* managementFeeField() const { return m_managementFee; }
    QLineEdit* caregiverField() const { return m_caregiver; }
    QToolButton* pickCaregiverButton() const { return m_pickCaregiver; }
    DigitsField* paidDaysField() const { return m_paidDays; }
    MoneyField* paidTotalField() const { return m_paidTotal; }
    QLineEdit* placeField() const { return m_place; }
    LookupCombo* wardList() const { return m_ward; }
    QLineEdit* roomField() const { return m_room; }
    QLineEdit* noteField() const { return m_note; }
    QPushButton* addRelativeButton() const { return m_addRelative; }
    QPushButton* modifyRelativeButton() const { return m_modifyRelative; }
    QPushButton* deleteRelativeButton() const { return m_deleteRelative; }
    DataGrid* relativesGrid() const { return m_relativesGrid; }
    DataGrid* paymentsGrid() const { return m_paymentsGrid; }
    DataGrid* careGrid() const { return m_careGrid; }
    QPushButton* saveButton() const { return m_save; }
    QPushButton* cancelButton() const { return m_cancel; }

signals:
    // After a save was stored, before the editor closes.
    void saved(const QString& contractNumber, CustomerEditorOpener opener);

private:
    void buildCustomerTab(QWidget* tab);
    void refillLists();
    void openGrids(const QString& contractNumber);
    void setMode(Mode mode);
    void careCategoryChosen();
    void suggestTotal();
    bool validate();
    void followOpener(const QString& contractNumber);

    App& m_app;
    Mode m_mode = Mode::Modify;
    CustomerEditorOpener m_opener = CustomerEditorOpener::None;
    QString m_caregiverNumber;
    registration::AlsoStore m_alsoStore;
    bool m_filling = false; // fields are being set by an opening, not by the operator
    // The customer's fields, the columns of 客户信息 they show and the entry the save takes.
    FieldBinding<registration::CustomerEntry> m_fields;
    void bindFields();

    QTabWidget* m_tabs;
    QLineEdit* m_contractNumber;
    LookupCombo* m_media;
    QLineEdit* m_name;
    QRadioButton* m_male;
    QRadioButton* m_female;
    DigitsField* m_age;
    DateField* m_startDate;
    TimeField* m_startTime;
    QLineEdit* m_phone;
    QLabel* m_paymentLabel;
    QComboBox* m_paymentMethod;
    LookupCombo* m_selfCare;
    LookupCombo* m_specialNeeds;
    QLineEdit* m_weight;
    LookupCombo* m_illness;
    QLineEdit* m_abnormal;
    LookupCombo* m_careCategory;
    QCheckBox* m_meals;
    MoneyField* m_careFee;
    MoneyField* m_managementFee;
    QLineEdit* m_caregiver;
    QToolButton* m_pickCaregiver;
    DigitsField* m_paidDays;
    MoneyField* m_paidTotal;
    QLineEdit* m_place;
    LookupCombo* m_ward;
    QLineEdit* m_room;
    QLineEdit* m_note;
    QPushButton* m_addRelative;
    QPushButton* m_modifyRelative;
    QPushButton* m_deleteRelative;
    DataGrid* m_relativesGrid;
    DataGrid* m_paymentsGrid;
    DataGrid* m_careGrid;
    QPushButton* m_save;
    QPushButton* m_cancel;
};
