/*
 * Turns the session's points, times and answers into a report table and an answer histogram for
 * one question. The layout, chosen from mode and host, decides the rest of BuildGrid: by-device
 * tables list the class from the database, by-login tables list the logins held in the run input.
 * BuildLoginGroups must run before BuildGrid for a by-login table, which stays without rows if the
 * group list is empty. BuildGrid also leaves the class total in the session, and
 * BuildAnswerHistogram reports that value, so the grid has to be built first.
 */
#include "activity/runner/CActivityReportModel.h"

#include "activity/runner/CRunResultsInput.h"
#include "activity/runner/RunModes.h"
#include "app/CQuizSession.h"
#include "app/db/CAdoDatabase.h"
#include "authoring/CQuestionSlideModel.h"
#include "res/StringTable.h"

#include <cctype>
#include <cstdio>

namespace
{

constexpr int kTeachingPlan = 4;

// These modes are reported as a whole test: their table has total points but no mark or time for a
// single question.
bool IsTestMode(const std::string& mode)
{
    return RunModes::Is(mode, RunModes::PaperQuiz) || RunModes::Is(mode, RunModes::Homework);
}

// The cast keeps the fraction that integer division would drop: 17 points among 4 students give
// "4.25", not "4.00".
std::string Average(int total, int divisor)
{
    char buf[64];
    // A class of 0 has an average of 0.
    std::snprintf(buf, sizeof buf, "%0.2f",
                  divisor != 0 ? static_cast<double>(total) / divisor : 0.0);
    return buf;
}

} // namespace

CActivityReportModel::CActivityReportModel(CAdoDatabase& db, CQuizSession& session,
                                           const CRunResultsInput& input)
    : m_db(db), m_session(session), m_input(input)
{
}

// Test modes choose by host type and ignore the family; the other modes choose by family and
// ignore the host type.
CActivityReportModel::Layout CActivityReportModel::LayoutFor(const std::string& mode, int hostType,
                                                             int hostFamily)
{
    if (IsTestMode(mode))
        return CQuestionSlideModel::IsSixOptionHost(hostType) ? Layout::TestByDevice
                                                              : Layout::TestByLogin;
    return hostFamily == 2 ? Layout::QuestionByLogin : Layout::QuestionByDevice;
}

// On hosts other than the six-option kind, the question's type must be 0. The mode and
// teaching-plan checks that follow apply to both kinds of host.
bool CActivityReportModel::HistogramEnabled() const
{
    const std::string& mode = m_session.m_activityMode;
    const int slide = m_input.m_currentSlide;
    if (!CQuestionSlideModel::IsSixOptionHost(m_input.m_hostType))
    {
        // Where the type comes from depends on how questions advance: free style reads the
        // session's own types, group mode looks up the question number, and otherwise the slide
        // number is used. A free-style question outside the valid range counts as type 0.
        int type;
        if (m_input.m_freeStyle)
            type = CQuizSession::IsQuestionIndex(m_session.m_currentQuestion)
                       ? m_session.m_questionTypes[m_session.m_currentQuestion]
                       : 0;
        else if (m_input.m_groupMode == 1)
            type = CRunResultsInput::At(m_input.m_slideTypes, m_session.m_currentQuestion);
        else
            type = CRunResultsInput::At(m_input.m_slideTypes, slide);
        if (type != 0)
            return false;
    }
    else if (RunModes::Is(mode, RunModes::PaperQuiz))
        return false;
    if (RunModes::Is(mode, RunModes::HandRaise) || IsTestMode(mode))
        return false;
    return CRunResultsInput::At(m_input.m_slideTypes, slide) != kTeachingPlan;
}

// Finds the index under which the current question's marks and times are stored. Group and
// free-style runs already count by question; an ad-lib number comes next; otherwise the slide is
// searched in the asked items. If items 1 to 3 were slides 4, 7 and 2, slide 7 gives item 2. A
// slide listed twice yields its first item.
int CActivityReportModel::CurrentItem() const
{
    if (m_input.m_groupMode == 1 || m_input.m_freeStyle)
        return m_session.m_currentQuestion;
    if (m_input.m_adLibQuestionNo > 0)
        return m_input.m_adLibQuestionNo;
    // A slide never asked has no item: 0, which holds no answers.
    for (std::size_t n = 1; n < m_input.m_askedItems.size(); ++n)
        if (m_input.m_askedItems[n] == m_input.m_currentSlide)
            return static_cast<int>(n);
    return 0;
}

int CActivityReportModel::QuestionOnSlide() const
{
    return m_input.CountScoredQuestions(m_input.m_currentSlide);
}

// The result is zero-based while logins count from 1, so login 3 has its group in groups[2]. One
// failed query makes the result false, yet the loop goes on so that the remaining logins still get
// their groups.
bool CActivityReportModel::BuildLoginGroups(std::vector<int>& groups, std::string& error) const
{
    groups.clear();
    bool ok = true;
    for (int i = 1; i <= m_input.m_loginCount; ++i)
    {
        m_db.CloseRecordset();
        // A position whose row cannot be read keeps its place, with no group.
        int group = 0;
        if (m_db.OpenSql("SELECT GROUP_NO FROM QRY470_STUDENTANDCLASS WHERE STUDENT_ID = ? AND "
                         "CLASS_NO = ?",
                         {CRunResultsInput::At(m_input.m_loginIds, i), m_session.m_classNo}))
            group = m_db.IsEOF() ? 0 : m_db.GetInt("GROUP_NO");
        else
        {
            error = LoadResString(IDS_CANNOT_OPEN_RECORDSET);
            ok = false;
        }
        groups.push_back(group);
        m_db.CloseRecordset();
    }
    return ok;
}

// Order matters: BuildGrid takes a member's position in this list as the student's row in the
// points and times arrays, so sorting differently would give students each other's marks. Reading
// stops at the session's student count or at the last record, whichever comes first. Members are
// appended, so the caller passes an empty list.
bool CActivityReportModel::ReadClass(std::vector<Member>& members, std::string& error) const
{
    m_db.CloseRecordset();
    if (!m_db.OpenSql("SELECT GROUP_NO, STUDENT_ID, DEVICE_NO, STUDENT_NAME FROM "
                      "QRY470_STUDENTANDCLASS WHERE CLASS_NO = ? ORDER BY DEVICE_NO",
                      {m_session.m_classNo}))
    {
        error = LoadResString(IDS_CANNOT_OPEN_RECORDSET);
        return false;
    }
    for (int i = 1; i <= m_session.m_studentCount && !m_db.IsEOF(); ++i, m_db.MoveNext())
        members.push_back({m_db.GetInt("DEVICE_NO"), m_db.GetInt("GROUP_NO"),
                           m_db.GetString("STUDENT_ID"), m_db.GetString("STUDENT_NAME")});
    m_db.CloseRecordset();
    return true;
}

bool CActivityReportModel::BuildGrid(const std::vector<int>& loginGroups, Grid& grid,
                                     std::string& error)
{
    CQuizSession& s = m_session;
    grid = Grid();
    grid.layout = LayoutFor(s.m_activityMode, m_input.m_hostType, m_input.m_hostFamily);
    const bool byDevice =
        grid.layout == Layout::TestByDevice || grid.layout == Layout::QuestionByDevice;
    const bool test = grid.layout == Layout::TestByDevice || grid.layout == Layout::TestByLogin;
    if (test)
        grid.columns = {{byDevice ? "Device No." : "Register ID", 2000},
                        {"Student ID", 2000},
                        {"Student Name", 3600},
                        {"Total Points", 2850},
                        {"Group No", 2350}};
    else
        grid.columns = {{byDevice ? "Device No." : "Register#", 1100},
                        {"Student ID", 2000},
                        {"Student Name", 3000},
                        {"Group No", 1000},
                        {"Mark", 1770},
                        {"Time", 2000},
                        {"Total Points", 2000}};

    int item = CurrentItem();
    // Mark and time can sit under different items. Hand-raise takes both from the slide's item,
    // while an oral quiz takes the mark from the displayed question number and leaves the time at
    // the current item.
    int markItem = item, timeItem = item;
    if (RunModes::Is(s.m_activityMode, RunModes::HandRaise))
        markItem = timeItem = CRunResultsInput::At(m_input.m_itemOfSlide, m_input.m_currentSlide);
    else if (RunModes::Is(s.m_activityMode, RunModes::AdOralQuiz))
        markItem = s.m_displayQuestionNo;
    auto total = [&](int i) { return CRunResultsInput::At(s.m_totalPoints, i); };
    // Both indexes are checked before the array is read, so a student or item out of range shows
    // 0. The same holds for the seconds below.
    auto mark = [&](int i)
    {
        return s.IsStudentRow(i) && CQuizSession::IsQuestionIndex(markItem)
                   ? s.m_points[i][markItem]
                   : 0;
    };
    auto seconds = [&](int i)
    {
        return s.IsStudentRow(i) && CQuizSession::IsQuestionIndex(timeItem)
                   ? s.m_answerTimes[i][timeItem]
                   : 0;
    };

    // Reset on every build; otherwise opening the report twice would count the points twice.
    s.m_classTotalPoints = 0;
    int divisor;
    if (byDevice)
    {
        std::vector<Member> members;
        if (!ReadClass(members, error))
            return false;
        for (std::size_t k = 0; k < members.size(); ++k)
        {
            const int i = static_cast<int>(k) + 1;
            const Member& m = members[k];
            if (test)
                grid.rows.push_back({std::to_string(m.deviceNo), m.id, m.name,
                                     std::to_string(total(i)), std::to_string(m.groupNo)});
            else
                grid.rows.push_back({std::to_string(m.deviceNo), m.id, m.name,
                                     std::to_string(m.groupNo), std::to_string(mark(i)),
                                     std::to_string(seconds(i)), std::to_string(total(i))});
            s.m_classTotalPoints += total(i);
        }
        // The divisor is the session's class size, not the number of rows read: with 30 students
        // set and 28 records found, the total is still divided by 30.
        divisor = s.m_studentCount;
    }
    else
    {
        // Students who never logged in are not listed.
        if (!loginGroups.empty())
            for (int i = 1; i <= m_input.m_loginCount; ++i)
            {
                // loginGroups starts at 0 but the ids and names start at 1, hence i - 1 here and i
                // on the next lines.
                std::string group = std::to_string(CRunResultsInput::At(loginGroups, i - 1));
                std::string id = CRunResultsInput::At(m_input.m_loginIds, i);
                std::string name = CRunResultsInput::At(m_input.m_slotNames, i);
                if (test)
                    grid.rows.push_back(
                        {std::to_string(i), id, name, std::to_string(total(i)), group});
                else
                    grid.rows.push_back({std::to_string(i), id, name, group,
                                         std::to_string(mark(i)), std::to_string(seconds(i)),
                                         std::to_string(total(i))});
                s.m_classTotalPoints += total(i);
            }
        // Only logins share the average here, so absent students do not lower it.
        divisor = m_input.m_loginCount;
    }
    grid.average = Average(s.m_classTotalPoints, divisor);
    return true;
}

// Two question numbers are in play: question selects the title, option texts, option count and
// key, while q, the session's current question, selects the answers that are counted.
CActivityReportModel::AnswerHistogram CActivityReportModel::BuildAnswerHistogram() const
{
    const CQuizSession& s = m_session;
    AnswerHistogram h;
    const bool group = m_input.m_groupMode == 1;
    const int question = group ? s.m_currentQuestion : QuestionOnSlide();
    const bool online = CRunResultsInput::At(m_input.m_askedItems, CurrentItem()) == -1;
    // Free style has no stored option count to use unless its item is marked -1, so the count
    // follows the host family: 6 for family 1, otherwise 10.
    if (m_input.m_freeStyle && !online)
        h.optionCount = m_input.m_hostFamily == 1 ? 6 : 10;
    else if (CQuizSession::IsQuestionIndex(question))
        h.optionCount = s.m_optionCount[question];

    const int letters = m_input.m_hostFamily == 2 ? 10 : 6;
    const int q = s.m_currentQuestion;
    for (int i = 1; i <= m_input.m_loginCount && CQuizSession::IsQuestionIndex(q); ++i)
    {
        if (!s.IsStudentRow(i))
            continue;
        const std::string& answer = s.m_answers[i][q];
        // An answer counts only if it is a single letter, in either case: "b" adds one to option
        // B, while "AC" or an empty answer adds nothing.
        for (int o = 0; o < letters; ++o)
            if (EqualNoCase(answer, std::string(1, static_cast<char>('A' + o))))
                ++h.optionCounts[static_cast<std::size_t>(o)];
    }
    // In group mode the title and option texts stay empty.
    if (!group && CQuizSession::IsQuestionIndex(question))
    {
        h.title = s.m_questionTitles[question];
        for (int o = 0; o < 10; ++o)
            h.optionTexts[static_cast<std::size_t>(o)] = s.m_optionTexts[question][o];
    }
    h.totalPoints = s.m_classTotalPoints;
    h.participants = m_input.m_hostFamily == 2 ? m_input.m_loginCount : s.m_studentCount;
    // From the second elimination question on, the base is the participant count stored for the
    // item before: question 3 uses entry 2. The first question keeps the full count set above.
    if (RunModes::Is(s.m_activityMode, RunModes::Elimination) && q >= 2)
        h.participants = CRunResultsInput::At(s.m_itemParticipants, q - 1);
    if (CQuizSession::IsQuestionIndex(question) && s.m_correctAnswers[question].size() == 1)
    {
        // Letters become positions counted from 1: "c" gives 3 and "J" gives 10, while "K" would
        // be 11 and becomes 0. Keys that are empty or longer than one letter never get here.
        int pos =
            std::toupper(static_cast<unsigned char>(s.m_correctAnswers[question][0])) - 'A' + 1;
        h.correctOption = pos >= 1 && pos <= 10 ? pos : 0;
    }
    return h;
}
