#pragma once
#include "ui/editor_frame.h"
#include <QDialog>

class App;
class QLabel;
class QLineEdit;
class QPushButton;
class Query;

// "数据字典": one entry of a lookup list.
class TsjzdsForm : public QDialog {
    Q_OBJECT
public:
    explicit TsjzdsForm(App& app);

    // The list by its position in the settings tree; the heading shows its name.
    void openForAdd(int listPosition);
    // The current entry of the list's query; nothing when the list is closed or empty.
    void openForModify(int listPosition, const Query& list);

    bool adding() const { return m_frame->isAdding(); }
    QLabel* heading() const { return m_heading; }
    QLineEdit* entryField() const { return m_entry; }
    QPushButton* okButton() const { return m_frame->okButton(); }

    void accept() override; // "确定"

private:
    struct Entry {
        qint64 number = 0; // 编号
        QString text; // 内容
    };
    RecordEditor<Entry>* m_frame;
    int m_list = 0;
    QLabel* m_heading;
    QLineEdit* m_entry;
};
