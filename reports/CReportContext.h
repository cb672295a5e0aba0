#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

class CReportQueries;
class CReportsModel;
class CXlsxVariant;
class CXlsxApplication;
class CXlsxRange;
class CXlsxWorkbook;
class CXlsxWorksheet;

// What every report writer works with: the dialog's queries for the selected
// activity, the spreadsheet application the report is built in, the template
// folder and the progress bar. Writers build their workbook in the
// application and hand it back; the caller saves it.
struct CReportContext
{
    CReportQueries& queries;
    CXlsxApplication& app;
    std::string templateDir; // with its trailing '/'
    bool useXlsx = true;
    std::function<void(int percent)> progress;
    // The dialog's lists, for the reports that read its checked rows.
    const CReportsModel* selection = nullptr;

    void Progress(int percent) const
    {
        if (progress)
            progress(percent);
    }
    // Opens a template of the template folder as a new workbook (a source of
    // blocks only, never saved).
    CXlsxWorkbook& OpenTemplate(const std::string& legacyName) const;
    // A new report workbook (alerts off) whose first sheet is named `sheet`.
    CXlsxWorkbook& NewReport(const std::string& sheet) const;
};

// Cell helpers the writers share: addresses built from a column and a row.
namespace ReportCells
{
// The font colour of correct answers and right options (red 204, green 103, blue 255).
constexpr uint32_t kHighlight = 16738252;

// Copies the block `from` of `source` so its top-left cell lands at (row, column) of `target`.
void Copy(CXlsxWorksheet& source, const std::string& from, CXlsxWorksheet& target, int row,
          int column = 1);
// Rows `first` to `laid` of the `width` columns from `column` are laid out;
// copies them on down to row `last`, each copy as many rows as are laid
// already, so a block of hundreds of rows takes a few copies.
void CopyRowsDown(CXlsxWorksheet& sheet, int column, int width, int first, int laid, int last);
void Set(CXlsxWorksheet& sheet, const char* column, int row, const std::string& text);
void Set(CXlsxWorksheet& sheet, const char* column, int row, double value);
// A cell by row and column number (any column, not only A to Z).
void SetAt(CXlsxWorksheet& sheet, int row, int column, const CXlsxVariant& value);
// The header block `block` of a template copied to A1, with the activity's
// name, date and class in A3, A4 and A5.
void Header(CXlsxWorksheet& from, const std::string& block, CXlsxWorksheet& out,
            CReportQueries& queries);
// The solid fill of a block ("G12" or "A8:J8").
void Fill(CXlsxWorksheet& sheet, const std::string& block, uint32_t colorref);
double Get(CXlsxWorksheet& sheet, const char* column, int row);
// The font colour of columns first..last of a row.
void Colour(CXlsxWorksheet& sheet, const char* first, const char* last, int row, uint32_t colorref);
// A rate that is 0 when there is nothing to divide by.
double Rate(double part, double whole);
// The answer colours (correct, wrong, no answer) a report kind's template
// carries: the fills of A7 to A9 for the responses, rush and elimination
// reports and of J3 to J5 for the group-mode report; the defaults for every
// other kind or none.
std::array<uint32_t, 3> ReadTemplateColours(CXlsxWorksheet& sheet, const std::string& kind);
} // namespace ReportCells
