/*
 * Runs the status light and the tool dialogs behind the setup page, using simulated hosts, a test
 * database and scripted answers. The scripted UI answers file dialogs and message boxes, so an
 * answer is queued before the click that needs it and the recorded requests are checked
 * afterwards. Host port, database and install folder reach the dialogs through the global theApp,
 * which is filled before a dialog is created and cleared again at the end.
 */
#include "app/CQuizSession.h"
#include "app/CResponseApp.h"
#include "host/CHardwareTestDlg.h"
#include "host/CHostSimulator.h"
#include "host/CSerialPort.h"
#include "host/CSetChannelDlg.h"
#include "host/CSetRemoteIdDlg.h"
#include "tests/db/DbFixture.h"
#include "tests/support/SlowHostAnswers.h"
#include "tests/ui/FrameTest.h"
#include "ui/CAudioSettingsDlg.h"
#include "ui/CFormsButton.h"
#include "ui/CStatusLight.h"
#include "ui/CSystemInfoDlg.h"
#include "ui/CSystemSetupBar.h"

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/dcmemory.h>
#include <wx/textctrl.h>

#include <typeinfo>

class StatusLightTest : public FrameTest
{
};

TEST_F(StatusLightTest, CircleIsWholeInsideTheControl)
{
    constexpr int d = 20;
    auto* light = new CStatusLight(m_frame, wxID_ANY, wxSize(d, d));
    light->SetState(CStatusLight::Success);
    wxBitmap bitmap(d, d);
    {
        // The memory DC must be gone before the bitmap is converted, since a bitmap still selected
        // into a DC can't be used reliably elsewhere; the inner block sees to that.
        wxMemoryDC dc(bitmap);
        light->Draw(dc);
    }
    const wxImage image = bitmap.ConvertToImage();
    // With d = 20 the checks read the middle of each side: (0, 10), (10, 0), (19, 10) and (10,
    // 19). A circle drawn one pixel too large would lose its right and bottom edge.
    auto dark = [&](int x, int y) { return image.GetGreen(x, y) < 128; };
    // The outline shows on the right and at the bottom as on the left and at the top.
    EXPECT_TRUE(dark(0, d / 2));
    EXPECT_TRUE(dark(d / 2, 0));
    EXPECT_TRUE(dark(d - 1, d / 2));
    EXPECT_TRUE(dark(d / 2, d - 1));
}

TEST(SystemInfoDlg, ShowsEachSimulatedHostsVersion)
{
    testing_support::ScriptedUi::Guard ui;
    testing_support::SlowHostAnswers slow;
    struct Case
    {
        CHostSimulator::Model model;
        int hostType;
        const char* text;
    } cases[] = {
        {CHostSimulator::MT620, HOST_MT620, "MT620 Host V 1.07"},
        {CHostSimulator::MT310, HOST_MT310, "MT310 Host V 3.18"},
        {CHostSimulator::MI150, HOST_MI150, "MI150 Host V 3.18"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        CHostSimulator sim(c.model);
        ASSERT_TRUE(sim.Open());
        ASSERT_TRUE(sim.Register(22));
        sim.Start();
        CSerialPort port;
        // The port is opened by the number the simulator registered and at the simulator's baud
        // rate, so the simulator has to be registered and started first.
        ASSERT_EQ(port.Open(22, sim.GetBaud()), 1);
        theApp.m_pHostPort = &port;
        theApp.m_hostType = c.hostType;
        CSystemInfoDlg dialog(nullptr);
        EXPECT_EQ(dialog.GetText(CSystemInfoDlg::IDC_HOST), c.text);
        EXPECT_EQ(dialog.GetText(CSystemInfoDlg::IDC_SOFTWARE), "Bunto 3.1.3.0");
        EXPECT_EQ(dialog.GetText(CSystemInfoDlg::IDC_OFFICE), "Built-in document engine");
        EXPECT_FALSE(dialog.GetText(CSystemInfoDlg::IDC_OS).empty());
        EXPECT_EQ(g_quizSession.m_programState, CQuizSession::STATE_OTHER_PAGE);
        // port is a local of this loop, so the global pointer must be dropped before it is
        // destroyed.
        theApp.m_pHostPort = nullptr;
    }
    theApp.m_hostType = HOST_MT310_NONE;
    CSystemInfoDlg dialog(nullptr);
    EXPECT_EQ(dialog.GetText(CSystemInfoDlg::IDC_HOST), "No Host");
    theApp.m_hostType = 0;
}

class AudioSettingsDlgTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        theApp.m_pDatabase = &m_db;
        theApp.m_installDir = m_dir.Path().string() + "/";
    }
    void TearDown() override
    {
        theApp.m_pDatabase = nullptr;
        theApp.m_installDir.clear();
    }
    // Reads the stored file of a row that must exist, since the field is used without a test for
    // an empty result. The text is taken out before the recordset is closed.
    std::string Stored(const char* name)
    {
        EXPECT_TRUE(m_db.OpenSql2("SELECT SYSTEM_ITEMVALUE FROM SYSTEM WHERE SYSTEM_ITEMNAME = ?",
                                  {std::string(name)}));
        std::string error;
        std::string value = m_db.GetRecordset2()->GetField("SYSTEM_ITEMVALUE", error)->ToText();
        m_db.CloseRecordset2();
        return value;
    }
};

TEST_F(AudioSettingsDlgTest, RowsChecksBrowseAndTheSaveQuestion)
{
    ASSERT_TRUE(m_db.OpenSql2(
        "UPDATE SYSTEM SET SYSTEM_ITEMSTATE = 0 WHERE SYSTEM_ITEMNAME = 'Start Answer'"));
    m_db.CloseRecordset2();
    {
        CAudioSettingsDlg dialog(nullptr);
        EXPECT_EQ(dialog.GetPath(CAudioSettings::StopAnswer)->GetValue(),
                  theApp.GetMusicDir() + "WARNING.WAV");
        EXPECT_FALSE(dialog.GetCheck(CAudioSettings::StartAnswer)->GetValue());
        EXPECT_FALSE(dialog.GetBrowse(CAudioSettings::StartAnswer)->IsEnabled());
        EXPECT_TRUE(dialog.GetBrowse(CAudioSettings::EnterActivity)->IsEnabled());
        dialog.GetCheck(CAudioSettings::StartAnswer)->SetValue(true);
        // SetValue changes the box without sending an event, so the handler is called by hand.
        dialog.OnCheck(CAudioSettings::StartAnswer);
        EXPECT_TRUE(dialog.GetBrowse(CAudioSettings::StartAnswer)->IsEnabled());

        m_ui->fileAnswers.push_back("/sounds/go.wav");
        dialog.GetBrowse(CAudioSettings::StartAnswer)->Click();
        ASSERT_EQ(m_ui->fileRequests.size(), 1u);
        EXPECT_FALSE(m_ui->fileRequests[0].save);
        EXPECT_EQ(m_ui->fileRequests[0].defaultDir, theApp.GetMusicDir());
        EXPECT_EQ(dialog.GetPath(CAudioSettings::StartAnswer)->GetValue(), "/sounds/go.wav");

        m_ui->messageAnswers.push_back(wxCANCEL);
        // The changed row makes Close ask; the queued Cancel drops the change, so the database
        // keeps START.WAV.
        dialog.OnClickClose();
        ASSERT_EQ(m_ui->shown.size(), 1u);
        EXPECT_EQ(m_ui->shown[0].text, "Do you want to save the change?");
        EXPECT_TRUE(m_ui->shown[0].style & wxICON_INFORMATION);
    }
    EXPECT_EQ(Stored("Start Answer"), "START.WAV") << "Cancel closes without saving";
    {
        CAudioSettingsDlg dialog(nullptr);
        dialog.OnClickClose(); // nothing changed: no question
        // The count runs over both dialogs, so 1 means that no further question was asked.
        EXPECT_EQ(m_ui->shown.size(), 1u);
        m_ui->fileAnswers.push_back("/sounds/go.wav");
        dialog.OnBrowse(CAudioSettings::EnterActivity);
        dialog.OnClickSave();
        dialog.OnClickClose();
        EXPECT_EQ(m_ui->shown.size(), 1u) << "saved: no question";
    }
    EXPECT_EQ(Stored("Enter Activity"), "/sounds/go.wav");
}

// The Settings page's buttons open the real tool dialogs.
class SettingsToolsTest : public FrameTest
{
};

TEST_F(SettingsToolsTest, EachButtonOpensItsDialog)
{
    testing_support::ScriptedUi::Guard ui;
    std::vector<std::string> opened;
    ui->onModal = [&](wxDialog& dialog)
    {
        // typeid on a reference gives the class of the actual dialog, so the names show which one
        // was opened. The wxID_CANCEL below answers it without a user.
        opened.push_back(typeid(dialog).name());
        return wxID_CANCEL;
    };
    // The channel button is gated; with an administrator logged in from the start it goes straight
    // to its dialog.
    theApp.SetAdminLoggedIn(true);
    theApp.m_hostType = HOST_MT620_NONE;
    auto* page = new CSystemSetupBar(m_frame);
    page->GetButton(IDC_SETUP_AUDIO)->Click();
    page->GetButton(IDC_SETUP_CHANNEL)->Click();
    page->GetButton(IDC_SETUP_HARDWARE)->Click();
    page->GetButton(IDC_SETUP_SYSTEM_INFO)->Click();
    theApp.m_hostType = HOST_MT310_NONE;
    // The same button is clicked again after the host change and now opens CSetRemoteIdDlg, the
    // fifth entry.
    page->OnHostChanged();
    page->GetButton(IDC_SETUP_CHANNEL)->Click();
    const std::vector<std::string> expected = {
        typeid(CAudioSettingsDlg).name(), typeid(CSetChannelDlg).name(),
        typeid(CHardwareTestDlg).name(), typeid(CSystemInfoDlg).name(),
        typeid(CSetRemoteIdDlg).name()};
    EXPECT_EQ(opened, expected);
    EXPECT_EQ(g_quizSession.m_programState, CQuizSession::STATE_OTHER_PAGE);
    theApp.SetAdminLoggedIn(false);
    theApp.m_hostType = 0;
}
