/*
 * Builds the rows of a group score table and edits them while the table is open. Fill reads the
 * group members, takes totals and appended points from the quiz session, and remembers the opening
 * values by group number. CommitAppend then writes each edit to both the row and the session, and
 * Cancel copies the remembered values back to both. Fill therefore has to run before the other two
 * have any rows to work on.
 */
#include "activity/runner/CGroupReportModel.h"

#include "activity/runner/CActivityRunCore.h"
#include "activity/runner/RunModes.h"
#include "app/CQuizSession.h"

#include <cstdlib>

CGroupReportModel::CGroupReportModel(CActivityRunCore& core, CAdoDatabase* db)
    : m_core(core), m_db(db)
{
}

// Each kind of run keeps its question number elsewhere, and the host family is tested before the
// mode. On an MT620 host the ad-lib number counts only when above 0, otherwise the session's
// current question is used.
int CGroupReportModel::CurrentQuestion() const
{
    const CActivityRunCore& c = m_core;
    const CQuizSession& s = c.m_session;
    if (c.m_hostFamily == CActivityRunCore::HOSTFAM_MT620)
        return c.m_adLibQuestionNo > 0 ? c.m_adLibQuestionNo : s.m_currentQuestion;
    if (c.IsMode(RunModes::HandRaise))
        return c.m_handRaise.ItemOfSlide(c.m_show.GetCurrentSlide());
    if (c.IsMode(RunModes::AdOralQuiz))
        return s.m_displayQuestionNo;
    return s.m_currentQuestion;
}

bool CGroupReportModel::Fill()
{
    CActivityRunCore& c = m_core;
    CQuizSession& s = c.m_session;
    m_rows.clear();
    std::vector<CGroupActivity::Member> byDevice, members;
    bool read =
        m_db && CGroupActivity::ReadMembers(*m_db, s.m_classNo, s.m_studentCount, true, byDevice);
    bool mt620 = c.m_hostFamily == CActivityRunCore::HOSTFAM_MT620;
    if (read && mt620)
        read = CGroupActivity::ReadMembers(*m_db, s.m_classNo, s.m_studentCount, false, members);
    else
        members = byDevice;
    // Groups count from 1, so the lists need one slot more than the highest group: groups up to 4
    // need size 5, with slot 0 unused. The session lists only grow here, which keeps points
    // already stored.
    int count = CGroupActivity::HighestGroup(byDevice);
    auto size = static_cast<size_t>(count) + 1;
    for (auto* list : {&s.m_groupPoints, &s.m_groupAddedPoints, &s.m_groupFinalPoints})
        if (list->size() < size)
            list->resize(size, 0.0f);
    std::vector<float> current =
        read ? c.m_group.QuestionPoints(members, CurrentQuestion()) : std::vector<float>{};
    m_savedAppend.assign(size, 0.0f);
    m_savedFinal.assign(size, 0.0f);
    for (int g = 1; g <= count; ++g)
    {
        auto at = static_cast<size_t>(g);
        Row r;
        r.group = g;
        // After a failed read the list is empty, so every group shows 0 for the question.
        r.current = at < current.size() ? current[at] : 0.0f;
        r.total = s.m_groupPoints[at];
        r.append = s.m_groupAddedPoints[at];
        // The final points are recomputed and stored in the session too: 12 in total and 3
        // appended give 15.
        r.final = s.m_groupFinalPoints[at] = r.append + r.total;
        m_savedAppend[at] = r.append;
        m_savedFinal[at] = r.final;
        m_rows.push_back(r);
    }
    return read;
}

void CGroupReportModel::CommitAppend(int group, const std::string& text)
{
    if (text.empty() || group < 1 || group > static_cast<int>(m_rows.size()))
        return;
    CQuizSession& s = m_core.m_session;
    auto at = static_cast<size_t>(group);
    Row& r = m_rows[at - 1];
    // atof reads the leading number, so "2.5x" counts as 2.5.
    r.append = s.m_groupAddedPoints[at] = static_cast<float>(std::atof(text.c_str()));
    r.final = s.m_groupFinalPoints[at] = r.append + s.m_groupPoints[at];
}

void CGroupReportModel::Cancel()
{
    CQuizSession& s = m_core.m_session;
    for (Row& r : m_rows)
    {
        auto at = static_cast<size_t>(r.group);
        r.append = s.m_groupAddedPoints[at] = m_savedAppend[at];
        r.final = s.m_groupFinalPoints[at] = m_savedFinal[at];
    }
}
