/*
 * Shows the goods catalogue as a searchable list and hands adding and editing to the article
 * editor. The columns, tools and search condition are described once and given to a ListFrame,
 * which builds the grid and fields around the shared catalogue query. Typing only changes that
 * query's filter; the rows are read again by openFromMain() and by reopen(), which the change
 * watch calls. The commands act on the query's current row, so the selection in the query is the
 * state they share.
 */
#include "ThpdaForm.h"
#include "TspxxForm.h"
#include "TspxxreportForm.h"
#include "app/app.h"
#include "articles.h"
#include "db/db_error.h"
#include "goods_commands.h"
#include "ui/change_watch.h"
#include "ui/list_frame.h"
#include "ui/messages.h"
#include "ui/modal.h"
#include "ui/window_geometry.h"
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

ThpdaForm::ThpdaForm(App& app)
    : m_app(app)
{
    setObjectName(QStringLiteral("ThpdaForm"));
    setWindowTitle(QStringLiteral("货品档案"));

    ListDescription d;
    d.conditions = { ListCondition::contains(QStringLiteral("search"), QStringLiteral("货品快速查询："),
        { QStringLiteral("商品编号"), QStringLiteral("商品名称"), QStringLiteral("规格型号") }, { 0, 1 })
                         .width(160) };
    d.columnStretches = { { 2, 1 } };
    d.tools = { ListTool {
                    QStringLiteral("add"), QStringLiteral("添加"), QStyle::SP_FileIcon, [this] { add(); } },
        ListTool { QStringLiteral("modify"), QStringLiteral("修改"), QStyle::SP_FileDialogContentsView,
            [this] { modify(); } },
        ListTool {
            QStringLiteral("delete"), QStringLiteral("删除"), QStyle::SP_TrashIcon, [this] { remove(); } },
        ListTool::print(), ListTool::exportList(), ListTool::close() };
    const auto money = GridColumn::Money;
    d.columns = { { QStringLiteral("商品编号"), 70 }, { QStringLiteral("商品名称"), 100 },
        { QStringLiteral("规格型号"), 70 }, { QStringLiteral("单位"), 50 },
        { QStringLiteral("库存数量"), 70 }, { QStringLiteral("预设进价"), 70, money },
        { QStringLiteral("预设出价"), 70, money }, { QStringLiteral("库存总值"), 70, money },
        { QStringLiteral("生产厂商"), 100 }, { QStringLiteral("备注"), 150 } };
    d.exportName = QStringLiteral("货品档案");
    d.report = [] { return TspxxreportForm::layout(); };
    // The frame has to exist before the connections below, since searchField() and grid() both ask
    // it for their widgets.
    m_frame = new ListFrame(*this, app.dm().ADODS_spxx, app.messages(), std::move(d));
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(4, 4, 4, 4);
    m_frame->addTo(*lay);
    setOpeningSize(this, QSize(920, 520));

    connect(searchField(), &QLineEdit::textChanged, this, &ThpdaForm::search);
    // Activating a row runs the same command as the modify tool; the lambda drops the signal's
    // arguments.
    connect(grid(), &DataGrid::rowActivated, this, [this] { modify(); });
    for (QWidget* f : m_frame->textFields())
        app.inputMethods().registerField(f);
    // An article saved by the editor or a movement booked elsewhere shows at once.
    new ChangeWatch(app.changes(), *this, ChangeWatch::WhileHidden::Drop, [this](const ChangeList& changes) {
        if (touches(changes, Subject::Goods))
            reopen();
    });
}

QLineEdit* ThpdaForm::searchField() const
{
    return m_frame->field<QLineEdit>(QStringLiteral("search"));
}

DataGrid* ThpdaForm::grid() const
{
    return m_frame->grid();
}

QToolButton* ThpdaForm::toolButton(const QString& objectName) const
{
    return findChild<QToolButton*>(objectName);
}

void ThpdaForm::openFromMain()
{
    Query& q = m_app.dm().ADODS_spxx;
    try {
        // Closing first forces a fresh read, and clearing the filter drops the search left from
        // the last time the window was open.
        q.close();
        q.clearFilter();
        q.open();
    } catch (const DbError& e) {
        // A failed read returns before the window is run, so it does not open over an empty list.
        m_app.messages().warning(e.engineText(), this);
        return;
    }
    grid()->applyLayout();
    // With signals on, clearing the field would run search() and set the filter and layout a
    // second time.
    searchField()->blockSignals(true);
    searchField()->clear();
    searchField()->blockSignals(false);
    m_app.modal().run(*this);
}

void ThpdaForm::reopen()
{
    Query& q = m_app.dm().ADODS_spxx;
    // The article is remembered by its number, because its row position may change when the rows
    // are read again. Nothing is remembered when no row is current.
    const QString current = q.isOpen() && !q.eof() ? q.text(QStringLiteral("商品编号")) : QString();
    try {
        q.open();
    } catch (const DbError& e) {
        m_app.messages().warning(e.engineText(), this);
        return;
    }
    // The filter is applied before the article is looked for, so that the row found belongs to the
    // list as displayed. If the article is deleted or filtered out, the loop finds no match and
    // sets no row.
    search();
    for (int r = 0; r < q.recordCount() && !current.isEmpty(); ++r)
        if (q.value(r, QStringLiteral("商品编号")).toString() == current) {
            q.setCurrentRow(r);
            break;
        }
}

void ThpdaForm::search()
{
    Query& q = m_app.dm().ADODS_spxx;
    q.setFilter(m_frame->filter());
    grid()->applyLayout();
}

void ThpdaForm::add()
{
    // The list is not refreshed here; reopen() runs only when the change watch reports a change to
    // the goods.
    GoodsWindows::of(m_app).spxxForm()->openForAdd();
}

void ThpdaForm::modify()
{
    const Query& q = m_app.dm().ADODS_spxx;
    if (!q.isOpen() || q.isEmpty() || q.eof())
        return;
    // The editor receives the shared query itself, standing on the row to be edited, which is why
    // a current row is required above.
    GoodsWindows::of(m_app).spxxForm()->openForModify(q);
}

void ThpdaForm::remove()
{
    Query& q = m_app.dm().ADODS_spxx;
    if (!q.isOpen() || q.isEmpty() || q.eof())
        return;
    if (!m_app.messages().question(
            QStringLiteral("删除该货品相关单据将一并删除，确定删除吗？"), QStringLiteral("删除"), this))
        return;
    try {
        // The number is read from the current row only after the question is answered. On an error
        // the message is shown and the list stays as it was.
        articles::remove(m_app.dm(), q.text(QStringLiteral("商品编号")));
    } catch (const DbError& e) {
        m_app.messages().error(e.engineText(), this);
    }
}

TQorinPreview* ThpdaForm::print()
{
    return m_frame->print();
}
