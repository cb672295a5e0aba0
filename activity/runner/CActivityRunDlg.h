#pragma once

#include "activity/runner/CActivityReportModel.h"
#include "activity/runner/CActivityRunCore.h"
#include "activity/runner/CHostTrafficMT310.h"
#include "activity/runner/CHostTrafficMT620.h"
#include "activity/runner/CPptRunSlideShow.h"
#include "activity/runner/CPutOffOpener.h"
#include "activity/runner/CRunClock.h"
#include "activity/runner/CRunResultsInput.h"
#include "activity/runner/CRunWindowUi.h"
#include "ui/CIconDialog.h"
#include "ui/CUiService.h"

#include <wx/timer.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CAnswerTimerDlg;
class CBackdropDlg;
class CColorStatic;
class CCountdownDlg;
class CDeviceStripDlg;
class CHostPort;
class CFastGroupingDlg;
class CResponseBoardDlg;
class CMenuButton;
class COralPromptDlg;
class CPictureListDlg;
class CQuestionNoWnd;
class CQuizSession;
class wxMenu;
class wxStaticText;

// The bar along the bottom of the screen that runs an activity over the
// slide show: page and answered counts, the status line, and the Command
// button whose menu carries the mode's commands. It is the thin window over
// the run core: it builds the screen of the host family (the answer timer,
// the device strip, the backdrop, the exam clock), turns window timers into
// the core's ticks and host polls, shows what the core reports, and keeps
// the registry of the pop-ups it opened.
class CActivityRunDlg : public CIconDialog, public CRunWindowUi, public CRunClock
{
public:
    enum
    {
        IDD = 158,
        IDC_STATUS_CAPTION = 1113,
        IDC_PAGE_CAPTION = 1109,
        IDC_PAGE = 1169,
        IDC_ANSWERED_CAPTION = 1112,
        IDC_ANSWERED = 1183,
        IDC_REGISTER_CAPTION = 1115,
        IDC_REGISTER_COUNT = 1184,
        IDC_FRAME = 1114,
        IDC_STATUS = 1543,
        IDC_COMMAND = 1166,
    };
    static constexpr int BAR_HEIGHT = 35;
    static constexpr int MENU_ID_OFFSET = CUiService::kMenuIdOffset;

    // What a menu item does.
    enum Role
    {
        ROLE_PREV,
        ROLE_NEXT,
        ROLE_START,
        ROLE_STOP,
        ROLE_REPORT,
        ROLE_RESULT,
        ROLE_F1,
        ROLE_F2,
        ROLE_EXIT,
        ROLE_AUTO, // F2 Auto of Homework and Paper Quiz
    };
    struct MenuItem
    {
        int menu;
        int id;
        const char* text;
        Role role;
        int CRunCommandFlags::*flag;
    };
    static const std::vector<MenuItem>& MenuTable();

    // `port` and `session`: the application's unless a test gives its own.
    CActivityRunDlg(wxWindow* parent, CHostPort& port, CQuizSession& session);
    ~CActivityRunDlg() override;

    // Runs the activity modally and returns its end code.
    int ShowModal() override;
    // The main window steps aside for the run and comes back after it.
    static void HideMainWindow();
    static void RestoreMainWindow();

    // Resets the activity and builds the screen of the host family and mode.
    void OnInitDialog();
    void BuildScreenMT620();
    void BuildScreenMT310();
    // The exam screens: an answer-sheet Paper Quiz or Homework on MT620
    // hosts, a Paper Quiz on MT310/MI150 hosts.
    void BuildHomeworkScreen();
    void BuildPaperQuizScreen();
    // Free style: the small bar, the picture list and the question screen;
    // false when the activity cannot run (its picture folder).
    bool BuildFreeStyleScreen(bool mt620);

    // A menu command by id (what the menu item does when chosen).
    void OnCommand(int id);
    // Whether the item is enabled and its text, as the drop-down shows it.
    bool IsCommandEnabled(int id);
    wxString CommandText(int id);
    std::unique_ptr<wxMenu> BuildCommandMenu();
    int GetCommandMenu() const { return m_menuId; }

    // In a free-style activity a left press on the bar, but for its 21
    // rightmost pixels (the Command button's arrow), moves the bar.
    bool StartsBarDrag(const wxPoint& clientPoint) const;

    // The window timers' ticks (tests call them directly too).
    void OnTimerId(int id);
    void OnClose(wxCloseEvent& event);
    bool IsActivityRunning() const { return m_running; }
    // Puts the bar and its shown pop-ups over the slide show.
    void RaisePopups();

    // CRunWindowUi
    void SetAnsweredLabel(const std::string& text) override;
    void SetPageLabel(const std::string& text) override;
    void SetStatusLine(const std::string& text, bool shown) override;
    void SetModeTitle(const std::string& title) override;
    void SetCommandMenu(int menuId) override;
    void SetRegistrationLabel(int count, bool alert) override;
    void ShowDeviceStrip(bool show) override;
    void RefreshDeviceStrip() override;
    void DockDeviceStrip(int labelMode) override;
    void AfterHostRead(std::function<void()> step) override;
    // Also while a remote's key posted to a pop-up waits for it.
    bool IsHostReadHeld() override { return m_opener.Waiting() || m_popupKeyWaiting; }
    void ShowAnswerTimer(bool show) override;
    void RefreshAnswerTimer() override;
    void ShowTimedInfo(const std::string& text) override;
    void ShowMessage(const std::string& text) override;
    bool ConfirmExit() override;
    bool IsPopupOpen(int state) override;
    void ClosePopup(int state) override;
    void PostToPopup(int state, int message, int wParam) override;
    void OpenPopup(int state) override;
    void CloseMediaPlayer() override;
    void ShowBackdrop(bool show) override;
    void SetBackdropNotice(const std::string& text, uint32_t color) override;
    void ShowExamClock(bool show) override;
    void RefreshExamClock() override;
    void SetBoardAnswerCell(int index, const std::string& text, uint32_t color) override;
    void SetBoardDeviceColor(int index, uint32_t color) override;
    void ShowHostLinkLost(bool lost) override;
    void EndActivity() override;
    void ShowOralPrompt(const std::string& name, const std::string& message,
                        const std::string& countdown) override;
    void SetOralPromptText(const std::string& countdown) override;
    void SetOralPromptMessage(const std::string& message) override;
    void HideOralPrompt() override;
    void EnableCommandButton(bool enable) override;
    void ResetBoard() override;
    void SetStatusCaption(const std::string& text) override;
    void HideQuestionScreen() override;
    void PictureNotice(int target, int number) override;
    void CutPicture() override;

    // Free style's picture menu (a right press on the bar while no question
    // is open): Cut Picture and Manage Picture.
    void OnRButtonDown();
    void OnCutPicture();
    void OnManagePicture();

    // CRunClock
    void StartTimer(int id, int periodMs) override;
    void KillTimer(int id) override;
    void Pause(int ms) override;
    bool IsTimerRunning(int id) const;

    wxString LabelText(int id) const;
    CAnswerTimerDlg* GetAnswerTimer() const { return m_answerTimer; }
    CDeviceStripDlg* GetDeviceStrip() const { return m_deviceStrip; }
    CBackdropDlg* GetBackdrop() const { return m_backdrop; }
    CCountdownDlg* GetExamClock() const { return m_examClockDlg; }
    COralPromptDlg* GetOralPrompt() const { return m_oralPrompt; }
    CFastGroupingDlg* GetFastGrouping() const { return m_fastGroupingDlg; }
    CResponseBoardDlg* GetBoard() const { return m_board; }
    CPictureListDlg* GetPictureList() const { return m_pictureListDlg; }
    CQuestionNoWnd* GetQuestionScreen() const { return m_questionNoWnd; }
    CMenuButton* GetCommandButton() const { return m_commandButton; }
    CPptRunSlideShow& SlideShow() { return m_show; }

    // What the save dialog and the result windows read after the run.
    CRunResultsInput Results() const;
    static CRunResultsInput& LastResults();

    int m_groupMode = 0;
    int m_rosterCount = 0;

private:
    // Command of `role` on the current menu; its flag decides.
    int* FlagOf(int id);
    const MenuItem* FindItem(int id) const;
    void OnMenu(wxCommandEvent& event);
    void OnTimerEvent(wxTimerEvent& event);
    void OnBarLeftDown(wxMouseEvent& event);
    void OnBarMotion(wxMouseEvent& event);
    void OnBarLeftUp(wxMouseEvent& event);
    void OnF1();
    void OnF2();
    void PlaceBar();
    void PlaceFreeStyleBar();
    // MT620: a device registered; the bar widens where it stands to show
    // the registration counter.
    void WidenFreeStyleBar();
    void CreatePopups(wxWindow* popupParent, bool showTimer, bool showStrip);
    void BackdropFullScreen();
    void HomeworkNotice();
    void OnExamCommand(int menu, Role role);
    void PlaceExamClock();
    // The exam screen's notice, clear of the device strip wherever it stands.
    void PlaceExamNotice();
    void OnStripSized(wxSizeEvent& event);
    void OnStripMoved(wxMoveEvent& event);
    void StartSlideShow();
    void ClosePopups();
    void RegisterPopup(int state, wxWindow* window);
    // Runs a result window of `state` modally, registered while it shows.
    void RunPopup(int state, std::unique_ptr<CIconDialog> dialog);
    // The report's answer histogram of the current question.
    void RunAnswerHistogram(const CActivityReportModel::AnswerHistogram& histogram);
    // The question's answer details, opened from the histogram of `state`.
    void OpenDetailsOver(int state);
    // The group report and the survey's report and result; false for
    // another pop-up.
    bool OpenGroupOrSurveyPopup(int state);
    // The bar's page caption and the response board of a Paper Quiz by device.
    void QuestionCountCaption();
    void CreateDeviceBoard();
    void Finish();
    void EndRun(int code);
    std::string StripCaption(int i) const;

    CPptRunSlideShow m_show;

public:
    CActivityRunCore m_core;
    CHostTrafficMT620 m_traffic620;
    CHostTrafficMT310 m_traffic310;

private:
    // Shows the answered count and the strip as the poll that just returned
    // left them.
    void ShowPollChanges();
    CQuizSession& m_session;
    wxStaticText* m_statusCaption = nullptr;
    wxStaticText* m_pageCaption = nullptr;
    wxStaticText* m_page = nullptr;
    wxStaticText* m_answeredCaption = nullptr;
    CColorStatic* m_answered = nullptr;
    wxStaticText* m_registerCaption = nullptr;
    wxStaticText* m_registerCount = nullptr;
    wxStaticText* m_status = nullptr;
    CMenuButton* m_commandButton = nullptr;
    wxColour m_labelBackColor;

    CAnswerTimerDlg* m_answerTimer = nullptr;
    CDeviceStripDlg* m_deviceStrip = nullptr;
    CBackdropDlg* m_backdrop = nullptr;
    int m_examNoticeRight = 0; // right edge of the exam screen's notice; 0 none
    CCountdownDlg* m_examClockDlg = nullptr;
    COralPromptDlg* m_oralPrompt = nullptr;
    CFastGroupingDlg* m_fastGroupingDlg = nullptr;
    CResponseBoardDlg* m_board = nullptr;
    CPictureListDlg* m_pictureListDlg = nullptr;
    CQuestionNoWnd* m_questionNoWnd = nullptr;
    wxWindow* m_mediaPlayer = nullptr;
    std::map<int, wxWindow*> m_popups; // open pop-ups by their state number
    // The pop-up a remote's key was posted to and has not reached yet.
    wxWindow* m_popupKeyWaiting = nullptr;
    std::map<int, std::unique_ptr<wxTimer>> m_timers;
    int m_menuId = 0;
    bool m_running = false;
    bool m_draggingBar = false;
    CFreeStyle::BarLayout m_freeStyleBar;
    bool m_barWidened = false;
    wxPoint m_dragOffset;
    bool m_finished = false;
    bool m_inPoll = false;
    // What a poll changed on the bar and the strip, shown when it returns.
    std::string m_pollAnswered;
    bool m_pollAnsweredSet = false;
    bool m_pollStripChanged = false;
    // What a host poll or a timer asks to run modally waits for it to return.
    CPutOffOpener m_opener{*this};
};

// The run window while an activity runs (null otherwise): the presentation
// event sink follows the slide show for it.
extern CActivityRunDlg* g_activityRunDlg;
