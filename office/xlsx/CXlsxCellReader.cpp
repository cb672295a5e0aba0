/*
 * Opens a spreadsheet package and streams the values of its worksheet cells to a callback. The
 * constructor follows the relationships from the package to the workbook, loads the styles and
 * shared strings, and lists the worksheets; after that ReadCells can scan them in any order. Scan
 * feeds a part's markup to a handler that tracks the element depth: StringsHandler fills the
 * string table, and CellsHandler turns each cell into a value, finding strings by index and dates
 * by the cell's style.
 */
#include "office/xlsx/CXlsxCellReader.h"

#include "office/package/COpcPackage.h"
#include "office/package/CPackageError.h"
#include "office/package/CXmlStream.h"
#include "office/package/CZipArchive.h"
#include "office/xlsx/CXlsxAddress.h"
#include "office/xlsx/CXlsxError.h"
#include "office/xlsx/CXlsxStyles.h"
#include "office/xlsx/CXlsxXml.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <map>
#include <new>
#include <set>

namespace
{

const char kRelsNs[] = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";

bool EndsWith(const std::string& text, const std::string& tail)
{
    // The size test comes first because the unsigned subtraction would wrap around for a text
    // shorter than the tail.
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

const std::string* Find(const std::vector<CXmlStream::Attribute>& attributes, const char* name)
{
    // Null tells a missing attribute from an empty one; IntOf uses its fallback only for null.
    for (const CXmlStream::Attribute& a : attributes)
        if (a.name == name)
            return &a.value;
    return nullptr;
}

// The leading whole number of a text, as the document library reads it.
int IntOf(const std::string* text, int fallback)
{
    if (!text)
        return fallback;
    // strtoll stops at the limits of long long and clamp at those of int, so a huge number becomes
    // INT_MAX instead of wrapping. "12x" reads as 12, and a text without digits as 0, not as the
    // fallback.
    const long long value = std::strtoll(text->c_str(), nullptr, 10);
    return int(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

double NumberOf(const std::string& text, bool& ok)
{
    const char* begin = text.data();
    const char* end = begin + text.size();
    // from_chars accepts neither leading blanks nor a plus sign, so both are skipped by hand. It
    // also ignores the locale, so the decimal separator is a point on every machine.
    while (begin < end && *begin == ' ')
        ++begin;
    if (begin < end && *begin == '+')
        ++begin;
    double value = 0;
    const auto result = std::from_chars(begin, end, value);
    // The whole text must be used up: "1.5" passes, while "1.5x" and a number too large for a
    // double do not.
    ok = result.ec == std::errc() && result.ptr == end;
    return value;
}

// Feeds a part through the stream reader a piece at a time. Markup in a wide
// encoding (rare) is turned into UTF-8 through the document library first.
// The stream reader's refusals reach the caller as the engine's error.
void Scan(const CZipArchive& archive, const std::string& part, CXmlStream::Handler& handler)
try
{
    CXmlStream stream(handler, part);
    bool first = true, wide = false;
    archive.Stream(part,
                   [&](const char* data, size_t size)
                   {
                       if (first)
                       {
                           // UTF-16 shows in the first four bytes, by a byte order mark or by the
                           // zero next to an ASCII character, as in '<' 0 '?' 0. The pieces of
                           // such a part are not fed; the part is read again as a whole below.
                           const std::string_view head(data, std::min<size_t>(size, 4));
                           wide = head.find('\0') != std::string_view::npos ||
                                  head.substr(0, 2) == "\xFF\xFE" ||
                                  head.substr(0, 2) == "\xFE\xFF";
                           first = false;
                       }
                       if (!wide)
                           stream.Feed(data, size);
                   });
    if (wide)
    {
        pugi::xml_document doc;
        CXlsxXml::Parse(doc, archive.Read(part), part);
        const std::string text = CXlsxXml::Write(doc);
        stream.Feed(text.data(), text.size());
    }
    stream.Finish();
}
catch (const CPackageError& e)
{
    throw CXlsxError(e.what());
}

// The shared-string table: the text of each item, rich runs joined, phonetic
// guides left out.
class StringsHandler : public CXmlStream::Handler
{
public:
    explicit StringsHandler(std::vector<std::string>& strings) : m_strings(strings) {}
    void Start(std::string_view name, const std::vector<CXmlStream::Attribute>&) override
    {
        // The depth of the element being opened: the root is 0, si 1, its t or r 2, and the t of a
        // run 3.
        const size_t depth = m_depth++;
        if (depth == 1 && name == "si")
        {
            // Added even if the item turns out to hold no text, because cells refer to strings by
            // position.
            m_strings.emplace_back();
            m_item = true;
            // A t directly in the item sets this, and the texts of runs after it are then ignored.
            // A phonetic guide also has its t at depth 3, but inside rPh rather than r, so m_inRun
            // is false and it is skipped.
            m_plain = false;
        }
        else if (m_item && depth == 2 && name == "t")
            m_take = m_plain = true;
        else if (m_item && depth == 3 && name == "t" && m_inRun && !m_plain)
            m_take = true;
        else if (m_item && depth == 2 && name == "r")
            m_inRun = true;
    }
    void End(std::string_view name) override
    {
        // Counting down first gives a closing tag the same depth as its opening tag had in Start.
        const size_t depth = --m_depth;
        if (name == "t")
            m_take = false;
        if (depth == 2 && name == "r")
            m_inRun = false;
        if (depth == 1 && name == "si")
            m_item = false;
    }
    void Text(std::string_view text, bool cdata) override
    {
        if (!m_take)
            return;
        // CDATA holds no references, so it is taken as it stands; decoding it would wrongly turn a
        // literal "&amp;" into "&".
        if (cdata)
            m_strings.back().append(text);
        else
        {
            // A run of text always reaches the next tag, so no reference is cut.
            CXmlStream::Decode(text, m_decoded);
            m_strings.back() += m_decoded;
        }
    }

private:
    std::vector<std::string>& m_strings;
    std::string m_decoded;
    size_t m_depth = 0;
    bool m_item = false, m_inRun = false, m_take = false, m_plain = false;
};

// The cells of a worksheet: worksheet > sheetData > row > c > v | is | f.
class CellsHandler : public CXmlStream::Handler
{
public:
    // The handler keeps references to its four arguments, so they must live as long as the scan
    // does.
    CellsHandler(const std::string& part, const std::vector<CXlsxVariant>& strings,
                 const CXlsxStyles& styles, const CXlsxCellReader::Visit& visit)
        : m_part(part), m_strings(strings), m_styles(styles), m_visit(visit)
    {
    }
    void Start(std::string_view name, const std::vector<CXmlStream::Attribute>& a) override
    {
        // Depths run worksheet 0, sheetData 1, row 2, c 3, v or is 4, t or r inside an is 5, and
        // the t of a run 6. Outside sheetData only the depth is kept up, so elements of the same
        // name elsewhere in the sheet are ignored.
        const size_t depth = m_depth++;
        if (depth == 1)
            m_inData = name == "sheetData";
        else if (!m_inData)
            return;
        else if (depth == 2 && name == "row")
            StartRow(a);
        else if (depth == 3 && name == "c")
            StartCell(a);
        else if (depth == 4 && m_inCell && name == "v")
            m_take = Take::Value;
        else if (depth == 4 && m_inCell && name == "is")
            m_inInline = true;
        else if (depth == 5 && m_inInline && name == "t" && !m_inlineTaken)
            m_take = Take::Inline;
        else if (depth == 5 && m_inInline && name == "r")
            m_runTaken = false, m_inRun = true;
        else if (depth == 6 && m_inRun && name == "t" && !m_runTaken)
            m_take = Take::Run;
    }
    void End(std::string_view name) override
    {
        const size_t depth = --m_depth;
        // The closing tag ends the capture. The flags for inline text and runs then keep a second
        // t in the same is or the same r from being added.
        if (m_take != Take::None && depth >= 4)
        {
            if (m_take == Take::Value)
                m_valueSeen = true;
            else if (m_take == Take::Inline)
                m_inlineTaken = true;
            else
                m_runTaken = true;
            m_take = Take::None;
        }
        if (depth == 5 && name == "r")
            m_inRun = false;
        else if (depth == 4 && name == "is")
            m_inInline = false;
        else if (depth == 3 && name == "c" && m_inCell)
            EndCell();
        else if (depth == 1)
            m_inData = false;
    }
    void Text(std::string_view text, bool cdata) override
    {
        // The text of a v goes to m_value; a plain inline t and the runs share m_inline, so the
        // runs are joined in their order.
        if (m_take == Take::None)
            return;
        // A run of text always reaches the next tag, so no reference is cut.
        std::string& into = m_take == Take::Value ? m_value : m_inline;
        if (cdata)
            into.append(text);
        else
        {
            CXmlStream::Decode(text, m_decoded);
            into += m_decoded;
        }
    }

private:
    enum class Take
    {
        None,
        Value,
        Inline,
        Run
    };

    void StartRow(const std::vector<CXmlStream::Attribute>& a)
    {
        // A row without a number follows the one before it; m_row starts at 0, so such a first row
        // is row 1.
        m_row = IntOf(Find(a, "r"), m_row + 1);
        if (m_row < 1 || m_row > CXlsxAddress::kMaxRows)
            throw CXlsxError(m_part + ": row number " + std::to_string(m_row) + " out of range");
        const std::string* custom = Find(a, "customFormat");
        // The row's style counts only when customFormat is on. StartCell falls back to it for a
        // cell that names no style itself.
        m_rowStyle = custom && (*custom == "1" || *custom == "true") ? IntOf(Find(a, "s"), 0) : 0;
        m_column = 0;
    }
    void StartCell(const std::vector<CXmlStream::Attribute>& a)
    {
        // The position of a cell without a reference: the column after the previous cell, so one
        // that follows C5 is D5. A reference that is given must lie in the current row, or the
        // sheet is refused.
        int row = m_row, column = m_column + 1;
        if (const std::string* ref = Find(a, "r"))
            if (!CXlsxAddress::ParseCell(*ref, row, column) || row != m_row)
                throw CXlsxError(m_part + ": bad cell reference \"" + *ref + "\"");
        m_column = column;
        m_style = IntOf(Find(a, "s"), m_rowStyle);
        const std::string* type = Find(a, "t");
        m_type = type ? *type : std::string();
        // The buffers are reused from cell to cell; without clearing them, a cell with no v would
        // repeat the value before it.
        m_value.clear();
        m_inline.clear();
        m_valueSeen = m_inlineTaken = false;
        m_inCell = true;
    }
    void EndCell()
    {
        m_inCell = m_inInline = m_inRun = false;
        if (m_type == "s")
        {
            // A negative index counts as 0, and one past the end of the table gives an empty text
            // instead of an error. The visitor gets the stored value itself, so a text used by
            // thousands of cells is not copied for each.
            const long long index = std::max(0, IntOf(&m_value, 0));
            static const CXlsxVariant none{std::string()};
            m_visit(m_row, m_column,
                    size_t(index) < m_strings.size() ? m_strings[size_t(index)] : none);
            return;
        }
        CXlsxVariant value;
        if (m_type == "inlineStr")
            value = m_inline;
        else if (m_type == "str")
            value = m_value;
        else if (m_type == "b")
            value = CXlsxVariant::Bool(m_value == "1");
        else if (m_type == "e")
            value = CXlsxVariant::Error(m_value);
        else if (!m_value.empty())
        {
            // Cells with no type, or with one not listed above, come here: a value that parses as
            // a whole is a number, anything else stays text. A date is stored as a plain number,
            // so only the number format of the cell's style tells the two apart.
            bool ok = false;
            const double number = NumberOf(m_value, ok);
            if (!ok)
                value = m_value;
            else if (m_styles.IsDateFormat(m_style))
                value = CXlsxVariant::Date(number);
            else
                value = number;
        }
        // A cell may be listed only for its formatting; with no value it is not reported.
        if (!value.IsEmpty())
            m_visit(m_row, m_column, value);
    }

    const std::string& m_part;
    const std::vector<CXlsxVariant>& m_strings;
    const CXlsxStyles& m_styles;
    const CXlsxCellReader::Visit& m_visit;
    size_t m_depth = 0;
    bool m_inData = false, m_inCell = false, m_inInline = false, m_inRun = false;
    bool m_valueSeen = false, m_inlineTaken = false, m_runTaken = false;
    Take m_take = Take::None;
    int m_row = 0, m_column = 0, m_rowStyle = 0, m_style = 0;
    std::string m_type, m_value, m_inline, m_decoded;
};

// Relationships of a part by id: type and resolved target.
std::map<std::string, std::pair<std::string, std::string>>
RelationshipsOf(const CZipArchive& archive, const std::string& part)
{
    std::map<std::string, std::pair<std::string, std::string>> out;
    const std::string rels = COpcPackage::RelsName(part);
    // A part need not have relationships, so their absence gives an empty map, not an error.
    if (!archive.HasPart(rels))
        return out;
    pugi::xml_document doc;
    CXlsxXml::Parse(doc, archive.Read(rels), rels);
    // External targets lie outside the package, so there is no part name to resolve. When two
    // entries share an Id, emplace keeps the first.
    for (pugi::xml_node rel = doc.child("Relationships").child("Relationship"); rel;
         rel = rel.next_sibling("Relationship"))
        if (std::string(rel.attribute("TargetMode").value()) != "External")
            out.emplace(
                rel.attribute("Id").value(),
                std::make_pair(std::string(rel.attribute("Type").value()),
                               COpcPackage::ResolveTarget(part, rel.attribute("Target").value())));
    return out;
}

} // namespace

CXlsxCellReader::CXlsxCellReader(const std::filesystem::path& path)
try : m_styles(std::make_unique<CXlsxStyles>())
{
    const std::string name = path.string();
    try
    {
        m_archive = std::make_unique<CZipArchive>(path);
    }
    catch (const CZipPackage::CError& e)
    {
        throw CXlsxError(e.what());
    }
    std::string workbook;
    // The empty part name asks for the relationships of the package itself, which lead to the
    // workbook part.
    for (const auto& [id, rel] : RelationshipsOf(*m_archive, ""))
        if (EndsWith(rel.first, "/officeDocument") && workbook.empty())
            workbook = rel.second;
    if (workbook.empty() || !m_archive->HasPart(workbook))
        throw CXlsxError(name + ": the package holds no workbook");
    const auto rels = RelationshipsOf(*m_archive, workbook);
    std::set<std::string> read; // each part once, however often it is listed
    // A listed part that is absent is passed over here; for a worksheet that the workbook names,
    // the loop over the sheets below reports it.
    for (const auto& [id, rel] : rels)
        if (m_archive->HasPart(rel.second) && read.insert(rel.first + " " + rel.second).second)
        {
            // The map is sorted by id, so styles and strings may load in either order. Neither
            // needs the other, but ReadCells needs both.
            if (rel.first == std::string(kRelsNs) + "styles")
                m_styles->Load(m_archive->Read(rel.second), rel.second);
            else if (rel.first == std::string(kRelsNs) + "sharedStrings")
            {
                std::vector<std::string> texts;
                StringsHandler strings(texts);
                Scan(*m_archive, rel.second, strings);
                // The texts become cell values once, here, so that EndCell can hand them out by
                // reference.
                m_strings.reserve(m_strings.size() + texts.size());
                for (std::string& text : texts)
                    m_strings.emplace_back(std::move(text));
            }
        }
    pugi::xml_document doc;
    CXlsxXml::Parse(doc, m_archive->Read(workbook), workbook);
    if (!doc.child("workbook"))
        throw CXlsxError(name + ": " + workbook + " is not a workbook");
    for (pugi::xml_node entry = doc.child("workbook").child("sheets").child("sheet"); entry;
         entry = entry.next_sibling("sheet"))
    {
        const std::string sheetName = entry.attribute("name").value();
        // The sheet's r:id leads through the relationships to its part. An unknown id is an error,
        // while a sheet of another kind, such as a chart sheet, is skipped, so an index into
        // m_sheets counts worksheets and not tabs.
        auto rel = rels.find(entry.attribute("r:id").value());
        if (rel == rels.end())
            throw CXlsxError(name + ": sheet \"" + sheetName + "\" has no part");
        if (rel->second.first != std::string(kRelsNs) + "worksheet")
            continue;
        if (!m_archive->HasPart(rel->second.second))
            throw CXlsxError(name + ": the package has no part " + rel->second.second);
        m_sheets.push_back({sheetName, rel->second.second});
    }
    if (m_sheets.empty())
        throw CXlsxError(name + ": the workbook has no worksheet");
}
catch (const std::bad_alloc&)
{
    // In a constructor's function-level handler the members are already destroyed, so the message
    // can use only the parameter.
    throw CXlsxError::OutOfMemory(path.string());
}

CXlsxCellReader::~CXlsxCellReader() = default;

void CXlsxCellReader::ReadCells(size_t index, const Visit& visit) const
{
    const std::string& part = m_sheets.at(index).part;
    // A new handler for each call starts at depth 0 and row 0, so the same sheet can be read
    // again.
    CellsHandler cells(part, m_strings, *m_styles, visit);
    try
    {
        Scan(*m_archive, part, cells);
    }
    catch (const CZipPackage::CError& e)
    {
        throw CXlsxError(e.what());
    }
    catch (const std::bad_alloc&)
    {
        throw CXlsxError::OutOfMemory(m_archive->Name());
    }
}
