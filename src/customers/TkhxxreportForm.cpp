#include "TkhxxreportForm.h"

ReportLayout TkhxxreportForm::layout()
{
    ReportLayout l;
    l.title = QStringLiteral("客户基本情况");
    const auto right = Qt::AlignRight;
    // The address takes the room the other columns leave: a city address fits on two lines.
    l.columns = {
        { QStringLiteral("合同号"), QStringLiteral("合同号"), 17 }, // room for the record count below
        ReportColumn(QStringLiteral("状态"), QStringLiteral("状态"), 10).dashed(QStringLiteral("----")),
        { QStringLiteral("客户姓名"), QStringLiteral("姓名"), 15 },
        { QStringLiteral("联系电话"), QStringLiteral("联系电话"), 22 },
        { QStringLiteral("日护理费"), QStringLiteral("日护理费"), 15, right, ReportFormat::Money },
        { QStringLiteral("日管理费"), QStringLiteral("日管理费"), 15, right, ReportFormat::Money },
        ReportColumn(QStringLiteral("天数"), QStringLiteral("缴费天数"), 10, right, ReportFormat::Integer)
            .dashed(QStringLiteral("----")),
        ReportColumn(QStringLiteral("缴费总额"), QStringLiteral("缴费总额"), 30, right, ReportFormat::Money)
            .summed(QStringLiteral("缴费汇总：")),
        { QStringLiteral("护理地点"), QStringLiteral("护理地点"), 37 },
        { QStringLiteral("上工日期"), QStringLiteral("上工日期"), 27, Qt::AlignLeft, ReportFormat::DateTime },
    };
    l.countLabel = QStringLiteral("记录数：");
    l.countColumn = 0;
    // 198 mm of columns centred on the page.
    l.leftMarginMm = 6;
    l.rightMarginMm = 6;
    return l;
}
