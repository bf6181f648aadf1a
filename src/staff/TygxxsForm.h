#pragma once
#include "employees.h"
#include "ui/field_binding.h"
#include <QDialog>
#include <QLabel>
#include <array>
#include <functional>

class App;
class DateField;
class LookupCombo;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class Query;
class TphotoForm;

// A photo place of the editor: the picture stretched to the box, a menu on the right button. A
// click or the focus makes it the place the buttons under the photos work on (drawn thicker).
class PhotoBox : public QLabel {
    Q_OBJECT
public:
    explicit PhotoBox(QWidget* parent = nullptr);
    bool hasPicture() const;
    void setCurrent(bool current);

signals:
    void menuRequested(const QPoint& globalPos);
    void doubleClicked();
    void chosen();

protected:
    void contextMenuEvent(QContextMenuEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
};

// "员工信息": adds and modifies an employee record with its six photo places.
class TygxxsForm : public QDialog {
    Q_OBJECT
public:
    TygxxsForm(App& app, TphotoForm& viewer);

    void openForAdd();
    // The current row of `list`; nothing happens when it is closed or empty.
    void openForModify(const Query& list);
    bool isAdding() const { return m_adding; }
    void save(); // "确定"

    // Photo places 0 to 5.
    void choosePhoto(int place); // "获取照片"
    void enlargePhoto(int place); // "放大照片"
    void clearPhoto(int place); // "清除照片"
    void photoDoubleClicked(int place);
    // Puts the file's picture into the place; a file that cannot be read leaves the place empty and
    // shows the loader's message. Returns whether a picture was loaded.
    bool loadPhoto(int place, const QString& path);
    QString photoPath(int place) const { return m_paths[size_t(place)]; }
    PhotoBox* photoBox(int place) const { return m_boxes[size_t(place)]; }
    // The place "获取照片", "放大照片" and "清除照片" under the photos work on.
    int currentPhoto() const { return m_currentPhoto; }
    void setCurrentPhoto(int place);
    // The file dialog of "获取照片" (replaced by tests).
    void setPhotoChooser(std::function<QString(QWidget*)> chooser) { m_chooser = std::move(chooser); }

    QLineEdit* numberField() const { return m_number; }
    QLineEdit* nameField() const { return m_name; }
    QRadioButton* maleButton() const { return m_male; }
    QRadioButton* femaleButton() const { return m_female; }
    LookupCombo* statusList() const { return m_status; }
    DateField* birthField() const { return m_birth; }
    DateField* joinField() const { return m_join; }
    DateField* trainingField() const { return m_training; }
    QTabWidget* tabs() const { return m_tabs; }
    // Any field by object name (the column it edits, e.g. "身份证号").
    template <class W> W* field(const QString& column) const { return findChild<W*>(column); }

private:
    void refillLists();
    void showPhotos();
    QWidget* buildPhotoButtons(QWidget* parent);
    void updatePhotoButtons();
    employees::EmployeeEntry entry() const;

    App& m_app;
    TphotoForm& m_viewer;
    bool m_adding = false;
    QString m_storedStatus; // kept when the stored status is no longer in the list
    QTabWidget* m_tabs;
    QLineEdit* m_number;
    QLineEdit* m_name;
    QRadioButton* m_male;
    QRadioButton* m_female;
    LookupCombo* m_status;
    DateField* m_birth;
    LookupCombo* m_marital;
    DateField* m_join;
    LookupCombo* m_department;
    LookupCombo* m_education;
    LookupCombo* m_speciality;
    DateField* m_training;
    std::array<PhotoBox*, employees::kPhotoPlaces> m_boxes {};
    std::array<QString, employees::kPhotoPlaces> m_paths;
    int m_currentPhoto = 0;
    QLabel* m_photoCaption = nullptr;
    QPushButton* m_enlargePhoto = nullptr;
    QPushButton* m_clearPhoto = nullptr;
    FieldBinding<employees::EmployeeEntry> m_fields;
    std::function<QString(QWidget*)> m_chooser;
};
