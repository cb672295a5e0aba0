/*
 * Writes the group-mode report as one block per question: a head, a row per member and a footer
 * with the rate of right answers. The machine type selects one of two layouts. Both begin with
 * Start, which loads the template and the question data that the helpers read from members, and
 * both leave judging and colouring an answer to WriteAnswer. One repeats the full member list in
 * each block; the other lists the answers given and numbers its rows block by block.
 */
#include "reports/CGroupReportWriter.h"

#include "office/package/TextCase.h"
#include "office/xlsx/CXlsxAddress.h"
#include "office/xlsx/CXlsxRange.h"
#include "office/xlsx/CXlsxWorkbook.h"
#include "reports/AnswerLetters.h"
#include "reports/CReportQueries.h"
#include "reports/ShownAnswer.h"

#include <algorithm>
#include <cctype>

using namespace ReportCells;

namespace
{

// The verdict of a true/false question's answer: "T" and "F" stand for the
// option of the true and the false word.
int TrueFalseVerdict(const std::string& answer, const std::string& sortedRight, int kind,
                     int optionCount)
{
    if (answer.size() != 1)
        return 0;
    // The answer may be a word's letter or an option's letter. For kind 1, T matches a right
    // answer of A and F one of B; for the other kind they are swapped. So with kind 2, "t" is
    // right when the right answer is "B".
    const char x = char(std::toupper(static_cast<unsigned char>(answer[0])));
    // An empty right answer becomes 0, which equals no letter, so the verdict is 0 for whatever
    // was answered.
    const char y = sortedRight.empty() ? 0 : sortedRight[0];
    if (x == 'T')
        return (kind == 1 ? (y == 'A' || y == 'T') : (y == 'B' || y == 'T')) ? 1 : 0;
    if (x == 'F')
        return (kind == 1 ? (y == 'B' || y == 'F') : (y == 'A' || y == 'F')) ? 1 : 0;
    // A letter beyond the question's options is wrong: with two options only A and B get as far as
    // the comparison.
    if (x < 'A' || x >= 'A' + optionCount)
        return 0;
    return x == y ? 1 : 0;
}

} // namespace

CXlsxWorkbook& CGroupReportWriter::WriteGroupReport()
{
    // A named local, so that it lives until the report is finished. A temporary would be gone
    // before the first query.
    const CReportQueries::ReadOnce readOnce(m_ctx.queries);
    const int mt = m_ctx.queries.GetMachineType();
    return mt == 1 || mt == 7 ? WriteGroupReportMT310() : WriteGroupReportMT620();
}

// Has to run before the other helpers: it sets the sheets, colours and question lists they use
// without checking.
CXlsxWorkbook& CGroupReportWriter::Start()
{
    CReportQueries& q = m_ctx.queries;
    CXlsxWorkbook& book = m_ctx.NewReport("Results in group mode");
    m_out = &book.Worksheets(1);
    m_t = &m_ctx.OpenTemplate("Results by question in group mode.xlt").Worksheets(1);
    m_colours = ReadTemplateColours(*m_t, "Results by question in group mode");
    Header(*m_t, "A1:J5", *m_out, q);
    m_questions = q.GetQuestionCount();
    m_titles = q.GetQuestionTitles(m_questions);
    m_types = q.GetQuestionTypes(m_questions);
    m_rights = q.GetRightAnswers(m_questions);
    m_options = q.GetQuestionRecords(m_questions);
    // Gives each question an entry, if need be an empty one, so that indexing by question stays
    // within the vector.
    m_options.resize(size_t(std::max(m_questions, 0)));
    return book;
}

void CGroupReportWriter::SetWidths()
{
    for (int column : {4, 5, 6, 7, 8, 10})
        m_out->SetColumnWidth(column, m_t->ColumnWidth(column));
}

// The first layout shows the stored right answer as it is, the second the texts of the options for
// a choice question. Where there is no right answer, the second still shows the stored text of a
// question that is not a choice.
std::string CGroupReportWriter::RightText(size_t q, bool mt310) const
{
    const std::string& r = m_rights[q];
    if (!ShownAnswer::HasRightAnswer(r))
        return mt310 || ShownAnswer::IsChoice(m_types[q]) ? "No answer" : r;
    if (mt310 || !ShownAnswer::IsChoice(m_types[q]))
        return r;
    return ShownAnswer::OptionTexts(r, m_options[q], true);
}

// The head takes three rows from `s`, with the title and the right answer in the middle one. The
// first member row is therefore s + 3, which both layouts count on.
void CGroupReportWriter::QuestionHead(int s, size_t q, bool mt310)
{
    Copy(*m_t, "A7:J9", *m_out, s);
    m_out->SetRowHeight(s + 1, m_t->RowHeight(8));
    Set(*m_out, "A", s + 1, m_titles[q]);
    Set(*m_out, "F", s + 1, RightText(q, mt310));
}

// Fills column D and returns 1 for right, 0 for wrong and -1 for no answer, with the matching
// colour at index 0, 1 or 2. An answer to a question that has no right answer counts as 0 and
// takes the colour of a wrong one. Callers compare the result with 1, since -1 would also pass as
// true.
int CGroupReportWriter::WriteAnswer(int row, size_t q, const std::string& answer, bool mt310,
                                    int trueFalse)
{
    const std::string cell = "D" + std::to_string(row);
    // "__" is tested for the first layout only, because the query behind the second one already
    // leaves those answers out.
    const bool none = answer.empty() || EqualNoCase(answer, "None") ||
                      (mt310 && (EqualNoCase(answer, "__N") || answer == "__"));
    if (none)
    {
        Set(*m_out, "D", row, std::string("None"));
        Fill(*m_out, cell, m_colours[2]);
        return -1;
    }
    const std::string& right = m_rights[q];
    const bool hasRight = ShownAnswer::HasRightAnswer(right);
    int verdict = 0;
    if (!ShownAnswer::IsChoice(m_types[q]))
    {
        Set(*m_out, "D", row, answer);
        // Without choices the text itself is compared, ignoring case in the first layout and
        // exactly in the second.
        verdict = hasRight && (mt310 ? EqualNoCase(answer, right) : answer == right);
    }
    else
    {
        const bool freeStyle = m_ctx.queries.m_isFreeStyle >= 1;
        Set(*m_out, "D", row,
            freeStyle ? answer : ShownAnswer::OptionTexts(answer, m_options[q], true));
        const std::string sortedRight = AnswerLetters::AsSet(right);
        if (!hasRight)
            verdict = 0;
        else if (!mt310 && (trueFalse == 1 || trueFalse == 2))
            verdict = TrueFalseVerdict(answer, sortedRight, trueFalse, int(m_options[q].size()));
        else
            verdict = AnswerLetters::AsSet(answer) == sortedRight;
    }
    Fill(*m_out, cell, m_colours[verdict == 1 ? 0 : 1]);
    return verdict;
}

CXlsxWorkbook& CGroupReportWriter::WriteGroupReportMT310()
{
    CXlsxWorkbook& book = Start();
    const int Q = m_questions;
    const std::vector<CGroupQueries::Member> members = m_groups.GetGroupMemberAnswers(Q);
    const int M = int(members.size());
    const std::map<int, int> sizes = m_groups.GetGroupSizes();
    const std::map<int, int> extra = m_groups.GetAppendMarks();
    auto valueOf = [](const std::map<int, int>& map, int key)
    {
        const auto it = map.find(key);
        return it == map.end() ? 0 : it->second;
    };
    // Works because the members arrive ordered by group, which makes a change of number the start
    // of the next group.
    auto firstOfGroup = [&](int m) { return m == 0 || members[m].group != members[m - 1].group; };
    const int steps = std::max(1, 2 * Q);
    int done = 0;

    // The first block from the template, the others copied from it.
    QuestionHead(7, 0, true);
    for (int m = 0; m < M; ++m)
    {
        const int row = 10 + m;
        if (firstOfGroup(m))
        {
            Copy(*m_t, "A10:J10", *m_out, row);
            SetAt(*m_out, row, 1, members[m].group);
            SetAt(*m_out, row, 8, valueOf(sizes, members[m].group));
            SetAt(*m_out, row, 10, valueOf(extra, members[m].group));
        }
        else
            Copy(*m_t, "B10:G10", *m_out, row, 2);
        Set(*m_out, "B", row, members[m].name);
    }
    Copy(*m_t, "G11:H12", *m_out, M + 10, 7);
    Set(*m_out, "H", M + 11, double(M));
    SetWidths();
    // Names, group numbers, sizes, extra marks and the member count are the same for all
    // questions, so they are filled in before the block is copied. Answers come later, otherwise
    // their values and colours would be copied along.
    const std::string firstBlock = "A7:J" + std::to_string(M + 11);
    for (int k = 1; k < Q; ++k)
    {
        // A block takes 3 head rows, M member rows, 2 footer rows and a blank one. With 20 members
        // the blocks start at rows 7, 33 and 59.
        const int s = 7 + k * (M + 6);
        Copy(*m_out, firstBlock, *m_out, s);
        m_out->SetRowHeight(s + 1, m_t->RowHeight(8));
    }

    std::vector<int> rights(size_t(M), 0), points(size_t(M), 0);
    for (int q = 0; q < Q; ++q)
    {
        const int s = 7 + q * (M + 6);
        if (q > 0)
        {
            Set(*m_out, "A", s + 1, m_titles[size_t(q)]);
            Set(*m_out, "F", s + 1, RightText(size_t(q), true));
        }
        int correct = 0;
        // Starts empty for each question because it adds up running totals. Two members with 2 and
        // 3 points in the first question and 1 and 0 in the second give 5, then 6; kept across
        // questions, the second would come to 11.
        std::map<int, int> groupPoints;
        for (int m = 0; m < M; ++m)
        {
            const int row = s + 3 + m;
            const int mark = members[m].marks[size_t(q)];
            const int verdict = WriteAnswer(row, size_t(q), members[m].answers[size_t(q)], true, 0);
            rights[size_t(m)] += verdict == 1;
            correct += verdict == 1;
            points[size_t(m)] += mark;
            groupPoints[members[m].group] += points[size_t(m)];
            SetAt(*m_out, row, 5, mark);
            SetAt(*m_out, row, 6, points[size_t(m)]);
            // The share of right answers so far, with an unanswered question counting against it:
            // 3 right after 4 questions gives 0.75.
            SetAt(*m_out, row, 7, double(rights[size_t(m)]) / (q + 1));
        }
        for (int m = 0; m < M; ++m)
            if (firstOfGroup(m))
                SetAt(*m_out, s + 3 + m, 9, groupPoints[members[m].group]);
        // A block without members has no rate to give.
        Set(*m_out, "G", s + 3 + M + 1, Rate(correct, M));
        m_ctx.Progress(++done * 100 / steps);
    }
    m_ctx.Progress(100);
    return book;
}

// Lays the empty rows of one block. A group's first row spans A to J, its other rows only B to G,
// as the group's number, size, points and extra mark stand once. For groups of 3, 2 and 4 from row
// 10, the first comes from the template, the second copies rows 10 and 11 to 13 and 14, and the
// third, being longer, comes from the template at row 15 and becomes the new source.
void CGroupReportWriter::LayMemberRows(int top,
                                       const std::vector<CGroupQueries::MemberAnswer>& answers)
{
    // Rows r1 to r2 of columns c1 to c2 copied to (row, c1) on this sheet.
    auto copyRows = [&](int r1, int r2, int c1, int c2, int row) {
        Copy(*m_out, CXlsxAddress::RectName({r1, c1, r2, c2}), *m_out, row, c1);
    };
    // The longest group laid so far, whose rows hold nothing but the
    // template's cells yet: a group no longer copies them in two blocks
    // from this sheet. Row by row from the template, every copy took the
    // formats over from the other workbook again.
    int laid = 0, laidSize = 0;
    for (size_t i = 0; i < answers.size();)
    {
        size_t end = i + 1;
        while (end < answers.size() && answers[end].group == answers[i].group)
            ++end;
        const int row = top + int(i), size = int(end - i);
        if (size <= laidSize)
        {
            copyRows(laid, laid, 1, 10, row);
            if (size > 1)
                copyRows(laid + 1, laid + size - 1, 2, 7, row + 1);
        }
        else
        {
            Copy(*m_t, "A10:J10", *m_out, row);
            if (size > 1)
                Copy(*m_t, "B10:G10", *m_out, row + 1, 2);
            CopyRowsDown(*m_out, 2, 6, row + 1, row + 1, row + size - 1);
            laid = row;
            laidSize = size;
        }
        i = end;
    }
}

CXlsxWorkbook& CGroupReportWriter::WriteGroupReportMT620()
{
    CXlsxWorkbook& book = Start();
    CReportQueries& q = m_ctx.queries;
    const int Q = m_questions;
    const std::vector<int> answerCounts = q.GetAnswerCounts(Q);
    const std::map<int, int> extra = m_groups.GetAppendMarks();
    // GetMemberMarksUpTo only looks up what is stored here, so this has to come before the loop.
    m_groups.ReadMemberMarks();
    int s = 7, asked = 0;
    for (int k = 0; k < Q; ++k)
    {
        QuestionHead(s, size_t(k), false);
        int trueFalse = 0;
        if (ShownAnswer::IsChoice(m_types[size_t(k)]) &&
            ShownAnswer::HasRightAnswer(m_rights[size_t(k)]))
            trueFalse =
                q.GetQuestionRecord(nullptr, int(m_options[size_t(k)].size()), k + 1, false);
        const int N = answerCounts[size_t(k)];
        if (N > 0)
        {
            // Counts the questions that have answers, as the divisor for the rate in column 7. If
            // only questions 1 and 3 were answered, a member with one mark above 0 has 1 / 2 at
            // question 3.
            ++asked;
            const auto answers = m_groups.GetQuestionMemberAnswers(k + 1);
            // Each row takes only its own values, so the block's rows can
            // all be laid first.
            LayMemberRows(s + 3, answers);
            int correct = 0;
            size_t first = 0; // the group's first row in this block
            int groupSum = 0, groupCount = 0;
            // Writes the totals into the group's first row once its last member is done. The test
            // for an empty span covers the call at the very first answer, when no group is open
            // yet, and a block without rows, where answers[first] would not exist.
            auto closeGroup = [&](size_t end)
            {
                if (end == first)
                    return;
                const int row = s + 3 + int(first);
                SetAt(*m_out, row, 8, groupCount);
                SetAt(*m_out, row, 9, groupSum);
                const auto it = extra.find(answers[first].group);
                SetAt(*m_out, row, 10, it == extra.end() ? 0 : it->second);
            };
            for (size_t i = 0; i < answers.size(); ++i)
            {
                const auto& a = answers[i];
                const int row = s + 3 + int(i);
                if (i == 0 || a.group != answers[i - 1].group)
                {
                    closeGroup(i);
                    first = i;
                    groupSum = groupCount = 0;
                    SetAt(*m_out, row, 1, a.group);
                }
                Set(*m_out, "B", row, a.name);
                correct += WriteAnswer(row, size_t(k), a.answer, false, trueFalse) == 1;
                int positive = 0, last = 0;
                const int sum = m_groups.GetMemberMarksUpTo(a.studentId, k + 1, positive, last);
                SetAt(*m_out, row, 5, last);
                SetAt(*m_out, row, 6, sum);
                SetAt(*m_out, row, 7, double(positive) / asked);
                // Adds each member's sum up to this question, not the mark of this question alone.
                // The count beside it covers the members listed in this block, whereas the other
                // layout shows the stored group size.
                groupSum += sum;
                ++groupCount;
            }
            // The loop closes a group when the next one begins, so the last group has to be closed
            // here.
            closeGroup(answers.size());
            const int r = s + 3 + int(answers.size());
            Copy(*m_t, "G11:H12", *m_out, r, 7);
            Set(*m_out, "G", r + 1, Rate(correct, N));
            Set(*m_out, "H", r + 1, double(N));
            // Moves on by the N rows plus head, footer and a blank row: 12 answers put the next
            // block 18 rows lower. A question without answers does not get here, so the next head
            // is laid over its head.
            s += N + 6;
        }
        m_ctx.Progress((k + 1) * 100 / Q);
    }
    SetWidths();
    return book;
}
