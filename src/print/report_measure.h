// Internal to the report engine: page measures, the report fonts and the text measure per style.
#pragma once
#include "report_document.h"
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <cmath>
#include <optional>

namespace reportpage {

constexpr double CellPaddingMm = 1.0;
constexpr double TableGapMm = 2.0; // between the title band and the table
constexpr double RuleWidthMm = 0.2;
constexpr double Epsilon = 1e-6;

// Texts are fitted to their cells with metrics at a fixed resolution, so the pages come out the
// same on every device.
constexpr double MetricsDpi = 720.0;

inline QFont makeFont(const ReportLayout& l, ReportDocument::Style style)
{
    QFont f(l.fontFamily);
    f.setStyleHint(QFont::SansSerif);
    // Report texts need no shaping (no joined scripts); skipping it keeps long reports quick and
    // makes a text exactly as wide as its characters.
    f.setStyleStrategy(QFont::PreferNoShaping);
    f.setPointSizeF(style == ReportDocument::Style::Title ? l.titlePointSize : l.textPointSize);
    f.setBold(style == ReportDocument::Style::Title || style == ReportDocument::Style::Heading);
    return f;
}

// Whether a line may end before text[at] (0 < at < size): after a blank; between two Chinese
// characters; not inside a run of digits and Latin letters ("1203", "2024-01-01"), nor between
// a number and the Chinese unit after it ("12号楼", "3单元", "1203室"), nor before a closing
// mark or after an opening one.
bool mayBreak(const QString& text, qsizetype at);

} // namespace reportpage

// Text widths in one report font, in millimetres, from the advances of single characters: the
// texts of reports (Chinese, digits, punctuation) are not reshaped in ways that change widths,
// and measuring whole strings would dominate laying out and painting long reports.
class ReportDocument::Measure {
public:
    explicit Measure(const QFont& font)
        : m_font(font)
    {
        m_font.setPixelSize(int(std::lround(font.pointSizeF() * reportpage::MetricsDpi / 72.0)));
        m_metrics.emplace(m_font);
        m_mmPerPx = 25.4 / reportpage::MetricsDpi;
        m_ascent = m_metrics->ascent() * m_mmPerPx;
        m_descent = m_metrics->descent() * m_mmPerPx;
        m_lineHeight = m_metrics->height() * m_mmPerPx;
    }

    double widthMm(const QString& text) const
    {
        double px = 0;
        for (const QChar ch : text) {
            if (ch.isSurrogate())
                return m_metrics->horizontalAdvance(text) * m_mmPerPx;
            px += advancePx(ch);
        }
        return px * m_mmPerPx;
    }

    // Distance from one line of a wrapped text to the next.
    double lineHeightMm() const { return m_lineHeight; }

    // The text broken into lines no wider than the room: at line feeds, else at the last place
    // where a line may end that lets the line fit (reportpage::mayBreak: after a blank, between
    // Chinese characters, never inside a number or a word nor before a closing mark), or else
    // between two characters when no such place fits. Nothing is dropped: the lines put together
    // give the text without its line feeds. Beyond maxLines the last line is shortened with "…".
    QStringList wrap(const QString& text, double roomMm, int maxLines) const
    {
        QStringList out;
        const double room = roomMm / m_mmPerPx + 1e-9;
        QString plain = text;
        plain.remove(QLatin1Char('\r'));
        for (const QString& paragraph : plain.split(QLatin1Char('\n'))) {
            QString line;
            double width = 0;
            qsizetype lastBreak = -1; // the last place in the line where it may end
            for (qsizetype i = 0; i < paragraph.size();) {
                const qsizetype len = paragraph.at(i).isHighSurrogate() && i + 1 < paragraph.size() ? 2 : 1;
                const QString ch = paragraph.mid(i, len);
                const double a = len == 1 ? advancePx(ch.front()) : m_metrics->horizontalAdvance(ch);
                while (width + a > room && !line.isEmpty()) {
                    const qsizetype cut = lastBreak > 0 ? lastBreak : line.size();
                    out.append(line.left(cut));
                    line = line.mid(cut);
                    width = widthMm(line) / m_mmPerPx;
                    lastBreak = -1;
                    for (qsizetype k = 1; k < line.size(); ++k)
                        if (reportpage::mayBreak(line, k))
                            lastBreak = k;
                }
                line += ch;
                width += a;
                i += len;
                if (i < paragraph.size() && reportpage::mayBreak(paragraph, i))
                    lastBreak = line.size();
            }
            out.append(line);
        }
        if (out.size() > maxLines) {
            const QString rest = out.mid(maxLines - 1).join(QString());
            out.resize(maxLines);
            out.last() = m_metrics->elidedText(rest, Qt::ElideRight, roomMm / m_mmPerPx);
        }
        return out;
    }

    // Baseline of a line of text centred in a band from top to bottom.
    double baselineMm(double top, double bottom) const { return (top + bottom + m_ascent - m_descent) / 2; }

private:
    double advancePx(QChar ch) const
    {
        auto it = m_advance.constFind(ch.unicode());
        if (it == m_advance.constEnd())
            it = m_advance.insert(ch.unicode(), m_metrics->horizontalAdvance(ch));
        return *it;
    }

    QFont m_font;
    std::optional<QFontMetricsF> m_metrics;
    mutable QHash<char16_t, double> m_advance;
    double m_mmPerPx = 0;
    double m_lineHeight = 0;
    double m_ascent = 0;
    double m_descent = 0;
};
