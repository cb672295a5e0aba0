/*
 * Counts the single-letter answers to the current question and turns them into histogram bars, and
 * lists the session's stored tallies as a table. BuildResult first settles which question is
 * current, then counts the answers, works out how many options to show, and finally builds the
 * bars by activity mode. It writes the question number back into the session, so it is not a mere
 * query.
 */
#include "activity/runner/CVote.h"

#include "activity/runner/CRunResultsInput.h"
#include "activity/runner/RunModes.h"
#include "app/CQuizSession.h"
#include "office/package/TextCase.h"

#include <algorithm>

namespace
{
constexpr int kFamilyMT620 = 2;

// The search starts at 1 because 0 is the result for a slide that was not asked.
int FindAsked(const CRunResultsInput& in, int slide)
{
    for (size_t n = 1; n < in.m_askedItems.size(); ++n)
        if (in.m_askedItems[n] == slide)
            return static_cast<int>(n);
    return 0;
}

double Share(int count, int whole)
{
    return whole != 0 ? count * 100.0 / whole : 0.0;
}
} // namespace

CVote::Histogram CVote::BuildResult(CQuizSession& s, const CRunResultsInput& in)
{
    Histogram h;
    const bool byNumber = in.m_freeStyle || in.m_groupMode == 1;
    if (!byNumber)
    {
        s.m_currentQuestion = FindAsked(in, in.m_currentSlide);
        // A positive ad-lib number takes precedence over the slide's own number.
        if (in.m_adLibQuestionNo > 0)
            s.m_currentQuestion = in.m_adLibQuestionNo;
    }
    const int q = s.m_currentQuestion;
    h.question = q;
    const bool mt620 = in.m_hostFamily == kFamilyMT620;

    // Votes per item over the participants; a key the host cannot send
    // (G to J on MT310/MI150) counts nowhere.
    std::vector<int> votes(CQuizSession::OPTION_COUNT, 0);
    const int lastLetter = mt620 ? 'J' : 'F';
    for (int i = 1; i <= in.m_loginCount; ++i)
    {
        // Leaves the whole loop, not just this row: an invalid question number ends it at once
        // with all votes at 0.
        if (!s.IsStudentRow(i) || !CQuizSession::IsQuestionIndex(q))
            break;
        std::string a = ToUpperAscii(s.m_answers[static_cast<size_t>(i)][static_cast<size_t>(q)]);
        // An empty answer or one of several letters, such as "AB", adds to no item and so falls
        // into the last bar.
        if (a.size() == 1 && a[0] >= 'A' && a[0] <= lastLetter)
            ++votes[static_cast<size_t>(a[0] - 'A')];
    }

    // Answers are looked up under q, but the option count and the right answer under entry, which
    // can be another number when navigating by slide.
    int entry = byNumber ? q : in.CountScoredQuestions(in.m_currentSlide);
    int n = CQuizSession::IsQuestionIndex(entry) ? s.m_optionCount[static_cast<size_t>(entry)] : 0;
    // Hosts other than the MT620 show at most six items, and six also when the option count is
    // unknown (0).
    if (!mt620 && (n > 6 || n == 0))
        n = 6;
    if (mt620 && n == 0)
        n = 10;
    n = std::clamp(n, 0, CQuizSession::OPTION_COUNT);

    const std::string& mode = s.m_activityMode;
    if (RunModes::Is(mode, RunModes::Vote))
    {
        // A vote is measured against the logins, a quiz below against m_studentCount. With 20
        // logins and 12 votes, "Waiver" shows 8 at 40 %.
        const int p = in.m_loginCount;
        int all = 0;
        for (int i = 0; i < n; ++i)
        {
            int v = votes[static_cast<size_t>(i)];
            all += v;
            h.bars.push_back({std::string(1, static_cast<char>('A' + i)), std::to_string(v),
                              Share(v, p), 0xFF8080, -1, 0xFF0000});
        }
        h.bars.push_back(
            {"Waiver", std::to_string(p - all), Share(p - all, p), 0xB52EC1, 0, 0xB52EC1});
        return h;
    }

    // These modes replace the question's option count with a fixed one. A mode not named here
    // returns without bars, though the current question has already been updated.
    if (RunModes::Is(mode, RunModes::NormalQuiz) && in.m_groupMode == 1)
        n = 10;
    else if (RunModes::Is(mode, RunModes::AdOralQuiz))
        n = 6;
    else if (!RunModes::Is(mode, RunModes::NormalQuiz) && !RunModes::Is(mode, RunModes::RushQuiz) &&
             !RunModes::Is(mode, RunModes::Elimination))
        return h;
    h.caption = "Answer Histogram";
    std::string right =
        CQuizSession::IsQuestionIndex(entry) ? s.m_correctAnswers[static_cast<size_t>(entry)] : "";
    h.title = "Correct answer: " + right;
    // Only a one-letter right answer marks a bar; -1 matches none.
    int correct = right.size() == 1 ? ToUpperAscii(right)[0] - 'A' : -1;
    const int total = s.m_studentCount;
    int all = 0;
    for (int i = 0; i < n; ++i)
    {
        int v = votes[static_cast<size_t>(i)];
        all += v;
        Bar bar{std::string(1, static_cast<char>('A' + i)), std::to_string(v), Share(v, total),
                0x0000FF};
        if (i == correct)
            bar.color = 0x00FF00, bar.color2 = 0;
        h.bars.push_back(bar);
    }
    h.bars.push_back(
        {"Other", std::to_string(total - all), Share(total - all, total), 0x00FFFF, 0x00FFFF});
    return h;
}

// Reads m_answerTally as it stands and does not recount the answers. The heading and the rows use
// the same item count, so the columns line up.
std::vector<std::vector<std::string>> CVote::ItemCountRows(const CQuizSession& s, int hostFamily)
{
    const int items = hostFamily == kFamilyMT620 ? 10 : 6;
    std::vector<std::vector<std::string>> rows(1, {"Question No."});
    for (int c = 0; c < items; ++c)
        rows[0].push_back(std::string("Item ") + static_cast<char>('A' + c));
    for (int q = 1; q <= s.m_itemCount && CQuizSession::IsQuestionIndex(q); ++q)
    {
        std::vector<std::string> row{std::to_string(q)};
        for (int c = 0; c < items; ++c)
            row.push_back(
                std::to_string(s.m_answerTally[static_cast<size_t>(q)][static_cast<size_t>(c)]));
        rows.push_back(std::move(row));
    }
    return rows;
}
