/*
 * Works on one slide's XML inside an open presentation and hands out lasting handles for its
 * shapes. Access to the package goes through Presentation(), which raises once the presentation is
 * gone or closed; calls such as SetName and Delete run CheckAlive first, so a deleted slide raises
 * too. The kept node list and the handle map both mirror the shape tree, so code that adds or
 * removes shapes has to report it through ShapesChanged or ForgetShape. Layout and theme are not
 * stored here but looked up through package relationships on each call.
 */
#include "office/pptx/CPptSlide.h"

#include "office/package/COfficeXml.h"
#include "office/pptx/CPptDocumentWindow.h"
#include "office/pptx/CPptError.h"
#include "office/pptx/CPptPresentation.h"
#include "office/pptx/CPptShape.h"

#include <algorithm>

void CPptSlide::CheckAlive() const
{
    if (m_deleted)
        throw CPptError("The slide has been deleted.");
    // Called only for its exceptions; the returned pointer is dropped.
    Presentation();
}

std::shared_ptr<CPptPresentation> CPptSlide::Presentation() const
{
    // The slide holds its presentation weakly and so does not keep it alive. The lock fails once
    // the last owner has let go, while CheckOpen covers an object that still exists.
    std::shared_ptr<CPptPresentation> presentation = m_presentation.lock();
    if (!presentation)
        throw CPptError("The presentation has been closed.");
    presentation->CheckOpen();
    return presentation;
}

std::shared_ptr<CPptPresentation> CPptSlide::GetParent() const
{
    CheckAlive();
    return Presentation();
}

pugi::xml_document& CPptSlide::Doc() const
{
    return Presentation()->Package().Doc(m_part);
}

pugi::xml_node CPptSlide::ShapeTree() const
{
    return Doc().child("p:sld").child("p:cSld").child("p:spTree");
}

// Returns a reference to the member list, so the next rebuild changes what a caller still holds.
// Copy it before adding or removing shapes in a loop.
const std::vector<pugi::xml_node>& CPptSlide::ShapeNodes() const
{
    if (m_shapeNodesKept)
        return m_shapeNodes;
    m_shapeNodes.clear();
    for (pugi::xml_node child : ShapeTree().children())
    {
        // The tree also holds its own property elements, which are not shapes and must not shift
        // the index. A group counts as one entry; its members are not listed.
        std::string name = child.name();
        if (name == "p:sp" || name == "p:pic" || name == "p:graphicFrame" || name == "p:grpSp" ||
            name == "p:cxnSp")
            m_shapeNodes.push_back(child);
    }
    m_shapeNodesKept = true;
    return m_shapeNodes;
}

std::shared_ptr<CPptShape> CPptSlide::ShapeFor(pugi::xml_node node)
{
    // The map is keyed by the address of the node's internal data, and operator[] leaves an empty
    // slot on first sight that is filled at once. Later calls for the same node therefore return
    // the same object.
    auto& shape = m_shapes[node.internal_object()];
    if (!shape)
        shape = std::make_shared<CPptShape>(weak_from_this(), node);
    return shape;
}

// Drops the handle along with the kept list. The entry must not outlive its node: a new node could
// later get the same address and would then be given the old shape's handle.
void CPptSlide::ForgetShape(pugi::xml_node node)
{
    ShapesChanged();
    auto found = m_shapes.find(node.internal_object());
    if (found != m_shapes.end())
    {
        // Callers may still own the handle after it leaves the map, so it is marked first.
        found->second->MarkDeleted();
        m_shapes.erase(found);
    }
}

void CPptSlide::MarkDeleted()
{
    m_deleted = true;
    ShapesChanged();
    // Handles held elsewhere outlive the map, so each is marked before the map lets go of them.
    for (auto& [node, shape] : m_shapes)
        shape->MarkDeleted();
    m_shapes.clear();
}

void CPptSlide::Touch() const
{
    Presentation()->Touch();
}

std::string CPptSlide::GetName() const
{
    CheckAlive();
    return Doc().child("p:sld").child("p:cSld").attribute("name").value();
}

void CPptSlide::SetName(const std::string& name)
{
    CheckAlive();
    if (name.empty())
        throw CPptError("A slide name cannot be empty.");
    // Passing this lets the lookup tell the slide itself from the others.
    if (Presentation()->SlideNameUsed(name, this))
        throw CPptError("The name " + name + " is used by another slide.");
    pugi::xml_node cSld = Doc().child("p:sld").child("p:cSld");
    if (!cSld.attribute("name"))
        cSld.append_attribute("name");
    cSld.attribute("name").set_value(name.c_str());
    Touch();
}

int CPptSlide::GetSlideIndex() const
{
    CheckAlive();
    return Presentation()->IndexOf(this);
}

CPptShapes CPptSlide::GetShapes()
{
    CheckAlive();
    return CPptShapes(shared_from_this());
}

CPptTags CPptSlide::GetTags()
{
    CheckAlive();
    return CPptTags(shared_from_this());
}

void CPptSlide::Select()
{
    CheckAlive();
    std::shared_ptr<CPptDocumentWindow> window = Presentation()->GetWindow();
    if (!window)
        throw CPptError("The presentation has no window to select a slide in.");
    window->SelectSlide(shared_from_this());
}

void CPptSlide::Delete()
{
    CheckAlive();
    // The shared pointer made for the call keeps this object alive until the call returns, even if
    // the presentation drops its own reference.
    Presentation()->DeleteSlide(shared_from_this());
}

void CPptSlide::MoveTo(int toPos)
{
    CheckAlive();
    Presentation()->MoveSlide(shared_from_this(), toPos);
}

std::string CPptSlide::LayoutPart() const
{
    auto layouts = Presentation()->Package().RelsOfType(m_part, COfficeXml::kRelSlideLayout);
    // Each entry pairs a relationship id with a target part. An empty string means the slide has
    // no layout relationship, which callers test for.
    return layouts.empty() ? std::string() : layouts.front().second;
}

void CPptSlide::FollowDesignOf(const CPptSlide& before)
{
    CheckAlive();
    before.CheckAlive();
    COpcPackage& package = Presentation()->Package();
    std::string layout = before.LayoutPart();
    auto mine = package.RelsOfType(m_part, COfficeXml::kRelSlideLayout);
    // Without a layout on both sides there is nothing to copy or replace, and the slide keeps what
    // it has.
    if (layout.empty() || mine.empty() || !package.HasPart(layout))
        return;
    auto layoutType = [&](const std::string& part)
    { return std::string(package.Doc(part).child("p:sldLayout").attribute("type").value()); };
    auto masters = package.RelsOfType(layout, COfficeXml::kRelSlideMaster);
    if (layoutType(layout) == "title" && !masters.empty())
    {
        const auto siblings =
            package.RelsOfType(masters.front().second, COfficeXml::kRelSlideLayout);
        // The order is a preference: the whole sibling list is searched for "obj" before "tx" is
        // tried. With siblings title, tx, obj the result is obj; with title, tx it is tx; with
        // neither, the title layout itself is used.
        for (const char* wanted : {"obj", "tx"})
        {
            auto it = std::find_if(siblings.begin(), siblings.end(),
                                   [&](const auto& rel) {
                                       return package.HasPart(rel.second) &&
                                              layoutType(rel.second) == wanted;
                                   });
            if (it != siblings.end())
            {
                layout = it->second;
                break;
            }
        }
    }
    // Returning here keeps an unchanged slide from being touched.
    if (mine.front().second == layout)
        return;
    // The same id: the slide's markup names no layout relationship.
    const std::string id = mine.front().first;
    package.RemoveRel(m_part, id);
    package.AddRel(m_part, COfficeXml::kRelSlideLayout, layout, id);
    Touch();
}

// Follows three relationships: slide to layout, layout to master, master to theme. A missing link
// gives a null node.
pugi::xml_node CPptSlide::Theme() const
{
    std::string layout = LayoutPart();
    if (layout.empty())
        return {};
    COpcPackage& package = Presentation()->Package();
    auto masters = package.RelsOfType(layout, COfficeXml::kRelSlideMaster);
    if (masters.empty())
        return {};
    auto themes = package.RelsOfType(
        masters.front().second,
        "http://schemas.openxmlformats.org/officeDocument/2006/relationships/theme");
    return themes.empty() ? pugi::xml_node() : package.Doc(themes.front().second).child("a:theme");
}

// With create false this only looks and may return a null node. With create true a missing list is
// built in three steps: the part with its content type, the relationship from the slide, and the
// reference in the slide's XML that carries the relationship's id.
pugi::xml_node CPptSlide::TagList(bool create)
{
    COpcPackage& package = Presentation()->Package();
    auto tags = package.RelsOfType(m_part, COfficeXml::kRelTags);
    if (!tags.empty() && package.HasPart(tags.front().second))
        return package.Doc(tags.front().second).child("p:tagLst");
    if (!create)
        return {};
    std::string part = package.UniqueName("ppt/tags/tag%d.xml");
    package.SetBytes(
        part, "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
              "<p:tagLst xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
              "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
              "xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\"/>");
    package.SetOverride(part, COfficeXml::kTypeTags);
    std::string id = package.AddRel(m_part, COfficeXml::kRelTags, part);
    // The reference sits in the slide's custom data list, after the shape
    // tree (and after a background or before controls and extensions).
    pugi::xml_node cSld = Doc().child("p:sld").child("p:cSld");
    pugi::xml_node list = cSld.child("p:custDataLst");
    if (!list)
    {
        // The new list has to stand before p:controls, or before p:extLst when there are no
        // controls; with neither it goes last.
        pugi::xml_node before = cSld.child("p:controls");
        if (!before)
            before = cSld.child("p:extLst");
        list = before ? cSld.insert_child_before("p:custDataLst", before)
                      : cSld.append_child("p:custDataLst");
    }
    list.append_child("p:tags").append_attribute("r:id") = id.c_str();
    return package.Doc(part).child("p:tagLst");
}

unsigned CPptSlide::NextShapeId() const
{
    unsigned id = 1;
    // The search takes in all descendants, so shapes inside groups and the tree's own entry count
    // as well. Ids 1, 2 and 7 give 8, leaving gaps unused; a missing id reads as 0, and an empty
    // tree gives 2.
    for (pugi::xpath_node node : ShapeTree().select_nodes(".//p:cNvPr"))
        id = std::max(id, node.node().attribute("id").as_uint());
    return id + 1;
}
