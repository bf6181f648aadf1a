// The .csv reader: the text decoded and split into rows and cells.
#include "workbook.h"
#include "workbook_parts.h"
#include <QDate>
#include <QRegularExpression>

namespace workbook {

using namespace detail;

Sheet readCsv(const QByteArray& raw)
{
    Sheet s;
    QByteArray data = raw;
    if (data.startsWith("\xEF\xBB\xBF"))
        data.remove(0, 3);
    const QString text = QString::fromUtf8(data);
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
                s.error = notWorkbook();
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
