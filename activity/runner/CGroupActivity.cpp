/*
 * Runs the question cycle of a quiz played in groups: students are scored one by one and their
 * totals are then added up by group. Start, answer and time-up each first copy the current
 * question's settings from the session into the core's slide fields, because marking and stopping
 * work from those. The two host families share the start and the status after a stop, and differ
 * in frames, sounds and marking. The sums read the class from the database and add into vectors
 * indexed by group number.
 */
#include "activity/runner/CGroupActivity.h"

#include "activity/runner/CActivityRunCore.h"
#include "activity/runner/CRunClock.h"
#include "activity/runner/CRunWindowUi.h"
#include "activity/runner/GroupStatus.h"
#include "activity/runner/RunModes.h"
#include "app/CQuizSession.h"
#include "app/CResponseApp.h"
#include "app/db/CAdoDatabase.h"
#include "office/package/TextCase.h"
#include "reports/AnswerLetters.h"
#include "reports/DbRows.h"
#include "res/StringTable.h"

#include <algorithm>

namespace
{
using Strip = CDeviceStripModel;

// With sort the text goes through AnswerLetters::AsSet, for answers whose key order is not to
// count; without it only case is levelled, so "ab" matches "AB" but "BA" does not.
std::string SortedUpper(const std::string& text, bool sort)
{
    return sort ? AnswerLetters::AsSet(text) : ToUpperAscii(text);
}
} // namespace

CAdoDatabase* CGroupActivity::Database() const
{
    return m_db ? m_db : theApp.GetDatabase();
}

bool CGroupActivity::IsGroupParticipation() const
{
    // A free-style activity of groups sums its groups too.
    return m_core.m_groupMode == 1 && EqualNoCase(m_core.m_session.m_participation, "Group");
}

void CGroupActivity::BuildGroupScreen()
{
    CActivityRunCore& c = m_core;
    CQuizSession& s = c.m_session;
    s.m_currentQuestion = 1;
    c.m_ui.SetStatusLine(GroupStatus(1, 0, 0), true);
    c.m_ui.SetPageLabel(std::to_string(s.m_itemCount));
    if (c.m_hostFamily == CActivityRunCore::HOSTFAM_MT310 &&
        s.m_studentCount > CDeviceStripModel::MAX_BUTTONS)
        c.m_ui.ShowMessage(LoadResString(STR_ROSTER_CUT));
}

// Overwrites the values of the question before. A q outside the index range clears only the shapes
// and leaves the other values standing, so a caller that indexes by q has to check it itself.
void CGroupActivity::LoadQuestion(int q)
{
    CActivityRunCore& c = m_core;
    const CQuizSession& s = c.m_session;
    c.m_slideShapes.clear();
    if (!CQuizSession::IsQuestionIndex(q))
        return;
    auto at = static_cast<size_t>(q);
    if (c.m_freeStyle)
    {
        // The answer and points the question was asked with (the teacher's
        // remote: its answer for 5; the menu: none for 0), also when a hand
        // opens it again after its stop.
        c.m_slideAnswer = s.m_correctAnswers[at];
        c.m_slideMark = s.m_questionPoints[at];
        c.m_slideTime = c.m_rushSeconds = CActivityRunCore::AD_LIB_TIME;
        c.m_slideDeduction = 0;
        return;
    }
    // A question from the teacher's remote keeps the answer keyed in.
    if (!c.m_adLibQuestion)
        c.m_slideAnswer = s.m_correctAnswers[at];
    c.m_slideMark = s.m_questionPoints[at];
    c.m_slideDeduction = s.m_rushDeductions[at];
    c.m_rushSeconds = s.m_rushTimeLimits[at];
    c.m_slideTime = s.m_questionTimes[at];
}

void CGroupActivity::StartGroupQuestionMT620()
{
    StartGroupQuestion(true);
}

void CGroupActivity::StartGroupQuestionMT310()
{
    StartGroupQuestion(false);
}

// LoadQuestion comes before OpenQuestion so that the question opens on its own values. It is
// entered as done here, at its start, not when it stops.
void CGroupActivity::StartGroupQuestion(bool mt620)
{
    CActivityRunCore& c = m_core;
    CQuizSession& s = c.m_session;
    int q = s.m_currentQuestion;
    if (q < 1 || !CQuizSession::IsQuestionIndex(q))
        return;
    if (s.m_questionTypes[static_cast<size_t>(q)] == 4)
    {
        c.RefuseStart();
        return;
    }
    // The menu's Start has refreshed the strip for a new question; a Rush
    // hand opening the question again keeps who has had his turn.
    LoadQuestion(q);
    if (mt620)
    {
        CEventSounds::Play(c.m_sounds.m_soundStartAnswer);
        // A true/false question takes "T" and "F" from groups as it does
        // from individuals, and the reports count them so.
        c.DetectTrueFalseQuestion(q);
    }
    c.OpenQuestion(mt620, true);
    c.BeginTiming();
    c.SetQuestionDone(q, 1);
    if (mt620)
    {
        // A Rush hand pauses the question on the remotes as it is.
        if (!c.m_rushHandPending)
        {
            c.m_clock.Pause(10);
            c.SendQuestionCommand(CActivityRunCore::SESSION_OPEN);
        }
    }
    else
    {
        c.SendShortStartFrame();
        CEventSounds::Play(c.m_sounds.m_soundStartAnswer);
    }
}

// Grades one answer by the first rule that applies: remote question, true/false, exact text, then
// letters. Colour and time follow from the result.
void CGroupActivity::RecordGroupAnswerMT620(int slot, const std::string& keys)
{
    CActivityRunCore& c = m_core;
    CQuizSession& s = c.m_session;
    int q = s.m_currentQuestion;
    if (!c.m_strip.IsButton(slot) || q < 1 || !CQuizSession::IsQuestionIndex(q))
        return;
    LoadQuestion(q);
    const std::string correct = c.m_slideAnswer;
    // A free-style question is compared as exact text, whatever type the session holds for it.
    int type = c.m_freeStyle ? 2 : s.m_questionTypes[static_cast<size_t>(q)];
    c.SetAnswer(slot, q, keys);
    // Read before the marking, which can change the button's colour, so that the hand is still
    // recognised afterwards.
    bool hand =
        c.IsMode(RunModes::RushQuiz) && c.m_strip.GetButtonColor(slot) == Strip::COLOR_RUSH_HAND;
    // A wrong hand keeps its mark until the time-up takes the deduction.
    auto wrong = [&](uint32_t handColour)
    {
        if (hand)
            c.m_strip.SetButtonColor(slot, handColour);
        else
            c.SetMark(slot, q, 0);
    };
    // The remote and letter rules need equal lengths: for the answer "ABC" the keys "AB" fail
    // whatever their letters.
    bool sameLength = keys.size() == correct.size();
    if (c.m_adLibQuestion)
    {
        bool sort = c.m_adLibType == 1;
        c.SetMark(slot, q,
                  sameLength && SortedUpper(keys, sort) == SortedUpper(correct, sort)
                      ? c.m_slideMark
                      : 0);
    }
    else if (c.m_isTrueFalse)
    {
        if (c.TrueFalseRight(keys, correct))
            c.SetMark(slot, q, c.m_slideMark);
        else
            wrong(Strip::COLOR_WRONG);
    }
    else if (type == 2)
    {
        // The text must match to the character: for "12" the keys "012" are wrong. With no answer
        // set nothing can match, and a hand then turns to the answered colour, not the wrong one.
        if (!keys.empty() && keys == correct)
            c.SetMark(slot, q, c.m_slideMark);
        else
            wrong(correct.empty() ? Strip::COLOR_ANSWERED : Strip::COLOR_WRONG);
    }
    else if (sameLength && !keys.empty() &&
             SortedUpper(keys, type == 1) == SortedUpper(correct, type == 1))
        c.SetMark(slot, q, c.m_slideMark);
    else
        wrong(!sameLength && c.m_freeStyle ? Strip::COLOR_ANSWERED : Strip::COLOR_WRONG);
    // A hand still in its colour here has been marked but not recoloured, and would go on looking
    // raised. A mark of 5 gives the answered colour; 0 gives the wrong colour, unless the question
    // has no answer.
    if (hand && c.m_strip.GetButtonColor(slot) == Strip::COLOR_RUSH_HAND)
        c.m_strip.SetButtonColor(slot, c.GetMark(slot, q) > 0 || correct.empty()
                                           ? Strip::COLOR_ANSWERED
                                           : Strip::COLOR_WRONG);
    c.MarkAnswerColourMT620(slot, hand);
    int limit = c.m_adLibQuestion ? CActivityRunCore::AD_LIB_TIME : c.m_slideTime;
    // With a limit of 30 and the timer at 12 the stored time is 18; with the timer at 35 it is
    // held at 0.
    c.SetTime(slot, q, std::max(0, limit - c.m_timer.GetSeconds()));
    c.m_ui.RefreshDeviceStrip();
}

int CGroupActivity::RecordGroupAnswer(int device, char key)
{
    CActivityRunCore& c = m_core;
    int slot = c.FindDeviceIndex(device);
    if (slot < 1)
        return -1;
    LoadQuestion(c.m_session.m_currentQuestion);
    c.RecordAnswer(slot, key);
    return slot;
}

void CGroupActivity::GroupTimeUpMT620()
{
    CActivityRunCore& c = m_core;
    int q = c.m_session.m_currentQuestion;
    LoadQuestion(q);
    // Outside Rush the question's answer time is the full time.
    if (c.IsMode(RunModes::RushQuiz) && CQuizSession::IsQuestionIndex(q) && !c.m_freeStyle)
        c.m_slideTime = c.m_rushSeconds;
    c.StopQuestionMT620();
    AfterTimeUp(q);
}

void CGroupActivity::GroupTimeUpMT310()
{
    CActivityRunCore& c = m_core;
    int q = c.m_session.m_currentQuestion;
    LoadQuestion(q);
    c.StopQuestionMT310();
    AfterTimeUp(q);
}

// In Elimination the start flag is always 1 on MT310. On other hosts it is 1 only while q is not
// done and not all questions are done.
void CGroupActivity::AfterTimeUp(int q)
{
    CActivityRunCore& c = m_core;
    c.m_ui.SetStatusLine(GroupStatus(q, c.AllQuestionsDone(), c.GetQuestionDone(q)), true);
    if (c.IsMode(RunModes::Elimination))
        c.m_flags.m_enableElimStart = c.m_hostFamily == CActivityRunCore::HOSTFAM_MT310 ||
                                              !(c.AllQuestionsDone() || c.GetQuestionDone(q))
                                          ? 1
                                          : 0;
}

// Empties the list first, so no members of an earlier call remain after a failing query. The order
// column is written into the text because a placeholder can stand only for a value. With the
// limit, the order also decides which students are read at all.
bool CGroupActivity::ReadMembers(CAdoDatabase& db, int classNo, int studentCount, bool byDevice,
                                 std::vector<Member>& members)
{
    members.clear();
    std::string sql = std::string("SELECT GROUP_NO, STUDENT_ID, DEVICE_NO FROM "
                                  "QRY470_STUDENTANDCLASS WHERE CLASS_NO = ? ORDER BY ") +
                      (byDevice ? "DEVICE_NO" : "STUDENT_ID") + " LIMIT ?";
    return ForEachRow(db, sql, {classNo, std::max(0, studentCount)},
                      [&]
                      {
                          members.push_back({db.GetInt("GROUP_NO"), db.GetString("STUDENT_ID"),
                                             db.GetInt("DEVICE_NO")});
                      });
}

int CGroupActivity::HighestGroup(const std::vector<Member>& members)
{
    int highest = 0;
    for (const Member& m : members)
        highest = std::max(highest, m.group);
    return highest;
}

// On MT620 a position belongs to a login, so the student's ID finds it; elsewhere his remote does,
// and a negative result becomes 0.
int CGroupActivity::SlotOf(const Member& member) const
{
    const CActivityRunCore& c = m_core;
    if (c.m_hostFamily == CActivityRunCore::HOSTFAM_MT620)
        return c.m_strip.FindLogin(member.studentId);
    return std::max(0, c.FindDeviceIndex(member.device));
}

bool CGroupActivity::SumGroupTotals()
{
    CActivityRunCore& c = m_core;
    CQuizSession& s = c.m_session;
    CAdoDatabase* db = Database();
    std::vector<Member> members;
    if (!db || !ReadMembers(*db, s.m_classNo, s.m_studentCount, true, members))
    {
        c.m_ui.ShowMessage(LoadResString(IDS_CANNOT_OPEN_RECORDSET));
        return false;
    }
    // One more than the highest number, so that a group number is its own index: groups 1 and 3
    // need 4 entries. The session's lists only grow, and entries above this size keep their
    // values.
    auto groups = static_cast<size_t>(HighestGroup(members)) + 1;
    for (auto* list : {&s.m_groupPoints, &s.m_groupAddedPoints, &s.m_groupFinalPoints})
        if (list->size() < groups)
            list->resize(groups, 0.0f);
    // Summed afresh and assigned below, not added to the old totals, so a second call does not
    // count points twice.
    std::vector<float> sums(groups, 0.0f);
    std::vector<char> seen(groups, 0);
    for (const Member& m : members)
    {
        if (m.group < 1)
            continue;
        // Set before the position is looked up: a group whose students are all not logged in gets
        // 0 on MT620, and only a group without members keeps its old total.
        seen[static_cast<size_t>(m.group)] = 1;
        int slot = SlotOf(m);
        if (slot >= 1 && slot < static_cast<int>(s.m_totalPoints.size()))
            sums[static_cast<size_t>(m.group)] +=
                static_cast<float>(s.m_totalPoints[static_cast<size_t>(slot)]);
    }
    bool mt620 = c.m_hostFamily == CActivityRunCore::HOSTFAM_MT620;
    for (size_t g = 1; g < groups; ++g)
    {
        if (!mt620 || seen[g])
            s.m_groupPoints[g] = sums[g];
        // The saved group mark is the final one: it follows the total even
        // when the group report is never opened.
        s.m_groupFinalPoints[g] = s.m_groupPoints[g] + s.m_groupAddedPoints[g];
    }
    return true;
}

// Sums the marks of one question, not the session's totals: two students of group 2 with 5 and 3
// give entry 2 the value 8. Members with a group number below 1 are left out.
std::vector<float> CGroupActivity::QuestionPoints(const std::vector<Member>& members,
                                                  int question) const
{
    const CActivityRunCore& c = m_core;
    std::vector<float> points(static_cast<size_t>(HighestGroup(members)) + 1, 0.0f);
    for (const Member& m : members)
        if (m.group >= 1)
            points[static_cast<size_t>(m.group)] +=
                static_cast<float>(c.GetMark(SlotOf(m), question));
    return points;
}
