/*
 * Runs a grouping round on the shared run core. Start clears the choices, unless a round is open,
 * and opens the question; Stop closes it, counts the groups and opens the results; Result counts
 * and shows them again. The command flags decide which of the three is accepted at a given moment.
 * The choices live in the session, and this code only clears and counts them.
 */
#include "activity/runner/CQuickGrouping.h"

#include "activity/runner/CActivityRunCore.h"
#include "activity/runner/CRunWindowUi.h"
#include "app/CQuizSession.h"

#include <algorithm>

CQuickGrouping::Counts CQuickGrouping::CountGroups(const std::vector<int>& groupChoice,
                                                   int classSize)
{
    Counts counts{};
    for (int i = 1; i <= classSize; ++i)
    {
        int g = i < static_cast<int>(groupChoice.size()) ? groupChoice[static_cast<size_t>(i)] : 0;
        // Groups 1 to 7 go to entries 0 to 6, the rest to entry 7. For a class of 4 with the
        // choices 2, 2, 9 and none stored for position 4, entry 1 is 2 and entry 7 is 2.
        ++counts[static_cast<size_t>(g >= 1 && g <= GROUPS ? g - 1 : GROUPS)];
    }
    return counts;
}

void CQuickGrouping::OnStart()
{
    CActivityRunCore& c = m_core;
    if (c.m_flags.m_enableGroupingStart != 1)
        return;
    // A Start while the round runs pauses it and keeps the choices.
    if (!c.m_questionOpen)
        std::fill(c.m_session.m_groupChoice.begin(), c.m_session.m_groupChoice.end(), 0);
    if (c.m_timer.GetState() == CAnswerTimerModel::STOPPED ||
        (c.m_timer.GetState() == CAnswerTimerModel::PAUSED && !c.m_questionOpen))
        c.RefreshQuestionState();
    StartRound();
    c.m_session.m_questionMarks[1] = 1;
}

void CQuickGrouping::StartRound()
{
    CActivityRunCore& c = m_core;
    c.SendShortStartFrame();
    auto& f = c.m_flags;
    // Start stays enabled so that it can be given again during the round; Exit and Result wait for
    // StopRound.
    f.m_enableGroupingStart = f.m_enableGroupingStop = 1;
    f.m_enableGroupingExit = f.m_enableGroupingResult = 0;
    c.m_session.m_itemCount = 1;
    c.m_session.m_questionMarks[1] = 1;
    c.m_questionOpen = 1;
    c.m_ui.ShowAnswerTimer(true);
    c.m_deviceStripState = 1;
    c.m_ui.ShowDeviceStrip(true);
    c.m_deviceLabelMode = 1;
    c.BeginTiming();
    CEventSounds::Play(c.m_sounds.m_soundStartAnswer);
}

void CQuickGrouping::StopRound()
{
    CActivityRunCore& c = m_core;
    CEventSounds::Play(c.m_sounds.m_soundStopAnswer);
    c.m_startCaption = "Start";
    c.StopAnswerTimer();
    // The state is set before the refresh, so the timer is redrawn as stopped.
    c.m_timer.SetState(CAnswerTimerModel::STOPPED);
    c.m_ui.RefreshAnswerTimer();
    c.m_questionOpen = 0;
    c.SetQuestionDone(1, 1);
    auto& f = c.m_flags;
    f.m_enableGroupingStop = 0;
    f.m_enableGroupingStart = f.m_enableGroupingExit = f.m_enableGroupingResult = 1;
}

void CQuickGrouping::OnStop()
{
    CActivityRunCore& c = m_core;
    // StopRound clears this flag, so a Stop from the menu and one at time-up cannot both end the
    // same round.
    if (c.m_flags.m_enableGroupingStop != 1)
        return;
    StopRound();
    // The host stops taking keys once the teacher has seen the groups.
    ShowResults([&c] { c.SendShortStopFrame(); });
    c.m_session.m_questionMarks[1] = 1;
}

void CQuickGrouping::OnResult()
{
    // The empty function means that looking at the results again sends no second stop frame.
    if (m_core.m_flags.m_enableGroupingResult == 1)
        ShowResults({});
}

void CQuickGrouping::ShowResults(std::function<void()> then)
{
    CActivityRunCore& c = m_core;
    // Counted anew at each opening and before the popup is asked for, so m_counts matches the
    // choices at that moment.
    m_counts = CountGroups(c.m_session.m_groupChoice, c.m_session.m_studentCount);
    c.OpenModalPopup(CActivityRunCore::POPUP_GROUPING_RESULT, std::move(then));
}
