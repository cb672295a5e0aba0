// Answer-sheet workbooks read into the quiz-session data.
#include "tests/db/DbFixture.h"
#include "tests/support/OutsideReaders.h"

#include "activity/launcher/CActivityModes.h"
#include "activity/launcher/CAnswerSheetReader.h"
#include "app/CQuizSession.h"
#include "app/db/CXlsxTableSource.h"
#include "office/xlsx/CXlsxRange.h"
#include "office/xlsx/CXlsxWorkbook.h"
#include "office/xlsx/CXlsxWorksheet.h"

#include <map>
#include <memory>

using testing_support::TempDir;

namespace
{

using Row = std::map<std::string, CXlsxVariant>;

// The headings WriteSheet puts in row 1, in this order. A Row key has to match one of them letter
// for letter, since a key that matches none is never written to the sheet. The template test also
// looks up these 23 names in the shipped file.
const char* const kColumns[] = {"QuestionType",    "Title",           "Point",
                                "TimeLimit",       "DifficultyLevel", "RushDeductionPoint",
                                "RushTimeLimit",   "Answer",          "ActivityMode",
                                "NumberOfOptions", "OptionA",         "OptionB",
                                "OptionC",         "OptionD",         "OptionE",
                                "OptionF",         "OptionG",         "OptionH",
                                "OptionI",         "OptionJ",         "SurveyWeightA",
                                "SurveyWeightB",   "SurveyWeightC"};

// A ".sep" workbook: "Main" with the test number and title, then the rows.
std::string WriteSheet(const testing_support::TempDir& dir, const CXlsxVariant& testId,
                       const std::string& title, const std::vector<Row>& rows,
                       const std::string& name = "paper.sep")
{
    CXlsxWorkbook book(nullptr, 2);
    CXlsxWorksheet& main = book.Worksheets(1);
    main.SetName("MAIN");
    main.Cells(1, 2).SetValue("TestID");
    main.Cells(1, 3).SetValue("TestTitle");
    main.Cells(2, 2).SetValue(testId);
    main.Cells(2, 3).SetValue(title);
    CXlsxWorksheet& sheet = book.Worksheets(2);
    sheet.SetName("AnswerSheet");
    int column = 1;
    for (const char* heading : kColumns)
        sheet.Cells(1, column++).SetValue(heading);
    // Row 1 holds the headings, so rows[0] goes to sheet row 2 and comes back as question 1 in the
    // session's slots.
    int r = 2;
    for (const Row& row : rows)
    {
        column = 1;
        for (const char* heading : kColumns)
        {
            // A heading the row does not mention leaves its cell untouched. That differs from an
            // entry holding CXlsxVariant(), which is still passed to SetValue as an empty value.
            auto it = row.find(heading);
            if (it != row.end())
                sheet.Cells(r, column).SetValue(it->second);
            // The column moves on even when nothing was written, otherwise later values would
            // slide under the wrong headings.
            ++column;
        }
        ++r;
    }
    const std::string path = (dir / name).string();
    book.SaveAs(path);
    return path;
}

// A row with the basics of a single-answer question. Option texts, time limit and activity mode
// are left out, so a test adds what it is about.
Row Choice(const std::string& answer, double options = 4)
{
    return {{"QuestionType", CXlsxVariant("Single Answer")},
            {"Title", CXlsxVariant("Q")},
            {"Point", CXlsxVariant(5.0)},
            {"Answer", CXlsxVariant(answer)},
            {"NumberOfOptions", CXlsxVariant(options)}};
}

// Every test runs on a new fixture object and so on a new session. The database, the recorded
// message boxes and Count come from DbTest.
class AnswerSheetTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        CXlsxTableSource::Register();
        m_session = std::make_unique<CQuizSession>();
        // Marker values: a test that still finds "old" after a reading knows the test number was
        // not replaced.
        m_session->m_testId = "old";
        m_session->m_testTitle = "old title";
    }
    // Reads into the fixture's one session and database. Two calls in one test therefore work on
    // the same slots, and the second sees what the first left there.
    CAnswerSheetReader::Result
    Read(const std::string& path,
         CAnswerSheetReader::Variant variant = CAnswerSheetReader::PanelLoad, int hostType = 2)
    {
        return CAnswerSheetReader::Read(path, variant, hostType, *m_session, &m_db);
    }
    std::unique_ptr<CQuizSession> m_session;
};

} // namespace

TEST_F(AnswerSheetTest, ColumnRulesOfThePanelReading)
{
    Row full = {{"QuestionType", CXlsxVariant("multiple answer")},
                {"Title", CXlsxVariant("First")},
                {"Point", CXlsxVariant(300.0)},         // out of range: 10
                {"TimeLimit", CXlsxVariant(1000.0)},    // above 15 minutes: 30
                {"RushDeductionPoint", CXlsxVariant()}, // empty is 0, in range
                {"RushTimeLimit", CXlsxVariant(241.0)},
                {"Answer", CXlsxVariant("ab")}, // capitals
                {"ActivityMode", CXlsxVariant("rush quiz")},
                {"NumberOfOptions", CXlsxVariant(12.0)}, // capped at the limit
                {"OptionA", CXlsxVariant(2.5)},          // read as a whole number
                {"OptionB", CXlsxVariant("Blue")},
                {"SurveyWeightA", CXlsxVariant(1.25)},
                {"SurveyWeightB", CXlsxVariant(3.0)}};
    // Point and Answer are missing here, so this row shows the defaults: 10 points and
    // "nocorrect". The option count of -3 becomes 0, and the unknown type does not stop the row
    // from counting as a question.
    Row blank = {{"QuestionType", CXlsxVariant("Essay")}, {"NumberOfOptions", CXlsxVariant(-3.0)}};
    // A cloze answer is a word, not option letters, so "paris" is kept whole and put in capitals
    // instead of being turned into "nocorrect".
    Row cloze = {{"QuestionType", CXlsxVariant("Cloze Test")},
                 {"Answer", CXlsxVariant("paris")},
                 {"ActivityMode", CXlsxVariant("Vote")}};
    Row spaced = Choice("A B");
    TempDir dir;
    // The test number's digits run together across the dash as 202407 and are cut to 2024. The
    // title loses its apostrophe, and that spelling is also the one stored in TITLE_ID.
    const std::string path =
        WriteSheet(dir, CXlsxVariant("T-2024-07"), "Unit's test", {full, blank, cloze, spaced});
    ASSERT_TRUE(Read(path).read);
    auto& s = *m_session;
    EXPECT_EQ(s.m_testId, "2024"); // the digits, first four
    EXPECT_EQ(s.m_testTitle, "Units test");
    EXPECT_EQ(s.m_titleText, "Units test");
    EXPECT_EQ(s.m_questionTypes[1], 1);
    EXPECT_EQ(s.m_questionTypeList[1], 1);
    EXPECT_EQ(s.m_questionTitles[1], "First\n");
    EXPECT_EQ(s.m_questionPoints[1], 10);
    EXPECT_EQ(s.m_timeLimits[1], 30);
    EXPECT_EQ(s.m_rushDeductions[1], 0);
    // 241 is out of range for the rush time and falls back to 30, as the time limit of 1000 does
    // above.
    EXPECT_EQ(s.m_rushTimeLimits[1], 30);
    EXPECT_EQ(s.m_correctAnswers[1], "AB");
    EXPECT_EQ(s.m_loadedAnswers[1], "AB");
    EXPECT_EQ(s.m_questionModes[1], CActivityModes::kRushQuiz);
    EXPECT_EQ(s.m_optionCount[1], 10);
    EXPECT_EQ(s.m_optionTexts[1][0], "A.2");
    EXPECT_EQ(s.m_optionTexts[1][1], "B.Blue");
    EXPECT_FLOAT_EQ(s.m_surveyValues[1][0], 1.25f);
    EXPECT_EQ(s.m_questionTypes[2], 0); // unknown type
    EXPECT_EQ(s.m_optionCount[2], 0);
    EXPECT_EQ(s.m_correctAnswers[2], "nocorrect");
    EXPECT_EQ(s.m_questionPoints[2], 10);
    EXPECT_EQ(s.m_correctAnswers[3], "PARIS");
    // "Vote" gives no mode for this question, while "rush quiz" in row 1 was matched although its
    // case differs from the usual spelling.
    EXPECT_EQ(s.m_questionModes[3], "");
    EXPECT_EQ(s.m_correctAnswers[4], "nocorrect"); // a blank inside
    EXPECT_EQ(s.m_questionCount, 4);
    EXPECT_EQ(s.m_loadedQuestions, 4);
    // m_questionTexts starts at index 0 and has one entry per question read, unlike the slots
    // above, where question 1 is at index 1.
    EXPECT_EQ(s.m_questionTexts.size(), 4u);
    EXPECT_EQ(s.m_titleIdText, "1"); // first row of an empty TITLE_ID table
    EXPECT_EQ(Count("SELECT * FROM TITLE_ID WHERE TestTitle = 'Units test'"), 1);
}

TEST_F(AnswerSheetTest, AnswerLettersFollowTheHostsOptionLimit)
{
    TempDir dir;
    // Choice declares four options, yet G is accepted below on host type 2. The letter is held
    // against the host's limit and not against NumberOfOptions.
    const std::string path = WriteSheet(dir, CXlsxVariant("1"), "t", {Choice("G")});
    ASSERT_TRUE(Read(path, CAnswerSheetReader::PanelLoad, 1).read);
    EXPECT_EQ(m_session->m_correctAnswers[1], "nocorrect"); // MT310: A to F
    ASSERT_TRUE(Read(path, CAnswerSheetReader::PanelLoad, 2).read);
    EXPECT_EQ(m_session->m_correctAnswers[1], "G");
    ASSERT_TRUE(Read(path, CAnswerSheetReader::ExamTime, 1).read);
    EXPECT_EQ(m_session->m_correctAnswers[1], "G"); // the dialogs always take ten
}

TEST_F(AnswerSheetTest, TrueFalseMarkers)
{
    // The expected marker is the answer letter followed by T or F for the chosen option's text. In
    // the third case B is chosen and its text is "yes", which gives "BT". "Yes" with "Y" is no
    // true and false pair, so the fourth case has no marker even though it has an answer.
    struct Case
    {
        const char* a;
        const char* b;
        const char* answer;
        const char* marker;
    };
    const Case cases[] = {
        {"true", "False", "A", "AT"}, {"true", "False", "B", "BF"}, {"No", "yes", "B", "BT"},
        {"Yes", "Y", "A", ""},        {"Yes", "No", "", ""}, // no answer, no marker
    };
    std::vector<Row> rows;
    for (const Case& c : cases)
    {
        Row row = Choice(c.answer, 2);
        row["OptionA"] = CXlsxVariant(c.a);
        row["OptionB"] = CXlsxVariant(c.b);
        rows.push_back(row);
    }
    TempDir dir;
    ASSERT_TRUE(Read(WriteSheet(dir, CXlsxVariant("1"), "t", rows)).read);
    // This has to stop the test on a mismatch, because the loop below indexes m_questionTexts by
    // case number.
    ASSERT_EQ(m_session->m_questionTexts.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(m_session->m_questionTexts[i], cases[i].marker) << i;
}

TEST_F(AnswerSheetTest, RowsBeyondTheSlotsAreIgnoredAndTheCountCapped)
{
    TempDir dir;
    // rows[198] is question 199 and fills the last slot, MAX_ROWS. rows[199] would be question 200
    // and is the first one dropped.
    std::vector<Row> rows(250, Choice("B"));
    rows[198]["Title"] = CXlsxVariant("last kept");
    rows[199]["Title"] = CXlsxVariant("dropped");
    ASSERT_TRUE(Read(WriteSheet(dir, CXlsxVariant(""), "t", rows)).read);
    EXPECT_EQ(m_session->m_questionTitles[CAnswerSheetReader::MAX_ROWS], "last kept\n");
    // Two limits apply: the question count stops at 99, while the texts are still filled up to
    // MAX_ROWS.
    EXPECT_EQ(m_session->m_questionCount, 99);
    EXPECT_EQ(m_session->m_questionTexts.size(), size_t(CAnswerSheetReader::MAX_ROWS));
    EXPECT_EQ(m_session->m_testId, "old"); // no digits: the test number stays
    EXPECT_EQ(m_session->m_testTitle, "t");
}

TEST_F(AnswerSheetTest, TextsAreCutToWhatTheProgramKeepsAtACharacterBoundary)
{
    TempDir dir;
    const std::string title(3000, 't');
    // One single byte followed by two-byte characters puts the boundaries at odd lengths: 1, 3, up
    // to 1019. A cut at 1020 would split a character, so the text has to end one byte earlier.
    std::string option = "x";
    while (option.size() < 3000)
        option += "\xC3\xA9"; // two bytes a character: byte 1020 ends none
    Row row = Choice("A");
    row["Title"] = CXlsxVariant(title);
    row["OptionA"] = CXlsxVariant(option);
    ASSERT_TRUE(Read(WriteSheet(dir, CXlsxVariant("7"), "t", {row, row})).read);
    for (int q = 1; q <= 2; ++q)
    {
        // The line break comes on top of the 1020 bytes. In the same way the "A." below is not
        // counted in the option's 1019.
        EXPECT_EQ(m_session->m_questionTitles[q], title.substr(0, 1020) + "\n");
        EXPECT_EQ(m_session->m_optionTexts[q][0], "A." + option.substr(0, 1019));
    }
    EXPECT_EQ(m_session->m_testId, "7");
}

TEST_F(AnswerSheetTest, AFailedReadingLeavesTheSessionAsItWas)
{
    TempDir dir;
    m_session->m_questionCount = 7;
    m_session->m_questionTitles[1] = "kept\n";
    // The number 12 and the title are valid here, but no question row follows the headings. The
    // checks at the end show that neither value reached the session or TITLE_ID.
    const std::string empty = WriteSheet(dir, CXlsxVariant("12"), "t", {});
    EXPECT_FALSE(Read(empty).read);
    ASSERT_EQ(m_ui->shown.size(), 1u);
    EXPECT_EQ(m_ui->shown[0].text, "Invalid paper");
    std::ofstream(dir / "broken.sep") << "not a workbook";
    EXPECT_FALSE(Read((dir / "broken.sep").string()).read);
    EXPECT_EQ(m_session->m_questionCount, 7);
    EXPECT_EQ(m_session->m_questionTitles[1], "kept\n");
    EXPECT_EQ(m_session->m_testId, "old");
    EXPECT_EQ(Count("SELECT * FROM TITLE_ID"), 0);
}

TEST_F(AnswerSheetTest, DialogReadingsTakeFewerColumns)
{
    // The answer is empty, which the two dialog readings treat differently: ExamTime stores
    // "nocorrect", StandardAnswer stores an empty text.
    Row row = Choice("");
    row["TimeLimit"] = CXlsxVariant(200.0);
    row["QuestionType"] = CXlsxVariant("Multiple Answer");
    row["ActivityMode"] = CXlsxVariant("Survey");
    TempDir dir;
    const std::string path = WriteSheet(dir, CXlsxVariant("0042"), "Paper", {row});
    m_session->m_titleText = "before";
    auto r = Read(path, CAnswerSheetReader::ExamTime);
    ASSERT_TRUE(r.read);
    EXPECT_TRUE(r.hasTitle);
    // The number was written as text, so its leading zeros survive.
    EXPECT_EQ(r.testId, "0042");
    EXPECT_EQ(m_session->m_testTitle, "Paper");
    EXPECT_EQ(m_session->m_titleText, "before"); // the dialogs leave it
    EXPECT_EQ(m_session->m_quizName, path);
    // This reading puts TimeLimit in m_questionTimes and takes 200 as it stands.
    EXPECT_EQ(m_session->m_questionTimes[1], 200);
    EXPECT_EQ(m_session->m_questionTypes[1], 1);
    EXPECT_EQ(m_session->m_correctAnswers[1], "nocorrect");
    EXPECT_EQ(m_session->m_questionModes[1], "");
    // The same session is read again, so type 1 and "nocorrect" from the ExamTime reading must be
    // overwritten here.
    r = Read(path, CAnswerSheetReader::StandardAnswer);
    EXPECT_EQ(m_session->m_questionTypes[1], 0);   // every question is type 0
    EXPECT_EQ(m_session->m_correctAnswers[1], ""); // nothing to check
    EXPECT_EQ(Count("SELECT * FROM TITLE_ID"), 0);
}

TEST_F(AnswerSheetTest, APaperFilledFromTheShippedTemplateReadsBack)
{
    TempDir dir;
    const auto shipped = testing_support::BinDir() / "Systems/module/Exam_Standard.xltx";
    ASSERT_TRUE(std::filesystem::exists(shipped));
    // The template's sheets are fetched by name below, so their order in the file does not matter
    // to this test.
    auto book = CXlsxWorkbook::Open(shipped);
    CXlsxWorksheet& main = book->Worksheets("MAIN");
    main.Cells(2, 2).SetValue("7");
    main.Cells(2, 3).SetValue("Fractions");
    CXlsxWorksheet& sheet = book->Worksheets("AnswerSheet");
    // Every heading the reading looks up is there, in the first row.
    std::vector<std::string> headings;
    for (int c = 1; c <= 30; ++c)
        headings.push_back(sheet.Cells(1, c).Value().ToString());
    for (const char* column : kColumns)
        EXPECT_NE(std::find(headings.begin(), headings.end(), column), headings.end()) << column;
    // Gives the 1-based column of a heading. A missing heading would give 31, one past the 30
    // columns scanned, and the expectation above would already have reported it.
    auto at = [&](const char* heading)
    { return int(std::find(headings.begin(), headings.end(), heading) - headings.begin()) + 1; };
    sheet.Cells(2, at("QuestionType")).SetValue("Single Answer");
    sheet.Cells(2, at("Title")).SetValue("Half of 6?");
    sheet.Cells(2, at("Answer")).SetValue("B");
    sheet.Cells(2, at("NumberOfOptions")).SetValue(2.0);
    sheet.Cells(2, at("OptionA")).SetValue("2");
    sheet.Cells(2, at("OptionB")).SetValue("3");
    const std::string path = (dir / "fractions.sep").string();
    // Saving under a new path leaves the shipped template unchanged for later runs.
    book->SaveAs(path);
    ASSERT_TRUE(Read(path).read);
    EXPECT_EQ(m_session->m_testId, "7");
    EXPECT_EQ(m_session->m_testTitle, "Fractions");
    EXPECT_EQ(m_session->m_questionTitles[1], "Half of 6?\n");
    EXPECT_EQ(m_session->m_optionTexts[1][1], "B.3");
    EXPECT_EQ(m_session->m_questionCount, 1);
}

TEST_F(AnswerSheetTest, APaperWrittenByOpenpyxlReads)
{
    std::string out;
    // Without openpyxl this test fails with the message and is not skipped.
    ASSERT_TRUE(testing_support::HasOpenpyxl()) << testing_support::kNoOpenpyxl;
    TempDir dir;
    const std::string path = (dir / "outside.sep").string();
    // The columns differ from kColumns on purpose of the check: Answer is fifth instead of eighth,
    // many headings are absent, and TestID is a number. The script lines must stay unindented, or
    // Python rejects them.
    const char* script = R"(
import sys, openpyxl
wb = openpyxl.Workbook()
m = wb.active
m.title = "MAIN"
m.append(["Name", "TestID", "TestTitle"])
m.append(["x", 3021, "Outside's paper"])
s = wb.create_sheet("AnswerSheet")
s.append(["QuestionType", "Title", "Point", "TimeLimit", "Answer", "NumberOfOptions",
          "OptionA", "OptionB"])
s.append(["Single Answer", "Sky?", 12, 45, "a", 2, "True", "False"])
s.append(["Short Answer", "Name it", None, None, "oak", 0])
wb.save(sys.argv[1])
)";
    // With "-c" the script's own arguments begin at sys.argv[1], which is the path it saves to.
    ASSERT_EQ(testing_support::RunProgram({"/usr/bin/python3", "-c", script, path}, out), 0);
    ASSERT_TRUE(Read(path).read);
    auto& s = *m_session;
    EXPECT_EQ(s.m_testId, "3021");
    EXPECT_EQ(s.m_testTitle, "Outsides paper");
    EXPECT_EQ(s.m_questionPoints[1], 12);
    EXPECT_EQ(s.m_timeLimits[1], 45);
    EXPECT_EQ(s.m_correctAnswers[1], "A");
    EXPECT_EQ(s.m_questionTexts[0], "AT");
    EXPECT_EQ(s.m_questionTypes[2], 3);
    EXPECT_EQ(s.m_correctAnswers[2], "OAK");
    // None leaves the Point cell empty, so the default of 10 applies as it does for a missing
    // column.
    EXPECT_EQ(s.m_questionPoints[2], 10);
    EXPECT_EQ(s.m_questionCount, 2);
}

TEST_F(AnswerSheetTest, HostileSheetsEndInAMessageOrAReadOfTheCellsThatExist)
{
    const auto hostile = [](const char* name)
    { return (testing_support::TestData() / "hostile" / name).string(); };

    // Nested a million deep: refused, naming the part, and the quiz stays.
    m_session->m_questionCount = 7;
    EXPECT_FALSE(Read(hostile("sep-answersheet-row-1M-nested-stack-overflow.sep")).read);
    // The message is read by index next, so the test must stop here if none was shown.
    ASSERT_EQ(m_ui->shown.size(), 1u);
    EXPECT_NE(m_ui->shown[0].text.find("xl/worksheets/sheet2.xml: elements nested more than"),
              std::string::npos)
        << m_ui->shown[0].text;
    EXPECT_EQ(m_session->m_questionCount, 7);

    // A merge over A1:Z100000 of the questions, or one cell at XFD1048576
    // beside the test's title: the rows that hold values, read at once.
    for (const char* file : {"sep-merge-A1-Z100000-dense-table-44s.sep",
                             "sep-one-cell-at-XFD1048576-dense-table-unbounded.sep"})
    {
        // The result is new for each file, while the session is shared by both passes and still
        // holds the count of 7 when the first one starts.
        const auto result = Read(hostile(file));
        EXPECT_TRUE(result.read) << file;
        EXPECT_EQ(result.testId, "620") << file;
        EXPECT_EQ(result.testTitle, "Term 1 Teachers Review") << file;
        EXPECT_EQ(m_session->m_questionCount, 12) << file;
        EXPECT_EQ(m_session->m_correctAnswers[1], "B") << file;
    }
}
