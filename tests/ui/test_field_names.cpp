/*
 * Starts the whole program for each test, signs in, and asks Qt's accessibility interfaces what
 * the widgets are called. The broad test walks the windows that exist after sign-in and matches
 * their fields against a table in both directions, so neither an unlisted field nor a stale row
 * passes. The others open particular windows through their normal entry points and check names,
 * starting focus, keyboard menus and caption labels. nameOf() and labelOf() do the lookups for
 * them, and isField() decides what the broad walk must find in the table.
 */
#include "customers/TkhxxsForm.h"
#include "customers/customer_commands.h"
#include "fees/TfyjsForm.h"
#include "fees/fee_commands.h"
#include "staff/TygxxsForm.h"
#include "staff/staff_commands.h"
#include "support/fixture.h"
#include "ui/field_labels.h"
#include "ui/grid.h"
#include "ui/main/CustomerDesk.h"
#include "ui/main/TmainForm.h"
#include "wages/TzfgzForm.h"
#include "wages/wage_commands.h"
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextEdit>
#include <QtTest>

// What a screen reader hears for each field: the caption of its label, not its group box; and where
// the focus starts when a window opens.
class TestFieldNames : public QObject {
    Q_OBJECT

    // The label a screen reader reads with the widget (drop-downs are named by it on Linux).
    static QString labelOf(QWidget* w)
    {
        // The query may return null, in which case the empty list below leads to an empty string
        // and the caller's comparison fails with a readable value.
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        // The decltype only names the list type for the null case. Its operand is not evaluated,
        // so a is not dereferenced there.
        const auto labels = a ? a->relations(QAccessible::Label) : decltype(a->relations()) {};
        // Only the first label counts when a widget has several. The text is returned exactly as
        // the label exposes it, including a trailing full-width colon.
        return labels.isEmpty() ? QString() : labels.first().first->text(QAccessible::Name);
    }

    // Gives the name in the form the tables use. A drop-down is looked up through its label, so
    // one without a label yields an empty string even if it has an accessible name of its own;
    // other widgets report their own name.
    static QString nameOf(QWidget* w)
    {
        // The label text still carries its punctuation, so the full-width colon is removed: a
        // label "状态：" becomes "状态". The other branch strips nothing, so those widgets must already
        // expose a name without the colon.
        if (qobject_cast<QComboBox*>(w))
            return labelOf(w).remove(QStringLiteral("："));
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        return a ? a->text(QAccessible::Name) : QString();
    }

    // A widget that shows or takes a value of the window: fields, drop-downs, texts, check boxes and
    // radio buttons (not the line edit inside a spin box or drop-down).
    static bool isField(QWidget* w)
    {
        // The inner line edit is a direct child of its spin box or drop-down, so looking at the
        // parent is enough. Without this test one visible field would be found twice, and its
        // inner editor would need a table row too. A widget with no parent passes, because
        // qobject_cast of null gives null.
        if (qobject_cast<QAbstractSpinBox*>(w->parentWidget()) || qobject_cast<QComboBox*>(w->parentWidget()))
            return false;
        // Date and time editors count through QAbstractSpinBox, their Qt base class. Push buttons
        // and plain labels are not fields, so the table needs no rows for them. A new kind of
        // input widget that derives from none of these classes has to be added here, or the walk
        // will pass over it.
        return qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w)
            || qobject_cast<QComboBox*>(w) || qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w)
            || qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w);
    }

    // Checks a short list of widgets in one window. Unlike the full walk it does not filter by
    // isField(), so buttons such as pickCaregiver can be listed. A failing check returns from this
    // helper only: the test is marked as failed, but the caller carries on with its next
    // statement.
    static void checkNames(QWidget* window, const QList<std::pair<const char*, const char*>>& table)
    {
        for (const auto& [object, name] : table) {
            // The object name is read as Latin-1, so only widgets with plain ASCII object names
            // can be listed in these tables. The expected caption is decoded as UTF-8 and may be
            // Chinese.
            auto* w = window->findChild<QWidget*>(QLatin1String(object));
            QVERIFY2(w, object);
            QCOMPARE(nameOf(w), QString::fromUtf8(name));
        }
    }

private slots:
    // Every field of every window the program creates (read-only values included) is named by its
    // caption: one line per field, so a window or field added without a name fails here.
    void everyFieldOfEveryWindowIsNamed()
    {
        // One row of the table: the object name of the window, the object name of the field inside
        // it, and the accessible name expected for that field.
        struct Expected {
            const char* window;
            const char* field;
            const char* name;
        };
        // Rows are looked up by window and field, so their order has no effect on the result.
        // Captions may repeat inside a window, as for settleDate and settleTime in TkhjsForm,
        // which are both "结算时间"; the object names are what keep such fields apart.
        static const Expected table[] = {
            { "TLoginForm", "operators", "操作人员" },
            { "TLoginForm", "password", "用户密码" },
            { "TbackupForm", "path", "备份路径" },
            { "TchangemmForm", "oldPassword", "原密码" },
            { "TchangemmForm", "newPassword", "新密码" },
            { "TchangemmForm", "confirmPassword", "确认密码" },
            { "TdrxyxxForm", "file", "导入文件" },
            { "TfyjsForm", "customerName", "客户姓名" },
            { "TfyjsForm", "contract", "合同号" },
            { "TfyjsForm", "place", "护理地点" },
            { "TfyjsForm", "lastPaid", "上次缴费" },
            { "TfyjsForm", "dailyFee", "日护理费" },
            { "TfyjsForm", "days", "缴费天数" },
            { "TfyjsForm", "amount", "缴费总额" },
            { "TfyjsForm", "method", "收款方式" },
            { "TfyjsForm", "note", "说明" },
            { "TgzrysingleForm", "name", "操作人员" },
            { "TgzrysingleForm", "password", "操作密码" },
            { "TgzrysingleForm", "confirm", "确认密码" },
            { "ThglqgzForm", "filterName", "护工姓名" },
            { "ThglqgzForm", "contract", "合同号" },
            { "ThglqgzForm", "caregiverName", "护工姓名" },
            { "ThglqgzForm", "start", "上工日期" },
            { "ThglqgzForm", "end", "下工日期" },
            { "ThglqgzForm", "days", "上工天数" },
            { "ThglqgzForm", "actualDays", "实际天数" },
            { "ThglqgzForm", "care", "护理费" },
            { "ThglqgzForm", "rewards", "奖惩金额" },
            { "ThglqgzForm", "special", "特殊护理" },
            { "ThglqgzForm", "gross", "应发工资" },
            { "ThglqgzForm", "advances", "预支工资" },
            { "ThglqgzForm", "overtime", "加时工资" },
            { "ThglqgzForm", "payoutDate", "发放日期" },
            { "ThglqgzForm", "net", "实发工资" },
            { "ThglqgzForm", "cash", "现金" },
            { "ThglqgzForm", "wechat", "微信" },
            { "ThglqgzForm", "alipay", "支付宝" },
            { "ThglqgzForm", "card", "银行卡" },
            { "ThglqgzForm", "remark", "备注" },
            { "ThljbszForm", "name", "护理类别" },
            { "ThljbszForm", "careFee", "日护理费" },
            { "ThljbszForm", "managementFee", "日管理费" },
            { "ThljbszForm", "note", "说明" },
            { "ThljlForm", "from", "护理日期" },
            { "ThljlForm", "to", "至" },
            { "ThljlForm", "customerName", "客户姓名" },
            { "ThljlsForm", "customer", "客户姓名" },
            { "ThljlsForm", "careDate", "护理日期" },
            { "ThljlsForm", "health", "健康情况" },
            { "ThljlsForm", "care", "护理及用药情况" },
            { "ThlysgForm", "caregiver", "护理员" },
            { "ThlysgForm", "startDate", "上工时间" },
            { "ThlysgForm", "startTime", "上工时间" },
            { "ThlyxgForm", "endDate", "下工时间" },
            { "ThlyxgForm", "endTime", "下工时间" },
            { "ThpdaForm", "search", "货品快速查询" },
            { "TkhjftjForm", "from", "日期" },
            { "TkhjftjForm", "to", "至" },
            { "TkhjftjForm", "customerName", "客户姓名" },
            { "TkhjftjForm", "method", "收款方式" },
            { "TkhjftjForm", "operator", "收款人" },
            { "TkhjsForm", "customerName", "客户姓名" },
            { "TkhjsForm", "contract", "合同号" },
            { "TkhjsForm", "place", "护理地点" },
            { "TkhjsForm", "settleDate", "结算时间" },
            { "TkhjsForm", "settleTime", "结算时间" },
            { "TkhjsForm", "careCharge", "护理费用" },
            { "TkhjsForm", "overtime", "加时费" },
            { "TkhjsForm", "totalCharges", "费用总额" },
            { "TkhjsForm", "managementFee", "管理费" },
            { "TkhjsForm", "extraManagementFee", "加管费" },
            { "TkhjsForm", "paid", "共缴金额" },
            { "TkhjsForm", "balance", "退款金额" },
            { "TkhjsForm", "note", "说明" },
            { "TkhjsForm", "method_现金", "现金" },
            { "TkhjsForm", "method_微信", "微信" },
            { "TkhjsForm", "method_支付宝", "支付宝" },
            { "TkhjsForm", "method_银行卡", "银行卡" },
            { "TkhxxsForm", "contractNumber", "合同号" },
            { "TkhxxsForm", "mediaChannel", "媒介渠道" },
            { "TkhxxsForm", "name", "姓名" },
            { "TkhxxsForm", "male", "男" },
            { "TkhxxsForm", "female", "女" },
            { "TkhxxsForm", "age", "年龄" },
            { "TkhxxsForm", "startDate", "上工日期" },
            { "TkhxxsForm", "startTime", "上工时间" },
            { "TkhxxsForm", "phone", "联系电话" },
            { "TkhxxsForm", "paymentMethod", "付款方式" },
            { "TkhxxsForm", "selfCare", "自理情况" },
            { "TkhxxsForm", "specialNeeds", "特殊要求" },
            { "TkhxxsForm", "weight", "体重" },
            { "TkhxxsForm", "illness", "主要病情" },
            { "TkhxxsForm", "abnormalSigns", "异常表现" },
            { "TkhxxsForm", "careCategory", "用工类别" },
            { "TkhxxsForm", "meals", "管饭" },
            { "TkhxxsForm", "careFee", "护理费" },
            { "TkhxxsForm", "managementFee", "管理费" },
            { "TkhxxsForm", "caregiver", "护理员" },
            { "TkhxxsForm", "paidDays", "缴费天数" },
            { "TkhxxsForm", "paidTotal", "缴费总额" },
            { "TkhxxsForm", "place", "护理地点" },
            { "TkhxxsForm", "ward", "科室" },
            { "TkhxxsForm", "room", "房间号" },
            { "TkhxxsForm", "note", "其它说明" },
            { "TkhzlForm", "status", "状态" },
            { "TkhzlForm", "careCategory", "用工类别" },
            { "TkhzlForm", "place", "护理地点" },
            { "TkhzlForm", "startFrom", "上工" },
            { "TkhzlForm", "startTo", "至" },
            { "TkhzlForm", "name", "姓名" },
            { "TkhzlForm", "contractNumber", "合同号" },
            { "TkhzlForm", "ward", "科室" },
            { "TkhzlForm", "endFrom", "下工" },
            { "TkhzlForm", "endTo", "至" },
            { "TkhzlForm", "sex", "性别" },
            { "TkhzlForm", "caregiver", "护理员" },
            { "TkhzlForm", "room", "房间号" },
            { "TkhzlForm", "illness", "病情" },
            { "TlqgztjForm", "from", "发放日期" },
            { "TlqgztjForm", "to", "至" },
            { "TlqgztjForm", "name", "护工姓名" },
            { "TlqgztjForm", "payer", "发放人" },
            { "TmainForm", "zxStatus", "状态" },
            { "TmainForm", "zxCustomer", "客户" },
            { "TmainForm", "zxIllness", "病情" },
            { "TmainForm", "zxCareKind", "用工类别" },
            { "TmainForm", "zxSexWanted", "性别要求" },
            { "TmainForm", "zxSelfCare", "自理情况" },
            { "TmainForm", "zxConsultedFrom", "咨询日期" },
            { "TmainForm", "zxConsultedTo", "至" },
            { "TmainForm", "zxPlace", "护理地点" },
            { "TmainForm", "zxPlannedFrom", "计划用工" },
            { "TmainForm", "zxPlannedTo", "至" },
            { "TmainForm", "zxValid", "有效预订" },
            { "TmainForm", "deskSearch", "请输入合同号、姓名、电话" },
            { "TmainForm", "notes", "备注信息" },
            { "TmainForm", "listSearch", "输入客户信息进行查询" },
            { "TmrtxForm", "showAtStart", "软件启动显示提醒窗口" },
            { "TqsxxForm", "name", "姓名" },
            { "TqsxxForm", "relation", "关系" },
            { "TqsxxForm", "phone", "联系电话" },
            { "TqsxxForm", "idNumber", "身份证号" },
            { "TqsxxForm", "employer", "工作单位" },
            { "TqsxxForm", "address", "住址" },
            { "TqsxxForm", "remark", "备注" },
            { "TreloginForm", "operators", "操作人员" },
            { "TreloginForm", "password", "用户密码" },
            { "TrestoreForm", "file", "恢复文件" },
            { "TsjqlForm", "note", "数据清理" },
            { "TsjysForm", "note", "数据压缩" },
            { "TsjzdsForm", "entry", "内容" },
            { "TspjthForm", "number", "货品编号" },
            { "TspjthForm", "name", "货品名称" },
            { "TspjthForm", "purchasePrice", "预设进价" },
            { "TspjthForm", "salePrice", "预设出价" },
            { "TspjthForm", "unit", "单位" },
            { "TspjthForm", "stock", "库存数量" },
            { "TspjthForm", "quantity", "数量" },
            { "TspjthForm", "price", "单价" },
            { "TspjthForm", "total", "总金额" },
            { "TspjthForm", "note", "备注" },
            { "TspjthcxForm", "from", "查询日期" },
            { "TspjthcxForm", "to", "至" },
            { "TspjthcxForm", "goods", "货品查询" },
            { "TspxxForm", "number", "商品编号" },
            { "TspxxForm", "name", "商品名称" },
            { "TspxxForm", "model", "规格型号" },
            { "TspxxForm", "unit", "单位" },
            { "TspxxForm", "purchasePrice", "预设进价" },
            { "TspxxForm", "salePrice", "预设出价" },
            { "TspxxForm", "maker", "生产厂商" },
            { "TspxxForm", "note", "备注" },
            { "TsrfForm", "methodList", "请选择输入法" },
            { "TsrtxForm", "month", "月份" },
            { "TsxgcxForm", "status", "状态" },
            { "TsxgcxForm", "contract", "合同号" },
            { "TsxgcxForm", "place", "护理地点" },
            { "TsxgcxForm", "startFrom", "上工" },
            { "TsxgcxForm", "startTo", "至" },
            { "TsxgcxForm", "due", "续费到期" },
            { "TsxgcxForm", "name", "姓名" },
            { "TsxgcxForm", "caregiver", "护理员" },
            { "TsxgcxForm", "ward", "科室" },
            { "TsxgcxForm", "endFrom", "下工" },
            { "TsxgcxForm", "endTo", "至" },
            { "TszgzzeForm", "dailyFee", "日护理费" },
            { "TszgzzeForm", "start", "上工日期" },
            { "TszgzzeForm", "end", "下工日期" },
            { "TszgzzeForm", "usedTime", "共用时" },
            { "TszgzzeForm", "standard", "标准工资" },
            { "TszgzzeForm", "total", "实发工资" },
            { "MarginListForm", "from", "统计日期" },
            { "MarginListForm", "to", "至" },
            { "MarginListForm", "caregiver", "护理员" },
            { "MarginListForm", "category", "用工类别" },
            { "TtsfwForm", "from", "服务日期" },
            { "TtsfwForm", "to", "至" },
            { "TtsfwForm", "customerName", "客户姓名" },
            { "TtsfwForm", "status", "状态" },
            { "TtsfwsForm", "customer", "客户姓名" },
            { "TtsfwsForm", "serviceDate", "服务日期" },
            { "TtsfwsForm", "item", "服务内容" },
            { "TtsfwsForm", "amount", "金额" },
            { "TtsfwsForm", "caregiver", "护理员" },
            { "TtsfwsForm", "note", "说明" },
            { "TtsfyszForm", "code", "编码" },
            { "TtsfyszForm", "item", "项目" },
            { "TtsfyszForm", "price", "价格" },
            { "TtsfyszForm", "note", "说明" },
            { "TuserinfoForm", "name", "用户名称" },
            { "TuserinfoForm", "phone", "联系电话" },
            { "TuserinfoForm", "email", "电子邮箱" },
            { "TuserinfoForm", "website", "公司网址" },
            { "TuserinfoForm", "address", "联系地址" },
            { "TxtjsForm", "introduction", "软件简介" },
            { "TxtszForm", "reminder", "软件启动时显示欠费客户提醒窗口" },
            { "TxzkhForm", "status", "状态" },
            { "TxzkhForm", "sex", "性别" },
            { "TxzkhForm", "contract", "合同号" },
            { "TxzkhForm", "name", "姓名" },
            { "TxzkhForm", "place", "地点" },
            { "TxzkhForm", "caregiver", "护理员" },
            { "TxzygForm", "status", "状态" },
            { "TxzygForm", "sex", "性别" },
            { "TxzygForm", "department", "部门" },
            { "TxzygForm", "name", "姓名" },
            { "TxzygForm", "education", "学历" },
            { "TxzygForm", "speciality", "专业" },
            { "TygglForm", "status", "状态" },
            { "TygglForm", "name", "姓名" },
            { "TygglForm", "sex", "性别" },
            { "TygglForm", "education", "学历" },
            { "TygglForm", "marital", "婚姻" },
            { "TygglForm", "department", "部门" },
            { "TygglForm", "birthFrom", "生日" },
            { "TygglForm", "birthTo", "至" },
            { "TygglForm", "joinFrom", "入职" },
            { "TygglForm", "joinTo", "至" },
            { "TygglForm", "speciality", "专业" },
            { "TygjcForm", "from", "奖惩日期" },
            { "TygjcForm", "to", "至" },
            { "TygjcForm", "name", "员工姓名" },
            { "TygjcForm", "type", "奖惩类型" },
            { "TygjcForm", "status", "状态" },
            { "TygjcsForm", "date", "日期" },
            { "TygjcsForm", "type", "奖惩类型" },
            { "TygjcsForm", "reason", "奖惩原因" },
            { "TygjcsForm", "amount", "金额" },
            { "TygjcsForm", "note", "说明" },
            { "TygjcsForm", "employeeName", "员工姓名" },
            { "TygqjForm", "from", "请假日期" },
            { "TygqjForm", "to", "至" },
            { "TygqjForm", "name", "员工姓名" },
            { "TygqjsForm", "reason", "请假事由" },
            { "TygqjsForm", "from", "请假日期" },
            { "TygqjsForm", "until", "销假日期" },
            { "TygqjsForm", "note", "说明" },
            { "TygqjsForm", "employeeName", "员工姓名" },
            { "TygxxsForm", "male", "男" },
            { "TygxxsForm", "female", "女" },
            { "TygxxsForm", "编号", "编号" },
            { "TygxxsForm", "姓名", "姓名" },
            { "TygxxsForm", "状态", "状态" },
            { "TygxxsForm", "出生日期", "出生日期" },
            { "TygxxsForm", "身份证号", "身份证号" },
            { "TygxxsForm", "婚姻状况", "婚姻状况" },
            { "TygxxsForm", "健康状况", "健康状况" },
            { "TygxxsForm", "入职日期", "入职日期" },
            { "TygxxsForm", "部门", "部门" },
            { "TygxxsForm", "学历", "学历" },
            { "TygxxsForm", "专业", "专业" },
            { "TygxxsForm", "培训日期", "培训日期" },
            { "TygxxsForm", "所持证书", "所持证书" },
            { "TygxxsForm", "身份证地址", "身份证地址" },
            { "TygxxsForm", "联系电话", "联系电话" },
            { "TygxxsForm", "通讯地址", "通讯地址" },
            { "TygxxsForm", "备注", "备注" },
            { "TyzgzForm", "from", "预支日期" },
            { "TyzgzForm", "to", "至" },
            { "TyzgzForm", "name", "员工姓名" },
            { "TyzgzForm", "status", "状态" },
            { "TyzgzsForm", "amount", "预支金额" },
            { "TyzgzsForm", "note", "说明" },
            { "TyzgzsForm", "employeeName", "员工姓名" },
            { "TzfgzForm", "from", "上工日期" },
            { "TzfgzForm", "to", "至" },
            { "TzfgzForm", "caregiver", "护工姓名" },
            { "TzfgzForm", "customer", "客户姓名" },
            { "TzfgzForm", "state", "工资状态" },
            { "TzfgzsForm", "startDate", "上工日期" },
            { "TzfgzsForm", "startTime", "上工时间" },
            { "TzfgzsForm", "endDate", "下工日期" },
            { "TzfgzsForm", "endTime", "下工时间" },
            { "TzfgzsForm", "days", "上工天数" },
            { "TzfgzsForm", "actualDays", "实际天数" },
            { "TzfgzsForm", "amount", "支付金额" },
            { "TzfgzsForm", "final", "工资已结清" },
            { "TzxjdsForm", "name", "姓名" },
            { "TzxjdsForm", "male", "男" },
            { "TzxjdsForm", "female", "女" },
            { "TzxjdsForm", "age", "年龄" },
            { "TzxjdsForm", "selfCare", "自理情况" },
            { "TzxjdsForm", "specialNeeds", "特殊要求" },
            { "TzxjdsForm", "weight", "体重" },
            { "TzxjdsForm", "phone", "联系电话" },
            { "TzxjdsForm", "status", "状态" },
            { "TzxjdsForm", "illness", "主要病情" },
            { "TzxjdsForm", "place", "护理地点" },
            { "TzxjdsForm", "ward", "科室" },
            { "TzxjdsForm", "room", "房间" },
            { "TzxjdsForm", "consulted", "咨询日期" },
            { "TzxjdsForm", "contactWay", "咨询方式" },
            { "TzxjdsForm", "contacts", "次数" },
            { "TzxjdsForm", "mediaChannel", "媒介渠道" },
            { "TzxjdsForm", "plannedStart", "计划用工" },
            { "TzxjdsForm", "careCategory", "用工类别" },
            { "TzxjdsForm", "sexWanted", "性别要求" },
            { "TzxjdsForm", "dailyFee", "日护理费" },
            { "TzxjdsForm", "receptionist", "接待人" },
            { "TzxjdsForm", "note", "备注" },
        };
        // Maps "window/field" to the expected name, for example "TLoginForm/password" to "用户密码".
        // Object names are decoded as UTF-8 here because some of them are Chinese, such as those
        // in TygxxsForm. A second row with the same window and field would silently replace the
        // first.
        QHash<QString, QString> want;
        for (const Expected& e : table)
            want.insert(
                QString::fromUtf8(e.window) + '/' + QString::fromUtf8(e.field), QString::fromUtf8(e.name));

        // The program has to be started and signed in before the walk, since allWidgets() returns
        // only widgets that already exist at the moment of the call.
        TestProgram t;
        QVERIFY(t.start());
        t.signIn();
        // Collects the keys of fields that passed their checks, for the reverse comparison after
        // the loop.
        QStringList seen;
        int windows = 0;
        // allWidgets() returns children as well as windows, hidden ones included, so no dialog has
        // to be opened for its fields to be checked.
        for (QWidget* w : QApplication::allWidgets()) {
            // Child widgets are skipped here because they are reached through their window below.
            // Menus are windows to Qt as well, but they hold no fields and would inflate the
            // count.
            if (!w->isWindow() || qobject_cast<QMenu*>(w))
                continue;
            ++windows;
            // What the modal runner does before every dialog is shown; the main window names its pages.
            if (qobject_cast<QDialog*>(w))
                nameFieldsByLabels(w);
            // findChildren() searches the whole tree under w, which can include another window
            // that has w as its parent. Comparing f->window() with w leaves such fields to the
            // turn of their own window; otherwise they would be looked up under the wrong window
            // name.
            for (QWidget* f : w->findChildren<QWidget*>()) {
                if (f->window() != w || !isField(f))
                    continue;
                const QString key = w->objectName() + '/' + f->objectName();
                // A field without an object name cannot have a usable key: it would end in a bare
                // slash, as in "TLoginForm/". The class name is added to the message because
                // nothing else would tell which widget is meant.
                QVERIFY2(!f->objectName().isEmpty(), qPrintable(key + " " + f->metaObject()->className()));
                // Catches a field that was added without a row. The message prints the key and the
                // name the field has now, which is what is needed to write the row.
                QVERIFY2(want.contains(key),
                    qPrintable(key + " is not in the table (named \"" + nameOf(f) + "\")"));
                // The comparison that follows would reject an empty name too, since no row expects
                // one, but its message shows only the two strings. This check reports which field
                // has no name.
                QVERIFY2(!nameOf(f).isEmpty(), qPrintable(key));
                QCOMPARE(nameOf(f), want.value(key));
                seen.append(key);
            }
        }
        // Windows without fields are counted too, and the table cannot vouch for those. At least
        // 61 windows must have been walked, so a start that creates far fewer of them fails here.
        QVERIFY(windows > 60);
        // The opposite direction of the lookup in the loop: a row whose window or field was
        // renamed or removed is never seen and fails by its key. When a field is renamed, its row
        // has to change with it.
        for (const QString& key : want.keys())
            QVERIFY2(seen.contains(key), qPrintable(key + " no longer exists"));
    }

    // The right-click menus of the wage list and of the photo boxes, without a mouse: the widget takes
    // the focus, the menu key pops up a named menu of named items, and the photo box (no list
    // interface of its own) offers the action that shows the menu to assistive tools.
    void rightClickMenusReachableWithoutAMouse_data()
    {
        // Qt Test pairs this function with the test of the same name without "_data" and runs that
        // test once per row. The column names and types must agree with the QFETCH lines there.
        QTest::addColumn<QString>("owner");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<bool>("showMenuAction");
        // The items are listed in menu order, because the whole list is compared at once. The last
        // column says whether the widget itself must offer the show-menu action: the photo box
        // must, and the wage list must not.
        QTest::newRow("wage list") << "wages" << QStringList { "设置本单工资", "支付本次工资" } << false;
        QTest::newRow("photo box") << "photo" << QStringList { "获取照片", "放大照片", "清除照片" } << true;
    }
    void rightClickMenusReachableWithoutAMouse()
    {
        QFETCH(QString, owner);
        QFETCH(QStringList, items);
        QFETCH(bool, showMenuAction);
        TestProgram t;
        QVERIFY(t.start());
        t.signIn();
        // The cast gives the conditional expression a common type, as the two calls need not
        // return the same widget class. Any owner other than "wages" selects the first photo box.
        QWidget* w = owner == "wages" ? static_cast<QWidget*>(WagesWindows::of(t.app()).zfgzForm()->grid())
                                      : StaffWindows::of(t.app()).ygxxsForm()->photoBox(0);
        w->window()->show();
        // Tests the Tab bit alone, so Qt::StrongFocus (11, which contains the bit 1) passes, while
        // Qt::ClickFocus (2) gives 0 and fails: a widget focused only by clicking cannot be
        // reached from the keyboard.
        QVERIFY(w->focusPolicy() & Qt::TabFocus);

        // Reads the open menu as one list, its accessible name first and its items after it, and
        // then closes it. When something is wrong, a text such as "no menu" takes the place of the
        // name, so the list comparison fails and shows the reason.
        auto popupItems = [] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return QStringList { "no menu" };
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(menu);
            QStringList names { a->role() == QAccessible::PopupMenu ? a->text(QAccessible::Name)
                                                                    : "not a menu" };
            // Takes every child in order, so an extra, missing or moved item changes the list and
            // fails the comparison.
            for (int i = 0; i < a->childCount(); ++i)
                names.append(a->child(i)->text(QAccessible::Name));
            // The menu must be gone before the photo box opens it a second time; otherwise the
            // later check could read this popup again and prove nothing about the action.
            menu->close();
            return names;
        };
        // The accessible name the menu must carry, which is also the first element of the list
        // that popupItems() returns. For the wage list the full expectation is therefore three
        // strings, and for the photo box four.
        const QString name = owner == "wages" ? "护工上工清单" : "照片1";
        // The event is built by hand with the Keyboard reason, the one Qt uses for the menu key.
        // It needs a position all the same, so the centre of the widget is given in both local and
        // global coordinates.
        QContextMenuEvent key(
            QContextMenuEvent::Keyboard, w->rect().center(), w->mapToGlobal(w->rect().center()));
        // sendEvent() delivers the event before it returns, so the menu has to be up by the next
        // line. The handler must open it without waiting: a menu run with exec() would hold the
        // test here until it was closed.
        QApplication::sendEvent(w, &key);
        QCOMPARE(popupItems(), QStringList { name } + items);

        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        QAccessibleActionInterface* actions = a->actionInterface();
        // With no action interface the left side is false, which is the expected result for the
        // wage list. The comparison also requires that the wage list does not list the action if
        // it does have an interface.
        QCOMPARE(actions && actions->actionNames().contains(QAccessibleActionInterface::showMenuAction()),
            showMenuAction);
        if (showMenuAction) {
            // Assistive tools learn from this state that the widget has a menu. actions cannot be
            // null in this branch, because the comparison above has already passed with true.
            QVERIFY(a->state().hasPopup);
            actions->doAction(QAccessibleActionInterface::showMenuAction());
            // The action must lead to the same named menu with the same items as the menu key did.
            QCOMPARE(popupItems(), QStringList { name } + items);
        }
        w->window()->hide();
    }

    void customerEditorFieldsNamedByTheirLabels()
    {
        // Each test starts its own program, so the state of one window does not carry over from an
        // earlier test.
        TestProgram t;
        QVERIFY(t.start());
        t.signIn();
        TkhxxsForm* e = CustomerWindows::of(t.app()).khxxsForm();
        QVERIFY(e->openForAdd(CustomerEditorOpener::Desk));
        // The editor was opened through its normal entry point and nameFieldsByLabels() is not
        // called here, unlike in the full walk. The names must therefore come from the form or
        // from the way it is opened.
        checkNames(e,
            { { "contractNumber", "合同号" }, { "mediaChannel", "媒介渠道" }, { "name", "姓名" },
                { "male", "男" }, { "female", "女" }, { "age", "年龄" }, { "startDate", "上工日期" },
                { "startTime", "上工时间" }, { "phone", "联系电话" }, { "paymentMethod", "付款方式" },
                { "selfCare", "自理情况" }, { "specialNeeds", "特殊要求" }, { "weight", "体重" },
                { "illness", "主要病情" }, { "abnormalSigns", "异常表现" }, { "careCategory", "用工类别" },
                { "meals", "管饭" }, { "careFee", "护理费" }, { "managementFee", "管理费" },
                { "caregiver", "护理员" }, { "pickCaregiver", "选择护理员" }, { "paidDays", "缴费天数" },
                { "paidTotal", "缴费总额" }, { "place", "护理地点" }, { "ward", "科室" },
                { "room", "房间号" } });
        // The read-only contract number is not where the operator starts typing.
        QCOMPARE(e->focusWidget(), e->findChild<QWidget*>("name"));
        e->reject();
    }

    void renewalFieldsNamedAndFocusOnFirstTypedField()
    {
        TestProgram t;
        QVERIFY(t.start());
        t.signIn();
        TfyjsForm* f = FeeWindows::of(t.app()).fyjsForm();
        f->openFromMain();
        QVERIFY(f->isVisible());
        // pickCustomer appears here but not in the full table, because it is not a field in the
        // sense of isField(); its name is checked only in this test.
        checkNames(f,
            { { "customerName", "客户姓名" }, { "pickCustomer", "选择客户" }, { "contract", "合同号" },
                { "place", "护理地点" }, { "lastPaid", "上次缴费" }, { "dailyFee", "日护理费" },
                { "days", "缴费天数" }, { "amount", "缴费总额" }, { "method", "收款方式" },
                { "note", "说明" } });
        // For a window, focusWidget() is the child that has the focus or will get it once the
        // window is activated. The check therefore does not depend on the test window being the
        // active one on the desktop.
        QWidget* focus = f->focusWidget();
        QVERIFY(focus);
        // The property is read by name, so the class of the focused widget does not matter. One
        // without a readOnly property, such as a drop-down, gives an invalid QVariant, which
        // toBool() turns into false, and so it is accepted.
        QVERIFY2(!focus->property("readOnly").toBool(), qPrintable(focus->objectName()));
        f->reject();
    }

    void deskSummaryValuesLabelledByTheirCaptions()
    {
        TestProgram t;
        QVERIFY(t.start());
        t.signIn();
        CustomerDesk* d = t.app().mainForm()->desk();
        // Each caption serves twice: it finds the value label, and it is the text expected from
        // the label related to it. The colon stays in, because labelOf() returns the text
        // unchanged, whereas nameOf() would strip it for a drop-down.
        for (const char* caption : { "客户姓名：", "客户状态：", "联系电话：" }) {
            QLabel* value = d->summaryValue(QString::fromUtf8(caption));
            QVERIFY2(value, caption);
            QCOMPARE(labelOf(value), QString::fromUtf8(caption));
        }
    }
};

QTEST_MAIN(TestFieldNames)
#include "test_field_names.moc"
