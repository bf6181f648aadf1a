/*
 * Implements the employee editor and the photo boxes on its second tab. Opening refills the lists
 * from the database, loads either defaults or the current row into the widgets, and runs the
 * dialog; saving collects the widgets into one entry, checks it, and adds or updates the record.
 * Most fields go through the binding, while dates and photos are set and read by hand. For photos
 * the path is what gets stored, and the picture in the box is only its display. The same dialog
 * object serves each opening, so both open methods must reset whatever the previous one left.
 */
#include "TygxxsForm.h"
#include "TphotoForm.h"
#include "app/app.h"
#include "db/db_error.h"
#include "db/values.h"
#include "ui/editor_frame.h"
#include "ui/field_labels.h"
#include "ui/fields.h"
#include "ui/messages.h"
#include "ui/modal.h"
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QVBoxLayout>

PhotoBox::PhotoBox(QWidget* parent)
    : QLabel(parent)
{
    // The picture fills the fixed box in both directions, so its proportions are not kept here.
    setScaledContents(true);
    setFrameShape(QFrame::Box);
    setFixedSize(200, 240);
    setAlignment(Qt::AlignCenter);
}

// Tells whether a picture is displayed, which is not the same as a path being stored: a place
// whose file is gone has a path but no picture.
bool PhotoBox::hasPicture() const
{
    return !pixmap().isNull();
}

// Passes the screen position on, because the menu's popup expects global coordinates.
void PhotoBox::contextMenuEvent(QContextMenuEvent* e)
{
    emit menuRequested(e->globalPos());
}

void PhotoBox::mouseDoubleClickEvent(QMouseEvent*)
{
    emit doubleClicked();
}

// The explicit signal is needed for a box that already has the focus, since it gets no
// focusInEvent. When the focus does move, chosen is emitted twice, which only sets the same
// current place again.
void PhotoBox::mousePressEvent(QMouseEvent* e)
{
    setFocus(Qt::MouseFocusReason);
    emit chosen();
    QLabel::mousePressEvent(e);
}

void PhotoBox::focusInEvent(QFocusEvent* e)
{
    emit chosen();
    QLabel::focusInEvent(e);
}

void PhotoBox::setCurrent(bool current)
{
    setLineWidth(current ? 3 : 1);
}

namespace {
QString photoFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}
// Gives an empty string when the user cancels, which choosePhoto takes as nothing chosen.
QString chooseFromDialog(QWidget* parent)
{
    return QFileDialog::getOpenFileName(parent, QStringLiteral("获取照片"), photoFolder(),
        QStringLiteral("图片文件 (*.gif *.jpg *.jpeg *.bmp *.ico *.png *.emf *.wmf)"));
}
}

TygxxsForm::TygxxsForm(App& app, TphotoForm& viewer)
    : m_app(app)
    , m_viewer(viewer)
    , m_tabs(new QTabWidget(this))
    , m_number(new QLineEdit(this))
    , m_name(new QLineEdit(this))
    , m_male(new QRadioButton(QStringLiteral("男"), this))
    , m_female(new QRadioButton(QStringLiteral("女"), this))
    , m_status(new LookupCombo(this))
    , m_birth(new DateField(this))
    , m_marital(new LookupCombo(this))
    , m_join(new DateField(this))
    , m_department(new LookupCombo(this))
    , m_education(new LookupCombo(this))
    , m_speciality(new LookupCombo(this))
    , m_training(new DateField(this))
    , m_chooser(chooseFromDialog)
{
    setObjectName(QStringLiteral("TygxxsForm"));
    setWindowTitle(QStringLiteral("员工信息"));
    // An editable list lets a speciality be typed that the list does not hold.
    m_speciality->setEditable(true);
    // The marital states are fixed here, so refillLists leaves this list alone.
    m_marital->setItems({ QStringLiteral("未婚"), QStringLiteral("已婚"), QStringLiteral("离异") });

    // The object name is the column name. The template accessor field and the lookup in openForAdd
    // find these edits by it, so the names must not change on one side only.
    const auto text = [this](const char* column) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromUtf8(column));
        return e;
    };
    QLineEdit* idNumber = text("身份证号");
    QLineEdit* health = text("健康状况");
    QLineEdit* certificates = text("所持证书");
    QLineEdit* idAddress = text("身份证地址");
    QLineEdit* phone = text("联系电话");
    QLineEdit* address = text("通讯地址");
    QLineEdit* remarks = text("备注");
    m_number->setObjectName(QStringLiteral("编号"));
    m_name->setObjectName(QStringLiteral("姓名"));
    m_male->setObjectName(QStringLiteral("male"));
    m_female->setObjectName(QStringLiteral("female"));
    m_status->setObjectName(QStringLiteral("状态"));
    m_birth->setObjectName(QStringLiteral("出生日期"));
    m_marital->setObjectName(QStringLiteral("婚姻状况"));
    m_join->setObjectName(QStringLiteral("入职日期"));
    m_department->setObjectName(QStringLiteral("部门"));
    m_education->setObjectName(QStringLiteral("学历"));
    m_speciality->setObjectName(QStringLiteral("专业"));
    m_training->setObjectName(QStringLiteral("培训日期"));
    m_tabs->setObjectName(QStringLiteral("tabs"));

    auto* basic = new QWidget(m_tabs);
    auto* grid = new QGridLayout(basic);
    // Both radio buttons become children of one widget, which keeps them exclusive to each other
    // and lets the table below treat them as a single field.
    auto* sex = new QWidget(basic);
    auto* sexLay = new QHBoxLayout(sex);
    sexLay->setContentsMargins(0, 0, 0, 0);
    sexLay->addWidget(m_male);
    sexLay->addWidget(m_female);
    sexLay->addStretch();
    m_male->setParent(sex);
    m_female->setParent(sex);
    const QList<QPair<const char*, QWidget*>> rows = { { "编号：", m_number }, { "姓名：", m_name },
        { "性别：", sex }, { "状态：", m_status }, { "出生日期：", m_birth }, { "身份证号：", idNumber },
        { "婚姻状况：", m_marital }, { "健康状况：", health }, { "入职日期：", m_join },
        { "部门：", m_department }, { "学历：", m_education }, { "专业：", m_speciality },
        { "培训日期：", m_training }, { "所持证书：", certificates }, { "身份证地址：", idAddress },
        { "联系电话：", phone }, { "通讯地址：", address }, { "备注：", remarks } };
    // Two columns of fields; the long texts take the whole width below.
    int r = 0;
    // The first 14 entries go in pairs: entry 0 takes columns 0 and 1 of row 0, entry 1 takes
    // columns 2 and 3 and moves on to row 1. Entry 13 ends row 6, so the remaining four take rows
    // 7 to 10, with the field across three columns. The row advances only after an odd index, so
    // the number of paired entries must stay even.
    for (int i = 0; i < rows.size(); ++i) {
        auto* label = new QLabel(QString::fromUtf8(rows[i].first), basic);
        label->setBuddy(rows[i].second);
        rows[i].second->setParent(basic);
        if (i < 14) {
            const int col = (i % 2) * 2;
            grid->addWidget(label, r, col, Qt::AlignRight);
            grid->addWidget(rows[i].second, r, col + 1);
            if (i % 2 == 1)
                ++r;
        } else {
            grid->addWidget(label, r, 0, Qt::AlignRight);
            grid->addWidget(rows[i].second, r, 1, 1, 3);
            ++r;
        }
    }
    // Tab and Enter follow the fields in their list order, not the two columns.
    QWidget* previous = nullptr;
    for (const auto& [caption, w] : rows) {
        // The sex row is entered at the male button and left from the female one, since its
        // container is not itself a stop.
        QWidget* first = w == sex ? static_cast<QWidget*>(m_male) : w;
        if (previous)
            setTabOrder(previous, first);
        previous = w == sex ? static_cast<QWidget*>(m_female) : w;
        if (w == sex)
            setTabOrder(m_male, m_female);
    }
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    // The row after the last field takes the spare height, which keeps the fields together at the
    // top.
    grid->setRowStretch(r, 1);
    m_tabs->addTab(basic, QStringLiteral("基本信息"));

    auto* photos = new QWidget(m_tabs);
    auto* photosLay = new QVBoxLayout(photos);
    photosLay->setContentsMargins(6, 6, 6, 4);
    photosLay->setSpacing(4);
    auto* photoGrid = new QGridLayout;
    photoGrid->setContentsMargins(0, 0, 0, 0);
    photosLay->addLayout(photoGrid);
    // Places count from 0 in the code but from 1 in names and captions: place 4 is "photo5" and
    // sits in row 1, column 1 of the three-column grid. The lambdas capture the index by value, so
    // each box keeps its own place.
    for (int i = 0; i < employees::kPhotoPlaces; ++i) {
        auto* box = new PhotoBox(photos);
        box->setObjectName(QStringLiteral("photo%1").arg(i + 1));
        box->setAccessibleName(QStringLiteral("照片%1").arg(i + 1));
        box->setToolTip(QStringLiteral("右键：获取、放大或清除照片；双击：放大或获取照片"));
        photoGrid->addWidget(box, i / 3, i % 3);
        m_boxes[size_t(i)] = box;
        connect(box, &PhotoBox::doubleClicked, this, [this, i] { photoDoubleClicked(i); });
        auto* menu = new QMenu(box);
        menu->setObjectName(QStringLiteral("photoMenu"));
        menu->addAction(QStringLiteral("获取照片"), this, [this, i] { choosePhoto(i); });
        menu->addAction(QStringLiteral("放大照片"), this, [this, i] { enlargePhoto(i); });
        menu->addAction(QStringLiteral("清除照片"), this, [this, i] { clearPhoto(i); });
        connect(box, &PhotoBox::menuRequested, menu, [menu](const QPoint& at) { menu->popup(at); });
        connect(box, &PhotoBox::chosen, this, [this, i] { setCurrentPhoto(i); });
        exposeContextMenu(box, menu);
    }
    // The button row must be built after the loop, because it selects place 0 at its end and that
    // touches each box.
    photosLay->addWidget(buildPhotoButtons(photos));
    m_tabs->addTab(photos, QStringLiteral("上传图片"));

    auto* lay = new QVBoxLayout(this);
    lay->addWidget(m_tabs);
    lay->addLayout(EditorFrame::buttonRow(*this, [this] { save(); }));
    setFixedSize(700, 620);

    using E = employees::EmployeeEntry;
    using Start = FieldBinding<E>::Start;
    // Birth, entry and training dates and the photos are not bound here. The open methods fill
    // them and entry reads them, so a new field of that kind has to be added in those places too.
    m_fields.text(m_number, QStringLiteral("编号"), &E::number)
        .text(m_name, QStringLiteral("姓名"), &E::name)
        .either(m_female, QStringLiteral("女"), m_male, QStringLiteral("男"), QStringLiteral("性别"), &E::sex)
        .choice(m_status, QStringLiteral("状态"), &E::status, Start::First)
        .text(idNumber, QStringLiteral("身份证号"), &E::idNumber)
        .choice(m_marital, QStringLiteral("婚姻状况"), &E::maritalStatus, Start::First)
        .text(health, QStringLiteral("健康状况"), &E::health)
        .choice(m_department, QStringLiteral("部门"), &E::department, Start::First)
        .choice(m_education, QStringLiteral("学历"), &E::education, Start::First)
        .choice(m_speciality, QStringLiteral("专业"), &E::speciality)
        .text(certificates, QStringLiteral("所持证书"), &E::certificates)
        .text(idAddress, QStringLiteral("身份证地址"), &E::idAddress)
        .phone(phone, QStringLiteral("联系电话"), &E::phone)
        .text(address, QStringLiteral("通讯地址"), &E::address)
        .text(remarks, QStringLiteral("备注"), &E::remarks);
    installEnterMovesFocus(this);
}

// Reads the choices again from the database and lets a DbError through; both open methods catch it
// and give up before the dialog is shown.
void TygxxsForm::refillLists()
{
    TvelmoraDMForm& dm = m_app.dm();
    m_status->fill(dm, QStringLiteral("护工状态"));
    m_department->fill(dm, QStringLiteral("部门"));
    m_education->fill(dm, QStringLiteral("学历"));
    m_speciality->fill(dm, QStringLiteral("护工专业"));
}

void TygxxsForm::openForAdd()
{
    // The lists come first, so a database error ends the opening before the fields are reset.
    try {
        refillLists();
    } catch (const DbError& e) {
        m_app.messages().error(e.engineText(), this);
        return;
    }
    // Clearing must precede the defaults below, or it would wipe them.
    m_fields.clear();
    m_male->setChecked(true);
    findChild<QLineEdit*>(QStringLiteral("健康状况"))->setText(QStringLiteral("健康"));
    m_birth->setDateValue(QDate::currentDate());
    m_join->setEmpty();
    m_training->setEmpty();
    for (int i = 0; i < employees::kPhotoPlaces; ++i)
        clearPhoto(i);
    setCurrentPhoto(0);
    // A new employee has no earlier status to fall back on, so the one from the last modified
    // record is dropped.
    m_storedStatus.clear();
    m_number->setEnabled(true);
    m_tabs->setCurrentIndex(0);
    // Both entry and save read this flag, so it has to be set before the dialog runs.
    m_adding = true;
    m_number->setFocus();
    m_app.modal().run(*this);
}

void TygxxsForm::openForModify(const Query& list)
{
    if (!list.isOpen() || list.isEmpty() || list.eof())
        return;
    try {
        refillLists();
    } catch (const DbError& e) {
        m_app.messages().error(e.engineText(), this);
        return;
    }
    // The binding asks for values by the column names given in the constructor, so the list's
    // query must supply those columns.
    m_fields.fill([&list](const QString& column) { return list.field(column); });
    // Remembered separately because the status list may no longer offer this value; entry puts it
    // back when nothing is selected.
    m_storedStatus = list.text(QStringLiteral("状态"));
    // A missing or invalid date empties the field explicitly; otherwise it would go on showing the
    // date of the employee edited before.
    const auto showDate = [](DateField* f, const QVariant& v) {
        const QDate d = values::toDate(v);
        if (d.isValid())
            f->setDateValue(d);
        else
            f->setEmpty();
    };
    showDate(m_birth, list.field(QStringLiteral("出生日期")));
    showDate(m_join, list.field(QStringLiteral("入职日期")));
    showDate(m_training, list.field(QStringLiteral("培训日期")));
    // The boxes are emptied first because showPhotos skips places without a readable file, and the
    // previous employee's picture would stay there.
    for (int i = 0; i < employees::kPhotoPlaces; ++i) {
        m_boxes[size_t(i)]->clear();
        m_paths[size_t(i)] = list.text(QStringLiteral("照片%1").arg(i + 1));
    }
    showPhotos();
    // Selected only after the paths are filled, since the state of the photo buttons is worked out
    // from them.
    setCurrentPhoto(0);
    // The number cannot be edited on an existing record; openForAdd enables the field again.
    m_number->setEnabled(false);
    m_tabs->setCurrentIndex(0);
    m_adding = false;
    m_name->setFocus();
    m_app.modal().run(*this);
}

QWidget* TygxxsForm::buildPhotoButtons(QWidget* parent)
{
    // The commands of the photo menu as buttons, for the place chosen above.
    auto* row = new QWidget(parent);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    m_photoCaption = new QLabel(row);
    m_photoCaption->setObjectName(QStringLiteral("currentPhoto"));
    h->addWidget(m_photoCaption);
    // The handler looks up the current place at the moment of the click, so one button serves all
    // the photo places.
    auto button = [this, row, h](const char* name, const QString& caption, void (TygxxsForm::*run)(int)) {
        auto* b = new QPushButton(caption, row);
        b->setObjectName(QLatin1String(name));
        // Push buttons in a dialog are auto-default unless told otherwise, and Enter could then
        // trigger a photo command.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, run] { (this->*run)(m_currentPhoto); });
        h->addWidget(b);
        return b;
    };
    button("choosePhoto", QStringLiteral("获取照片"), &TygxxsForm::choosePhoto);
    m_enlargePhoto = button("enlargePhoto", QStringLiteral("放大照片"), &TygxxsForm::enlargePhoto);
    m_clearPhoto = button("clearPhoto", QStringLiteral("清除照片"), &TygxxsForm::clearPhoto);
    h->addStretch();
    // Needs the caption and both button pointers, so it has to follow their creation.
    setCurrentPhoto(0);
    return row;
}

// Moves the thick frame, the caption and the button states together. The place must be a valid
// index, 0 to 5, as it is not checked.
void TygxxsForm::setCurrentPhoto(int place)
{
    m_currentPhoto = place;
    for (int i = 0; i < employees::kPhotoPlaces; ++i)
        m_boxes[size_t(i)]->setCurrent(i == place);
    m_photoCaption->setText(QStringLiteral("照片%1：").arg(place + 1));
    updatePhotoButtons();
}

// Goes by the stored path rather than the picture, so a place whose file has vanished can still be
// cleared.
void TygxxsForm::updatePhotoButtons()
{
    const bool has = !m_paths[size_t(m_currentPhoto)].isEmpty();
    m_enlargePhoto->setEnabled(has);
    m_clearPhoto->setEnabled(has);
}

void TygxxsForm::showPhotos()
{
    // A moved or deleted file leaves its box empty; the path stays and is saved again.
    for (int i = 0; i < employees::kPhotoPlaces; ++i) {
        const QString& path = m_paths[size_t(i)];
        if (path.isEmpty() || !QFileInfo::exists(path))
            continue;
        // An unreadable file is passed over without a message, unlike in loadPhoto, so opening a
        // record is not interrupted by it.
        QImageReader reader(path);
        const QImage image = reader.read();
        if (!image.isNull())
            m_boxes[size_t(i)]->setPixmap(QPixmap::fromImage(image));
    }
}

// Decodes the file before touching the place. On success path and picture are replaced together;
// on failure both are emptied, so an earlier photo in that place is lost from the entry as well.
bool TygxxsForm::loadPhoto(int place, const QString& path)
{
    QImageReader reader(path);
    const QImage image = reader.read();
    if (image.isNull()) {
        m_boxes[size_t(place)]->clear();
        m_paths[size_t(place)].clear();
        updatePhotoButtons();
        m_app.messages().error(reader.errorString(), this);
        return false;
    }
    // Stored as an absolute path, so it does not depend on the working directory at a later start.
    m_paths[size_t(place)] = QFileInfo(path).absoluteFilePath();
    m_boxes[size_t(place)]->setPixmap(QPixmap::fromImage(image));
    updatePhotoButtons();
    return true;
}

void TygxxsForm::choosePhoto(int place)
{
    // An unset chooser counts as a cancelled dialog, because calling an empty std::function would
    // throw.
    const QString path = m_chooser ? m_chooser(this) : QString();
    if (path.isEmpty())
        return;
    loadPhoto(place, path);
}

// Reads the picture again from its file, not from the box, and returns quietly when there is no
// path or the file is missing or cannot be decoded.
void TygxxsForm::enlargePhoto(int place)
{
    const QString& path = m_paths[size_t(place)];
    if (path.isEmpty() || !QFileInfo::exists(path))
        return;
    QImageReader reader(path);
    const QImage image = reader.read();
    if (image.isNull())
        return;
    m_viewer.showPicture(image, m_app.mainWindow());
}

// Empties only the box and the path; the image file on disk is not touched. The empty path reaches
// the record at the next save.
void TygxxsForm::clearPhoto(int place)
{
    m_boxes[size_t(place)]->clear();
    m_paths[size_t(place)].clear();
    updatePhotoButtons();
}

void TygxxsForm::photoDoubleClicked(int place)
{
    if (m_paths[size_t(place)].isEmpty())
        choosePhoto(place);
    else
        enlargePhoto(place);
}

// Takes the bound fields first and then adds what the binding does not cover: the three dates and
// the photo paths.
employees::EmployeeEntry TygxxsForm::entry() const
{
    employees::EmployeeEntry e = m_fields.read();
    // An index below 0 means no status is selected. When modifying, the stored value is kept then,
    // so saving another change does not erase a status that has left the list.
    if (!m_adding && m_status->currentIndex() < 0)
        e.status = m_storedStatus;
    e.birthDate = m_birth->dateValue();
    e.joinDate = m_join->dateValue();
    e.trainingDate = m_training->dateValue();
    e.photos = m_paths;
    return e;
}

// Checks and writes inside one try block, because the check is given the database too. A refusal
// or a database error leaves the dialog open with the input intact, and only a successful write
// reaches accept.
void TygxxsForm::save()
{
    const employees::EmployeeEntry e = entry();
    try {
        const QString refusal = employees::checkEntry(m_app.dm(), e, m_adding);
        if (!refusal.isEmpty()) {
            m_app.messages().error(refusal, this);
            // The first tab must be shown before the focus is set, as a field on a hidden page
            // cannot take it. A number of only blanks, or the duplicate message, leads to the
            // number field; other refusals lead to the name. The message is compared as text, so
            // it must match the wording checkEntry returns.
            m_tabs->setCurrentIndex(0);
            (e.number.trimmed().isEmpty() || refusal == QStringLiteral("重复的员工编号！") ? m_number
                                                                                           : m_name)
                ->setFocus();
            return;
        }
        if (m_adding)
            employees::addEmployee(m_app.dm(), e);
        else
            employees::updateEmployee(m_app.dm(), e);
    } catch (const DbError& err) {
        m_app.messages().error(err.engineText(), this);
        return;
    }
    accept();
}
