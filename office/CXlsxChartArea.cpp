/*
 * Hands a chart to its application as the clipboard chart, reached through the parent sheet, and
 * throws when that chain ends in null.
 */
#include "office/CXlsxChartArea.h"

#include "office/CXlsxApplication.h"
#include "office/CXlsxChart.h"
#include "office/CXlsxError.h"
#include "office/CXlsxWorkbook.h"
#include "office/CXlsxWorksheet.h"

void CXlsxChartArea::Copy() const
{
    CXlsxWorksheet* sheet = m_chart->Parent();
    CXlsxApplication* app = sheet ? sheet->Parent().Application() : nullptr;
    if (!app)
        throw CXlsxError("the chart belongs to no application to copy it to");
    app->SetClipboardChart(*m_chart);
}
