// The reports of participants and of the ad-hoc modes, each written from
// rows as the results saver stores them and read back by openpyxl.
#include "reports/CHandRaiseReportWriter.h"
#include "reports/CResponsesReportWriter.h"
#include "reports/CRollCallReportWriter.h"
#include "reports/CScoresReportWriter.h"
#include "reports/CVoteReportWriter.h"
#include "tests/reports/ModeReportsFixture.h"

namespace
{

const std::vector<std::string> kFour = {"A.Rome", "B.Paris", "C.Oslo", "D.Bern"};

CXlsxWorkbook& Scores(const CReportContext& c)
{
    return CScoresReportWriter(c).WriteScoresReport();
}
CXlsxWorkbook& Responses(const CReportContext& c)
{
    return CResponsesReportWriter(c).WriteResponsesReport();
}
CXlsxWorkbook& Vote(const CReportContext& c)
{
    return CVoteReportWriter(c).WriteVoteReport();
}
CXlsxWorkbook& HandRaise(const CReportContext& c)
{
    return CHandRaiseReportWriter(c).WriteHandRaiseReport();
}
CXlsxWorkbook& RollCall(const CReportContext& c)
{
    return CRollCallReportWriter(c).WriteRollCallReport();
}

} // namespace

using ParticipantReportsTest = ModeReportsTest;

TEST_F(ParticipantReportsTest, ScoresRateRightAnswersOverTheQuestionsAnswered)
{
    AddStudents(3);
    const std::string act = AddActivity(210, 0, 2, std::vector<Question>(5, {0, "A", kFour}));
    // Pupil 1: three right of four answered. Pupil 2 joins at question 3 and
    // is right twice. Pupil 3 never answers.
    const char* rows[3][5] = {
        {"A", "A", "A", "B", "__"}, {"__", "__", "A", "A", "B"}, {"__", "__", "__", "__", "__"}};
    const int marks[3] = {10, 20, 0};
    for (int k = 1; k <= 3; ++k)
    {
        for (int q = 1; q <= 5; ++q)
            AddAnswer(210, k, q, rows[k - 1][q - 1]);
        AddMark(210, k, marks[k - 1]);
    }
    const auto path = Write(act, "scores.xlsx", Scores);
    const std::string s = "By Participants'scores!";
    ExpectCells(path, {
                          {s + "A3", "Name of the activity:Act210"},
                          {s + "A5", "Class:9C"},
                          {s + "A7", "Participant"},
                          {s + "A8", "Pupil 1"},
                          {s + "E8", "10"},
                          {s + "G8", "0.75"},
                          {s + "I8", "3/4"},
                          {s + "G9", "0.6667"},
                          {s + "I9", "2/3"},
                          {s + "A10", "Pupil 3 (Not register)"},
                          {s + "G10", "0"},
                          {s + "I10", "0/0"},
                          {s + "A11", "(empty)"}, // the row between the table and the averages
                          {s + "A12", "Class"},
                          {s + "E13", "10"}, // marks 10, 20 and 0
                          {s + "E14", "0.4722"},
                      });
    EXPECT_EQ(Text("By Participants'scores", "E8"), "10"); // the mark as text
    EXPECT_EQ(FillOf("By Participants'scores", "J10"), 0xC0C0C0u);
    EXPECT_NE(FillOf("By Participants'scores", "A9"), 0xC0C0C0u);
    EXPECT_EQ(m_progress, (std::vector<int>{33, 66, 100}));

    // No mark rows: the headings, the closing block at row 9 and averages of 0.
    const auto empty = Write(AddActivity(211, 0, 2, {{0, "A", kFour}}), "noscores.xlsx", Scores);
    ExpectCells(empty,
                {{s + "A8", "(empty)"}, {s + "A9", "Class"}, {s + "E10", "0"}, {s + "E11", "0"}});
    EXPECT_EQ(m_progress, std::vector<int>{100});
}

TEST_F(ParticipantReportsTest, ResponsesOfMt310GiveEveryParticipantEveryQuestion)
{
    AddStudents(2);
    const std::string act = AddActivity(220, 0, 1,
                                        {{0, "B", kFour},
                                         {1, "CA", {"A.2", "B.4", "C.3", "D.9"}},
                                         {0, "E", kFour}}); // a right answer beyond the options
    const char* rows[2][3] = {{"B", "AX", "None"}, {"__", "AC", "A"}};
    for (int k = 1; k <= 2; ++k)
    {
        for (int q = 1; q <= 3; ++q)
            AddAnswer(220, k, q, rows[k - 1][q - 1]);
        AddMark(220, k, 5);
    }
    const auto path = Write(act, "responses310.xlsx", Responses);
    const std::string sheet = "By Participants' Responses";
    const std::string s = sheet + "!";
    ExpectCells(path, {
                          {s + "A7", "Correct"},
                          {s + "A11", "Pupil 1"},
                          {s + "A12", "Question 1"},
                          {s + "J12", "B.Paris"},
                          {s + "G12", "B.Paris"},
                          {s + "J14", "No answer"},
                          {s + "G14", "None"},
                          {s + "G15", "0.3333"}, // correct rate
                          {s + "G16", "0.3333"}, // no-answer rate
                          {s + "G17", "5"},
                          {s + "A19", "Pupil 2"}, // 11 + 3 + 5
                          {s + "A20", "Question 1"},
                          {s + "G20", "None"}, // "__" is no answer here
                          {s + "G22", "A.Rome"},
                          {s + "G23", "0.3333"},
                          {s + "G25", "5"},
                      });
    // Right answers sorted into option texts; answers letter by letter as
    // given; each on a line of its own.
    EXPECT_EQ(Text(sheet, "J13"), "A.2\nC.3");
    EXPECT_EQ(Text(sheet, "G13"), "A.2\nX");
    EXPECT_EQ(Text(sheet, "G21"), "A.2\nC.3");
    ExpectFills(sheet, {{"G12", 0x008000},
                        {"G13", 0x000080},
                        {"G14", 0xC0C0C0},
                        {"G20", 0xC0C0C0},
                        {"G21", 0x008000},
                        {"G22", 0x000080}});
    EXPECT_EQ(m_progress.back(), 100);

    // No participant: the header and the colour key alone.
    const auto empty = Write(AddActivity(221, 0, 1, {{0, "B", kFour}}), "none.xlsx", Responses);
    ExpectCells(empty, {{s + "A9", "No answer"}, {s + "A11", "(empty)"}});
    EXPECT_EQ(m_progress, std::vector<int>{100});
}

// A participant's cell shows the last of its answers to a question in the
// list's order (answers apart by case are ordered without regard to it), and
// IDs apart only by case are two participants, until they give one answer:
// then the list has one row, the first participant's.
TEST_F(ParticipantReportsTest, ResponsesOfMt310KeepTheListsOrderOfTiesAndCase)
{
    AddStudents(3);
    m_sql += "UPDATE STUDENT SET STUDENT_ID='s001' WHERE STUDENT_NO=" + std::to_string(No(2)) + ";";
    const std::string act = AddActivity(230, 0, 1, {{0, "B", kFour}, {0, "A", kFour}});
    const char* rows[3][2] = {{"b", "A"}, {"C", "__"}, {"None", "a"}};
    for (int k = 1; k <= 3; ++k)
    {
        for (int q = 1; q <= 2; ++q)
            AddAnswer(230, k, q, rows[k - 1][q - 1]);
        AddMark(230, k, k);
    }
    AddAnswer(230, 1, 1, "A"); // after "b", yet before it in the list
    const std::string tied = AddActivity(231, 0, 1, {{0, "B", kFour}});
    const char* given[3] = {"A", "a", "B"};
    for (int k = 1; k <= 3; ++k)
    {
        AddAnswer(231, k, 1, given[k - 1]);
        AddMark(231, k, 0);
    }
    const std::string sheet = "By Participants' Responses";
    const std::string s = sheet + "!";
    const auto path = Write(act, "ties310.xlsx", Responses);
    ExpectCells(path, {
                          {s + "A11", "Pupil 1"},
                          {s + "G12", "b"}, // a letter apart by case is no option
                          {s + "G13", "A.Rome"},
                          {s + "G14", "1"},
                          {s + "G15", "0"},
                          {s + "A18", "Pupil 2"},
                          {s + "G19", "C.Oslo"},
                          {s + "G20", "None"},
                          {s + "G21", "0"},
                          {s + "G22", "0.5"},
                          {s + "G27", "a"},
                      });
    ExpectFills(sheet, {{"G12", 0x008000},
                        {"G13", 0x008000},
                        {"G19", 0x000080},
                        {"G20", 0xC0C0C0},
                        {"G27", 0x008000}});
    const auto tiedPath = Write(tied, "tied310.xlsx", Responses);
    ExpectCells(tiedPath, {
                              {s + "G12", "A.Rome"},
                              {s + "G13", "0"},
                              {s + "A17", "Pupil 2"},
                              {s + "G18", "(empty)"},
                              {s + "G19", "0"},
                              {s + "G20", "0"},
                              {s + "G24", "B.Paris"},
                          });
    EXPECT_EQ(m_progress.back(), 100);
}

TEST_F(ParticipantReportsTest, ResponsesOfMt620ShowTheRunEachParticipantAnswered)
{
    AddStudents(3);
    const std::string act = AddActivity(
        230, 0, 2, {{0, "B", kFour}, {1, "CA", {"A.2", "B.4", "C.3", "D.9"}}, {0, "E", kFour}});
    const char* rows[3][3] = {{"__", "CA", "E"}, {"__", "__", "__"}, {"B", "__", "__"}};
    for (int k = 1; k <= 3; ++k)
    {
        for (int q = 1; q <= 3; ++q)
            AddAnswer(230, k, q, rows[k - 1][q - 1]);
        AddMark(230, k, k);
    }
    const auto path = Write(act, "responses620.xlsx", Responses);
    const std::string sheet = "By Participants' Responses";
    const std::string s = sheet + "!";
    ExpectCells(path, {
                          {s + "A11", "Pupil 1"},
                          {s + "A12", "Question 2"}, // Pupil 1 answered questions 2 and 3
                          {s + "A13", "Question 3"},
                          {s + "J13", "nocorrect"},
                          {s + "G13", "E"}, // a letter beyond the options as typed
                          {s + "G14", "1"},
                          {s + "G16", "1"},
                          {s + "A18", "Pupil 2"}, // answered nothing: the name row alone
                          {s + "A19", "(empty)"},
                          {s + "A20", "Pupil 3"},
                          {s + "A21", "Question 1"},
                          {s + "G21", "B.Paris"},
                          {s + "G22", "1"},
                          {s + "G24", "3"},
                      });
    EXPECT_EQ(Text(sheet, "G12"), "C.3\nA.2"); // in the order typed
    EXPECT_EQ(FillOf(sheet, "G12"), 0x008000u);
    EXPECT_EQ(m_progress.back(), 100);
}

TEST_F(ParticipantReportsTest, VoteSharesOfEveryOption)
{
    AddStudents(30);
    const std::string act = AddActivity(240, 14, 2,
                                        {{0, "", kFour},
                                         {0, "", {"A.Yes", "B.No", "C.Maybe"}},
                                         {0, "", {"A.Red", "B.Blue"}},
                                         {2, "", {}}});
    // 10, 8 and 7 votes for A, B and C; two pressed two letters, two an
    // invalid letter, one gave none.
    for (int k = 1; k <= 30; ++k)
    {
        const char* vote = k <= 10   ? "A"
                           : k <= 18 ? "B"
                           : k <= 25 ? "C"
                           : k <= 27 ? "AB"
                           : k <= 29 ? "E"
                                     : "None";
        AddAnswer(240, k, 1, vote);
        AddAnswer(240, k, 2, k <= 3 ? "B" : "__");
        AddAnswer(240, k, 3, "__");
        AddAnswer(240, k, 4, k <= 2 ? "text" : "__");
        AddMark(240, k, 0);
    }
    const auto path = Write(act, "vote.xlsx", Vote);
    const std::string s = "Voting results!";
    ExpectCells(path, {
                          {s + "A8", "Question 1"},
                          {s + "I7", "30"},
                          {s + "A10", "Rome"},
                          {s + "H10", "10"},
                          {s + "I10", "0.3333"},
                          {s + "H11", "8"},
                          {s + "I11", "0.2667"},
                          {s + "H12", "7"},
                          {s + "I12", "0.2333"},
                          {s + "H13", "0"},
                          {s + "I13", "0"},
                          {s + "H14", "5"},
                          {s + "I14", "0.1667"},
                          {s + "I16", "3"}, // the second block: 7 + 4 + 5
                          {s + "A17", "Question 2"},
                          {s + "H20", "3"},
                          {s + "A25", "Question 3"}, // a three-option block: 16 + 3 + 5
                          {s + "I24", "0"},          // nobody voted: shares of 0
                          {s + "I27", "0"},
                          {s + "H29", "0"},
                          {s + "I29", "0"},
                          {s + "A32", "Question 4"}, // not a choice: head and closing row
                          {s + "H34", "2"},
                          {s + "I34", "1"},
                      });
    EXPECT_EQ(m_progress.back(), 100);

    // Every host but the MT620 counts every participant as a voter.
    for (int machine : {1, 5})
    {
        const int no = 240 + machine * 10;
        const std::string other = AddActivity(no, 14, machine, {{0, "", {"A.Red", "B.Blue"}}});
        for (int k = 1; k <= 3; ++k)
        {
            AddAnswer(no, k, 1, "A");
            AddMark(no, k, 0);
        }
        ExpectCells(Write(other, "vote" + std::to_string(machine) + ".xlsx", Vote),
                    {{s + "I7", "3"}, {s + "I10", "1"}, {s + "H12", "0"}});
    }
}

TEST_F(ParticipantReportsTest, HandRaiseListsHandsWithRunningTotals)
{
    AddStudents(2);
    const std::string act = AddActivity(260, 8, 1, std::vector<Question>(3, {0, "", kFour}));
    // Stored as the run saves them: Pupil 2's hand first, a negative mark,
    // no hand in question 2.
    AddAnswer(260, 2, 1, "A", -1);
    AddAnswer(260, 1, 1, "A", 2);
    AddAnswer(260, 1, 2, "None");
    AddAnswer(260, 2, 2, "None");
    AddAnswer(260, 1, 3, "B", 3);
    AddAnswer(260, 2, 3, "None");
    AddMark(260, 1, 5);
    AddMark(260, 2, -1);
    const auto path = Write(act, "hands.xlsx", HandRaise);
    const std::string s = "Results of handraise!";
    ExpectCells(path, {
                          {s + "A8", "Question 1"},
                          {s + "A10", "Pupil 1"}, // student-ID order
                          {s + "D10", "2"},
                          {s + "E10", "2"},
                          {s + "A11", "Pupil 2"},
                          {s + "D11", "-1"},
                          {s + "E11", "-1"},
                          {s + "A14", "Question 2"}, // 7 + 2 + 4
                          {s + "A16", "(empty)"},
                          {s + "A18", "Question 3"}, // 13 + 0 + 4
                          {s + "A20", "Pupil 1"},
                          {s + "D20", "3"},
                          {s + "E20", "5"},
                      });
    EXPECT_EQ(m_progress, (std::vector<int>{33, 66, 100}));
}

TEST_F(ParticipantReportsTest, RollCallOfTheDayAndTheClassHistory)
{
    AddStudents(6);
    const std::string act = AddActivity(270, 12, 1, {});
    auto present = [&](int actNo, int k, int state, const char* time)
    {
        m_sql += "INSERT INTO STUDENT_PRESENT (ACT_NO, CLASS_NO, STUDENT_NO, PRESENT_STATE, "
                 "PRESENT_TIME) VALUES (" +
                 std::to_string(actNo) + ", 9, " + std::to_string(No(k)) + ", " +
                 std::to_string(state) + ", '" + time + "');";
    };
    // Pupils 2 and 4 absent; Pupil 6 has no attendance row at all.
    for (int k = 1; k <= 5; ++k)
        present(270, k, k == 2 || k == 4 ? 0 : 1, "2013-05-06 09:10:11");
    // Later roll calls of the class: Pupil 1 ends with two absences and six presences.
    for (int a = 1; a <= 7; ++a)
        present(270 + a, 1, a <= 2 ? 0 : 1, a == 7 ? "2013-06-01 08:00:00" : "2013-05-07 08:00:00");
    const auto path = Write(act, "rollcall.xlsx", RollCall);
    const std::string d = "This day!", h = "Historical data!";
    ExpectCells(
        path,
        {
            {d + "A7", "Absent"},   {d + "A8", "Pupil 2"},
            {d + "A9", "Pupil 4"},  {d + "A10", "Present"},
            {d + "A11", "Pupil 1"}, {d + "A13", "Pupil 5"},
            {d + "D15", "5"},       {d + "D16", "2"},
            {d + "D17", "0.4"},     {d + "D18", "3"},
            {d + "D19", "0.6"},     {h + "A3", "From 2013-05-06 09:10:11 To 2013-06-01 08:00:00"},
            {h + "A4", "Class:9C"}, {h + "A7", "Pupil 1"},
            {h + "C7", "2"},        {h + "E7", "6"},
            {h + "G7", "8"},        {h + "I7", "0.25"},
            {h + "C8", "1"},        {h + "I8", "1"},
            {h + "A12", "Pupil 6"}, {h + "C12", "0"},
            {h + "E12", "0"},       {h + "G12", "0"},
            {h + "I12", "--"},
        });
    EXPECT_EQ(m_book->Worksheets("Historical data").Range("I12").NumberFormat(), "@");
    EXPECT_EQ(m_progress.back(), 100);

    // A roll call without rows: nobody listed and the rates shown as "--".
    const auto empty = Write(AddActivity(280, 12, 1, {}), "emptycall.xlsx", RollCall);
    ExpectCells(empty,
                {{d + "A8", "Present"}, {d + "D10", "0"}, {d + "D12", "--"}, {d + "D14", "--"}});
}
