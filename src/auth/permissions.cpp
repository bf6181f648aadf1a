/*
 * Holds the fixed table of guarded functions and looks entries up in it by function name. The
 * table is built on first use and then shared, so findPermission() can hand out pointers into it
 * instead of copies. The function text works as the key: a window asks for a permission by a
 * literal such as 增加护理记录, and that literal has to match an entry character for character.
 */
#include "permissions.h"

// Returns a reference to one list that lives until the program ends, so callers may keep
// references to its entries. The list is const; changing it at run time would break the pointers
// findPermission() has given out.
const QList<PermissionEntry>& permissionCatalogue()
{
    // The order is not grouped by category: 客户管理 opens the list and comes back after 费用管理, so code
    // that wants groups must collect them by the category text. A function name must stay unique,
    // as the lookup stops at the first match. The denial is written out per entry because its
    // ending varies, with 操作, 设置 or nothing after the function name.
    static const QList<PermissionEntry> c {
        { QStringLiteral("客户管理"), QStringLiteral("增加客户信息"), QStringLiteral("对不起，您无权进行增加客户信息！") },
        { QStringLiteral("客户管理"), QStringLiteral("修改客户信息"), QStringLiteral("对不起，您无权进行修改客户信息！") },
        { QStringLiteral("客户管理"), QStringLiteral("客户档案"), QStringLiteral("对不起，您无权进行客户档案操作！") },
        { QStringLiteral("上下工管理"), QStringLiteral("护工上工"), QStringLiteral("对不起，您无权进行护工上工操作！") },
        { QStringLiteral("上下工管理"), QStringLiteral("护工下工"), QStringLiteral("对不起，您无权进行护工下工操作！") },
        { QStringLiteral("上下工管理"), QStringLiteral("上下工查询"), QStringLiteral("对不起，您无权进行上下工查询！") },
        { QStringLiteral("费用管理"), QStringLiteral("续交费用"), QStringLiteral("对不起，您无权进行续交费用操作！") },
        { QStringLiteral("费用管理"), QStringLiteral("客户结算"), QStringLiteral("对不起，您无权进行客户结算操作！") },
        { QStringLiteral("客户管理"), QStringLiteral("客户缴费统计"), QStringLiteral("对不起，您无权进行客户缴费统计！") },
        { QStringLiteral("客户管理"), QStringLiteral("客户欠费提醒"), QStringLiteral("对不起，您无权进行客户欠费提醒！") },
        { QStringLiteral("服务与护理"), QStringLiteral("增加特殊服务"), QStringLiteral("对不起，您无权进行增加特殊服务！") },
        { QStringLiteral("服务与护理"), QStringLiteral("修改特殊服务"), QStringLiteral("对不起，您无权进行修改特殊服务！") },
        { QStringLiteral("服务与护理"), QStringLiteral("删除特殊服务"), QStringLiteral("对不起，您无权进行删除特殊服务！") },
        { QStringLiteral("服务与护理"), QStringLiteral("特殊服务统计"), QStringLiteral("对不起，您无权进行特殊服务统计！") },
        { QStringLiteral("服务与护理"), QStringLiteral("增加护理记录"), QStringLiteral("对不起，您无权进行增加护理记录！") },
        { QStringLiteral("服务与护理"), QStringLiteral("修改护理记录"), QStringLiteral("对不起，您无权进行修改护理记录！") },
        { QStringLiteral("服务与护理"), QStringLiteral("删除护理记录"), QStringLiteral("对不起，您无权进行删除护理记录！") },
        { QStringLiteral("服务与护理"), QStringLiteral("客户护理统计"), QStringLiteral("对不起，您无权进行客户护理统计！") },
        { QStringLiteral("员工管理"), QStringLiteral("员工管理"), QStringLiteral("对不起，您无权进行员工管理操作！") },
        { QStringLiteral("员工管理"), QStringLiteral("生日提醒"), QStringLiteral("对不起，您无权进行生日提醒操作！") },
        { QStringLiteral("员工管理"), QStringLiteral("员工请假"), QStringLiteral("对不起，您无权进行员工请假操作！") },
        { QStringLiteral("员工管理"), QStringLiteral("员工奖惩"), QStringLiteral("对不起，您无权进行员工奖惩操作！") },
        { QStringLiteral("员工管理"), QStringLiteral("增加奖惩登记"), QStringLiteral("对不起，您无权进行增加奖惩登记！") },
        { QStringLiteral("员工管理"), QStringLiteral("修改奖惩登记"), QStringLiteral("对不起，您无权进行修改奖惩登记！") },
        { QStringLiteral("员工管理"), QStringLiteral("删除奖惩登记"), QStringLiteral("对不起，您无权进行删除奖惩登记！") },
        { QStringLiteral("工资管理"), QStringLiteral("预支工资"), QStringLiteral("对不起，您无权进行预支工资操作！") },
        { QStringLiteral("工资管理"), QStringLiteral("支付工资"), QStringLiteral("对不起，您无权进行支付工资操作！") },
        { QStringLiteral("工资管理"), QStringLiteral("护工领取工资"), QStringLiteral("对不起，您无权进行护工领取工资操作！") },
        { QStringLiteral("工资管理"), QStringLiteral("领取工资统计"), QStringLiteral("对不起，您无权进行领取工资统计操作！") },
        { QStringLiteral("库存管理"), QStringLiteral("货品档案"), QStringLiteral("对不起，您无权进行货品档案操作！") },
        { QStringLiteral("库存管理"), QStringLiteral("入库管理"), QStringLiteral("对不起，您无权进行入库管理操作！") },
        { QStringLiteral("库存管理"), QStringLiteral("出库管理"), QStringLiteral("对不起，您无权进行出库管理操作！") },
        { QStringLiteral("库存管理"), QStringLiteral("出入库统计"), QStringLiteral("对不起，您无权进行出入库统计操作！") },
        { QStringLiteral("系统维护"), QStringLiteral("系统设置"), QStringLiteral("对不起，您无权进行系统设置操作！") },
        { QStringLiteral("系统维护"), QStringLiteral("数据备份"), QStringLiteral("对不起，您无权进行数据备份操作！") },
        { QStringLiteral("系统维护"), QStringLiteral("数据恢复"), QStringLiteral("对不起，您无权进行数据恢复操作！") },
        { QStringLiteral("系统维护"), QStringLiteral("数据压缩"), QStringLiteral("对不起，您无权进行数据压缩操作！") },
        { QStringLiteral("系统维护"), QStringLiteral("数据清理"), QStringLiteral("对不起，您无权进行数据清理操作！") },
        { QStringLiteral("系统维护"), QStringLiteral("操作权限"), QStringLiteral("对不起，您无权进行操作权限设置！") },
    };
    return c;
}

// Compares the function field alone and ignores the category. That matters for 员工管理, which is both
// a category and a function: the search finds the entry whose function has that name, not the
// first entry of the category.
const PermissionEntry* findPermission(const QString& function)
{
    // The loop variable is a reference, so the address returned is that of the entry in the static
    // list and stays valid after the return.
    for (const auto& p : permissionCatalogue())
        if (p.function == function)
            return &p;
    // An unknown name gives null, so a caller must test the result before reading the denial text.
    return nullptr;
}
