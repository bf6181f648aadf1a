#include "customers/TkhxxsForm.h"
#include "customers/customer_commands.h"
#include "fees/TfyjsForm.h"
#include "fees/fee_commands.h"
#include "support/fixture.h"
#include "ui/main/CustomerDesk.h"
#include "ui/main/TmainForm.h"
#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QtTest>

// What a screen reader hears for each field: the caption of its label, not its group box; and where
// the focus starts when a window opens.
class TestFieldNames : public QObject {
    Q_OBJECT

    // The label a screen reader reads with the widget (drop-downs are named by it on Linux).
    static QString labelOf(QWidget* w)
    {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        const auto labels = a ? a->relations(QAccessible::Label) : decltype(a->relations()) {};
        return labels.isEmpty() ? QString() : labels.first().first->text(QAccessible::Name);
    }

    static QString nameOf(QWidget* w)
    {
        if (qobject_cast<QComboBox*>(w))
            return labelOf(w).remove(QStringLiteral("："));
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        return a ? a->text(QAccessible::Name) : QString();
    }

    static void checkNames(QWidget* window, const QList<std::pair<const char*, const char*>>& table)
    {
        for (const auto& [object, name] : table) {
            auto* w = window->findChild<QWidget*>(QLatin1String(object));
            QVERIFY2(w, object);
            QCOMPARE(nameOf(w), QString::fromUtf8(name));
        }
    }

private slots:
    void customerEditorFieldsNamedByTheirLabels()
    {
        TestProgram t;
        QVERIFY(t.start());
        t.signIn();
        TkhxxsForm* e = CustomerWindows::of(t.app()).khxxsForm();
        QVERIFY(e->openForAdd(CustomerEditorOpener::Desk));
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
        checkNames(f,
            { { "customerName", "客户姓名" }, { "pickCustomer", "选择客户" }, { "contract", "合同号" },
                { "place", "护理地点" }, { "lastPaid", "上次缴费" }, { "dailyFee", "日护理费" },
                { "days", "缴费天数" }, { "amount", "缴费总额" }, { "method", "收款方式" },
                { "note", "说明" } });
        QWidget* focus = f->focusWidget();
        QVERIFY(focus);
        QVERIFY2(!focus->property("readOnly").toBool(), qPrintable(focus->objectName()));
        f->reject();
    }

    void deskSummaryValuesLabelledByTheirCaptions()
    {
        TestProgram t;
        QVERIFY(t.start());
        t.signIn();
        CustomerDesk* d = t.app().mainForm()->desk();
        for (const char* caption : { "客户姓名：", "客户状态：", "联系电话：" }) {
            QLabel* value = d->summaryValue(QString::fromUtf8(caption));
            QVERIFY2(value, caption);
            QCOMPARE(labelOf(value), QString::fromUtf8(caption));
        }
    }
};

QTEST_MAIN(TestFieldNames)
#include "test_field_names.moc"
