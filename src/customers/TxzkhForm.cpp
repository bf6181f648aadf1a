#include "TxzkhForm.h"
#include "app/app.h"
#include "db/db_error.h"
#include "ui/grid.h"
#include "ui/messages.h"
#include "ui/modal.h"
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kAll = QStringLiteral("所有");
const QString kAtWork = QStringLiteral("上工");
const QString kSettled = QStringLiteral("下工");

QLineEdit* textField(const char* name, QWidget* parent)
{
    auto* f = new QLineEdit(parent);
    f->setObjectName(QLatin1String(name));
    return f;
}

QComboBox* listField(const char* name, const QStringList& items, QWidget* parent)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->setEditable(false);
    c->addItems(items);
    return c;
}

} // namespace

TxzkhForm::TxzkhForm(App& app)
    : m_app(app)
{
    setObjectName(QStringLiteral("TxzkhForm"));
    setWindowTitle(QStringLiteral("选择客户"));

    auto* group = new QGroupBox(QStringLiteral("查询条件"), this);
    group->setObjectName(QStringLiteral("conditions"));
    m_status = listField("status", { kAll, kAtWork, kSettled }, group);
    m_sex = listField("sex", { kAll, QStringLiteral("男"), QStringLiteral("女") }, group);
    m_contract = textField("contract", group);
    m_name = textField("name", group);
    m_place = textField("place", group);
    m_caregiver = textField("caregiver", group);
    m_clear = new QPushButton(QStringLiteral("清除条件"), group);
    m_clear->setObjectName(QStringLiteral("clear"));
    m_query = new QPushButton(QStringLiteral("条件查询"), group);
    m_query->setObjectName(QStringLiteral("query"));
    // Enter in a condition runs the query.
    m_query->setDefault(true);
    m_clear->setAutoDefault(false);

    auto* g = new QGridLayout(group);
    const auto label = [group](const char* text) { return new QLabel(QString::fromUtf8(text), group); };
    g->addWidget(label("状态："), 0, 0);
    g->addWidget(m_status, 0, 1);
    g->addWidget(label("性别："), 0, 2);
    g->addWidget(m_sex, 0, 3);
    g->addWidget(label("合同号："), 0, 4);
    g->addWidget(m_contract, 0, 5);
    g->addWidget(m_clear, 0, 6);
    g->addWidget(label("姓名："), 1, 0);
    g->addWidget(m_name, 1, 1);
    g->addWidget(label("地点："), 1, 2);
    g->addWidget(m_place, 1, 3);
    g->addWidget(label("护理员："), 1, 4);
    g->addWidget(m_caregiver, 1, 5);
    g->addWidget(m_query, 1, 6);
    for (int c : { 1, 3, 5 })
        g->setColumnStretch(c, 1);

    m_grid = new DataGrid(this);
    m_grid->setObjectName(QStringLiteral("grid"));
    m_grid->setQuery(&m_app.dm().ADODS_listkhxx);
    m_grid->setColumns({ { QStringLiteral("合同号"), 60 }, { QStringLiteral("状态"), 40 },
        { QStringLiteral("姓名"), 60 }, { QStringLiteral("性别"), 40 }, { QStringLiteral("年龄"), 40 },
        { QStringLiteral("联系电话"), 70 }, { QStringLiteral("用工类别"), 60 }, { QStringLiteral("上工日期"), 68 },
        { QStringLiteral("护理员"), 60 }, { QStringLiteral("护理地点"), 80 }, { QStringLiteral("科室"), 60 },
        { QStringLiteral("房间号"), 60 }, { QStringLiteral("日护理费"), 60, GridColumn::Money },
        { QStringLiteral("日管理费"), 60, GridColumn::Money }, { QStringLiteral("缴费天数"), 60 },
        { QStringLiteral("缴费总额"), 60, GridColumn::Money }, { QStringLiteral("自理情况"), 60 },
        { QStringLiteral("特殊要求"), 70 }, { QStringLiteral("病情"), 100 }, { QStringLiteral("异常表现"), 100 },
        { QStringLiteral("下工日期"), 68 }, { QStringLiteral("说明"), 150 }, { QStringLiteral("办理人"), 60 } });

    auto* lay = new QVBoxLayout(this);
    lay->addWidget(group);
    lay->addWidget(m_grid, 1);
    setFixedSize(860, 520);

    connect(m_clear, &QPushButton::clicked, this, &TxzkhForm::clearConditions);
    connect(m_query, &QPushButton::clicked, this, &TxzkhForm::applyConditions);
    connect(m_grid, &DataGrid::rowActivated, this, [this](int row) {
        Query& q = m_app.dm().ADODS_listkhxx;
        if (row >= 0 && row < q.recordCount())
            q.setCurrentRow(row);
        pickCurrent();
    });
    m_app.inputMethods().registerFields({ m_name, m_place, m_contract, m_caregiver });
}

void TxzkhForm::openFor(CustomerPickMode mode, CustomerPickTarget& target)
{
    Query& q = m_app.dm().ADODS_listkhxx;
    q.close();
    q.clearFilter();
    q.open();
    q.setFilter(Filter().equals(QStringLiteral("状态"), kAtWork));
    m_status->setCurrentIndex(m_status->findText(kAtWork));
    m_sex->setCurrentIndex(0);
    for (QLineEdit* f : { m_contract, m_name, m_place, m_caregiver })
        f->clear();
    m_mode = mode;
    m_target = &target;
    m_app.modal().run(*this);
}

void TxzkhForm::applyConditions()
{
    Filter f;
    const std::pair<QComboBox*, QString> lists[] = { { m_status, QStringLiteral("状态") },
        { m_sex, QStringLiteral("性别") } };
    for (const auto& [list, column] : lists)
        if (list->currentIndex() > 0)
            f.equals(column, list->currentText());
    const std::pair<QLineEdit*, QString> texts[] = { { m_contract, QStringLiteral("合同号") },
        { m_name, QStringLiteral("姓名") }, { m_place, QStringLiteral("护理地点") },
        { m_caregiver, QStringLiteral("护理员") } };
    for (const auto& [field, column] : texts)
        if (const QString t = field->text().trimmed(); !t.isEmpty())
            f.contains(column, t);
    m_app.dm().ADODS_listkhxx.setFilter(f);
}

void TxzkhForm::clearConditions()
{
    m_status->setCurrentIndex(0);
    m_sex->setCurrentIndex(0);
    for (QLineEdit* f : { m_contract, m_name, m_place, m_caregiver })
        f->clear();
}

void TxzkhForm::pickCurrent()
{
    Query& q = m_app.dm().ADODS_listkhxx;
    if (!q.isOpen() || q.isEmpty() || q.eof())
        return;
    if (q.text(QStringLiteral("状态")) == kSettled) {
        m_app.messages().warning(QStringLiteral("客户已下工，不能再进行此项操作！"), this);
        return;
    }
    if (m_target) {
        try {
            m_target->customerPicked(PickedCustomer::fromCurrentRow(q));
        } catch (const DbError& e) {
            m_app.messages().error(e.engineText(), this);
            return;
        }
    }
    accept();
}

void TxzkhForm::done(int result)
{
    // However the picker closes, the shared list is left unfiltered and closed.
    Query& q = m_app.dm().ADODS_listkhxx;
    q.clearFilter();
    q.close();
    m_target = nullptr;
    QDialog::done(result);
}
