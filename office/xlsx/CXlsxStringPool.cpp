/*
 * Finds or creates the single entry of a text.
 */
#include "office/xlsx/CXlsxStringPool.h"

const CXlsxStringPool::Entry* CXlsxStringPool::Intern(std::string_view text)
{
    if (auto it = m_index.find(text); it != m_index.end())
        return it->second;
    const Entry& entry = m_entries.emplace_back(Entry{std::string(text)});
    // The key views the entry's own copy, as the caller's text may not outlive this call.
    m_index.emplace(entry.text, &entry);
    return &entry;
}
