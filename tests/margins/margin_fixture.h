#pragma once
#include "support/customer_rows.h"
#include <QDate>

// Four contracts over February to April 2024 for the margin tests; their figures are worked out by
// hand in test_margin_ops.cpp.
namespace marginfixture {

inline QDate day(const char* text)
{
    return QDate::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd"));
}

inline void settle(TestData& t, const QString& contract, const QString& when)
{
    t.exec(QStringLiteral("update [客户信息] set [状态]='下工',[下工日期]=:t where [合同号]=:h"),
        { { "t", when }, { "h", contract } });
}

inline void setWageTotal(TestData& t, int placement, double total)
{
    t.exec(QStringLiteral("update [护工上工明细] set [工资总额]=:g where [编号]=:b"),
        { { "g", total }, { "b", placement } });
}

inline void service(TestData& t, const QString& contract, const QString& when, double amount)
{
    rows::addService(t, contract, QStringLiteral("洗头"), amount);
    t.exec(QStringLiteral("update [客户特殊服务] set [服务日期]=:d where [编号]=(select max([编号]) from "
                          "[客户特殊服务])"),
        { { "d", when } });
}

// The fixture (today is 2024-04-20):
//   010001 A  200/20 from 03-01 08:00, at work, 李秀英 throughout; paid 3000 (not read)
//   010002 B  300/30 from 02-20 09:00, settled 03-15 10:00 with a refund of 500; 王芳 up to 03-10
//             12:00 with a wage total of 4500 (19 days), then 赵敏 at work until the settlement
//             (no wage total); services 100 on 02-25 and 150 on 03-05
//   010003 C  100/10 from 03-31 20:00 (the last day), at work, 李秀英, care category 住家
//   010004 D  200/20 from 02-25 08:00, settled 03-01 09:00 (the first day), 王芳
inline void fill(TestData& t)
{
    rows::addEmployee(t, QStringLiteral("H001"), QStringLiteral("李秀英"));
    rows::addEmployee(t, QStringLiteral("H002"), QStringLiteral("王芳"));
    rows::addEmployee(t, QStringLiteral("H003"), QStringLiteral("赵敏"));
    const auto customer
        = [&](const char* contract, const char* start, double fee, double management, const char* category) {
              rows::Customer c;
              c.contract = QString::fromLatin1(contract);
              c.start = QString::fromLatin1(start);
              c.dailyCareFee = fee;
              c.dailyManagementFee = management;
              rows::addCustomer(t, c);
              t.exec(QStringLiteral("update [客户信息] set [用工类别]=:lb where [合同号]=:h"),
                  { { "lb", QString::fromUtf8(category) }, { "h", c.contract } });
          };
    customer("010001", "2024-03-01 08:00:00", 200, 20, "医院陪护");
    rows::addPlacement(
        t, QStringLiteral("010001"), QStringLiteral("H001"), QStringLiteral("2024-03-01 08:00:00"));
    rows::addPayment(t, QStringLiteral("010001"), 3000, QStringLiteral("2024-03-01 08:10:00"),
        QStringLiteral("2403010001"));

    customer("010002", "2024-02-20 09:00:00", 300, 30, "医院陪护");
    const int first = rows::addPlacement(t, QStringLiteral("010002"), QStringLiteral("H002"),
        QStringLiteral("2024-02-20 09:00:00"), QStringLiteral("2024-03-10 12:00:00"));
    setWageTotal(t, first, 4500);
    rows::addPlacement(t, QStringLiteral("010002"), QStringLiteral("H003"),
        QStringLiteral("2024-03-10 12:00:00"), QStringLiteral("2024-03-15 10:00:00"));
    service(t, QStringLiteral("010002"), QStringLiteral("2024-02-25"), 100);
    service(t, QStringLiteral("010002"), QStringLiteral("2024-03-05"), 150);
    rows::addPayment(t, QStringLiteral("010002"), 9000, QStringLiteral("2024-02-20 09:10:00"),
        QStringLiteral("2402200001"));
    rows::addPayment(t, QStringLiteral("010002"), -500, QStringLiteral("2024-03-15 10:00:00"),
        QStringLiteral("2403150001"));
    settle(t, QStringLiteral("010002"), QStringLiteral("2024-03-15 10:00:00"));

    customer("010003", "2024-03-31 20:00:00", 100, 10, "住家");
    rows::addPlacement(
        t, QStringLiteral("010003"), QStringLiteral("H001"), QStringLiteral("2024-03-31 20:00:00"));

    customer("010004", "2024-02-25 08:00:00", 200, 20, "医院陪护");
    rows::addPlacement(t, QStringLiteral("010004"), QStringLiteral("H002"),
        QStringLiteral("2024-02-25 08:00:00"), QStringLiteral("2024-03-01 09:00:00"));
    settle(t, QStringLiteral("010004"), QStringLiteral("2024-03-01 09:00:00"));
}

} // namespace marginfixture
