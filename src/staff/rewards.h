#pragma once
#include "db/entry_check.h"
#include "db/money.h"
#include "records/employee_entry.h"
#include <QDate>
#include <QString>

class TvelmoraDMForm;

// Rewards and penalties: the editor's values and their one-statement saves.
namespace rewards {

inline const QString kNew = QStringLiteral("新增");
inline const QString kSettled = QStringLiteral("已结算");

struct RewardEntry : records::EmployeeEntry {
    QDate date; // 日期
    QString type; // 奖惩类型
    QString reason; // 奖惩原因
    Money amount; // 金额; a penalty is negative
    QString note; // 说明
    QString contractNumber; // 合同号: the desk customer's, empty from the list window
};

// 金额: a reward positive, a penalty negative, within the largest amount either way.
MoneyRange amountRange();
// "请选择奖惩员工！" (员工姓名), "请选择奖惩类型！" (奖惩类型), "请输入奖惩原因！" (奖惩原因), the
// amount's refusal (金额).
QList<EntryCheck<RewardEntry>> checks();
// The first refusal of checks(), or empty when the entry may be saved.
QString checkEntry(const RewardEntry& e);
// Adds as "新增" with the operator and today. Returns the record number. Both saves throw
// OperationRefused with checkEntry()'s refusal before anything is written.
int addReward(TvelmoraDMForm& dm, const RewardEntry& e, const QString& operatorName, const QDate& today);
// Keeps 状态, 操作员, 操作日期 and 合同号.
void updateReward(TvelmoraDMForm& dm, const RewardEntry& e);
// Deletes the entry of that record number; nothing happens when it is gone already.
void deleteReward(TvelmoraDMForm& dm, int recordNumber);

} // namespace rewards
