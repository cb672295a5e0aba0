// The ad-hoc and gaming modes' own rules with scripted remotes on both host
// families: Roll Call's attendance, and the modes that follow.
#include "RunnerFixture.h"

#include "activity/runner/COralQuestion.h"
#include "activity/runner/CQuickGrouping.h"
#include "activity/runner/CRollCall.h"
#include "activity/runner/CRunResultsInput.h"
#include "activity/runner/CVote.h"
#include "activity/runner/RunModes.h"

namespace
{

using Strip = CDeviceStripModel;

// The device is the remote's own number, 11 to 13 for the roster's three students, not the student
// slot 1 to 3.
ByteVector Key(int device, char letter)
{
    return KeyRecord(device, letter);
}

// Tests drive the run core with scripted input: they feed bytes to the port, let the records or
// traffic handler read them, then check the core, the session, the scripted ui and the frames
// written back. Begin must run first, since it builds the session, the two-question show and the
// roster that keys are matched against.
class AdHoc : public RunnerTest
{
protected:
    // Three students: MT310/MI150 devices 11, 12, 13 (IDs S1..S3); on MT620
    // the first `logins` of them log in.
    void Begin(const char* mode, int hostType, int logins = 3)
    {
        SetUpSession(3, mode);
        // MT620 tests keep the host that SetUpSession left in the session; the other two hosts
        // need a Reset to their own type before the roster is laid on it.
        if (hostType != HOST_MT620)
            session.Reset(hostType);
        UseRosterOfThree();
        show.AddQuestion("Single Answer", "A", 10, 30, 4);
        show.AddQuestion("Single Answer", "B", 10, 30, 4);
        LoadQuestions({0, 0}, {4, 4});
        core.BeginActivity(hostType, 0, false);
        // No logins are made for MT310 and MI150: there a student is known by his device number in
        // the roster, so he can press keys at once.
        LogIn(hostType == HOST_MT620 ? logins : 0);
    }
    void Press(std::initializer_list<std::pair<int, char>> keys)
    {
        // All keys go into the port before the one read, so several presses arrive as a single
        // batch and their order decides which is read first.
        for (auto [device, letter] : keys)
            port.Feed(Key(device, letter));
        records.OnHostRecords();
    }
    static ByteVector Answer(int slot, const std::string& keys) { return AnswerFrame(slot, keys); }
    static ByteVector HandUp(int slot)
    {
        // The frame is addressed by slot, so unlike Key it takes 1 to 3 for the students.
        return CHostProtocol::BuildLongFrame(FRAME_REGISTER, slot, {64});
    }
    int Opened(int state) const
    {
        // Counts over the whole call log, so expected numbers add up through a test: one opening
        // after Stop, then Stop and Result again, gives 3.
        return static_cast<int>(
            std::count(ui.calls.begin(), ui.calls.end(), "open " + std::to_string(state)));
    }
};

// ---------------------------------------------------------------------------
// Roll Call

TEST(RollCallAttendance, CountsSharesAndAbsentees)
{
    // The list of those present holds one-based slots. With a class size of 0 both shares stay at
    // 0.00% instead of dividing by zero.
    struct Case
    {
        const char* what;
        int classSize;
        std::vector<int> present;
        int absent;
        const char* presentShare;
        const char* absentShare;
    } cases[] = {
        {"everybody pressed a key", 3, {1, 2, 3}, 0, "100.00%", "0.00%"},
        {"nobody", 3, {}, 3, "0.00%", "100.00%"},
        {"one of three", 3, {2}, 2, "33.33%", "66.67%"},
        {"a class of nobody shows no share", 0, {}, 0, "0.00%", "0.00%"},
    };
    // Index 0 is a spare entry, so a student's slot indexes both lists directly: slot 2 is S2,
    // Bob.
    const std::vector<std::string> ids = {"", "S1", "S2", "S3"};
    const std::vector<std::string> names = {"", "Ann", "Bob", "Cid"};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto a = CRollCall::ByDevice(c.classSize, ids, names, c.present);
        EXPECT_EQ(a.absent, c.absent);
        EXPECT_EQ(a.present, c.classSize - c.absent);
        EXPECT_EQ(a.PresentPercent(), c.presentShare);
        EXPECT_EQ(a.AbsentPercent(), c.absentShare);
        EXPECT_EQ(static_cast<int>(a.absentees.size()), c.absent);
    }
    // A roster shorter than the class: the rest are absent without ID or name.
    auto a = CRollCall::ByDevice(4, ids, names, {1, 2, 3});
    ASSERT_EQ(a.absentees.size(), 1u);
    EXPECT_EQ(a.absentees[0].id, "");
    // The flags have one entry more than the class, with slot 0 spare: a class of 4 gives five,
    // and slot 4, which the lists do not reach, is the one flagged.
    EXPECT_EQ(a.absentFlags, (std::vector<int>{0, 0, 0, 0, 1}));
}

// Runs a whole turn on a host that sends key records: start, five presses, stop, then the data
// taken over for saving. TakeWritten empties what was written, so a frame check covers just the
// steps since the last one.
TEST_F(AdHoc, RollCallOnMt310EndsInItsResultsAndAttendance)
{
    Begin(RunModes::RollCall, HOST_MT310);
    core.OnQuizStart();
    EXPECT_EQ(port.TakeWritten(), Bytes({0x5A, 0x80, 0xDA}));
    // A second key, the hand key (no answer key on these hosts), an unknown remote.
    Press({{12, 'A'}, {12, 'C'}, {11, 'G'}, {13, 'F'}, {99, 'A'}});
    // Device 12 counts once for A and C, 13 counts with F although the question has four options,
    // while 11's G and the unlisted device 99 count for nothing: 2 of 3.
    EXPECT_EQ(core.m_answeredCount, 2);
    EXPECT_EQ(ui.answered, "2/3");
    core.OnQuizStop();
    EXPECT_EQ(port.TakeWritten(), Bytes({0x5B, 0x80, 0xDB}));
    EXPECT_EQ(Opened(CActivityRunCore::POPUP_ROLL_CALL_RESULTS), 1);
    EXPECT_EQ(core.m_popupState, 0);
    const auto& a = core.m_rollCall.m_attendance;
    EXPECT_EQ(a.present, 2);
    ASSERT_EQ(a.absentees.size(), 1u);
    // S1 is the absentee although his remote sent something, since his only key was the hand key.
    EXPECT_EQ(a.absentees[0].id, "S1");
    EXPECT_EQ(a.absentees[0].name, "Ann");
    // The stop leaves the number present, not the class size, as the session's active students.
    EXPECT_EQ(session.m_activeStudents, 2);
    EXPECT_EQ(session.m_questionMarks[1], 1);
    EXPECT_TRUE(session.AnyQuestionMarked());
    EXPECT_EQ(core.m_flags.m_enableRollCallExit, 1);

    // What the save reads.
    CRunResultsInput in = CRunResultsInput::FromRunCore(core);
    EXPECT_EQ(in.m_absentFlags, (std::vector<int>{0, 1, 0, 0}));
    EXPECT_EQ(in.m_absentCount, 1);

    // Stop once the turn is over shows the results again; Result too.
    core.OnQuizStop();
    core.OnQuizResult();
    // One opening from the first Stop, one from the second and one from Result make 3; the empty
    // port below shows that the second Stop sends no further stop frame.
    EXPECT_EQ(Opened(CActivityRunCore::POPUP_ROLL_CALL_RESULTS), 3);
    EXPECT_TRUE(port.TakeWritten().empty());
}

TEST_F(AdHoc, RollCallTimeUpStopsTheTurn)
{
    Begin(RunModes::RollCall, HOST_MI150);
    core.OnQuizStart();
    Press({{11, 'B'}});
    // One second left makes the next tick the last, and running out must end where Stop does:
    // results shown, attendance taken, timer stopped.
    core.m_timer.SetSeconds(1);
    core.OnAnswerTimerTick();
    EXPECT_EQ(Opened(CActivityRunCore::POPUP_ROLL_CALL_RESULTS), 1);
    EXPECT_EQ(core.m_rollCall.m_attendance.present, 1);
    EXPECT_EQ(core.m_timer.GetState(), CAnswerTimerModel::STOPPED);
}

// A login alone is not attendance here: a student must send a key or raise his hand during the
// turn to count as present.
TEST_F(AdHoc, RollCallOnMt620CountsKeysOfLoggedInRemotes)
{
    Begin(RunModes::RollCall, HOST_MT620, 2); // S3 never logs in
    core.OnQuizStart();
    port.TakeWritten();
    port.Feed(HandUp(2)); // a raised hand counts as present too
    traffic.OnHostPoll();
    core.OnQuizStop();
    ByteVector close = port.TakeWritten();
    // The size is asserted before bytes 4 and 8 are read; a shorter frame would be indexed past
    // its end.
    ASSERT_EQ(close.size(), 10u);
    EXPECT_EQ(close[4], CActivityRunCore::SESSION_CLOSE);
    EXPECT_EQ(close[8], 8) << "the roll call's mode code";
    const auto& a = core.m_rollCall.m_attendance;
    EXPECT_EQ(a.present, 1) << "S1 logged in without a key; S3 never logged in";
    EXPECT_EQ(a.absentFlags, (std::vector<int>{0, 1, 0, 1}));
    EXPECT_EQ(session.m_activeStudents, 1);

    // A later turn: S1 answers; the results follow the strip.
    core.OnQuizStart();
    port.Feed(Answer(1, "A"));
    traffic.OnHostPoll();
    core.OnQuizStop();
    EXPECT_EQ(core.m_rollCall.m_attendance.present, 1) << "the new turn starts everybody afresh";
    // S2, present in the first turn, is absent now, and S1 has changed places with him; a flag
    // carried over would show here.
    EXPECT_EQ(core.m_rollCall.m_attendance.absentFlags, (std::vector<int>{0, 0, 1, 1}));
}

// ---------------------------------------------------------------------------
// Vote

TEST(VoteResult, VotesWaiverAndTheAnswerHistogram)
{
    // The histogram is built straight from a session and a results input, without a run core. The
    // mode is changed between the calls to see the same answers drawn as a vote and as a quiz.
    CQuizSession s;
    s.m_studentCount = 30;
    s.Reset(HOST_MT310);
    s.PrepareStudents();
    CRunResultsInput in;
    in.m_hostFamily = 1;
    in.m_loginCount = 30;
    // These lists are indexed by slide with entry 0 spare, so slide 1 leads to question 1 through
    // m_askedItems.
    in.m_askedItems = {0, 1};
    in.m_slideTypes = {0, 0};
    in.m_currentSlide = 1;
    s.m_optionCount[1] = 4;
    s.m_correctAnswers[1] = "C";
    // Slots 1 to 12 answer c, 13 to 20 answer A, 21 sends G and 22 to 30 stay at None. The
    // lower-case c must count as item C.
    for (int i = 1; i <= 30; ++i)
        s.m_answers[i][1] = i <= 12 ? "c" : i <= 20 ? "A" : i == 21 ? "G" : "None";

    s.m_activityMode = RunModes::Vote;
    CVote::Histogram v = CVote::BuildResult(s, in);
    EXPECT_EQ(s.m_currentQuestion, 1) << "the shown slide's question becomes the current one";
    EXPECT_EQ(v.caption, "Vote Result");
    // Four options give four bars plus a last one for everybody without a valid vote: nine None
    // and one G make its 10. Shares are taken of m_loginCount, so 12 of 30 is 40%.
    ASSERT_EQ(v.bars.size(), 5u);
    EXPECT_EQ(v.bars[2].text, "12");
    EXPECT_DOUBLE_EQ(v.bars[2].value, 40.0);
    EXPECT_EQ(v.bars[0].color, 0xFF8080u);
    EXPECT_EQ(v.bars[4].label, "Waiver");
    EXPECT_EQ(v.bars[4].text, "10") << "G on an MT310 host is no vote";

    s.m_activityMode = RunModes::NormalQuiz;
    // Outside a vote the same counts get right and wrong colours, and the last bar is called Other
    // in place of Waiver.
    CVote::Histogram a = CVote::BuildResult(s, in);
    EXPECT_EQ(a.caption, "Answer Histogram");
    EXPECT_EQ(a.title, "Correct answer: C");
    EXPECT_EQ(a.bars[2].color, 0x00FF00u);
    EXPECT_DOUBLE_EQ(a.bars[2].value, 40.0);
    EXPECT_EQ(a.bars[0].color, 0x0000FFu);
    EXPECT_EQ(a.bars.back().label, "Other");
    EXPECT_EQ(a.bars.back().color, 0x00FFFFu);
    EXPECT_EQ(a.bars.back().text, "10");

    s.m_correctAnswers[1] = "AC";
    // A bar stands for one letter, so a key of two letters matches no bar and green must not
    // appear at all.
    for (const CVote::Bar& b : CVote::BuildResult(s, in).bars)
        EXPECT_NE(b.color, 0x00FF00u) << "no single right item";

    s.m_activityMode = RunModes::Survey;
    EXPECT_TRUE(CVote::BuildResult(s, in).bars.empty());

    // Nobody taking part: every bar is empty, none divides by zero.
    s.m_activityMode = RunModes::Vote;
    // The login count is the divisor. Setting it to 0 while answers are still in the tables is the
    // case that would give infinite values.
    in.m_loginCount = 0;
    for (const CVote::Bar& b : CVote::BuildResult(s, in).bars)
        EXPECT_DOUBLE_EQ(b.value, 0.0);
}

TEST(VoteResult, ItemCountReportHasARowPerQuestion)
{
    CQuizSession s;
    s.m_itemCount = 3;
    s.m_answerTally[2][9] = 4;
    auto rows = CVote::ItemCountRows(s, 2);
    // A heading row comes before the questions and a label column before the items, so three
    // questions give 4 rows, and tally [2][9] lands in row 2, column 10.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].size(), 11u);
    EXPECT_EQ(rows[0][10], "Item J");
    EXPECT_EQ(rows[2][10], "4");
    // The second argument picks the width: 2 gives ten item columns, A to J, and 1 gives six, both
    // beside the label column.
    EXPECT_EQ(CVote::ItemCountRows(s, 1)[0].size(), 7u);
}

TEST_F(AdHoc, VoteOnMt310FromStartToExit)
{
    Begin(RunModes::Vote, HOST_MT310);
    show.slides[1][3].text = "A"; // a vote slide with a letter scores it
    core.OnQuizStart();
    port.TakeWritten();
    // Device 13's G is no vote on this host, so slot 3 must end as None after the stop and earn
    // nothing, which leaves S1's 10 points as the class total.
    Press({{11, 'A'}, {12, 'B'}, {13, 'G'}});
    core.OnQuizStop();
    EXPECT_EQ(port.TakeWritten(), Bytes({0x5B, 0x80, 0xDB}));
    EXPECT_EQ(session.m_answerTally[1][0], 1);
    EXPECT_EQ(session.m_answerTally[1][1], 1);
    EXPECT_EQ(session.m_answers[3][1], "None");
    core.OnQuizResult();
    core.OnQuizReport();
    EXPECT_EQ(Opened(CActivityRunCore::POPUP_VOTE_RESULT), 1);
    EXPECT_EQ(Opened(CActivityRunCore::POPUP_VOTE_REPORT), 1);
    core.OnQuizExit();
    EXPECT_TRUE(ui.ended);
    EXPECT_EQ(port.TakeWritten(), Bytes({0x5B, 0x80, 0xDB})) << "the stop frame before the end";
    EXPECT_EQ(session.m_classTotalPoints, 10) << "the class total is the saved marks' sum";
}

// The same four votes are played on both host families, which holds the two input paths to one
// scoring rule.
TEST_F(AdHoc, VoteWithALetterInTheAnswerBoxScoresOnBothFamilies)
{
    for (int host : {HOST_MT310, HOST_MT620})
    {
        SCOPED_TRACE(host);
        Begin(RunModes::Vote, host);
        show.slides[1][3].text = "A";
        core.OnQuizStart();
        // S1 votes the letter, S2 another, S3 the letter and then changes it.
        std::vector<std::pair<int, std::string>> votes = {{1, "A"}, {2, "B"}, {3, "A"}, {3, "C"}};
        for (const auto& [student, keys] : votes)
        {
            // MT620 frames are addressed by slot and read by the traffic poll; the other host's
            // records carry the device number, which is the slot plus 10.
            if (host == HOST_MT620)
            {
                port.Feed(Answer(student, keys));
                traffic.OnHostPoll();
            }
            else
                Press({{10 + student, keys[0]}});
        }
        core.OnQuizStop();
        // The last vote replaces the mark: S3's A is worth 10 until his C arrives and sets it to
        // 0.
        EXPECT_EQ(core.GetMark(1, 1), 10);
        EXPECT_EQ(core.GetMark(2, 1), 0);
        EXPECT_EQ(core.GetMark(3, 1), 0) << "a changed vote keeps no points";
        EXPECT_EQ(session.m_answers[1][1], "A");
        EXPECT_EQ(session.m_totalPoints[1], 10);
    }
}

// Leaving a vote on MT620 takes two frames in a fixed order: first command 0xE3, sent to the
// host's own device id, then the SESSION frame.
TEST_F(AdHoc, VoteExitOnMt620EndsAnsweringOnTheRemotes)
{
    Begin(RunModes::Vote, HOST_MT620);
    core.OnQuizStart();
    port.Feed(Answer(1, "C"));
    traffic.OnHostPoll();
    core.OnQuizStop();
    port.TakeWritten();
    core.OnQuizExit();
    ByteVector written = port.TakeWritten();
    ByteVector end = CHostProtocol::BuildDeviceCommand(g_hostProtocol.GetDeviceId(), 0xE3);
    ASSERT_GE(written.size(), end.size());
    EXPECT_EQ(ByteVector(written.begin(), written.begin() + static_cast<long>(end.size())), end);
    // Byte 4 of a SESSION frame holds its command, as in the roll call's close frame, so its place
    // here is shifted by the length of the first frame.
    EXPECT_EQ(written[end.size() + 4], 1) << "SESSION command 1 follows";
}

TEST_F(AdHoc, VoteWindowsStayShutInMultipleMode)
{
    Begin(RunModes::Vote, HOST_MT620);
    core.OnQuizStart();
    core.OnQuizStop();
    // The flag is set after the stop, when Result and Report would otherwise open their windows,
    // so the counts of 0 come from the flag.
    session.m_multiModeMT620 = 1;
    core.OnQuizResult();
    core.OnQuizReport();
    EXPECT_EQ(Opened(CActivityRunCore::POPUP_VOTE_RESULT), 0);
    EXPECT_EQ(Opened(CActivityRunCore::POPUP_VOTE_REPORT), 0);
}

// ---------------------------------------------------------------------------
// Rush Quiz

TEST_F(AdHoc, RushFirstHandOnMt310)
{
    // Follows a hand through its life: raised, answered wrongly, raised again by the same student,
    // taken over by another and cut off by Stop. m_rushDevice holds the holder's device number,
    // not his slot, and is 0 when nobody has the hand.
    Begin(RunModes::RushQuiz, HOST_MT310);
    // The slide's rushtime box sets the holder's countdown; without one the prompt starts at 30,
    // as the next test shows.
    show.slides[1].push_back({"rushtime", "20", false});
    core.OnQuizStart();
    EXPECT_EQ(core.m_timer.GetState(), CAnswerTimerModel::RUNNING);
    port.TakeWritten();
    // Two hands in one tick: the record read first wins.
    Press({{12, 'G'}, {13, 'G'}});
    EXPECT_EQ(core.m_rushHandPending, 1);
    EXPECT_EQ(core.m_rushDevice, 12);
    EXPECT_EQ(core.m_strip.GetButtonColor(2), Strip::COLOR_RUSH_HAND);
    EXPECT_EQ(core.m_strip.GetButtonColor(3), Strip::COLOR_NONE);
    // The text __N marks a hand that has no answer yet, and it already counts as one answered.
    EXPECT_EQ(session.m_answers[2][1], "__N");
    EXPECT_EQ(core.m_answeredCount, 1);
    EXPECT_TRUE(ui.promptShown);
    EXPECT_EQ(ui.promptName, "Bob");
    EXPECT_EQ(ui.promptCountdown, "20");
    EXPECT_EQ(clock.running[CRunClock::TIMER_ORAL_PROMPT], 1000);
    EXPECT_EQ(core.m_flags.m_enableRushStart, 0);
    EXPECT_EQ(core.m_timer.GetState(), CAnswerTimerModel::PAUSED) << "the hand pauses the timer";
    EXPECT_EQ(port.TakeWritten(), Bytes({0x5A, 0x80, 0xDA})) << "the start frame again";

    // Keys of the others change nothing; the holder answers after 5 s.
    Press({{13, 'A'}, {11, 'A'}});
    EXPECT_NE(session.m_answers[3][1], "A");
    EXPECT_EQ(session.m_points[3][1], 0);
    for (int i = 0; i < 5; ++i)
        core.m_rush.OnPromptTick();
    // Five ticks take 20 to 15, and the answer time recorded below is the time used, 20 - 15 = 5.
    EXPECT_EQ(ui.promptCountdown, "15");
    Press({{12, 'B'}}); // wrong: the slide's answer is A
    EXPECT_EQ(session.m_points[2][1], -4);
    EXPECT_EQ(session.m_totalPoints[2], -4);
    EXPECT_EQ(session.m_answerTimes[2][1], 5);
    EXPECT_EQ(core.m_strip.GetButtonColor(2), Strip::COLOR_WRONG);
    EXPECT_EQ(core.m_rushHandPending, 0);
    EXPECT_EQ(core.m_rushDevice, 0);
    EXPECT_FALSE(ui.promptShown);
    // The holder's answer closes the question: the stop frame goes out, the hand is cleared and a
    // student who had no hand is set to None.
    EXPECT_EQ(core.m_questionOpen, 0);
    EXPECT_EQ(port.TakeWritten(), Bytes({0x5B, 0x80, 0xDB}));
    EXPECT_EQ(session.m_answers[1][1], "None");

    // His hand again: nothing, his answer included.
    Press({{12, 'G'}});
    // Bob has used his hand on this question, so G must neither reopen it nor overwrite his B with
    // __N.
    EXPECT_EQ(core.m_rushHandPending, 0);
    EXPECT_EQ(session.m_answers[2][1], "B");

    // Another student takes the hand: the question opens again, timer running.
    Press({{11, 'G'}});
    // A hand from somebody who has not had his turn reopens the closed question, and the None he
    // was given makes way for __N.
    EXPECT_EQ(core.m_questionOpen, 1);
    EXPECT_EQ(core.m_timer.GetState(), CAnswerTimerModel::RUNNING);
    EXPECT_EQ(session.m_answers[1][1], "__N");
    // Stop before he answers: his hand ran out.
    core.m_flags.m_enableRushStop = 1;
    core.OnQuizStop();
    // Stopping with a hand up is treated as a wrong answer, with the same colour and the same 4
    // points off.
    EXPECT_EQ(core.m_strip.GetButtonColor(1), Strip::COLOR_WRONG);
    EXPECT_EQ(session.m_points[1][1], -4);
    EXPECT_EQ(session.m_answers[1][1], "__N") << "the holder keeps his hand's answer";
    EXPECT_EQ(session.m_answers[3][1], "None");
    EXPECT_EQ(session.m_answerTimes[3][1], 0);
}

TEST_F(AdHoc, RushPromptTimeEndStopsTheQuestion)
{
    for (int host : {HOST_MT310, HOST_MT620})
    {
        SCOPED_TRACE(host);
        Begin(RunModes::RushQuiz, host);
        core.OnQuizStart();
        if (host == HOST_MT620)
        {
            port.Feed(HandUp(1));
            traffic.OnHostPoll();
        }
        else
            Press({{11, 'G'}});
        ASSERT_EQ(core.m_rushHandPending, 1);
        EXPECT_EQ(ui.promptCountdown, "30") << "no rush time on the slide";
        // 29 ticks take 30 down to 1; the thirtieth shows Time End in place of 0 and settles the
        // hand like a wrong answer.
        for (int i = 0; i < 29; ++i)
            core.m_rush.OnPromptTick();
        EXPECT_EQ(ui.promptCountdown, "1");
        core.m_rush.OnPromptTick();
        EXPECT_EQ(ui.promptCountdown, "Time End");
        // The prompt's timer must be gone by now, otherwise further ticks would come in for a hand
        // that is already settled.
        EXPECT_EQ(clock.running.count(CRunClock::TIMER_ORAL_PROMPT), 0u);
        EXPECT_EQ(core.m_questionOpen, 0);
        EXPECT_EQ(core.m_rushHandPending, 0);
        EXPECT_EQ(core.m_strip.GetButtonColor(1), Strip::COLOR_WRONG);
        EXPECT_EQ(session.m_points[1][1], -4);
    }
}

// On MT620 the holder gets a request frame of his own, where the MT310 host is sent its start
// frame again.
TEST_F(AdHoc, RushHandUpOnMt620)
{
    Begin(RunModes::RushQuiz, HOST_MT620);
    core.OnQuizStart();
    port.TakeWritten();
    port.Feed(HandUp(2));
    traffic.OnHostPoll();
    EXPECT_EQ(port.TakeWritten(), CHostProtocol::BuildRushRequestFrame(2, 1, 0))
        << "the holder is asked to answer, and no SESSION frame follows";
    EXPECT_EQ(core.m_strip.GetButtonColor(2), Strip::COLOR_RUSH_HAND);
    EXPECT_EQ(ui.promptName, "Bob");
    EXPECT_EQ(core.m_rush.FirstHand(1), 2);
    // Another hand is not asked; the holder's own is asked again.
    port.Feed(HandUp(3));
    traffic.OnHostPoll();
    EXPECT_TRUE(port.TakeWritten().empty());
    port.Feed(HandUp(2));
    traffic.OnHostPoll();
    EXPECT_EQ(port.TakeWritten(), CHostProtocol::BuildRushRequestFrame(2, 1, 0));
    // An answer of two keys to a Single Answer question is no answer.
    port.Feed(Answer(2, "AB"));
    traffic.OnHostPoll();
    // The hand stays pending after AB, so the holder can still send a valid single key.
    EXPECT_EQ(core.m_rushHandPending, 1);
    // Slot 3's right answer is put in first, so the holder has to be told by his slot and not by
    // the order of arrival.
    port.Feed(Answer(3, "A"));
    port.Feed(Answer(2, "A"));
    traffic.OnHostPoll();
    EXPECT_EQ(session.m_points[3][1], 0) << "only the holder answers";
    EXPECT_EQ(session.m_points[2][1], 10);
    EXPECT_EQ(core.m_strip.GetButtonColor(2), Strip::COLOR_ANSWERED);
    EXPECT_EQ(core.m_rushHandPending, 0);
    EXPECT_EQ(core.m_questionOpen, 0);
    ByteVector sent = port.TakeWritten();
    ByteVector accepted = CHostProtocol::BuildDeviceCommand(2, 0xE0);
    ASSERT_GE(sent.size(), accepted.size());
    EXPECT_EQ(ByteVector(sent.begin(), sent.begin() + static_cast<long>(accepted.size())),
              accepted);

    // The teacher's statistics: the first hand, right, his answer and the key.
    port.Feed(CHostProtocol::BuildLongFrame(FRAME_HOMEWORK, 0xEF21, {6}));
    traffic.OnHostPoll();
    ByteVector p = {3, 'T', 0, 3, 0, 'B', 'o', 'b', 0xEE, 'A', 0xEE, 'A', 0xEE};
    EXPECT_EQ(port.TakeWritten(), CHostProtocol::BuildStatisticsFrame(0x21, p));
}

// The teacher's remote has no place on the strip nor in the answer tables:
// its hand, answer keys and 0xEF are no student's, in every mode that takes
// them from students.
TEST_F(AdHoc, TeachersOwnHandAndAnswerKeysChangeNothing)
{
    for (const char* mode :
         {RunModes::RushQuiz, RunModes::NormalQuiz, RunModes::Elimination, RunModes::RollCall})
    {
        SCOPED_TRACE(mode);
        Begin(mode, HOST_MT620);
        core.OnQuizStart();
        port.TakeWritten();
        std::vector<uint32_t> colours;
        // Colours are noted after the start as the base to compare with. Slots 0 and 4 lie outside
        // the class of three and are watched too, in case a teacher's key is booked just beside
        // the students.
        for (int i = 0; i <= 4; ++i)
            colours.push_back(core.m_strip.GetButtonColor(i));
        // The remote's address goes low byte first, 0x21 then 0xEF, which is the 0xEF21 used for
        // the raised hand below.
        for (int k : {0x40, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0xEF})
            port.Feed(Sealed(Bytes({0xF4, 0x21, 0xEF, static_cast<uint8_t>(k)})));
        port.Feed(HandUp(0xEF21));
        // Eight keys and one hand make nine frames; twelve polls are enough to read them even if a
        // poll takes just one.
        for (int n = 0; n < 12; ++n)
            traffic.OnHostPoll();
        EXPECT_TRUE(port.TakeWritten().empty());
        for (int i = 0; i <= 4; ++i)
            EXPECT_EQ(core.m_strip.GetButtonColor(i), colours[static_cast<size_t>(i)]) << i;
        EXPECT_EQ(core.m_answeredCount, 0);
        EXPECT_EQ(core.m_rushHandPending, 0);
        EXPECT_FALSE(ui.promptShown);
        EXPECT_EQ(core.m_questionOpen, 1);
    }
}

// ---------------------------------------------------------------------------
// Elimination

TEST_F(AdHoc, EliminationPlayersGoOutAndStayOut)
{
    Begin(RunModes::Elimination, HOST_MT310);
    core.OnQuizStart();
    EXPECT_EQ(session.m_activeStudents, 3);
    Press({{11, 'A'}, {12, 'B'}}); // right, wrong; 13 silent
    core.OnQuizStop();
    // Wrong and silent players differ in colour until the page is turned; after that both show
    // COLOR_OUT, while the survivor's colour is cleared for the new question.
    EXPECT_EQ(core.m_strip.GetButtonColor(2), Strip::COLOR_WRONG);
    EXPECT_EQ(core.m_strip.GetButtonColor(3), Strip::COLOR_ELIMINATED);
    EXPECT_EQ(core.m_flags.m_enableElimStart, 0);

    core.OnQuizNextPage();
    EXPECT_EQ(core.m_strip.GetButtonColor(1), Strip::COLOR_NONE);
    EXPECT_EQ(core.m_strip.GetButtonColor(2), Strip::COLOR_OUT);
    EXPECT_EQ(core.m_strip.GetButtonColor(3), Strip::COLOR_OUT);
    EXPECT_EQ(core.m_flags.m_enableElimStart, 1) << "a slide not asked yet";
    // One player is left, and he is the base of the answered count: 0/1, not 0/3.
    EXPECT_EQ(session.m_activeStudents, 1);
    EXPECT_EQ(ui.answered, "0/1");
    core.OnQuizStart();
    EXPECT_EQ(core.m_elim.Remaining(2), 1);
    Press({{12, 'B'}, {13, 'B'}}); // out: ignored
    EXPECT_EQ(core.m_answeredCount, 0);
    EXPECT_NE(session.m_answers[2][2], "B");
    Press({{11, 'C'}}); // wrong: the last player goes out too
    core.OnQuizStop();

    core.OnQuizPrevPage();
    EXPECT_EQ(core.m_flags.m_enableElimStart, 0) << "an asked slide cannot start again";
    core.OnQuizNextPage();
    EXPECT_EQ(session.m_activeStudents, 0) << "every player out";
    // The flag is set by hand to try a start on an asked slide with no players left; the count
    // must stay at 0 and not fall back to the whole class.
    core.m_flags.m_enableElimStart = 1;
    core.OnQuizStart();
    EXPECT_EQ(session.m_activeStudents, 0);
}

TEST_F(AdHoc, EliminationClosesTheLoginsOnMt620)
{
    Begin(RunModes::Elimination, HOST_MT620, 2);
    core.OnQuizStart();
    EXPECT_EQ(core.m_loginClosed, 1);
    EXPECT_EQ(session.m_activeStudents, 2);
    // S3 is a student of the roster, so his refusal comes from the closed logins and not from an
    // unknown ID.
    port.Feed(CHostProtocol::BuildLongFrame(FRAME_LOGIN, 0x0503, {'S', '3'}));
    traffic.OnHostPoll();
    EXPECT_EQ(core.m_strip.m_loginCount, 2) << "nobody joins a game under way";
    EXPECT_TRUE(port.TakeWritten().size() < 12) << "and gets no reply";
}

TEST_F(AdHoc, F2MovesTheStripLeftRightAndBackToTheTop)
{
    Begin(RunModes::RushQuiz, HOST_MT310);
    std::vector<int> modes;
    for (int i = 0; i < 3; ++i)
    {
        core.OnCycleDeviceLabels();
        modes.push_back(core.m_deviceLabelMode);
    }
    // Three steps give 0, -1 and 1; the core's label mode and the position passed to the ui must
    // change together.
    EXPECT_EQ(modes, (std::vector<int>{0, -1, 1}));
    EXPECT_EQ(ui.docked, modes) << "the strip goes with each";

    // The teacher's remote moves it alike; on MT620 only once somebody is in.
    Begin(RunModes::Vote, HOST_MT620, 0);
    ui.docked.clear();
    auto f2 = [&]
    {
        port.Feed(Sealed(Bytes({0xF4, 0x21, 0xEF, 0x82})));
        traffic.OnHostPoll();
    };
    f2();
    // With nobody logged in the key is dropped and the mode stays at 0; after a login the next
    // step from there is -1, as in the cycle above.
    EXPECT_EQ(core.m_deviceLabelMode, 0);
    EXPECT_TRUE(ui.docked.empty());
    LogIn(1);
    f2();
    EXPECT_EQ(ui.docked, std::vector<int>{-1});
}

// ---------------------------------------------------------------------------
// Hand-raise

TEST_F(AdHoc, HandRaiseMarksTheFirstHandOfEachTurn)
{
    Begin(RunModes::HandRaise, HOST_MT310);
    EXPECT_EQ(ui.menu, CRunCommandFlags::MENU_HAND_RAISE);
    std::vector<bool> commandOnWhileMarking;
    int points = 6;
    // Plays the teacher: while the mark dialog is open it notes whether commands are enabled and
    // sets the mark. The variable points is captured by reference, so changing it later changes
    // the next mark.
    ui.onOpen = [&](int state)
    {
        if (state != CActivityRunCore::POPUP_MARK)
            return;
        commandOnWhileMarking.push_back(ui.commandEnabled);
        core.m_handRaise.m_markPoints = points;
    };
    core.OnQuizStart();
    EXPECT_EQ(core.m_handRaise.m_handQuestionNo, 1);
    EXPECT_EQ(port.TakeWritten(), Bytes({0x5A, 0x80, 0xDA}));
    Press({{12, 'G'}, {13, 'G'}}); // the first hand closes the turn
    EXPECT_EQ(Opened(CActivityRunCore::POPUP_MARK), 1);
    EXPECT_EQ(commandOnWhileMarking, std::vector<bool>{false});
    EXPECT_TRUE(ui.commandEnabled);
    EXPECT_EQ(session.m_points[2][1], 6);
    EXPECT_EQ(session.m_totalPoints[2], 6);
    EXPECT_EQ(session.m_answers[2][1], "__N");
    EXPECT_EQ(session.m_answers[3][1], "None");
    EXPECT_EQ(ui.promptMessage, "Congratulations! You get: 6 point.");
    EXPECT_EQ(port.TakeWritten(), Bytes({0x5B, 0x80, 0xDB}));
    EXPECT_EQ(core.m_flags.m_enableHandRaiseReport, 1);

    // A new turn on the same slide: he stays magenta and his hand is no hand.
    core.OnQuizStart();
    EXPECT_EQ(core.m_strip.GetButtonColor(2), Strip::COLOR_ELIMINATED);
    // Bob already has his mark on this slide, so the new turn begins with him counted: 1/3.
    EXPECT_EQ(ui.answered, "1/3");
    Press({{12, 'G'}});
    EXPECT_EQ(Opened(CActivityRunCore::POPUP_MARK), 1);
    points = -4;
    Press({{11, 'G'}});
    EXPECT_EQ(session.m_points[1][1], -4);
    EXPECT_EQ(ui.promptMessage, "You get: -4 point.");
    EXPECT_EQ(session.m_points[2][1], 6) << "an earlier turn's mark stays";

    // Slides 1, 2 started, slide 1 again, then slide 3 gets number 3.
    core.OnQuizNextPage();
    EXPECT_EQ(core.m_strip.GetButtonColor(1), Strip::COLOR_NONE) << "another slide";
    core.OnQuizStart();
    core.OnQuizStop();
    core.OnQuizPrevPage();
    EXPECT_EQ(core.m_strip.GetButtonColor(1), Strip::COLOR_ELIMINATED);
    core.OnQuizStart();
    EXPECT_EQ(core.m_handRaise.m_handQuestionNo, 1);
    core.OnQuizStop();
    show.AddQuestion("Single Answer", "C", 10, 30);
    core.OnQuizNextPage();
    core.OnQuizNextPage();
    core.OnQuizStart();
    // This is the fifth start but the third slide: a slide gets its number at its first start and
    // keeps it, so slide 3 becomes 3 although slide 1 was started three times.
    EXPECT_EQ(core.m_handRaise.m_handQuestionNo, 3);
    EXPECT_EQ(session.m_itemCount, 3);
    CRunResultsInput in = CRunResultsInput::FromRunCore(core);
    EXPECT_EQ(in.m_handQuestionCount, 3);
    EXPECT_EQ(in.m_itemOfSlide, (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(AdHoc, MarkClosedWithoutAChoiceCreditsNothing)
{
    Begin(RunModes::HandRaise, HOST_MT310);
    core.m_handRaise.m_markPoints = 8; // left from an earlier mark
    core.OnQuizStart();
    Press({{11, 'G'}}); // the dialog closes by Esc: nothing is chosen
    // No onOpen hook sets a mark here, so the 8 must be cleared before the dialog's result is
    // used, or S1 would be credited with it.
    EXPECT_EQ(session.m_points[1][1], 0);
}

TEST_F(AdHoc, MarkDialogTakesTheRemotesKeys)
{
    Begin(RunModes::HandRaise, HOST_MT310);
    // The dialog is made to look open by hand, because the popup state decides where a teacher's
    // key goes.
    core.m_popupState = CActivityRunCore::POPUP_MARK;
    ui.open[CActivityRunCore::POPUP_MARK] = true;
    // 0x82 is the key that moves the strip in the F2 test; with the mark dialog open it steps the
    // choice down instead.
    for (uint8_t key : {0x80, 0x87, 0x82, 0x85})
        records.OnTeacherRecord(key);
    EXPECT_EQ(ui.calls,
              (std::vector<std::string>{"post 16 1225 0", "post 16 1226 0", "post 16 16 0"}))
        << "Up, Down, then Exit closes it with its choice; Start waits";
}

// ---------------------------------------------------------------------------
// Quick Grouping

TEST(QuickGroupingCounts, EveryStudentInOneGroupOrAbsent)
{
    // The choices are indexed by slot with entry 0 spare. The counts hold groups 1 to 7 and then
    // the absent, so the eight numbers add up to the class size.
    struct Case
    {
        const char* what;
        std::vector<int> choice;
        int classSize;
        CQuickGrouping::Counts counts;
    } cases[] = {
        {"nobody pressed", {0, 0, 0, 0}, 3, {0, 0, 0, 0, 0, 0, 0, 3}},
        {"groups 1, 7 and 1", {0, 1, 7, 1}, 3, {2, 0, 0, 0, 0, 0, 1, 0}},
        {"a value outside 1..7 is absence", {0, 9, -1, 2}, 3, {0, 1, 0, 0, 0, 0, 0, 2}},
        {"a class beyond the list", {0, 3}, 2, {0, 0, 1, 0, 0, 0, 0, 1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CQuickGrouping::CountGroups(c.choice, c.classSize), c.counts) << c.what;
}

TEST_F(AdHoc, QuickGroupingRoundOnMi150)
{
    Begin(RunModes::QuickGrouping, HOST_MI150);
    EXPECT_EQ(ui.menu, CRunCommandFlags::MENU_GROUPING);
    core.OnQuizStart();
    EXPECT_EQ(port.TakeWritten(), Bytes({0x5A, 0x80, 0xDA}));
    EXPECT_EQ(core.m_flags.m_enableGroupingExit, 0);
    Press({{11, 'B'}, {12, 'G'}, {11, 'D'}}); // a student may change his group
    // Here G is group 7 and not the hand key. Three keys from two students count as 2, since S1's
    // B, group 2, is replaced by his D, group 4.
    EXPECT_EQ(core.m_answeredCount, 2);
    EXPECT_EQ(core.m_strip.GetButtonColor(1), 0xFF00FFu);
    EXPECT_EQ(core.m_strip.GetButtonColor(2), 0xFF0080u);
    // Stop from the remote: the results open once the read has returned,
    // and the host takes keys until they have closed.
    ui.putOff = true;
    core.OnQuizStop();
    EXPECT_EQ(port.TakeWritten(), ByteVector{}) << "the stop frame before the results";
    // With putOff set the ui keeps the step that opens the results instead of running it, so the
    // test can look at the port in between.
    ASSERT_EQ(ui.putOffSteps.size(), 1u);
    ui.onOpen = [&](int)
    { EXPECT_EQ(port.TakeWritten(), ByteVector{}) << "the stop frame with the results open"; };
    // The step is moved out and the list emptied before it runs, with putOff off again so that the
    // window opens inside the call.
    auto open = std::move(ui.putOffSteps.front());
    ui.putOffSteps.clear();
    ui.putOff = false;
    open();
    ui.onOpen = nullptr;
    EXPECT_EQ(Opened(CActivityRunCore::POPUP_GROUPING_RESULT), 1);
    EXPECT_EQ(core.m_grouping.m_counts, (CQuickGrouping::Counts{0, 0, 0, 1, 0, 0, 1, 1}));
    EXPECT_EQ(port.TakeWritten(), Bytes({0x5B, 0x80, 0xDB}));
    EXPECT_EQ(session.m_groupChoice, (std::vector<int>{0, 4, 7, 0}));
    EXPECT_TRUE(session.AnyQuestionMarked());
    core.OnQuizResult();
    EXPECT_EQ(Opened(CActivityRunCore::POPUP_GROUPING_RESULT), 2);
    // A new round starts everybody afresh.
    core.OnQuizStart();
    // The start wipes the last round's choices; if they were kept, students who press nothing this
    // time would still count as grouped.
    EXPECT_EQ(session.m_groupChoice, (std::vector<int>{0, 0, 0, 0}));
    core.OnQuizStop();
    core.OnQuizExit();
    EXPECT_TRUE(ui.ended);
}

// ---------------------------------------------------------------------------
// Oral questions

TEST(OralPoints, TypedPointsStayWithin0To250)
{
    struct Case
    {
        const char* typed;
        int points;
    } cases[] = {{"", 0}, {"999", 250}, {"250", 250}, {"7", 7}, {"0", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(COralQuestion::ClampPoints(c.typed), c.points) << c.typed;
}

// Scores an oral question from answers and colours put in by hand, without starting a turn:
// setting the answer rates the three students by the activity's mode.
TEST_F(AdHoc, OralScoringByTheActivitysMode)
{
    struct Case
    {
        const char* mode;
        const char* set;
        std::vector<int> points;       // students 1..3
        std::vector<uint32_t> colours; // after the scoring
    } cases[] = {
        // Student 1 answered B, 2 answered A, 3 nothing ("None"); 2 held the hand.
        {RunModes::NormalQuiz, "A", {0, 20, 0}, {Strip::COLOR_ANSWERED, Strip::COLOR_ANSWERED, 0}},
        {RunModes::NormalQuiz, "", {0, 0, 0}, {Strip::COLOR_ANSWERED, Strip::COLOR_ANSWERED, 0}},
        {RunModes::RushQuiz, "B", {20, -20, 0}, {Strip::COLOR_ANSWERED, Strip::COLOR_WRONG, 0}},
        // No answer set: the hand answered nothing wrong, and its colour goes.
        {RunModes::RushQuiz, "", {0, 0, 0}, {Strip::COLOR_ANSWERED, Strip::COLOR_ANSWERED, 0}},
        {RunModes::Elimination,
         "A",
         {0, 20, 0},
         {Strip::COLOR_WRONG, Strip::COLOR_ANSWERED, Strip::COLOR_ELIMINATED}},
        {RunModes::Elimination,
         "",
         {0, 0, 0},
         {Strip::COLOR_WRONG, Strip::COLOR_WRONG, Strip::COLOR_ELIMINATED}},
    };
    // In the Rush row for B the hand holder loses 20 for his A and S1 gains 20 for his B. In
    // Elimination an empty answer leaves nobody right, so S1 and S2 turn wrong and the silent S3
    // is eliminated.
    for (const Case& k : cases)
    {
        SCOPED_TRACE(std::string(k.mode) + " answer '" + k.set + "'");
        Begin(k.mode, HOST_MT310);
        session.m_currentQuestion = 1;
        core.SetAnswer(1, 1, "B");
        core.SetAnswer(2, 1, "A");
        core.SetAnswer(3, 1, "None");
        core.SetMark(1, 1, 5); // an earlier scoring is replaced, not added to
        core.m_strip.SetButtonColor(1, Strip::COLOR_ANSWERED);
        const bool rush = std::string(k.mode) == RunModes::RushQuiz;
        core.m_strip.SetButtonColor(2, rush ? Strip::COLOR_RUSH_HAND : Strip::COLOR_ANSWERED);
        core.m_oral.NoteHandHolder(1, 2); // read in Rush only
        core.m_oral.SetAnswer(k.set, 20);
        for (int i = 1; i <= 3; ++i)
        {
            EXPECT_EQ(session.m_points[i][1], k.points[i - 1]) << i;
            EXPECT_EQ(session.m_totalPoints[i], k.points[i - 1]) << i;
            EXPECT_EQ(core.m_strip.GetButtonColor(i), k.colours[i - 1]) << i;
        }
        EXPECT_EQ(session.m_correctAnswers[1], k.set);
        EXPECT_EQ(session.m_questionPoints[1], 20);
        // The class total follows the new marks, negative ones included: 20 - 20 + 0 = 0 in the
        // Rush row for B.
        EXPECT_EQ(session.m_classTotalPoints, k.points[0] + k.points[1] + k.points[2]);
    }
}

} // namespace
