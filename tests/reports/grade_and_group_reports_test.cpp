// The survey and grade reports of graded objects and the group-mode report
// on both host families, written from stored rows and read back by openpyxl.
#include "office/xlsx/CXlsxInterior.h"
#include "reports/CGradeReportWriter.h"
#include "reports/CGroupReportWriter.h"
#include "reports/CSurveyReportWriter.h"
#include "tests/reports/ModeReportsFixture.h"

namespace
{

CXlsxWorkbook& Survey(const CReportContext& c)
{
    return CSurveyReportWriter(c).WriteSurveyReport();
}
CXlsxWorkbook& Grade(const CReportContext& c)
{
    return CGradeReportWriter(c).WriteGradeReport();
}
CXlsxWorkbook& Group(const CReportContext& c)
{
    return CGroupReportWriter(c).WriteGroupReport();
}

// The fills expected for the answer cell in column D of the group report.
constexpr uint32_t kCorrect = 0x008000, kWrong = 0x000080, kNoAnswer = 0xC0C0C0;

} // namespace

// Adds the rows that graded and group activities need on top of the shared fixture: scores, group
// membership and extra points. The helpers just append SQL, so they must run before the Write
// whose report is to show them. The group tests combine them with AddAnswer, which there also
// takes the mark and the group number.
class GradeAndGroupReportsTest : public ModeReportsTest
{
protected:
    // The survey test passes an empty item, with one score per object, while the grade test stores
    // one row per candidate and item. std::to_string gives six decimals, so 7.5 enters the
    // statement as 7.500000.
    void AddGrade(int act, const std::string& candidate, const std::string& item, double score)
    {
        m_sql += "INSERT INTO GRADE (ACT_NO, CANDIDATE_NAME, ITEM_NAME, SCORE) VALUES (" +
                 std::to_string(act) + ", '" + candidate + "', '" + item + "', " +
                 std::to_string(score) + ");";
    }
    // k identifies the pupil twice, in the name and through No(k). Group numbers are free to leave
    // gaps, which the MT620 test uses.
    void AddMember(int act, int k, int group)
    {
        m_sql += "INSERT INTO ACTIVITY_GROUP_INFO (ACT_NO, GROUP_NO, STUDENT_NAME, STUDENT_NO, "
                 "CLASS_NO) VALUES (" +
                 std::to_string(act) + ", " + std::to_string(group) + ", 'Pupil " +
                 std::to_string(k) + "', " + std::to_string(No(k)) + ", 9);";
    }
    // MARK stays 0 and the points go to APPEND_MARK. The group report shows them in column J,
    // apart from the earned points in column I.
    void AddExtraPoints(int act, int group, int points)
    {
        m_sql += "INSERT INTO GROUPMARK (ACT_NO, GROUP_NO, MARK, APPEND_MARK) VALUES (" +
                 std::to_string(act) + ", " + std::to_string(group) + ", 0, " +
                 std::to_string(points) + ");";
    }
};

TEST_F(GradeAndGroupReportsTest, SurveyListsGradedObjectsFromTheHighestScore)
{
    AddStudents(1);
    const std::string act = AddActivity(400, 9, 2, {});
    // The scores are queued as 7.5, 9, 8, so neither the order of insertion nor its reverse gives
    // the expected 9, 8, 7.5. The blanks around Ann must go before the name is written.
    AddGrade(400, " Ann ", "", 7.5);
    AddGrade(400, "Bob", "", 9);
    AddGrade(400, "Cid", "", 8);
    const auto path = Write(act, "survey.xlsx", Survey);
    const std::string s = "Results of Grade!";
    ExpectCells(path, {
                          {s + "A3", "Name of the activity:Act400"},
                          {s + "A5", "Class:9C"},
                          {s + "A9", "Bob"},
                          {s + "C9", "9.000000"},
                          {s + "A10", "Cid"},
                          {s + "C10", "8.000000"},
                          {s + "A11", "Ann"}, // blanks removed
                          {s + "C11", "7.500000"},
                          {s + "A12", "(empty)"},
                      });
    // Three rows make six steps, two for each row, cut to whole numbers: 100 / 6 gives 16 and 500
    // / 6 gives 83.
    EXPECT_EQ(m_progress, (std::vector<int>{16, 33, 50, 66, 83, 100}));

    // Two rows: the bar at 25 and 50 while the rows are laid out, then 75 and 100.
    const std::string two = AddActivity(410, 9, 2, {});
    AddGrade(410, "Ann", "", 1);
    AddGrade(410, "Bob", "", 2);
    Write(two, "survey2.xlsx", Survey);
    EXPECT_EQ(m_progress, (std::vector<int>{25, 50, 75, 100}));

    // Options weighted 0 score 0: written as 0, with nothing divided by the weights.
    const std::string zero = AddActivity(415, 9, 2, {});
    AddGrade(415, "Ann", "", 0);
    ExpectCells(Write(zero, "survey-zero.xlsx", Survey),
                {{s + "A9", "Ann"}, {s + "C9", "0.000000"}});

    // No graded row: the header block alone.
    ExpectCells(Write(AddActivity(420, 9, 2, {}), "survey0.xlsx", Survey),
                {{s + "A7", "Graded object"}, {s + "A9", "(empty)"}});
    // Without rows there are no steps at all, not even a closing 100.
    EXPECT_TRUE(m_progress.empty());
}

TEST_F(GradeAndGroupReportsTest, GradeTableOfCandidatesAndItems)
{
    AddStudents(1);
    const std::string act = AddActivity(430, 11, 2, {});
    AddGrade(430, "Ann", "Speed", 3);
    AddGrade(430, "Ann", "Style", 4.5);
    AddGrade(430, "Bob", "Speed", 5); // fewer items than the widest candidate
    const auto path = Write(act, "grade.xlsx", Grade);
    const std::string s = "Results of Grade!";
    // Items take the columns from C on and the total follows the last of them, here E. Bob has no
    // row for Style, so D10 is 0 and his total is his 5 for Speed, while Ann's is 3 + 4.5 = 7.5.
    ExpectCells(path, {
                          {s + "A8", "Candidate"},
                          {s + "C8", "Speed"},
                          {s + "D8", "Style"},
                          {s + "E8", "Total"},
                          {s + "A9", "Ann"},
                          {s + "C9", "3"},
                          {s + "D9", "4.5"},
                          {s + "E9", "7.5"},
                          {s + "A10", "Bob"},
                          {s + "C10", "5"},
                          {s + "D10", "0"},
                          {s + "E10", "5"},
                      });
    // Column 5 is the total and column 3 the first item: in this report both have the same width.
    EXPECT_DOUBLE_EQ(m_book->Worksheets(1).ColumnWidth(5), m_book->Worksheets(1).ColumnWidth(3));
    EXPECT_EQ(m_progress.back(), 100);

    // With no items the total moves left to C, the first item column.
    ExpectCells(Write(AddActivity(440, 11, 2, {}), "grade0.xlsx", Grade),
                {{s + "C8", "Total"}, {s + "A9", "(empty)"}});
}

TEST_F(GradeAndGroupReportsTest, GroupReportOfMt310ListsEveryMemberInEveryBlock)
{
    AddStudents(6);
    // An MI150 activity: the MT310 family's writer.
    const std::string act = AddActivity(450, 0, 7,
                                        {{1, "ac", {"A.2", "B.4", "C.3", "D.9"}, 5, "Primes"},
                                         {2, "Paris", {}, 3, "City of light"}},
                                        1);
    const int groups[6] = {1, 1, 2, 2, 2, 3};
    const char* answers[6][2] = {{"CA", "paris"},  {"None", "Paris"}, {"B", "x"},
                                 {"__N", "PARIS"}, {"AC", "__"},      {"A", "Rome"}};
    // The marks must agree with the answers, since the expected rates and sums rest on them: 5 for
    // each right answer to question 1 and 3 for each to question 2, in any letter case.
    const int marks[6][2] = {{5, 3}, {0, 3}, {0, 0}, {0, 3}, {5, 0}, {0, 0}};
    for (int k = 1; k <= 6; ++k)
    {
        AddMember(450, k, groups[k - 1]);
        for (int q = 1; q <= 2; ++q)
            AddAnswer(450, k, q, answers[k - 1][q - 1], marks[k - 1][q - 1], groups[k - 1]);
    }
    for (int g = 1; g <= 3; ++g)
        AddExtraPoints(450, g, g);
    const auto path = Write(act, "group310.xlsx", Group);
    const std::string s = "Results in group mode!";
    // Members take the rows from 10 on, sorted by group, with the group number just on a group's
    // first row. Six members end at row 15, and the question's rate and count stand on row 17. In
    // the second block F is the pupil's sum so far, 5 + 3 = 8 for Pupil 1, and G the pupil's share
    // of right answers. I22 is 5 + 0 + 3 + 3 = 11 for group 1, without its extra point.
    ExpectCells(path, {
                          {s + "A3", "Name of the activity:Act450"},
                          {s + "A8", "Primes"},
                          {s + "F8", "ac"}, // as stored
                          {s + "A10", "1"},
                          {s + "B10", "Pupil 1"},
                          {s + "E10", "5"},
                          {s + "F10", "5"},
                          {s + "G10", "1"},
                          {s + "H10", "2"},
                          {s + "I10", "5"},
                          {s + "J10", "1"},
                          {s + "A11", "(empty)"},
                          {s + "D11", "None"},
                          {s + "A12", "2"},
                          {s + "D13", "None"}, // "__N" is no answer
                          {s + "A15", "3"},
                          {s + "J15", "3"},
                          {s + "G17", "0.3333"}, // two of six right
                          {s + "H17", "6"},
                          {s + "A20", "City of light"}, // second block from row 19
                          {s + "F20", "Paris"},
                          {s + "A22", "1"},
                          {s + "A24", "2"},
                          {s + "A27", "3"},
                          {s + "D22", "paris"},
                          {s + "E22", "3"},
                          {s + "F22", "8"},
                          {s + "G22", "1"},
                          {s + "I22", "11"}, // the group's points so far
                          {s + "G23", "0.5"},
                          {s + "D26", "None"},
                          {s + "G29", "0.5"},
                          {s + "H29", "6"},
                      });
    EXPECT_EQ(Text("Results in group mode", "D10"), "A.2\nC.3");
    // D22 and D25 hold "paris" and "PARIS", which both match "Paris" on this host. D13's "__N" is
    // checked by its text above, and D11's "None" also by its fill.
    ExpectFills("Results in group mode", {{"D10", kCorrect},
                                          {"D11", kNoAnswer},
                                          {"D12", kWrong},
                                          {"D22", kCorrect}, // letter case aside
                                          {"D24", kWrong},
                                          {"D25", kCorrect}});
    EXPECT_EQ(m_progress.back(), 100);
}

TEST_F(GradeAndGroupReportsTest, GroupReportOfMt620ListsTheMembersWhoAnswered)
{
    AddStudents(5);
    // The third argument is 2 here and 7 or 1 in the MT310 tests, and the layout rules change with
    // it: members without an answer are left out of a block.
    const std::string act = AddActivity(460, 0, 2,
                                        {{0, "A", {"A.True", "B.False"}},
                                         {2, "Paris", {}},
                                         {2, "Paris", {}},
                                         {0, "nocorrect", {"A.Red", "B.Blue"}}},
                                        1);
    // Group 2 has no members, yet extra points are stored for it below. A report that matched
    // points to groups by position would show 20 for group 3 instead of 30.
    const int groups[5] = {1, 1, 3, 3, 3};
    // Question 1 mixes the forms an answer can take: "T" and "F" for a true or false question, a
    // plain option letter, and two letters at once. Pupil 5 answers nothing and must not appear in
    // any block.
    const char* answers[5][4] = {{"T", "__", "paris", "__"},
                                 {"F", "__", "__", "A"},
                                 {"B", "__", "Paris", "__"},
                                 {"TF", "__", "__", "__"},
                                 {"__", "__", "__", "__"}};
    for (int k = 1; k <= 5; ++k)
    {
        AddMember(460, k, groups[k - 1]);
        // Two answers carry marks: Pupil 1's to question 1 and Pupil 3's to question 3. The rest
        // get 0, among them Pupil 1's "paris", which differs from the right answer by a capital.
        for (int q = 1; q <= 4; ++q)
            AddAnswer(460, k, q, answers[k - 1][q - 1],
                      (k == 1 && q == 1)   ? 5
                      : (k == 3 && q == 3) ? 4
                                           : 0,
                      groups[k - 1]);
    }
    for (int g = 1; g <= 3; ++g)
        AddExtraPoints(460, g, 10 * g);
    const auto path = Write(act, "group620.xlsx", Group);
    const std::string s = "Results in group mode!";
    // "T" and "F" style answers stay as stored, while "B" is written with its option text.
    // Question 1 has four answers and one right, so G15 is 0.25. Its block ends early enough for
    // the next to start at row 7 + 4 + 6 = 17, which puts the heading of question 3 on row 18 and
    // its first member on row 20.
    ExpectCells(path, {
                          {s + "A8", "Question 1"},
                          {s + "F8", "A.True"},
                          {s + "A10", "1"},
                          {s + "D10", "T"},
                          {s + "E10", "5"},
                          {s + "G10", "1"},
                          {s + "H10", "2"}, // answers of the group in this question
                          {s + "I10", "5"},
                          {s + "J10", "10"},
                          {s + "A12", "3"},
                          {s + "D12", "B.False"},
                          {s + "H12", "2"},
                          {s + "J12", "30"}, // the extra points stored under group 3
                          {s + "G15", "0.25"},
                          {s + "H15", "4"},
                          // Nobody answered question 2: question 3's block takes its place.
                          {s + "A18", "Question 3"},
                          {s + "B20", "Pupil 1"},
                          {s + "D20", "paris"},
                          {s + "B21", "Pupil 3"},
                          {s + "E21", "4"},
                          {s + "F21", "4"},
                          {s + "G21", "0.5"}, // one mark above 0 in two questions asked
                          {s + "G23", "0.5"},
                          {s + "A26", "Question 4"},
                          {s + "F26", "No answer"},
                          {s + "D28", "A.Red"},
                          {s + "G30", "0"},
                          {s + "H30", "1"},
                      });
    // D10 is right although the stored answer is "T" and the key is "A". D28 gets the wrong fill
    // even though question 4 has no right answer.
    ExpectFills("Results in group mode", {{"D10", kCorrect},
                                          {"D11", kWrong},
                                          {"D12", kWrong},
                                          {"D13", kWrong}, // two letters
                                          {"D20", kWrong}, // letter case counts here
                                          {"D21", kCorrect},
                                          {"D28", kWrong}});
    // Four steps for four questions: question 2 moves the bar although it has no block.
    EXPECT_EQ(m_progress, (std::vector<int>{25, 50, 75, 100}));
}

// Groups of one, four, two and three members, then a question only some of
// them answered: every group's first row carries the template's A10:J10
// cells and every further member's its B10:G10, in every block.
TEST_F(GradeAndGroupReportsTest, GroupReportOfMt620LaysEveryMemberRowAlike)
{
    AddStudents(10);
    const std::string act =
        AddActivity(470, 0, 2, {{2, "Paris", {}}, {2, "Rome", {}}, {2, "Oslo", {}}}, 1);
    const int groups[10] = {1, 2, 2, 2, 2, 3, 3, 4, 4, 4};
    for (int k = 1; k <= 10; ++k)
    {
        AddMember(470, k, groups[k - 1]);
        AddAnswer(470, k, 1, "Lyon", 0, groups[k - 1]);
        // Pupils 3, 6 and 9 skip question 2, one each from groups 2, 3 and 4, so the group sizes
        // fall from 1, 4, 2, 3 to 1, 3, 1, 2.
        AddAnswer(470, k, 2, k % 3 == 0 ? "__" : "Pisa", 0, groups[k - 1]);
        // Pupil 4 is the second member of group 2 in the earlier block. Alone here, the pupil must
        // get a group's full first row.
        AddAnswer(470, k, 3, k == 4 ? "Bergen" : "__", 0, groups[k - 1]);
    }
    Write(act, "group620-rows.xlsx", Group);
    const CXlsxWorksheet& sheet = m_book->Worksheets("Results in group mode");
    // Question 1: rows 10 to 19; question 2 (seven answers): rows 26 to 32;
    // question 3 (one answer, of the second group): row 39.
    struct Block
    {
        // The tops follow from the block height of six rows plus the members. Blocks start at 7, 7
        // + 10 + 6 = 23 and 23 + 7 + 6 = 36, and the first member is three rows further down: 10,
        // 26 and 39.
        int top;
        std::vector<int> groupSizes;
    } blocks[] = {{10, {1, 4, 2, 3}}, {26, {1, 3, 1, 2}}, {39, {1}}};
    const int firstRow = 10; // laid from the template as it stands
    for (const Block& block : blocks)
    {
        // Runs on through the groups of a block without a reset, so after the loops it points at
        // the row below the last member.
        int row = block.top;
        for (int size : block.groupSizes)
            for (int m = 0; m < size; ++m, ++row)
                for (int c = 1; c <= 10; ++c)
                {
                    // Columns 2 to 7 are B to G. A and H to J belong to the group as a whole and
                    // exist just on its first row.
                    const bool own = m == 0 || (c >= 2 && c <= 7);
                    const CXlsxWorksheet::Cell* cell = sheet.FindCell(row, c);
                    // Compares presence in both directions, so a surplus cell fails like a missing
                    // one. ASSERT ends the test here, before a style is read from a cell that is
                    // not there.
                    ASSERT_EQ(cell != nullptr, own) << "row " << row << " column " << c;
                    if (own)
                        EXPECT_EQ(sheet.StyleAt(row, c), sheet.StyleAt(firstRow, c))
                            << "row " << row << " column " << c;
                }
        // Catches a block that lays one row too many.
        EXPECT_EQ(sheet.FindCell(row, 1), nullptr) << "after the block at " << block.top;
    }
    EXPECT_EQ(Text("Results in group mode", "A39"), "2");
    EXPECT_EQ(Text("Results in group mode", "H41"), "1"); // question 3's count
}

TEST_F(GradeAndGroupReportsTest, GroupReportWithoutMembersRatesZero)
{
    AddStudents(1);
    // With no members the totals row moves up to 10 + 0 + 1 = 11. The question keeps its heading,
    // and the rate has to be 0 although there is no count to divide by.
    Write(AddActivity(470, 0, 1, {{0, "A", {"A.x", "B.y"}}}, 1), "group0.xlsx", Group);
    const std::string s = "Results in group mode!";
    // Write's result was not kept, so the path comes from the end of the fixture's list.
    ExpectCells(m_written.back(), {{s + "A8", "Question 1"}, {s + "G11", "0"}, {s + "H11", "0"}});
}

TEST_F(GradeAndGroupReportsTest, GroupReportOfAnIncompleteSaveKeepsTheRowsItHas)
{
    // An MT310 activity saved incompletely: Pupil 2 has no answer row for
    // question 2 and Pupil 3's group has no extra points. The queries stop
    // at the end of their rows; what is missing reads as no answer and 0.
    AddStudents(3);
    const std::string act =
        AddActivity(480, 0, 1, {{0, "A", {"A.x", "B.y"}}, {0, "B", {"A.x", "B.y"}}}, 1);
    const int groups[3] = {1, 1, 2};
    for (int k = 1; k <= 3; ++k)
        AddMember(480, k, groups[k - 1]);
    AddAnswer(480, 1, 1, "A", 5, 1);
    AddAnswer(480, 2, 1, "B", 0, 1);
    AddAnswer(480, 3, 1, "A", 5, 2);
    AddAnswer(480, 1, 2, "B", 5, 1);
    // Comes straight after Pupil 1's row, because Pupil 2 has none for this question. The writer
    // must match rows to members and not just take the next one, or Pupil 2 would get this answer.
    AddAnswer(480, 3, 2, "B", 5, 2);
    AddExtraPoints(480, 1, 7);
    const auto path = Write(act, "group-incomplete.xlsx", Group);
    const std::string s = "Results in group mode!";
    // Blocks of 3 members: the second starts at row 7 + 3 + 6 = 16.
    ExpectCells(path, {
                          {s + "B11", "Pupil 2"},
                          {s + "D11", "B.y"},
                          {s + "J10", "7"},
                          {s + "J12", "0"}, // no GROUPMARK row for group 2
                          {s + "G14", "0.6667"},
                          {s + "H14", "3"},
                          {s + "D20", "None"}, // the missing row
                          {s + "E20", "0"},
                          {s + "F20", "0"},
                          {s + "G20", "0"},
                          {s + "D21", "B.y"},
                          {s + "F21", "10"},
                          {s + "I19", "10"}, // group 1: 5 + 5 + 0
                          {s + "G23", "0.6667"},
                      });
    // The missing row gets the same fill as a stored "None", and Pupil 3's answer below it keeps
    // its own.
    ExpectFills("Results in group mode", {{"D20", kNoAnswer}, {"D21", kCorrect}});
    EXPECT_EQ(m_progress.back(), 100);
}
