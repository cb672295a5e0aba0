/*
 * Drives the host dialogs end to end against a simulated host: a dialog handler writes to the port
 * in theApp, the simulator answers from its own thread, and the test then looks at lights, fields,
 * tabs, grid cells and recorded messages. A test that needs a host calls Start before it builds
 * its dialog, because the dialogs get port and host type through theApp rather than as arguments.
 * Polling does not depend on a running event loop: the tests call OnTimer themselves inside
 * WaitFor. TearDown puts the shared globals back for the next test.
 */
#include "app/CQuizSession.h"
#include "app/CResponseApp.h"
#include "host/CChannelBandDlg.h"
#include "host/CHardwareTestDlg.h"
#include "host/CHostSimulator.h"
#include "host/CRemoteInputEmulator.h"
#include "host/CSerialPort.h"
#include "host/CSetChannelDlg.h"
#include "host/CSetRemoteIdDlg.h"
#include "host/CStudentRemoteIdPage.h"
#include "host/CTeacherRemoteIdPage.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/SlowHostAnswers.h"
#include "ui/CBitmapTabCtrl.h"
#include "ui/CColorStatic.h"
#include "ui/CFormsButton.h"
#include "ui/CStatusLight.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/grid.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>

#include <chrono>
#include <functional>
#include <thread>

namespace
{

// A simulated host of `model` on COM21, and theApp's port open on it.
class HostToolsTest : public testing::Test
{
protected:
    // The simulator is open and registered on the port before its thread starts, and the port
    // takes its baud rate from the simulator, so both ends agree for each model. theApp gets the
    // port only after Reopen has returned 1. Start returns void because the ASSERT macros leave a
    // function with a plain return; a failure here ends Start, not the test that called it.
    void Start(CHostSimulator::Model model, int hostType)
    {
        m_sim = std::make_unique<CHostSimulator>(model);
        ASSERT_TRUE(m_sim->Open());
        ASSERT_TRUE(m_sim->Register(kCom));
        m_sim->Start();
        m_port.SetPortNumber(kCom);
        m_port.SetBaudRate(m_sim->GetBaud());
        ASSERT_EQ(m_port.Reopen(), 1);
        theApp.m_pHostPort = &m_port;
        theApp.m_hostType = hostType;
    }
    // gtest calls this after the test body, so the dialogs, which are locals there, are gone
    // before the port they used. theApp's pointer is cleared before the port closes, and the port
    // closes before the simulator behind it is destroyed. The globals outlive the fixture, so a
    // host type, login or program state left set would carry over into the next test.
    void TearDown() override
    {
        theApp.m_pHostPort = nullptr;
        theApp.m_hostType = 0;
        theApp.m_loginForSetup = 0;
        m_port.Close();
        m_sim.reset();
        g_quizSession.m_programState = CQuizSession::STATE_IDLE;
    }

    // Runs `step` until `done` holds, for at most ten seconds: the simulator
    // is a thread of a loaded test machine.
    static bool WaitFor(const std::function<void()>& step, const std::function<bool()>& done)
    {
        // The steady clock does not jump when the system time is changed. The step runs before the
        // check, so `done` sees its effect, and the pause of 5 ms gives the simulator's thread
        // time to answer.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline)
        {
            step();
            if (done())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    // Column 1 holds what the remote sent and column 0 the remote's ID. Rows count from 0, so ID 3
    // stands in row 2 of the first grid.
    static std::string Cell(wxGrid* grid, int row)
    {
        return grid->GetCellValue(row, 1).ToStdString();
    }

    static constexpr int kCom = 21;
    // Members are destroyed in reverse order: the port goes before the simulator, and both go
    // before this guard, whose `shown` list collects the messages the dialogs put up.
    testing_support::ScriptedUi::Guard m_ui;
    testing_support::SlowHostAnswers m_slow;
    std::unique_ptr<CHostSimulator> m_sim;
    CSerialPort m_port;
};

// Counts the cursor moves the teacher remote makes.
class CountingInjector : public CInputInjector
{
public:
    explicit CountingInjector(int& moves) : m_moves(moves) {}
    void GetCursor(int& x, int& y) override { x = y = 100; }
    void SetCursor(int, int) override { ++m_moves; }
    void GetScreenSize(int& width, int& height) override
    {
        width = 1280;
        height = 1024;
    }
    void ButtonEvent(MouseButton, bool) override {}
    void KeyEvent(Key, bool) override {}
    void Wait(int) override {}

private:
    int& m_moves;
};

// Set Remote ID whose channel-page login answers as the test says.
class GatedSetRemoteIdDlg : public CSetRemoteIdDlg
{
public:
    using CSetRemoteIdDlg::CSetRemoteIdDlg;
    bool loginSucceeds = false;

protected:
    // Notes whether the channel page is already visible at the moment the dialog asks for the
    // login, which cannot be seen once the click has returned. The flag in theApp and the return
    // value are set together, so a refused login leaves both at zero.
    bool LoginForSetup() override
    {
        channelShownAtLogin = GetChannelPage()->IsShown();
        theApp.m_loginForSetup = loginSucceeds ? 1 : 0;
        return loginSucceeds;
    }

public:
    bool channelShownAtLogin = false;
};

// A click of the mouse on tab `index`, as the user gives it.
void ClickTab(CBitmapTabCtrl* tab, int index)
{
    // ProcessWindowEvent runs the handlers before it returns, so the tests can check tab and pages
    // straight after the click. The point lies 5 pixels inside the tab's corner, in coordinates of
    // the control.
    wxMouseEvent down(wxEVT_LEFT_DOWN);
    down.SetPosition(tab->GetItemRect(index).GetPosition() + wxPoint(5, 5));
    down.SetEventObject(tab);
    tab->ProcessWindowEvent(down);
}

} // namespace

TEST_F(HostToolsTest, SetRemoteIdOnMT310)
{
    Start(CHostSimulator::MT310, HOST_MT310);
    GatedSetRemoteIdDlg dialog(nullptr);
    CBitmapTabCtrl* tab = dialog.GetTab();
    ASSERT_EQ(tab->GetItemCount(), 3);
    EXPECT_EQ(tab->GetItemText(2), "Channel Set");

    CStudentRemoteIdPage* students = dialog.GetStudentPage();
    wxTextCtrl* edit = students->GetIdEdit();
    edit->SetValue("200");
    students->OnSet();
    EXPECT_EQ(students->GetLight()->GetState(), CStatusLight::Success);
    EXPECT_EQ(edit->GetStringSelection(), "200") << "ready for the next ID";

    m_sim->SetAnswerRemoteId(false); // the remote is not in its ID state
    students->OnSet();
    EXPECT_EQ(students->GetLight()->GetState(), CStatusLight::Failure);
    m_sim->SetAnswerRemoteId(true);

    // SetValue sends a text event, so the check made while typing refuses 401 before Set is
    // pressed: it warns, empties the field and puts the light back to Unknown. That check starts
    // at 0, while Set asks for at least 1 and refuses the emptied field, hence the two different
    // texts.
    edit->SetValue("401");
    ASSERT_EQ(m_ui->shown.size(), 1u);
    EXPECT_EQ(m_ui->shown[0].text, "ID must be between 0 and 400.");
    EXPECT_TRUE(m_ui->shown[0].style & wxICON_WARNING);
    EXPECT_TRUE(edit->IsEmpty());
    EXPECT_EQ(students->GetLight()->GetState(), CStatusLight::Unknown);
    students->OnSet();
    EXPECT_EQ(m_ui->shown.back().text, "ID must be between 1 and 400.");

    // 350 + 100 = 450 lies above 400, so the whole step is dropped rather than cut to 400; 350 +
    // 10 = 360 fits.
    edit->SetValue("350");
    students->OnSpin(100, 1);
    EXPECT_EQ(edit->GetValue(), "350");
    students->OnSpin(10, 1);
    EXPECT_EQ(edit->GetValue(), "360");

    dialog.GetTeacherPage()->OnSet();
    EXPECT_EQ(dialog.GetTeacherPage()->GetLight()->GetState(), CStatusLight::Success);

    // The channel page: behind the login, reading and setting the host.
    ClickTab(tab, CSetRemoteIdDlg::TabTeacher);
    // This click meets a refused login, so the selection falls back to the Teacher tab it came
    // from. The second click, with loginSucceeds set, must ask again before the page appears.
    ClickTab(tab, CSetRemoteIdDlg::TabChannel);
    EXPECT_FALSE(dialog.channelShownAtLogin) << "not shown before the login is through";
    EXPECT_EQ(tab->GetCurSel(), CSetRemoteIdDlg::TabTeacher) << "login cancelled";
    EXPECT_TRUE(dialog.GetTeacherPage()->IsShown());
    EXPECT_FALSE(dialog.GetChannelPage()->IsShown());
    dialog.loginSucceeds = true;
    ClickTab(tab, CSetRemoteIdDlg::TabChannel);
    EXPECT_FALSE(dialog.channelShownAtLogin);
    EXPECT_EQ(tab->GetCurSel(), CSetRemoteIdDlg::TabChannel);
    EXPECT_TRUE(dialog.GetChannelPage()->IsShown());

    CChannelBandDlg* channel = dialog.GetChannelPage();
    EXPECT_EQ(channel->GetChannelEdit()->GetValue(), "1"); // read from the host
    EXPECT_EQ(channel->GetBandEdit()->GetValue(), "0");
    // Emptied so that the indexes below start at the channel page's own messages. The two sends
    // report success, and the 4 is refused as soon as it is typed, so the simulator stays on band
    // 2.
    m_ui->shown.clear();
    channel->GetChannelEdit()->SetValue("5");
    channel->OnSendChannel();
    channel->GetBandEdit()->SetValue("2");
    channel->OnSendBand();
    channel->GetBandEdit()->SetValue("4");
    ASSERT_EQ(m_ui->shown.size(), 3u);
    EXPECT_EQ(m_ui->shown[0].text, "Channel setup successful.");
    EXPECT_EQ(m_ui->shown[1].text, "Band setup successfully.");
    EXPECT_EQ(m_ui->shown[2].text, "Band number must be between 0 and 3.");
    EXPECT_TRUE(channel->GetBandEdit()->IsEmpty());
    EXPECT_EQ(m_sim->GetChannel(), 5);
    EXPECT_EQ(m_sim->GetBand(), 2);
    channel->GetChannelEdit()->Clear(); // nothing typed: nothing sent, not channel 0
    channel->OnSendChannel();
    EXPECT_EQ(m_ui->shown.size(), 3u);
    EXPECT_EQ(m_sim->GetChannel(), 5);

    // Leaving the channel page drops the login flag that the accepted login had set to 1.
    dialog.OnSelChangeTab(CSetRemoteIdDlg::TabStudents);
    EXPECT_EQ(theApp.m_loginForSetup, 0);
}

TEST_F(HostToolsTest, SetRemoteIdOnMI150HasOnlyTheStudentsPage)
{
    Start(CHostSimulator::MI150, HOST_MI150);
    CSetRemoteIdDlg dialog(nullptr);
    ASSERT_EQ(dialog.GetTab()->GetItemCount(), 1);
    EXPECT_EQ(dialog.GetTab()->GetItemText(0), "Students");
    // There is no teacher tab for this host, and GetTeacherPage then returns null, so code that
    // handles both hosts has to check it. The highest ID is 100: Set accepts it, while 101 is
    // refused by the text event already.
    EXPECT_EQ(dialog.GetTeacherPage(), nullptr);
    CStudentRemoteIdPage* students = dialog.GetStudentPage();
    students->GetIdEdit()->SetValue("100");
    students->OnSet();
    EXPECT_EQ(students->GetLight()->GetState(), CStatusLight::Success);
    students->GetIdEdit()->SetValue("101");
    EXPECT_EQ(m_ui->shown.back().text, "ID must be between 0 and 100.");
}

TEST_F(HostToolsTest, SetWithoutAHostChecksOnlyForAnId)
{
    // MT310 chosen, no host found: Set sends nothing, and an MT310 ID above
    // 100 is no reason for a message.
    theApp.m_hostType = HOST_MT310_NONE;
    // Start is not called, so no simulator runs. 200 passes without a message although the text
    // further down names 100 as the upper end: without a host only a missing ID is refused, and 0
    // counts as missing.
    CSetRemoteIdDlg dialog(nullptr);
    CStudentRemoteIdPage* students = dialog.GetStudentPage();
    students->GetIdEdit()->SetValue("200");
    students->OnSet();
    EXPECT_TRUE(m_ui->shown.empty());
    EXPECT_EQ(students->GetLight()->GetState(), CStatusLight::Unknown);
    students->GetIdEdit()->SetValue("0");
    students->OnSet();
    ASSERT_EQ(m_ui->shown.size(), 1u);
    EXPECT_EQ(m_ui->shown[0].text, "ID must be between 1 and 100.");
}

TEST_F(HostToolsTest, SetChannelOnMT620)
{
    Start(CHostSimulator::MT620, HOST_MT620);
    CSetChannelDlg dialog(nullptr);
    EXPECT_EQ(g_quizSession.m_programState, CQuizSession::STATE_CHANNEL);
    EXPECT_TRUE(dialog.IsPolling());
    wxTextCtrl* edit = dialog.GetChannelEdit();
    // The report comes from the simulator's thread at no fixed moment, so OnTimer is called again
    // and again until the field shows it.
    EXPECT_TRUE(WaitFor([&] { dialog.OnTimer(); }, [&] { return edit->GetValue() == "1"; }))
        << "the host reports its channel";

    edit->SetValue("7");
    dialog.OnSend();
    // OnSend only sends the command; the confirmation is read by a later OnTimer. On the MT310
    // channel page the message is already there when OnSendChannel returns.
    EXPECT_TRUE(WaitFor([&] { dialog.OnTimer(); }, [&] { return !m_ui->shown.empty(); }));
    ASSERT_FALSE(m_ui->shown.empty());
    EXPECT_EQ(m_ui->shown[0].text, "Channel setup successful.");
    EXPECT_EQ(m_sim->GetChannel(), 7);

    // The teacher remote of this room moves the pointer; another room's does not.
    int moves = 0;
    g_remoteInput.SetInjector(std::make_unique<CountingInjector>(moves));
    // This byte is compared with the low byte of the teacher remote's device number: 0xEF21 ends
    // in 0x21 and belongs to this room, 0xEF22 does not.
    g_quizSession.m_sessionByte = 0x21;
    m_sim->SetTeacherDevice(0xEF22);
    m_sim->SendPointerKey(2);
    m_sim->SetTeacherDevice(0xEF21);
    m_sim->SendPointerKey(2);
    EXPECT_TRUE(WaitFor([&] { dialog.OnTimer(); }, [&] { return moves > 0; }));
    EXPECT_EQ(moves, 1);
    // The injector holds a reference to the local `moves`, and g_remoteInput outlives this test,
    // so it has to be taken out before the function ends.
    g_remoteInput.SetInjector(nullptr);

    // 50 is one above the range: the field is corrected to 49, but the corrected value is not
    // sent, so the host stays on channel 7.
    edit->SetValue("50");
    dialog.OnSend();
    EXPECT_EQ(edit->GetValue(), "49");
    EXPECT_EQ(m_ui->shown.back().text, "The channel number should be an integer between 0 and 49");
    EXPECT_EQ(m_sim->GetChannel(), 7);
}

TEST(SetChannelLayout, ChannelFieldStandsInsideItsGroupBelowTheTitle)
{
    CSetChannelDlg dialog(nullptr);
    wxStaticBox* group = nullptr;
    for (wxWindow* child : dialog.GetChildren())
        if (auto* box = dynamic_cast<wxStaticBox*>(child))
            group = box;
    ASSERT_NE(group, nullptr);
    // Screen coordinates are needed because the field is a child of the box: its own position is
    // relative to the box, while that of the box is relative to the dialog.
    const wxRect box = group->GetScreenRect();
    const wxRect edit = dialog.GetChannelEdit()->GetScreenRect();
    EXPECT_TRUE(box.Contains(edit)) << "the field is in the group";
    // Only the box's own children are laid out below its title.
    EXPECT_EQ(dialog.GetChannelEdit()->GetParent(), group);
}

TEST_F(HostToolsTest, HardwareTestShowsKeysOfThreeMT310Remotes)
{
    Start(CHostSimulator::MT310, HOST_MT310);
    CHardwareTestDlg dialog(nullptr, CHardwareTestModel::ModeTest);
    EXPECT_EQ(dialog.GetTitle(), "Hardware Test");
    EXPECT_EQ(g_quizSession.m_programState, CQuizSession::STATE_HARDWARE_TEST);
    EXPECT_FALSE(dialog.GetPreviousButton()->IsEnabled());
    EXPECT_TRUE(dialog.GetNextButton()->IsEnabled());
    // Nothing has to be stepped here; the simulator's thread only needs time to read the opening
    // command the dialog sent. The remotes answer after that.
    EXPECT_TRUE(WaitFor([] {}, [&] { return m_sim->IsAnsweringOpen(); }));

    m_sim->SendAnswer(3, "A");
    m_sim->SendAnswer(42, "G");
    m_sim->SendAnswer(137, "B");
    // The teacher key goes last: the wait ends when Start is displayed, and the checks below count
    // on the answers sent before it having been read by then.
    m_sim->SendTeacherKey(0x85);
    EXPECT_TRUE(WaitFor([&] { dialog.OnTimer(); },
                        [&] { return dialog.GetKeyDisplay()->GetLabel() == "Start"; }));
    // A page is four grids of 25 rows. ID 42 is the 17th of the second grid, so grid 1, row 16.
    // For ID 137 on page 2, (137 - 1) % 100 = 36, which gives grid 1, row 11.
    EXPECT_EQ(Cell(dialog.GetGrid(0), 2), "A");
    EXPECT_EQ(Cell(dialog.GetGrid(1), 16), "Rush quiz");
    EXPECT_EQ(dialog.GetGrid(0)->GetCellValue(2, 0), "3");
    // 137 pressed B while page 1 was shown, so its key was only stored; turning the page brings it
    // into the grid.
    dialog.OnNext();
    EXPECT_EQ(dialog.GetGrid(1)->GetCellValue(11, 0), "137");
    EXPECT_EQ(Cell(dialog.GetGrid(1), 11), "B");
    m_sim->SendAnswer(137, "C");
    EXPECT_TRUE(
        WaitFor([&] { dialog.OnTimer(); }, [&] { return Cell(dialog.GetGrid(1), 11) == "C"; }));
    EXPECT_EQ(dialog.GetGrid(1)->GetCellBackgroundColour(11, 1), wxColour(0, 255, 0))
        << "the remote pressing on the shown page is green";
    EXPECT_TRUE(dialog.GetPreviousButton()->IsEnabled());
}

TEST_F(HostToolsTest, HardwareTestListsStudentIdsOfMT620Remotes)
{
    Start(CHostSimulator::MT620, HOST_MT620);
    // ID setting is asked for on purpose: an MT620 falls back to the plain test, and the title
    // shows it.
    CHardwareTestDlg dialog(nullptr, CHardwareTestModel::ModeIdSetting);
    EXPECT_EQ(dialog.GetTitle(), "Hardware Test") << "no ID setting on MT620 hosts";
    EXPECT_EQ(dialog.GetGrid(0)->GetColLabelValue(1), "Student ID");
    EXPECT_TRUE(WaitFor([&] { dialog.OnTimer(); },
                        [&] { return dialog.GetTeacherKeyEdit()->GetValue() == "1"; }))
        << "the host's channel";

    m_sim->SendStudentId(3, "S01");
    m_sim->SendStudentId(4, "S02");
    m_sim->SendStudentId(5, "S01");
    // Waiting for the replies, not for the cells, covers the whole round trip: report read, entry
    // stored, number sent back to the remote.
    EXPECT_TRUE(WaitFor([&] { dialog.OnTimer(); },
                        [&] { return m_sim->GetStudentIdReplies().size() == 3; }));
    EXPECT_EQ(Cell(dialog.GetGrid(0), 0), "S01");
    EXPECT_EQ(Cell(dialog.GetGrid(0), 1), "S02");
    // The third report repeats S01, so it gets no row of its own.
    EXPECT_EQ(Cell(dialog.GetGrid(0), 2), "");
    const auto replies = m_sim->GetStudentIdReplies();
    ASSERT_EQ(replies.size(), 3u);
    // Byte 1 of a reply is the low byte of the device number, byte 4 that of the number given to
    // the student ID: S01 gets 1, S02 gets 2, and S01 from remote 5 gets 1 again.
    EXPECT_EQ(replies[0][1], 3);
    EXPECT_EQ(replies[0][4], 1);
    EXPECT_EQ(replies[1][4], 2);
    EXPECT_EQ(replies[2][4], 1) << "a known ID keeps its number";
}

TEST_F(HostToolsTest, HardwareTestSetsIdsByCellFromTheStudentsPage)
{
    Start(CHostSimulator::MI150, HOST_MI150);
    CHardwareTestDlg dialog(nullptr, CHardwareTestModel::ModeIdSetting);
    EXPECT_EQ(dialog.GetTitle(), "Set remote ID and hardware test");
    // The 100 IDs of an MI150 fill exactly one page, so there is nothing to turn to.
    EXPECT_FALSE(dialog.GetPreviousButton()->IsEnabled());
    EXPECT_FALSE(dialog.GetNextButton()->IsEnabled());
    // The click takes grid 1 and row 3 counted from 1, so the ID is 25 + 3 = 28 and its cell is
    // row 2 counted from 0.
    dialog.OnGridClick(1, 3); // ID 28
    EXPECT_EQ(dialog.GetGrid(1)->GetCellBackgroundColour(2, 1), wxColour(0, 255, 0));
    // The simulator stays silent now: ID 29 turns red, and the green of ID 28 goes, since only the
    // latest setting is marked.
    m_sim->SetAnswerRemoteId(false);
    dialog.OnGridClick(1, 4);
    EXPECT_EQ(dialog.GetGrid(1)->GetCellBackgroundColour(3, 1), wxColour(255, 0, 0));
    EXPECT_NE(dialog.GetGrid(1)->GetCellBackgroundColour(2, 1), wxColour(0, 255, 0));
}
