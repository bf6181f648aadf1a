#include "employee_import.h"
#include "db/change.h"
#include "db/data_module.h"
#include "db/db_error.h"

namespace employeeimport {

namespace {
QString cell(const QStringList& cells, int column) // column from 1
{
    return column <= cells.size() ? cells[column - 1] : QString();
}
QDate dateOr(const QString& text, const QDate& today)
{
    if (text.trimmed().isEmpty())
        return today;
    const QDate d = QDate::fromString(text.trimmed().left(10), QStringLiteral("yyyy-MM-dd"));
    return d.isValid() ? d : today;
}
}

employees::EmployeeEntry entryFromRow(const QStringList& cells, const QDate& today)
{
    employees::EmployeeEntry e;
    e.status = cell(cells, 1);
    e.number = cell(cells, 2);
    e.name = cell(cells, 3);
    e.sex = cell(cells, 4);
    e.birthDate = dateOr(cell(cells, 5), today);
    e.phone = cell(cells, 6);
    e.idNumber = cell(cells, 7);
    e.maritalStatus = cell(cells, 8);
    e.joinDate = dateOr(cell(cells, 9), today);
    e.department = cell(cells, 10);
    e.speciality = cell(cells, 11);
    e.education = cell(cells, 12);
    e.health = QStringLiteral("健康");
    return e;
}

Result importRows(TvelmoraDMForm& dm, const workbook::Rows& rows, const QDate& today,
    const std::function<void(int, int)>& progress)
{
    Result r;
    const int total = std::max(0, int(rows.size()) - 1);
    Transaction tr(dm.mainADOC);
    for (int i = 1; i < rows.size(); ++i) {
        try {
            // A refused insert leaves nothing of itself behind; the rows before it stay.
            employees::addEmployee(dm, entryFromRow(rows[i], today), false);
        } catch (const DbError& e) {
            r.refusedRow = i + 1;
            r.engineText = e.engineText();
            break;
        }
        ++r.imported;
        if (progress)
            progress(r.imported, total);
    }
    if (r.imported > 0)
        dm.mainADOC.note(Subject::Employee, QString());
    tr.commit();
    return r;
}

} // namespace employeeimport
