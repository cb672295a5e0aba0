// The reports of the gaming modes (rush, elimination) and the points table
// of oral and lib quizzes, written from stored rows and read back by openpyxl.
#include "office/xlsx/CXlsxInterior.h"
#include "reports/CEliminationReportWriter.h"
#include "reports/COralQuizReportWriter.h"
#include "reports/CRushReportWriter.h"
#include "tests/reports/ModeReportsFixture.h"

namespace
{

// In both lists the letter before the dot is the one stored answers use, so "AC" picks the first
// and third entries. The expected cells depend on the order and the length: "BE" reaches beyond
// the options because kNumbers ends at D.
const std::vector<std::string> kColours = {"A.Red", "B.Green", "C.Blue"};
const std::vector<std::string> kNumbers = {"A.2", "B.4", "C.3", "D.9"};

// Handed to Write as the step that fills the workbook. The writer is a temporary and is gone once
// this returns, so the workbook behind the reference must be owned elsewhere and outlive it.
CXlsxWorkbook& Rush(const CReportContext& c)
{
    return CRushReportWriter(c).WriteRushReport();
}
CXlsxWorkbook& Elimination(const CReportContext& c)
{
    return CEliminationReportWriter(c).WriteEliminationReport();
}

} // namespace

// Each test queues rows with the Add helpers, hands a writer function to Write, and then checks
// cells, fills, widths or progress. Rows must be queued before the Write that is to show them, and
// m_book and m_progress are read as the result of the latest Write.
class GameReportsTest : public ModeReportsTest
{
protected:
    // Appends to the SQL the fixture gathers, so it acts on the next report and not on one already
    // written. The update needs an existing activity row: call it after AddActivity.
    void SetFreeStyle(int act)
    {
        m_sql += "UPDATE ACTION_TABLE SET IS_FREESTYLE=1 WHERE ACT_NO=" + std::to_string(act) + ";";
    }
};

TEST_F(GameReportsTest, RushShowsTheWinnerOfEveryQuestionAndThePointsWon)
{
    AddStudents(3);
    const std::string act = AddActivity(300, 3, 2,
                                        {{0, "A", {"A.Paris", "B.Rome"}},
                                         {0, "nocorrect", kNumbers},
                                         {1, "AC", kNumbers},
                                         {0, "B", kNumbers},
                                         {0, "A", kNumbers}});
    // Question 1 won by Pupil 2 with a wrong answer, 2 by nobody, 3 by
    // Pupil 1 for 5 points, 4 by a hand without an answer, 5 by two at once.
    const char* rows[3][5] = {{"None", "None", "AC", "None", "A"},
                              {"B", "__", "None", "None", "A"},
                              {"__", "None", "__", "__N", "None"}};
    // k picks the table row and q the column, both counted from 1. The single answer with points
    // is Pupil 1's to question 3, and the marks below repeat that 5 as the pupil's total.
    for (int k = 1; k <= 3; ++k)
        for (int q = 1; q <= 5; ++q)
            AddAnswer(300, k, q, rows[k - 1][q - 1], k == 1 && q == 3 ? 5 : 0);
    for (int k = 1; k <= 3; ++k)
        AddMark(300, k, k == 1 ? 5 : 0);
    const auto path = Write(act, "rush.xlsx", Rush);
    const std::string r = "Results in rush mode", s = "Results in rush mode(Scores)";
    // On the results sheet question q is on row 11 + q, with the winner in G, the given answer in
    // H and the right one in I. "__N" still makes Pupil 3 the winner of question 4, while "None"
    // and "__" win nothing. On the scores sheet pupil k is on row 8 + k and question q in column q
    // + 2.
    ExpectCells(path, {
                          {r + "!A3", "Name of the activity:Act300"},
                          {r + "!A12", "Question 1"},
                          {r + "!G12", "Pupil 2"},
                          {r + "!H12", "B.Rome"},
                          {r + "!I12", "A.Paris"},
                          {r + "!G13", "No one"},
                          {r + "!H13", "---"},
                          {r + "!I13", "No answer"},
                          {r + "!G14", "Pupil 1"},
                          {r + "!G15", "Pupil 3"},
                          {r + "!H15", "None"},
                          {r + "!G16", "No one"}, // two answered
                          {s + "!A9", "Pupil 1"},
                          {s + "!C8", "Q.1"},
                          {s + "!G8", "Q.5"},
                          {s + "!H8", "Total Points"},
                          {s + "!C10", "0"}, // a winner whose answer carries no mark
                          {s + "!E9", "5"},
                          {s + "!E10", "0"},
                          {s + "!H9", "5"},
                          {s + "!A11", "Pupil 3"},
                          {s + "!H11", "0"},
                      });
    EXPECT_EQ(Text(r, "H14"), "A.2\nC.3");
    EXPECT_EQ(Text(r, "I14"), "A.2\nC.3");
    // The fill follows the winner's answer: wrong, right, or a win without an answer. A question
    // without a winner has no fill, whether nobody answered or two did.
    ExpectFills(r, {{"H12", 0x000080},
                    {"H13", CXlsxInterior::kNoFill},
                    {"H14", 0x008000},
                    {"H15", 0xC0C0C0},
                    {"H16", CXlsxInterior::kNoFill}});
    auto& scores = m_book->Worksheets(s);
    // Column 8 is the total, which follows two leading columns and five questions.
    EXPECT_DOUBLE_EQ(scores.ColumnWidth(8), 2 * scores.ColumnWidth(3));
    EXPECT_EQ(m_progress.back(), 100);

    // Free style: the stored letters.
    SetFreeStyle(300);
    ExpectCells(Write(act, "rushfree.xlsx", Rush), {{r + "!H12", "B"}, {r + "!I12", "A"}});
    // The same rows as in the first report: the two option lines shrink to the bare letters.
    EXPECT_EQ(Text(r, "H14"), "AC");
}

TEST_F(GameReportsTest, RushScoresOfThirtyQuestionsRunToColumnAG)
{
    AddStudents(1);
    const std::string act =
        AddActivity(310, 3, 2, std::vector<Question>(30, {0, "A", {"A.x", "B.y"}}));
    // The first 29 questions have no answer row, yet their columns must still be laid out for this
    // one to land in AF.
    AddAnswer(310, 1, 30, "A", 7);
    AddMark(310, 1, 7);
    const auto path = Write(act, "rush30.xlsx", Rush);
    const std::string s = "Results in rush mode(Scores)!";
    // Question q is in column q + 2: question 28 in column 30, AD, and question 30 in column 32,
    // AF. The total takes column 33, AG. Two-letter names are needed from question 25 on.
    ExpectCells(path, {{s + "AD8", "Q.28"},
                       {s + "AF8", "Q.30"},
                       {s + "AG8", "Total Points"},
                       {s + "AF9", "7"},
                       {s + "AG9", "7"},
                       {s + "AH8", "(empty)"}});
    auto& scores = m_book->Worksheets("Results in rush mode(Scores)");
    EXPECT_DOUBLE_EQ(scores.ColumnWidth(33), 2 * scores.ColumnWidth(32));
}

TEST_F(GameReportsTest, EliminationDropsParticipantsAfterAWrongAnswer)
{
    AddStudents(4);
    const std::string act = AddActivity(
        320, 4, 2,
        {{0, "A", kColours}, {0, "B", kColours}, {1, "AC", kColours}, {1, "BE", kNumbers}});
    // Pupil 1 falls at question 2, Pupil 2 gives no answer to question 1,
    // Pupil 3 joins at question 3, Pupil 4 never answers.
    const char* rows[4][4] = {{"A", "C", "__", "__"},
                              {"None", "__", "__", "__"},
                              {"__", "__", "CA", "B"},
                              {"__", "__", "__", "__"}};
    for (int k = 1; k <= 4; ++k)
    {
        // "__" gets its meaning from its place: before a pupil's first answer it reads "Not
        // register", after the fall "---".
        for (int q = 1; q <= 4; ++q)
            AddAnswer(320, k, q, rows[k - 1][q - 1]);
        AddMark(320, k, 0);
    }
    const auto path = Write(act, "elimination.xlsx", Elimination);
    const std::string e = "Results in Elimination mode";
    // Question q is on row 12 + 2q, with the names on the row above, and participants start at
    // column H. Pupil 2's "None" counts as a fall, so I16 is "---" and not "Not register".
    ExpectCells(path, {
                          {e + "!H13", "Pupil 1"},
                          {e + "!I13", "Pupil 2"},
                          {e + "!J13", "Pupil 3"},
                          {e + "!K13", "(empty)"}, // no answer at all: no column
                          {e + "!J19", "Pupil 3"}, // names repeated above every question
                          {e + "!A14", "Question 1"},
                          {e + "!G14", "5"},
                          {e + "!E14", "A.Red"},
                          {e + "!H14", "A.Red"},
                          {e + "!I14", "None"},
                          {e + "!J14", "Not register"},
                          {e + "!H16", "C.Blue"},
                          {e + "!I16", "---"},
                          {e + "!J16", "Not register"},
                          {e + "!H18", "---"},
                          {e + "!H20", "---"},
                          {e + "!E20", "No answer"}, // a right answer beyond the options
                          {e + "!J20", "B.4"},
                      });
    EXPECT_EQ(Text(e, "E18"), "A.Red\nC.Blue");
    EXPECT_EQ(Text(e, "J18"), "A.Red\nC.Blue"); // sorted letters
    ExpectFills(e, {{"H14", 0x008000},
                    {"I14", 0xC0C0C0},
                    {"J14", CXlsxInterior::kNoFill},
                    {"H16", 0x000080},
                    {"I16", CXlsxInterior::kNoFill},
                    {"J18", 0x008000},
                    {"J20", 0x000080}});
    // Every participant column is laid out, also for those out of the game early.
    auto& sheet = m_book->Worksheets(e);
    EXPECT_DOUBLE_EQ(sheet.ColumnWidth(10), sheet.ColumnWidth(8));
    // The whole list is compared, so a skipped or repeated step fails too.
    EXPECT_EQ(m_progress, (std::vector<int>{25, 50, 75, 100}));

    SetFreeStyle(320);
    Write(act, "eliminationfree.xlsx", Elimination);
    // Free style also keeps the stored order, where the option texts above were sorted.
    EXPECT_EQ(Text(e, "J18"), "CA");
}

TEST_F(GameReportsTest, EliminationOfManyParticipantsContinuesBelow)
{
    AddStudents(280);
    const std::string act = AddActivity(330, 4, 2, {{0, "A", kColours}});
    // Each pupil needs an answer here, since one without any gets no column and the block break
    // would move.
    for (int k = 1; k <= 280; ++k)
    {
        AddAnswer(330, k, 1, "A", 5);
        AddMark(330, k, 5);
    }
    const auto path = Write(act, "elimination280.xlsx", Elimination);
    // One question: the second block starts 2 x 1 + 1 rows lower.
    const std::string e = "Results in Elimination mode!";
    // H is column 8 and IV column 256, so a block holds 256 - 8 + 1 = 249 participants. The other
    // 31 start again at H and end at column 38, AL, below a repeated row of names.
    ExpectCells(path, {
                          {e + "H13", "Pupil 1"},
                          {e + "IV13", "Pupil 249"},
                          {e + "IV14", "A.Red"},
                          {e + "H16", "Pupil 250"},
                          {e + "AL16", "Pupil 280"},
                          {e + "AM16", "(empty)"},
                          {e + "A17", "Question 1"},
                          {e + "E17", "A.Red"},
                          {e + "G17", "5"},
                          {e + "H17", "A.Red"},
                          {e + "AL17", "A.Red"},
                      });
}

TEST_F(GameReportsTest, OralAndLibQuizPointsTables)
{
    AddStudents(2);
    const std::string act = AddActivity(340, 7, 1, std::vector<Question>(3, {2, "", {}}));
    for (int k = 1; k <= 2; ++k)
    {
        // k * 10 + q gives each cell its own value, so a swapped row or column shows. Pupil 1 gets
        // 11 + 12 + 13 = 36, which equals the stored total k * 30 + 6.
        for (int q = 1; q <= 3; ++q)
            AddAnswer(340, k, q, "x", k * 10 + q);
        AddMark(340, k, k * 30 + 6);
    }
    // Both passes read the same activity, so the sheet name and title must come from the
    // constructor's flag and not from the stored rows.
    for (bool oral : {false, true})
    {
        // The return type is spelled out because a lambda would otherwise deduce a value and
        // return a copy of the workbook.
        const auto path = Write(act, oral ? "oral.xlsx" : "lib.xlsx",
                                [oral](const CReportContext& c) -> CXlsxWorkbook&
                                { return COralQuizReportWriter(c, oral).WriteOralQuizReport(); });
        const std::string s = oral ? "Results of oral quiz!" : "Results of lib quiz!";
        ExpectCells(path, {
                              {s + "A1", oral ? "Results of oral quiz" : "Results of lib quiz"},
                              {s + "C7", "Q1(Points)"},
                              {s + "E7", "Q3(Points)"},
                              {s + "F7", "Total"},
                              {s + "A8", "Pupil 1"},
                              {s + "D8", "12"},
                              {s + "F8", "36"},
                              {s + "E9", "23"},
                              {s + "F9", "66"},
                          });
    }
    EXPECT_EQ(m_progress.back(), 100);

    // More questions than single column letters hold.
    const std::string many = AddActivity(350, 6, 1, std::vector<Question>(25, {2, "", {}}));
    AddAnswer(350, 1, 25, "x", 4);
    AddMark(350, 1, 4);
    // Question 25 falls in column 27, AA, and the total in column 28, AB.
    ExpectCells(Write(many, "oral25.xlsx",
                      [](const CReportContext& c) -> CXlsxWorkbook&
                      { return COralQuizReportWriter(c, false).WriteOralQuizReport(); }),
                {{"Results of lib quiz!AA7", "Q25(Points)"},
                 {"Results of lib quiz!AB7", "Total"},
                 {"Results of lib quiz!AB8", "4"}});

    // Nobody took part: the header alone.
    const std::string none = AddActivity(360, 6, 1, {});
    ExpectCells(Write(none, "oral0.xlsx",
                      [](const CReportContext& c) -> CXlsxWorkbook&
                      { return COralQuizReportWriter(c, true).WriteOralQuizReport(); }),
                {{"Results of oral quiz!A5", "Class:9C"}, {"Results of oral quiz!A7", "(empty)"}});
    // Even without rows the bar reaches 100, in a single step.
    EXPECT_EQ(m_progress, std::vector<int>{100});
}
