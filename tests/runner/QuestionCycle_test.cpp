/*
 * Drives the activity runner through whole quizzes with a fake port, screen, slide show and clock,
 * and checks the bytes sent to the host, the session's results and what the screen was told. Host
 * input is fed into the port as raw frames or records and reaches the core when a test calls the
 * traffic object (MT620) or the records object (MT310); a few tests call the scoring or record
 * entry directly. Time passes by explicit ticks. The core, the session and the show share state,
 * so a question has to be started, answered and stopped in that order before its statistics can be
 * read.
 */
#include "RunnerFixture.h"

#include "activity/runner/CRunResultsInput.h"
#include "activity/runner/RunModes.h"
#include "app/CResponseApp.h"
#include "app/CSoundPlayer.h"
#include "res/StringTable.h"

namespace
{

using Strip = CDeviceStripModel;

// The typed ID travels as the raw payload bytes, in the case the student typed it. The frame is
// addressed by device number, since a slot exists only once the login has been accepted.
ByteVector Login(int device, const std::string& id)
{
    return CHostProtocol::BuildLongFrame(FRAME_LOGIN, device, ByteVector(id.begin(), id.end()));
}

// Answers are addressed by the slot given at login, not by the device number: device 0x0501 logs
// in first and then answers as slot 1.
ByteVector Answer(int slot, int token, const std::string& keys)
{
    // The session token goes ahead of the keys, low byte first, so 0x1234 is sent as 34 12.
    ByteVector payload = {static_cast<uint8_t>(token & 0xFF), static_cast<uint8_t>(token >> 8)};
    payload.insert(payload.end(), keys.begin(), keys.end());
    return CHostProtocol::BuildLongFrame(FRAME_ANSWER, slot, payload);
}

// Three rostered students and five single-answer slides, 10 points and 30 seconds each. The
// activity has already begun when a test body starts, so the opening frame is waiting in the port;
// a test that compares written bytes has to take that frame or expect it.
class Mt620Cycle : public RunnerTest
{
protected:
    void SetUp() override
    {
        SetUpSession(3, RunModes::NormalQuiz);
        core.m_rosterIds = {"S1", "S2", "S3"};
        core.m_rosterNames = {"Ann", "Bob", "Cid"};
        const char* answers[] = {"A", "B", "C", "D", "A"};
        for (const char* a : answers)
            show.AddQuestion("Single Answer", a, 10, 30);
        // One entry per slide: the question types first, then the option counts. The 4 comes back
        // as the option count in the session frames that the tests expect.
        LoadQuestions({0, 0, 0, 0, 0}, {4, 4, 4, 4, 4});
        core.BeginActivity(HOST_MT620, 0, false);
    }
};

TEST_F(Mt620Cycle, NormalQuizOfFiveQuestionsFromStartToExit)
{
    // Building the screen closes answering and starts the poll.
    EXPECT_EQ(port.TakeWritten(), CHostProtocol::BuildRunnerSessionFrame(0x1234, 2, 0, 0, 4, 1));
    // Without this timer a running program would not read the port; the tests call OnHostPoll
    // themselves in its place.
    EXPECT_TRUE(clock.running.count(CRunClock::TIMER_HOST_POLL));

    // Two students log in by typed ID (any case); an unknown ID is refused.
    port.Feed(Login(0x0501, "s1"));
    port.Feed(Login(0x0502, "S2"));
    port.Feed(Login(0x0503, "S9"));
    traffic.OnHostPoll();
    // The replies come in the order the logins were read, and each repeats the ID as typed, so
    // "s1" comes back in lower case although the roster holds "S1". Slots are handed out from 1.
    ByteVector expected = CHostProtocol::BuildLoginAcceptedReply(0x0501, 1, 1, 0x1234, "s1");
    auto s2 = CHostProtocol::BuildLoginAcceptedReply(0x0502, 2, 1, 0x1234, "S2");
    auto s9 = CHostProtocol::BuildLoginUnknownReply(0x0503, 7, 0x1234, "S9");
    // TakeWritten returns everything written since the last take as one run of bytes, so the three
    // replies have to be joined before comparing.
    expected.insert(expected.end(), s2.begin(), s2.end());
    expected.insert(expected.end(), s9.begin(), s9.end());
    EXPECT_EQ(port.TakeWritten(), expected);
    EXPECT_EQ(core.m_deviceCount, 2);
    EXPECT_EQ(core.m_strip.m_loginCount, 2);
    EXPECT_EQ(ui.answered, "0/2");

    // Each pass is one full question: start, four seconds, two answers, stop, next. The third
    // argument of the session frame is the question number; the second is the command, 3 to open
    // and 2 to close.
    for (int q = 1; q <= 5; ++q)
    {
        SCOPED_TRACE(q);
        core.OnQuizStart();
        EXPECT_EQ(port.TakeWritten(),
                  CHostProtocol::BuildRunnerSessionFrame(0x1234, 3, q, 0, 4, 1));
        EXPECT_EQ(core.m_startCaption, "Pause Timing");
        EXPECT_EQ(core.m_timer.GetSeconds(), 30);
        // Next stays disabled while the question is open and comes back after the stop, which the
        // end of the loop checks.
        EXPECT_EQ(core.m_flags.m_enableQuizNext, 0);
        // Four ticks before the answers arrive give an answer time of 4 seconds, and 5 x 4 = 20 in
        // the total after the loop.
        for (int t = 0; t < 4; ++t)
            core.OnAnswerTimerTick();
        // Student 1 answers right (lower case counts), student 2 wrong.
        std::string right = show.GetShapes(q)[3].text;
        // Question 2 is the one answered in lower case: its right answer is B and "b" still has to
        // earn the 10 points.
        port.Feed(Answer(1, 0x1234, q == 2 ? "b" : right));
        // Picks a letter that is wrong for this slide: C where the answer is A (questions 1 and
        // 5), A for the others.
        port.Feed(Answer(2, 0x1234, right == "A" ? "C" : "A"));
        traffic.OnHostPoll();
        EXPECT_EQ(ui.answered, "2/2");
        core.OnQuizStop();
        EXPECT_EQ(port.TakeWritten(),
                  CHostProtocol::BuildRunnerSessionFrame(0x1234, 2, q, 0, 4, 1));
        EXPECT_EQ(session.m_points[1][q], 10);
        EXPECT_EQ(session.m_points[2][q], 0);
        EXPECT_EQ(session.m_answerTimes[1][q], 4);
        EXPECT_EQ(session.m_questionMarks[q], 1);
        EXPECT_EQ(session.m_rightCounts[q], 1);
        EXPECT_EQ(session.m_wrongCounts[q], 1);
        EXPECT_EQ(core.m_strip.GetButtonColor(1), Strip::COLOR_ANSWERED);
        EXPECT_EQ(ui.status, q == 5 ? "Qu: 5(All Done)" : "Qu: " + std::to_string(q) + "(Done)");
        EXPECT_EQ(core.m_flags.m_enableQuizNext, 1);
        core.OnQuizNextPage();
    }
    // Five right answers at 10 points give 50; student 2 was wrong each time and stays at 0.
    EXPECT_EQ(session.m_totalPoints[1], 50);
    EXPECT_EQ(session.m_totalPoints[2], 0);
    EXPECT_EQ(session.m_totalTimes[1], 20);
    EXPECT_EQ(show.current, 1) << "Next on the last slide goes to slide 1";

    core.OnQuizExit();
    // Writes keeps the single writes apart, which is needed here to look at the last two
    // separately.
    auto written = port.Writes();
    // Has to be an ASSERT: with fewer than two writes the unsigned index below would wrap round
    // and read outside the vector.
    ASSERT_GE(written.size(), 2u);
    // Leaving sends command 1 as the very last frame. It carries question number 1, not 5, after
    // Next has gone round to the first slide.
    EXPECT_EQ(written[written.size() - 1],
              CHostProtocol::BuildRunnerSessionFrame(0x1234, 1, 1, 0, 4, 1));
    EXPECT_EQ(written[written.size() - 2][3], 0xE3);
    EXPECT_TRUE(ui.ended);
    EXPECT_EQ(session.m_classTotalPoints, 50);
}

// Student 3 never logs in and so is not counted as missing: of the two who did, one is silent,
// which makes the count of missing answers 1 and not 2.
TEST_F(Mt620Cycle, SilentDevicesGetNoneAndTheirTimeAtTimeUp)
{
    port.Feed(Login(0x0501, "S1"));
    port.Feed(Login(0x0502, "S2"));
    traffic.OnHostPoll();
    core.OnQuizStart();
    port.Feed(Answer(1, 0x1234, "A"));
    traffic.OnHostPoll();
    // Drops the open frame, so that the comparison after the ticks sees just what time-up writes.
    port.TakeWritten();
    // Thirty ticks use up the slide's 30 seconds. The last one ends the question without a call to
    // OnQuizStop, and the silent student is charged the full 30.
    for (int t = 0; t < 30; ++t)
        core.OnAnswerTimerTick();
    // Time-up stops like Stop: command 2, a stopped (red) timer.
    EXPECT_EQ(port.TakeWritten(), CHostProtocol::BuildRunnerSessionFrame(0x1234, 2, 1, 0, 4, 1));
    EXPECT_EQ(core.m_timer.GetState(), CAnswerTimerModel::STOPPED);
    EXPECT_EQ(session.m_answers[2][1], "None");
    EXPECT_EQ(session.m_answerTimes[2][1], 30);
    EXPECT_EQ(session.m_noAnswerCounts[1], 1);
}

// The stop leaves the statistics the histogram and the writer read: counts,
// rates over the participants, their average time and their number.
TEST_F(Mt620Cycle, StopLeavesTheQuestionStatistics)
{
    // The class settings left the whole class counted in; on these hosts the
    // students count in as they log in.
    session.m_activeStudents = 3;
    // Begins a second time so that the activity starts from the count set above. The three logins
    // must then count from zero; a start that kept the old 3 would end at 6.
    core.BeginActivity(HOST_MT620, 0, false);
    for (int i = 1; i <= 3; ++i)
        port.Feed(Login(0x0500 + i, "S" + std::to_string(i)));
    traffic.OnHostPoll();
    EXPECT_EQ(session.m_activeStudents, 3);
    core.OnQuizStart();
    for (int t = 0; t < 4; ++t)
        core.OnAnswerTimerTick();
    port.Feed(Answer(1, 0x1234, "A"));
    port.Feed(Answer(2, 0x1234, "B"));
    traffic.OnHostPoll();
    core.OnQuizStop();
    EXPECT_EQ(session.m_rightCounts[1], 1);
    EXPECT_EQ(session.m_wrongCounts[1], 1);
    EXPECT_EQ(session.m_noAnswerCounts[1], 1);
    // The silent student stays in the divisor: one right out of three, not one out of two.
    EXPECT_FLOAT_EQ(session.m_rightRates[1], 1.0f / 3);
    ASSERT_GT(session.m_itemAverageTimes.size(), 1u);
    // Both answers came after four ticks and the question was stopped at four, so each student's
    // time is 4 and so is the average.
    EXPECT_FLOAT_EQ(session.m_itemAverageTimes[1], 4.0f);
    ASSERT_GT(session.m_itemParticipants.size(), 1u);
    EXPECT_EQ(session.m_itemParticipants[1], 3);
}

// OnQuizStart is a toggle: called while a question runs, it pauses the timer but leaves answering
// open, and it sends the open command again with the same question number.
TEST_F(Mt620Cycle, PauseResendsOpenAndASecondAnswerFlipsTheButton)
{
    port.Feed(Login(0x0501, "S1"));
    traffic.OnHostPoll();
    core.OnQuizStart();
    port.TakeWritten();
    core.OnQuizStart(); // pause
    EXPECT_EQ(core.m_timer.GetState(), CAnswerTimerModel::PAUSED);
    EXPECT_EQ(port.TakeWritten(), CHostProtocol::BuildRunnerSessionFrame(0x1234, 3, 1, 0, 4, 1));
    // Both keys are read in one poll. The later one replaces the earlier, so A earns the 10
    // points, while the count of students who answered stays at 1.
    port.Feed(Answer(1, 0x1234, "B"));
    port.Feed(Answer(1, 0x1234, "A"));
    traffic.OnHostPoll();
    EXPECT_EQ(core.m_strip.GetButtonColor(1), Strip::COLOR_ANSWERED_AGAIN);
    EXPECT_EQ(core.m_answeredCount, 1);
    EXPECT_EQ(session.m_points[1][1], 10);
}

TEST_F(Mt620Cycle, TeachingPlanSlideIsRefusedWithTheTimedBox)
{
    // Slides are numbered from 1, and shape 2 of a fixture slide is the box whose text gives the
    // question mode. Changing that text is enough to change how Start treats the slide.
    show.slides[1][2].text = "Teaching Plan";
    port.TakeWritten();
    core.OnQuizStart();
    EXPECT_EQ(ui.timedInfo, "Currently in teaching plan mode.  Can not start testing.");
    EXPECT_EQ(core.m_popupState, CActivityRunCore::POPUP_INFO_BOX);
    EXPECT_TRUE(clock.running.count(CRunClock::TIMER_INFO_BOX));
    EXPECT_TRUE(port.TakeWritten().empty());
    // The box has no button to press here; its timer closes it and gives the pop-up state back.
    core.OnInfoBoxTimer();
    EXPECT_EQ(core.m_popupState, CActivityRunCore::POPUP_NONE);
    EXPECT_FALSE(ui.open[12]);
}

// Scoring a slide question, case by case.
TEST_F(Mt620Cycle, ScoringByQuestionType)
{
    // The option texts matter for the two-option cases, where the keys T and F stand for an
    // option. With "A. True" and "B. False", T counts as A; "Yes" and "No" pair up the same way,
    // and the plain letter still works.
    struct Case
    {
        const char* what;
        const char* mode;
        const char* answer;
        int optionCount;
        const char* optionA;
        const char* optionB;
        std::vector<std::string> keys; // answers in arrival order
        int mark;
    };
    // Single and multiple answers are compared differently: "BA" fails a single answer although it
    // contains B, while "CA" matches "AC" because the order does not count. Cloze text must match
    // in case too. In the cases with two keys the last one decides.
    const Case cases[] = {
        {"single, right", "Single Answer", "B", 4, "A. x", "B. y", {"B"}, 10},
        {"single, two keys", "Single Answer", "B", 4, "A. x", "B. y", {"BA"}, 0},
        {"multiple, any order", "Multiple Answer", "AC", 4, "A. x", "B. y", {"CA"}, 10},
        {"multiple, missing a letter", "Multiple Answer", "AC", 4, "A. x", "B. y", {"A"}, 0},
        {"cloze, exact text", "Colze Test", "Paris", 0, "", "", {"Paris"}, 10},
        {"cloze, other case", "Colze Test", "Paris", 0, "", "", {"PARIS"}, 0},
        {"true/false, T on the true option",
         "Single Answer",
         "A",
         2,
         "A. True",
         "B. False",
         {"T"},
         10},
        {"true/false, F on the false option",
         "Single Answer",
         "B",
         2,
         "A. Yes",
         "B. No",
         {"F"},
         10},
        {"true/false, letter", "Single Answer", "B", 2, "A. T", "B. F", {"B"}, 10},
        // A changed wrong answer does not keep the points of the right one.
        {"true/false, right then wrong",
         "Single Answer",
         "A",
         2,
         "A. True",
         "B. False",
         {"T", "F"},
         0},
        {"true/false, right then other key",
         "Single Answer",
         "A",
         2,
         "A. True",
         "B. False",
         {"T", "X"},
         0},
        {"single, right then wrong", "Single Answer", "A", 4, "A. x", "B. y", {"A", "B"}, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Session, show, port and core are new for each case, so no points carry over. The fake
        // screen and clock are the fixture's and are shared.
        CQuizSession s;
        s.m_studentCount = 1;
        s.m_activityMode = RunModes::NormalQuiz;
        s.Reset(HOST_MT620);
        s.PrepareStudents();
        FakeShow sh;
        sh.AddQuestion(c.mode, c.answer, 10, 30);
        // Entry 0 is a filler, as questions count from 1. Cloze cases get type 0 just like single
        // answers, so the type number does not tell the two apart; the slide's mode text and the
        // option count do.
        s.m_questionTypeList = {0, std::string(c.mode) == "Multiple Answer" ? 1 : 0};
        s.m_questionTypes[1] = s.m_questionTypeList[1];
        s.m_optionCount[1] = c.optionCount;
        s.m_optionTexts[1][0] = c.optionA;
        s.m_optionTexts[1][1] = c.optionB;
        CFakeHostPort p;
        p.Open(1, BAUD_FRAMED);
        CActivityRunCore k(p, ui, sh, clock, s);
        k.BeginActivity(HOST_MT620, 0, false);
        // Puts the student on the strip and sets the device count by hand, which stands in for the
        // login frame and the poll.
        k.m_strip.AddLogin("S1", 0);
        k.m_deviceCount = 1;
        k.OnQuizStart();
        for (const std::string& key : c.keys)
            k.ScoreAnswerMT620(1, key);
        EXPECT_EQ(s.m_points[1][1], c.mark);
        // The total has to follow a changed answer as well: T then F first adds 10 and must end at
        // 0, not keep the 10.
        EXPECT_EQ(s.m_totalPoints[1], c.mark);
    }
}

TEST_F(Mt620Cycle, WireTypesOfShortAnswerAndAdLibTrueFalse)
{
    show.slides[2][2].text = "Short Answer";
    // The session's type number differs from the one on the wire: type 3 is sent as type 2, with
    // 26 as the option count.
    session.m_questionTypeList[2] = 3;
    show.current = 2;
    port.TakeWritten();
    core.OnQuizStart();
    // The question number is 1 although slide 2 is shown, because it counts the questions asked
    // and not the slides.
    EXPECT_EQ(port.TakeWritten(), CHostProtocol::BuildRunnerSessionFrame(0x1234, 3, 1, 2, 26, 1));
    core.OnQuizStop();
    port.TakeWritten();

    // A true/false question asked from the teacher's remote (type 6).
    int teacher = TEACHER_DEVICE_BASE + 0x21;
    // After 0xF7 come the device number, low byte first, a length that counts the bytes after it
    // (3 here), the question type, the option count and the answer.
    port.Feed(Sealed(Bytes({0xF7, teacher & 0xFF, teacher >> 8, 3, 6, 2, 'T'})));
    traffic.OnHostPoll();
    auto writes = port.Writes();
    ASSERT_GE(writes.size(), 2u);
    // The remote gets its own command first, and only then is the question opened for the class.
    EXPECT_EQ(writes[writes.size() - 2], CHostProtocol::BuildDeviceCommand(teacher, 0xE0));
    // The remote's type 6 is sent to the devices as an ordinary type 0 question with two options.
    // Its number is 2, since it follows the slide question above.
    EXPECT_EQ(writes.back(), CHostProtocol::BuildRunnerSessionFrame(0x1234, 3, 2, 0, 2, 1));
    // A question that belongs to no slide is entered as -1 in the list of asked items.
    EXPECT_EQ(core.m_askedItems.back(), -1);
}

// Questions asked from the teacher's remote are scored on their own answer
// (5 points), and each keeps its answer for the save.
TEST_F(Mt620Cycle, AdLibQuestionsKeepTheirAnswers)
{
    port.Feed(Login(0x0501, "S1"));
    traffic.OnHostPoll();
    int teacher = TEACHER_DEVICE_BASE + 0x21;
    // Sends one question as the remote would and polls, so the question is open when the call
    // returns. The length byte covers type, option count and answer: "CA" gives 2 + 2 = 4.
    auto ask = [&](int type, const std::string& answer)
    {
        ByteVector body = {0xF7,
                           static_cast<uint8_t>(teacher & 0xFF),
                           static_cast<uint8_t>(teacher >> 8),
                           static_cast<uint8_t>(answer.size() + 2),
                           static_cast<uint8_t>(type),
                           4};
        body.insert(body.end(), answer.begin(), answer.end());
        port.Feed(Sealed(body));
        traffic.OnHostPoll();
    };
    ask(1, "CA");
    // Type 1 is a multiple answer, so "ac" matches "CA" whatever the order or case. It earns 5
    // points, not the 10 of the slide on show.
    port.Feed(Answer(1, 0x1234, "ac"));
    traffic.OnHostPoll();
    EXPECT_EQ(session.m_points[1][1], 5);
    core.OnQuizStop();
    ask(0, "B");
    port.Feed(Answer(1, 0x1234, "B"));
    traffic.OnHostPoll();
    EXPECT_EQ(session.m_points[1][2], 5);
    core.OnQuizStop();
    EXPECT_EQ(core.m_askedItems, (std::vector<int>{-1, -1}));
    // Entry 0 stays empty because questions count from 1. The answer is kept as the teacher sent
    // it, "CA", not sorted.
    EXPECT_EQ(CRunResultsInput::FromRunCore(core).m_onlineAnswers,
              (std::vector<std::string>{"", "CA", "B"}));
}

TEST_F(Mt620Cycle, DeadLinkIsShownAndNotRunSilently)
{
    // Refusing to open has to be set as well as closing the port, because the core tries to reopen
    // a closed port when it writes.
    port.m_failOpen = true;
    port.Close();
    core.OnQuizStart();
    EXPECT_TRUE(ui.linkLost);
    port.m_failOpen = false;
    core.OnQuizStart(); // the next write reopens the port
    EXPECT_FALSE(ui.linkLost);
}

// ---------------------------------------------------------------------------

class Mt310Cycle : public RunnerTest
{
protected:
    // On these hosts nobody logs in: the roster of device numbers is the class, and entry 0 is a
    // filler so that devices 12, 40 and 415 are students 1 to 3. Six options make F a valid key
    // that is wrong on each of the five slides.
    void SetUp() override
    {
        SetUpSession(3, RunModes::NormalQuiz);
        session.Reset(HOST_MT310);
        core.m_rosterDevices = {0, 12, 40, 415};
        const char* answers[] = {"A", "B", "C", "D", "E"};
        for (const char* a : answers)
            show.AddQuestion("Single Answer", a, 5, 20);
        LoadQuestions({0, 0, 0, 0, 0}, {6, 6, 6, 6, 6});
        core.BeginActivity(HOST_MT310, 0, false);
    }

    static ByteVector Key(int device, char letter) { return KeyRecord(device, letter); }
};

TEST_F(Mt310Cycle, NormalQuizOfFiveQuestionsFromStartToExit)
{
    // 0x5B closes answering and 0x5A opens it. In both commands the third byte is the sum of the
    // first two, for example 0x5B + 0x80 = 0xDB.
    EXPECT_EQ(port.TakeWritten(), Bytes({0x5B, 0x80, 0xDB}));
    EXPECT_TRUE(clock.running.count(CRunClock::TIMER_RECORD_POLL));
    EXPECT_EQ(core.m_strip.m_loginCount, 3);
    for (int q = 1; q <= 5; ++q)
    {
        SCOPED_TRACE(q);
        // A record that begins with 0x00 is a key on the teacher's remote, with the key code in
        // the second byte. The whole quiz is run by such records instead of calls to the core.
        port.Feed(Bytes({0x00, 0x85, 0x85})); // the teacher's Start
        records.OnHostRecords();
        EXPECT_EQ(port.TakeWritten(), Bytes({0x5A, 0x80, 0xDA}));
        core.OnAnswerTimerTick();
        core.OnAnswerTimerTick();
        // The answers run from A to E with the slides, so question 3 gives 'A' + 2 = 'C'.
        char right = static_cast<char>('A' + q - 1);
        port.Feed(Key(12, right));
        port.Feed(Key(40, 'F'));
        port.Feed(Key(40, right)); // changed to the right answer
        port.Feed(Key(99, right)); // not in the class
        records.OnHostRecords();
        // Device 40 pressed twice but counts once, and device 99 is on no roster and counts not at
        // all, which leaves 2 of 3.
        EXPECT_EQ(ui.answered, "2/3");
        port.Feed(Bytes({0x00, 0x86, 0x86})); // Stop
        records.OnHostRecords();
        EXPECT_EQ(port.TakeWritten(), Bytes({0x5B, 0x80, 0xDB}));
        EXPECT_EQ(session.m_points[1][q], 5);
        EXPECT_EQ(session.m_points[2][q], 5);
        EXPECT_EQ(session.m_answers[3][q], "None");
        // A student who never answers is given the time at which the question was stopped, here
        // two ticks.
        EXPECT_EQ(session.m_answerTimes[3][q], 2);
        EXPECT_EQ(core.m_strip.GetButtonColor(2), Strip::COLOR_ANSWERED_AGAIN);
        // The strip's colour is also logged for each question, so a changed answer can still be
        // told after the strip has moved on.
        EXPECT_EQ(core.m_answerLog[2][static_cast<size_t>(q)], Strip::COLOR_ANSWERED_AGAIN);
        port.Feed(Bytes({0x00, 0x87, 0x87})); // Next
        records.OnHostRecords();
    }
    EXPECT_EQ(session.m_totalPoints[1], 25);
    EXPECT_EQ(session.m_totalTimes[1], 10);
    EXPECT_EQ(session.m_itemCount, 5);
    port.Feed(Bytes({0x00, 0x82, 0x82})); // Exit
    records.OnHostRecords();
    EXPECT_TRUE(ui.ended);
}

// Keys read together with one that opens a pop-up wait until it is open
// and go to it: Next in the same read as Result closes the histogram, it
// does not turn the page under it. Students' keys wait with them.
TEST_F(Mt310Cycle, KeysReadWithOneThatOpensAPopupGoToThatPopup)
{
    core.OnQuizStart();
    core.OnQuizStop();
    ui.calls.clear();
    const int slide = core.m_currentSlideIndex;
    // Makes the fake screen queue the opening of a pop-up instead of running it at once, as
    // happens when the program's own loop opens it later.
    ui.putOff = true;
    // Result, Next and a student's key arrive in one read. Result asks for the histogram, so the
    // other two must be kept back until it is open.
    port.Feed(Cat({Bytes({0x00, 0x83, 0x83}), Bytes({0x00, 0x87, 0x87}), Key(12, 'D')}));
    records.OnHostRecords();
    ASSERT_EQ(ui.putOffSteps.size(), 1u);
    records.OnHostRecords(); // the read is held while the histogram waits
    EXPECT_TRUE(ui.calls.empty());
    EXPECT_EQ(core.m_currentSlideIndex, slide);
    // The histogram's own loop reads the host while it is open.
    int state = -1;
    ui.onOpen = [&](int)
    {
        state = core.m_popupState;
        records.OnHostRecords();
    };
    // The step is moved out before the list is cleared, because clearing would destroy it, and
    // running it may put a new step in the list.
    auto open = std::move(ui.putOffSteps.front());
    ui.putOffSteps.clear();
    open();
    EXPECT_EQ(state, CActivityRunCore::POPUP_HISTOGRAM);
    EXPECT_EQ(ui.calls, (std::vector<std::string>{"open 3", "close 3"}));
    EXPECT_EQ(core.m_currentSlideIndex, slide) << "Next turned the page under the histogram";
    // The student's key read after Next waits until Next has closed it.
    records.OnHostRecords();
    EXPECT_EQ(core.m_currentSlideIndex, slide);
    // The key was held back, not lost, and is entered for question 1, which is still the current
    // one.
    EXPECT_EQ(core.GetAnswer(1, 1), "D");
}

// In Elimination the strip colours decide: a player out since an earlier
// question counts neither as wrong nor as missing.
TEST_F(Mt310Cycle, EliminationStatisticsCountByStripColour)
{
    // The fixture has already begun a normal quiz, so the mode is changed and the activity begun
    // again to run under Elimination rules.
    session.m_activityMode = RunModes::Elimination;
    core.BeginActivity(HOST_MT310, 0, false);
    EXPECT_EQ(session.m_activeStudents, 3);
    core.OnQuizStart();
    records.OnStudentRecord(12, 'A'); // right
    records.OnStudentRecord(40, 'C'); // wrong; 415 stays silent
    core.OnQuizStop();
    EXPECT_EQ(session.m_rightCounts[1], 1);
    EXPECT_EQ(session.m_wrongCounts[1], 1);
    EXPECT_EQ(session.m_noAnswerCounts[1], 1);
    ASSERT_GT(session.m_itemEliminated.size(), 1u);
    EXPECT_EQ(session.m_itemParticipants[1], 1);
    // One wrong and one silent player are both out, which leaves one participant: 1 + 2 makes the
    // class of three.
    EXPECT_EQ(session.m_itemEliminated[1], 2);

    core.OnQuizNextPage();
    core.m_flags.m_enableElimStart = 1; // as Elimination's own Next gives it
    core.OnQuizStart();
    // Players who are out are coloured at the next start, and the statistics of question 2 below
    // rest on that colour.
    EXPECT_EQ(core.m_strip.GetButtonColor(2), Strip::COLOR_OUT);
    records.OnStudentRecord(12, 'B');
    core.OnQuizStop();
    EXPECT_EQ(session.m_rightCounts[2], 1);
    EXPECT_EQ(session.m_wrongCounts[2], 0);
    EXPECT_EQ(session.m_noAnswerCounts[2], 0);
    // The rate is over the players still in when the question started.
    EXPECT_FLOAT_EQ(session.m_rightRates[2], 1.0f);
}

TEST_F(Mt310Cycle, ReportAndResultKeysWaitForTheStop)
{
    core.OnQuizStart();
    // Keys pressed during answering are dropped, not queued: after the stop each key has to be
    // pressed again to open its pop-up.
    records.OnTeacherRecord(0x83); // Result
    records.OnTeacherRecord(0x84); // Report
    EXPECT_TRUE(ui.calls.empty()) << "closed while answering";
    core.OnQuizStop();
    records.OnTeacherRecord(0x83);
    records.OnTeacherRecord(0x84);
    EXPECT_EQ(ui.calls, (std::vector<std::string>{"open 3", "open 1"}));
}

// Without a "mode" box the shape scan decides: a slide ending in a picture
// starts, one ending in a text box of another name is refused.
TEST_F(Mt310Cycle, SlideWithoutModeBoxStartsWhenItEndsInAPicture)
{
    auto& shapes = show.slides[1];
    // Takes out the mode box, shape 2. The reference edits the show's own slide, so the core sees
    // the change at the next Start.
    shapes.erase(shapes.begin() + 2);
    shapes.push_back({"Picture 3", "", true});
    port.TakeWritten();
    core.OnQuizStart();
    EXPECT_EQ(port.TakeWritten(), Bytes({0x5A, 0x80, 0xDA}));
    EXPECT_EQ(core.m_questionOpen, 1);
    core.OnQuizStop();

    // Removing the picture leaves the answer's text box as the last shape, and the same slide is
    // now refused.
    shapes.pop_back();
    core.OnQuizStart();
    EXPECT_FALSE(ui.timedInfo.empty());
    EXPECT_EQ(core.m_questionOpen, 0);
}

TEST_F(Mt310Cycle, MultipleAnswerSlideIsRefusedOnTheseHosts)
{
    // The MT620 scoring takes this mode; here Start shows the timed box and sends nothing to the
    // devices.
    show.slides[1][2].text = "Multiple Answer";
    port.TakeWritten();
    core.OnQuizStart();
    EXPECT_FALSE(ui.timedInfo.empty());
    EXPECT_TRUE(port.TakeWritten().empty());
}

TEST_F(Mt310Cycle, FindDeviceIndexOnTheRoster)
{
    EXPECT_EQ(core.FindDeviceIndex(12), 1);
    EXPECT_EQ(core.FindDeviceIndex(415), 3);
    EXPECT_EQ(core.FindDeviceIndex(13), -1);
    // The search goes by the session's student count and not by the length of the roster, so with
    // no students even a listed device gives -1.
    session.m_studentCount = 0;
    EXPECT_EQ(core.FindDeviceIndex(12), -1);
}

} // namespace

namespace
{

// The same class and slides as Mt620Cycle, under a suite name of its own for the unusual cases.
class RunEdges : public Mt620Cycle
{
};

TEST_F(RunEdges, SlideWithoutModeBoxIsReportedNotStarted)
{
    // With the mode box gone the slide ends in a text box. On this host type that gives a message,
    // where the MT310 tests above expect the timed box.
    show.slides[1].erase(show.slides[1].begin() + 2);
    port.TakeWritten();
    core.OnQuizStart();
    EXPECT_EQ(ui.message, LoadResString(CActivityRunCore::STR_NO_MODE_BOX));
    EXPECT_TRUE(port.TakeWritten().empty());
    EXPECT_EQ(core.m_questionOpen, 0);
}

TEST_F(RunEdges, AdLibQuestionsBeyondTheSlotsAreRefused)
{
    // Slot 0 is not used for a question, so QUESTION_SLOTS - 1 entries already fill the session.
    // One more would have no place in the per-question arrays.
    core.m_askedItems.assign(CQuizSession::QUESTION_SLOTS - 1, -1);
    core.m_adLibQuestion = 1;
    port.TakeWritten();
    core.OnQuizStart();
    EXPECT_EQ(ui.message, LoadResString(CActivityRunCore::STR_NO_MORE_QUESTIONS));
    EXPECT_TRUE(port.TakeWritten().empty());
    EXPECT_EQ(core.m_askedItems.size(), static_cast<size_t>(CQuizSession::QUESTION_SLOTS - 1));
}

TEST_F(RunEdges, AutoAdvanceTurnsThePaperPageByPageForEachSlidesTime)
{
    // The timer runs the paper's Next Page, which goes round after the last.
    core.m_flags.m_enableHomeworkNext = 1;
    core.m_autoAdvance = 1;
    core.ArmAutoAdvance();
    // The clock takes milliseconds, so the slide's 30 seconds become 30000.
    EXPECT_EQ(clock.running[CRunClock::TIMER_AUTO_ADVANCE], 30000);
    show.current = 2;
    core.OnAutoAdvanceTimer();
    EXPECT_EQ(show.current, 3);
    // Each turn has to arm the timer again for the new slide, or the paper would stop after one
    // page.
    EXPECT_TRUE(clock.running.count(CRunClock::TIMER_AUTO_ADVANCE));
    show.current = show.GetSlideCount();
    core.OnAutoAdvanceTimer();
    EXPECT_EQ(show.current, 1);
    // Without Next Page (a paper not receiving) the slide stays.
    core.m_flags.m_enableHomeworkNext = 0;
    core.OnAutoAdvanceTimer();
    EXPECT_EQ(show.current, 1);
}

TEST_F(RunEdges, ExitAskedAndCancelled)
{
    // The fake screen answers No to the exit question. The activity must go on, with the pop-up
    // state given back so that the remote's keys reach the quiz again.
    ui.confirm = false;
    core.OnQuizExit();
    EXPECT_FALSE(ui.ended);
    EXPECT_EQ(core.m_popupState, CActivityRunCore::POPUP_NONE);
    // The strip toggles through shown, shown (MT620) and hidden.
    core.OnToggleDeviceStrip();
    EXPECT_TRUE(ui.stripShown);
    core.OnToggleDeviceStrip();
    EXPECT_TRUE(ui.stripShown);
    core.OnToggleDeviceStrip();
    EXPECT_FALSE(ui.stripShown);
}

} // namespace

namespace
{

// Mode and host type differ from test to test, so the activity is begun by a call from the test
// body and not in SetUp.
class OtherModes : public RunnerTest
{
protected:
    void Begin(const char* mode, int hostType)
    {
        SetUpSession(3, mode);
        // Both kinds of roster are filled, IDs for MT620 hosts and device numbers for MT310 hosts,
        // so that one Begin serves either type.
        core.m_rosterIds = {"S1", "S2", "S3"};
        core.m_rosterNames = core.m_rosterIds;
        core.m_rosterDevices = {0, 1, 2, 3};
        show.AddQuestion("Single Answer", "A", 1, 30);
        LoadQuestions({0}, {10});
        core.BeginActivity(hostType, 0, false);
        // The host type is part of the loop condition: on MT310 hosts the loop does not run at
        // all, as the devices there are known from the roster.
        for (int i = 1; hostType == HOST_MT620 && i <= 3; ++i)
        {
            std::string id = "S" + std::to_string(i);
            port.Feed(CHostProtocol::BuildLongFrame(FRAME_LOGIN, 0x0500 + i,
                                                    ByteVector(id.begin(), id.end())));
        }
        traffic.OnHostPoll();
        // Throws away the opening frame and the login replies, so a test's first comparison starts
        // with its own Start.
        port.TakeWritten();
    }
    // Hides the Answer function at the top of the file; inside this fixture a call takes no token.
    ByteVector Answer(int slot, const std::string& keys) { return AnswerFrame(slot, keys); }
};

TEST_F(OtherModes, VoteCountsTheLettersAtStop)
{
    Begin(RunModes::Vote, HOST_MT620);
    EXPECT_EQ(ui.menu, CRunCommandFlags::MENU_VOTE);
    core.OnQuizStart();
    EXPECT_EQ(port.TakeWritten(), CHostProtocol::BuildRunnerSessionFrame(0x1234, 3, 1, 0, 10, 9));
    port.Feed(Answer(1, "J"));
    port.Feed(Answer(2, "B"));
    port.Feed(Answer(3, "B"));
    port.Feed(Answer(3, "C")); // a changed vote counts once, as its last key
    traffic.OnHostPoll();
    EXPECT_EQ(core.m_answeredCount, 3);
    core.OnQuizStop();
    // The tally is indexed by letter from 0, so B is 1, C is 2 and J is 9. Student 3 moved from B
    // to C, which leaves one vote on each instead of two on B.
    const auto& tally = session.m_answerTally[1];
    EXPECT_EQ(tally[1], 1);
    EXPECT_EQ(tally[2], 1);
    EXPECT_EQ(tally[9], 1) << "J counts on MT620 hosts";
    EXPECT_EQ(core.m_flags.m_enableVoteResult, 1);
}

TEST_F(OtherModes, RollCallMarksPresentOnce)
{
    Begin(RunModes::RollCall, HOST_MT310);
    EXPECT_EQ(ui.menu, CRunCommandFlags::MENU_ROLL_CALL);
    core.OnQuizStart();
    EXPECT_EQ(core.m_rollCallStarted, 1);
    EXPECT_EQ(port.TakeWritten(), Bytes({0x5A, 0x80, 0xDA}));
    // 0x82 and 0x92 name the same device and differ in the key, and a roll call takes any key as
    // present. Three records therefore make one entry.
    for (uint8_t b1 : {0x82, 0x92, 0x82}) // device 2 twice, device 2 with another key
        port.Feed(Bytes({0x20, b1, 0}));
    records.OnHostRecords();
    EXPECT_EQ(core.m_answeredCount, 1);
    EXPECT_EQ(core.m_presentDevices, std::vector<int>{2});
    // A roll call cannot be left while it is still taking names; the result becomes available
    // after the stop.
    EXPECT_EQ(core.m_flags.m_enableRollCallExit, 0);
    core.OnQuizStop();
    EXPECT_EQ(core.m_flags.m_enableRollCallResult, 1);
}

// On MT620 hosts a roll call starts silently; a question plays its sound.
TEST_F(OtherModes, StartSoundPlaysForQuestionsOnly)
{
    auto sounds = std::make_unique<CNullSoundPlayer>();
    // Ownership passes to CSoundPlayer on the next line. The plain pointer stays valid until the
    // previous player is put back at the end of the test.
    CNullSoundPlayer* player = sounds.get();
    auto previous = CSoundPlayer::Set(std::move(sounds));
    for (const char* mode : {RunModes::RollCall, RunModes::NormalQuiz})
    {
        SCOPED_TRACE(mode);
        Begin(mode, HOST_MT620);
        core.m_sounds.m_soundStartAnswer = "/sounds/start.wav";
        // Cleared after Begin, so that the count covers nothing but the Start below.
        player->m_plays = 0;
        core.OnQuizStart();
        EXPECT_EQ(core.m_questionOpen, 1);
        EXPECT_EQ(player->m_plays, RunModes::Is(mode, RunModes::RollCall) ? 0 : 1);
    }
    // The player is shared by the whole program, so the old one has to go back or later tests
    // would run with this one.
    CSoundPlayer::Set(std::move(previous));
}

TEST_F(OtherModes, TeacherRecordsWhilePopupsOwnTheRemote)
{
    Begin(RunModes::NormalQuiz, HOST_MT310);
    struct Case
    {
        const char* what;
        int state;
        uint8_t key;
        std::vector<std::string> calls;
        int stateAfter;
    };
    // A pop-up that gives way to another owns the remote while it is open;
    // the fake's pop-ups return at once, so the state is 0 after them.
    std::vector<int> stateWhileOpen;
    ui.onOpen = [&](int) { stateWhileOpen.push_back(core.m_popupState); };
    // The numbers are pop-up states. F1 closes the report or the histogram and opens another
    // pop-up, while the arrow keys and Cancel are posted to the open pop-up, which stays open.
    const Case cases[] = {
        {"report, F1: answer histogram", 1, 0x88, {"close 1", "open 5"}, 0},
        {"report, other key closes", 1, 0x84, {"close 1"}, 0},
        {"histogram, F1: details", 3, 0x88, {"close 3", "open 6"}, 0},
        {"details, up", 6, 0x80, {"post 6 1233 0"}, 6},
        {"details, down", 6, 0x87, {"post 6 1234 0"}, 6},
        {"oral setting, up", 11, 0x80, {"post 11 1228 0"}, 11},
        {"exit confirmation, F2 is Cancel", 14, 0x89, {"post 14 1239 2"}, 14},
        {"survey result ignores Start", 15, 0x85, {}, 15},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ui.calls.clear();
        ui.open.clear();
        // The state number alone is not enough: the pop-up must also be open on the screen, or the
        // key would be dropped as at the end of this test.
        ui.open[c.state] = true;
        core.m_popupState = static_cast<uint8_t>(c.state);
        stateWhileOpen.clear();
        records.OnTeacherRecord(c.key);
        EXPECT_EQ(ui.calls, c.calls);
        EXPECT_EQ(core.m_popupState, c.stateAfter);
        // Two calls mean a close followed by an open. The number after "open " starts at position
        // 5, so "open 5" gives 5, the state expected while that pop-up is up.
        if (c.calls.size() == 2)
            EXPECT_EQ(stateWhileOpen, std::vector<int>{std::stoi(c.calls[1].substr(5))});
    }
    // The callback refers to a vector that lives in this test, so it is taken out before the
    // screen can call it again.
    ui.onOpen = nullptr;
    // On a teaching slide the report's histogram button is off: F1 closes
    // the report and opens nothing.
    session.m_questionTypeList[1] = 4;
    ui.calls.clear();
    ui.open[1] = true;
    core.m_popupState = 1;
    records.OnTeacherRecord(0x88);
    EXPECT_EQ(ui.calls, std::vector<std::string>{"close 1"});
    records.OnTeacherRecord(0x85);
    EXPECT_EQ(core.m_popupState, 0);

    // The pop-up is gone: the state returns to 0 and the key is dropped.
    ui.open.clear();
    // The state still says histogram, but nothing is open on the screen. The Start key just clears
    // the state and must not open a question as well.
    core.m_popupState = 3;
    records.OnTeacherRecord(0x85);
    EXPECT_EQ(core.m_popupState, 0);
    EXPECT_EQ(core.m_questionOpen, 0);
}

} // namespace

namespace
{

TEST_F(RunEdges, SlideVideoClosesItsPlayerAtStop)
{
    // Only a slide with both media shapes has its video played.
    show.slides[1].push_back({"Video", "/media/clip.mp4", false});
    core.OnQuizStart();
    // The Video shape alone is not enough: 0 means that nothing was played, and the player starts
    // once PicturesVideo is on the slide too.
    EXPECT_EQ(core.PlaySlideMedia(), 0);
    show.slides[1].push_back({"PicturesVideo", "", true});
    core.OnQuizStop();
    core.OnQuizStart();
    EXPECT_EQ(core.PlaySlideMedia(), 1);
    EXPECT_EQ(theApp.GetMediaFile(), "/media/clip.mp4");
    // Cleared just before the stop, so that the list shows what the stop itself does to the
    // player.
    ui.calls.clear();
    core.OnQuizStop();
    EXPECT_EQ(ui.calls, std::vector<std::string>{"close player"});

    // A question from the teacher's remote over the same slide closes it too.
    ui.calls.clear();
    int teacher = TEACHER_DEVICE_BASE + 0x21;
    port.Feed(Sealed(Bytes({0xF7, teacher & 0xFF, teacher >> 8, 3, 0, 4, 'A'})));
    traffic.OnHostPoll();
    EXPECT_EQ(core.m_adLibQuestion, 1);
    core.OnQuizStop();
    EXPECT_EQ(ui.calls, std::vector<std::string>{"close player"});
}

} // namespace

namespace
{

// Remembers the last text and colour set for each row of the board, and the last colour of each
// device. Earlier values are overwritten, so a test has to check a cell before the next key
// changes it.
struct BoardUi : FakeRunUi
{
    std::map<int, std::pair<std::string, uint32_t>> cells;
    std::map<int, uint32_t> devices;
    void SetBoardAnswerCell(int i, const std::string& t, uint32_t c) override { cells[i] = {t, c}; }
    void SetBoardDeviceColor(int i, uint32_t c) override { devices[i] = c; }
};

// Uses no fixture, as it needs a board screen and a class of two. Each student moves through the
// paper with F and G and answers the question he is on; an answer does not move him on.
TEST(PaperQuiz, EachStudentAtHisOwnPace)
{
    CQuizSession s;
    s.m_studentCount = 2;
    s.m_activityMode = RunModes::PaperQuiz;
    s.Reset(HOST_MT310);
    s.PrepareStudents();
    s.m_questionCount = 3;
    // Entry 0 is a filler that keeps the index equal to the question number.
    const char* keys[] = {"", "B", "C", "A"};
    for (size_t q = 1; q <= 3; ++q)
        s.m_correctAnswers[q] = keys[q], s.m_questionPoints[q] = 2;
    CFakeHostPort port;
    port.Open(1, BAUD_RECORDS);
    BoardUi ui;
    FakeShow show;
    FakeClock clock;
    CActivityRunCore core(port, ui, show, clock, s);
    core.m_rosterDevices = {0, 7, 9};
    core.BeginActivity(HOST_MT310, 0, false);
    CHostTrafficMT310 records(core);
    // Device 7 is student 1 on the roster. Keys go straight to the record handler, without the
    // port.
    auto key = [&](char k) { records.OnStudentRecord(7, k); };

    key('G'); // back from question 1 goes to the last question
    EXPECT_EQ(ui.cells[1], std::make_pair(std::string("3"), 0xFFFFFFu));
    // Moving about is enough to count as taking part, even before the first answer.
    EXPECT_EQ(core.m_answeredCount, 1);
    key('A'); // question 3, right
    key('F'); // forward from the last goes to 1
    key('B'); // question 1, right
    key('C'); // question 1 again: the cell toggles, the mark follows the last key
    EXPECT_EQ(ui.cells[1].second, 0xFF9393u);
    EXPECT_EQ(s.m_points[1][1], 0);
    key('F');
    key('C'); // question 2, right: all three answered
    // The device turns green when the last open question gets an answer, right or wrong: question
    // 1 is wrong at this point.
    EXPECT_EQ(ui.devices[1], 0x00FF00u);
    // Questions 2 and 3 give 2 points each; question 1 lost its 2 when B was changed to C.
    EXPECT_EQ(s.m_totalPoints[1], 4);
    EXPECT_EQ(s.m_answers[1][3], "A");
    EXPECT_EQ(core.m_answeredCount, 1) << "counted once, at the first key";
}

} // namespace

// An answer that arrives after Next is scored against the slide now shown:
// its answer and its mark, never one slide's answer with another's mark.
class Mt620LateAnswer : public RunnerTest
{
protected:
    // The two slides differ in both answer and mark so that a mix-up shows: A with the second
    // slide's mark would give 3, and A against the second slide's answer would give 0.
    void SetUp() override
    {
        SetUpSession(3, RunModes::NormalQuiz);
        core.m_rosterIds = {"S1", "S2", "S3"};
        core.m_rosterNames = {"Ann", "Bob", "Cid"};
        show.AddQuestion("Single Answer", "A", 10, 30);
        show.AddQuestion("Single Answer", "B", 3, 30);
        LoadQuestions({0, 0}, {4, 4});
        core.BeginActivity(HOST_MT620, 0, false);
    }
};

TEST_F(Mt620LateAnswer, ScoredWithTheShownSlidesMark)
{
    port.Feed(Login(0x0501, "S1"));
    traffic.OnHostPoll();
    core.OnQuizStart();
    core.OnQuizStop();
    core.OnQuizNextPage();
    // The second question is opened and stopped without an answer, so its slot is there for a late
    // key to be confused with.
    core.OnQuizStart();
    core.OnQuizStop();
    // Back on the first slide, a late answer to the second question.
    core.OnQuizPrevPage();
    // Stops the test here if the page did not turn back, since the score below would then say
    // nothing.
    ASSERT_EQ(session.m_currentQuestion, 1);
    // Answering is closed at this point, yet the key still counts, and it goes to question 1 with
    // that slide's 10 points.
    port.Feed(Answer(1, 0x1234, "A"));
    traffic.OnHostPoll();
    EXPECT_EQ(session.m_points[1][1], 10);
}
