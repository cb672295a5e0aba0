/*
 * Writes a row per participant and two averages below them. Right answers are counted first, by
 * going through the answers of each question and matching their student ID to a participant; the
 * rows are then written from these counts. The lists read per participant share the index j, so
 * the same n has to be used for all of them.
 */
#include "reports/CScoresReportWriter.h"

#include "office/xlsx/CXlsxWorkbook.h"
#include "reports/CReportQueries.h"

#include <cstdio>
#include <map>

using namespace ReportCells;

namespace
{

constexpr uint32_t kNotRegistered = 0xC0C0C0;

} // namespace

CXlsxWorkbook& CScoresReportWriter::WriteScoresReport()
{
    CReportQueries& q = m_ctx.queries;
    CXlsxWorkbook& book = m_ctx.NewReport("By Participants'scores");
    CXlsxWorksheet& out = book.Worksheets(1);
    CXlsxWorksheet& t = m_ctx.OpenTemplate("Results By Participants' Scores.xlt").Worksheets(1);
    Header(t, "A1:I5", out, q);
    const CReportQueries::ReadOnce readOnce(q);

    const int n = q.GetParticipantCount();
    const int questions = q.GetQuestionCount();
    const std::vector<std::string> names = q.GetStudentNames(n);
    const std::vector<std::string> ids = q.GetStudentIds(n);
    const int mt = q.GetMachineType();
    // For types 1 and 7 the answer counts per question are not queried; the participant count is
    // passed for each question instead.
    const bool perQuestion = mt != 1 && mt != 7;
    const std::vector<int> answeredRows =
        perQuestion ? q.GetAnswerCounts(questions) : std::vector<int>(size_t(questions), 0);
    const std::vector<int> first = q.GetFirstAnsweredQuestions(n);
    const std::vector<int> answered = q.GetAnsweredQuestionCounts(n);
    const std::vector<int> marks = q.GetStudentMarks(n);

    // Each answer belongs to the participant whose ID it carries.
    std::map<std::string, int> participantOf;
    // emplace keeps the first entry, so if an ID occurred twice, its answers would count for the
    // earlier participant.
    for (int j = 0; j < n; ++j)
        participantOf.emplace(ids[size_t(j)], j);
    std::vector<int> right(size_t(n), 0);
    for (int k = 1; k <= questions; ++k)
    {
        const int J = perQuestion ? answeredRows[size_t(k - 1)] : n;
        for (const auto& a : q.GetAnswersByStudentNo(J, k))
        {
            const auto it = participantOf.find(a.studentId);
            if (it == participantOf.end())
                continue;
            // With a first answered question of 3, right answers to questions 1 and 2 are left
            // out; with 0 nothing is counted.
            const int j = it->second;
            // Only the questions from the participant's first answer on count.
            if (first[size_t(j)] != 0 && k >= first[size_t(j)] && a.mark == 1)
                ++right[size_t(j)];
        }
    }

    Copy(t, "A7:J7", out, 7);
    for (int j = 0; j < n; ++j)
        Copy(t, "A8:J8", out, 8 + j);
    // One row stays free below the participants: with 5 of them in rows 8 to 12, this block starts
    // at row 14 and the averages go into rows 15 and 16.
    Copy(t, "A12:J14", out, n + 9);

    double markSum = 0, ratioSum = 0;
    for (int j = 0; j < n; ++j)
    {
        const int r = 8 + j;
        std::string name = names[size_t(j)];
        const int a = answered[size_t(j)];
        if (a == 0)
        {
            // The participant still weighs in both averages, which divide by n.
            name += " (Not register)";
            Fill(out, "A" + std::to_string(r) + ":J" + std::to_string(r), kNotRegistered);
        }
        Set(out, "A", r, name);
        Set(out, "E", r, std::to_string(marks[size_t(j)]));
        markSum += marks[size_t(j)];
        const double ratio = Rate(right[size_t(j)], a);
        Set(out, "G", r, ratio);
        ratioSum += ratio;
        char text[32];
        std::snprintf(text, sizeof text, "%d/%d", right[size_t(j)], a);
        Set(out, "I", r, std::string(text));
        m_ctx.Progress((j + 1) * 100 / n);
    }
    if (n == 0)
        m_ctx.Progress(100);
    Set(out, "E", n + 10, Rate(markSum, n));
    // This averages the participants' shares, so each weighs the same however many questions were
    // answered: 1/1 and 1/3 give 2/3, not 2/4.
    Set(out, "E", n + 11, Rate(ratioSum, n));
    return book;
}
