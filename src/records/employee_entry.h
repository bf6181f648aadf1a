#pragma once
#include <QString>

class Query;

// What every entry about one employee holds (a leave, a reward or penalty, a wage advance).
namespace records {

struct EmployeeEntry {
    int recordNumber = 0; // 编号 when modifying
    QString employeeNumber; // 员工编号
    QString employeeName; // 员工姓名
};

// Binds :ygbh and :ygxm (the name trimmed).
void bindEmployee(Query& q, const EmployeeEntry& e);

} // namespace records
