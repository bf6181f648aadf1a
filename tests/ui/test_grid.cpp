#include "support/fixture.h"
#include "ui/grid.h"
#include <QHeaderView>
#include <QtTest>

// The common grid: column layout kept across reopening, the current row following the selection.
class TestGrid : public QObject {
    Q_OBJECT
private slots:
    void layoutAndCurrentRow()
    {
        TestProgram t;
        QVERIFY(t.start());
        for (const char* n : { "甲", "乙", "丙" })
            t.exec("insert into [客户亲属] ([合同号],[姓名],[住址]) values('1',:n,'地址')", { { "n", QString::fromUtf8(n) } });
        Query& q = t.dm().ADOQ_mainkhqs;
        q.setParam("hth", "1");
        q.open();
        DataGrid grid;
        grid.setQuery(&q);
        grid.setColumns({ { "住址", 120 }, { "姓名", 80 } });
        QCOMPARE(grid.visibleFields(), (QStringList { "住址", "姓名" }));
        QCOMPARE(grid.columnWidth(q.fieldIndex("住址")), 120);
        QVERIFY(grid.isColumnHidden(q.fieldIndex("编号")));
        q.close();
        q.open();
        QCOMPARE(grid.visibleFields(), (QStringList { "住址", "姓名" }));
        QVERIFY(grid.isColumnHidden(q.fieldIndex("合同号")));
        QCOMPARE(grid.horizontalHeader()->defaultAlignment() & Qt::AlignHCenter, Qt::AlignHCenter);

        grid.resize(400, 200);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        const QRect cell = grid.visualRect(grid.model()->index(2, q.fieldIndex("姓名")));
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(q.currentRow(), 2);
        QCOMPARE(q.field("姓名").toString(), QStringLiteral("丙"));
        // Reopening starts again from the first row, and the grid shows it selected.
        q.open();
        QCOMPARE(q.currentRow(), 0);
        QCOMPARE(grid.selectionModel()->currentIndex().row(), 0);
    }
};

QTEST_MAIN(TestGrid)
#include "test_grid.moc"
