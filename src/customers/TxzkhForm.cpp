/*
 * Lets another window choose a customer from a shared list. openFor() reloads that list, restricts
 * it to customers at work and shows the picker through the base class. From then on the conditions
 * only narrow rows already loaded, and a picked row must pass mayPick() before hand() delivers it
 * to the opener's target. Closing releases the list, so each opening has to load it again.
 */
#include "TxzkhForm.h"
#include "app/app.h"
#include "db/db_error.h"
#include "picker_frame.h"
#include "status.h"
#include "ui/grid.h"
#include "ui/messages.h"
#include "ui/modal.h"
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

// First entry of both drop-downs; applyConditions() recognises it by index 0, not by its text, so
// it must stay first.
const QString kAll = QStringLiteral("所有");
const QString& kAtWork = customerstatus::kAtWork;
const QString& kSettled = customerstatus::kSettled;

} // namespace

TxzkhForm::TxzkhForm(App& app)
    : PickerWindow(app.dm().ADODS_listkhxx, app.messages(), app.modal())
    , m_app(app)
{
    setObjectName(QStringLiteral("TxzkhForm"));
    setWindowTitle(QStringLiteral("选择客户"));

    using namespace pickerframe;
    m_status = fixedList("status", { kAll, kAtWork, kSettled });
    m_sex = fixedList("sex", { kAll, QStringLiteral("男"), QStringLiteral("女") });
    m_contract = textField("contract");
    m_name = textField("name");
    m_place = textField("place");
    m_caregiver = textField("caregiver");
    // The order of the conditions decides their place: the first three fill the upper row and the
    // next three the lower. The fields have no parent until the frame puts them into its group.
    build({ { QStringLiteral("合同号"), 60 }, { QStringLiteral("状态"), 40 }, { QStringLiteral("姓名"), 60 },
              { QStringLiteral("性别"), 40 }, { QStringLiteral("年龄"), 40 },
              { QStringLiteral("联系电话"), 70 }, { QStringLiteral("用工类别"), 60 },
              { QStringLiteral("上工日期"), 68 }, { QStringLiteral("护理员"), 60 },
              { QStringLiteral("护理地点"), 80 }, { QStringLiteral("科室"), 60 },
              { QStringLiteral("房间号"), 60 }, { QStringLiteral("日护理费"), 60, GridColumn::Money },
              { QStringLiteral("日管理费"), 60, GridColumn::Money }, { QStringLiteral("缴费天数"), 60 },
              { QStringLiteral("缴费总额"), 60, GridColumn::Money }, { QStringLiteral("自理情况"), 60 },
              { QStringLiteral("特殊要求"), 70 }, { QStringLiteral("病情"), 100 },
              { QStringLiteral("异常表现"), 100 }, { QStringLiteral("下工日期"), 68 },
              { QStringLiteral("说明"), 150 }, { QStringLiteral("办理人"), 60 } },
        { { "状态：", m_status }, { "性别：", m_sex }, { "合同号：", m_contract }, { "姓名：", m_name },
            { "地点：", m_place }, { "护理员：", m_caregiver } },
        QSize(860, 520));
    m_app.inputMethods().registerFields({ m_name, m_place, m_contract, m_caregiver });
}

void TxzkhForm::openFor(CustomerPickMode mode, CustomerPickTarget& target)
{
    Query& q = m_app.dm().ADODS_listkhxx;
    // The old filter is dropped before the list is opened, so no restriction from an earlier use
    // carries over. If the reload fails, the picker is not shown.
    if (!m_app.messages().ran(
            [&q] {
                q.close();
                q.clearFilter();
                q.open();
            },
            this))
        return;
    // The filter is set directly and the drop-down is moved to the same status, so grid and
    // conditions agree before the first query is run.
    q.setFilter(Filter().equals(QStringLiteral("状态"), kAtWork));
    m_status->setCurrentIndex(m_status->findText(kAtWork));
    m_sex->setCurrentIndex(0);
    for (QLineEdit* f : { m_contract, m_name, m_place, m_caregiver })
        f->clear();
    present(mode, target);
}

void TxzkhForm::applyConditions()
{
    Filter f;
    const std::pair<QComboBox*, QString> lists[]
        = { { m_status, QStringLiteral("状态") }, { m_sex, QStringLiteral("性别") } };
    // Index 0 is "所有" and -1 is no choice, so neither restricts the list. With status at 0, sex at
    // "女" and " 王 " as the name, the filter asks for 性别 equal to "女" and 姓名 containing "王".
    for (const auto& [list, column] : lists)
        if (list->currentIndex() > 0)
            f.equals(column, list->currentText());
    const std::pair<QLineEdit*, QString> texts[]
        = { { m_contract, QStringLiteral("合同号") }, { m_name, QStringLiteral("姓名") },
              { m_place, QStringLiteral("护理地点") }, { m_caregiver, QStringLiteral("护理员") } };
    for (const auto& [field, column] : texts)
        if (const QString t = field->text().trimmed(); !t.isEmpty())
            f.contains(column, t);
    m_app.dm().ADODS_listkhxx.setFilter(f);
}

// The status goes to "所有" here, not to the at-work status openFor() starts with, so the next query
// also lists settled customers.
void TxzkhForm::clearConditions()
{
    m_status->setCurrentIndex(0);
    m_sex->setCurrentIndex(0);
    for (QLineEdit* f : { m_contract, m_name, m_place, m_caregiver })
        f->clear();
}

// Settled customers can be listed once the status condition is changed, so the check is made at
// picking. Returning false makes pickCurrent() stop before hand(), and the picker stays open for
// another choice.
bool TxzkhForm::mayPick(const Query& row)
{
    if (row.text(QStringLiteral("状态")) != kSettled)
        return true;
    m_app.messages().warning(QStringLiteral("客户已下工，不能再进行此项操作！"), this);
    return false;
}

// The row's values are copied into a PickedCustomer because the list is closed as soon as the
// picker accepts.
void TxzkhForm::hand(CustomerPickTarget& target, const Query& row)
{
    target.customerPicked(PickedCustomer::fromCurrentRow(row));
}
