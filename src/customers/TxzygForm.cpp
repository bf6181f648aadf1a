/*
 * Lets another window choose an employee and hands back the name and number. Unlike a picker with
 * fixed lists only, it refills four of its condition lists from the database on each opening,
 * along with the employee list itself. Once these have loaded, the conditions are reset, the
 * caption is set for the mode and the base class runs the dialog. Queries then filter the loaded
 * rows without reading the database lists again.
 */
#include "TxzygForm.h"
#include "app/app.h"
#include "db/db_error.h"
#include "picker_frame.h"
#include "ui/fields.h"
#include "ui/grid.h"
#include "ui/messages.h"
#include "ui/modal.h"
#include <QLineEdit>
#include <QPushButton>

namespace {

const QString kAll = QStringLiteral("所有");

// Created empty, since openFor() fills the entries; only the sex list has its items fixed at
// construction.
LookupCombo* lookupList(const char* name)
{
    auto* c = new LookupCombo;
    c->setObjectName(QLatin1String(name));
    c->setEditable(false);
    return c;
}

} // namespace

TxzygForm::TxzygForm(App& app)
    : PickerWindow(app.dm().ADODS_listygxx, app.messages(), app.modal())
    , m_app(app)
{
    setObjectName(QStringLiteral("TxzygForm"));
    // A neutral caption until openFor() sets the one for the opener's mode.
    setWindowTitle(employeePickerCaption(EmployeePickMode::None));

    using namespace pickerframe;
    m_status = lookupList("status");
    m_sex = fixedList("sex", { kAll, QStringLiteral("男"), QStringLiteral("女") });
    m_department = lookupList("department");
    m_name = textField("name");
    m_education = lookupList("education");
    m_speciality = lookupList("speciality");
    // Columns after 通讯地址 are shown at the grid's default width.
    QList<GridColumn> cols { { QStringLiteral("状态"), 40 }, { QStringLiteral("编号"), 60 },
        { QStringLiteral("姓名"), 60 }, { QStringLiteral("性别"), 40 }, { QStringLiteral("出生日期"), 70 },
        { QStringLiteral("婚姻状况"), 60 }, { QStringLiteral("健康状况"), 60 },
        { QStringLiteral("入职日期"), 70 }, { QStringLiteral("部门"), 70 }, { QStringLiteral("学历"), 80 },
        { QStringLiteral("专业"), 60 }, { QStringLiteral("培训日期"), 70 },
        { QStringLiteral("所持证书"), 90 }, { QStringLiteral("联系电话"), 80 }, { QStringLiteral("备注") } };
    // Adds six columns, "照片1" to "照片6", without a width.
    for (int i = 1; i <= 6; ++i)
        cols.append({ QStringLiteral("照片%1").arg(i) });
    build(cols,
        { { "状态：", m_status }, { "性别：", m_sex }, { "部门：", m_department }, { "姓名：", m_name },
            { "学历：", m_education }, { "专业：", m_speciality } },
        QSize(760, 480));
    m_app.inputMethods().registerFields({ m_name });
}

void TxzygForm::openFor(EmployeePickMode mode, EmployeePickTarget& target)
{
    Query& q = m_app.dm().ADODS_listygxx;
    TvelmoraDMForm& dm = m_app.dm();
    // List and condition entries load under one try, so a failure in any of them stops the opening
    // as a whole and the user never sees a half-filled picker.
    try {
        q.close();
        q.clearFilter();
        q.open();
        m_status->fill(dm, QStringLiteral("护工状态"), kAll);
        m_department->fill(dm, QStringLiteral("部门"), kAll);
        m_education->fill(dm, QStringLiteral("学历"), kAll);
        m_speciality->fill(dm, QStringLiteral("护工专业"), kAll);
    } catch (const DbError& e) {
        // The dialog has not been run at this point, so done() will not release the list; it has
        // to be done here, before the message is shown.
        pickerframe::release(q);
        m_app.messages().error(e.engineText(), this);
        return;
    }
    // Must follow the fills, because the first entry can be selected only once the lists have
    // entries.
    clearConditions();
    setWindowTitle(employeePickerCaption(mode));
    present(mode, target);
}

void TxzygForm::applyConditions()
{
    Filter f;
    // These columns are compared as a whole; name and speciality are added further down as partial
    // matches.
    const std::pair<QComboBox*, QString> exact[]
        = { { m_status, QStringLiteral("状态") }, { m_sex, QStringLiteral("性别") },
              { m_department, QStringLiteral("部门") }, { m_education, QStringLiteral("学历") } };
    // Entry 0 stands for "所有", the text given to fill(), so only a later entry restricts the list.
    for (const auto& [list, column] : exact)
        if (list->currentIndex() > 0)
            f.equals(column, list->currentText());
    if (const QString name = m_name->text().trimmed(); !name.isEmpty())
        f.contains(QStringLiteral("姓名"), name);
    // An employee may hold several specialities in one text.
    if (m_speciality->currentIndex() > 0)
        f.contains(QStringLiteral("专业"), m_speciality->currentText());
    m_app.dm().ADODS_listygxx.setFilter(f);
}

void TxzygForm::clearConditions()
{
    // A braced list in a range-for needs one common type, hence the casts of the LookupCombo
    // pointers. An empty list gets -1, which applyConditions() treats as no restriction.
    for (QComboBox* list : { static_cast<QComboBox*>(m_status), m_sex, static_cast<QComboBox*>(m_department),
             static_cast<QComboBox*>(m_education), static_cast<QComboBox*>(m_speciality) })
        list->setCurrentIndex(list->count() > 0 ? 0 : -1);
    m_name->clear();
}

void TxzygForm::hand(EmployeePickTarget& target, const Query& row)
{
    // Name first, then number: both are strings, so the compiler would not notice a swap.
    target.employeePicked(row.text(QStringLiteral("姓名")), row.text(QStringLiteral("编号")));
}
