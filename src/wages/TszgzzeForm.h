#pragma once
#include <QDialog>

class App;
class MoneyField;
class QLineEdit;
class Query;

// "设置工资总额": fixes what a placement is worth to its caregiver.
class TszgzzeForm : public QDialog {
    Q_OBJECT
public:
    explicit TszgzzeForm(App& app);

    // Fills from the current row of the wage list (ADOQ_hgsgqd) and shows the window.
    void openFor(const Query& list);
    void save(); // "确定"

    int placement() const { return m_placement; }
    MoneyField* dailyFeeField() const { return m_dailyFee; }
    QLineEdit* startField() const { return m_start; }
    QLineEdit* endField() const { return m_end; }
    QLineEdit* usedTimeField() const { return m_usedTime; }
    MoneyField* standardField() const { return m_standard; }
    MoneyField* totalField() const { return m_total; }

private:
    App& m_app;
    int m_placement = 0;
    QString m_contract;
    MoneyField* m_dailyFee;
    QLineEdit* m_start;
    QLineEdit* m_end;
    QLineEdit* m_usedTime;
    MoneyField* m_standard;
    MoneyField* m_total;
};
