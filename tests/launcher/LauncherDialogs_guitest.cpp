// The test-title and test-information dialogs, the load prompt, host
// re-detection, and the add-in's commands on the panel of the main window.
#include "tests/launcher/QuestionSlides.h"
#include "tests/roster/RosterFixture.h"

#include "activity/launcher/CActivityModes.h"
#include "activity/launcher/CActivityPanelDlg.h"
#include "activity/launcher/CLoadPromptDlg.h"
#include "activity/launcher/CTestInfoDlg.h"
#include "activity/launcher/CTestTitleDlg.h"
#include "app/CAddinCommandTable.h"
#include "app/CMainDlg.h"
#include "app/CQuizSession.h"
#include "app/CResponseApp.h"
#include "host/CSerialPort.h"
#include "host/HostConstants.h"
#include "office/xlsx/CXlsxRange.h"
#include "office/xlsx/CXlsxWorkbook.h"
#include "office/xlsx/CXlsxWorksheet.h"
#include "roster/CClassSettingsDlg.h"
#include "ui/CFormsButton.h"

#include <wx/app.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/textctrl.h>

using testing_support::TempDir;

namespace
{

wxString EditText(wxWindow* dialog, int id)
{
    auto* edit = dynamic_cast<wxTextCtrl*>(dialog->FindWindow(id));
    return edit ? edit->GetValue() : "<none>";
}

// ChangeValue sets the text without sending a text event, so no change handler of the dialog runs.
// The id must name a text control, because the result of the cast is used directly.
void SetEdit(wxWindow* dialog, int id, const wxString& text)
{
    dynamic_cast<wxTextCtrl*>(dialog->FindWindow(id))->ChangeValue(text);
}

// The dialogs under test read theApp and g_quizSession, which outlive a single test. SetUp
// therefore gives them known values and TearDown takes back the pointers and quiz flags. A test
// that changes other fields of theApp, such as the host port, has to restore them itself.
class LauncherDialogsTest : public RosterTest
{
protected:
    void SetUp() override
    {
        // Comes first because the inserts below need the open database that the base fixture
        // provides.
        RosterTest::SetUp();
        // Teacher 4 and subject 7 are the numbers put into the session below; the title dialog
        // turns them into "Mr T" and "Maths".
        Exec("INSERT INTO TEACHER (TEACHER_NO, TEACHER_NAME) VALUES (4, 'Mr T')");
        Exec("INSERT INTO SUBJECT (SUBJECT_NO, SUBJECT_NAME) VALUES (7, 'Maths')");
        theApp.m_pDatabase = &m_db;
        theApp.m_installDir = testing_support::BinDir().string() + "/";
        // A fresh session drops the test id, mode and class left by an earlier test.
        g_quizSession = CQuizSession();
        g_quizSession.m_teacherNo = 4;
        g_quizSession.m_subjectNo = 7;
        m_frame = new wxFrame(nullptr, wxID_ANY, "Velm MT620(Connected)");
    }
    void TearDown() override
    {
        // Destroy only queues a top-level window for deletion, and ProcessIdle carries it out.
        // This happens before the pointers below are cleared, so windows that go down with the
        // frame still find them set.
        m_frame->Destroy();
        wxTheApp->ProcessIdle();
        theApp.m_pDatabase = nullptr;
        theApp.m_quizLoaded = 0;
        theApp.m_quizKind = 1;
        theApp.m_pMainWnd = nullptr;
        CPptApplication::Connect()->Quit();
    }
    wxFrame* m_frame = nullptr;
};

} // namespace

// The three dialogs build on each other: the first writes test id 12 to the slide, the second
// finds it there and is cancelled, and the third runs after the quiz was closed. Their order can't
// be changed without changing the expected values.
TEST_F(LauncherDialogsTest, TestTitleOfAPresentationQuiz)
{
    auto deck = MakeDeck({{{"Qu_Title", "Q1"}}, {{"Qu_Title", "Q2"}}});
    const std::string path = (m_dir / "Unit 3.pptx").string();
    deck->SaveAs(path);
    deck->Close();
    theApp.OpenPresentation(path);
    theApp.SetQuizPresentation(path);
    theApp.m_quizLoaded = 1;
    // Kind 1 makes the dialog work on a presentation; the answer sheet test below uses kind 2.
    theApp.m_quizKind = 1;
    {
        CTestTitleDlg dialog(m_frame);
        EXPECT_EQ(EditText(&dialog, CTestTitleDlg::IDC_TEACHER), "Mr T");
        EXPECT_EQ(EditText(&dialog, CTestTitleDlg::IDC_SUBJECT), "Maths");
        EXPECT_EQ(EditText(&dialog, CTestTitleDlg::IDC_TITLE), "Unit 3");
        // No "ID" box yet: the three boxes are made, the memo reads "Null".
        EXPECT_EQ(EditText(&dialog, CTestTitleDlg::IDC_MEMO), "Null");
        EXPECT_EQ(EditText(&dialog, CTestTitleDlg::IDC_TEST_ID), "");
        SetEdit(&dialog, CTestTitleDlg::IDC_TEST_ID, "12");
        // The apostrophe doesn't reach the slide: this memo reads back as "its due" below.
        SetEdit(&dialog, CTestTitleDlg::IDC_MEMO, "it's due");
        dialog.OnClickOk();
    }
    EXPECT_EQ(g_quizSession.m_testId, "12");
    EXPECT_EQ(g_quizSession.m_testTitle, "Unit 3");
    // Written on the first slide and saved with the quiz.
    auto app = CPptApplication::Connect();
    // The boxes are read from the file at the path, after the dialog has gone, and not from the
    // dialog's own fields.
    auto reopened = app->GetPresentations().Open(path, -1, 0, 0);
    auto first = reopened->GetSlides().Item(1);
    EXPECT_EQ(BoxText(first, "ID"), "12");
    EXPECT_EQ(BoxText(first, "Title"), "Unit 3");
    EXPECT_EQ(BoxText(first, "Memo"), "its due");
    // The box is on the slide but hidden, so the memo doesn't appear when the quiz is shown.
    EXPECT_EQ(first->GetShapes().Find("Memo")->GetVisible(), 0);
    reopened->Close();

    // Cancel leaves the quiz and the session as they are.
    {
        CTestTitleDlg dialog(m_frame);
        // The id now comes from the "ID" box that the first dialog wrote.
        EXPECT_EQ(EditText(&dialog, CTestTitleDlg::IDC_TEST_ID), "12");
        SetEdit(&dialog, CTestTitleDlg::IDC_TEST_ID, "99");
        dialog.OnClickCancel();
    }
    EXPECT_EQ(g_quizSession.m_testId, "12");

    // The quiz no longer open: "Setup unsuccessful.", the test still set.
    theApp.ClosePresentation(path);
    {
        // m_quizLoaded and m_quizKind are still 1 here, so the dialog still takes the
        // presentation's path although the presentation is closed.
        CTestTitleDlg dialog(m_frame);
        SetEdit(&dialog, CTestTitleDlg::IDC_TEST_ID, "13");
        dialog.OnClickOk();
    }
    // Nothing has cleared the list of messages, so a count of one also shows that the first two
    // dialogs raised none.
    ASSERT_EQ(m_ui->shown.size(), 1u);
    EXPECT_EQ(m_ui->shown[0].text, "Setup unsuccessful.");
    EXPECT_EQ(g_quizSession.m_testId, "13");
}

// Row 2 of the MAIN sheet holds the test: the id in column 2, the title in column 3 and the memo
// in column 4. Id and memo are read from there, but the title comes from the file name, and OK
// writes all three back.
TEST_F(LauncherDialogsTest, TestTitleOfAnAnswerSheet)
{
    const std::string path = (m_dir / "Unit 3.sep").string();
    {
        // The inner scope ends the workbook's life before the dialog opens the same file.
        CXlsxWorkbook book(nullptr, 2);
        book.Worksheets(1).SetName("MAIN");
        book.Worksheets(1).Cells(1, 1).SetValue("Name");
        book.Worksheets(1).Cells(2, 2).SetValue("41");
        // Differs from the file name, so the checks can tell which of the two the dialog uses: it
        // shows "Unit 3", and OK replaces this cell with it.
        book.Worksheets(1).Cells(2, 3).SetValue("Something else");
        book.Worksheets(1).Cells(2, 4).SetValue("old memo");
        book.Worksheets(2).SetName("AnswerSheet");
        book.SaveAs(path);
    }
    theApp.m_quizLoaded = 1;
    theApp.m_quizKind = 2;
    theApp.m_quizFileName = path;
    {
        CTestTitleDlg dialog(m_frame);
        EXPECT_EQ(EditText(&dialog, CTestTitleDlg::IDC_TITLE), "Unit 3");
        EXPECT_EQ(EditText(&dialog, CTestTitleDlg::IDC_TEST_ID), "41");
        EXPECT_EQ(EditText(&dialog, CTestTitleDlg::IDC_MEMO), "old memo");
        SetEdit(&dialog, CTestTitleDlg::IDC_MEMO, std::string(50, 'm'));
        // The title is not typed in but derived from the file name, so the long one is put
        // straight into the member.
        dialog.m_testTitleText = std::string(210, 't'); // a file of a long name
        dialog.OnClickOk(); // 2 + 210 + 50 characters: too long, stays open
        ASSERT_EQ(m_ui->shown.size(), 1u);
        EXPECT_EQ(m_ui->shown[0].text, "The question title is too long, please see user manual.");
        // The same dialog is used again, which works only because the refused OK left it open. Now
        // the texts come to 2 + 6 + 3 = 11 characters and are accepted.
        dialog.m_testTitleText = "Unit 3";
        SetEdit(&dialog, CTestTitleDlg::IDC_MEMO, "new");
        dialog.OnClickOk();
    }
    auto book = CXlsxWorkbook::Open(path);
    EXPECT_EQ(book->Worksheets(1).Cells(2, 2).Value().ToString(), "41");
    EXPECT_EQ(book->Worksheets(1).Cells(2, 3).Value().ToString(), "Unit 3");
    EXPECT_EQ(book->Worksheets(1).Cells(2, 4).Value().ToString(), "new");
    EXPECT_EQ(g_quizSession.m_titleText, "Unit 3");

    // A workbook that does not open: the message, the title from the name.
    std::ofstream(m_dir / "broken.sep") << "no workbook";
    theApp.m_quizFileName = (m_dir / "broken.sep").string();
    // Drops the message about the long title, so the single message counted below comes from the
    // next dialog.
    m_ui->shown.clear();
    // The file is read while the dialog is constructed: the message is there before any button is
    // clicked.
    CTestTitleDlg dialog(m_frame);
    ASSERT_EQ(m_ui->shown.size(), 1u);
    EXPECT_NE(m_ui->shown[0].text.find("Can not open file"), std::string::npos);
    EXPECT_EQ(EditText(&dialog, CTestTitleDlg::IDC_TITLE), "broken");
}

// Slides 1, 4 and 5 are questions, slide 2 is a teaching slide and slide 3 has a title only. Most
// of the expected numbers follow from which of these slides each count takes in.
TEST_F(LauncherDialogsTest, TestInformationAndLoadPrompt)
{
    auto deck = MakeDeck({
        {{"mark", "10"},
         {"time", "30"},
         {"level", "Easy"},
         {"mode", "Single Answer"},
         {"answer", "A"}},
        {{"mark", "5"},
         {"time", "20"},
         {"level", "easy"},
         {"mode", "Teaching Plan"},
         {"answer", "nocorrect"}},
        {{"Qu_Title", "Welcome"}},
        {{"mark", "2"},
         {"time", "10"},
         {"level", "Hard"},
         {"mode", "Single Answer"},
         {"answer", "NoCorrect"}},
        {{"mark", "1"},
         {"time", "1"},
         {"level", "Normal"},
         {"mode", "Single Answer"},
         {"answer", "nocorrect"}},
    });
    CTestInfoDlg info(m_frame, deck);
    const CTestInfoCounts& c = info.Counts();
    EXPECT_EQ(c.m_questionCount, 3);
    EXPECT_EQ(c.m_teachingPlanCount, 1);
    // The teaching slide's values are included: marks 10 + 5 + 2 + 1 = 18, and times 30 + 20 + 10
    // + 1 = 61.
    EXPECT_EQ(c.m_totalMark, 18);
    EXPECT_EQ(c.m_totalTime, 61);
    EXPECT_EQ(c.m_easyCount, 1);
    EXPECT_EQ(c.m_otherCount, 2);    // "easy" in lower case, and the title slide
    EXPECT_EQ(c.m_answeredCount, 2); // "NoCorrect" counts as an answer
    // Slide 3 has no answer box and slide 5 says "nocorrect" in lower case. The teaching slide
    // also says "nocorrect" but is in neither count, so the two add up to 4 of the 5 slides.
    EXPECT_EQ(c.m_noAnswerCount, 2);
    // The list holds slide numbers, not question numbers, and a comma follows the last one too.
    EXPECT_EQ(info.GetLabelText(CTestInfoDlg::IDC_NO_ANSWER_LIST), "3,5,");
    EXPECT_EQ(info.GetLabelText(CTestInfoDlg::IDC_SCORE), "18");

    const std::pair<const char*, const char*> prompts[] = {
        {CActivityModes::kVote, "Please load a vote file"},
        {CActivityModes::kSurvey, "Please load a survey file"},
        {CActivityModes::kHomework, "Please load a quiz file or an answer sheet"},
        {CActivityModes::kPaperQuiz, "Please load a quiz file or an answer sheet"},
        {CActivityModes::kNormalQuiz, "Please load a quiz file"},
    };
    for (const auto& [mode, prompt] : prompts)
    {
        // Set before the dialog is made, because the prompt is chosen from the session's mode.
        g_quizSession.m_activityMode = mode;
        CLoadPromptDlg dialog(m_frame);
        EXPECT_EQ(dialog.GetPrompt(), prompt);
        EXPECT_EQ(dialog.GetTitle(), "Ravona Bunto");
    }
}

namespace
{

// A host port whose search answers what the test says.
class SearchResultPort : public CSerialPort
{
public:
    int SearchHost() override
    {
        ++searches;
        return result;
    }
    int result = 0;
    // Tells a search that was skipped from one that ran and found nothing; both could leave the
    // host type as it was.
    int searches = 0;
};

} // namespace

TEST_F(LauncherDialogsTest, DetectHostOnlyAfterAPortCameOrWent)
{
    SearchResultPort port;
    // theApp only borrows this local object. The pointer is cleared at the end of the test, since
    // TearDown doesn't do it and the port is gone by then.
    theApp.m_pHostPort = &port;
    theApp.m_pMainWnd = m_frame;
    theApp.m_hostType = HOST_MT310;
    // The panel is a child of the frame, which deletes it in TearDown; deleting it here as well
    // would free it twice.
    auto* panel = new CActivityPanelDlg(m_frame);
    // In the fresh session no port change is flagged, so DetectHost returns 0 without asking the
    // port.
    EXPECT_EQ(panel->DetectHost(), 0);
    EXPECT_EQ(port.searches, 0);

    struct Case
    {
        int before, result, after;
        const char* title;
    };
    // A lost MT310 keeps its model in the type and the title, while a host that was never found
    // stays in the searching state.
    const Case cases[] = {
        {HOST_MT310, 0, HOST_MT310_NONE, "Velm MT310 (No Host) Class: Form 3"},
        {HOST_MT620, 2, HOST_MT620, "Velm MT620(Connected) Class: Form 3"},
        {HOST_NONE_FOUND, 0, HOST_NONE_FOUND, "Velm Ravona(Searching...) Class: Form 3"},
    };
    g_quizSession.m_activeStudents = 4;
    g_quizSession.m_className = "Form 3";
    for (const Case& c : cases)
    {
        theApp.m_hostType = c.before;
        port.result = c.result;
        // Raised again for each case, because without the flag DetectHost does no search, as
        // checked above.
        g_quizSession.m_hostRemoved = 1;
        EXPECT_EQ(panel->DetectHost(), 1);
        EXPECT_EQ(theApp.m_hostType, c.after);
        EXPECT_EQ(m_frame->GetLabel(), c.title);
        EXPECT_EQ(panel->GetButton(CActivityPanelDlg::IDC_CLASS)->GetBackColor(), kStateOnColor);
    }
    theApp.m_pHostPort = nullptr;
}

TEST_F(LauncherDialogsTest, AddinCommandsReachThePanel)
{
    CMainDlg::Startup quiet;
    // With these five steps off, the window comes up without a login, a splash screen or a search
    // for a host.
    quiet.checkPresentationEngine = quiet.splash = quiet.searchHost = quiet.login =
        quiet.watchPorts = false;
    theApp.m_hostType = HOST_MT620;
    auto* window = new CMainDlg(nullptr, quiet);
    window->OnInitDialog();
    auto* panel = dynamic_cast<CActivityPanelDlg*>(window->GetPage(0));
    ASSERT_NE(panel, nullptr);
    // The Group command selects the second entry of the participation list, and the mode list then
    // offers the group modes that the next commands pick from.
    EXPECT_TRUE(CAddinCommandTable::Execute(PPA_GROUP, *window));
    EXPECT_EQ(panel->GetParticipationList()->GetSelection(), 1);
    // A mode from the add-in moves the list only; the start reads it there.
    const std::string modeBefore = g_quizSession.m_activityMode;
    // The distance from PPA_ACTIVITY_MODE_0 is the zero-based entry of the current mode list, so +
    // 2 picks the third one.
    EXPECT_TRUE(CAddinCommandTable::Execute(PPA_ACTIVITY_MODE_0 + 2, *window));
    EXPECT_EQ(panel->GetModeList()->GetStringSelection(), CActivityModes::kElimination);
    EXPECT_EQ(g_quizSession.m_activityMode, modeBefore);
    // The Group list has three entries: a fourth does nothing.
    EXPECT_FALSE(CAddinCommandTable::Execute(PPA_ACTIVITY_MODE_0 + 3, *window));
    int classDialogs = 0;
    // Answers every modal dialog with Cancel, so none waits for a user, and counts those that are
    // class settings dialogs.
    m_ui->onModal = [&classDialogs](wxDialog& dialog)
    {
        classDialogs += dynamic_cast<CClassSettingsDlg*>(&dialog) != nullptr;
        return wxID_CANCEL;
    };
    EXPECT_TRUE(CAddinCommandTable::Execute(PPA_QUIZ_CLASS, *window));
    EXPECT_TRUE(CAddinCommandTable::Execute(PPA_QUIZ_START, *window)); // no class: the dialog
    // One dialog comes from the class command and one from the start. Both commands returned true
    // although their dialogs were cancelled, so true doesn't mean that the user agreed.
    EXPECT_EQ(classDialogs, 2);
    EXPECT_TRUE(CAddinCommandTable::Execute(PPA_QUIZ_TITLE, *window)); // nothing loaded: prompt
    EXPECT_TRUE(CAddinCommandTable::Execute(PPA_QUIZ_LOAD, *window));  // dialog cancelled
    // This window has no parent, so the fixture's frame doesn't take it down. It is destroyed here
    // and deleted by the idle call.
    window->Destroy();
    wxTheApp->ProcessIdle();
}
