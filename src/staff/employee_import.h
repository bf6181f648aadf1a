#pragma once
#include "employees.h"
#include "workbook.h"
#include <functional>
#include <optional>

class TvelmoraDMForm;

// Turning the data rows of an import sheet (row 1 holds the headings) into new employees.
namespace employeeimport {

// A cell longer than this refuses its row: no column of an employee holds more.
constexpr int kMaxCellLength = 1000;

// The employee a data row becomes: columns 1 to 12 as the import lays them out, the rest fixed
// ("健康", no training date, no photos); an empty birth or joining date is `today`. Nothing, with
// the reason in `refusal` (its column named), when a cell is too long or a date is no real date.
std::optional<employees::EmployeeEntry> entryFromRow(
    const QStringList& cells, const QDate& today, QString* refusal = nullptr);

struct Result {
    int imported = 0; // rows written (and kept) before a refused row or the end
    int refusedRow = 0; // the sheet's row number that was refused; 0 when none
    QString reason; // why: the engine's text, or the cell that cannot be stored
};

// Inserts the data rows in order in one transaction. A row refused (by its cells or the engine) ends the
// import: the rows before it are committed, the rows after it are not read. `progress` is told rows done of
// rows in all after each row.
Result importRows(TvelmoraDMForm& dm, const workbook::Rows& rows, const QDate& today,
    const std::function<void(int done, int total)>& progress = {});

} // namespace employeeimport
