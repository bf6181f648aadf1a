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

// The headings of the import sheet, by column from 1.
const QStringList kColumnNames { QStringLiteral("状态"), QStringLiteral("编号"), QStringLiteral("姓名"),
    QStringLiteral("性别"), QStringLiteral("出生日期"), QStringLiteral("联系电话"),
    QStringLiteral("身份证号"), QStringLiteral("婚姻状况"), QStringLiteral("入职日期"),
    QStringLiteral("部门"), QStringLiteral("专业"), QStringLiteral("学历") };

QString columnName(int column)
{
    return QStringLiteral("第 %1 列（%2）").arg(column).arg(kColumnNames[column - 1]);
}

// What a cell that is shown in a message reads, kept to a line.
QString shown(const QString& text)
{
    const QString t = text.trimmed();
    return t.size() > 30 ? t.left(30) + QStringLiteral("…") : t;
}

// The date of a date column: today when empty, nothing when the text is no real date.
std::optional<QDate> dateCell(const QStringList& cells, int column, const QDate& today, QString* refusal)
{
    const QString text = cell(cells, column);
    if (text.trimmed().isEmpty())
        return today;
    const QDate d = workbook::dateFromText(text);
    if (d.isValid())
        return d;
    if (refusal)
        *refusal = QStringLiteral("%1的“%2”不是有效的日期！").arg(columnName(column), shown(text));
    return std::nullopt;
}
}

std::optional<employees::EmployeeEntry> entryFromRow(
    const QStringList& cells, const QDate& today, QString* refusal)
{
    for (int column = 1; column <= int(kColumnNames.size()); ++column) {
        if (cell(cells, column).size() > kMaxCellLength) {
            if (refusal)
                *refusal = QStringLiteral("%1超过 %2 个字符！").arg(columnName(column)).arg(kMaxCellLength);
            return std::nullopt;
        }
    }
    const auto birth = dateCell(cells, 5, today, refusal);
    const auto joined = birth ? dateCell(cells, 9, today, refusal) : std::nullopt;
    if (!birth || !joined)
        return std::nullopt;
    employees::EmployeeEntry e;
    e.status = cell(cells, 1);
    e.number = cell(cells, 2);
    e.name = cell(cells, 3);
    e.sex = cell(cells, 4);
    e.birthDate = *birth;
    e.phone = cell(cells, 6);
    e.idNumber = cell(cells, 7);
    e.maritalStatus = cell(cells, 8);
    e.joinDate = *joined;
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
        const auto entry = entryFromRow(rows[i], today, &r.reason);
        if (!entry) {
            r.refusedRow = i + 1;
            break;
        }
        try {
            // A refused insert leaves nothing of itself behind; the rows before it stay.
            employees::addEmployee(dm, *entry, false);
        } catch (const DbError& e) {
            r.refusedRow = i + 1;
            r.reason = e.engineText();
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
