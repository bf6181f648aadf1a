/*
 * Turns the rows of a query into a workbook or a CSV file. A value goes through valueAt and
 * classify, which settles it as a typed Cell, and writeCsv or writeXlsx then gives that cell the
 * form its format needs, so both formats judge a value alike. The public functions narrow down in
 * steps: a grid becomes a list of columns, a dialog supplies path and format, and exportList picks
 * the writer. Both writers report failure by returning false with an optional error text, and
 * commit the file as their last step.
 */
#include "exporter.h"
#include "db/query.h"
#include "db/values.h"
#include "replacing_file.h"
#include "save_dialog.h"
#include "ui/grid.h"
#include "ui/messages.h"
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <algorithm>
#include <cerrno>
#include <xlsxwriter.h>

namespace {

// A value as it goes into the file.
struct Cell {
    // The type says which member counts: text for Text, number for Integer, Real and Money, when
    // for Date and DateTime. Empty uses none of them.
    enum Type { Empty, Text, Integer, Real, Money, Date, DateTime } type = Empty;
    QString text;
    double number = 0;
    QDateTime when;
};

// Bool counts as a whole number, so true is exported as 1 and false as 0.
bool isWholeNumber(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

// Stored dates are text "yyyy-MM-dd", date-times "yyyy-MM-dd HH:mm:ss".
Cell dateCell(const QString& s)
{
    // The patterns check only the shape; the parsing below rejects impossible days. "2024-02-30"
    // matches but is not valid, so the cell stays Empty and classify writes the text as it stands.
    static const QRegularExpression date(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    static const QRegularExpression dateTime(
        QStringLiteral("^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}(:\\d{2})?$"));
    Cell c;
    if (date.match(s).hasMatch()) {
        const QDate d = QDate::fromString(s, QStringLiteral("yyyy-MM-dd"));
        if (d.isValid()) {
            c.type = Cell::Date;
            c.when = d.startOfDay();
        }
    } else if (dateTime.match(s).hasMatch()) {
        // The seconds are optional in the pattern but not in the parse format: "2024-05-01 08:30"
        // has 16 characters and is completed to "2024-05-01 08:30:00".
        const QDateTime t = QDateTime::fromString(
            s.size() == 16 ? s + QStringLiteral(":00") : s, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (t.isValid()) {
            c.type = Cell::DateTime;
            c.when = t;
        }
    }
    // Empty means here that the text is not a date; the caller must then treat it as something
    // else, not as a blank.
    return c;
}

Cell textCell(const QVariant& v)
{
    Cell c;
    c.type = Cell::Text;
    // A double would otherwise print with as many digits as it takes; moneyText gives it the same
    // form as an amount.
    c.text = v.typeId() == QMetaType::Double ? values::moneyText(v.toDouble()) : v.toString();
    return c;
}

// Settles the type of one value by the kind of its column. A value that does not fit the kind
// falls back to text, so it still appears in the file; only nulls and byte arrays become blank.
Cell classify(const QVariant& v, ExportColumn::Kind kind)
{
    Cell c;
    if (v.isNull() || v.typeId() == QMetaType::QByteArray)
        return c;
    switch (kind) {
    case ExportColumn::Auto:
        // The stored type decides before the text is looked at: the string "007" stays text under
        // Auto, while under Number it would become 7.
        if (isWholeNumber(v)) {
            c.type = Cell::Integer;
            c.number = v.toDouble();
            return c;
        }
        if (v.typeId() == QMetaType::Double) {
            c.type = Cell::Money;
            c.number = v.toDouble();
            return c;
        }
        c = dateCell(v.toString());
        return c.type == Cell::Empty ? textCell(v) : c;
    case ExportColumn::Text:
        return textCell(v);
    case ExportColumn::Number:
    case ExportColumn::Money: {
        bool ok = false;
        c.number = v.toDouble(&ok);
        // Text such as "12.5" converts and is written as a number; "n/a" does not and is kept as
        // text.
        if (!ok)
            return textCell(v);
        c.type = kind == ExportColumn::Money ? Cell::Money : Cell::Real;
        return c;
    }
    case ExportColumn::Date:
    case ExportColumn::DateTime: {
        const QDateTime t = values::toDateTime(v);
        if (!t.isValid())
            return textCell(v);
        c.type = kind == ExportColumn::Date ? Cell::Date : Cell::DateTime;
        // A Date column drops the time of day. The start of the day is used because some time
        // zones skip midnight when the clock changes.
        c.when = kind == ExportColumn::Date ? t.date().startOfDay() : t;
        return c;
    }
    }
    return c;
}

QString heading(const ExportColumn& c)
{
    return c.heading.isEmpty() ? c.field : c.heading;
}

// Looks the fields up once, before the rows are walked. The result runs parallel to columns, so
// idx[c] belongs to columns[c].
QVector<int> fieldIndexes(const Query& q, const QVector<ExportColumn>& columns)
{
    QVector<int> idx;
    for (const auto& c : columns)
        idx.append(q.fieldIndex(c.field));
    return idx;
}

QVariant valueAt(const Query& q, int row, int field)
{
    // A negative index stands for a field the query does not have. The invalid value returned
    // becomes an Empty cell, which keeps the later columns under their headings.
    if (field < 0)
        return {};
    return q.value(row, field);
}

int rowCountOf(const Query& q)
{
    // A query that is not open counts as having no rows, so the export then holds the heading row
    // alone.
    return q.isOpen() ? q.recordCount() : 0;
}

QString cannotWrite(const QString& path, const QString& why)
{
    return QStringLiteral("无法写入文件：") + QDir::toNativeSeparators(path) + QStringLiteral("\n") + why;
}

// ---- CSV

QString csvCell(const Cell& c)
{
    // Only Text cells pass through csvText. A number such as -5 would otherwise get the apostrophe
    // meant for formulas and stop being a number.
    switch (c.type) {
    case Cell::Empty:
        return {};
    case Cell::Text:
        return exporter::csvText(c.text);
    case Cell::Integer:
        // Going through qint64 avoids the exponent form: 1234567 as a double would print as
        // 1.23457e+06.
        return QString::number(qint64(c.number));
    case Cell::Real:
        // Fifteen significant digits hide binary rounding: 0.1 + 0.2 prints as 0.3, and a whole 3
        // as 3.
        return QString::number(c.number, 'g', 15);
    case Cell::Money:
        return values::moneyText(c.number);
    case Cell::Date:
        return values::dateText(c.when.date());
    case Cell::DateTime:
        return values::dateTimeText(c.when);
    }
    return {};
}

// Collects lines in out and hands them to the file in large pieces. Once a write has failed,
// failure stays set and put writes nothing more, so every later step leads to the error branch at
// the end.
bool writeCsv(const Query& q, const QVector<ExportColumn>& columns, const QString& path, QString* error)
{
    QSaveFile file(path);
    // Unbuffered, so that a failed write (a full disk) is seen with its reason at once: the file
    // forgets the reason when it is closed and would report an unknown error on commit.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        if (error)
            *error = cannotWrite(path, file.errorString());
        return false;
    }
    // Private to its owner, whatever the umask or the file it replaces.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QString failure;
    // A write may stop short without a reason (the disk just filled up); the next one then fails
    // with it.
    auto put = [&](const QByteArray& bytes) {
        for (qsizetype done = 0; failure.isEmpty() && done < bytes.size();) {
            // Cleared so that an error number read below belongs to this write and not to an
            // earlier call.
            errno = 0;
            const qint64 n = file.write(bytes.constData() + done, bytes.size() - done);
            if (n > 0)
                done += n;
            else
                failure = file.error() != QFileDevice::NoError ? file.errorString() : qt_error_string(errno);
        }
        return failure.isEmpty();
    };
    // The byte order mark lets spreadsheet programs recognise the text as UTF-8; without it
    // Chinese text may be read in a local code page.
    QByteArray out("\xEF\xBB\xBF");
    auto endLine = [&](QStringList& cells) {
        out += cells.join(QLatin1Char(',')).toUtf8();
        out += "\r\n";
        // The same list is filled again for the next row, so it must be emptied here.
        cells.clear();
    };
    QStringList cells;
    for (const auto& c : columns)
        cells.append(exporter::csvText(heading(c)));
    endLine(cells);
    const QVector<int> idx = fieldIndexes(q, columns);
    const int n = rowCountOf(q);
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < columns.size(); ++c)
            cells.append(csvCell(classify(valueAt(q, r, idx[c]), columns[c].kind)));
        endLine(cells);
        // The file is unbuffered, so rows are gathered up to 1 MiB (1048576 bytes) before a write.
        // Memory stays near that size however long the list is.
        if (out.size() > (1 << 20)) {
            if (!put(out))
                break;
            out.clear();
        }
    }
    // Writes the remainder. After a break above, out still holds its bytes, but put returns false
    // at once and the commit is not tried.
    if (!put(out) || !file.commit()) {
        file.cancelWriting();
        if (error)
            *error = cannotWrite(path, failure.isEmpty() ? file.errorString() : failure);
        return false;
    }
    return true;
}

// ---- Workbook

// Column width in characters; Chinese characters count double.
int displayWidth(const QString& s)
{
    int w = 0;
    // "A5纸" gives 1 + 1 + 2 = 4. The test is made for each UTF-16 unit, so a character made of two
    // surrogates counts 4.
    for (QChar ch : s)
        w += ch.unicode() >= 0x2E80 ? 2 : 1;
    return w;
}

// Copies the clock reading as it stands, without a time zone; fractions of a second are dropped.
lxw_datetime lxwTime(const QDateTime& t)
{
    const QDate d = t.date();
    const QTime tm = t.time();
    return lxw_datetime { d.year(), d.month(), d.day(), tm.hour(), tm.minute(), double(tm.second()) };
}

// Builds the workbook under the temporary path of the ReplacingFile. The order at the end matters:
// workbook_close completes the file on disk, and only then may commit put it in place.
bool writeXlsx(const Query& q, const QVector<ExportColumn>& columns, const QString& path, QString* error)
{
    ReplacingFile file(path);
    if (!file.isValid()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    lxw_workbook* book = workbook_new(QFile::encodeName(file.tempPath()).constData());
    if (!book) {
        if (error)
            *error = cannotWrite(path, QString());
        return false;
    }
    lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
    // The formats and the sheet belong to the workbook and are released by workbook_close; they
    // must not be used after it.
    lxw_format* bold = workbook_add_format(book);
    format_set_bold(bold);
    lxw_format* money = workbook_add_format(book);
    format_set_num_format(money, "0.00");
    lxw_format* date = workbook_add_format(book);
    format_set_num_format(date, "yyyy-mm-dd");
    lxw_format* dateTime = workbook_add_format(book);
    format_set_num_format(dateTime, "yyyy-mm-dd hh:mm:ss");

    constexpr int MaxCellText = 32767; // the most a workbook cell holds
    lxw_error failure = LXW_NO_ERROR;
    // Keeps the first error, since later ones may only follow from it. The row loop stops as soon
    // as one is set.
    auto check = [&](lxw_error e) {
        if (e != LXW_NO_ERROR && failure == LXW_NO_ERROR)
            failure = e;
    };
    QVector<int> widths;
    for (int c = 0; c < columns.size(); ++c) {
        const QString h = heading(columns[c]);
        // The text is cut before it is handed over because the library refuses a longer string,
        // and check would turn that into a failed export.
        check(worksheet_write_string(sheet, 0, lxw_col_t(c), h.left(MaxCellText).toUtf8().constData(), bold));
        widths.append(displayWidth(h));
    }
    const QVector<int> idx = fieldIndexes(q, columns);
    const int n = rowCountOf(q);
    for (int r = 0; r < n && failure == LXW_NO_ERROR; ++r) {
        // Row 0 holds the headings, so query row 0 goes to sheet row 1.
        const lxw_row_t row = lxw_row_t(r + 1);
        for (int c = 0; c < columns.size(); ++c) {
            const Cell cell = classify(valueAt(q, r, idx[c]), columns[c].kind);
            const lxw_col_t col = lxw_col_t(c);
            // Stays 0 for an empty cell, which then has no say in the width of its column.
            int width = 0;
            switch (cell.type) {
            case Cell::Empty:
                break;
            case Cell::Text:
                check(worksheet_write_string(
                    sheet, row, col, cell.text.left(MaxCellText).toUtf8().constData(), nullptr));
                width = displayWidth(cell.text);
                break;
            case Cell::Integer:
            case Cell::Real:
                check(worksheet_write_number(sheet, row, col, cell.number, nullptr));
                width = 8;
                break;
            case Cell::Money:
                check(worksheet_write_number(sheet, row, col, cell.number, money));
                width = int(values::moneyText(cell.number).size());
                break;
            case Cell::Date:
            case Cell::DateTime:
                // The cell is written as text in the form the CSV file uses; csvCell adds no
                // quotes or apostrophe to dates.
                if (cell.when.date().year() < 1900) { // before the workbook's calendar
                    check(
                        worksheet_write_string(sheet, row, col, csvCell(cell).toUtf8().constData(), nullptr));
                } else {
                    lxw_datetime t = lxwTime(cell.when);
                    check(worksheet_write_datetime(
                        sheet, row, col, &t, cell.type == Cell::Date ? date : dateTime));
                }
                // The lengths of "yyyy-mm-dd" and "yyyy-mm-dd hh:mm:ss", the two number formats
                // set above.
                width = cell.type == Cell::Date ? 10 : 19;
                break;
            }
            widths[c] = std::max(widths[c], width);
        }
    }
    // Widths are kept between 6 and 60 characters, plus 2 for air: a heading "ID" over short
    // values gives 6 + 2 = 8, a note of 200 characters 60 + 2 = 62.
    for (int c = 0; c < columns.size(); ++c)
        worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), std::clamp(widths[c], 6, 60) + 2, nullptr);
    worksheet_freeze_panes(sheet, 1, 0);

    // Cleared so that a reason found after closing does not come from some earlier call. Closing
    // is done even after a failed cell, because it also frees the workbook.
    errno = 0;
    const lxw_error closed = workbook_close(book); // writes the file and frees the workbook
    // The writer's own texts say only which step failed; the system's says why (a full disk).
    const int why = errno;
    // An error from a cell came first and is kept; the result of closing counts only when the
    // cells went well.
    if (failure == LXW_NO_ERROR)
        failure = closed;
    if (failure != LXW_NO_ERROR) {
        QString reason = QString::fromUtf8(lxw_strerror(failure));
        if (why != 0)
            reason = qt_error_string(why) + QStringLiteral("\n") + reason;
        if (error)
            *error = cannotWrite(path, reason);
        return false;
    }
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace

namespace exporter {

Format formatFor(const QString& path)
{
    // Only the part after the last dot counts, in any case: "list.2024.CSV" is a text file, and a
    // name without a suffix gives a workbook.
    return QFileInfo(path).suffix().compare(QStringLiteral("csv"), Qt::CaseInsensitive) == 0 ? Format::Csv
                                                                                             : Format::Xlsx;
}

// The outer quotes are added last, so they are not doubled with the inner ones. =SUM(A1,B1)
// becomes "'=SUM(A1,B1)" and 5" pipe becomes "5"" pipe".
QString csvText(const QString& text)
{
    static const QString formulaStart = QStringLiteral("=+-@\t\r");
    QString t = text;
    bool quote = false;
    // Only the first character matters: a=b is left as it is.
    if (!t.isEmpty() && formulaStart.contains(t.front())) {
        t.prepend(QLatin1Char('\''));
        quote = true;
    }
    if (t.contains(QLatin1Char('"'))) {
        t.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        quote = true;
    }
    if (t.contains(QLatin1Char(',')) || t.contains(QLatin1Char('\n')) || t.contains(QLatin1Char('\r')))
        quote = true;
    return quote ? QLatin1Char('"') + t + QLatin1Char('"') : t;
}

bool exportList(const Query& query, const QVector<ExportColumn>& columns, const QString& path, QString* error)
{
    return exportList(query, columns, path, formatFor(path), error);
}

bool exportList(const Query& query, const QVector<ExportColumn>& columns, const QString& path, Format format,
    QString* error)
{
    return format == Format::Csv ? writeCsv(query, columns, path, error)
                                 : writeXlsx(query, columns, path, error);
}

QString exportListAs(const Query& query, const QVector<ExportColumn>& columns, Messages& messages,
    QWidget* parent, const QString& suggestedName)
{
    // The order of this list is tied to the test of type below, where index 1 means CSV. Change
    // both together.
    const QVector<savedialog::FileType> types { { QStringLiteral("Excel 工作簿"), QStringLiteral("xlsx") },
        { QStringLiteral("CSV 文件"), QStringLiteral("csv") } };
    int type = 0;
    const QString path = savedialog::askSavePath(parent, QStringLiteral("导出"), suggestedName, types, &type);
    if (path.isEmpty())
        return {};
    const Format format = type == 1 ? Format::Csv : Format::Xlsx;
    QString error;
    // The format is passed on explicitly, so the type chosen in the dialog decides and not the
    // suffix of the name.
    if (!exportList(query, columns, path, format, &error)) {
        messages.error(error, parent);
        return {};
    }
    return path;
}

QVector<ExportColumn> columnsOf(const DataGrid& grid)
{
    QVector<ExportColumn> out;
    const Query* q = grid.query();
    if (!q)
        return out;
    for (const QString& field : grid.visibleFields()) {
        // The index of the field in the query also serves as the model's column number. An empty
        // title is replaced by the field name when the heading is written.
        ExportColumn c { field, grid.model()->headerData(q->fieldIndex(field), Qt::Horizontal).toString() };
        // A field without an entry in the grid's layout keeps Auto; with several entries the last
        // one decides.
        for (const GridColumn& g : grid.columns())
            if (g.field == field)
                c.kind = g.format == GridColumn::Money ? ExportColumn::Money
                    : g.format == GridColumn::Text     ? ExportColumn::Text
                                                       : ExportColumn::Auto;
        out.append(c);
    }
    return out;
}

QString exportGridAs(const DataGrid& grid, Messages& messages, QWidget* parent, const QString& suggestedName)
{
    // The query is dereferenced below, so a grid without one ends here, before any dialog is
    // shown.
    if (!grid.query())
        return {};
    return exportListAs(
        *grid.query(), columnsOf(grid), messages, parent ? parent : grid.window(), suggestedName);
}

} // namespace exporter
