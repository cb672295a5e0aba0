/*
 * Turns the shared-string part of a file into a list of plain texts, and builds that part anew
 * from pooled texts on saving. For reading, Load fills the list and At answers by index; for
 * writing, Add numbers the texts and Save prints them. Add leaves the number in the pool entry,
 * stamped with this table's serial, and trusts it only while the two serials agree.
 */
#include "office/xlsx/CXlsxSharedStrings.h"

#include "office/xlsx/CXlsxError.h"
#include "office/xlsx/CXlsxXml.h"

#include <atomic>

namespace
{

// Text of a <t> element; runs of phonetic guides (<rPh>) are not part of it.
std::string ItemText(const pugi::xml_node& si)
{
    // A plain item has its text in one <t>; only without it are the runs of a rich item joined in
    // order.
    if (pugi::xml_node t = si.child("t"))
        return t.text().get();
    std::string text;
    for (pugi::xml_node r = si.child("r"); r; r = r.next_sibling("r"))
        text += r.child("t").text().get();
    return text;
}

bool NeedsPreserve(const std::string& text)
{
    // Without xml:space="preserve" a reader may drop outer spaces, tabs or line breaks.
    return !text.empty() && (text.front() == ' ' || text.back() == ' ' ||
                             text.find_first_of("\n\t") != std::string::npos);
}

// Each table (and each table cleared) numbers pooled texts afresh.
uint64_t NextSerial()
{
    // Counting starts at 1, so a new entry, whose table is 0, matches no table.
    static std::atomic<uint64_t> serial{0};
    return ++serial;
}

} // namespace

void CXlsxSharedStrings::Load(const std::string& xml, const std::string& part)
{
    Clear();
    pugi::xml_document doc;
    CXlsxXml::Parse(doc, xml, part);
    pugi::xml_node sst = doc.child("sst");
    if (!sst)
        throw CXlsxError(part + ": no sst element");
    for (pugi::xml_node si = sst.child("si"); si; si = si.next_sibling("si"))
        m_strings.push_back(ItemText(si));
}

const std::string& CXlsxSharedStrings::At(size_t index) const
{
    // Static, so the reference returned for an index out of range stays valid.
    static const std::string empty;
    return index < m_strings.size() ? m_strings[index] : empty;
}

CXlsxSharedStrings::CXlsxSharedStrings()
{
    m_serial = NextSerial();
}

size_t CXlsxSharedStrings::Add(const CXlsxStringPool::Entry& entry)
{
    // Counts uses, not texts: adding A, B, A gives count 3 and uniqueCount 2.
    ++m_references;
    if (entry.table != m_serial)
    {
        entry.table = m_serial;
        entry.index = m_strings.size();
        m_strings.push_back(entry.text);
    }
    return entry.index;
}

std::string CXlsxSharedStrings::Save() const
{
    // Written as text: a report holds tens of thousands of strings.
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                      "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                      "count=\"" +
                      std::to_string(m_references) + "\" uniqueCount=\"" +
                      std::to_string(m_strings.size()) + "\">";
    for (const std::string& text : m_strings)
    {
        out += NeedsPreserve(text) ? "<si><t xml:space=\"preserve\">" : "<si><t>";
        CXlsxXml::AppendEscaped(out, text.c_str(), false);
        out += "</t></si>";
    }
    out += "</sst>";
    return out;
}

void CXlsxSharedStrings::Clear()
{
    m_strings.clear();
    m_references = 0;
    m_serial = NextSerial(); // numbers given before are no longer this table's
}
