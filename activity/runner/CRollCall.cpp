/*
 * Runs a roll call turn and works out who was there. OnStart empties the arrivals and has the core
 * open a question, OnStop closes it, and OnResult computes the attendance before opening the
 * results popup. The turn's state lives in the core's flags, timer and session, and the enable
 * flags decide which of the three steps may act. Counting goes through Empty and MarkPosition for
 * both host families; they differ only in how presence is found and in whether the roster lists
 * start at 1 or 0.
 */
#include "activity/runner/CRollCall.h"

#include "activity/runner/CActivityRunCore.h"
#include "activity/runner/CRunWindowUi.h"
#include "app/CQuizSession.h"

#include <algorithm>
#include <cstdio>

namespace
{
std::string Percent(int part, int whole)
{
    char text[32];
    // 3 of 7 gives 42.86%; the 100.0 forces floating-point division.
    std::snprintf(text, sizeof text, "%3.2f%%", whole > 0 ? part * 100.0 / whole : 0.0);
    return text;
}
} // namespace

std::string CRollCall::Attendance::PresentPercent() const
{
    return Percent(present, classSize);
}

std::string CRollCall::Attendance::AbsentPercent() const
{
    return Percent(absent, classSize);
}

CRollCall::Attendance CRollCall::Empty(int classSize)
{
    Attendance a;
    a.classSize = std::clamp(classSize, 0, CDeviceStripModel::MAX_BUTTONS);
    // One entry more than the class, so positions from 1 can index it directly.
    a.absentFlags.assign(static_cast<size_t>(a.classSize) + 1, 0);
    return a;
}

std::string CRollCall::At(const std::vector<std::string>& list, int i)
{
    // A roster shorter than the class yields blank IDs and names instead of reading past the end.
    return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<size_t>(i)]
                                                       : std::string();
}

// Needs j within 1 to classSize and one call per position; present and absent then add up to the
// class size.
void CRollCall::MarkPosition(Attendance& a, int j, bool present, const std::string& id,
                             const std::string& name)
{
    if (present)
    {
        ++a.present;
        return;
    }
    a.absentFlags[static_cast<size_t>(j)] = 1;
    ++a.absent;
    a.absentees.push_back({id, name});
}

CRollCall::Attendance CRollCall::ByDevice(int classSize, const std::vector<std::string>& ids,
                                          const std::vector<std::string>& names,
                                          const std::vector<int>& presentPositions)
{
    Attendance a = Empty(classSize);
    for (int j = 1; j <= a.classSize; ++j)
    {
        // Looking up each position, rather than counting the list, makes repeated key presses
        // count once and ignores positions beyond the class. A class of 3 with presses 2, 2, 5
        // gives 1 present, 2 absent and the flags 0, 1, 0, 1.
        bool present = std::find(presentPositions.begin(), presentPositions.end(), j) !=
                       presentPositions.end();
        MarkPosition(a, j, present, At(ids, j), At(names, j));
    }
    return a;
}

void CRollCall::OnStart()
{
    CActivityRunCore& c = m_core;
    if (c.m_flags.m_enableRollCallStart != 1)
        return;
    if (c.m_timer.GetState() == CAnswerTimerModel::STOPPED ||
        (c.m_timer.GetState() == CAnswerTimerModel::PAUSED && !c.m_questionOpen))
        c.RefreshQuestionState();
    // A second Start while the turn runs only pauses: it keeps the arrivals.
    if (c.m_flags.m_enableRollCallStop != 1)
    {
        m_attendance = Empty(c.m_session.m_studentCount);
        // The whole class counts as active until ComputeAttendance replaces this with the number
        // present.
        c.m_session.m_activeStudents = m_attendance.classSize;
        // Emptied before the question starts, so arrivals of an earlier turn do not count in this
        // one.
        c.m_presentDevices.clear();
    }
    if (c.m_hostFamily == CActivityRunCore::HOSTFAM_MT620)
        c.StartQuestionMT620();
    else
        c.StartQuestionMT310();
}

void CRollCall::OnStop()
{
    CActivityRunCore& c = m_core;
    // Only a running turn is closed; clearing the flag below makes a repeated Stop go straight to
    // the results.
    if (c.m_flags.m_enableRollCallStop == 1)
    {
        c.m_startCaption = "Start";
        c.StopAnswerTimer();
        c.m_timer.SetState(CAnswerTimerModel::STOPPED);
        c.m_ui.RefreshAnswerTimer();
        c.m_flags.m_enableRollCallStop = 0;
        // Has to be set before OnResult below, which returns at once without it.
        c.m_flags.m_enableRollCallResult = c.m_flags.m_enableRollCallExit = 1;
        c.m_questionOpen = 0;
        if (c.m_hostFamily == CActivityRunCore::HOSTFAM_MT620)
            c.SendQuestionCommand(CActivityRunCore::SESSION_CLOSE);
        else
            c.SendShortStopFrame();
        // The turn is entered as question 1 for both host families.
        c.m_session.m_questionMarks[1] = 1;
        c.SetQuestionDone(1, 1);
    }
    // Stop always shows the results, also once the turn is over.
    OnResult();
}

void CRollCall::OnResult()
{
    CActivityRunCore& c = m_core;
    if (c.m_flags.m_enableRollCallResult != 1)
        return;
    // Worked out afresh on each opening, before the popup, so the results reflect the arrivals
    // known by then.
    ComputeAttendance();
    c.OpenModalPopup(CActivityRunCore::POPUP_ROLL_CALL_RESULTS);
}

void CRollCall::ComputeAttendance()
{
    CActivityRunCore& c = m_core;
    int size = c.m_session.m_studentCount;
    if (c.m_hostFamily == CActivityRunCore::HOSTFAM_MT620)
    {
        const CDeviceStripModel& strip = c.m_strip;
        // Present: logged in, and the strip shows a key of this turn.
        m_attendance = ByLogin(size, c.m_rosterIds, c.m_rosterNames,
                               [&strip](const std::string& id)
                               {
                                   // Position 0 means no button, so a blank roster ID counts as
                                   // absent.
                                   int p = id.empty() ? 0 : strip.FindLogin(id);
                                   uint32_t colour = strip.GetButtonColor(p);
                                   return p > 0 && colour != CDeviceStripModel::COLOR_NONE &&
                                          colour != CDeviceStripModel::COLOR_GREY;
                               });
    }
    else
        m_attendance =
            ByDevice(size, c.m_rosterStudentIds, c.m_rosterStudentNames, c.m_presentDevices);
    c.m_session.m_activeStudents = m_attendance.present;
}
