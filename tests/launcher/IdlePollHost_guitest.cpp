// The idle panel against the host simulator on a pseudo-terminal: the
// teacher remote starts, asks for the class and points, through the real
// serial code and the panel's own timer.
#include "tests/support/ScriptedUi.h"

#include "activity/launcher/CActivityPanelDlg.h"
#include "app/CQuizSession.h"
#include "app/CResponseApp.h"
#include "host/CHostSimulator.h"
#include "host/CRemoteInputEmulator.h"
#include "host/CSerialPort.h"
#include "host/HostConstants.h"
#include "office/pptx/CPptApplication.h"
#include "roster/CClassSettingsDlg.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/utils.h>

#include <chrono>
#include <mutex>

namespace
{

// The simulator is a thread of a loaded test machine: deadlines are generous.
bool WaitFor(const std::function<bool()>& done, int ms = 10000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done())
    {
        if (std::chrono::steady_clock::now() > end)
            return false;
        wxTheApp->Yield(true);
        wxMilliSleep(5);
    }
    return true;
}

// Pointer input kept instead of moving the real cursor.
class KeptInput : public CInputInjector
{
public:
    explicit KeptInput(std::vector<std::string>& log) : m_log(log) {}
    void GetCursor(int& x, int& y) override { x = y = 100; }
    void SetCursor(int x, int y) override
    {
        m_log.push_back(std::to_string(x) + "," + std::to_string(y));
    }
    void GetScreenSize(int& w, int& h) override { w = h = 1000; }
    void ButtonEvent(MouseButton, bool) override {}
    void KeyEvent(Key, bool) override {}
    void Wait(int) override {}

private:
    std::vector<std::string>& m_log;
};

// The panel on a simulated host of `model` registered as COM7.
class HostedPanel
{
public:
    HostedPanel(CHostSimulator::Model model, int hostType) : sim(model)
    {
        g_quizSession = CQuizSession();
        g_quizSession.m_sessionByte = 0x37;
        theApp.m_hostType = hostType;
        theApp.m_installDir = testing_support::BinDir().string() + "/";
        theApp.m_quizLoaded = 0;
        ok = sim.Open() && sim.Register(7);
        sim.SetLog(
            [this](const std::string& line)
            {
                std::lock_guard<std::mutex> guard(lock);
                if (line.rfind("host <", 0) == 0)
                    written += line.substr(6);
            });
        sim.SetTeacherDevice(TEACHER_DEVICE_BASE | 0x37);
        sim.Start();
        port.SetPortNumber(7);
        port.SetBaudRate(sim.GetBaud());
        theApp.m_pHostPort = &port;
        frame = new wxFrame(nullptr, wxID_ANY, "Velm(Connected)");
        panel = new CActivityPanelDlg(frame);
        g_remoteInput.SetInjector(std::make_unique<KeptInput>(moves));
        panel->OnInitDialog();
    }
    ~HostedPanel()
    {
        panel->StopIdlePoll();
        sim.Stop();
        frame->Destroy();
        wxTheApp->ProcessIdle();
        theApp.m_pHostPort = nullptr;
        g_remoteInput.SetInjector(nullptr);
        CPptApplication::Connect()->Quit();
    }
    std::string Written()
    {
        std::lock_guard<std::mutex> guard(lock);
        return written;
    }
    bool WaitWritten(const std::string& hex)
    {
        return WaitFor([&] { return Written().find(hex) != std::string::npos; });
    }
    // Waits until what the host sent has come in and the panel's poll has
    // taken it. Nothing is dispatched until the bytes are there, so the poll
    // cannot have taken them already.
    bool Drained()
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!sim.IsIdle() || port.BytesWaiting() == 0)
        {
            if (std::chrono::steady_clock::now() > end)
                return false;
            wxMilliSleep(1);
        }
        if (!WaitFor([&] { return port.BytesWaiting() == 0; }))
            return false;
        wxTheApp->Yield(true);
        return true;
    }

    bool ok = false;
    CHostSimulator sim;
    CSerialPort port;
    wxFrame* frame = nullptr;
    CActivityPanelDlg* panel = nullptr;
    std::vector<std::string> moves;
    std::mutex lock;
    std::string written;
};

} // namespace

TEST(IdlePollOnTheHost, FramedHostTeacherRemote)
{
    testing_support::ScriptedUi::Guard ui;
    int classDialogs = 0;
    ui->onModal = [&classDialogs](wxDialog& dialog)
    {
        classDialogs += dynamic_cast<CClassSettingsDlg*>(&dialog) != nullptr;
        return wxID_CANCEL;
    };
    HostedPanel host(CHostSimulator::MT620, HOST_MT620);
    ASSERT_TRUE(host.ok);
    EXPECT_TRUE(host.panel->IsPolling());
    // The panel's session frame goes out when it starts.
    EXPECT_TRUE(host.WaitWritten(" F5 00 00 01 01 F4")) << host.Written();

    // Start from this room's teacher remote with no class: the remote hears
    // "no class" and the start offers Class Settings.
    host.sim.SendTeacherKey(FRAME_KEY_START);
    EXPECT_TRUE(host.WaitWritten(" F3 00 EF 0A 16"));
    EXPECT_TRUE(WaitFor([&] { return classDialogs == 1; }));

    // A student's text request is answered with the class information.
    g_quizSession.m_className = "ClassA";
    g_quizSession.m_teacherName = "MrSmith";
    g_quizSession.m_studentCount = 30;
    host.sim.SendRaw({0xF9, 0x05, 0x01, 0x00, 0xFD});
    EXPECT_TRUE(host.WaitWritten(" F9 05 01 11 43 6C 61 73 73 41 EE"));

    // Pointer keys move the cursor.
    host.sim.SendPointerKey(4);
    EXPECT_TRUE(WaitFor([&] { return !host.moves.empty(); }));
    EXPECT_EQ(host.moves, std::vector<std::string>{"110,100"});

    // Another room's teacher starts nothing.
    host.sim.SetTeacherDevice(TEACHER_DEVICE_BASE | 0x38);
    host.sim.SendTeacherKey(FRAME_KEY_START);
    EXPECT_TRUE(host.Drained());
    EXPECT_EQ(classDialogs, 1);
}

TEST(IdlePollOnTheHost, ThreeByteHostStartKey)
{
    testing_support::ScriptedUi::Guard ui;
    int classDialogs = 0;
    ui->onModal = [&classDialogs](wxDialog& dialog)
    {
        classDialogs += dynamic_cast<CClassSettingsDlg*>(&dialog) != nullptr;
        return wxID_CANCEL;
    };
    HostedPanel host(CHostSimulator::MT310, HOST_MT310);
    ASSERT_TRUE(host.ok);
    // A student's key is drained with whatever waits behind it, so the
    // teacher's key comes after the next poll.
    host.sim.SendAnswer(5, "A");
    EXPECT_TRUE(host.Drained());
    EXPECT_EQ(classDialogs, 0);
    host.sim.SendTeacherKey(0x82);
    EXPECT_TRUE(WaitFor([&] { return classDialogs == 1; }));
}
