/*
 * Fills an empty database with the invented history of a care agency, drawn from a seeded
 * generator. generate() checks the options and runs an Agency inside one transaction. The Agency
 * reads the vocabulary tables, builds people, placements, payments and wages in vectors whose
 * records refer to each other by index, and then writes them row by row through Insert. Later
 * stages change earlier records, for example by marking them settled, so the building has to be
 * finished before the writing starts. clearGenerated() empties the tables again.
 */
#include "datagen.h"
#include "db/connection.h"
#include "db/db_error.h"
#include "db/query.h"
#include "people.h"
#include "random.h"
#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <sqlcipher/sqlite3.h>
#include <stdexcept>

namespace datagen {
namespace {

// A moment on the local calendar: Julian day × 86400 + seconds of the day. Stored forms are local
// text, so plain arithmetic on the calendar is what the program's day counts see.
using Moment = qint64;
constexpr qint64 Day = 86400;
// Being negative, it is smaller than the moments generated here, so an end has to be tested for
// Open before it is compared. Insert::moment() stores it as null.
constexpr Moment Open = -1; // a placement or service not ended

// Drops the time of day: the division gives the Julian day, and the remainder, used by
// dateTimeText(), the seconds since midnight.
int dayOf(Moment m)
{
    return int(m / Day);
}

// Writes exactly two characters and no terminator, so v must lie between 0 and 99; 7 becomes "07".
void put2(char* p, int v)
{
    p[0] = char('0' + v / 10);
    p[1] = char('0' + v % 10);
}

// Builds "yyyy-mm-dd" in a fixed buffer of ten characters; the year is written as two pairs, 2025
// as 20 and 25. The buffer has no terminating zero, which is why the length is passed along.
QByteArray dateText(int jd)
{
    int y, m, d;
    QDate::fromJulianDay(jd).getDate(&y, &m, &d);
    char buf[10];
    put2(buf, y / 100);
    put2(buf + 2, y % 100);
    buf[4] = '-';
    put2(buf + 5, m);
    buf[7] = '-';
    put2(buf + 8, d);
    return QByteArray(buf, 10);
}

// Appends the time to the date as nine characters, starting with the blank. A remainder of 61200
// seconds gives 61200 / 3600 = 17, 1020 % 60 = 0 and 0, so " 17:00:00".
QByteArray dateTimeText(Moment t)
{
    const int s = int(t % Day);
    char buf[9];
    buf[0] = ' ';
    put2(buf + 1, s / 3600);
    buf[3] = ':';
    put2(buf + 4, s / 60 % 60);
    buf[6] = ':';
    put2(buf + 7, s % 60);
    return dateText(dayOf(t)) + QByteArray(buf, 9);
}

// "yymmdd" of a receipt.
QByteArray receiptPrefix(int jd)
{
    // Cuts year, month and day out of the date text at fixed positions: "2025-06-30" gives "25",
    // "06" and "30", joined to "250630".
    const QByteArray d = dateText(jd);
    return d.mid(2, 2) + d.mid(5, 2) + d.mid(8, 2);
}

// The day is widened to 64 bits before the multiplication, because a Julian day near 2460000 times
// 86400 is about 2.1e11 and would overflow an int.
Moment at(int jd, int hour, int minute, int second = 0)
{
    return Moment(jd) * Day + hour * 3600 + minute * 60 + second;
}

// A moment on the day between the two hours, to the second.
Moment timeOn(Random& r, int jd, int fromHour, int toHour)
{
    // Hour and minute are drawn in statements of their own because C++ leaves the order in which
    // function arguments are evaluated open. With several draws inside one call, the same seed
    // could give different data under another compiler.
    const int hour = r.between(fromHour, toHour);
    const int minute = r.between(0, 59);
    return at(jd, hour, minute, r.between(0, 59));
}

// Whole 24-hour periods, as the program counts days between two moments.
int daysBetween(Moment a, Moment b)
{
    // The division cuts off the started day: from 10:00 on the 1st to 09:00 on the 3rd is 47 hours
    // and counts as 1 day.
    return int((b - a) / Day);
}

// Rounds an amount in yuan to whole fen, so 333.3333 becomes 33333 fen and then 333.33.
double fen(double yuan)
{
    return double(qRound64(yuan * 100.0)) / 100.0;
}

// An empty tag type whose only purpose is to select the operator<< that binds a null.
struct Null { };

// A prepared insert reused for every row; values are bound in the order of the statement's parameters.
class Insert {
public:
    // The members are initialised in the order of their declaration, so m_st has to stay declared
    // before m_count, which asks the prepared statement for its number of parameters. The
    // connection is held by reference and must outlive the Insert.
    Insert(Connection& c, const QString& sql)
        : m_conn(c)
        , m_sql(sql)
        , m_st(c.prepare(sql))
        , m_count(sqlite3_bind_parameter_count(m_st))
    {
    }
    ~Insert() { sqlite3_finalize(m_st); }
    Insert(const Insert&) = delete;
    Insert& operator=(const Insert&) = delete;

    // SQLITE_TRANSIENT makes SQLite take its own copy. This is needed because many of the values
    // are temporaries, such as the result of dateText(), which are gone before run() executes the
    // statement.
    Insert& operator<<(const QByteArray& v)
    {
        sqlite3_bind_text(m_st, ++m_i, v.constData(), int(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    // SQLITE_STATIC hands over the pointer without a copy, so the text must stay unchanged until
    // run() has stepped the statement. The callers pass string literals or pointers to them; text
    // with a shorter life belongs in a QByteArray.
    Insert& operator<<(const char* v)
    {
        sqlite3_bind_text(m_st, ++m_i, v, -1, SQLITE_STATIC);
        return *this;
    }
    Insert& operator<<(int v)
    {
        sqlite3_bind_int64(m_st, ++m_i, v);
        return *this;
    }
    Insert& operator<<(double v)
    {
        sqlite3_bind_double(m_st, ++m_i, v);
        return *this;
    }
    Insert& operator<<(Null)
    {
        sqlite3_bind_null(m_st, ++m_i);
        return *this;
    }
    // A date, or null for a negative day.
    Insert& date(int jd) { return jd < 0 ? *this << Null {} : *this << dateText(jd); }
    // The counterpart of date() for a day with its time. Both return the Insert, so they can stand
    // in the middle of a chain of values.
    Insert& moment(Moment t) { return t < 0 ? *this << Null {} : *this << dateTimeText(t); }

    // Executes the insert with the values bound since the last run and returns the new row's id.
    // Since sqlite3_reset() keeps old bindings, a forgotten value would silently repeat that of
    // the previous row; the count check turns this into an error, as does one value too many.
    qint64 run()
    {
        if (m_i != m_count)
            throw DbError(QStringLiteral("%1 values bound, %2 expected").arg(m_i).arg(m_count), m_sql);
        m_i = 0;
        const int rc = sqlite3_step(m_st);
        if (rc != SQLITE_DONE) {
            // The message is fetched before the reset, since that is another call on the same
            // connection and could replace it.
            const QString text = m_conn.lastError();
            sqlite3_reset(m_st);
            throw DbError(text, m_sql);
        }
        sqlite3_reset(m_st);
        return sqlite3_last_insert_rowid(m_conn.handle());
    }

private:
    Connection& m_conn;
    QString m_sql;
    sqlite3_stmt* m_st;
    int m_count;
    // Number of values bound for the current row. SQLite numbers parameters from 1, hence the
    // increment before each bind.
    int m_i = 0;
};

using Texts = QVector<QByteArray>;

// The kind of care drives most of the later choices: age and place of the customer, length of the
// service, days paid at a time, and the sex of the caregiver.
enum class Care { Hospital, Home, Maternity };

// A standard of care with its daily fees in yuan. The kind is not stored in the database but
// derived from the name in readVocabulary().
struct Category {
    QByteArray name;
    double careFee;
    double mgmtFee;
    Care kind;
};

struct FeeItem {
    QByteArray name;
    double price;
};

// A caregiver or office employee. All dates are Julian days.
struct Employee {
    QByteArray number, name, idNumber, marital, health, dept, education, major, certificate, idAddress, phone,
        address, status;
    bool male = false;
    // A negative training day means no training and is written as null.
    int birth = 0, hired = 0, trained = -1;
    // When false, the hire date is stored as null, but hired still holds the day that
    // chooseCaregiver() and staffRecords() work with.
    bool hireKnown = true;
    // INT_MAX stands for still employed, so comparisons with a last day need no special case.
    int leftOn = INT_MAX; // last day at the agency
    bool dismissed = false;
    // Periods already taken by placements, the end not included. placements() adds to them and
    // chooseCaregiver() reads them.
    QVector<std::pair<Moment, Moment>> busy;
    bool workingAtEnd = false;
};

// One contract. The placements of a customer lie next to each other in m_placements, from
// firstPlacement on for placementCount entries.
struct Customer {
    QByteArray contract, name, sex, phone, place, ward, room, selfCare, weight, special, illness, abnormal,
        note, media, remark;
    Care care = Care::Hospital;
    int category = 0;
    bool male = false, meals = false;
    int age = 0;
    Moment start = 0, end = Open; // end: the settlement
    int handler = 0;
    double careFee = 0, mgmtFee = 0;
    // paidUntil is the day up to which payments reach. Each payment moves it on by the days paid,
    // and it ends up as the reminder date of the customer row.
    int paidDays = 0, paidUntil = 0;
    // careTotal, mgmtTotal and wageTotal stay 0 until ledger() settles the contract; paidTotal is
    // then replaced by the final total. wagePaid is added up in wages().
    double paidTotal = 0, careTotal = 0, mgmtTotal = 0, wageTotal = 0, wagePaid = 0;
    int firstCaregiver = -1;
    int firstPlacement = 0, placementCount = 0;
};

// The work of one caregiver for one customer; both are indices into the vectors of the Agency. The
// wage fields keep their defaults unless wages() picks the customer.
struct Placement {
    int customer, employee;
    Moment start, end;
    double wageTotal = 0, paid = 0;
    Moment lastPaid = Open;
    const char* wageState = "未结";
    // Set by writeCustomers() when the row is inserted; writeWages() stores it with each payment
    // as the link to the placement.
    qint64 rowid = 0;
};

// One receipt. prevDay is the day the customer was paid up to before this payment, nextDay the day
// after it, so the rows of one customer form a chain. A settlement may have negative amounts,
// which is money given back.
struct LedgerRow {
    Moment at;
    int customer;
    int prevDay;
    double fee;
    int days;
    double due, received;
    int method, op;
    int nextDay; // -1 on a settlement row
    const char* note;
};

// A service charged beside the daily fee. day is when it was given, opDay when it was entered, the
// same day or the next. settled becomes true once a collection of the caregiver has paid it out.
struct Special {
    int customer, employee, day, item;
    double amount;
    const char* note;
    int op, opDay;
    bool settled = false;
};

struct CareNote {
    int customer, day;
    QByteArray health, notes;
};

struct Relative {
    int customer;
    QByteArray name, relation, phone, idNumber, employer, address;
};

// An enquiry, made either from a real customer or from one drawn only for this purpose. A planned
// day of -1 means none was given and is written as null.
struct Consultation {
    int day;
    bool converted;
    QByteArray name, sex, phone, selfCare, special, weight, illness, place, ward, room, way, media, category,
        sexWanted, remark;
    int age, contacts, planned, op;
    double fee;
};

// The amount carries its sign: rewards are positive and penalties negative, so wages() can simply
// add them up.
struct Reward {
    int day, employee, customer; // customer -1: entered from the list window
    QByteArray type, reason;
    double amount;
    const char* note;
    int op;
    bool settled = false;
};

// to is -1 while the return has not been recorded.
struct Leave {
    int employee, from, to;
    const char* reason;
    int op;
};

struct Advance {
    int employee, day;
    double amount;
    const char* note;
    int op;
    bool settled = false;
};

// A payment for one placement, covering the work from from to to; at is when it was made. days
// counts whole 24-hour periods and can be 0.
struct WagePayment {
    int placement;
    Moment from, to, at;
    int days;
    double amount;
    int op;
    bool collected = false;
};

// A payment picked up by the caregiver, payment being an index into m_payments. net is gross minus
// advances plus overtime, and channel says which of the four money columns receives it.
struct Collection {
    int payment, day, channel, op;
    double gross, advances, overtime, net;
};

// The index is what LedgerRow::method holds. The order also matches the four money columns written
// by writeWages(), so a change here has to be made there and in the weights as well.
const char* const paymentMethods[] = { "现金", "微信", "支付宝", "银行卡" };

// Compares bytes, which is enough for UTF-8: the bytes of one character cannot match in the middle
// of another.
bool contains(const QByteArray& s, std::initializer_list<const char*> parts)
{
    for (const char* p : parts)
        if (s.contains(p))
            return true;
    return false;
}

// Entries of a list that contain one of the parts; all entries when none does.
Texts matching(const Texts& list, std::initializer_list<const char*> parts, bool invert = false)
{
    // Because the whole list is returned when nothing fits, a list with entries never gives an
    // empty result, and callers may use first() or pick() straight away. Callers for whom no match
    // makes a difference compare the result with the list they passed in.
    Texts out;
    for (const auto& e : list)
        if (contains(e, parts) != invert)
            out.append(e);
    return out.isEmpty() ? list : out;
}

// Builds and writes one agency. Records are linked by their position in the vectors, so a vector
// may be sorted only while no index into it is in use; m_employees, m_customers and m_placements
// are not reordered at all.
class Agency {
public:
    Agency(Connection& c, const Options& o)
        : m_conn(c)
        , m_opt(o)
        , m_random(o.seed)
    {
        // Without a valid end the history runs up to the current time, and then the seed alone no
        // longer fixes the data.
        const QDateTime end = o.end.isValid() ? o.end : QDateTime::currentDateTime();
        m_end
            = at(int(end.date().toJulianDay()), end.time().hour(), end.time().minute(), end.time().second());
        m_firstDay = int(end.date().addYears(-o.years).toJulianDay());
    }

    Counts run();

private:
    void readVocabulary();
    Texts lookup(const char* table, std::initializer_list<const char*> fallback);
    void makeEmployees();
    void makeCustomers();
    void customerData(Customer& c, Random& r);
    void placements(int ci, Random& r);
    void ledger(int ci, Random& r);
    void extras(int ci, Random& r);
    void consultations();
    void staffRecords();
    void wages();
    void employeeStatuses();
    // wantMale is 1 for a man, 0 for a woman and -1 when either will do. The result is an index
    // into m_employees.
    int chooseCaregiver(Random& r, Moment from, Moment to, int wantMale);
    int placementOn(const Customer& c, int day) const;
    int op(Random& r) { return r.below(int(m_operators.size())); }
    // The ward entry for care at home, where the list has one ("家庭"); empty otherwise.
    QByteArray homeWard() const
    {
        // A result equal to the list tells that matching() found no such ward.
        const Texts home = matching(m_wards, { "家庭", "居家" });
        return home == m_wards ? QByteArray() : home.first();
    }
    // For a service still running, the end of the history takes the place of the missing
    // settlement, so that durations can be calculated.
    Moment endOf(const Customer& c) const { return c.end == Open ? m_end : c.end; }
    void writeStaff();
    void writeCustomers();
    void writeLedger();
    void writeCare();
    void writeWages();
    void writeGoods(Counts& n);

    Connection& m_conn;
    Options m_opt;
    // The building stages each fork a generator of their own with a fixed number, so extra draws
    // in one stage do not shift those of another. writeGoods() draws from this one directly.
    Random m_random;
    Moment m_end = 0;
    int m_firstDay = 0;

    Texts m_wards, m_selfCare, m_special, m_illness, m_media, m_relations, m_consultWays, m_sexWanted,
        m_staffStatus, m_depts, m_education, m_majors, m_rewardTypes, m_health, m_operators;
    QVector<Category> m_categories;
    QVector<FeeItem> m_items;
    QVector<int> m_maternityItems, m_careItems; // items fit for mothers and babies, and for the others

    QVector<Employee> m_employees;
    QVector<Customer> m_customers;
    QVector<Placement> m_placements;
    QVector<LedgerRow> m_ledger;
    // ledger() relies on the entries of one customer standing together at the tail, so sorting
    // waits until writeCare().
    QVector<Special> m_specials;
    QVector<CareNote> m_careNotes;
    QVector<Relative> m_relatives;
    QVector<Consultation> m_consultations;
    QVector<Reward> m_rewards;
    QVector<Leave> m_leaves;
    QVector<Advance> m_advances;
    // Sorted by time in wages() before the collections take indices into it, and left in that
    // order afterwards.
    QVector<WagePayment> m_payments;
    QVector<Collection> m_collections;
};

// Returns the entries of a vocabulary table in the order of their numbers, trimmed and without
// blank ones. If nothing usable is there, the fallback is inserted into the table and returned, so
// the result has entries whenever the fallback does. The name is put into the statement itself
// because SQL cannot bind a table name; it must come from the code.
Texts Agency::lookup(const char* table, std::initializer_list<const char*> fallback)
{
    const QString name = QString::fromUtf8(table);
    Query q(m_conn, QStringLiteral("select [内容] from [%1] order by [编号]").arg(name));
    q.open();
    Texts out;
    for (int i = 0; i < q.recordCount(); ++i) {
        const QByteArray v = q.value(i, 0).toString().trimmed().toUtf8();
        if (!v.isEmpty())
            out.append(v);
    }
    if (!out.isEmpty())
        return out;
    Insert ins(m_conn, QStringLiteral("insert into [%1] ([内容]) values(:nr)").arg(name));
    for (const char* f : fallback) {
        (ins << f).run();
        out.append(f);
    }
    return out;
}

// Loads the lists the later stages draw from and leaves none of them empty, since picking from an
// empty list is not provided for. Entries already in the database are preferred, so the generated
// records use the words and fees found there.
void Agency::readVocabulary()
{
    m_wards = lookup("科室",
        { "内科", "外科", "骨科", "神经内科", "心血管内科", "呼吸内科", "消化内科", "肿瘤科", "妇产科",
            "康复科", "老年病科", "重症监护室", "泌尿外科", "神经外科" });
    m_selfCare = lookup("自理情况", { "完全自理", "半自理", "不能自理" });
    m_special = lookup("特殊要求", { "无", "夜间陪护", "会做饭", "有护理经验", "会说普通话", "身体强壮" });
    m_illness = lookup("主要疾病",
        { "脑梗塞", "脑出血", "骨折术后", "高血压", "糖尿病", "肺部感染", "老年痴呆", "冠心病", "帕金森病",
            "肿瘤术后", "慢性阻塞性肺病", "产后护理" });
    m_media = lookup(
        "媒介渠道", { "朋友介绍", "老客户介绍", "医院推荐", "网络搜索", "宣传单", "电视广告", "路过门店" });
    m_relations = lookup(
        "与客户关系", { "儿子", "女儿", "儿媳", "女婿", "配偶", "孙子", "孙女", "侄子", "丈夫", "母亲" });
    m_consultWays = lookup("咨询方式", { "电话咨询", "上门咨询", "微信咨询", "网上咨询" });
    m_sexWanted = lookup("性别要求", { "不限", "女", "男" });
    m_staffStatus = lookup("护工状态", { "待岗", "上工", "请假", "离职", "辞退" });
    m_depts = lookup("部门", { "护理部", "月嫂部", "家政部", "办公室" });
    m_education = lookup("学历", { "小学", "初中", "高中", "中专", "大专" });
    m_majors = lookup("护工专业", { "养老护理", "母婴护理", "家政服务", "康复护理", "医疗护理" });
    m_rewardTypes = lookup("奖惩类型", { "奖励", "表扬", "罚款", "投诉扣款" });
    m_health = { "良好", "稳定", "一般", "精神较差", "低烧", "食欲不振", "血压偏高", "睡眠较差", "好转" };

    {
        Query q(m_conn, QStringLiteral("select [护理类别],[日护理费],[日管理费] from [护理类别信息]"));
        q.open();
        for (int i = 0; i < q.recordCount(); ++i) {
            Category c { q.value(i, 0).toString().toUtf8(), q.value(i, 1).toDouble(),
                q.value(i, 2).toDouble(), Care::Hospital };
            if (c.name.isEmpty())
                continue;
            // The kind is guessed from words in the name, with maternity tested first: "住家月嫂"
            // contains words of both lists and counts as maternity care. A name with none of the
            // words stays hospital care.
            if (contains(c.name, { "月嫂", "母婴", "产", "育婴" }))
                c.kind = Care::Maternity;
            else if (contains(c.name, { "居家", "保姆", "家政", "住家", "钟点" }))
                c.kind = Care::Home;
            // A standard without a fee still needs a believable fee for its customers.
            if (c.careFee <= 0)
                c.careFee = c.kind == Care::Maternity ? 330 : 180;
            // Unlike the care fee, a management fee of 0 is kept and only a negative one is
            // raised. Both corrections apply to the generated customers; the row in the table
            // stays as it is.
            if (c.mgmtFee < 0)
                c.mgmtFee = 0;
            m_categories.append(c);
        }
        // Customers draw their category from this list, so an empty table receives seven
        // standards, which are kept in memory together with their kind.
        if (m_categories.isEmpty()) {
            struct F {
                const char* name;
                double care, mgmt;
                Care kind;
                const char* note;
            };
            const F fallback[] = { { "一级护理", 220, 40, Care::Hospital, "不能自理，需全天护理" },
                { "二级护理", 180, 30, Care::Hospital, "半自理，协助生活护理" },
                { "三级护理", 150, 25, Care::Hospital, "基本自理，陪护为主" },
                { "特级护理", 280, 50, Care::Hospital, "重症及术后护理" },
                { "居家护理", 160, 30, Care::Home, "上门居家照护老人" },
                { "月嫂", 360, 60, Care::Maternity, "产妇及新生儿护理" },
                { "育婴师", 260, 45, Care::Maternity, "婴幼儿照护" } };
            Insert ins(m_conn,
                QStringLiteral("insert into [护理类别信息] ([护理类别],[日护理费],[日管理费],[说明]) "
                               "values(:hllb,:hlf,:glf,:sm)"));
            for (const auto& f : fallback) {
                (ins << f.name << f.care << f.mgmt << f.note).run();
                m_categories.append({ f.name, f.care, f.mgmt, f.kind });
            }
        }
    }
    {
        Query q(m_conn, QStringLiteral("select [项目],[价格] from [特殊费用信息] order by [编码]"));
        q.open();
        for (int i = 0; i < q.recordCount(); ++i) {
            FeeItem f { q.value(i, 0).toString().toUtf8(), q.value(i, 1).toDouble() };
            if (f.name.isEmpty())
                continue;
            // An item without a price is charged at 30 yuan in the generated services; its row is
            // not changed.
            if (f.price <= 0)
                f.price = 30;
            m_items.append(f);
        }
        if (m_items.isEmpty()) {
            struct F {
                const char* code;
                const char* name;
                double price;
                const char* note;
            };
            const F fallback[] = { { "001", "理发", 20, "每次" }, { "002", "洗澡", 30, "每次" },
                { "003", "陪同检查", 50, "院内陪同检查" }, { "004", "夜间加护", 80, "每晚" },
                { "005", "鼻饲护理", 30, "每天" }, { "006", "导尿护理", 40, "每次" },
                { "007", "压疮护理", 50, "每天" }, { "008", "代购物品", 20, "每次" } };
            Insert ins(m_conn,
                QStringLiteral(
                    "insert into [特殊费用信息] ([编码],[项目],[价格],[说明]) values(:bm,:xm,:jg,:sm)"));
            for (const auto& f : fallback) {
                (ins << f.code << f.name << f.price << f.note).run();
                m_items.append({ f.name, f.price });
            }
        }
    }
    // Sorts the items by the words in their names into those for mothers and babies and all
    // others. None of the eight fallback items has such a word, so they all go to m_careItems, and
    // the next lines copy that list for maternity care.
    for (int i = 0; i < m_items.size(); ++i)
        (contains(m_items[i].name, { "催乳", "产", "婴", "宝宝", "月子" }) ? m_maternityItems : m_careItems)
            .append(i);
    if (m_maternityItems.isEmpty()) // a list of one kind serves both
        m_maternityItems = m_careItems;
    if (m_careItems.isEmpty())
        m_careItems = m_maternityItems;
    {
        Query q(m_conn, QStringLiteral("select [操作人员] from [操作人员] order by [编号]"));
        q.open();
        for (int i = 0; i < q.recordCount(); ++i)
            m_operators.append(q.value(i, 0).toString().toUtf8());
        // Keeps op() from drawing out of an empty list. The name is used in the records but not
        // added to the table of operators.
        if (m_operators.isEmpty())
            m_operators.append("超级用户");
    }
}

// Creates the staff before any customer exists. Hire and leaving days are fixed here, and
// chooseCaregiver() later tries to place people only within them.
void Agency::makeEmployees()
{
    Random r = m_random.fork(1);
    const int n = m_opt.employees;
    // All numbers get the same width, at least four digits, so that sorting them as text gives the
    // numeric order: 300 employees run from H0001 to H0300, 20000 from H00001 to H20000.
    const int width = qMax(4, int(QByteArray::number(n).size()));
    const QDate endDate = QDate::fromJulianDay(dayOf(m_end));
    const Texts leftStatus = matching(m_staffStatus, { "离职", "辞退" });
    // If the status list knows no word for leaving, matching() returns the full list, hasLeft is
    // false and nobody leaves.
    const bool hasLeft = leftStatus != m_staffStatus;
    const int span = dayOf(m_end) - m_firstDay;
    m_employees.reserve(n);
    for (int i = 0; i < n; ++i) {
        Employee e;
        e.number = "H" + QByteArray::number(i + 1).rightJustified(width, '0');
        e.male = r.chance(0.15);
        e.name = personName(r, e.male);
        // Days stop at 28 so that the date exists in every month. The braces matter too: unlike
        // parentheses, they evaluate the three draws from left to right.
        const QDate birth { endDate.year() - r.between(26, 60), r.between(1, 12), r.between(1, 28) };
        e.birth = int(birth.toJulianDay());
        const Region& home = homeRegion(r);
        e.idNumber = identityNumber(r, home, birth, e.male);
        e.idAddress = villageAddress(r, home);
        e.address = r.chance(0.7) ? cityAddress(r) : e.idAddress;
        e.phone = mobileNumber(r);
        const int age = endDate.year() - birth.year();
        e.marital = age < 30 && r.chance(0.5) ? "未婚" : (r.chance(0.1) ? "离异" : "已婚");
        e.health = r.chance(0.8) ? "良好" : "健康";
        // More than half were with the agency before the history starts; the rest join over time.
        e.hired
            = r.chance(0.55) ? m_firstDay - r.between(30, 6 * 365) : m_firstDay + r.below(qMax(1, span - 10));
        e.hireKnown = r.chance(0.95);
        if (r.chance(0.6))
            e.trained = e.hired + r.between(0, 30);
        // Three in a hundred may land in any department, office included; the others are drawn
        // from the departments that are not office ones.
        e.dept
            = r.chance(0.03) ? r.pick(m_depts) : r.pick(matching(m_depts, { "行政", "办公", "财务" }, true));
        // The smaller of two draws favours the front of the list. With five entries the first one
        // comes up in 1 - (4/5)² = 36 % of cases instead of 20 %.
        e.education = m_education[qMin(r.below(int(m_education.size())), r.below(int(m_education.size())))];
        e.major = r.pick(m_majors);
        static const char* const certificates[] = { "健康证", "健康证、养老护理员证", "健康证、母婴护理证",
            "健康证、育婴师证", "健康证、护士资格证", "养老护理员证" };
        e.certificate = r.pick(certificates);
        if (hasLeft && r.chance(0.12)) {
            // Whoever leaves has been employed for at least 120 days, leaves no earlier than 60
            // days into the history and at least 30 days before its end. Someone hired too late
            // for this stays.
            const int from = qMax(e.hired + 120, m_firstDay + 60);
            if (from < dayOf(m_end) - 30) {
                e.leftOn = r.between(from, dayOf(m_end) - 30);
                e.dismissed = r.chance(0.2);
            }
        }
        m_employees.append(e);
    }
}

// Finds a caregiver for the period by random tries with a fixed limit, which keeps the cost per
// placement bounded however large the staff is. The demands are dropped step by step: first the
// wanted sex, then being free, and finally being employed at the time, so an index is returned in
// every case.
int Agency::chooseCaregiver(Random& r, Moment from, Moment to, int wantMale)
{
    const int n = int(m_employees.size());
    auto available = [&](const Employee& e) {
        // Employment must cover the first and the last day of the period. For a placement still
        // running, the caller passes an end 30 days after the history, which rules out everyone
        // with a leaving day.
        if (e.hired > dayOf(from) || e.leftOn < dayOf(to))
            return false;
        // Two periods overlap when each starts before the other ends. Touching is allowed: work
        // that ended at 12:00 does not block a start at 12:00.
        for (const auto& b : e.busy)
            if (b.first < to && from < b.second)
                return false;
        return true;
    };
    for (int attempt = 0; attempt < 60; ++attempt) {
        const int i = r.below(n);
        // For the first 40 tries a caregiver of the other sex is skipped; the last 20 accept
        // anyone who is free.
        if (wantMale >= 0 && attempt < 40 && int(m_employees[i].male) != wantMale)
            continue;
        if (available(m_employees[i]))
            return i;
    }
    // Everyone is booked: a caregiver on the books is placed twice, as a busy agency does.
    for (int attempt = 0; attempt < 60; ++attempt) {
        const int i = r.below(n);
        if (m_employees[i].hired <= dayOf(from) && m_employees[i].leftOn >= dayOf(to))
            return i;
    }
    // The last resort looks at neither dates nor bookings. It needs at least one employee, which
    // generate() demands.
    return r.below(n);
}

// Draws everything that describes the person and the place of care, guided by the kind of the
// category, so c.category has to be set before. The telephone number is left to the caller.
// consultations() uses it too, for people who never became customers.
void Agency::customerData(Customer& c, Random& r)
{
    const Category& cat = m_categories[c.category];
    c.care = cat.kind;
    static const char* const hospitals[]
        = { "市第一人民医院", "市中心医院", "省人民医院", "市中医院", "市第二人民医院", "大学第一附属医院",
              "市骨科医院", "市肿瘤医院", "市第三人民医院", "市康复医院", "区人民医院" };
    static const char* const maternityHospitals[]
        = { "市妇幼保健院", "省妇幼保健院", "市第一人民医院", "大学第三附属医院" };
    bool inHospital = false;
    switch (c.care) {
    case Care::Maternity: {
        c.male = false;
        c.age = r.between(23, 40);
        inHospital = r.chance(0.35);
        c.place = inHospital ? QByteArray(r.pick(maternityHospitals)) : cityAddress(r);
        c.ward = inHospital ? r.pick(matching(m_wards, { "产", "妇" })) : homeWard();
        const Texts after = matching(m_illness, { "产", "新生儿" });
        c.illness = after == m_illness ? QByteArray() : r.pick(after);
        // Leaves out the entries for partial or missing self-care, so a mother gets the first of
        // the rest; with the fallback list that is "完全自理".
        c.selfCare = matching(m_selfCare, { "不", "半" }, true).first();
        break;
    }
    case Care::Home:
        c.male = r.chance(0.45);
        // The sum of two draws piles up in the middle: ages run from 65 to 97 and are most
        // frequent at 65 + 16 = 81. Hospital patients below run from 55 to 97 with the peak at 76.
        c.age = 65 + r.below(17) + r.below(17);
        c.place = cityAddress(r);
        c.ward = homeWard();
        c.illness = r.pick(matching(m_illness, { "产", "新生儿" }, true));
        c.selfCare = r.pick(m_selfCare);
        break;
    case Care::Hospital:
        c.male = r.chance(0.5);
        c.age = 55 + r.below(22) + r.below(22);
        inHospital = r.chance(0.9);
        c.place = inHospital ? QByteArray(r.pick(hospitals)) : cityAddress(r);
        c.ward
            = inHospital ? r.pick(matching(m_wards, { "产", "妇", "儿", "家庭", "居家" }, true)) : homeWard();
        c.illness = r.pick(matching(m_illness, { "产", "新生儿" }, true));
        // Three quarters take the larger of two draws and so lean towards the end of the list.
        // With three entries the last one has a chance of 1 - (2/3)² = 5/9 there.
        c.selfCare = r.chance(0.75)
            ? m_selfCare[qMax(r.below(int(m_selfCare.size())), r.below(int(m_selfCare.size())))]
            : r.pick(m_selfCare);
        break;
    }
    if (inHospital) {
        // "12床", "305-2" or "8楼21床".
        const int k = r.weighted({ 5, 3, 2 });
        if (k == 1) {
            // Put together in pieces: 3 and "0" give "30", then "5-" and "2" complete "305-2".
            c.room = QByteArray::number(r.between(1, 18)) + "0";
            c.room += QByteArray::number(r.between(1, 9)) + "-";
            c.room += QByteArray::number(r.between(1, 3));
        } else {
            if (k == 2)
                c.room = QByteArray::number(r.between(2, 22)) + "楼";
            c.room += QByteArray::number(r.between(1, k == 2 ? 40 : 60)) + "床";
        }
    }
    // An age of 0 means unknown, and extras() checks for it before working out the age of a
    // relative.
    if (r.chance(0.03))
        c.age = 0; // not given
    c.sex = c.male ? "男" : "女";
    c.name = personName(r, c.male);
    c.weight = r.chance(0.6) ? QByteArray::number(c.male ? r.between(50, 90) : r.between(40, 80)) + "公斤"
                             : QByteArray();
    c.special = r.chance(0.5) ? r.pick(m_special) : QByteArray();
    // "无" is a valid entry of the list but says there is no wish, so the field is left empty.
    if (c.special == "无")
        c.special.clear();
    static const char* const signs[]
        = { "夜间躁动", "吞咽困难", "偶有意识模糊", "大小便失禁", "情绪低落", "血压不稳", "行走不稳" };
    c.abnormal = c.care != Care::Maternity && r.chance(0.2) ? QByteArray(r.pick(signs)) : QByteArray();
    static const char* const notes[] = { "需要会做饭", "老人脾气较急，需耐心", "每周复查一次", "家属晚上陪护",
        "需协助康复训练", "家中有宠物", "需要讲普通话" };
    c.note = r.chance(0.12) ? QByteArray(r.pick(notes)) : QByteArray();
    c.media = r.pick(m_media);
    static const char* const remarks[] = { "已电话回访，家属满意", "家属要求更换护理员时提前通知",
        "注意按时提醒续费", "老客户，第二次签约" };
    c.remark = r.chance(0.05) ? QByteArray(r.pick(remarks)) : QByteArray();
    c.meals = c.care == Care::Hospital ? r.chance(0.3) : r.chance(0.9);
    c.careFee = cat.careFee;
    c.mgmtFee = cat.mgmtFee;
    // About one customer in seven has a fee that differs from the standard, though not below 50
    // yuan: 180 may become 160 or 210, while 60 less 20 is raised to 50. Enquiries keep the fee of
    // the category.
    if (r.chance(0.15)) // a fee agreed with the family
        c.careFee = qMax(50.0, c.careFee + double(r.pick(std::array { -20, -10, 10, 20, 30 })));
}

// Draws the length of a service in days. A weight first selects a range, then a day within it is
// drawn, so both lists need the same number of entries. The weights add up to 100 and read as
// percentages: 40 % of maternity contracts last exactly 26 days, and 2 % of hospital stays 91 to
// 180.
int durationDays(Random& r, Care care)
{
    struct Bucket {
        int lo, hi;
    };
    auto draw = [&r](std::initializer_list<int> weights, std::initializer_list<Bucket> buckets) {
        const Bucket b = buckets.begin()[r.weighted(weights)];
        return r.between(b.lo, b.hi);
    };
    switch (care) {
    case Care::Maternity:
        return draw({ 40, 22, 10, 10, 6, 7, 5 },
            { { 26, 26 }, { 42, 42 }, { 30, 30 }, { 56, 56 }, { 84, 84 }, { 15, 25 }, { 90, 120 } });
    case Care::Home:
        return draw(
            { 25, 30, 25, 14, 6 }, { { 20, 45 }, { 46, 90 }, { 91, 180 }, { 181, 365 }, { 366, 900 } });
    case Care::Hospital:
        break;
    }
    return draw(
        { 20, 25, 25, 18, 10, 2 }, { { 2, 5 }, { 6, 10 }, { 11, 20 }, { 21, 40 }, { 41, 90 }, { 91, 180 } });
}

// Divides the service of one customer among one to three caregivers and books them. Expects start,
// end, kind and sex of the customer to be set, and records where the placements lie in
// m_placements.
void Agency::placements(int ci, Random& r)
{
    Customer& c = m_customers[ci];
    const Moment last = endOf(c);
    // Replacements: a caregiver ends work and the next one starts the same day.
    const int changes = r.weighted({ 78, 17, 5 });
    QVector<Moment> starts { c.start };
    for (int k = 0; k < changes; ++k) {
        // A replacement comes no sooner than a day after the previous start and at least three
        // hours before the end. That leaves room for the delay of up to two hours added to p.start
        // below. A service of a single day has no such gap, and the loop stops.
        const Moment lo = starts.last() + Day, hi = last - 3 * 3600;
        if (hi <= lo)
            break;
        // During the day, like every operator's work.
        const int day = dayOf(lo) + int(r.unit() * double(dayOf(hi) - dayOf(lo) + 1));
        const int hour = r.between(8, 18);
        // Only the day is certain to lie in the range, as hour and minute are drawn freely, so the
        // result is pulled back between lo and hi. qBound() needs lo not above hi, which the check
        // before ensures.
        starts.append(qBound(lo, at(day, hour, r.between(0, 59)), hi));
    }
    c.firstPlacement = int(m_placements.size());
    // Mothers are given a woman, a quarter of the male customers a man, and for the rest the sex
    // does not matter.
    const int wantMale = c.care == Care::Maternity ? 0 : (c.male && r.chance(0.25) ? 1 : -1);
    for (int k = 0; k < starts.size(); ++k) {
        Placement p;
        p.customer = ci;
        p.start = k == 0 ? c.start : starts[k] + 60 * r.between(0, 120);
        // A placement ends at the agreed moment of change, while the next one may start up to two
        // hours later. The last one takes the end of the contract, which may be Open.
        p.end = k + 1 < starts.size() ? starts[k + 1] : c.end;
        // Now and then a running customer waits for a new caregiver after the last one left.
        if (p.end == Open && r.chance(0.02) && m_end - p.start > 3 * Day) {
            // Only the placement is closed, one or two days before the end of the history; c.end
            // stays Open. The condition of more than three days of work keeps the new end after
            // the start.
            const int hour = r.between(9, 17);
            p.end = at(dayOf(m_end) - r.between(1, 2), hour, r.between(0, 59));
        }
        if (p.end != Open && p.end <= p.start)
            p.end = p.start + 3600;
        // A placement still running is booked 30 days beyond the end of the history, so its
        // caregiver counts as taken for any later start.
        const Moment busyTo = p.end == Open ? m_end + 30 * Day : p.end;
        p.employee = chooseCaregiver(r, p.start, busyTo, wantMale);
        m_employees[p.employee].busy.append({ p.start, busyTo });
        if (p.end == Open)
            m_employees[p.employee].workingAtEnd = true;
        m_placements.append(p);
    }
    c.placementCount = int(starts.size());
    c.firstCaregiver = m_placements[c.firstPlacement].employee;
}

// Searches backwards for the latest placement begun on or before the day, so on a day of change
// the new caregiver is the answer. For a day before all of them it returns the first.
int Agency::placementOn(const Customer& c, int day) const
{
    for (int k = c.placementCount - 1; k >= 0; --k)
        if (dayOf(m_placements[c.firstPlacement + k].start) <= day)
            return c.firstPlacement + k;
    return c.firstPlacement;
}

// Writes the receipts of one customer: a first payment, renewals, and for an ended contract the
// settlement. The totals it leaves in the customer are the basis for wages(). It has to run after
// extras(), whose special services enter the settlement.
void Agency::ledger(int ci, Random& r)
{
    Customer& c = m_customers[ci];
    auto pickDays = [&](bool first) {
        switch (c.care) {
        case Care::Maternity:
            // Most mothers pay for the whole service at once, up to 42 days. The started day is
            // added because daysBetween() drops it: 25 days and 23 hours give 26.
            return first && r.chance(0.6) ? qMin(42, daysBetween(c.start, endOf(c)) + 1)
                                          : r.pick(std::array { 7, 15, 15, 30 });
        case Care::Home:
            return r.pick(std::array { 30, 30, 30, 30, 15, 60, 90 });
        case Care::Hospital:
            break;
        }
        // Repeated values act as weights: three of the ten entries are 7, so a week is paid in 30
        // % of cases.
        return r.pick(std::array { 3, 5, 7, 7, 7, 10, 10, 15, 15, 30 });
    };
    auto received = [&](double due) {
        // Most families pay what is due; some round it down to a neat sum.
        const int k = r.weighted({ 88, 8, 4 });
        // The integer division cuts off the last digit, so 1265 is paid as 1260. The next case
        // cuts off two digits and gives 1200, and is skipped up to 100 yuan, where 0 could remain.
        if (k == 1)
            return double(qint64(due) / 10 * 10);
        if (k == 2 && due > 100)
            return double(qint64(due) / 100 * 100);
        return due;
    };
    auto method = [&] { return r.weighted({ 35, 35, 15, 15 }); };
    const Moment settle = endOf(c);
    // Payment starts from the first day of work. If the first payment is skipped, paidUntil stays
    // here and the first round of the loop below collects it around that day.
    c.paidUntil = dayOf(c.start);
    Moment lastRow = c.start;
    // Registration: the first payment, unless the family pays later.
    if (!r.chance(0.05)) {
        const int days = qMax(1, pickDays(true));
        const double due = c.careFee * days;
        const int minutes = r.between(1, 15);
        // Starts lie at least ten minutes before the end of the history, but the payment may
        // follow up to 16 minutes later, hence the limit.
        const Moment t = qMin(m_end, c.start + 60 * minutes + r.between(0, 59));
        const double got = received(due);
        m_ledger.append(
            { t, ci, c.paidUntil, c.careFee, days, due, got, method(), c.handler, c.paidUntil + days, "" });
        c.paidDays = days;
        c.paidTotal = got;
        c.paidUntil += days;
        lastRow = t;
    }
    // Renewals when the paid-up day comes, a little early or a little late.
    for (;;) {
        const int day = c.paidUntil + r.pick(std::array { -3, -2, -1, -1, 0, 0, 0, 1, 2, 3 });
        Moment t = timeOn(r, day, 8, 19);
        // A renewal drawn early could fall before the previous receipt. It is then moved to one to
        // two hours after it, which keeps the receipts of a customer in order.
        if (t <= lastRow)
            t = lastRow + 3600 + r.between(0, 3599);
        // The loop comes to an end because each payment moves paidUntil on by at least three days.
        // For a running contract settle is the end of the history.
        if (t >= settle || t > m_end)
            break;
        const int days = pickDays(false);
        const double due = c.careFee * days;
        const double got = received(due);
        static const char* const renewalNotes[] = { "", "", "", "", "家属代缴", "续费" };
        m_ledger.append({ t, ci, c.paidUntil, c.careFee, days, due, got, method(), op(r), c.paidUntil + days,
            r.pick(renewalNotes) });
        c.paidDays += days;
        c.paidTotal += got;
        c.paidUntil += days;
        lastRow = t;
    }
    if (c.end == Open)
        return;
    // Settlement: the days used, overtime and every special service against what was paid.
    double specials = 0;
    // extras() has just appended the services of this customer, so they are the last ones in the
    // list, and the search can stop at the first that belongs to someone else.
    for (int i = int(m_specials.size()) - 1; i >= 0 && m_specials[i].customer == ci; --i)
        specials += m_specials[i].amount;
    const int days = daysBetween(c.start, c.end);
    const double care = days * c.careFee;
    const double overtime = r.chance(0.06) ? double(r.pick(std::array { 50, 100, 150, 200 })) : 0.0;
    const double extraMgmt = r.chance(0.03) ? double(r.between(2, 10) * 10) : 0.0;
    const double total = care + overtime + specials;
    // A negative balance is paid back. Ten days at 180 and services of 60 make 1860; with 2100
    // already paid, the settlement row shows -240 as due and as received.
    const double balance = total - c.paidTotal;
    const Moment t = c.end + r.between(0, 59);
    m_ledger.append({ t, ci, c.paidUntil, c.careFee, 0, balance, balance, method(), op(r), -1, "客户结算" });
    c.paidTotal = total;
    // A service shorter than 24 hours enters the sums with 0 days but is recorded as one.
    c.paidDays = days == 0 ? 1 : days;
    c.careTotal = total;
    c.mgmtTotal = days * c.mgmtFee + extraMgmt;
    // The caregivers get what remains after the management fee. In the example above, ten days at
    // 30 leave 1860 - 300 = 1560, which wages() divides among the placements.
    c.wageTotal = total - c.mgmtTotal;
}

// Adds what surrounds the contract: relatives, telephone, special services, care records, rewards
// and penalties. It needs the placements of the customer to know who was working on a given day.
void Agency::extras(int ci, Random& r)
{
    Customer& c = m_customers[ci];
    const int first = dayOf(c.start), last = dayOf(qMin(endOf(c), m_end));
    // Includes both the first and the last day; for a running contract the last day is that of the
    // history.
    auto dayWithin = [&] { return first + r.below(last - first + 1); };
    // Relatives, entered at registration; the customer's telephone is usually a relative's.
    const int relatives = r.weighted({ 15, 60, 25 });
    // The texts are UTF-8, where such a character takes three bytes: left(3) is the surname, and
    // mid(3) further down is the given name.
    const QByteArray surname = c.name.left(3); // every surname drawn is one character
    const Texts elderOfWoman = matching(m_relations, { "父", "母" }, true);
    const Texts elderOfMan = matching(elderOfWoman, { "丈夫" }, true);
    for (int k = 0; k < relatives; ++k) {
        Relative rel;
        rel.customer = ci;
        if (c.care == Care::Maternity)
            rel.relation = k == 0 ? matching(m_relations, { "丈夫", "配偶" }).first() : r.pick(m_relations);
        else // the parents of an old customer are no longer alive, nor is a man anyone's husband
            rel.relation = r.pick(c.male ? elderOfMan : elderOfWoman);
        // The relation decides the sex where it names one. For others, such as "配偶", it is drawn
        // evenly.
        const bool man = contains(rel.relation, { "儿子", "女婿", "孙子", "侄子", "丈夫", "父亲" });
        const bool woman = contains(rel.relation, { "女儿", "儿媳", "母亲", "妻子", "孙女" });
        const bool male = man || (!woman && r.chance(0.5));
        rel.name = personName(r, male);
        // Children of a man carry his surname.
        if (c.male && contains(rel.relation, { "儿子", "女儿", "子女", "孙子", "孙女" }))
            rel.name = surname + rel.name.mid(3);
        rel.phone = mobileNumber(r);
        if (r.chance(0.4)) {
            // An age that fits the relation to the customer.
            int age = c.age > 0 ? c.age + r.between(-4, 4) : r.between(30, 70); // spouse, sibling, friend
            // The order of the tests matters: "孙子" and "孙女" also contain the characters of the
            // next test and would otherwise get the age of a child. A daughter of a customer aged
            // 80 is between 48 and 58.
            if (contains(rel.relation, { "孙" }))
                age = r.between(18, 35);
            else if (contains(rel.relation, { "子", "女", "儿", "媳", "婿", "侄" }))
                age = c.age > 0 ? qMax(20, c.age - r.between(22, 32)) : r.between(30, 55);
            else if (contains(rel.relation, { "父", "母" }))
                age = c.age + r.between(22, 30);
            const QDate birth { QDate::fromJulianDay(first).year() - age, r.between(1, 12),
                r.between(1, 28) };
            rel.idNumber = identityNumber(r, cityRegion(r), birth, male);
        }
        rel.employer = employerName(r);
        // Someone cared for at home without a ward entry may share the address with the relative;
        // a hospital address is not taken over.
        rel.address
            = r.chance(0.5) && c.ward.isEmpty() && c.care != Care::Hospital ? c.place : cityAddress(r);
        m_relatives.append(rel);
    }
    // The index leads to the first of the relatives just appended for this customer.
    c.phone = relatives > 0 && r.chance(0.85) ? m_relatives[m_relatives.size() - relatives].phone
                                              : mobileNumber(r);

    // Special services within the service period.
    if (r.chance(0.25)) {
        const int n = r.between(1, 3);
        QVector<Special> made;
        for (int k = 0; k < n; ++k) {
            Special s;
            s.customer = ci;
            s.day = dayWithin();
            s.employee = m_placements[placementOn(c, s.day)].employee;
            s.item = r.pick(c.care == Care::Maternity ? m_maternityItems : m_careItems);
            // One service in five is charged for two to five times at once: 30 yuan becomes 60 to
            // 150.
            s.amount = m_items[s.item].price * (r.chance(0.2) ? r.between(2, 5) : 1);
            static const char* const notes[] = { "", "", "家属要求", "按次收费", "医生建议" };
            s.note = r.pick(notes);
            s.op = op(r);
            // The weights give 0 or 1, so one entry in five is made the day after, but not after
            // the end of the history.
            s.opDay = qMin(s.day + r.weighted({ 80, 20 }), dayOf(m_end));
            made.append(s);
        }
        std::sort(
            made.begin(), made.end(), [](const Special& a, const Special& b) { return a.opDay < b.opDay; });
        m_specials += made;
    }
    // Care records.
    if (r.chance(0.3)) {
        static const char* const care[] = { "按时服药，协助翻身拍背", "协助进食，喂水喂药",
            "擦身更衣，保持皮肤清洁", "陪同下床活动，防止跌倒", "测量血压，血压平稳", "协助康复训练半小时",
            "夜间睡眠尚可，按时吸痰", "输液顺利，饮食清淡", "观察伤口，无渗出", "陪护聊天，情绪稳定" };
        static const char* const maternity[] = { "产妇恢复良好，按时哺乳", "新生儿洗澡抚触",
            "月子餐四顿，汤水充足", "宝宝黄疸消退", "协助产妇排恶露护理", "夜间喂奶两次，宝宝睡眠好" };
        const int n = r.between(1, 4);
        for (int k = 0; k < n; ++k) {
            CareNote note { ci, dayWithin(), r.pick(m_health), {} };
            if (c.care == Care::Maternity) {
                note.notes = r.pick(maternity);
            } else {
                note.notes = QByteArray(r.pick(care)) + "；";
                note.notes += r.pick(care);
            }
            m_careNotes.append(note);
        }
    }
    // Rewards and penalties for the caregivers who worked here.
    for (int k = 0; k < c.placementCount; ++k) {
        if (!r.chance(0.04))
            continue;
        const Placement& p = m_placements[c.firstPlacement + k];
        // The day is drawn within the caregiver's own placement, not the whole service, because
        // another person may have worked for the rest.
        const int from = dayOf(p.start), to = dayOf(p.end == Open ? m_end : qMin(p.end, m_end));
        Reward w;
        w.day = from + r.below(to - from + 1);
        w.employee = p.employee;
        w.customer = r.chance(0.7) ? ci : -1;
        w.type = r.pick(m_rewardTypes);
        // The type comes from the table, so a penalty is recognised by its words. "投诉扣款" is one
        // and costs 20 to 200 yuan; a reward brings 50 to 300.
        const bool penalty = contains(w.type, { "罚", "扣", "惩", "批评", "投诉" });
        static const char* const good[]
            = { "家属来信表扬", "工作认真负责", "获得客户锦旗", "护理得当，客户康复快" };
        static const char* const bad[] = { "迟到早退", "私自离岗", "与家属发生争执", "未按要求护理" };
        w.reason = penalty ? r.pick(bad) : r.pick(good);
        w.amount = penalty ? -double(r.between(2, 20) * 10) : double(r.between(1, 6) * 50);
        w.note = "";
        w.op = op(r);
        m_rewards.append(w);
    }
}

void Agency::makeCustomers()
{
    const int n = m_opt.customers;
    Random r = m_random.fork(2);
    // Start moments over the period, the agency growing by half over it.
    QVector<Moment> starts(n);
    const Moment begin = Moment(m_firstDay) * Day;
    const double g = 0.5, span = double(m_end - begin);
    for (auto& s : starts) {
        const double u = r.unit();
        // Inverts the distribution of a rate growing linearly from 1 to 1 + g. The draw u = 0.5
        // gives (√1.625 - 1) / 0.5 ≈ 0.55, so half of the contracts start in the last 45 % of the
        // period; u = 1 gives exactly 1.
        const double t = (std::sqrt(1.0 + g * (2.0 + g) * u) - 1.0) / g;
        const int day = dayOf(begin + Moment(t * span));
        // Position 0 stands for 7 o'clock and position 12 for 19, with most contracts starting in
        // the morning.
        const int hour = 7 + r.weighted({ 3, 10, 12, 12, 10, 8, 10, 10, 9, 8, 6, 4, 2 });
        s = at(day, hour, r.between(0, 59));
        // Leaves at least ten minutes before the end of the history; later starts are spread over
        // the three hours before that.
        if (s > m_end - 600)
            s = m_end - 600 - 60 * r.between(0, 180);
    }
    // Contract numbers are given by position, so sorting makes them rise with the start of the
    // service.
    std::sort(starts.begin(), starts.end());
    m_customers.resize(n);
    m_placements.reserve(n * 5 / 4);
    m_ledger.reserve(n * 4);
    for (int i = 0; i < n; ++i) {
        Customer& c = m_customers[i];
        // A generator for each customer, numbered by position, keeps the number of draws made for
        // one from shifting those of the next.
        Random cr = r.fork(quint64(i) + 1);
        // The first contract is "010001". At the limit set in generate(), the last one is 10001 +
        // 989998 = 999999, which still fits six digits.
        c.contract = QByteArray::number(10001 + i).rightJustified(6, '0');
        c.start = starts[i];
        c.handler = op(cr);
        c.category = cr.below(int(m_categories.size()));
        customerData(c, cr);
        // The service ends in office hours on the day its length gives.
        const int hour = cr.between(8, 19);
        const Moment planned = at(dayOf(c.start) + durationDays(cr, c.care), hour, cr.between(0, 59));
        // A planned end in the last ten minutes or later leaves the service running, so the
        // settlement, made within a minute of the end, stays inside the history.
        c.end = planned < m_end - 600 ? qMax(planned, c.start + 3600) : Open;
        // The order is fixed: extras() looks up the caregivers in the placements, and ledger()
        // adds up the special services made by extras().
        placements(i, cr);
        extras(i, cr);
        ledger(i, cr);
    }
}

void Agency::consultations()
{
    Random r = m_random.fork(3);
    // Copies the data of the customer into an enquiry made zero to seven days before the start,
    // the weights standing for the number of days.
    auto fromCustomer = [&](const Customer& c) {
        Consultation q;
        q.day = dayOf(c.start) - r.weighted({ 20, 30, 20, 10, 8, 6, 4, 2 });
        q.converted = true;
        q.name = c.name;
        q.sex = c.sex;
        q.age = c.age;
        q.phone = c.phone;
        q.selfCare = c.selfCare;
        q.special = c.special;
        q.weight = c.weight;
        q.illness = c.illness;
        q.place = c.place;
        q.ward = c.ward;
        q.room = c.room;
        q.way = r.pick(m_consultWays);
        q.contacts = r.weighted({ 60, 30, 10 }) + 1;
        q.media = c.media;
        q.planned = r.chance(0.7) ? dayOf(c.start) : -1;
        q.category = m_categories[c.category].name;
        q.sexWanted
            = c.care == Care::Maternity ? matching(m_sexWanted, { "女" }).first() : m_sexWanted.first();
        q.fee = m_categories[c.category].careFee;
        q.op = c.handler;
        return q;
    };
    for (const Customer& c : m_customers)
        if (r.chance(0.45))
            m_consultations.append(fromCustomer(c));
    // Enquiries that did not (yet) lead to a contract.
    const int open = int(m_customers.size()) / 4;
    static const char* const remarks[] = { "", "", "价格偏高，再考虑", "已找到其他护工", "等出院后再联系",
        "要求男护工，暂无合适人选", "下周再来电" };
    for (int k = 0; k < open; ++k) {
        // This customer exists only to reuse customerData() and the conversion above and is not
        // kept. Telephone, handler and start are normally set by other stages and are therefore
        // given here.
        Customer c;
        c.category = r.below(int(m_categories.size()));
        Random cr = r.fork(quint64(k) + 1);
        customerData(c, cr);
        c.phone = mobileNumber(cr);
        c.handler = op(cr);
        const double u = r.unit();
        // Squaring the draw moves enquiries towards the end: 0.5 reaches back only a quarter of
        // the history.
        c.start = at(dayOf(m_end) - int(u * u * double(dayOf(m_end) - m_firstDay)), 9, 0);
        Consultation q = fromCustomer(c);
        // Replaces the day that fromCustomer() placed before the start, since no service ever
        // began.
        q.day = dayOf(c.start);
        q.converted = false;
        q.planned = r.chance(0.5) ? q.day + r.between(1, 14) : -1;
        q.remark = r.pick(remarks);
        m_consultations.append(q);
    }
    std::stable_sort(m_consultations.begin(), m_consultations.end(),
        [](const Consultation& a, const Consultation& b) { return a.day < b.day; });
}

void Agency::staffRecords()
{
    Random r = m_random.fork(4);
    const int today = dayOf(m_end);
    static const char* const reasons[] = { "回家探亲", "生病", "家中有事", "农忙", "孩子生病" };
    static const char* const advanceNotes[] = { "生活费", "家中急用", "", "交房租" };
    for (int i = 0; i < m_employees.size(); ++i) {
        const Employee& e = m_employees[i];
        // The part of the employment that lies within the history; below 30 days nothing is
        // recorded.
        const int from = qMax(e.hired, m_firstDay), to = qMin(e.leftOn, today);
        if (to - from < 30)
            continue;
        if (r.chance(0.08)) {
            const int day = r.between(from, to);
            const int back = day + r.between(1, 15);
            // A return after the end of the history is not known yet, and one in ten is still
            // unrecorded; both give -1.
            m_leaves.append({ i, day, back <= today && r.chance(0.9) ? back : -1, r.pick(reasons), op(r) });
        }
        if (r.chance(0.1)) {
            const int n = r.between(1, 2);
            for (int k = 0; k < n; ++k)
                m_advances.append(
                    { i, r.between(from, to), double(r.between(2, 10) * 100), r.pick(advanceNotes), op(r) });
        }
    }
    std::stable_sort(
        m_leaves.begin(), m_leaves.end(), [](const Leave& a, const Leave& b) { return a.from < b.from; });
    std::stable_sort(m_advances.begin(), m_advances.end(),
        [](const Advance& a, const Advance& b) { return a.day < b.day; });
    std::stable_sort(
        m_rewards.begin(), m_rewards.end(), [](const Reward& a, const Reward& b) { return a.day < b.day; });
}

// Pays the caregivers of about a tenth of the settled customers and lets them collect some of the
// payments. It changes customers, placements, special services, rewards and advances, so it has to
// run before any of them is written.
void Agency::wages()
{
    Random r = m_random.fork(5);
    // A few settled customers whose caregivers were paid: the wage total of each placement is fixed
    // as its share of the caregivers' total, then paid in full or in part.
    for (int ci = 0; ci < m_customers.size(); ++ci) {
        Customer& c = m_customers[ci];
        if (c.end == Open || c.wageTotal <= 0 || !r.chance(0.1))
            continue;
        const int payDay = dayOf(c.end) + r.between(1, 15);
        const Moment payAt = timeOn(r, payDay, 9, 17);
        if (payAt > m_end)
            continue;
        int totalDays = 0;
        for (int k = 0; k < c.placementCount; ++k) {
            const Placement& p = m_placements[c.firstPlacement + k];
            // A placement of less than a day counts as one, so it gets a share and the total
            // cannot be 0. The ends are real moments, because running contracts were skipped
            // above.
            totalDays += qMax(1, daysBetween(p.start, p.end));
        }
        double left = c.wageTotal;
        for (int k = 0; k < c.placementCount; ++k) {
            Placement& p = m_placements[c.firstPlacement + k];
            const int days = daysBetween(p.start, p.end);
            // The last placement takes the remainder, so the shares add up to the total despite
            // rounding: 1000 over three equal placements gives 333.33, 333.33 and 333.34.
            const double share
                = k + 1 == c.placementCount ? fen(left) : fen(c.wageTotal * qMax(1, days) / totalDays);
            left -= share;
            const bool full = r.chance(0.7);
            // A part payment is half the share cut down to full tens: 333.33 gives 166 and then
            // 160.
            const double amount = full ? share : double(qint64(share / 2) / 10 * 10);
            p.wageTotal = share;
            p.paid = amount;
            p.lastPaid = p.end;
            p.wageState = full ? "已结清" : "已结部分";
            c.wagePaid += amount;
            // Payments of one customer are set a second apart, which keeps them in the order of
            // the placements when sorted by time.
            m_payments.append({ c.firstPlacement + k, p.start, p.end, payAt + k, days, amount, op(r) });
        }
    }
    std::stable_sort(m_payments.begin(), m_payments.end(),
        [](const WagePayment& a, const WagePayment& b) { return a.at < b.at; });

    // Some payments were collected: everything open of the caregiver up to that day is paid out with
    // it and becomes "已结算".
    QVector<QVector<int>> specialsOf(m_employees.size()), rewardsOf(m_employees.size()),
        advancesOf(m_employees.size());
    for (int i = 0; i < m_specials.size(); ++i)
        specialsOf[m_specials[i].employee].append(i);
    for (int i = 0; i < m_rewards.size(); ++i)
        rewardsOf[m_rewards[i].employee].append(i);
    for (int i = 0; i < m_advances.size(); ++i)
        advancesOf[m_advances[i].employee].append(i);
    QVector<std::pair<int, int>> taken; // day, payment
    for (int i = 0; i < m_payments.size(); ++i) {
        const int day = dayOf(m_payments[i].at) + r.between(0, 10);
        if (day <= dayOf(m_end) && r.chance(0.65))
            taken.append({ day, i });
    }
    // Handled in the order of days, so that an open amount goes to the caregiver's earliest
    // collection that may include it.
    std::stable_sort(taken.begin(), taken.end());
    for (const auto& [day, i] : taken) {
        WagePayment& w = m_payments[i];
        const int e = m_placements[w.placement].employee;
        double specials = 0, rewards = 0, advances = 0;
        for (int k : specialsOf[e])
            if (!m_specials[k].settled && m_specials[k].opDay <= day) {
                // The mark keeps the service out of the caregiver's later collections; it is also
                // written as the state of the record. Rewards and advances are treated alike.
                m_specials[k].settled = true;
                specials += m_specials[k].amount;
            }
        for (int k : rewardsOf[e])
            if (!m_rewards[k].settled && m_rewards[k].day <= day) {
                m_rewards[k].settled = true;
                rewards += m_rewards[k].amount;
            }
        for (int k : advancesOf[e])
            if (!m_advances[k].settled && m_advances[k].day <= day) {
                m_advances[k].settled = true;
                advances += m_advances[k].amount;
            }
        w.collected = true;
        // Penalties are negative and lower the sum. With 780 paid, -50 and 60 the gross is 790;
        // less an advance of 300 and plus 100 overtime, 590 is handed out.
        const double gross = w.amount + rewards + specials;
        const double overtime = r.chance(0.1) ? 50.0 * r.between(1, 4) : 0.0;
        m_collections.append({ i, day, r.weighted({ 70, 20, 3, 7 }), op(r), gross, advances, overtime,
            gross - advances + overtime });
    }
}

// Derives the status from what the earlier stages decided, which is why it needs all placements to
// be made.
void Agency::employeeStatuses()
{
    Random r = m_random.fork(6);
    const QByteArray working = "上工";
    const Texts left = matching(m_staffStatus, { "离职", "辞退" });
    // Without a word for dismissal, matching() returns the words for leaving, so first() has an
    // entry to give.
    const Texts dismissed = matching(left, { "辞退" });
    Texts idle;
    for (const auto& s : m_staffStatus)
        if (s != working && !left.contains(s))
            idle.append(s);
    // Reached when the list has no status beside working and leaving; everyone idle then draws
    // from the full list.
    if (idle.isEmpty())
        idle = m_staffStatus;
    for (Employee& e : m_employees) {
        // Running work outranks a leaving day, which the last choice in chooseCaregiver() does not
        // look at.
        if (e.workingAtEnd)
            e.status = working;
        else if (e.leftOn != INT_MAX)
            e.status = e.dismissed ? dismissed.first() : left.first();
        else
            e.status = r.chance(0.75) ? idle.first() : r.pick(idle);
    }
}

// Employees and what is recorded about them.
void Agency::writeStaff()
{
    {
        Insert ins(m_conn,
            QStringLiteral(
                "insert into [员工信息] "
                "([状态],[编号],[姓名],[性别],[出生日期],[身份证号],[婚姻状况],[健康状况],"
                "[入职日期],[部门],[学历],[专业],[培训日期],[所持证书],[身份证地址],[联系电话],[通讯地址],["
                "备注],"
                "[照片1],[照片2],[照片3],[照片4],[照片5],[照片6]) values(:zt,:bh,:xm,:xb,:csrq,:sfzh,:hyzk,"
                ":jkzk,:rzrq,:bm,:xl,:zy,:pxrq,:cyzs,:sfzdz,:lxdh,:txdz,:bz,:zp1,:zp2,:zp3,:zp4,:zp5,:zp6)"));
        for (const Employee& e : m_employees) {
            // The values have to follow the parameter list of the statement, not the table. run()
            // notices a wrong number of values, but not two in the wrong order.
            ins << e.status << e.number << e.name << (e.male ? "男" : "女");
            ins.date(e.birth) << e.idNumber << e.marital << e.health;
            ins.date(e.hireKnown ? e.hired : -1) << e.dept << e.education << e.major;
            ins.date(e.trained) << e.certificate << e.idAddress << e.phone << e.address << "";
            ins << ""
                << ""
                << ""
                << ""
                << ""
                << "";
            ins.run();
        }
    }
    {
        Insert ins(m_conn,
            QStringLiteral("insert into [员工奖惩] "
                           "([日期],[员工编号],[员工姓名],[状态],[奖惩类型],[奖惩原因],[金额],[说明],"
                           "[操作员],[操作日期],[合同号]) "
                           "values(:rq,:ygbh,:ygxm,:zt,:jclx,:jcyy,:je,:sm,:czy,:czrq,:hth)"));
        for (const Reward& w : m_rewards) {
            const Employee& e = m_employees[w.employee];
            ins.date(w.day) << e.number << e.name << (w.settled ? "已结算" : "新增") << w.type << w.reason
                            << w.amount << w.note << m_operators[w.op];
            // A reward without a customer gets an empty contract number.
            ins.date(w.day) << (w.customer < 0 ? QByteArray() : m_customers[w.customer].contract);
            ins.run();
        }
    }
    {
        Insert ins(m_conn,
            QStringLiteral("insert into [员工请假] "
                           "([员工编号],[员工姓名],[请假日期],[销假日期],[请假事由],[说明],[操作员],"
                           "[操作日期]) values(:ygbh,:ygxm,:qjrq,:xjrq,:qjsy,:sm,:czy,:czrq)"));
        for (const Leave& l : m_leaves) {
            const Employee& e = m_employees[l.employee];
            ins << e.number << e.name;
            ins.date(l.from).date(l.to) << l.reason << "" << m_operators[l.op];
            ins.date(l.from).run();
        }
    }
    {
        Insert ins(m_conn,
            QStringLiteral("insert into [员工预支工资] "
                           "([员工编号],[员工姓名],[状态],[预支金额],[操作员],[操作日期],[说明]) "
                           "values(:ygbh,:ygxm,:zt,:yzje,:czy,:czrq,:sm)"));
        for (const Advance& a : m_advances) {
            const Employee& e = m_employees[a.employee];
            ins << e.number << e.name << (a.settled ? "已结算" : "新增") << a.amount << m_operators[a.op];
            ins.date(a.day) << a.note;
            ins.run();
        }
    }
}

// Customers, their relatives and placements; placement numbers follow the start of work.
void Agency::writeCustomers()
{
    {
        Insert ins(m_conn,
            QStringLiteral(
                "insert into [客户信息] "
                "([合同号],[状态],[姓名],[性别],[年龄],[联系电话],[用工类别],[上工日期],[护工编号],"
                "[护理员],[护理地点],[科室],[房间号],[日护理费],[日管理费],[缴费天数],[缴费总额],"
                "[自理情况],[体重],[特殊要求],[病情],[异常表现],[下工日期],[说明],[办理人],[备注],[媒介渠道],"
                "[提醒日期],"
                "[护理费用总额],[管理费用总额],[护工工资总额],[已支工资总额],[是否管饭])"
                " values(:hth,:zt,:xm,:xb,:nl,:lxdh,:yglb,:sgrq,:hgbh,:hly,:hldd,:ks,:fjh,:rhlf,:rglf,:jfts,:"
                "jfze,"
                ":zlqk,:tz,:tsyq,:bq,:ycbx,:xgrq,:sm,:blr,:bz,:mjqd,:txrq,:hlfy,:glfy,:hggz,:yzze,:sfgf)"));
        for (const Customer& c : m_customers) {
            // The row names the first caregiver even when others followed; the changes are found
            // in the placement rows.
            const Employee& e = m_employees[c.firstCaregiver];
            ins << c.contract << (c.end == Open ? "上工" : "下工") << c.name << c.sex << c.age << c.phone
                << m_categories[c.category].name;
            ins.moment(c.start) << e.number << e.name << c.place << c.ward << c.room << c.careFee << c.mgmtFee
                                << c.paidDays << c.paidTotal;
            ins << c.selfCare << c.weight << c.special << c.illness << c.abnormal;
            ins.moment(c.end) << c.note << m_operators[c.handler] << c.remark << c.media;
            ins.date(c.paidUntil) << c.careTotal << c.mgmtTotal << c.wageTotal << c.wagePaid
                                  << (c.meals ? "管饭" : "不管饭");
            ins.run();
        }
    }
    {
        Insert ins(m_conn,
            QStringLiteral("insert into [客户亲属] "
                           "([合同号],[姓名],[关系],[联系电话],[身份证号],[工作单位],[住址],[备注]) "
                           "values(:hth,:xm,:gx,:lxdh,:sfzh,:gzdw,:zz,:bz)"));
        for (const Relative& rel : m_relatives)
            (ins << m_customers[rel.customer].contract << rel.name << rel.relation << rel.phone
                 << rel.idNumber << rel.employer << rel.address << "")
                .run();
    }
    {
        // Placement numbers follow the start of work, as they were issued.
        QVector<int> order(m_placements.size());
        for (int i = 0; i < order.size(); ++i)
            order[i] = i;
        // Positions are sorted instead of m_placements itself, because customers and wage payments
        // refer to placements by index.
        std::stable_sort(order.begin(), order.end(),
            [this](int a, int b) { return m_placements[a].start < m_placements[b].start; });
        Insert ins(m_conn,
            QStringLiteral(
                "insert into [护工上工明细] ([合同号],[状态],[护工编号],[上工日期],[下工日期],[工资总额],"
                "[最近支付工资日期],[已支工资],[工资是否结清]) values(:hth,:zt,:hgbh,:sgrq,:xgrq,:gzze,:zjzf,"
                ":yzgz,:sfjq)"));
        for (int i : order) {
            Placement& p = m_placements[i];
            ins << m_customers[p.customer].contract << (p.end == Open ? "上工" : "下工")
                << m_employees[p.employee].number;
            ins.moment(p.start).moment(p.end) << p.wageTotal;
            ins.moment(p.lastPaid) << p.paid << p.wageState;
            // Kept for writeWages(), which therefore has to run later.
            p.rowid = ins.run();
        }
    }
}

// The cash ledger; receipts are numbered per day in the order the money was taken.
void Agency::writeLedger()
{
    // Receipts are numbered per day in the order they were taken.
    std::stable_sort(
        m_ledger.begin(), m_ledger.end(), [](const LedgerRow& a, const LedgerRow& b) { return a.at < b.at; });
    Insert ins(m_conn,
        QStringLiteral("insert into [客户现金记账] "
                       "([合同号],[客户],[收款日期],[单号],[上次缴费日期],[日费用],[缴费天数],"
                       "[应收金额],[实收金额],[收款方式],[收款人],[下次缴费日期],[说明])"
                       " values(:hth,:kh,:skrq,:dh,:scrq,:rfy,:jfts,:ysje,:ssje,:skfs,:skr,:xcrq,:sm)"));
    int day = -1, seq = 0;
    for (const LedgerRow& l : m_ledger) {
        // The starting value -1 matches no day, so the first row also begins a new count.
        if (dayOf(l.at) != day) {
            day = dayOf(l.at);
            seq = 0;
        }
        // The number has four digits after the date: the first receipt of 30 June 2025 is
        // "2506300001". A fifth digit would break the fixed length, so the run is stopped.
        if (++seq > 9999)
            throw std::invalid_argument(
                "more than 9999 receipts on one day; spread the customers over more years");
        const Customer& c = m_customers[l.customer];
        ins << c.contract << c.name;
        ins.moment(l.at) << receiptPrefix(day) + QByteArray::number(seq).rightJustified(4, '0');
        ins.date(l.prevDay) << l.fee << l.days << l.due << l.received << paymentMethods[l.method]
                            << m_operators[l.op];
        ins.date(l.nextDay) << l.note;
        ins.run();
    }
}

// Special services, care records and consultations.
void Agency::writeCare()
{
    {
        std::stable_sort(m_specials.begin(), m_specials.end(),
            [](const Special& a, const Special& b) { return a.opDay < b.opDay; });
        Insert ins(m_conn,
            QStringLiteral("insert into [客户特殊服务] "
                           "([合同号],[护工编号],[护理员],[服务日期],[客户],[状态],[服务项目],"
                           "[金额],[说明],[操作员],[操作日期],[缴款日期],[缴款单号]) "
                           "values(:hth,:hgbh,:hly,:fwrq,:kh,:zt,"
                           ":fwxm,:je,:sm,:czy,:czrq,:jkrq,:jkdh)"));
        for (const Special& s : m_specials) {
            const Customer& c = m_customers[s.customer];
            const Employee& e = m_employees[s.employee];
            ins << c.contract << e.number << e.name;
            ins.date(s.day) << c.name << (s.settled ? "已结算" : "新增") << m_items[s.item].name << s.amount
                            << s.note << m_operators[s.op];
            // Payment date and receipt number stay empty.
            ins.date(s.opDay) << Null {} << "";
            ins.run();
        }
    }
    {
        std::stable_sort(m_careNotes.begin(), m_careNotes.end(),
            [](const CareNote& a, const CareNote& b) { return a.day < b.day; });
        Insert ins(m_conn,
            QStringLiteral("insert into [客户护理] ([合同号],[日期],[客户],[健康情况],[护理及用药情况]) "
                           "values(:hth,:rq,:kh,:jkqk,:hlyy)"));
        for (const CareNote& n : m_careNotes) {
            const Customer& c = m_customers[n.customer];
            ins << c.contract;
            ins.date(n.day) << c.name << n.health << n.notes;
            ins.run();
        }
    }
    {
        Insert ins(m_conn,
            QStringLiteral(
                "insert into [咨询接待] "
                "([状态],[咨询日期],[姓名],[性别],[年龄],[联系电话],[自理情况],[特殊要求],"
                "[体重],[病情],[护理地点],[科室],[房间号],[咨询方式],[次数],[媒介渠道],[计划用工],[用工类别],"
                "[性别要求],[日护理费],[接待人],[备注]) values(:zt,:zxrq,:xm,:xb,:nl,:lxdh,:zlqk,:tsyq,:tz,"
                ":zybq,:hldd,:ks,:fjh,:zxfs,:cs,:mjqd,:jhyg,:yglb,:xbyq,:rhlf,:jdr,:bz)"));
        for (const Consultation& q : m_consultations) {
            ins << (q.converted ? "上工" : "咨询");
            ins.date(q.day) << q.name << q.sex << q.age << q.phone << q.selfCare << q.special << q.weight
                            << q.illness << q.place << q.ward << q.room << q.way << q.contacts << q.media;
            ins.date(q.planned) << q.category << q.sexWanted << q.fee << m_operators[q.op] << q.remark;
            ins.run();
        }
    }
}

// Wage payments and their collection.
void Agency::writeWages()
{
    {
        Insert ins(m_conn,
            QStringLiteral(
                "insert into [支付工资明细] ([合同号],[护工编号],[上工日期],[下工日期],[上工天数],[实际天数],"
                "[支付金额],[支付人],[工资是否领取],[护工上工编号]) "
                "values(:hth,:hgbh,:sgrq,:xgrq,:sgts,:sjts,"
                ":zfje,:zfr,:sflq,:sgbh)"));
        for (const WagePayment& w : m_payments) {
            const Placement& p = m_placements[w.placement];
            ins << m_customers[p.customer].contract << m_employees[p.employee].number;
            // The id is converted because Insert takes int and double but no 64-bit integer, and
            // the call would be ambiguous.
            ins.moment(w.from).moment(w.to) << w.days << w.days << w.amount << m_operators[w.op]
                                            << (w.collected ? "已领取" : "未领取") << int(p.rowid);
            ins.run();
        }
    }
    {
        Insert ins(m_conn,
            QStringLiteral(
                "insert into [领取工资明细] ([发放日期],[合同号],[护工编号],[护工姓名],[上工日期],[下工日期],"
                "[上工天数],[实际天数],[应发工资],[借支],[加时费],[实发工资],[现金],[微信],[支付宝],[银行卡],"
                "[发放人],[备注]) values(:ffrq,:hth,:hgbh,:hgxm,:sgrq,:xgrq,:sgts,:sjts,:yfgz,:jz,:jsf,:sfgz,"
                ":xj,:wx,:zfb,:yhk,:ffr,:bz)"));
        for (const Collection& k : m_collections) {
            const WagePayment& w = m_payments[k.payment];
            const Placement& p = m_placements[w.placement];
            const Employee& e = m_employees[p.employee];
            ins.date(k.day) << m_customers[p.customer].contract << e.number << e.name;
            ins.date(dayOf(w.from)).date(dayOf(w.to))
                << w.days << w.days << k.gross << k.advances << k.overtime << k.net;
            // The net amount goes into the column of the chosen channel and 0 into the other
            // three.
            for (int ch = 0; ch < 4; ++ch)
                ins << (ch == k.channel ? k.net : 0.0);
            ins << m_operators[k.op] << "";
            ins.run();
        }
    }
}

// A small stock of goods bought in and handed out over the history, the stock never below zero and
// each article's quantity the sum of its movements. Left alone when the catalogue holds articles.
void Agency::writeGoods(Counts& n)
{
    {
        // Any article already present ends the function before a draw or a write, and both
        // counters stay 0.
        Query existing(m_conn, QStringLiteral("select count(*) from [商品信息]"));
        existing.open();
        if (existing.value(0, 0).toLongLong() != 0)
            return;
    }
    struct Article {
        const char* number;
        const char* name;
        const char* model;
        const char* unit;
        double purchase;
        double sale;
        const char* maker;
        double lot; // bought at a time
        double stock = 0;
    };
    QVector<Article> goods {
        { "HP001", "婴儿湿巾", "80抽", "包", 9.5, 15, "恒安集团", 40 },
        { "HP002", "产妇卫生巾", "M号 10片", "包", 18, 28, "恒安集团", 30 },
        { "HP003", "一次性护理垫", "60×90cm", "包", 32, 45, "可靠护理", 20 },
        { "HP004", "成人纸尿裤", "L号 10片", "包", 46, 65, "可靠护理", 20 },
        { "HP005", "婴儿纸尿裤", "NB 84片", "包", 89, 119, "花王", 12 },
        { "HP006", "奶瓶", "240ml 玻璃", "个", 38, 59, "贝亲", 10 },
        { "HP007", "电动吸奶器", "双边", "台", 268, 399, "新贝", 3 },
        { "HP008", "医用棉签", "200支", "盒", 3.2, 6, "振德医疗", 50 },
        { "HP009", "一次性手套", "丁腈 100只", "盒", 21, 32, "英科医疗", 15 },
        { "HP010", "护理服", "均码", "套", 55, 80, "", 10 },
        { "HP011", "防滑拖鞋", "", "双", 12.5, 20, "", 20 },
        { "HP012", "水银体温计", "腋下", "支", 4.8, 10, "", 30 },
    };
    Insert article(m_conn,
        QStringLiteral(
            "insert into [商品信息] ([商品编号],[商品名称],[规格型号],[单位],[库存数量],[预设进价],"
            "[预设出价],[生产厂商],[备注]) values(:spbh,:spmc,:ggxh,:dw,:kcsl,:ysjj,:yscj,:sccs,:bz)"));
    Insert movement(m_conn,
        QStringLiteral(
            "insert into [商品进退单] ([开单日期],[商品编号],[商品名称],[单位],[单价],[数量],[总金额],"
            "[备注],[进退单]) values(:kdrq,:spbh,:spmc,:dw,:dj,:sl,:zje,:bz,:jtd)"));
    Random& r = m_random;
    const int lastDay = dayOf(m_end);
    // The last year of the history, a movement every day or two.
    for (int day = std::max(m_firstDay, lastDay - 365); day <= lastDay; day += r.between(1, 2)) {
        Article& a = goods[r.below(int(goods.size()))];
        // Stock below half a lot is always filled up, so the first movement of an article is a
        // purchase. For the wipes with a lot of 40 that happens below 20 pieces; otherwise up to
        // 10 are handed out.
        const bool in = a.stock < a.lot / 2 || r.chance(0.25);
        double quantity = in ? a.lot : double(r.between(1, std::max(1, int(a.lot / 4))));
        // Limits what is handed out to what is there, so the stock does not fall below zero.
        if (!in && quantity > a.stock)
            quantity = a.stock;
        if (quantity <= 0)
            continue;
        const double price = in ? a.purchase : a.sale;
        movement.date(day) << a.number << a.name << a.unit << price << quantity << fen(price * quantity)
                           << (in ? "采购入库" : (r.chance(0.7) ? "护工领用" : "客户购买")) << (in ? 1 : 0);
        movement.run();
        a.stock += in ? quantity : -quantity;
        ++n.stockMovements;
    }
    // Articles are written after the movements because only then is their final stock known.
    for (const Article& a : goods) {
        article << a.number << a.name << a.model << a.unit << a.stock << a.purchase << a.sale << a.maker
                << "";
        article.run();
        ++n.articles;
    }
}

// Runs the stages in the order their data requires. wages() and employeeStatuses() still change
// records, so they precede the writing, and writeCustomers() comes before writeWages(), which
// needs the row ids. writeGoods() depends on none of the other records and fills in its own
// counts.
Counts Agency::run()
{
    readVocabulary();
    makeEmployees();
    makeCustomers();
    consultations();
    staffRecords();
    wages();
    employeeStatuses();
    writeStaff();
    writeCustomers();
    writeLedger();
    writeCare();
    writeWages();
    Counts n;
    n.employees = int(m_employees.size());
    n.customers = int(m_customers.size());
    for (const Customer& c : m_customers)
        n.runningCustomers += c.end == Open ? 1 : 0;
    n.placements = int(m_placements.size());
    n.ledgerRows = int(m_ledger.size());
    n.relatives = int(m_relatives.size());
    n.specialServices = int(m_specials.size());
    n.careRecords = int(m_careNotes.size());
    n.consultations = int(m_consultations.size());
    n.rewardsPenalties = int(m_rewards.size());
    n.leaves = int(m_leaves.size());
    n.advances = int(m_advances.size());
    n.wagePayments = int(m_payments.size());
    n.wageCollections = int(m_collections.size());
    writeGoods(n);
    return n;
}

// The tables emptied by clearGenerated(), some of which the generator itself does not fill.
// Vocabulary and fee tables are not listed, so entries added there as a fallback remain.
const char* const generatedTables[] = { "客户信息", "客户亲属", "临时客户亲属", "护工上工明细",
    "客户现金记账", "临时缴费明细", "客户特殊服务", "客户护理", "咨询接待", "缴费单号", "员工信息",
    "员工请假", "员工奖惩", "员工预支工资", "生日提醒", "支付工资明细", "领取工资明细", "临时发放工资明细",
    "商品进退单", "商品信息" };

// Returns the first value of the result as an integer, or 0 when there is no row.
qint64 scalar(Connection& c, const QString& sql)
{
    Query q(c, sql);
    q.open();
    return q.isEmpty() ? 0 : q.value(0, 0).toLongLong();
}

} // namespace

// Checks the options and the database before anything is changed, then does all the work in one
// transaction. Failures are reported by exceptions.
Counts generate(Connection& c, const Options& o)
{
    // The limit comes from the contract numbers, which start at 10001 and have six digits.
    if (o.customers < 0 || o.customers > 999999 - 10000)
        throw std::invalid_argument("the number of customers must lie between 0 and 989999");
    if (o.employees < 1 || o.employees > 99999)
        throw std::invalid_argument("the number of employees must lie between 1 and 99999");
    if (o.years < 1 || o.years > 30)
        throw std::invalid_argument("the number of years must lie between 1 and 30");
    // Five main tables have to be empty, since contract and employee numbers start afresh and
    // would collide with existing ones.
    for (const char* t : { "客户信息", "员工信息", "护工上工明细", "客户现金记账", "咨询接待" })
        if (scalar(c, QStringLiteral("select count(*) from [%1]").arg(QString::fromUtf8(t))) != 0)
            throw std::invalid_argument("the database already holds customers or employees");

    // A large cache keeps the one big transaction in memory until it is committed.
    const qint64 cache = scalar(c, QStringLiteral("pragma cache_size"));
    // SQLite reads a negative cache size as KiB, so this is 256 MiB. The previous value is put
    // back on both ways out.
    c.execScript(QStringLiteral("pragma cache_size=-262144"));
    try {
        // Declared inside the try block, so the transaction object is already gone when the
        // handler restores the cache size.
        Transaction tx(c);
        Counts n = Agency(c, o).run();
        tx.commit();
        c.execScript(QStringLiteral("pragma cache_size=%1").arg(cache));
        return n;
    } catch (...) {
        c.execScript(QStringLiteral("pragma cache_size=%1").arg(cache));
        throw;
    }
}

// Deletes every row of the listed tables, including those entered by hand, in a single
// transaction.
void clearGenerated(Connection& c)
{
    Transaction tx(c);
    QStringList names;
    for (const char* t : generatedTables) {
        const QString name = QString::fromUtf8(t);
        c.execScript(QStringLiteral("delete from [%1]").arg(name));
        // The names are collected as quoted SQL text for the statement below. sqlite_sequence
        // holds the last number given out for each AUTOINCREMENT table, and removing the entry
        // restarts it.
        names.append(QLatin1Char('\'') + name + QLatin1Char('\''));
    }
    // Record numbers start again from 1.
    c.execScript(
        QStringLiteral("delete from sqlite_sequence where name in (%1)").arg(names.join(QLatin1Char(','))));
    tx.commit();
}

} // namespace datagen
