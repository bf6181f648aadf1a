/*
 * Keeps the program's standing SELECT statements in one object, with every query handed mainADOC
 * at construction. The constructor pairs queries with their SQL text, sets a few options and gives
 * them object names. The hand-written list in all() is the base for the rest: byName() searches it
 * by object name and closeAll() walks it to close the queries. A new query therefore needs its
 * constructor entry, its object name and its place in that list; nothing ties the three together
 * at compile time.
 */
#include "data_module.h"

// The shared queries, one statement a line, as they read best.
// clang-format off
TvelmoraDMForm::TvelmoraDMForm()
    : mainADOC()
    , ADOQ_change(mainADOC)
    , ADODS_list(mainADOC)
    , ADOQ_findgzqx(mainADOC)
    , ADODS_gzqx(mainADOC, QStringLiteral("select * from [操作权限集合表]"))
    , ADOQ_findsamery(mainADOC, QStringLiteral("select * from [操作人员] where [操作人员]=:czry"))
    , ADODS_gzry(mainADOC, QStringLiteral("select [操作人员] from [操作人员] where [操作人员]<>'超级用户' order by [编号]"))
    , ADOQ_czqx(mainADOC, QStringLiteral("select [操作人员],[系统功能类别],[系统功能名称],[操作权限] from [工作人员操作权限] where [操作人员]=:czry"))
    , ADODS_xtcs(mainADOC, QStringLiteral("select * from [系统参数]"))
    , ADODS_hllbxx(mainADOC, QStringLiteral("select * from [护理类别信息]"))
    , ADOQ_hllbxx(mainADOC, QStringLiteral("select * from [护理类别信息] where [护理类别]=:hllb"))
    , ADODS_tsfyxx(mainADOC, QStringLiteral("select * from [特殊费用信息] order by [编码]"))
    , ADOQ_tsfyxx(mainADOC, QStringLiteral("select * from [特殊费用信息] where [项目]=:xm"))
    , ADODS_brcf(mainADOC, QStringLiteral("select * from [本人成分]"))
    , ADODS_bm(mainADOC, QStringLiteral("select * from [部门]"))
    , ADODS_jclx(mainADOC, QStringLiteral("select * from [奖惩类型]"))
    , ADODS_mjqd(mainADOC, QStringLiteral("select * from [媒介渠道]"))
    , ADODS_mz(mainADOC, QStringLiteral("select * from [民族]"))
    , ADODS_szqk(mainADOC, QStringLiteral("select * from [神智情况]"))
    , ADODS_sglb(mainADOC, QStringLiteral("select * from [事故类别]"))
    , ADODS_ks(mainADOC, QStringLiteral("select * from [科室]"))
    , ADODS_xl(mainADOC, QStringLiteral("select * from [学历]"))
    , ADODS_ylbx(mainADOC, QStringLiteral("select * from [医疗保险]"))
    , ADODS_khgx(mainADOC, QStringLiteral("select * from [与客户关系]"))
    , ADODS_zzmm(mainADOC, QStringLiteral("select * from [政治面貌]"))
    , ADODS_zyjb(mainADOC, QStringLiteral("select * from [主要疾病]"))
    , ADODS_zxfs(mainADOC, QStringLiteral("select * from [咨询方式]"))
    , ADODS_zxyx(mainADOC, QStringLiteral("select * from [咨询意向]"))
    , ADODS_zlqk(mainADOC, QStringLiteral("select * from [自理情况]"))
    , ADODS_xbyq(mainADOC, QStringLiteral("select * from [性别要求]"))
    , ADODS_tsyq(mainADOC, QStringLiteral("select * from [特殊要求]"))
    , ADODS_hgzt(mainADOC, QStringLiteral("select * from [护工状态]"))
    , ADODS_hgzy(mainADOC, QStringLiteral("select * from [护工专业]"))
    , ADODS_mainkhxx(mainADOC, QStringLiteral("select * from [客户信息] order by [合同号]"))
    , ADODS_khxx(mainADOC, QStringLiteral("select * from [客户信息] order by [合同号]"))
    , ADODS_listkhxx(mainADOC, QStringLiteral("select * from [客户信息] order by [合同号]"))
    , ADOQ_khxxhth(mainADOC, QStringLiteral("select * from [客户信息] where [合同号]=:hth"))
    , ADODS_maxhth(mainADOC, QStringLiteral("select max([合同号]) from [客户信息]"))
    , ADOQ_khqs(mainADOC, QStringLiteral("select * from [客户亲属] where [合同号]=:hth order by [编号]"))
    , ADODS_tmpkhqs(mainADOC, QStringLiteral("select * from [临时客户亲属]"))
    , ADOQ_mainsgcx(mainADOC, QStringLiteral("select [护工上工明细].[编号],[护工上工明细].[状态],[员工信息].[姓名] as [护理员],[员工信息].[联系电话] as [护工电话],[客户信息].[姓名] as [客户姓名],[缴费天数],[缴费总额],[护理地点],[科室],[护工上工明细].[上工日期],[护工上工明细].[下工日期] from [护工上工明细],[客户信息],[员工信息] where [护工上工明细].[合同号]=[客户信息].[合同号] and [护工上工明细].[护工编号]=[员工信息].[编号] and [护工上工明细].[合同号]=:hth order by [护工上工明细].[编号] DESC"))
    , ADOQ_mainkhjf(mainADOC, QStringLiteral("select * from [客户现金记账] where [合同号]=:hth order by [编号] DESC"))
    , ADOQ_mainjcdj(mainADOC, QStringLiteral("select * from [员工奖惩] where [合同号]=:hth order by [编号] DESC"))
    , ADOQ_maintsfw(mainADOC, QStringLiteral("select * from [客户特殊服务] where [合同号]=:hth order by [编号] DESC"))
    , ADOQ_mainkhhl(mainADOC, QStringLiteral("select * from [客户护理] where [合同号]=:hth order by [编号] DESC"))
    , ADOQ_mainkhqs(mainADOC, QStringLiteral("select * from [客户亲属] where [合同号]=:hth order by [编号]"))
    , ADOQ_maxjfdh(mainADOC, QStringLiteral("select max([单号]) as [单号] from [客户现金记账] where [收款日期]>=date(:time1) and [收款日期]<date(:time2,'+1 day')"))
    , ADOQ_khjfmx(mainADOC, QStringLiteral("select * from [客户现金记账] where [合同号]=:hth order by [单号] DESC"))
    , ADOQ_khjfhth(mainADOC, QStringLiteral("select [客户] as [客户姓名],[收款日期] as [缴费日期],[日费用],[缴费天数],[应收金额],[实收金额],[收款人],[下次缴费日期] from [客户现金记账] where [合同号]=:hth order by [编号]"))
    , ADOQ_khjftj(mainADOC, QStringLiteral("select [单号] as [缴费单号],[收款日期],[合同号],[客户],[日费用],[缴费天数],[应收金额],[实收金额],[收款方式],[收款人],[下次缴费日期],[说明] from [客户现金记账] where [收款日期]>=date(:time1) and [收款日期]<date(:time2,'+1 day') order by [单号]"))
    , ADOQ_khqftx(mainADOC, QStringLiteral("select [合同号],[姓名] as [客户姓名],[联系电话],[护理员],[护理地点],[科室],[提醒日期] from [客户信息] where [状态]=:zt and [提醒日期]<date(:txrq,'+1 day') order by [合同号]"))
    , ADODS_tmpjfmx(mainADOC, QStringLiteral("select * from [临时缴费明细]"))
    , ADOQ_khtsfw(mainADOC, QStringLiteral("select * from [客户特殊服务] where [合同号]=:hth order by [编号]"))
    , ADODS_sxgcx(mainADOC)
    , ADOQ_tsfw(mainADOC, QStringLiteral("select * from [客户特殊服务] where [服务日期]>=date(:time1) and [服务日期]<date(:time2,'+1 day') order by [服务日期]"))
    , ADOQ_khhlqk(mainADOC, QStringLiteral("select * from [客户护理] where [日期]>=date(:time1) and [日期]<date(:time2,'+1 day') order by [日期]"))
    , ADOQ_khhlhth(mainADOC, QStringLiteral("select [客户] as [客户姓名],[日期] as [护理日期],[健康情况],[护理及用药情况] from [客户护理] where [合同号]=:hth order by [编号]"))
    , ADODS_zxjd(mainADOC, QStringLiteral("select * from [咨询接待] order by [编号]"))
    , ADODS_ygxx(mainADOC, QStringLiteral("select * from [员工信息] order by [编号]"))
    , ADODS_listygxx(mainADOC, QStringLiteral("select * from [员工信息] order by [编号]"))
    , ADOQ_ygbhxx(mainADOC, QStringLiteral("select * from [员工信息] where [编号]=:bh"))
    , ADODS_yxygxx(mainADOC, QStringLiteral("select [姓名],[性别],[出生日期] from [员工信息] where [状态]<>'离职' and [状态]<>'辞退'"))
    , ADODS_srtx(mainADOC, QStringLiteral("select * from [生日提醒]"))
    , ADOQ_ygqj(mainADOC, QStringLiteral("select * from [员工请假] where [请假日期]>=date(:time1) and [请假日期]<date(:time2,'+1 day') order by [请假日期]"))
    , ADOQ_ygjc(mainADOC, QStringLiteral("select * from [员工奖惩] where [日期]>=date(:time1) and [日期]<date(:time2,'+1 day') order by [日期]"))
    , ADOQ_ygyzgz(mainADOC, QStringLiteral("select * from [员工预支工资] where [操作日期]>=date(:time1) and [操作日期]<date(:time2,'+1 day') order by [编号]"))
    , ADOQ_hgsgqd(mainADOC, QStringLiteral("select [护工上工明细].[编号] as [编号],[护工上工明细].[护工编号] as [护工编号],[护工上工明细].[合同号],[护工上工明细].[状态],[员工信息].[姓名] as [护工姓名],[客户信息].[姓名] as [客户姓名],[日护理费],[缴费天数],[缴费总额],[护工工资总额],[护理地点],[护工上工明细].[上工日期],[护工上工明细].[下工日期],[工资总额] as [本单护工工资],[最近支付工资日期],[已支工资],[工资是否结清] from [护工上工明细],[客户信息],[员工信息] where [护工上工明细].[合同号]=[客户信息].[合同号] and [护工上工明细].[护工编号]=[员工信息].[编号] and [护工上工明细].[上工日期]>=date(:time1) and [护工上工明细].[上工日期]<date(:time2,'+1 day') order by [护工上工明细].[合同号]"))
    , ADOQ_hgsgbhxx(mainADOC, QStringLiteral("select * from [护工上工明细] where [编号]=:bh"))
    , ADOQ_zfgzmx(mainADOC, QStringLiteral("select [姓名] as [员工姓名],[状态],[上工日期],[下工日期],[上工天数],[实际天数],[支付金额],[支付人],[工资是否领取] from [支付工资明细],[员工信息] where [支付工资明细].[护工编号]=[员工信息].[编号] and [护工上工编号]=:sgbh order by [支付工资明细].[编号]"))
    , ADOQ_zfgzqd(mainADOC, QStringLiteral("select [支付工资明细].[编号] as [编号],[护工编号],[合同号],[姓名] as [护工姓名],[上工日期],[下工日期],[上工天数],[实际天数],[支付金额] from [支付工资明细],[员工信息] where [支付工资明细].[护工编号]=[员工信息].[编号] and [工资是否领取]=:sflq order by [合同号]"))
    , ADODS_tmpgzmx(mainADOC, QStringLiteral("select * from [临时发放工资明细]"))
    , ADOQ_tsfwhgbh(mainADOC, QStringLiteral("select * from [客户特殊服务] where [护工编号]=:hgbh and [状态]=:zt order by [编号]"))
    , ADOQ_ygjcygbh(mainADOC, QStringLiteral("select * from [员工奖惩] where [员工编号]=:ygbh and [状态]=:zt order by [编号]"))
    , ADOQ_yzgzygbh(mainADOC, QStringLiteral("select * from [员工预支工资] where [员工编号]=:ygbh and [状态]=:zt order by [编号]"))
    , ADOQ_lqgztj(mainADOC, QStringLiteral("select * from [领取工资明细] where [发放日期]>=date(:time1) and [发放日期]<date(:time2,'+1 day') order by [编号]"))
    , ADODS_spxx(mainADOC, QStringLiteral("select [商品编号],[商品名称],[规格型号],[单位],[库存数量],[预设进价],[预设出价],([库存数量]*[预设进价]) as [库存总值],[生产厂商],[备注] from [商品信息] order by [商品编号]"))
    , ADOQ_spbhxx(mainADOC, QStringLiteral("select * from [商品信息] where [商品编号]=:spbh"))
    , ADODS_xzsp(mainADOC, QStringLiteral("select * from [商品信息] order by [商品编号]"))
    , ADOQ_spjk(mainADOC, QStringLiteral("select * from [商品进退单] where [开单日期]>=date(:time1) and [开单日期]<date(:time2,'+1 day') and [进退单]<>0 order by [开单日期],[商品编号]"))
    , ADOQ_spck(mainADOC, QStringLiteral("select * from [商品进退单] where [开单日期]>=date(:time1) and [开单日期]<date(:time2,'+1 day') and [进退单]=0 order by [开单日期],[商品编号]"))
// clang-format on
{
    // This mode is switched on again in all(), byName() and closeAll(), so turning it off
    // elsewhere lasts only until the next call of one of them. It is the one query here that gets
    // it.
    ADOQ_czqx.setCachedUpdates(true);
    // The desk reopens the whole customer list for every new search.
    ADODS_mainkhxx.setReuseRows(true);
    // The desk keeps every customer's row itself; the engine's cache need not hold them again.
    ADODS_mainkhxx.setReadThroughSmallCache(true);
    // The names are plain strings the compiler does not check against the members. byName()
    // compares them exactly, so a misspelt one makes its query impossible to find. ADOQ_change,
    // ADODS_list, ADOQ_findgzqx and ADODS_sxgcx are built without SQL, so their text has to be set
    // before they are opened.
    ADOQ_change.setObjectName(QStringLiteral("ADOQ_change"));
    ADODS_list.setObjectName(QStringLiteral("ADODS_list"));
    ADOQ_findgzqx.setObjectName(QStringLiteral("ADOQ_findgzqx"));
    ADODS_gzqx.setObjectName(QStringLiteral("ADODS_gzqx"));
    // With a null :czry this finds no row, because = against null is not true in SQL. The same
    // holds for the other lookups by one parameter.
    ADOQ_findsamery.setObjectName(QStringLiteral("ADOQ_findsamery"));
    // The fixed account 超级用户 is left out by its literal name, so renaming that row would make it
    // appear in the list. A row with a null name is left out as well, since <> against null is not
    // true either.
    ADODS_gzry.setObjectName(QStringLiteral("ADODS_gzry"));
    ADOQ_czqx.setObjectName(QStringLiteral("ADOQ_czqx"));
    ADODS_xtcs.setObjectName(QStringLiteral("ADODS_xtcs"));
    ADODS_hllbxx.setObjectName(QStringLiteral("ADODS_hllbxx"));
    // Reads one row group of the table that ADODS_hllbxx reads whole; ADODS_tsfyxx and ADOQ_tsfyxx
    // form the same kind of pair.
    ADOQ_hllbxx.setObjectName(QStringLiteral("ADOQ_hllbxx"));
    ADODS_tsfyxx.setObjectName(QStringLiteral("ADODS_tsfyxx"));
    ADOQ_tsfyxx.setObjectName(QStringLiteral("ADOQ_tsfyxx"));
    // The lookup tables from here to ADODS_hgzy are read whole and without an order by, so the
    // order of their rows is the engine's choice. Code that needs a fixed order has to ask for
    // one.
    ADODS_brcf.setObjectName(QStringLiteral("ADODS_brcf"));
    ADODS_bm.setObjectName(QStringLiteral("ADODS_bm"));
    ADODS_jclx.setObjectName(QStringLiteral("ADODS_jclx"));
    ADODS_mjqd.setObjectName(QStringLiteral("ADODS_mjqd"));
    ADODS_mz.setObjectName(QStringLiteral("ADODS_mz"));
    ADODS_szqk.setObjectName(QStringLiteral("ADODS_szqk"));
    ADODS_sglb.setObjectName(QStringLiteral("ADODS_sglb"));
    ADODS_ks.setObjectName(QStringLiteral("ADODS_ks"));
    ADODS_xl.setObjectName(QStringLiteral("ADODS_xl"));
    ADODS_ylbx.setObjectName(QStringLiteral("ADODS_ylbx"));
    ADODS_khgx.setObjectName(QStringLiteral("ADODS_khgx"));
    ADODS_zzmm.setObjectName(QStringLiteral("ADODS_zzmm"));
    ADODS_zyjb.setObjectName(QStringLiteral("ADODS_zyjb"));
    ADODS_zxfs.setObjectName(QStringLiteral("ADODS_zxfs"));
    ADODS_zxyx.setObjectName(QStringLiteral("ADODS_zxyx"));
    ADODS_zlqk.setObjectName(QStringLiteral("ADODS_zlqk"));
    ADODS_xbyq.setObjectName(QStringLiteral("ADODS_xbyq"));
    ADODS_tsyq.setObjectName(QStringLiteral("ADODS_tsyq"));
    ADODS_hgzt.setObjectName(QStringLiteral("ADODS_hgzt"));
    ADODS_hgzy.setObjectName(QStringLiteral("ADODS_hgzy"));
    // ADODS_khxx and ADODS_listkhxx carry the same SQL as this one, but only this one gets the row
    // reuse and small cache options set above. A change to the text has to be made in all three if
    // they are to stay alike.
    ADODS_mainkhxx.setObjectName(QStringLiteral("ADODS_mainkhxx"));
    ADODS_khxx.setObjectName(QStringLiteral("ADODS_khxx"));
    ADODS_listkhxx.setObjectName(QStringLiteral("ADODS_listkhxx"));
    ADOQ_khxxhth.setObjectName(QStringLiteral("ADOQ_khxxhth"));
    // On an empty table max() still gives one row, holding null, so a test for "no rows" does not
    // detect the first contract. Numbers stored as text compare character by character: '9' would
    // rank above '10'.
    ADODS_maxhth.setObjectName(QStringLiteral("ADODS_maxhth"));
    ADOQ_khqs.setObjectName(QStringLiteral("ADOQ_khqs"));
    ADODS_tmpkhqs.setObjectName(QStringLiteral("ADODS_tmpkhqs"));
    // The joins are inner: a job whose contract or worker number has no match in 客户信息 or 员工信息 is
    // missing from the result. Columns written without a table name, such as 缴费天数, must exist in
    // just one of the three tables; adding a second one makes the statement ambiguous and it no
    // longer prepares.
    ADOQ_mainsgcx.setObjectName(QStringLiteral("ADOQ_mainsgcx"));
    // The queries by contract from ADOQ_mainsgcx to ADOQ_maintsfw and ADOQ_mainkhhl put the
    // highest 编号 first; ADOQ_mainkhqs alone of this group runs upwards.
    ADOQ_mainkhjf.setObjectName(QStringLiteral("ADOQ_mainkhjf"));
    ADOQ_mainjcdj.setObjectName(QStringLiteral("ADOQ_mainjcdj"));
    ADOQ_maintsfw.setObjectName(QStringLiteral("ADOQ_maintsfw"));
    ADOQ_mainkhhl.setObjectName(QStringLiteral("ADOQ_mainkhhl"));
    ADOQ_mainkhqs.setObjectName(QStringLiteral("ADOQ_mainkhqs"));
    // The date range includes both end days, whatever the time of day. With :time1 2024-03-01 and
    // :time2 2024-03-31 the upper bound becomes 2024-04-01, exclusive, so a receipt of 2024-03-31
    // 18:20 still counts. A null bound makes date() null and nothing matches, but max() then still
    // returns one row with null. The other queries with :time1 and :time2 build their range the
    // same way.
    ADOQ_maxjfdh.setObjectName(QStringLiteral("ADOQ_maxjfdh"));
    ADOQ_khjfmx.setObjectName(QStringLiteral("ADOQ_khjfmx"));
    // The aliases are the column names of the result: the customer is read here as 客户姓名, while
    // ADOQ_mainkhjf and ADOQ_khjfmx give the same column as 客户.
    ADOQ_khjfhth.setObjectName(QStringLiteral("ADOQ_khjfhth"));
    ADOQ_khjftj.setObjectName(QStringLiteral("ADOQ_khjftj"));
    // There is no lower bound, so overdue reminders stay listed: with :txrq 2024-05-10 the rows
    // dated up to the end of that day match, and those of months before too. Rows with a null 提醒日期
    // do not.
    ADOQ_khqftx.setObjectName(QStringLiteral("ADOQ_khqftx"));
    ADODS_tmpjfmx.setObjectName(QStringLiteral("ADODS_tmpjfmx"));
    ADOQ_khtsfw.setObjectName(QStringLiteral("ADOQ_khtsfw"));
    ADODS_sxgcx.setObjectName(QStringLiteral("ADODS_sxgcx"));
    ADOQ_tsfw.setObjectName(QStringLiteral("ADOQ_tsfw"));
    ADOQ_khhlqk.setObjectName(QStringLiteral("ADOQ_khhlqk"));
    ADOQ_khhlhth.setObjectName(QStringLiteral("ADOQ_khhlhth"));
    ADODS_zxjd.setObjectName(QStringLiteral("ADODS_zxjd"));
    ADODS_ygxx.setObjectName(QStringLiteral("ADODS_ygxx"));
    ADODS_listygxx.setObjectName(QStringLiteral("ADODS_listygxx"));
    ADOQ_ygbhxx.setObjectName(QStringLiteral("ADOQ_ygbhxx"));
    // An employee whose 状态 is null is dropped too, because both comparisons are then null and not
    // true.
    ADODS_yxygxx.setObjectName(QStringLiteral("ADODS_yxygxx"));
    ADODS_srtx.setObjectName(QStringLiteral("ADODS_srtx"));
    ADOQ_ygqj.setObjectName(QStringLiteral("ADOQ_ygqj"));
    ADOQ_ygjc.setObjectName(QStringLiteral("ADOQ_ygjc"));
    ADOQ_ygyzgz.setObjectName(QStringLiteral("ADOQ_ygyzgz"));
    // The period is tested against the start date alone, so a job begun on 28 February and still
    // running in March is not in March's list. Sorting by contract keeps the jobs of one customer
    // together.
    ADOQ_hgsgqd.setObjectName(QStringLiteral("ADOQ_hgsgqd"));
    ADOQ_hgsgbhxx.setObjectName(QStringLiteral("ADOQ_hgsgbhxx"));
    // The unqualified 状态 comes from 员工信息, the table ADODS_yxygxx filters on it. It is the
    // employee's status, not that of the payment.
    ADOQ_zfgzmx.setObjectName(QStringLiteral("ADOQ_zfgzmx"));
    ADOQ_zfgzqd.setObjectName(QStringLiteral("ADOQ_zfgzqd"));
    ADODS_tmpgzmx.setObjectName(QStringLiteral("ADODS_tmpgzmx"));
    // This query and the next two need both the worker's number and :zt bound; a null in either
    // matches nothing.
    ADOQ_tsfwhgbh.setObjectName(QStringLiteral("ADOQ_tsfwhgbh"));
    ADOQ_ygjcygbh.setObjectName(QStringLiteral("ADOQ_ygjcygbh"));
    ADOQ_yzgzygbh.setObjectName(QStringLiteral("ADOQ_yzgzygbh"));
    ADOQ_lqgztj.setObjectName(QStringLiteral("ADOQ_lqgztj"));
    // 库存总值 is worked out on reading: 12 in stock at 3.5 gives 42, and a null quantity or price
    // gives null. It uses the purchase price 预设进价, not 预设出价.
    ADODS_spxx.setObjectName(QStringLiteral("ADODS_spxx"));
    ADOQ_spbhxx.setObjectName(QStringLiteral("ADOQ_spbhxx"));
    ADODS_xzsp.setObjectName(QStringLiteral("ADODS_xzsp"));
    // ADOQ_spjk and ADOQ_spck split one table by 进退单: values 1 and -1 land here, 0 lands in
    // ADOQ_spck, and a null lands in neither.
    ADOQ_spjk.setObjectName(QStringLiteral("ADOQ_spjk"));
    ADOQ_spck.setObjectName(QStringLiteral("ADOQ_spck"));
}

// The pointers lead to members of this form, so they are valid only while it lives and must not be
// deleted. A query left out of the list is skipped by closeAll() and not found by byName(),
// without any error.
QList<Query*> TvelmoraDMForm::all()
{
    ADOQ_czqx.setCachedUpdates(true);
    return {
        &ADOQ_change,
        &ADODS_list,
        &ADOQ_findgzqx,
        &ADODS_gzqx,
        &ADOQ_findsamery,
        &ADODS_gzry,
        &ADOQ_czqx,
        &ADODS_xtcs,
        &ADODS_hllbxx,
        &ADOQ_hllbxx,
        &ADODS_tsfyxx,
        &ADOQ_tsfyxx,
        &ADODS_brcf,
        &ADODS_bm,
        &ADODS_jclx,
        &ADODS_mjqd,
        &ADODS_mz,
        &ADODS_szqk,
        &ADODS_sglb,
        &ADODS_ks,
        &ADODS_xl,
        &ADODS_ylbx,
        &ADODS_khgx,
        &ADODS_zzmm,
        &ADODS_zyjb,
        &ADODS_zxfs,
        &ADODS_zxyx,
        &ADODS_zlqk,
        &ADODS_xbyq,
        &ADODS_tsyq,
        &ADODS_hgzt,
        &ADODS_hgzy,
        &ADODS_mainkhxx,
        &ADODS_khxx,
        &ADODS_listkhxx,
        &ADOQ_khxxhth,
        &ADODS_maxhth,
        &ADOQ_khqs,
        &ADODS_tmpkhqs,
        &ADOQ_mainsgcx,
        &ADOQ_mainkhjf,
        &ADOQ_mainjcdj,
        &ADOQ_maintsfw,
        &ADOQ_mainkhhl,
        &ADOQ_mainkhqs,
        &ADOQ_maxjfdh,
        &ADOQ_khjfmx,
        &ADOQ_khjfhth,
        &ADOQ_khjftj,
        &ADOQ_khqftx,
        &ADODS_tmpjfmx,
        &ADOQ_khtsfw,
        &ADODS_sxgcx,
        &ADOQ_tsfw,
        &ADOQ_khhlqk,
        &ADOQ_khhlhth,
        &ADODS_zxjd,
        &ADODS_ygxx,
        &ADODS_listygxx,
        &ADOQ_ygbhxx,
        &ADODS_yxygxx,
        &ADODS_srtx,
        &ADOQ_ygqj,
        &ADOQ_ygjc,
        &ADOQ_ygyzgz,
        &ADOQ_hgsgqd,
        &ADOQ_hgsgbhxx,
        &ADOQ_zfgzmx,
        &ADOQ_zfgzqd,
        &ADODS_tmpgzmx,
        &ADOQ_tsfwhgbh,
        &ADOQ_ygjcygbh,
        &ADOQ_yzgzygbh,
        &ADOQ_lqgztj,
        &ADODS_spxx,
        &ADOQ_spbhxx,
        &ADODS_xzsp,
        &ADOQ_spjk,
        &ADOQ_spck,
    };
}

// Searches in list order and returns the first match; case counts, so "adods_bm" does not find
// ADODS_bm.
Query* TvelmoraDMForm::byName(const QString& name)
{
    ADOQ_czqx.setCachedUpdates(true);
    for (Query* q : all())
        if (q->objectName() == name)
            return q;
    // An unknown name is no error here: the caller has to test for null before using the result.
    return nullptr;
}

// Only the queries are closed; mainADOC itself is left as it is.
void TvelmoraDMForm::closeAll()
{
    ADOQ_czqx.setCachedUpdates(true);
    for (Query* q : all())
        q->close();
}
