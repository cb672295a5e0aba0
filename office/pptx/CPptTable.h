#pragma once

#include "office/pptx/CPptTextRange.h"

#include <pugixml.hpp>

#include <memory>
#include <string>

class CPptShape;

// The table of a table shape. Rows and columns count from 1; sizes in
// points. Calls outside the table raise CPptError.
class CPptTable
{
public:
    explicit CPptTable(std::shared_ptr<CPptShape> shape);

    int GetRowCount() const;
    int GetColumnCount() const;
    // A new empty row or column before `before` (-1 or Count + 1 appends).
    void AddRow(int before = -1) const;
    void AddColumn(int before = -1) const;
    double GetColumnWidth(int column) const;
    void SetColumnWidth(int column, double width) const;
    double GetRowHeight(int row) const;
    void SetRowHeight(int row, double height) const;
    std::string GetCellText(int row, int column) const;
    void SetCellText(int row, int column, const std::string& text) const;
    CPptTextRange CellTextRange(int row, int column) const;
    // Merges the rectangle from (row1, col1) to (row2, col2) into its
    // top-left cell.
    void Merge(int row1, int column1, int row2, int column2) const;
    // -1 when the cell is covered by a merge.
    int IsMergedAway(int row, int column) const;
    double GetCellLeft(int row, int column) const;
    double GetCellTop(int row, int column) const;
    void SetFontSize(double points) const;

private:
    pugi::xml_node Table() const;
    pugi::xml_node Row(int row) const;
    pugi::xml_node Cell(int row, int column) const;
    pugi::xml_node GridColumn(int column) const;
    void UpdateFrameSize() const;
    void Touch() const;

    std::shared_ptr<CPptShape> m_shape;
};
