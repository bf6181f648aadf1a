// The .xlsx reader: the archive, shared strings, date styles and the sheet part.
#include "workbook.h"
#include "workbook_parts.h"
#include <QHash>
#include <QXmlStreamReader>
#include <algorithm>
#include <zip.h>

namespace workbook {

using namespace detail;

namespace {

// Read-only access to a zip archive held in memory. The object owns the zip handle and can't be
// copied, since two copies would both discard it. Call read() only when isOpen() is true.
class Archive {
public:
    explicit Archive(const QByteArray& data)
        : m_data(data)
    {
        zip_error_t err;
        zip_error_init(&err);
        // The 0 tells libzip not to free the buffer: the bytes belong to m_data, which has to live
        // as long as the handle.
        zip_source_t* src
            = zip_source_buffer_create(m_data.constData(), zip_uint64_t(m_data.size()), 0, &err);
        if (src) {
            // A successful open takes over the source; after a failed one it is still ours and has
            // to be freed.
            m_zip = zip_open_from_source(src, ZIP_RDONLY, &err);
            if (!m_zip)
                zip_source_free(src);
        }
        zip_error_fini(&err);
    }
    ~Archive()
    {
        if (m_zip)
            zip_discard(m_zip);
    }
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;
    bool isOpen() const { return m_zip != nullptr; }

    // The entry's bytes; false when absent or unreadable.
    bool read(const QString& name, QByteArray* out) const
    {
        const QByteArray n = name.toUtf8();
        zip_stat_t st;
        zip_stat_init(&st);
        // The size the archive states is checked before the buffer is resized to it, so an entry
        // claiming more than the limit costs no memory.
        if (zip_stat(m_zip, n.constData(), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)
            || st.size > zip_uint64_t(kMaxEntryBytes))
            return false;
        zip_file_t* f = zip_fopen(m_zip, n.constData(), 0);
        if (!f)
            return false;
        out->resize(qsizetype(st.size));
        zip_int64_t got = 0;
        // zip_fread may return fewer bytes than asked for, so reading goes on until the stated
        // size is reached, or stops at an error or early end.
        while (zip_uint64_t(got) < st.size) {
            const zip_int64_t r = zip_fread(f, out->data() + got, st.size - zip_uint64_t(got));
            if (r <= 0)
                break;
            got += r;
        }
        zip_fclose(f);
        // An entry that ends early counts as unreadable, though out then already has the full
        // size.
        return zip_uint64_t(got) == st.size;
    }

private:
    QByteArray m_data;
    zip_t* m_zip = nullptr;
};

// A missing attribute gives an empty string, which toInt() in the callers turns into 0.
QString attr(const QXmlStreamReader& x, const char* name)
{
    return x.attributes().value(QLatin1String(name)).toString();
}

// Text of the <t> elements inside the current element (a shared string or an inline string),
// phonetic runs left out.
QString runText(QXmlStreamReader& x)
{
    QString text;
    // The reader stands on the start tag of the enclosing element, which counts as the first open
    // level; the loop ends once its end tag has been read. For
    // <si><r><t>AB</t></r><r><t>C</t></r></si> the result is "ABC".
    int depth = 1;
    bool phonetic = false;
    while (depth > 0 && !x.atEnd()) {
        const auto tok = x.readNext();
        if (tok == QXmlStreamReader::StartElement) {
            ++depth;
            if (x.name() == QLatin1String("rPh"))
                phonetic = true;
            else if (x.name() == QLatin1String("t") && !phonetic) {
                // readElementText() also consumes the end tag, so the level counted for this
                // element is taken back here. Without that the loop would run on past the
                // enclosing element.
                text += x.readElementText();
                --depth;
            }
        } else if (tok == QXmlStreamReader::EndElement) {
            --depth;
            if (x.name() == QLatin1String("rPh"))
                phonetic = false;
        }
    }
    return text;
}

// Appends one text per <si>, an empty one included, because cells refer to a string by its
// position in this list. False when the XML is malformed.
bool readSharedStrings(const QByteArray& xml, QStringList* out)
{
    QXmlStreamReader x(xml);
    while (!x.atEnd()) {
        if (x.readNext() == QXmlStreamReader::StartElement && x.name() == QLatin1String("si"))
            out->append(runText(x));
    }
    return !x.hasError();
}

bool isDateFormatCode(const QString& code)
{
    // Strip quoted texts, escaped characters and [colour]/[locale] parts before looking for y, m, d.
    QString c;
    bool quoted = false;
    int bracket = 0;
    for (int i = 0; i < code.size(); ++i) {
        const QChar ch = code[i];
        if (ch == u'"') {
            quoted = !quoted;
            continue;
        }
        if (quoted)
            continue;
        if (ch == u'\\') {
            // The character after a backslash is literal text, so it is skipped along with it.
            ++i;
            continue;
        }
        if (ch == u'[') {
            ++bracket;
            continue;
        }
        if (ch == u']') {
            // Held at 0 so that a stray "]" can't make the count negative, which would drop the
            // rest of the code.
            bracket = std::max(0, bracket - 1);
            continue;
        }
        if (bracket == 0)
            c += ch.toLower();
    }
    // A y or d settles it. An m alone is ambiguous, month or minute, and counts as a month only
    // when neither h nor s was kept: "yyyy-mm" gives true, "mm:ss" gives false, and "[Red]0.00" is
    // reduced to "0.00" and gives false.
    return c.contains(u'y') || c.contains(u'd')
        || (c.contains(u'm') && !c.contains(u'h') && !c.contains(u's'));
}

// The cell styles (by index of cellXfs) that show a date.
bool readDateStyles(const QByteArray& xml, QVector<bool>* dateStyles)
{
    QXmlStreamReader x(xml);
    QHash<int, bool> customDate;
    // <xf> also occurs outside cellXfs, in cellStyleXfs. Counting those would shift the indexes
    // that the cells' s attribute refers to.
    bool inXfs = false;
    while (!x.atEnd()) {
        const auto tok = x.readNext();
        if (tok == QXmlStreamReader::StartElement) {
            if (x.name() == QLatin1String("numFmt"))
                customDate.insert(attr(x, "numFmtId").toInt(), isDateFormatCode(attr(x, "formatCode")));
            else if (x.name() == QLatin1String("cellXfs"))
                inXfs = true;
            else if (inXfs && x.name() == QLatin1String("xf")) {
                const int id = attr(x, "numFmtId").toInt();
                const bool builtinDate
                    = (id >= 14 && id <= 17) || id == 22 || (id >= 27 && id <= 36) || (id >= 50 && id <= 58);
                // A format code declared in the file overrides the built-in ranges for its id.
                // Undeclared, id 14 gives true and id 2 gives false. One entry is added per <xf>,
                // date or not, to keep the positions right.
                dateStyles->append(customDate.contains(id) ? customDate.value(id) : builtinDate);
                // Bounds the list; the caller reports a file with more styles as not a valid
                // workbook.
                if (dateStyles->size() > 65536)
                    return false;
            }
        } else if (tok == QXmlStreamReader::EndElement && x.name() == QLatin1String("cellXfs")) {
            inXfs = false;
        }
    }
    return !x.hasError();
}

// "C12" → row 12, column 3.
bool parseRef(const QString& ref, qint64* row, qint64* col)
{
    // Both are worked out in locals, so the caller's row and col change only when the whole
    // reference is good.
    qint64 c = 0, r = 0;
    int i = 0;
    for (; i < ref.size() && ref[i].isLetter(); ++i) {
        // Base 26 with A as 1: "AB" gives 1 * 26 + 2 = 28.
        c = c * 26 + (ref[i].toUpper().unicode() - 'A' + 1);
        // Tested after each letter, so a long run of letters can't overflow c. The limit is the
        // one RowCollector::put() has.
        if (c > 16384)
            return false;
    }
    // Letters and digits are both required: "12" and "C" are refused.
    if (i == 0 || i == ref.size())
        return false;
    for (; i < ref.size(); ++i) {
        if (!ref[i].isDigit())
            return false;
        // A row past the last one a worksheet has stays just past it: the caller says so.
        r = std::min<qint64>(r * 10 + ref[i].digitValue(), kMaxRows + 1);
    }
    *row = r;
    *col = c;
    return true;
}

// The target of the workbook's sheet named "sheet1" within the archive; empty when there is none.
QString sheetTarget(const Archive& zip, bool* date1904, QString* error)
{
    QByteArray wb, rels;
    if (!zip.read(QStringLiteral("xl/workbook.xml"), &wb)) {
        *error = notWorkbook();
        return {};
    }
    QString rid;
    QXmlStreamReader x(wb);
    while (!x.atEnd()) {
        if (x.readNext() != QXmlStreamReader::StartElement)
            continue;
        // Without this element, date1904 keeps the value the caller gave it.
        if (x.name() == QLatin1String("workbookPr"))
            *date1904
                = attr(x, "date1904") == QLatin1String("1") || attr(x, "date1904") == QLatin1String("true");
        else if (x.name() == QLatin1String("sheet") && rid.isEmpty()
            && attr(x, "name").compare(kSheetName, Qt::CaseInsensitive) == 0) {
            // The relationship id normally carries a namespace prefix, as in r:id, so it is
            // matched by local name; sheetId is a different name and doesn't match. The
            // rid.isEmpty() test above lets the first matching sheet win.
            for (const auto& a : x.attributes())
                if (a.name() == QLatin1String("id"))
                    rid = a.value().toString();
        }
    }
    // Looked at before rid, so that a damaged workbook part is reported as damaged and not as
    // lacking the sheet.
    if (x.hasError()) {
        *error = notWorkbook();
        return {};
    }
    if (rid.isEmpty()) {
        *error = noSheet();
        return {};
    }
    if (!zip.read(QStringLiteral("xl/_rels/workbook.xml.rels"), &rels)) {
        *error = notWorkbook();
        return {};
    }
    // The sheet's id leads to its part through the relationships, so the part may have any file
    // name.
    QXmlStreamReader r(rels);
    while (!r.atEnd()) {
        if (r.readNext() == QXmlStreamReader::StartElement && r.name() == QLatin1String("Relationship")
            && attr(r, "Id") == rid) {
            QString target = attr(r, "Target");
            // A target with a leading slash counts from the archive's root, others from xl/:
            // "/xl/worksheets/a.xml" and "worksheets/a.xml" both become "xl/worksheets/a.xml".
            if (target.startsWith(u'/'))
                return target.mid(1);
            return QStringLiteral("xl/") + target;
        }
    }
    *error = notWorkbook();
    return {};
}

} // namespace

// Reads the parts in the order they are needed: the workbook for the sheet's target and date
// system, then the shared strings and the date styles, and last the sheet, whose cells refer to
// all of these. On an error s.rows stays empty, even when some rows were already collected.
Sheet readXlsx(const QByteArray& data)
{
    Sheet s;
    Archive zip(data);
    if (!zip.isOpen()) {
        s.error = notWorkbook();
        return s;
    }
    bool date1904 = false;
    const QString target = sheetTarget(zip, &date1904, &s.error);
    if (target.isEmpty())
        return s;
    QStringList shared;
    QByteArray part;
    // A strings part that can't be read is no error here, as a workbook may have none; shared then
    // stays empty and any cell referring to it fails below. One that is read but malformed ends
    // the import.
    if (zip.read(QStringLiteral("xl/sharedStrings.xml"), &part) && !readSharedStrings(part, &shared)) {
        s.error = notWorkbook();
        return s;
    }
    QVector<bool> dateStyles;
    // Without a styles part no number is taken for a date.
    if (zip.read(QStringLiteral("xl/styles.xml"), &part) && !readDateStyles(part, &dateStyles)) {
        s.error = notWorkbook();
        return s;
    }
    if (!zip.read(target, &part)) {
        s.error = notWorkbook();
        return s;
    }
    RowCollector c;
    QXmlStreamReader x(part);
    // The place of rows and cells that don't state their own. A row without r after row 5 is row
    // 6, and a cell without r after "C5" is column 4.
    qint64 rowNumber = 0, nextCol = 1;
    while (!x.atEnd()) {
        if (x.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (x.name() == QLatin1String("row")) {
            const QString r = attr(x, "r");
            rowNumber = r.isEmpty() ? rowNumber + 1 : r.toLongLong();
            nextCol = 1;
            // An r that isn't a number converts to 0 and so ends up here too, as an invalid file.
            if (rowNumber < 1 || rowNumber > kMaxRows) {
                s.error = rowNumber < 1 ? notWorkbook() : tooManyRows();
                return s;
            }
            continue;
        }
        if (x.name() != QLatin1String("c"))
            continue;
        qint64 row = rowNumber, col = nextCol;
        const QString ref = attr(x, "r");
        // A cell's own reference sets its row as well as its column, overriding that of the
        // enclosing row.
        if (!ref.isEmpty() && !parseRef(ref, &row, &col)) {
            s.error = notWorkbook();
            return s;
        }
        // parseRef() holds larger rows at kMaxRows + 1, so they arrive here and get the message
        // about too many rows.
        if (row > kMaxRows) {
            s.error = tooManyRows();
            return s;
        }
        // Set before cells are skipped below, so that an empty or dropped cell still takes up its
        // column.
        nextCol = col + 1;
        const QString type = attr(x, "t");
        const int style = attr(x, "s").toInt();
        QString value;
        bool haveValue = false;
        if (type == QLatin1String("inlineStr")) {
            value = runText(x);
            haveValue = true;
        } else {
            // Reads up to the cell's end tag. readElementText() consumes the end tag of <v>, so
            // only other children, such as a formula, change the depth.
            int depth = 1;
            while (depth > 0 && !x.atEnd()) {
                const auto tok = x.readNext();
                if (tok == QXmlStreamReader::StartElement) {
                    if (x.name() == QLatin1String("v")) {
                        value = x.readElementText();
                        haveValue = true;
                    } else {
                        ++depth;
                    }
                } else if (tok == QXmlStreamReader::EndElement) {
                    --depth;
                }
            }
        }
        // Tested only now because the cell's content has to be consumed in any case.
        if (!haveValue || col > kMaxKeptColumns)
            continue;
        QString text;
        if (type == QLatin1String("s")) {
            bool ok = false;
            const int i = value.toInt(&ok);
            // The index comes from the file, so it is checked before the list is accessed.
            if (!ok || i < 0 || i >= shared.size()) {
                s.error = notWorkbook();
                return s;
            }
            text = shared[i];
        } else if (type == QLatin1String("str") || type == QLatin1String("inlineStr")
            || type == QLatin1String("e")) {
            text = value;
        } else if (type == QLatin1String("b")) {
            text = value == QLatin1String("1") ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
        } else if (type == QLatin1String("d")) {
            // Keeps the date of an ISO text: "2024-03-05T00:00:00" becomes "2024-03-05".
            text = value.left(10);
        } else {
            // What is left is taken as a number. A value that doesn't convert is kept as it
            // stands, and a style outside the list is treated as no date.
            bool ok = false;
            const double v = value.toDouble(&ok);
            if (!ok)
                text = value;
            else if (style >= 0 && style < dateStyles.size() && dateStyles[style])
                text = serialDateText(v, date1904);
            else
                text = numberText(v);
        }
        // Row and column are already within their upper limits, so what fails here is a row below
        // 1: a reference such as "A0", or a cell without one before the first row.
        if (!c.put(row, col, text)) {
            s.error = notWorkbook();
            return s;
        }
    }
    // Malformed XML also ends the loop, so a cut-off sheet is refused here instead of being
    // imported in part.
    if (x.hasError()) {
        s.error = notWorkbook();
        return s;
    }
    s.rows = c.take();
    return s;
}

} // namespace workbook
