/*
 * Checks CQuizSession, which holds the state of one quiz run in tables indexed by question,
 * student row or device. Student rows are sized from m_studentCount by the prepare calls and
 * include a row 0, so the count must be set first. The reset tests start from a filled session and
 * check both what is cleared and what must survive. The setters are tested at the last index that
 * fits and the first that does not, where they return false.
 */
#include "app/CQuizSession.h"

#include <gtest/gtest.h>

namespace
{

constexpr int kMT310 = 1;
constexpr int kMT620 = 2;

// A session with one loaded question and answered rows, as after a run.
CQuizSession UsedSession(int students)
{
    // The order counts: PrepareStudents reads m_studentCount to create the rows, and
    // m_answers[1][3] below needs row 1 to exist.
    CQuizSession s;
    s.m_studentCount = students;
    s.PrepareStudents();
    s.m_timeLimits[3] = 90;
    s.m_questionTitles[3] = "Capital of France?";
    s.m_optionTexts[3][0] = "A.Paris";
    s.m_loadedAnswers[3] = "A";
    s.m_remoteTexts[3] = "Capital?";
    s.m_answers[1][3] = "B";
    s.m_questionTexts = {"AT"};
    s.m_itemCount = 5;
    s.SetDeviceText(7, "hello");
    s.m_hostArrived = 1;
    return s;
}

} // namespace

TEST(CQuizSession, ResetPreparesEverySlotForANewActivity)
{
    CQuizSession s = UsedSession(2);
    s.Reset(kMT310);
    for (int q = 0; q < CQuizSession::QUESTION_SLOTS; ++q)
    {
        ASSERT_EQ(s.m_timeLimits[q], 30) << q;
        ASSERT_EQ(s.m_rushTimeLimits[q], 30) << q;
    }
    ASSERT_EQ(s.m_questionModes.size(), 200u);
    for (const auto& mode : s.m_questionModes)
        ASSERT_EQ(mode, "Testing ---> Normal Quiz");
    EXPECT_EQ(s.m_questionTitles[3], "");
    EXPECT_EQ(s.m_optionTexts[3][0], "");
    EXPECT_EQ(s.m_deviceTexts[7], "");
    EXPECT_EQ(s.m_itemCount, 0);
    EXPECT_EQ(s.m_hostArrived, 0);
    // Two students plus row 0 give three flags.
    EXPECT_EQ(s.m_answeredFlags.size(), 3u);
    // What the loader read survives, and off the MT620 family the answer rows
    // keep their texts.
    EXPECT_EQ(s.m_loadedAnswers[3], "A");
    EXPECT_EQ(s.m_remoteTexts[3], "Capital?");
    EXPECT_EQ(s.m_answers[1][3], "B");
    EXPECT_EQ(s.m_questionTexts.size(), 1u);
}

TEST(CQuizSession, ResetOnMT620TurnsAnswerTextsIntoBlanks)
{
    CQuizSession s = UsedSession(2);
    s.Reset(kMT620);
    // Reset with the MT620 code overwrites each cell, row 0 included, so "B" in row 1 is lost,
    // whereas the MT310 reset keeps it.
    for (const auto& row : s.m_answers)
        for (const auto& answer : row)
            ASSERT_EQ(answer, "__");
    EXPECT_TRUE(s.m_questionTexts.empty());
}

TEST(CQuizSession, ResetEmptyLeavesModesEmptyAndStudentsAlone)
{
    CQuizSession s = UsedSession(2);
    s.ResetEmpty();
    ASSERT_EQ(s.m_questionModes.size(), 200u);
    for (const auto& mode : s.m_questionModes)
        ASSERT_EQ(mode, "");
    EXPECT_EQ(s.m_timeLimits[3], 30);
    EXPECT_EQ(s.m_answers[1][3], "B");
    EXPECT_EQ(s.m_questionTexts.size(), 1u);
    // The displayed number starts at 1, not at 0.
    EXPECT_EQ(s.m_displayQuestionNo, 1);
}

TEST(CQuizSession, PrepareStudentsSizesRowsToTheClass)
{
    struct Case
    {
        int students;
        bool group;
        const char* unanswered;
    } cases[] = {
        {0, false, "None"}, // an empty class still has row 0
        {3, false, "None"},
        {3, true, "__"},     // group rows mark "nothing recorded"
        {-2, false, "None"}, // a damaged count never sizes below row 0
    };
    for (const Case& c : cases)
    {
        CQuizSession s;
        s.m_studentCount = c.students;
        // Puts a count in the tally before preparing, so the final check proves that both prepare
        // calls clear it.
        s.CountAnswer(4, 2);
        c.group ? s.PrepareStudentsGroup() : s.PrepareStudents();
        // Row 0 comes on top of the class: 3 students give 4 rows, while 0 and -2 both give 1.
        const std::size_t rows = c.students > 0 ? c.students + 1 : 1;
        EXPECT_EQ(s.m_answers.size(), rows) << c.students;
        EXPECT_EQ(s.m_points.size(), rows);
        EXPECT_EQ(s.m_answerTimes.size(), rows);
        EXPECT_EQ(s.m_totalPoints.size(), rows);
        EXPECT_EQ(s.m_presentFlags.size(), rows);
        EXPECT_EQ(s.m_homeworkAnswers.size(), rows);
        // Samples the last cell of the last row and an early cell of row 0. With one row, both are
        // in row 0.
        EXPECT_EQ(s.m_answers.back()[199], c.unanswered);
        EXPECT_EQ(s.m_answers.front()[1], c.unanswered);
        EXPECT_EQ(s.m_answerTally[4][2], 0);
    }
}

TEST(CQuizSession, AnyQuestionMarkedScansOneToItemCount)
{
    struct Case
    {
        int marked;
        int itemCount;
        bool expected;
    } cases[] = {
        {0, 10, false}, // entry 0 is set when any question starts; not a question
        {1, 10, true},    {10, 10, true}, {11, 10, false}, // beyond the activity's questions
        {199, 500, true}, // a count past the table is clamped, not followed
    };
    for (const Case& c : cases)
    {
        CQuizSession s;
        // Marks count from 1 up to and including m_itemCount: with 10 items, mark 10 is found and
        // mark 11 is not. With 500 items the scan must still find mark 199 without leaving the
        // table.
        s.m_itemCount = c.itemCount;
        s.m_questionMarks[c.marked] = 1;
        EXPECT_EQ(s.AnyQuestionMarked(), c.expected) << c.marked << "/" << c.itemCount;
    }
}

TEST(CQuizSession, IndexesFromFramesOrFilesThatDoNotFitAreDropped)
{
    CQuizSession s;
    s.m_studentCount = 2;
    s.PrepareStudents();

    // 0xFF is 255, the highest index accepted, so any single byte fits and 256 is the first value
    // refused.
    EXPECT_TRUE(s.SetDeviceText(0xFF, "last device byte"));
    EXPECT_EQ(s.m_deviceTexts[0xFF], "last device byte");
    EXPECT_FALSE(s.SetDeviceText(256, "x"));
    EXPECT_FALSE(s.SetDeviceText(-1, "x"));

    // The highest pair that fits is question 199 with option 9. The refusals below exceed one
    // index at a time.
    EXPECT_TRUE(s.CountAnswer(199, 9));
    EXPECT_FALSE(s.CountAnswer(200, 0));
    EXPECT_FALSE(s.CountAnswer(1, 10));
    EXPECT_FALSE(s.CountAnswer(-1, 0));

    // With two students the valid rows are 0 to 2, so row 2 is accepted and row 3 refused.
    EXPECT_TRUE(s.SetStudentAnswer(2, 5, "C"));
    EXPECT_FALSE(s.SetStudentAnswer(3, 5, "C"));
    EXPECT_FALSE(s.SetStudentAnswer(1, 200, "C"));
    EXPECT_FALSE(s.SetStudentPoints(3, 1, 10));
    // Row 0 exists, so it is the question index 200 that causes the refusal.
    EXPECT_FALSE(s.SetStudentTime(0, 200, 10));
    // Here 50 and 10 are the last accepted values of the two middle arguments; 51 and 11 are each
    // refused on their own.
    EXPECT_TRUE(s.SetHomeworkAnswer(2, 50, 10, 4));
    EXPECT_FALSE(s.SetHomeworkAnswer(2, 51, 0, 4));
    EXPECT_FALSE(s.SetHomeworkAnswer(2, 0, 11, 4));
}
