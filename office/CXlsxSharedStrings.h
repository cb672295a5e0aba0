#pragma once

#include <string>
#include <unordered_map>
#include <vector>

// The shared-string table of a workbook (xl/sharedStrings.xml). Cells hold
// their text; the table is read when a file is loaded and built afresh from
// the cells when it is saved.
class CXlsxSharedStrings
{
public:
    // Reads the table; rich text runs are joined into their plain text.
    void Load(const std::string& xml, const std::string& part);
    const std::string& At(size_t index) const;
    size_t Size() const { return m_strings.size(); }

    // Index of a text, added when new (for writing).
    size_t Add(const std::string& text);
    std::string Save() const;
    void Clear();

private:
    std::vector<std::string> m_strings;
    std::unordered_map<std::string, size_t> m_index;
    size_t m_references = 0;
};
