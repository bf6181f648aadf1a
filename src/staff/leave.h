#pragma once
#include "db/entry_check.h"
#include "records/employee_entry.h"
#include <QDate>
#include <QString>

class TvelmoraDMForm;

// The leave register: the editor's values and their one-statement saves.
namespace leave {

struct LeaveEntry : records::EmployeeEntry {
    QDate from; // 请假日期
    QDate until; // 销假日期; invalid (stored as null) while the leave is open
    QString reason; // 请假事由
    QString note; // 说明
};

// "请选择请假员工！" (员工姓名), "请输入请假事由！" (请假事由).
QList<EntryCheck<LeaveEntry>> checks();
// The first refusal of checks(), or empty when the entry may be saved.
QString checkEntry(const LeaveEntry& e);
// Adds with the operator and today; modifying keeps 操作员 and 操作日期. Returns the record number.
int addLeave(TvelmoraDMForm& dm, const LeaveEntry& e, const QString& operatorName, const QDate& today);
void updateLeave(TvelmoraDMForm& dm, const LeaveEntry& e);
// Deletes the leave of that record number; nothing happens when it is gone already.
void deleteLeave(TvelmoraDMForm& dm, int recordNumber);

} // namespace leave
