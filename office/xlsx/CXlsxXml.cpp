/*
 * Turns the XML text of a package part into a pugixml document and back, with helpers to walk,
 * look up and insert elements. Parsing renames prefixes to the fixed ones of a table, so later
 * lookups can compare qualified names such as "c:chart" as plain strings instead of resolving
 * namespaces. The renaming takes up to three walks over the tree, and the last two keep a stack of
 * prefix bindings in step with the element they are at. Insertion gets the schema's child order
 * from the caller, and escaping works on bare strings without a tree.
 */
#include "office/xlsx/CXlsxXml.h"

#include "office/package/CXmlNesting.h"
#include "office/xlsx/CXlsxError.h"

#include <cstring>
#include <map>
#include <sstream>
#include <vector>

namespace
{

// pugixml hands its output over in pieces, so each call appends to what is already there.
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
        // The whole qualified name is compared, so an order list has to spell prefixes as kKnown
        // does.
        if (std::strcmp(n, name) == 0)
            return i;
        ++i;
    }
    return i;
}

// The namespaces the engine reads, with the prefix it reads them under.
struct KnownNamespace
{
    const char* uri;
    const char* prefix;
};
// Three entries share the empty prefix, so a part that uses two of them cannot be normalised;
// NormaliseNamespaces gives up on it.
const KnownNamespace kKnown[] = {
    {"http://schemas.openxmlformats.org/spreadsheetml/2006/main", ""},
    {"http://schemas.openxmlformats.org/package/2006/relationships", ""},
    {"http://schemas.openxmlformats.org/package/2006/content-types", ""},
    {"http://schemas.openxmlformats.org/officeDocument/2006/relationships", "r"},
    {"http://schemas.openxmlformats.org/drawingml/2006/chart", "c"},
    {"http://schemas.openxmlformats.org/drawingml/2006/main", "a"},
    {"http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing", "xdr"},
};

const KnownNamespace* FindKnown(const std::string& uri)
{
    for (const KnownNamespace& k : kKnown)
        if (uri == k.uri)
            return &k;
    return nullptr;
}

// "xmlns" -> "", "xmlns:r" -> "r"; false for other attributes.
bool DeclaredPrefix(const char* name, std::string& prefix)
{
    // Five matching characters guarantee that name[5] can be read, if only as the terminator.
    // `prefix` is left untouched when the result is false.
    if (std::strncmp(name, "xmlns", 5) != 0)
        return false;
    if (name[5] == '\0')
    {
        prefix.clear();
        return true;
    }
    if (name[5] != ':')
        return false;
    prefix = name + 6;
    return true;
}

std::string PrefixOf(const char* name)
{
    const char* colon = std::strchr(name, ':');
    return colon ? std::string(name, colon) : std::string();
}

const char* LocalOf(const char* name)
{
    const char* colon = std::strchr(name, ':');
    return colon ? colon + 1 : name;
}

std::string Qualified(const char* prefix, const char* local)
{
    return *prefix ? std::string(prefix) + ":" + local : std::string(local);
}

// Prefix bindings in scope during a walk: the innermost binding wins.
class Scope
{
public:
    // A count is stored even for an element that declares nothing, so that each Pop takes off
    // exactly what its own Push added.
    void Push(const pugi::xml_node& element)
    {
        size_t added = 0;
        std::string prefix;
        for (pugi::xml_attribute a = element.first_attribute(); a; a = a.next_attribute())
            if (DeclaredPrefix(a.name(), prefix))
            {
                m_bindings.emplace_back(prefix, a.value());
                ++added;
            }
        m_counts.push_back(added);
    }
    void Pop()
    {
        m_bindings.resize(m_bindings.size() - m_counts.back());
        m_counts.pop_back();
    }
    // Null means the prefix is unbound; an empty string means it was bound to no namespace. The
    // pointer goes into m_bindings and holds only until the next Push or Pop.
    const std::string* Find(const std::string& prefix) const
    {
        for (auto it = m_bindings.rbegin(); it != m_bindings.rend(); ++it)
            if (it->first == prefix)
                return &it->second;
        return nullptr;
    }

private:
    std::vector<std::pair<std::string, std::string>> m_bindings;
    std::vector<size_t> m_counts;
};

// The search starts with `n` itself and passes over text and comments.
pugi::xml_node FirstElement(pugi::xml_node n)
{
    for (; n; n = n.next_sibling())
        if (n.type() == pugi::node_element)
            return n;
    return {};
}

// Walks the elements from `root` down with enter and leave calls, without
// recursion.
void Walk(const pugi::xml_node& root, const std::function<void(pugi::xml_node)>& enter,
          const std::function<void(pugi::xml_node)>& leave)
{
    // For a root with children b and c the calls are: enter root, enter b, leave b, enter c, leave
    // c, leave root. Each enter has its one leave, which the Scope pushes and pops rely on. The
    // walk goes on from the node after both calls, so a callback may change names and attributes
    // but must not remove the node.
    pugi::xml_node node = root;
    while (node)
    {
        enter(node);
        if (pugi::xml_node child = FirstElement(node.first_child()))
        {
            node = child;
            continue;
        }
        while (node)
        {
            leave(node);
            // Tested before looking at siblings, so the walk stays inside the subtree when `root`
            // has siblings of its own.
            if (node == root)
                return;
            if (pugi::xml_node next = FirstElement(node.next_sibling()))
            {
                node = next;
                break;
            }
            node = node.parent();
        }
    }
}

} // namespace

void CXlsxXml::ForEachElement(const pugi::xml_node& root,
                              const std::function<bool(pugi::xml_node)>& visit)
{
    // The root itself is not visited.
    pugi::xml_node node = FirstElement(root.first_child());
    while (node)
    {
        // False ends the whole walk, not just this branch. The children are read after the visit,
        // so the visitor may change them but must not remove the node itself.
        if (!visit(node))
            return;
        if (pugi::xml_node child = FirstElement(node.first_child()))
        {
            node = child;
            continue;
        }
        while (node && node != root)
        {
            if (pugi::xml_node next = FirstElement(node.next_sibling()))
            {
                node = next;
                break;
            }
            node = node.parent();
        }
        if (node == root)
            return;
    }
}

void CXlsxXml::NormaliseNamespaces(pugi::xml_document& doc)
{
    pugi::xml_node root = doc.document_element();
    if (!root)
        return;
    // First pass: which known namespaces are used, and is the work needed
    // and safe.
    std::map<std::string, const KnownNamespace*> used; // by URI
    // Both flags are settled before anything is renamed, so the early returns below leave the
    // document as it was parsed.
    bool needed = false, conflict = false;
    std::string prefix;
    Walk(
        root,
        [&](pugi::xml_node n)
        {
            for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute())
            {
                if (!DeclaredPrefix(a.name(), prefix))
                    continue;
                const KnownNamespace* known = FindKnown(a.value());
                if (known)
                {
                    used[known->uri] = known;
                    // Work is needed when a declaration sits below the root or uses another
                    // prefix: the spreadsheet namespace bound to "x" must become the default one.
                    // A part already in the usual form is done after this one walk.
                    needed = needed || n != root || prefix != known->prefix;
                }
                else
                    for (const KnownNamespace& k : kKnown)
                        if (prefix == k.prefix && *k.prefix)
                            conflict = true; // "c" or "r" bound to a namespace of its own
            }
        },
        [](pugi::xml_node) {});
    std::map<std::string, std::string> canonicalUse; // prefix -> URI
    for (const auto& [uri, known] : used)
        if (!canonicalUse.emplace(known->prefix, uri).second)
            conflict = true; // two main namespaces in one part
    if (!needed || conflict)
        return;
    // An unprefixed element of an unknown default namespace would be taken
    // into the main namespace: leave such a document alone.
    Scope scope;
    Walk(
        root,
        [&](pugi::xml_node n)
        {
            scope.Push(n);
            if (!std::strchr(n.name(), ':'))
            {
                const std::string* uri = scope.Find("");
                if (uri && !uri->empty() && !FindKnown(*uri))
                    conflict = true;
            }
        },
        [&](pugi::xml_node) { scope.Pop(); });
    if (conflict)
        return;

    Scope rename;
    Walk(
        root,
        [&](pugi::xml_node n)
        {
            // Pushed before the lookup, because an element's own declarations apply to its own
            // name. The scope holds copies of the strings, so renaming does not disturb it.
            rename.Push(n);
            const std::string elementPrefix = PrefixOf(n.name());
            // With "ns0" bound to the chart namespace, "ns0:chart" becomes "c:chart"; with "x"
            // bound to the spreadsheet namespace, "x:row" becomes "row".
            if (const std::string* uri = rename.Find(elementPrefix))
                if (const KnownNamespace* known = FindKnown(*uri);
                    known && known->prefix != elementPrefix)
                    n.set_name(Qualified(known->prefix, LocalOf(n.name())).c_str());
            for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute())
            {
                const std::string attributePrefix = PrefixOf(a.name());
                // An attribute without a prefix belongs to no namespace, whatever the default is,
                // and a declaration is not a name to be renamed.
                if (attributePrefix.empty() || attributePrefix == "xmlns")
                    continue;
                if (const std::string* uri = rename.Find(attributePrefix))
                    if (const KnownNamespace* known = FindKnown(*uri);
                        known && *known->prefix && known->prefix != attributePrefix)
                        a.set_name(Qualified(known->prefix, LocalOf(a.name())).c_str());
            }
        },
        [&](pugi::xml_node n)
        {
            rename.Pop();
            // Declarations of known namespaces move to the root.
            for (pugi::xml_attribute a = n.first_attribute(); a;)
            {
                // Fetched first, since a removed attribute can no longer lead to its successor.
                pugi::xml_attribute next = a.next_attribute();
                if (DeclaredPrefix(a.name(), prefix) && FindKnown(a.value()))
                    n.remove_attribute(a);
                a = next;
            }
        });
    // The walk has removed the declarations of known namespaces, the root's own included, so each
    // one in use is put back here once.
    for (const auto& [p, uri] : canonicalUse)
    {
        const std::string name = p.empty() ? "xmlns" : "xmlns:" + p;
        root.prepend_attribute(name.c_str()) = uri.c_str();
    }
}

void CXlsxXml::Parse(pugi::xml_document& doc, const std::string& text, const std::string& part)
{
    // Asked before pugixml builds a tree from the text; a non-empty answer becomes the error's
    // message.
    if (std::string refusal = CXmlNesting::Refusal(text, part); !refusal.empty())
        throw CXlsxError(refusal);
    // Text of blanks alone is kept where it is an element's only content, so a cell text of one
    // space survives, while indentation between elements is dropped.
    pugi::xml_parse_result result = doc.load_buffer(
        text.data(), text.size(), pugi::parse_default | pugi::parse_ws_pcdata_single);
    if (!result)
        throw CXlsxError(part + ": " + result.description() + " at offset " +
                         std::to_string(result.offset));
    NormaliseNamespaces(doc);
}

std::string CXlsxXml::Write(const pugi::xml_document& doc)
{
    StringWriter writer;
    // Written by hand to get the standalone attribute; format_no_declaration keeps pugixml from
    // adding its own.
    writer.text = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
    doc.save(writer, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    // A member is not moved implicitly on return, so without std::move the whole text would be
    // copied.
    return std::move(writer.text);
}

void CXlsxXml::AppendEscaped(std::string& out, const char* text, bool attribute)
{
    for (const char* p = text; *p; ++p)
    {
        // Runs of letters that need no escaping go in at once.
        const char* plain = p;
        // The cast keeps bytes of multi-byte UTF-8 characters in the run; as signed chars they
        // would be negative and count as control characters. For "a<b" the run "a" is appended,
        // then the escape, then the run "b".
        while (static_cast<unsigned char>(*p) >= 32 && *p != '&' && *p != '<' && *p != '>' &&
               *p != '"')
            ++p;
        out.append(plain, size_t(p - plain));
        // The run may have ended at the terminator, and the loop's ++p would step past it.
        if (!*p)
            break;
        const unsigned char c = static_cast<unsigned char>(*p);
        switch (c)
        {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += attribute ? "&quot;" : "\"";
            break;
        default:
            // Only control characters get here. Tabs and line breaks stay as they are in text, but
            // in an attribute they become character references, because an XML reader turns
            // literal ones into spaces.
            if (c < 32 && (attribute || (c != '\t' && c != '\n' && c != '\r')))
                out += "&#" + std::to_string(c) + ";";
            else
                out += char(c);
        }
    }
}

std::string CXlsxXml::NodeText(const pugi::xml_node& node)
{
    // Only this node and its content are printed, so prefixes declared on an ancestor appear
    // without their declaration.
    StringWriter writer;
    node.print(writer, "", pugi::format_raw, pugi::encoding_utf8);
    return std::move(writer.text);
}

pugi::xml_node CXlsxXml::Child(pugi::xml_node parent, const char* name,
                               std::initializer_list<const char*> order)
{
    // An existing child is returned wherever it stands; `order` matters only for a new one.
    if (pugi::xml_node child = parent.child(name))
        return child;
    return InsertInOrder(parent, name, order);
}

pugi::xml_node CXlsxXml::InsertInOrder(pugi::xml_node parent, const char* name,
                                       std::initializer_list<const char*> order)
{
    const size_t rank = Rank(name, order);
    // With the order a, b, c and the children a and c, a new b has rank 1 and goes before c, the
    // first child of a higher rank. Children of equal rank are passed, so a second b follows the
    // first. Unlisted children rank last, so a listed name goes before them and an unlisted one at
    // the end.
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
    // An attribute that is present but empty gives an empty text, not `def`.
    return val ? val.value() : def;
}

void CXlsxXml::RemoveChildren(pugi::xml_node parent, const char* name)
{
    for (pugi::xml_node child = parent.child(name); child;)
    {
        // Taken before the removal, which destroys the child and its link to the next one.
        const pugi::xml_node next = child.next_sibling(name);
        parent.remove_child(child);
        child = next;
    }
}
