#pragma once
#include <QWidget>

class App;
class DataGrid;
class DateField;
class LookupCombo;
class QBoxLayout;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;

// "接待管理": page 2 of the main window, the consultation register: the condition box "查询条件" and
// the grid of every consultation.
class ConsultationPage : public QWidget {
    Q_OBJECT
public:
    explicit ConsultationPage(App& app, QWidget* parent = nullptr);

    DataGrid* grid() const { return m_grid; }
    QComboBox* statusFilter() const { return m_status; }
    LookupCombo* careKindFilter() const { return m_careKind; }
    LookupCombo* sexWantedFilter() const { return m_sexWanted; }
    LookupCombo* selfCareFilter() const { return m_selfCare; }
    QLineEdit* customerFilter() const { return m_customer; }
    QLineEdit* illnessFilter() const { return m_illness; }
    QLineEdit* placeFilter() const { return m_place; }
    DateField* consultedFrom() const { return m_consultedFrom; }
    DateField* consultedTo() const { return m_consultedTo; }
    DateField* plannedFrom() const { return m_plannedFrom; }
    DateField* plannedTo() const { return m_plannedTo; }
    QCheckBox* validBookingsOnly() const { return m_valid; }
    QGroupBox* conditionBox() const { return m_conditions; }
    // Rows for the page's tool bar and for the buttons of the condition box.
    QBoxLayout* toolBar() const { return m_toolBar; }
    QBoxLayout* conditionButtons() const { return m_conditionButtons; }

    // Fills the drop-down conditions from their lists and empties every condition.
    void prepareConditions();
    // Opens the consultation list and lays out its grid.
    void openList();
    // Reads the list again after a consultation changed; the conditions stay in force.
    void reloadList();

private:
    App& m_app;
    QBoxLayout* m_toolBar;
    QGroupBox* m_conditions;
    QBoxLayout* m_conditionButtons;
    QComboBox* m_status;
    QLineEdit* m_customer;
    QLineEdit* m_illness;
    LookupCombo* m_careKind;
    LookupCombo* m_sexWanted;
    LookupCombo* m_selfCare;
    DateField* m_consultedFrom;
    DateField* m_consultedTo;
    DateField* m_plannedFrom;
    DateField* m_plannedTo;
    QLineEdit* m_place;
    QCheckBox* m_valid;
    DataGrid* m_grid;
};
