#pragma once
#include <QDialog>

class App;
class DateField;
class Query;
class QLabel;
class QPushButton;
class TimeField;

// "护理员下工": ends one placement of the customer chosen on the desk.
class ThlyxgForm : public QDialog {
    Q_OBJECT
public:
    explicit ThlyxgForm(App& app);

    // From the desk's placement list (ADOQ_mainsgcx): nothing when it is closed or empty; refuses a
    // placement already ended; otherwise shows the current placement with today and this minute.
    void openFromDesk(const Query& placements, const QString& contractNumber);
    void openFor(qint64 placementNumber, const QString& caregiverName, const QString& contractNumber);
    qint64 placementNumber() const { return m_placement; }

    void save(); // "确定": asks, then ends the placement

    QLabel* caregiverLabel() const { return m_caregiver; }
    DateField* dateField() const { return m_date; }
    TimeField* timeField() const { return m_time; }
    QPushButton* okButton() const { return m_ok; }

private:
    App& m_app;
    qint64 m_placement = 0;
    QString m_contract;
    QLabel* m_caregiver;
    DateField* m_date;
    TimeField* m_time;
    QPushButton* m_ok = nullptr;
};
