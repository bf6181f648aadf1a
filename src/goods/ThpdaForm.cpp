#include "ThpdaForm.h"
#include "TspxxForm.h"
#include "TspxxreportForm.h"
#include "app/app.h"
#include "articles.h"
#include "db/db_error.h"
#include "print/TQorinPreview.h"
#include "print/exporter.h"
#include "ui/change_watch.h"
#include "ui/grid.h"
#include "ui/messages.h"
#include "ui/modal.h"
#include "ui/tool_bar.h"
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

ThpdaForm::ThpdaForm(App& app)
    : m_app(app)
    , m_search(new QLineEdit(this))
    , m_grid(new DataGrid(this))
{
    setObjectName(QStringLiteral("ThpdaForm"));
    setWindowTitle(QStringLiteral("货品档案"));
    m_search->setObjectName(QStringLiteral("search"));
    m_grid->setObjectName(QStringLiteral("grid"));

    QToolBar* bar = newWindowToolBar(this);
    auto* label = new QLabel(QStringLiteral("货品快速查询："), this);
    label->setBuddy(m_search);
    bar->addWidget(label);
    m_search->setFixedWidth(140);
    bar->addWidget(m_search);
    bar->addSeparator();
    addToolButton(bar, QStringLiteral("add"), QStringLiteral("添加"), QStyle::SP_FileIcon, [this] { add(); });
    addToolButton(bar, QStringLiteral("modify"), QStringLiteral("修改"), QStyle::SP_FileDialogContentsView,
        [this] { modify(); });
    addToolButton(
        bar, QStringLiteral("delete"), QStringLiteral("删除"), QStyle::SP_TrashIcon, [this] { remove(); });
    addToolButton(bar, QStringLiteral("print"), QStringLiteral("打印"), QStyle::SP_FileDialogDetailedView,
        [this] { print(); });
    addToolButton(bar, QStringLiteral("export"), QStringLiteral("导出"), QStyle::SP_DialogSaveButton,
        [this] { exporter::exportGridAs(*m_grid, m_app.messages(), this, QStringLiteral("货品档案")); });
    addToolButton(bar, QStringLiteral("quit"), QStringLiteral("退出"), QStyle::SP_DialogCloseButton,
        [this] { reject(); });

    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(4, 4, 4, 4);
    lay->addWidget(bar);
    lay->addWidget(m_grid, 1);
    setFixedSize(920, 520);

    m_grid->setQuery(&app.dm().ADODS_spxx);
    const auto money = GridColumn::Money;
    m_grid->setColumns({ { QStringLiteral("商品编号"), 70 }, { QStringLiteral("商品名称"), 100 },
        { QStringLiteral("规格型号"), 70 }, { QStringLiteral("单位"), 50 },
        { QStringLiteral("库存数量"), 70 }, { QStringLiteral("预设进价"), 70, money },
        { QStringLiteral("预设出价"), 70, money }, { QStringLiteral("库存总值"), 70, money },
        { QStringLiteral("生产厂商"), 100 }, { QStringLiteral("备注"), 150 } });
    connect(m_search, &QLineEdit::textChanged, this, &ThpdaForm::search);
    connect(m_grid, &DataGrid::rowActivated, this, [this] { modify(); });
    app.inputMethods().registerFields({ m_search });
    // An article saved by the editor or a movement booked elsewhere shows at once.
    new ChangeWatch(app.changes(), *this, ChangeWatch::WhileHidden::Drop, [this](const ChangeList& changes) {
        if (touches(changes, Subject::Goods))
            reopen();
    });
}

QToolButton* ThpdaForm::toolButton(const QString& objectName) const
{
    return findChild<QToolButton*>(objectName);
}

void ThpdaForm::openFromMain()
{
    Query& q = m_app.dm().ADODS_spxx;
    try {
        q.close();
        q.clearFilter();
        q.open();
    } catch (const DbError& e) {
        m_app.messages().warning(e.engineText(), this);
        return;
    }
    m_grid->applyLayout();
    m_search->blockSignals(true);
    m_search->clear();
    m_search->blockSignals(false);
    m_app.modal().run(*this);
}

void ThpdaForm::reopen()
{
    Query& q = m_app.dm().ADODS_spxx;
    const QString current = q.isOpen() && !q.eof() ? q.text(QStringLiteral("商品编号")) : QString();
    try {
        q.open();
    } catch (const DbError& e) {
        m_app.messages().warning(e.engineText(), this);
        return;
    }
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
    q.clearFilter();
    const QString text = m_search->text().trimmed();
    if (!text.isEmpty()) {
        Filter f;
        f.anyContains(
            { QStringLiteral("商品编号"), QStringLiteral("商品名称"), QStringLiteral("规格型号") }, text);
        q.setFilter(f);
    }
    m_grid->applyLayout();
}

void ThpdaForm::add()
{
    m_app.spxxForm()->openForAdd();
}

void ThpdaForm::modify()
{
    const Query& q = m_app.dm().ADODS_spxx;
    if (!q.isOpen() || q.isEmpty() || q.eof())
        return;
    m_app.spxxForm()->openForModify(q);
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
        articles::remove(m_app.dm(), q.text(QStringLiteral("商品编号")));
    } catch (const DbError& e) {
        m_app.messages().error(e.engineText(), this);
    }
}

TQorinPreview* ThpdaForm::print()
{
    return TQorinPreview::open(TspxxreportForm::layout(), m_app.dm().ADODS_spxx, m_app.messages(), this);
}

void ThpdaForm::done(int result)
{
    Query& q = m_app.dm().ADODS_spxx;
    q.clearFilter();
    q.close();
    QDialog::done(result);
}
