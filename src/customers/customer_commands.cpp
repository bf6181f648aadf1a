/*
 * Creates the customer windows in stages, connects them to the commands that open them and serves
 * other windows' requests for a picker. The create functions must have run before a command or a
 * pick request arrives, because the stored window pointers are used without a check. A separate
 * function selects a customer on the desk by contract number.
 */
#include "customer_commands.h"
#include "TkhxxsForm.h"
#include "TkhzlForm.h"
#include "TqsxxForm.h"
#include "TxzkhForm.h"
#include "TxzygForm.h"
#include "app/app.h"
#include "app/desk.h"

CustomerWindows::CustomerWindows(App& app)
    : QObject(&app)
    , m_app(app)
{
    // of() finds the module by this name among the App's direct children, so the two strings must
    // stay equal.
    setObjectName(QStringLiteral("customerWindows"));
    app.provide(static_cast<Pickers&>(*this));
}

CustomerWindows* CustomerWindows::create(App& app)
{
    return new CustomerWindows(app);
}

QList<QWidget*> CustomerWindows::createEditor()
{
    m_khxxs = new TkhxxsForm(m_app);
    m_app.provide(*m_khxxs);
    return { m_khxxs };
}

QList<QWidget*> CustomerWindows::createPickers()
{
    m_xzyg = new TxzygForm(m_app);
    m_xzkh = new TxzkhForm(m_app);
    return { m_xzyg, m_xzkh };
}

QList<QWidget*> CustomerWindows::createLists()
{
    m_khzl = new TkhzlForm(m_app);
    m_qsxx = new TqsxxForm(m_app);
    return { m_khzl, m_qsxx };
}

// Requires that create() has run for this App; the found pointer is dereferenced unchecked.
CustomerWindows& CustomerWindows::of(App& app)
{
    return *app.findChild<CustomerWindows*>(QStringLiteral("customerWindows"), Qt::FindDirectChildrenOnly);
}

void CustomerWindows::pickCustomer(CustomerPickMode mode, CustomerPickTarget& target)
{
    m_xzkh->openFor(mode, target);
}

void CustomerWindows::pickEmployee(EmployeePickMode mode, EmployeePickTarget& target)
{
    m_xzyg->openFor(mode, target);
}

void CustomerWindows::installCommands()
{
    // The desk must already exist here. The actions read the window pointers and the desk's chosen
    // customer when they run, not when they are installed.
    Desk* desk = m_app.desk();
    // "客户登记" on the toolbar; the desk's "添加客户" runs the same command.
    m_app.setCommandAction(
        QStringLiteral("registerCustomer"), [this] { m_khxxs->openForAdd(CustomerEditorOpener::Desk); });
    m_app.setCommandAction(QStringLiteral("archive"), [this] { m_khzl->openArchive(); });
    desk->setCommandAction(QStringLiteral("editCustomer"),
        [this, desk] { m_khxxs->openForModify(desk->chosen().contract, CustomerEditorOpener::Desk); });
}

void chooseOnDesk(App& app, const QString& contractNumber)
{
    Desk* desk = app.desk();
    if (!desk)
        return;
    // The desk's list, read afresh so that a customer registered a moment ago is in it.
    Query& list = app.dm().ADODS_mainkhxx;
    list.clearFilter();
    list.open();
    const int column = list.fieldIndex(QStringLiteral("合同号"));
    for (int row = 0; row < list.recordCount(); ++row)
        if (list.value(row, column).toString() == contractNumber) {
            // The row must be made current before chooseCustomer() is called, which receives no
            // row of its own.
            list.setCurrentRow(row);
            desk->chooseCustomer();
            return;
        }
    // Reached only when no row has the contract number; the desk's choice is then left untouched.
    list.close();
}
