#pragma once
#include "app/consultation_list.h"
#include "consult/consultations.h"
#include "print/report_layout.h"
#include <QHash>
#include <QWidget>
#include <functional>
#include <optional>

class App;
class DataGrid;
class DateField;
class ListFrame;
class LookupCombo;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QToolButton;

// "接待管理": page 2 of the main window, the consultation register: the tool bar ("添加接待", "修改",
// "删除", "打印", "导出"), the condition box "查询条件" with "清除条件", "条件查询" and "咨询转派工", and
// the grid of the consultations the conditions let through.
class ConsultationPage : public QWidget, public ConsultationList {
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
    QPushButton* clearButton() const { return m_clear; }
    QPushButton* queryButton() const { return m_query; }
    QPushButton* convertButton() const { return m_convert; }
    // A button of the tool bar by its object name: "zxAdd", "zxModify", "zxDelete", "zxPrint", "zxExport".
    QToolButton* toolButton(const QString& objectName) const;

    // What the tool bar's buttons, "咨询转派工" and a double-click (as "修改") run; the consultation
    // windows set them at start-up. Ids: "addConsultation", "modifyConsultation", "deleteConsultation",
    // "printConsultations", "exportConsultations", "convertConsultation".
    void setCommandAction(const QString& id, std::function<void()> action) override;
    void runCommand(const QString& id);
    // The layout "打印" previews over the listed consultations.
    void setReport(std::function<ReportLayout()> layout) override { m_report = std::move(layout); }
    QWidget* widget() override { return this; }
    ListFrame* frame() const { return m_frame; }

    // Fills the drop-down conditions from their lists and empties every condition.
    void prepareConditions();
    // Opens the consultation list and lays out its grid.
    void openList();
    // The page shows at once when first opened and reads its list right after, on the event loop;
    // false until then. ensureFilled() reads it now when that is still to come (commands, print,
    // export and the conditions need every row).
    bool isFilled() const;
    void ensureFilled();
    // Reads the list again after a consultation changed; the conditions stay in force and the
    // current consultation stays current while it is listed.
    void reloadList();

    // The conditions as the condition box holds them.
    consultations::Conditions conditions() const;
    // "条件查询": lists the consultations every condition set lets through.
    void query();
    // "清除条件": empties the conditions; the list stays as it is until "条件查询".
    void clearConditions();

    // Makes the consultation current when the list shows it; false when it does not.
    bool makeCurrent(qint64 number) override;
    // The 编号 and 状态 of the current consultation; none when the list is closed or shows no rows.
    std::optional<qint64> currentNumber() const;
    QString currentStatus() const;

signals:
    // The list was read and laid out (after the first showing, and at every openList()).
    void filled();

private:
    // "咨询转派工" is enabled while the current consultation is not yet "上工".
    void updateConvertButton();

    App& m_app;
    QHash<QString, std::function<void()>> m_actions;
    std::function<ReportLayout()> m_report;
    ListFrame* m_frame;
    QGroupBox* m_conditions;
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
    QPushButton* m_clear;
    QPushButton* m_query;
    QPushButton* m_convert;
    DataGrid* m_grid;
    class OpenOnFirstShow* m_firstShow = nullptr;
};
