#pragma once
#include "consultations.h"
#include "ui/field_binding.h"
#include <QDialog>

class App;
class DateField;
class DigitsField;
class LookupCombo;
class MoneyField;
class QLineEdit;
class QPushButton;
class QRadioButton;

// "咨询接待": registers a consultation and modifies one of the consultation list.
class TzxjdsForm : public QDialog {
    Q_OBJECT
public:
    enum class Mode { Add, Modify };
    explicit TzxjdsForm(App& app);

    // "添加接待": fresh lists, preset fields, shown modally.
    void openForAdd();
    // "修改": the current row of the consultation list; nothing happens when the list shows no rows.
    // False when nothing was opened.
    bool openForModify();

    // "保存返回": checks, stores and closes; the editor stays open with a message when refused.
    void save();

    Mode mode() const { return m_mode; }
    qint64 recordNumber() const { return m_number; }
    // The fields' values as the save takes them.
    consultations::ConsultationEntry entry() const;

    QLineEdit* nameField() const { return m_name; }
    QRadioButton* maleButton() const { return m_male; }
    QRadioButton* femaleButton() const { return m_female; }
    DigitsField* ageField() const { return m_age; }
    LookupCombo* selfCareList() const { return m_selfCare; }
    LookupCombo* specialNeedsList() const { return m_specialNeeds; }
    QLineEdit* weightField() const { return m_weight; }
    QLineEdit* phoneField() const { return m_phone; }
    QLineEdit* statusField() const { return m_status; }
    LookupCombo* illnessList() const { return m_illness; }
    QLineEdit* placeField() const { return m_place; }
    LookupCombo* wardList() const { return m_ward; }
    QLineEdit* roomField() const { return m_room; }
    DateField* consultedField() const { return m_consulted; }
    LookupCombo* contactWayList() const { return m_contactWay; }
    DigitsField* contactsField() const { return m_contacts; }
    LookupCombo* mediaChannelList() const { return m_media; }
    DateField* plannedStartField() const { return m_planned; }
    LookupCombo* careCategoryList() const { return m_careCategory; }
    LookupCombo* sexWantedList() const { return m_sexWanted; }
    MoneyField* dailyFeeField() const { return m_fee; }
    QLineEdit* receptionistField() const { return m_receptionist; }
    QLineEdit* noteField() const { return m_note; }
    QPushButton* saveButton() const { return m_save; }
    QPushButton* cancelButton() const { return m_cancel; }

private:
    void bindFields();
    bool refillLists();
    void careCategoryChosen();
    QWidget* fieldOf(consultations::Missing missing) const;

    App& m_app;
    Mode m_mode = Mode::Add;
    qint64 m_number = 0;
    bool m_filling = false; // fields are being set by an opening, not by the operator
    FieldBinding<consultations::ConsultationEntry> m_fields;

    QLineEdit* m_name;
    QRadioButton* m_male;
    QRadioButton* m_female;
    DigitsField* m_age;
    LookupCombo* m_selfCare;
    LookupCombo* m_specialNeeds;
    QLineEdit* m_weight;
    QLineEdit* m_phone;
    QLineEdit* m_status;
    LookupCombo* m_illness;
    QLineEdit* m_place;
    LookupCombo* m_ward;
    QLineEdit* m_room;
    DateField* m_consulted;
    LookupCombo* m_contactWay;
    DigitsField* m_contacts;
    LookupCombo* m_media;
    DateField* m_planned;
    LookupCombo* m_careCategory;
    LookupCombo* m_sexWanted;
    MoneyField* m_fee;
    QLineEdit* m_receptionist;
    QLineEdit* m_note;
    QPushButton* m_save;
    QPushButton* m_cancel;
};
