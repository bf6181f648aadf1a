/*
 * Connects the buttons of the consultation page to their work and creates the consultation editor.
 * createWindows has to run before a command is used, since the actions reach the editor through
 * m_zxjds when they fire. Deleting and converting start from the current row of ADODS_zxjd and
 * keep its 编号 from then on, so a later move of the list does not redirect them. A conversion hands
 * the customer editor two functions: one fills its fields, the other marks the consultation during
 * the save.
 */
#include "consult_commands.h"
#include "TzxjdreportForm.h"
#include "TzxjdsForm.h"
#include "app/app.h"
#include "app/consultation_list.h"
#include "consultations.h"
#include "customers/TkhxxsForm.h"
#include "db/db_error.h"
#include "status.h"
#include "ui/fields.h"
#include "ui/grid.h"
#include "ui/messages.h"
#include <QLineEdit>
#include <QRadioButton>
#include <QVariantMap>
#include <memory>

namespace {

bool listShowsRows(App& app)
{
    const Query& q = app.dm().ADODS_zxjd;
    return q.isOpen() && !q.eof();
}

void deleteCurrent(App& app, QWidget* page)
{
    if (!listShowsRows(app))
        return;
    // Read before the question is shown: the list may move while the dialog is open, and the
    // confirmed record is the one that must go.
    const qint64 number = app.dm().ADODS_zxjd.field(QStringLiteral("编号")).toLongLong();
    if (!app.messages().question(QStringLiteral("确定删除该咨询接待记录吗？"), {}, page))
        return;
    try {
        consultations::remove(app.dm(), number);
    } catch (const DbError& e) {
        app.messages().error(e.engineText(), page);
    }
}

// The registration's fields a consultation already answers; the rest keep the fresh form's values.
void fillFromConsultation(TkhxxsForm& f, const QVariantMap& row)
{
    const auto text = [&row](const char* column) { return row.value(QString::fromUtf8(column)).toString(); };
    // findText gives -1 for a word the list does not hold, which leaves nothing selected. 特殊要求 and
    // 病情 go in through setEditText instead, so their free text survives.
    const auto choose
        = [](QComboBox* list, const QString& value) { list->setCurrentIndex(list->findText(value)); };
    choose(f.mediaChannelList(), text("媒介渠道"));
    f.nameField()->setText(text("姓名"));
    (text("性别") == QStringLiteral("男") ? f.maleButton() : f.femaleButton())->setChecked(true);
    f.ageField()->setText(QString::number(row.value(QStringLiteral("年龄")).toInt()));
    f.phoneField()->setText(text("联系电话"));
    choose(f.selfCareList(), text("自理情况"));
    f.specialNeedsList()->setEditText(text("特殊要求"));
    f.weightField()->setText(text("体重"));
    f.illnessList()->setEditText(text("病情"));
    f.placeField()->setText(text("护理地点"));
    choose(f.wardList(), text("科室"));
    f.roomField()->setText(text("房间号"));
}

} // namespace

bool convertCurrentConsultation(App& app)
{
    ConsultationList* list = app.consultations();
    QWidget* page = list->widget();
    if (!listShowsRows(app))
        return false;
    const Query& q = app.dm().ADODS_zxjd;
    // An early answer from the row as the list loaded it; markPlaced asks the database again when
    // the customer is saved.
    if (q.text(QStringLiteral("状态")) == consultationstatus::kPlaced) {
        app.messages().error(QStringLiteral("该客户已经派工！"), page);
        return false;
    }
    // The consultation of this moment is the one marked, whatever row is current when the save runs.
    const qint64 number = q.field(QStringLiteral("编号")).toLongLong();
    QVariantMap row;
    for (const QString& column : q.fieldNames())
        row.insert(column, q.field(column));
    TkhxxsForm* editor = &app.customerEditor();
    // Once saved, the converted consultation is the current one of the list (which has reloaded
    // itself from the change), so "咨询转派工" is disabled; the watch ends when the editor closes.
    const auto saved = std::make_shared<QMetaObject::Connection>();
    // The finished handler must disconnect itself, yet its connection exists only after connect
    // returns; the shared pointers let the handler reach both connections by then.
    const auto closed = std::make_shared<QMetaObject::Connection>();
    *saved = QObject::connect(editor, &TkhxxsForm::saved, page,
        [list, number](const QString&, CustomerEditorOpener) { list->makeCurrent(number); });
    *closed = QObject::connect(editor, &QDialog::finished, page, [saved, closed] {
        QObject::disconnect(*saved);
        QObject::disconnect(*closed);
    });
    const bool opened = editor->openForAdd(
        CustomerEditorOpener::Consultation, [row](TkhxxsForm& f) { fillFromConsultation(f, row); },
        [&app, number](const QString&) { consultations::markPlaced(app.dm().mainADOC, number); });
    // An editor that did not open emits no finished, so the watch ends here; otherwise the next
    // customer saved would move the list to this consultation.
    if (!opened) {
        QObject::disconnect(*saved);
        QObject::disconnect(*closed);
    }
    return opened;
}

ConsultWindows::ConsultWindows(App& app)
    : QObject(&app)
    , m_app(app)
{
    // ConsultWindows::of finds the module by this name among the App's direct children, so create
    // has to run first.
    setObjectName(QStringLiteral("consultWindows"));
}

ConsultWindows* ConsultWindows::create(App& app)
{
    return new ConsultWindows(app);
}

QList<QWidget*> ConsultWindows::createWindows()
{
    m_zxjds = new TzxjdsForm(m_app);
    return { m_zxjds };
}

ConsultWindows& ConsultWindows::of(App& app)
{
    return *app.findChild<ConsultWindows*>(QStringLiteral("consultWindows"), Qt::FindDirectChildrenOnly);
}

void ConsultWindows::installCommands()
{
    // Capturing this reference by reference binds to the App itself, so the actions stay valid
    // after the function returns.
    App& app = m_app;
    ConsultationList* page = app.consultations();
    page->setCommandAction(QStringLiteral("addConsultation"), [this] { m_zxjds->openForAdd(); });
    page->setCommandAction(QStringLiteral("modifyConsultation"), [this] { m_zxjds->openForModify(); });
    page->setCommandAction(
        QStringLiteral("deleteConsultation"), [&app, page] { deleteCurrent(app, page->widget()); });
    page->setReport([] { return TzxjdreportForm::layout(); });
    page->setCommandAction(
        QStringLiteral("convertConsultation"), [&app] { convertCurrentConsultation(app); });
}
