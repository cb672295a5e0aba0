// The class history report of 400 students over 100 activities against
// openpyxl writing the same cells (the template's header block and headings
// copied per activity, the widths, 400 rows of four cells per block), in one
// run; prints both times and their ratio.
#include "app/HeapPolicy.h"
#include "app/db/CAdoDatabase.h"
#include "office/xlsx/CXlsxApplication.h"
#include "office/xlsx/CXlsxWorkbook.h"
#include "reports/CHistoryReportWriter.h"
#include "reports/CReportQueries.h"
#include "reports/CReportsModel.h"
#include "tests/support/OutsideReaders.h"
#include "tests/support/TestEnvironment.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <sqlite3.h>
#include <string>

namespace
{

// Builds a database of one class with its students, activities, answers and marks, then times the
// report code writing the class history workbook from it. The same run next starts Python, where
// openpyxl loads the template and writes a table of the same shape and marks with its own timer.
// The two sides share no data beyond these two counts, so the ids, names and mark formula in the
// C++ code and in the script have to be kept in step by hand.
constexpr int kStudents = 400, kActivities = 100;

// Run with -c, so sys.argv[1] is the template, [2] the file to save, [3] and [4] the two counts.
// The clock starts after the imports, which leaves interpreter start-up out of the figure.
// Activity k starts at column 1 + 5k, four columns and a gap: k = 1 begins at column 6. The labels
// are read before the loop because the block for k = 0 lies over the template's own cells and
// overwrites them.
const char* const kPython = R"(
import sys, time, openpyxl
from copy import copy
start = time.perf_counter()
wb = openpyxl.load_workbook(sys.argv[1]); s = wb.worksheets[0]
students, activities = int(sys.argv[3]), int(sys.argv[4])
labels = [s.cell(r, 1).value for r in range(1, 6)]
widths = [s.column_dimensions[openpyxl.utils.get_column_letter(c)].width for c in range(1, 5)]
for k in range(activities):
    c = 1 + 5 * k
    for r in range(1, 8):
        for i in range(4):
            src = s.cell(r, 1 + i); dst = s.cell(r, c + i)
            if k:
                dst.value = src.value; dst._style = copy(src._style)
    for i in range(4):
        s.column_dimensions[openpyxl.utils.get_column_letter(c + i)].width = widths[i]
    for r in range(8, 7 + students):
        for i in range(4):
            s.cell(r, c + i)._style = copy(s.cell(7, 1 + i)._style)
    for r, v in enumerate(["7A", "Test %d" % k, "100", "85.50", "2013-05-06 09:10:11"]):
        s.cell(r + 1, c).value = labels[r] + v
    for n in range(students):
        s.cell(7 + n, c).value = n + 1
        s.cell(7 + n, c + 1).value = "%03d" % (n + 1)
        s.cell(7 + n, c + 2).value = "Student %03d" % (n + 1)
        s.cell(7 + n, c + 3).value = (n * 7 + k) % 101
wb.save(sys.argv[2])
print(time.perf_counter() - start)
)";

// Adds the class, students and activities to the database copy at path through SQLite directly. It
// closes its connection before returning, so the timed code opens a file that is already complete.
bool Fill(const std::filesystem::path& path)
{
    sqlite3* db = nullptr;
    if (sqlite3_open(path.string().c_str(), &db) != SQLITE_OK)
        return false;
    // BEGIN and the closing COMMIT make one transaction of the 80,601 inserts (1 + 400 + 100 x
    // 802); without them SQLite would commit after each insert.
    std::string sql = "BEGIN; INSERT INTO CLASS (CLASS_NO, CLASS_NAME) VALUES (7, '7A');";
    for (int n = 1; n <= kStudents; ++n)
    {
        char id[16];
        std::snprintf(id, sizeof id, "%03d", n);
        sql += "INSERT INTO STUDENT (STUDENT_NO, STUDENT_ID, STUDENT_NAME) VALUES (" +
               std::to_string(1000 + n) + ", 'B" + id + "', 'Student " + id + "');";
    }
    for (int k = 0; k < kActivities; ++k)
    {
        // One number serves as title, test and activity id, 500 to 599, and main lists its rows
        // under the same numbers.
        const std::string act = std::to_string(500 + k);
        sql += "INSERT INTO TITLE_ID (TitleID, TestTitle) VALUES (" + act + ", 'Test " +
               std::to_string(k) + "');";
        sql += "INSERT INTO ACTION_TABLE (TestID, ACT_NO, ACT_NAME, ACT_MODE, ACT_DATE, TEST_NO, "
               "CLASS_NO, SUBJECT_NO, IS_GRP, MACHINE_TYPE, IS_FREESTYLE) VALUES (" +
               act + ", " + act + ", 'Quiz2013-05-06 09:10:11', 0, '2013-05-06 09:10:11', " + act +
               ", 7, 1, 0, 2, 0);";
        for (int n = 1; n <= kStudents; ++n)
        {
            const std::string student = std::to_string(1000 + n);
            sql += "INSERT INTO ANSWER (STUDENT_NO, ACT_NO, QU_NO, ANS_RATE, ANS_MARK, GRP_NO) "
                   "VALUES (" +
                   student + ", " + act + ", 1, 'A', 1, 0);";
            // The script computes the same mark from a student index that starts at 0, hence n - 1
            // here: student 16 in activity 0 gets 15 * 7 % 101 = 4 on both sides.
            sql += "INSERT INTO TEST_MARK (TitleID, STUDENT_NO, CLASS_NO, ACT_NO, SUBJECT_NO, "
                   "MARK) VALUES (" +
                   act + ", " + student + ", 7, " + act + ", 1, " +
                   std::to_string(((n - 1) * 7 + k) % 101) + ");";
        }
    }
    sql += "COMMIT;";
    // Execution stops at the first failing statement, so COMMIT is not reached and closing the
    // connection rolls everything back.
    const bool ok = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

} // namespace

int main(int, char** argv)
{
    UseHugePagesForHeap(argv); // as the program starts
    KeepFreedMemoryForReuse();
    using Clock = std::chrono::steady_clock;
    // Declared before the database object, so it is destroyed after it.
    testing_support::TempDir dir;
    const auto path = dir.Path() / "data470.db";
    std::filesystem::copy_file(testing_support::BinDir() / "Systems/Database/data470.db", path);
    if (!Fill(path))
        return 1;
    CAdoDatabase db;
    if (!db.OpenFile(path.string()))
        return 1;
    CReportsModel model(db, 2, true, "");
    for (int k = 0; k < kActivities; ++k)
    {
        // The model's rows are filled in by hand; actNo has to match an ACT_NO that Fill inserted.
        CReportsModel::ClassTestRow row;
        row.actNo = 500 + k;
        row.date = "2013-05-06 09:10:11";
        row.average = "85.5";
        row.fullPoints = "100";
        row.count = std::to_string(kStudents);
        row.checked = true;
        model.m_classTests.push_back(row);
    }
    const std::string moduleDir = (testing_support::BinDir() / "Systems/module/").string();
    CReportQueries queries(db);
    CXlsxApplication app;
    CReportContext context{queries, app, moduleDir, true, {}, &model};
    const auto start = Clock::now();
    // Writing and saving are both inside the timed span, as the script's timer also runs until its
    // save has returned.
    CHistoryReportWriter(context, model).WriteClassHistoryReport().SaveAs(dir.Path() / "ours.xlsx");
    const double ours = std::chrono::duration<double>(Clock::now() - start).count();

    std::string out;
    if (testing_support::RunProgram({"/usr/bin/python3", "-c", kPython,
                                     moduleDir + "Results of class.xltx",
                                     (dir.Path() / "theirs.xlsx").string(),
                                     std::to_string(kStudents), std::to_string(kActivities)},
                                    out) != 0)
    {
        std::printf("openpyxl failed: %s\n", out.c_str());
        return 1;
    }
    // The script's only print is its elapsed seconds, which is what gets parsed here.
    const double theirs = std::stod(out);
    // The ratio is openpyxl's time over the report's, so 6 s against 2 s prints 3.0x, and above 1
    // the report is the faster.
    std::printf("class history %d students x %d activities: %.2f s, openpyxl %.2f s, "
                "ratio %.1fx\n",
                kStudents, kActivities, ours, theirs, theirs / ours);
    return 0;
}
