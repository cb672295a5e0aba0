/*
 * Wraps a spreadsheet application so that callers get plain values and true or false instead of
 * exceptions. Open sets the workbook and the current sheet that the other members work on, so it
 * comes first; SelectSheet moves to another sheet. The typed cell getters share UsedValue, which
 * counts from the top-left cell of the used range, and convert what it returns. GetCellValue,
 * SetCellText and FindCell use sheet coordinates instead.
 */
#include "reports/CExcelWorkbook.h"

#include "office/xlsx/CXlsxApplication.h"
#include "office/xlsx/CXlsxRange.h"
#include "office/xlsx/CXlsxWorkbook.h"

#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>

namespace
{

// The leading integer of a text, as a C conversion reads it: blanks
// skipped, an optional sign, digits up to the first other character.
int LeadingInt(const std::string& text)
{
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    long long value = 0;
    // Capping at 2^32 keeps the next multiplication by 10 far from overflow however many digits
    // follow. The cap still lies beyond the int range, so the clamp below turns "99999999999" into
    // INT_MAX.
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
        value = std::min<long long>(value * 10 + (text[i] - '0'), 1LL << 32);
    value = negative ? -value : value;
    return int(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

// The leading decimal number of a text; 0.0 when there is none.
double LeadingDouble(const std::string& text)
{
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    // from_chars accepts a leading minus but no plus, so a plus is passed over here. It leaves
    // value at 0 when no number follows.
    if (i < text.size() && text[i] == '+')
        ++i;
    double value = 0;
    std::from_chars(text.data() + i, text.data() + text.size(), value);
    return value;
}

int Truncate(double value)
{
    // Converting a NaN, an infinity or a value beyond the int range to int is undefined, so the
    // first two become 0 and the rest are clamped. 7.9 gives 7 and -7.9 gives -7.
    if (!std::isfinite(value))
        return 0;
    return int(std::clamp(std::trunc(value), double(INT_MIN), double(INT_MAX)));
}

} // namespace

CExcelWorkbook::CExcelWorkbook() : m_excel(std::make_unique<CXlsxApplication>())
{
    m_bExcelStarted = true;
}

// Defined here because the header only forward-declares the application, and the unique_ptr needs
// the full type to delete it.
CExcelWorkbook::~CExcelWorkbook()
{
    m_sheet = nullptr;
    m_workbook = nullptr;
    if (m_bExcelStarted)
        m_excel->Quit();
}

bool CExcelWorkbook::Open(const std::string& path)
{
    if (!m_bExcelStarted)
        return false;
    m_sheet = nullptr;
    m_workbook = nullptr;
    m_bOpen = false;
    try
    {
        CXlsxWorkbook& workbook = m_excel->Workbooks().Add(path);
        m_sheet = &workbook.Worksheets(1);
        m_workbook = &workbook;
        m_bOpen = true;
    }
    catch (const std::exception&)
    {
        // Whichever step failed, both pointers end up null, so members that test just one of them
        // still see no workbook.
        m_sheet = nullptr;
        m_workbook = nullptr;
    }
    return m_bOpen;
}

bool CExcelWorkbook::NewFromTemplate(const std::string& path)
{
    return Open(path);
}

int CExcelWorkbook::GetSheetCount()
{
    return m_workbook ? m_workbook->Count() : 0;
}

int CExcelWorkbook::GetSheetIndex(const std::string& name)
{
    return m_workbook ? m_workbook->IndexOf(name) : 0;
}

std::string CExcelWorkbook::GetSheetName(int index)
{
    // Without a workbook the count is 0, so no index passes and m_workbook is not dereferenced.
    if (index < 1 || index > GetSheetCount())
        return "";
    return m_workbook->Worksheets(index).Name();
}

bool CExcelWorkbook::SelectSheet(int index)
{
    if (index < 1 || index > GetSheetCount())
        return false;
    m_sheet = &m_workbook->Worksheets(index);
    return true;
}

int CExcelWorkbook::GetUsedRowCount()
{
    return m_sheet ? m_sheet->UsedRect().Rows() : 0;
}

int CExcelWorkbook::GetUsedColumnCount()
{
    return m_sheet ? m_sheet->UsedRect().Columns() : 0;
}

bool CExcelWorkbook::FindCell(const std::string& text, int& row, int& column)
{
    if (!m_sheet)
        return false;
    std::optional<CXlsxRange> found = m_sheet->UsedRange().Find(text);
    if (!found)
        return false;
    // With a used range of B3:D7, a hit in B3 gives row 3 and column 2. Those suit GetCellValue
    // and SetCellText but not GetCellText, where the same cell is row 1, column 1.
    row = found->Row();
    column = found->Column();
    return true;
}

bool CExcelWorkbook::GetCellValue(int row, int column, CXlsxVariant& value)
{
    if (!m_sheet)
        return false;
    try
    {
        value = m_sheet->Cells(row, column).Value2();
        return true;
    }
    catch (const std::exception&)
    {
        return false;
    }
}

bool CExcelWorkbook::SetCellText(int row, int column, const std::string& text)
{
    if (!m_sheet)
        return false;
    try
    {
        m_sheet->Cells(row, column).SetValue(text);
        return true;
    }
    catch (const std::exception&)
    {
        return false;
    }
}

CXlsxVariant CExcelWorkbook::UsedValue(int row, int column, bool value2)
{
    if (!m_sheet)
        return {};
    try
    {
        CXlsxRange cell = m_sheet->UsedRange().Item(row, column);
        return value2 ? cell.Value2() : cell.Value();
    }
    catch (const std::exception&)
    {
        return {};
    }
}

std::string CExcelWorkbook::GetCellText(int row, int column)
{
    const CXlsxVariant v = UsedValue(row, column, false);
    int y, m, d;
    switch (v.GetKind())
    {
    case CXlsxVariant::Kind::Text:
    case CXlsxVariant::Kind::Number:
        return v.ToString();
    case CXlsxVariant::Kind::Date:
    {
        // y, m and d are read only after the conversion succeeded. The month is padded and the day
        // is not: 5 March 2024 becomes "2024-03-5", while GetCellDate gives "2024-3-5".
        if (!CXlsxVariant::DateFromSerial(v.Number(), y, m, d))
            return "";
        char text[32];
        std::snprintf(text, sizeof text, "%d-%02d-%d", y, m, d);
        return text;
    }
    default:
        return "";
    }
}

std::string CExcelWorkbook::GetCellNumberText(int row, int column)
{
    const CXlsxVariant v = UsedValue(row, column, false);
    if (v.IsText())
        return v.Text();
    if (!v.IsNumber())
        return "";
    // "%.0f" writes all digits and no exponent, so 20240000123 stays whole, and 7.9 becomes "8"
    // where GetCellInt gives 7. The largest double has 309 digits, which fit the buffer.
    char text[512];
    std::snprintf(text, sizeof text, "%.0f", v.Number());
    return text;
}

int CExcelWorkbook::GetCellInt(int row, int column)
{
    const CXlsxVariant v = UsedValue(row, column, false);
    if (v.IsNumber() || v.IsDate())
        return Truncate(v.Number());
    if (v.IsText())
        return LeadingInt(v.Text());
    return 0;
}

double CExcelWorkbook::GetCellDouble(int row, int column)
{
    const CXlsxVariant v = UsedValue(row, column, false);
    if (v.IsNumber() || v.IsDate())
        return v.Number();
    if (v.IsText())
        return LeadingDouble(v.Text());
    return 0.0;
}

std::string CExcelWorkbook::GetCellDate(int row, int column)
{
    const CXlsxVariant v = UsedValue(row, column, true);
    if (v.IsText())
        return v.Text();
    int y, m, d;
    if (!(v.IsNumber() || v.IsDate()) || !CXlsxVariant::DateFromSerial(v.Number(), y, m, d))
        return "";
    char text[32];
    std::snprintf(text, sizeof text, "%d-%d-%d", y, m, d);
    return text;
}

bool CExcelWorkbook::Save()
{
    if (!m_workbook)
        return false;
    try
    {
        m_workbook->Save();
        return true;
    }
    catch (const std::exception&)
    {
        return false;
    }
}

bool CExcelWorkbook::SaveAs(const std::string& path)
{
    if (!m_workbook)
        return false;
    // The engine writes the newer format whatever the version; an existing
    // file is replaced without a question.
    m_excel->SetDisplayAlerts(false);
    bool saved = true;
    try
    {
        m_workbook->SaveAs(path);
    }
    catch (const std::exception&)
    {
        saved = false;
    }
    // The catch above records the failure instead of returning, so the alerts are switched on
    // again after a failed save too.
    m_excel->SetDisplayAlerts(true);
    return saved;
}
