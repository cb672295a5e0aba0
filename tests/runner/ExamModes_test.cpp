// Homework, Paper Quiz and Grade below the window: the command states of
// menus 170 and 359 after each command, the frames each sends on both host
// families, answer lists, true/false papers and the Grade variant.
#include "RunnerDbFixture.h"
#include "RunnerFixture.h"

#include "activity/runner/CActivityResultsWriter.h"
#include "activity/runner/CExamModes.h"
#include "activity/runner/CRunResultsInput.h"
#include "activity/runner/RunModes.h"
#include "app/CResponseApp.h"
#include "res/StringTable.h"

namespace
{

using Strip = CDeviceStripModel;
constexpr int TOKEN = 0x1234;

ByteVector Long(uint8_t kind, int device, const ByteVector& payload)
{
    return CHostProtocol::BuildLongFrame(kind, device, payload);
}

// The nine flags of menu 170 in the order of the Part's tables: Previous,
// Next, F2 Auto, Stop, Start, Report, F1, 32788, Exit.
std::vector<int> Flags(const CRunCommandFlags& f)
{
    return {f.m_enableHomeworkPrev, f.m_enableHomeworkNext,     f.m_enableHomeworkAutoAdvance,
            f.m_enableHomeworkStop, f.m_enableHomeworkStart,    f.m_enableHomeworkReport,
            f.m_enableHomeworkF1,   f.m_enableHomeworkCmd32788, f.m_enableHomeworkExit};
}

// The SESSION frame of `command` for question `q` of type 0 with 4 options,
// mode code 2 (the exam modes).
ByteVector Session(uint8_t command, int q)
{
    return CHostProtocol::BuildRunnerSessionFrame(TOKEN, command, static_cast<uint8_t>(q), 0, 4, 2);
}

ByteVector Info(int count)
{
    return CHostProtocol::BuildTestInfoFrame(0, static_cast<uint8_t>(count), 42, "Fractions");
}

class Exam : public RunnerTest
{
protected:
    // An MT620 class of 3 on a paper of 3 four-option questions; the screen
    // of `mode` as its builder leaves it.
    void Begin(const char* mode, int groupMode = 0, int host = HOST_MT620)
    {
        SetUpSession(3, mode);
        session.m_testId = "42";
        session.m_testTitle = "Fractions";
        session.m_examMinutes = 20;
        session.m_participation = "Individual";
        core.m_rosterIds = {"S1", "S2", "S3"};
        core.m_rosterNames = {"Ann", "Bob", "Cid"};
        core.m_rosterDevices = {0, 11, 12, 13};
        for (int i = 0; i < 3; ++i)
            show.AddQuestion("Single Answer", "A", 10, 30);
        LoadQuestions({0, 0, 0}, {4, 4, 4});
        core.BeginActivity(host, groupMode, false);
        if (groupMode == 1 || core.m_hostFamily == CActivityRunCore::HOSTFAM_MT310)
            core.m_exam.BeginExamScreen();
        else
        {
            // Menu 170 of the slide screen: Paper Quiz also pages.
            bool paper = RunModes::Is(mode, RunModes::PaperQuiz);
            auto& f = core.m_flags;
            f.m_enableHomeworkStart = f.m_enableHomeworkF1 = f.m_enableHomeworkExit = 1;
            f.m_enableHomeworkPrev = f.m_enableHomeworkNext = f.m_enableHomeworkCmd32788 = paper;
            session.m_currentQuestion = session.m_questionCount;
        }
        port.TakeWritten();
    }
    ByteVector Poll(const ByteVector& bytes)
    {
        port.Feed(bytes);
        for (int i = 0; i < 20 && port.BytesWaiting() > 0; ++i)
            traffic.OnHostPoll();
        return port.TakeWritten();
    }
    void LogIn(int n)
    {
        for (int i = 1; i <= n; ++i)
            Poll(Long(FRAME_LOGIN, 0x0500 + i, Text(core.m_rosterIds[static_cast<size_t>(i - 1)])));
    }
};

TEST_F(Exam, Menu170FlagsAndFramesOfStartAndStop)
{
    struct Case
    {
        const char* mode;
        std::vector<int> afterStart, afterStop;
        int infoCount; // questions the information frame announces
    } cases[] = {
        {RunModes::PaperQuiz, {1, 1, 1, 1, 1, 0, 1, 1, 0}, {1, 1, 0, 0, 1, 1, 1, 1, 1}, 3},
        // A Grade announces what its slide grades: the one option.
        {RunModes::Grade, {0, 0, 1, 1, 0, 0, 1, 1, 0}, {1, 1, 0, 0, 1, 1, 1, 1, 1}, 1},
        {RunModes::Homework, {0, 0, 0, 1, 0, 0, 1, 0, 0}, {0, 0, 0, 0, 1, 1, 1, 0, 1}, 3},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mode);
        Begin(c.mode);
        core.m_exam.OnHomeworkStart();
        EXPECT_EQ(Flags(core.m_flags), c.afterStart);
        EXPECT_EQ(port.TakeWritten(), Cat({Info(c.infoCount), Session(3, 3)}));
        EXPECT_TRUE(ui.stripShown);
        EXPECT_EQ(ui.examClockShown, RunModes::Is(c.mode, RunModes::PaperQuiz));
        for (int q = 1; q <= 3; ++q)
            EXPECT_EQ(session.m_questionMarks[static_cast<size_t>(q)], 1) << q;
        core.m_exam.OnHomeworkStop();
        EXPECT_EQ(Flags(core.m_flags), c.afterStop);
        EXPECT_EQ(port.TakeWritten(), Session(2, 3));
        EXPECT_EQ(core.m_startCaption, "Start");
        EXPECT_FALSE(ui.examClockShown);
        // A second Stop finds its command off and sends nothing.
        core.m_exam.OnHomeworkStop();
        EXPECT_TRUE(port.TakeWritten().empty());
    }
}

TEST_F(Exam, HomeworkNoticeFollowsReceiving)
{
    Begin(RunModes::Homework);
    core.m_exam.OnHomeworkStart();
    EXPECT_EQ(ui.notice, "Receiving Homework\nID:42\nTitle:Fractions");
    EXPECT_EQ(ui.noticeColor, 0xFFC0C0u);
    EXPECT_TRUE(ui.backdropShown);
    core.m_exam.OnHomeworkStop();
    EXPECT_EQ(ui.notice, "Assigning Homework\nID:42\nTitle:Fractions");
    EXPECT_EQ(ui.noticeColor, 0xE4A390u);
    EXPECT_TRUE(ui.backdropShown);
    // The notice is as wide as the title needs.
    EXPECT_EQ(CExamModes::NoticeRight(true, std::string(13, 'x')), 244);
    EXPECT_EQ(CExamModes::NoticeRight(true, std::string(14, 'x')), 257);
    EXPECT_EQ(CExamModes::NoticeRight(false, std::string(6, 'x')), 153);
    EXPECT_EQ(CExamModes::NoticeRight(false, std::string(7, 'x')), 166);
}

// The notice stands at (10, 0) unless the device strip covers it; then below
// the strip, or right of it when the strip is a column down the screen.
TEST(ExamNotice, StandsClearOfTheDeviceStrip)
{
    using Box = CExamModes::Box;
    struct Case
    {
        const char* why;
        Box strip;
        Box notice;
    };
    const Case cases[] = {
        {"no strip", {}, {10, 0, 143, 78}},
        {"strip at the right", {1180, 0, 100, 989}, {10, 0, 143, 78}},
        {"one row at the top", {0, 0, 1160, 25}, {10, 25, 143, 78}},
        {"two rows at the top", {0, 0, 1160, 50}, {10, 50, 143, 78}},
        {"column at the left", {0, 0, 60, 989}, {70, 0, 143, 78}},
        {"dragged over the notice", {100, 40, 200, 30}, {10, 70, 143, 78}},
        {"as large as the screen", {0, 0, 1280, 989}, {10, 0, 143, 78}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.why);
        const Box b = CExamModes::PlaceNotice(153, c.strip, 1280, 989);
        EXPECT_EQ(b.x, c.notice.x);
        EXPECT_EQ(b.y, c.notice.y);
        EXPECT_EQ(b.width, c.notice.width);
        EXPECT_EQ(b.height, c.notice.height);
    }
}

TEST_F(Exam, PaperQuizPausesAndResumesWithItsClockAndAutoAdvance)
{
    Begin(RunModes::PaperQuiz);
    CExamModes& exam = core.m_exam;
    exam.OnHomeworkStart();
    EXPECT_EQ(core.m_startCaption, "Pause Timing");
    EXPECT_TRUE(clock.running.count(CRunClock::TIMER_EXAM_CLOCK));
    exam.OnHomeworkAutoAdvance(); // F2 Auto on
    EXPECT_EQ(exam.m_autoAdvanceCaption, "F2 Manual");
    EXPECT_EQ(clock.running[CRunClock::TIMER_AUTO_ADVANCE], 30000);

    exam.OnHomeworkStart(); // pause
    EXPECT_EQ(core.m_startCaption, "Start");
    EXPECT_FALSE(clock.running.count(CRunClock::TIMER_EXAM_CLOCK));
    EXPECT_FALSE(clock.running.count(CRunClock::TIMER_AUTO_ADVANCE));
    EXPECT_EQ(core.m_autoAdvance, 0);
    EXPECT_EQ(exam.m_autoAdvanceCaption, "F2 Auto");

    exam.OnHomeworkStart(); // resume
    EXPECT_EQ(core.m_startCaption, "Pause Timing");
    EXPECT_TRUE(clock.running.count(CRunClock::TIMER_EXAM_CLOCK));
    EXPECT_EQ(core.m_autoAdvance, 1);
    EXPECT_EQ(exam.m_autoAdvanceCaption, "F2 Manual");
    // Every press of Start told the remotes the paper and opened answering.
    EXPECT_EQ(port.TakeWritten(),
              Cat({Info(3), Session(3, 3), Info(3), Session(3, 3), Info(3), Session(3, 3)}));
    // The answer timer's zero does not end a paper quiz; the exam clock does.
    core.OnAnswerTimeUp();
    EXPECT_TRUE(port.TakeWritten().empty());
    core.m_examClock.SetTime(0, 0, 0);
    core.OnExamClockTick();
    EXPECT_EQ(port.TakeWritten(), Session(2, 3));
    EXPECT_EQ(core.m_flags.m_enableHomeworkStop, 0);
    EXPECT_EQ(exam.m_autoAdvanceCaption, "F2 Auto");
    EXPECT_EQ(core.m_autoAdvance, 1); // armed for the next Start
}

TEST_F(Exam, GradeStartRefusedOnATeachingSlide)
{
    Begin(RunModes::Grade);
    show.slides[1][2].text = "Teaching Plan";
    core.m_exam.OnHomeworkStart();
    EXPECT_EQ(ui.timedInfo, LoadResString(115));
    EXPECT_EQ(core.m_popupState, CActivityRunCore::POPUP_INFO_BOX);
    EXPECT_EQ(clock.running[CRunClock::TIMER_INFO_BOX], 3000);
    EXPECT_TRUE(port.TakeWritten().empty());
    EXPECT_EQ(core.m_flags.m_enableHomeworkStop, 0);
}

TEST_F(Exam, ExamScreenOnMT620)
{
    Begin(RunModes::PaperQuiz, 1);
    EXPECT_EQ(ui.menu, CRunCommandFlags::MENU_PAPER);
    EXPECT_EQ(ui.title, "Standard Exam");
    EXPECT_EQ(Flags(core.m_flags), (std::vector<int>{0, 0, 0, 0, 1, 0, 0, 0, 1}));
    EXPECT_EQ(session.m_currentQuestion, 3);
    core.m_exam.OnPaperQuizStart();
    EXPECT_EQ(Flags(core.m_flags), (std::vector<int>{0, 0, 0, 1, 1, 0, 0, 0, 0}));
    EXPECT_EQ(port.TakeWritten(), Session(3, 3));
    EXPECT_EQ(ui.notice, "Paper Quiz\nID:42\nTitle:Fractions");
    // The remote's Stop, then the clock's zero: only one close goes out.
    traffic.DispatchTeacherKey(0x8B);
    EXPECT_EQ(Flags(core.m_flags), (std::vector<int>{0, 0, 0, 0, 1, 1, 0, 0, 1}));
    EXPECT_EQ(ui.noticeColor, 0xE4A390u);
    core.m_examClock.SetTime(0, 0, 0);
    core.OnExamClockTick();
    EXPECT_EQ(port.TakeWritten(), Session(2, 3));
    // Exit asks, then ends the host session; no slide show to end.
    ui.confirm = true;
    traffic.DispatchTeacherKey(0x85);
    EXPECT_TRUE(ui.ended);
    auto written = port.TakeWritten();
    EXPECT_EQ(ByteVector(written.end() - 10, written.end()), Session(1, 3));
}

TEST_F(Exam, PaperQuizOnMT310SendsItsRecords)
{
    Begin(RunModes::PaperQuiz, 0, HOST_MT310);
    EXPECT_EQ(ui.menu, CRunCommandFlags::MENU_PAPER);
    // Stop before Start still stops the remotes.
    records.OnTeacherRecord(0x86);
    EXPECT_EQ(port.TakeWritten(), Bytes({0x5B, 0x80, 0xDB}));
    records.OnTeacherRecord(0x85);
    EXPECT_EQ(port.TakeWritten(), Bytes({0x5A, 0x80, 0xDA}));
    EXPECT_TRUE(ui.examClockShown);
    // Students move through the paper and answer; the total is summed at Stop.
    session.m_correctAnswers[2] = "B";
    session.m_questionPoints[2] = 5;
    core.RecordPaperAnswer(2, 'F');
    core.RecordPaperAnswer(2, 'B');
    records.OnTeacherRecord(0x86);
    EXPECT_EQ(port.TakeWritten(), Bytes({0x5B, 0x80, 0xDB}));
    EXPECT_EQ(session.m_classTotalPoints, 5);
    EXPECT_EQ(Flags(core.m_flags), (std::vector<int>{0, 0, 0, 0, 1, 1, 0, 0, 1}));
    EXPECT_EQ(session.m_rightCounts[2], 1); // statistics of every question
}

TEST_F(Exam, TeacherKeysOfTheExamColumn)
{
    Begin(RunModes::PaperQuiz);
    session.m_participation = "Group";
    traffic.DispatchTeacherKey(0x88); // only individuals start a paper with this key
    EXPECT_TRUE(port.TakeWritten().empty());
    traffic.DispatchTeacherKey(0x8A);
    EXPECT_EQ(core.m_startCaption, "Pause Timing");
    int mode = core.m_deviceLabelMode;
    traffic.DispatchTeacherKey(0x89); // 32788 follows F1's flag
    EXPECT_NE(core.m_deviceLabelMode, mode);
    core.m_flags.m_enableHomeworkF1 = 0;
    mode = core.m_deviceLabelMode;
    traffic.DispatchTeacherKey(0x89);
    EXPECT_EQ(core.m_deviceLabelMode, mode);
    traffic.DispatchTeacherKey(0x8B);
    EXPECT_EQ(core.m_flags.m_enableHomeworkStop, 0);
}

TEST_F(Exam, AnswerListsWithGapsAndTrueFalsePairs)
{
    Begin(RunModes::Homework, 1);
    for (int q = 1; q <= 3; ++q)
    {
        session.m_loadedAnswers[static_cast<size_t>(q)] = "C";
        session.m_correctAnswers[static_cast<size_t>(q)] = "C";
        session.m_questionPoints[static_cast<size_t>(q)] = q;
    }
    // Question 3 is a true/false pair whose loader coded no pair.
    session.m_optionCount[3] = 2;
    session.m_optionTexts[3][0] = "A. True";
    session.m_optionTexts[3][1] = "B. false ";
    session.m_correctAnswers[3] = "B";
    session.m_questionTexts.assign(3, "");
    core.m_exam.m_trueFalseFlags.assign(3, 0);
    core.m_exam.DetectTrueFalseQuestions();
    ASSERT_TRUE(core.m_exam.IsTrueFalseQuestion(3));
    LogIn(2);
    port.TakeWritten();
    // Questions 1 and 2 first; the list stops short, so no acknowledgement.
    EXPECT_TRUE(Poll(Long(FRAME_ANSWER_LIST, 1, {0x34, 0x12, 1, 'C', 0xEE, 'A', 0xEE})).empty());
    // Then from question 3 only: "F" is the false option, B.
    EXPECT_EQ(Poll(Long(FRAME_ANSWER_LIST, 1, {0x34, 0x12, 3, 'F', 0xEE})),
              Sealed(Bytes({0xF3, 1, 0, 0xE0})));
    EXPECT_EQ(session.m_answers[1][1], "C");
    EXPECT_EQ(session.m_points[1][3], 3);
    EXPECT_EQ(session.m_totalPoints[1], 4);
    // The same list again counts nothing twice; a wrong key takes the points back.
    Poll(Long(FRAME_ANSWER_LIST, 1, {0x34, 0x12, 3, 'F', 0xEE}));
    EXPECT_EQ(session.m_totalPoints[1], 4);
    Poll(Long(FRAME_ANSWER_LIST, 1, {0x34, 0x12, 3, 'T', 0xEE}));
    EXPECT_EQ(session.m_totalPoints[1], 1);
    // The letter of the pair's false option scores too.
    Poll(Long(FRAME_ANSWER_LIST, 2, {0x34, 0x12, 3, 'B', 0xEE}));
    EXPECT_EQ(session.m_points[2][3], 3);
}

TEST_F(Exam, AnswerListsAreCutAtTheLastQuestionOfThePaper)
{
    Begin(RunModes::PaperQuiz, 1);
    for (int q = 1; q <= 3; ++q)
    {
        session.m_loadedAnswers[static_cast<size_t>(q)] = "C";
        session.m_questionPoints[static_cast<size_t>(q)] = 2;
    }
    LogIn(1);
    port.TakeWritten();
    const std::string before = session.m_answers[1][4];
    struct Case
    {
        const char* what;
        ByteVector payload;
        bool acknowledged;
        int total;
    } cases[] = {
        // From question 2: two answers reach the last question, two more
        // run past the paper and are dropped.
        {"longer", {0x34, 0x12, 2, 'C', 0xEE, 'C', 0xEE, 'C', 0xEE, 'C', 0xEE}, true, 4},
        // A list that starts beyond the paper holds nothing of it.
        {"beyond", {0x34, 0x12, 4, 'C', 0xEE}, false, 4},
        // Another activity's token is someone else's list.
        {"token", {0x35, 0x12, 1, 'A', 0xEE, 'A', 0xEE, 'A', 0xEE}, false, 4},
        // The whole paper again, now wrong on question 3: marks replaced.
        {"again", {0x34, 0x12, 1, 'C', 0xEE, 'C', 0xEE, 'D', 0xEE}, true, 4},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ByteVector reply = Poll(Long(FRAME_ANSWER_LIST, 1, c.payload));
        EXPECT_EQ(reply.empty(), !c.acknowledged);
        EXPECT_EQ(session.m_totalPoints[1], c.total);
        EXPECT_EQ(session.m_answers[1][4], before) << "nothing lands beyond the paper";
    }
    EXPECT_EQ(session.m_answers[1][3], "D");
    EXPECT_EQ(core.m_answeredCount, 1) << "a second full list counts the remote once";
}

TEST_F(Exam, ExamClockCountsOnlyWhileReceivingAndItsEndClosesAnsweringUnderAPopup)
{
    for (int groupMode : {0, 1})
    {
        SCOPED_TRACE(groupMode);
        Begin(RunModes::PaperQuiz, groupMode);
        core.m_examClock.SetTime(0, 0, 5);
        CExamModes& exam = core.m_exam;
        auto start = [&] { groupMode ? exam.OnPaperQuizStart() : exam.OnHomeworkStart(); };
        start();
        core.OnExamClockTick();
        core.OnExamClockTick();
        EXPECT_EQ(core.m_examClock.GetText(), "00:00:03");
        start(); // pause: the clock's timer stops and keeps its time
        EXPECT_FALSE(clock.running.count(CRunClock::TIMER_EXAM_CLOCK));
        start(); // resume from where it stood
        EXPECT_EQ(clock.running[CRunClock::TIMER_EXAM_CLOCK], 1000);
        EXPECT_EQ(core.m_examClock.GetText(), "00:00:03");
        port.TakeWritten();
        // The time runs out while a pop-up of the run window is up.
        core.m_popupState = CActivityRunCore::POPUP_INFO_BOX;
        for (int i = 0; i < 4; ++i)
            core.OnExamClockTick();
        EXPECT_EQ(port.TakeWritten(), Session(2, 3));
        EXPECT_EQ(core.m_flags.m_enableHomeworkStop, 0);
        EXPECT_EQ(core.m_questionOpen, 0);
        EXPECT_FALSE(clock.running.count(CRunClock::TIMER_EXAM_CLOCK));
        EXPECT_EQ(core.m_examClock.GetText(), "00:20:00") << "reloaded for the next Start";
        core.m_popupState = CActivityRunCore::POPUP_NONE;
    }
}

TEST_F(Exam, TrueFalseDetectionTable)
{
    struct Case
    {
        const char* a;
        const char* b;
        int type, options;
        int flagged;
    } cases[] = {
        {"A. True", "B.  FALSE ", 0, 2, 1}, // any case, blanks around the word
        {"A.No", "B.yes", 0, 2, 1},         {"A. Yes", "B. Yes", 0, 2, 0}, // mask 3: both true
        {"A. Maybe", "B. False", 0, 2, 0},                                 // neither word
        {"A. True", "B. False", 1, 2, 0},                                  // a multiple answer
        {"A. True", "B. False", 0, 3, 0},                                  // three options
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.a) + "/" + c.b);
        Begin(RunModes::PaperQuiz, 1);
        session.m_questionTypes[2] = c.type;
        session.m_optionCount[2] = c.options;
        session.m_optionTexts[2][0] = c.a;
        session.m_optionTexts[2][1] = c.b;
        core.m_exam.m_trueFalseFlags.assign(3, 0);
        core.m_exam.DetectTrueFalseQuestions();
        EXPECT_EQ(core.m_exam.m_trueFalseFlags, (std::vector<int>{0, c.flagged, 0}));
    }
}

TEST_F(Exam, GradeAnnouncesItsOptionCountAndStoresNumbers)
{
    Begin(RunModes::Grade);
    core.m_exam.m_gradeOptionCount = 5;
    // The login reply's paper information carries the option count.
    auto reply = Poll(Long(FRAME_LOGIN, 0x0501, Text("S1")));
    auto info = CHostProtocol::BuildTestInfoFrame(1, 5, 42, "Fractions");
    ASSERT_GE(reply.size(), info.size());
    EXPECT_EQ(ByteVector(reply.end() - static_cast<long>(info.size()), reply.end()), info);
    // Three numbers of five: kept, but the list is not yet whole.
    EXPECT_TRUE(
        Poll(Long(FRAME_ANSWER_LIST, 1, {0x34, 0x12, 1, '4', 0xEE, '0', '7', 0xEE, 'x', 0xEE}))
            .empty());
    EXPECT_EQ(core.m_exam.GradeText(1, 2), "7");
    EXPECT_EQ(core.m_exam.GradeText(1, 3), "0");
    EXPECT_EQ(core.m_exam.GradeText(1, 4), "None");
    EXPECT_EQ(session.m_answers[1][1], "4,7,0,,");
    EXPECT_EQ(session.m_totalPoints[1], 0);
    // The rest, then six more than the slide grades: cut, acknowledged.
    ByteVector rest = {0x34, 0x12, 4, '5', 0xEE, '1', 0xEE};
    for (int i = 0; i < 6; ++i)
        rest.insert(rest.end(), {'9', 0xEE});
    EXPECT_FALSE(Poll(Long(FRAME_ANSWER_LIST, 1, rest)).empty());
    EXPECT_EQ(session.m_answers[1][1], "4,7,0,5,1");
    EXPECT_EQ(session.m_answers[1][2], session.m_answers[2][2]) << "no other column touched";
    // Exit keeps the Grade's lists for the save.
    core.m_exam.m_gradeItems = {"Neatness"};
    core.m_exam.m_gradeOptionCounts = {5};
    core.m_flags.m_enableHomeworkExit = 1;
    core.m_exam.OnHomeworkExit();
    EXPECT_EQ(session.m_gradeTexts, (std::vector<std::string>{"Neatness"}));
    EXPECT_EQ(session.m_gradeValues, (std::vector<int>{5}));
    EXPECT_TRUE(core.m_exam.m_gradeItems.empty());
}

TEST_F(Exam, GradeSlideNamesTheCandidateAndWhatIsGraded)
{
    struct Case
    {
        const char* what;
        std::vector<CSlideShape> shapes;
        std::string title;
        int count;
    } cases[] = {
        {"an Option box: its paragraphs up to the first empty one",
         {{"Qu_Title", " Ann ", false}, {"Option", "Voice\rContent\r \rExtra", false}},
         "Ann",
         2},
        {"line breaks of any kind",
         {{"Qu_Title", "Bob", false}, {"Option", "a\nb\vc\r", false}},
         "Bob",
         3},
        {"option shapes",
         {{"Qu_Title", "Cid", false},
          {"OptionA", "A. Voice", false},
          {"OptionB", "B. Content", false},
          {"OptionC", "C. Poise", false},
          {"mode", "Single Answer", false}},
         "Cid",
         3},
        {"more than ten", {}, "", 12},
        {"nothing listed: the candidate as a whole", {{"Qu_Title", "Dee", false}}, "Dee", 1},
    };
    for (int i = 0; i < 12; ++i)
        cases[3].shapes.push_back({"Option" + std::to_string(i), "x", false});
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        CExamModes::GradeItem item = CExamModes::ReadGradeItem(c.shapes);
        EXPECT_EQ(item.title, c.title);
        EXPECT_EQ(item.optionCount, c.count);
    }

    // Start on the second slide announces its three criteria; the lists end
    // at them and are kept whole as the answer of the slide's question.
    Begin(RunModes::Grade);
    show.slides[2] = cases[2].shapes;
    show.current = 2;
    core.m_flags.m_enableHomeworkStart = 1;
    core.m_exam.OnHomeworkStart();
    auto sent = port.TakeWritten();
    auto info = CHostProtocol::BuildTestInfoFrame(0, 3, 42, "Fractions");
    ASSERT_GE(sent.size(), info.size());
    EXPECT_EQ(ByteVector(sent.begin(), sent.begin() + static_cast<long>(info.size())), info);
    LogIn(2);
    EXPECT_FALSE(
        Poll(Long(FRAME_ANSWER_LIST, 2, {0x34, 0x12, 1, '3', 0xEE, '2', 0xEE, '5', 0xEE})).empty());
    EXPECT_EQ(session.m_answers[2][2], "3,2,5");
    EXPECT_EQ(core.m_answeredCount, 1);
    // The teacher's remote asks for the second number of the second remote.
    port.TakeWritten();
    traffic.SendAnswerDetail(2, 2);
    EXPECT_EQ(port.TakeWritten(),
              CHostProtocol::BuildAnswerDetailFrame(session.m_sessionByte, 2, 'F', 2, "2"));
    // Starting the same slide again grades the same item; another slide adds one.
    core.m_exam.OnHomeworkStop();
    core.m_exam.OnHomeworkStart();
    EXPECT_EQ(core.m_exam.m_gradeItems, (std::vector<std::string>{"Cid"}));
    core.m_exam.OnHomeworkStop();
    show.slides[1] = cases[0].shapes;
    show.current = 1;
    core.m_exam.OnHomeworkStart();
    EXPECT_EQ(core.m_exam.m_gradeItems, (std::vector<std::string>{"Cid", "Ann"}));
    EXPECT_EQ(core.m_exam.m_gradeOptionCounts, (std::vector<int>{3, 2}));
    EXPECT_EQ(core.m_exam.m_gradeItemNo, 2);
    EXPECT_EQ(core.m_exam.GradeText(2, 1), "None") << "a new item starts with no numbers";
}

// ---------------------------------------------------------------------------
// A paper saved: the answer rows and the statistics as the class left them

// Class 7: S1..S3 on remotes 1..3 (student numbers 10..12); an answer-sheet
// paper of three Single Answer questions, "C" for 2 points each, started
// as the panel starts it.
class PaperRun : public RunnerDbTest, protected RunnerRig
{
protected:
    void SetUp() override
    {
        RunnerDbTest::SetUp();
        AddGroupedClass7({1, 1, 1});
        theApp.m_quizKind = 2;
        theApp.m_quizFilePath = "/home/t/Paper.sep";
    }
    void TearDown() override { theApp.m_quizFilePath.clear(); }
    void Begin(int host)
    {
        session.m_participation = "Individual";
        StartSession(3, RunModes::PaperQuiz);
        session.Reset(host);
        session.PrepareStudentsGroup();
        for (int q = 1; q <= 3; ++q)
        {
            auto i = static_cast<size_t>(q);
            session.m_questionTypes[i] = 0;
            session.m_optionCount[i] = 4;
            session.m_correctAnswers[i] = session.m_loadedAnswers[i] = "C";
            session.m_questionPoints[i] = 2;
        }
        session.m_questionTypeList = {0, 0, 0, 0};
        session.m_questionCount = session.m_itemCount = session.m_loadedQuestions = 3;
        bool mt620 = host == HOST_MT620;
        ASSERT_TRUE(core.LoadRoster(m_db, mt620 ? CActivityRunCore::HOSTFAM_MT620
                                                : CActivityRunCore::HOSTFAM_MT310));
        core.BeginActivity(host, mt620 ? 1 : 0, false);
        core.m_exam.BeginExamScreen();
        if (mt620)
        {
            int device = 0x0501;
            for (const char* id : {"S1", "S2", "S3"})
                port.Feed(CHostProtocol::BuildLongFrame(FRAME_LOGIN, device++, Text(id)));
            Poll();
        }
        core.m_exam.OnPaperQuizStart();
        port.TakeWritten();
    }
    ByteVector Poll()
    {
        for (int i = 0; i < 20 && port.BytesWaiting() > 0; ++i)
            traffic.OnHostPoll();
        return port.TakeWritten();
    }
    // An answer list of login position `slot` from question `first`.
    ByteVector List(int slot, int first, const std::vector<std::string>& answers)
    {
        ByteVector p = {0x34, 0x12, static_cast<uint8_t>(first)};
        for (const std::string& a : answers)
        {
            p.insert(p.end(), a.begin(), a.end());
            p.push_back(0xEE);
        }
        port.Feed(CHostProtocol::BuildLongFrame(FRAME_ANSWER_LIST, slot, p));
        return Poll();
    }
    void Press(int device, char letter)
    {
        port.Feed(KeyRecord(device, letter));
        records.OnHostRecords();
    }
    void StopAndSave()
    {
        core.m_exam.OnPaperQuizStop();
        CRunResultsInput input = CRunResultsInput::FromRunCore(core);
        CActivityResultsWriter writer(m_db, session, input);
        writer.SetClock([] { return std::string("2009-03-02 09:05:03"); });
        ASSERT_TRUE(writer.SaveResults("Paper")) << writer.GetError();
    }
    Rows Answers()
    {
        return Query("SELECT STUDENT_NO, QU_NO, ANS_RATE, ANS_MARK FROM ANSWER "
                     "ORDER BY STUDENT_NO, QU_NO");
    }
    Rows Statistics()
    {
        return Query("SELECT QU_NO, RIGHT_NUM, ERROR_NUM, UNANS_NUM FROM STAT_QUS_DETAIL "
                     "ORDER BY QU_NO");
    }
};

// MT310: each student answers for himself; a question he never answers is
// "None", and the statistics count it unanswered, not wrong.
TEST_F(PaperRun, Mt310QuestionsNeverAnsweredAreStoredAsNone)
{
    Begin(HOST_MT310);
    Press(1, 'C');                               // S1: question 1 right, the rest silent
    Press(2, 'F'), Press(2, 'B'), Press(2, 'F'); // S2: question 2 wrong,
    Press(2, 'C');                               // question 3 right
    StopAndSave();                               // S3 never pressed a key
    EXPECT_EQ(Answers(), (Rows{{"10", "1", "C", "2"},
                               {"10", "2", "None", "0"},
                               {"10", "3", "None", "0"},
                               {"11", "1", "None", "0"},
                               {"11", "2", "B", "0"},
                               {"11", "3", "C", "2"},
                               {"12", "1", "None", "0"},
                               {"12", "2", "None", "0"},
                               {"12", "3", "None", "0"}}));
    EXPECT_EQ(Statistics(),
              (Rows{{"1", "1", "2", "2"}, {"2", "0", "3", "2"}, {"3", "1", "2", "2"}}));
}

// MT620: a question left empty inside a list is no answer ("None"); a
// remote that sent nothing keeps "__", which counts unanswered too.
TEST_F(PaperRun, Mt620AnswersLeftEmptyAreNoAnswer)
{
    Begin(HOST_MT620);
    EXPECT_FALSE(List(1, 1, {"C", "", "D"}).empty()) << "a whole list is acknowledged";
    List(2, 1, {"", "C", ""});
    StopAndSave(); // S3 sent nothing
    EXPECT_EQ(Answers(), (Rows{{"10", "1", "C", "2"},
                               {"10", "2", "None", "0"},
                               {"10", "3", "D", "0"},
                               {"11", "1", "None", "0"},
                               {"11", "2", "C", "2"},
                               {"11", "3", "None", "0"},
                               {"12", "1", "__", "0"},
                               {"12", "2", "__", "0"},
                               {"12", "3", "__", "0"}}));
    EXPECT_EQ(Statistics(),
              (Rows{{"1", "1", "2", "2"}, {"2", "1", "2", "2"}, {"3", "0", "3", "2"}}));
}

// MT620: a list from question 1 is the remote's sheet anew: its total
// starts again, and what the new sheet leaves out counts no more.
TEST_F(PaperRun, Mt620ListFromQuestionOneStartsTheTotalAgain)
{
    Begin(HOST_MT620);
    List(1, 1, {"C", "C", "C"});
    EXPECT_EQ(session.m_totalPoints[1], 6);
    List(1, 1, {"C", "C", "C"}); // the same sheet again
    EXPECT_EQ(session.m_totalPoints[1], 6);
    EXPECT_TRUE(List(1, 1, {"C", "D"}).empty()) << "stops short of the last question";
    EXPECT_EQ(session.m_totalPoints[1], 2);
    EXPECT_EQ(session.m_answers[1][3], "__");
    EXPECT_FALSE(List(1, 3, {"C"}).empty()) << "the rest of the sheet";
    EXPECT_EQ(session.m_totalPoints[1], 4);
    StopAndSave();
    EXPECT_EQ(Query("SELECT MARK FROM TEST_MARK WHERE STUDENT_NO = 10"), (Rows{{"4"}}));
}

} // namespace
