#pragma once

#include <functional>
#include <initializer_list>
#include <pugixml.hpp>
#include <string>

// The one place where package parts become XML documents and back. pugixml
// does all escaping; parts are parsed whole and kept, so markup the engine
// does not know survives a save.
class CXlsxXml
{
public:
    // Parses a part; throws CXlsxError naming the part and the byte offset.
    // The namespaces the engine reads are given their usual prefixes (see
    // NormaliseNamespaces), so the engine finds its elements whatever
    // prefixes the producer chose.
    static void Parse(pugi::xml_document& doc, const std::string& text, const std::string& part);
    // Renames the elements and attributes of the package, spreadsheet,
    // relationship, chart and drawing namespaces, found by their URIs, to the
    // prefixes the engine uses ("" for the part's main namespace, "r", "c",
    // "a", "xdr"), and declares those once on the root. A document that binds
    // one of these prefixes to another namespace is left as it is.
    static void NormaliseNamespaces(pugi::xml_document& doc);
    // Calls `visit` for every element below `root` (not `root` itself) in
    // document order, without recursion, so any depth is safe; `visit`
    // returns false to stop.
    static void ForEachElement(const pugi::xml_node& root,
                               const std::function<bool(pugi::xml_node)>& visit);
    // The document as UTF-8 with an XML declaration, without indentation.
    static std::string Write(const pugi::xml_document& doc);
    // Appends `text` escaped for element content or (with `attribute`) for
    // an attribute value in double quotes, as the document writer escapes.
    static void AppendEscaped(std::string& out, const char* text, bool attribute);
    // A node (and its children) as text, for comparing style records.
    static std::string NodeText(const pugi::xml_node& node);

    // The child `name` of `parent`, created where `order` (the schema's
    // sequence of child names) puts it when there is none.
    static pugi::xml_node Child(pugi::xml_node parent, const char* name,
                                std::initializer_list<const char*> order);
    // Inserts a new child `name` where `order` puts it (after any of its kind).
    static pugi::xml_node InsertInOrder(pugi::xml_node parent, const char* name,
                                        std::initializer_list<const char*> order);
    // "val" attribute of a child element, or `def`.
    static std::string ChildVal(const pugi::xml_node& parent, const char* name,
                                const std::string& def = "");
    // Replaces every child named `name`.
    static void RemoveChildren(pugi::xml_node parent, const char* name);
};
