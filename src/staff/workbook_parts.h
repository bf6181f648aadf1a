// What the workbook readers share: their messages, limits and the row collector.
#pragma once
#include "workbook.h"
#include <QMap>

namespace workbook::detail {

inline const QString kSheetName = QStringLiteral("sheet1");

inline QString noSheet()
{
    return QStringLiteral("导入文件中没有名为“sheet1”的工作表！");
}
inline QString notWorkbook()
{
    return QStringLiteral("导入文件不是有效的Excel文件，或文件已损坏！");
}

inline QString tooManyRows()
{
    return QStringLiteral("导入文件超过 %1 行，超出了可导入的行数！").arg(kMaxRows);
}

// Keeps the columns a reader needs small: cells beyond this are not kept.
constexpr int kMaxKeptColumns = 64;
// Files and archive entries larger than this are not read (a small archive may claim gigabytes).
constexpr qint64 kMaxEntryBytes = 256 * 1024 * 1024;

// Rows collected by (row, column) from 1, made dense at the end.
class RowCollector {
public:
    bool put(qint64 row, qint64 col, const QString& text)
    {
        if (row < 1 || row > kMaxRows || col < 1 || col > 16384)
            return false;
        if (text.isEmpty())
            return true;
        QStringList& r = m_rows[int(row)];
        while (r.size() < col)
            r.append(QString());
        r[int(col - 1)] = text;
        return true;
    }
    Rows take() const
    {
        Rows out;
        if (m_rows.isEmpty())
            return out;
        out.resize(m_rows.lastKey());
        for (auto it = m_rows.cbegin(); it != m_rows.cend(); ++it)
            out[it.key() - 1] = it.value();
        return out;
    }

private:
    QMap<int, QStringList> m_rows;
};

} // namespace workbook::detail
