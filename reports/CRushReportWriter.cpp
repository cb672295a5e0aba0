/*
 * Builds one sheet with the winner and answer of each question and one with the points of each
 * participant per question. The question data is read up front into lists indexed by question
 * number minus 1. Progress runs to 50 over the first sheet and from there to 100 over the second.
 * m_options has to be loaded before ShownLetters is used, because outside free-style activities it
 * looks the option texts up there.
 */
#include "reports/CRushReportWriter.h"

#include "office/package/TextCase.h"
#include "office/xlsx/CXlsxAddress.h"
#include "office/xlsx/CXlsxRange.h"
#include "office/xlsx/CXlsxWorkbook.h"
#include "reports/CReportQueries.h"
#include "reports/ShownAnswer.h"

using namespace ReportCells;

std::string CRushReportWriter::ShownLetters(const std::string& letters, size_t k) const
{
    if (m_ctx.queries.m_isFreeStyle > 0)
        return letters;
    return ShownAnswer::OptionTexts(letters, m_options[k], false);
}

CXlsxWorkbook& CRushReportWriter::WriteRushReport()
{
    CReportQueries& q = m_ctx.queries;
    const CReportQueries::ReadOnce readOnce(q);
    CXlsxWorkbook& book = m_ctx.NewReport("Results in rush mode");
    CXlsxWorksheet& out = book.Worksheets(1);
    CXlsxWorksheet& scores = book.Worksheets(2);
    scores.SetName("Results in rush mode(Scores)");
    CXlsxWorksheet& r = m_ctx.OpenTemplate("Results of rush.xlt").Worksheets(1);
    CXlsxWorksheet& s = m_ctx.OpenTemplate("Results of rush(scores).xlt").Worksheets(1);
    const auto colours = ReadTemplateColours(r, "Results by question and scores in rush");

    Header(r, "A1:I11", out, q);
    out.SetColumnWidth(7, r.ColumnWidth(7));
    out.SetColumnWidth(8, r.ColumnWidth(8));
    out.SetColumnWidth(9, r.ColumnWidth(8));
    const int questions = q.GetQuestionCount();
    const std::vector<std::string> titles = q.GetQuestionTitles(questions);
    const std::vector<int> types = q.GetQuestionTypes(questions);
    m_options = q.GetQuestionRecords(questions);
    // Gives every question an entry, since ShownLetters indexes the list without a check. The max
    // keeps a negative count from turning into a huge size.
    m_options.resize(size_t(std::max(questions, 0)));
    const std::vector<std::string> rights = q.GetRightAnswers(questions);
    const auto winners = q.GetAnswersByStudentName(questions);
    std::vector<int> marks, owners;
    q.GetQuestionAnswerMarks(marks, owners, questions);
    const double height = r.RowHeight(12);
    for (int k = 1; k <= questions; ++k)
    {
        Copy(r, "A12:I12", out, 11 + k);
        out.SetRowHeight(11 + k, height);
    }
    for (int k = 1; k <= questions; ++k)
    {
        const size_t i = size_t(k - 1);
        const int row = 11 + k;
        const bool choice = ShownAnswer::IsChoice(types[i]);
        const std::string& answer = winners[i].answer;
        Set(out, "A", row, titles[i]);
        Set(out, "G", row, winners[i].name.empty() ? std::string("No one") : winners[i].name);
        std::string shown;
        // The order of the tests matters: an empty answer and "__N" get their own text whatever
        // the question type, and other answers to non-choice questions are shown as stored. A
        // choice answer of "__" passes every branch and leaves the cell blank.
        if (answer.empty())
            shown = "---";
        else if (EqualNoCase(answer, "__N"))
            shown = "None"; // a hand raised without an answer
        else if (!choice)
            shown = answer;
        else if (answer != "__")
            shown = ShownLetters(answer, i);
        Set(out, "H", row, shown);
        // Only mark 0 also looks at the answer: a question nobody answered keeps its plain cell
        // instead of the second colour.
        const int flag = winners[i].mark;
        if (flag == 1)
            Fill(out, "H" + std::to_string(row), colours[0]);
        else if (flag == 0 && !answer.empty())
            Fill(out, "H" + std::to_string(row), colours[1]);
        else if (flag == -1)
            Fill(out, "H" + std::to_string(row), colours[2]);
        const std::string& right = rights[i];
        Set(out, "I", row,
            !choice                              ? right
            : ShownAnswer::HasRightAnswer(right) ? ShownLetters(right, i)
                                                 : std::string("No answer"));
        m_ctx.Progress(k * 100 / (2 * questions));
    }

    Header(s, "A1:P5", scores, q);
    Copy(s, "A8:B8", scores, 8);
    // Columns A and B come first, then one column per question and one for the total. With 10
    // questions total is 13: Q.1 is column 3, Q.10 is column 12, and column 13 holds the total at
    // double width.
    const int total = questions + 3;
    const double width = s.ColumnWidth(3);
    for (int c = 3; c <= total; ++c)
    {
        scores.SetColumnWidth(c, c == total ? 2 * width : width);
        Copy(s, "C8", scores, 8, c);
        SetAt(scores, 8, c,
              c == total ? std::string("Total Points") : "Q." + std::to_string(c - 2));
    }
    for (int c = 3; c <= total; ++c)
        Copy(s, "C9", scores, 9, c);
    Copy(s, "A9:B9", scores, 9);
    const int n = q.GetParticipantCount();
    const std::vector<std::string> names = q.GetStudentNames(n);
    const std::vector<int> totals = q.GetStudentMarks(n);
    // Row 9 serves as the pattern for the other participants, so it must be complete before the
    // loop copies it within the sheet. With 10 questions this range is C9:M9. The loop starts at 1
    // because row 9 already belongs to the first participant.
    const std::string pointsRow = "C9:" + CXlsxAddress::CellName(9, total);
    for (int m = 1; m < n; ++m)
    {
        Copy(scores, "A9:B9", scores, 9 + m);
        Copy(scores, pointsRow, scores, 9 + m, 3);
    }
    for (int j = 0; j < n; ++j)
        Set(scores, "A", 9 + j, names[size_t(j)]);
    for (int k = 1; k <= questions; ++k)
    {
        const int mark = marks[size_t(k - 1)], owner = owners[size_t(k - 1)];
        // owner is compared with the participant's index, so the points land in the winner's row
        // and the others get 0. An owner that matches no index leaves the whole column at 0.
        for (int j = 0; j < n; ++j)
            SetAt(scores, 9 + j, k + 2, j == owner && mark != 0 ? mark : 0);
        m_ctx.Progress(50 + k * 100 / (2 * questions));
    }
    // The totals come from their own query and are not summed from the cells to the left.
    for (int j = 0; j < n; ++j)
        SetAt(scores, 9 + j, total, totals[size_t(j)]);
    return book;
}
