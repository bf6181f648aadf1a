#pragma once
#include "support/fixture.h"
#include <QComboBox>
#include <QDate>
#include <QString>
#include <QVariantMap>
#include <QtTest>

// Helpers shared by the customer tests: employees and customers written straight into the tables,
// and choosing an entry of a drop-down as the operator does.
namespace customertest {

inline void addEmployee(TestProgram& t, const QString& number, const QString& name,
    const QString& status = QStringLiteral("待岗"))
{
    t.exec(QStringLiteral("insert into [员工信息] ([状态],[编号],[姓名],[性别]) values(:zt,:bh,:xm,'女')"),
        { { QStringLiteral("zt"), status }, { QStringLiteral("bh"), number },
            { QStringLiteral("xm"), name } });
}

// A customer row with the columns the lists and the report read; the rest as registration leaves them.
struct CustomerRow {
    QString hth = {};
    QString name = {};
    QString status = QStringLiteral("上工");
    QString sex = QStringLiteral("女");
    QString category = QStringLiteral("金牌月嫂");
    QString start = QStringLiteral("2024-03-01 09:00:00");
    QVariant end = {}; // 下工日期, null while at work
    QString caregiver = QStringLiteral("王护工");
    QString place = QStringLiteral("市妇幼保健院");
    QString ward = QStringLiteral("产科");
    QString room = QStringLiteral("301");
    QString illness = QStringLiteral("产后护理");
    double careFee = 380;
    double managementFee = 60;
    int days = 10;
    double total = 3800;
    QString phone = QStringLiteral("13800000000");
};

inline void addCustomer(TestProgram& t, const CustomerRow& c)
{
    t.exec(QStringLiteral(
               "insert into [客户信息] "
               "([合同号],[状态],[姓名],[性别],[年龄],[联系电话],[用工类别],[上工日期],[护工编号],[护理员],"
               "[护理地点],[科室],[房间号],[日护理费],[日管理费],[缴费天数],[缴费总额],[自理情况],[体重],["
               "特殊要求],[病情],[异常表现],"
               "[下工日期],[说明],[办理人],[备注],[媒介渠道],[提醒日期],[护理费用总额],[管理费用总额],["
               "护工工资总额],[已支工资总额],"
               "[是否管饭]) "
               "values(:hth,:zt,:xm,:xb,30,:lxdh,:yglb,:sgrq,'0001',:hly,:hldd,:ks,:fjh,:rhlf,:rglf,:jfts,:"
               "jfze,'能自理',"
               "'','',:bq,'',:xgrq,'','超级用户','','朋友介绍','2024-03-11',0,0,0,0,'管饭')"),
        { { "hth", c.hth }, { "zt", c.status }, { "xm", c.name }, { "xb", c.sex }, { "lxdh", c.phone },
            { "yglb", c.category }, { "sgrq", c.start }, { "hly", c.caregiver }, { "hldd", c.place },
            { "ks", c.ward }, { "fjh", c.room }, { "rhlf", c.careFee }, { "rglf", c.managementFee },
            { "jfts", c.days }, { "jfze", c.total }, { "bq", c.illness }, { "xgrq", c.end } });
}

inline void choose(QComboBox* c, const QString& text)
{
    const int i = c->findText(text);
    QVERIFY2(i >= 0, qPrintable(text));
    c->setCurrentIndex(i);
}

} // namespace customertest
