#include "ConsultationPage.h"
#include "app/app.h"
#include "consult/status.h"
#include "db/db_error.h"
#include "ui/change_watch.h"
#include "ui/fields.h"
#include "ui/grid.h"
#include "ui/messages.h"
#include "ui/tool_bar.h"
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

ConsultationPage::ConsultationPage(App& app, QWidget* parent)
    : QWidget(parent)
    , m_app(app)
    , m_conditions(new QGroupBox(QStringLiteral("查询条件"), this))
    , m_status(new QComboBox(m_conditions))
    , m_customer(new QLineEdit(m_conditions))
    , m_illness(new QLineEdit(m_conditions))
    , m_careKind(new LookupCombo(m_conditions))
    , m_sexWanted(new LookupCombo(m_conditions))
    , m_selfCare(new LookupCombo(m_conditions))
    , m_consultedFrom(new DateField(m_conditions))
    , m_consultedTo(new DateField(m_conditions))
    , m_plannedFrom(new DateField(m_conditions))
    , m_plannedTo(new DateField(m_conditions))
    , m_place(new QLineEdit(m_conditions))
    , m_valid(new QCheckBox(QStringLiteral("有效预订"), m_conditions))
    , m_clear(new QPushButton(QStringLiteral("清除条件"), m_conditions))
    , m_query(new QPushButton(QStringLiteral("条件查询"), m_conditions))
    , m_convert(new QPushButton(QStringLiteral("咨询转派工"), m_conditions))
    , m_grid(new DataGrid(this))
{
    setObjectName(QStringLiteral("ConsultationPage"));
    const struct {
        QWidget* w;
        const char* name;
    } names[] = { { m_status, "zxStatus" }, { m_customer, "zxCustomer" }, { m_illness, "zxIllness" },
        { m_careKind, "zxCareKind" }, { m_sexWanted, "zxSexWanted" }, { m_selfCare, "zxSelfCare" },
        { m_consultedFrom, "zxConsultedFrom" }, { m_consultedTo, "zxConsultedTo" },
        { m_plannedFrom, "zxPlannedFrom" }, { m_plannedTo, "zxPlannedTo" }, { m_place, "zxPlace" },
        { m_valid, "zxValid" }, { m_clear, "zxClear" }, { m_query, "zxQuery" }, { m_convert, "zxConvert" },
        { m_grid, "consultationGrid" } };
    for (const auto& n : names)
        n.w->setObjectName(QString::fromUtf8(n.name));
    m_conditions->setObjectName(QStringLiteral("zxConditions"));

    auto* g = new QGridLayout(m_conditions);
    g->setContentsMargins(10, 8, 10, 8);
    g->setHorizontalSpacing(6);
    g->setVerticalSpacing(6);
    auto label = [this](const char* text, QWidget* buddy) {
        auto* l = new QLabel(QString::fromUtf8(text), m_conditions);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setBuddy(buddy);
        return l;
    };
    auto range = [this](DateField* from, DateField* to) {
        auto* h = new QHBoxLayout;
        h->setSpacing(4);
        h->addWidget(from);
        h->addWidget(new QLabel(QStringLiteral("至"), m_conditions));
        h->addWidget(to);
        h->addStretch();
        return h;
    };
    for (DateField* d : { m_consultedFrom, m_consultedTo, m_plannedFrom, m_plannedTo })
        d->setFixedWidth(120);
    // Row 1: status, customer, illness, kind of caregiver.
    g->addWidget(label("状态：", m_status), 0, 0);
    g->addWidget(m_status, 0, 1);
    g->addWidget(label("客户：", m_customer), 0, 2);
    g->addWidget(m_customer, 0, 3);
    g->addWidget(label("病情：", m_illness), 0, 4);
    g->addWidget(m_illness, 0, 5);
    g->addWidget(label("用工类别：", m_careKind), 0, 6);
    g->addWidget(m_careKind, 0, 7);
    // Row 2: sex wanted, self-care, consultation period.
    g->addWidget(label("性别要求：", m_sexWanted), 1, 0);
    g->addWidget(m_sexWanted, 1, 1);
    g->addWidget(label("自理情况：", m_selfCare), 1, 2);
    g->addWidget(m_selfCare, 1, 3);
    g->addWidget(label("咨询日期：", m_consultedFrom), 1, 4);
    g->addLayout(range(m_consultedFrom, m_consultedTo), 1, 5, 1, 3);
    // Row 3: place, valid bookings, planned period.
    g->addWidget(label("护理地点：", m_place), 2, 0);
    g->addWidget(m_place, 2, 1, 1, 3);
    g->addWidget(label("计划用工：", m_plannedFrom), 2, 4);
    auto* planned = range(m_plannedFrom, m_plannedTo);
    planned->insertSpacing(planned->count() - 1, 16);
    planned->insertWidget(planned->count() - 1, m_valid);
    g->addLayout(planned, 2, 5, 1, 3);
    auto* buttons = new QVBoxLayout;
    buttons->setSpacing(4);
    for (QPushButton* b : { m_clear, m_query, m_convert }) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    g->addLayout(buttons, 0, 8, 3, 1);
    for (int c : { 1, 3, 5, 7 })
        g->setColumnStretch(c, 1);

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(6, 6, 6, 6);
    v->setSpacing(6);
    QToolBar* bar = newWindowToolBar(this);
    const struct {
        const char* name;
        const char* text;
        QStyle::StandardPixmap icon;
        const char* command;
    } tools[] = { { "zxAdd", "添加接待", QStyle::SP_FileIcon, "addConsultation" },
        { "zxModify", "修改", QStyle::SP_FileDialogContentsView, "modifyConsultation" },
        { "zxDelete", "删除", QStyle::SP_TrashIcon, "deleteConsultation" },
        { "zxPrint", "打印", QStyle::SP_FileDialogDetailedView, "printConsultations" },
        { "zxExport", "导出", QStyle::SP_DialogSaveButton, "exportConsultations" } };
    for (const auto& t : tools)
        addToolButton(bar, QString::fromUtf8(t.name), QString::fromUtf8(t.text), t.icon,
            [this, id = QString::fromUtf8(t.command)] { runCommand(id); });
    v->addWidget(bar);
    v->addWidget(m_conditions);
    v->addWidget(m_grid, 1);

    connect(m_clear, &QPushButton::clicked, this, &ConsultationPage::clearConditions);
    connect(m_query, &QPushButton::clicked, this, &ConsultationPage::query);
    connect(m_convert, &QPushButton::clicked, this,
        [this] { runCommand(QStringLiteral("convertConsultation")); });
    connect(
        m_grid, &DataGrid::rowActivated, this, [this] { runCommand(QStringLiteral("modifyConsultation")); });
    connect(&m_app.dm().ADODS_zxjd, &Query::currentChanged, this, &ConsultationPage::updateConvertButton);
    connect(&m_app.dm().ADODS_zxjd, &Query::reset, this, &ConsultationPage::updateConvertButton);
    installEnterRunsSearch({ m_status, m_customer, m_illness, m_careKind, m_sexWanted, m_selfCare,
                               m_consultedFrom, m_consultedTo, m_plannedFrom, m_plannedTo, m_place, m_valid },
        m_query);
    m_app.inputMethods().registerFields({ m_customer, m_illness, m_place });
    prepareConditions();
    openList();
    new ChangeWatch(
        m_app.changes(), *this, ChangeWatch::WhileHidden::Gather, [this](const ChangeList& changes) {
            if (touches(changes, Subject::Consultation))
                reloadList();
        });
}

QToolButton* ConsultationPage::toolButton(const QString& objectName) const
{
    return findChild<QToolButton*>(objectName);
}

void ConsultationPage::setCommandAction(const QString& id, std::function<void()> action)
{
    m_actions.insert(id, std::move(action));
}

void ConsultationPage::runCommand(const QString& id)
{
    if (const auto a = m_actions.value(id))
        a();
}

void ConsultationPage::reloadList()
{
    Query& q = m_app.dm().ADODS_zxjd;
    const std::optional<qint64> current = currentNumber();
    try {
        q.open();
    } catch (const DbError& e) {
        m_app.messages().error(e.engineText(), this);
        return;
    }
    m_grid->applyLayout();
    if (current)
        makeCurrent(*current);
    updateConvertButton();
}

bool ConsultationPage::makeCurrent(qint64 number)
{
    Query& q = m_app.dm().ADODS_zxjd;
    if (!q.isOpen())
        return false;
    const int column = q.fieldIndex(QStringLiteral("编号"));
    for (int row = 0; row < q.recordCount(); ++row)
        if (q.value(row, column).toLongLong() == number) {
            // The grid's current row drives the list's; set both so they agree.
            m_grid->setCurrentIndex(m_grid->model()->index(row, 0));
            q.setCurrentRow(row);
            updateConvertButton();
            return true;
        }
    return false;
}

consultations::Conditions ConsultationPage::conditions() const
{
    consultations::Conditions c;
    const auto choice
        = [](const QComboBox* box) { return box->currentIndex() > 0 ? box->currentText() : QString(); };
    c.status = choice(m_status);
    c.careCategory = choice(m_careKind);
    c.sexWanted = choice(m_sexWanted);
    c.selfCare = choice(m_selfCare);
    c.customer = m_customer->text();
    c.illness = m_illness->text();
    c.place = m_place->text();
    c.consultedFrom = m_consultedFrom->dateValue();
    c.consultedTo = m_consultedTo->dateValue();
    c.plannedFrom = m_plannedFrom->dateValue();
    c.plannedTo = m_plannedTo->dateValue();
    c.validBookingsOnly = m_valid->isChecked();
    return c;
}

void ConsultationPage::query()
{
    m_app.dm().ADODS_zxjd.setFilter(consultations::filter(conditions(), QDate::currentDate()));
    m_grid->applyLayout();
    updateConvertButton();
}

void ConsultationPage::clearConditions()
{
    for (QComboBox* c : { m_status, static_cast<QComboBox*>(m_careKind), static_cast<QComboBox*>(m_sexWanted),
             static_cast<QComboBox*>(m_selfCare) })
        c->setCurrentIndex(0);
    m_customer->clear();
    m_illness->clear();
    m_place->clear();
    for (DateField* d : { m_consultedFrom, m_consultedTo, m_plannedFrom, m_plannedTo })
        d->setEmpty();
    m_valid->setChecked(false);
}

std::optional<qint64> ConsultationPage::currentNumber() const
{
    const Query& q = m_app.dm().ADODS_zxjd;
    if (!q.isOpen() || q.eof())
        return std::nullopt;
    return q.field(QStringLiteral("编号")).toLongLong();
}

QString ConsultationPage::currentStatus() const
{
    const Query& q = m_app.dm().ADODS_zxjd;
    return q.isOpen() && !q.eof() ? q.text(QStringLiteral("状态")) : QString();
}

void ConsultationPage::updateConvertButton()
{
    m_convert->setEnabled(currentNumber().has_value() && currentStatus() != consultationstatus::kPlaced);
}

void ConsultationPage::prepareConditions()
{
    m_status->clear();
    m_status->addItems(
        { QStringLiteral("所有"), consultationstatus::kConsulting, consultationstatus::kPlaced });
    m_careKind->fillFrom(
        m_app.dm(), QStringLiteral("select [护理类别] from [护理类别信息]"), QStringLiteral("所有"));
    m_sexWanted->fill(m_app.dm(), QStringLiteral("性别要求"), QStringLiteral("所有"));
    m_selfCare->fill(m_app.dm(), QStringLiteral("自理情况"), QStringLiteral("所有"));
    clearConditions();
}

void ConsultationPage::openList()
{
    static const QList<GridColumn> columns = [] {
        const char* const fields[] = { "状态", "咨询日期", "姓名", "性别", "年龄", "联系电话", "自理情况",
            "特殊要求", "体重", "病情", "护理地点", "科室", "房间号", "咨询方式", "次数", "媒介渠道",
            "计划用工", "用工类别", "性别要求", "日护理费", "接待人", "备注" };
        const int widths[]
            = { 50, 70, 70, 50, 50, 80, 70, 80, 50, 90, 90, 60, 60, 70, 50, 70, 70, 70, 70, 70, 70, 150 };
        QList<GridColumn> c;
        for (int i = 0; i < int(std::size(widths)); ++i)
            c.append(
                { QString::fromUtf8(fields[i]), widths[i], i == 19 ? GridColumn::Money : GridColumn::Auto });
        return c;
    }();
    Query& q = m_app.dm().ADODS_zxjd;
    q.close();
    q.open();
    m_grid->setQuery(&q);
    m_grid->setColumns(columns);
    updateConvertButton();
}
