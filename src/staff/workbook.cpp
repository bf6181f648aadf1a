// Cell texts shared by the readers (numbers, serial dates) and the choice of reader by file name.
#include "workbook.h"
#include "workbook_parts.h"
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cmath>

namespace workbook {

using namespace detail;

QString numberText(double v)
{
    if (!std::isfinite(v))
        return QString();
    if (v == std::floor(v) && std::fabs(v) < 1e15)
        return QString::number(qint64(v));
    return QString::number(v, 'g', 15);
}

QString serialDateText(double serial, bool date1904)
{
    if (!std::isfinite(serial) || serial < 0 || serial > 2958465)
        return numberText(serial);
    const QDate base = date1904 ? QDate(1904, 1, 1) : QDate(1899, 12, 30);
    return base.addDays(qint64(std::floor(serial))).toString(QStringLiteral("yyyy-MM-dd"));
}

QDate dateFromText(const QString& text)
{
    static const QRegularExpression forms[] = {
        QRegularExpression(QStringLiteral(
            "^(\\d{4})[-/.](\\d{1,2})[-/.](\\d{1,2})(?:[ T]\\d{1,2}:\\d{2}(?::\\d{2}(?:\\.\\d+)?)?)?$")),
        QRegularExpression(QStringLiteral("^(\\d{4})\\s*年\\s*(\\d{1,2})\\s*月\\s*(\\d{1,2})\\s*日$")),
        QRegularExpression(QStringLiteral("^(\\d{4})(\\d{2})(\\d{2})$")),
    };
    const QString t = text.trimmed();
    for (const QRegularExpression& form : forms) {
        const auto m = form.match(t);
        if (m.hasMatch())
            return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    }
    return {};
}

Sheet readFile(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("xls"))
        return readXls(path);
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        Sheet s;
        s.error = QStringLiteral("无法打开导入文件：") + f.errorString();
        return s;
    }
    if (f.size() > kMaxEntryBytes) {
        Sheet s;
        s.error = notWorkbook();
        return s;
    }
    const QByteArray data = f.readAll();
    if (suffix == QLatin1String("csv"))
        return readCsv(data);
    return readXlsx(data);
}

} // namespace workbook
