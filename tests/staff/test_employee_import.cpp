/*
 * Feeds one small staff sheet to the readers for .xls, .xlsx and .csv and then to the import,
 * checking the rows in between and the records at the end. The same content exists twice, as typed
 * cells to write files from and as the texts a reader must return, so the formats can be compared
 * with each other. Reader and import fail in different ways: an unreadable file gives a message
 * and no rows, a refused row ends the import but keeps the rows before it, and a full database
 * throws and keeps nothing. Several tests build a real workbook and then replace a part inside its
 * zip archive.
 */
#include "db/data_module.h"
#include "db/db_error.h"
#include "staff/employee_import.h"
#include "staff/workbook.h"
#include "support/test_database.h"
#include <QRandomGenerator>
#include <QStringEncoder>
#include <xlsxwriter.h>
#include <zip.h>

// The import sheet read from .xls, .xlsx and .csv, damaged files, and the rows the import writes.
class TestEmployeeImport : public QObject {
    Q_OBJECT

    using Cells = QVariantList; // QString, double, QDate, or null for an empty cell

    // The path is derived from this source file, so the data folder has to be found beside it when
    // the test runs.
    static QString dataFile(const char* name)
    {
        return QFileInfo(QStringLiteral(__FILE__))
            .dir()
            .filePath(QStringLiteral("data/") + QLatin1String(name));
    }

    // The sheet of data/sample.xls (made by data/make_sample_xls.py).
    static QVector<Cells> sampleSheet()
    {
        // Typed as a spreadsheet holds them: numbers as doubles, dates as dates. The third row has
        // a thirteenth cell, one more than the headings, to show that the readers pass it on and
        // the import leaves it out.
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
        // What reading has to make of sampleSheet(): 1001.0 loses its decimals, 2.5 keeps them,
        // dates become yyyy-MM-dd, and an empty cell inside a row is an empty text, so that later
        // cells keep their column.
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
        // Being added first, this sheet becomes sheet1.xml in the archive and the import sheet
        // sheet2.xml. The tests that replace a part inside the zip rely on that name.
        lxw_worksheet* other = workbook_add_worksheet(wb, "说明");
        worksheet_write_string(other, 0, 0, "不是导入的表", nullptr);
        lxw_worksheet* ws = workbook_add_worksheet(wb, sheetName);
        lxw_format* date = workbook_add_format(wb);
        // A workbook stores a date as a plain number; the number format alone marks it as a date
        // for the reader.
        format_set_num_format(date, "yyyy-mm-dd");
        for (int r = 0; r < rows.size(); ++r) {
            for (int c = 0; c < rows[r].size(); ++c) {
                const QVariant& v = rows[r][c];
                if (v.typeId() == QMetaType::QDate) {
                    const QDate d = v.toDate();
                    lxw_datetime dt { d.year(), d.month(), d.day(), 0, 0, 0 };
                    worksheet_write_datetime(ws, lxw_row_t(r), lxw_col_t(c), &dt, date);
                } else if (v.typeId() == QMetaType::Double) {
                    // Empty and null values fall through all branches and are not written, so the
                    // file has real gaps that the reader must fill by column.
                    worksheet_write_number(ws, lxw_row_t(r), lxw_col_t(c), v.toDouble(), nullptr);
                } else if (!v.isNull() && !v.toString().isEmpty()) {
                    worksheet_write_string(
                        ws, lxw_row_t(r), lxw_col_t(c), v.toString().toUtf8().constData(), nullptr);
                }
            }
        }
        // Closing is what writes the file to disk, so it cannot be read any earlier. A failure
        // gives an empty array.
        if (workbook_close(wb) != LXW_NO_ERROR)
            return {};
        QFile f(dir.filePath("book.xlsx"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    static QByteArray csv(const QVector<Cells>& rows)
    {
        // Starts with the UTF-8 byte order mark. Cells are joined without quoting, so the rows
        // passed in must not contain commas, quotes or line breaks.
        QByteArray out("\xEF\xBB\xBF");
        for (const Cells& row : rows) {
            QStringList cells;
            for (const QVariant& v : row) {
                // Written as 1975/3/8 and not as 1975-03-08, so that the reader has to bring the
                // date into its standard form.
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
        // The heading counts as row 1 in what the import reports, so the first data row is row 2.
        workbook::Rows r { sampleTexts().first() };
        r += data;
        return r;
    }

    // The employees stored, one "编号|出生日期|入职日期|姓名" each, by number.
    static QStringList storedEmployees(TestDatabase& t)
    {
        Query q(t.db(), "select [编号],[出生日期],[入职日期],[姓名] from [员工信息] order by [编号]");
        q.open();
        QStringList out;
        // The name is cut to 12 characters to keep the expected texts short when a test stores a
        // name of 1000.
        for (int i = 0; i < q.recordCount(); ++i)
            out.append(QStringList { q.value(i, 0).toString(), q.value(i, 1).toString(),
                q.value(i, 2).toString(), q.value(i, 3).toString().left(12) }
                           .join('|'));
        return out;
    }

private slots:
    void theThreeFormatsReadTheSameRows()
    {
        const workbook::Sheet fromXls = workbook::readFile(dataFile("sample.xls"));
        QVERIFY2(fromXls.ok(), qPrintable(fromXls.error));
        // All three results are held against the same texts, so the import behind them need not
        // know which format a row came from.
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
        // The callback comes once per row with the rows done so far and the total of 3, which does
        // not include the heading.
        const auto r = employeeimport::importRows(t.dm(), sampleTexts(), today, [&](int done, int total) {
            QCOMPARE(total, 3);
            progress.append(done);
        });
        QCOMPARE(r.imported, 3);
        // Zero means that no row was refused; it cannot be mistaken for a real row, as those are
        // counted from 1.
        QCOMPARE(r.refusedRow, 0);
        QCOMPARE(progress, QList<int>({ 1, 2, 3 }));
        // Sorted by number as text, digits come before letters: a002 is second in the sheet but
        // last here.
        Query q(t.db(), "select * from [员工信息] order by [编号]");
        q.open();
        QCOMPARE(q.recordCount(), 3);
        // Tells a null from an empty text, which toString() alone would not: the training date
        // must be null, while the other unfilled fields are empty.
        const auto line = [&](int row, const QStringList& cols) {
            QStringList v;
            for (const auto& c : cols)
                v.append(q.value(row, c).isNull() ? "null" : q.value(row, c).toString());
            return v.join('|');
        };
        const QStringList cols { "状态", "编号", "姓名", "性别", "出生日期", "联系电话", "身份证号",
            "婚姻状况", "入职日期", "部门", "专业", "学历", "健康状况", "培训日期", "所持证书", "身份证地址",
            "通讯地址", "备注", "照片1", "照片6" };
        // The sheet has twelve columns; the value 健康 for the health field does not come from it
        // but is supplied by the import.
        QCOMPARE(line(0, cols),
            "待岗|1001|张桂兰|女|1975-03-08|13800138000|110101197503081234|已婚|2020-05-01|护理部|月嫂|初中|"
            "健康|null||||||");
        QCOMPARE(
            line(1, cols), "上工|1003|王芳|女|1980-02-29|||离异|2021-12-31|护理部|2.5|大专|健康|null||||||");
        // Both dates were empty in this row and took the day passed in as today. The thirteenth
        // cell 不导入 appears nowhere.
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
        // Numbers differing only in case count as the same, so e1 in row 3 is refused. E1 stays
        // stored, and E3 is never reached.
        QTest::newRow("second of two same numbers")
            << withHeading({ { "", "E1", "甲" }, { "", "e1", "乙" }, { "", "E3", "丙" } }) << ""
            << QStringList { "E1" } << 3;
        QTest::newRow("number already stored")
            << withHeading({ { "", "E2", "甲" }, { "", "OLD", "乙" }, { "", "E4", "丙" } }) << "OLD"
            << QStringList { "E2", "OLD" } << 3;
        // Rows may end early: cells that are not there count as empty. The first row has no number
        // at all and is still stored, with an empty one.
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
        // No progress callback is passed here, so the import has to work without one.
        const auto r = employeeimport::importRows(t.dm(), rows, QDate(2024, 6, 1));
        QCOMPARE(r.refusedRow, refusedRow);
        // A reason is given exactly when a row was refused.
        QCOMPARE(r.reason.isEmpty(), refusedRow == 0);
        Query q(t.db(), "select [编号] from [员工信息] order by [编号]");
        q.open();
        QStringList numbers;
        for (int i = 0; i < q.recordCount(); ++i)
            numbers.append(q.value(i, 0).toString());
        QCOMPARE(numbers, stored);
    }

    // A .csv file as bytes, read from disk and imported: what is stored and what the operator is told
    // (the reader's refusal, or the refused row with its reason).
    void csvFilesStoreOnlyWhatTheyMean_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("stored");
        const QString heading = "状态,编号,姓名,性别,出生日期,联系电话,身份证号,婚姻状况,入职日期\n";
        // Two different date forms in one row, each of which must end up as yyyy-MM-dd in the
        // table.
        const QString body = heading + "待岗,E1,张桂兰,女,1975/3/8,,,已婚,2020年5月1日\n";
        const QStringList one { "E1|1975-03-08|2020-05-01|张桂兰" };
        const auto utf16 = [](const QString& text, QStringConverter::Encoding e) {
            QStringEncoder enc(e, QStringConverter::Flag::WriteBom);
            return QByteArray(enc.encode(text));
        };
        QStringEncoder gb("GB18030");
        QVERIFY(gb.isValid());
        const QByteArray gbBytes = gb.encode(body);
        // If both encodings gave the same bytes, the GB18030 rows below would prove nothing.
        QVERIFY(gbBytes != body.toUtf8());

        QTest::newRow("utf-8 with bom") << "\xEF\xBB\xBF" + body.toUtf8() << "" << one;
        QTest::newRow("utf-8 without bom") << body.toUtf8() << "" << one;
        QTest::newRow("utf-16 le") << utf16(body, QStringConverter::Utf16LE) << "" << one;
        QTest::newRow("utf-16 be") << utf16(body, QStringConverter::Utf16BE) << "" << one;
        QTest::newRow("gb18030") << gbBytes << "" << one;
        // U+20000 and the emoji lie outside the basic plane: four bytes each in GB18030 and a
        // surrogate pair in a QString. The dates left out become the import day.
        QTest::newRow("gb18030 four-byte character")
            << QByteArray(gb.encode(heading + "待岗,E2,玥\U00020000😀,女\n")) << ""
            << QStringList { "E2|2024-06-01|2024-06-01|玥\U00020000😀" };

        const QString unknown = "导入文件不是UTF-8、UTF-16或GB18030编码的文本，无法读取！";
        const QString nul = "导入文件中含有空字符（NUL），不是有效的CSV文件！";
        // 0xFF can begin a character in neither encoding, so both attempts at decoding have to
        // fail.
        QTest::newRow("neither utf-8 nor gb18030") << heading.toUtf8() + "待岗,E1,\xFF\x81\x20\n"
                                                   << unknown << QStringList {};
        // The text ends in 日 and a line feed. Taking off two bytes removes the line feed and the
        // second half of 日, leaving a lone lead byte.
        QTest::newRow("gb18030 cut in a character")
            << gbBytes.left(gbBytes.size() - 2) << unknown << QStringList {};
        // The mark settles the encoding: bytes that then fail as UTF-8 are refused, although they
        // would be valid GB18030 without it.
        QTest::newRow("bom then bytes that are no utf-8")
            << "\xEF\xBB\xBF" + gbBytes << unknown << QStringList {};
        QTest::newRow("utf-16 of an odd length")
            << utf16(body, QStringConverter::Utf16LE) + 'x' << unknown << QStringList {};
        // In little-endian order the four bytes are D800 and 0041, a high surrogate followed by
        // the letter A. The length is passed because the literal begins with a zero byte and would
        // otherwise end there.
        QTest::newRow("utf-16 with a lone surrogate")
            << utf16(body, QStringConverter::Utf16LE) + QByteArray("\x00\xD8\x41\x00", 4) << unknown
            << QStringList {};
        QTest::newRow("nul byte") << heading.toUtf8() + "待岗,E1,张" + QByteArray(1, '\0') + ",女\n"
                                  << nul << QStringList {};
        // Dropping the first two bytes removes the mark. Every comma then brings a zero byte with
        // it, so the message is about NUL characters and not about the encoding.
        QTest::newRow("utf-16 without bom")
            << utf16(body, QStringConverter::Utf16LE).mid(2) << nul << QStringList {};

        QByteArray tooMany = heading.toUtf8();
        // With the heading in front this is exactly one row more than allowed.
        tooMany += QByteArray("待岗\n").repeated(workbook::kMaxRows);
        QTest::newRow("past the row limit")
            << tooMany << "导入文件超过 1048576 行，超出了可导入的行数！" << QStringList {};

        // Cells the import cannot store refuse their row; the rows before it stay.
        const QString good = "待岗,E1,甲,女,1980-03-05\n";
        // The heading is row 1 and the good record row 2, so the row under test is reported as row
        // 3 in the messages below.
        const auto refusal = [&](const QString& row) { return (heading + good + row).toUtf8(); };
        const QStringList first { "E1|1980-03-05|2024-06-01|甲" };
        QTest::newRow("month 13") << refusal("待岗,E2,乙,女,1980-13-45\n")
                                  << "第 3 行：第 5 列（出生日期）的“1980-13-45”不是有效的日期！" << first;
        // Four empty cells after the sex put the date in column 9, which shows that the second
        // date column is checked like the first.
        QTest::newRow("30 February") << refusal("待岗,E2,乙,女,,,,,2024-02-30\n")
                                     << "第 3 行：第 9 列（入职日期）的“2024-02-30”不是有效的日期！" << first;
        QTest::newRow("slashes, no real day")
            << refusal("待岗,E2,乙,女,2023/2/29\n")
            << "第 3 行：第 5 列（出生日期）的“2023/2/29”不是有效的日期！" << first;
        QTest::newRow("unknown form") << refusal("待岗,E2,乙,女,3月5日\n")
                                      << "第 3 行：第 5 列（出生日期）的“3月5日”不是有效的日期！" << first;
        // Day and month cannot be told apart in this order, so the form is refused and not
        // guessed.
        QTest::newRow("day first") << refusal("待岗,E2,乙,女,05-03-1980\n")
                                   << "第 3 行：第 5 列（出生日期）的“05-03-1980”不是有效的日期！" << first;
        // One character over the limit of 1000; the row further down with exactly 1000 is
        // accepted.
        QTest::newRow("cell too long") << refusal("待岗,E2," + QString(1001, u'长') + "\n")
                                       << "第 3 行：第 3 列（姓名）超过 1000 个字符！" << first;
        // The long text lies in column 13, outside the imported ones, so its length must not
        // refuse the row.
        QTest::newRow("long cell past column 12 is ignored")
            << refusal("待岗,E2,乙,,,,,,,,,," + QString(5000, u'x') + "\n") << ""
            << QStringList { first[0], "E2|2024-06-01|2024-06-01|乙" };
        // The twelve characters expected here come from storedEmployees(), which shortens the name
        // on reading, not from the import.
        QTest::newRow("cell of 1000 characters")
            << refusal("待岗,E2," + QString(1000, u'长') + "\n") << ""
            << QStringList { first[0], "E2|2024-06-01|2024-06-01|" + QString(12, u'长') };
    }
    void csvFilesStoreOnlyWhatTheyMean()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        QFETCH(QStringList, stored);
        QTemporaryDir dir;
        QFile f(dir.filePath("staff.csv"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        TestDatabase t;
        QVERIFY(t.start());
        // Goes through readFile() with a real .csv file, so choosing the reader by file is tested
        // too.
        const workbook::Sheet sheet = workbook::readFile(f.fileName());
        QString told = sheet.error;
        if (sheet.ok()) {
            const auto r = employeeimport::importRows(t.dm(), sheet.rows, QDate(2024, 6, 1));
            if (r.refusedRow > 0)
                told = QStringLiteral("第 %1 行：%2").arg(r.refusedRow).arg(r.reason);
            // The table starts empty, so the count reported must equal the rows found in it, also
            // when a later row was refused.
            QCOMPARE(r.imported, int(stored.size()));
        } else {
            // A refusal must not hand over part of the rows, since a caller could import them by
            // mistake.
            QVERIFY(sheet.rows.isEmpty());
        }
        QCOMPARE(told, message);
        QCOMPARE(storedEmployees(t), stored);
    }

    void writtenDateForms_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("date");
        const QDate d(1980, 3, 5);
        QTest::newRow("yyyy-MM-dd") << "1980-03-05" << d;
        QTest::newRow("yyyy-M-d") << "1980-3-5" << d;
        QTest::newRow("yyyy/M/d") << "1980/3/5" << d;
        QTest::newRow("yyyy.M.d") << "1980.3.5" << d;
        QTest::newRow("yyyy年M月d日") << "1980年3月5日" << d;
        QTest::newRow("yyyy年MM月dd日, spaced") << " 1980 年 03 月 05 日 " << d;
        QTest::newRow("yyyyMMdd") << "19800305" << d;
        QTest::newRow("with a time of day") << "1980-03-05 08:30:00" << d;
        QTest::newRow("leap day") << "2024/2/29" << QDate(2024, 2, 29);
        // A null date is the answer for text that is no date; an impossible day is not moved on to
        // 1 March.
        QTest::newRow("not a leap year") << "2023-02-29" << QDate();
        QTest::newRow("month 13") << "1980-13-45" << QDate();
        QTest::newRow("year 0") << "0000-01-01" << QDate();
        // 1980305 could be split in more than one way, so a date without separators needs all
        // eight digits.
        QTest::newRow("seven digits") << "1980305" << QDate();
        QTest::newRow("text after the date") << "1980-03-05xyz" << QDate();
        // 29285 is the day number a spreadsheet keeps for 1980-03-05. As text it is still refused,
        // because any other plain number would pass for a date as well.
        QTest::newRow("a serial number") << "29285" << QDate();
    }
    void writtenDateForms()
    {
        QFETCH(QString, text);
        QFETCH(QDate, date);
        QCOMPARE(workbook::dateFromText(text), date);
    }

    void rowNumbersPastTheLimitSaySo()
    {
        const QString tooMany = "导入文件超过 1048576 行，超出了可导入的行数！";
        // The workbook serves just as a valid container; its import sheet is replaced below.
        QByteArray good = xlsx({ { "状态" } });
        QTemporaryDir dir;
        const QString path = dir.filePath("p.xlsx");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(good);
        f.close();
        int err = 0;
        zip_t* z = zip_open(QFile::encodeName(path).constData(), 0, &err);
        QVERIFY(z);
        // One row whose number is 1048577, one past the limit, so the file stays tiny. The array
        // is static because libzip does not copy the buffer and reads it only when the archive is
        // closed.
        static const QByteArray sheet("<worksheet><sheetData><row r=\"1048577\"><c><v>1</v></c></row>"
                                      "</sheetData></worksheet>");
        zip_file_add(z, "xl/worksheets/sheet2.xml",
            zip_source_buffer(z, sheet.constData(), zip_uint64_t(sheet.size()), 0), ZIP_FL_OVERWRITE);
        // The replacement is written at this point; until then the file on disk is unchanged.
        QCOMPARE(zip_close(z), 0);
        QCOMPARE(workbook::readFile(path).error, tooMany);
        // The last row a worksheet has is still read.
        QByteArray atLimit = QByteArray("状态\n").repeated(workbook::kMaxRows);
        const workbook::Sheet s = workbook::readCsv(atLimit);
        QVERIFY2(s.ok(), qPrintable(s.error));
        QCOMPARE(int(s.rows.size()), workbook::kMaxRows);
    }

    void aFullDiskSaysSoAndKeepsNothing()
    {
        TestDatabase t;
        QVERIFY(t.start());
        // Room for a few more pages only: the inserts run out of it part way.
        const int pages = t.scalar("pragma page_count").toInt();
        QVERIFY(pages > 0);
        // SQLite reports a full disk when the database would grow past this page count, which
        // gives the real error without filling a disk.
        t.db().execScript(QStringLiteral("pragma max_page_count = %1").arg(pages + 3));
        workbook::Rows rows { sampleTexts().first() };
        for (int i = 0; i < 200; ++i)
            rows.append({ "待岗", QStringLiteral("F%1").arg(i), QString(900, u'满') });
        try {
            // A full disk has to surface as an exception and not as a refused row, because the two
            // leave different data behind.
            employeeimport::importRows(t.dm(), rows, QDate(2024, 6, 1));
            QFAIL("the import did not fail");
        } catch (const DbError& e) {
            QCOMPARE(e.engineText(),
                "磁盘已满，数据未能写入：database or disk is full\n本次操作已全部撤销，没有保存任何数据。");
        }
        // Here even the rows that still fitted are taken back, unlike after a refused row, where
        // the earlier ones stay.
        QCOMPARE(t.count("员工信息"), 0);
        // The connection goes on: with room again, the same rows are stored.
        t.db().execScript("pragma max_page_count = 1073741823");
        // Storing the same numbers again would be refused if the failed run had left any of them
        // behind, or an open transaction were still in the way.
        const auto r = employeeimport::importRows(t.dm(), rows, QDate(2024, 6, 1));
        QCOMPARE(r.imported, 200);
        QCOMPARE(t.count("员工信息"), 200);
    }

    void unreadableFilesGiveAMessage_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        const QString broken = "导入文件不是有效的Excel文件，或文件已损坏！";
        const QByteArray good = xlsx(sampleSheet());
        QTest::newRow("no sheet1") << xlsx(sampleSheet(), "员工") << "导入文件中没有名为“sheet1”的工作表！";
        // The sheet name is matched without regard to case. An empty message stands for a file
        // that is read successfully.
        QTest::newRow("sheet1 in other case") << xlsx(sampleSheet(), "SHEET1") << "";
        QTest::newRow("not a zip") << QByteArray("plain text, no workbook") << broken;
        QTest::newRow("empty file") << QByteArray() << broken;
        // The directory of a zip archive is at its end, so half a file has lost it.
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
        // Writes the good workbook to disk, swaps the import sheet for the given XML and returns
        // the bytes of the new archive. The old file is removed first, so calls do not affect each
        // other.
        const auto patched = [&](const QByteArray& sheetXml) {
            const QString path = dir.filePath("p.xlsx");
            QFile::remove(path);
            QFile f(path);
            f.open(QIODevice::WriteOnly);
            f.write(good);
            f.close();
            int err = 0;
            zip_t* z = zip_open(QFile::encodeName(path).constData(), 0, &err);
            // libzip keeps just a pointer to this buffer and reads it in zip_close(), so it may be
            // deleted only after that call.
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
        // The row element says 1 but the cell reference says 99999999: the reference has to be
        // checked too, or the reader would try to make room for that many rows.
        QCOMPARE(
            workbook::readXlsx(patched("<worksheet><sheetData><row r=\"1\"><c r=\"A99999999\"><v>1</v></c>"
                                       "</row></sheetData></worksheet>"))
                .error,
            "导入文件超过 1048576 行，超出了可导入的行数！");
        // A cell of type s holds an index into the table of shared strings. The workbook has just
        // two texts, so entry 4000 does not exist and must not be looked up.
        QCOMPARE(workbook::readXlsx(patched("<worksheet><sheetData><row><c t=\"s\"><v>4000</v></c></row>"
                                            "</sheetData></worksheet>"))
                     .error,
            broken);
        // The cell element is never closed, so the part is not well-formed XML. The value read
        // before the error must not be returned as a result.
        QCOMPARE(
            workbook::readXlsx(patched("<worksheet><sheetData><row><c><v>1</v></row></worksheet>")).error,
            broken);
        const workbook::Sheet ok = workbook::readXlsx(
            patched("<worksheet><sheetData><row r=\"3\"><c r=\"B3\" t=\"inlineStr\"><is><t>内联</t></is></c>"
                    "<c r=\"C3\"><v>7.0</v></c></row></sheetData></worksheet>"));
        QVERIFY2(ok.ok(), qPrintable(ok.error));
        // Rows 1 and 2 are not in the XML and come back as empty rows, and column A as an empty
        // text, so that positions match the sheet. 7.0 is written as 7.
        QCOMPARE(ok.rows, workbook::Rows({ {}, {}, { "", "内联", "7" } }));
    }

    void mutatedWorkbooksNeverCrashTheReader()
    {
        // A fixed seed gives the same 300 files on every run, so a failure can be repeated.
        QRandomGenerator rng(20240601);
        const QByteArray good = xlsx(sampleSheet());
        QFile xlsFile(dataFile("sample.xls"));
        QVERIFY(xlsFile.open(QIODevice::ReadOnly));
        const QByteArray goodXls = xlsFile.readAll();
        QTemporaryDir dir;
        int read = 0, refused = 0;
        for (int i = 0; i < 300; ++i) {
            // Every third file is an .xls, which makes 100 of the 300. They go through a file on
            // disk, while the .xlsx bytes are passed in memory.
            const bool asXls = i % 3 == 2;
            QByteArray b = asXls ? goodXls : good;
            // One to eight bytes are overwritten, and about one file in five is also cut short.
            // The new byte may equal the old one, so an undamaged file is possible.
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
            // Either outcome is fine for a damaged file, but a refusal must come without rows, and
            // a row that was read may not exceed 64 cells, however wild the damaged column numbers
            // are.
            QVERIFY(s.ok() || s.rows.isEmpty());
            for (const auto& row : s.rows)
                QVERIFY(row.size() <= 64);
        }
        // If nothing were refused, the changes would not be reaching the parts that matter and the
        // test would show little.
        QVERIFY(refused > 0);
        QCOMPARE(read + refused, 300);
    }
};

// No window or font is needed here, so this runs with the core application alone, also on a
// machine without a display.
QTEST_GUILESS_MAIN(TestEmployeeImport)
#include "test_employee_import.moc"
