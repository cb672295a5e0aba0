#pragma once

// The first tab page ("Quiz Tandry"): the teacher chooses participation,
// activity mode, Improv and the class, loads a quiz, sets its test title and
// starts the activity, which goes to the run window. While no activity runs
// the page polls the host (CIdleHostPoll) so the teacher remote can start,
// log in and point.

#include "activity/launcher/CIdleHostPoll.h"

#include <wx/panel.h>
#include <wx/timer.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CAppMessageEvent;
class CFormsButton;
class CPptPresentation;
class wxCheckBox;
class wxChoice;

// The Improv check box, read by the loader, the start and the runner.
extern int g_freeStyle;

class CActivityPanelDlg : public wxPanel
{
public:
    enum
    {
        IDD = 132,
        IDC_CLASS = 1089,
        IDC_LOAD = 1090,
        IDC_TITLE = 1219,
        IDC_START = 1092,
        IDC_PARTICIPATION = 1197,
        IDC_MODE = 1198,
        IDC_IMPROV = 1613,
        IDB_START_MT620 = 414,
        IDB_START_MT310 = 415,
    };
    static constexpr int IDLE_POLL_MS = 100; // MT310 and MI150
    static constexpr int FRAME_POLL_MS = 10; // MT620

    // What runs the activity-run window (the run window's hand-off unless a
    // test puts something else), and the save-activity dialog after a run
    // in which a question was marked (none until the results writer
    // registers one).
    using WindowRunner = std::function<int(wxWindow* parent)>;
    static void SetRunWindow(WindowRunner runner);
    static void SetSaveActivity(WindowRunner runner);

    explicit CActivityPanelDlg(wxWindow* parent);
    ~CActivityPanelDlg() override;

    // Connects the presentation engine, fills the lists for the host, opens
    // the port and starts the idle poll.
    void OnInitDialog();

    // Buttons (also the add-in's commands 11, 12, 14 and 15).
    void OnClickClass();
    void OnClickLoad();
    void OnClickStart();
    void OnClickTitle();
    // Lists and Improv.
    void OnSelchangeParticipation();
    void OnSelchangeActivityMode();
    void OnImprov();
    // Sets the participation list (add-in 101/102); false for no such item.
    bool SelectParticipation(int item);
    // Sets the activity-mode list (add-in 201 to 211) without its change
    // handler; false for no such item.
    bool SelectActivityMode(int item);

    void RefreshForHost();
    void FillModeList();
    void UpdateStatusPicture();
    // From the presentation engine's event sink.
    void SetLoadButtonState(bool loaded);
    long OnShowActivityBar();

    // Idle poll: the timer's tick.
    void OnTimer();
    void OnHostPoll();
    void StopIdlePoll();
    void StartIdlePoll();
    bool IsPolling() const { return m_pollTimer.IsRunning(); }
    CIdleHostPoll& Poll() { return *m_poll; }
    bool ReopenPort();
    // Searches the host again after a port came or went during an activity;
    // returns 0 when nothing was to do.
    int DetectHost();

    // Start.
    bool EnsureClassSelected(bool forActivityStart = false);
    void RunActivity();
    bool IsQuizEmpty(const std::string& path);
    void ReleaseQuizPresentation();
    bool ReadQuestions();
    void PrepareTestId();
    void PrepareQuizSlides();
    // Loading.
    bool ImportAnswerSheet(const std::string& path);
    // An XML question bank made into a presentation beside it; true when a
    // presentation was made and loaded.
    bool LoadQuestionBank(const std::string& xmlPath);

    CFormsButton* GetButton(int id) const;
    wxChoice* GetParticipationList() const { return m_participation; }
    wxChoice* GetModeList() const { return m_modeList; }
    wxCheckBox* GetImprov() const { return m_improv; }

    int m_answerSheetLoaded = 0;
    int m_questionCounter = 0;
    int m_hostFamily = 0;
    std::string m_paperDir;
    int m_startCancelled = 0;
    std::string m_quizPath;
    std::shared_ptr<CPptPresentation> m_presentation;
    int m_pptIs12 = 1;
    // 1 while the run window runs without slides (answer sheet or Improv).
    int m_answerSheetQuiz = 0;

private:
    void OnAppMessage(CAppMessageEvent& event);
    void OnPollTimer(wxTimerEvent& event);
    void DoStart();
    // False when the teacher keeps unsaved work in the deck (no run).
    bool OpenForRun();
    void Run();
    void SaveIfAnythingRan();
    // After an answer-sheet run: saves what was marked, lets every student
    // answer again and goes back to the idle poll on a reopened port.
    void FinishAnswerSheetRun();
    void ReopenHostPort();
    void LoadPrompt();
    void ColourButton(int id, bool on);
    void RetitleForClass();
    // Fills the mode list with `modes`, selecting the session's mode when it is
    // one of them, else the first.
    void ShowModes(const std::vector<const char*>& modes);
    // The Multiple Mode marks of the session from its mode and the host family.
    void MarkMultipleMode();
    void SetMainTitle(const std::string& title);
    void LoadAnswerSheetFiles(const std::string& document, const std::string& sheet);
    bool LoadPresentation(const std::string& path);
    void EnableLoadAndTitle(bool load, bool title);
    int BuildQuestionBank(const std::string& xmlPath, const std::string& templatePath,
                          const std::string& target);

    CFormsButton* m_buttons[4] = {};
    wxChoice* m_participation = nullptr;
    wxChoice* m_modeList = nullptr;
    wxCheckBox* m_improv = nullptr;
    wxTimer m_pollTimer;
    bool m_starting = false;
    std::unique_ptr<CIdleHostPoll> m_poll;
};
