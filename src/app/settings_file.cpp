#include "settings_file.h"
#include <QFile>
#include <QSaveFile>
#include <QStringList>

namespace settingsfile {
namespace {

const QString kSection = QStringLiteral("velmora");
const QString kKey = QStringLiteral("Input");

QStringList readLines(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(f.readAll());
    text.remove(QLatin1Char('\r'));
    return text.split(QLatin1Char('\n'));
}

bool isSection(const QString& line, QString* name)
{
    const QString t = line.trimmed();
    if (!t.startsWith(QLatin1Char('[')) || !t.endsWith(QLatin1Char(']')))
        return false;
    *name = t.mid(1, t.size() - 2).trimmed();
    return true;
}

} // namespace

QString readInput(const QString& path)
{
    return readValue(path, kKey);
}

QString readValue(const QString& path, const QString& key)
{
    QString section;
    for (const QString& line : readLines(path)) {
        QString s;
        if (isSection(line, &s)) {
            section = s;
            continue;
        }
        if (section.compare(kSection, Qt::CaseInsensitive) != 0)
            continue;
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq > 0 && line.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1).trimmed();
    }
    return {};
}

bool writeInput(const QString& path, const QString& name, QString* error)
{
    QStringList lines = readLines(path);
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    const QString entry = kKey + QLatin1Char('=') + name;
    int sectionAt = -1, keyAt = -1, sectionEnd = int(lines.size());
    QString section;
    for (int i = 0; i < lines.size(); ++i) {
        QString s;
        if (isSection(lines[i], &s)) {
            if (sectionAt >= 0 && sectionEnd == lines.size())
                sectionEnd = i;
            section = s;
            if (sectionAt < 0 && s.compare(kSection, Qt::CaseInsensitive) == 0)
                sectionAt = i;
            continue;
        }
        const int eq = lines[i].indexOf(QLatin1Char('='));
        if (sectionAt >= 0 && keyAt < 0 && section.compare(kSection, Qt::CaseInsensitive) == 0 && eq > 0
            && lines[i].left(eq).trimmed().compare(kKey, Qt::CaseInsensitive) == 0)
            keyAt = i;
    }
    if (keyAt >= 0)
        lines[keyAt] = entry;
    else if (sectionAt >= 0)
        lines.insert(sectionEnd, entry);
    else
        lines << QLatin1Char('[') + kSection + QLatin1Char(']') << entry;

    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    f.write((lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
    if (!f.commit()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
}

} // namespace settingsfile
