/*
 * Puts a class activity on the screen: a borderless bar with a command menu and status labels, and
 * the pop-ups around it, while CActivityRunCore holds the state and rules. A menu choice goes
 * through OnCommand to the core, and the core answers by calling back the methods that change
 * labels, strip, timers and pop-ups. OnInitDialog picks a screen builder by host type and mode,
 * and each builder sets the host family and creates the pop-ups before it calls BeginActivity.
 * Timer ticks arrive in OnTimerId, which saves up display changes during a host read and keeps
 * modal windows from opening inside a tick. Finish is the shared ending: it stops the timers,
 * stores the results and hides the windows, and EndRun then leaves the modal loop.
 */
#include "activity/runner/CActivityRunDlg.h"

#include "activity/launcher/CActivityPanelDlg.h"
#include "activity/runner/CActivityReportDlg.h"
#include "activity/runner/CAnswerDetailsDlg.h"
#include "activity/runner/CAnswerTimerDlg.h"
#include "activity/runner/CBackdropDlg.h"
#include "activity/runner/CCountdownDlg.h"
#include "activity/runner/CDeviceStripDlg.h"
#include "activity/runner/CExitConfirmDlg.h"
#include "activity/runner/CFastGroupingDlg.h"
#include "activity/runner/CGroupReportDlg.h"
#include "activity/runner/CGroupingResultsDlg.h"
#include "activity/runner/CHistogramDlg.h"
#include "activity/runner/CItemCountReportDlg.h"
#include "activity/runner/CMarkDlg.h"
#include "activity/runner/COralPromptDlg.h"
#include "activity/runner/COralSettingDlg.h"
#include "activity/runner/CPictureListDlg.h"
#include "activity/runner/CQuestionNoWnd.h"
#include "activity/runner/CResponseBoardDlg.h"
#include "activity/runner/CRollCallResultsDlg.h"
#include "activity/runner/CRunScreen.h"
#include "activity/runner/CStudentAnswerDetailDlg.h"
#include "activity/runner/CSurveyReportDlg.h"
#include "activity/runner/CSurveyResultDlg.h"
#include "activity/runner/CVoteResultDlg.h"
#include "activity/runner/RunModes.h"
#include "app/CAppMessageEvent.h"
#include "app/CQuizSession.h"
#include "app/CResponseApp.h"
#include "host/CHostPort.h"
#include "host/HostConstants.h"
#include "office/pptx/CSlideShowWindow.h"
#include "res/StringTable.h"
#include "ui/CColorStatic.h"
#include "ui/CMediaPlayerDlg.h"
#include "ui/CMenuButton.h"
#include "ui/CUiService.h"
#include "ui/ColorRef.h"
#include "ui/TieAboveParent.h"

#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include <algorithm>

// Set at the end of the constructor and cleared by the destructor only if it still points to the
// window being destroyed. The size handler that StartSlideShow puts on the show reads it instead
// of holding a pointer to the bar, so a show that outlives the bar finds null there.
CActivityRunDlg* g_activityRunDlg = nullptr;

namespace
{

using F = CRunCommandFlags;
using R = CActivityRunDlg;

// A small box that closes itself after three seconds (the core's timer) or
// on the teacher's key; it never takes Enter or Esc.
class CTimedInfoDlg : public CIconDialog
{
public:
    CTimedInfoDlg(wxWindow* parent, const std::string& text)
        : CIconDialog(0, parent, wxString::FromUTF8(CStringTable::Load(IDS_APP_TITLE_CAPTION)),
                      wxCAPTION | wxSTAY_ON_TOP)
    {
        SetKeyFilter(FilterEnterAndEsc);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(new wxStaticText(this, wxID_ANY, wxString::FromUTF8(text)), 0, wxALL, 16);
        FinishLayout(sizer);
        // Centred on the class's screen: over the bar at the screen's foot
        // it would stand half off the screen.
        const wxRect screen = CRunScreen::Rect();
        // Half of the space left over goes on each side: on a 1920 by 1080 screen at the origin, a
        // 300 by 100 box moves to (810, 490). It comes after FinishLayout, as the size has to be
        // final for this sum.
        Move(screen.GetPosition() + (screen.GetSize() - GetSize()) / 2);
    }
};

} // namespace

// Each row ties a menu number and command id to a text, a role and the core flag that enables it.
// The order of rows is the order of the items on screen, since BuildCommandMenu walks the table as
// it stands. Menus 170 and 359 share the homework flags, so setting m_enableHomeworkStart enables
// 32783 and 32845 alike. An id must stay unique, because FindItem takes the first match.
const std::vector<CActivityRunDlg::MenuItem>& CActivityRunDlg::MenuTable()
{
    // Built once, on the first call, and not changed afterwards, so the row pointers that FindItem
    // gives out stay valid for the rest of the program.
    static const std::vector<MenuItem> table = {
        {163, 32773, "Previous Page", ROLE_PREV, &F::m_enableQuizPrev},
        {163, 32774, "Next Page", ROLE_NEXT, &F::m_enableQuizNext},
        {163, 32775, "Start", ROLE_START, &F::m_enableQuizStart},
        {163, 32776, "Stop", ROLE_STOP, &F::m_enableQuizStop},
        {163, 32777, "Report", ROLE_REPORT, &F::m_enableQuizReport},
        {163, 32778, "Result", ROLE_RESULT, &F::m_enableQuizResult},
        {163, 32779, "F1", ROLE_F1, &F::m_enableQuizF1},
        {163, 32780, "F2", ROLE_F2, &F::m_enableQuizF2},
        {163, 32781, "Exit", ROLE_EXIT, &F::m_enableQuizExit},
        {170, 32789, "Previous Page", ROLE_PREV, &F::m_enableHomeworkPrev},
        {170, 32790, "Next Page", ROLE_NEXT, &F::m_enableHomeworkNext},
        {170, 32782, "F2 Auto", ROLE_AUTO, &F::m_enableHomeworkAutoAdvance},
        {170, 32785, "Stop", ROLE_STOP, &F::m_enableHomeworkStop},
        {170, 32783, "Start", ROLE_START, &F::m_enableHomeworkStart},
        {170, 32784, "Report", ROLE_REPORT, &F::m_enableHomeworkReport},
        {170, 32787, "F1", ROLE_F1, &F::m_enableHomeworkF1},
        {170, 32786, "Exit", ROLE_EXIT, &F::m_enableHomeworkExit},
        {172, 32791, "Previous Page", ROLE_PREV, &F::m_enableRushPrev},
        {172, 32792, "Next Page", ROLE_NEXT, &F::m_enableRushNext},
        {172, 32793, "Start", ROLE_START, &F::m_enableRushStart},
        {172, 32794, "Stop", ROLE_STOP, &F::m_enableRushStop},
        {172, 32795, "Report", ROLE_REPORT, &F::m_enableRushReport},
        {172, 32796, "Result", ROLE_RESULT, &F::m_enableRushResult},
        {172, 32797, "F1", ROLE_F1, &F::m_enableRushF1},
        {172, 32798, "F2", ROLE_F2, &F::m_enableRushF2},
        {172, 32799, "Exit", ROLE_EXIT, &F::m_enableRushExit},
        {173, 32800, "Previous Page", ROLE_PREV, &F::m_enableElimPrev},
        {173, 32801, "Next Page", ROLE_NEXT, &F::m_enableElimNext},
        {173, 32802, "Start", ROLE_START, &F::m_enableElimStart},
        {173, 32803, "Stop", ROLE_STOP, &F::m_enableElimStop},
        {173, 32804, "Report", ROLE_REPORT, &F::m_enableElimReport},
        {173, 32805, "Result", ROLE_RESULT, &F::m_enableElimResult},
        {173, 32806, "F1", ROLE_F1, &F::m_enableElimF1},
        {173, 32807, "F2", ROLE_F2, &F::m_enableElimF2},
        {173, 32808, "Exit", ROLE_EXIT, &F::m_enableElimExit},
        {175, 32809, "Start", ROLE_START, &F::m_enableRollCallStart},
        {175, 32810, "Stop", ROLE_STOP, &F::m_enableRollCallStop},
        {175, 32811, "Result", ROLE_RESULT, &F::m_enableRollCallResult},
        {175, 32812, "Exit", ROLE_EXIT, &F::m_enableRollCallExit},
        {323, 32814, "Previous Page", ROLE_PREV, &F::m_enableHandRaisePrev},
        {323, 32815, "Next Page", ROLE_NEXT, &F::m_enableHandRaiseNext},
        {323, 32816, "Start", ROLE_START, &F::m_enableHandRaiseStart},
        {323, 32817, "Stop", ROLE_STOP, &F::m_enableHandRaiseStop},
        {323, 32818, "Report", ROLE_REPORT, &F::m_enableHandRaiseReport},
        {323, 32819, "F1", ROLE_F1, &F::m_enableHandRaiseF1},
        {323, 32820, "F2", ROLE_F2, &F::m_enableHandRaiseF2},
        {323, 32821, "Exit", ROLE_EXIT, &F::m_enableHandRaiseExit},
        {328, 32822, "Start", ROLE_START, &F::m_enableGroupingStart},
        {328, 32823, "Stop", ROLE_STOP, &F::m_enableGroupingStop},
        {328, 32824, "Result", ROLE_RESULT, &F::m_enableGroupingResult},
        {328, 32825, "Exit", ROLE_EXIT, &F::m_enableGroupingExit},
        {339, 32835, "Previous Page", ROLE_PREV, &F::m_enableVotePrev},
        {339, 32836, "Next Page", ROLE_NEXT, &F::m_enableVoteNext},
        {339, 32837, "Start", ROLE_START, &F::m_enableVoteStart},
        {339, 32838, "Stop", ROLE_STOP, &F::m_enableVoteStop},
        {339, 32843, "Report", ROLE_REPORT, &F::m_enableVoteReport},
        {339, 32839, "Result", ROLE_RESULT, &F::m_enableVoteResult},
        {339, 32840, "F1", ROLE_F1, &F::m_enableVoteF1},
        {339, 32841, "F2", ROLE_F2, &F::m_enableVoteF2},
        {339, 32842, "Exit", ROLE_EXIT, &F::m_enableVoteExit},
        {359, 32845, "Start", ROLE_START, &F::m_enableHomeworkStart},
        {359, 32846, "Stop", ROLE_STOP, &F::m_enableHomeworkStop},
        {359, 32847, "Report", ROLE_REPORT, &F::m_enableHomeworkReport},
        {359, 32848, "Exit", ROLE_EXIT, &F::m_enableHomeworkExit},
    };
    return table;
}

// Builds the bar alone. The strip, the timers' windows, the backdrop and the other pop-ups wait
// for OnInitDialog, because their parents and first state depend on the mode and host. The core
// gets this window twice, as the display it reports to and as the clock it starts timers on.
CActivityRunDlg::CActivityRunDlg(wxWindow* parent, CHostPort& port, CQuizSession& session)
    : CIconDialog(IDD, parent, "Statusbar", wxBORDER_NONE | wxSTAY_ON_TOP),
      m_core(port, *this, m_show, *this, session), m_traffic620(m_core), m_traffic310(m_core),
      m_session(session)
{
    // Enter and Esc never end an activity: only Exit does.
    SetKeyFilter(FilterEnterAndEsc);
    // The windows open before the run are locked while it runs; the slide
    // show, the strip and the bar's other pop-ups, opened from here on, keep
    // their keys and clicks.
    std::vector<wxWindow*> before;
    // This dialog is already in wxTopLevelWindows, as its base class has been constructed, so it
    // has to be left out by name; locking it would block the bar's own menu. Hidden windows are
    // not collected.
    for (wxWindow* w : wxTopLevelWindows)
        if (w != this && w->IsShown())
            before.push_back(w);
    LockOnlyDuringModal(before);
    SetFont(wxFont(10, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false,
                   "Microsoft Sans Serif"));
    SetBackgroundColour(ColorFromRef(kDialogBackColor));
    auto label = [this](int id, const char* text)
    { return new wxStaticText(this, id, text, wxDefaultPosition, wxDefaultSize); };
    m_statusCaption = label(IDC_STATUS_CAPTION, "Status Bar");
    m_pageCaption = label(IDC_PAGE_CAPTION, "Page/Total:");
    m_page = label(IDC_PAGE, "0/0");
    m_answeredCaption = label(IDC_ANSWERED_CAPTION, "Answered/Total:");
    // The answered count changes with every answer: it draws itself, so a
    // new count repaints its own box and never lays the bar out again. It
    // has room for a full class's count from the start.
    m_answered = new CColorStatic(this, IDC_ANSWERED, "0/0", wxDefaultPosition, wxDefaultSize,
                                  wxST_NO_AUTORESIZE);
    // The count paints itself, so it takes over the text colour of the caption beside it and the
    // dialog's back colour to look like the plain labels.
    m_answered->SetTextColor(ColorToRef(m_answeredCaption->GetForegroundColour()));
    m_answered->SetBkColor(kDialogBackColor);
    m_registerCaption = label(IDC_REGISTER_CAPTION, "");
    m_registerCount = label(IDC_REGISTER_COUNT, "");
    m_status = label(IDC_STATUS, "");
    for (wxWindow* value : {static_cast<wxWindow*>(m_page), static_cast<wxWindow*>(m_answered),
                            static_cast<wxWindow*>(m_registerCount)})
        value->SetFont(GetFont().Bold());
    // Measured after the loop above has made the font bold, since bold digits need more width. The
    // box holds three digits on each side of the slash and, with wxST_NO_AUTORESIZE, keeps that
    // width whatever count is set.
    m_answered->SetInitialSize(
        wxSize(m_answered->GetTextExtent("000/000").x + 2, m_answered->GetBestSize().y));
    m_commandButton =
        new CMenuButton(this, IDC_COMMAND, "Command", wxDefaultPosition, wxSize(100, 30));
    // The button gets a function and not a finished menu: BuildCommandMenu reads m_menuId, the
    // captions and the flags at the moment it is called, so a menu built this way shows the state
    // of that moment.
    m_commandButton->SetMenu([this] { return BuildCommandMenu(); });
    // The whole button drops the menu: the teacher aims at a button, not at
    // its arrow.
    m_commandButton->SetFaceOpensMenu(true);
    m_commandButton->SetBkColor(0x00FF00);

    // The command button is left out of this sizer. PlaceBar and PlaceFreeStyleBar set its
    // rectangle by hand, so a Layout of the labels does not move it.
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    auto add = [sizer](wxWindow* w, int gap)
    { sizer->Add(w, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, gap); };
    add(m_statusCaption, 8);
    add(m_pageCaption, 24);
    add(m_page, 4);
    add(m_answeredCaption, 24);
    add(m_answered, 4);
    add(m_registerCaption, 24);
    add(m_registerCount, 4);
    add(m_status, 24);
    SetSizer(sizer);

    // The table's ids lie above 32767, where the range wxWidgets uses for menu ids ends, so they
    // go into the menu less MENU_ID_OFFSET and OnMenu adds it back. The range bound here runs from
    // the first to the last id of the table; a new id outside 32773 to 32848 would never reach
    // OnMenu unless the range grows with it.
    Bind(wxEVT_MENU, &CActivityRunDlg::OnMenu, this, 32773 - MENU_ID_OFFSET,
         32848 - MENU_ID_OFFSET);
    Bind(wxEVT_TIMER, &CActivityRunDlg::OnTimerEvent, this);
    // Mouse events do not travel up to the parent in wxWidgets, so a press on a label would be
    // lost to the bar unless each label has the handler as well. The same holds for the right
    // button below. At this point the children are just the bar's own controls, as no pop-up has
    // been created yet.
    for (wxWindow* w : GetChildren())
        if (w != m_commandButton)
            w->Bind(wxEVT_LEFT_DOWN, &CActivityRunDlg::OnBarLeftDown, this);
    Bind(wxEVT_LEFT_DOWN, &CActivityRunDlg::OnBarLeftDown, this);
    for (wxWindow* w : GetChildren())
        if (w != m_commandButton)
            w->Bind(wxEVT_RIGHT_DOWN,
                    [this](wxMouseEvent& e)
                    {
                        OnRButtonDown();
                        e.Skip();
                    });
    Bind(wxEVT_RIGHT_DOWN,
         [this](wxMouseEvent& e)
         {
             OnRButtonDown();
             e.Skip();
         });
    Bind(wxEVT_MOTION, &CActivityRunDlg::OnBarMotion, this);
    Bind(wxEVT_LEFT_UP, &CActivityRunDlg::OnBarLeftUp, this);
    // wxWidgets demands a handler for lost capture from a window that calls CaptureMouse. Here it
    // ends the drag, as no button-up event may follow to do so.
    Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) { m_draggingBar = false; });
    Bind(wxEVT_CLOSE_WINDOW, &CActivityRunDlg::OnClose, this);
    Bind(wxEVT_INIT_DIALOG, [this](wxInitDialogEvent&) { OnInitDialog(); });
    g_activityRunDlg = this;
}

CActivityRunDlg::~CActivityRunDlg()
{
    // The question screen has no parent: it goes with the run.
    if (m_questionNoWnd)
        m_questionNoWnd->Destroy();
    // The strip goes with the window's children, after the backdrop the
    // notice stands on.
    if (m_deviceStrip && m_examNoticeRight)
    {
        // BuildHomeworkScreen binds these two handlers and is also the place that sets
        // m_examNoticeRight, so a value other than 0 tells that they are there. Left bound, they
        // would call PlaceExamNotice while the children are being destroyed, with m_backdrop
        // pointing to a window already gone.
        m_deviceStrip->Unbind(wxEVT_SIZE, &CActivityRunDlg::OnStripSized, this);
        m_deviceStrip->Unbind(wxEVT_MOVE, &CActivityRunDlg::OnStripMoved, this);
    }
    for (auto& [id, timer] : m_timers)
        timer->Stop();
    if (g_activityRunDlg == this)
        g_activityRunDlg = nullptr;
}

// ---------------------------------------------------------------------------
// Start of the activity

void CActivityRunDlg::OnInitDialog()
{
    // Set before a builder runs: BeginActivity starts the poll timer, and OnTimerId drops each
    // tick while m_running is false. Resetting m_finished lets Finish do its work again for this
    // run.
    m_running = true;
    m_finished = false;
    m_labelBackColor = m_registerCount->GetBackgroundColour();
    const int host = theApp.GetHostType();
    const std::string& mode = m_session.m_activityMode;
    bool paper = RunModes::Is(mode, RunModes::PaperQuiz);
    bool exam = paper || RunModes::Is(mode, RunModes::Homework);
    const bool mt620 = host == HOST_MT620 || host == HOST_MT620_NONE;
    // The order of the tests counts. Free style goes first and replaces the screen of the mode.
    // Then the narrow cases come before the general ones: on an MT620 host a Homework or Paper
    // Quiz with a group mode gets BuildHomeworkScreen, and without one it falls through to
    // BuildScreenMT620.
    if (g_freeStyle && (mt620 || host == HOST_MT310 || host == HOST_MT310_NONE ||
                        host == HOST_MI150 || host == HOST_MI150_NONE))
    {
        if (!BuildFreeStyleScreen(mt620))
        {
            Finish();
            // The window is being shown: its modal run starts only after
            // this returns, and ends once it is running.
            CallAfter([this] { EndRun(wxID_CANCEL); });
            return;
        }
    }
    else if (mt620 && m_groupMode != 0 && exam)
        BuildHomeworkScreen();
    else if (mt620)
        BuildScreenMT620();
    else if ((host == HOST_MT310 || host == HOST_MT310_NONE || host == HOST_MI150 ||
              host == HOST_MI150_NONE) &&
             paper)
        BuildPaperQuizScreen();
    else if (host == HOST_MT310 || host == HOST_MT310_NONE || host == HOST_MI150 ||
             host == HOST_MI150_NONE)
        BuildScreenMT310();
    else
    {
        // No host, or several: the bare bar.
        PlaceBar();
        (void)mode;
    }
    // Placed after the builder because the builder has changed captions and, in free style,
    // created m_pictureListDlg, which decides between the two bar layouts in PlaceBar. RaisePopups
    // comes last, when the windows have their places.
    Layout();
    PlaceBar();
    RaisePopups();
}

// Starts from Cancel, so a run that ends without a code of its own does not report the OK of an
// earlier one.
int CActivityRunDlg::ShowModal()
{
    SetReturnCode(wxID_CANCEL);
    return CIconDialog::ShowModal();
}

// Needs m_hostFamily to be set already, as the timer window is laid out for it. The parent decides
// what the windows stand over: the backdrop where the mode covers the screen with it, the question
// screen in free style, otherwise the bar. The strip is only constructed here; each builder calls
// its OnInitDialog after BeginActivity, once the strip's model has its first contents.
void CActivityRunDlg::CreatePopups(wxWindow* popupParent, bool showTimer, bool showStrip)
{
    m_answerTimer = new CAnswerTimerDlg(popupParent, m_core.m_timer);
    m_answerTimer->OnInitDialog(m_core.m_hostFamily);
    m_deviceStrip =
        new CDeviceStripDlg(popupParent, m_core.m_strip, [this](int i) { return StripCaption(i); });
    m_answerTimer->SetSeconds(0);
    // Shown over the show, it leaves the keys with the show, which turns
    // the slides with them (the manager would hand them to it on showing).
    KeepOffKeyboard(*m_answerTimer);
    m_answerTimer->Show(showTimer);
    m_oralPrompt = new COralPromptDlg(popupParent);
    m_oralPrompt->Hide();
    (void)showStrip;
}

// On MT310/MI150 hosts the strip shows the number of the remote and not its position: with
// m_rosterDevices[3] at 17, position 3 reads "17". A position past the roster, and each position
// on an MT620 host, shows itself, so 3 reads "3".
std::string CActivityRunDlg::StripCaption(int i) const
{
    if (m_core.m_hostFamily == CActivityRunCore::HOSTFAM_MT310 &&
        i < static_cast<int>(m_core.m_rosterDevices.size()))
        return std::to_string(m_core.m_rosterDevices[static_cast<size_t>(i)]);
    return std::to_string(i);
}

// The order is roster, slide show, BeginActivity, strip. BeginActivity resets the state of the
// activity and sets the first command flags, so what this screen wants different, the homework
// flags for example, is written after it. The strip starts hidden and fills as students log in.
void CActivityRunDlg::BuildScreenMT620()
{
    const std::string& mode = m_session.m_activityMode;
    auto is = [&mode](const char* m) { return RunModes::Is(mode, m); };
    bool multi = m_session.m_multiModeMT620 != 0;
    m_core.m_hostFamily = CActivityRunCore::HOSTFAM_MT620;
    m_registerCaption->SetLabel("Raise Hand:");
    m_backdrop = new CBackdropDlg(this);
    m_backdrop->SetPopupCloser([this] { ClosePopups(); });
    // In these modes the backdrop covers the screen above the bar, so the timer and strip become
    // its children and stand over it instead of disappearing behind it.
    bool onBackdrop = (is(RunModes::Homework) && theApp.m_quizKind == 1) || is(RunModes::RollCall);
    CreatePopups(onBackdrop ? static_cast<wxWindow*>(m_backdrop) : this, multi, false);
    if (CAdoDatabase* db = theApp.GetDatabase())
        m_core.LoadRoster(*db, CActivityRunCore::HOSTFAM_MT620);
    // Counts the filled ids and not the length of the vector, so empty slots do not add to the
    // class size.
    m_rosterCount =
        static_cast<int>(std::count_if(m_core.m_rosterIds.begin(), m_core.m_rosterIds.end(),
                                       [](const std::string& id) { return !id.empty(); }));
    // Roll Call, Homework and questions asked by number have no slides to turn, so no show is
    // started for them.
    if (m_groupMode == 0 && !is(RunModes::RollCall) && !is(RunModes::Homework))
        StartSlideShow();
    m_core.BeginActivity(theApp.GetHostType(), m_groupMode, false);
    m_deviceStrip->OnInitDialog(CActivityRunCore::HOSTFAM_MT620, m_answerTimer->GetSize().x);
    m_deviceStrip->Hide();
    if (is(RunModes::RollCall))
        BackdropFullScreen();
    if (is(RunModes::Homework))
        HomeworkNotice();
    if (is(RunModes::PaperQuiz) || is(RunModes::Homework))
    {
        m_core.m_exam.m_autoAdvanceCaption = "F2 Auto";
        SetCommandMenu(CRunCommandFlags::MENU_HOMEWORK);
        SetModeTitle(is(RunModes::PaperQuiz) ? "Standard Exam" : "Homework");
        // These writes replace what BeginActivity set and therefore have to follow it. Paper Quiz
        // gets the page commands as well, because it runs over slides on this screen, while
        // Homework shows only its notice.
        auto& f = m_core.m_flags;
        f.m_enableHomeworkStart = f.m_enableHomeworkF1 = f.m_enableHomeworkExit = 1;
        if (is(RunModes::PaperQuiz))
            f.m_enableHomeworkPrev = f.m_enableHomeworkNext = f.m_enableHomeworkCmd32788 = 1;
        m_session.m_currentQuestion = m_session.m_questionCount;
    }
    m_examClockDlg = new CCountdownDlg(this, m_core.m_examClock);
    m_examClockDlg->OnInitDialog();
    if (is(RunModes::PaperQuiz))
        m_examClockDlg->SetTime();
    wxRect screen = CRunScreen::Rect();
    wxSize clock = m_examClockDlg->GetSize();
    // GetRight and GetBottom are the last pixel inside the screen, hence the + 1. On a 1920 by
    // 1080 screen a clock 100 wide lands at x = 1920 - 100 - 120 = 1700 and y = 1080 - 34 = 1046.
    // The 120 pixels keep it clear of the command button, which fills the last 100 of the bar.
    m_examClockDlg->SetSize(screen.GetRight() + 1 - clock.x - 120, screen.GetBottom() + 1 - 34,
                            clock.x, 33);
    m_examClockDlg->Hide();
    QuestionCountCaption();
    HideMainWindow();
}

// Loads the roster before the pop-ups and starts the show before BeginActivity. Only Roll Call and
// Quick Grouping use the backdrop, which then becomes the parent of the timer and strip. The hand
// count in the bar is hidden on this family.
void CActivityRunDlg::BuildScreenMT310()
{
    const std::string& mode = m_session.m_activityMode;
    auto is = [&mode](const char* m) { return RunModes::Is(mode, m); };
    m_core.m_hostFamily = CActivityRunCore::HOSTFAM_MT310;
    m_backdrop = new CBackdropDlg(this);
    m_backdrop->SetPopupCloser([this] { ClosePopups(); });
    bool onBackdrop = is(RunModes::RollCall) || is(RunModes::QuickGrouping);
    if (CAdoDatabase* db = theApp.GetDatabase())
        m_core.LoadRoster(*db, CActivityRunCore::HOSTFAM_MT310);
    // A survey's timer stays away until the first Start (a survey slide of
    // Multiple Mode keeps the quiz screen's timer).
    const bool timer = !is(RunModes::Survey) || m_session.m_multiModeMT310;
    CreatePopups(onBackdrop ? static_cast<wxWindow*>(m_backdrop) : this, timer, true);
    // Questions by number need no show; a Hand-raise of groups runs over it.
    if ((m_groupMode == 0 || is(RunModes::HandRaise)) && !is(RunModes::RollCall) &&
        !is(RunModes::QuickGrouping))
        StartSlideShow();
    m_core.BeginActivity(theApp.GetHostType(), m_groupMode, false);
    m_deviceStrip->OnInitDialog(CActivityRunCore::HOSTFAM_MT310, m_answerTimer->GetSize().x);
    // Shown from the start, unlike on MT620 hosts: BeginActivity has just filled the strip from
    // the roster, so there is a button for each remote before anyone answers.
    m_deviceStrip->Show();
    if (onBackdrop)
        BackdropFullScreen();
    if (is(RunModes::QuickGrouping))
    {
        m_fastGroupingDlg = new CFastGroupingDlg(m_backdrop);
        m_fastGroupingDlg->Show();
    }
    if (is(RunModes::PaperQuiz))
    {
        SetCommandMenu(CRunCommandFlags::MENU_PAPER);
        SetModeTitle("Standard Exam");
        m_core.m_flags.m_enableHomeworkStart = m_core.m_flags.m_enableHomeworkExit = 1;
    }
    else if (is(RunModes::Survey) && m_session.m_multiModeMT310)
        SetModeTitle("Grade");
    m_registerCaption->Hide();
    m_registerCount->Hide();
    QuestionCountCaption();
    HideMainWindow();
}

// The caption has no blank after the colon, so SetPageLabel goes on writing the number beside it.
// A Hand-raise of groups is left out because it runs over the slide show and still counts pages.
void CActivityRunDlg::QuestionCountCaption()
{
    // Questions by number: the bar counts them instead of the slides.
    if (m_groupMode == 1 && !RunModes::Is(m_session.m_activityMode, RunModes::Homework) &&
        !RunModes::Is(m_session.m_activityMode, RunModes::PaperQuiz) &&
        !RunModes::Is(m_session.m_activityMode, RunModes::HandRaise))
        m_pageCaption->SetLabel("Total:");
}

void CActivityRunDlg::CreateDeviceBoard()
{
    m_board = new CResponseBoardDlg(this);
    m_board->SetPopupCloser([this] { ClosePopups(); });
    // Slot 0 of m_rosterDevices is not a remote, so the vector holds one student fewer than its
    // size. With 30 students in the session and a vector of 25 the board gets remotes 1 to 24. An
    // empty vector gives -1, and the loop below adds nothing.
    int n = std::min(m_session.m_studentCount, static_cast<int>(m_core.m_rosterDevices.size()) - 1);
    std::vector<int> devices;
    for (int i = 1; i <= n; ++i)
        devices.push_back(m_core.m_rosterDevices[static_cast<size_t>(i)]);
    m_board->SetDeviceNumbers(devices);
    m_board->m_hostType = 1;
    m_board->m_testId = m_session.m_testId;
    m_board->m_testTitle = m_session.m_testTitle;
    m_board->OnInitDialog();
    m_board->Show();
}

// The board exists only on the Paper Quiz screen of MT310/MI150 hosts. On the other screens
// m_board is null, and this and the next two methods do nothing, so the core can report colours
// and answers without knowing which screen is up.
void CActivityRunDlg::SetBoardAnswerCell(int index, const std::string& text, uint32_t color)
{
    if (!m_board)
        return;
    m_board->SetAnswerText(index, text);
    m_board->SetCellColor(index, color);
}

void CActivityRunDlg::SetBoardDeviceColor(int index, uint32_t color)
{
    if (m_board)
        m_board->SetDeviceCellColor(index, color);
}

void CActivityRunDlg::ResetBoard()
{
    if (m_board)
        m_board->ResetCellColors();
}

// The screen for an MT620 Homework or Paper Quiz that runs without slides. BeginExamScreen follows
// BeginActivity, which would otherwise reset what it prepares, and the total is copied to the bar
// after both. Strip and answer timer start hidden, and a notice on the backdrop fills the screen
// above the bar.
void CActivityRunDlg::BuildHomeworkScreen()
{
    m_core.m_hostFamily = CActivityRunCore::HOSTFAM_MT620;
    m_registerCaption->SetLabel("Raise Hand:");
    m_backdrop = new CBackdropDlg(this);
    m_backdrop->SetPopupCloser([this] { ClosePopups(); });
    CreatePopups(this, false, false);
    if (CAdoDatabase* db = theApp.GetDatabase())
        m_core.LoadRoster(*db, CActivityRunCore::HOSTFAM_MT620);
    m_core.BeginActivity(theApp.GetHostType(), m_groupMode, false);
    m_core.m_exam.BeginExamScreen();
    m_deviceStrip->OnInitDialog(CActivityRunCore::HOSTFAM_MT620, m_answerTimer->GetSize().x);
    m_deviceStrip->Hide();
    m_answerTimer->Hide();
    m_pageCaption->SetLabel("Total:");
    m_page->SetLabel(wxString::FromUTF8(m_core.m_slideCountText));
    // The notice covers the screen above the bar until the exam starts.
    wxRect screen = CRunScreen::Rect();
    m_backdrop->SetSize(screen.x, screen.y, screen.width, screen.height - BAR_HEIGHT);
    bool homework = RunModes::Is(m_session.m_activityMode, RunModes::Homework);
    auto* label = m_backdrop->GetLabelCtrl();
    // Has to be set before PlaceExamNotice, which takes 0 as "this screen has no notice" and
    // returns at once.
    m_examNoticeRight = CExamModes::NoticeRight(homework, m_session.m_testTitle);
    PlaceExamNotice();
    SetBackdropNotice(m_core.m_exam.Notice(homework ? "Assigning Homework" : "Paper Quiz"),
                      CExamModes::NOTICE_IDLE);
    label->Show();
    m_backdrop->Show();
    // The strip grows as students log in and the teacher may drag it.
    m_deviceStrip->Bind(wxEVT_SIZE, &CActivityRunDlg::OnStripSized, this);
    m_deviceStrip->Bind(wxEVT_MOVE, &CActivityRunDlg::OnStripMoved, this);
    PlaceExamClock();
    HideMainWindow();
}

// The roster must be loaded before CreateDeviceBoard, which copies the numbers of the remotes out
// of it. The board takes the place of the strip, and the hand count is hidden as on the other
// screen of this family.
void CActivityRunDlg::BuildPaperQuizScreen()
{
    m_core.m_hostFamily = CActivityRunCore::HOSTFAM_MT310;
    m_backdrop = new CBackdropDlg(this);
    m_backdrop->SetPopupCloser([this] { ClosePopups(); });
    if (CAdoDatabase* db = theApp.GetDatabase())
        m_core.LoadRoster(*db, CActivityRunCore::HOSTFAM_MT310);
    CreatePopups(this, false, true);
    m_core.BeginActivity(theApp.GetHostType(), m_groupMode, false);
    m_core.m_exam.BeginExamScreen();
    CreateDeviceBoard();
    m_deviceStrip->OnInitDialog(CActivityRunCore::HOSTFAM_MT310, m_answerTimer->GetSize().x);
    // The board shows every remote with the question it is on; the strip
    // stays hidden, as it would stand over the board's header.
    m_deviceStrip->Hide();
    m_answerTimer->Hide();
    m_pageCaption->SetLabel("Total:");
    m_page->SetLabel(wxString::FromUTF8(m_core.m_slideCountText));
    m_registerCaption->Hide();
    m_registerCount->Hide();
    PlaceExamClock();
    HideMainWindow();
}

void CActivityRunDlg::PlaceExamClock()
{
    m_examClockDlg = new CCountdownDlg(this, m_core.m_examClock);
    m_examClockDlg->OnInitDialog();
    m_examClockDlg->RefreshFromModel();
    wxRect screen = CRunScreen::Rect();
    wxSize clock = m_examClockDlg->GetSize();
    m_examClockDlg->SetSize(screen.GetRight() + 1 - clock.x - 120, screen.GetBottom() + 1 - 34,
                            clock.x, 33);
    m_examClockDlg->Hide();
}

// The strip reports its place in screen coordinates, while the label is placed inside the
// backdrop, so the backdrop's origin is taken off: a strip at (2020, 50) over a backdrop at (1920,
// 0) becomes (100, 50). A hidden strip leaves the box as constructed, and the notice is then
// placed without regard to it. Called again each time the strip is moved, resized, shown or
// hidden.
void CActivityRunDlg::PlaceExamNotice()
{
    if (!m_backdrop || m_examNoticeRight == 0)
        return;
    CExamModes::Box strip;
    if (m_deviceStrip && m_deviceStrip->IsShown())
    {
        const wxRect r = m_deviceStrip->GetScreenRect();
        const wxPoint origin = m_backdrop->GetScreenPosition();
        strip = {r.x - origin.x, r.y - origin.y, r.width, r.height};
    }
    const wxSize area = m_backdrop->GetClientSize();
    const CExamModes::Box b = CExamModes::PlaceNotice(m_examNoticeRight, strip, area.x, area.y);
    m_backdrop->GetLabelCtrl()->SetSize(b.x, b.y, b.width, b.height);
}

void CActivityRunDlg::OnStripSized(wxSizeEvent& event)
{
    event.Skip();
    PlaceExamNotice();
}

void CActivityRunDlg::OnStripMoved(wxMoveEvent& event)
{
    event.Skip();
    PlaceExamNotice();
}

void CActivityRunDlg::HideMainWindow()
{
    wxWindow* main = theApp.m_pMainWnd;
    if (!main)
        return;
    // Hiding the main window would end its modal run, and with it the
    // program: it is minimised instead.
    auto* dialog = dynamic_cast<wxDialog*>(main);
    if (dialog && dialog->IsModal())
        dialog->Iconize(true);
    else
        main->Hide();
}

// Undoes both ways in which HideMainWindow puts the window away, minimised or hidden, so it need
// not know which one was used.
void CActivityRunDlg::RestoreMainWindow()
{
    wxWindow* main = theApp.m_pMainWnd;
    if (!main)
        return;
    if (auto* top = dynamic_cast<wxTopLevelWindow*>(main))
        top->Iconize(false);
    main->Show();
}

void CActivityRunDlg::StartSlideShow()
{
    // The bar and its pop-ups stay on top; a show in the window manager's
    // full-screen state would go over them whenever it has the focus.
    CSlideShowWindow::SetCoverScreenPlainly(true);
    // The cover setting is static, shared by every slide show window, so it is switched on for
    // this one start and off again before the result is looked at. A failed start therefore does
    // not leave it on.
    const bool started = m_show.Start();
    CSlideShowWindow::SetCoverScreenPlainly(false);
    if (!started)
        return;
    // The bar comes up after the show and would take the keyboard from it:
    // the show's keys turn the slides from the start, as after every slide
    // change. Handed back once the bar's run is up.
    ShowWithoutFocus(*this);
    // Runs once the event loop gets to it, when the bar is up. The show may have been closed by
    // then, which is why IsBeingDeleted is tested. The show is raised first and the pop-ups after
    // it, or it would cover them.
    CallAfter(
        [this]
        {
            for (wxWindow* w : wxTopLevelWindows)
                if (auto* show = dynamic_cast<CSlideShowWindow*>(w);
                    show && !show->IsBeingDeleted())
                    show->Raise();
            RaisePopups();
        });
    // Tied to the show, the bar and its pop-ups stay over it however the
    // manager stacks the show's window.
    for (wxWindow* w : wxTopLevelWindows)
        if (auto* show = dynamic_cast<CSlideShowWindow*>(w); show && !show->IsBeingDeleted())
            TieAbove(*this, *show);
    // The show's window goes full screen when the display gets to it, after
    // the bar is up: each time it changes size the bar and its pop-ups go
    // back over it.
    for (wxWindow* w : wxTopLevelWindows)
        if (auto* show = dynamic_cast<CSlideShowWindow*>(w))
            show->Bind(wxEVT_SIZE,
                       [](wxSizeEvent& event)
                       {
                           // Skip lets the show handle its own resize as well; without it the
                           // slide would not follow the new size.
                           event.Skip();
                           // The raise is queued and not done here, so that the resize is finished
                           // first. The activity can end in between, and IsActivityRunning keeps
                           // the queued step from bringing windows back that Finish has hidden.
                           if (CActivityRunDlg* run = g_activityRunDlg)
                               run->CallAfter(
                                   [run]
                                   {
                                       if (run->IsActivityRunning())
                                           run->RaisePopups();
                                   });
                       });
}

// The backdrop is sized both before and after its OnInitDialog, so this size holds whatever that
// call leaves behind. BAR_HEIGHT at the foot stays free for the bar. The page count is hidden, as
// the modes that come here show no slides.
void CActivityRunDlg::BackdropFullScreen()
{
    wxRect screen = CRunScreen::Rect();
    m_backdrop->SetSize(screen.x, screen.y, screen.width, screen.height - BAR_HEIGHT);
    m_backdrop->GetLabelCtrl()->Hide();
    m_backdrop->OnInitDialog();
    m_backdrop->SetSize(screen.x, screen.y, screen.width, screen.height - BAR_HEIGHT);
    m_backdrop->Show();
    m_pageCaption->Hide();
    m_page->Hide();
}

void CActivityRunDlg::HomeworkNotice()
{
    wxRect screen = CRunScreen::Rect();
    m_backdrop->SetSize(screen.x, screen.y, screen.width, screen.height - BAR_HEIGHT);
    const std::string& title = m_session.m_testTitle;
    // A title of up to 13 bytes gets 234 pixels, which is the formula's own value at 13 (13 * 13 +
    // 65), so the width grows from there without a jump: 20 bytes give 325. The size is counted in
    // UTF-8 bytes, so letters outside ASCII widen the box more than their number suggests.
    int width = title.size() > 13 ? 13 * static_cast<int>(title.size()) + 65 : 234;
    auto* label = m_backdrop->GetLabelCtrl();
    label->SetSize(screen.width * 3 / 8, screen.height * 3 / 8, width, 78);
    m_backdrop->SetLabel(wxString::Format("%s\n%s:%s\n%s:%s", "Assigning Homework", "ID",
                                          wxString::FromUTF8(m_session.m_testId), "Title",
                                          wxString::FromUTF8(title)),
                         0xE4A390);
    label->Show();
    m_backdrop->Show();
    // The blank after the colon matters: SetPageLabel takes exactly this text as the sign to leave
    // the question total alone.
    m_pageCaption->SetLabel("Total: ");
    m_core.m_slideCount = m_session.m_loadedQuestions;
    m_core.m_slideCountText = std::to_string(m_session.m_loadedQuestions);
    m_page->SetLabel(wxString::FromUTF8(m_core.m_slideCountText));
}

// The existence of m_pictureListDlg stands for free style here, and the small free-style bar is
// placed instead. Otherwise the bar spans the full width at the foot of the screen.
void CActivityRunDlg::PlaceBar()
{
    if (m_pictureListDlg)
    {
        PlaceFreeStyleBar();
        return;
    }
    wxRect screen = CRunScreen::Rect();
    SetSize(screen.x, screen.GetBottom() + 1 - BAR_HEIGHT, screen.width, BAR_HEIGHT);
    Layout();
    // The sizer does not know the button, so its place is worked out again from the new width: on
    // a bar 1920 wide it starts at 1820.
    m_commandButton->SetSize(GetClientSize().x - 100, 0, 100, 30);
}

// Each raise puts a window over those raised before it, so the list runs from the bottom of the
// stack to the top: the backdrop first, the strip and timers over it, and the bar last. Moving the
// backdrop further down the list would cover the windows that now stand on it. Hidden windows are
// passed over and stay hidden.
void CActivityRunDlg::RaisePopups()
{
    // The slide show window came up last: the bar and its pop-ups go back
    // over it.
    for (wxWindow* w : std::initializer_list<wxWindow*>{
             m_backdrop, m_board, m_questionNoWnd, m_fastGroupingDlg, m_deviceStrip, m_answerTimer,
             m_examClockDlg, m_oralPrompt, m_pictureListDlg})
        if (w && w->IsShown())
        {
            // Shown before the bar was on the screen, they were not tied to
            // it, and the toolkit may have left them off the screen.
            if (IsShown() && !IsMappedNow(*w))
            {
                w->Hide();
                w->Show();
            }
            TieAboveParent(*w);
            RaiseWithoutFocus(*w);
        }
    // The keyboard stays where the teacher is: the show's keys turn slides.
    RaiseWithoutFocus(*this);
}

// ---------------------------------------------------------------------------
// Menu

const CActivityRunDlg::MenuItem* CActivityRunDlg::FindItem(int id) const
{
    // An unknown id gives null, which FlagOf, IsCommandEnabled, CommandText and OnCommand each
    // check before they use the row.
    for (const MenuItem& item : MenuTable())
        if (item.id == id)
            return &item;
    return nullptr;
}

// The pointer leads into the core's own flags, so writing through it changes what the menu allows.
int* CActivityRunDlg::FlagOf(int id)
{
    const MenuItem* item = FindItem(id);
    return item ? &(m_core.m_flags.*(item->flag)) : nullptr;
}

// Two rules come before the flag: F2 Auto belongs to Paper Quiz and Homework alone, even if its
// flag is on, and Hand-raise has no Result in the menu it shares with Rush. The flags are ints,
// and exactly 1 means enabled. OnCommand asks here too, so the grey items of the menu and the
// refused commands cannot differ.
bool CActivityRunDlg::IsCommandEnabled(int id)
{
    const MenuItem* item = FindItem(id);
    if (!item)
        return false;
    const std::string& mode = m_session.m_activityMode;
    if (item->role == ROLE_AUTO && !RunModes::Is(mode, RunModes::PaperQuiz) &&
        !RunModes::Is(mode, RunModes::Homework))
        return false;
    if (item->menu == 172 && item->role == ROLE_RESULT && RunModes::Is(mode, RunModes::HandRaise))
        return false;
    return *FlagOf(id) == 1;
}

// Start and F2 Auto take their words from the core, which changes them as the activity goes on. In
// menus 163, 172 and 173 the page commands speak of questions when the group mode is 1; the other
// menus keep the text of the table.
wxString CActivityRunDlg::CommandText(int id)
{
    const MenuItem* item = FindItem(id);
    if (!item)
        return {};
    if (item->role == ROLE_START)
        return wxString::FromUTF8(m_core.m_startCaption);
    if (item->role == ROLE_AUTO)
        return wxString::FromUTF8(m_core.m_exam.m_autoAdvanceCaption);
    bool pages = item->menu == 163 || item->menu == 172 || item->menu == 173;
    if (pages && m_groupMode == 1 && item->role == ROLE_PREV)
        return "Previous Question";
    if (pages && m_groupMode == 1 && item->role == ROLE_NEXT)
        return "Next Question";
    return item->text;
}

// Makes a new menu on each call from the rows of m_menuId, so a change of menu, caption or flag
// shows the next time it is built. The caller owns the result.
std::unique_ptr<wxMenu> CActivityRunDlg::BuildCommandMenu()
{
    auto menu = std::make_unique<wxMenu>();
    for (const MenuItem& item : MenuTable())
    {
        if (item.menu != m_menuId)
            continue;
        menu->Append(item.id - MENU_ID_OFFSET, CommandText(item.id));
        menu->Enable(item.id - MENU_ID_OFFSET, IsCommandEnabled(item.id));
    }
    return menu;
}

void CActivityRunDlg::OnMenu(wxCommandEvent& event)
{
    OnCommand(event.GetId() + MENU_ID_OFFSET);
}

// Menus 170 and 359 share their roles but not their handlers: menu 359 leads to the OnPaperQuiz...
// methods, menu 170 to the OnHomework... ones. The page commands, F2 Auto and F1 have rows only in
// menu 170 and need no choice. Result has a row in neither and falls to the default.
void CActivityRunDlg::OnExamCommand(int menu, Role role)
{
    CExamModes& exam = m_core.m_exam;
    bool screen = menu == CRunCommandFlags::MENU_PAPER;
    switch (role)
    {
    case ROLE_PREV:
        exam.OnHomeworkPrevPage();
        break;
    case ROLE_NEXT:
        exam.OnHomeworkNextPage();
        break;
    case ROLE_AUTO:
        exam.OnHomeworkAutoAdvance();
        break;
    case ROLE_START:
        screen ? exam.OnPaperQuizStart() : exam.OnHomeworkStart();
        break;
    case ROLE_STOP:
        screen ? exam.OnPaperQuizStop() : exam.OnHomeworkStop();
        break;
    case ROLE_REPORT:
        screen ? exam.OnPaperQuizReport() : exam.OnHomeworkReport();
        break;
    case ROLE_F1:
        if (m_core.m_flags.m_enableHomeworkF1 == 1)
            OnF1();
        break;
    case ROLE_EXIT:
        screen ? exam.OnPaperQuizExit() : exam.OnHomeworkExit();
        break;
    default:
        break;
    }
}

void CActivityRunDlg::OnCommand(int id)
{
    const MenuItem* item = FindItem(id);
    // Every command does nothing while its item is disabled.
    if (!item || !IsCommandEnabled(id))
        return;
    if (item->menu == CRunCommandFlags::MENU_HOMEWORK || item->menu == CRunCommandFlags::MENU_PAPER)
    {
        OnExamCommand(item->menu, item->role);
        return;
    }
    switch (item->role)
    {
    case ROLE_PREV:
        m_core.OnQuizPrevPage();
        break;
    case ROLE_NEXT:
        m_core.OnQuizNextPage();
        break;
    case ROLE_START:
        m_core.OnQuizStart();
        // The start can be refused, so the media is looked for only when a question is really
        // open. PlaySlideMedia must run before GetMediaFile, since it is what sets the file for
        // this slide. The player is created on first need and used again for later slides.
        if (m_core.m_questionOpen && m_core.PlaySlideMedia())
        {
            if (!m_mediaPlayer)
                m_mediaPlayer = new CMediaPlayerDlg(this);
            static_cast<CMediaPlayerDlg*>(m_mediaPlayer)->PlayFile(theApp.GetMediaFile());
        }
        break;
    case ROLE_STOP:
        m_core.OnQuizStop();
        break;
    case ROLE_REPORT:
        m_core.OnQuizReport();
        break;
    case ROLE_RESULT:
        m_core.OnQuizResult();
        break;
    case ROLE_F1:
        OnF1();
        break;
    case ROLE_F2:
        OnF2();
        break;
    case ROLE_EXIT:
        m_core.OnQuizExit();
        break;
    default:
        break;
    }
}

// The core decides whether the press shows or hides the strip, so its state is compared before and
// after. Only a strip that has just come up is laid out again.
void CActivityRunDlg::OnF1()
{
    bool before = m_deviceStrip && m_deviceStrip->IsShown();
    m_core.OnToggleDeviceStrip();
    if (m_deviceStrip && !before && m_deviceStrip->IsShown())
        m_deviceStrip->Relayout();
}

void CActivityRunDlg::OnF2()
{
    if (m_deviceStrip)
        m_core.OnCycleDeviceLabels();
}

// 0 docks the strip on the left and -1 on the right; any other value, such as the 1 that
// m_deviceLabelMode starts with, docks it at the top. The pop-ups are raised again afterwards, so
// the moved windows stay over the slide show.
void CActivityRunDlg::DockDeviceStrip(int labelMode)
{
    if (!m_deviceStrip || !m_answerTimer)
        return;
    // Left, right and top in turn from each Start; the timer keeps to the
    // upper corner away from the strip.
    switch (labelMode)
    {
    case 0:
        m_deviceStrip->LayoutLeft();
        m_answerTimer->MoveToCorner(true);
        break;
    case -1:
        m_deviceStrip->LayoutRight();
        m_answerTimer->MoveToCorner(false);
        break;
    default:
        m_deviceStrip->LayoutTop();
        m_answerTimer->MoveToCorner(true);
        break;
    }
    RaisePopups();
}

// The bar can be dragged only in free style, and not by its last 21 pixels, the same strip that
// PlaceFreeStyleBar keeps the counter out of. On a client width of 300 a press at x = 278 starts a
// drag and one at 279 does not.
bool CActivityRunDlg::StartsBarDrag(const wxPoint& p) const
{
    return g_freeStyle && p.x < GetClientSize().x - 21;
}

// The press may come from a label, with a position relative to that label, so it is turned into
// bar coordinates by way of the screen: 5 pixels into a label at x = 120 counts as 125. The bar
// then captures the mouse, which keeps motion events coming to it when the pointer runs ahead of
// it or crosses a label.
void CActivityRunDlg::OnBarLeftDown(wxMouseEvent& event)
{
    auto* from = static_cast<wxWindow*>(event.GetEventObject());
    wxPoint p = ScreenToClient(from->ClientToScreen(event.GetPosition()));
    if (!StartsBarDrag(p))
    {
        event.Skip();
        return;
    }
    m_draggingBar = true;
    m_dragOffset = p;
    if (!HasCapture())
        CaptureMouse();
}

// The grabbed point stays under the pointer: grabbed at (50, 10) and with the pointer now at (450,
// 610) on the screen, the bar moves to (400, 600).
void CActivityRunDlg::OnBarMotion(wxMouseEvent& event)
{
    if (m_draggingBar && event.LeftIsDown())
        Move(ClientToScreen(event.GetPosition()) - m_dragOffset);
    event.Skip();
}

void CActivityRunDlg::OnBarLeftUp(wxMouseEvent& event)
{
    m_draggingBar = false;
    // The capture may already have been lost, and wxWidgets does not allow releasing a mouse the
    // window does not hold.
    if (HasCapture())
        ReleaseMouse();
    event.Skip();
}

// ---------------------------------------------------------------------------
// Timers

void CActivityRunDlg::StartTimer(int id, int periodMs)
{
    // The first use of an id adds an empty slot, which then gets its wxTimer; later starts use the
    // same object, and starting a running timer restarts it with the new period. Periods below 1
    // are raised to 1, as wxTimer would read -1 as "keep the previous interval".
    auto& timer = m_timers[id];
    if (!timer)
        timer = std::make_unique<wxTimer>(this, id);
    timer->Start(std::max(1, periodMs));
}

void CActivityRunDlg::KillTimer(int id)
{
    auto it = m_timers.find(id);
    if (it != m_timers.end())
        it->second->Stop();
}

bool CActivityRunDlg::IsTimerRunning(int id) const
{
    auto it = m_timers.find(id);
    return it != m_timers.end() && it->second->IsRunning();
}

// Blocks the whole window thread: no tick, repaint or click is handled until it returns. A
// negative time counts as 0.
void CActivityRunDlg::Pause(int ms)
{
    wxMilliSleep(static_cast<unsigned long>(std::max(0, ms)));
}

void CActivityRunDlg::OnTimerEvent(wxTimerEvent& event)
{
    OnTimerId(event.GetId());
}

void CActivityRunDlg::OnTimerId(int id)
{
    // A tick already queued when Finish stopped the timers can still arrive here; it is dropped,
    // so the core does no work after the end.
    if (!m_running)
        return;
    // Sets m_inPoll for the length of one host read and puts back the value it found, not plain
    // false. If one read runs inside another, the flag stays on when the inner one ends, and the
    // outer one shows the changes.
    struct PollScope
    {
        bool& flag;
        bool was = flag;
        explicit PollScope(bool& f) : flag(f) { flag = true; }
        ~PollScope() { flag = was; }
    };
    // No window runs its modal loop inside a tick: it waits for the tick to
    // return, and the host is read while it is open.
    CPutOffOpener::HandlerScope handler(m_opener);
    switch (id)
    {
    case TIMER_HOST_POLL:
    {
        // A window waits to be opened: the host is not read until it has come up, so the keys read
        // next are handled with that window already open.
        if (m_opener.Waiting())
            break;
        {
            // The inner braces end the scope before ShowPollChanges is called. With m_inPoll still
            // set, that call would return at once and the new count would stay unseen.
            PollScope poll(m_inPoll);
            m_traffic620.OnHostPoll();
        }
        ShowPollChanges();
        break;
    }
    case TIMER_RECORD_POLL:
    {
        if (m_opener.Waiting())
            break;
        {
            PollScope poll(m_inPoll);
            m_traffic310.OnHostRecords();
        }
        ShowPollChanges();
        break;
    }
    case TIMER_SEND_TICK:
        m_traffic620.OnSendTick();
        break;
    case TIMER_SECOND:
        m_core.OnAnswerTimerTick();
        break;
    case TIMER_AUTO_ADVANCE:
        m_core.OnAutoAdvanceTimer();
        break;
    case TIMER_INFO_BOX:
        m_core.OnInfoBoxTimer();
        break;
    case TIMER_ORAL_PROMPT:
        m_core.m_rush.OnPromptTick();
        break;
    case TIMER_EXAM_CLOCK:
        m_core.OnExamClockTick();
        if (m_examClockDlg)
            m_examClockDlg->RefreshFromModel();
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------------------
// What the core shows

void CActivityRunDlg::SetAnsweredLabel(const std::string& text)
{
    // A poll reads many answers at the line rate: the count is shown once,
    // when the poll returns, not measured again for each of them.
    if (m_inPoll)
    {
        // A later text replaces an earlier one, so only the last count of the read is kept. If one
        // read brings answers 1 to 30, the label changes once, to the final figure.
        m_pollAnswered = text;
        m_pollAnsweredSet = true;
        return;
    }
    const wxString label = wxString::FromUTF8(text);
    if (m_answered->GetLabel() != label)
        m_answered->SetLabel(label);
}

void CActivityRunDlg::ShowPollChanges()
{
    if (m_inPoll)
        return; // the outer poll shows them
    if (m_pollAnsweredSet)
    {
        // Each mark is cleared before its update is made. As m_inPoll is off by now, the calls to
        // SetAnsweredLabel and RefreshDeviceStrip go through to the controls instead of being
        // saved up again.
        m_pollAnsweredSet = false;
        SetAnsweredLabel(m_pollAnswered);
    }
    if (m_pollStripChanged)
    {
        m_pollStripChanged = false;
        RefreshDeviceStrip();
    }
}

void CActivityRunDlg::SetPageLabel(const std::string& text)
{
    if (m_pageCaption->GetLabel() == "Total: ")
        return; // the homework screen shows the question total instead
    m_page->SetLabel(wxString::FromUTF8(text));
}

void CActivityRunDlg::SetStatusLine(const std::string& text, bool shown)
{
    m_status->SetLabel(wxString::FromUTF8(text));
    m_status->Show(shown);
    Layout();
}

// The bar has no title of its own, so the name of the mode stands on the answer timer's window. A
// title set before CreatePopups has made that window is dropped, which is why the builders set it
// afterwards.
void CActivityRunDlg::SetModeTitle(const std::string& title)
{
    if (m_answerTimer)
        m_answerTimer->SetTitle(wxString::FromUTF8(title));
}

void CActivityRunDlg::SetCommandMenu(int menuId)
{
    m_menuId = menuId;
    m_commandButton->SetCaption("Command");
    m_commandButton->SetBkColor(0x00FF00);
}

void CActivityRunDlg::SetRegistrationLabel(int count, bool alert)
{
    m_registerCount->SetLabel(wxString::Format("%d", count));
    for (wxStaticText* l : {m_registerCaption, m_registerCount})
        l->SetForegroundColour(alert ? *wxRED : *wxBLACK);
    // The ordinary bar is laid out anew because the count may have become wider. The free-style
    // bar has no sizer: it is widened to make room for the hand count at the first alert on an
    // MT620 host, and m_barWidened keeps this from being done twice.
    if (!m_pictureListDlg)
        Layout();
    else if (alert && !m_barWidened && m_core.m_hostFamily == CActivityRunCore::HOSTFAM_MT620)
        WidenFreeStyleBar();
}

// The exam notice is placed again in either case, as it keeps clear of a strip that is shown and
// can take the space back from one that is hidden.
void CActivityRunDlg::ShowDeviceStrip(bool show)
{
    if (!m_deviceStrip)
        return;
    if (show)
    {
        // Raised each time: the slide show window may have come up over it.
        m_deviceStrip->Show();
        TieAboveParent(*m_deviceStrip);
        RaiseWithoutFocus(*m_deviceStrip);
    }
    else
        m_deviceStrip->Hide();
    PlaceExamNotice();
}

void CActivityRunDlg::RefreshDeviceStrip()
{
    if (m_inPoll)
        m_pollStripChanged = true;
    else if (m_deviceStrip)
        m_deviceStrip->RefreshButtons();
}

void CActivityRunDlg::ShowAnswerTimer(bool show)
{
    if (!m_answerTimer)
        return;
    m_answerTimer->Show(show);
    if (show)
    {
        TieAboveParent(*m_answerTimer);
        RaiseWithoutFocus(*m_answerTimer);
    }
}

void CActivityRunDlg::RefreshAnswerTimer()
{
    if (m_answerTimer)
        m_answerTimer->RefreshFromModel();
}

void CActivityRunDlg::ShowTimedInfo(const std::string& text)
{
    // The registry holds one window per state, so an earlier box is closed before the new one
    // takes its entry. The box is shown without a modal loop, and the core goes on running while
    // it is up.
    ClosePopup(CActivityRunCore::POPUP_INFO_BOX);
    auto* box = new CTimedInfoDlg(this, text);
    RegisterPopup(CActivityRunCore::POPUP_INFO_BOX, box);
    // The keys stay with the show: a box that took them would, on closing,
    // leave the manager to hand them (and the top of the screen) to
    // whatever window had them before the show, the slide window say.
    KeepOffKeyboard(*box);
    box->Show();
}

void CActivityRunDlg::ShowMessage(const std::string& text)
{
    AfterHostRead([this, text] { CUiService::Message(text, wxOK | wxICON_INFORMATION, this); });
}

// Outside a timer tick the step runs at once, before this returns. Inside one, a modal loop would
// hold up the tick, so the step is handed to the opener and runs after the tick is over. The
// caller must not count on it being done on return. If the activity ends in between, the step is
// dropped.
void CActivityRunDlg::AfterHostRead(std::function<void()> step)
{
    if (!m_opener.InHandler())
    {
        step();
        return;
    }
    m_opener.Run(
        [this, step]
        {
            if (m_running)
                step();
        });
}

bool CActivityRunDlg::ConfirmExit()
{
    CExitConfirmDlg dialog(this);
    // Registered so that PostToPopup and ClosePopup can reach a dialog that lives on this method's
    // stack. The entry is erased before the dialog goes out of scope, or the map would keep a
    // pointer to a dead object; erasing a state that ClosePopup has already removed does nothing.
    RegisterPopup(CActivityRunCore::POPUP_EXIT_CONFIRM, &dialog);
    int result = CUiService::RunModal(dialog);
    m_popups.erase(CActivityRunCore::POPUP_EXIT_CONFIRM);
    return result == wxID_OK;
}

// Makes a window known under its state, the key by which the core sends it messages and closes it.
// A window registered under a state already in use replaces the earlier entry without closing that
// window.
void CActivityRunDlg::RegisterPopup(int state, wxWindow* window)
{
    m_popups[state] = window;
    // Over the show once the display has it, whatever the manager did with
    // a window it had not been asked to focus.
    window->Bind(wxEVT_SHOW,
                 [window](wxShowEvent& e)
                 {
                     e.Skip();
                     if (e.IsShown())
                         window->CallAfter(
                             [window]
                             {
                                 TieAboveParent(*window);
                                 window->Raise();
                             });
                 });
    // A pop-up that goes away by itself leaves the registry with it.
    window->Bind(wxEVT_DESTROY,
                 [this, state, window](wxWindowDestroyEvent& e)
                 {
                     // The entry is removed only if it still points to this window: a box that is
                     // destroyed late must not take out the newer one registered under the same
                     // state. Clearing m_popupKeyWaiting frees the keys that were held back for a
                     // pop-up that will not answer any more.
                     auto it = m_popups.find(state);
                     if (it != m_popups.end() && it->second == window)
                         m_popups.erase(it);
                     if (m_popupKeyWaiting == window)
                         m_popupKeyWaiting = nullptr;
                     e.Skip();
                 });
}

bool CActivityRunDlg::IsPopupOpen(int state)
{
    auto it = m_popups.find(state);
    return it != m_popups.end() && it->second->IsShown();
}

void CActivityRunDlg::ClosePopup(int state)
{
    auto it = m_popups.find(state);
    if (it == m_popups.end())
        return;
    wxWindow* window = it->second;
    // Taken out of the map before the window is closed, so nothing that runs during the closing
    // can find it and close it a second time.
    m_popups.erase(it);
    // A modal pop-up belongs to the code that opened it, on its stack or in a unique_ptr, so only
    // its loop is ended and the owner destroys it. A modeless one, like the timed box, has no such
    // owner and is handed to the toolkit with Destroy.
    if (auto* dialog = dynamic_cast<CIconDialog*>(window); dialog && dialog->IsModal())
        dialog->EndDialog(wxID_CANCEL);
    else
        window->Destroy();
}

void CActivityRunDlg::ClosePopups()
{
    // What a press on the backdrop closes: the result windows and questions.
    for (int state : {CActivityRunCore::POPUP_REPORT, CActivityRunCore::POPUP_ROLL_CALL_RESULTS,
                      CActivityRunCore::POPUP_EXIT_CONFIRM, CActivityRunCore::POPUP_INFO_BOX,
                      CActivityRunCore::POPUP_GROUPING_RESULT})
        if (IsPopupOpen(state))
        {
            ClosePopup(state);
            // One press closes one window, the first open one in the order of the list: with the
            // report and the information box both up, the report goes first and the box needs a
            // second press.
            return;
        }
}

void CActivityRunDlg::PostToPopup(int state, int message, int wParam)
{
    auto it = m_popups.find(state);
    if (it == m_popups.end())
        return;
    wxWindow* popup = it->second;
    PostAppMessage(popup, message, wParam);
    // The keys read after it wait until the pop-up has taken it (or is gone).
    m_popupKeyWaiting = popup;
    // Queued on the pop-up behind the message, so it runs once the message has been taken. A
    // pop-up destroyed before that drops the call, and its destroy handler clears the mark
    // instead. The comparison leaves the mark alone if it has since passed to another pop-up.
    popup->CallAfter(
        [this, popup]
        {
            if (m_popupKeyWaiting == popup)
                m_popupKeyWaiting = nullptr;
        });
}

// Opens the window of a state and returns only when it has been closed, as each of them runs
// modally. The exit confirmation and the timed box have methods of their own, and a state without
// a branch here opens nothing.
void CActivityRunDlg::OpenPopup(int state)
{
    CRunResultsInput input = Results();
    // Asked first because it takes over POPUP_REPORT in the Survey and Grade modes; below this
    // line the state stands for the ordinary activity report.
    if (OpenGroupOrSurveyPopup(state))
        return;
    if (state == CActivityRunCore::POPUP_REPORT)
    {
        CActivityReportDlg dialog(this, input, nullptr, &m_session);
        // The opener holds the dialog and the results by reference. Both are locals of this block,
        // which is not left before the modal run below has ended, so they outlive each use of it.
        dialog.SetDetailOpener(
            [this, &dialog, &input](const std::string& key, const std::string&)
            {
                CStudentAnswerDetailDlg detail(&dialog, input, nullptr, &m_session);
                detail.m_studentKey = key;
                CUiService::RunModal(detail);
            });
        dialog.SetHistogramOpener(
            [this](const CActivityReportModel::AnswerHistogram& histogram)
            {
                // The remote's keys go to the histogram while it is up.
                m_core.m_popupState = CActivityRunCore::POPUP_ANSWER_HISTOGRAM;
                RunAnswerHistogram(histogram);
                // Given back once the histogram has closed. Otherwise the next key of the remote
                // would be sent to a window that is no longer there and the report could not be
                // closed with it.
                m_core.m_popupState = CActivityRunCore::POPUP_REPORT;
            });
        RegisterPopup(state, &dialog);
        CUiService::RunModal(dialog);
        m_popups.erase(state);
    }
    else if (state == CActivityRunCore::POPUP_ANSWER_HISTOGRAM)
    {
        // The remote's F1 in the report: the report closed, its histogram opens.
        if (CAdoDatabase* db = theApp.GetDatabase())
            RunAnswerHistogram(CActivityReportModel(*db, m_session, input).BuildAnswerHistogram());
    }
    else if (state == CActivityRunCore::POPUP_HISTOGRAM)
    {
        CHistogramDlg dialog(this, input, &m_session);
        dialog.m_hostFamily = m_core.m_hostFamily;
        dialog.SetDetailsOpener([this] { OpenDetailsOver(CActivityRunCore::POPUP_HISTOGRAM); });
        RegisterPopup(state, &dialog);
        CUiService::RunModal(dialog);
        m_popups.erase(state);
    }
    else if (state == CActivityRunCore::POPUP_ROLL_CALL_RESULTS)
        RunPopup(state,
                 std::make_unique<CRollCallResultsDlg>(this, m_core.m_rollCall.m_attendance));
    else if (state == CActivityRunCore::POPUP_ORAL_SETTING)
        RunPopup(state, std::make_unique<COralSettingDlg>(this, m_core.m_oral));
    else if (state == CActivityRunCore::POPUP_MARK)
        RunPopup(state, std::make_unique<CMarkDlg>(this, m_core.m_handRaise.m_markPoints));
    else if (state == CActivityRunCore::POPUP_GROUPING_RESULT)
        RunPopup(state, std::make_unique<CGroupingResultsDlg>(this, m_core.m_grouping.m_counts));
    else if (state == CActivityRunCore::POPUP_VOTE_RESULT)
        RunPopup(state, std::make_unique<CVoteResultDlg>(this, input, &m_session));
    else if (state == CActivityRunCore::POPUP_VOTE_REPORT)
        RunPopup(state, std::make_unique<CItemCountReportDlg>(
                            this, m_core.m_hostFamily == CActivityRunCore::HOSTFAM_MT620 ? 2 : 1,
                            &m_session));
    else if (state == CActivityRunCore::POPUP_DETAILS)
        RunPopup(state, std::make_unique<CAnswerDetailsDlg>(this, input, nullptr, &m_session));
}

void CActivityRunDlg::ShowBackdrop(bool show)
{
    if (!m_backdrop)
        return;
    m_backdrop->Show(show);
    // A backdrop that has just come up can cover the strip, the timers and the boards, so they are
    // raised over it again.
    if (show)
        RaisePopups();
}

void CActivityRunDlg::SetBackdropNotice(const std::string& text, uint32_t color)
{
    if (m_backdrop)
        m_backdrop->SetLabel(wxString::FromUTF8(text), color);
}

void CActivityRunDlg::ShowExamClock(bool show)
{
    if (!m_examClockDlg)
        return;
    m_examClockDlg->RefreshFromModel();
    m_examClockDlg->Show(show);
    if (show)
        m_examClockDlg->Raise();
}

void CActivityRunDlg::RefreshExamClock()
{
    if (m_examClockDlg)
        m_examClockDlg->RefreshFromModel();
}

// Returns true when it has dealt with the state, which ends OpenPopup, and false to leave the
// state to the general branches there. The same POPUP_REPORT thus opens a survey report, a grade
// report or the activity report, depending on the mode.
bool CActivityRunDlg::OpenGroupOrSurveyPopup(int state)
{
    using C = CActivityRunCore;
    const CSurvey& survey = m_core.m_survey;
    if (state == C::POPUP_REPORT && m_core.IsMode(RunModes::Survey))
    {
        auto dialog = std::make_unique<CSurveyReportDlg>(this);
        dialog->m_objectNames = survey.m_surveyItemNames;
        dialog->m_pointSums = survey.m_surveyItemScores;
        dialog->m_respondents = survey.ReportRespondents();
        RunPopup(state, std::move(dialog));
        return true;
    }
    if (state == C::POPUP_REPORT && m_core.IsMode(RunModes::Grade))
    {
        // The candidates graded so far with the average of their numbers.
        auto dialog = std::make_unique<CSurveyReportDlg>(this);
        dialog->m_objectNames = m_core.m_exam.m_gradeItems;
        dialog->m_pointSums = m_core.m_exam.GradeAverages();
        // The averages go in where the survey report passes sums of points. With 1 as the number
        // of respondents, a division by it leaves them as they are.
        dialog->m_respondents = 1;
        RunPopup(state, std::move(dialog));
        return true;
    }
    if (state == C::POPUP_SURVEY_RESULT)
    {
        RunPopup(state,
                 std::make_unique<CSurveyResultDlg>(this, survey.ResultData(), m_core.m_freeStyle));
        return true;
    }
    if (state != C::POPUP_GROUP_REPORT)
        return false;
    CGroupReportDlg dialog(this, m_core, theApp.GetDatabase());
    RegisterPopup(state, &dialog);
    CUiService::RunModal(dialog);
    // The group report leaves the registry before Detail is looked at, so the activity report
    // opens with no trace of it. The run can end while the dialog is up, hence the test of
    // m_running before another window is opened.
    m_popups.erase(state);
    // Detail: the activity report in its place.
    if (dialog.DetailChosen() && m_running)
        m_core.OpenModalPopup(C::POPUP_REPORT);
    return true;
}

void CActivityRunDlg::OpenDetailsOver(int state)
{
    // The remote's keys go to the details while they are up, then back to
    // the window they opened from.
    m_core.m_popupState = CActivityRunCore::POPUP_DETAILS;
    // Does not return until the details are closed, so the line after it gives the keys back at
    // the right moment. The state must be set before this call, or keys pressed meanwhile would go
    // to the window underneath.
    OpenPopup(CActivityRunCore::POPUP_DETAILS);
    m_core.m_popupState = static_cast<uint8_t>(state);
}

// Shows the answers of one question in the survey's result window by copying the report's figures
// into that window's data. The counts, option texts and number of participants go over unchanged.
void CActivityRunDlg::RunAnswerHistogram(const CActivityReportModel::AnswerHistogram& histogram)
{
    CSurveyResultData data;
    data.title = histogram.title;
    data.optionCount = histogram.optionCount;
    data.counts = histogram.optionCounts;
    data.optionTexts = histogram.optionTexts;
    data.totalPoints = static_cast<float>(histogram.totalPoints);
    data.participants = histogram.participants;
    auto dialog = std::make_unique<CSurveyResultDlg>(this, data, m_core.m_freeStyle);
    dialog->m_surveyMode = 0;
    // Options count from 1, so 0 or less means that no option is marked as right and is passed on
    // as -1; option 2 stays 2.
    dialog->m_correctOption = histogram.correctOption > 0 ? histogram.correctOption : -1;
    dialog->SetDetailsOpener([this] { OpenDetailsOver(CActivityRunCore::POPUP_ANSWER_HISTOGRAM); });
    RunPopup(CActivityRunCore::POPUP_ANSWER_HISTOGRAM, std::move(dialog));
}

// Owns the dialog for the length of its modal run. The registry entry is removed before the
// unique_ptr frees the dialog on return, so the map does not keep a dead pointer.
void CActivityRunDlg::RunPopup(int state, std::unique_ptr<CIconDialog> dialog)
{
    RegisterPopup(state, dialog.get());
    CUiService::RunModal(*dialog);
    m_popups.erase(state);
}

void CActivityRunDlg::ShowOralPrompt(const std::string& name, const std::string& message,
                                     const std::string& countdown)
{
    if (!m_oralPrompt)
        return;
    m_oralPrompt->ShowStudent(name, message, countdown);
    m_oralPrompt->Show();
    m_oralPrompt->Raise();
}

void CActivityRunDlg::SetOralPromptText(const std::string& countdown)
{
    if (m_oralPrompt)
        m_oralPrompt->SetCountdown(countdown);
}

void CActivityRunDlg::SetOralPromptMessage(const std::string& message)
{
    if (m_oralPrompt)
        m_oralPrompt->SetMessage(message);
}

void CActivityRunDlg::EnableCommandButton(bool enable)
{
    m_commandButton->Enable(enable);
}

void CActivityRunDlg::HideOralPrompt()
{
    if (m_oralPrompt)
        m_oralPrompt->Hide();
}

// Stops the playing only. The player window is kept, and the next slide with media uses it again.
void CActivityRunDlg::CloseMediaPlayer()
{
    if (m_mediaPlayer)
        static_cast<CMediaPlayerDlg*>(m_mediaPlayer)->Stop();
}

void CActivityRunDlg::ShowHostLinkLost(bool lost)
{
    m_statusCaption->SetLabel(
        lost ? wxString::FromUTF8(CStringTable::Load(CActivityRunCore::STR_HOST_LINK_LOST))
             : wxString("Status Bar"));
    m_statusCaption->SetForegroundColour(lost ? *wxRED : *wxBLACK);
    Layout();
}

CRunResultsInput CActivityRunDlg::Results() const
{
    CRunResultsInput input = CRunResultsInput::FromRunCore(m_core);
    // The group mode of this window is written over whatever the core's copy holds, so the reports
    // go by the mode the window was opened with.
    input.m_groupMode = m_groupMode;
    return input;
}

// A static inside the function, so the results outlive the window and can still be read after the
// run. Finish fills it; before the first run ends it holds a default object.
CRunResultsInput& CActivityRunDlg::LastResults()
{
    static CRunResultsInput last;
    return last;
}

// Can be reached more than once, by EndActivity and by a close of the window for instance, so
// m_finished lets only the first call through. m_running goes off before the rest is taken down,
// so a late tick or a step that was put off finds the activity over.
void CActivityRunDlg::Finish()
{
    if (m_finished)
        return;
    m_finished = true;
    m_running = false;
    for (auto& [id, timer] : m_timers)
        timer->Stop();
    LastResults() = Results();
    m_popupKeyWaiting = nullptr;
    if (m_core.m_hostFamily == CActivityRunCore::HOSTFAM_MT310)
        m_traffic310.HandOnUnread();
    m_session.m_programState = CQuizSession::STATE_IDLE;
    // By number: report, histogram, details, information box and exit confirmation. A modal one
    // among them is only told to end; the method that opened it goes on after this one has
    // returned.
    for (int state : {1, 3, 6, 12, 14})
        ClosePopup(state);
    if (m_mediaPlayer)
        static_cast<CMediaPlayerDlg*>(m_mediaPlayer)->Stop();
    // The windows are hidden and not destroyed. Most go with the bar as its descendants; the
    // question screen has no parent and is destroyed in the destructor.
    for (wxWindow* w : std::initializer_list<wxWindow*>{
             m_deviceStrip, m_answerTimer, m_examClockDlg, m_backdrop, m_oralPrompt,
             m_fastGroupingDlg, m_pictureListDlg, m_questionNoWnd, m_board})
        if (w)
            w->Hide();
}

// An ending asked for by the core reports OK. A closed window and a free-style start that fails
// report Cancel, so the caller of ShowModal can tell them apart.
void CActivityRunDlg::EndActivity()
{
    Finish();
    EndRun(wxID_OK);
}

// EndModal may be called only on a dialog that runs modally. Shown any other way, the bar stores
// the code and hides itself.
void CActivityRunDlg::EndRun(int code)
{
    if (IsModal())
        EndModal(code);
    else
    {
        SetReturnCode(code);
        Hide();
    }
}

void CActivityRunDlg::OnClose(wxCloseEvent&)
{
    // The poll timers of the family stop; nothing else is sent.
    if (m_core.m_hostFamily == CActivityRunCore::HOSTFAM_MT310)
        KillTimer(TIMER_RECORD_POLL);
    else
    {
        KillTimer(TIMER_HOST_POLL);
        KillTimer(TIMER_SEND_TICK);
    }
    Finish();
    EndRun(wxID_CANCEL);
}

wxString CActivityRunDlg::LabelText(int id) const
{
    wxWindow* w = FindWindow(id);
    return w ? w->GetLabel() : wxString();
}

// ---------------------------------------------------------------------------
// Free style

bool CActivityRunDlg::BuildFreeStyleScreen(bool mt620)
{
    const int family = mt620 ? CActivityRunCore::HOSTFAM_MT620 : CActivityRunCore::HOSTFAM_MT310;
    m_core.m_hostFamily = family;
    CAdoDatabase* db = theApp.GetDatabase();
    if (db)
        m_core.LoadRoster(*db, family);
    // The question screen holds the cut picture over the whole screen; the
    // answer timer and the strip stay over it.
    m_questionNoWnd = new CQuestionNoWnd(nullptr, m_core.m_flags);
    m_questionNoWnd->Hide();
    CreatePopups(m_questionNoWnd, false, true);
    m_pictureListDlg = new CPictureListDlg(this, m_core.m_freeStyleRules, *m_questionNoWnd);
    m_pictureListDlg->Hide();
    m_core.BeginActivity(theApp.GetHostType(), 1, true);
    m_deviceStrip->OnInitDialog(family, m_answerTimer->GetSize().x);
    m_deviceStrip->Show();
    // Comes after BeginActivity, which resets the state, and before HideMainWindow, so a start
    // that fails here has not put the main window away. db may be null when no database is open
    // and is passed on as it is.
    if (!m_core.m_freeStyleRules.Begin(db))
        return false;
    if (mt620)
        m_registerCaption->SetLabel("Raise Hand:");
    else
    {
        m_registerCaption->Hide();
        m_registerCount->Hide();
    }
    m_pageCaption->Hide();
    m_page->Hide();
    HideMainWindow();
    return true;
}

// Measures the labels, lets CFreeStyle::Bar work out the rectangles and puts each control in its
// place. Widths that will grow get a lower limit, so a longer count later on still fits without a
// new layout.
void CActivityRunDlg::PlaceFreeStyleBar()
{
    wxRect screen = CRunScreen::Rect();
    auto width = [](wxWindow* w) { return w->GetBestSize().x; };
    CFreeStyle::BarWidths w;
    w.answeredCaption = width(m_answeredCaption);
    // Room for a full class's count ("400/400").
    w.answered = std::max(width(m_answered), m_answered->GetTextExtent("000/000").x);
    w.counter = std::max(width(m_statusCaption), 60);
    w.registerCaption = width(m_registerCaption);
    // Room for the count of up to 20 registrations, empty as it starts.
    w.countWidth = std::max(width(m_registerCount), m_registerCount->GetTextExtent("00").x);
    w.registerFrame = w.registerCaption + w.countWidth + 30;
    w.captionHeight = m_answeredCaption->GetBestSize().y;
    w.answeredHeight = m_answered->GetBestSize().y;
    w.counterHeight = m_statusCaption->GetBestSize().y;
    w.countHeight = m_registerCount->GetBestSize().y;
    const bool mt620 = m_core.m_hostFamily == CActivityRunCore::HOSTFAM_MT620;
    const CFreeStyle::BarLayout b = CFreeStyle::Bar(w, mt620, screen.height);
    // The labels are placed by hand: the bar is too small for the sizer.
    SetSizer(nullptr);
    auto place = [](wxWindow* c, const CFreeStyle::Rect& r)
    { c->SetSize(r.x, r.y, r.width, r.height); };
    // The counter shows after the answered count, inside the bar.
    CFreeStyle::Rect counter = b.counter;
    // The counter runs from its own left edge to 21 pixels before the end of the bar: with a bar
    // of 400 and the counter at 180 it is 400 - 21 - 180 = 199 wide.
    counter.width = b.bar.width - 21 - counter.x;
    place(m_answeredCaption, b.answeredCaption);
    place(m_answered, b.answered);
    place(m_statusCaption, counter);
    place(m_registerCaption, b.registerCaption);
    place(m_registerCount, b.registerCount);
    m_status->Hide();
    SetSize(screen.x + b.bar.x, screen.y + b.bar.y, b.bar.width, b.bar.height);
    place(m_commandButton, b.command);
    // Kept because WidenFreeStyleBar reads the widened size from it. A bar that was already
    // widened is widened again, as the placement above has just put it back to its narrow size.
    m_freeStyleBar = b;
    if (m_barWidened)
        WidenFreeStyleBar();
}

// Keeps the bar where it is, since the teacher may have dragged it, and changes only its width.
// The command button moves to its place in the wider bar.
void CActivityRunDlg::WidenFreeStyleBar()
{
    m_barWidened = true;
    const CFreeStyle::Rect& c = m_freeStyleBar.widenedCommand;
    const wxPoint at = GetPosition();
    SetSize(at.x, at.y, m_freeStyleBar.widenedWidth, m_freeStyleBar.bar.height);
    m_commandButton->SetSize(c.x, c.y, c.width, c.height);
}

void CActivityRunDlg::SetStatusCaption(const std::string& text)
{
    m_statusCaption->SetLabel(wxString::FromUTF8(text));
}

void CActivityRunDlg::HideQuestionScreen()
{
    if (m_questionNoWnd)
        m_questionNoWnd->PutAway();
}

void CActivityRunDlg::PictureNotice(int target, int number)
{
    using Notice = CPictureListModel::Notice;
    if (target == Notice::NUMBER_WINDOW && m_pictureListDlg)
        m_pictureListDlg->ShowNumber(number);
    else if (target == Notice::QUESTION_SCREEN && m_questionNoWnd)
        m_questionNoWnd->ShowQuestionNumber(number);
}

void CActivityRunDlg::CutPicture()
{
    OnCutPicture();
}

void CActivityRunDlg::OnRButtonDown()
{
    // No picture commands while a question is open.
    if (!m_pictureListDlg || m_core.m_questionOpen)
        return;
    wxMenu menu;
    menu.Append(101, "Cut Picture");
    menu.Append(102, "Manage Picture");
    // A menu closed without a choice gives neither 101 nor 102, and nothing happens. The test for
    // an open question stands before the menu, so students do not lose the picture they are
    // answering.
    const int chosen = GetPopupMenuSelectionFromUser(menu);
    if (chosen == 101)
        OnCutPicture();
    else if (chosen == 102)
        OnManagePicture();
}

// The bar, strip and answer timer are taken off the screen first, so that they do not end up in
// the picture. The bar and strip come back whether or not a picture was cut; the answer timer
// stays hidden until ShowAnswerTimer is called.
void CActivityRunDlg::OnCutPicture()
{
    if (!m_pictureListDlg)
        return;
    Iconize(true);
    for (wxWindow* w :
         {static_cast<wxWindow*>(m_deviceStrip), static_cast<wxWindow*>(m_answerTimer)})
        if (w)
            w->Hide();
    // Hiding a window only asks the window system to remove it. The wait gives it time to do so,
    // and wxYield then handles the repaints that follow, before the screen is read.
    wxMilliSleep(200);
    wxYield();
    const bool cut = m_pictureListDlg->CutPicture();
    // Shown again (Show would initialise the dialog anew).
    Iconize(false);
    if (m_deviceStrip)
        m_deviceStrip->Show();
    // Without a new picture the question screen is left as it was. With one, it is stretched over
    // the whole screen, and the RaisePopups below puts the strip and the bar back over it.
    if (cut)
    {
        wxRect screen = CRunScreen::Rect();
        m_questionNoWnd->SetSize(screen);
        m_questionNoWnd->Show();
    }
    RaisePopups();
}

void CActivityRunDlg::OnManagePicture()
{
    if (!m_pictureListDlg)
        return;
    // The list is brought up to date before it is shown, as pictures may have been cut while it
    // was hidden.
    m_pictureListDlg->RefreshView();
    m_pictureListDlg->Show();
    m_pictureListDlg->Raise();
}
