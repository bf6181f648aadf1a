#include "ui/look.h"
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

// The program's file dialogs under a system locale without Chinese (the suite runs under C.UTF-8):
// kinds of file and dates as the rest of the program writes them.
class TestFileDialog : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        look::install(*qApp);
        QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China)); // as the program starts
    }

    void listWritesKindsAndDatesInChinese()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("照片"));
        for (const char* name : { "报表.pdf", "说明" }) {
            QFile f(dir.filePath(QString::fromUtf8(name)));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("x");
            f.flush();
            QVERIFY(
                f.setFileTime(QDateTime(QDate(2024, 1, 31), QTime(9, 5)), QFileDevice::FileModificationTime));
        }
        // As the program opens them: through the static functions, or a dialog of its own.
        QFileDialog dialog(nullptr, QStringLiteral("导出PDF"), dir.path());
        dialog.show();
        auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
        QVERIFY(view);
        QAbstractItemModel* list = view->model();
        QTRY_COMPARE(list->rowCount(view->rootIndex()), 3);
        QMap<QString, QStringList> rows;
        for (int r = 0; r < 3; ++r) {
            const QModelIndex name = list->index(r, 0, view->rootIndex());
            rows.insert(name.data().toString(),
                { name.siblingAtColumn(2).data().toString(), name.siblingAtColumn(3).data().toString(),
                    name.siblingAtColumn(1).data().toString() });
        }
        QCOMPARE(rows.value("照片").value(0), QStringLiteral("文件夹"));
        const QString oneByte = QLocale(QLocale::Chinese, QLocale::China).formattedDataSize(1);
        QCOMPARE(rows.value("报表.pdf"), QStringList({ "PDF 文件", "2024-01-31 09:05", oneByte }));
        QCOMPARE(rows.value("说明"), QStringList({ "文件", "2024-01-31 09:05", oneByte }));
        QVERIFY(QCoreApplication::testAttribute(Qt::AA_DontUseNativeDialogs));
    }
};

QTEST_MAIN(TestFileDialog)
#include "test_file_dialog.moc"
