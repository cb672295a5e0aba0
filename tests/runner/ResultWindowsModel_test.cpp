/*
 * Checks the numbers behind the result windows without opening one. The histogram tests fill a
 * session and a run input by hand, let ComputeQuestionStatistics store counts, rates and times in
 * that session, and only then have Build turn them into bar heights and labels. The report tests
 * start from the fixture's saved activity, change the current slide, the host or the logins in its
 * input, and compare the layouts, grids and answer counts the model makes of them. Session and
 * input are shared by reference, so what one step writes is seen by the next.
 */
#include "activity/runner/CActivityReportModel.h"
#include "activity/runner/CHistogramModel.h"
#include "activity/runner/RunModes.h"
#include "tests/runner/RunnerDbFixture.h"

using testing_support::ActivityFixture;
using Layout = CActivityReportModel::Layout;

namespace
{

// A session of `n` participants answering question 1.
struct Stopped
{
    CQuizSession s;
    CRunResultsInput in;
    // The student count is set before PrepareStudents, and the tests then write to m_answers and
    // m_points for students 1 to n of question 1.
    explicit Stopped(int n, const char* mode = RunModes::NormalQuiz)
    {
        s.m_studentCount = n;
        s.PrepareStudents();
        s.m_activityMode = mode;
        s.m_currentQuestion = 1;
        s.m_activeStudents = n;
        in.m_loginCount = n;
        // Participants are numbered from 1, so n of them need n + 1 entries: with n = 20 the last
        // index used is 20 and entry 0 stays spare.
        in.m_buttonColors.assign(static_cast<std::size_t>(n + 1), 0u);
    }
};

} // namespace

TEST(HistogramModel, NobodyAnswered)
{
    Stopped q(5);
    CHistogramModel::ComputeQuestionStatistics(q.s, q.in);
    EXPECT_EQ(q.s.m_noAnswerCounts[1], 5);
    EXPECT_EQ(q.s.m_rightCounts[1] + q.s.m_wrongCounts[1], 0);
    // The last argument is the height of a full bar: 5 of 5 missing is 100%, so that bar gets all
    // 200 units and the other two none.
    auto view = CHistogramModel::Build(q.s, q.in, 200);
    EXPECT_EQ(view.right.height, 0);
    EXPECT_EQ(view.right.label, "0.00%\n(0)");
    EXPECT_EQ(view.wrong.label, "0.00%\n(0)");
    EXPECT_EQ(view.missing.height, 200);
    EXPECT_EQ(view.missing.label, "100.00%\n(5)");
    EXPECT_EQ(view.averageTime, "0.00");
    EXPECT_FALSE(view.showElimination);
}

TEST(HistogramModel, RightWrongAndMissing)
{
    Stopped q(4);
    // Entry 0 is a filler for the numbering from 1. Participants 1 and 4 score with "A", 2 answers
    // wrongly, and the "None" of participant 3 counts as no answer.
    const char* answers[] = {"", "A", "B", "None", "A"};
    for (int i = 1; i <= 4; ++i)
    {
        q.s.m_answers[i][1] = answers[i];
        q.s.m_points[i][1] = answers[i] == std::string("A") ? 10 : 0;
        q.s.m_answerTimes[i][1] = 2 * i;
    }
    CHistogramModel::ComputeQuestionStatistics(q.s, q.in);
    EXPECT_EQ(q.s.m_rightCounts[1], 2);
    EXPECT_EQ(q.s.m_wrongCounts[1], 1);
    EXPECT_EQ(q.s.m_noAnswerCounts[1], 1);
    EXPECT_FLOAT_EQ(q.s.m_rightRates[1], 0.5f);
    // The times are 2, 4, 6 and 8, together 20, so the average is 5. The 6 of the participant
    // without an answer is part of it.
    EXPECT_FLOAT_EQ(q.s.m_itemAverageTimes[1], 20.0f / 4);
    EXPECT_EQ(q.s.m_itemParticipants[1], 4);
    EXPECT_EQ(CHistogramModel::Build(q.s, q.in, 100).right.label, "50.00%\n(2)");
}

TEST(HistogramModel, EliminationCountsStripColours)
{
    // 12 of 20 blue or light blue, 5 red, 3 magenta; 16 were still in the game.
    Stopped q(20, RunModes::Elimination);
    // The rates divide by the students still active, not by all participants: 12 right gives 12 /
    // 16 = 0.75, where 12 / 20 would give 0.6.
    q.s.m_activeStudents = 16;
    // The colours hold blue in the high byte and red in the low one, so 0xFF0000 is blue and
    // 0x0000FF is red. No answers or points are set here: the colours alone decide the counts.
    for (int i = 1; i <= 20; ++i)
        q.in.m_buttonColors[static_cast<std::size_t>(i)] = i <= 6    ? 0xFF0000
                                                           : i <= 12 ? 0xFF9393
                                                           : i <= 17 ? 0x0000FF
                                                                     : 0xFF00FF;
    CHistogramModel::ComputeQuestionStatistics(q.s, q.in);
    EXPECT_EQ(q.s.m_itemParticipants[1], 12);
    // Eliminated are all who are not retained, 20 - 12 = 8, which is the 5 wrong and the 3 missing
    // together.
    EXPECT_EQ(q.s.m_itemEliminated[1], 8);
    EXPECT_FLOAT_EQ(q.s.m_rightRates[1], 12.0f / 16);
    EXPECT_EQ(q.s.m_wrongCounts[1], 5);
    EXPECT_EQ(q.s.m_noAnswerCounts[1], 3);
    auto view = CHistogramModel::Build(q.s, q.in, 100);
    EXPECT_TRUE(view.showElimination);
    EXPECT_EQ(view.retained, "12");
    EXPECT_EQ(view.eliminated, "8");
}

TEST(HistogramModel, NoDivisorGivesZeroRates)
{
    // Nobody active: rates 0 and the average left as it was, unless Multiple
    // Mode counts the participants.
    Stopped q(3);
    q.s.m_activeStudents = 0;
    q.s.m_points[1][1] = 5;
    q.s.m_answerTimes[1][1] = 9;
    // Two entries reach index 1, the question under test. No step here works out to 7, so finding
    // it later shows that the average was not written.
    q.s.m_itemAverageTimes.assign(2, 7.0f);
    CHistogramModel::ComputeQuestionStatistics(q.s, q.in);
    // Points above zero make a student right even though no answer text was set, and the count is
    // kept when there is nothing to divide by.
    EXPECT_EQ(q.s.m_rightCounts[1], 1);
    EXPECT_EQ(q.s.m_rightRates[1], 0.0f);
    EXPECT_EQ(q.s.m_itemAverageTimes[1], 7.0f);
    // With this flag the divisor becomes the 3 participants instead of the 0 active students: 1 /
    // 3 for the rate and 9 / 3 = 3 for the average time.
    q.s.m_multiModeMT620 = 1;
    CHistogramModel::ComputeQuestionStatistics(q.s, q.in);
    EXPECT_FLOAT_EQ(q.s.m_rightRates[1], 1.0f / 3);
    EXPECT_FLOAT_EQ(q.s.m_itemAverageTimes[1], 3.0f);
    // No participants at all.
    Stopped none(0, RunModes::Elimination);
    none.s.m_activeStudents = 0;
    CHistogramModel::ComputeQuestionStatistics(none.s, none.in);
    // A division of 0 by 0 would give NaN, which equals nothing, so this comparison would fail on
    // it as well.
    EXPECT_EQ(none.s.m_rightRates[1], 0.0f);
}

class ActivityReportModelTest : public RunnerDbTest
{
};

TEST_F(ActivityReportModelTest, LayoutsAndHistogramGate)
{
    struct Case
    {
        const char* mode;
        int hostType, family;
        Layout layout;
    };
    // Paper Quiz and Homework get a layout for the whole test, Normal Quiz and Vote one for the
    // question. Family 1 lists by device, family 2 by login.
    const Case cases[] = {
        {RunModes::PaperQuiz, 7, 1, Layout::TestByDevice},
        {RunModes::Homework, 2, 2, Layout::TestByLogin},
        {RunModes::NormalQuiz, 1, 1, Layout::QuestionByDevice},
        {RunModes::Vote, 2, 2, Layout::QuestionByLogin},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CActivityReportModel::LayoutFor(c.mode, c.hostType, c.family), c.layout)
            << c.mode;

    struct Gate
    {
        const char* mode;
        int hostType;
        int slideType; // of the current slide
        bool enabled;
    };
    const Gate gates[] = {
        {RunModes::NormalQuiz, 1, 0, true},
        {RunModes::NormalQuiz, 2, 0, true},
        // a Multiple Answer question on MT620 has no answer histogram
        {RunModes::NormalQuiz, 2, 1, false},
        {RunModes::NormalQuiz, 1, 1, true},
        {RunModes::PaperQuiz, 8, 0, false},
        {RunModes::Homework, 2, 0, false},
        {RunModes::HandRaise, 1, 0, false},
        {RunModes::RushQuiz, 1, 4, false},
    };
    for (const Gate& g : gates)
    {
        ActivityFixture::Activity a;
        a.mode = g.mode;
        a.hostType = g.hostType;
        Fixture().Prepare(a);
        CRunResultsInput& in = Fixture().Input();
        in.m_currentSlide = 2;
        // Slide numbers index this list directly. Slide 2 alone gets the type under test, so a
        // model that looked at another slide would see type 0 and enable the Multiple Answer case.
        in.m_slideTypes.assign(4, 0);
        in.m_slideTypes[2] = g.slideType;
        CActivityReportModel model(m_db, Fixture().Session(), in);
        EXPECT_EQ(model.HistogramEnabled(), g.enabled) << g.mode << " " << g.hostType;
    }
}

TEST_F(ActivityReportModelTest, QuestionByDeviceShowsTheCurrentItem)
{
    ActivityFixture::Activity a;
    a.mode = RunModes::NormalQuiz;
    Fixture().Prepare(a);
    CQuizSession& s = Fixture().Session();
    CRunResultsInput& in = Fixture().Input();
    in.m_currentSlide = 4; // question 3, asked as item 2
    CActivityReportModel model(m_db, s, in);
    EXPECT_EQ(model.CurrentItem(), 2);
    CActivityReportModel::Grid grid;
    std::string error;
    ASSERT_TRUE(model.BuildGrid({}, grid, error)) << error;
    ASSERT_EQ(grid.rows.size(), 6u);
    EXPECT_EQ(grid.columns[0].heading, "Device No.");
    EXPECT_EQ(grid.columns[4].twips, 1770);
    // Row index 2 is student 3. Points and time come from item 2, the place in the order of
    // asking, and not from the question's number 3.
    EXPECT_EQ(grid.rows[2], (std::vector<std::string>{"3", "Class A-003", "Pupil 3", "1",
                                                      std::to_string(s.m_points[3][2]),
                                                      std::to_string(s.m_answerTimes[3][2]),
                                                      std::to_string(s.m_totalPoints[3])}));
    int total = 0;
    for (int i = 1; i <= 6; ++i)
        total += s.m_totalPoints[i];
    EXPECT_EQ(s.m_classTotalPoints, total);
    char avg[32];
    // The average is taken over the 6 listed students and written with two decimals, so the text
    // must match exactly.
    std::snprintf(avg, sizeof avg, "%0.2f", total / 6.0);
    EXPECT_EQ(grid.average, avg);
    // A teacher-remote question replaces the slide's item.
    in.m_adLibQuestionNo = 3;
    // The ad-lib number wins although slide 4 is still current, which by itself gives item 2.
    EXPECT_EQ(CActivityReportModel(m_db, s, in).CurrentItem(), 3);
    // A slide never asked has no item.
    in.m_adLibQuestionNo = 0;
    in.m_currentSlide = 1;
    EXPECT_EQ(CActivityReportModel(m_db, s, in).CurrentItem(), 0);
}

TEST_F(ActivityReportModelTest, LoginLayoutListsOnlyLoggedInStudents)
{
    ActivityFixture::Activity a;
    a.mode = RunModes::Homework;
    a.hostType = 2;
    Fixture().Prepare(a);
    CQuizSession& s = Fixture().Session();
    CRunResultsInput& in = Fixture().Input();
    // Entry 0 is spare and logins 1 to 5 hold pupils 6 down to 2, so login order differs from
    // class order. Login 6, added below, lies past the end of this list and has no name.
    in.m_slotNames = {"", "Pupil 6", "Pupil 5", "Pupil 4", "Pupil 3", "Pupil 2"};
    in.m_loginIds.push_back("Nobody"); // a sixth login that is no class member
    in.m_loginCount = 6;
    CActivityReportModel model(m_db, s, in);
    std::vector<int> groups;
    std::string error;
    ASSERT_TRUE(model.BuildLoginGroups(groups, error));
    // The groups start at index 0 for login 1: pupil 6 is in group 2, pupil 5 in group 1, and so
    // on. A login that is not in the class gets 0 but keeps its place.
    EXPECT_EQ(groups, (std::vector<int>{2, 1, 2, 1, 2, 0}));
    CActivityReportModel::Grid grid;
    ASSERT_TRUE(model.BuildGrid(groups, grid, error));
    EXPECT_EQ(grid.columns[0].heading, "Register ID");
    ASSERT_EQ(grid.rows.size(), 6u);
    // The total is that of login position 1, not of pupil 1, and the last cell is the group from
    // groups[0].
    EXPECT_EQ(grid.rows[0], (std::vector<std::string>{"1", "Class A-006", "Pupil 6",
                                                      std::to_string(s.m_totalPoints[1]), "2"}));
    // Pupil 1 never logged in and is not listed.
    for (const auto& row : grid.rows)
        EXPECT_NE(row[1], "Class A-001");
    // Without any group read, nothing is listed.
    ASSERT_TRUE(model.BuildGrid({}, grid, error));
    // An empty group list gives an empty grid, and the average is then 0.00 instead of a division
    // by zero rows.
    EXPECT_TRUE(grid.rows.empty());
    EXPECT_EQ(grid.average, "0.00");
    // A class list that cannot be read: one entry per position all the same.
    m_db.Close();
    EXPECT_FALSE(model.BuildLoginGroups(groups, error));
    EXPECT_EQ(error, "Can not open record set.");
    // The vector still held the groups read before, so six zeros show that the failed call
    // replaced them.
    EXPECT_EQ(groups, (std::vector<int>(6, 0)));
}

TEST_F(ActivityReportModelTest, AnswerHistogramCountsTheHostsLetters)
{
    ActivityFixture::Activity a;
    a.mode = RunModes::NormalQuiz;
    Fixture().Prepare(a);
    CQuizSession& s = Fixture().Session();
    CRunResultsInput& in = Fixture().Input();
    in.m_currentSlide = 5; // question 4
    s.m_currentQuestion = 1;
    // Entry 0 is a filler. "a" and "A" both count for the first option, and "None" counts for no
    // option.
    const char* answers[] = {"", "a", "G", "B", "None", "F", "A"};
    for (int i = 1; i <= 6; ++i)
        s.m_answers[static_cast<std::size_t>(i)][1] = answers[i];
    auto h = CActivityReportModel(m_db, s, in).BuildAnswerHistogram();
    // The question has 4 options, yet the "F" is still counted at index 5: the counts are not cut
    // to the options offered.
    EXPECT_EQ(h.optionCount, 4);
    // "G" is no key of an MT310 remote.
    EXPECT_EQ(h.optionCounts, (std::array<int, 10>{2, 1, 0, 0, 0, 1, 0, 0, 0, 0}));
    // The title follows the slide, question 4, while the answers counted are those stored under
    // m_currentQuestion, 1.
    EXPECT_EQ(h.title, "Question 4");
    EXPECT_EQ(h.correctOption, 4);
    EXPECT_EQ(h.participants, 6);
    in.m_hostFamily = 2;
    h = CActivityReportModel(m_db, s, in).BuildAnswerHistogram();
    // For host family 2 the same "G" is a key and lands at index 6, counted from "A" at 0.
    EXPECT_EQ(h.optionCounts[6], 1);
}
