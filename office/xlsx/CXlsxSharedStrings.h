#pragma once

#include "office/xlsx/CXlsxStringPool.h"

#include <cstdint>
#include <string>
#include <vector>

// The shared-string table of a workbook (xl/sharedStrings.xml). Cells hold
// their text in the workbook's string pool; the table is read when a file is
// loaded and built afresh from the cells when it is saved.
class CXlsxSharedStrings
{
public:
    // Reads the table; rich text runs are joined into their plain text.
    void Load(const std::string& xml, const std::string& part);
    const std::string& At(size_t index) const;
    size_t Size() const { return m_strings.size(); }

    CXlsxSharedStrings();
    // Index of a pooled text, added when new (for writing). The entry keeps
    // its number in this table, so a text repeated over many cells is
    // numbered without a look-up.
    size_t Add(const CXlsxStringPool::Entry& entry);
    std::string Save() const;
    void Clear();

private:
    std::vector<std::string> m_strings;
    size_t m_references = 0;
    uint64_t m_serial; // tells this table's numbers from another's
};
