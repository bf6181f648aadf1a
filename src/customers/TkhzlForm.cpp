#include "TkhzlForm.h"
#include "TkhxxreportForm.h"
#include "TkhxxsForm.h"
#include "app/app.h"
#include "customer_removal.h"
#include "db/db_error.h"
#include "print/TQorinPreview.h"
#include "print/exporter.h"
#include "status.h"
#include "ui/change_watch.h"
#include "ui/fields.h"
#include "ui/messages.h"
#include "ui/modal.h"
#include "ui/tool_bar.h"
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>

namespace {

const QString kAll = QStringLiteral("所有");

QLineEdit* textField(const char* name, QWidget* parent)
{
    auto* f = new QLineEdit(parent);
    f->setObjectName(QLatin1String(name));
    return f;
}

DateField* dateField(const char* name, QWidget* parent)
{
    auto* f = new DateField(parent);
    f->setObjectName(QLatin1String(name));
    return f;
}

// Adds the bound of a period condition on a stored date-time column when the field holds a date.
void addBounds(Filter& f, const QString& column, const DateField* from, const DateField* to)
{
    // Bounds outside every stored date-time, for a period open at one end.
    static const QString kEarliest = QStringLiteral("0000-01-01 00:00:00");
    static const QString kLatest = QStringLiteral("9999-12-31 23:59:59");
    if (from->dateValue().isValid())
        f.between(column, from->dateText() + QStringLiteral(" 00:00:00"), kLatest);
    if (to->dateValue().isValid())
        f.between(column, kEarliest, to->dateText() + QStringLiteral(" 23:59:59"));
}

} // namespace

QList<GridColumn> TkhzlForm::listColumns()
{
    return { { QStringLiteral("合同号"), 70 }, { QStringLiteral("状态"), 60 }, { QStringLiteral("姓名"), 80 },
        { QStringLiteral("性别"), 60 }, { QStringLiteral("年龄"), 60 }, { QStringLiteral("联系电话"), 80 },
        { QStringLiteral("用工类别"), 80 }, { QStringLiteral("上工日期"), 98 },
        { QStringLiteral("护理员"), 80 }, { QStringLiteral("护理地点"), 100 }, { QStringLiteral("科室"), 70 },
        { QStringLiteral("房间号"), 70 }, { QStringLiteral("日护理费"), 80 },
        { QStringLiteral("日管理费"), 80 }, { QStringLiteral("缴费天数"), 70 },
        { QStringLiteral("缴费总额"), 80 }, { QStringLiteral("自理情况"), 80 },
        { QStringLiteral("体重"), 70 }, { QStringLiteral("特殊要求"), 80 }, { QStringLiteral("病情"), 150 },
        { QStringLiteral("异常表现"), 150 }, { QStringLiteral("下工日期"), 98 },
        { QStringLiteral("说明"), 150 }, { QStringLiteral("办理人"), 80 } };
}

TkhzlForm::TkhzlForm(App& app)
    : m_app(app)
{
    setObjectName(QStringLiteral("TkhzlForm"));
    setWindowTitle(QStringLiteral("客户资料"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);

    QToolBar* toolbar = newWindowToolBar(this);
    const struct {
        const char* name;
        const char* caption;
        QStyle::StandardPixmap icon;
        std::function<void()> run;
    } buttons[] = {
        { "print", "打印", QStyle::SP_FileDialogDetailedView, [this] { printList(); } },
        { "export", "导出", QStyle::SP_DialogSaveButton, [this] { exportList(); } },
        { "exit", "退出", QStyle::SP_DialogCloseButton, [this] { reject(); } },
        { "add", "增加", QStyle::SP_FileDialogNewFolder, [this] { addCustomer(); } },
        { "modify", "修改", QStyle::SP_FileDialogContentsView, [this] { modifyCustomer(); } },
        { "delete", "删除", QStyle::SP_TrashIcon, [this] { deleteCustomer(); } },
    };
    for (const auto& b : buttons) {
        QAction* a = addToolButton(toolbar, QLatin1String(b.name), QString::fromUtf8(b.caption), b.icon, b.run);
        m_buttons.append(qobject_cast<QToolButton*>(toolbar->widgetForAction(a)));
    }

    auto* group = new QGroupBox(QStringLiteral("查询条件"), this);
    group->setObjectName(QStringLiteral("conditions"));
    m_status = new QComboBox(group);
    m_status->setObjectName(QStringLiteral("status"));
    m_status->addItems({ kAll, customerstatus::kAtWork, customerstatus::kSettled });
    m_careCategory = new LookupCombo(group);
    m_careCategory->setObjectName(QStringLiteral("careCategory"));
    m_place = textField("place", group);
    m_startFrom = dateField("startFrom", group);
    m_startTo = dateField("startTo", group);
    m_name = textField("name", group);
    m_contractNumber = textField("contractNumber", group);
    m_ward = textField("ward", group);
    m_endFrom = dateField("endFrom", group);
    m_endTo = dateField("endTo", group);
    m_sex = new QComboBox(group);
    m_sex->setObjectName(QStringLiteral("sex"));
    m_sex->addItems({ kAll, QStringLiteral("男"), QStringLiteral("女") });
    m_caregiver = textField("caregiver", group);
    m_room = textField("room", group);
    m_illness = textField("illness", group);
    m_clear = new QPushButton(QStringLiteral("清除条件"), group);
    m_clear->setObjectName(QStringLiteral("clear"));
    m_query = new QPushButton(QStringLiteral("条件查询"), group);
    m_query->setObjectName(QStringLiteral("query"));
    m_clear->setAutoDefault(false);
    m_query->setAutoDefault(false);
    {
        auto* g = new QGridLayout(group);
        const auto label = [group](const char* text) { return new QLabel(QString::fromUtf8(text), group); };
        const auto period = [group](DateField* from, DateField* to) {
            auto* h = new QHBoxLayout;
            h->addWidget(from, 1);
            h->addWidget(new QLabel(QStringLiteral("至"), group));
            h->addWidget(to, 1);
            return h;
        };
        g->addWidget(label("状态："), 0, 0);
        g->addWidget(m_status, 0, 1);
        g->addWidget(label("用工类别："), 0, 2);
        g->addWidget(m_careCategory, 0, 3);
        g->addWidget(label("护理地点："), 0, 4);
        g->addWidget(m_place, 0, 5);
        g->addWidget(label("上工："), 0, 6);
        g->addLayout(period(m_startFrom, m_startTo), 0, 7);
        g->addWidget(m_clear, 0, 8);
        g->addWidget(label("姓名："), 1, 0);
        g->addWidget(m_name, 1, 1);
        g->addWidget(label("合同号："), 1, 2);
        g->addWidget(m_contractNumber, 1, 3);
        g->addWidget(label("科室："), 1, 4);
        g->addWidget(m_ward, 1, 5);
        g->addWidget(label("下工："), 1, 6);
        g->addLayout(period(m_endFrom, m_endTo), 1, 7);
        g->addWidget(m_query, 1, 8);
        g->addWidget(label("性别："), 2, 0);
        g->addWidget(m_sex, 2, 1);
        g->addWidget(label("护理员："), 2, 2);
        g->addWidget(m_caregiver, 2, 3);
        g->addWidget(label("房间号："), 2, 4);
        g->addWidget(m_room, 2, 5);
        g->addWidget(label("病情："), 2, 6);
        g->addWidget(m_illness, 2, 7);
        for (int c : { 1, 3, 5 })
            g->setColumnStretch(c, 1);
        g->setColumnStretch(7, 2);
    }

    m_grid = new DataGrid(this);
    m_grid->setObjectName(QStringLiteral("grid"));
    m_grid->setQuery(&m_app.dm().ADODS_khxx);
    m_grid->setColumns(listColumns());

    auto* lay = new QVBoxLayout(this);
    lay->addWidget(toolbar);
    lay->addWidget(group);
    lay->addWidget(m_grid, 1);
    resize(1000, 640);

    connect(m_clear, &QPushButton::clicked, this, &TkhzlForm::clearConditions);
    connect(m_query, &QPushButton::clicked, this, &TkhzlForm::applyConditions);
    connect(m_grid, &DataGrid::rowActivated, this, [this](int) { modifyCustomer(); });

    installEnterMovesFocus(this);
    installEnterRunsSearch(group, m_query);
    m_app.inputMethods().registerFields(
        { m_name, m_contractNumber, m_caregiver, m_place, m_ward, m_room, m_illness });
    new ChangeWatch(
        m_app.changes(), *this, ChangeWatch::WhileHidden::Drop, [this](const ChangeList& changes) {
            if (!touches(changes, Subject::Customer))
                return;
            try {
                reloadList();
            } catch (const DbError& e) {
                m_app.messages().error(e.engineText(), this);
            }
        });
}

QToolButton* TkhzlForm::button(const QString& caption) const
{
    for (QToolButton* b : m_buttons)
        if (b->text() == caption)
            return b;
    return nullptr;
}

bool TkhzlForm::openArchive()
{
    if (!m_app.access().check(QStringLiteral("客户档案"), this))
        return false;
    Query& list = m_app.dm().ADODS_khxx;
    try {
        m_careCategory->fillFrom(m_app.dm(), QStringLiteral("select [护理类别] from [护理类别信息]"), kAll);
        clearConditions();
        list.close();
        list.clearFilter();
        list.open();
    } catch (const DbError& e) {
        m_app.messages().error(e.engineText(), this);
        return false;
    }
    m_grid->applyLayout();
    setWindowState(windowState() | Qt::WindowMaximized);
    m_app.modal().run(*this);
    return true;
}

void TkhzlForm::clearConditions()
{
    for (QComboBox* c : { m_status, static_cast<QComboBox*>(m_careCategory), m_sex })
        c->setCurrentIndex(c->count() > 0 ? 0 : -1);
    for (QLineEdit* f : { m_place, m_name, m_contractNumber, m_ward, m_caregiver, m_room, m_illness })
        f->clear();
    for (DateField* d : { m_startFrom, m_startTo, m_endFrom, m_endTo })
        d->setEmpty();
}

void TkhzlForm::applyConditions()
{
    Query& list = m_app.dm().ADODS_khxx;
    list.clearFilter();
    Filter f;
    const std::pair<QComboBox*, const char*> lists[]
        = { { m_status, "状态" }, { m_sex, "性别" }, { m_careCategory, "用工类别" } };
    for (const auto& [combo, column] : lists)
        if (combo->currentIndex() > 0)
            f.equals(QString::fromUtf8(column), combo->currentText());
    const std::pair<QLineEdit*, const char*> texts[]
        = { { m_name, "姓名" }, { m_contractNumber, "合同号" }, { m_caregiver, "护理员" },
              { m_place, "护理地点" }, { m_ward, "科室" }, { m_room, "房间号" }, { m_illness, "病情" } };
    for (const auto& [field, column] : texts)
        if (const QString t = field->text().trimmed(); !t.isEmpty())
            f.contains(QString::fromUtf8(column), t);
    addBounds(f, QStringLiteral("上工日期"), m_startFrom, m_startTo);
    addBounds(f, QStringLiteral("下工日期"), m_endFrom, m_endTo);
    list.setFilter(f);
}

void TkhzlForm::reloadList()
{
    // The conditions stay with the list when it is read again.
    m_app.dm().ADODS_khxx.open();
    m_grid->applyLayout();
}

void TkhzlForm::addCustomer()
{
    m_app.khxxsForm()->openForAdd(CustomerEditorOpener::Archive);
}

void TkhzlForm::modifyCustomer()
{
    if (!m_app.access().check(QStringLiteral("修改客户信息"), this))
        return;
    Query& list = m_app.dm().ADODS_khxx;
    if (!list.isOpen() || list.isEmpty() || list.eof())
        return;
    m_app.khxxsForm()->showForModify(list.text(QStringLiteral("合同号")), CustomerEditorOpener::Archive);
}

void TkhzlForm::deleteCustomer()
{
    if (!m_app.access().checkSuperUser(this))
        return;
    Query& list = m_app.dm().ADODS_khxx;
    if (!list.isOpen() || list.isEmpty() || list.eof())
        return;
    if (!m_app.messages().question(
            QStringLiteral("删除该客户其相关信息将一起删除！真的要删除吗？"), {}, this))
        return;
    const int row = list.currentRow();
    try {
        customerremoval::deleteCustomer(m_app.dm(), list.text(QStringLiteral("合同号")));
    } catch (const DbError& e) {
        m_app.messages().error(e.engineText(), this);
        return;
    }
    // The row after the deleted one becomes current.
    if (!list.isEmpty())
        list.setCurrentRow(qMin(row, list.recordCount() - 1));
}

void TkhzlForm::printList()
{
    Query& list = m_app.dm().ADODS_khxx;
    if (!list.isOpen())
        return;
    TQorinPreview::open(TkhxxreportForm::layout(), list, m_app.messages(), this);
}

bool TkhzlForm::exportList(const QString& path)
{
    Query& list = m_app.dm().ADODS_khxx;
    if (!list.isOpen())
        return false;
    if (path.isEmpty())
        return !exporter::exportGridAs(*m_grid, m_app.messages(), this, QStringLiteral("客户资料.xlsx"))
                    .isEmpty();
    QString error;
    if (!exporter::exportList(list, exporter::columnsOf(*m_grid), path, &error)) {
        m_app.messages().error(error, this);
        return false;
    }
    return true;
}

void TkhzlForm::done(int result)
{
    // The conditions are dropped with the window.
    Query& list = m_app.dm().ADODS_khxx;
    list.clearFilter();
    list.close();
    QDialog::done(result);
}
