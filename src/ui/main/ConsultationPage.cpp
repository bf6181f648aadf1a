/*
 * Shows the consultation register as one grid over the shared query ADODS_zxjd, with a condition
 * box that filters it and buttons that run actions registered from outside. The rows are read
 * through openList(), normally put off until the page has been shown; commands, output and
 * searching call ensureFilled() first so that they don't work on an unread list. Filter, current
 * row and open state live in the shared query, not in the page, so other users of that query see
 * them too. After the list is opened, reloaded or filtered, the grid layout is applied again and
 * the convert button is brought in line with the current row.
 */
#include "ConsultationPage.h"
#include "app/app.h"
#include "consult/status.h"
#include "db/change_hub.h"
#include "db/db_error.h"
#include "ui/change_watch.h"
#include "ui/fields.h"
#include "ui/grid.h"
#include "ui/list_frame.h"
#include "ui/messages.h"
#include "ui/open_on_show.h"
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The grid's columns: 编号 hidden, the others in table order.
QList<GridColumn> consultationColumns()
{
    const char* const fields[] = { "状态", "咨询日期", "姓名", "性别", "年龄", "联系电话", "自理情况",
        "特殊要求", "体重", "病情", "护理地点", "科室", "房间号", "咨询方式", "次数", "媒介渠道", "计划用工",
        "用工类别", "性别要求", "日护理费", "接待人", "备注" };
    // Matched to the captions by position: the loop runs over the widths, so a width without a
    // caption would read past the end of the captions. Add or remove a column in both arrays.
    const int widths[]
        = { 50, 70, 70, 50, 50, 80, 70, 80, 50, 90, 90, 60, 60, 70, 50, 70, 70, 70, 70, 70, 70, 150 };
    QList<GridColumn> c;
    // Index 19 is "日护理费", the one column shown as money; inserting a column before it shifts that
    // number.
    for (int i = 0; i < int(std::size(widths)); ++i)
        c.append({ QString::fromUtf8(fields[i]), widths[i], i == 19 ? GridColumn::Money : GridColumn::Auto });
    return c;
}

} // namespace

ConsultationPage::ConsultationPage(App& app, QWidget* parent)
    : QWidget(parent)
    , m_app(app)
{
    setObjectName(QStringLiteral("ConsultationPage"));
    // The conditions filter nothing by themselves: query() reads them and filters by days, whatever
    // form a stored date has (consultations::filter).
    using C = ListCondition;
    ListDescription d;
    d.conditionTitle = QStringLiteral("查询条件");
    d.conditionBoxName = QStringLiteral("zxConditions");
    d.conditions = {
        C::choice(QStringLiteral("zxStatus"), QStringLiteral("状态："), {},
            { QStringLiteral("所有"), consultationstatus::kConsulting, consultationstatus::kPlaced },
            { 0, 1 }),
        C::contains(QStringLiteral("zxCustomer"), QStringLiteral("客户："), {}, { 0, 3 }),
        C::contains(QStringLiteral("zxIllness"), QStringLiteral("病情："), {}, { 0, 5 }),
        C::choice(QStringLiteral("zxCareKind"), QStringLiteral("用工类别："), {}, {}, { 0, 7 }),
        C::choice(QStringLiteral("zxSexWanted"), QStringLiteral("性别要求："), {}, {}, { 1, 1 }),
        C::choice(QStringLiteral("zxSelfCare"), QStringLiteral("自理情况："), {}, {}, { 1, 3 }),
        C::period(QStringLiteral("zxConsultedFrom"), QStringLiteral("zxConsultedTo"),
            QStringLiteral("咨询日期："), {}, { 1, 5, 3 })
            .width(120),
        C::contains(QStringLiteral("zxPlace"), QStringLiteral("护理地点："), {}, { 2, 1, 3 }),
        C::period(QStringLiteral("zxPlannedFrom"), QStringLiteral("zxPlannedTo"),
            QStringLiteral("计划用工："), {}, { 2, 5, 2 })
            .width(120),
        C::flag(QStringLiteral("zxValid"), QStringLiteral("有效预订"), {}, { 2, 7 }),
    };
    d.columnStretches = { { 1, 1 }, { 3, 1 }, { 5, 1 }, { 7, 1 } };
    d.clear = ListButton { QStringLiteral("zxClear"), QStringLiteral("清除条件"), { 0, 8 } };
    d.search
        = ListButton { QStringLiteral("zxQuery"), QStringLiteral("条件查询"), { 1, 8 }, [this] { query(); } };
    // The lambda keeps only the pointer to the id, so pass string literals, which live as long as
    // the program. The action is looked up at the click, so it may be registered after the page is
    // built.
    const auto command = [this](const char* id) { return [this, id] { runCommand(QString::fromUtf8(id)); }; };
    d.tools = { ListTool { QStringLiteral("zxAdd"), QStringLiteral("添加接待"), QStyle::SP_FileIcon,
                    command("addConsultation") },
        ListTool { QStringLiteral("zxModify"), QStringLiteral("修改"), QStyle::SP_FileDialogContentsView,
            command("modifyConsultation") },
        ListTool { QStringLiteral("zxDelete"), QStringLiteral("删除"), QStyle::SP_TrashIcon,
            command("deleteConsultation") },
        ListTool::print(QStringLiteral("zxPrint")), ListTool::exportList(QStringLiteral("zxExport")) };
    d.gridName = QStringLiteral("consultationGrid");
    d.columns = consultationColumns();
    d.exportName = QStringLiteral("咨询接待");
    // Asks for the layout when it is needed, so setReport() can come after construction; until
    // then the report is an empty layout.
    d.report = [this] { return m_report ? m_report() : ReportLayout(); };
    d.beforeOutput = [this] { ensureFilled(); };
    d.totals = true;
    d.totalSums = QList<TotalsLine::Sum> {}; // the count alone: the daily rate is not a total
    Query& list = m_app.dm().ADODS_zxjd;
    m_frame = new ListFrame(*this, list, m_app.messages(), std::move(d));

    m_conditions = qobject_cast<QGroupBox*>(m_frame->conditionBox());
    // The fields are fetched by the object names given in the conditions above, so a name must be
    // changed in both places.
    m_status = m_frame->field<QComboBox>(QStringLiteral("zxStatus"));
    m_customer = m_frame->field<QLineEdit>(QStringLiteral("zxCustomer"));
    m_illness = m_frame->field<QLineEdit>(QStringLiteral("zxIllness"));
    m_careKind = m_frame->field<LookupCombo>(QStringLiteral("zxCareKind"));
    m_sexWanted = m_frame->field<LookupCombo>(QStringLiteral("zxSexWanted"));
    m_selfCare = m_frame->field<LookupCombo>(QStringLiteral("zxSelfCare"));
    m_consultedFrom = m_frame->field<DateField>(QStringLiteral("zxConsultedFrom"));
    m_consultedTo = m_frame->field<DateField>(QStringLiteral("zxConsultedTo"));
    m_plannedFrom = m_frame->field<DateField>(QStringLiteral("zxPlannedFrom"));
    m_plannedTo = m_frame->field<DateField>(QStringLiteral("zxPlannedTo"));
    m_place = m_frame->field<QLineEdit>(QStringLiteral("zxPlace"));
    m_valid = m_frame->field<QCheckBox>(QStringLiteral("zxValid"));
    m_clear = m_frame->clearButton();
    m_query = m_frame->searchButton();
    m_grid = m_frame->grid();
    m_convert = new QPushButton(QStringLiteral("咨询转派工"), m_conditions);
    m_convert->setObjectName(QStringLiteral("zxConvert"));
    m_convert->setAutoDefault(false);
    // Row 2 of column 8, below "清除条件" in row 0 and "条件查询" in row 1.
    m_frame->conditionGrid()->addWidget(m_convert, 2, 8);
    m_frame->conditionGrid()->setContentsMargins(10, 8, 10, 8);

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(6, 6, 6, 6);
    v->setSpacing(6);
    m_frame->addTo(*v);

    connect(m_convert, &QPushButton::clicked, this,
        [this] { runCommand(QStringLiteral("convertConsultation")); });
    connect(
        m_grid, &DataGrid::rowActivated, this, [this] { runCommand(QStringLiteral("modifyConsultation")); });
    connect(&list, &Query::currentChanged, this, &ConsultationPage::updateConvertButton);
    connect(&list, &Query::reset, this, &ConsultationPage::updateConvertButton);
    m_app.inputMethods().registerFields({ m_customer, m_illness, m_place });
    // Needs the field pointers fetched above.
    prepareConditions();
    // The list is read when the page is first shown, so start-up does not wait for it, and after
    // the page is painted, so its first opening does not wait for the rows either.
    m_firstShow = new OpenOnFirstShow(
        *this, [this] { openList(); }, OpenOnFirstShow::When::Afterwards);
    new ChangeWatch(
        m_app.changes(), *this, ChangeWatch::WhileHidden::Gather, [this](const ChangeList& changes) {
            // Before the first reading there is nothing to refresh, as that reading fetches the
            // current rows anyway. A replaced database is left to the connection below, so the
            // list is not read twice for it.
            if (m_firstShow->done() && !replacesDatabase(changes) && touches(changes, Subject::Consultation))
                reloadList();
        });
    // A restored, compacted or emptied database closed the shared queries: the list anew, with its
    // layout, at once (shown or not).
    connect(&m_app.changes(), &ChangeHub::changed, this, [this](const ChangeList& changes) {
        if (!replacesDatabase(changes))
            return;
        // openList() lets a DbError through, and an exception must not leave a slot into Qt's
        // signal code.
        try {
            openList();
        } catch (const DbError& e) {
            m_app.messages().error(e.engineText(), this);
        }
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

// An id without an action does nothing. A failed first reading is reported by ensureFilled() and
// does not stop the action, which may then meet a closed list.
void ConsultationPage::runCommand(const QString& id)
{
    ensureFilled();
    // Works on a copy of the function, so an action may register another one under its own id
    // while it runs.
    if (const auto a = m_actions.value(id))
        a();
}

bool ConsultationPage::isFilled() const
{
    return m_firstShow->done();
}

void ConsultationPage::ensureFilled()
{
    try {
        m_firstShow->ensure();
    } catch (const DbError& e) {
        m_app.messages().error(e.engineText(), this);
    }
}

void ConsultationPage::reloadList()
{
    if (!m_firstShow->done()) {
        ensureFilled();
        return;
    }
    Query& q = m_app.dm().ADODS_zxjd;
    // Remembers the number and not the row, because rows can shift: when a new consultation lands
    // above row 4, the same number is found in row 5.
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
    // makeCurrent() updates the button only when it finds the number; this call covers a
    // consultation that has left the list and a list that had no current row.
    updateConvertButton();
}

bool ConsultationPage::makeCurrent(qint64 number)
{
    ensureFilled();
    Query& q = m_app.dm().ADODS_zxjd;
    if (!q.isOpen())
        return false;
    const int column = q.fieldIndex(QStringLiteral("编号"));
    // Goes through the rows in order and stops at the first match. The same row number is used for
    // the grid and the query, so both must keep the rows in the same order.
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
    // Entry 0 is "所有" and index -1 means nothing is selected; both give an empty string, meaning
    // no condition. Index 1 of the status box gives the text of kConsulting.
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
    ensureFilled();
    // Filters the list already open without reading it again. Today's date goes in when the button
    // is pressed; reloadList() does not build the filter anew.
    m_app.dm().ADODS_zxjd.setFilter(consultations::filter(conditions(), QDate::currentDate()));
    m_grid->applyLayout();
    updateConvertButton();
}

void ConsultationPage::clearConditions()
{
    m_frame->clear();
}

std::optional<qint64> ConsultationPage::currentNumber() const
{
    const Query& q = m_app.dm().ADODS_zxjd;
    // Tested before the field is read, since a closed or empty list has no current row to read
    // from.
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
    // Both tests are needed: with no current row the status is an empty string, which differs from
    // kPlaced and would enable the button on an empty list.
    m_convert->setEnabled(currentNumber().has_value() && currentStatus() != consultationstatus::kPlaced);
}

void ConsultationPage::prepareConditions()
{
    // Emptied first, because the box already got these entries from its description and would
    // otherwise list them twice. "所有" has to stay first here and in the lists below, as
    // conditions() takes entry 0 for no condition.
    m_status->clear();
    m_status->addItems(
        { QStringLiteral("所有"), consultationstatus::kConsulting, consultationstatus::kPlaced });
    m_careKind->fillFrom(
        m_app.dm(), QStringLiteral("select [护理类别] from [护理类别信息]"), QStringLiteral("所有"));
    m_sexWanted->fill(m_app.dm(), QStringLiteral("性别要求"), QStringLiteral("所有"));
    m_selfCare->fill(m_app.dm(), QStringLiteral("自理情况"), QStringLiteral("所有"));
    // Comes last, so that the conditions are reset with their final entries in place.
    clearConditions();
}

// Does not catch a DbError; ensureFilled() and the handler for a replaced database report it.
void ConsultationPage::openList()
{
    Query& q = m_app.dm().ADODS_zxjd;
    q.close();
    q.open();
    m_grid->applyLayout();
    updateConvertButton();
    // Sent last, so listeners find the rows, the layout and the button ready, and not at all when
    // opening fails. reloadList() sends it only when it leads to the first reading.
    emit filled();
}
