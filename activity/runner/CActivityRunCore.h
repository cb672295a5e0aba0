#pragma once

#include "activity/runner/CAnswerTimerModel.h"
#include "activity/runner/CDeviceStripModel.h"
#include "activity/runner/CElimination.h"
#include "activity/runner/CEventSounds.h"
#include "activity/runner/CExamClockModel.h"
#include "activity/runner/CExamModes.h"
#include "activity/runner/CFreeStyle.h"
#include "activity/runner/CGroupActivity.h"
#include "activity/runner/CHandRaise.h"
#include "activity/runner/COralQuestion.h"
#include "activity/runner/CQuickGrouping.h"
#include "activity/runner/CRollCall.h"
#include "activity/runner/CRunCommandFlags.h"
#include "activity/runner/CRunSlideShow.h"
#include "activity/runner/CRushQuiz.h"
#include "activity/runner/CSurvey.h"
#include "host/CHostProtocol.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class CAdoDatabase;
class CHostPort;
class CQuizSession;
class CRunClock;
class CRunWindowUi;

// The run state and rules of the activity-run window, below the window: the
// per-question state, the command flags, the question cycle of both host
// families, scoring, answer times, the status line and Multiple Mode. The
// window owns one, forwards its commands and timer ticks to it, and shows
// what it reports through CRunWindowUi. Participants are known by their
// position: the roster position on MT310/MI150 hosts, the login position on
// MT620 hosts; both index the session's per-student rows and the strip.
//
// What the window does with it: its screen builder loads the roster
// (LoadRoster) and calls BeginActivity; each menu command calls the
// matching On... member; the menu update handlers show m_flags and
// m_startCaption; the timers it is asked to start through CRunClock call
// CHostTrafficMT620::OnHostPoll / CHostTrafficMT310::OnHostRecords (10 ms),
// CHostTrafficMT620::OnSendTick (250 ms), OnAnswerTimerTick and
// OnExamClockTick (1 s), OnInfoBoxTimer (100) and OnAutoAdvanceTimer (2);
// the slide-show event sink calls UpdatePageLabel and RefreshQuestionState.
class CActivityRunCore
{
public:
    static constexpr int HOSTFAM_MT310 = 1; // MT310 and MI150: 3-byte records
    static constexpr int HOSTFAM_MT620 = 2; // frames
    static constexpr int AD_LIB_TIME = 30;  // seconds of a question without a slide
    static constexpr int ANSWER_LOG_ROWS = 1000;

    // m_popupState values.
    enum PopupState
    {
        POPUP_NONE = 0,
        POPUP_REPORT = 1,
        POPUP_GROUP_REPORT = 2,
        POPUP_HISTOGRAM = 3,
        POPUP_ROLL_CALL_RESULTS = 4,
        POPUP_ANSWER_HISTOGRAM = 5,
        POPUP_DETAILS = 6,
        POPUP_VOTE_RESULT = 7,
        POPUP_GROUPING_RESULT = 8,
        POPUP_ORAL_SETTING = 11,
        POPUP_INFO_BOX = 12,
        POPUP_VOTE_REPORT = 13,
        POPUP_EXIT_CONFIRM = 14,
        POPUP_SURVEY_RESULT = 15,
        POPUP_MARK = 16, // the Mark dialog of a hand-raise
    };

    // Messages posted to pop-ups.
    static constexpr int WM_MARK_UP = 0x4C9;
    static constexpr int WM_MARK_DOWN = 0x4CA;
    static constexpr int WM_CLOSE_KEY = 0x0010; // a remote key that closes a pop-up
    static constexpr int WM_ORAL_UP = 0x4CC;
    static constexpr int WM_ORAL_DOWN = 0x4CD;
    static constexpr int WM_DETAILS_KEY1 = 0x4D1;
    static constexpr int WM_DETAILS_KEY2 = 0x4D2;
    static constexpr int WM_DETAILS_KEY3 = 0x4D3;
    static constexpr int WM_EXIT_CONFIRM_KEY = 0x4D7;

    // Strings of the runner's own messages.
    static constexpr unsigned STR_NO_MODE_BOX = 61201;
    static constexpr unsigned STR_NO_MORE_QUESTIONS = 61202;
    static constexpr unsigned STR_HOST_LINK_LOST = 61203; // shown on the strip

    // SESSION commands.
    static constexpr uint8_t SESSION_END = 1;
    static constexpr uint8_t SESSION_CLOSE = 2;
    static constexpr uint8_t SESSION_OPEN = 3;

    CActivityRunCore(CHostPort& port, CRunWindowUi& ui, CRunSlideShow& show, CRunClock& clock,
                     CQuizSession& session);

    // Start of an activity (the window's OnInitDialog and screen builder):
    // resets the per-activity state, fills the strip from the roster on
    // MT310/MI150 (the MT620 strip fills as students log in), sets the first
    // command states, closes answering on the remotes and starts the poll
    // timer of the family. `hostType` is the host model code; 3 and 4 (no
    // host, several hosts) build nothing.
    void BeginActivity(int hostType, int groupMode, bool freeStyle);
    // Reads the class roster in the order of the host family (MT620: by
    // STUDENT_ID into m_rosterIds/m_rosterNames; MT310/MI150: by DEVICE_NO
    // into m_rosterDevices/m_rosterStudentNames). False when the query fails.
    bool LoadRoster(CAdoDatabase& db, int hostFamily);

    // Menu commands (each does nothing while its flag is off).
    void OnQuizStart();
    void OnQuizStop();
    void OnQuizNextPage();
    void OnQuizPrevPage();
    void OnQuizExit();
    void OnToggleDeviceStrip();
    void OnCycleDeviceLabels();
    // Report and Result of the mode's menu: the report and the histogram
    // (Roll Call, Vote and Quick Grouping show their own results by state).
    void OnQuizReport();
    void OnQuizResult();
    // Whether the teacher's F1 on the open report opens the answer
    // histogram: for a Single Answer question outside the exam modes and
    // Survey (MT620); where the report's histogram button is on (MT310/MI150).
    bool ReportHistogramAllowed() const;

    // Timer ticks forwarded by the window.
    void OnAnswerTimerTick(); // timer 1 of the answer timer
    void OnExamClockTick();
    void OnInfoBoxTimer();     // timer 100
    void OnAutoAdvanceTimer(); // timer 2

    // F2 Auto of Homework and Paper Quiz: each slide stays up for its own
    // "time", then the show moves on by itself.
    void ArmAutoAdvance();

    // The Start worker of the host family (the mode handlers' common step).
    void StartByFamily();

    // MT620 question cycle.
    void StartQuestionMT620();
    void StopQuestionMT620();
    void SendQuestionCommand(uint8_t command);
    int ReadSlideTime();
    // 1 when the started slide has its media shapes ("PicturesVideo" and
    // "Video"); the video's file becomes the program's media file.
    int PlaySlideMedia();
    // One accepted answer of login position `device`.
    void ScoreAnswerMT620(int device, const std::string& keys);
    // The strip after an answer of `device`: a first answer counts and turns
    // blue, a further one blinks; a remote the host already reported keeps
    // its answer through its answered colour. A Rush hand keeps its colour.
    void MarkAnswerColourMT620(int device, bool firstHand);

    // MT310/MI150 question cycle.
    void StartQuestionMT310();
    void StopQuestionMT310();
    void SendShortStartFrame();
    void SendShortStopFrame();
    // A student key of roster position `index` ("A" to "G").
    void RecordAnswer(int index, char key);
    // Paper Quiz: each student moves through the paper at his own pace ("G"
    // back, "F" forward) and answers the question he is on with "A" to "E".
    void RecordPaperAnswer(int index, char key);
    int FindDeviceIndex(int device) const;

    // Both families.
    int RefreshQuestionState();
    void UpdateAnsweredLabel();
    void UpdatePageLabel();
    void GoNextSlide();
    void GoPrevSlide();
    void EndActivity();
    void StartAnswerTimer();
    void StopAnswerTimer();
    // The mode's stop at time-up (the answer timer reached 0).
    void OnAnswerTimeUp();

    // Multiple Mode, numbering and the status line.
    void SwitchQuestionMode(int slide);
    void ShowQuestionStatus(int slide, int done);
    int AddAskedSlide(int slide);
    int FindAskedSlide(int slide) const;
    int CountScoredQuestions(int n) const;
    int GetSlideOptionCount(int slide) const;
    int GetQuestionDone(int q) const;
    void SetQuestionDone(int q, int value);
    int AllQuestionsDone() const;
    void NextGroupQuestionMT620();
    void NextGroupQuestionMT310();
    void PrevGroupQuestionMT620();
    void PrevGroupQuestionMT310();

    // Pop-ups opened for the teacher's remote, by state (m_popupState).
    // Opens `state` modally with the remote's keys going to it, once the
    // host read or timer under way has returned (at once outside one); the
    // state is cleared when it returns and `then` runs after it.
    void OpenModalPopup(int state, std::function<void()> then = {});
    // The exit confirmation (state 14 while it is open), asked as a pop-up
    // is; its OK runs `end`, the ending of the screen that asked.
    void ConfirmThenEnd(std::function<void()> end);
    // Times `state` was asked for: a pop-up that gave way to another knows
    // whether its follower already came.
    int PopupRequests(int state) const;
    // A start that cannot run: the information box of string 115, closed
    // after three seconds or by the teacher's key.
    void RefuseStart();
    // Closes the pop-up of m_popupState; the state becomes 0.
    void CloseCurrentPopup();
    // Closes the current pop-up and opens `next` in its place.
    void SwitchPopup(int next);

    // Writes a frame; a write that fails, or a port that cannot be reopened,
    // shows "host link lost" on the strip. False when the bytes did not go.
    bool SendFrame(const ByteVector& bytes);

    // Per-position results of the current activity, bounds-checked.
    std::string GetAnswer(int row, int q) const;
    void SetAnswer(int row, int q, const std::string& answer);
    int GetMark(int row, int q) const;
    // Replaces the mark and corrects the row's total.
    void SetMark(int row, int q, int mark);
    // Replaces the seconds and corrects the row's total time.
    void SetTime(int row, int q, int seconds);

    bool IsMode(const char* mode) const;
    bool IsMultiMode() const;
    // The mode a question of `slide` (or group question) runs in Multiple Mode.
    std::string OwnMode(int slideOrQuestion) const;
    const std::string& SlideBox(const char* name) const;
    // Whether the keys of a remote give the current slide's answer, as every
    // mode that scores it judges them: the letters of a multiple-answer
    // slide in any order, a fill-in text as typed, a letter in any case.
    bool GivesSlideAnswer(const std::string& keys) const;

    // Collaborators.
    CHostPort& m_port;
    CRunWindowUi& m_ui;
    CRunSlideShow& m_show;
    CRunClock& m_clock;
    CQuizSession& m_session;

    CDeviceStripModel m_strip;
    CAnswerTimerModel m_timer;
    CExamClockModel m_examClock;
    CEventSounds m_sounds;
    CRunCommandFlags m_flags;
    // Homework, Paper Quiz and Grade.
    CExamModes m_exam{*this};

    int m_hostType = 0;
    int m_hostFamily = 0;
    int m_groupMode = 0;
    bool m_freeStyle = false;
    bool m_hostLinkLost = false;

    std::string m_startCaption = "Start";
    std::string m_slideNoText;
    std::string m_slideCountText;
    int m_startedSlideNo = 0;
    int m_answeredCount = 0;
    int m_rushDevice = 0;
    int m_rushHandPending = 0;
    int m_currentSlideIndex = 0;
    int m_questionOpen = 0;
    uint8_t m_adLibQuestion = 0;
    uint8_t m_newQuestion = 0;
    uint8_t m_popupState = POPUP_NONE;
    std::array<int, 32> m_popupRequests{}; // by state, see PopupRequests
    int m_deviceCountAtStart = 0;
    int m_deviceCount = 0;
    int m_deviceStripState = 0;
    int m_deviceLabelMode = 1;
    int m_trueFalseMask = -1;
    int m_isTrueFalse = 0;
    int m_adLibType = 0;
    int m_adLibOptionCount = 0;
    int m_adLibQuestionNo = 0; // the session's ad-lib question number
    int m_rollCallStarted = 0;
    int m_loginClosed = 0; // no new handset logins (an Elimination under way)
    int m_slideCount = 0;
    int m_autoAdvance = 0;

    // The started slide's property boxes, read at Start.
    std::vector<CSlideShape> m_slideShapes;
    std::string m_slideAnswer;
    int m_slideMark = 0;
    int m_slideDeduction = 0;
    int m_rushSeconds = 0;
    int m_slideTime = 0;

    static constexpr int ROSTER_SLOTS = 500;
    std::vector<std::string> m_rosterIds;           // MT620, from index 0
    std::vector<std::string> m_rosterNames;         // MT620, same index
    std::vector<int> m_rosterDevices;               // MT310/MI150, 1-based device numbers
    std::vector<std::string> m_rosterStudentNames;  // MT310/MI150, same index
    std::vector<std::string> m_rosterStudentIds;    // MT310/MI150, same index
    std::vector<std::vector<uint32_t>> m_answerLog; // strip colour per row and question
    std::vector<int> m_askedItems;                  // slide numbers in asked order, -1 ad lib
    // Right answers of the questions asked from the teacher's remote, in the
    // order of their -1 entries in m_askedItems (from 1).
    std::vector<std::string> m_adLibAnswers;
    std::vector<int> m_questionDone;   // by question number
    std::vector<int> m_presentDevices; // Roll Call arrivals (MT310/MI150)
    // Paper Quiz, by roster position: the question a student is on, whether
    // he has pressed a key, his board cell's colour, and the questions he
    // answered (by question number).
    std::vector<int> m_paperPosition;
    std::vector<int> m_paperJoined;
    std::vector<uint32_t> m_paperCellColors;
    std::vector<std::vector<char>> m_paperAnswered;

    // The modes' own rules.
    CRollCall m_rollCall{*this};
    CRushQuiz m_rush{*this};
    CElimination m_elim{*this};
    CHandRaise m_handRaise{*this};
    CQuickGrouping m_grouping{*this};
    COralQuestion m_oral{*this};
    CGroupActivity m_group{*this};
    CSurvey m_survey{*this};
    CFreeStyle m_freeStyleRules{*this};

    // The shape scan of a start: the first text shape named "mode" decides;
    // a slide whose last shape holds the text of another box is refused.
    static bool ScanRefuses(const std::vector<CSlideShape>& shapes, bool singleOnly);

private:
    // The modes' rules share the start steps of the question cycle.
    friend class CHandRaise;
    friend class CQuickGrouping;
    friend class CGroupActivity;
    friend class CSurvey;
    friend class CFreeStyle;

    int SlideType(int slide) const;
    bool SwitchForStart(int slide);
    CRunCommandFlags::QuizMenu ModeMenu();
    void MovePage(bool next);
    bool ReadStartedSlide(int slide, bool needsModeBox);
    void AfterSlideMove(int left, bool recordParticipants);
    void DetectTrueFalse(int slide);
    // The true/false state of question `q` (a group question by number).
    void DetectTrueFalseQuestion(int q);
    // Whether `keys` score on the true/false pair whose right letter is `answer`.
    bool TrueFalseRight(const std::string& keys, const std::string& answer) const;
    void SetFlagsAfterStart();
    void SetFlagsAfterStop();
    // Answering opened on screen: the mode's flags, the strip's new question
    // (the count of remotes it waits for) and the answer timer, when shown.
    void OpenQuestion(bool showStrip, bool showTimer);
    // A question's stop, both families: the Start caption back, the answer
    // timer stopped on screen, and the mode's flags after a stop.
    void EndAnswering();
    // Stop and time-up of the mode: its stop, then answering closed on the host.
    void StopByMode();
    void BeginTiming();
    void CountVotes(int lastLetter);
    // Groups: each group's total follows its students' at every stop.
    void SumGroupTotalsAtStop();
    void RecomputeStatistics();
    void LogStripColours(int q, int rows);
    int Rows() const;
    int& Total(std::vector<int>& totals, int row);
};
