// 400 simulated remotes answering at the full line rate of each host family
// (MT620 frames at 115200 baud, MT310 records at 28800 baud) through a
// pseudo-terminal into the activity-run core, polled every 10 ms as the run
// window polls it. Prints the answers the remotes sent, the answers the core
// stored (they must be equal) and the core's CPU time per second of traffic.
#include "activity/runner/CActivityRunCore.h"
#include "activity/runner/CHostTrafficMT310.h"
#include "activity/runner/CHostTrafficMT620.h"
#include "activity/runner/CRunClock.h"
#include "activity/runner/CRunWindowUi.h"
#include "activity/runner/RunModes.h"
#include "app/CQuizSession.h"
#include "host/CHostSimulator.h"
#include "host/CSerialPort.h"
#include "host/CSimulatedRemotes.h"
#include "host/HostConstants.h"
#include "tests/bench/SimulatedHostLink.h"
#include "tests/support/TestEnvironment.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <thread>

namespace
{

constexpr int kRemotes = 400;
// With 400 remotes this allows at most 400 x 8 = 3,200 stored answers per host family.
constexpr int kQuestions = 8;

// Adds nothing to the base class, so the core runs on its default behaviour and no window is
// needed.
struct QuietUi : CRunWindowUi
{
};

// A slide show held in memory. Each slide returns the same four boxes, so each question is a
// single-answer one with key A, and moving between slides only changes a number.
struct Show : CRunSlideShow
{
    int current = 1;
    int GetCurrentSlide() override { return current; }
    int GetSlideCount() override { return kQuestions; }
    void GotoSlide(int s) override { current = s; }
    std::vector<CSlideShape> GetShapes(int) override
    {
        return {{"mode", "Single Answer", false},
                {"answer", "A", false},
                {"mark", "1", false},
                {"time", "600", false}};
    }
};

// Timer requests are dropped because the bench's own loop does the polling. Pause does sleep,
// which costs wall time but hardly any CPU time.
struct Clock : CRunClock
{
    void StartTimer(int, int) override {}
    void KillTimer(int) override {}
    void Pause(int ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
};

// Counts the calling thread only, so work done on the simulator's thread is not charged to the
// core.
double ThreadCpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

// Returns 0 when the stored answers equal those sent, otherwise 1, also when the link cannot be
// opened.
int Run(CHostSimulator::Model model, int com, const char* name)
{
    bool framed = model == CHostSimulator::MT620;
    SimulatedHostLink link(model);
    if (!link.Open(com, name))
        return 1;
    CHostSimulator& sim = link.sim;
    CSimulatedRemotes& remotes = link.remotes;
    CSerialPort& port = link.port;

    CQuizSession session;
    session.m_studentCount = kRemotes;
    session.m_activityMode = RunModes::NormalQuiz;
    session.m_activityToken = 0x5A5A;
    session.Reset(framed ? HOST_MT620 : HOST_MT310);
    session.PrepareStudents();
    // Questions are numbered from 1, so the list has one slot more than there are questions: 9
    // entries for 8, with slot 0 unused.
    session.m_questionTypeList.assign(kQuestions + 1, 0);
    for (int q = 1; q <= kQuestions; ++q)
        session.m_optionCount[static_cast<size_t>(q)] = 4;
    session.m_questionCount = kQuestions;

    QuietUi ui;
    Show show;
    Clock clock;
    // The core is handed the port, window, show, clock and session, so all of them are declared
    // before it and outlive it.
    CActivityRunCore core(port, ui, show, clock, session);
    CHostTrafficMT620 frames(core);
    CHostTrafficMT310 records(core);
    std::vector<std::string> ids;
    for (int i = 1; i <= kRemotes; ++i)
        ids.push_back("ID" + std::to_string(i));
    remotes.SetClass(kRemotes, ids);
    if (framed)
    {
        core.m_rosterIds = ids;
        core.m_rosterNames = ids;
    }
    else
    {
        // The zero fills slot 0, so the first remote's device lands at index 1, in step with
        // participants counted from 1.
        core.m_rosterDevices.assign(1, 0);
        for (const auto& r : remotes.GetRemotes())
            core.m_rosterDevices.push_back(r.device);
    }
    core.BeginActivity(framed ? HOST_MT620 : HOST_MT310, 0, false);

    auto poll = [&] { framed ? frames.OnHostPoll() : records.OnHostRecords(); };
    // Tests the condition before each 10 ms wait. The 30 s limit ends the loop when an answer is
    // missing, and the comparison at the end then shows the loss.
    auto pollUntil = [&](auto done)
    {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done() && std::chrono::steady_clock::now() < deadline)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            poll();
        }
    };
    // Framed remotes log in first, and the questions wait until all 400 are in or the limit runs
    // out. The record family has no such step.
    if (framed)
    {
        sim.SendRaw(remotes.LoginAll());
        pollUntil([&] { return remotes.GetLoggedIn() == kRemotes; });
    }

    long scored = 0;
    double cpu = 0;
    double wall = 0;
    for (int q = 1; q <= kQuestions; ++q)
    {
        auto start = std::chrono::steady_clock::now();
        double cpuStart = ThreadCpuSeconds();
        core.OnQuizStart();
        // Both conditions are needed: the core may have every participant's answer while the
        // simulator still has traffic to send.
        pollUntil([&] { return core.m_answeredCount == kRemotes && sim.IsIdle(); });
        cpu += ThreadCpuSeconds() - cpuStart;
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        core.OnQuizStop();
        // "None" marks a question without an answer. Counting happens after the stop and before
        // the move to the next page.
        for (int i = 1; i <= kRemotes; ++i)
            if (session.m_answers[static_cast<size_t>(i)][static_cast<size_t>(q)] != "None")
                ++scored;
        core.OnQuizNextPage();
    }
    sim.Stop();
    std::printf("%s: %d remotes, %d questions at %d baud\n", name, kRemotes, kQuestions,
                sim.GetBaud());
    std::printf("  answers sent by the remotes: %ld\n", remotes.GetAnswersSent());
    std::printf("  answers stored by the core:  %ld (%s)\n", scored,
                scored == remotes.GetAnswersSent() ? "none lost" : "LOST ANSWERS");
    // CPU and wall time are both in seconds here: 0.02 s of CPU in 4 s of traffic prints 20.0 ms
    // and 0.50%.
    std::printf("  traffic time: %.2f s; core CPU: %.1f ms, %.2f%% of one core\n", wall, cpu * 1000,
                wall > 0 ? 100 * cpu / wall : 0.0);
    return scored == remotes.GetAnswersSent() ? 0 : 1;
}

} // namespace

int main()
{
    testing_support::UsePrivateConfig();
    // The exit status is the number of host families that failed, from 0 to 2; the second runs
    // even if the first fails.
    int failed = Run(CHostSimulator::MT620, 28, "MT620");
    failed += Run(CHostSimulator::MT310, 29, "MT310");
    return failed;
}
