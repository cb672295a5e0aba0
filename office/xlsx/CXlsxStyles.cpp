/*
 * Keeps fonts, fills and borders as XML text and cell formats as sets of indexes into them, each
 * found again by a text key so that equal records are shared. Load fills these lists from the
 * parsed document, Intern finds or appends a cell format, and Save writes the lists back into the
 * same document. Records are appended, not altered in place, so an index stays good until the next
 * Load, and the remembered results of Edit and Import rely on that. Differential formats have no
 * list here: they are read and added in the document itself.
 */
#include "office/xlsx/CXlsxStyles.h"

#include "office/package/COfficeDate.h"

#include "office/xlsx/CXlsxError.h"
#include "office/xlsx/CXlsxXml.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>

namespace
{

const char kMainNs[] = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";

// The constructor passes this through Load, so a new workbook is set up by the same path as a
// file. Cell format 0 and the records it names must exist here.
const char kDefaultStyles[] =
    "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
    "<fonts count=\"1\"><font><sz val=\"11\"/><name val=\"Calibri\"/><family val=\"2\"/></font>"
    "</fonts>"
    "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
    "<fill><patternFill patternType=\"gray125\"/></fill></fills>"
    "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
    "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/>"
    "</cellStyleXfs>"
    "<cellXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"
    "</cellXfs>"
    "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>"
    "<dxfs count=\"0\"/><tableStyles count=\"0\" defaultTableStyle=\"TableStyleMedium9\" "
    "defaultPivotStyle=\"PivotStyleLight16\"/></styleSheet>";

// The order the SpreadsheetML schema sets for the children of styleSheet. It goes to
// CXlsxXml::Child with the name of the list wanted.
const std::initializer_list<const char*> kStylesOrder = {
    "numFmts",    "fonts", "fills",       "borders", "cellStyleXfs", "cellXfs",
    "cellStyles", "dxfs",  "tableStyles", "colors",  "extLst"};

struct Builtin
{
    int id;
    const char* code;
};
const Builtin kBuiltins[] = {
    {0, "General"},
    {1, "0"},
    {2, "0.00"},
    {3, "#,##0"},
    {4, "#,##0.00"},
    {9, "0%"},
    {10, "0.00%"},
    {11, "0.00E+00"},
    {12, "# ?/?"},
    {13, "# ?\?/?\?"},
    {14, "mm-dd-yy"},
    {15, "d-mmm-yy"},
    {16, "d-mmm"},
    {17, "mmm-yy"},
    {18, "h:mm AM/PM"},
    {19, "h:mm:ss AM/PM"},
    {20, "h:mm"},
    {21, "h:mm:ss"},
    {22, "m/d/yy h:mm"},
    {37, "#,##0 ;(#,##0)"},
    {38, "#,##0 ;[Red](#,##0)"},
    {39, "#,##0.00;(#,##0.00)"},
    {40, "#,##0.00;[Red](#,##0.00)"},
    {45, "mm:ss"},
    {46, "[h]:mm:ss"},
    {47, "mmss.0"},
    {48, "##0.0E+0"},
    {49, "@"},
};

// The 64 colours of the default indexed palette, as 0xRRGGBB.
const uint32_t kPalette[64] = {
    0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF,
    0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF,
    0x800000, 0x008000, 0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080,
    0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF, 0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF,
    0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000, 0x008080, 0x0000FF,
    0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99,
    0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696,
    0x003366, 0x339966, 0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333,
};

// A missing attribute counts as 0, so an xf without a fontId uses font 0.
int IntAttr(const pugi::xml_node& node, const char* name)
{
    return node.attribute(name).as_int(0);
}

// Whether an <alignment> element's text wraps its cell's text.
bool Wraps(const std::string& alignment)
{
    // The alignment is held as markup, so both spellings of a true boolean, 1 and true, are looked
    // for in the text without parsing it.
    return alignment.find("wrapText=\"1\"") != std::string::npos ||
           alignment.find("wrapText=\"true\"") != std::string::npos;
}

// A flag element such as <b/>, which may carry val="0".
bool Flag(const pugi::xml_node& font, const char* name)
{
    pugi::xml_node node = font.child(name);
    // The default is true because the bare element switches the flag on; only a false val switches
    // it off.
    return node && node.attribute("val").as_bool(true);
}

// Writes a pool back as the children of its list element.
void SavePool(pugi::xml_node sheet, const char* list, const std::vector<std::string>& items)
{
    // The old children go first, since the pool already holds them and would otherwise be written
    // twice.
    pugi::xml_node node = CXlsxXml::Child(sheet, list, kStylesOrder);
    node.remove_children();
    for (const std::string& xml : items)
    {
        pugi::xml_document fragment;
        fragment.load_string(xml.c_str());
        // A deep copy is needed: the fragment's nodes die with its document at the end of each
        // round.
        node.append_copy(fragment.first_child());
    }
    // Removing the old attribute first leaves exactly one count, placed before any others.
    node.remove_attribute("count");
    node.prepend_attribute("count") = items.size();
}

} // namespace

CXlsxStyles::FontLook CXlsxStyles::FontLook::Of(const pugi::xml_node& font)
{
    FontLook look;
    look.bold = Flag(font, "b");
    look.italic = Flag(font, "i");
    const pugi::xml_node u = font.child("u");
    // <u/> without a val means a single underline, so only a missing element or the value "none"
    // gives false.
    look.underline = u && std::string(u.attribute("val").as_string("single")) != "none";
    // A missing or negative size becomes 0, which Points replaces with its default.
    look.size = std::max(0.0, font.child("sz").attribute("val").as_double(0));
    // A theme colour is not resolved and reads as black, the default passed here.
    look.color = ColorrefOf(font.child("color"), 0);
    look.name = font.child("name").attribute("val").value();
    return look;
}

CXlsxStyles::FillLook CXlsxStyles::FillLook::Of(const pugi::xml_node& fill)
{
    FillLook look;
    const pugi::xml_node pattern = fill.child("patternFill");
    const std::string type = pattern.attribute("patternType").as_string("none");
    // With no patternFill, or with type none, the colour stays white, even if a foreground colour
    // is written in the file.
    if (pattern && type != "none")
        look.color = ColorrefOf(pattern.child("fgColor"), kNone);
    look.solid = type == "solid";
    return look;
}

CXlsxStyles::BorderLook CXlsxStyles::BorderLook::Of(const pugi::xml_node& border)
{
    BorderLook look;
    // Stops at the first side with a line, as one is enough for the answer.
    for (pugi::xml_node side = border.first_child(); side && !look.lines;
         side = side.next_sibling())
    {
        const std::string style = side.attribute("style").value();
        look.lines = !style.empty() && style != "none";
    }
    return look;
}

// Fills the three containers in step, so a position means the same record in items and looks.
template <class Look>
void CXlsxStyles::Pool<Look>::Load(const pugi::xml_node& list, const char* item)
{
    for (pugi::xml_node n = list.child(item); n; n = n.next_sibling(item))
    {
        items.push_back(CXlsxXml::NodeText(n));
        looks.push_back(Look::Of(n));
        // emplace keeps the first position of a repeated text. For records A, B, A the index maps
        // A to 0, while position 2 can still be read by the cells that use it.
        index.emplace(items.back(), int(items.size() - 1));
    }
}

// Returns the position of a record with exactly this text, or appends it. The match is by
// characters, so the same element with its attributes in another order becomes a record of its
// own.
template <class Look> int CXlsxStyles::Pool<Look>::Add(const std::string& xml)
{
    auto it = index.find(xml);
    if (it != index.end())
        return it->second;
    pugi::xml_document doc;
    doc.load_string(xml.c_str());
    items.push_back(xml);
    // The look is worked out once, here, and must be pushed together with the item to keep both
    // lists the same length.
    looks.push_back(Look::Of(doc.first_child()));
    index.emplace(xml, int(items.size() - 1));
    return int(items.size() - 1);
}

// An index out of range gives record 0, and an empty pool gives a static empty text, so callers
// need no check of their own.
template <class Look> const std::string& CXlsxStyles::Pool<Look>::At(int i) const
{
    static const std::string empty;
    if (i < 0 || size_t(i) >= items.size())
        return items.empty() ? empty : items[0];
    return items[size_t(i)];
}

// Falls back as At does. The result refers into a vector, so it holds only until the next Add to
// this pool or the next Load.
template <class Look> const Look& CXlsxStyles::Pool<Look>::LookAt(int i) const
{
    static const Look none;
    if (i < 0 || size_t(i) >= looks.size())
        return looks.empty() ? none : looks[0];
    return looks[size_t(i)];
}

CXlsxStyles::CXlsxStyles()
{
    Load(kDefaultStyles, "xl/styles.xml");
}

void CXlsxStyles::Load(const std::string& xml, const std::string& part)
{
    static std::atomic<uint64_t> serials{0};
    // A new serial keeps other style sheets from matching results they remembered for the formats
    // held before. This sheet's own memory is cleared as well, because its results are indexes
    // into the lists about to be replaced.
    m_serial = ++serials;
    m_imports.clear();
    CXlsxXml::Parse(m_doc, xml, part);
    pugi::xml_node sheet = m_doc.child("styleSheet");
    if (!sheet)
        throw CXlsxError(part + ": no styleSheet element");
    m_fonts = {};
    m_fills = {};
    m_borders = {};
    m_numFmts.clear();
    m_xfs.clear();
    m_xfIndex.clear();
    m_edits.clear();

    // Records are kept by position, duplicates included, so the indexes the
    // cells use keep their meaning.
    m_fonts.Load(sheet.child("fonts"), "font");
    m_fills.Load(sheet.child("fills"), "fill");
    m_borders.Load(sheet.child("borders"), "border");
    // At least one font, fill and border must exist, as index 0 is the fallback for the lookups.
    if (m_fonts.items.empty())
        m_fonts.Add("<font><sz val=\"11\"/><name val=\"Calibri\"/></font>");
    // Fills 0 and 1 are reserved by readers whatever the file says.
    if (m_fills.items.empty())
        m_fills.Add("<fill><patternFill patternType=\"none\"/></fill>");
    if (m_fills.items.size() < 2)
        m_fills.Add("<fill><patternFill patternType=\"gray125\"/></fill>");
    if (m_borders.items.empty())
        m_borders.Add("<border><left/><right/><top/><bottom/><diagonal/></border>");

    // Keyed by id, so when an id is repeated the last code wins. A missing numFmts element gives a
    // null node and the loop does not run.
    for (pugi::xml_node n = sheet.child("numFmts").child("numFmt"); n; n = n.next_sibling("numFmt"))
        m_numFmts[IntAttr(n, "numFmtId")] = n.attribute("formatCode").value();

    for (pugi::xml_node n = sheet.child("cellXfs").child("xf"); n; n = n.next_sibling("xf"))
    {
        Xf xf;
        xf.numFmtId = IntAttr(n, "numFmtId");
        xf.fontId = IntAttr(n, "fontId");
        xf.fillId = IntAttr(n, "fillId");
        xf.borderId = IntAttr(n, "borderId");
        xf.xfId = IntAttr(n, "xfId");
        if (pugi::xml_node a = n.child("alignment"))
            xf.alignment = CXlsxXml::NodeText(a);
        xf.wraps = Wraps(xf.alignment);
        if (pugi::xml_node p = n.child("protection"))
            xf.protection = CXlsxXml::NodeText(p);
        // As in the pools, a repeated format keeps its position in m_xfs while the index points to
        // its first occurrence.
        m_xfIndex.emplace(XfKey(xf), int(m_xfs.size()));
        m_xfs.push_back(xf);
    }
    if (m_xfs.empty())
    {
        // A default Xf names record 0 of each kind and number format 0, General. XfAt relies on
        // the list never being empty.
        m_xfs.push_back(Xf{});
        m_xfIndex.emplace(XfKey(m_xfs[0]), 0);
    }
}

// Rewrites the lists held in members and leaves the rest of the document as it was loaded or as
// AddDxf changed it.
std::string CXlsxStyles::Save()
{
    pugi::xml_node sheet = m_doc.child("styleSheet");
    if (!sheet.attribute("xmlns"))
        sheet.append_attribute("xmlns") = kMainNs;

    pugi::xml_node numFmts = CXlsxXml::Child(sheet, "numFmts", kStylesOrder);
    numFmts.remove_children();
    for (const auto& [id, code] : m_numFmts)
    {
        pugi::xml_node n = numFmts.append_child("numFmt");
        n.append_attribute("numFmtId") = id;
        n.append_attribute("formatCode") = code.c_str();
    }
    numFmts.remove_attribute("count");
    numFmts.prepend_attribute("count") = m_numFmts.size();
    // The element is fetched before it is known to be needed, so without custom codes it is
    // removed again, along with one the loaded file may have had.
    if (m_numFmts.empty())
        sheet.remove_child(numFmts);

    SavePool(sheet, "fonts", m_fonts.items);
    SavePool(sheet, "fills", m_fills.items);
    SavePool(sheet, "borders", m_borders.items);

    pugi::xml_node xfs = CXlsxXml::Child(sheet, "cellXfs", kStylesOrder);
    xfs.remove_children();
    xfs.remove_attribute("count");
    xfs.append_attribute("count") = m_xfs.size();
    for (const Xf& xf : m_xfs)
    {
        pugi::xml_node n = xfs.append_child("xf");
        n.append_attribute("numFmtId") = xf.numFmtId;
        n.append_attribute("fontId") = xf.fontId;
        n.append_attribute("fillId") = xf.fillId;
        n.append_attribute("borderId") = xf.borderId;
        n.append_attribute("xfId") = xf.xfId;
        // The apply flags tell a reader to use the cell format's own record. Index 0 gets no flag.
        if (xf.numFmtId)
            n.append_attribute("applyNumberFormat") = 1;
        if (xf.fontId)
            n.append_attribute("applyFont") = 1;
        if (xf.fillId)
            n.append_attribute("applyFill") = 1;
        if (xf.borderId)
            n.append_attribute("applyBorder") = 1;
        // Alignment comes before protection, the child order the schema sets for xf. The pointer
        // then tells which of the two is being written.
        for (const std::string* child : {&xf.alignment, &xf.protection})
        {
            if (child->empty())
                continue;
            if (child == &xf.alignment)
                n.append_attribute("applyAlignment") = 1;
            pugi::xml_document fragment;
            fragment.load_string(child->c_str());
            n.append_copy(fragment.first_child());
        }
    }
    return CXlsxXml::Write(m_doc);
}

const CXlsxStyles::Xf& CXlsxStyles::XfAt(int index) const
{
    // The negative test comes before the cast: -1 as size_t would be a huge number, not a small
    // one.
    return m_xfs[index >= 0 && size_t(index) < m_xfs.size() ? size_t(index) : 0];
}

CXlsxStyles::Format CXlsxStyles::Get(int index) const
{
    const Xf& xf = XfAt(index);
    Format format;
    format.font = m_fonts.At(xf.fontId);
    format.fill = m_fills.At(xf.fillId);
    format.border = m_borders.At(xf.borderId);
    // Takes the index of the cell format, not the numFmtId, which NumberFormatCode looks up
    // itself.
    format.numFmt = NumberFormatCode(index);
    format.alignment = xf.alignment;
    format.protection = xf.protection;
    format.xfId = xf.xfId;
    return format;
}

// Looks for the code among the built-in ones, then the custom ones, and only then makes a new id.
int CXlsxStyles::NumFmtId(const std::string& code)
{
    for (const Builtin& b : kBuiltins)
        if (code == b.code)
            return b.id;
    for (const auto& [id, c] : m_numFmts)
        if (c == code)
            return id;
    // Custom ids start at 164 by convention, as lower ones are reserved for built-in formats. The
    // map is sorted, so its last key is the highest: with 170 in use the next is 171, with only 14
    // redefined it is 164.
    int id = 164;
    if (!m_numFmts.empty())
        id = std::max(164, m_numFmts.rbegin()->first + 1);
    m_numFmts[id] = code;
    return id;
}

// Joins the fields that make two formats equal, for example "0,1,2,0,0,," for font 1 and fill 2
// with no alignment or protection. The wraps flag is left out because it follows from the
// alignment. A new field of Xf that is saved must be added here, or differing formats would be
// merged.
std::string CXlsxStyles::XfKey(const Xf& xf)
{
    return std::to_string(xf.numFmtId) + "," + std::to_string(xf.fontId) + "," +
           std::to_string(xf.fillId) + "," + std::to_string(xf.borderId) + "," +
           std::to_string(xf.xfId) + "," + xf.alignment + "," + xf.protection;
}

std::string CXlsxStyles::DxfText(int id) const
{
    // The id is the position among the dxf elements; a negative one or one past the end matches
    // nothing.
    int i = 0;
    for (pugi::xml_node dxf = m_doc.child("styleSheet").child("dxfs").child("dxf"); dxf;
         dxf = dxf.next_sibling("dxf"), ++i)
        if (i == id)
            return CXlsxXml::NodeText(dxf);
    return "";
}

int CXlsxStyles::AddDxf(const std::string& xml)
{
    pugi::xml_node dxfs = CXlsxXml::Child(m_doc.child("styleSheet"), "dxfs", kStylesOrder);
    int i = 0;
    // When no text matches, the loop leaves i at the number of elements, which is the index of the
    // one appended. With two present, 2 is returned and count becomes 3.
    for (pugi::xml_node dxf = dxfs.child("dxf"); dxf; dxf = dxf.next_sibling("dxf"), ++i)
        if (CXlsxXml::NodeText(dxf) == xml)
            return i;
    pugi::xml_document fragment;
    CXlsxXml::Parse(fragment, xml, "dxf");
    dxfs.append_copy(fragment.document_element());
    dxfs.remove_attribute("count");
    dxfs.prepend_attribute("count") = i + 1;
    return i;
}

// Each part is turned into an index first, then the indexes are compared as one key. Nothing is
// added when all parts and their combination are known.
int CXlsxStyles::Intern(const Format& format)
{
    Xf xf;
    xf.fontId = m_fonts.Add(format.font);
    xf.fillId = m_fills.Add(format.fill);
    xf.borderId = m_borders.Add(format.border);
    xf.numFmtId = NumFmtId(format.numFmt.empty() ? "General" : format.numFmt);
    xf.xfId = format.xfId;
    xf.alignment = format.alignment;
    xf.protection = format.protection;
    // Derived again here because Format carries only the alignment text.
    xf.wraps = Wraps(xf.alignment);
    const std::string key = XfKey(xf);
    auto it = m_xfIndex.find(key);
    if (it != m_xfIndex.end())
        return it->second;
    m_xfs.push_back(xf);
    m_xfIndex.emplace(key, int(m_xfs.size() - 1));
    return int(m_xfs.size() - 1);
}

int CXlsxStyles::Import(const CXlsxStyles& from, int xf)
{
    // The serial fills the upper 32 bits and the format the lower: serial 3 and format 5 give
    // 0x300000005. The cast to uint32_t keeps a negative index from spreading its sign over the
    // serial.
    const uint64_t key = from.m_serial << 32 | uint32_t(xf);
    if (auto it = m_imports.find(key); it != m_imports.end())
        return it->second;
    Format format = from.Get(xf);
    // Reset before Intern, so formats differing only in their source's named style become one
    // here.
    format.xfId = 0;
    return m_imports[key] = Intern(format);
}

// Works on a full copy of the format and interns the outcome, so other cells using format `xf`
// keep their look. Without a `same` text the edit runs on each call and nothing is remembered.
int CXlsxStyles::Edit(int xf, const char* root, const std::function<void(pugi::xml_node)>& edit,
                      const std::string& same)
{
    std::string key;
    if (!same.empty())
    {
        // The line breaks separate the parts: format 5, root font and text "b1" give "5", "font"
        // and "b1" on three lines.
        key = std::to_string(xf) + '\n' + root + '\n' + same;
        if (auto it = m_edits.find(key); it != m_edits.end())
            return it->second;
    }
    Format format = Get(xf);
    const std::string rootName = root;
    // Any root other than the first three edits the alignment.
    std::string* xml = rootName == "font"     ? &format.font
                       : rootName == "fill"   ? &format.fill
                       : rootName == "border" ? &format.border
                                              : &format.alignment;
    pugi::xml_document doc;
    // A format often has no alignment text. An empty root element is then made, so that `edit` has
    // a node to work on.
    if (xml->empty() || !doc.load_string(xml->c_str()))
        doc.append_child(root);
    edit(doc.first_child());
    *xml = CXlsxXml::NodeText(doc.first_child());
    const int result = Intern(format);
    if (!key.empty())
        m_edits.emplace(std::move(key), result);
    return result;
}

int CXlsxStyles::WithNumberFormat(int xf, const std::string& code)
{
    Format format = Get(xf);
    format.numFmt = code;
    return Intern(format);
}

const CXlsxStyles::FontLook& CXlsxStyles::FontOf(int xf) const
{
    // Two fallbacks apply: a bad format index gives format 0, and a bad font index in that format
    // gives font 0.
    return m_fonts.LookAt(XfAt(xf).fontId);
}

const CXlsxStyles::FillLook& CXlsxStyles::FillOf(int xf) const
{
    return m_fills.LookAt(XfAt(xf).fillId);
}

bool CXlsxStyles::HasLines(int xf) const
{
    return m_borders.LookAt(XfAt(xf).borderId).lines;
}

bool CXlsxStyles::WrapsText(int xf) const
{
    return XfAt(xf).wraps;
}

std::string CXlsxStyles::NumberFormatCode(int index) const
{
    const int id = XfAt(index).numFmtId;
    // A code the file defines wins over the built-in one with the same id.
    auto custom = m_numFmts.find(id);
    return custom != m_numFmts.end() ? custom->second : BuiltinCode(id);
}

bool CXlsxStyles::IsDateFormat(int index) const
{
    const Xf& xf = XfAt(index);
    // A code from the file decides before the id does, so id 14 redefined as "0.00" is judged by
    // that code.
    auto custom = m_numFmts.find(xf.numFmtId);
    if (custom != m_numFmts.end())
        return IsDateCode(custom->second);
    // Built-in dates and times, with the ids East Asian spreadsheets give
    // their local date formats without writing the codes out.
    const int id = xf.numFmtId;
    return (id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) ||
           (id >= 50 && id <= 58);
}

bool CXlsxStyles::IsDateCode(const std::string& code)
{
    return COfficeDate::IsDateCode(code);
}

std::string CXlsxStyles::BuiltinCode(int id)
{
    for (const Builtin& b : kBuiltins)
        if (b.id == id)
            return b.code;
    return "General";
}

// A COLORREF has red in its lowest byte, so the bytes are printed from low to high: 0x0000FF, pure
// red, gives "FFFF0000".
std::string CXlsxStyles::ArgbFromColorref(uint32_t colorref)
{
    // Eight hex digits and the terminating null.
    char text[9];
    std::snprintf(text, sizeof text, "FF%02X%02X%02X", colorref & 0xFF, (colorref >> 8) & 0xFF,
                  (colorref >> 16) & 0xFF);
    return text;
}

uint32_t CXlsxStyles::ColorrefFromArgb(const std::string& argb)
{
    // Only the last six digits count, which drops the alpha: "FF336699" is read as 336699 and
    // returned as 0x996633.
    const std::string rgb = argb.size() >= 6 ? argb.substr(argb.size() - 6) : argb;
    const uint32_t value = uint32_t(std::strtoul(rgb.c_str(), nullptr, 16));
    return ((value >> 16) & 0xFF) | (value & 0xFF00) | ((value & 0xFF) << 16);
}

// An rgb attribute is taken before an indexed one when both are present.
uint32_t CXlsxStyles::ColorrefOf(const pugi::xml_node& color, uint32_t def)
{
    if (!color)
        return def;
    if (pugi::xml_attribute rgb = color.attribute("rgb"))
        return ColorrefFromArgb(rgb.value());
    if (pugi::xml_attribute indexed = color.attribute("indexed"))
    {
        const int i = indexed.as_int(-1);
        if (i >= 0 && i < 64)
        {
            // The table is in RGB order, so red and blue change places: entry 10, 0xFF0000, is
            // returned as 0x0000FF. An index of 64 or more falls through to `def`.
            const uint32_t v = kPalette[i];
            return ((v >> 16) & 0xFF) | (v & 0xFF00) | ((v & 0xFF) << 16);
        }
    }
    return def;
}
