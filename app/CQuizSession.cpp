/*
 * Clears, sizes and fills the shared tables of the quiz in progress. Reset and ResetEmpty clear
 * the question side through ResetLists and ClearQuestionSlots, while PrepareStudents and
 * PrepareStudentsGroup rebuild the per-student rows through SizeStudentRows. Those rows are sized
 * from m_studentCount, so it must be set first. The checked setters then write single values and
 * refuse a row the tables do not have.
 */
#include "app/CQuizSession.h"

#include "app/CResponseApp.h"

#include <algorithm>

CQuizSession g_quizSession;

namespace
{

const char* const kDefaultMode = "Testing ---> Normal Quiz";

bool IsMT620Family(int hostType)
{
    return hostType == 2 || hostType == 6;
}

} // namespace

CQuizSession::CQuizSession() = default;

// A count of 30 gives 31 rows, so indexes 0 to 30 are valid.
std::size_t CQuizSession::StudentRows() const
{
    // A negative count from a damaged class still leaves row 0.
    return static_cast<std::size_t>(std::max(m_studentCount, 0)) + 1;
}

void CQuizSession::Reset()
{
    Reset(theApp.GetHostType());
}

void CQuizSession::ResetLists(const std::string& mode)
{
    // assign restores the full QUESTION_SLOTS length whatever size the lists had, so every valid
    // question number can index them.
    m_questionTypeList.assign(QUESTION_SLOTS, 0);
    m_questionModes.assign(QUESTION_SLOTS, mode);

    m_quizName.clear();
    m_surveyList1.clear();
    m_surveyList2.clear();
    m_gradeTexts.clear();
    m_deviceKeys.clear();
    m_currentSlide = 0;
    m_freeStyleQuestionNo = 0;
    m_questionRatios.fill(0.0f);
    // With no items, AnyQuestionMarked returns false until a new count is stored.
    m_itemCount = 0;
}

void CQuizSession::ClearQuestionSlots()
{
    m_questionTypes.fill(0);
    m_optionCount.fill(0);
    m_questionPoints.fill(0);
    m_rushDeductions.fill(0);
    m_questionTimes.fill(0);
    m_rightCounts.fill(0);
    m_wrongCounts.fill(0);
    m_noAnswerCounts.fill(0);
    m_rightRates.fill(0.0f);
    m_wrongRates.fill(0.0f);
    m_noAnswerRates.fill(0.0f);
    m_questionWork.fill(0);
    m_questionMarks.fill(0);
    m_timeLimits.fill(30);
    m_rushTimeLimits.fill(30);
    for (auto& title : m_questionTitles)
        title.clear();
    for (auto& answer : m_correctAnswers)
        answer.clear();
    for (auto& options : m_optionTexts)
        for (auto& text : options)
            text.clear();
    for (auto& tally : m_answerTally)
        tally.fill(0);
    m_surveyValues.assign(QUESTION_SLOTS, OptionValues{});
    // m_loadedAnswers and m_remoteTexts belong to the loaded quiz and survive.

    for (auto& text : m_deviceTexts)
        text.clear();
}

void CQuizSession::Reset(int hostType)
{
    ResetLists(kDefaultMode);
    // Overwrites the existing answer rows in place without resizing m_answers, and only for host
    // types 2 and 6; other types keep their answers and question texts here.
    if (IsMT620Family(hostType))
    {
        for (auto& row : m_answers)
            row.fill("__");
        m_questionTexts.clear();
    }
    ClearQuestionSlots();
    m_answeredFlags.assign(StudentRows(), 0);
    m_studentWork.assign(StudentRows(), 0);
    m_hostArrived = 0;
    m_hostRemoved = 0;
}

void CQuizSession::ResetEmpty()
{
    ResetLists("");
    ClearQuestionSlots();
    m_hostArrived = 0;
    m_hostRemoved = 0;
    m_oralMarkStep = 0;
    m_displayQuestionNo = 1;
    m_oralItemCount = 1;
}

void CQuizSession::SizeStudentRows(const std::string& unanswered)
{
    const std::size_t rows = StudentRows();
    m_answeredFlags.assign(rows, 0);
    m_studentWork.assign(rows, 0);
    m_totalPoints.assign(rows, 0);
    m_totalTimes.assign(rows, 0);
    m_groupChoice.assign(rows, 0);
    m_presentFlags.assign(rows, 0);
    // The group tables are left empty, not sized by student, so they must be sized before anything
    // indexes them.
    m_groupPoints.clear();
    m_groupAddedPoints.clear();
    m_groupFinalPoints.clear();

    // One filled row is the pattern copied to each student, so every question starts with the
    // caller's unanswered text.
    PerQuestion<std::string> answers;
    answers.fill(unanswered);
    m_answers.assign(rows, answers);
    m_points.assign(rows, PerQuestion<int>{});
    m_answerTimes.assign(rows, PerQuestion<int>{});
    m_homeworkAnswers.assign(rows, HomeworkRows{});

    for (auto& tally : m_answerTally)
        tally.fill(0);
}

void CQuizSession::PrepareStudents()
{
    m_surveyList2.clear();
    m_displayQuestionNo = 1;
    m_oralItemCount = 1;
    m_oralMarkStep = 0;
    SizeStudentRows("None");
}

// Differs from PrepareStudents in the unanswered text, and leaves m_surveyList2, the displayed
// question number and the oral counters as they are.
void CQuizSession::PrepareStudentsGroup()
{
    SizeStudentRows("__");
}

bool CQuizSession::AnyQuestionMarked() const
{
    // An item count of 250 is cut to 199, the last valid index; a count of 0 or less skips the
    // loop and gives false.
    const int last = std::min(m_itemCount, QUESTION_SLOTS - 1);
    for (int q = 1; q <= last; ++q)
        if (m_questionMarks[q])
            return true;
    return false;
}

bool CQuizSession::SetDeviceText(int device, const std::string& text)
{
    if (device < 0 || device >= DEVICE_SLOTS)
        return false;
    m_deviceTexts[device] = text;
    return true;
}

bool CQuizSession::CountAnswer(int question, int option)
{
    if (!IsQuestionIndex(question) || !IsOptionIndex(option))
        return false;
    ++m_answerTally[question][option];
    return true;
}

bool CQuizSession::SetStudentAnswer(int row, int question, const std::string& answer)
{
    if (!IsStudentRow(row) || !IsQuestionIndex(question))
        return false;
    m_answers[row][question] = answer;
    return true;
}

bool CQuizSession::SetStudentPoints(int row, int question, int points)
{
    // Checked against m_points itself, because IsStudentRow measures m_answers, a separate vector
    // that may have another length.
    if (row < 0 || row >= static_cast<int>(m_points.size()) || !IsQuestionIndex(question))
        return false;
    m_points[row][question] = points;
    return true;
}

bool CQuizSession::SetStudentTime(int row, int question, int seconds)
{
    if (row < 0 || row >= static_cast<int>(m_answerTimes.size()) || !IsQuestionIndex(question))
        return false;
    m_answerTimes[row][question] = seconds;
    return true;
}

bool CQuizSession::SetHomeworkAnswer(int row, int item, int column, int value)
{
    // With 51 rows and 11 columns, the last accepted pair is item 50, column 10.
    if (row < 0 || row >= static_cast<int>(m_homeworkAnswers.size()) || item < 0 ||
        item >= HOMEWORK_ROWS || column < 0 || column >= HOMEWORK_COLUMNS)
        return false;
    m_homeworkAnswers[row][item][column] = value;
    return true;
}
