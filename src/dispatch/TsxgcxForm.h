#pragma once
#include "ui/fields.h"
#include "ui/list_frame.h"
#include <QCheckBox>
#include <QDate>
#include <QDialog>

class App;
class QMenu;
class QToolButton;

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
    void renewFees(); // "续交费用"
    void settle(); // "客户结算"
    TQorinPreview* print(); // "打印"

    QComboBox* statusList() const { return m_frame->field<QComboBox>(QStringLiteral("status")); }
    QLineEdit* contractField() const { return text("contract"); }
    QLineEdit* placeField() const { return text("place"); }
    DateField* startFromField() const { return date("startFrom"); }
    DateField* startToField() const { return date("startTo"); }
    QLineEdit* nameField() const { return text("name"); }
    QLineEdit* caregiverField() const { return text("caregiver"); }
    QLineEdit* wardField() const { return text("ward"); }
    DateField* endFromField() const { return date("endFrom"); }
    DateField* endToField() const { return date("endTo"); }
    QCheckBox* dueBox() const { return m_frame->field<QCheckBox>(QStringLiteral("due")); }
    DataGrid* grid() const { return m_frame->grid(); }
    QMenu* contextMenu() const { return m_menu; }
    QToolButton* toolButton(const QString& objectName) const;

    // The statement of the list.
    static QString statement();

private:
    QLineEdit* text(const char* name) const { return m_frame->field<QLineEdit>(QLatin1String(name)); }
    DateField* date(const char* name) const { return m_frame->field<DateField>(QLatin1String(name)); }
    bool currentRowAtWork(const QString& function);

    App& m_app;
    ListFrame* m_frame;
    QMenu* m_menu;
    // The start dates of the filter in force (the fields may have changed since), for the report.
    QDate m_filteredStartFrom;
    QDate m_filteredStartTo;
};
