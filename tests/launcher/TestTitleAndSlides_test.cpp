// Test numbers of a start, and the slides prepared before a run.
#include "tests/db/DbFixture.h"
#include "tests/launcher/QuestionSlides.h"

#include "activity/launcher/CSlidePreparation.h"
#include "activity/launcher/CTestTitleNumbers.h"
#include "app/CQuizSession.h"
#include "office/pptx/CPptSlideRange.h"
#include "office/pptx/CPptSlideShowSettings.h"
#include "office/pptx/CPptSlideShowTransition.h"
#include "office/pptx/CPptSlideShowWindows.h"
#include "office/pptx/CPptTags.h"

#include <memory>

class TestTitleTest : public DbTest
{
protected:
    void TearDown() override { CPptApplication::Connect()->Quit(); }
    // The ids are given by the caller, so a test can leave gaps in the numbering. A failed ASSERT
    // only leaves this helper, and the test itself goes on.
    void AddTitles(std::initializer_list<int> ids)
    {
        for (int id : ids)
        {
            ASSERT_TRUE(m_db.OpenSql2("INSERT INTO TITLE_ID (TitleID, TestTitle) VALUES (?, ?)",
                                      {id, "old"}));
            m_db.CloseRecordset2();
        }
    }
    // The title of row `id`, "<none>" when there is no such row.
    std::string TitleOf(int id)
    {
        EXPECT_TRUE(m_db.OpenSql("SELECT TestTitle FROM TITLE_ID WHERE TitleID = ?", {id}));
        const std::string title = m_db.GetRecordCount() ? m_db.GetString("TestTitle") : "<none>";
        // Closed only after the title has been copied into a string, so the next query starts with
        // no open recordset.
        m_db.CloseRecordset();
        return title;
    }
    CQuizSession m_session;
};

TEST_F(TestTitleTest, FirstStartAddsBoxesAndTwoRowsNumberedAboveTheLargest)
{
    // Five rows, the largest 7: numbering by the row count would give 6,
    // which a later start would collide with.
    AddTitles({1, 2, 3, 5, 7});
    auto pres = MakeDeck({{{"Qu_Title", "Q1"}}});
    CTestTitleNumbers::PrepareTestId(*pres, "/quizzes/Unit 3.pptx", m_db, m_session);
    auto first = pres->GetSlides().Item(1);
    // The largest id is 7, so the test gets 8 and the title row after it 9. Row 8 keeps "null" as
    // its title, and the quiz's name goes into row 9.
    EXPECT_EQ(BoxText(first, "ID"), "8");
    EXPECT_EQ(BoxText(first, "Title"), "null");
    EXPECT_EQ(BoxText(first, "Memo"), "null");
    EXPECT_EQ(first->GetShapes().Find("ID")->GetVisible(), 0);
    EXPECT_EQ(TitleOf(8), "null");
    EXPECT_EQ(TitleOf(9), "Unit 3");
    EXPECT_EQ(m_session.m_testId, "8");
    EXPECT_EQ(m_session.m_titleIdText, "9");
    EXPECT_EQ(m_session.m_testTitle, "Unit 3");
    EXPECT_EQ(m_session.m_titleText, "Unit 3");
    EXPECT_EQ(m_session.m_testTitleCopy, "Unit 3");

    // A second start reuses the box and adds one row.
    CTestTitleNumbers::PrepareTestId(*pres, "/quizzes/Unit 3.pptx", m_db, m_session);
    EXPECT_EQ(m_session.m_testId, "8");
    // The largest id is 9 by now, so the new title row is 10. The table holds 5 + 2 + 1 = 8 rows.
    EXPECT_EQ(m_session.m_titleIdText, "10");
    EXPECT_EQ(Count("SELECT * FROM TITLE_ID"), 8);
}

// The box "id" is accepted as the ID box, so no boxes are added. Its 42 has no effect on the
// numbering: the table is empty, and the title row becomes 1, not 43.
TEST_F(TestTitleTest, ALowerCaseIdBoxCountsAndAnEmptyTableStartsAtOne)
{
    auto pres = MakeDeck({{{"id", "42"}}});
    CTestTitleNumbers::PrepareTestId(*pres, "q.pptx", m_db, m_session);
    EXPECT_FALSE(pres->GetSlides().Item(1)->GetShapes().Find("Memo"));
    EXPECT_EQ(m_session.m_testId, "42");
    EXPECT_EQ(m_session.m_titleIdText, "1");
    // A first slide without shapes changes nothing.
    auto empty = MakeDeck({{}});
    // A marker value: it would be overwritten if the empty slide were given a test id.
    m_session.m_testId = "keep";
    CTestTitleNumbers::PrepareTestId(*empty, "e.pptx", m_db, m_session);
    EXPECT_EQ(m_session.m_testId, "keep");
    EXPECT_EQ(empty->GetSlides().Item(1)->GetShapes().GetCount(), 0);
}

// Boxes that are missing are created hidden with default texts, and existing ones are kept. Only a
// TIME_LIMIT tag with a text replaces the time, and every transition is reset.
TEST(SlidePreparation, BoxesTagsAndTransitions)
{
    auto pres = MakeDeck({{{"OptionA", "x"}},
                          {{"Qu_Title", "no options"},
                           {"time", "20"},
                           {"mode", "Teaching Plan"},
                           {"level", "Hard"},
                           {"rushtime", "12"}},
                          {{"Option", "a\rb"}, {"time", "20"}}});
    auto slides = pres->GetSlides();
    slides.Item(3)->GetTags().Add("TIME_LIMIT", "45");
    slides.Item(2)->GetTags().Add("TIME_LIMIT", "");
    slides.Item(2)->GetTags().Add("DIFFICULTY_LEVEL", "Easy"); // not read
    // Gives each slide an effect, a time and a sound first, so that the zeros checked at the end
    // show a reset and not just the defaults.
    for (int i = 1; i <= 3; ++i)
    {
        auto t = slides.Range(i).GetSlideShowTransition();
        t.SetEntryEffect(CPptSlideShowTransition::kEffectDissolve);
        t.SetAdvanceTime(2);
        t.GetSoundEffect().SetType(1);
    }
    CSlidePreparation::PrepareQuizSlides(*pres);

    auto first = slides.Item(1);
    // Slide 1 has nothing but an option, so all seven boxes have to be created on it.
    const std::pair<const char*, const char*> created[] = {
        {"time", "30"},       {"answer", "nocorrect"},   {"mark", "10"},
        {"deducemark", "10"}, {"mode", "Single Answer"}, {"level", "Easy"},
        {"rushtime", "30"}};
    for (const auto& [name, text] : created)
    {
        EXPECT_EQ(BoxText(first, name), text) << name;
        EXPECT_EQ(first->GetShapes().Find(name)->GetVisible(), 0) << name;
    }
    auto second = slides.Item(2);
    EXPECT_EQ(BoxText(second, "time"), "20"); // empty tag: box kept
    EXPECT_EQ(BoxText(second, "mode"), "Teaching Plan");
    // Stays "Hard" although the slide's DIFFICULTY_LEVEL tag says "Easy".
    EXPECT_EQ(BoxText(second, "level"), "Hard");
    EXPECT_EQ(BoxText(second, "rushtime"), "12");
    EXPECT_EQ(BoxText(slides.Item(3), "time"), "45"); // the tag wins
    EXPECT_EQ(BoxText(slides.Item(3), "mode"), "Single Answer");
    for (int i = 1; i <= 3; ++i)
    {
        auto t = slides.Range(i).GetSlideShowTransition();
        EXPECT_EQ(t.GetEntryEffect(), 0);
        EXPECT_EQ(t.GetAdvanceOnClick(), 0);
        EXPECT_EQ(t.GetAdvanceOnTime(), 0);
        EXPECT_EQ(t.GetSoundType(), 0);
    }
    // A presentation without slides is left as it is.
    auto none = CPptApplication::Connect()->GetPresentations().Add(0);
    CSlidePreparation::PrepareQuizSlides(*none);
    // The presentation still counts as saved, so nothing was written to it.
    EXPECT_EQ(none->GetSaved(), -1);
    CPptApplication::Connect()->Quit();
}

TEST(SlidePreparation, EndsEveryRunningShow)
{
    CSlidePreparation::EndRunningSlideShows(); // none running: nothing happens
    auto a = MakeDeck({{}, {}});
    auto b = MakeDeck({{}});
    a->GetSlideShowSettings()->Run();
    b->GetSlideShowSettings()->Run();
    auto app = CPptApplication::Connect();
    // Both shows must really be running here, or the zero below would prove nothing.
    ASSERT_EQ(app->GetSlideShowWindows().GetCount(), 2);
    CSlidePreparation::EndRunningSlideShows();
    EXPECT_EQ(app->GetSlideShowWindows().GetCount(), 0);
    app->Quit();
}
