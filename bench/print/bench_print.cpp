// A 10 000-row report (over 200 pages): laid out to PDF (target under 2 s) and shown in the preview
// up to its first page on screen (target under 0.1 s, whatever the page count). The anchor,
// engineFirstPage, is the report engine alone laying the rows out and painting page 1 into an
// image: the floor the preview stands on, measured in the same run.
#include "db/connection.h"
#include "db/query.h"
#include "fees/TkhjftjreportForm.h"
#include "print/TQorinPreview.h"
#include "print/preview_pages.h"
#include "ui/messages.h"
#include <QApplication>
#include <QGraphicsView>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int Rows = 10000;

// The payments of a busy year, as the payment statistics window holds them.
struct Payments {
    QTemporaryDir dir;
    Connection conn;
    std::unique_ptr<Query> list;

    Payments()
    {
        conn.create(dir.filePath("b.db"), "k");
        conn.execScript(
            "create table [缴费] ([编号] INTEGER PRIMARY KEY AUTOINCREMENT, [缴费单号] TEXT, [收款日期] TEXT,"
            " [客户] TEXT, [日费用] REAL, [缴费天数] INTEGER, [应收金额] REAL, [实收金额] REAL,"
            " [收款方式] TEXT, [收款人] TEXT, [说明] TEXT)");
        const QStringList ways { "现金", "微信", "支付宝", "银行卡" };
        Transaction t(conn);
        Query ins(conn,
            "insert into [缴费] "
            "([缴费单号],[收款日期],[客户],[日费用],[缴费天数],[应收金额],[实收金额],[收款方式],"
            "[收款人],[说明]) values(:dh,:rq,:kh,:rfy,:ts,:ys,:ss,:fs,:skr,:sm)");
        for (int i = 0; i < Rows; ++i) {
            const QDate day = QDate(2024, 1, 1).addDays(i % 366);
            const int days = 5 + i % 26;
            const double fee = 120 + (i % 9) * 10;
            ins.setParam("dh", day.toString("yyMMdd") + QString::number(1 + i % 40).rightJustified(4, '0'));
            ins.setParam("rq", day.toString("yyyy-MM-dd") + " 10:15:00");
            ins.setParam("kh", QStringLiteral("客户%1").arg(i % 1500));
            ins.setParam("rfy", fee);
            ins.setParam("ts", days);
            ins.setParam("ys", fee * days);
            ins.setParam("ss", fee * days);
            ins.setParam("fs", ways[i % 4]);
            ins.setParam("skr", QStringLiteral("操作员%1").arg(i % 6));
            ins.setParam(
                "sm", i % 5 == 0 ? QVariant(QStringLiteral("续交护理费，含节假日加班")) : QVariant());
            ins.exec();
        }
        t.commit();
        list = std::make_unique<Query>(conn, "select * from [缴费] order by [编号]");
        list->open();
    }
};

Payments& payments()
{
    static Payments p;
    return p;
}

// The payment statistics report, as the statistics window prints it.
ReportLayout layout()
{
    return TkhjftjreportForm::layout(
        QDate(2024, 1, 1), QDate(2024, 12, 31), QDateTime(QDate(2025, 1, 2), QTime(9, 0)));
}

void reportToPdf(benchmark::State& state)
{
    Payments& p = payments();
    QTemporaryDir out;
    int pages = 0;
    for (auto _ : state) {
        const ReportDocument doc(layout(), *p.list);
        if (!doc.writePdf(out.filePath("report.pdf")))
            state.SkipWithError("the PDF could not be written");
        pages = doc.pageCount();
    }
    state.counters["pages"] = pages;
    state.counters["bytes"] = double(QFileInfo(out.filePath("report.pdf")).size());
}
BENCHMARK(reportToPdf)->Unit(benchmark::kMillisecond)->MinTime(3);

void engineFirstPage(benchmark::State& state)
{
    Payments& p = payments();
    const double pxPerMm = 96 / 25.4;
    QImage image(QSize(int(210 * pxPerMm), int(297 * pxPerMm)), QImage::Format_ARGB32_Premultiplied);
    int pages = 0;
    for (auto _ : state) {
        const ReportDocument doc(layout(), *p.list);
        image.fill(Qt::white);
        QPainter painter(&image);
        doc.paintPage(painter, 0, pxPerMm);
        pages = doc.pageCount();
    }
    state.counters["pages"] = pages;
}
BENCHMARK(engineFirstPage)->Unit(benchmark::kMillisecond)->MinTime(3);

void previewFirstPage(benchmark::State& state)
{
    Payments& p = payments();
    RecordingMessages messages;
    int pages = 0, painted = 0;
    for (auto _ : state) {
        TQorinPreview* w = TQorinPreview::open(layout(), *p.list, messages);
        // The first page painted in the page area.
        QCoreApplication::processEvents();
        w->previewWidget()->view()->viewport()->repaint();
        state.PauseTiming();
        pages = w->document().pageCount();
        painted = int(w->previewWidget()->paintedPages().size());
        delete w;
        state.ResumeTiming();
    }
    state.counters["pages"] = pages;
    state.counters["painted"] = painted;
}
BENCHMARK(previewFirstPage)->Unit(benchmark::kMillisecond)->MinTime(3);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    payments(); // the data is made before anything is measured
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
