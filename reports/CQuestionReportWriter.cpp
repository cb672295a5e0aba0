/*
 * Builds the question reports by copying formatted cell ranges from template sheets into a new
 * workbook and writing the results over them. ReadReportValues loads the figures common to the
 * report, ReadQuestion gathers one question's data, and a block method chosen by the question's
 * type writes it from row G down. Each block method returns the rows it takes, and the caller adds
 * that to G to place the next block. The members m_s and m_ns must point at the template sheets
 * before Header or a block method runs, since these copy from them.
 */
#include "reports/CQuestionReportWriter.h"

#include "office/package/TextCase.h"
#include "office/xlsx/CXlsxApplication.h"
#include "office/xlsx/CXlsxChart.h"
#include "office/xlsx/CXlsxFont.h"
#include "office/xlsx/CXlsxRange.h"
#include "office/xlsx/CXlsxSeries.h"
#include "office/xlsx/CXlsxWorkbook.h"
#include "reports/CReportQueries.h"

#include <algorithm>
#include <cctype>

using namespace ReportCells;

namespace
{

// The S and NGS templates are used as m_s, the NS and NGNS ones as m_ns. The cell addresses in the
// Copy calls below depend on their layouts, so moving a row in a template means changing those
// addresses too.
const char* const kTemplateS = "Results by question report_S.xlt";
const char* const kTemplateNS = "Results by question report_NS.xlt";
const char* const kTemplateNGS = "Results by question report_NGS.xlt";
const char* const kTemplateNGNS = "Results by question report_NGNS.xlt";

std::string R(const char* column, int row)
{
    return column + std::to_string(row);
}

std::string Block(const char* c1, int r1, const char* c2, int r2)
{
    return R(c1, r1) + ":" + R(c2, r2);
}

} // namespace

// Must run before ReadQuestion, which indexes m_answered by question. Machine types 1 and 7 skip
// the count query and get zeros; ReadQuestion reads m_answered for type 2 only and takes the
// participant count for the rest.
void CQuestionReportWriter::ReadReportValues()
{
    CReportQueries& q = m_ctx.queries;
    m_n = q.GetQuestionCount();
    m_participants = q.GetParticipantCount();
    m_machineType = q.GetMachineType();
    if (m_machineType != 1 && m_machineType != 7)
        m_answered = q.GetAnswerCounts(m_n);
    else
        m_answered.assign(std::max(m_n, 0), 0);
}

CQuestionReportWriter::Question CQuestionReportWriter::ReadQuestion(int number, bool withPrefix)
{
    CReportQueries& q = m_ctx.queries;
    Question question;
    question.number = number;
    question.type = q.GetQuestionType(number);
    // The option count is held to 0 to 10 because the graphics blocks have room for ten option
    // rows at most.
    question.k = std::clamp(q.GetOptionCount(number), 0, 10);
    question.J = m_machineType == 2 ? m_answered[number - 1] : m_participants;
    question.title = q.GetQuestionTitle(number);
    const std::string right = q.GetRightAnswer(number);
    question.hasAnswer = !right.empty() && !EqualNoCase(right, "nocorrect");
    question.shownAnswer = question.hasAnswer ? right : "No answer";
    if (question.type == 0)
    {
        const int code = q.GetQuestionRecord(&question.options, question.k, number, withPrefix);
        // GetAnswers needs the code returned by GetQuestionRecord, so the record is read first.
        question.invalid = q.GetAnswers(question.counts, question.k, number, code);
        int sum = 0;
        for (int c : question.counts)
            sum += c;
        // Whatever is neither a valid nor an invalid answer counts as unanswered: with J = 30,
        // counts of 10, 12 and 3 and 2 invalid, 3 remain.
        question.unanswered = question.J - sum - question.invalid;
    }
    else
    {
        q.GetQuestionRecord(&question.options, question.k, number, withPrefix);
        // One list of the answering students, each with the answer's owner.
        const auto answers = q.GetAnswersByStudentNo(question.J, number);
        // The three lists are sized by J, not by the answers returned, because ParticipantRows
        // writes J rows. Missing answers leave blank rows and answers beyond J are dropped.
        question.names.assign(std::max(question.J, 0), "");
        question.answers.assign(question.names.size(), "");
        question.correct.assign(question.names.size(), false);
        for (size_t i = 0; i < answers.size() && i < question.names.size(); ++i)
        {
            question.names[i] = answers[i].name;
            question.answers[i] = answers[i].answer;
            question.correct[i] = answers[i].mark == 1;
        }
        for (size_t i = 0; i < question.names.size(); ++i)
        {
            if (EqualNoCase(question.answers[i], "None"))
                ++question.none;
            if (question.correct[i])
                ++question.correctCount;
        }
    }
    // The block methods index options up to k, so the list is brought to exactly that length.
    question.options.resize(question.k);
    return question;
}

std::vector<int> CQuestionReportWriter::HighlightRows(const Question& question, bool firstOnly)
{
    std::vector<int> rows;
    // Without this test the text "No answer" would itself be read as letters, and its "a" and "e"
    // would highlight the first and fifth options.
    if (!question.hasAnswer)
        return rows;
    for (char c : question.shownAnswer)
    {
        // Only letters of options the question has.
        const int offset = std::toupper(static_cast<unsigned char>(c)) - 'A';
        // "A,C" gives offsets 0 and 2: the comma falls below zero and is skipped, as are repeated
        // letters and letters past the last option. With firstOnly only the first character is
        // looked at, even when it yields no row.
        if (offset >= 0 && offset < question.k && offset < 10 &&
            std::find(rows.begin(), rows.end(), offset) == rows.end())
            rows.push_back(offset);
        if (firstOnly)
            break;
    }
    return rows;
}

void CQuestionReportWriter::Header(CXlsxWorksheet& out, const std::string& title)
{
    CReportQueries& q = m_ctx.queries;
    // An empty title keeps the heading that comes with the template's rows. The copy goes first
    // because it would overwrite the texts set below.
    Copy(*m_s, "A1:I5", out, 1);
    if (!title.empty())
        Set(out, "A", 1, title);
    Copy(*m_s, "J5:K5", out, 5, 10);
    Set(out, "A", 3, q.GetActivityName());
    Set(out, "A", 4, q.GetActivityDate());
    Set(out, "A", 5, q.GetActivityClassName());
}

void CQuestionReportWriter::ParticipantRows(CXlsxWorksheet& out, const Question& question, int r0,
                                            const std::string& oneRow)
{
    const int J = std::max(question.J, 0);
    // With J = 23 and r0 = 20, two ten-row copies fill rows 20 to 39 and single copies fill 40 to
    // 42. The formatting is laid down before the values, which a later copy would overwrite.
    for (int block = 0; block < J / 10; ++block)
        Copy(*m_ns, "A15:I24", out, r0 + block * 10);
    for (int i = (J / 10) * 10; i < J; ++i)
        Copy(*m_ns, oneRow, out, r0 + i);
    for (int i = 0; i < J; ++i)
    {
        const int r = r0 + i;
        Set(out, "A", r, question.names[i]);
        Set(out, "C", r, question.answers[i]);
        if (question.correct[i])
            Colour(out, "A", "I", r, kHighlight);
    }
}

void CQuestionReportWriter::RateSummary(CXlsxWorksheet& out, const Question& question, int M)
{
    Copy(*m_ns, "A9:B12", out, M);
    // With J = 20, 15 correct and 2 answers of "None", the four rows show 0.75, 0.25, 0.9 and 20.
    // The wrong rate includes those who gave no answer, and is set to 0 rather than 1 when nobody
    // is counted. Rows M and M + 1 are the ones the callers chart.
    const double correct = Rate(question.correctCount, question.J);
    Set(out, "B", M, correct);
    Set(out, "B", M + 1, question.J > 0 ? 1.0 - correct : 0.0);
    Set(out, "B", M + 2, Rate(question.J - question.none, question.J));
    Set(out, "B", M + 3, double(question.J));
}

void CQuestionReportWriter::PasteChart(CXlsxWorksheet& from, CXlsxWorksheet& out, int G, int chart,
                                       const std::string& values, const std::string& categories)
{
    // The chart travels through the clipboard: the target sheet must be active and the cell
    // selected before Paste. The pasted chart is then fetched by `chart`, so callers must pass its
    // position among the charts of that sheet, counting from 1.
    from.ChartObjects(1).Chart().ChartArea().Copy();
    out.Activate();
    out.Range(R("J", G + 1)).Select();
    out.Paste();
    CXlsxChart& pasted = out.ChartObjects(chart).Chart();
    if (m_ctx.useXlsx)
    {
        pasted.SetChartType(CXlsxChart::kColumn3DClustered);
        pasted.SetHasTitle(false);
    }
    pasted.SetSourceData(out.Name(), out.Range(values).Rect(), 2);
    if (m_ctx.useXlsx)
        pasted.SeriesCollection(1).SetHasDataLabels(false);
    // The source range holds only the values, so the category labels are attached to the series
    // separately.
    pasted.SeriesCollection(1).SetXValues(out.Range(categories));
    if (m_ctx.useXlsx)
        pasted.ChartGroups(1).SetVaryByCategories(true);
}

void CQuestionReportWriter::TitleRow(CXlsxWorksheet& out, const Question& question, int G,
                                     CXlsxWorksheet& answerFrom, int row)
{
    // The height comes from m_s even when the cells come from m_ns, so `row` has to suit both
    // templates. Call this after the block's main copy, which would otherwise replace the title
    // and answer.
    out.Cells(G, 1).SetRowHeight(m_s->Cells(row, 1).RowHeight());
    Copy(answerFrom, Block("J", row, "K", row), out, G, 10);
    Set(out, "A", G, question.title);
    Set(out, "J", G, question.shownAnswer);
}

int CQuestionReportWriter::SingleBlock(CXlsxWorksheet& out, const Question& question, int G,
                                       int chart)
{
    Copy(*m_s, "A6:I21", out, G);
    TitleRow(out, question, G, *m_s, 6);
    // The total is written first because the option rates below read it back from the sheet. It
    // sits at G + 15, just under the tenth option row at G + 14.
    Set(out, "H", G + 15, double(question.J));
    for (int i = 0; i < question.k; ++i)
    {
        const int r = G + 5 + i;
        Set(out, "B", r, question.options[i]);
        Set(out, "H", r, double(question.counts[i]));
        Set(out, "I", r, Rate(Get(out, "H", r), Get(out, "H", G + 15)));
    }
    Set(out, "H", G + 3, double(question.unanswered));
    Set(out, "I", G + 3, Rate(question.unanswered, question.J));
    Set(out, "H", G + 4, double(question.invalid));
    Set(out, "I", G + 4, Rate(question.invalid, question.J));
    for (int offset : HighlightRows(question, true))
        Colour(out, "A", "I", G + 5 + offset, kHighlight);
    // For G = 7 and k = 4 the chart takes I10:I15: unanswered, invalid, then the four options.
    PasteChart(*m_s, out, G, chart, Block("I", G + 3, "I", G + question.k + 4),
               Block("A", G + 3, "A", G + question.k + 4));
    // The block fills sixteen rows whatever k is; the seventeenth keeps a blank line before the
    // next question.
    return 17;
}

int CQuestionReportWriter::MultipleBlock(CXlsxWorksheet& out, const Question& question, int G,
                                         int chart)
{
    const int k = question.k;
    Copy(*m_ns, "A6:I6", out, G);
    TitleRow(out, question, G, *m_ns, 6);
    Copy(*m_s, "A7:G7", out, G + 1);
    // With no options the range would run backwards, from row 11 to row 10.
    if (k > 0)
        Copy(*m_s, Block("A", 11, "G", 10 + k), out, G + 2);
    for (int i = 0; i < k; ++i)
        Set(out, "B", G + 2 + i, question.options[i]);
    for (int offset : HighlightRows(question, false))
        Colour(out, "A", "G", G + 2 + offset, kHighlight);
    Copy(*m_ns, "A7:I7", out, G + k + 2);
    const int r0 = G + k + 3;
    ParticipantRows(out, question, r0, "A8:I8");
    const int M = r0 + question.J;
    RateSummary(out, question, M);
    PasteChart(*m_ns, out, G, chart, Block("B", M, "B", M + 1), Block("A", M, "A", M + 1));
    // Title, option heading, k options, participant heading, J participants and four summary rows
    // make k + J + 7, plus one blank. The minimum of 17 keeps room for the chart beside a short
    // block: k = 4 and J = 2 would otherwise give 14.
    return std::max(k + question.J + 8, 17);
}

int CQuestionReportWriter::OtherBlock(CXlsxWorksheet& out, const Question& question, int G,
                                      int chart, const char* block)
{
    Copy(*m_ns, block, out, G);
    TitleRow(out, question, G, *m_ns, 6);
    ParticipantRows(out, question, G + 2, "A8:I8");
    // The summary follows the last participant directly, so its place depends on J; the chart's
    // ranges must use the same M.
    const int M = G + 2 + question.J;
    RateSummary(out, question, M);
    PasteChart(*m_ns, out, G, chart, Block("B", M, "B", M + 1), Block("A", M, "A", M + 1));
    return std::max(question.J + 7, 17);
}

CXlsxWorkbook& CQuestionReportWriter::WriteByQuestion(const char* sheetName, const char* single,
                                                      const char* others, bool graphics)
{
    m_ctx.app.SetDisplayAlerts(false);
    CXlsxWorkbook& book = m_ctx.app.Workbooks().Add();
    CXlsxWorksheet& out = book.Worksheets(1);
    out.SetName(sheetName);
    m_s = &m_ctx.OpenTemplate(single).Worksheets(1);
    m_ns = &m_ctx.OpenTemplate(others).Worksheets(1);
    Header(out);
    // A named local, so that it lasts through all the queries that follow; an unnamed temporary
    // would be destroyed at the end of this statement.
    const CReportQueries::ReadOnce readOnce(m_ctx.queries);
    ReadReportValues();
    // The header takes rows 1 to 5, and row 6 stays free before the first block.
    int G = 7;
    for (int q = 1; q <= m_n; ++q)
    {
        // The No Graphics report shows options with their letters.
        const Question question = ReadQuestion(q, !graphics);
        // Each graphics block pastes exactly one chart, so question number q is also the chart's
        // position on this single sheet.
        if (graphics)
            G += question.type == 0   ? SingleBlock(out, question, G, q)
                 : question.type == 1 ? MultipleBlock(out, question, G, q)
                                      : OtherBlock(out, question, G, q);
        else
            G += question.type == 0   ? NoGraphicsSingle(out, question, G)
                 : question.type == 1 ? NoGraphicsMultiple(out, question, G)
                                      : NoGraphicsOther(out, question, G);
        m_ctx.Progress(q * 100 / m_n);
    }
    return book;
}

CXlsxWorkbook& CQuestionReportWriter::WriteQuestionReport()
{
    return WriteByQuestion("By question(Graphics)", kTemplateS, kTemplateNS, true);
}

CXlsxWorkbook& CQuestionReportWriter::WriteQuestionReportNoGraphics()
{
    return WriteByQuestion("By question(No Graphics)", kTemplateNGS, kTemplateNGNS, false);
}

// ---- No Graphics ----

int CQuestionReportWriter::NoGraphicsSingle(CXlsxWorksheet& out, const Question& question, int G)
{
    const int k = question.k;
    Copy(*m_s, "A7:K11", out, G);
    TitleRow(out, question, G, *m_s, 7);
    Copy(*m_s, "J8:K9", out, G + 1, 10);
    for (int i = 0; i < k; ++i)
        Copy(*m_s, "A11:K11", out, G + 5 + i);
    // Unlike the graphics block, this one shrinks with k: for G = 7 and k = 4 the options take
    // rows 12 to 15, the total row 16, and the next block starts at row 18.
    const int total = G + k + 5;
    Copy(*m_s, "I13:K13", out, total, 9);
    Set(out, "J", total, double(question.J));
    double rates = 0;
    // Writes a rate and adds it to the sum shown in the total row, so every rate in column K has
    // to go through here before that row is filled.
    auto rate = [&](int row, double value)
    {
        Set(out, "K", row, value);
        rates += value;
    };
    for (int i = 0; i < k; ++i)
    {
        const int r = G + 5 + i;
        Set(out, "A", r, question.options[i]);
        Set(out, "J", r, double(question.counts[i]));
        rate(r, Rate(Get(out, "J", r), Get(out, "J", total)));
    }
    Set(out, "J", G + 4, double(question.invalid));
    rate(G + 4, Rate(question.invalid, question.J));
    Set(out, "J", G + 3, double(question.unanswered));
    rate(G + 3, Rate(question.unanswered, question.J));
    Set(out, "K", total, rates);
    for (int offset : HighlightRows(question, true))
        Colour(out, "A", "K", G + 5 + offset, kHighlight);
    return k + 7;
}

void CQuestionReportWriter::NoGraphicsSummary(CXlsxWorksheet& out, const Question& question, int L0,
                                              bool other)
{
    Copy(*m_ns, "A10:I13", out, L0);
    Set(out, "C", L0 + 1, double(question.J - question.none));
    Set(out, "G", L0 + 1, Rate(question.J - question.none, question.J));
    Set(out, "C", L0 + 2, double(question.correctCount));
    Set(out, "G", L0 + 2, Rate(question.correctCount, question.J));
    Set(out, "C", L0 + 3, double(question.J));
    // `other` matters only when J is 0: the last rate is then 1 for the other questions and 0 for
    // multiple-choice ones.
    Set(out, "G", L0 + 3, (question.J > 0 || other) ? 1.0 : 0.0);
}

int CQuestionReportWriter::NoGraphicsMultiple(CXlsxWorksheet& out, const Question& question, int G)
{
    const int k = question.k;
    Copy(*m_s, "A7:K7", out, G);
    // The answer cells J:K already came with the row copied above, so only the height, title and
    // answer are set here instead of calling TitleRow.
    out.Cells(G, 1).SetRowHeight(m_s->Cells(7, 1).RowHeight());
    Copy(*m_s, "A8:I8", out, G + 1);
    Set(out, "A", G, question.title);
    Set(out, "J", G, question.shownAnswer);
    for (int i = 0; i < k; ++i)
    {
        Copy(*m_s, "A10:I10", out, G + 2 + i);
        Set(out, "A", G + 2 + i, question.options[i]);
    }
    for (int offset : HighlightRows(question, false))
        Colour(out, "A", "I", G + 2 + offset, kHighlight);
    Copy(*m_ns, "A8:I8", out, G + k + 2);
    const int r0 = G + k + 3;
    ParticipantRows(out, question, r0, "A9:I9");
    NoGraphicsSummary(out, question, r0 + question.J, false);
    // The same row count as in MultipleBlock, but with no minimum, as there is no chart to make
    // room for.
    return k + question.J + 8;
}

int CQuestionReportWriter::NoGraphicsOther(CXlsxWorksheet& out, const Question& question, int G)
{
    Copy(*m_ns, "A7:I8", out, G);
    TitleRow(out, question, G, *m_ns, 7);
    ParticipantRows(out, question, G + 2, "A9:I9");
    NoGraphicsSummary(out, question, G + 2 + question.J, true);
    // Two heading rows, J participants, four summary rows and one blank.
    return question.J + 7;
}

// ---- By question type ----

int CQuestionReportWriter::TypeSheetMultipleBlock(CXlsxWorksheet& out, const Question& question,
                                                  int G, int chart)
{
    Copy(*m_s, "A6:G7", out, G);
    Copy(*m_s, "A11:G20", out, G + 2); // always ten option rows
    TitleRow(out, question, G, *m_s, 6);
    for (int i = 0; i < question.k; ++i)
        Set(out, "B", G + 2 + i, question.options[i]);
    for (int offset : HighlightRows(question, false))
        Colour(out, "A", "I", G + 2 + offset, kHighlight);
    // The participant heading stays at G + 12 whatever k is, because ten option rows are laid out
    // even for a question with fewer.
    Copy(*m_ns, "A7:I7", out, G + 12);
    ParticipantRows(out, question, G + 13, "A8:I8");
    const int M = G + 13 + question.J;
    RateSummary(out, question, M);
    PasteChart(*m_ns, out, G, chart, Block("B", M, "B", M + 1), Block("A", M, "A", M + 1));
    // Seventeen fixed rows with the participants between them, plus one blank; this already
    // exceeds the 17 rows the other graphics blocks keep as a minimum.
    return question.J + 18;
}

CXlsxWorkbook& CQuestionReportWriter::WriteQuestionTypeChart()
{
    m_ctx.app.SetDisplayAlerts(false);
    CXlsxWorkbook& book = m_ctx.app.Workbooks().Add();
    const char* const names[] = {"Single-choice", "Multiple-choice", "Non-multiple choice"};
    // Names the sheets the new workbook already has and adds none, so it relies on Add giving at
    // least three.
    for (int i = 0; i < 3; ++i)
        book.Worksheets(i + 1).SetName(names[i]);
    m_s = &m_ctx.OpenTemplate(kTemplateS).Worksheets(1);
    m_ns = &m_ctx.OpenTemplate(kTemplateNS).Worksheets(1);
    for (int i = 1; i <= 3; ++i)
        Header(book.Worksheets(i), "Graphical result by question type");
    const CReportQueries::ReadOnce readOnce(m_ctx.queries);
    ReadReportValues();
    const std::vector<int> types = m_ctx.queries.GetQuestionTypes(m_n);
    std::vector<int> lists[3];
    // Types 0, 1, 3, 0 give the lists {1, 4}, {2} and {3}: a type other than 0 or 1 goes to the
    // third sheet, and question order is kept within each.
    for (int q = 1; q <= m_n; ++q)
        lists[types[q - 1] == 0 ? 0 : types[q - 1] == 1 ? 1 : 2].push_back(q);
    const char* const empty[] = {"No single-choice questions in this paper",
                                 "No multiple-choice questions in this paper",
                                 "No non-multiple choice questions in this paper"};
    int done = 0;
    for (int sheet = 0; sheet < 3; ++sheet)
    {
        CXlsxWorksheet& out = book.Worksheets(sheet + 1);
        // A kind with no questions gets a notice in row 6 instead of blocks, and the loop moves on
        // to the next sheet.
        if (lists[sheet].empty())
        {
            Copy(*m_s, "A6:G6", out, 6);
            Set(out, "A", 6, empty[sheet]);
            out.Range("A6").Font().SetColor(250);
            continue;
        }
        int G = 7;
        for (size_t i = 0; i < lists[sheet].size(); ++i)
        {
            const Question question = ReadQuestion(lists[sheet][i], false);
            // Charts are counted per sheet, so the number restarts at 1 on each; the question's
            // own number would pick the wrong chart.
            const int chart = int(i) + 1;
            if (sheet == 0)
                G += SingleBlock(out, question, G, chart);
            else if (sheet == 1)
                G += TypeSheetMultipleBlock(out, question, G, chart);
            else
                G += OtherBlock(out, question, G, chart, "A6:I7");
            // `done` runs on across the three sheets, so the progress reaches 100 with the last
            // question; for 8 questions the third gives 37.
            m_ctx.Progress(++done * 100 / m_n);
        }
    }
    return book;
}
