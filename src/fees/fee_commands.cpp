/*
 * Creates the fee windows and connects them to the commands that open them. Call create() first,
 * then createWindows(), and only then installCommands() or the two CustomerFees methods, which use
 * the window pointers unchecked.
 */
#include "fee_commands.h"
#include "TfyjsForm.h"
#include "TkhjfmxForm.h"
#include "TkhjftjForm.h"
#include "TkhjsForm.h"
#include "TmrtxForm.h"
#include "app/app.h"
#include "app/desk.h"

// The App is the parent, so it deletes this object and of() can find it among its direct children.
FeeWindows::FeeWindows(App& app)
    : QObject(&app)
    , m_app(app)
{
    setObjectName(QStringLiteral("feeWindows"));
    app.provide(static_cast<CustomerFees&>(*this));
}

FeeWindows* FeeWindows::create(App& app)
{
    return new FeeWindows(app);
}

QList<QWidget*> FeeWindows::createWindows()
{
    m_fyjs = new TfyjsForm(m_app);
    m_khjfmx = new TkhjfmxForm(m_app);
    m_khjs = new TkhjsForm(m_app);
    m_mrtx = new TmrtxForm(m_app);
    m_khjftj = new TkhjftjForm(m_app);
    return { m_fyjs, m_khjfmx, m_khjs, m_mrtx, m_khjftj };
}

FeeWindows& FeeWindows::of(App& app)
{
    // Requires an earlier create(): the result is dereferenced without a test, and the name must
    // match the one set in the constructor.
    return *app.findChild<FeeWindows*>(QStringLiteral("feeWindows"), Qt::FindDirectChildrenOnly);
}

void FeeWindows::renewAtWork(const QString& customerName, const QString& contractNumber, const QString& place,
    Money dailyCareFee, const QDate& paidUpDate)
{
    m_fyjs->openFromOnOffWork(customerName, contractNumber, place, dailyCareFee, paidUpDate);
}

void FeeWindows::settleAtWork(const PickedCustomer& customer)
{
    m_khjs->openFromOnOffWork(customer);
}

void FeeWindows::installCommands()
{
    QObject::connect(&m_app, &App::dailyReminderDue, m_mrtx, &TmrtxForm::openAtSignIn);
    Desk* desk = m_app.desk();
    m_app.setCommandAction(QStringLiteral("renewFees"), [this] { m_fyjs->openFromMain(); });
    m_app.setCommandAction(QStringLiteral("settle"), [this] { m_khjs->openFromMain(); });
    m_app.setCommandAction(QStringLiteral("arrears"), [this] { m_mrtx->openFromMain(); });
    m_app.setCommandAction(QStringLiteral("paymentStats"), [this] { m_khjftj->openFromMain(); });
    // The same command names open a given customer here. The contract is read when the command
    // runs, so it is the one chosen at that moment.
    desk->setCommandAction(
        QStringLiteral("renewFees"), [this, desk] { m_fyjs->openForCustomer(desk->chosen().contract); });
    desk->setCommandAction(
        QStringLiteral("settle"), [this, desk] { m_khjs->openForCustomer(desk->chosen().contract); });
}
