#pragma once
#include "db/change.h"
#include "ui/list_frame.h"
#include <QDialog>

class ChangeHub;
class ModalRunner;

// A list window over a period, built on the list frame: opened from the main window for this month
// up to today, "查询" searching the period with the conditions, "打印" previewing its report, the
// list opened again when a change of its subjects is noted. Each window describes its list and
// adds what it does with the rows.
//
//     TygqjForm::TygqjForm(App& app, TygqjsForm& editor)
//         : PeriodListWindow(app.modal(), "TygqjForm", "员工请假")
//     {
//         ListDescription d = ...;
//         build(app.dm().ADOQ_ygqj, app.messages(), std::move(d), QSize(1000, 560), app.changes(),
//             { Subject::Leave });
//     }
class PeriodListWindow : public QDialog {
    Q_OBJECT
public:
    void openFromMain(); // this month up to today
    virtual void query(); // "查询"
    TQorinPreview* print(); // "打印"

    ListFrame* frame() const { return m_frame; }
    DataGrid* grid() const;

protected:
    PeriodListWindow(ModalRunner& modal, const QString& objectName, const QString& caption);

    // The frame over `query` as the whole window; the list reloads on changes of `subjects`.
    void build(Query& query, Messages& messages, ListDescription description, QSize size, ChangeHub& hub,
        const QList<Subject>& subjects);
    // Runs before the list opens from the main window (e.g. a drop-down refilled); false keeps it
    // closed.
    virtual bool beforeOpening() { return true; }

private:
    ModalRunner& m_modal;
    ListFrame* m_frame = nullptr;
};
