/*
 * Turns the strip colours or the recorded answers and points of the current question into counts,
 * rates and an average time kept in the session, then formats these as the texts and bar heights
 * of a histogram. ComputeQuestionStatistics fills the per-question arrays that Build reads, so it
 * has to run first for the bars to be current. Both work on the session's m_currentQuestion, which
 * Build may move before it reads.
 */
#include "activity/runner/CHistogramModel.h"

#include "activity/runner/CRunResultsInput.h"
#include "activity/runner/RunModes.h"
#include "app/CQuizSession.h"

#include <cstdio>

namespace
{

// Device-strip colours of an Elimination question.
constexpr unsigned kBlue = 0xFF0000, kLightBlue = 0xFF9393, kRed = 0x0000FF, kMagenta = 0xFF00FF;

// Grows the list as far as the index, so an item can be stored before the earlier ones; the gap is
// filled with zeros and a negative index is dropped. With 2 elements and index 4 the list becomes
// 5 long, and elements 2 and 3 are 0.
template <typename T> void Put(std::vector<T>& list, int index, T value)
{
    if (index < 0)
        return;
    if (static_cast<int>(list.size()) <= index)
        list.resize(static_cast<std::size_t>(index) + 1);
    list[static_cast<std::size_t>(index)] = value;
}

std::string Printf(const char* format, double value)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, format, value);
    return buf;
}

} // namespace

void CHistogramModel::ComputeQuestionStatistics(CQuizSession& s, const CRunResultsInput& input)
{
    const int q = s.m_currentQuestion;
    // Guards the per-question arrays that the references below bind to; question 0 has no
    // statistics.
    if (q < 1 || !CQuizSession::IsQuestionIndex(q))
        return;
    const int n = input.m_loginCount;
    int& right = s.m_rightCounts[q];
    int& wrong = s.m_wrongCounts[q];
    int& missing = s.m_noAnswerCounts[q];
    right = wrong = missing = 0;
    s.m_rightRates[q] = s.m_wrongRates[q] = s.m_noAnswerRates[q] = 0;

    auto seconds = [&](int i) { return s.IsStudentRow(i) ? s.m_answerTimes[i][q] : 0; };
    double sum = 0;
    int divisor = 0;
    if (RunModes::Is(s.m_activityMode, RunModes::Elimination))
    {
        for (int i = 1; i <= n; ++i)
        {
            unsigned color = CRunResultsInput::At(input.m_buttonColors, i, 0u);
            if (color == kBlue || color == kLightBlue)
                ++right;
            else if (color == kRed)
                ++wrong;
            else if (color == kMagenta)
                ++missing;
            sum += seconds(i);
        }
        Put(s.m_itemParticipants, q, right);
        // Whoever is not blue or light blue counts as eliminated, missing answers included: 10
        // logins with 6 right give 4.
        Put(s.m_itemEliminated, q, n - right);
        // Here the rates are shares of the active students, not of the logins: 6 right of 8 active
        // give 0.75.
        divisor = s.m_activeStudents;
        if (divisor != 0)
            Put(s.m_itemAverageTimes, q, static_cast<float>(sum / divisor));
    }
    else
    {
        Put(s.m_itemParticipants, q, n);
        for (int i = 1; i <= n; ++i)
        {
            // A login without a student row enters none of the three counts but still stands in
            // the divisor n, so the rates can add up to less than 1.
            if (!s.IsStudentRow(i))
                continue;
            // Nothing recorded ("__", where MT620 rows start) is no answer either.
            if (s.m_points[i][q] > 0)
                ++right;
            else if (s.m_answers[i][q] == "None" || s.m_answers[i][q] == "__")
                ++missing;
            else
                ++wrong;
            sum += seconds(i);
        }
        // The time is averaged over the active students, the rates over the n logins. With no
        // active students the logins serve for both, but only under one of the two multi-mode
        // flags.
        if (s.m_activeStudents != 0)
        {
            Put(s.m_itemAverageTimes, q, static_cast<float>(sum / s.m_activeStudents));
            divisor = n;
        }
        else if ((s.m_multiModeMT620 || s.m_multiModeMT310) && n != 0)
        {
            Put(s.m_itemAverageTimes, q, static_cast<float>(sum / n));
            divisor = n;
        }
    }
    // No participants: rates of 0, never a division by zero.
    if (divisor != 0)
    {
        s.m_rightRates[q] = static_cast<float>(right) / divisor;
        s.m_wrongRates[q] = static_cast<float>(wrong) / divisor;
        s.m_noAnswerRates[q] = static_cast<float>(missing) / divisor;
    }
}

// A rate of 0.375 with a count of 3 gives "37.50%" and, on a second line, "(3)".
std::string CHistogramModel::BarLabel(float rate, int count)
{
    return Printf("%0.2f", rate * 100.0) + "%\n(" + std::to_string(count) + ")";
}

CHistogramModel::View CHistogramModel::Build(CQuizSession& s, const CRunResultsInput& input,
                                             int fullScale)
{
    View v;
    v.attendants = std::to_string(input.m_loginCount);
    v.absentees = std::to_string(s.m_studentCount - input.m_loginCount);
    const bool freeStyleGroup = input.m_freeStyle && EqualNoCase(s.m_participation, "Group");
    // The title is found through the slide, while the figures below go by m_currentQuestion.
    int question = input.CountScoredQuestions(input.m_currentSlide);
    if (!freeStyleGroup && CQuizSession::IsQuestionIndex(question))
        v.title = s.m_questionTitles[question];
    // Has to come before q is taken below; the move stays in the session after the call.
    if (input.m_adLibQuestionNo > 0)
        s.m_currentQuestion = input.m_adLibQuestionNo;

    const int q = s.m_currentQuestion;
    const bool oral = RunModes::Is(s.m_activityMode, RunModes::AdOralQuiz);
    // An oral quiz looks up its average time by the displayed question number and leaves the
    // retained and eliminated texts empty.
    const int timeAt = oral ? s.m_displayQuestionNo : q;
    v.averageTime = Printf("%0.2f", CRunResultsInput::At(s.m_itemAverageTimes, timeAt, 0.0f));
    if (!oral)
    {
        v.retained = std::to_string(CRunResultsInput::At(s.m_itemParticipants, q));
        v.eliminated = std::to_string(CRunResultsInput::At(s.m_itemEliminated, q));
    }
    v.showElimination = RunModes::Is(s.m_activityMode, RunModes::Elimination);

    auto bar = [&](const CQuizSession::PerQuestion<float>& rates,
                   const CQuizSession::PerQuestion<int>& counts)
    {
        Bar b;
        if (CQuizSession::IsQuestionIndex(q))
        {
            b.rate = rates[q];
            b.count = counts[q];
        }
        // The cast cuts the fraction off: a full scale of 150 at a rate of 0.33 gives 49 pixels.
        b.height = static_cast<int>(fullScale * b.rate);
        b.label = BarLabel(b.rate, b.count);
        return b;
    };
    v.right = bar(s.m_rightRates, s.m_rightCounts);
    v.wrong = bar(s.m_wrongRates, s.m_wrongCounts);
    v.missing = bar(s.m_noAnswerRates, s.m_noAnswerCounts);
    return v;
}
