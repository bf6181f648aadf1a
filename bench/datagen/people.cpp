/*
 * Composes invented names, identity numbers, phone numbers and addresses by joining UTF-8
 * fragments drawn from fixed tables. The functions keep no state of their own: the result depends
 * on the arguments and on the position of the caller's random source, which each call moves on. A
 * Region drawn first can be handed to both the identity number and the village address, so that
 * the area code and the place agree. Reordering draws, or changing the length or order of a table,
 * changes what a given seed produces.
 */
#include "people.h"
#include <array>

namespace datagen {
namespace {

// Common surnames, the most frequent first; drawn with a falling weight.
constexpr std::array surnames { "王", "李", "张", "刘", "陈", "杨", "黄", "赵", "吴", "周", "徐", "孙", "马",
    "朱", "胡", "郭", "何", "高", "林", "罗", "郑", "梁", "谢", "宋", "唐", "许", "韩", "冯", "邓", "曹",
    "彭", "曾", "肖", "田", "董", "袁", "潘", "于", "蒋", "蔡", "余", "杜", "叶", "程", "苏", "魏", "吕",
    "丁", "任", "沈", "姚", "卢", "姜", "崔", "钟", "谭", "陆", "汪", "范", "金", "石", "廖", "贾", "夏",
    "韦", "付", "方", "白", "邹", "孟", "熊", "秦", "邱", "江", "尹", "薛", "闫", "段", "雷", "侯", "龙",
    "史", "陶", "黎", "贺", "顾", "毛", "郝", "龚", "邵" };

constexpr std::array femaleFirst { "秀", "桂", "玉", "淑", "凤", "丽", "春", "海", "美", "金", "翠", "素",
    "红", "彩", "晓", "雪", "慧", "静", "冬", "瑞", "新", "爱", "月", "小", "文", "建", "艳", "亚", "思",
    "雅" };
// Entries are drawn evenly, so 霞, listed twice, comes up twice as often as its neighbours.
constexpr std::array femaleSecond { "英", "兰", "芳", "珍", "梅", "琴", "霞", "云", "莲", "娟", "萍", "燕",
    "玲", "荣", "敏", "丽", "凤", "娥", "香", "菊", "芬", "琳", "婷", "洁", "静", "茹", "颖", "蓉", "霞",
    "平" };
constexpr std::array maleFirst { "建", "国", "志", "永", "文", "明", "春", "海", "德", "长", "振", "保", "玉",
    "学", "新", "庆", "金", "立", "树", "世", "红", "小", "俊", "宏", "家", "士", "光", "福", "占", "运" };
constexpr std::array maleSecond { "军", "平", "林", "强", "成", "生", "山", "民", "亮", "峰", "忠", "勇",
    "斌", "刚", "江", "伟", "杰", "波", "龙", "田", "明", "东", "顺", "利", "贵", "喜", "全", "发", "和",
    "安" };

// Each code must be six digits: identityNumber counts on that length to reach the 17 digits it
// weighs.
constexpr std::array homeRegions { Region { "411627", "河南省", "周口市", "太康县" },
    Region { "411625", "河南省", "周口市", "郸城县" }, Region { "411723", "河南省", "驻马店市", "平舆县" },
    Region { "411522", "河南省", "信阳市", "光山县" }, Region { "410482", "河南省", "平顶山市", "汝州市" },
    Region { "411323", "河南省", "南阳市", "西峡县" }, Region { "341221", "安徽省", "阜阳市", "临泉县" },
    Region { "341222", "安徽省", "阜阳市", "太和县" }, Region { "340321", "安徽省", "蚌埠市", "怀远县" },
    Region { "511321", "四川省", "南充市", "南部县" }, Region { "510322", "四川省", "自贡市", "富顺县" },
    Region { "421023", "湖北省", "荆州市", "监利县" }, Region { "420922", "湖北省", "孝感市", "大悟县" },
    Region { "371321", "山东省", "临沂市", "沂南县" }, Region { "371725", "山东省", "菏泽市", "郓城县" },
    Region { "130528", "河北省", "邢台市", "宁晋县" }, Region { "620421", "甘肃省", "白银市", "靖远县" },
    Region { "140581", "山西省", "晋城市", "高平市" } };

constexpr std::array cityRegions { Region { "410105", "河南省", "郑州市", "金水区" },
    Region { "410102", "河南省", "郑州市", "中原区" }, Region { "410103", "河南省", "郑州市", "二七区" },
    Region { "410104", "河南省", "郑州市", "管城回族区" },
    Region { "410108", "河南省", "郑州市", "惠济区" } };

constexpr std::array towns { "城关镇", "王集镇", "高庄镇", "新集镇", "李楼乡", "马厂镇", "清水镇", "杨湖乡",
    "老冢镇", "朱口镇", "板桥镇", "常营镇" };
constexpr std::array villageEnds { "庄村", "营村", "楼村", "寨村", "集村", "店村", "湾村", "岗村" };
constexpr std::array streets { "文化路", "花园路", "经三路", "农业路", "建设路", "中原路", "大学路", "嵩山路",
    "航海路", "金水路", "纬五路", "桐柏路", "工人路", "政七街", "南阳路", "丰产路" };
constexpr std::array estates { "幸福小区", "金桂园", "阳光花园", "和谐家园", "锦绣苑", "丽景小区", "康宁小区",
    "翠竹园", "书香苑", "怡和家园", "世纪花园", "东方家园", "紫荆苑", "颐和小区" };
constexpr std::array firms { "华兴", "宏达", "金鼎", "恒源", "鑫源", "永安", "德信", "新兴", "瑞丰", "博远",
    "中联", "天成" };
constexpr std::array firmKinds { "商贸有限公司", "建筑工程有限公司", "电子科技有限公司", "物流有限公司",
    "餐饮管理有限公司", "机械制造有限公司", "房地产开发有限公司" };
constexpr std::array otherEmployers { "退休", "个体经营", "自由职业", "市第三中学", "区人民政府",
    "市供电公司", "市人民医院", "区实验小学" };

// Mobile prefixes as the carriers hand them out.
constexpr std::array mobilePrefixes { "130", "131", "132", "133", "134", "135", "136", "137", "138", "139",
    "150", "151", "152", "153", "155", "156", "157", "158", "159", "180", "181", "182", "183", "185", "186",
    "187", "188", "189" };

// Decimal text: appending the int itself to a QByteArray would add a single byte.
QByteArray number(int n)
{
    return QByteArray::number(n);
}

} // namespace

QByteArray personName(Random& r, bool male)
{
    // Frequent surnames come up more often: the index is squared towards the front of the list.
    const double u = r.unit();
    // unit() stays below 1, so the index stays inside the table. With 90 surnames, u = 0.5 gives
    // 22.5, index 22: half of the draws fall on the first 23 names.
    QByteArray name = surnames[size_t(u * u * double(surnames.size()))];
    // One given-name character instead of two; the draw is made for both sexes, only the odds
    // differ.
    const bool single = r.chance(male ? 0.25 : 0.2);
    if (!single)
        name += male ? r.pick(maleFirst) : r.pick(femaleFirst);
    name += male ? r.pick(maleSecond) : r.pick(femaleSecond);
    return name;
}

const Region& homeRegion(Random& r)
{
    // Indexed rather than drawn with pick(), which returns a copy; the reference into the static
    // table stays valid for the whole run.
    return homeRegions[size_t(r.below(int(homeRegions.size())))];
}

const Region& cityRegion(Random& r)
{
    return cityRegions[size_t(r.below(int(cityRegions.size())))];
}

QByteArray identityNumber(Random& r, const Region& region, const QDate& birth, bool male)
{
    QByteArray s = region.code;
    // The birth date must be valid: an invalid one formats as empty text and leaves too few digits
    // for the sum below.
    s += birth.toString(QStringLiteral("yyyyMMdd")).toLatin1();
    // Doubling leaves the last bit for the sex: a draw of 12 gives 025 for a man and 024 for a
    // woman, and 499 gives 999, still three digits.
    int seq = r.between(0, 499) * 2 + (male ? 1 : 0);
    s += QByteArray::number(seq).rightJustified(3, '0');
    static constexpr int weights[17] = { 7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2 };
    static constexpr char check[12] = "10X98765432";
    int sum = 0;
    for (int i = 0; i < 17; ++i)
        sum += (s[i] - '0') * weights[i];
    // The remainder, 0 to 10, picks the character: a sum of 141 leaves 9 and gives '3', a
    // remainder of 2 gives 'X'.
    s += check[sum % 11];
    return s;
}

QByteArray mobileNumber(Random& r)
{
    QByteArray s = r.pick(mobilePrefixes);
    // Padding keeps the length at eleven: a draw of 42 becomes 00000042 after the three-digit
    // prefix.
    s += QByteArray::number(r.between(0, 99999999)).rightJustified(8, '0');
    return s;
}

QByteArray villageAddress(Random& r, const Region& region)
{
    QByteArray s = region.province;
    s += region.city;
    s += region.county;
    s += r.pick(towns);
    // A village is named after a surname, here drawn evenly and not weighted as in personName.
    s += r.pick(surnames);
    s += r.pick(villageEnds);
    s += number(r.between(1, 9)) + "组";
    s += number(r.between(1, 120)) + "号";
    return s;
}

QByteArray cityAddress(Random& r, bool withDistrict)
{
    QByteArray s;
    // Without the district its draw is skipped too, so the same source state leads to a different
    // street.
    if (withDistrict)
        s += cityRegion(r).county;
    s += r.pick(streets);
    // Three in ten are numbered courtyards with a building; the rest are named estates with
    // building and unit.
    if (r.chance(0.3)) {
        s += number(r.between(1, 300)) + "号院";
        s += number(r.between(1, 12)) + "号楼";
    } else {
        s += r.pick(estates);
        s += number(r.between(1, 24)) + "号楼";
        s += number(r.between(1, 4)) + "单元";
    }
    // Floor, a zero, then the door: 5 and 1 give 501, 12 and 3 give 1203.
    s += number(r.between(1, 28)) + "0";
    s += number(r.between(1, 4));
    return s;
}

QByteArray employerName(Random& r)
{
    // These entries stand alone, and some, such as 退休 (retired), are no company; the others
    // combine city, firm name and trade.
    if (r.chance(0.35))
        return r.pick(otherEmployers);
    QByteArray s = "郑州";
    s += r.pick(firms);
    s += r.pick(firmKinds);
    return s;
}

} // namespace datagen
