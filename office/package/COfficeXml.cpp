/*
 * Gives the rest of the package code its common ground for markup: exact type names, unit
 * conversion, UTF-8 handling, and reading and writing XML through pugixml. Parse and Serialize
 * belong together: the first keeps blank text runs, and the second adds no white space that would
 * change them. The functions hold no state, so they can be called in any order.
 */
#include "office/package/COfficeXml.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <sstream>

// These names are identifiers, not addresses to fetch. COpcPackage::RelsOfType compares them as
// exact text, so one changed character finds nothing.
const char* const COfficeXml::kRelOfficeDocument =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument";
const char* const COfficeXml::kRelSlide =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/slide";
const char* const COfficeXml::kRelSlideLayout =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/slideLayout";
const char* const COfficeXml::kRelSlideMaster =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/slideMaster";
const char* const COfficeXml::kRelImage =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/image";
const char* const COfficeXml::kRelTags =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/tags";
const char* const COfficeXml::kRelNotesSlide =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/notesSlide";
const char* const COfficeXml::kRelThemeOverride =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/themeOverride";
const char* const COfficeXml::kRelChartUserShapes =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/chartUserShapes";
// Content types are what "[Content_Types].xml" records for a part; COpcPackage::SetOverride writes
// them there and ContentType reads them.
const char* const COfficeXml::kTypeSlide =
    "application/vnd.openxmlformats-officedocument.presentationml.slide+xml";
const char* const COfficeXml::kTypeTags =
    "application/vnd.openxmlformats-officedocument.presentationml.tags+xml";
const char* const COfficeXml::kTypePresentation =
    "application/vnd.openxmlformats-officedocument.presentationml.presentation.main+xml";
const char* const COfficeXml::kTypeTemplate =
    "application/vnd.openxmlformats-officedocument.presentationml.template.main+xml";

// Rounds to the nearest unit, so 0.5 points give 6350. Truncating could lose a unit when a value
// from ToPoints comes back slightly too small.
int64_t COfficeXml::ToEmu(double points)
{
    return static_cast<int64_t>(std::llround(points * kEmuPerPoint));
}

double COfficeXml::ToPoints(int64_t emu)
{
    return static_cast<double>(emu) / kEmuPerPoint;
}

// The fallback stands in for a missing attribute; one written as "0" gives 0.
int64_t COfficeXml::AttrEmu(const pugi::xml_node& node, const char* name, int64_t fallback)
{
    pugi::xml_attribute attr = node.attribute(name);
    return attr ? attr.as_llong(fallback) : fallback;
}

// `front` matters only when the child is created; one that exists stays where it is.
pugi::xml_node COfficeXml::Child(pugi::xml_node parent, const char* name, bool front)
{
    pugi::xml_node child = parent.child(name);
    if (!child)
        child = front ? parent.prepend_child(name) : parent.append_child(name);
    return child;
}

// Counts the bytes that are not of the form 10xxxxxx, which only continue a character: "é" is C3
// A9, and only C3 counts.
size_t COfficeXml::CharCount(const std::string& text)
{
    size_t count = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80)
            ++count;
    return count;
}

// For "aéb" index 2 gives byte 3, since "é" takes two bytes. An index at or past the number of
// characters gives the text's size, so it can serve as an end position.
size_t COfficeXml::ByteOffset(const std::string& text, size_t index)
{
    size_t count = 0;
    for (size_t i = 0; i < text.size(); ++i)
    {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
        {
            if (count == index)
                return i;
            ++count;
        }
    }
    return text.size();
}

std::u32string COfficeXml::Decode(std::string_view text)
{
    std::u32string out;
    DecodeTo(text, out);
    return out;
}

// Adds to what `out` already holds. `most` counts code points, not bytes, and falls by one with
// each round of the loop.
void COfficeXml::DecodeTo(std::string_view text, std::u32string& out, size_t most)
{
    // A text has at most as many code points as bytes.
    out.reserve(out.size() + std::min(text.size(), most));
    for (size_t i = 0; i < text.size() && most > 0; --most)
    {
        unsigned char c = static_cast<unsigned char>(text[i]);
        char32_t cp = c;
        size_t extra = 0;
        // The lead byte tells how many bytes follow and holds the top bits: E2 82 AC starts with
        // 2, then gains six bits twice to make 20AC.
        if (c >= 0xF0)
            cp = c & 0x07, extra = 3;
        else if (c >= 0xE0)
            cp = c & 0x0F, extra = 2;
        else if (c >= 0xC0)
            cp = c & 0x1F, extra = 1;
        ++i;
        // The size check stops a sequence that is cut short at the end of the text.
        for (size_t k = 0; k < extra && i < text.size(); ++k, ++i)
            cp = (cp << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
        out.push_back(cp);
    }
}

std::string COfficeXml::Encode(std::u32string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char32_t cp : text)
    {
        // The smallest form that holds the code point is chosen: E9 becomes C3 A9, 20AC becomes E2
        // 82 AC, and 1F600 takes four bytes.
        if (cp < 0x80)
            out += static_cast<char>(cp);
        else if (cp < 0x800)
        {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
        else if (cp < 0x10000)
        {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
        else
        {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

std::string COfficeXml::Serialize(const pugi::xml_document& doc)
{
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n";
    // pugixml's own declaration is switched off because the line above has written one. Raw format
    // adds no indentation, which could otherwise turn up as text.
    doc.save(out, "", pugi::format_raw | pugi::format_no_declaration);
    return out.str();
}

// Gives a bare fragment without the declaration that Serialize puts in front.
std::string COfficeXml::NodeXml(const pugi::xml_node& node)
{
    std::ostringstream out;
    node.print(out, "", pugi::format_raw);
    return out.str();
}

// White space is kept only where it is an element's sole content, so indentation between elements
// is dropped. load_buffer works on its own copy, so `xml` may go afterwards; COpcPackage::Doc
// relies on this. The caller must check the result.
pugi::xml_parse_result COfficeXml::Parse(pugi::xml_document& doc, const std::string& xml)
{
    return doc.load_buffer(xml.data(), xml.size(),
                           pugi::parse_default | pugi::parse_ws_pcdata_single);
}
