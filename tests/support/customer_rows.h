/*
 * Fills the customer, employee, placement, service and payment tables with one insert per call,
 * through the exec of whatever TestData the test uses, so the rows work with and without the App.
 * The functions are tied together only by the contract and caregiver numbers passed in: adding a
 * customer makes neither the employee nor the placement it names. Fixed values in the statements
 * match the defaults of the customer struct, and a test that changes one has to keep the related
 * ones in step itself.
 */
#pragma once
#include "support/test_database.h"
#include <QDateTime>

// Customers, caregivers, placements, special services and payments written straight into the
// tables, the way registration and the other windows leave them.
namespace rows {

// The defaults agree with each other: 10 paid days at 200 a day make the 2000 paid. Nothing is
// calculated from them, so a test that sets paidDays to 5 also sets paidTotal and paidUp.
struct Customer {
    QString contract = QStringLiteral("010001");
    QString name = QStringLiteral("张桂兰");
    QString status = QStringLiteral("上工");
    QString start = QStringLiteral("2024-03-01 08:00:00");
    double dailyCareFee = 200;
    double dailyManagementFee = 20;
    int paidDays = 10;
    double paidTotal = 2000;
    // The start date plus the paid days: 2024-03-01 and 10 days give 2024-03-11. It is stored as
    // the reminder date.
    QString paidUp = QStringLiteral("2024-03-11");
    QString place = QStringLiteral("市一医院");
    QString ward = QStringLiteral("骨科");
    QString room = QStringLiteral("302");
    QString caregiverNumber = QStringLiteral("H001");
    QString caregiverName = QStringLiteral("李秀英");
};

inline void addCustomer(TestData& t, const Customer& c)
{
    // The four fee and wage totals start at 0.
    t.exec(
        QStringLiteral(
            "insert into [客户信息] ([合同号],[状态],[姓名],[性别],[年龄],[联系电话],[上工日期],[护工编号],"
            "[护理员],[护理地点],[科室],[房间号],[日护理费],[日管理费],[缴费天数],[缴费总额],[说明],["
            "提醒日期],"
            "[护理费用总额],[管理费用总额],[护工工资总额],[已支工资总额]) values(:hth,:zt,:xm,'女',78,"
            "'13912345678',:sg,:hgbh,:hly,:dd,:ks,:fj,:rf,:rg,:ts,:ze,'',:tx,0,0,0,0)"),
        { { "hth", c.contract }, { "zt", c.status }, { "xm", c.name }, { "sg", c.start },
            { "hgbh", c.caregiverNumber }, { "hly", c.caregiverName }, { "dd", c.place }, { "ks", c.ward },
            { "fj", c.room }, { "rf", c.dailyCareFee }, { "rg", c.dailyManagementFee }, { "ts", c.paidDays },
            { "ze", c.paidTotal }, { "tx", c.paidUp } });
}

inline void addEmployee(
    TestData& t, const QString& number, const QString& name, const QString& status = QStringLiteral("待岗"))
{
    // The phone number ends in the employee number, so each number gives its own: H001 is stored
    // with 1380000H001.
    t.exec(
        QStringLiteral(
            "insert into [员工信息] ([状态],[编号],[姓名],[性别],[联系电话]) values(:zt,:bh,:xm,'女',:dh)"),
        { { "zt", status }, { "bh", number }, { "xm", name }, { "dh", QStringLiteral("1380000") + number } });
}

// Returns the placement number.
inline int addPlacement(TestData& t, const QString& contract, const QString& caregiver, const QString& start,
    const QVariant& end = QVariant())
{
    // The status follows from the end date: a null end stores 上工 and any other value 下工, so the
    // two columns cannot disagree.
    t.exec(QStringLiteral(
               "insert into [护工上工明细] ([合同号],[状态],[护工编号],[上工日期],[下工日期],[工资总额],"
               "[已支工资],[工资是否结清]) values(:hth,:zt,:hg,:sg,:xg,0,0,'未结')"),
        { { "hth", contract }, { "zt", end.isNull() ? QStringLiteral("上工") : QStringLiteral("下工") },
            { "hg", caregiver }, { "sg", start }, { "xg", end } });
    // Reads back the highest number in the table, which is the new row's as long as numbers grow
    // with each insert.
    return t.scalar(QStringLiteral("select max([编号]) from [护工上工明细]")).toInt();
}

inline void addService(TestData& t, const QString& contract, const QString& item, double amount,
    const QString& status = QStringLiteral("新增"), const QString& note = {})
{
    // Caregiver, customer and service date are fixed whatever the contract. The payment date is
    // null and the receipt number empty, as for a service not yet paid.
    t.exec(QStringLiteral("insert into [客户特殊服务] "
                          "([合同号],[护工编号],[护理员],[服务日期],[客户],[状态],[服务项目],[金额],"
                          "[说明],[操作员],[操作日期],[缴款日期],[缴款单号]) "
                          "values(:hth,'H001','李秀英','2024-03-05','张桂兰',"
                          ":zt,:xm,:je,:sm,'超级用户','2024-03-05',null,'')"),
        { { "hth", contract }, { "zt", status }, { "xm", item }, { "je", amount }, { "sm", note } });
}

inline void addPayment(TestData& t, const QString& contract, double received, const QString& when,
    const QString& receipt, const QString& method = QStringLiteral("现金"),
    const QString& customer = QStringLiteral("张桂兰"), int days = 10)
{
    // The one parameter :je fills both the amount due and the amount received, so they are equal.
    // The daily fee of 200 and the next payment date stay fixed when days changes.
    t.exec(QStringLiteral("insert into [客户现金记账] "
                          "([合同号],[客户],[收款日期],[单号],[上次缴费日期],[日费用],[缴费天数],"
                          "[应收金额],[实收金额],[收款方式],[收款人],[下次缴费日期],[说明]) "
                          "values(:hth,:kh,:rq,:dh,'2024-03-01',"
                          "200,:ts,:je,:je,:fs,'超级用户','2024-03-11','')"),
        { { "hth", contract }, { "kh", customer }, { "rq", when }, { "dh", receipt }, { "je", received },
            { "fs", method }, { "ts", days } });
}

inline QDateTime at(const QString& text)
{
    // The text must have exactly this form, seconds included; "2024-03-01 08:00" gives an invalid
    // date-time.
    return QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

} // namespace rows
