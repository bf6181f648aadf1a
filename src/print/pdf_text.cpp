// Correcting the text maps of a written PDF to the characters drawn, glyph by glyph.
#include "pdf_text.h"
#include <QFile>
#include <QFont>
#include <QHash>
#include <QMap>
#include <QRawFont>
#include <QRegularExpression>
#include <QSaveFile>
#include <algorithm>

namespace pdftext {

namespace {

// Code points whose glyphs the CJK fonts share with an ideograph of the same look: radicals,
// strokes and compatibility ideographs. When a glyph stands for one of them and for an ideograph,
// the ideograph is what texts mean.
bool isLookAlike(char16_t c)
{
    // For example, the radical U+2F08 looks like the ideograph U+4EBA, and a font may draw both
    // with one glyph.
    return (c >= 0x2E80 && c <= 0x2FDF) || (c >= 0x31C0 && c <= 0x31EF) || (c >= 0xF900 && c <= 0xFAFF);
}

// The PostScript name of a font (record 6 of its name table): the PDF writer names its fonts by it.
QString postscriptName(const QRawFont& font)
{
    // The table starts with three 16-bit numbers (format, record count, start of the strings),
    // followed by records of 12 bytes. u16 reads big-endian and gives -1 beyond the end, so for a
    // missing table the count is -1 and the loop does not run.
    const QByteArray t = font.fontTable("name");
    auto u16
        = [&t](qsizetype at) { return at + 2 <= t.size() ? (uchar(t[at]) << 8) | uchar(t[at + 1]) : -1; };
    const int count = u16(2);
    const int strings = u16(4);
    for (int i = 0; i < count; ++i) {
        const qsizetype r = 6 + 12 * qsizetype(i);
        const int platform = u16(r), nameId = u16(r + 6), length = u16(r + 8), offset = u16(r + 10);
        // Offsets in the records count from the start of the string area, not of the table.
        const qsizetype at = qsizetype(strings) + offset;
        // The -1 of a truncated record fails one of these tests, so no string is read outside the
        // table.
        if (nameId != 6 || length < 0 || offset < 0 || strings < 0 || at + length > t.size())
            continue;
        // Macintosh records hold one byte a character; the others are read as big-endian UTF-16,
        // two bytes a unit.
        if (platform == 1)
            return QString::fromLatin1(t.constData() + at, length);
        QString name;
        for (int k = 0; k + 1 < length; k += 2)
            name += QChar(char16_t(u16(at + k)));
        return name;
    }
    return {};
}

// One report font with the characters drawn in any of the fonts, grouped by the glyph this font
// draws them with.
struct GlyphOwners {
    QString name;
    QRawFont raw;
    // The characters of a list stand in the order in which they first occur in the drawn text.
    QHash<quint32, QList<char16_t>> drawnByGlyph;

    // Returns 0, the glyph for a missing character, when the font has none; callers take 0 as "not
    // in this font".
    quint32 glyph(char16_t c) const
    {
        const QList<quint32> g = raw.glyphIndexesForString(QString(QChar(c)));
        return g.isEmpty() ? 0 : g.first();
    }
};

// Prepares each font for drawnFor: the distinct characters of the drawn text are collected once
// and then grouped by glyph for every usable font.
QList<GlyphOwners> owners(const QString& drawn, const QList<QFont>& fonts)
{
    QList<char16_t> chars;
    QSet<char16_t> seen;
    for (const QChar ch : drawn)
        if (!ch.isSurrogate() && !seen.contains(ch.unicode())) {
            seen.insert(ch.unicode());
            chars.append(ch.unicode());
        }
    QList<GlyphOwners> out;
    for (const QFont& f : fonts) {
        GlyphOwners o { {}, QRawFont::fromFont(f), {} };
        if (!o.raw.isValid())
            continue;
        o.name = postscriptName(o.raw);
        // The same face in another size has the same name and glyphs, so a second entry would add
        // nothing.
        if (std::any_of(out.begin(), out.end(), [&o](const GlyphOwners& x) { return x.name == o.name; }))
            continue;
        for (char16_t c : std::as_const(chars))
            if (const quint32 g = o.glyph(c))
                o.drawnByGlyph[g].append(c);
        out.append(std::move(o));
    }
    return out;
}

// The character a glyph mapped to `code` was drawn as; `code` itself when it was drawn or nothing
// drawn shares its glyph.
char16_t drawnFor(const GlyphOwners& font, char16_t code)
{
    // Suppose the map says U+2F08 and the report drew U+4EBA with the same glyph: the list holds
    // only U+4EBA, which is returned. If both were drawn, U+2F08 is still replaced, because a
    // look-alike gives way to an ideograph.
    const quint32 g = font.glyph(code);
    const QList<char16_t> drawn = g ? font.drawnByGlyph.value(g) : QList<char16_t>();
    if (drawn.isEmpty() || (drawn.contains(code) && !isLookAlike(code)))
        return code;
    const auto plain = std::find_if(drawn.begin(), drawn.end(), [](char16_t c) { return !isLookAlike(c); });
    if (plain != drawn.end())
        return *plain;
    // Only look-alikes were drawn with this glyph: the mapped one is kept if it is among them,
    // else the first drawn is taken.
    return drawn.contains(code) ? code : drawn.first();
}

// A text map (CMap) read into glyph code → text; false when it holds anything else than the
// bfchar and bfrange blocks the writer puts there.
struct TextMap {
    QByteArray head; // up to the first mapping block
    QByteArray tail; // from "endcmap"
    // Sorted by glyph code, so writeTextMap puts the entries out in ascending order. A text may
    // hold several units, as for a ligature.
    QMap<quint16, QString> codes;
};

// Takes four hex digits for each UTF-16 unit, so "4EBA" gives one character; an incomplete group
// at the end is ignored.
QString utf16(const QByteArray& hex)
{
    QString s;
    for (qsizetype i = 0; i + 4 <= hex.size(); i += 4)
        s += QChar(char16_t(hex.mid(i, 4).toUShort(nullptr, 16)));
    return s;
}

// Splits the data into head, mapping blocks and tail, then reads the blocks token by token. On
// false the map may be partly filled and must be dropped, as the caller does.
bool readTextMap(const QByteArray& data, TextMap& map)
{
    // A keyword that is not found counts as lying at the end of the data, so the minimum picks the
    // one that exists; with neither, first equals the size and the map is refused.
    const qsizetype first
        = std::min<qsizetype>(data.indexOf("beginbfchar") < 0 ? data.size() : data.indexOf("beginbfchar"),
            data.indexOf("beginbfrange") < 0 ? data.size() : data.indexOf("beginbfrange"));
    const qsizetype end = data.indexOf("endcmap");
    if (first >= data.size() || end < first)
        return false;
    // The count before the keyword stands on the same line and must go to the body; left in the
    // head it would stand before the new blocks with their own counts.
    const qsizetype lineStart = data.lastIndexOf('\n', first) + 1;
    map.head = data.left(lineStart);
    map.tail = data.mid(end);

    // Tokens: <hex>, [, ], and words.
    QList<QByteArray> tokens;
    const QByteArray body = data.mid(lineStart, end - lineStart);
    for (qsizetype i = 0; i < body.size();) {
        const char c = body[i];
        if (c == '<') {
            const qsizetype close = body.indexOf('>', i);
            if (close < 0)
                return false;
            tokens.append(body.mid(i, close - i + 1));
            i = close + 1;
        } else if (c == '[' || c == ']') {
            tokens.append(QByteArray(1, c));
            ++i;
        } else if (QChar::isSpace(uchar(c))) {
            ++i;
        } else {
            qsizetype j = i;
            // A word also ends at < or [, since these may follow without a space.
            while (j < body.size() && !QChar::isSpace(uchar(body[j])) && body[j] != '<' && body[j] != '[')
                ++j;
            tokens.append(body.mid(i, j - i));
            i = j;
        }
    }
    auto isHex = [](const QByteArray& t) { return t.startsWith('<') && t.endsWith('>'); };
    auto hex = [](const QByteArray& t) { return t.mid(1, t.size() - 2); };
    for (qsizetype i = 0; i < tokens.size();) {
        const QByteArray& t = tokens[i];
        if (t == "beginbfchar") {
            ++i;
            // Entries come in pairs, glyph code and text, until the closing word.
            while (i + 1 < tokens.size() && tokens[i] != "endbfchar") {
                if (!isHex(tokens[i]) || !isHex(tokens[i + 1]))
                    return false;
                map.codes.insert(hex(tokens[i]).toUShort(nullptr, 16), utf16(hex(tokens[i + 1])));
                i += 2;
            }
            ++i;
        } else if (t == "beginbfrange") {
            ++i;
            while (i + 2 < tokens.size() && tokens[i] != "endbfrange") {
                if (!isHex(tokens[i]) || !isHex(tokens[i + 1]))
                    return false;
                // Held in a uint, so that a range ending at FFFF still ends: in 16 bits ++code
                // would wrap to 0 and never pass hi.
                const uint lo = hex(tokens[i]).toUShort(nullptr, 16);
                const uint hi = hex(tokens[i + 1]).toUShort(nullptr, 16);
                i += 2;
                // A range with a list gives each code its own text; more texts than codes make the
                // map invalid.
                if (tokens[i] == "[") {
                    ++i;
                    for (uint code = lo; i < tokens.size() && tokens[i] != "]"; ++code, ++i) {
                        if (!isHex(tokens[i]) || code > hi)
                            return false;
                        map.codes.insert(quint16(code), utf16(hex(tokens[i])));
                    }
                    ++i;
                } else {
                    if (!isHex(tokens[i]))
                        return false;
                    QString text = utf16(hex(tokens[i++]));
                    // With a single text the last unit counts up: <0010> <0012> <4E00> gives 0010
                    // → 4E00, 0011 → 4E01 and 0012 → 4E02.
                    for (uint code = lo; code <= hi && !text.isEmpty(); ++code) {
                        map.codes.insert(quint16(code), text);
                        text.back() = QChar(char16_t(text.back().unicode() + 1));
                    }
                }
            }
            ++i;
        } else if (t.toInt() > 0 && i + 1 < tokens.size() && tokens[i + 1].startsWith("beginbf")) {
            // The number itself is not used; writeTextMap counts its blocks anew.
            ++i; // the count of a block
        } else {
            return false;
        }
    }
    return true;
}

// Writes every mapping as a bfchar entry, also those read from ranges, because a corrected code
// may no longer fit a running sequence. 250 codes give blocks of 100, 100 and 50.
QByteArray writeTextMap(const TextMap& map)
{
    auto hex = [](char16_t u) { return QByteArray::number(u, 16).rightJustified(4, '0').toUpper(); };
    QByteArray out = map.head;
    QList<quint16> keys = map.codes.keys();
    // At most 100 entries a block.
    for (qsizetype from = 0; from < keys.size(); from += 100) {
        const qsizetype n = std::min<qsizetype>(100, keys.size() - from);
        out += QByteArray::number(n) + " beginbfchar\n";
        for (qsizetype i = from; i < from + n; ++i) {
            out += '<' + hex(keys[i]) + "> <";
            for (const QChar c : map.codes.value(keys[i]))
                out += hex(c.unicode());
            out += ">\n";
        }
        out += "endbfchar\n";
    }
    return out + map.tail;
}

struct Edit {
    // Positions refer to the PDF as it was read, not to the output being built.
    qsizetype at;
    qsizetype length;
    QByteArray text;
};

} // namespace

// Finds the text map of each font, corrects it with drawnFor and collects the replacements as
// edits; then builds the new file and moves the offsets in the cross-reference table. A PDF whose
// ending or table does not have the expected form is returned unchanged, and a map that cannot be
// read is skipped.
QByteArray withDrawnText(const QByteArray& pdf, const QString& drawn, const QList<QFont>& fonts)
{
    const QList<GlyphOwners> reportFonts = owners(drawn, fonts);
    if (reportFonts.isEmpty())
        return pdf;

    // The classic cross-reference table the writer ends the file with.
    static const QRegularExpression startRe(QStringLiteral("startxref\\s+(\\d+)\\s+%%EOF\\s*$"));
    // Latin-1 turns every byte into exactly one character, so positions found in such strings are
    // also byte offsets in the file.
    const auto start = startRe.match(QString::fromLatin1(pdf.right(64)));
    if (!start.hasMatch())
        return pdf;
    const qsizetype xref = start.captured(1).toLongLong();
    static const QRegularExpression xrefRe(QStringLiteral("^xref\\s+0\\s+(\\d+)\\s*\\n"));
    const auto head = xrefRe.match(QString::fromLatin1(pdf.mid(xref, 32)));
    if (!head.hasMatch())
        return pdf;
    const int objects = head.captured(1).toInt();
    const qsizetype entries = xref + head.capturedLength(0);
    // Every entry takes 20 bytes. Checking here that the whole table lies within the file keeps
    // the later reads of entries in bounds.
    if (entries + 20 * qsizetype(objects) > pdf.size())
        return pdf;
    // An entry begins with the object's offset in ten digits. This reads the original bytes, so it
    // stays valid while the output is changed.
    auto offsetOf = [&](int object) { return pdf.mid(entries + 20 * qsizetype(object), 10).toLongLong(); };

    QList<Edit> edits;
    static const QRegularExpression toUnicodeRe(QStringLiteral("/ToUnicode\\s+(\\d+)\\s+0\\s+R"));
    static const QRegularExpression baseFontRe(QStringLiteral("/BaseFont\\s*/([^\\s/<>\\[\\]()]+)"));
    // Matches only a dictionary holding nothing but a direct /Length. A stream with a filter does
    // not match and is left alone, since its data could not be read as text.
    static const QRegularExpression streamRe(
        QStringLiteral("^(\\d+) 0 obj\\s*<<\\s*/Length (\\d+)\\s*>>\\s*stream\\r?\\n"));
    const QString text = QString::fromLatin1(pdf.left(xref));
    for (auto it = toUnicodeRe.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        const int object = m.captured(1).toInt();
        if (object <= 0 || object >= objects)
            continue;
        // The font is named in the same dictionary, before its text map.
        const qsizetype dictStart = text.lastIndexOf(QStringLiteral(" 0 obj"), m.capturedStart());
        const auto base = baseFontRe.match(text.mid(dictStart, m.capturedStart() - dictStart));
        QString fontName = base.captured(1);
        // A tag is six characters and a plus sign: "ABCDEF+Name" is compared as "Name".
        if (fontName.size() > 7 && fontName.at(6) == QLatin1Char('+'))
            fontName = fontName.mid(7); // a subset's tag
        QList<const GlyphOwners*> candidates;
        for (const GlyphOwners& f : reportFonts)
            if (f.name == fontName)
                candidates.append(&f);
        if (candidates.isEmpty()) // a name not read: any of the report's fonts
            for (const GlyphOwners& f : reportFonts)
                candidates.append(&f);

        const qsizetype at = offsetOf(object);
        const auto s = streamRe.match(QString::fromLatin1(pdf.mid(at, 96)));
        // The offset must lead to the very object that was asked for; otherwise the map is
        // skipped.
        if (!s.hasMatch() || s.captured(1).toInt() != object)
            continue;
        const qsizetype dataAt = at + s.capturedLength(0);
        const qsizetype length = s.captured(2).toLongLong();
        TextMap map;
        if (!readTextMap(pdf.mid(dataAt, length), map))
            continue;
        bool changed = false;
        for (auto c = map.codes.begin(); c != map.codes.end(); ++c) {
            // Texts of several units, such as ligatures, are left alone, and so is glyph code 0,
            // the missing character.
            if (c.value().size() != 1 || c.key() == 0)
                continue;
            const char16_t code = c.value().front().unicode();
            for (const GlyphOwners* f : std::as_const(candidates)) {
                const char16_t d = drawnFor(*f, code);
                // The first font that offers another character decides, which matters when all the
                // report's fonts are candidates.
                if (d != code) {
                    c.value() = QString(QChar(d));
                    changed = true;
                    break;
                }
            }
        }
        if (!changed)
            continue;
        const QByteArray data = writeTextMap(map);
        // Two edits belong to each map: the digits of /Length and the data itself. They must
        // change together, or readers would look for the end of the stream in the wrong place.
        edits.append({ at + s.capturedStart(2), s.capturedLength(2), QByteArray::number(data.size()) });
        edits.append({ dataAt, length, data });
    }
    if (edits.isEmpty())
        return pdf;

    // The maps are found in the order of the references to them, which need not be their order in
    // the file; the copying below goes forward only.
    std::sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) { return a.at < b.at; });
    // Adds up the growth of all edits before an offset. If a length goes from 900 to 1012, its
    // digits grow by 1 and the data by 112, so an object behind them at 5000 moves to 5113.
    auto moved = [&edits](qsizetype offset) {
        qsizetype shift = 0;
        for (const Edit& e : edits)
            if (e.at < offset)
                shift += e.text.size() - e.length;
        return offset + shift;
    };
    QByteArray out;
    out.reserve(pdf.size() + 4096);
    qsizetype from = 0;
    for (const Edit& e : edits) {
        out += pdf.mid(from, e.at - from);
        out += e.text;
        from = e.at + e.length;
    }
    out += pdf.mid(from);
    const qsizetype newEntries = moved(entries);
    // Object 0 is the head of the list of free entries and has no offset to move.
    for (int object = 1; object < objects; ++object) {
        const qsizetype entry = newEntries + 20 * qsizetype(object);
        // Ten digits, a space, five digits and a space come before the type, so it is byte 17; n
        // marks an object in use.
        if (out.at(entry + 17) != 'n')
            continue; // a free entry
        // The new offset is padded to ten digits again, so the table keeps its size and the
        // following entries stay where they are.
        out.replace(entry, 10, QByteArray::number(moved(offsetOf(object))).rightJustified(10, '0'));
    }
    // The trailer before this word is kept, as no object was added; only the pointer to the table
    // is written anew.
    const qsizetype startAt = out.lastIndexOf("startxref");
    out.truncate(startAt);
    out += "startxref\n" + QByteArray::number(moved(xref)) + "\n%%EOF\n";
    return out;
}

// True also when there was nothing to correct; false means that the file could not be read or
// replaced.
bool correctFile(const QString& path, const QString& drawn, const QList<QFont>& fonts)
{
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const QByteArray pdf = in.readAll();
    // Closed before the replacement, since Windows does not let an open file be replaced.
    in.close();
    const QByteArray corrected = withDrawnText(pdf, drawn, fonts);
    if (corrected == pdf)
        return true;
    QSaveFile out(path);
    // The commit is reached only after every byte was written. Without it QSaveFile drops its
    // temporary file and the PDF at path stays as it was.
    return out.open(QIODevice::WriteOnly) && out.write(corrected) == corrected.size() && out.commit();
}

} // namespace pdftext
