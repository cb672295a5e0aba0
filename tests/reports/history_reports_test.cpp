/*
 * Checks the class and student history workbooks, and the code that picks the student rows for
 * them, against a small database whose marks and answers are known. Most tests set up the model by
 * hand, run one writer method, save the workbook and open it again, so the checks see what reached
 * the saved file. Two tests also hand the saved files to outside programs. One test drives the
 * query page instead of a writer, and one compares the selected rows with the result of an SQL
 * query. Database, model and progress list are shared within a test, so what a test adds stays
 * until it is cleared.
 */
#include "office/xlsx/CXlsxApplication.h"
#include "office/xlsx/CXlsxRange.h"
#include "office/xlsx/CXlsxWorkbook.h"
#include "reports/CClassHistoryStudents.h"
#include "reports/CHistoryReportWriter.h"
#include "reports/CReportQueries.h"
#include "reports/CReportsModel.h"
#include "reports/CStudentQueryModel.h"
#include "tests/reports/ReportReaders.h"
#include "tests/reports/ReportsFixture.h"

#include <algorithm>

using testing_support::TempDir;

namespace
{

// Activities 101 to 106 of class 7A beside the fixture's quiz 100: each with
// its own title, Ann's answers (3 in 101, 2 in 102, none in 103), and marks.
const char* const kHistory = R"SQL(
INSERT INTO TITLE_ID (TitleID, TestTitle) VALUES (6, 'Unit 2'), (7, 'Unit 3'), (8, 'Unit 4');
INSERT INTO ACTION_TABLE (TestID, ACT_NO, ACT_NAME, ACT_MODE, ACT_DATE, TEST_NO, CLASS_NO, SUBJECT_NO, IS_GRP, MACHINE_TYPE, IS_FREESTYLE) VALUES
  (6, 101, 'Quiz 22013-05-07 10:00:00', 0, '2013-05-07 10:00:00', 11, 1, 1, 0, 2, 0),
  (7, 102, 'Quiz 32013-05-08 10:00:00', 0, '2013-05-08 10:00:00', 12, 1, 1, 0, 2, 0),
  (8, 103, 'Quiz 42013-05-09 10:00:00', 0, '2013-05-09 10:00:00', 13, 1, 1, 0, 2, 0),
  (8, 104, 'Quiz 52013-05-10 10:00:00', 0, '2013-05-10 10:00:00', 13, 1, 1, 0, 2, 0),
  (8, 105, 'Quiz 62013-05-11 10:00:00', 0, '2013-05-11 10:00:00', 13, 1, 1, 0, 2, 0),
  (8, 106, 'Quiz 72013-05-12 10:00:00', 0, '2013-05-12 10:00:00', 13, 1, 1, 0, 2, 0);
INSERT INTO ANSWER (STUDENT_NO, ACT_NO, QU_NO, ANS_RATE, ANS_MARK, ANS_TIME, GRP_NO) VALUES
  (2, 101, 1, 'A', 4, 7, 0), (2, 101, 2, 'B', 0, 8, 0), (2, 101, 3, '__', 0, 0, 0),
  (3, 101, 1, '__', 0, 0, 0), (3, 101, 2, '__', 0, 0, 0),
  (1, 101, 1, 'C', 5, 3, 0),
  (2, 102, 1, 'D', 6, 2, 0), (2, 102, 2, 'A', 6, 5, 0),
  (1, 103, 1, 'A', 1, 1, 0);
INSERT INTO TEST_MARK (TitleID, STUDENT_NO, CLASS_NO, ACT_NO, SUBJECT_NO, MARK) VALUES
  (6, 2, 1, 101, 1, 4), (6, 3, 1, 101, 1, 9), (6, 1, 1, 101, 1, 5), (6, 1, 1, 101, 1, 7),
  (6, 1, 1, 101, 1, 7), (7, 2, 1, 102, 1, 12), (8, 1, 1, 103, 1, 1);
)SQL";

// Students alike in ID and name but for the case of ASCII letters (and
// some not: accented letters, NULL and empty IDs), marks repeated, as text
// and as reals, students whose answers are all "__" and a mark without its
// student. Activity 201 has one question, 202 five: their answers are
// searched differently. 203 has marks and no answers; 204 is no activity.
const char* const kLookAlikes = R"SQL(
INSERT INTO STUDENT (STUDENT_NO, STUDENT_ID, STUDENT_NAME) VALUES
  (11, 'a01', 'Dee'), (12, 'A01', 'DEE'), (13, 'A01', 'Dée'), (14, 'A01', 'DÉE'),
  (15, NULL, 'Eve'), (16, '', 'Eve'), (17, NULL, 'EVE'), (18, 'b02', 'Fay');
INSERT INTO ACTION_TABLE (TestID, ACT_NO, ACT_NAME, ACT_MODE, ACT_DATE, TEST_NO, CLASS_NO, SUBJECT_NO, IS_GRP, MACHINE_TYPE, IS_FREESTYLE) VALUES
  (5, 201, 'Vote2013-06-01 10:00:00', 0, '2013-06-01 10:00:00', 10, 1, 1, 0, 2, 0),
  (5, 202, 'Quiz2013-06-02 10:00:00', 0, '2013-06-02 10:00:00', 10, 1, 1, 0, 2, 0),
  (5, 203, 'Quiz2013-06-03 10:00:00', 0, '2013-06-03 10:00:00', 10, 1, 1, 0, 2, 0);
INSERT INTO ANSWER (STUDENT_NO, ACT_NO, QU_NO, ANS_RATE, ANS_MARK, GRP_NO) VALUES
  (11, 201, 1, 'A', 1, 0), (12, 201, 1, 'b', 1, 0), (13, 201, 1, 'A', 1, 0),
  (14, 201, 1, 'A', 1, 0), (15, 201, 1, 'A', 1, 0), (16, 201, 1, 'A', 1, 0),
  (17, 201, 1, 'A', 1, 0), (18, 201, 1, '__', 0, 0), (19, 201, 1, 'A', 1, 0),
  (11, 202, 1, '__', 0, 0), (11, 202, 2, '__', 0, 0), (11, 202, 5, 'C', 1, 0),
  (12, 202, 1, 'A', 1, 0), (13, 202, 3, 'B', 1, 0), (14, 202, 1, '__', 0, 0),
  (14, 202, 2, '__', 0, 0), (15, 202, 2, 'D', 1, 0), (16, 202, 4, 'A', 1, 0),
  (17, 202, 1, 'A', 1, 0), (18, 202, 1, '__', 0, 0), (19, 202, 1, 'A', 1, 0),
  (11, 204, 1, 'A', 1, 0);
INSERT INTO TEST_MARK (TitleID, STUDENT_NO, CLASS_NO, ACT_NO, SUBJECT_NO, MARK) VALUES
  (5, 12, 1, 201, 1, 7), (5, 11, 1, 201, 1, 7), (5, 12, 1, 201, 1, 8), (5, 11, 1, 201, 1, 7),
  (5, 11, 1, 201, 1, 'x'), (5, 13, 1, 201, 1, 7), (5, 12, 1, 201, 1, 7.5), (5, 12, 1, 201, 1, 'x'),
  (5, 13, 1, 201, 1, '7'), (5, 14, 1, 201, 1, 7), (5, 15, 1, 201, 1, 3), (5, 16, 1, 201, 1, 3),
  (5, 17, 1, 201, 1, 3), (5, 18, 1, 201, 1, 9), (5, 19, 1, 201, 1, 5), (5, 17, 1, 201, 1, NULL),
  (5, 15, 1, 201, 1, NULL),
  (5, 12, 1, 202, 1, 7), (5, 11, 1, 202, 1, 7), (5, 12, 1, 202, 1, 8), (5, 14, 1, 202, 1, 7),
  (5, 13, 1, 202, 1, 7), (5, 15, 1, 202, 1, 3), (5, 16, 1, 202, 1, 3), (5, 17, 1, 202, 1, 3),
  (5, 18, 1, 202, 1, 9), (5, 19, 1, 202, 1, 5),
  (5, 11, 1, 203, 1, 4), (5, 11, 1, 204, 1, 4);
)SQL";

} // namespace

// Holds the model and the opened books for one test. The class, subject and student choices are
// written straight into the model, so no dialog has to run first.
class HistoryReportsTest : public ReportsDbTest
{
protected:
    // The base set-up has to come first: the rows of kHistory refer to students 1 to 3, class 1
    // and subject 1, which are not inserted here. Names and numbers stand in parallel lists, so
    // selection 0 means both "7A" and class number 1.
    void SetUp() override
    {
        ReportsDbTest::SetUp();
        Exec(kHistory);
        m_model.m_classes = {"7A"};
        m_model.m_classNumbers = {1};
        m_model.m_classSel = 0;
        m_model.m_subjects = {"Maths"};
        m_model.m_subjectNumbers = {1};
        m_model.m_subjectSel = 0;
    }

    // Runs the given writer method, saves its workbook under the name in m_out and returns the
    // first sheet of the reopened file. The application and the writer end with this call, so the
    // sheet must come from the book kept in m_books. The path stays in m_path until the next call,
    // and progress values are added to those already there.
    CXlsxWorksheet& Write(const std::string& name, CXlsxWorkbook& (CHistoryReportWriter::*write)())
    {
        CXlsxApplication app;
        CReportContext context{m_queries,
                               app,
                               (testing_support::BinDir() / "Systems/module/").string(),
                               true,
                               [this](int p) { m_progress.push_back(p); },
                               &m_model};
        CHistoryReportWriter writer(context, m_model);
        m_path = m_out / name;
        (writer.*write)().SaveAs(m_path);
        // Keeping the book in the fixture lets the returned sheet outlive this call, and a later
        // Write does not disturb it, since a growing vector moves only the pointers.
        m_books.push_back(CXlsxWorkbook::Open(m_path));
        return m_books.back()->Worksheets(1);
    }

    // Gives a cell as text so that numbers and strings can be compared alike. An empty cell and an
    // empty string both become "", which the tests use to find the end of a list.
    static std::string Text(CXlsxWorksheet& sheet, int row, int column)
    {
        const CXlsxVariant v = sheet.Value2(row, column);
        if (v.IsText())
            return v.Text();
        // The fraction is cut off, so 7.5 would read as "7"; use this for cells with whole numbers
        // or text.
        return v.IsEmpty() ? "" : std::to_string(int(v.Number()));
    }

    // Appends one checked row per activity, in the order given, and repeats are kept. Earlier rows
    // stay in the list. The count is "3" for each activity whatever the database holds, so a test
    // about counts must overwrite it afterwards.
    void CheckClassTests(const std::vector<int>& actNos)
    {
        for (int actNo : actNos)
        {
            CReportsModel::ClassTestRow row;
            row.actNo = actNo;
            row.date = "day " + std::to_string(actNo);
            row.average = "85.5";
            row.fullPoints = "100";
            row.count = "3";
            row.checked = true;
            m_model.m_classTests.push_back(row);
        }
    }

    CReportQueries m_queries{m_db};
    CReportsModel m_model{m_db, 2, true, ""};
    TempDir m_out;
    std::filesystem::path m_path;
    // Percentages reported by the writers, collected over all Write calls of a test unless it
    // clears them.
    std::vector<int> m_progress;
    // Declared after m_out, so the books are destroyed before the directory object.
    std::vector<std::unique_ptr<CXlsxWorkbook>> m_books;
};

// A block takes four columns and leaves one free, so the second starts at column 1 + 5 = 6. Each
// block repeats the class line, the title and the headings.
TEST_F(HistoryReportsTest, ClassReportOneBlockPerActivity)
{
    CheckClassTests({100, 101});
    m_model.m_classTests.push_back({}); // an unchecked row is left out
    CXlsxWorksheet& sheet = Write("class.xlsx", &CHistoryReportWriter::WriteClassHistoryReport);

    EXPECT_EQ(Text(sheet, 1, 1), "Class:7A");
    EXPECT_EQ(Text(sheet, 2, 1), "Test title:Unit test");
    EXPECT_EQ(Text(sheet, 3, 1), "Full points:100");
    EXPECT_EQ(Text(sheet, 4, 1), "Average points:85.50");
    EXPECT_EQ(Text(sheet, 2, 6), "Test title:Unit 2"); // the second block starts at F
    EXPECT_EQ(Text(sheet, 6, 7), Text(sheet, 6, 2));   // with the template's headings
    // Column G is the second column of the second block, so it has to be as wide as B, the second
    // of the first.
    EXPECT_EQ(sheet.ColumnWidth(7), sheet.ColumnWidth(2));

    // Students of a block: number, ID, name, mark; in any order the query gives.
    const auto rows = [&](int c)
    {
        // Student rows start at row 7, under the headings in row 6, and end at the first row
        // without a running number.
        std::vector<std::string> out;
        for (int r = 7; !Text(sheet, r, c).empty(); ++r)
            out.push_back(Text(sheet, r, c) + "|" + Text(sheet, r, c + 1) + "|" +
                          Text(sheet, r, c + 2) + "|" + Text(sheet, r, c + 3));
        return out;
    };
    // The running number depends on the order of the rows, so it is removed and the rest sorted
    // before comparing.
    const auto ids = [](std::vector<std::string> lines)
    {
        for (auto& line : lines)
            line = line.substr(line.find('|') + 1); // without the running number
        std::sort(lines.begin(), lines.end());
        return lines;
    };
    EXPECT_EQ(ids(rows(1)), (std::vector<std::string>{"001|Ann|20", "002|Bob|0", "003|Cid|0"}));
    // Bob answered nothing in 101 and is left out; Cid's two marks are both
    // listed, his repeated row once.
    const auto second = rows(6);
    EXPECT_EQ(ids(second), (std::vector<std::string>{"001|Ann|4", "003|Cid|5", "003|Cid|7"}));
    // Numbering starts again at 1 in each block and does not go on from the three students of the
    // first.
    EXPECT_EQ(second.front().substr(0, 2), "1|");
    // Thirds become whole percents by cutting, not rounding: two thirds are 66.
    EXPECT_EQ(m_progress, (std::vector<int>{33, 66, 100}));
}

// The seventh block starts at column 1 + 5 * 6 = 31, which is AE, so column names of two letters
// are needed from there on.
TEST_F(HistoryReportsTest, ClassReportBlockColumnsPastZ)
{
    CheckClassTests({100, 101, 102, 103, 104, 105, 106});
    CXlsxWorksheet& sheet = Write("seven.xlsx", &CHistoryReportWriter::WriteClassHistoryReport);
    // Blocks start at A, F, K, P, U, Z and AE.
    EXPECT_EQ(Text(sheet, 2, 26), "Test title:Unit 4");
    EXPECT_EQ(Text(sheet, 1, 31), "Class:7A");
    EXPECT_EQ(Text(sheet, 7, 31), ""); // activity 106 has no student rows
    // A missing reader fails the test and ends it here, rather than letting it pass with the file
    // unread.
    if (!HasOpenpyxl())
        FAIL() << "python3-openpyxl is needed";
    // A second reader confirms the cell addresses independently of the library that wrote them. A
    // cell it does not find makes at() throw, which fails the test too.
    const auto cells = OpenpyxlCells(m_path);
    EXPECT_EQ(cells.at("Result by class!Z4"), "Average points:85.50");
    EXPECT_EQ(cells.at("Result by class!AE5"), "Date:day 106");
}

// The header takes rows 1 to 4 and the first block starts at row 6 with title, date, average and
// headings. One row per question and an empty row follow. Activity 101 has three answers of Ann,
// so the next block starts at 6 + 4 + 3 + 1 = 14.
TEST_F(HistoryReportsTest, StudentReportStacksBlocks)
{
    struct Case
    {
        std::vector<int> tests;
        int second; // the second block's first row
    };
    for (const Case& c : {Case{{101, 102}, 14},
                          // 103 holds no answer of Ann: one extra empty row.
                          Case{{101, 103, 102}, 15}})
    {
        m_model.m_students = {{"001", "Ann"}};
        // Rows of the student list count from 1, unlike the class and subject selections, which
        // count from 0.
        m_model.m_studentRow = 1;
        // Both cases use the same model, so the tests of the first must go before the second is
        // filled in.
        m_model.m_studentTests.clear();
        for (int actNo : c.tests)
            m_model.m_studentTests.push_back({actNo, "", "", "75.5", true});
        // Without this a 100 left by the first case could satisfy the last check of the second.
        m_progress.clear();
        CXlsxWorksheet& sheet =
            Write("student.xlsx", &CHistoryReportWriter::WriteStudentHistoryReport);
        SCOPED_TRACE(c.second);
        EXPECT_EQ(Text(sheet, 1, 1), "Class: 7A");
        EXPECT_EQ(Text(sheet, 2, 1), "Subject: Maths");
        EXPECT_EQ(Text(sheet, 3, 1), "Student ID: 001");
        EXPECT_EQ(Text(sheet, 4, 1), "Student name: Ann");
        EXPECT_EQ(Text(sheet, 6, 1), "Test title: Unit 2");
        EXPECT_EQ(Text(sheet, 7, 1), "Date: 2013-05-07 10:00:00");
        // The average is printed with six decimals here, while the class report prints two.
        EXPECT_EQ(Text(sheet, 8, 1), "Class average points: 75.500000");
        EXPECT_EQ(Text(sheet, 9, 1), "Question"); // the template's headings
        EXPECT_EQ(Text(sheet, 10, 1) + Text(sheet, 11, 1) + Text(sheet, 12, 1), "123");
        // Column 2 holds the answer time and column 3 the mark: Ann took 8 for question 2 and got
        // 4 for question 1 of activity 101.
        EXPECT_EQ(Text(sheet, 11, 2), "8");
        EXPECT_EQ(Text(sheet, 10, 3), "4");
        EXPECT_EQ(Text(sheet, 13, 1), "");
        const int r = c.second;
        EXPECT_EQ(Text(sheet, r, 1), "Test title: Unit 3");
        EXPECT_EQ(Text(sheet, r + 3, 1), "Question");
        // Activity 102 has two answers of Ann, so its questions fill rows r + 4 and r + 5 and row
        // r + 6 is empty.
        EXPECT_EQ(Text(sheet, r + 4, 3), "6");
        EXPECT_EQ(Text(sheet, r + 5, 2), "5");
        EXPECT_EQ(Text(sheet, r + 6, 1), "");
        EXPECT_EQ(m_progress.back(), 100);
    }
}

// An unanswered test in front takes no row, whereas one between two blocks moves the next down by
// one, as the stacking test shows.
TEST_F(HistoryReportsTest, StudentReportHeaderWithoutAnswers)
{
    // The first checked test holds nothing of Ann: the header still stands
    // and the next block starts at row 6.
    m_model.m_students = {{"001", "Ann"}};
    m_model.m_studentRow = 1;
    m_model.m_studentTests = {{103, "", "", "1", true}, {102, "", "", "66.67", true}};
    CXlsxWorksheet& sheet = Write("late.xlsx", &CHistoryReportWriter::WriteStudentHistoryReport);
    EXPECT_EQ(Text(sheet, 4, 1), "Student name: Ann");
    EXPECT_EQ(Text(sheet, 6, 1), "Test title: Unit 3");
    // The text 66.67 passes through a single-precision number, whose nearest value prints as
    // 66.669998. The 75.5 of the other test is exact in binary and shows no such difference.
    EXPECT_EQ(Text(sheet, 8, 1), "Class average points: 66.669998");
    EXPECT_EQ(Text(sheet, 10, 1), "1");
}

// Activities 102 and 103 lie between the two dates, so a page that quietly swapped the bounds
// would still list tests.
TEST_F(HistoryReportsTest, QueryRangeFromAfterToSelectsNothing)
{
    CStudentQueryModel page(m_db);
    page.OnInitDialog();
    page.OnSelchangeClass(1); // 7A, after the built-in class
    page.OnClickStudentGrid(1);
    // The list must hold something before the range is set, or finding it empty afterwards would
    // prove nothing.
    ASSERT_FALSE(page.m_tests.empty());
    page.m_from = "2013-05-10";
    page.m_to = "2013-05-07";
    page.FillTestList();
    EXPECT_TRUE(page.m_tests.empty());
    EXPECT_FALSE(page.m_previewEnabled);
    // Must be an ASSERT, because the next line reads the first message.
    ASSERT_EQ(m_ui->shown.size(), 1u);
    EXPECT_NE(m_ui->shown[0].text.find("no test"), std::string::npos);
}

// Activity 102 is the rightmost of three blocks, so finding its title and date in the printed
// output shows that the right edge was kept as well.
TEST_F(HistoryReportsTest, ReportsOpenInOfficeSuitesWithNothingCut)
{
    ASSERT_TRUE(testing_support::HasLibreOffice()) << testing_support::kNoLibreOffice;
    CheckClassTests({100, 101, 102});
    Write("class.xlsx", &CHistoryReportWriter::WriteClassHistoryReport);
    // The next Write replaces m_path, so the path of the class report is copied first.
    const std::filesystem::path byClass = m_path;
    m_model.m_students = {{"001", "Ann"}};
    m_model.m_studentRow = 1;
    m_model.m_studentTests = {{101, "", "", "75.5", true}, {102, "", "", "66.67", true}};
    Write("student.xlsx", &CHistoryReportWriter::WriteStudentHistoryReport);
    const std::vector<std::filesystem::path> books = {byClass, m_path};

    // Entry by entry these belong to the books above: the class report first, then the student
    // report.
    const std::vector<std::vector<std::string>> expected = {
        {"Class:7A", "Test title:Unit 3", "Average points:85.50", "Date:day 102", "Ann"},
        {"Student name: Ann", "Date: 2013-05-08 10:00:00", "Class average points: 75.500000",
         "Class average points: 66.669998", "Question"}};
    ExpectPrintedWhole(books, expected, m_out);
}

TEST_F(HistoryReportsTest, ClassReportPastColumn256)
{
    // Sixty checked runs: the 53rd block and later ones start past column
    // 256, where a sheet of today still has room.
    CheckClassTests(std::vector<int>(60, 101));
    CXlsxWorksheet& sheet = Write("sixty.xlsx", &CHistoryReportWriter::WriteClassHistoryReport);
    // The sixtieth block starts at 1 + 295 = 296. The same activity checked sixty times gives
    // sixty full blocks; repeats are not merged.
    const int last = 1 + 5 * 59; // column KJ
    EXPECT_EQ(Text(sheet, 1, last), "Class:7A");
    EXPECT_EQ(Text(sheet, 2, last), "Test title:Unit 2");
    EXPECT_EQ(Text(sheet, 7, last), "1");
    EXPECT_EQ(sheet.ColumnWidth(last + 2), sheet.ColumnWidth(3));
    EXPECT_EQ(m_progress.back(), 100);
}

TEST_F(HistoryReportsTest, ClassReportStudentsBeyondTheCount)
{
    // The Count column counts answers per question; more students may come
    // back. Their rows look like the others.
    CheckClassTests({100});
    // One row is announced but activity 100 returns three students, so rows 8 and 9 go beyond the
    // count.
    m_model.m_classTests[0].count = "1";
    CXlsxWorksheet& sheet = Write("count.xlsx", &CHistoryReportWriter::WriteClassHistoryReport);
    ASSERT_EQ(Text(sheet, 9, 1), "3");
    EXPECT_EQ(Text(sheet, 10, 1), "");
    for (int column = 1; column <= 4; ++column)
    {
        // Row 7 must have a style of its own, or two plain cells would count as equal in the next
        // check.
        EXPECT_NE(sheet.StyleAt(7, column), 0) << column;
        EXPECT_EQ(sheet.StyleAt(9, column), sheet.StyleAt(7, column)) << column;
    }
}

// The number of laid rows is the larger of the count and the student rows. Activity 101 gives
// three rows, 100 three and 103 one, so the four blocks end at rows 9, 12, 7 and 10.
TEST_F(HistoryReportsTest, ClassReportLaysEachBlockAsTheFirstAndKeepsTheMarksInStudentOrder)
{
    // Counts below, above and at the first block's: every prepared row and
    // every student's row carries the template's student-row cells, and
    // nothing stands below them.
    CheckClassTests({101, 100, 103, 101});
    const char* counts[] = {"2", "6", "1", "4"};
    const int students[] = {3, 3, 1, 3};
    for (size_t k = 0; k < 4; ++k)
        m_model.m_classTests[k].count = counts[k];
    CXlsxWorksheet& sheet = Write("layout.xlsx", &CHistoryReportWriter::WriteClassHistoryReport);
    for (int k = 0; k < 4; ++k)
    {
        const int c = 1 + 5 * k;
        const int last = 6 + std::max(std::stoi(counts[k]), students[k]);
        for (int row = 1; row <= last + 1; ++row)
            for (int i = 0; i < 4; ++i)
            {
                // Rows 1 to 5 have a cell only in the block's first column; from the headings in
                // row 6 down to the last row all four exist. The row after that must have no cell
                // at all, not just an empty one, which is why FindCell is asked and not the text.
                const bool laid = row <= last && (row <= 5 ? i == 0 : true);
                ASSERT_EQ(sheet.FindCell(row, c + i) != nullptr, laid)
                    << "block " << k << " row " << row << " column " << i;
                // Every student row is compared with row 7 of the first block, the rows above with
                // the same row there.
                if (laid)
                    EXPECT_EQ(sheet.StyleAt(row, c + i), sheet.StyleAt(std::min(row, 7), 1 + i))
                        << "block " << k << " row " << row << " column " << i;
            }
        EXPECT_EQ(sheet.ColumnWidth(c + 2), sheet.ColumnWidth(3));
    }
    // Within a block the students come by their number, each student's
    // marks in the order they were stored.
    for (int c : {1, 16})
    {
        // ID and mark run together: "003" and "5". Cid is student number 1 and Ann number 2, so
        // Cid comes first although his ID is the higher one.
        EXPECT_EQ(Text(sheet, 7, c + 1) + Text(sheet, 7, c + 3), "0035") << c;
        EXPECT_EQ(Text(sheet, 8, c + 1) + Text(sheet, 8, c + 3), "0037") << c;
        EXPECT_EQ(Text(sheet, 9, c + 1) + Text(sheet, 9, c + 3), "0014") << c;
    }
}

TEST_F(HistoryReportsTest, ClassReportListsEachStudentRowOnceAsDistinctDoes)
{
    // The limit has to lie from 1 to 4. Any other value would send both activities down the same
    // search, and the cases below would cover only one of them.
    static_assert(CClassHistoryStudents::kReadAnswersUpTo >= 1 &&
                      CClassHistoryStudents::kReadAnswersUpTo < 5,
                  "201 and 202 must be searched each its own way");
    Exec(kLookAlikes);
    // Neither sorted nor limited to real activities, so the rows of each must be found whatever
    // the order of the request.
    const std::vector<int> activities = {204, 202, 101, 100, 201, 203};
    CClassHistoryStudents students;
    ASSERT_TRUE(students.Read(m_db, activities));
    // The student of a row is an index into Students(), not a student number.
    const auto listed = [&](int actNo)
    {
        std::vector<std::string> out;
        for (const CClassHistoryStudents::Row& row : students.RowsOf(actNo))
            out.push_back(students.Students()[size_t(row.student)].id + "|" +
                          students.Students()[size_t(row.student)].name + "|" +
                          std::to_string(row.mark));
        return out;
    };
    struct Case
    {
        int actNo;
        std::vector<std::string> rows;
    };
    // In 201 the mark 'x' and a NULL mark both show as 0. Student 17 repeats both rows of student
    // 15, whose ID is NULL too, and adds nothing. Student 18 answered only "__" and student 19 has
    // no student row, so neither appears.
    const Case cases[] = {
        // By student number, then as stored: "A01|DEE|7" is "a01|Dee|7" again,
        // the text mark "7" is 7; accented letters keep their case; a NULL ID
        // is no empty one; a real mark 7.5 shows as 8 beside 8.
        {201,
         {"a01|Dee|7", "a01|Dee|0", "A01|DEE|8", "A01|DEE|8", "A01|Dée|7", "A01|DÉE|7", "|Eve|3",
          "|Eve|0", "|Eve|3"}},
        // Answers other than "__" on any question count.
        {202, {"a01|Dee|7", "A01|DEE|8", "A01|Dée|7", "|Eve|3", "|Eve|3"}},
        {203, {}},
        {204, {}},
        {101, {"003|Cid|5", "003|Cid|7", "001|Ann|4"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(listed(c.actNo), c.rows) << c.actNo;

    // Row for row what a DISTINCT over those columns gives, in mark order.
    for (int actNo : activities)
    {
        std::vector<std::string> distinct;
        // DISTINCT compares the stored values, before GetLong turns them into whole numbers. That
        // is why 7.5 and 8 stay two rows although both read 8. The join with ACTION_TABLE drops
        // 204, and the EXISTS drops 203, which has no answers.
        ASSERT_TRUE(m_db.OpenSql(
            "SELECT DISTINCT M.ACT_NO AS ACT_NO, S.STUDENT_ID AS STUDENT_ID, S.STUDENT_NAME AS "
            "STUDENT_NAME, M.MARK AS MARK FROM TEST_MARK M JOIN ACTION_TABLE A ON "
            "A.ACT_NO=M.ACT_NO JOIN STUDENT S ON S.STUDENT_NO=M.STUDENT_NO WHERE A.ACT_NO=? AND "
            "EXISTS (SELECT 1 FROM ANSWER W WHERE W.ACT_NO=A.ACT_NO AND W.STUDENT_NO=S.STUDENT_NO "
            "AND W.ANS_RATE<>'__') ORDER BY M.ACT_NO, M.STUDENT_NO, M.rowid;",
            {actNo}));
        for (; !m_db.IsEOF(); m_db.MoveNext())
            distinct.push_back(m_db.GetString("STUDENT_ID") + "|" + m_db.GetString("STUDENT_NAME") +
                               "|" + std::to_string(m_db.GetLong("MARK")));
        // The recordset is closed before the next activity opens its own on the same database
        // object.
        m_db.CloseRecordset();
        EXPECT_EQ(listed(actNo), distinct) << actNo;
    }

    // The report shows them so, in each block of the activity.
    m_model.m_classTests.clear();
    // The blocks start at columns 1, 6 and 11, so activity 201 stands in the first and third. Its
    // nine rows fill rows 7 to 15, well past the count of 3.
    CheckClassTests({201, 202, 201});
    CXlsxWorksheet& sheet = Write("alike.xlsx", &CHistoryReportWriter::WriteClassHistoryReport);
    for (int c : {1, 11})
    {
        EXPECT_EQ(Text(sheet, 8, c + 1) + Text(sheet, 8, c + 2) + Text(sheet, 8, c + 3), "a01Dee0");
        EXPECT_EQ(Text(sheet, 15, c) + Text(sheet, 15, c + 2), "9Eve");
        EXPECT_EQ(Text(sheet, 16, c), "");
    }
    // Activity 202 has five rows, so its last is row 11: number, name and mark in columns 6, 8 and
    // 9.
    EXPECT_EQ(Text(sheet, 11, 6) + Text(sheet, 11, 8) + Text(sheet, 11, 9), "5Eve3");
    EXPECT_EQ(Text(sheet, 12, 6), "");
}
