#include "activity/runner/CAnswerDetailsModel.h"
#include "activity/runner/CRunResultsInput.h"
#include "activity/runner/RunModes.h"
#include "app/CQuizSession.h"

#include <gtest/gtest.h>

namespace
{

// An MT620 run of `n` logins on question `q`; login i answered "A" and
// scored when i is odd, and left "None" otherwise.
struct DetailsRun
{
    CQuizSession s;
    CRunResultsInput in;
    DetailsRun(int n, int q = 1, int family = 2)
    {
        s.m_studentCount = n;
        s.PrepareStudents();
        s.m_activityMode = RunModes::NormalQuiz;
        s.m_currentQuestion = q;
        in.m_hostFamily = family;
        in.m_loginCount = n;
        in.m_loginIds.assign(1, "");
        in.m_slotNames.assign(1, "");
        for (int i = 1; i <= n; ++i)
        {
            in.m_loginIds.push_back("S" + std::to_string(i));
            in.m_slotNames.push_back("Pupil " + std::to_string(i));
            s.m_answers[i][q] = i % 2 ? "A" : "none";
            s.m_points[i][q] = i % 2 ? 5 : 0;
        }
    }
    CAnswerDetailsModel Model()
    {
        CAnswerDetailsModel m;
        m.Load(s, in, {});
        return m;
    }
};

} // namespace

TEST(AnswerDetailsModel, PagesOfFiftyByLoginList)
{
    struct Case
    {
        int participants;
        bool nextAtFirst;
        const char* lastPageFirstId; // after moving to the last page
        int lastPageShown;
    } cases[] = {
        {50, false, "S1", 50},   // one page, both page commands off
        {51, true, "S51", 1},    // participant 51 alone on page 2
        {120, true, "S101", 20}, // three pages
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.participants);
        DetailsRun run(c.participants);
        auto m = run.Model();
        EXPECT_FALSE(m.CanGoPrev());
        EXPECT_EQ(m.CanGoNext(), c.nextAtFirst);
        EXPECT_FALSE(m.PrevPage()); // the first key does nothing on the first page
        while (m.NextPage())
            EXPECT_TRUE(m.CanGoPrev());
        auto rows = m.PageRows(false);
        ASSERT_EQ(rows.size(), 50u);
        EXPECT_EQ(rows[0].id, c.lastPageFirstId);
        // Every page, not only the first, takes IDs and names from the logins.
        EXPECT_EQ(rows[0].name, "Pupil " + std::string(c.lastPageFirstId + 1));
        int shown = 0;
        for (const auto& r : rows)
            shown += !r.id.empty();
        EXPECT_EQ(shown, c.lastPageShown);
        EXPECT_FALSE(m.CanGoNext());
        if (c.participants > 50)
        {
            ASSERT_TRUE(m.PrevPage());
            EXPECT_TRUE(m.CanGoNext());
            EXPECT_EQ(m.PageRows(false)[0].id,
                      "S" + std::to_string(m.m_pageEnd - 49)); // rows follow the page end
        }
    }
}

TEST(AnswerDetailsModel, ColoursByScoreAndNoneSpelledOnce)
{
    DetailsRun run(51);
    auto m = run.Model();
    auto plain = m.PageRows(false);
    EXPECT_EQ(plain[1].response, "None");                        // stored "none"
    EXPECT_EQ(plain[1].color, CAnswerDetailsModel::COLOR_RIGHT); // blue while colours are off
    auto coloured = m.PageRows(true);
    EXPECT_EQ(coloured[0].color, CAnswerDetailsModel::COLOR_RIGHT);
    EXPECT_EQ(coloured[1].color, CAnswerDetailsModel::COLOR_WRONG);
    m.NextPage();
    auto last = m.PageRows(true);
    EXPECT_EQ(last[0].color, CAnswerDetailsModel::COLOR_RIGHT); // participant 51 scored
    EXPECT_EQ(last[1].color, CAnswerDetailsModel::COLOR_WRONG); // beyond the class: red
}

TEST(AnswerDetailsModel, RightAnswerOfTheQuestionShown)
{
    DetailsRun run(3);
    run.s.m_questionTypeList = {0, 0, 4, 0}; // slide 2 is a teaching slide
    run.s.m_correctAnswers[1] = "B";
    run.s.m_correctAnswers[2] = "nocorrect";
    run.in.m_slideTypes = run.s.m_questionTypeList;

    run.in.m_currentSlide = 3; // question 2 of the slides
    EXPECT_EQ(run.Model().m_rightAnswer, "No answer");
    run.in.m_currentSlide = 1;
    EXPECT_EQ(run.Model().m_rightAnswer, "B");
    // A question asked anew from the teacher's remote keeps its own answer.
    run.in.m_newQuestion = 1;
    run.in.m_keptAnswer = "AC";
    EXPECT_EQ(run.Model().m_rightAnswer, "AC");
    // By number on the exam screens, whatever slide is shown.
    run.in.m_groupMode = 1;
    run.s.m_currentQuestion = 2;
    EXPECT_EQ(run.Model().m_rightAnswer, "No answer");
    // Every response of a question without a right answer is red.
    for (const auto& r : run.Model().PageRows(true))
        EXPECT_EQ(r.color, CAnswerDetailsModel::COLOR_WRONG);
}

TEST(AnswerDetailsModel, DeviceRosterAndTeacherRemoteQuestion)
{
    DetailsRun run(3, 2, 1);
    CAnswerDetailsModel::DeviceRoster roster{{4, 9, 12}, {"Ann", "Bo", "Cy"}};
    run.s.m_answers[2][7] = "C";
    run.in.m_adLibQuestionNo = 7; // the remote's question becomes the current one
    CAnswerDetailsModel m;
    m.Load(run.s, run.in, roster);
    EXPECT_EQ(run.s.m_currentQuestion, 7);
    auto rows = m.PageRows(false);
    EXPECT_EQ(rows[1].id, "9");
    EXPECT_EQ(rows[1].name, "Bo");
    EXPECT_EQ(rows[1].response, "C");
    EXPECT_TRUE(rows[3].id.empty());
}

TEST(AnswerDetailsModel, StudentAnswersByReportRow)
{
    DetailsRun run(4, 1, 2);
    run.s.m_itemCount = 2;
    run.s.m_questionCount = 5;
    run.s.m_answers[3][2] = "BD";
    run.s.m_points[3][2] = 7;
    auto rows = CAnswerDetailsModel::StudentAnswers(run.s, run.in, {}, "3");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].answer, "A");
    EXPECT_EQ(rows[1].answer, "BD");
    EXPECT_EQ(rows[1].points, 7);
    // A paper counts every question, answered or not.
    run.s.m_activityMode = RunModes::PaperQuiz;
    EXPECT_EQ(CAnswerDetailsModel::StudentAnswers(run.s, run.in, {}, "3").size(), 5u);
    // A free-style activity counts the question being asked before its end
    // has counted it.
    run.s.m_activityMode = RunModes::NormalQuiz;
    run.in.m_freeStyle = 1;
    run.in.m_freeStyleCount = 3;
    EXPECT_EQ(CAnswerDetailsModel::StudentAnswers(run.s, run.in, {}, "3").size(), 3u);
    run.in.m_freeStyle = 0;

    // MT310: the row names a device number; one not in the roster shows nothing.
    run.in.m_hostFamily = 1;
    CAnswerDetailsModel::DeviceRoster roster{{11, 12, 13, 14}, {"a", "b", "c", "d"}};
    rows = CAnswerDetailsModel::StudentAnswers(run.s, run.in, roster, "13");
    EXPECT_EQ(rows[1].answer, "BD");
    rows = CAnswerDetailsModel::StudentAnswers(run.s, run.in, roster, "99");
    EXPECT_EQ(rows[1].answer, "");
    EXPECT_EQ(rows[1].points, 0);
}
