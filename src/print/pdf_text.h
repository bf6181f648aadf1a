// The text of a written PDF made to read as the characters drawn (copy, search, text extraction).
#pragma once
#include <QByteArray>
#include <QList>
#include <QString>

class QFont;

// The PDF writer names each embedded glyph after the lowest code point the font maps to it. The CJK
// fonts share one glyph between an ideograph and its radical look-alike (户 and ⼾, 日 and ⽇), so a
// copied or searched text would come out in radicals. These functions put back, for every glyph of
// the fonts' text maps, the character that was actually drawn with it.
namespace pdftext {

// The PDF with its text maps corrected; `drawn` holds every text painted, `fonts` the fonts they
// were painted in. The PDF comes back unchanged when nothing needs correcting or it is not laid
// out as the writer lays it out (each text map an uncompressed stream, a classic cross-reference).
QByteArray withDrawnText(const QByteArray& pdf, const QString& drawn, const QList<QFont>& fonts);

// The same on a file, rewritten in place only when something changed. False when it could not be
// read or written.
bool correctFile(const QString& path, const QString& drawn, const QList<QFont>& fonts);

} // namespace pdftext
