#pragma once

#include "office/xlsx/CXlsxVariant.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CZipArchive;
class CXlsxStyles;

// Reads the cell values of a workbook's worksheets as a stream, for readers
// that need values only: each sheet's markup is inflated and scanned a piece
// at a time and no document tree is built, so a large sheet costs little
// memory. Values read as the workbook engine reads them (shared and inline
// strings, booleans, errors, numbers, dates by their cell's number format).
// Errors are CXlsxError, naming the file or part.
class CXlsxCellReader
{
public:
    struct Sheet
    {
        std::string name;
        std::string part;
    };
    using Visit = std::function<void(int row, int column, const CXlsxVariant& value)>;

    explicit CXlsxCellReader(const std::filesystem::path& path);
    ~CXlsxCellReader();

    // The worksheets in tab order (chart sheets and the like are left out).
    const std::vector<Sheet>& Sheets() const { return m_sheets; }
    // Calls `visit` for every cell of sheet `index` that holds a value, in
    // the order the sheet lists them. Cells that refer to one shared string
    // are handed the same value: a reader copies what it keeps of it.
    void ReadCells(size_t index, const Visit& visit) const;

private:
    std::unique_ptr<CZipArchive> m_archive;
    std::unique_ptr<CXlsxStyles> m_styles;
    // The shared strings as the values of the cells that refer to them:
    // each such cell is handed the one value, never a copy of its text.
    std::vector<CXlsxVariant> m_strings;
    std::vector<Sheet> m_sheets;
};
