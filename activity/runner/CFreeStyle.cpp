#include "activity/runner/CFreeStyle.h"

#include "activity/runner/CActivityRunCore.h"
#include "activity/runner/CRunClock.h"
#include "activity/runner/CRunWindowUi.h"
#include "activity/runner/RunModes.h"
#include "app/CQuizSession.h"
#include "app/CResponseApp.h"
#include "app/db/CAdoDatabase.h"
#include "res/StringTable.h"

#include <algorithm>
#include <filesystem>

namespace
{
using Strip = CDeviceStripModel;
using Notice = CPictureListModel::Notice;
} // namespace

CQuizSession& CFreeStyle::Session() const
{
    return m_core.m_session;
}

// ---------------------------------------------------------------------------
// The picture folder

int CFreeStyle::PictureFolderNumber(CAdoDatabase* db)
{
    if (!db || !db->OpenSql("SELECT MAX(ACT_NO) AS MAXACTNO FROM [ACTION_TABLE];"))
        return 1;
    int number = 1;
    if (!db->IsEOF())
        number = db->GetInt("MAXACTNO") + 1;
    db->CloseRecordset();
    return std::max(number, 1);
}

std::string CFreeStyle::PictureFolder(const std::string& reportsDir, int number)
{
    return reportsDir + "FreeStyle_PicFolder" + std::to_string(number);
}

bool CFreeStyle::PreparePictureFolder(const std::string& folder)
{
    std::error_code ec;
    // The reports folder is made as well when it went missing.
    std::filesystem::create_directories(folder, ec);
    if (!std::filesystem::is_directory(folder, ec))
        return false;
    // The number is the one the activity gets when it is saved, so a folder
    // that is there already was left by a run that was never saved: its
    // pictures are not another activity's.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (!entry.is_directory(ec) && !std::filesystem::remove(entry.path(), ec))
            return false;
    return !ec;
}

// ---------------------------------------------------------------------------
// The bar

CFreeStyle::BarLayout CFreeStyle::Bar(const BarWidths& w, bool mt620, int screenHeight)
{
    BarLayout b;
    const int labels = w.answeredCaption + w.answered;
    b.bar = {0, screenHeight - BAR_LIFT, labels + 100, 30};
    b.command = {b.bar.width - 21, 0, 21, 30};
    b.frame = {5, 3, labels + 6, 22};
    b.answeredCaption = {10, 6, w.answeredCaption, w.captionHeight};
    b.answered = {w.answeredCaption + 10, mt620 ? 6 : 5, w.answered, w.answeredHeight};
    b.counter = {labels + 14, 6, mt620 ? w.counter - 25 : w.counter, w.counterHeight};
    if (mt620)
    {
        // The counter's width before it was narrowed places the registration parts.
        const int right = labels + w.counter;
        b.registerFrame = {right + 7, 3, w.registerFrame, 22};
        b.registerCaption = {right + 20, 6, w.registerCaption, w.captionHeight};
        b.registerCount = {right + w.registerCaption + 25, 6, w.countWidth, w.countHeight};
        b.wideBarWidth = b.bar.width + w.registerFrame;
        const int countEnd = b.registerCount.x + b.registerCount.width;
        b.widenedWidth = std::max(b.wideBarWidth + 20, countEnd + 5 + b.command.width);
        b.widenedCommand = {b.widenedWidth - b.command.width, 0, b.command.width, 30};
    }
    return b;
}

// ---------------------------------------------------------------------------
// The question counter

bool CFreeStyle::Begin(CAdoDatabase* db)
{
    CActivityRunCore& c = m_core;
    m_freeStyleQuestionCount = 0;
    m_adLibAnswer.clear();
    m_pictures.Reset();
    c.m_session.m_freeStyleQuestionNo = 0;
    c.m_session.m_currentQuestion = 1;
    theApp.m_captureCount = 0;
    m_pictureFolder = PictureFolder(theApp.GetReportsDir(), PictureFolderNumber(db));
    if (!PreparePictureFolder(m_pictureFolder))
    {
        c.m_ui.ShowMessage(LoadResString(STR_CREATE_FOLDER_ERROR));
        return false;
    }
    theApp.SetCaptureDir(m_pictureFolder + "/");
    const char* word = c.IsMode(RunModes::RushQuiz)      ? "Rush Quiz"
                       : c.IsMode(RunModes::Elimination) ? "Elimination"
                       : c.IsMode(RunModes::NormalQuiz)  ? "Normal Quiz"
                                                         : nullptr;
    if (word)
        c.m_ui.SetModeTitle(std::string("F->") + word);
    WriteCounter();
    return true;
}

void CFreeStyle::WriteCounter()
{
    m_core.m_ui.SetStatusCaption("Qu:  " + std::to_string(m_core.m_session.m_freeStyleQuestionNo));
}

void CFreeStyle::ShowStatus()
{
    CActivityRunCore& c = m_core;
    int q = c.m_session.m_freeStyleQuestionNo;
    c.m_ui.SetStatusLine("Qu: " + std::to_string(q) + (c.GetQuestionDone(q) ? "(Done)" : ""), true);
    c.m_flags.m_enableElimStart = c.GetQuestionDone(q) ? 0 : 1;
}

void CFreeStyle::Raise(int number)
{
    m_freeStyleQuestionCount = std::max(m_freeStyleQuestionCount, number);
}

bool CFreeStyle::Refuse(int number)
{
    if (number < CQuizSession::QUESTION_SLOTS)
        return false;
    m_core.m_ui.ShowMessage(LoadResString(CActivityRunCore::STR_NO_MORE_QUESTIONS));
    return true;
}

void CFreeStyle::Next()
{
    CActivityRunCore& c = m_core;
    CQuizSession& s = c.m_session;
    if (Refuse(s.m_freeStyleQuestionNo + 1))
        return;
    c.m_ui.HideQuestionScreen();
    ++s.m_freeStyleQuestionNo;
    auto notices =
        m_pictures.ShowNext(theApp.GetPicturesDir(), theApp.GetCaptureDir(), theApp.m_captureCount);
    c.m_flags.m_enableQuizPrev = 1;
    m_adLibAnswer.clear();
    WriteCounter();
    c.RefreshQuestionState();
    s.m_currentQuestion = s.m_freeStyleQuestionNo;
    Raise(s.m_currentQuestion);
    Deliver(notices);
    ShowStatus();
}

void CFreeStyle::Prev()
{
    CActivityRunCore& c = m_core;
    CQuizSession& s = c.m_session;
    c.m_ui.HideQuestionScreen();
    auto notices = m_pictures.ShowPrevious();
    if (s.m_freeStyleQuestionNo == 1)
        c.m_flags.m_enableQuizPrev = 0;
    m_adLibAnswer.clear();
    WriteCounter();
    c.RefreshQuestionState();
    s.m_currentQuestion = s.m_freeStyleQuestionNo;
    // The status line shows the question landed on, once the list has said
    // which it is.
    Deliver(notices);
    ShowStatus();
}

void CFreeStyle::OnPrevNotice()
{
    CActivityRunCore& c = m_core;
    CQuizSession& s = c.m_session;
    if (!c.m_flags.m_enableQuizPrev)
        return;
    if (s.m_freeStyleQuestionNo == 2)
        c.m_flags.m_enableQuizPrev = 0;
    --s.m_freeStyleQuestionNo;
    s.m_currentQuestion = s.m_freeStyleQuestionNo;
    m_adLibAnswer.clear();
    WriteCounter();
    c.RefreshQuestionState();
}

void CFreeStyle::OnGoto(int number)
{
    CActivityRunCore& c = m_core;
    CQuizSession& s = c.m_session;
    if (number < 1 || number >= CQuizSession::QUESTION_SLOTS)
        return;
    s.m_freeStyleQuestionNo = number;
    s.m_currentQuestion = number;
    Raise(number);
    c.m_flags.m_enableQuizPrev = number != 1 ? 1 : 0;
    m_adLibAnswer.clear();
    WriteCounter();
}

void CFreeStyle::Deliver(const std::vector<Notice>& notices)
{
    for (const Notice& n : notices)
    {
        if (n.target != Notice::RUN_WINDOW)
            m_core.m_ui.PictureNotice(n.target, n.number);
        else if (n.message == CPictureListModel::WM_FREESTYLE_GOTO)
            OnGoto(n.number);
        else
            OnPrevNotice();
    }
}

// ---------------------------------------------------------------------------
// Start and time-up

void CFreeStyle::Start()
{
    CActivityRunCore& c = m_core;
    std::vector<Notice> notices;
    if (m_pictures.PictureCount() == 0)
        notices = m_pictures.ShowNext(theApp.GetPicturesDir(), theApp.GetCaptureDir(),
                                      theApp.m_captureCount);
    CQuizSession& s = c.m_session;
    int q = s.m_currentQuestion;
    Raise(q);
    // A question without a slide: 30 seconds, no deduction, and no answer
    // unless the teacher's remote sent one. A start that pauses, resumes or
    // hands the question to a raised hand keeps the answer and points it
    // was asked with.
    c.m_slideShapes.clear();
    c.m_slideTime = CActivityRunCore::AD_LIB_TIME;
    c.m_slideDeduction = 0;
    if (CQuizSession::IsQuestionIndex(q) && q >= 1)
    {
        auto at = static_cast<size_t>(q);
        if (!c.m_questionOpen && !c.m_rushHandPending)
        {
            s.m_correctAnswers[at] = c.m_adLibQuestion ? m_adLibAnswer : std::string();
            s.m_questionPoints[at] = c.m_adLibQuestion ? TEACHER_POINTS : 0;
        }
        c.m_slideAnswer = s.m_correctAnswers[at];
        c.m_slideMark = s.m_questionPoints[at];
    }
    if (c.m_hostFamily == CActivityRunCore::HOSTFAM_MT620)
        StartMT620();
    else
        StartOral();
    Deliver(notices);
}

void CFreeStyle::StartMT620()
{
    CActivityRunCore& c = m_core;
    CQuizSession& s = c.m_session;
    int q = s.m_currentQuestion;
    // A hand opening the question again keeps who has had his turn, and the
    // remotes keep the question as it is.
    bool hand = c.m_rushHandPending != 0;
    if (!hand)
        c.RefreshQuestionState();
    CEventSounds::Play(c.m_sounds.m_soundStartAnswer);
    s.m_questionMarks[static_cast<size_t>(q)] = 1;
    s.m_questionTimes[static_cast<size_t>(q)] = CActivityRunCore::AD_LIB_TIME;
    s.m_questionTypes[static_cast<size_t>(q)] = 2;
    c.m_isTrueFalse = 0;
    c.m_trueFalseMask = -1;
    if (!hand)
    {
        c.m_clock.Pause(10);
        c.SendQuestionCommand(CActivityRunCore::SESSION_OPEN);
    }
    c.OpenQuestion(true, true);
    c.BeginTiming();
    c.SetQuestionDone(q, 1);
}

void CFreeStyle::StartOral()
{
    CActivityRunCore& c = m_core;
    CQuizSession& s = c.m_session;
    int q = s.m_currentQuestion;
    s.m_displayQuestionNo = q;
    s.m_questionTimes[static_cast<size_t>(q)] = CActivityRunCore::AD_LIB_TIME;
    c.SendShortStartFrame();
    c.SetFlagsAfterStart();
    c.m_questionOpen = 1;
    c.m_deviceStripState = 1;
    c.m_ui.ShowDeviceStrip(true);
    c.m_deviceLabelMode = 1;
    c.BeginTiming();
    c.m_ui.ShowAnswerTimer(true);
    CEventSounds::Play(c.m_sounds.m_soundStartAnswer);
}

void CFreeStyle::TimeUp()
{
    CActivityRunCore& c = m_core;
    if (c.m_hostFamily == CActivityRunCore::HOSTFAM_MT620)
    {
        c.StopQuestionMT620();
        ShowStatus();
        c.SendQuestionCommand(CActivityRunCore::SESSION_CLOSE);
    }
    else
        StopOral();
    if (c.IsMode(RunModes::RushQuiz))
        c.m_rush.AfterStop();
    c.m_session.m_itemCount = m_freeStyleQuestionCount;
}

void CFreeStyle::StopOral()
{
    CActivityRunCore& c = m_core;
    CQuizSession& s = c.m_session;
    CEventSounds::Play(c.m_sounds.m_soundStopAnswer);
    c.m_questionOpen = 0;
    int q = s.m_currentQuestion;
    s.m_questionMarks[static_cast<size_t>(q)] = 1;
    c.SetQuestionDone(q, 1);
    int left = c.m_timer.GetSeconds();
    for (int i = 1; i <= c.m_strip.m_loginCount; ++i)
    {
        if (c.m_strip.GetButtonColor(i) != Strip::COLOR_NONE)
            continue;
        c.SetTime(i, q, std::max(0, CActivityRunCore::AD_LIB_TIME - left));
        c.SetAnswer(i, q, "None");
    }
    // The hand is let go before the teacher has set the answer that scores
    // its holder.
    if (c.IsMode(RunModes::RushQuiz) && c.m_rushHandPending && c.m_rushDevice > 0)
        c.m_oral.NoteHandHolder(q, c.FindDeviceIndex(c.m_rushDevice));
    c.EndAnswering();
    c.SendShortStopFrame();
    ShowStatus();
    // The teacher sets the answer and the points; closing the window scores.
    c.OpenModalPopup(CActivityRunCore::POPUP_ORAL_SETTING,
                     [&c, q]
                     {
                         c.LogStripColours(q, c.m_strip.m_loginCount);
                         c.RecomputeStatistics();
                         c.m_ui.RefreshDeviceStrip();
                     });
}

// ---------------------------------------------------------------------------
// Answers

void CFreeStyle::AskFromTeacher(const std::string& answer)
{
    CActivityRunCore& c = m_core;
    if (c.m_questionOpen)
        return;
    m_adLibAnswer = answer;
    c.m_adLibQuestion = 1;
    c.OnQuizStart();
    // A start that did not happen (the menu's Start off) leaves no question
    // from the remote behind.
    if (!c.m_questionOpen)
        c.m_adLibQuestion = 0;
}

void CFreeStyle::RecordAnswerMT620(int device, const std::string& keys)
{
    CActivityRunCore& c = m_core;
    if (!c.m_questionOpen && !c.m_rushHandPending)
        return;
    c.m_group.RecordGroupAnswerMT620(device, keys);
}

void CFreeStyle::RecordOralAnswer(int index, char key)
{
    CActivityRunCore& c = m_core;
    CQuizSession& s = c.m_session;
    int q = s.m_currentQuestion;
    if (index < 1 || index > c.m_strip.m_loginCount || q < 1 || !CQuizSession::IsQuestionIndex(q))
        return;
    // A key is kept whenever it comes, also after Stop, as every mode keeps
    // it; the question's points come only from the oral setting, so a key
    // after the scoring leaves the points it gave as they are.
    c.SetAnswer(index, q, std::string(1, key));
    uint32_t colour = c.m_strip.GetButtonColor(index);
    if (colour == Strip::COLOR_NONE)
    {
        c.m_strip.SetButtonColor(index, Strip::COLOR_ANSWERED);
        ++c.m_answeredCount;
        c.UpdateAnsweredLabel();
    }
    else
        c.m_strip.ToggleAnswered(index);
    // A Rush hand's time runs on the oral prompt.
    int left = c.IsMode(RunModes::RushQuiz) ? c.m_rush.m_promptSeconds : c.m_timer.GetSeconds();
    c.SetTime(index, q, std::max(0, CActivityRunCore::AD_LIB_TIME - left));
    c.m_ui.RefreshDeviceStrip();
}
