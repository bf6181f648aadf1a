// Painting the pages onto a printer, the preview or a PDF file.
#include "pdf_text.h"
#include "replacing_file.h"
#include "report_measure.h"
#include <QDir>
#include <QFile>
#include <QPaintEngine>
#include <QPainter>
#include <QPrinter>
#include <cerrno>

using namespace reportpage;

void ReportDocument::paintPage(QPainter& painter, int index, double pxPerMm) const
{
    const Page p = page(index);
    painter.setPen(QPen(Qt::black, RuleWidthMm * pxPerMm));
    QVector<QLineF> lines;
    lines.reserve(p.rulesMm.size());
    for (const auto& l : p.rulesMm)
        lines.append(QLineF(l.p1() * pxPerMm, l.p2() * pxPerMm));
    painter.drawLines(lines);

    // Each text is placed by its own measure and drawn from its baseline: no layout per string.
    int current = -1;
    const Measure* m = nullptr;
    for (const auto& it : p.items) {
        if (it.text.isEmpty())
            continue;
        if (int(it.style) != current) {
            current = int(it.style);
            painter.setFont(makeFont(m_layout, it.style));
            m = &measure(it.style);
        }
        const QRectF& r = it.rectMm;
        const QStringList single { it.text };
        const QStringList& lines = it.lines.isEmpty() ? single : it.lines;
        // The lines of a wrapped text stand one under the other, centred in the box as a block.
        const double lineHeight = lines.size() > 1 ? m->lineHeightMm() : r.height();
        double top = r.top() + (r.height() - lineHeight * lines.size()) / 2;
        for (const QString& text : lines) {
            double x = r.left();
            if (it.alignment & (Qt::AlignRight | Qt::AlignHCenter)) {
                const double free = r.width() - m->widthMm(text);
                x += it.alignment & Qt::AlignRight ? free : free / 2;
            }
            painter.drawText(QPointF(x * pxPerMm, m->baselineMm(top, top + lineHeight) * pxPerMm), text);
            top += lineHeight;
        }
    }
}

bool ReportDocument::print(QPagedPaintDevice& device, bool allPages) const
{
    int from = 1, to = pageCount(), copies = 1;
    if (auto* printer = dynamic_cast<QPrinter*>(&device)) {
        printer->setDocName(m_layout.title);
        if (!allPages && printer->printRange() == QPrinter::PageRange && printer->fromPage() > 0) {
            from = std::max(1, printer->fromPage());
            to = std::min(pageCount(), printer->toPage() > 0 ? printer->toPage() : pageCount());
        }
        if (!allPages && !printer->supportsMultipleCopies())
            copies = std::max(1, printer->copyCount());
    }
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    // A PDF file names its glyphs by the font's first code point for each; the pages' own
    // characters are put back once the file is complete.
    auto* printer = dynamic_cast<QPrinter*>(&device);
    const bool pdfFile = printer && printer->outputFormat() == QPrinter::PdfFormat
        && !printer->outputFileName().isEmpty() && painter.paintEngine()->type() == QPaintEngine::Pdf;
    painter.setRenderHint(QPainter::TextAntialiasing);
    const int dpi = device.logicalDpiX();
    const double pxPerMm = dpi / 25.4;
    // The painter's origin is the corner of the device's printable area; pages are laid out
    // from the corner of the paper.
    const QPointF origin = device.pageLayout().paintRectPixels(dpi).topLeft();
    bool first = true;
    for (int copy = 0; copy < copies; ++copy) {
        for (int i = from - 1; i < to; ++i) {
            if (!first && !device.newPage()) {
                painter.end();
                return false;
            }
            first = false;
            painter.save();
            painter.translate(-origin);
            paintPage(painter, i, pxPerMm);
            painter.restore();
        }
    }
    if (!painter.end())
        return false;
    if (pdfFile) {
        QString drawn;
        for (int i = from - 1; i < to; ++i)
            drawn += pageTexts(i).join(QString());
        QList<QFont> fonts;
        for (int s = 0; s < StyleCount; ++s)
            fonts.append(makeFont(m_layout, Style(s)));
        pdftext::correctFile(printer->outputFileName(), drawn, fonts);
    }
    return true;
}

static bool endsLikeAPdf(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || f.size() < 16)
        return false;
    f.seek(f.size() - 16);
    return f.read(16).trimmed().endsWith("%%EOF");
}

bool ReportDocument::writePdf(const QString& path, QString* error) const
{
    ReplacingFile file(path);
    if (!file.isValid()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    errno = 0;
    bool printed = false;
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file.tempPath());
        printer.setPageLayout(pageLayout());
        printer.setCreator(QStringLiteral("dispatch"));
        printed = print(printer);
    }
    // The PDF writer does not report failed writes (a full disk): a complete file ends in "%%EOF".
    const int why = errno;
    if (!printed || !endsLikeAPdf(file.tempPath())) {
        if (error)
            *error = QStringLiteral("无法写入文件：") + QDir::toNativeSeparators(path)
                + (why != 0 ? QStringLiteral("\n") + qt_error_string(why) : QString());
        return false;
    }
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}
