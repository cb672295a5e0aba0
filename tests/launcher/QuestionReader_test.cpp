// Reading question slides into the quiz-session data.
#include "tests/launcher/QuestionSlides.h"

#include "activity/launcher/CActivityModes.h"
#include "activity/launcher/CQuestionReader.h"
#include "app/CQuizSession.h"
#include "tests/support/OutsideReaders.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

// Each test reads decks into a session of its own. Some tests call SetUp again in the middle to
// start over with an empty session, while the open deck stays usable.
class QuestionReaderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A second SetUp deletes the previous session, so a reference to it must not be kept
        // across the call.
        m_session = std::make_unique<CQuizSession>();
        m_session->Reset(2);
    }
    void TearDown() override { CPptApplication::Connect()->Quit(); }

    // The mode goes into the session before the read, because it decides whether teaching slides
    // take a question number and how many questions are allowed.
    CQuestionReader::Result Read(const std::shared_ptr<CPptPresentation>& pres,
                                 const char* mode = CActivityModes::kNormalQuiz)
    {
        m_session->m_activityMode = mode;
        return CQuestionReader::ReadQuestions(*pres, *m_session);
    }

    std::unique_ptr<CQuizSession> m_session;
};

} // namespace

// Two kinds of index are in play: titles and m_questionTypes go by question number,
// m_questionTypeList by slide number. Both start at 1.
TEST_F(QuestionReaderTest, TeachingSlidesAreSkippedOrReadByMode)
{
    auto pres = MakeDeck({Question("Q1"),
                          {{"Qu_Title", "Read this"}, {"mode", "Teaching Plan"}},
                          Question("Q3", "Multiple Answer", "AB")});
    auto r = Read(pres);
    EXPECT_EQ(r.questionCounter, 2);
    EXPECT_EQ(m_session->m_questionCount, 2);
    EXPECT_EQ(m_session->m_loadedQuestions, 3);
    // Slide 2 is the teaching slide, type 4. The same index in m_questionTypes below means
    // question 2, which is slide 3, a multiple answer of type 1.
    EXPECT_EQ(m_session->m_questionTypeList[2], 4);
    EXPECT_EQ(m_session->m_questionTitles[2], "Q3\n"); // slide 3 is question 2
    EXPECT_EQ(m_session->m_questionTypes[2], 1);
    EXPECT_EQ(m_session->m_questionTypeList[3], 1);

    // In Vote the teaching slide is question 2, of type 4, and not counted.
    SetUp();
    // All three slides take a number now, so "Q3" moves from question 2 to question 3, yet the
    // counter still says 2.
    r = Read(pres, CActivityModes::kVote);
    EXPECT_EQ(r.questionCounter, 2);
    EXPECT_EQ(m_session->m_questionTitles[2], "Read this\n");
    EXPECT_EQ(m_session->m_questionTypes[2], 4);
    EXPECT_EQ(m_session->m_questionTitles[3], "Q3\n");
}

TEST_F(QuestionReaderTest, SlideValuesAndTheTextsBuiltFromThem)
{
    auto pres = MakeDeck({
        {{"Qu_Title", "Capital?"},
         {"OptionA", "Paris"},
         {"OptionB", "Rome"},
         {"OptionG", "Oslo"},
         {"optionc", "lower-case name: no option"},
         {"mode", "single answer"},
         {"answer", "A"},
         {"mark", "7"},
         {"deducemark", "3x"},
         {"time", "abc"},
         {"activity_mode", "Gaming ---> Rush Quiz"},
         {"surveyb", "2.5"}},
        {{"Qu_Title", "Fill in"}, {"OptionA", "x"}, {"mode", "Colze Test"}},
    });
    Read(pres);
    auto& s = *m_session;
    EXPECT_EQ(s.m_questionTitles[1], "Capital?\n");
    // Once option A is read, every option read ends in a line feed.
    EXPECT_EQ(s.m_optionTexts[1][0], "A.Paris\n");
    EXPECT_EQ(s.m_optionTexts[1][1], "B.Rome\n");
    EXPECT_EQ(s.m_optionTexts[1][6], "G.Oslo\n");
    // Box names are matched by case here: "optionc" is not taken for option C, and its place stays
    // empty.
    EXPECT_EQ(s.m_optionTexts[1][2], "");
    // The number of options found, not the highest place used: A, B and G make 3 although G stands
    // at index 6.
    EXPECT_EQ(s.m_optionCount[1], 3);
    EXPECT_EQ(s.m_questionPoints[1], 7);
    // Reading stops at the first character that is no digit, so "3x" gives 3.
    EXPECT_EQ(s.m_rushDeductions[1], 3);
    EXPECT_EQ(s.m_questionTimes[1], 0); // text that is no number reads as 0
    EXPECT_EQ(s.m_questionModes[1], "Gaming ---> Rush Quiz");
    // The box's last letter picks the place: "surveyb" is index 1 of question 1.
    EXPECT_FLOAT_EQ(s.m_surveyValues[1][1], 2.5f);
    EXPECT_EQ(s.m_loadedAnswers[1], "A\xEE");
    // Remote text: title and options A to F only.
    EXPECT_EQ(s.m_remoteTexts[1], "Capital?\nA.Paris\nB.Rome\n");
    // A cloze question's remote text is its title alone.
    EXPECT_EQ(s.m_questionTypes[2], 2);
    EXPECT_EQ(s.m_remoteTexts[2], "Fill in\n");
    // Unlike the lists above, this one starts at 0. It gets an entry for each question, also for
    // those that are not true/false.
    ASSERT_EQ(s.m_questionTexts.size(), 2u);
}

TEST_F(QuestionReaderTest, OptionsInOneBox)
{
    auto pres = MakeDeck(
        {{{"Qu_Title", "Pick"}, {"Option", "one\rtwo\rthree\r\rafter"}}, {{"Option", "one\rtwo"}}});
    Read(pres);
    EXPECT_EQ(m_session->m_questionTitles[1], "Pick\n");
    EXPECT_EQ(m_session->m_optionTexts[1][0], "A.one\n");
    EXPECT_EQ(m_session->m_optionTexts[1][2], "C.three\n");
    // Each paragraph is one option, and the first empty one ends the list, so "after" is not read
    // as a fourth.
    EXPECT_EQ(m_session->m_optionTexts[1][3], "");
    EXPECT_EQ(m_session->m_optionCount[1], 3);
    // Without a title box: no title, no options.
    EXPECT_EQ(m_session->m_questionTitles[2], "");
    EXPECT_EQ(m_session->m_optionTexts[2][0], "");
    EXPECT_EQ(m_session->m_optionCount[2], 0);
}

// The code is the answer's letter followed by T or F for the word behind that letter. With "No"
// and "Yes" and the answer B, the word is "Yes", which gives "BT".
TEST_F(QuestionReaderTest, TrueFalseCodes)
{
    struct Case
    {
        const char* a;
        const char* b;
        const char* answer;
        const char* code;
    };
    const Case cases[] = {
        {"True", "False", "B", "BF"}, // B is false-like
        {"True", "False", "A", "AT"},
        {"No", "Yes", "B", "BT"},   // the true-like word is option B
        {" y ", "n", "A", "AT"},    // trimmed, any case
        {"True", "True", "A", ""},  // both true-like
        {"True", "Maybe", "A", ""}, // not a true/false word
        {"True", "False", "", ""},  // no answer, no code
        {"True", "False", "nocorrect", ""},
    };
    for (const Case& c : cases)
    {
        SetUp();
        auto pres = MakeDeck({{{"Qu_Title", "T/F"},
                               {"OptionA", c.a},
                               {"OptionB", c.b},
                               {"mode", "Single Answer"},
                               {"answer", c.answer}}});
        Read(pres);
        // The entry is there even when its code is empty, so the entries stay in step with the
        // questions.
        ASSERT_EQ(m_session->m_questionTexts.size(), 1u);
        EXPECT_EQ(m_session->m_questionTexts[0], c.code) << c.a << "/" << c.b << " " << c.answer;
        pres->Close();
    }
    // A list left from an earlier read does not shift the codes.
    auto pres = MakeDeck({Question("Q1")});
    m_session->m_questionTexts = {"old", "older"};
    Read(pres);
    // Question offers "Yes" and "No" with the answer A, hence "AT".
    EXPECT_EQ(m_session->m_questionTexts, std::vector<std::string>{"AT"});
}

// Reading also changes the deck: a slide without a mode box gets a hidden one. A slide with an
// option becomes "Single Answer" and one without becomes "Teaching Plan", which a normal quiz
// doesn't count, so one question remains.
TEST_F(QuestionReaderTest, MissingModeBoxIsCreatedOnTheSlide)
{
    auto pres = MakeDeck({{{"Qu_Title", "Q"}, {"OptionA", "x"}}, {{"Qu_Title", "Words"}}});
    Read(pres, CActivityModes::kNormalQuiz);
    auto first = pres->GetSlides().Item(1);
    EXPECT_EQ(BoxText(first, "mode"), "Single Answer");
    EXPECT_EQ(first->GetShapes().Find("mode")->GetVisible(), 0);
    EXPECT_EQ(BoxText(pres->GetSlides().Item(2), "mode"), "Teaching Plan");
    EXPECT_EQ(m_session->m_questionCount, 1);
}

TEST_F(QuestionReaderTest, CountsAreCappedByModeAndSlotsAreNeverPassed)
{
    std::vector<SlideBoxes> slides(120, Question("Q"));
    auto pres = MakeDeck(slides);
    Read(pres, CActivityModes::kNormalQuiz);
    EXPECT_EQ(m_session->m_questionCount, 99);
    SetUp();
    // The same 120 slides are read again: the limit of 99 belongs to the normal quiz and not to
    // the deck.
    Read(pres, CActivityModes::kPaperQuiz);
    EXPECT_EQ(m_session->m_questionCount, 120);
    EXPECT_EQ(m_session->m_itemCount, 120);
    pres->Close();

    // More question slides than the session holds: read up to 200 and say so.
    slides.assign(203, {{"mode", "Single Answer"}, {"answer", "B"}});
    pres = MakeDeck(slides);
    SetUp();
    const auto r = Read(pres, CActivityModes::kHomework);
    EXPECT_TRUE(r.cut);
    // Index 0 is not used for a question, so 200 slots hold 199 questions, and the last one must
    // still be filled completely.
    EXPECT_EQ(m_session->m_questionCount, 199); // questions 1 .. 199 of the 200 slots
    EXPECT_EQ(m_session->m_correctAnswers[199], "B");
}

TEST_F(QuestionReaderTest, AQuizReExportedByLibreOfficeReadsTheSame)
{
    // Without LibreOffice the test fails with a message; it is not skipped.
    ASSERT_TRUE(testing_support::HasLibreOffice()) << testing_support::kNoLibreOffice;
    testing_support::TempDir dir;
    auto pres = MakeDeck({Question("Sky colour?", "Single Answer", "B"),
                          {{"Qu_Title", "Pick"},
                           {"Option", "red\rgreen\rblue"},
                           {"mode", "Multiple Answer"},
                           {"answer", "AC"},
                           {"mark", "8"}}});
    pres->SaveAs((dir / "quiz.pptx").string());
    pres->Close();
    const auto again = testing_support::ConvertWithLibreOffice({dir / "quiz.pptx"}, "pptx", dir)[0];
    ASSERT_FALSE(again.empty());
    auto back = CPptApplication::Connect()->GetPresentations().Open(again.string(), -1, 0, 0);
    Read(back);
    auto& s = *m_session;
    EXPECT_EQ(s.m_questionCount, 2);
    EXPECT_EQ(s.m_questionTitles[1], "Sky colour?\n");
    EXPECT_EQ(s.m_correctAnswers[1], "B");
    EXPECT_EQ(s.m_questionTimes[1], 20);
    // The line breaks inside the single option box survive the conversion as separate paragraphs,
    // or this would not be 3.
    EXPECT_EQ(s.m_optionCount[2], 3);
    EXPECT_EQ(s.m_optionTexts[2][2], "C.blue\n");
    EXPECT_EQ(s.m_questionTypes[2], 1);
    EXPECT_EQ(s.m_questionPoints[2], 8);
}
