/*
 * Puts a chart on the clipboard of its application, reached through the chart's sheet and that
 * sheet's parent; a chart on no sheet throws CXlsxError.
 */
#include "office/xlsx/CXlsxChartArea.h"

#include "office/xlsx/CXlsxApplication.h"
#include "office/xlsx/CXlsxChart.h"
#include "office/xlsx/CXlsxError.h"
#include "office/xlsx/CXlsxWorkbook.h"
#include "office/xlsx/CXlsxWorksheet.h"

void CXlsxChartArea::Copy() const
{
    CXlsxWorksheet* sheet = m_chart->Parent();
    CXlsxApplication* app = sheet ? sheet->Parent().Application() : nullptr;
    if (!app)
        throw CXlsxError("the chart belongs to no application to copy it to");
    app->SetClipboardChart(*m_chart);
}
