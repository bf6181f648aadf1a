// The customer editor's work: opening to add or modify, relatives, the checks and the save.
#include "TkhxxsForm.h"
#include "TqsxxForm.h"
#include "app/app.h"
#include "customer_commands.h"
#include "db/db_error.h"
#include "db/values.h"
#include "records/numbering.h"
#include "relatives.h"
#include "ui/fields.h"
#include "ui/grid.h"
#include "ui/messages.h"
#include "ui/modal.h"
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>

namespace {

const QString kNoCustomer = TvelmoraDMForm::emptyKey();

} // namespace

// Runs at each opening before the values are set, so that they find their words in the lists.
// Callers keep m_filling true meanwhile, so that refilling does not count as the operator's
// choice.
void TkhxxsForm::refillLists()
{
    TvelmoraDMForm& dm = m_app.dm();
    m_media->fill(dm, QStringLiteral("媒介渠道"));
    m_selfCare->fill(dm, QStringLiteral("自理情况"));
    m_specialNeeds->fill(dm, QStringLiteral("特殊要求"));
    m_illness->fill(dm, QStringLiteral("主要疾病"));
    m_careCategory->fillFrom(dm, QStringLiteral("select [护理类别] from [护理类别信息]"));
    m_ward->fill(dm, QStringLiteral("科室"));
}

void TkhxxsForm::openGrids(const QString& contractNumber)
{
    TvelmoraDMForm& dm = m_app.dm();
    for (Query* q : { &dm.ADOQ_khjfhth, &dm.ADOQ_khhlhth }) {
        q->close();
        q->setParam(QStringLiteral("hth"), contractNumber);
        q->open();
    }
}

// Payment, caregiver picker, paid days, total and start are entered only when registering;
// validate accordingly checks the start in Add mode alone.
void TkhxxsForm::setMode(Mode mode)
{
    m_mode = mode;
    const bool add = mode == Mode::Add;
    m_paymentLabel->setVisible(add);
    m_paymentMethod->setVisible(add);
    m_pickCaregiver->setVisible(add);
    m_paidDays->setReadOnly(!add);
    m_startDate->setReadOnly(!add);
    m_startDate->setCalendarPopup(add);
    m_startTime->setReadOnly(!add);
    m_paidTotal->setReadOnly(!add);
}

// Loads first and changes the mode, the opener and the extra store step only once that has
// succeeded. False means the permission was missing or the loading failed; true means the editor
// was shown, whether or not the customer was saved.
bool TkhxxsForm::openForAdd(CustomerEditorOpener opener, const std::function<void(TkhxxsForm&)>& prefill,
    registration::AlsoStore alsoStore)
{
    Messages& msg = m_app.messages();
    if (!m_app.access().check(QStringLiteral("增加客户信息"), this))
        return false;
    try {
        // Asked for before a field is touched, so a refusal here leaves the form as it was.
        const QString next = numbering::nextContractNumber(m_app.dm());
        // While this is set, careCategoryChosen and suggestTotal ignore field changes. Each way
        // out of the block has to reset it, or no fee or total would be suggested afterwards.
        m_filling = true;
        refillLists();
        m_fields.clear();
        m_contractNumber->setText(next);
        m_paymentMethod->setCurrentIndex(0);
        // Relatives left over from the customer edited before must not end up with the new one.
        relatives::emptyWorkTable(m_app.dm());
        openGrids(kNoCustomer);
        m_filling = false;
    } catch (const OperationRefused& e) {
        m_filling = false;
        msg.warning(e.text(), this);
        return false;
    } catch (const DbError& e) {
        m_filling = false;
        msg.error(e.engineText(), this);
        return false;
    }
    setMode(Mode::Add);
    m_caregiverNumber.clear();
    m_opener = opener;
    m_alsoStore = std::move(alsoStore);
    // Comes after m_filling is reset and the mode is Add, so the handlers treat prefilled values
    // like typed ones.
    if (prefill)
        prefill(*this);
    m_tabs->setCurrentIndex(0);
    m_name->setFocus();
    m_app.modal().run(*this);
    return true;
}

bool TkhxxsForm::openForModify(const QString& contractNumber, CustomerEditorOpener opener)
{
    if (!m_app.access().check(QStringLiteral("修改客户信息"), this))
        return false;
    if (contractNumber.trimmed().isEmpty()) {
        m_app.messages().warning(QStringLiteral("请首先选择客户！"), this);
        return false;
    }
    return showForModify(contractNumber, opener);
}

// Makes no permission check itself; openForModify does that beforehand. A contract number without
// a customer gives false and no message, a database error gives false with one.
bool TkhxxsForm::showForModify(const QString& contractNumber, CustomerEditorOpener opener)
{
    TvelmoraDMForm& dm = m_app.dm();
    Query& q = dm.ADOQ_khxxhth;
    QString caregiverNumber;
    try {
        q.close();
        q.setParam(QStringLiteral("hth"), contractNumber);
        q.open();
        if (q.isEmpty()) {
            q.close();
            return false;
        }
        m_filling = true;
        refillLists();
        m_fields.fill([&q](const QString& column) { return q.field(column); });
        // Held in a local until all loading has worked, so a failed opening does not change
        // m_caregiverNumber.
        caregiverNumber = q.text(QStringLiteral("护工编号"));
        q.close();

        relatives::loadIntoWorkTable(dm, contractNumber, QDateTime::currentDateTime());
        openGrids(contractNumber);
        m_filling = false;
    } catch (const DbError& e) {
        m_filling = false;
        m_app.messages().error(e.engineText(), this);
        return false;
    }
    setMode(Mode::Modify);
    m_caregiverNumber = caregiverNumber;
    m_opener = opener;
    // Drops the step kept from an earlier openForAdd, together with whatever it captured.
    m_alsoStore = {};
    m_tabs->setCurrentIndex(0);
    m_name->setFocus();
    m_app.modal().run(*this);
    return true;
}

// Proposes the category's two daily fees for a new customer. In Modify mode the customer's own
// fees stay, and a category without a row leaves both fields as they are.
void TkhxxsForm::careCategoryChosen()
{
    if (m_filling || m_mode != Mode::Add)
        return;
    const QString category = m_careCategory->currentText();
    if (category.isEmpty())
        return;
    Query& q = m_app.dm().ADOQ_hllbxx;
    try {
        q.close();
        q.setParam(QStringLiteral("hllb"), category);
        q.open();
        if (!q.isEmpty()) {
            m_careFee->setMoney(values::moneyOf(q.field(QStringLiteral("日护理费"))));
            m_managementFee->setMoney(values::moneyOf(q.field(QStringLiteral("日管理费"))));
        }
        q.close();
    } catch (const DbError& e) {
        m_app.messages().error(e.engineText(), this);
    }
}

// Replaces whatever total is in the field, so it must stay silent during an opening and while save
// fills in an empty day count.
void TkhxxsForm::suggestTotal()
{
    if (m_filling || m_mode != Mode::Add)
        return;
    m_paidTotal->setMoney(registration::suggestedTotal(m_careFee->money(), m_paidDays->intValue()));
}

void TkhxxsForm::pickCaregiver()
{
    m_app.pickers().pickEmployee(EmployeePickMode::CustomerEditor, *this);
}

// The field shows the name, while the number travels in m_caregiverNumber, which entry adds to
// what m_fields reads; the two have to change together.
void TkhxxsForm::employeePicked(const QString& name, const QString& number)
{
    m_caregiver->setText(name);
    m_caregiverNumber = number;
}

void TkhxxsForm::addRelative()
{
    CustomerWindows::of(m_app).qsxxForm()->openForAdd();
}

void TkhxxsForm::modifyRelative()
{
    CustomerWindows::of(m_app).qsxxForm()->openForModify();
}

void TkhxxsForm::deleteRelative()
{
    Query& work = m_app.dm().ADODS_tmpkhqs;
    if (!work.isOpen() || work.isEmpty() || work.eof())
        return;
    if (!m_app.messages().question(QStringLiteral("确定删除该人员吗？"), {}, this))
        return;
    try {
        // Only the work table loses the relative here, and the row is addressed as a statement
        // row, not by its current position.
        relatives::removeFromWorkTable(m_app.dm(), work.statementRow(work.currentRow()));
    } catch (const DbError& e) {
        m_app.messages().error(e.engineText(), this);
    }
}

registration::CustomerEntry TkhxxsForm::entry() const
{
    registration::CustomerEntry e = m_fields.read();
    e.contractNumber = e.contractNumber.trimmed();
    e.caregiverNumber = m_caregiverNumber;
    // Taken with the first payment only; no column of the customer holds it.
    e.paymentMethod = m_paymentMethod->currentText();
    return e;
}

bool TkhxxsForm::validate()
{
    Messages& msg = m_app.messages();
    // Returns false so that a check can end with it directly. The tab is switched first because a
    // field on a hidden tab cannot be seen, and the focus is set after the message so that the
    // cursor is there once it closes.
    const auto refuse = [&](const char* text, QWidget* field) {
        m_tabs->setCurrentIndex(0);
        msg.warning(QString::fromUtf8(text), this);
        field->setFocus();
        return false;
    };
    if (m_name->text().trimmed().isEmpty())
        return refuse("请输入客户姓名！", m_name);
    if (m_phone->text().trimmed().isEmpty())
        return refuse("请输入联系电话！", m_phone);
    if (m_careCategory->currentText().isEmpty())
        return refuse("请选择用工类别！", m_careCategory);
    if (m_caregiver->text().trimmed().isEmpty())
        return refuse("请选择护理员！", m_caregiver);
    if (m_place->text().trimmed().isEmpty())
        return refuse("请输入护理地点！", m_place);
    if (m_mode == Mode::Add) {
        // The start is written only when registering; a date or time that is no real one stops here.
        const QString bad = registration::checkStart(m_startDate->dateValue(), m_startTime->time());
        if (!bad.isEmpty()) {
            m_tabs->setCurrentIndex(0);
            msg.warning(bad, this);
            // checkStart returns only a text, so the field is worked out here: an invalid date
            // gets the focus, otherwise the time does.
            if (!m_startDate->dateValue().isValid())
                m_startDate->setFocus();
            else
                m_startTime->setFocus();
            return false;
        }
    }
    using F = registration::Figure;
    if (const F f = registration::badFigure(entry(), m_mode == Mode::Add); f != F::None) {
        m_tabs->setCurrentIndex(0);
        // The last branch stands for the paid total, so a new Figure value needs its own branch or
        // the focus goes to the wrong field.
        QWidget* field = f == F::CareFee ? static_cast<QWidget*>(m_careFee)
            : f == F::ManagementFee      ? static_cast<QWidget*>(m_managementFee)
            : f == F::PaidDays           ? static_cast<QWidget*>(m_paidDays)
                                         : static_cast<QWidget*>(m_paidTotal);
        return !msg.refused(registration::figureRefusal(f), field, this);
    }
    return true;
}

// Validates, fills blank counts, stores, tells the opener and closes, in that order. A failed
// check or store returns before accept, so the input stays on screen.
void TkhxxsForm::save()
{
    if (!validate())
        return;
    if (m_age->text().isEmpty())
        m_age->setText(QStringLiteral("0"));
    if (m_paidDays->text().isEmpty()) {
        // Setting the text could let suggestTotal overwrite a typed total: with 500 entered and
        // the days left blank, 500 stays.
        const bool keep = m_filling;
        m_filling = true; // an empty count is the same 0 days, no new suggestion
        m_paidDays->setText(QStringLiteral("0"));
        m_filling = keep;
    }
    TvelmoraDMForm& dm = m_app.dm();
    Messages& msg = m_app.messages();
    QString saved;
    try {
        if (m_mode == Mode::Add) {
            saved = registration::registerCustomer(
                dm, entry(), m_app.session().currentOperator, QDateTime::currentDateTime(), m_alsoStore)
                        .contractNumber;
        } else {
            saved = m_contractNumber->text().trimmed();
            registration::updateCustomer(dm, entry());
        }
    } catch (const OperationRefused& e) {
        // deleteRelative ignores a closed work table, so it is reopened for the next try.
        dm.ADODS_tmpkhqs.open();
        msg.warning(e.text(), this);
        return;
    } catch (const DbError& e) {
        // Nothing was stored; the relatives are still in the work table for another try.
        dm.ADODS_tmpkhqs.open();
        msg.error(e.engineText(), this);
        return;
    }
    // Comes before accept, because a conversion's watch listens for saved only until finished is
    // emitted.
    followOpener(saved);
    accept();
}

void TkhxxsForm::followOpener(const QString& contractNumber)
{
    // Lists showing the customer reload themselves from the change; the desk also goes to it.
    try {
        // The customer is already stored at this point, so a database error on the desk is only
        // shown, and saved is emitted regardless.
        if (m_opener == CustomerEditorOpener::Desk)
            chooseOnDesk(m_app, contractNumber);
    } catch (const DbError& e) {
        m_app.messages().error(e.engineText(), this);
    }
    emit saved(contractNumber, m_opener);
}
