#pragma once

// The per-row record of the sortable roster lists: the text of each column
// as shown, kept as the row's item data, and the one column comparison all
// those lists sort with.

#include <wx/defs.h>

#include <array>
#include <string>
#include <vector>

class CListRowRecord
{
public:
    static constexpr int kColumns = 10;
    static constexpr std::size_t kMaxKeyBytes = 254;

    // Stores the text of `column` (0 to 9; others are ignored), cut to 254
    // bytes at a character boundary.
    void SetKey(int column, const std::string& text);
    const std::string& GetKey(int column) const;

    std::array<std::string, kColumns> m_sortKeys;
};

// Direction of the next sort; the dialogs toggle it on each header click.
extern bool g_sortDescending;

// -1, 0 or 1 by the two records' texts of `column` compared byte by byte as
// unsigned values (so "10" sorts before "9"), reversed when
// g_sortDescending is set. A column outside 0 to 9 compares equal.
int CompareRowColumns(const CListRowRecord* first, const CListRowRecord* second, int column);

// The same, in the form wxListCtrl::SortItems calls: the item data are
// CListRowRecord pointers, the sort data the column.
int wxCALLBACK CompareRowColumnsCallback(wxIntPtr item1, wxIntPtr item2, wxIntPtr column);

// Deletes every record of `records` and empties it.
void FreeStringPtrArray(std::vector<CListRowRecord*>& records);
