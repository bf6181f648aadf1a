// The .csv reader: the text decoded and split into rows and cells.
#include "workbook.h"
#include "workbook_parts.h"
#include <QDate>
#include <QRegularExpression>
#include <QStringDecoder>

namespace workbook {

using namespace detail;

namespace {

QString unknownEncoding()
{
    return QStringLiteral("导入文件不是UTF-8、UTF-16或GB18030编码的文本，无法读取！");
}
QString holdsNul()
{
    return QStringLiteral("导入文件中含有空字符（NUL），不是有效的CSV文件！");
}

// Whether the bytes are whole GB18030 characters: one byte up to 0x7F, two bytes with a lead of
// 0x81-0xFE and a trail of 0x40-0x7E or 0x80-0xFE, or four bytes alternating 0x81-0xFE and 0x30-0x39.
bool isGb18030(QByteArrayView b)
{
    const auto at = [&](qsizetype i) { return quint8(b[i]); };
    const auto lead = [](quint8 c) { return c >= 0x81 && c <= 0xFE; };
    const auto digit = [](quint8 c) { return c >= 0x30 && c <= 0x39; };
    for (qsizetype i = 0; i < b.size();) {
        const quint8 c = at(i);
        if (c < 0x80) {
            ++i;
        } else if (!lead(c) || i + 1 >= b.size()) {
            return false;
        } else if (digit(at(i + 1))) {
            if (i + 3 >= b.size() || !lead(at(i + 2)) || !digit(at(i + 3)))
                return false;
            i += 4;
        } else {
            const quint8 t = at(i + 1);
            if (t < 0x40 || t == 0x7F || t == 0xFF)
                return false;
            i += 2;
        }
    }
    return true;
}

// The text of a .csv file: UTF-8 with or without its byte order mark, UTF-16 with one, or GB18030
// (what Chinese spreadsheets write) when the bytes are no UTF-8. Empty `error` when decoded.
QString decodeCsv(QByteArrayView data, QString* error)
{
    const auto decode = [&](QStringConverter::Encoding e, QByteArrayView bytes) {
        QStringDecoder d(e, QStringConverter::Flag::Stateless);
        const QString text = d.decode(bytes);
        if (d.hasError() || !QStringView(text).isValidUtf16())
            *error = unknownEncoding();
        return text;
    };
    QString text;
    if (data.startsWith("\xEF\xBB\xBF")) {
        text = decode(QStringConverter::Utf8, data.sliced(3));
    } else if (data.startsWith("\xFF\xFE") || data.startsWith("\xFE\xFF")) {
        const bool le = data.startsWith("\xFF\xFE");
        if (data.size() % 2 != 0)
            *error = unknownEncoding();
        else
            text = decode(le ? QStringConverter::Utf16LE : QStringConverter::Utf16BE, data.sliced(2));
    } else if (data.contains('\0')) {
        *error = holdsNul();
    } else {
        text = decode(QStringConverter::Utf8, data);
        if (!error->isEmpty() && isGb18030(data)) {
            error->clear();
            QStringDecoder gb("GB18030", QStringConverter::Flag::Stateless);
            text = gb.decode(data);
            if (!gb.isValid() || gb.hasError())
                *error = unknownEncoding();
        }
    }
    if (error->isEmpty() && text.contains(QChar(u'\0')))
        *error = holdsNul();
    if (!error->isEmpty())
        text.clear();
    return text;
}

} // namespace

Sheet readCsv(const QByteArray& raw)
{
    Sheet s;
    const QString text = decodeCsv(raw, &s.error);
    if (!s.ok())
        return s;
    // Dates typed as 2024/3/5 or 2024-3-5 read as the sheet would show them.
    static const QRegularExpression date(QStringLiteral("^(\\d{4})[-/.](\\d{1,2})[-/.](\\d{1,2})$"));
    QStringList row;
    QString cell;
    bool quoted = false, any = false;
    const auto endCell = [&] {
        const QString t = cell.trimmed();
        const auto m = date.match(t);
        if (m.hasMatch()) {
            const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
            row.append(d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : cell);
        } else {
            row.append(cell);
        }
        cell.clear();
    };
    const auto endRow = [&] {
        endCell();
        while (!row.isEmpty() && row.last().isEmpty())
            row.removeLast();
        s.rows.append(row);
        row.clear();
    };
    for (int i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        any = true;
        if (quoted) {
            if (ch == u'"') {
                if (i + 1 < text.size() && text[i + 1] == u'"') {
                    cell += u'"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                cell += ch;
            }
        } else if (ch == u'"') {
            quoted = true;
        } else if (ch == u',') {
            endCell();
        } else if (ch == u'\n' || ch == u'\r') {
            if (ch == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            endRow();
            any = false;
            if (s.rows.size() > kMaxRows) {
                s.rows.clear();
                s.error = tooManyRows();
                return s;
            }
        } else {
            cell += ch;
        }
    }
    if (any)
        endRow();
    while (!s.rows.isEmpty() && s.rows.last().isEmpty())
        s.rows.removeLast();
    return s;
}

} // namespace workbook
