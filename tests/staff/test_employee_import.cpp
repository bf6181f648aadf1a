#include "db/data_module.h"
#include "staff/employee_import.h"
#include "staff/workbook.h"
#include "support/test_database.h"
#include <QRandomGenerator>
#include <xlsxwriter.h>
#include <zip.h>

// The import sheet read from .xls, .xlsx and .csv, damaged files, and the rows the import writes.
class TestEmployeeImport : public QObject {
    Q_OBJECT

    using Cells = QVariantList; // QString, double, QDate, or null for an empty cell

    static QString dataFile(const char* name)
    {
        return QFileInfo(QStringLiteral(__FILE__))
            .dir()
            .filePath(QStringLiteral("data/") + QLatin1String(name));
    }

    // The sheet of data/sample.xls (made by data/make_sample_xls.py).
    static QVector<Cells> sampleSheet()
    {
        return {
            { "状态", "编号", "姓名", "性别", "出生日期", "联系电话", "身份证号", "婚姻状况", "入职日期",
                "部门", "专业", "学历" },
            { "待岗", 1001.0, "张桂兰", "女", QDate(1975, 3, 8), 13800138000.0, "110101197503081234", "已婚",
                QDate(2020, 5, 1), "护理部", "月嫂", "初中" },
            { "待岗", "a002", "李秀英", "女", QVariant(), 13912345678.0, "", "未婚", QVariant(), "家政部",
                "育婴", "高中", "不导入" },
            { "上工", 1003.0, "王芳", "女", QDate(1980, 2, 29), "", "", "离异", QDate(2021, 12, 31), "护理部",
                2.5, "大专" },
        };
    }
    static workbook::Rows sampleTexts()
    {
        return {
            { "状态", "编号", "姓名", "性别", "出生日期", "联系电话", "身份证号", "婚姻状况", "入职日期",
                "部门", "专业", "学历" },
            { "待岗", "1001", "张桂兰", "女", "1975-03-08", "13800138000", "110101197503081234", "已婚",
                "2020-05-01", "护理部", "月嫂", "初中" },
            { "待岗", "a002", "李秀英", "女", "", "13912345678", "", "未婚", "", "家政部", "育婴", "高中",
                "不导入" },
            { "上工", "1003", "王芳", "女", "1980-02-29", "", "", "离异", "2021-12-31", "护理部", "2.5",
                "大专" },
        };
    }

    // A workbook with a first sheet that is not imported and then `sheetName` holding the cells.
    static QByteArray xlsx(const QVector<Cells>& rows, const char* sheetName = "Sheet1")
    {
        QTemporaryDir dir;
        const QByteArray path = QFile::encodeName(dir.filePath("book.xlsx"));
        lxw_workbook* wb = workbook_new(path.constData());
        lxw_worksheet* other = workbook_add_worksheet(wb, "说明");
        worksheet_write_string(other, 0, 0, "不是导入的表", nullptr);
        lxw_worksheet* ws = workbook_add_worksheet(wb, sheetName);
        lxw_format* date = workbook_add_format(wb);
        format_set_num_format(date, "yyyy-mm-dd");
        for (int r = 0; r < rows.size(); ++r) {
            for (int c = 0; c < rows[r].size(); ++c) {
                const QVariant& v = rows[r][c];
                if (v.typeId() == QMetaType::QDate) {
                    const QDate d = v.toDate();
                    lxw_datetime dt { d.year(), d.month(), d.day(), 0, 0, 0 };
                    worksheet_write_datetime(ws, lxw_row_t(r), lxw_col_t(c), &dt, date);
                } else if (v.typeId() == QMetaType::Double) {
                    worksheet_write_number(ws, lxw_row_t(r), lxw_col_t(c), v.toDouble(), nullptr);
                } else if (!v.isNull() && !v.toString().isEmpty()) {
                    worksheet_write_string(
                        ws, lxw_row_t(r), lxw_col_t(c), v.toString().toUtf8().constData(), nullptr);
                }
            }
        }
        if (workbook_close(wb) != LXW_NO_ERROR)
            return {};
        QFile f(dir.filePath("book.xlsx"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    static QByteArray csv(const QVector<Cells>& rows)
    {
        QByteArray out("\xEF\xBB\xBF");
        for (const Cells& row : rows) {
            QStringList cells;
            for (const QVariant& v : row) {
                if (v.typeId() == QMetaType::QDate)
                    cells.append(v.toDate().toString("yyyy/M/d"));
                else if (v.typeId() == QMetaType::Double)
                    cells.append(workbook::numberText(v.toDouble()));
                else
                    cells.append(v.toString());
            }
            out += cells.join(',').toUtf8() + "\r\n";
        }
        return out;
    }

    static workbook::Rows withHeading(const workbook::Rows& data)
    {
        workbook::Rows r { sampleTexts().first() };
        r += data;
        return r;
    }

private slots:
    void theThreeFormatsReadTheSameRows()
    {
        const workbook::Sheet fromXls = workbook::readFile(dataFile("sample.xls"));
        QVERIFY2(fromXls.ok(), qPrintable(fromXls.error));
        QCOMPARE(fromXls.rows, sampleTexts());
        const workbook::Sheet fromXlsx = workbook::readXlsx(xlsx(sampleSheet()));
        QVERIFY2(fromXlsx.ok(), qPrintable(fromXlsx.error));
        QCOMPARE(fromXlsx.rows, sampleTexts());
        const workbook::Sheet fromCsv = workbook::readCsv(csv(sampleSheet()));
        QVERIFY2(fromCsv.ok(), qPrintable(fromCsv.error));
        QCOMPARE(fromCsv.rows, sampleTexts());
    }

    void importWritesTheRowsAsTheSheetShowsThem()
    {
        TestDatabase t;
        QVERIFY(t.start());
        const QDate today(2024, 6, 1);
        QList<int> progress;
        const auto r = employeeimport::importRows(t.dm(), sampleTexts(), today, [&](int done, int total) {
            QCOMPARE(total, 3);
            progress.append(done);
        });
        QCOMPARE(r.imported, 3);
        QCOMPARE(r.refusedRow, 0);
        QCOMPARE(progress, QList<int>({ 1, 2, 3 }));
        Query q(t.db(), "select * from [员工信息] order by [编号]");
        q.open();
        QCOMPARE(q.recordCount(), 3);
        const auto line = [&](int row, const QStringList& cols) {
            QStringList v;
            for (const auto& c : cols)
                v.append(q.value(row, c).isNull() ? "null" : q.value(row, c).toString());
            return v.join('|');
        };
        const QStringList cols { "状态", "编号", "姓名", "性别", "出生日期", "联系电话", "身份证号",
            "婚姻状况", "入职日期", "部门", "专业", "学历", "健康状况", "培训日期", "所持证书", "身份证地址",
            "通讯地址", "备注", "照片1", "照片6" };
        QCOMPARE(line(0, cols),
            "待岗|1001|张桂兰|女|1975-03-08|13800138000|110101197503081234|已婚|2020-05-01|护理部|月嫂|初中|"
            "健康|null||||||");
        QCOMPARE(
            line(1, cols), "上工|1003|王芳|女|1980-02-29|||离异|2021-12-31|护理部|2.5|大专|健康|null||||||");
        QCOMPARE(line(2, cols),
            "待岗|a002|李秀英|女|2024-06-01|13912345678||未婚|2024-06-01|家政部|育婴|高中|健康|null||||||");
    }

    void importStopsAtTheRefusedRow_data()
    {
        QTest::addColumn<workbook::Rows>("rows");
        QTest::addColumn<QString>("existing");
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<int>("refusedRow");
        QTest::newRow("heading only") << withHeading({}) << "" << QStringList {} << 0;
        QTest::newRow("nothing at all") << workbook::Rows {} << "" << QStringList {} << 0;
        QTest::newRow("second of two same numbers")
            << withHeading({ { "", "E1", "甲" }, { "", "e1", "乙" }, { "", "E3", "丙" } }) << ""
            << QStringList { "E1" } << 3;
        QTest::newRow("number already stored")
            << withHeading({ { "", "E2", "甲" }, { "", "OLD", "乙" }, { "", "E4", "丙" } }) << "OLD"
            << QStringList { "E2", "OLD" } << 3;
        QTest::newRow("short rows") << withHeading({ { "待岗" }, { "", "E5" } }) << ""
                                    << QStringList { "", "E5" } << 0;
    }
    void importStopsAtTheRefusedRow()
    {
        QFETCH(workbook::Rows, rows);
        QFETCH(QString, existing);
        QFETCH(QStringList, stored);
        QFETCH(int, refusedRow);
        TestDatabase t;
        QVERIFY(t.start());
        if (!existing.isEmpty())
            t.exec("insert into [员工信息] ([编号],[姓名]) values(:bh,'旧')", { { "bh", existing } });
        const auto r = employeeimport::importRows(t.dm(), rows, QDate(2024, 6, 1));
        QCOMPARE(r.refusedRow, refusedRow);
        QCOMPARE(r.engineText.isEmpty(), refusedRow == 0);
        Query q(t.db(), "select [编号] from [员工信息] order by [编号]");
        q.open();
        QStringList numbers;
        for (int i = 0; i < q.recordCount(); ++i)
            numbers.append(q.value(i, 0).toString());
        QCOMPARE(numbers, stored);
    }

    void unreadableFilesGiveAMessage_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        const QString broken = "导入文件不是有效的Excel文件，或文件已损坏！";
        const QByteArray good = xlsx(sampleSheet());
        QTest::newRow("no sheet1") << xlsx(sampleSheet(), "员工") << "导入文件中没有名为“sheet1”的工作表！";
        QTest::newRow("sheet1 in other case") << xlsx(sampleSheet(), "SHEET1") << "";
        QTest::newRow("not a zip") << QByteArray("plain text, no workbook") << broken;
        QTest::newRow("empty file") << QByteArray() << broken;
        QTest::newRow("truncated") << good.left(good.size() / 2) << broken;
    }
    void unreadableFilesGiveAMessage()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        const workbook::Sheet s = workbook::readXlsx(bytes);
        QCOMPARE(s.error, message);
        if (!message.isEmpty())
            QVERIFY(s.rows.isEmpty());
    }

    void hostileXmlIsRefused()
    {
        // A sheet part whose cell lies past the last row a worksheet has, and one that is no XML.
        QByteArray good = xlsx({ { "状态" } });
        QTemporaryDir dir;
        const auto patched = [&](const QByteArray& sheetXml) {
            const QString path = dir.filePath("p.xlsx");
            QFile::remove(path);
            QFile f(path);
            f.open(QIODevice::WriteOnly);
            f.write(good);
            f.close();
            int err = 0;
            zip_t* z = zip_open(QFile::encodeName(path).constData(), 0, &err);
            auto* copy = new QByteArray(sheetXml);
            zip_source_t* src = zip_source_buffer(z, copy->constData(), zip_uint64_t(copy->size()), 0);
            zip_file_add(z, "xl/worksheets/sheet2.xml", src, ZIP_FL_OVERWRITE);
            zip_close(z);
            delete copy;
            QFile r(path);
            r.open(QIODevice::ReadOnly);
            return r.readAll();
        };
        const QString broken = "导入文件不是有效的Excel文件，或文件已损坏！";
        QCOMPARE(
            workbook::readXlsx(patched("<worksheet><sheetData><row r=\"1\"><c r=\"A99999999\"><v>1</v></c>"
                                       "</row></sheetData></worksheet>"))
                .error,
            broken);
        QCOMPARE(workbook::readXlsx(patched("<worksheet><sheetData><row><c t=\"s\"><v>4000</v></c></row>"
                                            "</sheetData></worksheet>"))
                     .error,
            broken);
        QCOMPARE(
            workbook::readXlsx(patched("<worksheet><sheetData><row><c><v>1</v></row></worksheet>")).error,
            broken);
        const workbook::Sheet ok = workbook::readXlsx(
            patched("<worksheet><sheetData><row r=\"3\"><c r=\"B3\" t=\"inlineStr\"><is><t>内联</t></is></c>"
                    "<c r=\"C3\"><v>7.0</v></c></row></sheetData></worksheet>"));
        QVERIFY2(ok.ok(), qPrintable(ok.error));
        QCOMPARE(ok.rows, workbook::Rows({ {}, {}, { "", "内联", "7" } }));
    }

    void mutatedWorkbooksNeverCrashTheReader()
    {
        QRandomGenerator rng(20240601);
        const QByteArray good = xlsx(sampleSheet());
        QFile xlsFile(dataFile("sample.xls"));
        QVERIFY(xlsFile.open(QIODevice::ReadOnly));
        const QByteArray goodXls = xlsFile.readAll();
        QTemporaryDir dir;
        int read = 0, refused = 0;
        for (int i = 0; i < 300; ++i) {
            const bool asXls = i % 3 == 2;
            QByteArray b = asXls ? goodXls : good;
            const int flips = 1 + int(rng.bounded(8));
            for (int k = 0; k < flips; ++k)
                b[int(rng.bounded(quint32(b.size())))] = char(rng.bounded(256));
            if (rng.bounded(5) == 0)
                b.truncate(int(rng.bounded(quint32(b.size()))));
            workbook::Sheet s;
            if (asXls) {
                const QString path = dir.filePath(QStringLiteral("m%1.xls").arg(i));
                QFile f(path);
                QVERIFY(f.open(QIODevice::WriteOnly));
                f.write(b);
                f.close();
                s = workbook::readFile(path);
            } else {
                s = workbook::readXlsx(b);
            }
            (s.ok() ? read : refused)++;
            QVERIFY(s.ok() || s.rows.isEmpty());
            for (const auto& row : s.rows)
                QVERIFY(row.size() <= 64);
        }
        QVERIFY(refused > 0);
        QCOMPARE(read + refused, 300);
    }
};

QTEST_GUILESS_MAIN(TestEmployeeImport)
#include "test_employee_import.moc"
