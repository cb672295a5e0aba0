/*
 * Gives one student at a time the turn to answer a rush question. A hand arrives through OnHandKey
 * or OnHandUp, which show the prompt and then take the hand; the turn ends when OnAnswerKey
 * records the holder's key or OnPromptTick runs out, and both stop the question. The core's
 * m_rushHandPending is the lock that keeps other hands out meanwhile. Its m_rushDevice names the
 * holder: a remote's number on the OnHandKey path, a login position on the OnHandUp path, so the
 * two must not be mixed.
 */
#include "activity/runner/CRushQuiz.h"

#include "activity/runner/CActivityRunCore.h"
#include "activity/runner/CRunClock.h"
#include "activity/runner/CRunWindowUi.h"
#include "app/CQuizSession.h"
#include "host/CHostProtocol.h"

namespace
{
using Strip = CDeviceStripModel;
const char* const kAnswerOrally = "please answer there questions orally.";
} // namespace

// In free style or group mode the current question's own limit replaces the core's general one,
// provided the question index is valid. A result of 0 or less becomes the default, so a question
// with limit 0 gets 30 seconds.
int CRushQuiz::RushSeconds() const
{
    const CActivityRunCore& c = m_core;
    int seconds = c.m_rushSeconds;
    int q = c.m_session.m_currentQuestion;
    if ((c.m_freeStyle || c.m_groupMode == 1) && CQuizSession::IsQuestionIndex(q))
        seconds = c.m_session.m_rushTimeLimits[static_cast<size_t>(q)];
    return seconds > 0 ? seconds : DEFAULT_RUSH_SECONDS;
}

// Key under which OnHandUp files a hand in m_firstHands. FirstHand must be asked with the same
// kind of number: the question in free style and group mode, the slide otherwise.
int CRushQuiz::HandKey() const
{
    const CActivityRunCore& c = m_core;
    return c.m_freeStyle || c.m_groupMode == 1 ? c.m_session.m_currentQuestion
                                               : c.m_show.GetCurrentSlide();
}

int CRushQuiz::FirstHand(int slideOrQuestion) const
{
    auto it = m_firstHands.find(slideOrQuestion);
    return it == m_firstHands.end() ? 0 : it->second;
}

// Must run before a new question opens: a pending flag left set would make OnHandKey ignore the
// hands of the next question.
void CRushQuiz::BeforeStart()
{
    CActivityRunCore& c = m_core;
    c.m_rushHandPending = 0;
    if (c.m_hostFamily == CActivityRunCore::HOSTFAM_MT620 || c.m_freeStyle)
        c.m_rushDevice = 0;
}

void CRushQuiz::AfterStart()
{
    m_core.m_ui.HideOralPrompt();
}

void CRushQuiz::AfterStop()
{
    CActivityRunCore& c = m_core;
    // The timer goes first, so that no later tick stops a question that is already stopped.
    c.m_clock.KillTimer(CRunClock::TIMER_ORAL_PROMPT);
    c.m_rushHandPending = 0;
    c.m_ui.HideOralPrompt();
}

// The full time is on show before the first tick, which comes a second later.
void CRushQuiz::ShowPrompt(int position, const std::string& name)
{
    CActivityRunCore& c = m_core;
    m_promptPosition = position;
    m_promptSeconds = RushSeconds();
    c.m_ui.ShowOralPrompt(name, kAnswerOrally, std::to_string(m_promptSeconds));
    c.m_clock.StartTimer(CRunClock::TIMER_ORAL_PROMPT, 1000);
}

// The hand is held: Start is off while it is, and the Start worker pauses
// the answer timer of an open question or opens a closed one again.
void CRushQuiz::TakeHand(int position)
{
    CActivityRunCore& c = m_core;
    c.m_rushHandPending = 1;
    c.m_flags.m_enableRushStart = 0;
    c.StartByFamily();
    c.SetAnswer(position, c.m_session.m_currentQuestion, "__N");
    c.m_strip.SetButtonColor(position, Strip::COLOR_RUSH_HAND);
    // Taking the hand already counts as answered, before an answer key arrives.
    ++c.m_answeredCount;
    c.UpdateAnsweredLabel();
    c.m_ui.RefreshDeviceStrip();
}

void CRushQuiz::OnHandKey(int device)
{
    CActivityRunCore& c = m_core;
    if (c.m_rushHandPending)
        return;
    c.m_rushDevice = device;
    int index = c.FindDeviceIndex(device);
    // A student who answered or held the hand on this question has had his turn.
    if (index < 1 || c.m_strip.GetButtonColor(index) != Strip::COLOR_NONE)
        return;
    auto name = static_cast<size_t>(index) < c.m_rosterStudentNames.size()
                    ? c.m_rosterStudentNames[static_cast<size_t>(index)]
                    : std::string();
    ShowPrompt(index, name);
    TakeHand(index);
}

// The key counts only while a hand is pending, comes from the holder's remote and finds the
// holder's strip button still in the hand colour. Without a recorder the core's RecordAnswer
// stores it. Recording comes before OnQuizStop, and the hand is released last.
bool CRushQuiz::OnAnswerKey(int device, char key, const Recorder& record)
{
    CActivityRunCore& c = m_core;
    if (!c.m_rushHandPending || device != c.m_rushDevice)
        return false;
    int index = c.FindDeviceIndex(device);
    if (index < 1 || c.m_strip.GetButtonColor(index) != Strip::COLOR_RUSH_HAND)
        return false;
    if (record)
        record(index, key);
    else
        c.RecordAnswer(index, key);
    c.OnQuizStop();
    c.m_rushDevice = 0;
    c.m_ui.HideOralPrompt();
    c.m_rushHandPending = 0;
    return true;
}

// The slot is a strip position already, so no device lookup is needed; only the name goes through
// the roster index, which counts from 0 and yields an empty name when out of range.
void CRushQuiz::OnHandUp(int slot, bool byAnswerFrame)
{
    CActivityRunCore& c = m_core;
    if (!c.m_strip.IsButton(slot))
        return;
    int q = c.m_session.m_currentQuestion;
    auto request = [&]
    {
        if (byAnswerFrame)
            return;
        c.m_clock.Pause(5);
        // The frame carries only the low byte of the question number: question 300 is sent as 44.
        c.SendFrame(CHostProtocol::BuildRushRequestFrame(slot, static_cast<uint8_t>(q & 0xFF),
                                                         static_cast<uint8_t>(c.m_adLibType)));
    };
    if (c.m_rushHandPending)
    {
        // The holder is asked again; nobody else.
        if (slot == c.m_rushDevice)
            request();
        return;
    }
    c.m_rushDevice = slot;
    c.SetAnswer(slot, q, "__N");
    m_firstHands[HandKey()] = slot;
    if (c.m_strip.GetButtonColor(slot) != Strip::COLOR_NONE)
        return;
    request();
    int roster = c.m_strip.GetRosterIndex(slot);
    ShowPrompt(slot, roster >= 0 && static_cast<size_t>(roster) < c.m_rosterNames.size()
                         ? c.m_rosterNames[static_cast<size_t>(roster)]
                         : std::string());
    TakeHand(slot);
}

void CRushQuiz::OnPromptTick()
{
    CActivityRunCore& c = m_core;
    // From 30, 29 ticks bring the display down to 1 and the 30th shows the end text, so the holder
    // gets the full 30 seconds.
    if (m_promptSeconds <= 1)
    {
        m_promptSeconds = 0;
        c.m_clock.KillTimer(CRunClock::TIMER_ORAL_PROMPT);
        c.m_ui.SetOralPromptText("Time End");
        // Time ran out on the hand: the question stops without the teacher.
        c.OnQuizStop();
        return;
    }
    --m_promptSeconds;
    c.m_ui.SetOralPromptText(std::to_string(m_promptSeconds));
    // The turn is decided once the holder's button changes.
    uint32_t colour = c.m_strip.GetButtonColor(m_promptPosition);
    if (colour != Strip::COLOR_NONE && colour != Strip::COLOR_RUSH_HAND)
        c.m_clock.KillTimer(CRunClock::TIMER_ORAL_PROMPT);
}
