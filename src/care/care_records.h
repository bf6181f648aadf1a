#pragma once
#include "db/entry_check.h"
#include <QDate>
#include <QString>

class Connection;

// The care notes of the customers (客户护理): recorded, changed and removed one row at a time.
// Every write notes Subject::CareRecord with the contract numbers it touched.
namespace carerecords {

struct Record {
    QString contract; // 合同号
    QDate date; // 日期
    QString customer; // 客户
    QString health; // 健康情况
    QString care; // 护理及用药情况; line breaks kept
    int number = 0; // 编号 of a note being changed (the writes take it apart)
};

// The refusal for an invalid or empty care date.
QString badDateText();
// What the editor checks before a save, in order: "请选择护理客户！" (客户), "请输入健康情况！"
// (健康情况), "请输入护理及用药情况！" (护理及用药情况), badDateText() (日期).
QList<EntryCheck<Record>> checks();

// Inserts a note with its texts trimmed; returns 编号. Throws OperationRefused (nothing written)
// when the date is not a valid date.
int add(Connection& c, const Record& r);
// Rewrites a note, which may move to another customer. Throws OperationRefused on an invalid date
// or when the note no longer exists.
void update(Connection& c, int number, const Record& r);
// Removes a note by its number; nothing happens when it no longer exists.
void remove(Connection& c, int number);

} // namespace carerecords
