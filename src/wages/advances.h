#pragma once
#include "db/entry_check.h"
#include "db/money.h"
#include "records/employee_entry.h"
#include <QDate>
#include <QString>

class TvelmoraDMForm;

// Wage advances: the editor's values and their one-statement saves.
namespace advances {

struct AdvanceEntry : records::EmployeeEntry {
    Money amount; // 预支金额; 0 is accepted
    QString note; // 说明
};

// 预支金额: 0 or more.
MoneyRange amountRange();
// "请选择员工！" (员工姓名), the amount's refusal (预支金额).
QList<EntryCheck<AdvanceEntry>> checks();
// The first refusal of checks(), or empty when the entry may be saved.
QString checkEntry(const AdvanceEntry& e);
// Adds as "新增" with the operator and today. Returns the record number. Both saves throw
// OperationRefused with checkEntry()'s refusal before anything is written.
int addAdvance(TvelmoraDMForm& dm, const AdvanceEntry& e, const QString& operatorName, const QDate& today);
// Keeps 状态, 操作员 and 操作日期.
void updateAdvance(TvelmoraDMForm& dm, const AdvanceEntry& e);
// "已结算的预支记录不允许删除！" for an advance of that status, or empty.
QString deleteRefusal(const QString& status);
// Deletes the advance of that record number unless it was settled meanwhile: returns the refusal
// (nothing written) or empty. Nothing happens when it is gone already.
QString deleteAdvance(TvelmoraDMForm& dm, int recordNumber);

} // namespace advances
