#pragma once

#include "reports/CReportContext.h"

class CXlsxWorkbook;

// The points table of an oral or a lib quiz: a row per participant, a column
// per question with the points scored, and the total. No report kind of the
// dialog leads here; the variant is the dialog's oral-quiz flag.
class COralQuizReportWriter
{
public:
    COralQuizReportWriter(const CReportContext& context, bool isOralQuiz)
        : m_ctx(context), m_isOralQuiz(isOralQuiz)
    {
    }

    CXlsxWorkbook& WriteOralQuizReport();

private:
    CReportContext m_ctx;
    bool m_isOralQuiz;
};
