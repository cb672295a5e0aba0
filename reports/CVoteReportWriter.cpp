/*
 * Lays out one block per question, then fills the blocks. The first pass copies template rows and
 * records each block's option count and start row; the second reads titles, voters and votes and
 * writes them at the recorded rows, so both passes depend on the same options and start entries.
 */
#include "reports/CVoteReportWriter.h"

#include "office/xlsx/CXlsxWorkbook.h"
#include "reports/CReportQueries.h"

#include <algorithm>

using namespace ReportCells;

CXlsxWorkbook& CVoteReportWriter::WriteVoteReport()
{
    CReportQueries& q = m_ctx.queries;
    CXlsxWorkbook& book = m_ctx.NewReport("Voting results");
    CXlsxWorksheet& out = book.Worksheets(1);
    CXlsxWorksheet& v = m_ctx.OpenTemplate("Results of vote.xlt").Worksheets(1);
    Header(v, "A1:I5", out, q);

    const int questions = q.GetQuestionCount();
    // A negative question count becomes 0, as the cast to size_t would otherwise ask for a huge
    // vector.
    std::vector<int> options(size_t(std::max(questions, 0)));
    std::vector<int> start(options.size());
    const double titleHeight = v.RowHeight(8);
    int b = 7;
    for (int k = 1; k <= questions; ++k)
    {
        const int o = std::clamp(q.GetOptionCount(k), 0, 10);
        options[size_t(k - 1)] = o;
        start[size_t(k - 1)] = b;
        Copy(v, "A7:I9", out, b);
        out.SetRowHeight(b + 1, titleHeight);
        for (int i = 0; i < o; ++i)
            Copy(v, "A10:I10", out, b + 3 + i);
        Copy(v, "A11:I11", out, b + 3 + o);
        // Three heading rows, o option rows, one row for the remaining voters and one gap: with 4
        // options the block at 7 has its options in 10 to 13 and the rest in 14, and the next
        // block starts at 16.
        b += o + 5;
        m_ctx.Progress(k * 100 / (2 * questions));
    }

    const std::vector<std::string> titles = q.GetQuestionTitles(questions);
    const int mt = q.GetMachineType();
    // Only MT620 activities store a row per answer given; on every other
    // host each participant voted on every question.
    const std::vector<int> answerRows = mt == 2 ? q.GetAnswerCounts(questions) : std::vector<int>();
    const int participants = mt == 2 ? 0 : q.GetParticipantCount();
    for (int k = 1; k <= questions; ++k)
    {
        const int s = start[size_t(k - 1)];
        const int o = options[size_t(k - 1)];
        // answerRows is empty unless mt is 2, so it may be indexed under that same test alone.
        const int voters = mt == 2 ? answerRows[size_t(k - 1)] : participants;
        std::vector<std::string> texts;
        const int code = q.GetQuestionRecord(&texts, o, k, false);
        std::vector<int> counts(size_t(o), 0);
        q.GetAnswers(counts, o, k, code);
        Set(out, "A", s + 1, titles[size_t(k - 1)]);
        Set(out, "I", s, double(voters));
        // Starts at all voters and loses each option's votes: 20 voters with counts 8, 7 and 3
        // leave 2.
        int rest = voters;
        for (int i = 0; i < o; ++i)
        {
            const int r = s + 3 + i;
            Set(out, "A", r, i < int(texts.size()) ? texts[size_t(i)] : std::string());
            Set(out, "H", r, double(counts[size_t(i)]));
            Set(out, "I", r, Rate(counts[size_t(i)], voters));
            rest -= counts[size_t(i)];
        }
        Set(out, "H", s + 3 + o, double(rest));
        Set(out, "I", s + 3 + o, Rate(rest, voters));
        m_ctx.Progress((questions + k) * 100 / (2 * questions));
    }
    return book;
}
