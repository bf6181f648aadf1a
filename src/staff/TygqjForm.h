#pragma once
#include "ui/period_list_window.h"

class App;
class TygqjsForm;

// "员工请假": the leave taken in a period, narrowed by the employee's name.
class TygqjForm : public PeriodListWindow {
    Q_OBJECT
public:
    TygqjForm(App& app, TygqjsForm& editor);

    void add(); // "请假"
    void modify(); // "修改" and a double-click
    void remove(); // "删除"

private:
    App& m_app;
    TygqjsForm& m_editor;
};
