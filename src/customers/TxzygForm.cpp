#include "TxzygForm.h"
#include "app/app.h"
#include "db/db_error.h"
#include "ui/fields.h"
#include "ui/grid.h"
#include "ui/messages.h"
#include "ui/modal.h"
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kAll = QStringLiteral("所有");

LookupCombo* lookupList(const char* name, QWidget* parent)
{
    auto* c = new LookupCombo(parent);
    c->setObjectName(QLatin1String(name));
    c->setEditable(false);
    return c;
}

} // namespace

TxzygForm::TxzygForm(App& app)
    : m_app(app)
{
    setObjectName(QStringLiteral("TxzygForm"));
    setWindowTitle(employeePickerCaption(EmployeePickMode::None));

    auto* group = new QGroupBox(QStringLiteral("查询条件"), this);
    group->setObjectName(QStringLiteral("conditions"));
    m_status = lookupList("status", group);
    m_sex = new QComboBox(group);
    m_sex->setObjectName(QStringLiteral("sex"));
    m_sex->setEditable(false);
    m_sex->addItems({ kAll, QStringLiteral("男"), QStringLiteral("女") });
    m_department = lookupList("department", group);
    m_name = new QLineEdit(group);
    m_name->setObjectName(QStringLiteral("name"));
    m_education = lookupList("education", group);
    m_speciality = lookupList("speciality", group);
    m_clear = new QPushButton(QStringLiteral("清除条件"), group);
    m_clear->setObjectName(QStringLiteral("clear"));
    m_query = new QPushButton(QStringLiteral("条件查询"), group);
    m_query->setObjectName(QStringLiteral("query"));
    // Enter in the name runs the query.
    m_query->setDefault(true);
    m_clear->setAutoDefault(false);

    auto* g = new QGridLayout(group);
    const auto label = [group](const char* text) { return new QLabel(QString::fromUtf8(text), group); };
    g->addWidget(label("状态："), 0, 0);
    g->addWidget(m_status, 0, 1);
    g->addWidget(label("性别："), 0, 2);
    g->addWidget(m_sex, 0, 3);
    g->addWidget(label("部门："), 0, 4);
    g->addWidget(m_department, 0, 5);
    g->addWidget(m_clear, 0, 6);
    g->addWidget(label("姓名："), 1, 0);
    g->addWidget(m_name, 1, 1);
    g->addWidget(label("学历："), 1, 2);
    g->addWidget(m_education, 1, 3);
    g->addWidget(label("专业："), 1, 4);
    g->addWidget(m_speciality, 1, 5);
    g->addWidget(m_query, 1, 6);
    for (int c : { 1, 3, 5 })
        g->setColumnStretch(c, 1);

    m_grid = new DataGrid(this);
    m_grid->setObjectName(QStringLiteral("grid"));
    m_grid->setQuery(&m_app.dm().ADODS_listygxx);
    // Columns after 通讯地址 are shown at the grid's default width.
    QList<GridColumn> cols { { QStringLiteral("状态"), 40 }, { QStringLiteral("编号"), 60 },
        { QStringLiteral("姓名"), 60 }, { QStringLiteral("性别"), 40 }, { QStringLiteral("出生日期"), 70 },
        { QStringLiteral("婚姻状况"), 60 }, { QStringLiteral("健康状况"), 60 }, { QStringLiteral("入职日期"), 70 },
        { QStringLiteral("部门"), 70 }, { QStringLiteral("学历"), 80 }, { QStringLiteral("专业"), 60 },
        { QStringLiteral("培训日期"), 70 }, { QStringLiteral("所持证书"), 90 }, { QStringLiteral("联系电话"), 80 },
        { QStringLiteral("备注") } };
    for (int i = 1; i <= 6; ++i)
        cols.append({ QStringLiteral("照片%1").arg(i) });
    m_grid->setColumns(cols);

    auto* lay = new QVBoxLayout(this);
    lay->addWidget(group);
    lay->addWidget(m_grid, 1);
    setFixedSize(760, 480);

    connect(m_clear, &QPushButton::clicked, this, &TxzygForm::clearConditions);
    connect(m_query, &QPushButton::clicked, this, &TxzygForm::applyConditions);
    connect(m_grid, &DataGrid::rowActivated, this, [this](int row) {
        Query& q = m_app.dm().ADODS_listygxx;
        if (row >= 0 && row < q.recordCount())
            q.setCurrentRow(row);
        pickCurrent();
    });
    m_app.inputMethods().registerFields({ m_name });
}

void TxzygForm::openFor(EmployeePickMode mode, EmployeePickTarget& target)
{
    Query& q = m_app.dm().ADODS_listygxx;
    q.close();
    q.clearFilter();
    q.open();
    TvelmoraDMForm& dm = m_app.dm();
    m_status->fill(dm, QStringLiteral("护工状态"), kAll);
    m_department->fill(dm, QStringLiteral("部门"), kAll);
    m_education->fill(dm, QStringLiteral("学历"), kAll);
    m_speciality->fill(dm, QStringLiteral("护工专业"), kAll);
    clearConditions();
    setWindowTitle(employeePickerCaption(mode));
    m_mode = mode;
    m_target = &target;
    m_app.modal().run(*this);
}

void TxzygForm::applyConditions()
{
    Filter f;
    const std::pair<QComboBox*, QString> exact[] = { { m_status, QStringLiteral("状态") },
        { m_sex, QStringLiteral("性别") }, { m_department, QStringLiteral("部门") },
        { m_education, QStringLiteral("学历") } };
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
    for (QComboBox* list : { static_cast<QComboBox*>(m_status), m_sex, static_cast<QComboBox*>(m_department),
             static_cast<QComboBox*>(m_education), static_cast<QComboBox*>(m_speciality) })
        list->setCurrentIndex(list->count() > 0 ? 0 : -1);
    m_name->clear();
}

void TxzygForm::pickCurrent()
{
    Query& q = m_app.dm().ADODS_listygxx;
    if (!q.isOpen() || q.isEmpty() || q.eof())
        return;
    if (m_target) {
        try {
            m_target->employeePicked(q.text(QStringLiteral("姓名")), q.text(QStringLiteral("编号")));
        } catch (const DbError& e) {
            m_app.messages().error(e.engineText(), this);
            return;
        }
    }
    accept();
}

void TxzygForm::done(int result)
{
    // However the picker closes, the shared list is left unfiltered and closed.
    Query& q = m_app.dm().ADODS_listygxx;
    q.clearFilter();
    q.close();
    m_target = nullptr;
    QDialog::done(result);
}
