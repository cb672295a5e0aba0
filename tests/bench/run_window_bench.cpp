// The run window under load, on a display (run it under Xvfb) with a window
// manager as a teacher's desktop has (BUNTO_TEST_WM picks it, openbox by
// default):
//  1. the device strip repainting 500 buttons after 400 answers changed
//     their colours;
//  2. the bar's response to a key, the longest stall of its event loop and
//     the program's CPU time, while 400 simulated remotes answer at the full
//     line rate of each host family, the window waiting in its own event
//     loop as it does in the program; the answers the remotes sent and the
//     answers stored must be equal. The simulated host's thread is not the
//     program: its CPU time is left out. The stall is read from the gaps
//     between the window's own 10 ms poll ticks: a timer of the bench's
//     would wake the loop more often than the program does and add its cost.
#include "activity/runner/CActivityRunDlg.h"
#include "activity/runner/CDeviceStripDlg.h"
#include "activity/runner/CDeviceStripModel.h"
#include "activity/runner/CRunClock.h"
#include "activity/runner/RunModes.h"
#include "app/CQuizSession.h"
#include "app/CResponseApp.h"
#include "host/CHostSimulator.h"
#include "host/CSerialPort.h"
#include "host/CSimulatedRemotes.h"
#include "host/HostConstants.h"
#include "office/pptx/CPptApplication.h"
#include "office/pptx/CPptPresentation.h"
#include "office/pptx/CPptPresentations.h"
#include "office/pptx/CPptShape.h"
#include "office/pptx/CPptShapes.h"
#include "office/pptx/CPptSlide.h"
#include "office/pptx/CPptSlides.h"
#include "office/pptx/CPptTextFrame.h"
#include "office/pptx/CPptTextRange.h"
#include "tests/bench/SimulatedHostLink.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/WindowManager.h"

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/init.h>

#include <wx/evtloop.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <sys/types.h>

namespace
{

using Clock = std::chrono::steady_clock;
constexpr int kRemotes = 400;
constexpr int kQuestions = 5;

class BenchApp : public wxApp
{
public:
    bool OnInit() override { return true; }
};

double Ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// The threads of this process by id.
std::set<pid_t> Threads()
{
    std::set<pid_t> ids;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task"))
        ids.insert(static_cast<pid_t>(std::stol(entry.path().filename().string())));
    return ids;
}

double CpuSeconds(clockid_t clock)
{
    timespec ts{};
    if (clock_gettime(clock, &ts) != 0)
        return 0;
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

// The CPU clock of one thread of this process, as the C library makes it
// for a thread handle.
clockid_t ThreadClock(pid_t tid)
{
    return static_cast<clockid_t>((~static_cast<unsigned>(tid) << 3) | 6);
}

void Pump(int ms)
{
    auto end = Clock::now() + std::chrono::milliseconds(ms);
    while (Clock::now() < end)
    {
        wxTheApp->Yield(true);
        wxMilliSleep(1);
    }
}

void StripRepaint()
{
    CDeviceStripModel model;
    model.SetRosterButtons(500);
    auto* strip = new CDeviceStripDlg(nullptr, model, [](int i) { return std::to_string(i); });
    strip->OnInitDialog(1, 117);
    strip->Show();
    Pump(200);
    std::mt19937 random(7);
    const uint32_t palette[] = {0xFF0000, 0xFF9393, 0x0000FF, 0x808080, 0xFF00FF, 0x8AAACA};
    double total = 0, worst = 0, drawTotal = 0;
    const int rounds = 50;
    wxBitmap bitmap(strip->GetClientSize());
    for (int r = 0; r < rounds; ++r)
    {
        for (int a = 0; a < 400; ++a)
            model.SetButtonColor(static_cast<int>(random() % 500) + 1, palette[random() % 6]);
        auto t0 = Clock::now();
        strip->RefreshButtons();
        strip->Update();
        double ms = Ms(Clock::now() - t0);
        total += ms;
        worst = std::max(worst, ms);
        wxMemoryDC dc(bitmap);
        auto d0 = Clock::now();
        strip->Draw(dc);
        drawTotal += Ms(Clock::now() - d0);
    }
    std::printf("device strip, 500 buttons, 400 answers a round, %d rounds:\n", rounds);
    std::printf("  repaint on screen: mean %.2f ms, worst %.2f ms\n", total / rounds, worst);
    std::printf("  drawing alone:     mean %.2f ms\n", drawTotal / rounds);
    strip->Destroy();
    wxTheApp->ProcessIdle();
}

// Watches every event for the window's poll timer: the longest time between
// two of its ticks, beyond the timer's period, while watching.
class PollTickGaps : public wxEventFilter
{
public:
    explicit PollTickGaps(int timerId) : m_timerId(timerId) { wxEvtHandler::AddFilter(this); }
    ~PollTickGaps() override { wxEvtHandler::RemoveFilter(this); }
    void Begin()
    {
        m_watching = true;
        m_last = Clock::now();
    }
    void End() { m_watching = false; }
    double LongestStall() const { return std::max(0.0, m_longest - kPollMs); }

    int FilterEvent(wxEvent& event) override
    {
        if (m_watching && event.GetEventType() == wxEVT_TIMER && event.GetId() == m_timerId)
        {
            const auto now = Clock::now();
            m_longest = std::max(m_longest, Ms(now - m_last));
            m_last = now;
        }
        return Event_Skip;
    }

private:
    static constexpr double kPollMs = 10;
    int m_timerId;
    bool m_watching = false;
    Clock::time_point m_last;
    double m_longest = 0;
};

int BarUnderTraffic(CHostSimulator::Model model, int host, int com, const char* name)
{
    const bool framed = model == CHostSimulator::MT620;
    SimulatedHostLink link(model);
    const std::set<pid_t> ours = Threads();
    if (!link.Open(com, name))
        return 1;
    std::vector<clockid_t> simulator; // the host's threads, started by Open
    for (pid_t tid : Threads())
        if (!ours.count(tid))
            simulator.push_back(ThreadClock(tid));
    auto programCpu = [&]
    {
        double cpu = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
        for (clockid_t clock : simulator)
            cpu -= CpuSeconds(clock);
        return cpu;
    };
    CHostSimulator& sim = link.sim;
    CSimulatedRemotes& remotes = link.remotes;
    CSerialPort& port = link.port;
    theApp.m_hostType = host;
    theApp.m_pDatabase = nullptr;

    CQuizSession& session = g_quizSession;
    session = CQuizSession();
    session.m_studentCount = kRemotes;
    session.m_activityMode = RunModes::NormalQuiz;
    session.m_activityToken = 0x5A5A;
    session.Reset(host);
    session.PrepareStudents();

    // A quiz of single-answer questions, as the launcher leaves it.
    auto deck = CPptApplication::Connect()->GetPresentations().Add(0);
    session.m_questionTypeList.assign(kQuestions + 1, 0);
    for (int q = 1; q <= kQuestions; ++q)
    {
        auto slide = deck->GetSlides().Add(q, 12);
        for (auto [box, text] :
             {std::pair{"mode", "Single Answer"}, {"answer", "A"}, {"mark", "1"}, {"time", "600"}})
        {
            auto shape = slide->GetShapes().AddTextbox(1, 10, 10, 100, 36);
            shape->SetName(box);
            shape->GetTextFrame().GetTextRange().SetText(text);
        }
        session.m_optionCount[static_cast<size_t>(q)] = 4;
    }
    session.m_questionCount = kQuestions;
    theApp.ReleaseSecondPresentation(deck);

    CActivityRunDlg run(nullptr, port, session);
    std::vector<std::string> ids;
    for (int i = 1; i <= kRemotes; ++i)
        ids.push_back("ID" + std::to_string(i));
    remotes.SetClass(kRemotes, ids);
    run.m_core.m_rosterIds = ids;
    run.m_core.m_rosterDevices.assign(1, 0);
    for (const auto& r : remotes.GetRemotes())
        run.m_core.m_rosterDevices.push_back(r.device);
    run.Show();
    if (framed)
    {
        sim.SendRaw(remotes.LoginAll());
        auto until = Clock::now() + std::chrono::seconds(20);
        while (run.m_core.m_strip.m_loginCount < kRemotes && Clock::now() < until)
            Pump(10);
    }

    // The longest gap between the window's poll ticks, less their period,
    // is the longest stall of the event loop; keys sent every 50 ms measure
    // the response.
    PollTickGaps ticks(framed ? CRunClock::TIMER_HOST_POLL : CRunClock::TIMER_RECORD_POLL);
    std::vector<double> keyLatency;
    Clock::time_point keySent;
    bool keyPending = false;
    run.Bind(wxEVT_CHAR_HOOK,
             [&](wxKeyEvent& e)
             {
                 if (keyPending)
                     keyLatency.push_back(Ms(Clock::now() - keySent));
                 keyPending = false;
                 e.Skip();
             });

    long stored = 0;
    double wall = 0, cpu = 0, mainCpu = 0;
    for (int q = 1; q <= kQuestions; ++q)
    {
        run.OnCommand(32775); // Start
        auto start = Clock::now();
        const double cpu0 = programCpu(), main0 = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
        ticks.Begin();
        auto until = start + std::chrono::seconds(20);
        // The window waits in an event loop of its own; a timer sends a key
        // every 50 ms and ends the loop when every answer is in.
        wxGUIEventLoop loop;
        wxTimer keys;
        keys.Bind(wxEVT_TIMER,
                  [&](wxTimerEvent&)
                  {
                      if ((run.m_core.m_answeredCount >= kRemotes && sim.IsIdle()) ||
                          Clock::now() >= until)
                      {
                          loop.Exit();
                          return;
                      }
                      if (keyPending)
                          return;
                      wxKeyEvent key(wxEVT_CHAR_HOOK);
                      key.m_keyCode = WXK_RETURN;
                      key.SetEventObject(&run);
                      keySent = Clock::now();
                      keyPending = true;
                      run.GetEventHandler()->QueueEvent(key.Clone());
                  });
        keys.Start(50);
        loop.Run();
        keys.Stop();
        cpu += programCpu() - cpu0;
        mainCpu += CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - main0;
        ticks.End();
        wall += Ms(Clock::now() - start);
        run.OnCommand(32776); // Stop
        for (int i = 1; i <= kRemotes; ++i)
            if (session.m_answers[static_cast<size_t>(i)][static_cast<size_t>(q)] != "None")
                ++stored;
        run.OnCommand(32774); // Next
    }
    run.EndActivity();
    sim.Stop();
    theApp.ReleaseSecondPresentation();
    CPptApplication::Connect()->Quit();
    std::sort(keyLatency.begin(), keyLatency.end());
    double keyMean = 0;
    for (double k : keyLatency)
        keyMean += k;
    keyMean = keyLatency.empty() ? 0 : keyMean / static_cast<double>(keyLatency.size());
    std::printf("%s bar, %d remotes, %d questions at %d baud (%.0f ms of traffic):\n", name,
                kRemotes, kQuestions, sim.GetBaud(), wall);
    std::printf("  answers sent by the remotes: %ld\n", remotes.GetAnswersSent());
    std::printf("  answers stored:              %ld (%s)\n", stored,
                stored == remotes.GetAnswersSent() ? "none lost" : "LOST ANSWERS");
    std::printf("  key response: %zu keys, mean %.2f ms, worst %.2f ms\n", keyLatency.size(),
                keyMean, keyLatency.empty() ? 0.0 : keyLatency.back());
    const double stall = ticks.LongestStall();
    std::printf("  longest event-loop stall: %.1f ms (%s)\n", stall,
                stall <= 100 ? "under 100 ms" : "OVER 100 ms");
    const double share = wall > 0 ? 100.0 * cpu * 1000 / wall : 0;
    std::printf("  program CPU: %.0f ms in %.0f ms, %.1f%% of a core (main thread %.1f%%; %s)\n",
                cpu * 1000, wall, share, wall > 0 ? 100.0 * mainCpu * 1000 / wall : 0,
                share < 10 ? "under 10%" : "OVER 10%");
    return stored == remotes.GetAnswersSent() && stall <= 100 ? 0 : 1;
}

} // namespace

wxIMPLEMENT_APP_NO_MAIN(BenchApp);

int main(int argc, char** argv)
{
    testing_support::UsePrivateConfig();
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    setenv("NO_AT_BRIDGE", "1", 1);
    if (std::string why = testing_support::StartWindowManager(); !why.empty())
    {
        std::fprintf(stderr, "window manager: %s\n", why.c_str());
        return 1;
    }
    std::printf("window manager: %s\n", testing_support::RunningWindowManager().c_str());
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit())
    {
        std::fprintf(stderr, "no display: run under xvfb-run\n");
        return 1;
    }
    StripRepaint();
    int failed = BarUnderTraffic(CHostSimulator::MT620, HOST_MT620, 26, "MT620");
    failed += BarUnderTraffic(CHostSimulator::MT310, HOST_MT310, 27, "MT310");
    wxTheApp->OnExit();
    wxEntryCleanup();
    testing_support::StopWindowManager();
    return failed;
}
