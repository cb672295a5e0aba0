// Answer-sheet files: written from the family's template, read back by the
// editor's rules, on both host families; and the answer-sheet record.
#include "activity/launcher/CAnswerSheetReader.h"
#include "app/CQuizSession.h"
#include "app/CResponseApp.h"
#include "app/db/CXlsxTableSource.h"
#include "authoring/CAnswerSheetFile.h"
#include "authoring/CAnswerSheetItem.h"
#include "authoring/CQuestionSlideModel.h"
#include "office/xlsx/CXlsxApplication.h"
#include "office/xlsx/CXlsxRange.h"
#include "office/xlsx/CXlsxWorkbook.h"
#include "office/xlsx/CXlsxWorksheet.h"
#include "reports/AnswerSheetChecks.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

using testing_support::TempDir;

namespace
{

// Host types as theApp.m_hostType holds them; the tests pair 2 with layout family 2 and 1 with
// family 1.
const int kTenOptionHost = 2;
const int kSixOptionHost = 1;

// Gives each test a private folder and two helpers: Row makes one valid question, with arguments
// to spoil a single value, and Sheet writes such rows into a file that Load can read.
class AnswerSheetFile : public testing::Test
{
protected:
    void SetUp() override
    {
        // The slash is added by hand, since path::string() gives none after the folder name.
        theApp.m_installDir = testing_support::BinDir().string() + "/";
        CXlsxTableSource::Register();
    }

    // A sheet of the family's layout with the given rows, columns B to J:
    // type, point, answer, options, mode, time, deduction, rush time, level.
    std::string Sheet(int family, const std::vector<std::vector<CXlsxVariant>>& rows,
                      const std::string& name = "in.sep")
    {
        // The book starts from the family's template, so headings and the first worksheet are
        // already in place and only question rows are filled in. Worksheet 2 has its heading in
        // row 1 and questions from row 2, hence the offsets: rows[0][0] goes to B2 and rows[1][8]
        // to J3.
        CXlsxApplication excel;
        CXlsxWorkbook& book = excel.Workbooks().Add(CAnswerSheetFile::TemplatePath(family));
        for (size_t r = 0; r < rows.size(); ++r)
            for (size_t c = 0; c < rows[r].size(); ++c)
                book.Worksheets(2).Cells(int(r) + 2, int(c) + 2).SetValue(rows[r][c]);
        std::string path = (dir / name).string();
        book.SaveAs(path);
        excel.Quit();
        return path;
    }
    static std::vector<CXlsxVariant> Row(const char* type = "Single Answer",
                                         CXlsxVariant point = "10", const char* answer = "A",
                                         CXlsxVariant options = 4, const char* level = "Other")
    {
        // Nine values in the order of columns B to J; a value added or dropped here shifts the
        // ones after it into the wrong columns.
        return {type, point, answer, options, "Normal Quiz", "30", "10", "30", level};
    }

    TempDir dir;
};

} // namespace

// Saves three differing questions, looks at the raw cells, then loads the file through both the
// editor and the activity panel. The raw look matters because a word wrongly written and wrongly
// read back the same way would still pass a round trip.
TEST_F(AnswerSheetFile, QuestionsRoundTripOnBothFamilies)
{
    for (int host : {kTenOptionHost, kSixOptionHost})
    {
        SCOPED_TRACE(host);
        CQuestionSlideModel out(host);
        const int family = out.m_hostFamily;
        out.ResizeQuestions(3);
        out.m_questionCount = 3;
        // One count per question: the third has all six options on family 1, but on family 2 it is
        // a cloze question, which has none.
        out.m_optionCounts = {4, 2, family == 1 ? 6 : 0};
        out.m_properties[0].m_answer = "nocorrect";
        out.m_properties[0].m_level = "Uncertain";
        out.m_properties[0].m_activityMode = "Ad-hoc ---> Survey";
        out.m_shapeFlags[0].m_isSurvey = 1;
        out.m_surveyWeights[0] = {10, 6.67, 3.33, 0};
        out.m_properties[1].m_answer = "B";
        out.m_properties[1].m_mark = "25";
        out.m_properties[1].m_time = "500";
        out.m_properties[1].m_level = "Hard";
        out.m_properties[1].m_activityMode = "Ad-hoc ---> Vote";
        if (family == 2)
        {
            // Only family 2 gets the typed-answer question; on family 1 the third stays single
            // choice and takes F, the last of its six letters.
            out.m_questionTypes[2] = 2;
            out.m_properties[2].m_mode = "Colze Test";
            out.m_properties[2].m_answer = "photosynthesis";
        }
        else
            out.m_properties[2].m_answer = "F";
        out.m_properties[2].m_deduceMark = "0";
        out.m_properties[2].m_rushTime = "240";
        std::string path = (dir / "quiz.sep").string();
        ASSERT_TRUE(CAnswerSheetFile::Save(path, CAnswerSheetFile::TemplatePath(family), out, "42",
                                           "Plants"));
        EXPECT_EQ(CheckAnswerSheetWorkbook(path, host), 0);

        CXlsxApplication excel;
        CXlsxWorkbook& book = excel.Workbooks().Add(path);
        // First weight column of the family. The second weight, 6.67, is therefore in column 17 or
        // 22, and the column after the four weights, 20 or 25, has to stay empty.
        const int weights = family == 1 ? 16 : 21;
        EXPECT_EQ(book.Worksheets(2).Cells(2, weights + 1).Value2().Text(), "6.67");
        EXPECT_TRUE(book.Worksheets(2).Cells(2, weights + 4).Value2().IsEmpty())
            << "weights only for the question's options";
        // The model spells the mode "Colze Test" and the file "Cloze Test". Save and Load
        // translate between them, so correcting just one side breaks the round trip.
        if (family == 2)
            EXPECT_EQ(book.Worksheets(2).Cells(4, 2).Value2().Text(), "Cloze Test");
        // The level is translated too: question 1 holds "Uncertain" in the model and "Other" in
        // the file.
        EXPECT_EQ(book.Worksheets(2).Cells(2, 10).Value2().Text(), "Other");
        excel.Quit();

        CQuestionSlideModel in(host);
        std::string id, title;
        bool rowsRead = false;
        ASSERT_EQ(CAnswerSheetFile::Load(path, true, in, id, title, rowsRead), 0);
        ASSERT_TRUE(rowsRead);
        EXPECT_EQ(id, "42");
        EXPECT_EQ(title, "Plants");
        ASSERT_EQ(in.m_questionCount, 3);
        EXPECT_EQ(in.m_optionCounts, out.m_optionCounts);
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_EQ(in.m_properties[i].m_mode, out.m_properties[i].m_mode) << i;
            EXPECT_EQ(in.m_properties[i].m_answer, out.m_properties[i].m_answer) << i;
            EXPECT_EQ(in.m_properties[i].m_mark, out.m_properties[i].m_mark) << i;
            EXPECT_EQ(in.m_properties[i].m_time, out.m_properties[i].m_time) << i;
            EXPECT_EQ(in.m_properties[i].m_level, out.m_properties[i].m_level) << i;
            EXPECT_EQ(in.m_properties[i].m_deduceMark, out.m_properties[i].m_deduceMark) << i;
            EXPECT_EQ(in.m_properties[i].m_rushTime, out.m_properties[i].m_rushTime) << i;
            EXPECT_EQ(in.m_properties[i].m_activityMode, out.m_properties[i].m_activityMode) << i;
            EXPECT_EQ(in.m_questionTypes[i], out.m_questionTypes[i]) << i;
        }
        // The survey flag and weights are kept outside m_properties, so the loop above does not
        // cover them.
        EXPECT_EQ(in.m_shapeFlags[0].m_isSurvey, 1);
        EXPECT_NEAR(in.m_surveyWeights[0][1], 6.67, 1e-9);

        // The activity panel runs a quiz from the same file.
        CQuizSession session;
        session.Reset(host);
        CAnswerSheetReader::Result panel =
            CAnswerSheetReader::Read(path, CAnswerSheetReader::PanelLoad, host, session, nullptr);
        ASSERT_TRUE(panel.read);
        EXPECT_EQ(panel.testId, "42");
        EXPECT_EQ(session.m_questionCount, 3);
        // The session counts questions from 1 and the model from 0: index 2 here is
        // m_properties[1], with its 25 points and answer B.
        EXPECT_EQ(session.m_questionPoints[2], 25);
        EXPECT_EQ(session.m_correctAnswers[2], "B");
        EXPECT_EQ(session.m_optionCount[1], 4);
    }
}

// Each file has a valid row before the one under test, so a loader that stored rows as it went
// would already have changed the model when it met the bad one.
TEST_F(AnswerSheetFile, RowsThatBreakARuleRejectTheFileAndChangeNothing)
{
    struct Case
    {
        const char* why;
        int host;
        std::vector<CXlsxVariant> row;
        int expected;
    };
    // Load returns 1 for a rejected file and 0 for an accepted one. The G rows have four options
    // and still pass on the ten-option host, so the letter is held against the host's range, not
    // the row's own option count.
    const Case cases[] = {
        {"multiple answer on a six-option host", kSixOptionHost, Row("Multiple Answer"), 1},
        {"multiple answer on a ten-option host", kTenOptionHost, Row("Multiple Answer"), 0},
        {"G is checked against J only", kTenOptionHost, Row("Single Answer", "10", "G"), 0},
        {"G is beyond F", kSixOptionHost, Row("Single Answer", "10", "G"), 1},
        {"the file's word is Other", kTenOptionHost,
         Row("Single Answer", "10", "A", 4, "Uncertain"), 1},
        {"point 0", kTenOptionHost, Row("Single Answer", "0"), 1},
        {"eleven options", kTenOptionHost, Row("Single Answer", "10", "A", 11), 1},
        {"an unknown type", kTenOptionHost, Row("True False"), 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.why);
        std::string path = Sheet(c.host == kSixOptionHost ? 1 : 2, {Row(), c.row});
        CQuestionSlideModel in(c.host);
        // Recognisable old contents, 77 points and "keep", show whether a rejected load touched
        // the model or the caller's strings.
        in.ResizeQuestions(1);
        in.m_questionCount = 1;
        in.m_properties[0].m_mark = "77";
        std::string id = "keep", title = "keep";
        bool rowsRead = false;
        EXPECT_EQ(CAnswerSheetFile::Load(path, true, in, id, title, rowsRead), c.expected);
        if (c.expected == 1)
        {
            EXPECT_EQ(in.m_questionCount, 1);
            EXPECT_EQ(in.m_properties[0].m_mark, "77");
            EXPECT_EQ(id, "keep");
        }
    }
}

TEST_F(AnswerSheetFile, ValuesAreReadAsTheEditorTakesThem)
{
    // Type words match in any case, 12.7 points are cut to 12 rather than rounded to 13,
    // "noCORRECTanswer" is reduced to "nocorrect", and answer letters become capitals. Free text
    // keeps its case.
    std::string path = Sheet(2, {Row("cloze test", "10", "Free text", 0),
                                 Row("Single Answer", 12.7, "noCORRECTanswer"),
                                 Row("Multiple Answer", "10", "acd")});
    CQuestionSlideModel in(kTenOptionHost);
    std::string id, title;
    bool rowsRead = false;
    ASSERT_EQ(CAnswerSheetFile::Load(path, true, in, id, title, rowsRead), 0);
    ASSERT_EQ(in.m_questionCount, 3);
    EXPECT_EQ(in.m_questionTypes[0], 2);
    EXPECT_EQ(in.m_properties[0].m_mode, "Colze Test");
    EXPECT_EQ(in.m_properties[0].m_answer, "Free text");
    EXPECT_EQ(in.m_properties[1].m_mark, "12");
    EXPECT_EQ(in.m_properties[1].m_answer, "nocorrect");
    EXPECT_EQ(in.m_properties[2].m_answer, "ACD");

    // A sheet without rows loads nothing but gives its test ID and title.
    CQuestionSlideModel empty(kTenOptionHost);
    std::string emptyPath = Sheet(2, {}, "empty.sep");
    // The return value is 0 here as well, so callers need rowsRead to tell an empty sheet from a
    // loaded one. It is still true from the load above, which shows that Load clears it.
    EXPECT_EQ(CAnswerSheetFile::Load(emptyPath, true, empty, id, title, rowsRead), 0);
    EXPECT_FALSE(rowsRead);
    EXPECT_EQ(empty.m_questionCount, 0);
}

TEST(AnswerSheetItem, DefaultsHostOptionCountsAndTextLists)
{
    // Created with new and given up through Release at the end, never deleted directly.
    CAnswerSheetItem* item = new CAnswerSheetItem;
    EXPECT_EQ(item->GetPoint(), 10);
    EXPECT_EQ(item->GetRushDeductionPoint(), 10);
    // Type 7 is neither of the hosts used above and gets six options; type 2 gets ten.
    item->SetHostType(7);
    EXPECT_EQ(item->GetOptionCount(), 6);
    item->SetHostType(2);
    EXPECT_EQ(item->GetOptionCount(), 10);
    // The list is empty, so index 5 appends at 0. Index -1 appends as well, at 1, and reading
    // index 3 past the end gives an empty text.
    item->SetOptionText(5, "first");
    EXPECT_EQ(item->GetOptionText(0), "first") << "an index beyond the list appends";
    item->SetOptionText(-1, "second");
    EXPECT_EQ(item->GetOptionText(3), "");
    // Removal closes the gap: "second" moves from index 1 to 0.
    item->RemoveOptionText(0);
    EXPECT_EQ(item->GetOptionText(0), "second");
    EXPECT_EQ(item->GetOptionWeight(0), 0);
    EXPECT_EQ(item->SetPoint(25), 25);
    item->Release();
}
