/*
 * Drives the teacher's panel: it collects class, quiz, participation and mode, then carries a
 * start through its checks into the activity window and back to idle polling. The choices live in
 * g_quizSession and theApp, which the dialogs and readers called from here share. DoStart settles
 * class and mode through EnsureClassSelected, picks a route by mode and quiz kind, and mostly
 * hands over to RunActivity, which reads the quiz, stops the poll, runs the window, saves and
 * starts the poll again. OnInitDialog has to come before any use, as it connects the presentation
 * engine, fills the lists and starts the poll.
 */
#include "activity/launcher/CActivityPanelDlg.h"

#include "activity/launcher/CActivityModes.h"
#include "activity/launcher/CAnswerSheetReader.h"
#include "activity/launcher/CExamTimeDlg.h"
#include "activity/launcher/CLoadPromptDlg.h"
#include "activity/launcher/CQuestionReader.h"
#include "activity/launcher/CSlidePreparation.h"
#include "activity/launcher/CStandardAnswerImportDlg.h"
#include "activity/launcher/CTestTitleDlg.h"
#include "activity/launcher/CTestTitleNumbers.h"
#include "activity/runner/ActivityRunHandOff.h"
#include "app/CAppMessageEvent.h"
#include "app/CMainTitle.h"
#include "app/CQuizSession.h"
#include "app/CRandom.h"
#include "app/CResponseApp.h"
#include "app/CommonUtils.h"
#include "app/db/CAdoDatabase.h"
#include "authoring/COpenDeck.h"
#include "host/CHostPort.h"
#include "host/CHostSelection.h"
#include "host/CRemoteInputEmulator.h"
#include "host/CSelectSystemDlg.h"
#include "host/CSerialPort.h"
#include "import/CPaperBuilder.h"
#include "import/CPaperImport.h"
#include "office/package/TextCase.h"
#include "office/pptx/CPptAppDriver.h"
#include "office/pptx/CPptApplication.h"
#include "office/pptx/CPptError.h"
#include "office/pptx/CPptPresentation.h"
#include "office/pptx/CPptPresentations.h"
#include "office/pptx/CPptSlides.h"
#include "res/StringTable.h"
#include "roster/CClassSettingsDlg.h"
#include "ui/CFormsButton.h"
#include "ui/CResBitmaps.h"
#include "ui/CUiActionInjector.h"
#include "ui/CUiService.h"

#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dcmemory.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>

// Nonzero while the Improv box is ticked; OnImprov writes it. It selects the Improv mode list and
// lets DoStart run without a loaded quiz.
int g_freeStyle = 0;

namespace
{

constexpr unsigned IDS_NO_SUBJECT = 2;
constexpr unsigned IDS_NO_STUDENTS = 152;
constexpr unsigned IDS_NO_TEACHER = 153;
constexpr unsigned IDS_QUIZ_EMPTY = 57359;
constexpr unsigned IDS_NO_ACTIVITY_MODE = 57414;

// RunActivity needs all three in the paper folder and returns before it reads the quiz when one is
// absent.
constexpr const char* kSpecialPresentations[] = {"Rollcall.pptx", "Grouping.pptx", "lib quiz.pptx"};

// A static inside a function is built at the first call, so the hook is ready whatever order other
// files initialise their globals in.
CActivityPanelDlg::WindowRunner& RunWindowHook()
{
    static CActivityPanelDlg::WindowRunner runner = ShowActivityRunWindow;
    return runner;
}

// Starts empty, unlike the run hook, so SaveIfAnythingRan calls nothing until SetSaveActivity has
// supplied a runner.
CActivityPanelDlg::WindowRunner& SaveActivityHook()
{
    static CActivityPanelDlg::WindowRunner runner;
    return runner;
}

void Info(unsigned id, wxWindow* parent)
{
    CUiService::MessageId(id, wxOK | wxICON_INFORMATION, parent);
}

// Sets the busy mark for a modal tool and gives back the mark it found, so
// an add-in command's own mark is not dropped half-way.
class BusyMark
{
public:
    // Marks may nest. With m_busy at 0 an outer mark sets 1, an inner one finds 1 and puts 1 back,
    // and the outer one ends by restoring 0.
    BusyMark() : m_previous(g_quizSession.m_busy) { g_quizSession.m_busy = 1; }
    ~BusyMark() { g_quizSession.m_busy = m_previous; }

private:
    int m_previous;
};

// Keeps the dot and lowers the case, so "Unit1.PPTX" gives ".pptx". An empty path gives an empty
// string, which matches none of the known extensions.
std::string ExtensionOf(const std::string& path)
{
    return ToLowerAscii(std::filesystem::path(path).extension().string());
}

// A picture of a remote's start key, in the colour of the host family.
wxBitmap StartPicture(unsigned id)
{
    wxMemoryDC dc;
    wxBitmap bitmap = CResBitmaps::Canvas(32, 32, dc);
    dc.SetBrush(wxBrush(id == CActivityPanelDlg::IDB_START_MT620 ? wxColour(0, 128, 0)
                                                                 : wxColour(0, 64, 160)));
    dc.SetPen(*wxBLACK_PEN);
    dc.DrawEllipse(1, 1, 30, 30);
    dc.SetBrush(*wxWHITE_BRUSH);
    const wxPoint play[3] = {{11, 8}, {11, 24}, {25, 16}};
    dc.DrawPolygon(3, play);
    return CResBitmaps::Finish(bitmap, dc);
}

} // namespace

void CActivityPanelDlg::SetRunWindow(WindowRunner runner)
{
    // An empty runner puts the standard window back, so this setter never leaves the run hook
    // empty.
    RunWindowHook() = runner ? std::move(runner) : WindowRunner(ShowActivityRunWindow);
}

void CActivityPanelDlg::SetSaveActivity(WindowRunner runner)
{
    SaveActivityHook() = std::move(runner);
}

// Builds the controls and binds the events only. The mode list ends up empty and the timer is not
// started; OnInitDialog does both once the engine is connected.
CActivityPanelDlg::CActivityPanelDlg(wxWindow* parent) : wxPanel(parent, IDD), m_pollTimer(this)
{
    SetBackgroundColour(ColorFromRef(kDialogBackColor));
    const struct
    {
        int id;
        const char* caption;
        const char* tip;
    } buttons[4] = {{IDC_CLASS, "Class", "Class Setup"},
                    {IDC_LOAD, "Load", "Load Quiz File Or Answer Sheet"},
                    {IDC_TITLE, "Title", "PPT Quiz File Title Setup"},
                    {IDC_START, "", "Start Exam"}};
    for (int i = 0; i < 4; ++i)
    {
        // wxWidgets deletes child windows with their parent, so the panel keeps plain pointers and
        // its destructor does not delete them.
        m_buttons[i] = new CFormsButton(this, buttons[i].id, buttons[i].caption, wxDefaultPosition,
                                        ConvertDialogToPixels(wxSize(28, 22)));
        m_buttons[i]->SetToolTip(buttons[i].tip);
    }
    // The page is 357 dialog units wide: every control has a fixed share.
    m_participation = new wxChoice(this, IDC_PARTICIPATION, wxDefaultPosition,
                                   ConvertDialogToPixels(wxSize(56, -1)));
    m_modeList =
        new wxChoice(this, IDC_MODE, wxDefaultPosition, ConvertDialogToPixels(wxSize(104, -1)));
    // Wide enough for the longest text of every list it may show, so no mode
    // is cut and the row does not shift when the list changes.
    for (const CActivityModes::List* list :
         {&g_modeListMT310Individual, &g_modeListMT620Individual, &g_modeListMT310Group,
          &g_modeListMT620Group, &g_modeListMT620Improv, &g_modeListMT310Improv})
        for (const char* mode : *list)
            m_modeList->Append(mode);
    // wxWidgets caches the best size, so it is dropped to make GetBestSize measure the texts just
    // appended. The entries serve this measurement alone and are cleared once the minimum width is
    // fixed.
    m_modeList->InvalidateBestSize();
    m_modeList->SetMinSize(
        wxSize(std::max(m_modeList->GetMinSize().x, m_modeList->GetBestSize().x), -1));
    m_modeList->Clear();
    m_improv = new wxCheckBox(this, IDC_IMPROV, "Improv");

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    // Start, at index 3, is left out of this loop and added after the Improv box, so that it ends
    // the row.
    for (int i = 0; i < 3; ++i)
        row->Add(m_buttons[i], 0, wxALIGN_CENTRE_VERTICAL | wxALL, 2);
    auto labelled = [this, row](const char* label, wxWindow* control)
    {
        auto* column = new wxBoxSizer(wxVERTICAL);
        column->Add(new wxStaticText(this, wxID_ANY, label));
        column->Add(control, 0, wxEXPAND);
        row->Add(column, 0, wxALIGN_CENTRE_VERTICAL | wxALL, 2);
    };
    labelled("Participation Mode", m_participation);
    labelled("Activity Mode", m_modeList);
    row->Add(m_improv, 0, wxALIGN_CENTRE_VERTICAL | wxALL, 2);
    row->Add(m_buttons[3], 0, wxALIGN_CENTRE_VERTICAL | wxALL, 2);
    SetSizer(row);

    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnClickClass(); }, IDC_CLASS);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnClickLoad(); }, IDC_LOAD);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnClickTitle(); }, IDC_TITLE);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnClickStart(); }, IDC_START);
    Bind(
        wxEVT_CHOICE, [this](wxCommandEvent&) { OnSelchangeParticipation(); }, IDC_PARTICIPATION);
    Bind(
        wxEVT_CHOICE, [this](wxCommandEvent&) { OnSelchangeActivityMode(); }, IDC_MODE);
    Bind(
        wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnImprov(); }, IDC_IMPROV);
    Bind(wxEVT_APP_MESSAGE, &CActivityPanelDlg::OnAppMessage, this);
    Bind(wxEVT_TIMER, &CActivityPanelDlg::OnPollTimer, this, m_pollTimer.GetId());

    CIdleHostPoll::Hooks hooks;
    // CallAfter lets the poll step that saw the remote's key return first. OnClickStart may open
    // modal dialogs and stops the poll timer, which must not happen inside the poll's own call.
    hooks.start = [this] { CallAfter([this] { OnClickStart(); }); };
    hooks.pointerKey = [](unsigned code) { g_remoteInput.HandleKey(code); };
    hooks.quizLoaded = [] { return theApp.m_quizLoaded != 0; };
    hooks.freeStyle = [] { return g_freeStyle != 0; };
    // m_quizKind is 1 for a presentation and 2 for an answer sheet, as the load methods set it.
    hooks.answerSheetQuiz = [] { return theApp.m_quizKind == 2; };
    // This port is only the first one: OnInitDialog and both poll methods hand over the current
    // port again, so the poll follows a port that has changed.
    m_poll = std::make_unique<CIdleHostPoll>(theApp.GetHostPort(), g_quizSession, hooks);
}

CActivityPanelDlg::~CActivityPanelDlg()
{
    // Stopped before the members are destroyed, so no tick can reach m_poll while it goes away.
    m_pollTimer.Stop();
}

CFormsButton* CActivityPanelDlg::GetButton(int id) const
{
    // An id of none of the four buttons gives null. ColourButton allows for that; the other
    // callers pass fixed ids the constructor has created and use the result unchecked.
    for (CFormsButton* button : m_buttons)
        if (button && button->GetId() == id)
            return button;
    return nullptr;
}

void CActivityPanelDlg::ColourButton(int id, bool on)
{
    if (CFormsButton* button = GetButton(id))
        button->SetBackColor(on ? kStateOnColor : kDialogBackColor);
}

void CActivityPanelDlg::EnableLoadAndTitle(bool load, bool title)
{
    GetButton(IDC_LOAD)->Enable(load);
    GetButton(IDC_TITLE)->Enable(title);
}

// The order matters: the engine is connected before its version is asked, the participation combo
// is filled before RefreshForHost reads its selection, and the port is reopened before the poll
// gets it and may send a session frame.
void CActivityPanelDlg::OnInitDialog()
{
    g_quizSession.m_closingByProgram = 0;
    m_startCancelled = 0;
    m_answerSheetLoaded = 0;
    if (!g_pptApp.Connect())
    {
        Info(IDS_PPT_CANNOT_START, nullptr);
        // Decks are opened, checked and read through the engine, so without it the program ends
        // with exit code 1 after the message.
        std::exit(1);
    }
    // An injector that is already set is kept, so one installed before the panel opens stays in
    // use.
    if (!g_remoteInput.GetInjector())
        g_remoteInput.SetInjector(std::make_unique<CUiActionInjector>());
    const int host = theApp.GetHostType();
    // Reduces the second code of a pair to the first: 6 becomes 2, 5 becomes 1, 8 becomes 7, and
    // other codes stay as they are.
    m_hostFamily = host == 6 ? 2 : host == 5 ? 1 : host == 8 ? 7 : host;
    m_participation->Clear();
    m_participation->Append(CActivityModes::kIndividual);
    m_participation->Append(CActivityModes::kGroup);
    m_participation->SetSelection(0);
    g_quizSession.m_participation = CActivityModes::kIndividual;
    FillModeList();
    // With the first mode stored in the session, the refill in RefreshForHost selects entry 0,
    // even if the session still held another mode from before. A host of no family has no list and
    // leaves the mode alone.
    if (const char* mode = CActivityModes::ModeAt(m_hostFamily, 0, false, 0))
        g_quizSession.m_activityMode = mode;
    g_quizSession.m_programState = CQuizSession::STATE_IDLE;
    RefreshForHost();
    ReopenPort();
    m_pptIs12 = g_pptApp->GetVersion() == "12.0";
    m_paperDir = theApp.GetUserPaperDir();
    const int raw = theApp.GetHostType();
    m_poll->SetPort(theApp.GetHostPort());
    if (CActivityModes::IsMT620Family(raw))
        m_poll->SendSessionFrame(1);
    // RefreshForHost has put the raw code back into m_hostFamily, so it is reduced once more:
    // StartIdlePoll knows only 1, 2 and 7, and a raw 6 would start no timer.
    m_hostFamily = CActivityModes::IsMT620Family(raw) ? 2
                   : (raw == 1 || raw == 5)           ? 1
                   : (raw == 7 || raw == 8)           ? 7
                                                      : m_hostFamily;
    StartIdlePoll();
}

// ---- lists -----------------------------------------------------------------

void CActivityPanelDlg::FillModeList()
{
    m_modeList->Clear();
    if (const CActivityModes::List* list = CActivityModes::ListFor(theApp.GetHostType(), 0, false))
        ShowModes(*list);
}

void CActivityPanelDlg::ShowModes(const std::vector<const char*>& modes)
{
    m_modeList->Clear();
    int keep = 0;
    for (const char* mode : modes)
    {
        // Start runs what the list shows: a refill (the host found again,
        // participation, Improv off) keeps the session's mode when offered,
        // instead of turning the teacher's pick back into the first entry.
        if (CActivityModes::Is(g_quizSession.m_activityMode, mode))
            keep = static_cast<int>(m_modeList->GetCount());
        // Appended after the test, because the count taken there is the index this entry is about
        // to get: a match with two entries already in the list keeps 2.
        m_modeList->Append(mode);
    }
    // wxChoice sends no event for a selection made by code, so showing a list does not change the
    // session's mode. Without a match entry 0 is selected, and EnsureClassSelected takes over
    // whatever is shown when the start comes.
    m_modeList->SetSelection(keep);
}

void CActivityPanelDlg::UpdateStatusPicture()
{
    m_hostFamily = theApp.GetHostType();
    CFormsButton* start = GetButton(IDC_START);
    if (CActivityModes::IsMT310Family(m_hostFamily))
        start->SetPicture(StartPicture(IDB_START_MT310));
    else if (CActivityModes::IsMT620Family(m_hostFamily))
        start->SetPicture(StartPicture(IDB_START_MT620));
    else
        start->SetPicture(wxBitmap());
}

void CActivityPanelDlg::RefreshForHost()
{
    OnSelchangeParticipation();
    UpdateStatusPicture();
}

void CActivityPanelDlg::OnSelchangeParticipation()
{
    m_hostFamily = theApp.GetHostType();
    const int selection = m_participation->GetSelection();
    const bool group = EqualNoCase(m_participation->GetStringSelection().utf8_string(), "Group");
    // The Improv list does not depend on participation, so it stays on show. Otherwise a host of
    // no family has no list: Group then empties the combo, while Individual leaves the entries
    // that were there.
    if (!g_freeStyle)
    {
        if (const CActivityModes::List* list =
                CActivityModes::ListFor(m_hostFamily, group ? 1 : 0, false))
            ShowModes(*list);
        else if (group)
            m_modeList->Clear();
    }
    // The mode itself stays until the teacher picks an entry.
    if (selection == 0)
        g_quizSession.m_participation = CActivityModes::kIndividual;
    else if (selection == 1)
        g_quizSession.m_participation = CActivityModes::kGroup;
}

bool CActivityPanelDlg::SelectParticipation(int item)
{
    if (item < 0 || item >= static_cast<int>(m_participation->GetCount()))
        return false;
    m_participation->SetSelection(item);
    // Setting a wxChoice by code raises no event, so the handler is called directly to refill the
    // modes and update the session as a click would.
    OnSelchangeParticipation();
    return true;
}

bool CActivityPanelDlg::SelectActivityMode(int item)
{
    if (item < 0 || item >= static_cast<int>(m_modeList->GetCount()))
        return false;
    // Only the list moves: the start takes the mode from it, as from any
    // selection the teacher left there.
    m_modeList->SetSelection(item);
    return true;
}

void CActivityPanelDlg::MarkMultipleMode()
{
    // One mark at most: a mark left from the other host model (before a
    // model switch) would run the other model's Multiple Mode.
    const bool multiple =
        CActivityModes::Is(g_quizSession.m_activityMode, CActivityModes::kMultipleMode);
    // The two families share no host code, so at most one mark is set. On host 2 Multiple Mode
    // sets the first and clears the second; any other mode clears both.
    g_quizSession.m_multiModeMT620 = multiple && CActivityModes::IsMT620Family(m_hostFamily);
    g_quizSession.m_multiModeMT310 = multiple && CActivityModes::IsMT310Family(m_hostFamily);
}

void CActivityPanelDlg::OnSelchangeActivityMode()
{
    const int index = m_modeList->GetSelection();
    const int participation = m_participation->GetSelection();
    // ModeAt gives null when nothing is selected. The session then keeps its earlier mode, and the
    // marks and buttons below follow that one.
    if (const char* mode =
            CActivityModes::ModeAt(m_hostFamily, participation, g_freeStyle != 0, index))
        g_quizSession.m_activityMode = mode;
    MarkMultipleMode();
    // OnImprov has disabled Load and Title, and they stay so whichever Improv mode is picked.
    if (g_freeStyle)
        return;
    const std::string& mode = g_quizSession.m_activityMode;
    // These two modes need no quiz: DoStart sends them to RunActivity without asking for a loaded
    // one.
    if (CActivityModes::Is(mode, CActivityModes::kRollCall) ||
        CActivityModes::Is(mode, CActivityModes::kQuickGrouping))
        EnableLoadAndTitle(false, false);
    else
    {
        GetButton(IDC_LOAD)->Enable(true);
        if (!m_answerSheetLoaded)
            GetButton(IDC_TITLE)->Enable(true);
    }
}

void CActivityPanelDlg::OnImprov()
{
    g_freeStyle = m_improv->GetValue() ? 1 : 0;
    ColourButton(IDC_LOAD, false);
    // Switching Improv either way unloads the quiz. m_quizPath and m_quizKind keep their old
    // values, so m_quizLoaded has to be tested before they are relied on.
    theApp.m_quizLoaded = 0;
    const bool family =
        CActivityModes::IsMT310Family(m_hostFamily) || CActivityModes::IsMT620Family(m_hostFamily);
    if (g_freeStyle)
    {
        if (family)
        {
            // Set before the refill, so that ShowModes finds this mode and selects it. The family
            // test also guarantees that ListFor returns a list, here and in the branch without
            // Improv, which is why the result is dereferenced without a check.
            g_quizSession.m_activityMode = CActivityModes::kNormalQuiz;
            ShowModes(*CActivityModes::ListFor(m_hostFamily, 0, true));
        }
        EnableLoadAndTitle(false, false);
        return;
    }
    if (family)
    {
        const bool group =
            EqualNoCase(m_participation->GetStringSelection().utf8_string(), "Group");
        ShowModes(*CActivityModes::ListFor(m_hostFamily, group ? 1 : 0, false));
    }
    GetButton(IDC_LOAD)->Enable(true);
    if (!m_answerSheetLoaded)
        GetButton(IDC_TITLE)->Enable(true);
}

// ---- class and title ------------------------------------------------------

void CActivityPanelDlg::SetMainTitle(const std::string& title)
{
    if (theApp.m_pMainWnd)
        theApp.m_pMainWnd->SetLabel(wxString::FromUTF8(title));
}

void CActivityPanelDlg::RetitleForClass()
{
    if (!theApp.m_pMainWnd)
        return;
    const std::string title = theApp.m_pMainWnd->GetLabel().utf8_string();
    // The present label is read back and only handed on with the class name, so the rest of the
    // title need not be known here. With no active students an empty name is passed.
    SetMainTitle(CMainTitle::WithClass(
        title, g_quizSession.m_activeStudents ? g_quizSession.m_className : std::string()));
}

void CActivityPanelDlg::OnClickClass()
{
    g_quizSession.m_programState = CQuizSession::STATE_CLASS_SETTINGS;
    {
        CClassSettingsDlg dialog(nullptr);
        // Locals go in reverse order, so the mark is dropped before the dialog is destroyed, and
        // the block ends both before the state returns to idle.
        BusyMark busy;
        CUiService::RunModal(dialog);
    }
    g_quizSession.m_programState = CQuizSession::STATE_IDLE;
    // The dialog's result is not used: the colour depends on whether the session has active
    // students, so a cancelled dialog keeps an earlier class marked.
    ColourButton(IDC_CLASS, g_quizSession.m_activeStudents != 0);
    RetitleForClass();
}

void CActivityPanelDlg::LoadPrompt()
{
    CLoadPromptDlg prompt(nullptr);
    CUiService::RunModal(prompt);
}

void CActivityPanelDlg::OnClickTitle()
{
    if (!theApp.m_quizLoaded)
    {
        LoadPrompt();
        return;
    }
    // An exception from building or running the dialog is answered with the same prompt as a
    // missing quiz. Unwinding has put the busy mark back by the time the handler opens that
    // prompt.
    try
    {
        BusyMark busy;
        CTestTitleDlg dialog(nullptr);
        CUiService::RunModal(dialog);
    }
    catch (const std::exception&)
    {
        LoadPrompt();
    }
}

// Takes the presentation open for editing as the loaded quiz, with the same kind and flags as
// LoadPresentation sets for a file. With none open it changes nothing; the answer is 1 in both
// cases.
long CActivityPanelDlg::OnShowActivityBar()
{
    if (!theApp.m_editPresentationOpen)
        return 1;
    m_quizPath = theApp.GetOpenPresentation();
    theApp.m_quizFilePath = m_quizPath;
    theApp.m_quizLoaded = 1;
    theApp.m_quizKind = 1;
    GetButton(IDC_TITLE)->Enable(true);
    m_answerSheetLoaded = 0;
    ColourButton(IDC_LOAD, true);
    return 1;
}

// Only the loaded state records m_quizPath as the quiz presentation; switching the button off
// leaves the recorded path alone.
void CActivityPanelDlg::SetLoadButtonState(bool loaded)
{
    ColourButton(IDC_LOAD, loaded);
    if (loaded)
        theApp.SetQuizPresentation(m_quizPath);
}

void CActivityPanelDlg::OnAppMessage(CAppMessageEvent& event)
{
    switch (event.GetMessage())
    {
    case WM_HOST_CHANGED:
        RefreshForHost();
        // A running poll takes the pace of the host now in use.
        if (m_pollTimer.IsRunning())
        {
            // Starting a running wxTimer restarts it with the new interval. The test above keeps a
            // host change during an activity from waking the stopped poll, and a host of neither
            // family leaves the present pace.
            const int host = theApp.GetHostType();
            if (CActivityModes::IsMT620Family(host))
                m_pollTimer.Start(FRAME_POLL_MS);
            else if (CActivityModes::IsMT310Family(host))
                m_pollTimer.Start(IDLE_POLL_MS);
        }
        event.SetResult(0);
        break;
    case WM_SHOW_ACTIVITY_BAR:
        event.SetResult(OnShowActivityBar());
        break;
    case WM_LOAD_BUTTON_STATE:
        SetLoadButtonState(event.GetWParam() != 0);
        break;
    default:
        // Lets a message not meant for the panel travel on to other handlers.
        event.Skip();
        break;
    }
}

// ---- idle poll ---------------------------------------------------------------

void CActivityPanelDlg::OnPollTimer(wxTimerEvent&)
{
    // The host in use decides how it is read, also after a model switch.
    if (CActivityModes::IsMT620Family(theApp.GetHostType()))
        OnHostPoll();
    else
        OnTimer();
}

void CActivityPanelDlg::OnTimer()
{
    m_poll->SetPort(theApp.GetHostPort());
    m_poll->PollRecords();
}

void CActivityPanelDlg::OnHostPoll()
{
    m_poll->SetPort(theApp.GetHostPort());
    m_poll->PollFrames(theApp.GetHostType());
}

void CActivityPanelDlg::StopIdlePoll()
{
    m_pollTimer.Stop();
}

// Expects the reduced host code 1, 2 or 7 in m_hostFamily and picks the interval from it. With
// another value it starts nothing and leaves the timer as it is.
void CActivityPanelDlg::StartIdlePoll()
{
    if (m_hostFamily == 2)
        m_pollTimer.Start(FRAME_POLL_MS);
    else if (m_hostFamily == 1 || m_hostFamily == 7)
        m_pollTimer.Start(IDLE_POLL_MS);
}

bool CActivityPanelDlg::ReopenPort()
{
    CHostPort* port = theApp.GetHostPort();
    if (!port)
        return false;
    // The second attempt is made only when the first one fails; the result is false when both
    // fail.
    return port->Reopen() || port->Reopen();
}

// Used after a run. Unlike ReopenPort it closes the port first and ignores the outcome, so the
// steps that follow a run go on even if the port did not open.
void CActivityPanelDlg::ReopenHostPort()
{
    if (CHostPort* port = theApp.GetHostPort())
    {
        port->Close();
        port->Reopen();
    }
}

// Searches for the host again, but only when the session has noted an arrival or a removal;
// otherwise it returns 0 and leaves port and title alone. After a search it returns 1. The start
// routes call it after a run, so a host changed during the activity is taken over then.
int CActivityPanelDlg::DetectHost()
{
    if (!g_quizSession.m_hostArrived && !g_quizSession.m_hostRemoved)
        return 0;
    auto refreshClass = [this]
    {
        if (!g_quizSession.m_activeStudents)
            return;
        ColourButton(IDC_CLASS, true);
        RetitleForClass();
    };
    SetMainTitle(CHostSelection::SEARCHING_TITLE);
    // SetMainTitle replaces the whole label and the class name with it, so the class is put back
    // after each of the two titles set here.
    refreshClass();
    const int previous = theApp.GetHostType();
    CHostPort* port = theApp.GetHostPort();
    // Stays 0 when there is no port to search, and AfterSearch judges that value together with the
    // earlier host type.
    int result = 0;
    if (port)
    {
        port->Close();
        result = port->SearchHost();
    }
    const CHostSelection::Redetection next = CHostSelection::AfterSearch(previous, result);
    // Stored before the system dialog opens and before WM_HOST_CHANGED is posted, as the handler
    // of that message rebuilds the lists and the picture for the host in use.
    theApp.m_hostType = next.hostType;
    if (!next.title.empty())
    {
        SetMainTitle(next.title);
        refreshClass();
    }
    if (next.selectSystem)
    {
        CSelectSystemDlg select(nullptr);
        CUiService::RunModal(select);
    }
    PostAppMessage(this, WM_HOST_CHANGED);
    return 1;
}

// ---- loading -------------------------------------------------------------------

bool CActivityPanelDlg::ImportAnswerSheet(const std::string& path)
{
    return CAnswerSheetReader::Read(path, CAnswerSheetReader::PanelLoad, theApp.GetHostType(),
                                    g_quizSession, theApp.GetDatabase())
        .read;
}

bool CActivityPanelDlg::LoadPresentation(const std::string& path)
{
    try
    {
        g_pptApp->SetVisible(-1);
        theApp.OpenPresentation(path);
    }
    catch (const CPptError&)
    {
        // The start checks the quiz again and says it is empty.
    }
    // Reached after a failed open too, so the file counts as loaded and the result is true either
    // way; IsQuizEmpty judges the path when the start comes.
    m_quizPath = path;
    theApp.m_quizLoaded = 1;
    theApp.m_quizKind = 1;
    GetButton(IDC_TITLE)->Enable(true);
    m_answerSheetLoaded = 0;
    return true;
}

int CActivityPanelDlg::BuildQuestionBank(const std::string& xmlPath,
                                         const std::string& templatePath, const std::string& target)
{
    // Returns 0 when the presentation was built and saved, 1 when the bank
    // was refused or its build failed, -1 when it could not be saved (said
    // here).
    g_pptApp->SetVisible(-1);
    CPaperBuilder builder;
    builder.SetPresentation(g_pptApp);
    if (!builder.LoadPaper(xmlPath))
        return 1;
    if (builder.BuildPresentation(CResponseApp::GetTempDir(), templatePath) != 0)
        return 1;
    return CPaperImport::SaveBuilt(target, this) ? 0 : -1;
}

bool CActivityPanelDlg::LoadQuestionBank(const std::string& xmlPath)
{
    const std::string templatePath = CPaperImport::TemplatePath();
    if (!CPaperImport::CheckTemplate(this))
        return false;
    // "unit1.xml" becomes "unit1.pptx" in the same folder.
    const std::string target = CPaperBuilder::PresentationPathFor(xmlPath);
    // Asked before anything is built, so a no costs no work and leaves the existing presentation
    // as it is.
    if (!CPaperImport::MayReplace(target, this))
        return false;
    wxBusyCursor wait;
    const int built = BuildQuestionBank(xmlPath, templatePath, target);
    // A failed save has been reported already. The results 0 and 1 get their message below.
    if (built < 0)
        return false;
    Info(built == 0 ? IDS_IMPORT_FINISHED : IDS_XML_INVALID, this);
    if (built != 0)
        return false;
    // Reached only when the presentation was built and saved. The returns above leave path, kind
    // and flags untouched, so a quiz loaded earlier remains the loaded one.
    GetButton(IDC_TITLE)->Enable(true);
    m_answerSheetLoaded = 0;
    m_quizPath = target;
    theApp.m_quizLoaded = 1;
    theApp.m_quizKind = 1;
    return true;
}

void CActivityPanelDlg::LoadAnswerSheetFiles(const std::string& document, const std::string& sheet)
{
    // The sheet is read first, so one that cannot be read ends the load before the open quiz is
    // closed or replaced.
    if (!ImportAnswerSheet(sheet))
        return;
    // Only kind 1 has a presentation to close, and the test must come before the kind is set to 2
    // below. The stored paths are cleared only when the close succeeds; an engine error is passed
    // over and the sheet is loaded all the same.
    if (theApp.m_quizLoaded && theApp.m_quizKind == 1)
    {
        try
        {
            if (theApp.ClosePresentation(theApp.GetQuizPresentation()))
            {
                theApp.SetOpenPresentation("");
                theApp.SetQuizPresentation("");
            }
        }
        catch (const CPptError&)
        {
        }
    }
    theApp.m_quizFilePath = document;
    theApp.m_quizFileName = sheet;
    // In Homework and Paper Quiz the answer sheet is the paper itself and is
    // shown like any other paper document.
    LaunchDocument(document);
    g_quizSession.m_quizName = document;
    theApp.m_quizLoaded = 1;
    theApp.m_quizKind = 2;
    GetButton(IDC_TITLE)->Enable(true);
    m_answerSheetLoaded = 1;
}

void CActivityPanelDlg::OnClickLoad()
{
    m_paperDir = theApp.GetUserPaperDir();
    // Held to the end of the method, so the busy mark covers both file dialogs and the import
    // questions between them.
    BusyMark busy;
    const int host = theApp.GetHostType();
    if (host == 1 || host == 5)
        m_hostFamily = 1;
    else if (host == 7 || host == 8)
        m_hostFamily = 7;
    else if (host == 2 || host == 6)
        m_hostFamily = 2;

    CUiService::FileRequest request;
    request.defaultDir = m_paperDir;
    request.overwritePrompt = false;
    const std::string& mode = g_quizSession.m_activityMode;
    if (g_freeStyle)
    {
        request.wildcard = "Answer sheet file(*.sep)|*.sep";
        const std::string path = CUiService::ChooseFile(request, this);
        if (!path.empty() && ImportAnswerSheet(path))
        {
            // Without a separate document the sheet stands for both, so both paths name it and the
            // quiz name is emptied.
            theApp.m_quizFilePath = theApp.m_quizFileName = path;
            g_quizSession.m_quizName.clear();
            theApp.m_quizLoaded = 1;
            theApp.m_quizKind = 2;
            GetButton(IDC_TITLE)->Enable(true);
            m_answerSheetLoaded = 1;
        }
    }
    else
    {
        const bool vote = CActivityModes::Is(mode, CActivityModes::kVote) ||
                          CActivityModes::Is(mode, CActivityModes::kHandRaise);
        const bool paper = CActivityModes::Is(mode, CActivityModes::kHomework) ||
                           CActivityModes::Is(mode, CActivityModes::kPaperQuiz);
        request.title = "Load A Quiz File";
        if (vote)
            request.wildcard = "Quiz file(*.ppt;*.pptx;*.xml)|*.ppt;*.pptx;*.xml";
        else if (paper)
            request.wildcard = "Quiz file(*.ppt;*.pptx;*.xml;*.sep)|*.ppt;*.pptx;*.xml;*.sep";
        else
            request.wildcard = "Quiz file(*.ppt;*.pptx;*.xml)|*.ppt;*.pptx;*.xml|"
                               "pdf or MS word documents(*.pdf;*.doc;*docx;*.htm;*.html)|"
                               "*.pdf;*.doc;*.docx;*.htm;*.html|All Files (*.*)|*.*";
        const std::string path = CUiService::ChooseFile(request, this);
        const std::string ext = ExtensionOf(path);
        // The extension decides before the mode does. In Normal Quiz "notes.pdf" asks for an
        // answer sheet as well, in Paper Quiz "test.sep" serves as document and sheet at once, and
        // in Vote a file that is neither presentation nor XML loads nothing.
        if (path.empty())
            ;
        else if (ext == ".ppt" || ext == ".pptx")
            LoadPresentation(path);
        else if (ext == ".xml")
            LoadQuestionBank(path);
        else if (paper)
            LoadAnswerSheetFiles(path, path);
        else if (!vote)
        {
            CUiService::FileRequest sheet;
            sheet.defaultDir = m_paperDir;
            sheet.overwritePrompt = false;
            sheet.title = "Open An Answer Sheet";
            sheet.wildcard = "Answer sheet file(*.sep)|*.sep";
            const std::string sheetPath = CUiService::ChooseFile(sheet, this);
            // Cancelling the second dialog loads neither file, as a document without its sheet has
            // no answers to run with.
            if (!sheetPath.empty())
                LoadAnswerSheetFiles(path, sheetPath);
        }
    }
    // The flag is tested, not the outcome of this call, so a cancelled dialog keeps the button
    // coloured for a quiz loaded earlier.
    if (theApp.m_quizLoaded)
    {
        ColourButton(IDC_LOAD, true);
        theApp.SetQuizPresentation(m_quizPath);
    }
    else
        ColourButton(IDC_LOAD, false);
}

// ---- start ------------------------------------------------------------------------

bool CActivityPanelDlg::EnsureClassSelected(bool forActivityStart)
{
    // Settles class, subject, teacher, participation and mode, in that order, and false means the
    // start must stop. DoStart calls it first, some routes call it again, and RunActivity calls it
    // with forActivityStart set, so it has to give a valid result when repeated. The class dialog
    // opens only while there are no active students.
    if (g_quizSession.m_activeStudents == 0)
    {
        g_quizSession.m_programState = CQuizSession::STATE_CLASS_SETTINGS;
        int result;
        {
            CClassSettingsDlg dialog(nullptr);
            BusyMark busy;
            result = CUiService::RunModal(dialog);
        }
        // Only Cancel stops the start here. After any other result the checks below decide whether
        // the class can be used.
        if (result == wxID_CANCEL)
        {
            g_quizSession.m_programState = CQuizSession::STATE_IDLE;
            return false;
        }
        // If a later check refuses the start, OnClickStart turns this state back to idle.
        g_quizSession.m_programState = CQuizSession::STATE_ACTIVITY;
        if (g_quizSession.m_activeStudents)
        {
            ColourButton(IDC_CLASS, true);
            RetitleForClass();
        }
    }
    // The mask keeps the low 15 bits, so the token lies between 0 and 32767: 0x9ABC becomes
    // 0x1ABC. A repeated check in the same start draws a new one.
    g_quizSession.m_activityToken = CRandom::Word() & 0x7FFF;

    CAdoDatabase* db = theApp.GetDatabase();
    // The class number is passed as a parameter, so a quote in it cannot break the statement.
    if (!db || !db->OpenSql("select * from QRY470_STUDENTANDCLASS WHERE CLASS_NO=?",
                            {g_quizSession.m_classNo}))
    {
        Info(IDS_CANNOT_OPEN_RECORDSET, this);
        // For RunActivity a recordset that does not open is reported but does not end the start;
        // the subject and teacher checks still apply. The other callers stop here.
        if (!forActivityStart)
            return false;
    }
    else
    {
        // The count is taken before the recordset is closed, and the recordset is closed before
        // the message, so none stays open behind a modal box.
        const bool empty = g_quizSession.m_className.empty() || db->GetRecordCount() == 0;
        db->CloseRecordset();
        if (empty)
        {
            Info(IDS_NO_STUDENTS, this);
            return false;
        }
    }
    if (g_quizSession.m_subjectName.empty())
    {
        Info(IDS_NO_SUBJECT, this);
        return false;
    }
    if (g_quizSession.m_teacherName.empty())
    {
        Info(IDS_NO_TEACHER, this);
        return false;
    }

    const int p = m_participation->GetSelection();
    // Without a participation or a list for this host there is nothing to take from the combo, so
    // the session keeps the participation and mode it has.
    if ((p == 0 || p == 1) && CActivityModes::ListFor(m_hostFamily, p, g_freeStyle != 0))
    {
        const char* mode =
            CActivityModes::ModeAt(m_hostFamily, p, g_freeStyle != 0, m_modeList->GetSelection());
        if (!mode)
        {
            // The list shows no mode the start could run.
            Info(IDS_NO_ACTIVITY_MODE, this);
            return false;
        }
        g_quizSession.m_participation =
            p == 0 ? CActivityModes::kIndividual : CActivityModes::kGroup;
        g_quizSession.m_activityMode = mode;
        // The marks follow the mode that starts: a Multiple Mode picked
        // before the list was refilled (participation, Improv) must not turn
        // the mode now shown into a Multiple Mode run.
        MarkMultipleMode();
    }
    return true;
}

bool CActivityPanelDlg::IsQuizEmpty(const std::string& path)
{
    try
    {
        CPptPresentations presentations = g_pptApp->GetPresentations();
        // With nothing open in the engine the file is opened just to count its slides and closed
        // again. Otherwise the path is looked for among the open presentations, and one that is
        // not there counts as empty.
        if (presentations.GetCount() == 0)
        {
            auto presentation = presentations.Open(path, -1, 0, 0);
            const bool empty = presentation->GetSlides().GetCount() == 0;
            presentation->Close();
            return empty;
        }
        // The collection counts from 1, so the last index equals the count.
        for (int i = 1; i <= presentations.GetCount(); ++i)
        {
            auto presentation = presentations.Item(i);
            if (EqualNoCase(presentation->GetFullName(), path))
                return presentation->GetSlides().GetCount() == 0;
        }
    }
    catch (const CPptError&)
    {
        // A file that does not open is no quiz.
    }
    return true;
}

bool CActivityPanelDlg::OpenForRun()
{
    // The quiz open in the engine is the one that runs, as an open file is
    // not opened a second time.
    CPptPresentations presentations = g_pptApp->GetPresentations();
    m_presentation.reset();
    // Paths are compared without case, as Windows treats them. The loop stops at the first match
    // because m_presentation is part of its condition. An engine error leaves this method as
    // CPptError, which DoStart reports as an empty quiz.
    for (int i = 1; i <= presentations.GetCount() && !m_presentation; ++i)
        if (EqualNoCase(presentations.Item(i)->GetFullName(), m_quizPath))
            m_presentation = presentations.Item(i);
    // The run prepares the slides and closes the deck when it ends: the
    // teacher's unsaved work in it is saved, dropped or kept first, and a
    // kept one does not run.
    if (m_presentation && !COpenDeck::Leave(m_presentation, CStringTable::Load(IDS_SAVE_CHANGES),
                                            wxYES_NO | wxCANCEL, this))
    {
        m_presentation.reset();
        return false;
    }
    if (!m_presentation)
        m_presentation = presentations.Open(m_quizPath, 0, 0, 0);
    theApp.ReleaseSecondPresentation(m_presentation);
    theApp.m_quizFilePath = m_quizPath;
    return true;
}

// The runner must return only when the activity is over, as the callers save, reopen the port and
// restart the poll straight after it.
void CActivityPanelDlg::Run()
{
    if (RunWindowHook())
        RunWindowHook()(this);
}

// Relies on the question marks the run left in the session, so it belongs after Run and before the
// next Reset.
void CActivityPanelDlg::SaveIfAnythingRan()
{
    if (g_quizSession.AnyQuestionMarked() && SaveActivityHook())
        SaveActivityHook()(this);
}

void CActivityPanelDlg::FinishAnswerSheetRun()
{
    // Saving comes first, while the session still holds the run, and the port is reopened before
    // the poll reads from it again.
    SaveIfAnythingRan();
    m_answerSheetQuiz = 0;
    // Set to the whole class again. EnsureClassSelected asks for a class only when this is 0, so
    // the next start reuses the class without a dialog.
    g_quizSession.m_activeStudents = g_quizSession.m_studentCount;
    g_quizSession.m_activityRunning = 0;
    ReopenHostPort();
    StartIdlePoll();
}

void CActivityPanelDlg::OnClickStart()
{
    // A start from the remote queued while another start is in its dialogs.
    if (m_starting)
        return;
    // A modal dialog runs its own event loop, so a start queued by the poll can arrive while
    // DoStart is still at work. The flag sends that second call back at once.
    m_starting = true;
    DoStart();
    m_starting = false;
    // A refused start leaves the panel idle, so the poll answers the remote.
    if (g_quizSession.m_programState == CQuizSession::STATE_ACTIVITY)
        g_quizSession.m_programState = CQuizSession::STATE_IDLE;
}

void CActivityPanelDlg::DoStart()
{
    // Must come before the route is chosen, as this check writes the shown mode into the session.
    // Improv modes then run directly, quiz and vote modes ask for a loaded quiz, and Roll Call and
    // Quick Grouping go to RunActivity without one.
    if (!EnsureClassSelected())
        return;
    const std::string& mode = g_quizSession.m_activityMode;
    auto is = [&mode](const char* text) { return CActivityModes::Is(mode, text); };
    const bool multiple = is(CActivityModes::kMultipleMode);
    const bool quizRoute =
        multiple ||
        (!g_freeStyle && (is(CActivityModes::kNormalQuiz) || is(CActivityModes::kPaperQuiz) ||
                          is(CActivityModes::kHomework) || is(CActivityModes::kRushQuiz) ||
                          is(CActivityModes::kElimination) || is(CActivityModes::kSurvey)));
    const bool voteRoute =
        !g_freeStyle && (is(CActivityModes::kVote) || is(CActivityModes::kHandRaise));

    if (g_freeStyle && !multiple)
    {
        m_answerSheetQuiz = 1;
        if (!EnsureClassSelected())
            return;
        g_quizSession.PrepareStudents();
        g_quizSession.Reset();
        g_quizSession.m_activityRunning = 1;
        StopIdlePoll();
        Run();
        FinishAnswerSheetRun();
        return;
    }

    if (quizRoute || voteRoute)
    {
        if (!theApp.m_quizLoaded)
        {
            g_quizSession.m_programState = CQuizSession::STATE_LOAD_PROMPT;
            LoadPrompt();
            g_quizSession.m_programState = CQuizSession::STATE_IDLE;
            // A vote start ends here. A quiz start goes on to the common end of the method, which
            // sets the button colour and a new session byte.
            if (voteRoute)
                return;
        }
        else if (theApp.m_quizKind == 1 || voteRoute)
        {
            // Checked before OpenForRun, so a quiz without slides is refused before the teacher is
            // asked about unsaved work in it.
            if (IsQuizEmpty(m_quizPath))
            {
                Info(IDS_QUIZ_EMPTY, this);
                return;
            }
            try
            {
                if (!OpenForRun())
                    return;
            }
            catch (const CPptError&)
            {
                Info(IDS_QUIZ_EMPTY, this);
                return;
            }
            m_answerSheetQuiz = 0;
            RunActivity();
            // RunActivity sets m_startCancelled when the exam time or standard answer dialog is
            // cancelled. The quiz then stays loaded for another try; otherwise it counts as used
            // and has to be loaded again.
            if (quizRoute && m_startCancelled)
                m_startCancelled = 0;
            else
            {
                m_answerSheetQuiz = 0;
                theApp.m_quizLoaded = 0;
            }
        }
        else if (theApp.m_quizKind == 2 && is(CActivityModes::kPaperQuiz))
        {
            m_answerSheetQuiz = 1;
            RunActivity();
            if (m_startCancelled)
                m_startCancelled = 0;
            else
            {
                m_answerSheetQuiz = 0;
                theApp.m_quizLoaded = 0;
            }
        }
        else if (theApp.m_quizKind == 2)
        {
            if (!EnsureClassSelected())
                return;
            // In modes other than Paper Quiz an answer sheet has no slides to prepare or read, so
            // this route shows the document and runs the window itself, then does the closing
            // steps RunActivity would do.
            LaunchDocument(theApp.m_quizFilePath);
            g_quizSession.PrepareStudentsGroup();
            m_answerSheetQuiz = 1;
            StopIdlePoll();
            g_quizSession.m_programState = CQuizSession::STATE_ACTIVITY;
            Run();
            if (m_hostFamily == 2)
                m_poll->SendSessionFrame(1);
            SaveIfAnythingRan();
            m_answerSheetQuiz = 0;
            theApp.m_quizLoaded = 0;
            g_quizSession.m_activeStudents = g_quizSession.m_studentCount;
            g_quizSession.m_activityRunning = 0;
            ReopenHostPort();
            g_quizSession.m_programState = CQuizSession::STATE_IDLE;
            StartIdlePoll();
            // Comes after StartIdlePoll because the WM_HOST_CHANGED it posts changes the pace of a
            // running timer only.
            DetectHost();
        }
    }
    else
    {
        m_answerSheetQuiz = 0;
        RunActivity();
        m_answerSheetQuiz = 0;
        theApp.m_quizLoaded = 0;
    }

    ColourButton(IDC_LOAD, theApp.m_quizLoaded != 0);
    // The kind is tested here because m_quizLoaded has been cleared by now when the quiz has run.
    if (theApp.m_quizKind == 2)
    {
        // The paper document shown for the activity: every window of the
        // desktop whose title names it, the office program's included.
        const std::string name = std::filesystem::path(theApp.m_quizFilePath).filename().string();
        // An empty text is contained in every title, so it must not reach a search by title. A
        // path ending in "unit1.pdf" closes the windows that name "unit1.pdf".
        if (!name.empty())
            CloseWindowsByTitle(name);
    }
    // Starts refused by the class check or an empty quiz, and plain Improv runs, return earlier
    // and keep the old byte.
    g_quizSession.m_sessionByte = CRandom::Byte();
}

bool CActivityPanelDlg::ReadQuestions()
{
    // Needs m_presentation, which OpenForRun sets; PrepareTestId and PrepareQuizSlides dereference
    // it in the same way.
    const CQuestionReader::Result result =
        CQuestionReader::ReadQuestions(*m_presentation, g_quizSession);
    m_questionCounter = result.questionCounter;
    // Too many questions bring a message, not a refusal: the run goes on with those that were
    // read, and the result is true either way.
    if (result.cut)
        Info(IDS_TOO_MANY_QUESTIONS, this);
    return true;
}

void CActivityPanelDlg::PrepareTestId()
{
    if (CAdoDatabase* db = theApp.GetDatabase())
        CTestTitleNumbers::PrepareTestId(*m_presentation, m_quizPath, *db, g_quizSession);
}

void CActivityPanelDlg::PrepareQuizSlides()
{
    CSlidePreparation::PrepareQuizSlides(*m_presentation);
}

void CActivityPanelDlg::ReleaseQuizPresentation()
{
    // An engine error while closing is passed over, so the panel's own reference is dropped and
    // the engine checked in any case.
    try
    {
        theApp.ClosePresentation(theApp.GetQuizPresentation());
    }
    catch (const CPptError&)
    {
    }
    m_presentation.reset();
    // The engine lives in this process; when it has gone, a fresh one is
    // connected and the main window reconnects its event sink.
    if (!g_pptApp.IsConnected())
    {
        g_pptApp.Release();
        g_pptApp.Connect();
        if (wxWindow* owner = GetParent() ? wxGetTopLevelParent(this) : nullptr)
            PostAppMessage(owner, WM_TEMPLATE_REFRESH);
    }
}

void CActivityPanelDlg::RunActivity()
{
    auto& s = g_quizSession;
    // Runs the mode in fixed order of precedence: Roll Call, Quick Grouping or Improv, Multiple
    // Mode, Paper Quiz by host family, then the slide quiz the rest falls through to. A branch
    // that runs stops the idle poll before the window and starts it afterwards. A standard
    // exception from any of them ends in the load prompt.
    s.m_activityRunning = 0;
    for (const char* name : kSpecialPresentations)
        if (!CResponseApp::FileExists(theApp.GetPaperDir() + name))
            return;
    const int host = theApp.GetHostType();
    // Capped before PrepareStudents, so on these hosts a class of 120 runs with 100, and
    // m_activeStudents gets the capped number after the run.
    if ((host == 7 || host == 8) && s.m_studentCount > 100)
        s.m_studentCount = 100;
    if (!EnsureClassSelected(true))
        return;

    // Kept in an optional so that a branch can end the busy cursor before its window opens; on the
    // early returns it ends with the method.
    std::optional<wxBusyCursor> wait(std::in_place);
    // ReadQuestions comes last, as it writes into the session that Reset has just put back to its
    // start.
    auto readQuiz = [this, &s]
    {
        PrepareTestId();
        s.PrepareStudents();
        s.Reset();
        ReadQuestions();
    };
    const bool mt620 = m_hostFamily == 2 || m_hostFamily == 6;
    const bool mt310 = CActivityModes::IsMT310Family(m_hostFamily);
    // A copy, so the tests below keep to the mode that started even if the session's mode changes
    // meanwhile.
    const std::string mode = s.m_activityMode;
    auto is = [&mode](const char* text) { return CActivityModes::Is(mode, text); };
    try
    {
        // Improv and answer sheet runs use no slides, so they leave running slide shows alone.
        if (!g_freeStyle && m_answerSheetQuiz != 1)
            CSlidePreparation::EndRunningSlideShows();

        if (is(CActivityModes::kRollCall))
        {
            StopIdlePoll();
            s.PrepareStudents();
            s.Reset();
            // No quiz is read for a roll call, so one question is entered by hand, after Reset.
            // Two entries in each list make index 1 valid for it.
            s.m_loadedQuestions = 1;
            s.m_questionTypeList.resize(2, 0);
            s.m_questionModes.resize(2, "");
            Run();
            SaveIfAnythingRan();
            s.m_activeStudents = s.m_studentCount;
            StartIdlePoll();
            return;
        }
        if (is(CActivityModes::kQuickGrouping) || g_freeStyle)
        {
            if (g_freeStyle)
                s.m_activityRunning = 1;
            StopIdlePoll();
            s.PrepareStudents();
            s.Reset();
            Run();
            SaveIfAnythingRan();
            s.m_activeStudents = s.m_studentCount;
            s.m_activityRunning = 0;
            ReopenHostPort();
            StartIdlePoll();
            return;
        }
        if (s.m_multiModeMT620 || s.m_multiModeMT310)
        {
            // Kept in a local, so the steps after the run follow the host model it began with.
            const bool on620 = s.m_multiModeMT620 != 0;
            PrepareQuizSlides();
            readQuiz();
            wait.reset();
            StopIdlePoll();
            s.m_programState = CQuizSession::STATE_ACTIVITY;
            Run();
            // Whatever mode the run left in the session, this makes ShowModes find Multiple Mode
            // again at the next refill.
            s.m_activityMode = CActivityModes::kMultipleMode;
            if (on620 && m_hostFamily == 2)
                m_poll->SendSessionFrame(1);
            ReleaseQuizPresentation();
            SaveIfAnythingRan();
            s.m_activeStudents = s.m_studentCount;
            ReopenHostPort();
            s.m_programState = CQuizSession::STATE_IDLE;
            if (!on620)
                m_pollTimer.Start(IDLE_POLL_MS);
            else if (m_hostFamily == 2)
                m_pollTimer.Start(FRAME_POLL_MS);
            DetectHost();
            return;
        }
        bool branchH = true;
        if (mt620 && is(CActivityModes::kPaperQuiz))
        {
            s.m_programState = CQuizSession::STATE_EXAM_TIME;
            CExamTimeDlg dialog(nullptr);
            const int result = CUiService::RunModal(dialog);
            if (result == wxID_CANCEL)
            {
                s.m_programState = CQuizSession::STATE_IDLE;
                m_startCancelled = 1;
                return;
            }
            if (result == wxID_OK)
            {
                // A presentation still has to be read. An answer sheet was read into the session
                // when it was loaded, so only the students are prepared.
                if (theApp.m_quizKind == 1)
                    readQuiz();
                else
                    s.PrepareStudentsGroup();
                if (theApp.m_quizKind != 1 && theApp.m_quizKind != 2)
                {
                    s.m_programState = CQuizSession::STATE_IDLE;
                    return;
                }
                StopIdlePoll();
                // Both quiz kinds run as an answer sheet here. For a presentation the mark is
                // cleared again before the deck is released.
                m_answerSheetQuiz = 1;
                Run();
                if (theApp.m_quizKind == 1)
                {
                    m_answerSheetQuiz = 0;
                    ReleaseQuizPresentation();
                }
                FinishAnswerSheetRun();
                DetectHost();
                return;
            }
        }
        else if (mt310 && is(CActivityModes::kPaperQuiz))
        {
            s.PrepareStudentsGroup();
            s.m_programState = CQuizSession::STATE_OTHER_PAGE;
            CStandardAnswerImportDlg dialog(nullptr);
            if (CUiService::RunModal(dialog) == wxID_CANCEL)
            {
                s.m_programState = CQuizSession::STATE_IDLE;
                m_startCancelled = 1;
                return;
            }
            // A presentation only has its mark cleared here and goes on to the slide run below; an
            // answer sheet runs in this branch and returns.
            if (theApp.m_quizKind == 1)
                m_answerSheetQuiz = 0;
            else if (theApp.m_quizKind == 2)
            {
                StopIdlePoll();
                m_answerSheetQuiz = 1;
                Run();
                SaveIfAnythingRan();
                m_answerSheetQuiz = 0;
                s.m_activityRunning = 0;
                ReopenHostPort();
                m_pollTimer.Start(IDLE_POLL_MS);
                return;
            }
            else
            {
                s.m_programState = CQuizSession::STATE_IDLE;
                return;
            }
        }
        if (branchH)
        {
            PrepareQuizSlides();
            readQuiz();
            wait.reset();
            StopIdlePoll();
            s.m_programState = CQuizSession::STATE_ACTIVITY;
            Run();
            if (m_hostFamily == 2)
                m_poll->SendSessionFrame(1);
            // Engine errors are caught inside this call, so a deck that does not close cannot keep
            // the results below from being saved.
            ReleaseQuizPresentation();
            SaveIfAnythingRan();
            s.m_activeStudents = s.m_studentCount;
            ReopenHostPort();
            s.m_programState = CQuizSession::STATE_IDLE;
            StartIdlePoll();
            DetectHost();
        }
    }
    catch (const std::exception&)
    {
        // After the prompt the panel is idle again, also when the failure
        // came from the run itself, after the poll had been stopped.
        wait.reset();
        s.m_programState = CQuizSession::STATE_LOAD_PROMPT;
        LoadPrompt();
        s.m_programState = CQuizSession::STATE_IDLE;
        // A failure before StopIdlePoll finds the timer still running, and it is then left as it
        // is.
        if (!IsPolling())
            StartIdlePoll();
        DetectHost();
    }
}
