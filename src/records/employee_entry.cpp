/*
 * Fills the employee parameters of a statement that the caller prepares and runs.
 */
#include "employee_entry.h"
#include "db/query.h"

namespace records {

void bindEmployee(Query& q, const EmployeeEntry& e)
{
    q.setParam(QStringLiteral("ygbh"), e.employeeNumber);
    q.setParam(QStringLiteral("ygxm"), e.employeeName.trimmed());
}

} // namespace records
