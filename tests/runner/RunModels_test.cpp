/*
 * Tests the models and mode rules behind the run window. The answer timer, the exam clock, the
 * device strip and the mode codes are called directly. The Multiple Mode tests drive the run core
 * over a fake port, screen and slide show, and read the outcome from the recorded titles and
 * menus, the command flags and the bytes written. Event sounds and the class roster are loaded
 * from a test database whose rows each test sets up or takes as shipped.
 */
#include "RunnerFixture.h"

#include "activity/runner/CEventSounds.h"
#include "activity/runner/CExamClockModel.h"
#include "activity/runner/RunModes.h"
#include "app/CResponseApp.h"
#include "tests/db/DbFixture.h"

#include <fstream>

namespace
{

using Strip = CDeviceStripModel;

TEST(AnswerTimerModel, CountsDownToTimeUp)
{
    CAnswerTimerModel t;
    EXPECT_EQ(t.GetState(), CAnswerTimerModel::PAUSED);
    // Red is the low byte in these colours, so 0x00FFFF is yellow, for a paused timer, and
    // 0x00FF00 further down is green, for a running one.
    EXPECT_EQ(t.GetColor(), 0x00FFFFu);
    // A timer started at 1 second times up on the first tick.
    t.SetSeconds(1);
    EXPECT_TRUE(t.Tick());
    EXPECT_EQ(t.GetSeconds(), 0);
    // 30 seconds run 29 ticks before time-up.
    t.SetSeconds(30);
    // Starts at 1 because the tick that reports time-up ends the loop without being counted: 29
    // passes and that last one make 30.
    int ticks = 1;
    while (!t.Tick())
        ++ticks;
    EXPECT_EQ(ticks, 30);
    t.SetState(CAnswerTimerModel::RUNNING);
    EXPECT_EQ(t.GetColor(), 0x00FF00u);
}

TEST(ExamClockModel, TicksAndText)
{
    CExamClockModel c;
    c.SetTime(1, 5, 0);
    EXPECT_EQ(c.GetText(), "01:05:00");
    EXPECT_FALSE(c.Tick());
    EXPECT_EQ(c.GetText(), "01:04:59");
    // One second less has to borrow from the minutes and the hours at once.
    c.SetTime(1, 0, 0);
    c.Tick();
    EXPECT_EQ(c.GetText(), "00:59:59");
    c.SetTime(0, 10, 9);
    EXPECT_EQ(c.GetText(), "00:10:09");
    // Started at 0:00:00 the exam ends on the first tick.
    c.SetTime(0, 0, 0);
    // At zero the tick reports the end instead of counting below it.
    EXPECT_TRUE(c.Tick());
}

TEST(DeviceStripModel, AccessorsAreBounded)
{
    Strip s;
    s.SetRosterButtons(3);
    // With three buttons the valid numbers are 1 to 3. Writes to 0, 4 and -7 are ignored, and
    // reads past the end give COLOR_NONE.
    s.SetButtonColor(0, Strip::COLOR_WRONG);
    s.SetButtonColor(4, Strip::COLOR_WRONG);
    s.SetButtonColor(-7, Strip::COLOR_WRONG);
    EXPECT_EQ(s.GetButtonColor(4), Strip::COLOR_NONE);
    EXPECT_EQ(s.GetButtonColor(100000), Strip::COLOR_NONE);
    s.SetRosterButtons(100000);
    // A count above the limit is cut to MAX_BUTTONS, so a larger class cannot make the strip grow
    // past it.
    EXPECT_EQ(s.m_loginCount, Strip::MAX_BUTTONS);
    // The strip is full at this point, so without clearing it no login could be added.
    s.Clear();
    for (int i = 0; i < Strip::MAX_BUTTONS; ++i)
        ASSERT_EQ(s.AddLogin("id" + std::to_string(i), i), i + 1);
    // AddLogin returns the position counted from 1, which leaves 0 free to mean that the strip is
    // full.
    EXPECT_EQ(s.AddLogin("one more", 0), 0);
    // IDs match whatever their case. "id7" was added with i = 7 and so has position 8; an empty ID
    // finds nobody and gives 0.
    EXPECT_EQ(s.FindLogin("ID7"), 8);
    EXPECT_EQ(s.FindLogin(""), 0);
}

TEST(RunModes, SessionAndLoginCodes)
{
    struct Case
    {
        const char* mode;
        bool multi;
        const char* own;
        int session, login;
    };
    // The slide's own mode is filled in just for Multiple Mode. There the login code is 12 for
    // each of these slides while the session code follows the slide: 13 for Rush Quiz, 4 for
    // Elimination, 1 for Vote. Outside it the two codes differ for Elimination, which logs in with
    // 1 but runs as 4.
    const Case cases[] = {
        {RunModes::NormalQuiz, false, "", 1, 1},
        {"TESTING ---> PAPER QUIZ", false, "", 2, 2},
        {RunModes::Grade, false, "", 2, 2},
        {RunModes::RushQuiz, false, "", 3, 3},
        {RunModes::Elimination, false, "", 4, 1},
        {RunModes::RollCall, false, "", 8, 8},
        {RunModes::Vote, false, "", 9, 9},
        {RunModes::Survey, false, "", 1, 1},
        {RunModes::MultipleMode, true, RunModes::RushQuiz, 13, 12},
        {RunModes::MultipleMode, true, RunModes::Elimination, 4, 12},
        {RunModes::MultipleMode, true, RunModes::Vote, 1, 12},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.mode) + " / " + c.own);
        EXPECT_EQ(RunModes::SessionModeCode(c.mode, c.multi, c.own), c.session);
        EXPECT_EQ(RunModes::LoginModeCode(c.mode, c.multi), c.login);
    }
    EXPECT_EQ(RunModes::TeacherModeCode(RunModes::NormalQuiz, false, false, true), 13);
    // Teacher codes are numbered on their own: Survey is 7 here but 1 as a session code.
    EXPECT_EQ(RunModes::TeacherModeCode(RunModes::Survey, false, false, false), 7);
    EXPECT_EQ(RunModes::TeacherModeCode(RunModes::HandRaise, false, false, false), 1);
}

class MultipleMode : public RunnerTest
{
protected:
    void SetUp() override
    {
        SetUpSession(2, RunModes::MultipleMode);
        session.m_multiModeMT620 = 1;
        for (int i = 0; i < 5; ++i)
            show.AddQuestion("Single Answer", "A", 1, 30);
        // Slide 2 is a teaching slide; slide 4 a Vote slide; slide 5 has no mode.
        LoadQuestions({0, 4, 1, 0, 0}, {4, 0, 4, 4, 4});
        // The modes have a spare entry 0, while the lists given to LoadQuestions start with slide
        // 1. Slide 3 is therefore the third entry there, type 1 with 4 options, but index 3 here,
        // Rush Quiz.
        session.m_questionModes = {
            "", RunModes::NormalQuiz, RunModes::NormalQuiz, RunModes::RushQuiz, RunModes::Vote, ""};
        // Comes last because it already applies the first slide's mode: the tests find its title
        // and menu without switching to it.
        core.BeginActivity(HOST_MT620, 0, false);
    }
};

TEST_F(MultipleMode, EachSlideRunsInItsOwnMode)
{
    EXPECT_EQ(ui.title, "Normal Quiz");
    EXPECT_EQ(ui.menu, CRunCommandFlags::MENU_QUIZ);
    EXPECT_EQ(core.m_flags.m_enableQuizStart, 1);

    // A teaching slide of a playable mode keeps Start but is titled so, and
    // its start is refused.
    core.SwitchQuestionMode(2);
    EXPECT_EQ(ui.title, "Teaching Plan");
    EXPECT_EQ(core.m_flags.m_enableQuizStart, 1);

    core.SwitchQuestionMode(3);
    // Switching overwrites the session's activity mode with the slide's own, so after it
    // m_activityMode no longer reads Multiple Mode.
    EXPECT_EQ(session.m_activityMode, RunModes::RushQuiz);
    EXPECT_EQ(ui.menu, CRunCommandFlags::MENU_RUSH);
    EXPECT_EQ(ui.title, "Rush Quiz");

    core.SwitchQuestionMode(4);
    EXPECT_EQ(ui.menu, CRunCommandFlags::MENU_VOTE);
    EXPECT_EQ(core.m_flags.m_enableVoteStart, 0);
    EXPECT_EQ(core.m_flags.m_enableVoteNext, 1);

    core.SwitchQuestionMode(5);
    EXPECT_EQ(ui.title, "Teaching Plan");
    EXPECT_EQ(ui.menu, CRunCommandFlags::MENU_QUIZ);
    // Without a mode the slide cannot be started, but the report and the exit stay available.
    EXPECT_EQ(core.m_flags.m_enableQuizStart, 0);
    EXPECT_EQ(core.m_flags.m_enableQuizReport, 1);
    EXPECT_EQ(core.m_flags.m_enableQuizExit, 1);
    EXPECT_EQ(core.m_flags.m_enableHomeworkStart, 0);

    // A Grade slide is shown so too, and its remote's Start and Exit work.
    session.m_questionModes[5] = RunModes::Grade;
    core.SwitchQuestionMode(5);
    EXPECT_EQ(ui.title, "Teaching Plan");
    EXPECT_EQ(core.m_flags.m_enableQuizStart, 0);
    EXPECT_EQ(core.m_flags.m_enableHomeworkStart, 1);
    EXPECT_EQ(core.m_flags.m_enableHomeworkExit, 1);
}

TEST_F(MultipleMode, SessionFrameCarriesTheSlidesOwnModeCode)
{
    // Discards what starting the activity sent, so that the comparison below sees the frame of the
    // quiz start alone.
    port.TakeWritten();
    show.current = 3; // a Rush slide, Multiple Answer with 4 options
    core.SwitchQuestionMode(3);
    core.OnQuizStart();
    // The 4 is the slide's option count and the 13 the session code of a Rush slide in Multiple
    // Mode; outside it the code would be 3.
    EXPECT_EQ(port.TakeWritten(), CHostProtocol::BuildRunnerSessionFrame(0x1234, 3, 1, 1, 4, 13));
}

TEST_F(MultipleMode, NumberingAndStatusLine)
{
    session.m_activityMode = RunModes::NormalQuiz;
    // Asking slides 5, 3, 5: slide 5 is question 1, slide 3 question 2.
    EXPECT_EQ(core.AddAskedSlide(5), 1);
    EXPECT_EQ(core.AddAskedSlide(3), 2);
    // A slide asked again keeps its first number, so the item count stays at 2.
    EXPECT_EQ(core.AddAskedSlide(5), 1);
    EXPECT_EQ(session.m_itemCount, 2);
    // A teaching slide is not added: it gets the last question's number.
    EXPECT_EQ(core.AddAskedSlide(2), 2);
    // Of slides 1 to 4, slide 2 is a teaching slide and does not count, which leaves 3.
    EXPECT_EQ(core.CountScoredQuestions(4), 3);
    EXPECT_EQ(core.CountScoredQuestions(0), 0);

    core.ShowQuestionStatus(1, 1);
    EXPECT_FALSE(ui.statusShown) << "a slide never asked hides the line";
    core.ShowQuestionStatus(3, 1);
    EXPECT_EQ(ui.status, "Qu: 2(Done)");
    core.ShowQuestionStatus(3, 0);
    EXPECT_EQ(ui.status, "Qu: 2");
    // With slides 1 and 4 added to 5 and 3, all four scored slides have been asked. The line then
    // says so although the second argument is 0.
    core.AddAskedSlide(1);
    core.AddAskedSlide(4);
    core.ShowQuestionStatus(3, 0);
    EXPECT_EQ(ui.status, "Qu: 2(All Done)");

    // Group navigation wraps both ways.
    session.m_currentQuestion = 4;
    // Four questions have been asked, so the one after 4 is 1, and the one before 1 is 4.
    core.NextGroupQuestionMT620();
    EXPECT_EQ(session.m_currentQuestion, 1);
    core.PrevGroupQuestionMT620();
    EXPECT_EQ(session.m_currentQuestion, 4);
}

class EventSounds : public DbTest
{
};

TEST_F(EventSounds, OnlySwitchedOnRowsWithExactNamesAndExistingFiles)
{
    auto wav = m_dir / "start.wav";
    // Only the file's existence matters here, so a few bytes are enough.
    std::ofstream(wav) << "RIFF";
    std::string path = wav.string();
    // Removes the rows the database came with, so that no shipped sound can fill a field expected
    // to be empty.
    ASSERT_TRUE(m_db.OpenSql("DELETE FROM SYSTEM"));
    // A failed assertion leaves only this lambda: the test goes on with the next row but is still
    // marked as failed.
    auto add = [&](const char* name, int state, const std::string& value) {
        ASSERT_TRUE(
            m_db.OpenSql("INSERT INTO SYSTEM VALUES (?, ?, ?)", {name, state, value.c_str()}));
    };
    add("Start Answer", 1, path);
    add("stop answer", 1, path);        // differs in case: not the event
    add("Enter Activity", 0, path);     // switched off
    add("Warnning", 1, path + ".none"); // missing file
    CEventSounds sounds;
    sounds.LoadEventSounds(&m_db);
    EXPECT_EQ(sounds.m_soundStartAnswer, path);
    EXPECT_EQ(sounds.m_soundStopAnswer, "");
    EXPECT_EQ(sounds.m_soundEnterActivity, "");
    EXPECT_EQ(sounds.m_soundWarning, "");
    // The shared connection stays open for the screen builders' queries.
    EXPECT_TRUE(m_db.IsOpened());
}

// A fresh install plays the sounds the audio settings show before anything is
// saved there; the rows name them inside the music folder, wherever that is.
TEST_F(EventSounds, TheShippedRowsPlayTheShippedSounds)
{
    // The install folder is global to the program. It is put back right after loading, so later
    // tests do not look into this test's folder.
    const std::string saved = theApp.m_installDir;
    theApp.m_installDir = m_dir.Path().string() + "/";
    std::filesystem::create_directories(m_dir / "Systems" / "music");
    // The files must exist before loading, because a row that names a missing file gives no sound.
    for (const char* file : {"BEGIN.WAV", "START.WAV", "WARNING.WAV"})
        std::ofstream(m_dir / "Systems" / "music" / file) << "RIFF";
    CEventSounds sounds;
    sounds.LoadEventSounds(&m_db);
    theApp.m_installDir = saved;
    const std::string music = (m_dir / "Systems" / "music").string() + "/";
    EXPECT_EQ(sounds.m_soundEnterActivity, music + "BEGIN.WAV");
    EXPECT_EQ(sounds.m_soundStartAnswer, music + "START.WAV");
    // The shipped row for the end of answering names WARNING.WAV.
    EXPECT_EQ(sounds.m_soundStopAnswer, music + "WARNING.WAV");
}

} // namespace

namespace
{

class Roster : public DbTest
{
};

TEST_F(Roster, ReadInTheOrderOfEachHostFamily)
{
    // Three students of class 7: IDs and device numbers in different orders.
    struct Row
    {
        const char* id;
        const char* name;
        int device;
    };
    // Insert order, ID order and device order all differ, so a roster read in the wrong order
    // cannot pass by chance.
    const Row rows[] = {{"S3", "Cid", 5}, {"S1", "Ann", 40}, {"S2", "Bob", 2}};
    int no = 0;
    for (const Row& r : rows)
    {
        // Counts 1, 2, 3 along with the inserts. The STUDENT insert gives no number itself, so
        // this relies on the table numbering its rows the same way.
        ++no;
        ASSERT_TRUE(m_db.OpenSql("INSERT INTO STUDENT (STUDENT_ID, STUDENT_NAME) VALUES (?, ?)",
                                 {r.id, r.name}));
        ASSERT_TRUE(m_db.OpenSql("INSERT INTO CLASSSET_STUDENTANDCLASS VALUES (?, 7, ?, 1)",
                                 {no, r.device}));
    }
    CQuizSession session;
    session.m_classNo = 7;
    session.m_studentCount = 3;
    CFakeHostPort port;
    FakeRunUi ui;
    FakeShow show;
    FakeClock clock;
    CActivityRunCore core(port, ui, show, clock, session);
    ASSERT_TRUE(core.LoadRoster(m_db, CActivityRunCore::HOSTFAM_MT620));
    // For this family the roster is sorted by ID and starts at index 0: S1, S2, S3, which puts Cid
    // at index 2.
    EXPECT_EQ(core.m_rosterIds[0], "S1");
    EXPECT_EQ(core.m_rosterNames[2], "Cid");
    ASSERT_TRUE(core.LoadRoster(m_db, CActivityRunCore::HOSTFAM_MT310));
    // For this family it is sorted by device number and starts at index 1, with a 0 in the spare
    // entry. Ann has device 40, the highest, and so comes last at index 3.
    EXPECT_EQ(core.m_rosterDevices, (std::vector<int>{0, 2, 5, 40}));
    EXPECT_EQ(core.m_rosterStudentNames[3], "Ann");
}

} // namespace
