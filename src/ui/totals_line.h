#pragma once
// The totals line under a statistics or history grid.
#include "print/report_layout.h"
#include <QLabel>
#include <QList>
#include <QMetaObject>
#include <QPointer>

class Query;

// "记录数：12    应收金额：1200.00    缴费天数：310" over exactly the rows the query lists now (after
// its filter, in any order), kept up to date as they change. Amounts are added as whole fen and
// each sum is written as the printed report writes its total, so the two always agree.
class TotalsLine : public QLabel {
    Q_OBJECT
public:
    struct Sum {
        QString field;
        ReportFormat format = ReportFormat::Money;
    };

    explicit TotalsLine(QWidget* parent = nullptr);
    void setQuery(Query* query);
    void setSums(const QList<Sum>& sums);
    const QList<Sum>& sums() const { return m_sums; }
    // The sums of a report layout's summed columns.
    static QList<Sum> sumsOf(const ReportLayout& layout);
    static QString textOf(const Query& query, const QList<Sum>& sums);
    void refresh();

private:
    QPointer<Query> m_query;
    QList<Sum> m_sums;
    QList<QMetaObject::Connection> m_watch;
};
