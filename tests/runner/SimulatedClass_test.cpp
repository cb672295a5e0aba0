// A whole quiz against the host simulator on a pseudo-terminal, the
// program's real serial code included: remotes log in, answer by script and
// are scored.

#include "RunnerFixture.h"

#include "activity/runner/RunModes.h"
#include "host/CHostSimulator.h"
#include "host/CSerialPort.h"
#include "host/CSimulatedRemotes.h"

#include <chrono>
#include <thread>

namespace
{

using namespace std::chrono_literals;

// Holds a simulated host, its remotes, the serial port and the run core with fakes for window,
// slide show and clock, and lets a test play a five-question quiz through them. What the simulator
// sends is handled when PollUntil calls the traffic handler of the host's family, so a test waits
// there for each effect before its next step. In the MT620 test the quiz is driven by calls on the
// core, in the MT310 test by keys of the teacher's remote.
struct LiveRunner
{
    LiveRunner(CHostSimulator::Model model, int com)
        : sim(model), remotes(model == CHostSimulator::MT620)
    {
        // These are EXPECT because ASSERT returns from the function, which a constructor does not
        // allow; a failure here is reported and the test goes on.
        EXPECT_TRUE(sim.Open());
        EXPECT_TRUE(sim.Register(com));
        sim.SetRemotes(&remotes);
        sim.Start();
        // Detection stores where the host is; the MT310 screen reopens it.
        port.SetPortNumber(com);
        port.SetBaudRate(sim.GetBaud());
        EXPECT_EQ(port.Open(com, sim.GetBaud()), 1);
    }
    // Runs before the members are destroyed. The simulator was given a pointer to the remotes,
    // which are declared after it and so go first.
    ~LiveRunner() { sim.Stop(); }

    // The window's poll timer, until `done` or a time-out.
    template <typename Done> bool PollUntil(Done done, std::chrono::milliseconds limit = 5s)
    {
        auto deadline = std::chrono::steady_clock::now() + limit;
        // The condition is tested before the first sleep, so one already true returns without a
        // poll.
        while (!done())
        {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(10ms);
            if (core.m_hostFamily == CActivityRunCore::HOSTFAM_MT620)
                traffic.OnHostPoll();
            else
                records.OnHostRecords();
        }
        return true;
    }

    CHostSimulator sim;
    CSimulatedRemotes remotes;
    CSerialPort port;
    CQuizSession session;
    FakeRunUi ui;
    FakeShow show;
    FakeClock clock;
    // Built from the five members above, so it has to be declared after them, and both traffic
    // handlers after it.
    CActivityRunCore core{port, ui, show, clock, session};
    CHostTrafficMT620 traffic{core};
    CHostTrafficMT310 records{core};
};

void PrepareQuiz(CQuizSession& session, FakeShow& show, int students, int hostType)
{
    session.m_studentCount = students;
    session.m_activityMode = RunModes::NormalQuiz;
    session.m_activityToken = 0x4321;
    session.m_sessionByte = 0x10;
    session.Reset(hostType);
    session.PrepareStudents();
    const char* answers = "ABCDA";
    session.m_questionTypeList.assign(6, 0);
    for (int q = 1; q <= 5; ++q)
    {
        show.AddQuestion("Single Answer", std::string(1, answers[q - 1]), 2, 30);
        session.m_optionCount[static_cast<size_t>(q)] = 4;
    }
    session.m_questionCount = 5;
}

// Remote i answers the right letter when i is even, "D" (or "A") otherwise.
std::map<int, std::vector<std::string>> Script(int remotes)
{
    const char* answers = "ABCDA";
    std::map<int, std::vector<std::string>> script;
    for (int q = 1; q <= 5; ++q)
        for (int i = 0; i < remotes; ++i)
        {
            char right = answers[q - 1];
            // Question 4 has "D" as its right letter; a fixed "D" would let the odd remotes score
            // there too.
            char wrong = right == 'D' ? 'A' : 'D';
            script[q].push_back(std::string(1, i % 2 == 0 ? right : wrong));
        }
    return script;
}

TEST(SimulatedClass, NormalQuizOnAnMT620Host)
{
    LiveRunner run(CHostSimulator::MT620, 21);
    const int n = 12;
    PrepareQuiz(run.session, run.show, n, HOST_MT620);
    for (int i = 1; i <= n; ++i)
    {
        run.core.m_rosterIds.push_back("ID" + std::to_string(i));
        run.core.m_rosterNames.push_back("Student " + std::to_string(i));
    }
    run.remotes.SetClass(n, run.core.m_rosterIds);
    run.remotes.SetScript(Script(n));
    run.remotes.SetHostAcks(true);
    run.core.BeginActivity(HOST_MT620, 0, false);
    run.sim.SendRaw(run.remotes.LoginAll());
    ASSERT_TRUE(run.PollUntil([&] { return run.remotes.GetLoggedIn() == n; }));
    EXPECT_EQ(run.core.m_deviceCount, n);

    for (int q = 1; q <= 5; ++q)
    {
        run.core.OnQuizStart();
        ASSERT_TRUE(run.PollUntil([&] { return run.core.m_answeredCount == n; }))
            << q << " answered " << run.core.m_answeredCount;
        run.core.OnQuizStop();
        run.core.OnQuizNextPage();
    }
    for (int slot = 1; slot <= n; ++slot)
    {
        // Slots are login order: the remote that logged in at `slot`.
        const auto& remote = run.remotes.GetRemotes()[static_cast<size_t>(slot - 1)];
        ASSERT_EQ(remote.slot, slot);
        // Slot 1 is remote 0, even, with five right answers at 2 points each, thus 10; slot 2 is
        // remote 1 and gets 0.
        int expected = (slot - 1) % 2 == 0 ? 10 : 0;
        EXPECT_EQ(run.session.m_totalPoints[static_cast<size_t>(slot)], expected) << slot;
    }
    // The closing may reach the simulator a little after the last stop, so it is waited for
    // instead of checked at once.
    EXPECT_TRUE(run.PollUntil([&] { return !run.sim.IsAnsweringOpen(); }));
}

TEST(SimulatedClass, NormalQuizOnAnMT310Host)
{
    LiveRunner run(CHostSimulator::MT310, 22);
    const int n = 12;
    PrepareQuiz(run.session, run.show, n, HOST_MT310);
    run.remotes.SetClass(n);
    run.remotes.SetScript(Script(n));
    // Entry 0 is a filler: students count from 1, so the first remote's device lands at entry 1.
    run.core.m_rosterDevices.assign(1, 0);
    for (const auto& r : run.remotes.GetRemotes())
        run.core.m_rosterDevices.push_back(r.device);
    run.core.BeginActivity(HOST_MT310, 0, false);
    for (int q = 1; q <= 5; ++q)
    {
        run.sim.SendTeacherKey(0x85); // Start from the teacher's remote
        ASSERT_TRUE(run.PollUntil([&] { return run.core.m_answeredCount == n; }))
            << q << " answered " << run.core.m_answeredCount;
        run.sim.SendTeacherKey(0x86); // Stop
        ASSERT_TRUE(run.PollUntil([&] { return run.core.m_questionOpen == 0; })) << q;
        run.sim.SendTeacherKey(0x87); // Next
        // Next after the last question goes round to the first: q = 2 gives 3, q = 5 gives 1.
        ASSERT_TRUE(run.PollUntil([&] { return run.show.current == q % 5 + 1; })) << q;
    }
    for (int i = 1; i <= n; ++i)
        EXPECT_EQ(run.session.m_totalPoints[static_cast<size_t>(i)], (i - 1) % 2 == 0 ? 10 : 0)
            << i;
}

} // namespace
