// The activity panel as the teacher uses it: its lists for each host, loading
// a quiz, and the starts that reach the run window.
#include "tests/import/BankXml.h"
#include "tests/launcher/QuestionSlides.h"
#include "tests/roster/RosterFixture.h"

#include "activity/launcher/CActivityModes.h"
#include "activity/launcher/CActivityPanelDlg.h"
#include "activity/launcher/CExamTimeDlg.h"
#include "activity/launcher/CLoadPromptDlg.h"
#include "activity/launcher/CQuestionReader.h"
#include "activity/launcher/CStandardAnswerImportDlg.h"
#include "app/CAppConfig.h"
#include "app/CQuizSession.h"
#include "app/CResponseApp.h"
#include "app/db/CXlsxTableSource.h"
#include "host/CFakeHostPort.h"
#include "host/HostConstants.h"
#include "office/pptx/CPptError.h"
#include "office/xlsx/CXlsxRange.h"
#include "office/xlsx/CXlsxWorkbook.h"
#include "office/xlsx/CXlsxWorksheet.h"
#include "roster/CClassSettingsDlg.h"
#include "ui/CFormsButton.h"

#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <filesystem>
#include <fstream>

namespace
{

// What the run window would have been given.
struct RunSeen
{
    std::string mode;
    std::string participation;
    int questionCount = 0;
    // Kept apart from questionCount because Roll Call is checked through this count, having no
    // slides to take questions from.
    int loadedQuestions = 0;
    // These vectors count from 0 although the session arrays they are copied from count from 1, so
    // titles[0] is question 1.
    std::vector<std::string> titles, answers;
    std::vector<int> points, times;
    int programState = 0;
    int answerSheetQuiz = 0;
    bool polling = false;
    size_t typeListSize = 0;
    std::string testId, titleId;
};

// Copies the entries in display order, so a test can compare a whole list at once and see order as
// well as content.
std::vector<std::string> Items(wxChoice* choice)
{
    std::vector<std::string> items;
    for (unsigned i = 0; i < choice->GetCount(); ++i)
        items.push_back(choice->GetString(i).utf8_string());
    return items;
}

} // namespace

// Drives a real panel through its handlers while the run window is replaced by a callback that
// records the session at the moment of the start. File dialogs take their answers from
// m_ui->fileAnswers, messages collect in m_ui->shown, and modal dialogs go to m_ui->onModal. The
// application and session are globals, so SetUp resets them for each test.
class ActivityPanelTest : public RosterTest
{
protected:
    void SetUp() override
    {
        // The base class comes first, because the class added next and the database pointer below
        // rely on what it prepares.
        RosterTest::SetUp();
        AddClass(3, "Form 3", 4, 1);
        CXlsxTableSource::Register();
        theApp.m_pDatabase = &m_db;
        theApp.m_installDir = testing_support::BinDir().string() + "/";
        // No host is attached by default. A test that looks at what is sent gives the panel's poll
        // a port of its own.
        theApp.m_pHostPort = nullptr;
        theApp.m_hostType = HOST_MT620;
        theApp.m_quizLoaded = 0;
        // Kind 1 is a quiz from a presentation and kind 2 one from an answer sheet, as LoadRoutes
        // checks.
        theApp.m_quizKind = 1;
        theApp.m_editPresentationOpen = 0;
        // The session is global, so a fresh one keeps the mode, class and questions of an earlier
        // test out of this one.
        g_quizSession = CQuizSession();
        g_freeStyle = 0;
        // The caption is the base text to which the Class button adds its class part, so
        // ClassButtonColoursAndRetitles depends on this exact wording.
        m_frame = new wxFrame(nullptr, wxID_ANY, "Velm MT620(Connected)");
        theApp.m_pMainWnd = m_frame;
        // The callback runs inside OnClickStart, so it sees values that are reset once the run is
        // over, such as the program state. It reads m_panel when called, not when installed, and
        // therefore follows a panel replaced by MakePanel.
        CActivityPanelDlg::SetRunWindow(
            [this](wxWindow*)
            {
                RunSeen seen;
                const auto& s = g_quizSession;
                seen.mode = s.m_activityMode;
                seen.participation = s.m_participation;
                seen.questionCount = s.m_questionCount;
                seen.loadedQuestions = s.m_loadedQuestions;
                // Question numbers run from 1 to m_questionCount inclusive.
                for (int q = 1; q <= s.m_questionCount; ++q)
                {
                    seen.titles.push_back(s.m_questionTitles[q]);
                    seen.answers.push_back(s.m_correctAnswers[q]);
                    seen.points.push_back(s.m_questionPoints[q]);
                    seen.times.push_back(s.m_questionTimes[q]);
                }
                seen.programState = s.m_programState;
                seen.answerSheetQuiz = m_panel->m_answerSheetQuiz;
                seen.polling = m_panel->IsPolling();
                seen.typeListSize = s.m_questionTypeList.size();
                seen.testId = s.m_testId;
                seen.titleId = s.m_titleIdText;
                m_runs.push_back(seen);
                return 0;
            });
        // The panel comes last because its lists are filled from the host type and session set
        // above.
        MakePanel();
    }
    void TearDown() override
    {
        // The installed callback holds a pointer to this test object and must be gone before the
        // object is.
        CActivityPanelDlg::SetRunWindow(nullptr);
        // Destroy on a top-level window only schedules the deletion. The idle pass on the next
        // line carries it out, and the panel, as a child of the frame, goes with it.
        m_frame->Destroy();
        wxTheApp->ProcessIdle();
        // The frame no longer exists at this point, so the global pointer to it must not stay set.
        theApp.m_pMainWnd = nullptr;
        theApp.m_pDatabase = nullptr;
        theApp.m_quizLoaded = 0;
        g_freeStyle = 0;
        // The presentation engine is shared through Connect, so decks left open by this test would
        // otherwise still be there for the next one.
        CPptApplication::Connect()->Quit();
    }
    // Builds the panel afresh for the current theApp.m_hostType, so a test sets the host type
    // first. The global session is not reset, which means mode and participation can carry over
    // from the old panel.
    void MakePanel()
    {
        // The pointer is null on the first call from SetUp. Later calls must remove the old panel,
        // or two panels would share the same frame and session.
        if (m_panel)
            m_panel->Destroy();
        m_panel = new CActivityPanelDlg(m_frame);
        // Called by hand because the dialog is never shown here, and showing it is what would
        // normally run its initialisation.
        m_panel->OnInitDialog();
    }
    // Writes the choice straight into the session, without the class dialog. Number 3 must match
    // the class SetUp adds, since a start looks the members up: RefusedStarts shows a class number
    // without members being turned away.
    void ChooseClass()
    {
        auto& s = g_quizSession;
        s.m_classNo = 3;
        s.m_className = "Form 3";
        s.m_activeStudents = 4;
        s.m_studentCount = 4;
        s.m_subjectName = "Maths";
        s.m_teacherName = "Mr T";
    }
    // Picks `mode` in the mode list as the teacher would.
    void PickMode(const char* mode)
    {
        // A missing entry fails the test, but ASSERT returns from this helper alone and the
        // calling test runs on with the old selection.
        const int index = m_panel->GetModeList()->FindString(mode);
        ASSERT_NE(index, wxNOT_FOUND) << mode;
        // SetSelection on a wxChoice sends no event, so the handler has to be called explicitly
        // for the session to learn of the new mode.
        m_panel->GetModeList()->SetSelection(index);
        m_panel->OnSelchangeActivityMode();
    }
    std::string SaveDeck(const std::vector<SlideBoxes>& slides, const std::string& name)
    {
        // The deck is closed after saving, so a later Load opens the file from disk and the count
        // of open presentations does not include this one.
        auto deck = MakeDeck(slides);
        const std::string path = (m_dir / name).string();
        deck->SaveAs(path);
        deck->Close();
        return path;
    }
    std::string SaveSheet(const std::string& name)
    {
        const std::string sheet = (m_dir / name).string();
        SavePaperSheet(sheet);
        return sheet;
    }
    void Load(const std::string& path)
    {
        // The answer must be queued before the click, because OnClickLoad asks for the file and
        // finishes within the same call. An empty string in the queue stands for a cancelled
        // dialog.
        m_ui->fileAnswers.push_back(path);
        m_panel->OnClickLoad();
    }
    COLORREF Colour(int id) { return m_panel->GetButton(id)->GetBackColor(); }

    wxFrame* m_frame = nullptr;
    // Must start as null, as MakePanel uses it to tell whether there is a panel to destroy.
    CActivityPanelDlg* m_panel = nullptr;
    std::vector<RunSeen> m_runs;
};

// One panel is taken through host, participation, Improv and mode changes in turn, so each block
// starts from the state the one before it left.
TEST_F(ActivityPanelTest, ListsFollowTheHostParticipationAndImprov)
{
    using M = CActivityModes;
    struct Case
    {
        int hostType;
        size_t individual;
        // The third entry tells the two families apart: Homework on MT620, Rush Quiz on MT310 and
        // MI150. Null skips the check when the list is empty.
        const char* third;
        bool picture;
    };
    const Case cases[] = {
        {HOST_MT620, 9, M::kHomework, true},  {HOST_MT620_NONE, 9, M::kHomework, true},
        {HOST_MT310, 10, M::kRushQuiz, true}, {HOST_MT310_NONE, 10, M::kRushQuiz, true},
        {HOST_MI150, 10, M::kRushQuiz, true}, {HOST_MI150_NONE, 10, M::kRushQuiz, true},
        {HOST_NONE_FOUND, 0, nullptr, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.hostType);
        // The host type has to be in place before the panel is built, as the lists and the Start
        // picture are chosen for it.
        theApp.m_hostType = c.hostType;
        MakePanel();
        const auto items = Items(m_panel->GetModeList());
        ASSERT_EQ(items.size(), c.individual);
        if (c.third)
            EXPECT_EQ(items[2], c.third);
        EXPECT_EQ(m_panel->GetButton(CActivityPanelDlg::IDC_START)->GetPicture().IsOk(), c.picture);
    }

    theApp.m_hostType = HOST_MT620;
    MakePanel();
    // Vote is missing from the group list, which makes it a good mode to show that switching the
    // participation changes the list but not the chosen mode.
    PickMode(M::kVote);
    // Group: three entries; the mode stays until one is picked.
    ASSERT_TRUE(m_panel->SelectParticipation(1));
    EXPECT_EQ(Items(m_panel->GetModeList()),
              (std::vector<std::string>{M::kNormalQuiz, M::kRushQuiz, M::kElimination}));
    EXPECT_EQ(g_quizSession.m_participation, "Group");
    EXPECT_EQ(g_quizSession.m_activityMode, M::kVote);
    // Participation has two values, 0 and 1, so 2 is refused.
    EXPECT_FALSE(m_panel->SelectParticipation(2));

    // Improv: its own list, Load and Title off; participation leaves the list.
    m_panel->GetImprov()->SetValue(true);
    m_panel->OnImprov();
    EXPECT_EQ(g_freeStyle, 1);
    // Unlike a participation change, switching Improv on does replace the mode: Vote gives way to
    // Normal Quiz.
    EXPECT_EQ(g_quizSession.m_activityMode, M::kNormalQuiz);
    EXPECT_FALSE(m_panel->GetButton(CActivityPanelDlg::IDC_LOAD)->IsEnabled());
    EXPECT_FALSE(m_panel->GetButton(CActivityPanelDlg::IDC_TITLE)->IsEnabled());
    // Back to individuals, which without Improv would bring nine modes. The list must stay at
    // three, yet the choice is remembered and gives the nine entries once Improv is off.
    m_panel->SelectParticipation(0);
    EXPECT_EQ(m_panel->GetModeList()->GetCount(), 3u);
    m_panel->GetImprov()->SetValue(false);
    m_panel->OnImprov();
    EXPECT_EQ(m_panel->GetModeList()->GetCount(), 9u);
    EXPECT_TRUE(m_panel->GetButton(CActivityPanelDlg::IDC_TITLE)->IsEnabled());

    // Roll Call turns Load and Title off; Normal Quiz turns them on, Title
    // only when no answer sheet was loaded.
    PickMode(M::kRollCall);
    EXPECT_FALSE(m_panel->GetButton(CActivityPanelDlg::IDC_LOAD)->IsEnabled());
    // Set by hand in place of loading a real sheet. The flag alone must keep Title off when Normal
    // Quiz turns Load back on.
    m_panel->m_answerSheetLoaded = 1;
    PickMode(M::kNormalQuiz);
    EXPECT_TRUE(m_panel->GetButton(CActivityPanelDlg::IDC_LOAD)->IsEnabled());
    EXPECT_FALSE(m_panel->GetButton(CActivityPanelDlg::IDC_TITLE)->IsEnabled());

    // Multiple Mode marks its family; another mode clears both.
    theApp.m_hostType = HOST_MT310;
    // The session keeps its values across the new panel, so the marks checked below come from
    // picking the mode on this host.
    MakePanel();
    PickMode(M::kMultipleMode);
    EXPECT_EQ(g_quizSession.m_multiModeMT310, 1);
    EXPECT_EQ(g_quizSession.m_multiModeMT620, 0);
    PickMode(M::kVote);
    EXPECT_EQ(g_quizSession.m_multiModeMT310, 0);
}

TEST_F(ActivityPanelTest, ClassButtonColoursAndRetitles)
{
    // The hook stands in for the dialog's modal loop. It checks the session while the dialog would
    // be open, then writes the result a teacher's choice would leave behind.
    m_ui->onModal = [](wxDialog& dialog)
    {
        EXPECT_NE(dynamic_cast<CClassSettingsDlg*>(&dialog), nullptr);
        EXPECT_EQ(g_quizSession.m_programState, CQuizSession::STATE_CLASS_SETTINGS);
        EXPECT_EQ(g_quizSession.m_busy, 1);
        g_quizSession.m_activeStudents = 4;
        g_quizSession.m_className = "Form 3";
        return wxID_OK;
    };
    m_panel->OnClickClass();
    EXPECT_EQ(Colour(CActivityPanelDlg::IDC_CLASS), kStateOnColor);
    EXPECT_EQ(m_frame->GetLabel(), "Velm MT620(Connected) Class: Form 3");
    // The busy mark and the program state belong to the open dialog and must both be back once it
    // closes, or the panel would look occupied.
    EXPECT_EQ(g_quizSession.m_busy, 0);
    EXPECT_EQ(g_quizSession.m_programState, CQuizSession::STATE_IDLE);
    // A second choice replaces the class part; no participants leave it empty.
    m_ui->onModal = [](wxDialog&)
    {
        // The class name stays "Form 3" here, so the empty caption below shows that the number of
        // participants decides, not the name.
        g_quizSession.m_activeStudents = 0;
        return wxID_OK;
    };
    m_panel->OnClickClass();
    // The first class part must be cut off before the new one is added. Otherwise the caption
    // would read "Class: Form 3 Class: ".
    EXPECT_EQ(m_frame->GetLabel(), "Velm MT620(Connected) Class: ");
    EXPECT_EQ(Colour(CActivityPanelDlg::IDC_CLASS), kDialogBackColor);
}

// Runs the whole path twice, once for each host family: save a deck, load it, start, inspect what
// the run saw, then check that the panel is idle again.
TEST_F(ActivityPanelTest, LoadAndStartReachTheRunWindowWithTheQuestions)
{
    for (int host : {HOST_MT620, HOST_MT310})
    {
        SCOPED_TRACE(host);
        theApp.m_hostType = host;
        MakePanel();
        // Records of the previous host are dropped so that index 0 is this round's run.
        m_runs.clear();
        ChooseClass();
        // The middle slide is a Teaching Plan and not a question. Three slides therefore give two
        // questions, and the third slide becomes question 2.
        const std::string path = SaveDeck({Question("Two plus two?", "Single Answer", "B"),
                                           {{"Qu_Title", "Read first"}, {"mode", "Teaching Plan"}},
                                           Question("Pick the primes", "Multiple Answer", "AB")},
                                          "unit" + std::to_string(host) + ".pptx");
        Load(path);
        EXPECT_EQ(theApp.m_quizLoaded, 1);
        EXPECT_EQ(theApp.m_quizKind, 1);
        EXPECT_EQ(m_panel->m_quizPath, path);
        EXPECT_EQ(Colour(CActivityPanelDlg::IDC_LOAD), kStateOnColor);
        ASSERT_EQ(m_ui->fileRequests.size(), 1u);
        // The file dialog must open in the user's paper folder.
        EXPECT_EQ(m_ui->fileRequests[0].defaultDir, theApp.GetUserPaperDir());
        // The list of requests keeps growing, so it is emptied for the next host to find exactly
        // one again.
        m_ui->fileRequests.clear();

        const uint8_t byteBefore = g_quizSession.m_sessionByte;
        m_panel->OnClickStart();
        // On failure the first message shown to the teacher is printed, which usually tells why
        // the start was refused.
        ASSERT_EQ(m_runs.size(), 1u) << (m_ui->shown.empty() ? "" : m_ui->shown[0].text);
        const RunSeen& run = m_runs[0];
        EXPECT_EQ(run.mode, CActivityModes::kNormalQuiz);
        EXPECT_EQ(run.questionCount, 2);
        // The line break after each title comes from reading the slide, not from the text given to
        // Question.
        EXPECT_EQ(run.titles, (std::vector<std::string>{"Two plus two?\n", "Pick the primes\n"}));
        EXPECT_EQ(run.answers, (std::vector<std::string>{"B", "AB"}));
        EXPECT_EQ(run.points, (std::vector<int>{5, 5}));
        EXPECT_EQ(run.times, (std::vector<int>{20, 20}));
        EXPECT_EQ(run.programState, CQuizSession::STATE_ACTIVITY);
        EXPECT_EQ(run.answerSheetQuiz, 0);
        // Polling is off while the run window is open, so the panel does not compete with the
        // activity for the host.
        EXPECT_FALSE(run.polling);
        // The first start numbers the deck, then adds the row of this start.
        ASSERT_FALSE(run.testId.empty());
        // Two rows are written one after the other, so the ids follow on: if the deck gets 7, this
        // start gets 8.
        EXPECT_EQ(std::stoi(run.titleId), std::stoi(run.testId) + 1);
        // Afterwards: the quiz is unloaded, the panel idle, a new session byte.
        EXPECT_EQ(theApp.m_quizLoaded, 0);
        EXPECT_EQ(Colour(CActivityPanelDlg::IDC_LOAD), kDialogBackColor);
        EXPECT_EQ(g_quizSession.m_programState, CQuizSession::STATE_IDLE);
        // The run must not lose the class, so the teacher can start another quiz without choosing
        // it again.
        EXPECT_EQ(g_quizSession.m_activeStudents, 4);
        (void)byteBefore; // random: it may repeat, so it is not compared
        EXPECT_TRUE(m_ui->shown.empty());
    }
}

// Takes one panel through the starts that do not follow the plain route. Runs add up over the
// test, so the size of m_runs tells whether the latest start got through.
TEST_F(ActivityPanelTest, StartRoutesAndBranches)
{
    using M = CActivityModes;
    ChooseClass();
    // Normal Quiz with nothing loaded: the load prompt, then the tail.
    std::vector<std::string> prompts;
    // Prompts are collected in order and any other dialog is simply confirmed, so the comparison
    // below covers both starts together.
    m_ui->onModal = [&prompts](wxDialog& dialog)
    {
        if (auto* prompt = dynamic_cast<CLoadPromptDlg*>(&dialog))
        {
            EXPECT_EQ(g_quizSession.m_programState, CQuizSession::STATE_LOAD_PROMPT);
            prompts.push_back(prompt->GetPrompt().utf8_string());
        }
        return wxID_OK;
    };
    m_panel->OnClickStart();
    // Still nothing is loaded. The second start shows that the wording of the prompt follows the
    // mode.
    PickMode(M::kVote);
    m_panel->OnClickStart();
    EXPECT_EQ(prompts,
              (std::vector<std::string>{"Please load a quiz file", "Please load a vote file"}));
    EXPECT_TRUE(m_runs.empty());

    // Roll Call runs one question without slides.
    PickMode(M::kRollCall);
    m_panel->OnClickStart();
    ASSERT_EQ(m_runs.size(), 1u);
    EXPECT_EQ(m_runs[0].loadedQuestions, 1);
    // Two entries for a single question fit the session's counting from 1, where index 0 is not a
    // question.
    EXPECT_EQ(m_runs[0].typeListSize, 2u);

    // Improv runs without a quiz and leaves a loaded quiz as it is.
    const std::string path = SaveDeck({Question("Q")}, "kept.pptx");
    // Roll Call turns Load off, so the teacher has to return to a mode with Load before choosing a
    // file.
    PickMode(M::kNormalQuiz);
    Load(path);
    m_panel->GetImprov()->SetValue(true);
    m_panel->OnImprov();
    theApp.m_quizLoaded = 1; // loaded again after Improv was set
    m_panel->OnClickStart();
    ASSERT_EQ(m_runs.size(), 2u);
    // An Improv run is marked as an answer sheet quiz even though a presentation is loaded.
    EXPECT_EQ(m_runs[1].answerSheetQuiz, 1);
    // An ordinary run ends with the quiz unloaded. This one never used it, so it must remain.
    EXPECT_EQ(theApp.m_quizLoaded, 1);
    m_panel->GetImprov()->SetValue(false);
    m_panel->OnImprov();

    // Paper Quiz on MT620 with the exam time cancelled: nothing runs and the
    // quiz stays loaded.
    Load(path);
    // Paper Quiz on MT620 asks for the exam time before it runs, which gives the teacher a point
    // to back out.
    PickMode(M::kPaperQuiz);
    m_ui->onModal = [](wxDialog& dialog)
    {
        EXPECT_NE(dynamic_cast<CExamTimeDlg*>(&dialog), nullptr);
        EXPECT_EQ(g_quizSession.m_programState, CQuizSession::STATE_EXAM_TIME);
        return wxID_CANCEL;
    };
    m_panel->OnClickStart();
    EXPECT_EQ(m_runs.size(), 2u);
    EXPECT_EQ(theApp.m_quizLoaded, 1);
    // The cancel mark must be cleared again, or the next start would still count as cancelled.
    EXPECT_EQ(m_panel->m_startCancelled, 0);
    EXPECT_EQ(Colour(CActivityPanelDlg::IDC_LOAD), kStateOnColor);
    EXPECT_EQ(g_quizSession.m_programState, CQuizSession::STATE_IDLE);

    // The exam time confirmed: the paper runs from the slides.
    m_ui->onModal = [](wxDialog&) { return wxID_OK; };
    // No file is loaded again here: the start works because the cancelled one kept the quiz.
    m_panel->OnClickStart();
    ASSERT_EQ(m_runs.size(), 3u);
    // On MT620 a Paper Quiz counts as an answer sheet quiz even when its questions come from
    // slides. The MT310 rows of RunActivityBranches expect 0 for the same kind of deck.
    EXPECT_EQ(m_runs[2].answerSheetQuiz, 1);
    EXPECT_EQ(m_runs[2].questionCount, 1);
}

// Each row sets up host, mode, participation and quiz, starts once, and compares the session seen
// by the run with the frames written to the port. The letters in the reasons name the branches
// taken.
TEST_F(ActivityPanelTest, RunActivityBranches)
{
    using M = CActivityModes;
    // The command "true" does nothing and succeeds, so loading the answer sheet starts no viewer
    // during the test.
    CAppConfig::WriteString("DocumentOpener", "true");
    const std::string deck = SaveDeck({Question("Q")}, "branches.pptx");
    const std::string sheet = SaveSheet("branches.sep");
    struct Case
    {
        int host;
        const char* mode;
        int participation; // chosen after the mode, as the teacher may
        // A reference to one of the two path strings above, which outlive the table.
        const std::string& quiz;
        int stateInRun, sheetQuiz, questions; // questions -1: left from before
        // The mode after the start can differ from the picked one: Multiple Mode followed by Group
        // ends as Normal Quiz, since the group list has no Multiple Mode.
        const char* modeAfter;
        size_t sessionFrames; // written from the run on
        const char* why;
        bool switchedFromMT620 = false; // Multiple Mode picked there first
    };
    const Case cases[] = {
        {HOST_MT620, M::kMultipleMode, 0, deck, CQuizSession::STATE_ACTIVITY, 0, 1,
         M::kMultipleMode, 1, "D: Multiple Mode on MT620 tells the host once"},
        {HOST_MT310, M::kMultipleMode, 0, deck, CQuizSession::STATE_ACTIVITY, 0, 1,
         M::kMultipleMode, 0, "E: Multiple Mode on MT310 sends nothing"},
        {HOST_MT310, M::kMultipleMode, 0, deck, CQuizSession::STATE_ACTIVITY, 0, 1,
         M::kMultipleMode, 0, "E after a switch from an MT620 with Multiple Mode picked", true},
        {HOST_MT620, M::kMultipleMode, 1, deck, CQuizSession::STATE_ACTIVITY, 0, 1, M::kNormalQuiz,
         1, "H: Group Normal Quiz shown after a Multiple Mode pick is no Multiple Mode run"},
        {HOST_MT310, M::kPaperQuiz, 0, sheet, CQuizSession::STATE_OTHER_PAGE, 1, 1, M::kPaperQuiz,
         0, "G: Paper Quiz on MT310 from an answer sheet"},
        {HOST_MT310, M::kPaperQuiz, 0, deck, CQuizSession::STATE_ACTIVITY, 0, 1, M::kPaperQuiz, 0,
         "G then H: Paper Quiz on MT310 from slides"},
        {HOST_MT310, M::kQuickGrouping, 0, deck, CQuizSession::STATE_IDLE, 0, -1, M::kQuickGrouping,
         0, "B: Quick Grouping without slides"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.why);
        // A fresh session for each row, so the Multiple Mode mark of one row cannot cause a frame
        // in the next. The switched row sets its mark after this point on purpose.
        g_quizSession = CQuizSession();
        m_runs.clear();
        // Leaves the MT620 mark in the session before the host changes. The row then expects no
        // frame on MT310, which fails if the old mark survives the switch.
        if (c.switchedFromMT620)
        {
            theApp.m_hostType = HOST_MT620;
            MakePanel();
            PickMode(M::kMultipleMode);
        }
        // The switched row keeps its panel and refreshes it, as happens when another host is
        // plugged in. The other rows build a new panel.
        theApp.m_hostType = c.host;
        if (c.switchedFromMT620)
            m_panel->RefreshForHost(); // as on WM_HOST_CHANGED
        else
            MakePanel();
        // What the panel tells the host goes to a port of the test's own.
        CFakeHostPort port;
        port.Open(3, 115200);
        m_panel->Poll().SetPort(&port);
        ChooseClass();
        PickMode(c.mode);
        // Quick Grouping is the one row that loads nothing, although it names the deck. The mode
        // is turned into a std::string so that text is compared and not two pointers.
        if (c.quiz == sheet || c.mode != std::string(M::kQuickGrouping))
            Load(c.quiz);
        // Chosen after the mode and the quiz, so the session still holds a mode that the new list
        // no longer offers when the start comes.
        if (c.participation != 0)
            m_panel->SelectParticipation(c.participation);
        // Declared after loading, so the list holds the dialogs of the start alone.
        std::vector<std::string> dialogs;
        m_ui->onModal = [&dialogs](wxDialog& dialog)
        {
            dialogs.push_back(dialog.GetTitle().utf8_string());
            return wxID_OK;
        };
        // Discards what the port received while the panel was being set up.
        port.TakeWritten();
        size_t framesAtRun = 0;
        // Takes the place of the callback from SetUp, because this test also needs to know how
        // much had been written when the run began.
        CActivityPanelDlg::SetRunWindow(
            [&](wxWindow*)
            {
                framesAtRun = port.Writes().size();
                // Members not named here keep their defaults, so polling and the title lists say
                // nothing in this test.
                m_runs.push_back({.mode = g_quizSession.m_activityMode,
                                  .questionCount = g_quizSession.m_questionCount,
                                  .programState = g_quizSession.m_programState,
                                  .answerSheetQuiz = m_panel->m_answerSheetQuiz});
                return 0;
            });
        m_panel->OnClickStart();
        // The callback refers to variables of this loop pass and the poll to a port that dies with
        // it. Both are detached before the first ASSERT, which could leave the test early.
        CActivityPanelDlg::SetRunWindow(nullptr);
        m_panel->Poll().SetPort(nullptr);
        ASSERT_EQ(m_runs.size(), 1u);
        EXPECT_EQ(m_runs[0].programState, c.stateInRun);
        EXPECT_EQ(m_runs[0].answerSheetQuiz, c.sheetQuiz);
        // Quick Grouping gives -1, since it reads no questions and the count is whatever was there
        // before.
        if (c.questions >= 0)
            EXPECT_EQ(m_runs[0].questionCount, c.questions);
        EXPECT_EQ(g_quizSession.m_activityMode, c.modeAfter);
        // Counts the writes from the run on whose first byte is 0xF5. Anything sent before the run
        // window opened is left out.
        size_t frames = 0;
        for (size_t i = framesAtRun; i < port.Writes().size(); ++i)
            frames += port.Writes()[i].at(0) == 0xF5;
        EXPECT_EQ(frames, c.sessionFrames);
        EXPECT_TRUE(m_panel->IsPolling());
        // On MT310 a Paper Quiz asks for the standard answers, with a sheet and with slides alike.
        // The other rows must start without any dialog.
        const bool paper = c.mode == std::string(M::kPaperQuiz);
        EXPECT_EQ(dialogs, paper ? std::vector<std::string>{"Standard Exam Answer Import"}
                                 : std::vector<std::string>{});
    }
    // The setting is stored outside the panel, so it is put back for the tests that follow.
    CAppConfig::WriteString("DocumentOpener", "xdg-open");
}

// An error thrown inside the run must be caught by OnClickStart and treated as a quiz that has to
// be loaded again. It must not leave the panel busy or deaf.
TEST_F(ActivityPanelTest, FailedRunEndsInTheLoadPromptWithThePanelIdle)
{
    ChooseClass();
    Load(SaveDeck({Question("Q")}, "failing.pptx"));
    // Checked before the start, so that the same check at the end shows polling was resumed and
    // not merely left in its first state.
    ASSERT_TRUE(m_panel->IsPolling());
    int prompts = 0;
    m_ui->onModal = [&prompts](wxDialog& dialog)
    {
        // The cast gives null for another kind of dialog, and the comparison then adds 0.
        prompts += dynamic_cast<CLoadPromptDlg*>(&dialog) != nullptr;
        return wxID_OK;
    };
    // The presentation engine fails under the running activity.
    CActivityPanelDlg::SetRunWindow([](wxWindow*) -> int
                                    { throw CPptError("The presentation has been closed."); });
    m_panel->OnClickStart();
    EXPECT_EQ(prompts, 1);
    // The state must return to idle although the run ended by an exception and not by its normal
    // return.
    EXPECT_EQ(g_quizSession.m_programState, CQuizSession::STATE_IDLE);
    EXPECT_TRUE(m_panel->IsPolling()); // the teacher remote is heard again
}

// Each row starts from a panel that is ready to run and spoils one thing, so the message can be
// traced to that cause.
TEST_F(ActivityPanelTest, RefusedStarts)
{
    using M = CActivityModes;
    const std::string path = SaveDeck({Question("Q")}, "q.pptx");
    struct Case
    {
        // Runs after the class and a good quiz are in place, just before the start.
        std::function<void()> arrange;
        const char* message; // nullptr: nothing shown
        const char* why;
    };
    const Case cases[] = {
        {[] { g_quizSession.m_subjectName.clear(); }, "There are no testing subject.",
         "no subject"},
        {[]
         {
             // Both are missing, yet one message is expected: the subject is checked first and
             // ends the start.
             g_quizSession.m_subjectName.clear();
             g_quizSession.m_teacherName.clear();
         },
         "There are no testing subject.", "only the subject message when both are missing"},
        {[] { g_quizSession.m_teacherName.clear(); }, "There are no teacher join testing.",
         "no teacher"},
        {[] { g_quizSession.m_classNo = 5; }, "There are no students join testing.",
         "a class without members"},
        {[this] { m_panel->GetModeList()->SetSelection(wxNOT_FOUND); },
         "Please choose an activity mode.", "no mode picked in the list"},
        {[this]
         {
             // An empty presentation file is refused.
             auto empty = CPptApplication::Connect()->GetPresentations().Add(0);
             // The deck is made with no slides at all. Loading it replaces the good quiz loaded
             // before.
             const std::string file = (m_dir / "empty.pptx").string();
             empty->SaveAs(file);
             empty->Close();
             Load(file);
         },
         "The quiz file you loaded is empty, please load another file", "empty quiz"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.why);
        MakePanel();
        ChooseClass();
        Load(path);
        // Cleared before arrange and not after it. For the empty quiz, the single message expected
        // below thus covers loading and starting together.
        m_ui->shown.clear();
        c.arrange();
        m_panel->OnClickStart();
        EXPECT_TRUE(m_runs.empty());
        // Exactly one message: a refused start stops at its first reason and does not list the
        // others.
        ASSERT_EQ(m_ui->shown.size(), 1u);
        EXPECT_EQ(m_ui->shown[0].text, c.message);
        EXPECT_EQ(g_quizSession.m_programState, CQuizSession::STATE_IDLE);
    }

    // A missing special presentation stops every start without a word.
    testing_support::TempDir install;
    // An installation folder is built with two of the special presentations in it, so the others
    // are absent.
    for (const char* name : {"Rollcall.pptx", "Grouping.pptx"})
    {
        // Succeeds without effect on the second pass, when the folder is already there.
        std::filesystem::create_directories(install / "Systems/paper_base");
        std::filesystem::copy_file(testing_support::BinDir() / "Systems/paper_base" / name,
                                   install / "Systems/paper_base" / name);
    }
    // The trailing slash is kept as in SetUp. The next SetUp points the folder back to the real
    // one before this temporary one can matter.
    theApp.m_installDir = install.Path().string() + "/";
    MakePanel();
    ChooseClass();
    // Rollcall.pptx was copied, so the refusal comes from a file that this start does not
    // obviously need. The check covers the whole set, whatever the mode.
    PickMode(M::kRollCall);
    m_ui->shown.clear();
    m_panel->OnClickStart();
    EXPECT_TRUE(m_runs.empty());
    EXPECT_TRUE(m_ui->shown.empty());
}

// Both dialogs share the same time fields and checks, so the same times are put through each of
// them.
TEST_F(ActivityPanelTest, ExamTimeDialogs)
{
    struct Case
    {
        int h, m, s;
        const char* message;
    };
    // Each refused row uses the first value past the range: 24 hours, 60 minutes, 60 seconds. All
    // zeros is in range for every field and is refused by a separate check.
    const Case cases[] = {
        {0, 30, 0, nullptr},
        {24, 0, 0, "The hour should be an integer between 0 and 23."},
        {0, 60, 0, "The minute should be an integer between 0 and 59."},
        {0, 0, 60, "The second should be an integer between 0 and 59."},
        {0, 0, 0, "The exam time can not be 0."},
    };
    for (const Case& c : cases)
    {
        for (int which = 0; which < 2; ++which)
        {
            SCOPED_TRACE(which);
            m_ui->shown.clear();
            // No valid time gives -1, so the value shows whether OK stored anything.
            g_quizSession.m_examMinutes = -1;
            // Owns either dialog through the common base class. The fields pointer leads into the
            // dialog and is valid for as long as this is.
            std::unique_ptr<CIconDialog> dialog;
            CExamTimeFields* fields;
            if (which == 0)
            {
                auto* d = new CExamTimeDlg(m_frame);
                dialog.reset(d);
                fields = &d->Fields();
                EXPECT_TRUE(d->IsCutDown());
            }
            else
            {
                auto* d = new CStandardAnswerImportDlg(m_frame);
                dialog.reset(d);
                fields = &d->Fields();
            }
            EXPECT_EQ(fields->Minutes(), 30); // opens at 0 : 30 : 0
            fields->Set(c.h, c.m, c.s);
            // OnClickOk is called on the concrete type, so the pointer is cast back to the class
            // created for this value of which.
            if (which == 0)
                static_cast<CExamTimeDlg*>(dialog.get())->OnClickOk();
            else
                static_cast<CStandardAnswerImportDlg*>(dialog.get())->OnClickOk();
            if (c.message)
            {
                ASSERT_EQ(m_ui->shown.size(), 1u);
                EXPECT_EQ(m_ui->shown[0].text, c.message);
                // A refused time must leave the stored exam time as it was.
                EXPECT_EQ(g_quizSession.m_examMinutes, -1);
            }
            else
            {
                EXPECT_TRUE(m_ui->shown.empty());
                // Stored in minutes: 0 hours, 30 minutes and 0 seconds give 30.
                EXPECT_EQ(g_quizSession.m_examMinutes, 30);
            }
            // Emptying a time edit puts "0" back.
            fields->Edit(CExamTimeFields::IDC_MINUTES)->SetValue("");
            EXPECT_EQ(fields->Edit(CExamTimeFields::IDC_MINUTES)->GetValue(), "0");
            // Neither dialog closes on Enter; the standard one not on Esc either.
            EXPECT_TRUE(dialog->SwallowsKey(WXK_RETURN));
            // The comparison yields the expected value: false for the exam time dialog, where Esc
            // may cancel, and true for the standard answer dialog.
            EXPECT_EQ(dialog->SwallowsKey(WXK_ESCAPE), which == 1);
        }
    }
}

// Checks for each kind of file how many file dialogs appear, what the application then holds as
// its quiz, and which papers are opened for the class.
TEST_F(ActivityPanelTest, LoadRoutes)
{
    using M = CActivityModes;
    // A stand-in opener notes every document shown to the class.
    const std::string openedLog = (m_dir / "opened.txt").string();
    const std::string opener = (m_dir / "opener.sh").string();
    // The script appends its first argument as one line, so the log keeps the order and repeated
    // files count again. The unnamed stream closes at the end of the statement, which puts the
    // text on disk before anything runs it.
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << openedLog << "'\n";
    // Without the execute permission the script could not be started as an opener.
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    CAppConfig::WriteString("DocumentOpener", opener);
    // The opener runs as a process of its own and may finish after Load returns. The log is read
    // again every 20 ms, at most 100 times, so a missing entry costs about two seconds before the
    // comparison fails.
    auto opened = [&openedLog](size_t expected)
    {
        std::vector<std::string> lines;
        for (int i = 0; i < 100; ++i)
        {
            lines.clear();
            std::ifstream in(openedLog);
            for (std::string line; std::getline(in, line);)
                lines.push_back(line);
            // With 0 expected the first read is enough, and a log that does not exist yet simply
            // gives no lines.
            if (lines.size() >= expected)
                break;
            wxMilliSleep(20);
        }
        return lines;
    };
    // A small answer sheet and a paper document beside it.
    const std::string sheet = SaveSheet("paper.sep");
    const std::string document = (m_dir / "paper.pdf").string();
    std::ofstream(document) << "%PDF-1.4";
    const std::string deck = SaveDeck({Question("Q")}, "deck.pptx");

    struct Case
    {
        const char* mode;
        bool improv;
        std::vector<std::string> files; // answers to the file dialogs in order
        // The values of m_quizLoaded and m_quizKind afterwards. A refused or cancelled load leaves
        // the 0 and 1 set before it.
        int loaded, kind;
        // The file path is the paper shown to the class and the file name is the answer sheet.
        // They differ when a document has its own sheet and are equal when a sheet is loaded
        // alone.
        std::string filePath, fileName;
        const char* why;
    };
    const Case cases[] = {
        {M::kVote, false, {sheet}, 0, 1, "", "", "Vote offers no answer sheets"},
        {M::kNormalQuiz, false, {document, ""}, 0, 1, "", "", "a document, its sheet cancelled"},
        {M::kNormalQuiz,
         false,
         {document, sheet},
         1,
         2,
         document,
         sheet,
         "a document with its sheet"},
        {M::kPaperQuiz, false, {sheet}, 1, 2, sheet, sheet, "Paper Quiz takes a sheet alone"},
        {M::kHomework, false, {sheet}, 1, 2, sheet, sheet, "Homework takes a sheet alone"},
        {M::kNormalQuiz, true, {sheet}, 1, 2, sheet, sheet, "Improv takes only sheets"},
        {M::kVote, false, {deck}, 1, 1, "", "", "a presentation"},
    };
    // The paper is shown when it is loaded, also a sheet that is its own
    // paper; Improv shows nothing.
    std::vector<std::string> shown;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.why);
        MakePanel();
        // Reset for each row, so a load that does nothing cannot pass on the values of the row
        // before.
        theApp.m_quizLoaded = 0;
        theApp.m_quizKind = 1;
        theApp.m_quizFilePath.clear();
        theApp.m_quizFileName.clear();
        PickMode(c.mode);
        // Improv is switched on after the mode is picked, because it then brings in its own list
        // and settings.
        if (c.improv)
        {
            m_panel->GetImprov()->SetValue(true);
            m_panel->OnImprov();
        }
        for (const std::string& file : c.files)
            m_ui->fileAnswers.push_back(file); // "" cancels
        m_ui->fileRequests.clear();
        m_panel->OnClickLoad();
        // As many dialogs as answers: a document asks for its sheet as a second file, while a
        // sheet or a presentation asks once.
        EXPECT_EQ(m_ui->fileRequests.size(), c.files.size());
        EXPECT_EQ(theApp.m_quizLoaded, c.loaded);
        EXPECT_EQ(theApp.m_quizKind, c.kind);
        EXPECT_EQ(Colour(CActivityPanelDlg::IDC_LOAD), c.loaded ? kStateOnColor : kDialogBackColor);
        if (c.kind == 2)
        {
            EXPECT_EQ(theApp.m_quizFilePath, c.filePath);
            EXPECT_EQ(theApp.m_quizFileName, c.fileName);
            EXPECT_EQ(m_panel->m_answerSheetLoaded, 1);
            // An Improv load leaves the quiz without a name.
            EXPECT_EQ(g_quizSession.m_quizName, c.improv ? "" : c.filePath);
            EXPECT_EQ(g_quizSession.m_correctAnswers[1], "A");
            if (!c.improv)
                shown.push_back(c.filePath);
        }
        // The log is never emptied, so the whole history is compared. After the Homework row it
        // reads document, sheet, sheet, and the Improv and presentation rows must add nothing.
        EXPECT_EQ(opened(shown.size()), shown);
        // g_freeStyle is global and outlives the panel, so Improv has to be switched off before
        // the next row builds its own.
        if (c.improv)
        {
            m_panel->GetImprov()->SetValue(false);
            m_panel->OnImprov();
        }
    }

    // An answer sheet loaded over a presentation quiz closes the presentation.
    MakePanel();
    PickMode(M::kPaperQuiz);
    Load(deck);
    // The presentation must be open first, otherwise the count of 0 after loading the sheet would
    // prove nothing.
    ASSERT_EQ(CPptApplication::Connect()->GetPresentations().GetCount(), 1);
    Load(sheet);
    EXPECT_EQ(CPptApplication::Connect()->GetPresentations().GetCount(), 0);
    EXPECT_EQ(theApp.m_quizKind, 2);

    // A failed import keeps the loaded quiz and its questions.
    const std::string broken = (m_dir / "broken.sep").string();
    // Plain text under the sheet's extension, so it is chosen like an answer sheet and fails when
    // it is read.
    std::ofstream(broken) << "not a workbook";
    m_ui->shown.clear();
    Load(broken);
    EXPECT_EQ(theApp.m_quizLoaded, 1);
    // Name and answers still belong to the sheet loaded before, so a failed import must not touch
    // them until it has read the new file.
    EXPECT_EQ(theApp.m_quizFileName, sheet);
    EXPECT_EQ(g_quizSession.m_correctAnswers[1], "A");
    CAppConfig::WriteString("DocumentOpener", "xdg-open");
}

TEST_F(ActivityPanelTest, QuestionBankAsksBeforeReplacingAPresentation)
{
    const std::string xml = (m_dir / "unit1.xml").string();
    // A bank with the right root element and no questions. It is accepted as a bank and builds a
    // presentation without slides.
    std::ofstream(xml) << "<examview/>";
    // Same folder and same base name as the bank, which is where the import saves its result. This
    // is what brings up the question.
    SaveDeck({Question("Q")}, "unit1.pptx");
    // No: nothing is replaced or loaded.
    m_ui->messageAnswers.push_back(wxNO);
    Load(xml);
    ASSERT_EQ(m_ui->shown.size(), 1u);
    EXPECT_NE(m_ui->shown[0].text.find("unit1.pptx already exists."), std::string::npos);
    EXPECT_EQ(theApp.m_quizLoaded, 0);
    // Yes: the bank is built and replaces it.
    m_ui->shown.clear();
    // The answer is queued ahead of the load, which asks while it runs.
    m_ui->messageAnswers.push_back(wxYES);
    Load(xml);
    // The question about replacing comes first and the report of success second, both kept in the
    // same list.
    ASSERT_EQ(m_ui->shown.size(), 2u);
    EXPECT_EQ(m_ui->shown[1].text, "Import finished.");
    EXPECT_EQ(theApp.m_quizLoaded, 1);
    // The deck on disk had one question, so a count of 0 shows that it was really replaced by the
    // empty bank.
    EXPECT_EQ(CPptApplication::Connect()->GetActivePresentation()->GetSlides().GetCount(), 0);
}

// Follows a bank from XML to a saved presentation, then reads that file back, so the writing and
// reading sides must agree on how answers and points are stored.
TEST_F(ActivityPanelTest, QuestionBankBecomesTheLoadedQuiz)
{
    using namespace bank_test;
    using M = CActivityModes;
    const std::string xml = (m_dir / "unit2.xml").string();
    // One question of each kind with different points, 8, 2 and 4, so that values landing on the
    // wrong question are noticed. The second also carries a picture and markup in its text.
    std::ofstream(xml) << Bank(QuestionXml({.type = "mc",
                                            .text = "Capital?",
                                            .choices = {"Oslo", "Rome", "Paris"},
                                            .answer = "C",
                                            .points = "8"}) +
                               QuestionXml({.type = "tf",
                                            .text = "<p>True?</p>" + Picture(64, 48, 20),
                                            .answer = "false",
                                            .points = "2"}) +
                               QuestionXml({.type = "mr",
                                            .text = "Both",
                                            .choices = {"a", "b", "c"},
                                            .answer = "A, B",
                                            .points = "4"}));
    Load(xml);
    EXPECT_EQ(m_ui->shown.back().text, "Import finished.");
    EXPECT_EQ(theApp.m_quizLoaded, 1);
    EXPECT_EQ(theApp.m_quizKind, 1);
    const std::string saved = (m_dir / "unit2.pptx").string();
    // The presentation takes the bank's name with the extension changed, and the panel's quiz path
    // points to it and not to the XML.
    EXPECT_EQ(m_panel->m_quizPath, saved);
    ASSERT_TRUE(std::filesystem::exists(saved));

    // The saved quiz reads back with the bank's answers and points.
    auto pres = CPptApplication::Connect()->GetPresentations().Open(saved, -1, 0, 0);
    // ReadQuestions works on the session it is given, so the mode is set first and the answers
    // below are read from that session.
    g_quizSession.m_activityMode = M::kNormalQuiz;
    CQuestionReader::Result read = CQuestionReader::ReadQuestions(*pres, g_quizSession);
    ASSERT_EQ(read.questionCounter, 3);
    EXPECT_EQ(g_quizSession.m_correctAnswers[1], "C");
    EXPECT_EQ(g_quizSession.m_questionPoints[1], 8);
    // A true/false question becomes one with two options, where false is the second and so answer
    // B.
    EXPECT_EQ(g_quizSession.m_correctAnswers[2], "B");
    EXPECT_EQ(g_quizSession.m_optionCount[2], 2);
    // The bank writes "A, B", and the quiz stores the letters without comma or space.
    EXPECT_EQ(g_quizSession.m_correctAnswers[3], "AB");
    EXPECT_EQ(g_quizSession.m_questionPoints[3], 4);

    // A file that is no bank loads nothing.
    m_ui->shown.clear();
    // The good bank left this at 1, so it is cleared to show that the refused file does not set
    // it.
    theApp.m_quizLoaded = 0;
    std::ofstream((m_dir / "other.xml").string()) << "<exam/>";
    Load((m_dir / "other.xml").string());
    EXPECT_EQ(m_ui->shown.back().text, "The xml file is either invalid or unsupported.");
    EXPECT_EQ(theApp.m_quizLoaded, 0);
}
