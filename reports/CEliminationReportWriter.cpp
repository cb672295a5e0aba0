/*
 * Writes the elimination results into a workbook, with a pair of rows for each question and the
 * participants running across from column H. The template's header and first pair are copied in,
 * the pair is repeated for the other questions, and then the answers are filled in question by
 * question. That order matters, because a wrong or empty answer puts a participant out for all
 * later questions. Columns that do not fit the first block go to a second one below it, and CellOf
 * does this mapping from m_shift, which must be set before any cell is placed.
 */
#include "reports/CEliminationReportWriter.h"

#include "office/package/TextCase.h"
#include "office/xlsx/CXlsxAddress.h"
#include "office/xlsx/CXlsxRange.h"
#include "office/xlsx/CXlsxWorkbook.h"
#include "reports/CReportQueries.h"
#include "reports/ShownAnswer.h"

#include <algorithm>
#include <map>

using namespace ReportCells;

namespace
{

// The first block ends at column IV; the second holds the columns after it
// from column H to IU.
constexpr int kFirstColumn = 8, kFirstBlockEnd = 256, kSecondBlockEnd = 504;
// Column 257 becomes 257 - 249 = 8, which is H, and column 504 becomes 255, which is IU.
constexpr int kSecondBlockOffset = 249;

} // namespace

// Turns a running column into a cell of the first or second block. With 10 questions m_shift is
// 21, so column 257 in row 13 lands in row 34, column 8. Past the second block it returns false
// and leaves the outputs alone.
bool CEliminationReportWriter::CellOf(int c, int row, int& outRow, int& outColumn) const
{
    if (c <= kFirstBlockEnd)
    {
        outRow = row;
        outColumn = c;
        return true;
    }
    if (c > kSecondBlockEnd)
        return false;
    outRow = row + m_shift;
    outColumn = c - kSecondBlockOffset;
    return true;
}

// Text for a column beyond both blocks is dropped without a message.
void CEliminationReportWriter::SetAtColumn(int c, int row, const std::string& text)
{
    int r = 0, column = 0;
    if (CellOf(c, row, r, column))
        SetAt(*m_out, r, column, text);
}

CXlsxWorkbook& CEliminationReportWriter::WriteEliminationReport()
{
    CReportQueries& q = m_ctx.queries;
    const CReportQueries::ReadOnce readOnce(q);
    CXlsxWorkbook& book = m_ctx.NewReport("Results in Elimination mode");
    m_out = &book.Worksheets(1);
    CXlsxWorksheet& out = *m_out;
    CXlsxWorksheet& t = m_ctx.OpenTemplate("Results of elimination.xlt").Worksheets(1);
    const auto colours = ReadTemplateColours(t, "Results of elimination");

    Header(t, "A1:H9", out, q);
    Copy(t, "A13:H14", out, 13);
    const double height = t.RowHeight(14);
    out.SetRowHeight(14, height);
    const int s = q.GetQuestionCount();
    const int mt = q.GetMachineType();
    const int n = q.GetParticipantCount();
    int v = n;
    if (mt != 1 && mt != 7)
    {
        const std::vector<int> counts = q.GetAnswerCounts(s);
        // max_element must not be dereferenced on an empty list, hence the 0.
        v = counts.empty() ? 0 : *std::max_element(counts.begin(), counts.end());
    }
    const std::vector<std::string> names = q.GetStudentNames(n);
    const std::vector<std::string> ids = q.GetStudentIds(n);
    const std::vector<int> first = q.GetFirstAnsweredQuestions(n);
    const std::vector<int> answered = q.GetAnsweredQuestionCounts(n);
    // On MT620 activities only those who answered have a column; elsewhere
    // every participant has one, in student-ID order. A participant out of
    // the game early answers fewer questions than the busiest one has
    // answers, so every named column is laid out too.
    const bool mt620 = q.m_machineType == 2;
    int named = 0;
    for (int j = 0; j < n; ++j)
        named += !mt620 || answered[size_t(j)] > 0;
    // With 25 from the answer counts but 30 named participants, 30 columns are laid out, ending at
    // column 37.
    v = std::max(v, named);
    // The first block fills rows 13 to 12 + 2s. With 10 questions it ends at row 32 and the second
    // starts at 34, leaving one row free.
    m_shift = 2 * s + 1;
    // The last column is v + 7: 249 columns end exactly at 256, and the 250th opens the second
    // block.
    const bool second = v + 7 > kFirstBlockEnd && v + 7 <= kSecondBlockEnd;
    if (second)
    {
        Copy(t, "A13:H14", out, 13 + m_shift);
        out.SetRowHeight(14 + m_shift, height);
    }
    const double width = t.ColumnWidth(kFirstColumn);
    for (int c = kFirstColumn; c <= 7 + v && c <= kSecondBlockEnd; ++c)
    {
        int r = 0, column = 0;
        // The result can be ignored, since the loop stops at the last column CellOf accepts.
        CellOf(c, 13, r, column);
        // The second block lies in the same sheet columns, whose widths the first has already set.
        if (c <= kFirstBlockEnd)
            out.SetColumnWidth(c, width);
        Copy(t, "H13:H14", out, r, column);
    }

    // The names go in before the pair is copied below, because row 13 is part of the copied range.
    for (int j = 0, c = kFirstColumn; j < n; ++j)
        if (!mt620 || answered[size_t(j)] > 0)
            SetAtColumn(c++, 13, names[size_t(j)]);

    // At least column H, so the pair keeps its full template width even without participants, and
    // at most IV.
    const int last = std::clamp(v + 7, kFirstColumn, kFirstBlockEnd);
    const std::string pair = "A13:" + CXlsxAddress::CellName(14, last);
    for (int k = 2; k <= s; ++k)
    {
        // Question k starts in row 11 + 2k: question 2 in row 15, question 3 in row 17.
        Copy(out, pair, out, 11 + 2 * k);
        out.SetRowHeight(12 + 2 * k, height);
    }
    if (second)
    {
        const std::string pair2 = "A" + std::to_string(13 + m_shift) + ":" +
                                  CXlsxAddress::CellName(14 + m_shift, v + 7 - kSecondBlockOffset);
        for (int k = 2; k <= s; ++k)
        {
            Copy(out, pair2, out, 11 + 2 * k + m_shift);
            out.SetRowHeight(12 + 2 * k + m_shift, height);
        }
    }

    const std::vector<std::string> titles = q.GetQuestionTitles(s);
    const std::vector<std::string> rights = q.GetRightAnswers(s);
    std::vector<std::vector<std::string>> options = q.GetQuestionRecords(s);
    // Gives every question an entry, so options[i] is valid even when fewer records came back; max
    // guards the conversion to size_t.
    options.resize(size_t(std::max(s, 0)));
    const std::vector<int> types = q.GetQuestionTypes(s);
    const std::vector<int> points = q.GetQuestionPoints(s);
    const bool freeStyle = q.m_isFreeStyle > 0;
    // Carried from question to question, one flag for each participant.
    std::vector<bool> eliminated(size_t(n), false);
    for (int k = 1; k <= s; ++k)
    {
        const size_t i = size_t(k - 1);
        // The answer row of the pair: 14 for question 1, 16 for question 2.
        const int d = 12 + 2 * k;
        const bool choice = ShownAnswer::IsChoice(types[i]);
        std::string right = rights[i];
        // A free-style key is shown as stored; otherwise the key is turned into the texts of its
        // options. A choice question without a key shows "No answer".
        if (choice)
            right = !ShownAnswer::HasRightAnswer(right) ? "No answer"
                    : freeStyle                         ? right
                                : ShownAnswer::OptionTexts(right, options[i], true, "No answer");
        for (int row : {d, d + m_shift})
        {
            Set(out, "A", row, titles[i]);
            Set(out, "G", row, double(points[i]));
            Set(out, "E", row, right);
            if (!second)
                break;
        }

        // Each answer belongs to the participant whose ID it carries; one
        // without a row for the question has not taken part in it.
        std::map<std::string, CReportQueries::MarkedAnswer> answerOf;
        // emplace keeps the first answer when an ID comes up twice.
        for (auto& a : q.GetAnswersByStudentId(n, k))
            answerOf.emplace(a.studentId, a);
        int c = kFirstColumn;
        for (int j = 0; j < n; ++j)
        {
            const auto it = answerOf.find(ids[size_t(j)]);
            const std::string answer = it == answerOf.end() ? "__" : it->second.answer;
            if (eliminated[size_t(j)])
            {
                SetAtColumn(c++, d, "---");
                continue;
            }
            if (answer == "__")
            {
                if (answered[size_t(j)] > 0 && k < first[size_t(j)])
                    SetAtColumn(c++, d, "Not register");
                continue;
            }
            const bool none = answer.empty() || EqualNoCase(answer, "None");
            std::string shown = answer;
            if (choice)
                shown = none        ? "None"
                        : freeStyle ? answer
                                    : ShownAnswer::OptionTexts(answer, options[i], true);
            int r = 0, column = 0;
            if (CellOf(c++, d, r, column))
            {
                SetAt(out, r, column, shown);
                // `it` is valid here: a participant without an entry was given "__" and has
                // already been passed over.
                const int flag = it->second.mark;
                const std::string cell = CXlsxAddress::CellName(r, column);
                if (flag == 1)
                    Fill(out, cell, colours[0]);
                else if (flag == 0)
                    Fill(out, cell, colours[1]);
                // Filled last, so an empty answer gets the third colour over the one its mark gave
                // it.
                if (none)
                    Fill(out, cell, colours[2]);
            }
            // Set after the cell is written, so the losing answer itself is still shown: a wrong
            // answer to question 3 stands in row 18, and "---" follows from row 20. It applies
            // even when the column had no cell.
            if (it->second.mark == 0 || none)
                eliminated[size_t(j)] = true;
        }
        // Reaches 100 at the last question; with no questions the loop, and so the division by s,
        // is never entered.
        m_ctx.Progress(k * 100 / s);
    }
    return book;
}
