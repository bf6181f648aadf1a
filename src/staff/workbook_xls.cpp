// The .xls reader (through libfreexl).
#include "workbook.h"
#include "workbook_parts.h"
#include <QFile>
#include <algorithm>
#include <freexl.h>

namespace workbook {

using namespace detail;

// Opens the file, finds the wanted sheet by name, checks its size, then copies its cells as text
// into a RowCollector. Each early return sets s.error and leaves s.rows empty, and from a
// successful open on, each way out closes the handle.
Sheet readXls(const QString& path)
{
    Sheet s;
    const void* h = nullptr;
    const QByteArray name = QFile::encodeName(path);
    if (freexl_open(name.constData(), &h) != FREEXL_OK) {
        // A failed open may still have set the handle, so it is closed here as well.
        if (h)
            freexl_close(h);
        s.error = notWorkbook();
        return s;
    }
    unsigned int sheets = 0;
    int found = -1;
    if (freexl_get_info(h, FREEXL_BIFF_SHEET_COUNT, &sheets) == FREEXL_OK) {
        // The second bound keeps i within what the cast to unsigned short can hold.
        for (unsigned int i = 0; i < sheets && i < 65535; ++i) {
            const char* n = nullptr;
            if (freexl_get_worksheet_name(h, static_cast<unsigned short>(i), &n) == FREEXL_OK && n
                && QString::fromUtf8(n).compare(kSheetName, Qt::CaseInsensitive) == 0) {
                found = int(i);
                break;
            }
        }
    }
    if (found < 0) {
        freexl_close(h);
        s.error = noSheet();
        return s;
    }
    unsigned int rows = 0;
    unsigned short cols = 0;
    // When either call fails before rows is set, rows is still 0, so the choice of message below
    // falls to notWorkbook().
    if (freexl_select_active_worksheet(h, static_cast<unsigned short>(found)) != FREEXL_OK
        || freexl_worksheet_dimensions(h, &rows, &cols) != FREEXL_OK || rows > unsigned(kMaxRows)) {
        freexl_close(h);
        s.error = rows > unsigned(kMaxRows) ? tooManyRows() : notWorkbook();
        return s;
    }
    RowCollector c;
    // A sheet 200 columns wide is read only up to column 64; one with 5 columns is read up to 5.
    const unsigned short kept = std::min<unsigned short>(cols, kMaxKeptColumns);
    for (unsigned int r = 0; r < rows; ++r) {
        for (unsigned short col = 0; col < kept; ++col) {
            FreeXL_CellValue v;
            // A cell that can't be read is passed over and stays empty; it does not fail the
            // import.
            if (freexl_get_cell_value(h, r, col, &v) != FREEXL_OK)
                continue;
            QString t;
            switch (v.type) {
            case FREEXL_CELL_INT:
                t = QString::number(v.value.int_value);
                break;
            case FREEXL_CELL_DOUBLE:
                t = numberText(v.value.double_value);
                break;
            case FREEXL_CELL_DATETIME:
                // A date with a time of day: the date as the sheet's date text.
                t = QString::fromUtf8(v.value.text_value).left(10);
                break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_TIME:
                t = QString::fromUtf8(v.value.text_value);
                break;
            default:
                break;
            }
            // The library counts from 0 and the collector from 1. The result needs no check: rows
            // and kept already lie within the limits of put(), and an empty text is accepted
            // without being stored.
            c.put(r + 1, col + 1, t);
        }
    }
    freexl_close(h);
    s.rows = c.take();
    return s;
}

} // namespace workbook
