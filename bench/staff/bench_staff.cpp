/*
 * Times two jobs on employee records: importing a generated workbook, and opening the filled list
 * in a grid. The import benchmark writes its workbook once, then gives each iteration a new
 * database, made and destroyed with the timer paused, so that reading the file and storing its
 * rows is what gets measured. The list benchmark fills one static database on its first call and
 * keeps it, since the library may call a benchmark function several times while it looks for an
 * iteration count.
 */
#include "db/data_module.h"
#include "db/schema.h"
#include "staff/employee_import.h"
#include "staff/workbook.h"
#include "ui/grid.h"
#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <xlsxwriter.h>

// Importing a 10 000-row workbook (target: reading and storing under 2 s) and opening the employee
// list over 20 000 employees (target: the list's select and its grid layout under 100 ms).
namespace {

const QByteArray key = "bench";

struct Database {
    // Declared before dm and so destroyed after it: the data module goes first, then the directory
    // with the database file.
    QTemporaryDir dir;
    std::unique_ptr<TvelmoraDMForm> dm = std::make_unique<TvelmoraDMForm>();
    Database()
    {
        dm->mainADOC.create(dir.filePath(QStringLiteral("dispatch.kvd")), key);
        schema::create(dm->mainADOC);
    }
};

// The import sheet with `rows` employees, numbers from `first`.
QString writeWorkbook(const QTemporaryDir& dir, int rows)
{
    const QString path = dir.filePath(QStringLiteral("staff.xlsx"));
    const QByteArray p = QFile::encodeName(path);
    lxw_workbook* wb = workbook_new(p.constData());
    lxw_worksheet* ws = workbook_add_worksheet(wb, "Sheet1");
    lxw_format* date = workbook_add_format(wb);
    format_set_num_format(date, "yyyy-mm-dd");
    const char* heads[] = { "状态", "编号", "姓名", "性别", "出生日期", "联系电话", "身份证号", "婚姻状况",
        "入职日期", "部门", "专业", "学历" };
    // Columns 0 to 11 below follow the order of heads. A new column needs its heading, this count
    // and a cell in the row loop changed together.
    for (int c = 0; c < 12; ++c)
        worksheet_write_string(ws, 0, lxw_col_t(c), heads[c], nullptr);
    for (int r = 1; r <= rows; ++r) {
        // Padded to six digits, so row 7 gets B000007 and no two rows share a number.
        const QByteArray number = QStringLiteral("B%1").arg(r, 6, 10, QLatin1Char('0')).toUtf8();
        worksheet_write_string(ws, lxw_row_t(r), 0, "待岗", nullptr);
        worksheet_write_string(ws, lxw_row_t(r), 1, number.constData(), nullptr);
        worksheet_write_string(ws, lxw_row_t(r), 2, r % 2 ? "张桂兰" : "李秀英", nullptr);
        worksheet_write_string(ws, lxw_row_t(r), 3, "女", nullptr);
        // The day stays within 1 to 28, so the date exists in every month: row 30 gives
        // 1990-07-03.
        lxw_datetime birth { 1960 + r % 35, 1 + r % 12, 1 + r % 28, 0, 0, 0 };
        worksheet_write_datetime(ws, lxw_row_t(r), 4, &birth, date);
        worksheet_write_number(ws, lxw_row_t(r), 5, 13800000000.0 + r, nullptr);
        worksheet_write_string(ws, lxw_row_t(r), 6, "110101197503081234", nullptr);
        worksheet_write_string(ws, lxw_row_t(r), 7, "已婚", nullptr);
        lxw_datetime joined { 2015 + r % 10, 1 + r % 12, 1 + r % 28, 0, 0, 0 };
        worksheet_write_datetime(ws, lxw_row_t(r), 8, &joined, date);
        worksheet_write_string(ws, lxw_row_t(r), 9, "护理部", nullptr);
        worksheet_write_string(ws, lxw_row_t(r), 10, "月嫂", nullptr);
        worksheet_write_string(ws, lxw_row_t(r), 11, "初中", nullptr);
    }
    // libxlsxwriter writes the file here and frees wb with its sheets and formats, so none of them
    // may be used afterwards.
    workbook_close(wb);
    return path;
}

void BM_Import10000RowWorkbook(benchmark::State& state)
{
    QTemporaryDir files;
    const QString path = writeWorkbook(files, 10000);
    quint64 prepares = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto db = std::make_unique<Database>();
        // Read after the schema is made, so its statements stay out of the count.
        const quint64 before = db->dm->mainADOC.prepareCount();
        state.ResumeTiming();
        const workbook::Sheet sheet = workbook::readFile(path);
        const auto r = employeeimport::importRows(*db->dm, sheet.rows, QDate(2025, 1, 1));
        if (r.imported != 10000)
            state.SkipWithError("not every row imported");
        state.PauseTiming();
        prepares += db->dm->mainADOC.prepareCount() - before;
        db.reset();
        state.ResumeTiming();
    }
    // kAvgIterations divides the sum by the iteration count, giving statements per import.
    state.counters["prepares"] = benchmark::Counter(double(prepares), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Import10000RowWorkbook)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_OpenEmployeeList20000(benchmark::State& state)
{
    static Database db;
    static bool filled = false;
    if (!filled) {
        workbook::Rows rows { { "状态", "编号", "姓名" } };
        for (int i = 1; i <= 20000; ++i)
            rows.append(
                { "待岗", QStringLiteral("E%1").arg(i, 6, 10, QLatin1Char('0')), "王芳", "女", "1980-05-06",
                    "13800000000", "110101198005061234", "已婚", "2020-01-01", "护理部", "月嫂", "初中" });
        employeeimport::importRows(*db.dm, rows, QDate(2025, 1, 1));
        filled = true;
    }
    Query& q = db.dm->ADODS_ygxx;
    DataGrid grid;
    grid.resize(1100, 500);
    grid.setQuery(&q);
    const QList<std::pair<const char*, int>> widths
        = { { "状态", 50 }, { "编号", 70 }, { "姓名", 70 }, { "性别", 50 }, { "出生日期", 70 },
              { "身份证号", 120 }, { "婚姻状况", 70 }, { "健康状况", 70 }, { "入职日期", 70 }, { "部门", 70 },
              { "学历", 90 }, { "专业", 70 }, { "培训日期", 70 }, { "所持证书", 100 }, { "身份证地址", 150 },
              { "联系电话", 90 }, { "通讯地址", 150 }, { "备注", 180 } };
    QList<GridColumn> cols;
    for (const auto& [f, w] : widths)
        cols.append({ QString::fromUtf8(f), w });
    grid.setColumns(cols);
    for (auto _ : state) {
        // Without this the query would still be open from the iteration before.
        q.close();
        q.clearFilter();
        q.open();
        grid.applyLayout();
        benchmark::DoNotOptimize(q.recordCount());
    }
    // The query belongs to the static database and outlives this call, so it is left closed.
    q.close();
}
BENCHMARK(BM_OpenEmployeeList20000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Qt reads the platform when the application object is built, so this must come first. It
    // replaces a value already set.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
