/*
 * Exports one small filtered list to workbooks and CSV files and compares what lands on disk with
 * the expected cells, bytes and file modes. The workbook is not read with the exporter's own code:
 * zipEntry() unpacks the XML parts and readSheet() joins them into cells. The database and the
 * open list are made once and shared by the tests, so a test that changes the list's filter has to
 * put it back. Other tests cover the file names and the save dialog, and the last ones force
 * exports to fail and look for leftovers.
 */
#include "db/connection.h"
#include "db/query.h"
#include "print/exporter.h"
#include "print/save_dialog.h"
#include "ui/grid.h"
#include <QFileDialog>
#include <QLibraryInfo>
#include <QTemporaryDir>
#include <QTranslator>
#include <QXmlStreamReader>
#include <QtEndian>
#include <QtTest>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <zlib.h>

// The list exporter: a workbook read back cell by cell, the CSV text, and failed exports.
class TestExporter : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    // Members are destroyed in reverse order: the list first, then its connection, then the folder
    // holding the database.
    Connection conn;
    std::unique_ptr<Query> list;
    // The position in this list is the type number used in the file name tests: 0 is the workbook,
    // 1 is CSV.
    const QVector<savedialog::FileType> types { { "Excel 工作簿", "xlsx" }, { "CSV 文件", "csv" } };
    // These become sheet columns A to G in this order, which is not the table's order. An empty
    // heading means the field name is used. The table's 备注 is left out on purpose, to show that
    // unlisted fields are not written.
    const QVector<ExportColumn> columns { { "合同号", "" }, { "姓名", "客户姓名" }, { "说明", "" },
        { "金额", "" }, { "天数", "" }, { "日期", "" }, { "时间", "" } };

    // One member of a zip archive, found through its central directory (stored or deflated).
    static QByteArray zipEntry(const QString& zip, const QString& name)
    {
        QFile f(zip);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        const QByteArray a = f.readAll();
        auto u16 = [&](qsizetype at) { return qFromLittleEndian<quint16>(a.constData() + at); };
        auto u32 = [&](qsizetype at) { return qFromLittleEndian<quint32>(a.constData() + at); };
        // The end record is searched from the back, as it is the last structure in the archive.
        // The length is given so that exactly these four bytes are compared.
        const qsizetype end = a.lastIndexOf(QByteArray("PK\x05\x06", 4));
        if (end < 0)
            return {};
        qsizetype at = u32(end + 16);
        for (int i = 0, n = u16(end + 10); i < n; ++i) {
            const int method = u16(at + 10);
            // Both sizes come from the central directory, because a writer that streams its data
            // may leave them zero in the local header.
            const quint32 packed = u32(at + 20), size = u32(at + 24);
            const int nameLen = u16(at + 28), extraLen = u16(at + 30), commentLen = u16(at + 32);
            const quint32 local = u32(at + 42);
            if (a.mid(at + 46, nameLen) == name.toUtf8()) {
                // The local header has its own name and extra lengths, and its extra field may
                // differ from the central one, so the start of the data is worked out from the
                // local values.
                const qsizetype data = local + 30 + u16(local + 26) + u16(local + 28);
                if (method == 0)
                    return a.mid(data, packed);
                QByteArray out(size, Qt::Uninitialized);
                z_stream z {};
                // Negative window bits mean raw deflate data: zip members carry no zlib header or
                // checksum.
                inflateInit2(&z, -MAX_WBITS);
                z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(a.constData() + data));
                z.avail_in = packed;
                z.next_out = reinterpret_cast<Bytef*>(out.data());
                z.avail_out = size;
                // The output buffer has the full unpacked size, so one call must reach the end of
                // the stream; any other result counts as a failed read.
                const int rc = inflate(&z, Z_FINISH);
                inflateEnd(&z);
                return rc == Z_STREAM_END ? out : QByteArray();
            }
            // On to the next directory entry: 46 fixed bytes, then three parts of varying length.
            at += 46 + nameLen + extraLen + commentLen;
        }
        return {};
    }

    struct XlsxCell {
        QString value; // the text of a string cell, the number otherwise
        bool isString = false;
        QString numberFormat; // empty for the general format
    };

    // The cells of the first sheet by reference ("A1"), strings resolved, number formats attached.
    static QHash<QString, XlsxCell> readSheet(const QString& path)
    {
        // A string cell holds an index into this list, so the texts must stay in file order with
        // duplicates kept. This works as long as each shared string has a single text element.
        QStringList shared;
        QXmlStreamReader ss(zipEntry(path, "xl/sharedStrings.xml"));
        while (!ss.atEnd())
            if (ss.readNext() == QXmlStreamReader::StartElement && ss.name() == u"t")
                shared << ss.readElementText();
        // Format 0 is the general one and maps to an empty string. An id that the styles part does
        // not define also comes out empty.
        QHash<int, QString> numFmts { { 0, QString() } };
        QVector<int> xfFormat;
        QXmlStreamReader st(zipEntry(path, "xl/styles.xml"));
        // Elements named xf also occur in the list of named styles, but a cell's style number
        // counts only those inside cellXfs. Taking in the others would shift the numbers.
        bool inCellXfs = false;
        while (!st.atEnd()) {
            st.readNext();
            if (st.isStartElement() && st.name() == u"numFmt")
                numFmts[st.attributes().value("numFmtId").toInt()]
                    = st.attributes().value("formatCode").toString();
            // True from the start tag of cellXfs to its end tag. Other elements in between have
            // other names and leave the flag alone.
            if (st.name() == u"cellXfs")
                inCellXfs = st.isStartElement();
            if (inCellXfs && st.isStartElement() && st.name() == u"xf")
                xfFormat << st.attributes().value("numFmtId").toInt();
        }
        QHash<QString, XlsxCell> cells;
        QXmlStreamReader sh(zipEntry(path, "xl/worksheets/sheet1.xml"));
        QString ref;
        XlsxCell cell;
        while (!sh.atEnd()) {
            sh.readNext();
            if (sh.isStartElement() && sh.name() == u"c") {
                ref = sh.attributes().value("r").toString();
                cell = XlsxCell();
                cell.isString = sh.attributes().value("t") == u"s";
                // A cell without a style attribute gives 0, the first entry. The format is found
                // in two steps: style number to format id, then format id to format code.
                const int style = sh.attributes().value("s").toInt();
                cell.numberFormat = numFmts.value(xfFormat.value(style));
            } else if (sh.isStartElement() && sh.name() == u"f") {
                cell.value = "formula:" + sh.readElementText();
            } else if (sh.isStartElement() && sh.name() == u"v") {
                const QString v = sh.readElementText();
                // For a string cell the value is an index: "0" stands for the first shared string.
                cell.value = cell.isString ? shared.value(v.toInt()) : v;
                cells[ref] = cell;
            }
        }
        return cells;
    }

    // The marker text keeps a missing file apart from an empty one in a comparison.
    QString readText(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString("<missing>");
    }

private slots:
    // Runs once before the tests. The rows cover texts that start like formulas, zero beside null,
    // a negative amount, a leap day, a comma with quotes, and a date field that holds no date.
    void initTestCase()
    {
        conn.create(dir.filePath("e.db"), "k");
        conn.execScript(
            "create table [导出] ([编号] INTEGER PRIMARY KEY AUTOINCREMENT, [合同号] TEXT, [姓名] TEXT,"
            " [金额] REAL, [天数] INTEGER, [日期] TEXT, [时间] TEXT, [说明] TEXT, [备注] TEXT);"
            "insert into [导出] ([合同号],[姓名],[金额],[天数],[日期],[时间],[说明],[备注]) values"
            " ('010001','张三',80.5,3,'2024-03-01','2024-03-01 08:30:00','=SUM(A1:A2)','x'),"
            " ('010002','李四',-5.5,0,'2024-12-31',null,'-abc','x'),"
            " ('020001','不导出',1,1,'2024-01-01',null,null,'x'),"
            " ('010003','王五',null,null,null,'2024-02-29 23:59:59','含,逗号\"引号\"','x'),"
            " ('010004','赵六',1.25,7,'不详','','+1 @x','x')");
        list = std::make_unique<Query>(conn, "select * from [导出] order by [编号]");
        list->open();
        // "0100" occurs in 010001 to 010004 but not in 020001, whose row lies in the middle, so a
        // wrongly exported row would shift the ones after it.
        list->setFilter(Filter().contains("合同号", "0100")); // the list shows four of the five rows
    }

    void workbookHoldsNumbersDatesAndTexts()
    {
        const QString path = dir.filePath("列表.xlsx");
        QString error;
        QVERIFY2(exporter::exportList(*list, columns, path, &error), qPrintable(error));
        const auto cells = readSheet(path);

        // A failed check returns from this lambda only, so the later checks still run and report
        // their own cells. The message shows what was found in place of the expected value.
        auto check = [&](const char* ref, const QString& value, bool isString, const QString& format = {}) {
            QVERIFY2(cells.contains(ref), ref);
            const XlsxCell& c = cells[ref];
            QVERIFY2(c.value == value && c.isString == isString && c.numberFormat == format,
                qPrintable(QString("%1: %2 %3 [%4]").arg(ref, c.value).arg(c.isString).arg(c.numberFormat)));
        };
        // The heading row: c = 0 gives A1, c = 6 gives G1. Only column 1 was given a heading of
        // its own; the rest show their field name.
        for (int c = 0; c < columns.size(); ++c)
            check(QString("%1%2").arg(QChar('A' + c)).arg(1).toLatin1(),
                c == 1 ? "客户姓名" : columns[c].field, true);
        check("A2", "010001", true); // a number-like text keeps its zeros
        check("B2", "张三", true);
        check("C2", "=SUM(A1:A2)", true); // text, not a formula
        check("D2", "80.5", false, "0.00");
        check("E2", "3", false);
        // A workbook date is a count of days, and 2024-03-01 is day 45352. The cell must be a
        // number with a date format, not a text.
        check("F2", "45352", false, "yyyy-mm-dd");
        QVERIFY(cells.contains("G2"));
        QCOMPARE(cells["G2"].numberFormat, "yyyy-mm-dd hh:mm:ss");
        // The time is the fraction of the day: 08:30 is 8.5 / 24, about 0.354.
        QCOMPARE(cells["G2"].value.toDouble(), 45352 + 8.5 / 24);
        check("D3", "-5.5", false, "0.00");
        // Zero is a value and is written, unlike null.
        check("E3", "0", false);
        QVERIFY(!cells.contains("G3")); // null stays empty
        check("A4", "010003", true); // the filtered-out row is not exported
        QVERIFY(!cells.contains("D4") && !cells.contains("F4"));
        // Day 45351 is the leap day 2024-02-29, and 23:59:59 is 86399 of 86400 seconds; rounding
        // up would show the next day.
        QCOMPARE(cells["G4"].value.toDouble(), 45351 + (23 * 3600 + 59 * 60 + 59) / 86400.0);
        check("F5", "不详", true); // not a date: written as it is
        // One heading row and four data rows end at row 5.
        QVERIFY(!cells.contains("A6"));
        QVERIFY(!cells.contains("H1")); // only the listed columns
        // Looks for hidden files with the list's name in them, so a working file left beside the
        // finished workbook would be found.
        QCOMPARE(QDir(dir.path()).entryList({ ".*列表*" }, QDir::Files | QDir::Hidden), QStringList());
    }

    void csvIsUtf8WithBomAndDisarmsFormulas()
    {
        const QString path = dir.filePath("列表.csv");
        QVERIFY(exporter::exportList(*list, columns, path));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        // The byte order mark is checked on the raw bytes and cut off before the text is compared.
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        // Amounts have two decimals, nulls leave an empty field, and each line ends with CR LF,
        // the last one too. The amount -5.50 stays as it is because it comes from a number, while
        // the text -abc gets an apostrophe and quotes.
        QCOMPARE(QString::fromUtf8(bytes.mid(3)),
            QString("合同号,客户姓名,说明,金额,天数,日期,时间\r\n"
                    "010001,张三,\"'=SUM(A1:A2)\",80.50,3,2024-03-01,2024-03-01 08:30:00\r\n"
                    "010002,李四,\"'-abc\",-5.50,0,2024-12-31,\r\n"
                    "010003,王五,\"含,逗号\"\"引号\"\"\",,,,2024-02-29 23:59:59\r\n"
                    "010004,赵六,\"'+1 @x\",1.25,7,不详,\r\n"));

        // A second export replaces the file.
        list->setFilter(Filter().equals("合同号", "010002"));
        // This export is much shorter than the first, so any old content left in the file would
        // show after it.
        QVERIFY(exporter::exportList(*list, { { "姓名", "" } }, path));
        QCOMPARE(readText(path), QString("\xEF\xBB\xBF姓名\r\n李四\r\n"));
        // Back to the four rows that the tests after this one export.
        list->setFilter(Filter().contains("合同号", "0100"));
    }

    // Two rules are covered. A text starting with =, +, -, @ or a tab gets an apostrophe in front
    // and is quoted. A text holding a comma, a line break or a quote is quoted, with inner quotes
    // doubled.
    void csvTextCases_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("written");
        QTest::newRow("plain") << "张三"
                               << "张三";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("formula") << "=1+2"
                                 << "\"'=1+2\"";
        QTest::newRow("plus") << "+86 123"
                              << "\"'+86 123\"";
        QTest::newRow("minus") << "-1"
                               << "\"'-1\"";
        QTest::newRow("at") << "@SUM(A1)"
                            << "\"'@SUM(A1)\"";
        QTest::newRow("tab") << "\t=1"
                             << "\"'\t=1\"";
        QTest::newRow("inside is harmless") << "a=b"
                                            << "a=b";
        QTest::newRow("comma") << "a,b"
                               << "\"a,b\"";
        QTest::newRow("line break") << "a\nb"
                                    << "\"a\nb\"";
        QTest::newRow("quote") << "a\"b"
                               << "\"a\"\"b\"";
    }
    void csvTextCases()
    {
        QFETCH(QString, text);
        QFETCH(QString, written);
        QCOMPARE(exporter::csvText(text), written);
    }

    void gridGivesItsVisibleColumnsInOrder()
    {
        DataGrid grid;
        grid.setQuery(list.get());
        // The columns are in another order than the table's, and 没有 is not a field of the list, so
        // three of the four are expected back, in the grid's order and with their kinds carried
        // over.
        grid.setColumns({ { "姓名", 80, GridColumn::Auto }, { "金额", 80, GridColumn::Money },
            { "合同号", 70, GridColumn::Text }, { "没有", 50, GridColumn::Auto } });
        const auto cols = exporter::columnsOf(grid);
        QCOMPARE(cols.size(), 3);
        QStringList got;
        for (const auto& c : cols)
            got << c.field + "/" + c.heading + "/" + QString::number(c.kind);
        QCOMPARE(got,
            QStringList({ "姓名/姓名/" + QString::number(ExportColumn::Auto),
                "金额/金额/" + QString::number(ExportColumn::Money),
                "合同号/合同号/" + QString::number(ExportColumn::Text) }));
    }

    // The suffix is compared without regard to case, and a name without one counts as a workbook.
    void formatFollowsTheSuffix()
    {
        QCOMPARE(exporter::formatFor("a/b.CSV"), exporter::Format::Csv);
        QCOMPARE(exporter::formatFor("a/b.xlsx"), exporter::Format::Xlsx);
        QCOMPARE(exporter::formatFor("a/b"), exporter::Format::Xlsx);
    }

    void fileNamesGetTheirExtensionOnce_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("chosen");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("type");
        QTest::newRow("no extension, workbook") << "/d/客户资料" << 0 << "/d/客户资料.xlsx" << 0;
        QTest::newRow("no extension, csv") << "/d/客户资料" << 1 << "/d/客户资料.csv" << 1;
        QTest::newRow("extension of the filter") << "/d/客户资料.xlsx" << 0 << "/d/客户资料.xlsx" << 0;
        QTest::newRow("extension in capitals") << "/d/客户资料.XLSX" << 0 << "/d/客户资料.XLSX" << 0;
        // A known extension that was typed wins over the chosen filter, and the type reported back
        // changes with it.
        QTest::newRow("csv typed, workbook filter") << "/d/a.csv" << 0 << "/d/a.csv" << 1;
        QTest::newRow("workbook typed, csv filter") << "/d/a.xlsx" << 1 << "/d/a.xlsx" << 0;
        // What follows the dot here is not a known extension, so it stays part of the name and
        // .xlsx is added.
        QTest::newRow("other dots stay") << "/d/2024.03 客户" << 0 << "/d/2024.03 客户.xlsx" << 0;
        // The dot already typed is used, so the name does not end in two dots before csv.
        QTest::newRow("trailing dot") << "/d/a." << 1 << "/d/a.csv" << 1;
        // A name that is nothing but the extension counts as a name without one, so the extension
        // is added.
        QTest::newRow("only the extension") << "/d/.xlsx" << 0 << "/d/.xlsx.xlsx" << 0;
    }
    void fileNamesGetTheirExtensionOnce()
    {
        QFETCH(QString, typed);
        QFETCH(int, chosen);
        QFETCH(QString, path);
        QFETCH(int, type);
        // Starts at a value that is no valid type, so a call that fails to set it is noticed.
        int got = -1;
        QCOMPARE(savedialog::withExtension(typed, types, chosen, &got), path);
        QCOMPARE(got, type);
    }

    void saveDialogIsChineseAndStartsInTheLastFolder()
    {
        QTranslator qt;
        // The label checks below expect Chinese texts, so Qt's own translation must be found and
        // installed before a dialog is built.
        QVERIFY(qt.load("qtbase_zh_CN", QLibraryInfo::path(QLibraryInfo::TranslationsPath)));
        QCoreApplication::installTranslator(&qt);
        // These checks need a run in which no folder has been remembered yet, so they come before
        // rememberFolder().
        QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (!QFileInfo(documents).isDir())
            documents = QDir::homePath(); // a machine without a documents folder
        // The name a window suggests keeps one extension, whether it carries it or not.
        QCOMPARE(
            savedialog::suggestedPath("客户资料.xlsx", types), QDir(documents).filePath("客户资料.xlsx"));
        QCOMPARE(savedialog::suggestedPath("客户资料", types), QDir(documents).filePath("客户资料.xlsx"));
        // The first type decides the suggested extension: .csv is replaced, not followed by .xlsx.
        QCOMPARE(savedialog::suggestedPath("客户资料.csv", types), QDir(documents).filePath("客户资料.xlsx"));
        {
            QFileDialog d;
            savedialog::prepare(d, "导出", "客户资料.xlsx", types);
            QVERIFY(d.testOption(QFileDialog::DontUseNativeDialog));
            QCOMPARE(d.acceptMode(), QFileDialog::AcceptSave);
            QCOMPARE(d.nameFilters(), QStringList({ "Excel 工作簿 (*.xlsx)", "CSV 文件 (*.csv)" }));
            QCOMPARE(QDir(d.directory()).absolutePath(), QDir(documents).absolutePath());
            QCOMPARE(d.selectedFiles().value(0), QDir(documents).filePath("客户资料.xlsx"));
            QCOMPARE(d.labelText(QFileDialog::Accept), "保存(&S)");
            QCOMPARE(d.labelText(QFileDialog::FileType), "文件类型：");
        }
        // The next dialog of the run starts where the last file was saved.
        savedialog::rememberFolder(dir.filePath("e.db"));
        // rememberFolder() was given the path of a file, but it is the file's folder that the next
        // suggestion uses.
        QCOMPARE(savedialog::suggestedPath("导出", types), dir.filePath("导出.xlsx"));
        QFileDialog d;
        savedialog::prepare(d, "导出", "导出", types);
        QCOMPARE(QDir(d.directory()).absolutePath(), QDir(dir.path()).absolutePath());
        QCoreApplication::removeTranslator(&qt);
    }

    void exportsAreTheOwnersOnly_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("umask");
        QTest::addColumn<bool>("replacing"); // a file readable by all is there already
        // Two formats, two masks, and with or without an old file make eight cases. A mask of 022
        // usually gives new files mode 0644 and a mask of 0 gives 0666, so 0600 cannot come from
        // the mask.
        for (const char* name : { "out.xlsx", "out.csv" })
            for (int mask : { 022, 0 })
                for (bool replacing : { false, true })
                    QTest::addRow("%s umask %03o%s", name, mask, replacing ? " replacing" : "")
                        << QString(name) << mask << replacing;
    }
    void exportsAreTheOwnersOnly()
    {
        QFETCH(QString, name);
        QFETCH(int, umask);
        QFETCH(bool, replacing);
        QTemporaryDir target;
        const QString path = target.filePath(name);
        if (replacing) {
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.close();
            // Gives the old file mode 0644, so the test would notice if the replacement took over
            // its permissions.
            QVERIFY(old.setPermissions(QFileDevice::Permissions(0x6644)));
        }
        // The mask belongs to the whole process. It is put back before the first check, since a
        // failing check leaves the function at once. The :: is needed because the fetched variable
        // has the same name.
        const mode_t before = ::umask(mode_t(umask));
        QString error;
        const bool written = exporter::exportList(*list, columns, path, &error);
        ::umask(before);
        QVERIFY2(written, qPrintable(error));
        struct stat st { };
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
        // Only the permission bits are compared; st_mode also holds the file type.
        QCOMPARE(int(st.st_mode & 0777), 0600);
    }

    void failedExportLeavesNoFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("workbook") << "out.xlsx";
        QTest::newRow("csv") << "out.csv";
    }
    void failedExportLeavesNoFile()
    {
        QFETCH(QString, name);
        QTemporaryDir target;
        // A directory that cannot hold files (a plain file stands in its place), and a target
        // name already taken by a directory, which is left as it was.
        QFile plain(target.filePath("plain"));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        // The directory bears the target's own name, so the second path of the loop fails at the
        // target itself, while the first fails because its parent is a file.
        QVERIFY(QDir(target.path()).mkdir(name));
        for (const QString& path : { target.filePath("plain/" + name), target.filePath(name) }) {
            QString error;
            QVERIFY(!exporter::exportList(*list, columns, path, &error));
            QVERIFY2(error.startsWith("无法写入文件："), qPrintable(error));
        }
        // Hidden entries are listed too, so a leftover working file would break the comparison.
        // The two names are in sorted order.
        QCOMPARE(QDir(target.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList({ name, "plain" }));
        QVERIFY(QDir(target.filePath(name)).isEmpty());
        QCOMPARE(QFileInfo(target.filePath("plain")).size(), 0);
    }

    void failedWriteNamesItsReason_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("workbook") << "big.xlsx";
        QTest::newRow("csv") << "big.csv";
    }
    void failedWriteNamesItsReason()
    {
        // A limit on the size of files makes writing fail the way a full disk does, with the
        // system's reason for it; the export says so and leaves nothing behind.
        QFETCH(QString, name);
        // The test runs once for each format on the same database, so the table may exist already.
        // 3000 rows of 100 digits are about 300 KB, far above the limit set below. The table is
        // filled before the limit, which would also apply to the database file.
        conn.execScript(
            "create table if not exists [大表] as with recursive n(i) as (select 1 union all"
            " select i + 1 from n where i < 3000) select i as [编号], printf('%0100d', i) as [说明] from n");
        Query big(conn, "select * from [大表]");
        big.open();
        QTemporaryDir target;
        // By default this signal ends the process. When it is ignored, the write fails with EFBIG
        // instead, which the exporter can report.
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit saved {};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
        rlimit small = saved;
        // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft
        // one again afterwards.
        small.rlim_cur = 2048;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        QString error;
        const bool written
            = exporter::exportList(big, { { "编号", "" }, { "说明", "" } }, target.filePath(name), &error);
        // Limit and handler are restored before the result is checked, as a failing check returns
        // early and the following tests would run under the limit.
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldHandler);
        QVERIFY(!written);
        QVERIFY2(
            error.startsWith("无法写入文件：") && error.contains(qt_error_string(EFBIG)), qPrintable(error));
        QVERIFY(QDir(target.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    }
};

QTEST_MAIN(TestExporter)
#include "test_exporter.moc"
