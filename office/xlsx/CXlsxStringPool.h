#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>

// The texts of a workbook's cells, each held once. A report repeats a few
// thousand texts over hundreds of thousands of cells: a cell names its
// text by a pointer here instead of holding a copy, and the save finds each
// text's shared-string number without looking it up. Texts stay until the
// workbook goes; a cell copied into another workbook takes its text there.
class CXlsxStringPool
{
public:
    struct Entry
    {
        std::string text;
        // The shared-string table this entry was last numbered in, and its
        // number there (see CXlsxSharedStrings::Add).
        mutable uint64_t table = 0;
        mutable size_t index = 0;
    };

    CXlsxStringPool() = default;
    CXlsxStringPool(const CXlsxStringPool&) = delete;
    CXlsxStringPool& operator=(const CXlsxStringPool&) = delete;

    // The entry of a text, made when new. Entries never move.
    const Entry* Intern(std::string_view text);
    size_t Size() const { return m_entries.size(); }

private:
    std::deque<Entry> m_entries;
    std::unordered_map<std::string_view, const Entry*> m_index;
};
