#include "reports/CReportContext.h"

#include "office/CXlsxApplication.h"
#include "office/CXlsxFont.h"
#include "office/CXlsxRange.h"
#include "office/CXlsxWorkbook.h"
#include "reports/CWorkbookTemplates.h"

CXlsxWorkbook& CReportContext::OpenTemplate(const std::string& legacyName) const
{
    return app.Workbooks().Add(templateDir + CWorkbookTemplates::ShippedName(legacyName));
}

namespace ReportCells
{

void Copy(CXlsxWorksheet& source, const std::string& from, CXlsxWorksheet& target, int row,
          int column)
{
    source.Range(from).Copy(target.Cells(row, column));
}

void Set(CXlsxWorksheet& sheet, const char* column, int row, const std::string& text)
{
    sheet.Range(column + std::to_string(row)).SetValue(text);
}

void Set(CXlsxWorksheet& sheet, const char* column, int row, double value)
{
    sheet.Range(column + std::to_string(row)).SetValue(value);
}

double Get(CXlsxWorksheet& sheet, const char* column, int row)
{
    return sheet.Range(column + std::to_string(row)).Value2().Number();
}

void Colour(CXlsxWorksheet& sheet, const char* first, const char* last, int row, uint32_t colorref)
{
    const std::string r = std::to_string(row);
    sheet.Range(first + r + ":" + last + r).Font().SetColor(colorref);
}

double Rate(double part, double whole)
{
    return whole == 0 ? 0.0 : part / whole;
}

} // namespace ReportCells
