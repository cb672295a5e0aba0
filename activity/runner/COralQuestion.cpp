/*
 * Keeps the answers, points and hand holders of questions asked aloud, and turns them into marks,
 * strip colours and totals. SetAnswer stores the answer for the session's current question and
 * goes straight on to Score, which compares it with each student's own answer. NoteHandHolder has
 * to be called before that for a Rush penalty to apply. Both lists are indexed by question number
 * and grow on demand, so a question beyond their end counts as having no answer and no holders.
 */
#include "activity/runner/COralQuestion.h"

#include "activity/runner/CActivityRunCore.h"
#include "activity/runner/CRunWindowUi.h"
#include "activity/runner/RunModes.h"
#include "app/CQuizSession.h"
#include "office/package/TextCase.h"

#include <algorithm>
#include <cctype>

int COralQuestion::ClampPoints(const std::string& text)
{
    // Everything but digits is dropped, signs included: "1a2" becomes 12 and "-5" becomes 5.
    std::string digits;
    for (char ch : text)
        if (std::isdigit(static_cast<unsigned char>(ch)))
            digits += ch;
    if (digits.empty())
        return 0;
    // Returning before std::stoi keeps a long run of digits from overflowing int and throwing.
    if (digits.size() > 3)
        return MAX_POINTS;
    return std::min(std::stoi(digits), MAX_POINTS);
}

void COralQuestion::SetAnswer(const std::string& answer, int points)
{
    CActivityRunCore& c = m_core;
    int q = c.m_session.m_currentQuestion;
    // Question numbers start at 1; slot 0 of the lists stays unused.
    if (!CQuizSession::IsQuestionIndex(q) || q < 1)
        return;
    m_oralPoints = std::clamp(points, 0, MAX_POINTS);
    // Growing to q + 1 makes q a valid index: question 3 on an empty list gives four slots, the
    // skipped ones holding "".
    if (static_cast<int>(m_oralAnswers.size()) <= q)
        m_oralAnswers.resize(static_cast<size_t>(q) + 1);
    m_oralAnswers[static_cast<size_t>(q)] = answer;
    c.m_session.m_questionPoints[static_cast<size_t>(q)] = m_oralPoints;
    c.m_session.m_correctAnswers[static_cast<size_t>(q)] = answer;
    Score();
}

void COralQuestion::Score()
{
    using Strip = CDeviceStripModel;
    CActivityRunCore& c = m_core;
    CQuizSession& s = c.m_session;
    int q = s.m_currentQuestion;
    if (!CQuizSession::IsQuestionIndex(q) || q < 1)
        return;
    const std::string set =
        q < static_cast<int>(m_oralAnswers.size()) ? m_oralAnswers[static_cast<size_t>(q)] : "";
    const bool elim = c.IsMode(RunModes::Elimination);
    const std::set<int> none;
    // The reference binds to one of two named sets, so nothing is copied; outside Rush it is the
    // empty `none`, and nobody counts as a holder.
    const std::set<int>& holders =
        c.IsMode(RunModes::RushQuiz) && q < static_cast<int>(m_handHolders.size())
            ? m_handHolders[static_cast<size_t>(q)]
            : none;
    int classTotal = 0;
    // Both the student list and the strip must have the row, so the smaller count is the limit.
    const int rows = std::min(s.m_studentCount, c.m_strip.m_loginCount);
    for (int i = 1; i <= rows; ++i)
    {
        const bool held = holders.count(i) != 0;
        // "None" sets no answer: nobody's answer matches it, and nobody
        // answered it wrong.
        if (!set.empty() && c.GetAnswer(i, q) == set)
        {
            c.m_strip.SetButtonColor(i, Strip::COLOR_ANSWERED);
            c.SetMark(i, q, m_oralPoints);
        }
        else if (held && !set.empty())
        {
            c.m_strip.SetButtonColor(i, Strip::COLOR_WRONG);
            c.SetMark(i, q, -m_oralPoints);
        }
        else
        {
            // A holder gets here only when no answer is set, and then keeps the answered colour
            // with a mark of 0. In Elimination the row's present colour decides the new one, and a
            // row already COLOR_OUT stays as it is.
            c.SetMark(i, q, 0);
            uint32_t colour = c.m_strip.GetButtonColor(i);
            if (held)
                c.m_strip.SetButtonColor(i, Strip::COLOR_ANSWERED);
            else if (elim && colour == Strip::COLOR_NONE)
                c.m_strip.SetButtonColor(i, Strip::COLOR_ELIMINATED);
            else if (elim && colour != Strip::COLOR_OUT)
                c.m_strip.SetButtonColor(i, Strip::COLOR_WRONG);
        }
        if (i < static_cast<int>(s.m_totalPoints.size()))
            classTotal += s.m_totalPoints[static_cast<size_t>(i)];
    }
    // The sum is rebuilt from zero on each run, so scoring a question again does not add the class
    // total twice.
    s.m_classTotalPoints = classTotal;
    // The points move between the groups' totals with their students'.
    if (c.m_group.IsGroupParticipation())
        c.m_group.SumGroupTotals();
    c.m_ui.RefreshDeviceStrip();
}

void COralQuestion::NoteHandHolder(int q, int index)
{
    if (!CQuizSession::IsQuestionIndex(q) || q < 1 || index < 1)
        return;
    if (static_cast<int>(m_handHolders.size()) <= q)
        m_handHolders.resize(static_cast<size_t>(q) + 1);
    // A set takes each index once, so noting the same student again changes nothing.
    m_handHolders[static_cast<size_t>(q)].insert(index);
}
