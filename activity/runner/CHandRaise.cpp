/*
 * Runs the turns of a hand-raise activity on the state, flags and device strip of the run core.
 * StartQuestion gives the slide its question number and opens the turn; OnHandKey takes one hand,
 * closes the turn through OnStop and opens the mark popup, whose closing stores the mark. Stopping
 * and time-up share TimeUp, which records everyone who gave no answer. The strip colours decide
 * who may still raise a hand and who is recorded as silent, so they must be set before the turn
 * closes.
 */
#include "activity/runner/CHandRaise.h"

#include "activity/runner/CActivityRunCore.h"
#include "activity/runner/CRunClock.h"
#include "activity/runner/CRunWindowUi.h"
#include "app/CQuizSession.h"
#include "office/package/TextCase.h"

#include <algorithm>
#include <cstdio>

namespace
{
using Strip = CDeviceStripModel;
} // namespace

void CHandRaise::Reset()
{
    m_handQuestionNo = m_handQuestionCount = 0;
    m_itemOfSlide.clear();
    m_answeredOnSlide.clear();
    m_markPoints = 0;
}

// A slide outside the list was never started and reads as 0, the same value that fills gaps when
// the list grows.
int CHandRaise::ItemOfSlide(int slide) const
{
    return slide >= 0 && slide < static_cast<int>(m_itemOfSlide.size())
               ? m_itemOfSlide[static_cast<size_t>(slide)]
               : 0;
}

bool CHandRaise::AnsweredOnSlide(int slide, int index) const
{
    auto it = m_answeredOnSlide.find(slide);
    return it != m_answeredOnSlide.end() && index >= 0 &&
           index < static_cast<int>(it->second.size()) && it->second[static_cast<size_t>(index)];
}

// Adds to the answered count without clearing it, so StartQuestion zeroes the count first. Roster
// positions start at 1.
void CHandRaise::ColourAnsweredOnSlide(int slide)
{
    CActivityRunCore& c = m_core;
    for (int i = 1; i <= c.m_strip.m_loginCount; ++i)
        if (AnsweredOnSlide(slide, i))
        {
            c.m_strip.SetButtonColor(i, Strip::COLOR_ELIMINATED);
            ++c.m_answeredCount;
        }
    c.UpdateAnsweredLabel();
    c.m_ui.RefreshDeviceStrip();
}

void CHandRaise::OnStart()
{
    CActivityRunCore& c = m_core;
    if (c.m_flags.m_enableHandRaiseStart != 1)
        return;
    // Every button back to no colour, also while a turn is paused.
    if (!c.m_questionOpen)
        c.RefreshQuestionState();
    StartQuestion();
    c.m_ui.HideOralPrompt();
    c.m_rushHandPending = 0;
}

bool CHandRaise::StartQuestion()
{
    CActivityRunCore& c = m_core;
    int slide = c.m_show.GetCurrentSlide();
    c.m_currentSlideIndex = slide;
    // These hosts carry one key: only a Single Answer slide is asked.
    if (!c.ReadStartedSlide(slide, false) || c.ScanRefuses(c.m_slideShapes, true))
    {
        c.RefuseStart();
        return false;
    }
    if (ItemOfSlide(slide) == 0)
    {
        // A new number must stay below QUESTION_SLOTS because it is used as an index into the
        // session's question lists.
        if (m_handQuestionCount + 1 >= CQuizSession::QUESTION_SLOTS || slide < 0)
            return false;
        if (static_cast<int>(m_itemOfSlide.size()) <= slide)
            m_itemOfSlide.resize(static_cast<size_t>(slide) + 1, 0);
        // Numbers follow the order of first starts, not slide order: starting slides 5, 2 and 5
        // again gives questions 1, 2 and 1.
        m_itemOfSlide[static_cast<size_t>(slide)] = ++m_handQuestionCount;
        c.m_session.m_itemCount = m_handQuestionCount;
    }
    m_handQuestionNo = ItemOfSlide(slide);
    c.m_session.m_currentQuestion = m_handQuestionNo;
    c.m_session.m_questionMarks[static_cast<size_t>(m_handQuestionNo)] = 1;
    // When Start is pressed while the question is still open, the count and colours of the running
    // turn are kept.
    if (!c.m_questionOpen)
    {
        c.m_answeredCount = 0;
        ColourAnsweredOnSlide(slide);
    }
    c.SendShortStartFrame();
    auto& f = c.m_flags;
    // Start stays enabled during the turn, while moving, the report and exit stay blocked until
    // TimeUp enables them again.
    f.m_enableHandRaiseStart = f.m_enableHandRaiseStop = f.m_enableHandRaiseF1 =
        f.m_enableHandRaiseF2 = 1;
    f.m_enableHandRaisePrev = f.m_enableHandRaiseNext = f.m_enableHandRaiseExit =
        f.m_enableHandRaiseReport = 0;
    c.m_questionOpen = 1;
    c.m_deviceStripState = 1;
    c.m_ui.ShowDeviceStrip(true);
    c.m_ui.ShowAnswerTimer(true);
    c.m_deviceLabelMode = 1;
    c.BeginTiming();
    c.m_startedSlideNo = slide;
    CEventSounds::Play(c.m_sounds.m_soundStartAnswer);
    return true;
}

void CHandRaise::OnHandKey(int device)
{
    CActivityRunCore& c = m_core;
    if (c.m_rushHandPending)
        return; // one hand a turn, until the next Start
    c.m_rushDevice = device;
    int index = c.FindDeviceIndex(device);
    // Only a button without colour may raise a hand. This turns away students who already answered
    // on this slide, and an index below 1 has no place on the strip.
    if (index < 1 || c.m_strip.GetButtonColor(index) != Strip::COLOR_NONE)
        return;
    ++c.m_answeredCount;
    c.UpdateAnsweredLabel();
    int q = m_handQuestionNo;
    c.SetAnswer(index, q, "__N");
    // The colour has to be set before OnStop, because TimeUp writes "None" and a mark of 0 for
    // every button that still has no colour, which would overwrite this answer.
    c.m_strip.SetButtonColor(index, Strip::COLOR_ANSWERED);
    c.m_ui.RefreshDeviceStrip();
    // The turn closes with this one student.
    OnStop();
    int slide = c.m_currentSlideIndex;
    auto& answered = m_answeredOnSlide[slide];
    if (static_cast<int>(answered.size()) <= index)
        answered.resize(static_cast<size_t>(index) + 1, 0);
    // Remembered by slide rather than by turn, so a later start of the same slide colours this
    // student again and refuses the hand.
    answered[static_cast<size_t>(index)] = 1;
    // Set only after OnStop, which clears this flag. While it is 1 further hands are ignored.
    c.m_rushHandPending = 1;
    std::string name = static_cast<size_t>(index) < c.m_rosterStudentNames.size()
                           ? c.m_rosterStudentNames[static_cast<size_t>(index)]
                           : std::string();
    c.m_ui.ShowOralPrompt(name, "please answer these questions orally.", {});
    // The command button stays disabled until StoreMark has stored the mark.
    c.m_ui.EnableCommandButton(false);
    MarkHand(index, q);
}

void CHandRaise::MarkHand(int index, int q)
{
    m_markPoints = 0;
    // The position and question are captured by value, as the mark is stored after this method's
    // own variables may be gone.
    m_core.OpenModalPopup(CActivityRunCore::POPUP_MARK, [this, index, q] { StoreMark(index, q); });
}

void CHandRaise::StoreMark(int index, int q)
{
    CActivityRunCore& c = m_core;
    c.SetMark(index, q, m_markPoints);
    char text[64];
    std::snprintf(text, sizeof text,
                  m_markPoints > 0 ? "Congratulations! You get: %d point." : "You get: %d point.",
                  m_markPoints);
    c.m_ui.SetOralPromptMessage(text);
    c.m_ui.EnableCommandButton(true);
    // The mark moves the student's group total with his own.
    if (c.m_group.IsGroupParticipation())
        c.m_group.SumGroupTotals();
}

void CHandRaise::OnStop()
{
    CActivityRunCore& c = m_core;
    if (c.m_flags.m_enableHandRaiseStop != 1)
        return;
    // The stop frame goes out before TimeUp, which switches the stop flag off; a second call
    // therefore returns at the check above.
    c.SendShortStopFrame();
    TimeUp();
    c.m_session.m_questionMarks[static_cast<size_t>(m_handQuestionNo)] = 1;
    c.m_clock.KillTimer(CRunClock::TIMER_ORAL_PROMPT);
    c.m_rushHandPending = 0;
}

void CHandRaise::OnTimeUp()
{
    // Time-up closes the turn on the remotes too.
    OnStop();
}

void CHandRaise::TimeUp()
{
    CActivityRunCore& c = m_core;
    CEventSounds::Play(c.m_sounds.m_soundStopAnswer);
    c.m_questionOpen = 0;
    int q = m_handQuestionNo;
    c.SetQuestionDone(q, 1);
    // The seconds left are read before the timer is stopped further down.
    int left = c.m_timer.GetSeconds();
    for (int i = 1; i <= c.m_strip.m_loginCount; ++i)
        if (c.m_strip.GetButtonColor(i) == Strip::COLOR_NONE)
        {
            c.SetAnswer(i, q, "None");
            c.SetMark(i, q, 0);
            // A silent student gets the time that has run: with 30 seconds for the slide and 12
            // left, 18 is stored. The lower bound of 0 covers a timer showing more than the slide
            // time.
            c.SetTime(i, q, std::max(0, c.m_slideTime - left));
        }
    c.m_startCaption = "Start";
    c.StopAnswerTimer();
    c.m_timer.SetState(CAnswerTimerModel::STOPPED);
    c.m_ui.RefreshAnswerTimer();
    auto& f = c.m_flags;
    f.m_enableHandRaisePrev = f.m_enableHandRaiseNext = f.m_enableHandRaiseStart =
        f.m_enableHandRaiseReport = f.m_enableHandRaiseF1 = f.m_enableHandRaiseF2 =
            f.m_enableHandRaiseExit = 1;
    f.m_enableHandRaiseStop = 0;
    if (c.m_group.IsGroupParticipation())
        c.m_group.SumGroupTotals();
    c.m_ui.RefreshDeviceStrip();
}

void CHandRaise::OnMovePage(bool next)
{
    CActivityRunCore& c = m_core;
    if ((next ? c.m_flags.m_enableHandRaiseNext : c.m_flags.m_enableHandRaisePrev) != 1)
        return;
    c.m_ui.HideOralPrompt();
    next ? c.GoNextSlide() : c.GoPrevSlide();
    // The refresh comes before the colouring, so the colours of earlier answers are laid over the
    // new slide's fresh state.
    c.RefreshQuestionState();
    ColourAnsweredOnSlide(c.m_currentSlideIndex);
}

void CHandRaise::OnReport()
{
    CActivityRunCore& c = m_core;
    if (c.m_flags.m_enableHandRaiseReport != 1)
        return;
    // Groups see their table first, then everybody's report, unless the
    // table already gave way to the report (the remote's F1, its Detail).
    if (!c.m_group.IsGroupParticipation())
    {
        c.OpenModalPopup(CActivityRunCore::POPUP_REPORT);
        return;
    }
    // The number of report requests is noted before the group table opens and compared when it
    // closes. If it was 2 and is now 3, the report was already requested from the table and is not
    // opened a second time.
    const int reports = c.PopupRequests(CActivityRunCore::POPUP_REPORT);
    c.OpenModalPopup(CActivityRunCore::POPUP_GROUP_REPORT,
                     [&c, reports]
                     {
                         if (c.PopupRequests(CActivityRunCore::POPUP_REPORT) == reports)
                             c.OpenModalPopup(CActivityRunCore::POPUP_REPORT);
                     });
}
