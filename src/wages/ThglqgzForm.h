#pragma once
#include "collection.h"
#include <QDialog>

class App;
class DataGrid;
class DateField;
class ListFrame;
class MoneyField;
class QGroupBox;
class QLineEdit;

// "护工领取工资": a caregiver collects a recorded payment together with the open special services,
// rewards and penalties, less the open advances.
class ThglqgzForm : public QDialog {
    Q_OBJECT
public:
    explicit ThglqgzForm(App& app);

    void openFromMain();
    // Picks the current row of the uncollected list (a click on one of its cells).
    void selectPayment();
    void collect(); // "领取工资"

    ListFrame* frame() const { return m_frame; }
    DataGrid* grid() const;
    DataGrid* itemGrid() const { return m_items; }
    QGroupBox* itemBox() const { return m_itemBox; }
    int paymentNumber() const { return m_payment; }
    const QString& caregiver() const { return m_caregiver; }
    // The money fields by caption without its colon: "护理费", "奖惩金额", "特殊护理", "应发工资",
    // "预支工资", "加时工资", "实发工资", "现金", "微信", "支付宝", "银行卡".
    MoneyField* money(const QString& caption) const;
    QLineEdit* contractField() const { return m_contract; }
    QLineEdit* nameField() const { return m_name; }
    QLineEdit* daysField() const { return m_days; }
    QLineEdit* actualDaysField() const { return m_actualDays; }
    DateField* startField() const { return m_start; }
    DateField* endField() const { return m_end; }
    DateField* payoutField() const { return m_payout; }
    QLineEdit* remarkField() const { return m_remark; }

private:
    bool openList();
    void reopenItems();
    void clearItems(); // the work table emptied and shown again
    void clearFields();

    App& m_app;
    ListFrame* m_frame = nullptr;
    QGroupBox* m_itemBox = nullptr;
    DataGrid* m_items = nullptr;
    int m_payment = 0;
    QString m_caregiver;
    collection::WageItems m_loaded;
    QLineEdit* m_contract;
    QLineEdit* m_name;
    DateField* m_start;
    DateField* m_end;
    QLineEdit* m_days;
    QLineEdit* m_actualDays;
    DateField* m_payout;
    QLineEdit* m_remark;
    MoneyField *m_care, *m_rewards, *m_special, *m_gross, *m_advances, *m_overtime, *m_net;
    MoneyField *m_cash, *m_wechat, *m_alipay, *m_card;
};
