// A quiz against the host simulator on a pseudo-terminal (the real serial
// code), saved from what the run left, and the stored rows read back by the
// sqlite3 program as an outside reader.

#include "activity/runner/CActivityResultsWriter.h"
#include "activity/runner/CHistogramModel.h"
#include "activity/runner/CRunResultsInput.h"
#include "activity/runner/RunModes.h"
#include "host/CHostSimulator.h"
#include "host/CSerialPort.h"
#include "host/CSimulatedRemotes.h"
#include "tests/runner/RunnerDbFixture.h"
#include "tests/runner/RunnerFixture.h"
#include "tests/support/OutsideReaders.h"

#include <chrono>
#include <thread>

using namespace std::chrono_literals;

// Plays a three-question quiz for six simulated remotes and checks what ends up in the database.
// The session is filled in by hand, the core loads the roster, and the remotes log in with the ids
// found there. Each question is then started, awaited, stopped, counted into the statistics and
// left for the next. The simulator is stopped before the writer stores the run, and the database
// is closed before the sqlite3 program opens the same file.
TEST_F(RunnerDbTest, SimulatedClassQuizIsSavedAndReadBack)
{
    constexpr int kRemotes = 6, kQuestions = 3;
    CHostSimulator sim(CHostSimulator::MT620);
    CSimulatedRemotes remotes(true);
    ASSERT_TRUE(sim.Open());
    ASSERT_TRUE(sim.Register(24));
    sim.SetRemotes(&remotes);
    sim.Start();
    CSerialPort port;
    port.SetPortNumber(24);
    port.SetBaudRate(sim.GetBaud());
    ASSERT_EQ(port.Open(24, sim.GetBaud()), 1);

    // The fixture's class "Class A" of six; the quiz of three questions.
    CQuizSession session;
    session.m_studentCount = kRemotes;
    session.m_classNo = Fixture().ClassNo();
    session.m_teacherNo = Fixture().TeacherNo();
    session.m_subjectNo = Fixture().SubjectNo();
    session.m_activityMode = RunModes::NormalQuiz;
    session.m_participation = "Individual";
    session.m_activityToken = 0x4321;
    session.m_sessionByte = 0x10;
    session.Reset(HOST_MT620);
    session.PrepareStudents();
    FakeRunUi ui;
    FakeShow show;
    FakeClock clock;
    const std::string answers = "ABC";
    // Questions count from 1, so entry 0 is a filler and three questions need four entries.
    session.m_questionTypeList.assign(kQuestions + 1, 0);
    for (int q = 1; q <= kQuestions; ++q)
    {
        show.AddQuestion("Single Answer", answers.substr(static_cast<size_t>(q - 1), 1), 4, 30);
        session.m_optionCount[static_cast<size_t>(q)] = 4;
        session.m_questionPoints[static_cast<size_t>(q)] = 4;
        session.m_questionTitles[static_cast<size_t>(q)] = "Q" + std::to_string(q);
    }
    session.m_questionCount = session.m_loadedQuestions = kQuestions;
    CActivityRunCore core{port, ui, show, clock, session};
    CHostTrafficMT620 traffic{core};
    ASSERT_TRUE(core.LoadRoster(m_db, CActivityRunCore::HOSTFAM_MT620));

    // Every remote answers right on even login positions, "D" otherwise.
    std::map<int, std::vector<std::string>> script;
    for (int q = 1; q <= kQuestions; ++q)
        for (int i = 0; i < kRemotes; ++i)
            script[q].push_back(i % 2 == 0 ? answers.substr(static_cast<size_t>(q - 1), 1) : "D");
    // Reads the ids LoadRoster put in the core, so it has to follow that call; the roster must
    // hold at least six, or the range runs past its end.
    std::vector<std::string> ids(core.m_rosterIds.begin(), core.m_rosterIds.begin() + kRemotes);
    remotes.SetClass(kRemotes, ids);
    remotes.SetScript(script);
    remotes.SetHostAcks(true);
    core.BeginActivity(HOST_MT620, 0, false);
    auto pollUntil = [&](auto done)
    {
        auto deadline = std::chrono::steady_clock::now() + 5s;
        while (!done() && std::chrono::steady_clock::now() < deadline)
        {
            std::this_thread::sleep_for(10ms);
            traffic.OnHostPoll();
        }
        // Asks once more, so a condition met by the last poll before the deadline still counts.
        return done();
    };
    sim.SendRaw(remotes.LoginAll());
    ASSERT_TRUE(pollUntil([&] { return remotes.GetLoggedIn() == kRemotes; }));
    for (int q = 1; q <= kQuestions; ++q)
    {
        core.OnQuizStart();
        ASSERT_TRUE(pollUntil([&] { return core.m_answeredCount == kRemotes; })) << q;
        core.OnQuizStop();
        // Taken between stop and next page, while the core still stands on the question just
        // answered.
        CHistogramModel::ComputeQuestionStatistics(session, CRunResultsInput::FromRunCore(core));
        core.OnQuizNextPage();
    }
    sim.Stop();

    CRunResultsInput input = CRunResultsInput::FromRunCore(core);
    CActivityResultsWriter writer(m_db, session, input);
    ASSERT_TRUE(writer.SaveResults("Simulated")) << writer.GetError();
    m_db.Close();

    std::string out;
    // A trial run first, so a missing program fails here with its hint and not as a wrong query
    // result.
    ASSERT_EQ(testing_support::RunProgram({"/usr/bin/sqlite3", "-version"}, out), 0)
        << "no sqlite3 program (bash dev.sh test installs it)";
    out.clear();
    // In LIKE an underscore stands for any one character, so the pattern asks for the saved name
    // followed directly by a date and time, and 1 means it matched. The best mark, 12, is a
    // student with all three questions right at 4 points each.
    ASSERT_EQ(testing_support::RunProgram(
                  {"/usr/bin/sqlite3", "-readonly", m_path.string(),
                   "SELECT COUNT(*), SUM(ANS_MARK), SUM(ANS_RATE = 'D') FROM ANSWER WHERE "
                   "ACT_NO = 1; SELECT MARK FROM TEST_MARK ORDER BY MARK DESC LIMIT 1; "
                   "SELECT ACT_NAME LIKE 'Simulated____-__-__ __:__:__' FROM ACTION_TABLE;"},
                  out),
              0);
    // 6 students x 3 questions; 3 right each time for 4 points; 3 answered "D".
    EXPECT_EQ(out, "18|36|9\n12\n1\n");
}
