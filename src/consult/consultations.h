#pragma once
#include "db/filter.h"
#include "db/money.h"
#include <QDate>
#include <QString>
#include <optional>

class Connection;
class TvelmoraDMForm;

// Registering and editing consultations, the conditions of the consultation list, and the status
// change a conversion into a customer writes.
namespace consultations {

// The values of the consultation editor, as typed (texts are trimmed when stored).
struct ConsultationEntry {
    QDate consulted; // 咨询日期
    QString name;
    QString sex; // "男" or "女"
    int age = 0;
    QString phone;
    QString selfCare; // 自理情况
    QString specialNeeds; // 特殊要求
    QString weight; // 体重
    QString illness; // 病情
    QString place; // 护理地点
    QString ward; // 科室
    QString room; // 房间号
    QString contactWay; // 咨询方式
    int contacts = 1; // 次数
    QString mediaChannel; // 媒介渠道
    QDate plannedStart; // 计划用工; invalid: none (stored as null)
    QString careCategory; // 用工类别
    QString sexWanted; // 性别要求
    Money dailyFee; // 日护理费
    QString note; // 备注
};

// What the save refuses first, in the order the editor checks it.
// DailyFee: 日护理费 below 0 or beyond the largest amount.
enum class Missing { Nothing, Name, Phone, Place, CareCategory, SexWanted, DailyFee };
struct Refusal {
    Missing field = Missing::Nothing;
    QString text;
};
Refusal check(const ConsultationEntry& entry);

// Stores a new consultation in status "咨询" with the operator as its receptionist; returns its 编号.
// Throws OperationRefused (check()) before anything is written, DbError when the insert fails.
qint64 add(TvelmoraDMForm& dm, const ConsultationEntry& entry, const QString& operatorName);
// Saves the consultation's columns; its status and receptionist stay as they are.
void update(TvelmoraDMForm& dm, qint64 number, const ConsultationEntry& entry);
// Deletes the consultation, whatever its status.
void remove(TvelmoraDMForm& dm, qint64 number);

// The daily care fee of a care category; none when the category is not found.
std::optional<Money> careCategoryFee(TvelmoraDMForm& dm, const QString& category);

// Marks the consultation as converted ("上工") inside the caller's transaction (the registration of
// its customer). Throws OperationRefused when the consultation is gone or already converted.
void markPlaced(Connection& db, qint64 number);

// The conditions of the consultation page; empty choices and texts and invalid days are not set.
struct Conditions {
    QString status;
    QString careCategory;
    QString sexWanted;
    QString selfCare;
    QString customer; // part of 姓名
    QString illness; // part of 病情
    QString place; // part of 护理地点
    QDate consultedFrom, consultedTo;
    QDate plannedFrom, plannedTo;
    bool validBookingsOnly = false; // planned start today or later, still "咨询"
};
// One filter of every condition set, joined with "and"; typed texts are values, never syntax.
Filter filter(const Conditions& conditions, const QDate& today);

} // namespace consultations
