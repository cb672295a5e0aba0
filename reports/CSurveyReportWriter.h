#pragma once

#include "reports/CReportContext.h"

class CXlsxWorkbook;

// "Results of survey": the graded objects the survey saved, from the highest
// score down, under the template's header block.
class CSurveyReportWriter
{
public:
    explicit CSurveyReportWriter(const CReportContext& context) : m_ctx(context) {}

    CXlsxWorkbook& WriteSurveyReport();

private:
    CReportContext m_ctx;
};
