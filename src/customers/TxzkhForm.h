#pragma once
#include "picker_frame.h"
#include "pickers.h"

class App;
class QComboBox;
class QLineEdit;

// "选择客户": the customer picker of the fee, settlement, special-service and care-record windows.
// A settled customer is not handed over.
class TxzkhForm : public PickerWindow<CustomerPickMode, CustomerPickTarget> {
    Q_OBJECT
public:
    explicit TxzkhForm(App& app);

    // Lists the customers at work, resets the conditions and shows the picker for the opener.
    void openFor(CustomerPickMode mode, CustomerPickTarget& target);

    void applyConditions() override;
    void clearConditions() override;

    QComboBox* statusList() const { return m_status; }
    QComboBox* sexList() const { return m_sex; }
    QLineEdit* contractField() const { return m_contract; }
    QLineEdit* nameField() const { return m_name; }
    QLineEdit* placeField() const { return m_place; }
    QLineEdit* caregiverField() const { return m_caregiver; }

private:
    bool mayPick(const Query& row) override;
    void hand(CustomerPickTarget& target, const Query& row) override;

    App& m_app;
    QComboBox* m_status;
    QComboBox* m_sex;
    QLineEdit* m_contract;
    QLineEdit* m_name;
    QLineEdit* m_place;
    QLineEdit* m_caregiver;
};
