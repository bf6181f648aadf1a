#pragma once
#include "ui/period_list_window.h"

class App;
class TyzgzsForm;

// "预支工资": the wage advances of a period, narrowed by name and status.
class TyzgzForm : public PeriodListWindow {
    Q_OBJECT
public:
    TyzgzForm(App& app, TyzgzsForm& editor);

    void add(); // "预支"
    void modify(); // "修改" and a double-click; a settled advance is not changed
    void remove(); // "删除"; a settled advance is not deleted

private:
    App& m_app;
    TyzgzsForm& m_editor;
};
