#pragma once

#include "office/xlsx/CXlsxVariant.h"

#include <memory>
#include <string>

class CXlsxApplication;
class CXlsxWorkbook;
class CXlsxWorksheet;

// A small reader and writer of one workbook: one spreadsheet application of
// its own, one workbook made from a file and one current worksheet. The
// roster import reads student and teacher workbooks with it, the test-title
// dialog edits the answer-sheet file. No error of the workbook engine leaves
// it: a file that cannot be read makes Open return false, and every member
// called while no workbook is open (or on a cell out of range, or a failed
// save) returns 0, empty or false.
class CExcelWorkbook
{
public:
    CExcelWorkbook();
    virtual ~CExcelWorkbook();
    CExcelWorkbook(const CExcelWorkbook&) = delete;
    CExcelWorkbook& operator=(const CExcelWorkbook&) = delete;

    // A new workbook from the file (the file is only read); its first sheet
    // becomes current. False when the file cannot be read.
    bool Open(const std::string& path);
    bool NewFromTemplate(const std::string& path);
    bool IsOpen() const { return m_bOpen; }

    int GetSheetCount();
    // 1-based index of the first sheet of that name (any case), or 0.
    int GetSheetIndex(const std::string& name);
    std::string GetSheetName(int index);
    bool SelectSheet(int index);

    // Size of the current sheet's used range (a count, not the last row).
    int GetUsedRowCount();
    int GetUsedColumnCount();
    // The cell of the used range holding exactly `text` (any case), in sheet
    // coordinates; the outputs are left alone when there is none.
    bool FindCell(const std::string& text, int& row, int& column);

    // Sheet coordinates.
    bool GetCellValue(int row, int column, CXlsxVariant& value);
    bool SetCellText(int row, int column, const std::string& text);
    // Used-range coordinates (counted from the used range's top-left cell).
    std::string GetCellText(int row, int column);
    std::string GetCellNumberText(int row, int column);
    int GetCellInt(int row, int column);
    double GetCellDouble(int row, int column);
    std::string GetCellDate(int row, int column);

    // False for a workbook made from a file (it has no name of its own yet)
    // or when the file cannot be written.
    bool Save();
    bool SaveAs(const std::string& path);

private:
    CXlsxVariant UsedValue(int row, int column, bool value2);

    CXlsxWorkbook* m_workbook = nullptr;
    CXlsxWorksheet* m_sheet = nullptr;
    bool m_bOpen = false;
    bool m_bExcelStarted = false;
    std::unique_ptr<CXlsxApplication> m_excel;
};
