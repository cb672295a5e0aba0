#pragma once

#include "office/xlsx/CXlsxAddress.h"
#include "office/xlsx/CXlsxVariant.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class CXlsxFont;
class CXlsxInterior;
class CXlsxWorksheet;

// A block of cells of one worksheet, as the object model's Range: a light
// handle that reads and writes through its sheet.
class CXlsxRange
{
public:
    // Edges for SetBorder, numbered as the object model numbers them.
    enum Edge
    {
        kEdgeLeft = 7,
        kEdgeTop = 8,
        kEdgeBottom = 9,
        kEdgeRight = 10,
        kInsideVertical = 11,
        kInsideHorizontal = 12,
    };
    // Horizontal and vertical alignments by their object-model numbers.
    enum Align
    {
        kAlignGeneral = 1,
        kAlignLeft = -4131,
        kAlignCenter = -4108,
        kAlignRight = -4152,
        kAlignTop = -4160,
        kAlignBottom = -4107,
    };

    CXlsxRange(CXlsxWorksheet& sheet, const CXlsxRect& rect) : m_sheet(&sheet), m_rect(rect) {}

    CXlsxWorksheet& Worksheet() const { return *m_sheet; }
    const CXlsxRect& Rect() const { return m_rect; }
    int Row() const { return m_rect.row1; }
    int Column() const { return m_rect.col1; }
    int RowCount() const { return m_rect.Rows(); }
    int ColumnCount() const { return m_rect.Columns(); }
    // "A1:C3" on the sheet, and the reference with the sheet name that charts use.
    std::string Address() const { return CXlsxAddress::RectName(m_rect); }
    std::string Reference() const;

    // The cell at (row, column) counted from this range's top-left cell (1-based).
    CXlsxRange Item(int row, int column) const;
    // A block given relative to this range's top-left cell.
    CXlsxRange Range(const std::string& address) const;

    // The top-left cell's value (Value gives dates as dates).
    CXlsxVariant Value() const;
    CXlsxVariant Value2() const;
    // Sets every cell of the range.
    void SetValue(const CXlsxVariant& value);
    void ClearContents();

    // Copies values, formats and merged areas to the block of the same size
    // whose top-left cell is the destination's, in this or another workbook.
    // Merged areas the block cuts keep their part inside it; the rows and
    // columns are made at least as high and wide as they are here.
    void Copy(const CXlsxRange& destination) const;

    CXlsxFont Font() const;
    CXlsxInterior Interior() const;
    std::string NumberFormat() const;
    void SetNumberFormat(const std::string& code);
    void SetHorizontalAlignment(int align);
    void SetVerticalAlignment(int align);
    void SetWrapText(bool wrap);
    // A line on one edge of the block ("thin", "medium", "thick", "dashed",
    // "double", ... or "" for none).
    void SetBorder(int edge, const std::string& style, uint32_t colorref = 0);
    // Lines round every cell of the block.
    void SetAllBorders(const std::string& style, uint32_t colorref = 0);

    // Height of the first row, width of the first column; setting applies to all.
    double RowHeight() const;
    void SetRowHeight(double points);
    double ColumnWidth() const;
    void SetColumnWidth(double width);

    void Merge();
    void UnMerge();
    bool MergeCells() const;

    // The first cell whose value equals `what` as a whole, ignoring case,
    // searching by rows from the cell after the first one and wrapping round.
    std::optional<CXlsxRange> Find(const std::string& what) const;

    void Select() const;

    // Gives every cell of the block the format `edit` makes of its format.
    void EditFormat(const std::function<int(int)>& edit) const;

private:
    // Sets (or, for a null value, removes) one attribute of the cells' alignment.
    void SetAlignment(const char* attribute, const char* value);

    CXlsxWorksheet* m_sheet;
    CXlsxRect m_rect;
};
