/*
 * Decides who is still in the game from the strip's button colours, with no player list of its
 * own. Start and Next recount the players into the session and refresh the label; Start also keeps
 * the count by slide number, for Remaining to return later.
 */
#include "activity/runner/CElimination.h"

#include "activity/runner/CActivityRunCore.h"
#include "app/CQuizSession.h"

#include <algorithm>

int CElimination::CountPlayersIn() const
{
    const CActivityRunCore& c = m_core;
    // Bounded by the buttons as well as the class: GetButtonColor answers COLOR_NONE beyond the
    // last button, so 30 students on 25 buttons would otherwise count five absent players as in.
    int rows = c.m_hostFamily == CActivityRunCore::HOSTFAM_MT620
                   ? c.m_strip.m_loginCount
                   : std::min(c.m_session.m_studentCount, c.m_strip.m_loginCount);
    int in = 0;
    for (int i = 1; i <= rows; ++i)
        if (c.m_strip.GetButtonColor(i) == CDeviceStripModel::COLOR_NONE)
            ++in;
    return in;
}

bool CElimination::IsOut(int position) const
{
    const CDeviceStripModel& strip = m_core.m_strip;
    uint32_t colour = strip.GetButtonColor(position);
    // Grey alone does not mean out; the remembered colour under it has to be the out colour.
    return colour == CDeviceStripModel::COLOR_OUT ||
           (colour == CDeviceStripModel::COLOR_GREY &&
            strip.GetAnsweredColor(position) == CDeviceStripModel::COLOR_OUT);
}

void CElimination::OnStart()
{
    CActivityRunCore& c = m_core;
    c.m_session.m_activeStudents = CountPlayersIn();
    c.UpdateAnsweredLabel();
    c.m_loginClosed = 1;
    // Questions moved by number have no slide to keep the count under.
    if (c.m_groupMode == 1 || c.m_freeStyle)
        return;
    int slide = c.m_show.GetCurrentSlide();
    if (slide < 0 || slide > CQuizSession::QUESTION_SLOTS * 10)
        return;
    // Slide numbers index the list directly, so slide 7 needs eight entries; new ones start at 0,
    // which reads as "not started". If 20 players were in at the start and 18 are in when an open
    // question is started again, the entry stays 20.
    if (static_cast<int>(m_remainingBySlide.size()) <= slide)
        m_remainingBySlide.resize(static_cast<size_t>(slide) + 1, 0);
    // A pause keeps the count the question started with.
    if (m_remainingBySlide[static_cast<size_t>(slide)] == 0 || !c.m_questionOpen)
        m_remainingBySlide[static_cast<size_t>(slide)] = c.m_session.m_activeStudents;
}

void CElimination::AfterMove(bool next)
{
    CActivityRunCore& c = m_core;
    // A slide that was already asked is found with a number above 0, which switches Start off.
    c.m_flags.m_enableElimStart = c.FindAskedSlide(c.m_show.GetCurrentSlide()) > 0 ? 0 : 1;
    if (next)
        CountAfterNext();
}

void CElimination::CountAfterNext()
{
    m_core.m_session.m_activeStudents = CountPlayersIn();
    m_core.UpdateAnsweredLabel();
}

int CElimination::Remaining(int slide) const
{
    return slide >= 0 && slide < static_cast<int>(m_remainingBySlide.size())
               ? m_remainingBySlide[static_cast<size_t>(slide)]
               : 0;
}
