#pragma once
#include <QDialog>

class App;
class DateField;
class DigitsField;
class MoneyField;
class QCheckBox;
class Query;
class TimeField;

// "支付工资": records one payment for a period of a placement.
class TzfgzsForm : public QDialog {
    Q_OBJECT
public:
    explicit TzfgzsForm(App& app);

    // Offers the period of the current row of the wage list (ADOQ_hgsgqd) and shows the window.
    void openFor(const Query& list);
    void save(); // "确定"

    int placement() const { return m_placement; }
    const QString& contract() const { return m_contract; }
    const QString& caregiver() const { return m_caregiver; }
    DateField* startDate() const { return m_startDate; }
    TimeField* startTime() const { return m_startTime; }
    DateField* endDate() const { return m_endDate; }
    TimeField* endTime() const { return m_endTime; }
    DigitsField* daysField() const { return m_days; }
    DigitsField* actualDaysField() const { return m_actualDays; }
    MoneyField* amountField() const { return m_amount; }
    QCheckBox* finalBox() const { return m_final; }

private:
    void refuse(const QString& text);

    App& m_app;
    int m_placement = 0;
    QString m_contract;
    QString m_caregiver;
    DateField* m_startDate;
    TimeField* m_startTime;
    DateField* m_endDate;
    TimeField* m_endTime;
    DigitsField* m_days;
    DigitsField* m_actualDays;
    MoneyField* m_amount;
    QCheckBox* m_final;
};
