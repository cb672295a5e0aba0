// A multiple-answer question is scored on the set of letters a remote sent,
// whatever their order, in every mode that scores one.
#include "RunnerFixture.h"

#include "activity/runner/RunModes.h"

#include <functional>

namespace
{

constexpr int kPoints = 20;

class LetterSetScoring : public RunnerTest
{
protected:
    // A class of three on MT620; question 1 takes several letters, its
    // answer AC worth kPoints.
    void BeginSlides(const char* mode)
    {
        SetUpSession(3, mode);
        UseRosterOfThree();
        show.AddQuestion("Multiple Answer", "AC", kPoints, 30);
        LoadQuestions({1}, {4});
        core.BeginActivity(HOST_MT620, 0, false);
        LogIn(3);
        core.OnQuizStart();
    }
    // The same question on a Homework paper the class sends as answer lists.
    void BeginHomework()
    {
        SetUpSession(3, RunModes::Homework);
        session.m_testId = "42";
        session.m_participation = "Individual";
        UseRosterOfThree();
        show.AddQuestion("Multiple Answer", "AC", kPoints, 30);
        LoadQuestions({1}, {4});
        session.m_loadedAnswers[1] = "AC";
        session.m_correctAnswers[1] = "AC";
        session.m_questionPoints[1] = kPoints;
        core.BeginActivity(HOST_MT620, 1, false);
        core.m_exam.BeginExamScreen();
        for (int i = 1; i <= 3; ++i)
            Poll(CHostProtocol::BuildLongFrame(FRAME_LOGIN, 0x0500 + i,
                                               Text("S" + std::to_string(i))));
    }
    void Poll(const ByteVector& bytes)
    {
        port.Feed(bytes);
        for (int i = 0; i < 20 && port.BytesWaiting() > 0; ++i)
            traffic.OnHostPoll();
        port.TakeWritten();
    }
    // Remote of login position `slot` answers `keys` as its mode takes it.
    void Send(const char* mode, int slot, const std::string& keys)
    {
        if (RunModes::Is(mode, RunModes::Homework))
        {
            ByteVector list = {0x34, 0x12, 1};
            list.insert(list.end(), keys.begin(), keys.end());
            list.push_back(0xEE);
            Poll(CHostProtocol::BuildLongFrame(FRAME_ANSWER_LIST, slot, list));
            return;
        }
        // Only the hand's holder answers a Rush question.
        if (RunModes::Is(mode, RunModes::RushQuiz))
            Poll(CHostProtocol::BuildLongFrame(FRAME_REGISTER, slot, {64}));
        Poll(AnswerFrame(slot, keys));
    }
};

struct Row
{
    const char* mode;
    std::string keys;
    const char* stored; // as the results keep it
    int points;
    friend void PrintTo(const Row& r, std::ostream* os) { *os << r.mode << " " << r.keys; }
};

class EveryMode : public LetterSetScoring, public testing::WithParamInterface<Row>
{
};

TEST_P(EveryMode, TakesTheLettersInAnyOrder)
{
    const Row& row = GetParam();
    if (RunModes::Is(row.mode, RunModes::Homework))
        BeginHomework();
    else
        BeginSlides(row.mode);
    Send(row.mode, 1, row.keys);
    EXPECT_EQ(session.m_answers[1][1], row.stored);
    EXPECT_EQ(session.m_points[1][1], row.points);
}

INSTANTIATE_TEST_SUITE_P(
    LetterSetScoring, EveryMode,
    testing::Values(Row{RunModes::Vote, "CA", "CA", kPoints},        // the answer box scores a vote
                    Row{RunModes::Vote, "ca", "ca", kPoints},        // in either case
                    Row{RunModes::Vote, "AB", "AB", 0},              // another set
                    Row{RunModes::NormalQuiz, "CA", "CA", kPoints},  //
                    Row{RunModes::NormalQuiz, "A", "A", 0},          // part of the set is not it
                    Row{RunModes::RushQuiz, "CA", "CA", kPoints},    // the hand's holder
                    Row{RunModes::Elimination, "CA", "CA", kPoints}, //
                    Row{RunModes::Homework, "CA", "AC", kPoints}, // a paper keeps the set in order
                    Row{RunModes::Homework, "CAB", "ABC", 0}));   // one letter too many

// The teacher's statistics of a Rush question judge the holder's answer as
// his points do.
TEST_F(LetterSetScoring, RushStatisticsCallTheSetRight)
{
    BeginSlides(RunModes::RushQuiz);
    Send(RunModes::RushQuiz, 2, "CA");
    port.Feed(CHostProtocol::BuildLongFrame(FRAME_HOMEWORK, 0xEF21, {6}));
    traffic.OnHostPoll();
    const ByteVector sent = port.TakeWritten();
    ByteVector p = {3, 'T', 0, 3, 0, 'B', 'o', 'b', 0xEE, 'C', 'A', 0xEE, 'A', 'C', 0xEE};
    EXPECT_EQ(sent, CHostProtocol::BuildStatisticsFrame(0x21, p));
}

} // namespace
