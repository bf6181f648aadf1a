#include "demo.h"
#include "datagen/datagen.h"
#include "db/connection.h"
#include "db/db_error.h"
#include "db/deployment.h"
#include "db/query.h"
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTextStream>
#include <limits>
#include <stdexcept>

namespace {

const char* const usage
    = "用法：dispatch-admin demo [--customers 客户数] [--employees 员工数] [--years 年数] "
      "[--seed 种子] [--force]\n";

struct Limits {
    const char* option;
    qint64 min, max;
};

// "--name N" or "--name=N" at args[i]; advances i past the value.
bool numberOption(const QStringList& args, int& i, const Limits& l, qint64& value, QTextStream& out)
{
    const QString opt = QString::fromLatin1(l.option);
    QString text;
    if (args[i] == opt) {
        if (i + 1 >= args.size()) {
            out << opt << " 后面缺少数值。\n";
            return false;
        }
        text = args[++i];
    } else {
        text = args[i].mid(opt.size() + 1);
    }
    bool ok = false;
    value = text.toLongLong(&ok);
    if (!ok || value < l.min || value > l.max) {
        out << opt << " 的数值应在 " << l.min << " 到 " << l.max << " 之间：" << text << "\n";
        return false;
    }
    return true;
}

qint64 rowCount(Connection& c, const QString& table)
{
    Query q(c, QStringLiteral("select count(*) from [%1]").arg(table));
    q.open();
    return q.value(0, 0).toLongLong();
}

} // namespace

int runDemo(const QStringList& args, QTextStream& out)
{
    datagen::Options o;
    o.customers = 3000;
    o.employees = 300;
    o.years = 4;
    o.seed = 1;
    bool force = false;
    const Limits customers { "--customers", 1, 989999 }, employees { "--employees", 1, 99999 },
        years { "--years", 1, 30 }, seed { "--seed", 0, std::numeric_limits<qint64>::max() };
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (i == 0 && a == QLatin1String("demo"))
            continue;
        if (a == QLatin1String("--force")) {
            force = true;
            continue;
        }
        bool known = false;
        for (const Limits* l : { &customers, &employees, &years, &seed }) {
            const QString opt = QString::fromLatin1(l->option);
            if (a != opt && !a.startsWith(opt + QLatin1Char('=')))
                continue;
            known = true;
            qint64 v = 0;
            if (!numberOption(args, i, *l, v, out)) {
                out << usage;
                return 2;
            }
            if (l == &customers)
                o.customers = int(v);
            else if (l == &employees)
                o.employees = int(v);
            else if (l == &years)
                o.years = int(v);
            else
                o.seed = quint64(v);
        }
        if (!known) {
            out << "未知参数：" << a << "\n" << usage;
            return 2;
        }
    }

    const QString dir = deployment::programDirectory();
    const QString path = deployment::databasePath(dir);
    if (!QFileInfo::exists(path)) {
        out << "找不到数据库文件 " << path << "，请先运行 dispatch-admin init。\n";
        return 1;
    }
    const QByteArray key = deployment::databaseKey(dir);
    if (key.isEmpty()) {
        out << "找不到数据库密码：请设置 DISPATCH_DB_PASSWORD 或检查密钥文件 " << deployment::keyFilePath(dir)
            << "。\n";
        return 1;
    }
    try {
        Connection c;
        c.open(path, key);
        const qint64 heldCustomers = rowCount(c, QStringLiteral("客户信息"));
        const qint64 heldEmployees = rowCount(c, QStringLiteral("员工信息"));
        const qint64 heldOther = rowCount(c, QStringLiteral("咨询接待"))
            + rowCount(c, QStringLiteral("客户现金记账")) + rowCount(c, QStringLiteral("护工上工明细"));
        if ((heldCustomers || heldEmployees || heldOther) && !force) {
            out << "数据库中已有 " << heldCustomers << " 位客户、" << heldEmployees
                << " 名员工的资料，未作任何改动。\n"
                   "如确要清空客户、员工、咨询和工资资料并换成演示数据，请加 --force。\n";
            return 1;
        }
        QElapsedTimer timer;
        timer.start();
        // Emptying and filling are stored together: a failure leaves the database as it was.
        Transaction tx(c);
        if (force)
            datagen::clearGenerated(c);
        const datagen::Counts n = datagen::generate(c, o);
        tx.commit();
        out << "演示数据已写入 " << path << "：\n"
            << "  员工 " << n.employees << " 名，客户 " << n.customers << " 位（仍在上工 "
            << n.runningCustomers << " 位），跨 " << o.years << " 年；\n"
            << "  上工记录 " << n.placements << " 条，缴费记录 " << n.ledgerRows << " 条，客户亲属 "
            << n.relatives << " 条，特殊服务 " << n.specialServices << " 条，护理记录 " << n.careRecords
            << " 条；\n"
            << "  咨询 " << n.consultations << " 条，奖惩 " << n.rewardsPenalties << " 条，请假 " << n.leaves
            << " 条，预支工资 " << n.advances << " 条，支付工资 " << n.wagePayments << " 条，领取工资 "
            << n.wageCollections << " 条；\n"
            << "  货品 " << n.articles << " 种，出入库记录 " << n.stockMovements << " 条。\n"
            << "用时 " << QString::number(double(timer.elapsed()) / 1000.0, 'f', 1) << " 秒。\n";
        return 0;
    } catch (const DbError& e) {
        out << "数据库错误：" << e.engineText() << "\n";
    } catch (const std::exception& e) {
        out << "生成演示数据失败：" << e.what() << "\n";
    }
    return 1;
}
