#include "office/pptx/CDiagramDrawing.h"

#include "office/package/COfficeXml.h"
#include "office/package/COpcPackage.h"
#include "office/package/CXmlNesting.h"
#include "office/package/CXmlStream.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace
{

const char* const kRelDiagramDrawing =
    "http://schemas.microsoft.com/office/2007/relationships/diagramDrawing";
const char* const kNsDiagramDrawing = "http://schemas.microsoft.com/office/drawing/2008/diagram";
const char* const kUriDiagram = "http://schemas.openxmlformats.org/drawingml/2006/diagram";

// The name after the prefix.
std::string_view Local(std::string_view name)
{
    const size_t colon = name.find(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

pugi::xml_node ChildNamed(pugi::xml_node parent, std::string_view local)
{
    for (pugi::xml_node child : parent.children())
        if (Local(child.name()) == local)
            return child;
    return {};
}

pugi::xml_attribute AttributeNamed(pugi::xml_node node, std::string_view local)
{
    for (pugi::xml_attribute a : node.attributes())
        if (Local(a.name()) == local)
            return a;
    return {};
}

// Finds the relationship id the data part's dataModelExt gives its drawing.
class DataModelExt : public CXmlStream::Handler
{
public:
    std::string relId;
    // A data part of elements far past what a diagram holds is refused
    // before reading it costs the slide its time.
    size_t elements = 0;
    static constexpr size_t kMaxElements = 4 * CDiagramDrawing::kMaxNodes;

    void Start(std::string_view name, const std::vector<CXmlStream::Attribute>& attributes) override
    {
        if (++elements > kMaxElements)
            throw std::length_error("a diagram's data of too many elements");
        if (name != "dataModelExt" || !relId.empty())
            return;
        for (const CXmlStream::Attribute& a : attributes)
            if (a.name == "relId")
                relId = a.value;
    }
    void End(std::string_view) override {}
    void Text(std::string_view, bool) override {}
};

// Gives the drawing's own elements the slide's names.
class SlideNames : public pugi::xml_tree_walker
{
public:
    explicit SlideNames(std::string prefix) : m_prefix(std::move(prefix)) {}
    bool for_each(pugi::xml_node& node) override
    {
        const char* name = node.name();
        if (node.type() == pugi::node_element &&
            std::strncmp(name, m_prefix.c_str(), m_prefix.size()) == 0)
            node.set_name(("p:" + std::string(name + m_prefix.size())).c_str());
        return true;
    }

private:
    std::string m_prefix; // with its colon
};

} // namespace

std::string CDiagramDrawing::PartOf(COpcPackage& package, const std::string& part,
                                    pugi::xml_node graphicData)
{
    try
    {
        pugi::xml_attribute dm = AttributeNamed(ChildNamed(graphicData, "relIds"), "dm");
        const std::string data = dm ? package.RelTarget(part, dm.value()) : std::string();
        if (data.empty() || !package.HasPart(data))
            return {};
        const std::string bytes = package.GetBytes(data);
        DataModelExt found;
        CXmlStream stream(found, data);
        // A piece at a time: the stream keeps what it is fed.
        constexpr size_t kPiece = 64 << 10;
        for (size_t at = 0; at < bytes.size() && found.relId.empty(); at += kPiece)
            stream.Feed(bytes.data() + at, std::min(kPiece, bytes.size() - at));
        if (found.relId.empty())
            stream.Finish();
        if (found.relId.empty() || package.RelType(part, found.relId) != kRelDiagramDrawing)
            return {};
        std::string drawing = package.RelTarget(part, found.relId);
        return package.HasPart(drawing) ? drawing : std::string();
    }
    catch (const std::exception&)
    {
        // A data part that cannot be read names no drawing.
        return {};
    }
}

pugi::xml_node CDiagramDrawing::Load(COpcPackage& package, const std::string& drawingPart,
                                     pugi::xml_document& doc, std::string& refusal)
{
    const std::string bytes = package.GetBytes(drawingPart);
    const CXmlNesting::Shape shape = CXmlNesting::Measure(bytes, kMaxDepth, kMaxNodes);
    if (shape.depth > kMaxDepth || shape.nodes > kMaxNodes)
    {
        refusal = drawingPart + ": a diagram nested deeper than " + std::to_string(kMaxDepth) +
                  " levels or of more than " + std::to_string(kMaxNodes) + " nodes";
        return {};
    }
    if (pugi::xml_parse_result result = COfficeXml::Parse(doc, bytes); !result)
    {
        refusal = drawingPart + ": " + result.description();
        return {};
    }
    pugi::xml_node root = doc.document_element();
    std::string prefix;
    for (pugi::xml_attribute a : root.attributes())
        if (std::string_view(a.value()) == kNsDiagramDrawing &&
            std::strncmp(a.name(), "xmlns:", 6) == 0)
            prefix = std::string(a.name() + 6) + ":";
    if (prefix.empty() || Local(root.name()) != "drawing")
    {
        refusal = drawingPart + ": no diagram drawing";
        return {};
    }
    SlideNames names(prefix);
    doc.traverse(names);
    // A drawing holds shapes and groups only. A diagram frame within one
    // could name this drawing again, or another that names it, and be drawn
    // inside itself without end: such frames are left out, however deep.
    std::vector<pugi::xml_node> nested;
    for (pugi::xpath_node frame : root.select_nodes("//p:graphicFrame"))
        if (std::string_view(
                frame.node().child("a:graphic").child("a:graphicData").attribute("uri").value()) ==
            kUriDiagram)
            nested.push_back(frame.node());
    for (pugi::xml_node frame : nested)
        frame.parent().remove_child(frame);
    return root.child("p:spTree");
}
