#pragma once
#include "ui/period_list_window.h"

class App;
class TygjcsForm;

// "员工奖惩": the rewards and penalties of a period, narrowed by name, type and status.
class TygjcForm : public PeriodListWindow {
    Q_OBJECT
public:
    TygjcForm(App& app, TygjcsForm& editor);

    void query() override; // "查询"
    void add(); // "奖惩"
    void modify(); // "修改" and a double-click
    void remove(); // "删除"

private:
    bool beforeOpening() override; // the types read again
    // Type and status only: what choosing in either drop-down applies at once.
    void applyChoices();

    App& m_app;
    TygjcsForm& m_editor;
};
