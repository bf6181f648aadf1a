/*
 * Describes the printed list of employees: a title and ten columns, with no period or print time
 * in the header, which is why the layout takes no arguments.
 */
#include "TygxxreportForm.h"

ReportLayout TygxxreportForm::layout()
{
    ReportLayout l;
    l.title = QStringLiteral("员工基本情况");
    const auto d = ReportFormat::Date;
    // Heading and field can differ: "员工编号" reads 编号 and "员工姓名" reads 姓名. Renaming a heading is
    // harmless, but the second text must match the field name.
    l.columns = {
        { QStringLiteral("状态"), QStringLiteral("状态"), 15 },
        { QStringLiteral("员工编号"), QStringLiteral("编号"), 19 },
        { QStringLiteral("员工姓名"), QStringLiteral("姓名"), 19 },
        { QStringLiteral("性别"), QStringLiteral("性别"), 12 },
        { QStringLiteral("出生日期"), QStringLiteral("出生日期"), 21, Qt::AlignLeft, d },
        { QStringLiteral("入职日期"), QStringLiteral("入职日期"), 21, Qt::AlignLeft, d },
        { QStringLiteral("部门"), QStringLiteral("部门"), 20 },
        { QStringLiteral("专业"), QStringLiteral("专业"), 20 },
        { QStringLiteral("学历"), QStringLiteral("学历"), 14 },
        { QStringLiteral("联系电话"), QStringLiteral("联系电话"), 28 },
    };
    l.countColumn = -1;
    return l;
}
