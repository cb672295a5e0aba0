/*
 * Writes a block for each participant: a heading row and, where there are questions to show, one
 * row per question with the right and the given answer, then three summary rows.
 * WriteResponsesReport picks one of two layouts; both call Start and then ReadLists, which fill
 * the members the helpers rely on. Participants are indexed from 0 and questions numbered from 1,
 * so question q sits at index q - 1. Answers are read per question and matched to blocks by
 * student ID, and a block's counts must be complete before Summary runs.
 */
#include "reports/CResponsesReportWriter.h"

#include "office/package/TextCase.h"
#include "office/xlsx/CXlsxInterior.h"
#include "office/xlsx/CXlsxRange.h"
#include "office/xlsx/CXlsxWorkbook.h"
#include "reports/CReportQueries.h"
#include "reports/ShownAnswer.h"

#include <map>

using namespace ReportCells;

// Machine types 1 and 7 get the layout with equal blocks; any other value gets the one with blocks
// of varying length. readOnce stays in scope until the chosen writer has returned.
CXlsxWorkbook& CResponsesReportWriter::WriteResponsesReport()
{
    const CReportQueries::ReadOnce readOnce(m_ctx.queries);
    const int mt = m_ctx.queries.GetMachineType();
    return mt == 1 || mt == 7 ? WriteResponsesReportMT310() : WriteResponsesReportMT620();
}

CXlsxWorkbook& CResponsesReportWriter::Start()
{
    CXlsxWorkbook& book = m_ctx.NewReport("By Participants' Responses");
    m_out = &book.Worksheets(1);
    m_t = &m_ctx.OpenTemplate("Results By Participants' Responses.xlt").Worksheets(1);
    m_colours = ReadTemplateColours(*m_t, "Results by participants' responses");
    Header(*m_t, "A1:I5", *m_out, m_ctx.queries);
    Copy(*m_t, "A7:A9", *m_out, 7);
    return book;
}

void CResponsesReportWriter::ReadLists()
{
    CReportQueries& q = m_ctx.queries;
    m_n = q.GetQuestionCount();
    m_p = q.GetParticipantCount();
    m_names = q.GetStudentNames(m_p);
    m_ids = q.GetStudentIds(m_p);
    m_titles = q.GetQuestionTitles(m_n);
    m_rights = q.GetRightAnswers(m_n);
    m_records = q.GetQuestionRecords(m_n);
    m_types = q.GetQuestionTypes(m_n);
    m_marks = q.GetStudentMarks(m_p);
}

// The check for a missing right answer comes before the free-style one, so a free-style choice
// question without one also reads "No answer". The caller's text for invalid is only used by
// OptionTexts.
std::string CResponsesReportWriter::ShownRight(int question, const char* invalid) const
{
    const size_t i = size_t(question - 1);
    const std::string& right = m_rights[i];
    if (!ShownAnswer::IsChoice(m_types[i]))
        return right;
    if (!ShownAnswer::HasRightAnswer(right))
        return "No answer";
    if (m_ctx.queries.m_isFreeStyle >= 1)
        return right;
    return ShownAnswer::OptionTexts(right, m_records[i], true, invalid);
}

// Lays out rows without answers. A block with header 11, first 3 and 2 rows puts questions 3 and 4
// in rows 12 and 13.
void CResponsesReportWriter::QuestionRows(const Block& block,
                                          const std::vector<std::string>& rights)
{
    const double height = m_t->RowHeight(12);
    for (int i = 0; i < block.rows; ++i)
    {
        const int r = block.header + 1 + i;
        const int question = block.first + i;
        Copy(*m_t, "A12:L12", *m_out, r);
        m_out->SetRowHeight(r, height);
        Set(*m_out, "A", r, m_titles[size_t(question - 1)]);
        Set(*m_out, "J", r, rights[size_t(question - 1)]);
    }
}

// Call this once per question of a block: a second call overwrites the cell but adds to the counts
// again. The question must lie within the block, as its row is worked out from block.first. Colour
// 2 marks no answer, 0 a mark of 1 and 1 any other mark; no answer wins over the mark. Text of
// questions that are not choices is shown as given, even when it counts as none.
void CResponsesReportWriter::WriteAnswer(Block& block, int question, const std::string& answer,
                                         int mark, bool mt310)
{
    const size_t i = size_t(question - 1);
    const bool none = answer.empty() || EqualNoCase(answer, "None") || (mt310 && answer == "__");
    std::string shown;
    if (!ShownAnswer::IsChoice(m_types[i]))
        shown = answer;
    else if (none)
        shown = "None";
    else if (m_ctx.queries.m_isFreeStyle >= 1)
        shown = answer;
    else
        shown = ShownAnswer::OptionTexts(answer, m_records[i], false);
    // Column G by number: a report writes some 80,000 answers.
    const int row = block.header + 1 + question - block.first;
    m_out->SetValue(row, 7, std::move(shown));
    m_out->Cells(row, 7).Interior().SetColor(m_colours[none ? 2 : mark == 1 ? 0 : 1]);
    block.correct += mark == 1;
    block.none += none;
}

// Fills the three rows below the questions: header 11 with 20 rows gives G32 to G34. Both rates
// are taken over all rows of the block, answered or not.
void CResponsesReportWriter::Summary(const Block& block, int mark)
{
    const int s = block.header + block.rows + 1;
    Set(*m_out, "G", s, Rate(block.correct, block.rows));
    Set(*m_out, "G", s + 1, Rate(block.none, block.rows));
    Set(*m_out, "G", s + 2, double(mark));
}

CXlsxWorkbook& CResponsesReportWriter::WriteResponsesReportMT310()
{
    CXlsxWorkbook& book = Start();
    ReadLists();
    // The code below needs at least one participant, since it builds and fills blocks[0].
    if (m_p == 0)
    {
        m_ctx.Progress(100);
        return book;
    }
    const int n = m_n, P = m_p;
    const int D = P + n;
    std::vector<std::string> rights(static_cast<size_t>(n));
    for (int q = 1; q <= n; ++q)
        rights[size_t(q - 1)] = ShownRight(q, "No answer");

    std::vector<Block> blocks(static_cast<size_t>(P));
    // A block takes its header, n questions, three summary rows and a blank one, hence n + 5. With
    // 20 questions the headers are in rows 11, 36 and 61.
    for (int p = 0; p < P; ++p)
        blocks[size_t(p)] = {11 + p * (n + 5), 1, n, 0, 0};

    // Every answer is read first and sorted by participant (keeping the
    // order within each question), so a block is written while its rows
    // are fresh from their copy, not question by question across all blocks.
    std::map<std::string, int> participantOf;
    for (int p = 0; p < P; ++p)
        participantOf.emplace(m_ids[size_t(p)], p);
    // given points into lists, so lists is sized up front and each inner list is left unchanged
    // once its answers have been linked.
    std::vector<std::vector<CReportQueries::MarkedAnswer>> lists(static_cast<size_t>(n));
    std::vector<std::vector<std::pair<int, const CReportQueries::MarkedAnswer*>>> given(
        static_cast<size_t>(P));
    for (int q = 1; q <= n; ++q)
    {
        lists[size_t(q - 1)] = m_ctx.queries.GetAnswersByStudentId(P, q);
        for (const auto& a : lists[size_t(q - 1)])
        {
            const auto it = participantOf.find(a.studentId);
            if (it != participantOf.end())
                given[size_t(it->second)].emplace_back(q, &a);
        }
        m_ctx.Progress(q * 100 / D);
    }
    const auto fill = [&](int p)
    {
        Block& block = blocks[size_t(p)];
        Set(*m_out, "A", block.header, m_names[size_t(p)]);
        for (const auto& [q, a] : given[size_t(p)])
            WriteAnswer(block, q, a->answer, a->mark, true);
        Summary(block, m_marks[size_t(p)]);
    };

    // The first block from the template, the others copied from it before
    // it is filled in itself.
    Copy(*m_t, "A11:L11", *m_out, 11);
    QuestionRows(blocks[0], rights);
    Copy(*m_t, "A13:I15", *m_out, n + 12);
    // Covers the header and question rows, so titles and right answers are set once and reach the
    // other blocks by copying.
    const std::string firstBlock = "A11:L" + std::to_string(n + 11);
    const double height = m_t->RowHeight(12);
    for (int p = 1; p < P; ++p)
    {
        const int h = blocks[size_t(p)].header;
        Copy(*m_out, firstBlock, *m_out, h);
        Copy(*m_t, "A13:I15", *m_out, h + n + 1);
        for (int r = h + 1; r <= h + n; ++r)
            m_out->SetRowHeight(r, height);
        fill(p);
        m_ctx.Progress((n + p) * 100 / D);
    }
    fill(0);
    m_ctx.Progress(100);
    return book;
}

CXlsxWorkbook& CResponsesReportWriter::WriteResponsesReportMT620()
{
    CXlsxWorkbook& book = Start();
    ReadLists();
    CReportQueries& q = m_ctx.queries;
    const int n = m_n, P = m_p;
    const std::vector<int> first = q.GetFirstAnsweredQuestions(P);
    const std::vector<int> count = q.GetAnsweredQuestionCounts(P);
    const std::vector<int> answered = q.GetAnswerCounts(n);
    // Four passes report progress: questions, participants, questions, participants. If n and P
    // are both 0 no loop runs, so D is never used as a divisor.
    const int D = 2 * (n + P);
    std::vector<std::string> rights(static_cast<size_t>(n));
    for (int k = 1; k <= n; ++k)
    {
        rights[size_t(k - 1)] = ShownRight(k, "nocorrect");
        m_ctx.Progress(k * 100 / D);
    }

    std::vector<Block> blocks(static_cast<size_t>(P));
    int h = 11;
    for (int p = 0; p < P; ++p)
    {
        // With 20 questions, a first of 18 and a count of 5, the block gets min(5, 3) = 3 rows. A
        // first below 1 leaves only the heading.
        Block& b = blocks[size_t(p)];
        // A run that would reach past the last question keeps its rows to the paper.
        b = {h, first[size_t(p)], std::max(0, std::min(count[size_t(p)], n - first[size_t(p)] + 1)),
             0, 0};
        if (b.first < 1)
            b.rows = 0;
        Copy(*m_t, "A11:L11", *m_out, h);
        Set(*m_out, "A", h, m_names[size_t(p)]);
        if (b.rows > 0)
        {
            QuestionRows(b, rights);
            Copy(*m_t, "A13:I15", *m_out, h + b.rows + 1);
            h += b.rows + 5;
        }
        else
            h += 2;
        m_ctx.Progress((n + p + 1) * 100 / D);
    }

    std::map<std::string, int> participantOf;
    for (int p = 0; p < P; ++p)
        participantOf.emplace(m_ids[size_t(p)], p);
    for (int k = 1; k <= n; ++k)
    {
        const int rows = answered[size_t(k - 1)];
        if (rows <= 0)
            continue;
        for (const auto& a : q.GetAnswersByStudentNo(rows, k))
        {
            const auto it = participantOf.find(a.studentId);
            if (it == participantOf.end())
                continue;
            // A block covers only its own run of questions; an answer outside it would land on a
            // row of another block or a summary.
            Block& b = blocks[size_t(it->second)];
            if (b.rows > 0 && k >= b.first && k < b.first + b.rows)
                WriteAnswer(b, k, a.answer, a.mark, false);
        }
        m_ctx.Progress((n + P + k) * 100 / D);
    }
    for (int p = 0; p < P; ++p)
    {
        // A block without rows has its successor's header two rows down, which Summary would
        // overwrite.
        if (blocks[size_t(p)].rows > 0)
            Summary(blocks[size_t(p)], m_marks[size_t(p)]);
        m_ctx.Progress((2 * n + P + p + 1) * 100 / D);
    }
    return book;
}
