#pragma once
#include "customer_fees.h"
#include <QList>
#include <QObject>

class App;
class TfyjsForm;
class TkhjfmxForm;
class TkhjftjForm;
class TkhjsForm;
class TmrtxForm;
class QWidget;

// The fee windows, created once at start-up (the module is the App's child; the App owns and deletes
// the windows it creates), and the commands of the main window and the desk that open them. Provides
// renewing and settling a given customer to the other subsystems.
class FeeWindows : public QObject, public CustomerFees {
    Q_OBJECT
public:
    static FeeWindows* create(App& app);
    // Renewal, payment details, settlement, the arrears reminder and the payment statistics.
    QList<QWidget*> createWindows();
    // Also lets the arrears reminder open itself after a sign-in.
    void installCommands();

    // The fee windows of a started App.
    static FeeWindows& of(App& app);

    TfyjsForm* fyjsForm() const { return m_fyjs; }
    TkhjfmxForm* khjfmxForm() const { return m_khjfmx; }
    TkhjsForm* khjsForm() const { return m_khjs; }
    TmrtxForm* mrtxForm() const { return m_mrtx; }
    TkhjftjForm* khjftjForm() const { return m_khjftj; }

    void renewAtWork(const QString& customerName, const QString& contractNumber, const QString& place,
        Money dailyCareFee, const QDate& paidUpDate) override;
    void settleAtWork(const PickedCustomer& customer) override;

private:
    explicit FeeWindows(App& app);

    App& m_app;
    TfyjsForm* m_fyjs = nullptr;
    TkhjfmxForm* m_khjfmx = nullptr;
    TkhjsForm* m_khjs = nullptr;
    TmrtxForm* m_mrtx = nullptr;
    TkhjftjForm* m_khjftj = nullptr;
};
