/*
 * Parses part markup into pugixml trees, writes trees back to text, and finds, adds or removes
 * child elements. Child returns an existing element or has InsertInOrder create one, which uses
 * Rank to keep siblings in the sequence the caller passes. Nothing is kept between calls.
 */
#include "office/CXlsxXml.h"

#include "office/CXlsxError.h"

#include <cstring>
#include <sstream>

namespace
{

struct StringWriter : pugi::xml_writer
{
    std::string text;
    void write(const void* data, size_t size) override
    {
        text.append(static_cast<const char*>(data), size);
    }
};

// Position of `name` in the schema sequence; names not listed go last.
size_t Rank(const char* name, std::initializer_list<const char*> order)
{
    size_t i = 0;
    for (const char* n : order)
    {
        if (std::strcmp(n, name) == 0)
            return i;
        ++i;
    }
    // With an order of a, b, c, the name b gives 1 and an unlisted name gives 3, the size of the
    // list.
    return i;
}

} // namespace

void CXlsxXml::Parse(pugi::xml_document& doc, const std::string& text, const std::string& part)
{
    // Whitespace-only text is kept when it is an element's sole child, so a lone space survives
    // while indentation between elements is dropped.
    pugi::xml_parse_result result = doc.load_buffer(
        text.data(), text.size(), pugi::parse_default | pugi::parse_ws_pcdata_single);
    if (!result)
        throw CXlsxError(part + ": " + result.description() + " at offset " +
                         std::to_string(result.offset));
}

std::string CXlsxXml::Write(const pugi::xml_document& doc)
{
    StringWriter writer;
    // Parse leaves declarations out of the tree, so one is put in front by hand.
    writer.text = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
    doc.save(writer, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    return std::move(writer.text);
}

std::string CXlsxXml::NodeText(const pugi::xml_node& node)
{
    StringWriter writer;
    node.print(writer, "", pugi::format_raw, pugi::encoding_utf8);
    return std::move(writer.text);
}

pugi::xml_node CXlsxXml::Child(pugi::xml_node parent, const char* name,
                               std::initializer_list<const char*> order)
{
    if (pugi::xml_node child = parent.child(name))
        return child;
    return InsertInOrder(parent, name, order);
}

pugi::xml_node CXlsxXml::InsertInOrder(pugi::xml_node parent, const char* name,
                                       std::initializer_list<const char*> order)
{
    const size_t rank = Rank(name, order);
    // The comparison is strict, so a new element lands after siblings of its own rank. No sibling
    // outranks an unlisted name, which is therefore appended.
    for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling())
        if (child.type() == pugi::node_element && Rank(child.name(), order) > rank)
            return parent.insert_child_before(name, child);
    return parent.append_child(name);
}

std::string CXlsxXml::ChildVal(const pugi::xml_node& parent, const char* name,
                               const std::string& def)
{
    pugi::xml_node child = parent.child(name);
    if (!child)
        return def;
    pugi::xml_attribute val = child.attribute("val");
    return val ? val.value() : def;
}

void CXlsxXml::RemoveChildren(pugi::xml_node parent, const char* name)
{
    // Looks the name up afresh each time, because a removed node's handle can't be used to step
    // on.
    while (pugi::xml_node child = parent.child(name))
        parent.remove_child(child);
}
