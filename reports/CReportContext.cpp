/*
 * Gives the report writers their workbooks and the small cell operations they build with. A writer
 * opens a template as a source of blocks, starts a new report in the same application, copies
 * blocks across and writes its texts, numbers and colours over them. Rows and columns count from
 * 1, and nothing is saved here.
 */
#include "reports/CReportContext.h"

#include "office/package/TextCase.h"
#include "office/xlsx/CXlsxAddress.h"
#include "office/xlsx/CXlsxApplication.h"
#include "office/xlsx/CXlsxFont.h"
#include "office/xlsx/CXlsxInterior.h"
#include "office/xlsx/CXlsxRange.h"
#include "office/xlsx/CXlsxWorkbook.h"
#include "reports/CReportQueries.h"
#include "reports/CWorkbookTemplates.h"

#include <algorithm>

CXlsxWorkbook& CReportContext::OpenTemplate(const std::string& legacyName) const
{
    return app.Workbooks().Add(templateDir + CWorkbookTemplates::ShippedName(legacyName));
}

CXlsxWorkbook& CReportContext::NewReport(const std::string& sheet) const
{
    app.SetDisplayAlerts(false);
    CXlsxWorkbook& book = app.Workbooks().Add();
    book.Worksheets(1).SetName(sheet);
    return book;
}

namespace ReportCells
{

void Copy(CXlsxWorksheet& source, const std::string& from, CXlsxWorksheet& target, int row,
          int column)
{
    source.Range(from).Copy(target.Cells(row, column));
}

void CopyRowsDown(CXlsxWorksheet& sheet, int column, int width, int first, int laid, int last)
{
    // With first 8, laid 9 and last 17 the copies are 2, 4 and 2 rows, and laid goes to 11, 15 and
    // 17. Each copy starts at `first`, so a repeating pattern stays in step. At least one row must
    // be laid out beforehand, or the loop would not advance.
    while (laid < last)
    {
        const int rows = std::min(laid - first + 1, last - laid);
        sheet.Range(CXlsxAddress::RectName({first, column, first + rows - 1, column + width - 1}))
            .Copy(sheet.Cells(laid + 1, column));
        laid += rows;
    }
}

void Set(CXlsxWorksheet& sheet, const char* column, int row, const std::string& text)
{
    sheet.Range(column + std::to_string(row)).SetValue(text);
}

void Set(CXlsxWorksheet& sheet, const char* column, int row, double value)
{
    sheet.Range(column + std::to_string(row)).SetValue(value);
}

void SetAt(CXlsxWorksheet& sheet, int row, int column, const CXlsxVariant& value)
{
    sheet.Cells(row, column).SetValue(value);
}

void Header(CXlsxWorksheet& from, const std::string& block, CXlsxWorksheet& out,
            CReportQueries& queries)
{
    // The block goes down first: where it covers A3 to A5, a later copy would wipe out the three
    // texts.
    Copy(from, block, out, 1);
    Set(out, "A", 3, queries.GetActivityName());
    Set(out, "A", 4, queries.GetActivityDate());
    Set(out, "A", 5, queries.GetActivityClassName());
}

void Fill(CXlsxWorksheet& sheet, const std::string& block, uint32_t colorref)
{
    sheet.Range(block).Interior().SetColor(colorref);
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

std::array<uint32_t, 3> ReadTemplateColours(CXlsxWorksheet& sheet, const std::string& kind)
{
    // Red is in the low byte of these numbers, so 0x008000 is green and 0x000080 a dark red, not a
    // blue.
    std::array<uint32_t, 3> colours = {0x008000, 0x000080, 0xC0C0C0};
    char column = 0;
    int first = 0;
    for (const char* k : {"Results of elimination", "Results by participants' responses",
                          "Results by question and scores in rush"})
        if (EqualNoCase(kind, k))
            column = 'A', first = 7;
    if (EqualNoCase(kind, "Results by question in group mode"))
        column = 'J', first = 3;
    // The column letter doubles as the sign that the kind was recognised; while it is 0 the sheet
    // is not read at all.
    if (!column)
        return colours;
    for (int i = 0; i < 3; ++i)
        colours[i] =
            sheet.Range(std::string(1, column) + std::to_string(first + i)).Interior().Color();
    return colours;
}

} // namespace ReportCells
