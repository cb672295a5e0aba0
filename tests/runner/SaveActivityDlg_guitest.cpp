/*
 * Tests the dialog that saves an activity, using real wx windows, a fake host port, a test
 * database and scripted answers for message boxes and file dialogs. Input arrives either as clicks
 * and key events or as remote key frames, which a poll tick reads from the port and turns into the
 * same OK or Cancel. The outcome is read from the return code, where 0 means the dialog has not
 * ended, from the database, and from the shared session, which is emptied after a save or a
 * confirmed cancel but kept after a failed save.
 */
#include "activity/runner/CSaveActivityDlg.h"
#include "activity/runner/RunModes.h"
#include "app/CResponseApp.h"
#include "host/CFakeHostPort.h"
#include "office/pptx/CPptApplication.h"
#include "office/pptx/CPptPresentation.h"
#include "office/pptx/CPptShape.h"
#include "office/pptx/CPptShapes.h"
#include "office/pptx/CPptSlide.h"
#include "office/pptx/CPptSlides.h"
#include "office/pptx/CPptTextFrame.h"
#include "office/pptx/CPptTextRange.h"
#include "tests/runner/RunnerDbFixture.h"
#include "tests/runner/WindowShot.h"
#include "tests/ui/BmpWriter.h"
#include "ui/CFormsButton.h"

#include <chrono>
#include <filesystem>

#include <wx/app.h>
#include <wx/textctrl.h>

using testing_support::ActivityFixture;

// Apart from the modal test, the dialog is not run with ShowModal: the tests call OnInitDialog and
// the timer handler themselves, so each step happens at a known point.
class SaveActivityDlgTest : public RunnerDbTest
{
protected:
    void SetUp() override
    {
        RunnerDbTest::SetUp();
        m_port.Open(1, 115200);
    }
    void TearDown() override
    {
        if (m_dialog)
            m_dialog->Destroy();
        // Destroy only queues a top-level window for deletion, and idle processing deletes it.
        // That has to happen here, while the port, session and database it was given still exist.
        wxTheApp->ProcessIdle();
    }

    // Prepares the activity first, because the dialog takes its input and session from the
    // fixture. The title is set so that a test can tell a cleared session from a kept one.
    CSaveActivityDlg& Open(const char* mode, int host = 1)
    {
        ActivityFixture::Activity a;
        a.mode = mode;
        a.hostType = host;
        Fixture().Prepare(a);
        Fixture().Session().m_titleText = "Unit 3";
        m_dialog =
            new CSaveActivityDlg(nullptr, Fixture().Input(), &m_db, &Fixture().Session(), &m_port);
        m_dialog->OnInitDialog();
        return *m_dialog;
    }
    CFormsButton* Button(int id) { return dynamic_cast<CFormsButton*>(m_dialog->FindWindow(id)); }
    // The teacher remote presses a key; the next poll tick reads it, and
    // what it asked for runs once the tick has returned.
    void Press(std::uint8_t key)
    {
        // The frame carries the prepared session's own byte, so an activity must be prepared
        // before a key is pressed. Key 0x81 is OK and 0x82 is Cancel.
        m_port.Feed({0xF4, Fixture().Session().m_sessionByte, 0xEF, key, 0x00});
        Tick();
    }
    void Tick()
    {
        m_dialog->OnTimer();
        // Runs the calls queued during the tick. Without this a key would be read but the dialog
        // would not yet have acted on it.
        wxTheApp->ProcessPendingEvents();
    }

    CFakeHostPort m_port;
    CSaveActivityDlg* m_dialog = nullptr;
};

TEST_F(SaveActivityDlgTest, OkSavesUnderTheTypedName)
{
    CSaveActivityDlg& dlg = Open(RunModes::NormalQuiz);
    EXPECT_EQ(dlg.GetNameEdit()->GetValue(), "/home/teacher/quiz.pptx");
    EXPECT_FALSE(dlg.GetExportButton()->IsEnabled());
    EXPECT_TRUE(dlg.IsPolling());
    Shot(dlg, "save-activity");
    dlg.GetNameEdit()->ChangeValue("Week 1");
    Button(CSaveActivityDlg::IDC_OK)->Click();
    EXPECT_EQ(dlg.GetReturnCode(), wxID_OK);
    // The name followed directly by the 19-character save time.
    std::string name = Query("SELECT ACT_NAME FROM ACTION_TABLE")[0][0];
    EXPECT_EQ(name.size(), 6u + 19u);
    // 6 + 19 = 25 characters, and the seventh is the 2 that starts the year, so nothing separates
    // name and time.
    EXPECT_EQ(name.substr(0, 7), "Week 12");
    EXPECT_EQ(Fixture().Session().m_itemCount, 0);
    EXPECT_EQ(Fixture().Session().m_questionCount, 0);
    EXPECT_EQ(Fixture().Session().m_titleText, "");
    EXPECT_FALSE(dlg.IsPolling());
    EXPECT_TRUE(m_ui->shown.empty());
}

TEST_F(SaveActivityDlgTest, ShownModallyTheTeacherRemoteSaves)
{
    ActivityFixture::Activity a;
    a.mode = RunModes::NormalQuiz;
    a.hostType = 2;
    Fixture().Prepare(a);
    m_dialog =
        new CSaveActivityDlg(nullptr, Fixture().Input(), &m_db, &Fixture().Session(), &m_port);
    // The OK key is waiting when the dialog opens; its own poll reads it.
    m_port.Feed({0xF4, Fixture().Session().m_sessionByte, 0xEF, 0x81, 0x00});
    std::string proposed;
    // Runs inside the modal loop, to catch the name the dialog offered before the key closes it.
    m_dialog->CallAfter([&] { proposed = m_dialog->GetNameEdit()->GetValue().utf8_string(); });
    wxTimer giveUp;
    giveUp.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { m_dialog->EndModal(-1); });
    // If the poll never reads the key, the dialog ends with -1 after five seconds and the test
    // fails instead of hanging.
    giveUp.StartOnce(5000);
    EXPECT_EQ(m_dialog->ShowModal(), wxID_OK);
    EXPECT_EQ(proposed, "/home/teacher/quiz.pptx");
    EXPECT_EQ(Query("SELECT ACT_NAME FROM ACTION_TABLE")[0][0].substr(0, 23),
              "/home/teacher/quiz.pptx");
}

TEST_F(SaveActivityDlgTest, FailedSaveKeepsTheDialogForAnotherTry)
{
    CSaveActivityDlg& dlg = Open(RunModes::RushQuiz, 2);
    Exec("CREATE TRIGGER fail BEFORE INSERT ON ANSWER BEGIN SELECT RAISE(ABORT, 'disk full'); "
         "END");
    // Enter in the name box is OK.
    wxKeyEvent enter(wxEVT_CHAR_HOOK);
    enter.m_keyCode = WXK_RETURN;
    dlg.GetNameEdit()->SetFocus();
    dlg.ProcessWindowEvent(enter);
    ASSERT_EQ(m_ui->shown.size(), 1u);
    EXPECT_NE(m_ui->shown[0].text.find("could not be saved"), std::string::npos);
    EXPECT_NE(m_ui->shown[0].text.find("disk full"), std::string::npos);
    EXPECT_EQ(dlg.GetReturnCode(), 0);
    // A save that fails on the answers must not leave its activity row behind.
    EXPECT_EQ(Count("SELECT * FROM ACTION_TABLE"), 0);
    EXPECT_EQ(Fixture().Session().m_itemCount, 4) << "kept for the next try";
    EXPECT_EQ(Fixture().Session().m_titleText, "Unit 3");
    EXPECT_TRUE(dlg.IsPolling());

    Exec("DROP TRIGGER fail");
    Press(0x81); // the teacher remote's OK
    EXPECT_EQ(dlg.GetReturnCode(), wxID_OK);
    EXPECT_EQ(Count("SELECT * FROM ANSWER"), 24);
}

TEST_F(SaveActivityDlgTest, CancelAsksFirst)
{
    CSaveActivityDlg& dlg = Open(RunModes::RollCall);
    EXPECT_EQ(dlg.GetNameEdit()->GetValue(), "");
    std::vector<std::string> questions;
    // Called when a dialog goes modal; the returned id is the teacher's answer.
    m_ui->onModal = [&](wxDialog& d)
    {
        questions.push_back(d.GetTitle().utf8_string());
        return wxID_CANCEL;
    };
    Button(CSaveActivityDlg::IDC_CANCEL)->Click();
    EXPECT_EQ(dlg.GetReturnCode(), 0) << "declined: the dialog stays";
    // The close box and Esc ask the same question.
    dlg.Close();
    EXPECT_EQ(dlg.GetReturnCode(), 0);
    wxKeyEvent esc(wxEVT_CHAR_HOOK);
    esc.m_keyCode = WXK_ESCAPE;
    dlg.GetNameEdit()->SetFocus();
    dlg.ProcessWindowEvent(esc);
    EXPECT_EQ(dlg.GetReturnCode(), 0);
    // One title for each way out, so the button, the close box and Esc each asked exactly once.
    EXPECT_EQ(questions,
              (std::vector<std::string>{"Ravona Bunto", "Ravona Bunto", "Ravona Bunto"}));

    m_ui->onModal = [](wxDialog&) { return wxID_OK; };
    Button(CSaveActivityDlg::IDC_CANCEL)->Click();
    EXPECT_EQ(dlg.GetReturnCode(), wxID_CANCEL);
    EXPECT_EQ(Count("SELECT * FROM ACTION_TABLE"), 0);
    // Leaving unsaved still empties the session, unlike a failed save, which keeps its 4 items.
    EXPECT_EQ(Fixture().Session().m_itemCount, 0);
}

TEST_F(SaveActivityDlgTest, TeacherRemoteAnswersTheLeaveQuestion)
{
    CSaveActivityDlg& dlg = Open(RunModes::PaperQuiz, 2);
    // Cancel then Cancel: back to the dialog.
    m_ui->onModal = [&](wxDialog&)
    {
        // Pressed while the question is open, the key answers the question and not the dialog. The
        // 0 returned below is neither wxID_OK nor wxID_CANCEL, so the decision comes from the key
        // alone.
        Press(0x82);
        return 0;
    };
    Press(0x82);
    EXPECT_EQ(dlg.GetReturnCode(), 0);
    // Back at 0, the dialog takes the next key as its own again; the 0x82 further down relies on
    // this to raise the question anew.
    EXPECT_EQ(dlg.m_confirmState, 0);
    // Cancel then OK: leaves without saving.
    m_ui->onModal = [&](wxDialog&)
    {
        Press(0x81);
        return 0;
    };
    Press(0x82);
    EXPECT_EQ(dlg.GetReturnCode(), wxID_CANCEL);
    EXPECT_EQ(Count("SELECT * FROM ACTION_TABLE"), 0);
}

TEST_F(SaveActivityDlgTest, QuickGroupingSavesWithoutAName)
{
    CSaveActivityDlg& dlg = Open(RunModes::QuickGrouping);
    EXPECT_FALSE(dlg.GetNameEdit()->IsEnabled());
    EXPECT_EQ(dlg.GetNameEdit()->GetValue(), "");
    m_port.Feed({0x00, 0x88, 0x00}); // OK of an MT310 teacher remote
    Tick();
    EXPECT_EQ(dlg.GetReturnCode(), wxID_OK);
    // Quick grouping is stored in the class roster: device 3 is now in group 1.
    EXPECT_EQ(Count("SELECT * FROM CLASSSET_STUDENTANDCLASS WHERE DEVICE_NO = 3 AND GROUP_NO = 1"),
              1);
}

TEST_F(SaveActivityDlgTest, ExportPicturesWritesOneSlidePerQuestion)
{
    // An install folder with the blank presentation the program ships.
    theApp.m_installDir = (m_dir / "install").string() + "/";
    std::filesystem::create_directories(theApp.GetTemplateDir());
    theApp.SetCaptureDir((m_dir / "FreeStyle_PicFolder1").string() + "/");
    std::filesystem::create_directories(theApp.GetCaptureDir());
    bmp_test::WriteBmp(std::filesystem::path(theApp.GetCaptureDir()) / "pic_1.bmp", 8, 6);
    bmp_test::WriteBmp(std::filesystem::path(theApp.GetCaptureDir()) / "pic_2.bmp", 8, 6);

    ActivityFixture::Activity a;
    a.mode = RunModes::NormalQuiz;
    a.hostType = 2;
    a.groupMode = true;
    a.freeStyle = true;
    a.asked = 3; // pic_3.bmp was never captured
    Fixture().Prepare(a);
    m_dialog =
        new CSaveActivityDlg(nullptr, Fixture().Input(), &m_db, &Fixture().Session(), &m_port);
    m_dialog->OnInitDialog();
    ASSERT_TRUE(m_dialog->GetExportButton()->IsEnabled());
    // Without the shipped blank presentation nothing happens.
    std::filesystem::remove(theApp.GetTemplateDir() + "blank_file.pptx");
    m_dialog->GetExportButton()->Click();
    // The template is checked before the file dialog: without it the teacher is not even asked for
    // a name.
    EXPECT_TRUE(m_ui->fileRequests.empty());
    {
        auto blank = CPptApplication::Connect()->GetPresentations().Add(0);
        blank->SaveAs(theApp.GetTemplateDir() + "blank_file.pptx");
        blank->Close();
    }
    const std::string target = (m_dir / "pictures").string();
    m_ui->fileAnswers = {target};
    m_dialog->GetExportButton()->Click();
    ASSERT_EQ(m_ui->fileRequests.size(), 1u);
    EXPECT_TRUE(m_ui->fileRequests[0].save);
    ASSERT_TRUE(m_ui->shown.empty()) << m_ui->shown[0].text;

    auto app = CPptApplication::Connect();
    auto deck = app->GetPresentations().Open(target + ".pptx", -1, 0, 0);
    CPptSlides slides = deck->GetSlides();
    // A question without a picture still gets its slide, so slide numbers match question numbers.
    ASSERT_EQ(slides.GetCount(), 3);
    EXPECT_EQ(slides.Item(1)->GetShapes().Item(1)->GetType(), 13); // a picture
    EXPECT_EQ(slides.Item(2)->GetShapes().Item(1)->GetType(), 13);
    EXPECT_EQ(slides.Item(3)->GetShapes().Item(1)->GetTextFrame().GetTextRange().GetText(),
              "Picture 3 is missing.");
    // Closed before the next exports, since a target held open is refused.
    deck->Close();

    // The same name typed again without its extension: the teacher is asked
    // about the existing file, and No leaves it as it was.
    const auto written = std::filesystem::last_write_time(target + ".pptx");
    // Set back an hour so that a rewrite would show in the time even on a file system with coarse
    // timestamps.
    std::filesystem::last_write_time(target + ".pptx", written - std::chrono::hours(1));
    m_ui->fileAnswers = {target};
    m_ui->messageAnswers = {wxNO};
    m_dialog->GetExportButton()->Click();
    ASSERT_EQ(m_ui->shown.size(), 1u);
    EXPECT_EQ(m_ui->shown[0].text, target + ".pptx already exists.\nDo you want to replace it?");
    EXPECT_EQ(std::filesystem::last_write_time(target + ".pptx"), written - std::chrono::hours(1));
    m_ui->shown.clear();
    // Typed with the older extension, the name is the same presentation.
    m_ui->fileAnswers = {target + ".ppt"};
    m_ui->messageAnswers = {wxNO};
    m_dialog->GetExportButton()->Click();
    ASSERT_EQ(m_ui->shown.size(), 1u);
    EXPECT_EQ(m_ui->shown[0].text, target + ".pptx already exists.\nDo you want to replace it?");
    // The .ppt ending is replaced, not added to.
    EXPECT_FALSE(std::filesystem::exists(target + ".ppt.pptx"));
    m_ui->shown.clear();

    // A target held by an open presentation is refused, once the teacher
    // agreed to replace it.
    auto held = app->GetPresentations().Open(target + ".pptx", 0, 0, 0);
    m_ui->fileAnswers = {target + ".pptx"};
    m_ui->messageAnswers = {wxYES};
    m_dialog->GetExportButton()->Click();
    ASSERT_EQ(m_ui->shown.size(), 2u);
    EXPECT_EQ(m_ui->shown[1].text, "File is in use.");
    held->Close();

    // A folder that cannot be written: reported, and no file is left.
    m_ui->shown.clear();
    const std::string nowhere = (m_dir / "missing" / "pictures.pptx").string();
    m_ui->fileAnswers = {nowhere};
    m_dialog->GetExportButton()->Click();
    // Nothing exists at this path, so there is no replace question and the one message is the
    // error.
    ASSERT_EQ(m_ui->shown.size(), 1u);
    // rfind with position 0 tests only the start of the text; the reason after the colon is not
    // compared.
    EXPECT_EQ(m_ui->shown[0].text.rfind("The pictures could not be exported:", 0), 0u);
    EXPECT_FALSE(std::filesystem::exists(nowhere));
    // Both paths are global and point into this test's folder, so later tests must not see them.
    theApp.m_installDir.clear();
    theApp.SetCaptureDir("");
}
