#pragma once
#include "ui/period_list_window.h"

class App;

// "领取工资统计": the wage collections of a payout period, narrowed by paying operator and name.
class TlqgztjForm : public PeriodListWindow {
    Q_OBJECT
public:
    explicit TlqgztjForm(App& app);

private:
    bool beforeOpening() override; // the operators read again

    App& m_app;
};
