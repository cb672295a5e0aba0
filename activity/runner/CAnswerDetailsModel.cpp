/*
 * Turns the run's session into rows for the answer-details windows. Load settles the right answer,
 * collects one participant per login or roster entry and ends in FirstPage. NextPage and PrevPage
 * then move m_pageEnd and the two paging flags, and PageRows cuts the visible rows out of
 * m_participants from there. Session rows are addressed from 1 here but the roster vectors from 0,
 * so session row i pairs with roster index i - 1. StudentAnswers is separate: it uses no paging
 * state and reads the session directly. Both it and Load can also write to the session they are
 * given.
 */
#include "activity/runner/CAnswerDetailsModel.h"

#include "activity/runner/CRunResultsInput.h"
#include "activity/runner/RunModes.h"
#include "app/CQuizSession.h"
#include "app/db/CAdoDatabase.h"
#include "office/package/TextCase.h"

#include <algorithm>
#include <cstdlib>

namespace
{

std::string AnswerOf(const CQuizSession& s, int row, int q)
{
    if (!s.IsStudentRow(row) || !CQuizSession::IsQuestionIndex(q))
        return {};
    const std::string& a = s.m_answers[static_cast<size_t>(row)][static_cast<size_t>(q)];
    // However the run spelled it, no answer reads "None".
    return EqualNoCase(a, "None") ? "None" : a;
}

int MarkOf(const CQuizSession& s, int row, int q)
{
    // Checked against m_points itself, so a participant without a row of marks gets 0, which
    // PageRows colours as wrong.
    if (row < 0 || row >= static_cast<int>(s.m_points.size()) || !CQuizSession::IsQuestionIndex(q))
        return 0;
    return s.m_points[static_cast<size_t>(row)][static_cast<size_t>(q)];
}

} // namespace

bool CAnswerDetailsModel::ReadDeviceRoster(CAdoDatabase& db, int classNo, DeviceRoster& roster,
                                           std::string& error)
{
    // Emptied before the query, so a failure leaves no entries of an earlier class behind.
    roster = {};
    if (!db.OpenSql("select STUDENT_ID,STUDENT_NAME,DEVICE_NO from QRY470_STUDENTANDCLASS where "
                    "CLASS_NO=? ORDER BY DEVICE_NO",
                    {CDbValue(classNo)}))
    {
        error = db.GetLastErrorText();
        return false;
    }
    for (; !db.IsEOF(); db.MoveNext())
    {
        // Both vectors grow together, so one index serves both. The query's sort order decides
        // which session row each device is paired with in Load.
        roster.devices.push_back(db.GetInt("DEVICE_NO"));
        roster.names.push_back(db.GetString("STUDENT_NAME"));
    }
    db.CloseRecordset();
    return true;
}

std::string CAnswerDetailsModel::ShownAnswer(const std::string& rightAnswer)
{
    return EqualNoCase(rightAnswer, "nocorrect") ? "No answer" : rightAnswer;
}

std::string CAnswerDetailsModel::CurrentRightAnswer(const CQuizSession& s,
                                                    const CRunResultsInput& input)
{
    auto key = [&s](int q)
    {
        return CQuizSession::IsQuestionIndex(q) ? s.m_correctAnswers[static_cast<size_t>(q)]
                                                : std::string();
    };
    // The order of the tests matters: a kept answer counts only outside free style and group mode
    // 1, even when m_newQuestion is set.
    if (input.m_freeStyle || input.m_groupMode == 1)
        return key(s.m_currentQuestion);
    if (RunModes::Is(s.m_activityMode, RunModes::NormalQuiz) && input.m_newQuestion)
        return input.m_keptAnswer;
    return key(input.CountScoredQuestions(input.m_currentSlide));
}

void CAnswerDetailsModel::Load(CQuizSession& s, const CRunResultsInput& input,
                               const DeviceRoster& roster)
{
    m_hostFamily = input.m_hostFamily;
    std::string right = CurrentRightAnswer(s, input);
    // Tests the raw key, before ShownAnswer: "nocorrect" is not empty, so it reads "No answer"
    // without setting this flag.
    m_noRightAnswer = input.m_freeStyle && right.empty();
    m_rightAnswer = ShownAnswer(right);
    if (input.m_adLibQuestionNo > 0)
        s.m_currentQuestion = input.m_adLibQuestionNo;
    const int q = s.m_currentQuestion;
    m_participants.clear();
    if (m_hostFamily == 2)
    {
        for (int i = 1; i <= input.m_loginCount; ++i)
            m_participants.push_back({CRunResultsInput::At(input.m_loginIds, i),
                                      CRunResultsInput::At(input.m_slotNames, i), AnswerOf(s, i, q),
                                      MarkOf(s, i, q)});
    }
    else
    {
        // The shorter of the two lists sets the limit: 30 students with 28 roster devices give 28
        // participants, and no index runs past the roster.
        int n = std::min(s.m_studentCount, static_cast<int>(roster.devices.size()));
        for (int i = 1; i <= n; ++i)
            m_participants.push_back({std::to_string(roster.devices[static_cast<size_t>(i - 1)]),
                                      roster.names[static_cast<size_t>(i - 1)], AnswerOf(s, i, q),
                                      MarkOf(s, i, q)});
    }
    FirstPage();
}

void CAnswerDetailsModel::FirstPage()
{
    // With 50 participants or fewer m_pageEnd keeps its old value; that does no harm, as PageStart
    // then returns 0 without reading it.
    m_prevEnabled = false;
    m_nextEnabled = ParticipantCount() > ROWS_PER_PAGE;
    if (m_nextEnabled)
        m_pageEnd = ROWS_PER_PAGE;
}

int CAnswerDetailsModel::PageStart() const
{
    return ParticipantCount() > ROWS_PER_PAGE ? m_pageEnd - ROWS_PER_PAGE : 0;
}

bool CAnswerDetailsModel::NextPage()
{
    if (!m_nextEnabled)
        return false;
    // m_pageEnd moves in whole pages and may pass the last participant. With 120 participants it
    // goes 50, 100, 150; at 150 the next-page command goes off and the page starts at index 100,
    // with 20 rows filled and 30 left blank.
    m_pageEnd += ROWS_PER_PAGE;
    m_prevEnabled = true;
    if (m_pageEnd >= ParticipantCount())
        m_nextEnabled = false;
    return true;
}

bool CAnswerDetailsModel::PrevPage()
{
    if (!m_prevEnabled)
        return false;
    m_pageEnd -= ROWS_PER_PAGE;
    m_nextEnabled = true;
    // Back at 50 the first page is showing, so there is nothing before it.
    if (m_pageEnd <= ROWS_PER_PAGE)
        m_prevEnabled = false;
    return true;
}

std::vector<CAnswerDetailsModel::Row> CAnswerDetailsModel::PageRows(bool colours) const
{
    std::vector<Row> rows(ROWS_PER_PAGE);
    const int start = PageStart();
    for (int r = 0; r < ROWS_PER_PAGE; ++r)
    {
        Row& row = rows[static_cast<size_t>(r)];
        int p = start + r;
        if (p < 0 || p >= ParticipantCount())
        {
            // A row beyond the class has no score: red once colours are on.
            row.color = colours ? COLOR_WRONG : COLOR_RIGHT;
            continue;
        }
        const Participant& who = m_participants[static_cast<size_t>(p)];
        row.id = who.id;
        row.name = who.name;
        row.response = who.answer;
        // A mark of 1 or more stays blue; 0, which MarkOf also returns for a missing mark, turns
        // red.
        row.color = colours && who.mark < 1 ? COLOR_WRONG : COLOR_RIGHT;
    }
    return rows;
}

std::vector<CAnswerDetailsModel::StudentRow>
CAnswerDetailsModel::StudentAnswers(CQuizSession& s, const CRunResultsInput& input,
                                    const DeviceRoster& roster, const std::string& studentKey)
{
    const std::string& mode = s.m_activityMode;
    // These two branches store the count in the session, so the change outlasts this call. The
    // oral and hand-raise counts below replace only the local count.
    if (RunModes::Is(mode, RunModes::PaperQuiz) || RunModes::Is(mode, RunModes::Homework))
        s.m_itemCount = s.m_questionCount;
    else if (input.m_freeStyle)
        s.m_itemCount = input.m_freeStyleCount; // the question being asked counts too
    int count = s.m_itemCount;
    if (RunModes::Is(mode, RunModes::AdOralQuiz))
        count = s.m_oralItemCount;
    else if (RunModes::Is(mode, RunModes::HandRaise))
        count = input.m_handQuestionCount;
    // Keeps the loop below within the question slots; a negative count becomes 0 and gives an
    // empty list.
    count = std::clamp(count, 0, CQuizSession::QUESTION_SLOTS - 1);

    int index = -1;
    if (input.m_hostFamily == 2)
        index = std::atoi(studentKey.c_str());
    else
    {
        // Text that is not a number reads as 0 here. If no device matches, index stays -1 and each
        // question still gets a row, with an empty answer and 0 points.
        int device = std::atoi(studentKey.c_str());
        int n = std::min(s.m_studentCount, static_cast<int>(roster.devices.size()));
        for (int i = 1; i <= n; ++i)
            if (roster.devices[static_cast<size_t>(i - 1)] == device)
            {
                index = i;
                break;
            }
    }
    std::vector<StudentRow> rows;
    // A row that names no participant has no answers to show.
    for (int q = 1; q <= count; ++q)
        rows.push_back({q, index > 0 ? AnswerOf(s, index, q) : std::string(),
                        index > 0 ? MarkOf(s, index, q) : 0});
    return rows;
}
