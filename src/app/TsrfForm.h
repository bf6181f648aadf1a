#pragma once
#include <QDialog>

class App;
class QComboBox;

// "设置输入法": chooses the input method written to the settings file for the next start.
class TsrfForm : public QDialog {
    Q_OBJECT
public:
    explicit TsrfForm(App& app);
    QComboBox* methodList() const { return m_list; }
    void accept() override;

private:
    App& m_app;
    QComboBox* m_list;
};
