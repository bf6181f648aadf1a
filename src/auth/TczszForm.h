#pragma once
#include <QDialog>

class App;
class DataGrid;
class QPushButton;
class TQorinPreview;

// "操作人员权限设置": the super user adds and removes operators and ticks their permissions.
class TczszForm : public QDialog {
    Q_OBJECT
public:
    explicit TczszForm(App& app);

    // Fills the operator list, shows the first operator's permissions and shows the window.
    // The caller has made the guarded-open check.
    void openPermissions();

    DataGrid* operatorGrid() const { return m_operators; }
    DataGrid* permissionGrid() const { return m_permissions; }
    QPushButton* addButton() const { return m_add; }
    QPushButton* deleteButton() const { return m_delete; }
    // The operator whose permissions the right grid shows ("XXXYYYZZZ" when there is none).
    const QString& shownOperator() const { return m_shown; }

    // Writes the pending permission changes, then shows the permissions of the operator at `row`.
    void chooseOperator(int row);
    // Flips a permission when the click (or Space) was on the 操作权限 column; kept until written.
    void permissionClicked(int row, const QString& field);
    void addOperator();
    void deleteOperator();
    // Re-reads the operator list after a new operator was stored (by the operator window).
    void operatorAdded();
    // "打印" and "导出" of the operator list; the export asks for the file when `path` is empty.
    TQorinPreview* printOperators();
    bool exportOperators(const QString& path = QString());

    // Closing by any means writes the pending permission changes first.
    void done(int r) override;

protected:
    void hideEvent(QHideEvent* e) override;

private:
    bool writePending();
    void showPermissionsOf(const QString& name);
    void closeQueries();

    App& m_app;
    DataGrid* m_operators;
    DataGrid* m_permissions;
    QPushButton* m_add;
    QPushButton* m_delete;
    QPushButton* m_print;
    QPushButton* m_export;
    QString m_shown;
};
