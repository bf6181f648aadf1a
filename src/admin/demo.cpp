/*
 * Fills an existing program database with generated sample data and reports what was stored.
 * runDemo reads the options, finds the database and its key, and counts the rows already there
 * before it changes any. Clearing, generating and entering the photo paths then share one
 * transaction, and the report is printed only after its commit. The result is 0 on success, 2 for
 * a wrong argument and 1 for other failures, with the messages written to the caller's stream.
 */
#include "demo.h"
#include "datagen/datagen.h"
#include "db/connection.h"
#include "db/db_error.h"
#include "db/deployment.h"
#include "db/query.h"
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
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
        // The caller's loop steps on from here: with --years at index 2 and its value at 3, i
        // leaves as 3 and the next argument read is index 4.
        text = args[++i];
    } else {
        // For --years=4 the option is 7 characters long, so the value starts at position 8. After
        // a bare --years= the text is empty, which the conversion below refuses.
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
    // An SQL parameter cannot stand for a table name, so the name goes into the text; the callers
    // here pass fixed names.
    Query q(c, QStringLiteral("select count(*) from [%1]").arg(table));
    q.open();
    return q.value(0, 0).toLongLong();
}

// A small 24-bit bitmap: a head and shoulders in the employee's own colours, so that the record
// editor's photo places have something to show.
QByteArray portraitBitmap(int seed)
{
    // BMP rows take a multiple of four bytes. 96 * 3 = 288 already is one, so no padding is
    // written; another width may need it.
    const int w = 96, h = 128, stride = w * 3;
    QByteArray b(54 + stride * h, '\0');
    auto put32 = [&](int at, quint32 v) {
        for (int i = 0; i < 4; ++i)
            b[at + i] = char((v >> (8 * i)) & 0xff);
    };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, quint32(b.size()));
    // Pixels start after the 14-byte file header and the 40-byte info header.
    put32(10, 54);
    put32(14, 40);
    put32(18, w);
    put32(22, h);
    b[26] = 1;
    b[28] = 24;
    put32(34, quint32(stride * h));
    // Colours are in blue, green, red order, as the pixels are stored. The remainders keep each
    // sum within a byte, here at most 249: seed 1 gives 187, 213, 241.
    const quint8 bg[3]
        = { quint8(150 + seed * 37 % 100), quint8(160 + seed * 53 % 90), quint8(170 + seed * 71 % 80) };
    const quint8 cloth[3]
        = { quint8(seed * 91 % 200), quint8(seed * 29 % 160), quint8(80 + seed * 13 % 150) };
    const quint8 skin[3] = { 150, 190, 230 };
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int top = h - 1 - y; // rows are stored bottom-up
            const int dx = x - w / 2, dy = top - 44;
            const quint8* c = bg;
            if (dx * dx + dy * dy * 4 / 5 < 22 * 22)
                c = skin;
            else if (top > 82 && dx * dx < (top - 70) * (top - 70) * 3)
                c = cloth;
            char* px = b.data() + 54 + y * stride + x * 3;
            px[0] = char(c[0]);
            px[1] = char(c[1]);
            px[2] = char(c[2]);
        }
    }
    return b;
}

// Photos for the first employees: bitmaps below the program directory, their paths in 照片1 (and
// 照片2 for every third). Returns the number of employees given a photo.
int writePhotos(Connection& c, const QString& programDir, int howMany)
{
    const QString folder = QDir(programDir).filePath(QStringLiteral("data/照片"));
    QDir().mkpath(folder);
    Query list(c, QStringLiteral("select [编号] from [员工信息] order by [编号] limit :n"));
    list.setParam(QStringLiteral("n"), howMany);
    list.open();
    Query set(c, QStringLiteral("update [员工信息] set [照片1]=:p1,[照片2]=:p2 where [编号]=:bh"));
    for (int i = 0; i < list.recordCount(); ++i) {
        const QString number = list.value(i, 0).toString();
        QString paths[2];
        // Employees 0, 3, 6 and so on get two photos, so 60 employees make 80 files. For the
        // others paths[1] stays a null string.
        for (int k = 0; k < (i % 3 == 0 ? 2 : 1); ++k) {
            paths[k] = QDir(folder).filePath(QStringLiteral("%1-%2.bmp").arg(number).arg(k + 1));
            QFile f(paths[k]);
            // The seed differs for every photo: 1 and 2 for the first employee, 3 for the second.
            // A failure throws, which ends runDemo before its commit.
            if (!f.open(QIODevice::WriteOnly) || f.write(portraitBitmap(i * 2 + k + 1)) < 0)
                throw std::runtime_error(QStringLiteral("无法写入照片 %1").arg(paths[k]).toStdString());
        }
        set.setParam(QStringLiteral("p1"), paths[0]);
        set.setParam(QStringLiteral("p2"), paths[1]);
        set.setParam(QStringLiteral("bh"), number);
        set.exec();
    }
    return list.recordCount();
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
            // The '=' is part of the test, so that --yearsX is not taken for --years.
            if (a != opt && !a.startsWith(opt + QLatin1Char('=')))
                continue;
            known = true;
            qint64 v = 0;
            if (!numberOption(args, i, *l, v, out)) {
                out << usage;
                return 2;
            }
            // numberOption has checked the range, and the upper limits of these three fit in an
            // int, so the casts lose nothing.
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
        deployment::protectFiles(dir);
        const qint64 heldCustomers = rowCount(c, QStringLiteral("客户信息"));
        const qint64 heldEmployees = rowCount(c, QStringLiteral("员工信息"));
        const qint64 heldOther = rowCount(c, QStringLiteral("咨询接待"))
            + rowCount(c, QStringLiteral("客户现金记账")) + rowCount(c, QStringLiteral("护工上工明细"));
        // One row in any of the five counted tables is enough to stop here without --force.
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
        // Must follow generate(), as it reads the stored employee numbers, and precede the commit,
        // so that the paths are stored together with the rows.
        const int photos = writePhotos(c, dir, 60);
        tx.commit();
        out << "演示数据已写入 " << path << "：\n"
            << "  员工 " << n.employees << " 名，客户 " << n.customers << " 位（仍在上工 "
            << n.runningCustomers << " 位），跨 " << o.years << " 年；\n"
            << "  上工记录 " << n.placements << " 条，缴费记录 " << n.ledgerRows << " 条，客户亲属 "
            << n.relatives << " 条，特殊服务 " << n.specialServices << " 条，护理记录 " << n.careRecords
            << " 条；\n"
            << "  咨询 " << n.consultations << " 条，奖惩 " << n.rewardsPenalties << " 条，请假 " << n.leaves
            << " 条，预支工资 " << n.advances << " 条，支付工资 " << n.wagePayments << " 条，领取工资 "
            << n.wageCollections << " 条；员工照片 " << photos << " 名；\n"
            << "  货品 " << n.articles << " 种，出入库记录 " << n.stockMovements << " 条。\n"
            << "用时 " << QString::number(double(timer.elapsed()) / 1000.0, 'f', 1) << " 秒。\n";
        return 0;
    } catch (const DbError& e) {
        out << "数据库错误：" << e.engineText() << "\n";
    } catch (const std::exception& e) {
        out << "生成演示数据失败：" << e.what() << "\n";
    }
    // Both handlers end here once their message is written.
    return 1;
}
