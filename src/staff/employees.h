#pragma once
#include <QDate>
#include <QString>
#include <array>

class TvelmoraDMForm;

// Employee records: the values of the record editor and the import, and their one-statement saves.
namespace employees {

constexpr int kPhotoPlaces = 6;

struct EmployeeEntry {
    QString status; // 状态
    QString number; // 编号
    QString name; // 姓名
    QString sex; // 性别
    QDate birthDate; // 出生日期
    QString idNumber; // 身份证号
    QString maritalStatus; // 婚姻状况
    QString health; // 健康状况
    QDate joinDate; // 入职日期, may be empty
    QString department; // 部门
    QString education; // 学历
    QString speciality; // 专业
    QDate trainingDate; // 培训日期, may be empty
    QString certificates; // 所持证书
    QString idAddress; // 身份证地址
    QString phone; // 联系电话
    QString address; // 通讯地址
    QString remarks; // 备注
    std::array<QString, kPhotoPlaces> photos; // 照片1 … 照片6, full paths; empty for no photo
};

// The refusals of a save, in the order they are checked; empty when the entry may be saved.
// Adding also refuses a number already taken ("重复的员工编号！"), compared without regard to case.
QString checkEntry(TvelmoraDMForm& dm, const EmployeeEntry& e, bool adding);
bool numberTaken(TvelmoraDMForm& dm, const QString& number);

// Inserts a new employee (texts trimmed, empty dates as null) or updates the one with e.number.
// Throws DbError with the engine's text when the engine refuses the row.
// The import notes its rows once for all (noteChange false).
void addEmployee(TvelmoraDMForm& dm, const EmployeeEntry& e, bool noteChange = true);
void updateEmployee(TvelmoraDMForm& dm, const EmployeeEntry& e);

// Why the employee may not be deleted: a placement still running or with its wage not paid up
// ("该员工还有未结清的上工记录，不能删除！"), or a wage payment not collected
// ("该员工还有未领取的工资，不能删除！"); both wage windows list those rows only with their employee.
// Empty when the employee may be deleted.
QString checkRemove(TvelmoraDMForm& dm, const QString& number);
// Deletes the employee row; leave, rewards and penalties and advances stay. Throws OperationRefused
// with checkRemove()'s refusal (nothing deleted) and DbError.
void removeEmployee(TvelmoraDMForm& dm, const QString& number);

} // namespace employees
