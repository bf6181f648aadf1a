/*
 * Builds the layout of the printed article list, with stock quantity and stock value summed and
 * dashes in the total of the other columns apart from the number.
 */
#include "TspxxreportForm.h"

ReportLayout TspxxreportForm::layout()
{
    ReportLayout l;
    l.title = QStringLiteral("货品信息报表");
    // The column widths add up to 176, which with two margins of 17 makes 210, the width of an
    // upright A4 sheet in millimetres; a wider column needs a narrower one elsewhere.
    l.leftMarginMm = 17;
    l.rightMarginMm = 17;
    const auto right = Qt::AlignRight;
    l.columns = {
        { QStringLiteral("商品编号"), QStringLiteral("商品编号"), 22 },
        ReportColumn(QStringLiteral("商品名称"), QStringLiteral("商品名称"), 34)
            .dashed(QStringLiteral("--------")),
        ReportColumn(QStringLiteral("规格型号"), QStringLiteral("规格型号"), 24)
            .dashed(QStringLiteral("--------")),
        ReportColumn(QStringLiteral("单位"), QStringLiteral("单位"), 12).dashed(QStringLiteral("----")),
        ReportColumn(QStringLiteral("库存数量"), QStringLiteral("库存数量"), 18, right, ReportFormat::Number)
            .summed(),
        ReportColumn(QStringLiteral("预设进价"), QStringLiteral("预设进价"), 20, right, ReportFormat::Money)
            .dashed(QStringLiteral("--------")),
        ReportColumn(QStringLiteral("预设出价"), QStringLiteral("预设出价"), 20, right, ReportFormat::Money)
            .dashed(QStringLiteral("--------")),
        ReportColumn(QStringLiteral("库存总值"), QStringLiteral("库存总值"), 26, right, ReportFormat::Money)
            .summed(),
    };
    l.countLabel = QStringLiteral("记录数：");
    return l;
}
