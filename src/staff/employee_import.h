#pragma once
#include "employees.h"
#include "workbook.h"
#include <functional>

class TvelmoraDMForm;

// Turning the data rows of an import sheet (row 1 holds the headings) into new employees.
namespace employeeimport {

// The employee a data row becomes: columns 1 to 12 as the import lays them out, the rest fixed
// ("健康", no training date, no photos); an empty birth or joining date is `today`.
employees::EmployeeEntry entryFromRow(const QStringList& cells, const QDate& today);

struct Result {
    int imported = 0; // rows written (and kept) before a refused row or the end
    int refusedRow = 0; // the sheet's row number the engine refused; 0 when none
    QString engineText; // the engine's text for the refused row
};

// Inserts the data rows in order in one transaction. A row the engine refuses ends the import:
// the rows before it are committed, the rows after it are not read. `progress` is told rows done
// of rows in all after each row.
Result importRows(TvelmoraDMForm& dm, const workbook::Rows& rows, const QDate& today,
    const std::function<void(int done, int total)>& progress = {});

} // namespace employeeimport
