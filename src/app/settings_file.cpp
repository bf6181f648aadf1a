/*
 * Reads and edits a text file of "[section]" headers and "key=value" lines. Readers and writer
 * share readLines() and isSection(), match section names regardless of case and skip lines without
 * a "=" or with nothing before it. Nothing is cached: each call reads the file again, and
 * writeValues() puts the whole edited text back.
 */
#include "settings_file.h"
#include <QFile>
#include <QSaveFile>
#include <QStringList>

namespace settingsfile {
namespace {

const QString kSection = QStringLiteral("velmora");
const QString kKey = QStringLiteral("Input");

// A file that cannot be opened gives no lines, which the readers treat as nothing found. Every CR
// goes, so LF and CRLF files split alike.
QStringList readLines(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(f.readAll());
    text.remove(QLatin1Char('\r'));
    return text.split(QLatin1Char('\n'));
}

// Blanks around and inside the brackets do not count: " [ layout ] " gives "layout". The name is
// set only when the result is true.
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
        // Only the first "=" splits the line, so "BackupDir = a=b" gives "a=b". The first match
        // wins.
        if (eq > 0 && line.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1).trimmed();
    }
    return {};
}

bool writeInput(const QString& path, const QString& name, QString* error)
{
    return writeValues(path, kSection, { { kKey, name } }, error);
}

QMap<QString, QString> readSection(const QString& path, const QString& section)
{
    QMap<QString, QString> out;
    QString current;
    for (const QString& line : readLines(path)) {
        QString s;
        if (isSection(line, &s)) {
            current = s;
            continue;
        }
        if (current.compare(section, Qt::CaseInsensitive) != 0)
            continue;
        const int eq = line.indexOf(QLatin1Char('='));
        // Keys are compared exactly here: "Input" and "input" become two entries, while a second
        // "Input" is ignored.
        if (eq > 0 && !out.contains(line.left(eq).trimmed()))
            out.insert(line.left(eq).trimmed(), line.mid(eq + 1).trimmed());
    }
    return out;
}

bool writeValues(
    const QString& path, const QString& section, const QMap<QString, QString>& values, QString* error)
{
    QStringList lines = readLines(path);
    // Blank lines at the end go, so that added keys follow the last entry directly.
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    // sectionEnd is the index just past the section, where new keys go. For "[velmora]",
    // "Input=a", "[layout]" it becomes 2; with no header after the section it stays at the number
    // of lines.
    int sectionAt = -1, sectionEnd = int(lines.size());
    QMap<QString, QString> missing = values;
    QString current;
    for (int i = 0; i < lines.size(); ++i) {
        QString s;
        if (isSection(lines[i], &s)) {
            if (sectionAt >= 0 && sectionEnd == lines.size())
                sectionEnd = i;
            current = s;
            if (sectionAt < 0 && s.compare(section, Qt::CaseInsensitive) == 0)
                sectionAt = i;
            continue;
        }
        const int eq = lines[i].indexOf(QLatin1Char('='));
        if (sectionAt < 0 || eq <= 0 || current.compare(section, Qt::CaseInsensitive) != 0)
            continue;
        const QString key = lines[i].left(eq).trimmed();
        // The line takes the caller's spelling of the key. Once erased from missing, the key is
        // not matched again, so a later duplicate stays as it was. The break is also needed
        // because erase() invalidates the iterator.
        for (auto it = missing.begin(); it != missing.end(); ++it) {
            if (it.key().compare(key, Qt::CaseInsensitive) == 0) {
                lines[i] = it.key() + QLatin1Char('=') + it.value();
                missing.erase(it);
                break;
            }
        }
    }
    QStringList added;
    for (auto it = missing.cbegin(); it != missing.cend(); ++it)
        added << it.key() + QLatin1Char('=') + it.value();
    if (sectionAt >= 0) {
        for (int i = 0; i < added.size(); ++i)
            lines.insert(sectionEnd + i, added[i]);
    } else if (!added.isEmpty()) {
        lines << QLatin1Char('[') + section + QLatin1Char(']') << added;
    }

    // QSaveFile writes to a temporary file and replaces the real one only in commit(), so a failed
    // write leaves the old settings whole.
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

QString layoutSection()
{
    return QStringLiteral("layout");
}

QString layoutKey(const QString& user, const QString& window, const QString& item)
{
    // A name may hold any character; escaped, it cannot end its part of the key or open a section.
    const auto escaped = [](const QString& text) {
        // The "%" is escaped too, so different names cannot give the same key: "a b" becomes
        // "a%20b", while "a%20b" becomes "a%2520b". A tab is padded to "%09".
        QString out;
        for (const QChar c : text) {
            if (QStringLiteral("%=/[];# \t").contains(c))
                out += QLatin1Char('%')
                    + QString::number(c.unicode(), 16).rightJustified(2, QLatin1Char('0')).toUpper();
            else
                out += c;
        }
        return out;
    };
    return escaped(user) + QLatin1Char('/') + escaped(window) + QLatin1Char('/') + item;
}

} // namespace settingsfile
