#include "RunnerFixture.h"

#include "activity/runner/RunModes.h"

namespace
{

using Strip = CDeviceStripModel;
constexpr int TOKEN = 0x1234;
constexpr int TEACHER = TEACHER_DEVICE_BASE + 0x21;

ByteVector Long(uint8_t kind, int device, const ByteVector& payload)
{
    return CHostProtocol::BuildLongFrame(kind, device, payload);
}

class Traffic : public RunnerTest
{
protected:
    void SetUp() override
    {
        SetUpSession(4, RunModes::NormalQuiz);
        core.m_rosterIds = {"S1", "S2", "S3", "Long-ID-4"};
        core.m_rosterNames = {"Ann", "Bob", "Cid", "Bartholomew Q"};
        show.AddQuestion("Single Answer", "A", 10, 30);
        show.AddQuestion("Single Answer", "B", 10, 30);
        LoadQuestions({0, 0}, {4, 4});
        core.BeginActivity(HOST_MT620, 0, false);
        port.TakeWritten();
    }

    // Feeds frames and runs polls until the input is used up.
    ByteVector Run(const ByteVector& bytes)
    {
        port.Feed(bytes);
        for (int i = 0; i < 20 && port.BytesWaiting() > 0; ++i)
            traffic.OnHostPoll();
        traffic.OnHostPoll();
        return port.TakeWritten();
    }

    void LogIn(int n)
    {
        for (int i = 1; i <= n; ++i)
            Run(Long(FRAME_LOGIN, 0x0500 + i, Text(core.m_rosterIds[static_cast<size_t>(i - 1)])));
    }
};

TEST_F(Traffic, LoginRepliesByteForByte)
{
    // Kind 2 carries the slot and the mode code; kind 0 the class byte.
    EXPECT_EQ(Run(Long(FRAME_LOGIN, 0x0501, Text("S2"))),
              Sealed(Cat({Bytes({0xFE, 0x01, 0x05, 7, 1, 0, 1, 0x34, 0x12}), Text("S2")})));
    EXPECT_EQ(
        Run(Long(FRAME_LOGIN, 0x0502, Text("nobody"))),
        Sealed(Cat({Bytes({0xFE, 0x02, 0x05, 11, 7, 0xFF, 0xFF, 0x34, 0x12}), Text("nobody")})));
    // An empty typed ID matches no one.
    EXPECT_EQ(Run(Long(FRAME_LOGIN, 0x0503, {})),
              Sealed(Bytes({0xFE, 0x03, 0x05, 5, 7, 0xFF, 0xFF, 0x34, 0x12})));
    // Logging in again gets the same slot; no second button.
    EXPECT_EQ(Run(Long(FRAME_LOGIN, 0x0504, Text("s2")))[4], 1);
    EXPECT_EQ(core.m_strip.m_loginCount, 1);
    EXPECT_EQ(session.m_activeStudents, 1);
    // The teacher's remote gets the class information with the mode code.
    EXPECT_EQ(Run(Long(FRAME_LOGIN, TEACHER, Text("x"))),
              Sealed(Cat({Bytes({0xF9, 0x21, 0xEF, 22}), Text("Class 7"), Bytes({0xEE}),
                          Text("Teacher"), Bytes({0xEE, 0, 4, 0, 1, 0, 0x21})})));
    // With logins closed a new ID gets no reply.
    traffic.m_loginClosed = 1;
    EXPECT_TRUE(Run(Long(FRAME_LOGIN, 0x0505, Text("S3"))).empty());
}

TEST_F(Traffic, NoMoreLoginsThanTheClassHas)
{
    session.m_studentCount = 2;
    LogIn(2);
    EXPECT_EQ(core.m_deviceCount, 2);
    // The roster holds S3, but the class size is reached.
    ByteVector reply = Run(Long(FRAME_LOGIN, 0x0509, Text("S3")));
    ASSERT_GE(reply.size(), 7u);
    EXPECT_EQ(reply[5], 0xFF);
    EXPECT_EQ(core.m_strip.m_loginCount, 2);
}

TEST_F(Traffic, HomeworkRequestsOfTheTeacherRemote)
{
    LogIn(4);
    struct Case
    {
        const char* what;
        ByteVector payload;
        ByteVector reply;
    };
    const Case cases[] = {
        {"1: roster entry 3, its name cut to 12 bytes and '..', full length kept",
         {1, 3, 0, 4, 0},
         Sealed(Cat({Bytes({0xF8, 0x21, 0xEF, 29, 3, 0, 9}), Text("Long-ID-4"), Bytes({0xEE, 13}),
                     Text("Bartholomew .."), Bytes({0xEE})}))},
        {"1: entry 0 with a stale class size",
         {1, 0, 0, 9, 0},
         Sealed(Bytes({0xF3, 0x21, 0xEF, 0xE2}))},
        {"1: an entry beyond the roster",
         {1, 0x10, 0x27, 4, 0},
         Sealed(Bytes({0xF3, 0x21, 0xEF, 0xE2}))},
        {"1: too short to name a class size", {1, 3, 0}, {}},
        {"4: a student by ID, answer detail of question 1", Cat({{4}, Text("s3"), {0xEE}}),
         Sealed(Cat({Bytes({0xF7, 0x21, 0xEF, 8, 3, 0, 'N', 1}), Text("None")}))},
        {"4: an unknown ID", Cat({{4}, Text("zz"), {0xEE}}),
         Sealed(Bytes({0xF3, 0x21, 0xEF, 0xE1}))},
        {"5: a question never asked", {5, 9}, Sealed(Bytes({0xF3, 0x21, 0xEF, 0xE0}))},
        {"7: device list page 0",
         {7, 0, 0, 0},
         Sealed(Bytes({0xFF, 0x21, 0xEF, 9, 1, 0, 0, 1, 0, 2, 0, 3, 0}))},
        {"7: the remote already has the count",
         {7, 4, 0, 0},
         Sealed(Bytes({0xFF, 0x21, 0xEF, 3, 0xE0, 4, 0}))},
        {"7: a page beyond the list",
         {7, 0, 0, 1},
         Sealed(Bytes({0xFF, 0x21, 0xEF, 3, 0xE0, 4, 0}))},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ByteVector payload = c.payload;
        EXPECT_EQ(Run(Long(FRAME_HOMEWORK, TEACHER, payload)), c.reply);
    }
    // Another session's teacher remote is refused.
    EXPECT_EQ(Run(Long(FRAME_HOMEWORK, TEACHER_DEVICE_BASE + 5, {6})),
              Sealed(Bytes({0xF3, 0x05, 0xEF, 0xEA})));
}

TEST_F(Traffic, AnnouncedDevicesAndTheirNames)
{
    LogIn(3);
    // Devices 1 and 3 announce themselves; 3 twice; a 21st device is not listed.
    for (int d : {1, 3, 3})
        Run(Long(FRAME_SESSION, d, {0, 0, 10}));
    EXPECT_EQ(traffic.m_registrationCount, 2);
    for (int d = 100; d < 130; ++d)
        Run(Long(FRAME_SESSION, d, {0, 0, 10}));
    EXPECT_EQ(traffic.m_registrationCount, CHostTrafficMT620::MAX_REGISTRATIONS);

    // Sub-code 3 sends the listed device's name; X covers bytes 0 to 3 only.
    ByteVector name = Bytes({0xFC, 0x21, 0xEF, 4, 'C', 'i', 'd', 0xEE});
    name.push_back(CHostProtocol::Xor(name.data(), 4));
    EXPECT_EQ(Run(Long(FRAME_HOMEWORK, TEACHER, {3, 1})), name);
    EXPECT_EQ(traffic.m_registrationCount, CHostTrafficMT620::MAX_REGISTRATIONS - 1);
    // The same index again is answered (the entry is now 0: no name);
    // the index one below the previous request is ignored.
    EXPECT_FALSE(Run(Long(FRAME_HOMEWORK, TEACHER, {3, 1})).empty());
    EXPECT_TRUE(Run(Long(FRAME_HOMEWORK, TEACHER, {3, 0})).empty());
    // An index beyond the list is dropped.
    EXPECT_TRUE(Run(Long(FRAME_HOMEWORK, TEACHER, {3, 200})).empty());
}

TEST_F(Traffic, RegistrationIsAcknowledgedOnThreeTicksOfTen)
{
    LogIn(1);
    Run(Long(FRAME_REGISTER, 1, {14}));
    EXPECT_TRUE(clock.running.count(CRunClock::TIMER_SEND_TICK));
    int acks = 0;
    for (int t = 0; t < 12; ++t)
    {
        traffic.OnSendTick();
        for (const auto& w : port.Writes())
            acks += w == Sealed(Bytes({0xFB, 1, 0, 1, 0xE0}));
        port.TakeWritten();
    }
    EXPECT_EQ(acks, 3);
    EXPECT_FALSE(clock.running.count(CRunClock::TIMER_SEND_TICK));
    EXPECT_TRUE(traffic.m_registerDevices.empty());
}

TEST_F(Traffic, AnswerListScoresAndIsAcknowledged)
{
    session.m_loadedAnswers[1] = std::string("A") + '\xEE';
    session.m_loadedAnswers[2] = std::string("B") + '\xEE';
    session.m_questionPoints[1] = 3;
    session.m_questionPoints[2] = 4;
    LogIn(2);
    // A list from another activity is dropped.
    EXPECT_TRUE(Run(Long(FRAME_ANSWER_LIST, 1, {0x99, 0x99, 1, 'A', 0xEE, 'B', 0xEE})).empty());
    // Answers for 1 and 2, then one beyond the questions, which is ignored.
    EXPECT_EQ(Run(Long(FRAME_ANSWER_LIST, 1, {0x34, 0x12, 1, 'A', 0xEE, 'C', 0xEE, 'D', 0xEE})),
              Sealed(Bytes({0xF3, 1, 0, 0xE0})));
    EXPECT_EQ(session.m_answers[1][1], "A");
    EXPECT_EQ(session.m_answers[1][2], "C");
    EXPECT_EQ(session.m_answers[1][3], "None");
    EXPECT_EQ(session.m_totalPoints[1], 3);
    EXPECT_EQ(core.m_strip.GetButtonColor(1), Strip::COLOR_ANSWERED);
    // The same remote sends its list again, from question 2 and then all of it.
    Run(Long(FRAME_ANSWER_LIST, 1, {0x34, 0x12, 2, 'B', 0xEE}));
    EXPECT_EQ(session.m_totalPoints[1], 7);
    Run(Long(FRAME_ANSWER_LIST, 1, {0x34, 0x12, 1, 'A', 0xEE, 'B', 0xEE}));
    EXPECT_EQ(session.m_totalPoints[1], 7);
    // A list that stops before the last question gets no acknowledgement.
    EXPECT_TRUE(Run(Long(FRAME_ANSWER_LIST, 2, {0x34, 0x12, 1, 'A', 0xEE})).empty());
}

TEST_F(Traffic, StatisticsOfTheShownQuestion)
{
    LogIn(3);
    core.OnQuizStart();
    Run(Cat({Long(FRAME_ANSWER, 1, {0x34, 0x12, 'A'}), Long(FRAME_ANSWER, 2, {0x34, 0x12, 'B'})}));
    core.OnQuizStop();
    port.TakeWritten();
    // Kind 1, right letter A, 5 buckets; 3 participants; A 1 (33%), B 1, none 1.
    EXPECT_EQ(Run(Long(FRAME_HOMEWORK, TEACHER, {6})),
              Sealed(Bytes({0xFD, 0x21, 0xEF, 20, 1, 'A', 5, 3, 0, 1, 0, 33,
                            1,    0,    33,   0,  0, 0,   0, 0, 0, 1, 0, 33})));
}

// In Elimination the players out since an earlier question fall in no
// bucket of the later questions.
TEST_F(Traffic, EliminationStatisticsLeaveOutThePlayersOut)
{
    session.m_activityMode = RunModes::Elimination;
    core.BeginActivity(HOST_MT620, 0, false);
    LogIn(3);
    core.OnQuizStart();
    Run(Cat({Long(FRAME_ANSWER, 1, {0x34, 0x12, 'A'}), Long(FRAME_ANSWER, 2, {0x34, 0x12, 'B'})}));
    core.OnQuizStop();
    core.OnQuizNextPage();
    core.m_flags.m_enableElimStart = 1; // as Elimination's own Next gives it
    core.OnQuizStart();
    EXPECT_EQ(core.m_strip.GetButtonColor(2), Strip::COLOR_OUT);
    Run(Long(FRAME_ANSWER, 1, {0x34, 0x12, 'B'}));
    core.OnQuizStop();
    port.TakeWritten();
    // Right letter B; one player was still in when it started; B 1 (100%),
    // nobody in the rest.
    EXPECT_EQ(Run(Long(FRAME_HOMEWORK, TEACHER, {6})),
              Sealed(Bytes({0xFD, 0x21, 0xEF, 20, 1, 'B', 5, 1, 0, 0, 0, 0,
                            1,    0,    100,  0,  0, 0,   0, 0, 0, 0, 0, 0})));
}

// Every bound on what the link delivers: each frame changes nothing it
// should not, and the stream stays aligned for the next good frame.
TEST_F(Traffic, MalformedFramesAreDropped)
{
    LogIn(2);
    core.OnQuizStart();
    port.TakeWritten();
    struct Case
    {
        const char* what;
        ByteVector bytes;
    };
    const Case cases[] = {
        {"a payload one byte beyond the receive buffer",
         Sealed(Cat({Bytes({0xF7, 1, 0, 64, 0x34, 0x12}), ByteVector(62, 'A')}))},
        {"a hand-made frame announcing 200 bytes",
         Cat({Bytes({0xF7, 1, 0, 200}), ByteVector(200, 'B'), Bytes({0x00})})},
        {"an answer shorter than its token", Long(FRAME_ANSWER, 1, {0x34})},
        {"an acknowledgement shorter than its fixed part", Long(FRAME_ACK, 1, {0x34, 0x12})},
        {"an answer with a wrong check byte", Bytes({0xF7, 1, 0, 3, 0x34, 0x12, 'B', 0x00})},
        {"an answer from a device beyond the logins", Long(FRAME_ANSWER, 3, {0x34, 0x12, 'B'})},
        {"an answer from device 0", Long(FRAME_ANSWER, 0, {0x34, 0x12, 'B'})},
        {"an acknowledgement of another activity", Long(FRAME_ACK, 1, {0x99, 0x12, 0xEF})},
        {"an answer list beyond its payload", Long(FRAME_ANSWER_LIST, 1, {0x34, 0x12, 250, 'A'})},
        {"a session frame too short", Long(FRAME_SESSION, 1, {0})},
        {"a kind byte alone", Bytes({0xFF})},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Run(c.bytes);
        EXPECT_EQ(session.m_answers[1][1], "None");
        EXPECT_EQ(session.m_answers[2][1], "None");
        EXPECT_EQ(core.m_strip.GetButtonColor(1), Strip::COLOR_NONE);
        EXPECT_EQ(core.m_answeredCount, 0);
        EXPECT_EQ(traffic.m_registrationCount, 0);
    }
    // Still aligned: a good answer after all of them is scored.
    Run(Long(FRAME_ANSWER, 1, {0x34, 0x12, 'A'}));
    EXPECT_EQ(session.m_points[1][1], 10);
}

TEST_F(Traffic, LongFrameCompletedAtALaterPoll)
{
    LogIn(1);
    core.OnQuizStart();
    ByteVector frame = Long(FRAME_ANSWER, 1, {0x34, 0x12, 'A'});
    port.Feed(ByteVector(frame.begin(), frame.begin() + 5));
    traffic.OnHostPoll();
    EXPECT_EQ(session.m_answers[1][1], "None");
    port.Feed(ByteVector(frame.begin() + 5, frame.end()));
    traffic.OnHostPoll();
    EXPECT_EQ(session.m_answers[1][1], "A");
    // With fewer than 5 bytes waiting nothing is read.
    port.Feed(Bytes({0xF4, 0x21}));
    traffic.OnHostPoll();
    EXPECT_EQ(port.BytesWaiting(), 2);
}

TEST_F(Traffic, HostAcknowledgementKeepsTheAnswer)
{
    LogIn(1);
    // Question 1: answered, then reported by the host (grey).
    core.OnQuizStart();
    Run(Cat({Long(FRAME_ANSWER, 1, {0x34, 0x12, 'A'}), Long(FRAME_ACK, 1, {0x34, 0x12, 0xEF})}));
    EXPECT_EQ(core.m_strip.GetButtonColor(1), Strip::COLOR_GREY);
    core.OnQuizStop();
    EXPECT_EQ(session.m_points[1][1], 10);
    // Question 2: the button stays grey, the new answer must survive Stop.
    core.OnQuizNextPage();
    core.OnQuizStart();
    Run(Long(FRAME_ANSWER, 1, {0x34, 0x12, 'B'}));
    EXPECT_EQ(core.m_answeredCount, 1);
    core.OnQuizStop();
    EXPECT_EQ(session.m_answers[1][2], "B");
    EXPECT_EQ(session.m_points[1][2], 10);
    // Logging in again gives the button its answered colour back.
    Run(Long(FRAME_LOGIN, 0x0501, Text("S1")));
    EXPECT_EQ(core.m_strip.GetButtonColor(1), Strip::COLOR_ANSWERED);
}

// The host's acknowledgement of the last answer can still be on the line
// when the teacher starts the next question: its tail arrives after Start.
// That late acknowledgement must not cost the remote its next answer.
TEST_F(Traffic, AcknowledgementStraddlingTheNextStart)
{
    show.AddQuestion("Single Answer", "C", 10, 30);
    LoadQuestions({0, 0, 0}, {4, 4, 4});
    core.BeginActivity(HOST_MT620, 0, false);
    LogIn(1);
    auto answer = [](char key) {
        return Long(FRAME_ANSWER, 1, {0x34, 0x12, static_cast<uint8_t>(key)});
    };
    ByteVector ack = Long(FRAME_ACK, 1, {0x34, 0x12, 0xEF});
    // Question 1 acknowledged whole: the button is grey from now on.
    core.OnQuizStart();
    Run(Cat({answer('A'), ack}));
    core.OnQuizStop();
    core.OnQuizNextPage();
    // Question 2: the answer is read, the acknowledgement cut after 3 bytes.
    core.OnQuizStart();
    Run(Cat({answer('B'), ByteVector(ack.begin(), ack.begin() + 3)}));
    ASSERT_EQ(core.m_answeredCount, 1);
    core.OnQuizStop();
    core.OnQuizNextPage();
    // Question 3 started before the rest of that acknowledgement came.
    core.OnQuizStart();
    Run(Cat({ByteVector(ack.begin() + 3, ack.end()), answer('C'), ack}));
    EXPECT_EQ(core.m_answeredCount, 1);
    EXPECT_EQ(ui.answered, "1/1");
    core.OnQuizStop();
    EXPECT_EQ(session.m_answers[1][3], "C");
    EXPECT_EQ(session.m_points[1][3], 10);
    // The colour kept for the grey button is the answered one, not grey.
    Run(Long(FRAME_LOGIN, 0x0501, Text("S1")));
    EXPECT_EQ(core.m_strip.GetButtonColor(1), Strip::COLOR_ANSWERED);
}

TEST_F(Traffic, TeacherKeysAndPopups)
{
    LogIn(1);
    auto key = [&](uint8_t k) { Run(Sealed(Bytes({0xF4, 0x21, 0xEF, k}))); };
    key(0x8A); // Start
    EXPECT_EQ(core.m_questionOpen, 1);
    key(0x8B); // Stop
    EXPECT_EQ(core.m_questionOpen, 0);
    // Another session's teacher is refused.
    EXPECT_EQ(Run(Sealed(Bytes({0xF4, 0x05, 0xEF, 0x8A}))), Sealed(Bytes({0xF3, 5, 0xEF, 0xEA})));

    // Histogram open: Report (8C) closes it and is handled again two ticks later.
    core.m_popupState = CActivityRunCore::POPUP_HISTOGRAM;
    ui.open[CActivityRunCore::POPUP_HISTOGRAM] = true;
    port.Feed(Sealed(Bytes({0xF4, 0x21, 0xEF, 0x8C})));
    traffic.OnHostPoll();
    EXPECT_EQ(core.m_popupState, CActivityRunCore::POPUP_NONE);
    EXPECT_FALSE(ui.open[CActivityRunCore::POPUP_HISTOGRAM]);
    ui.calls.clear();
    traffic.OnHostPoll();
    EXPECT_TRUE(ui.calls.empty());
    traffic.OnHostPoll();
    EXPECT_EQ(ui.calls, std::vector<std::string>{"open 1"});

    // The exit confirmation takes F1 as OK and F2 as Cancel.
    core.m_popupState = CActivityRunCore::POPUP_EXIT_CONFIRM;
    ui.open[CActivityRunCore::POPUP_EXIT_CONFIRM] = true;
    ui.calls.clear();
    key(0x81);
    key(0x82);
    EXPECT_EQ(ui.calls, (std::vector<std::string>{"post 14 1239 1", "post 14 1239 2"}));

    // A pop-up that is no longer open: the state returns to 0, the key is dropped.
    core.m_popupState = CActivityRunCore::POPUP_DETAILS;
    ui.open[CActivityRunCore::POPUP_DETAILS] = false;
    key(0x8A);
    EXPECT_EQ(core.m_popupState, CActivityRunCore::POPUP_NONE);
    EXPECT_EQ(core.m_questionOpen, 0);
}

// Report and Result keys run the mode's own commands: nothing while the
// question is open, the pop-up once it has stopped.
TEST_F(Traffic, ReportAndResultKeysFollowTheModesMenu)
{
    session.m_activityMode = RunModes::Elimination;
    core.BeginActivity(HOST_MT620, 0, false);
    LogIn(1);
    auto key = [&](uint8_t k) { Run(Sealed(Bytes({0xF4, 0x21, 0xEF, k}))); };
    key(0x8A); // Start
    ui.calls.clear();
    key(0x8C);
    key(0x8D);
    EXPECT_TRUE(ui.calls.empty()) << "closed while answering";
    key(0x8B); // Stop
    key(0x8C);
    key(0x8D);
    EXPECT_EQ(ui.calls, (std::vector<std::string>{"open 1", "open 3"}));
}

// F1 on the open report gives way to the answer histogram only for a
// Single Answer question.
TEST_F(Traffic, ReportOpensTheAnswerHistogramOfSingleAnswersOnly)
{
    for (int type : {1, 0})
    {
        SCOPED_TRACE(type);
        session.m_questionTypeList[1] = type;
        core.m_popupState = CActivityRunCore::POPUP_REPORT;
        ui.open.clear();
        ui.open[CActivityRunCore::POPUP_REPORT] = true;
        ui.calls.clear();
        Run(Sealed(Bytes({0xF4, 0x21, 0xEF, 0x81})));
        if (type == 0)
            EXPECT_EQ(ui.calls, (std::vector<std::string>{"close 1", "open 5"}));
        else
            EXPECT_TRUE(ui.calls.empty());
    }
}

TEST_F(Traffic, AnswersOfAllDevicesArePacedToTheTeacher)
{
    LogIn(2);
    core.OnQuizStart();
    Run(Long(FRAME_ANSWER, 2, {0x34, 0x12, 'A'}));
    Run(Long(FRAME_HOMEWORK, TEACHER, {2}));
    traffic.OnSendTick();
    EXPECT_EQ(port.TakeWritten(),
              Sealed(Cat({Bytes({0xF7, 0x21, 0xEF, 8, 1, 0, 'N', 1}), Text("None")})));
    traffic.OnSendTick();
    ByteVector written = port.TakeWritten();
    ByteVector detail = Sealed(Bytes({0xF7, 0x21, 0xEF, 5, 2, 0, 'T', 1, 'A'}));
    ByteVector done = Sealed(Bytes({0xF3, 0x21, 0xEF, 0xE0}));
    EXPECT_EQ(written, Cat({detail, done}));
    EXPECT_FALSE(clock.running.count(CRunClock::TIMER_SEND_TICK));
}

} // namespace
