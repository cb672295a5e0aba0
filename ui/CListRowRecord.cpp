/*
 * Holds the column texts of a list row and orders two rows by one of them, in the direction that
 * one flag sets for all lists.
 */
#include "ui/CListRowRecord.h"

#include "app/CommonUtils.h"

bool g_sortDescending = false;

namespace
{

// GetKey returns a reference, so the text for a bad column such as 10 has to outlive the call.
const std::string kEmpty;

} // namespace

void CListRowRecord::SetKey(int column, const std::string& text)
{
    if (column < 0 || column >= kColumns)
        return;
    m_sortKeys[column] = CutUtf8(text, kMaxKeyBytes);
}

const std::string& CListRowRecord::GetKey(int column) const
{
    return column >= 0 && column < kColumns ? m_sortKeys[column] : kEmpty;
}

int CompareRowColumns(const CListRowRecord* first, const CListRowRecord* second, int column)
{
    if (column < 0 || column >= CListRowRecord::kColumns || !first || !second)
        return 0;
    // Only the local pointers trade places: "a" against "b" gives 1 instead of -1, equal texts
    // still 0.
    if (g_sortDescending)
        std::swap(first, second);
    // std::string compares through char_traits<char>, which compares as
    // unsigned char: the byte order the lists rely on.
    const int result = first->m_sortKeys[column].compare(second->m_sortKeys[column]);
    return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

int wxCALLBACK CompareRowColumnsCallback(wxIntPtr item1, wxIntPtr item2, wxIntPtr column)
{
    return CompareRowColumns(reinterpret_cast<const CListRowRecord*>(item1),
                             reinterpret_cast<const CListRowRecord*>(item2),
                             static_cast<int>(column));
}

// List rows still holding these pointers must not be sorted afterwards.
void FreeStringPtrArray(std::vector<CListRowRecord*>& records)
{
    for (CListRowRecord* record : records)
        delete record;
    records.clear();
    records.shrink_to_fit();
}
