// The layouts' column and table look-ups, and the run-time texts and cell formats of the reports.
#include "db/query.h"
#include "db/values.h"
#include "report_layout.h"
#include "report_measure.h"

// The first column with exactly this field name, or -1 when there is none.
int ReportLayout::columnIndex(const QString& field) const
{
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].field == field)
            return i;
    return -1;
}

int ReportTable::fieldIndex(const QString& name) const
{
    return int(fields.indexOf(name));
}

// Copies the wanted fields, or all of them when none are named, in the order of t.fields. Source
// positions are looked up once, before the rows. A field with a negative position keeps its place
// as a null value, so each row is as long as fields. A query that is not open gives no rows.
ReportTable ReportTable::fromQuery(const Query& query, const QStringList& wanted)
{
    ReportTable t;
    t.fields = wanted.isEmpty() ? query.fieldNames() : wanted;
    QVector<int> from;
    for (const auto& f : t.fields)
        from.append(query.fieldIndex(f));
    const int n = query.isOpen() ? query.recordCount() : 0;
    t.rows.reserve(n);
    for (int r = 0; r < n; ++r) {
        const Query::Row& src = query.row(r);
        QVector<QVariant> row(from.size());
        for (int c = 0; c < from.size(); ++c)
            if (from[c] >= 0 && from[c] < src.size())
                row[c] = src[from[c]];
        t.rows.append(std::move(row));
    }
    return t;
}

namespace {

// Whether the text starts with the stored form "yyyy-MM-dd HH:mm" up to `length` characters.
bool isStoredDateText(const QString& t, int length)
{
    // A 'd' stands for a digit, other characters for themselves, so length may be at most 16. For
    // length 10 a longer text needs a blank next: "2024-01-01 08:30" passes, "2024-01-01T08:30"
    // does not. Only the shape is tested, not whether the date exists.
    static const char pattern[] = "dddd-dd-dd dd:dd";
    if (t.size() < length || (t.size() > length && length == 10 && t.at(10) != QLatin1Char(' ')))
        return false;
    for (int i = 0; i < length; ++i) {
        const QChar c = t.at(i);
        if (pattern[i] == 'd' ? !c.isDigit() : c != QLatin1Char(pattern[i]))
            return false;
    }
    return true;
}

// Digits, Latin letters and the signs written inside numbers and codes, in half or full width.
bool isWordChar(QChar c)
{
    // The first range is printable ASCII without the blank, so the hyphens and colons of dates and
    // times count too.
    const char16_t u = c.unicode();
    return (u > 0x20 && u < 0x7f) || (u >= 0xff10 && u <= 0xff19) || (u >= 0xff21 && u <= 0xff3a)
        || (u >= 0xff41 && u <= 0xff5a);
}

} // namespace

namespace reportpage {

// The first matching rule decides, so a closing mark stays with the text before it even after a
// blank. In "12号楼3单元" the places after 1, 2, 号, the second number and 单 are all refused, which
// leaves only the one between 楼 and 3.
bool mayBreak(const QString& text, qsizetype at)
{
    // The Chinese units that follow a number in an address or a count.
    static const QString units = QStringLiteral("号室楼栋幢层座组弄巷户院单元床区排期");
    static const QString closing = QStringLiteral("，。、；：！？）】」』”’》〉%…,.;:!?)]}");
    static const QString opening = QStringLiteral("（【「『“‘《〈([{");
    const QChar a = text.at(at - 1);
    const QChar b = text.at(at);
    if (b == QLatin1Char(' ') || closing.contains(b) || opening.contains(a))
        return false;
    if (a == QLatin1Char(' '))
        return true;
    if (isWordChar(a) && (isWordChar(b) || units.contains(b)))
        return false;
    // "3单元", "12号楼", "5号院": the unit's second character stays with the first.
    if ((a == QChar(u'单') && b == QChar(u'元'))
        || (a == QChar(u'号') && (b == QChar(u'楼') || b == QChar(u'院'))))
        return false;
    return true;
}

} // namespace reportpage

namespace reporttext {

// With both ends empty the label is left out too, so the result is empty. Otherwise the text names
// just the ends that are given.
QString period(const QString& label, const QString& from, const QString& to)
{
    if (from.isEmpty() && to.isEmpty())
        return {};
    if (to.isEmpty())
        return label + from + QStringLiteral(" 起");
    if (from.isEmpty())
        return label + QStringLiteral("至 ") + to;
    return label + from + QStringLiteral(" 至 ") + to;
}

QString period(const QString& label, const QDate& from, const QDate& to)
{
    return period(label, values::dateText(from), values::dateText(to));
}

QString printTime(const QDateTime& now, bool withZeroSeconds)
{
    QString t = QStringLiteral("打印时间：") + now.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    // The seconds are a fixed text, not those of now: 08:30:45 prints as 08:30:00.
    if (withZeroSeconds)
        t += QStringLiteral(":00");
    return t;
}

// Null gives an empty text. A value that cannot be read in the asked format leaves the switch and
// is shown by its own toString(), so unexpected data stays visible in the report.
QString cell(const QVariant& v, ReportFormat format)
{
    if (v.isNull())
        return {};
    bool ok = false;
    switch (format) {
    case ReportFormat::Text:
        break;
    case ReportFormat::Integer: {
        const double d = v.toDouble(&ok);
        if (ok)
            return QString::number(qRound64(d));
        break;
    }
    case ReportFormat::Money: {
        const double d = v.toDouble(&ok);
        if (ok)
            return values::moneyText(d);
        break;
    }
    // Fifteen significant digits hide binary rounding: 0.30000000000000004 prints as 0.3.
    case ReportFormat::Number: {
        const double d = v.toDouble(&ok);
        if (ok)
            return QString::number(d, 'g', 15);
        break;
    }
    case ReportFormat::Date: {
        // Stored dates and date-times already begin with "yyyy-MM-dd": no parsing needed for them.
        if (const QString t = v.toString(); isStoredDateText(t, 10))
            return t.left(10);
        const QDate d = values::toDate(v);
        if (d.isValid())
            return values::dateText(d);
        break;
    }
    // Seconds after the sixteenth character are cut off, not rounded. A text with only a date is
    // too short for the quick test and goes through toDateTime().
    case ReportFormat::DateTime: {
        if (const QString text = v.toString(); isStoredDateText(text, 16))
            return text.left(16);
        const QDateTime t = values::toDateTime(v);
        if (t.isValid())
            return t.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
        break;
    }
    }
    return v.toString();
}

} // namespace reporttext
