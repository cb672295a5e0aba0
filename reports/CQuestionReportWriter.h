#pragma once

#include "reports/CReportContext.h"

#include <string>
#include <vector>

class CXlsxWorkbook;
class CXlsxWorksheet;

// The results-by-question reports: one block per question, in question
// order, shaped by the question's type (the spread of a single-choice
// question over its options; for any other question the participants with
// their answers and the correct and answered rates). The Graphics report
// gives every block a chart copied from its template; the No Graphics report
// uses templates of its own and no charts. The question-type chart report
// lays the same blocks out on three sheets, one per kind of question.
class CQuestionReportWriter
{
public:
    explicit CQuestionReportWriter(const CReportContext& context) : m_ctx(context) {}

    CXlsxWorkbook& WriteQuestionReport();
    CXlsxWorkbook& WriteQuestionReportNoGraphics();
    CXlsxWorkbook& WriteQuestionTypeChart();

private:
    // What the blocks of one question show.
    struct Question
    {
        int number = 0;
        int type = -1;
        int k = 0; // option count, at most 10
        int J = 0; // participants the block counts
        std::string title;
        std::string shownAnswer; // the right answer, or "No answer"
        bool hasAnswer = false;
        std::vector<std::string> options;
        std::vector<int> counts;
        int invalid = 0;
        int unanswered = 0;
        std::vector<std::string> names, answers;
        std::vector<bool> correct;
        int none = 0, correctCount = 0;
    };

    // The two results-by-question reports: one sheet, a block per question.
    CXlsxWorkbook& WriteByQuestion(const char* sheetName, const char* single, const char* others,
                                   bool graphics);
    void ReadReportValues();
    Question ReadQuestion(int q, bool withPrefix);
    // Option row offsets of the letters of the right answer, within k.
    static std::vector<int> HighlightRows(const Question& question, bool firstOnly);

    void Header(CXlsxWorksheet& out, const std::string& title = "");
    // Participant rows from r0, formatted from NS (ten rows at a time, then `oneRow`).
    void ParticipantRows(CXlsxWorksheet& out, const Question& question, int r0,
                         const std::string& oneRow);
    // A question's title row at G: the height of the single-choice
    // template's row `row`, that row's answer cells J:K from `answerFrom`,
    // then the title and the answer shown.
    void TitleRow(CXlsxWorksheet& out, const Question& question, int G, CXlsxWorksheet& answerFrom,
                  int row);
    // Graphics blocks; each returns the rows it takes.
    int SingleBlock(CXlsxWorksheet& out, const Question& question, int G, int chart);
    int MultipleBlock(CXlsxWorksheet& out, const Question& question, int G, int chart);
    // `block` is the template block copied first (the type chart's sheet
    // takes one row less).
    int OtherBlock(CXlsxWorksheet& out, const Question& question, int G, int chart,
                   const char* block = "A6:I8");
    int TypeSheetMultipleBlock(CXlsxWorksheet& out, const Question& question, int G, int chart);
    // The summary of correct, wrong and answered rates at row M.
    void RateSummary(CXlsxWorksheet& out, const Question& question, int M);
    // The block's chart: the template's first chart pasted at J(G+1) and
    // pointed at the block's values.
    void PasteChart(CXlsxWorksheet& from, CXlsxWorksheet& out, int G, int chart,
                    const std::string& values, const std::string& categories);
    // No Graphics blocks.
    int NoGraphicsSingle(CXlsxWorksheet& out, const Question& question, int G);
    int NoGraphicsMultiple(CXlsxWorksheet& out, const Question& question, int G);
    int NoGraphicsOther(CXlsxWorksheet& out, const Question& question, int G);
    void NoGraphicsSummary(CXlsxWorksheet& out, const Question& question, int L0, bool other);

    CReportContext m_ctx;
    CXlsxWorksheet* m_s = nullptr;  // first sheet of the single-choice template
    CXlsxWorksheet* m_ns = nullptr; // first sheet of the template for the others
    int m_n = 0, m_participants = 0, m_machineType = 2;
    std::vector<int> m_answered;
};
