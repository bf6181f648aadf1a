/*
 * Keeps the fixed tables that say which commands exist, what check each needs and where it
 * appears. The placement tables name commands by id and mostly fetch the caption from the command
 * table through at(), so building one of them builds mainCommands() first. Each table is a local
 * static filled on its first call, so the references and pointers handed out stay valid until the
 * program ends.
 */
#include "main_commands.h"

namespace {
using G = MainCommand::Guard;
// The literals hold Chinese text, so they are decoded explicitly as UTF-8.
inline QString s(const char* t)
{
    return QString::fromUtf8(t);
}
}

// Caption and function name are separate texts and can differ: "registerCustomer" shows 客户登记 but
// is checked as 增加客户信息, and "marginList" shows 毛利统计 but is checked as 经营概况. Changing a caption
// therefore leaves the check alone. Rows with NoCheck or SuperUserCheck leave the function empty.
const QList<MainCommand>& mainCommands()
{
    static const QList<MainCommand> c {
        { s("onOffWork"), s("上下工查询"), G::FunctionCheck, s("上下工查询") },
        { s("registerCustomer"), s("客户登记"), G::FunctionCheck, s("增加客户信息") },
        { s("renewFees"), s("续交费用"), G::FunctionCheck, s("续交费用") },
        { s("settle"), s("客户结算"), G::FunctionCheck, s("客户结算") },
        { s("arrears"), s("欠费提醒"), G::FunctionCheck, s("客户欠费提醒") },
        { s("settings"), s("系统设置"), G::FunctionCheck, s("系统设置") },
        { s("help"), s("软件帮助"), G::NoCheck, {} },
        { s("changePassword"), s("更改密码"), G::NoCheck, {} },
        { s("profile"), s("用户信息"), G::SuperUserCheck, {} },
        { s("shiftChange"), s("换班登录"), G::NoCheck, {} },
        { s("exit"), s("退出系统"), G::NoCheck, {} },
        { s("archive"), s("客户档案"), G::FunctionCheck, s("客户档案") },
        { s("paymentStats"), s("客户缴费统计"), G::FunctionCheck, s("客户缴费统计") },
        { s("serviceStats"), s("特殊服务统计"), G::FunctionCheck, s("特殊服务统计") },
        { s("careStats"), s("客户护理统计"), G::FunctionCheck, s("客户护理统计") },
        { s("advances"), s("预支工资"), G::FunctionCheck, s("预支工资") },
        { s("wagePayment"), s("支付工资"), G::FunctionCheck, s("支付工资") },
        { s("wageCollection"), s("护工领取工资"), G::FunctionCheck, s("护工领取工资") },
        { s("wageStats"), s("领取工资统计"), G::FunctionCheck, s("领取工资统计") },
        { s("employees"), s("员工管理"), G::FunctionCheck, s("员工管理") },
        { s("leave"), s("员工请假"), G::FunctionCheck, s("员工请假") },
        { s("rewards"), s("员工奖惩"), G::FunctionCheck, s("员工奖惩") },
        { s("birthdays"), s("生日提醒"), G::FunctionCheck, s("生日提醒") },
        { s("goods"), s("货品档案"), G::FunctionCheck, s("货品档案") },
        { s("stockIn"), s("入库管理"), G::FunctionCheck, s("入库管理") },
        { s("stockOut"), s("出库管理"), G::FunctionCheck, s("出库管理") },
        { s("stockStats"), s("出入库统计"), G::FunctionCheck, s("出入库统计") },
        { s("permissions"), s("操作权限"), G::FunctionCheck, s("操作权限") },
        { s("backup"), s("数据备份"), G::FunctionCheck, s("数据备份") },
        { s("restore"), s("数据恢复"), G::FunctionCheck, s("数据恢复") },
        { s("compact"), s("数据压缩"), G::FunctionCheck, s("数据压缩") },
        { s("cleanup"), s("数据清理"), G::FunctionCheck, s("数据清理") },
        { s("about"), s("版权信息"), G::NoCheck, {} },
        { s("intro"), s("系统介绍"), G::NoCheck, {} },
        { s("inputMethod"), s("输入法"), G::NoCheck, {} },
        { s("marginList"), s("毛利统计"), G::FunctionCheck, s("经营概况") },
    };
    return c;
}

// Scans the table for an exact, case-sensitive match. The pointer leads into the static list, so
// the caller must not delete it; an unknown id gives null.
const MainCommand* findMainCommand(const QString& id)
{
    for (const auto& c : mainCommands())
        if (c.id == id)
            return &c;
    return nullptr;
}

namespace {
// The command's own caption at this place.
CommandPlace at(const char* id)
{
    const MainCommand* c = findMainCommand(s(id));
    // An id used in a placement table has to exist in mainCommands(), because the next line
    // dereferences the result. Q_ASSERT checks this only in builds that keep assertions.
    Q_ASSERT(c);
    return { c->id, c->caption };
}
// Takes the id as given, without a lookup, for places whose caption differs from the command's
// own: "arrears" is 欠费提醒 on the toolbar but 客户欠费提醒 on its button page and in the menu.
CommandPlace at(const char* id, const char* caption)
{
    return { s(id), s(caption) };
}
}

const QList<CommandPlace>& toolbarPlaces()
{
    static const QList<CommandPlace> t { at("onOffWork"), at("registerCustomer"), at("renewFees"),
        at("settle"), at("arrears"), at("settings"), at("help"), at("changePassword"), at("profile"),
        at("shiftChange"), at("exit") };
    return t;
}

// The page numbers 2, 3 and 4 equal CustomersPage, WagesPage and OtherPage of TmainForm::Page, so
// reordering that enum means changing them here too.
const QList<ButtonPage>& buttonPages()
{
    static const QList<ButtonPage> p {
        { 2, { at("archive"), at("serviceStats"), at("onOffWork") },
            { at("paymentStats"), at("careStats"), at("arrears", "客户欠费提醒") } },
        { 3, { at("advances"), at("wageCollection") }, { at("wagePayment"), at("wageStats") } },
        { 4, { at("employees"), at("rewards"), at("goods"), at("stockOut") },
            { at("leave"), at("birthdays"), at("stockIn"), at("stockStats") } },
    };
    return p;
}

// The mnemonic letters must differ from each other, since each opens its menu with Alt. Stock uses
// K because S already belongs to staff.
const QList<MenuPlaces>& menus()
{
    static const QList<MenuPlaces> m {
        { s("customers"), s("客户管理"), u'C',
            { at("archive"), at("paymentStats"), at("serviceStats"), at("careStats"), at("onOffWork"),
                at("arrears", "客户欠费提醒") } },
        { s("wages"), s("工资管理"), u'W',
            { at("advances"), at("wagePayment"), at("wageCollection"), at("wageStats") } },
        { s("staff"), s("护工管理"), u'S', { at("employees"), at("leave"), at("rewards"), at("birthdays") } },
        { s("stock"), s("库存管理"), u'K', { at("goods"), at("stockIn"), at("stockOut"), at("stockStats") } },
        { s("business"), s("经营概况"), u'B', { at("marginList") } },
        { s("maintenance"), s("系统维护"), u'M',
            { at("permissions"), at("backup"), at("restore"), at("compact"), at("cleanup") } },
        { s("helpMenu"), s("帮助"), u'H', { at("about"), at("intro") } },
    };
    return m;
}

const QList<CommandPlace>& menuBarEntries()
{
    static const QList<CommandPlace> e { at("inputMethod"), at("exit") };
    return e;
}

// An id without a key gives an empty QKeySequence, which callers can test with isEmpty().
QKeySequence commandKey(const QString& id)
{
    if (id == QLatin1String("help"))
        return QKeySequence(Qt::Key_F1);
    if (id == QLatin1String("exit"))
        return QKeySequence(Qt::CTRL | Qt::Key_Q);
    return {};
}

// Captions such as 增加 repeat on tabs 2, 3 and 4, so only the id tells the rows apart.
// "editCustomer" alone has needsActiveCustomer false, which leaves a settled customer open to
// editing.
const QList<DeskCommand>& deskCommands()
{
    static const QList<DeskCommand> d {
        { s("editCustomer"), s("修改客户"), -1, s("修改客户信息"), false },
        { s("startWork"), s("护工上工"), 0, s("护工上工"), true },
        { s("endWork"), s("护工下工"), 0, s("护工下工"), true },
        { s("renewFees"), s("续交费用"), 1, s("续交费用"), true },
        { s("settle"), s("客户结算"), 1, s("客户结算"), true },
        { s("addReward"), s("增加"), 2, s("增加奖惩登记"), true },
        { s("editReward"), s("修改"), 2, s("修改奖惩登记"), true },
        { s("deleteReward"), s("删除"), 2, s("删除奖惩登记"), true },
        { s("addService"), s("增加"), 3, s("增加特殊服务"), true },
        { s("editService"), s("修改"), 3, s("修改特殊服务"), true },
        { s("deleteService"), s("删除"), 3, s("删除特殊服务"), true },
        { s("addCare"), s("增加"), 4, s("增加护理记录"), true },
        { s("editCare"), s("修改"), 4, s("修改护理记录"), true },
        { s("deleteCare"), s("删除"), 4, s("删除护理记录"), true },
    };
    return d;
}

// Searches the desk table only. "renewFees" and "settle" exist in both tables, and
// findMainCommand() returns a different type of row for them, without tab or customer rule.
const DeskCommand* findDeskCommand(const QString& id)
{
    for (const auto& c : deskCommands())
        if (c.id == id)
            return &c;
    return nullptr;
}
