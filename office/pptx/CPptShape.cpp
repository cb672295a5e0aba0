/*
 * Reads and edits one shape directly in its slide's XML, without keeping a second copy of its
 * properties. Setters check that the shape is alive, change the node and then call Touch so the
 * slide knows of the edit. What a placeholder leaves out is looked up along a chain from the slide
 * to its layout and on to the master; geometry and text styles both use it. Copy, Delete and
 * Select reach beyond the node, to the application's clipboard, the slide and the window.
 */
#include "office/pptx/CPptShape.h"

#include "office/package/COfficeXml.h"
#include "office/pptx/CPptApplication.h"
#include "office/pptx/CPptDocumentWindow.h"
#include "office/pptx/CPptError.h"
#include "office/pptx/CPptPresentation.h"
#include "office/pptx/CPptSlide.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// Groups types that stand for the same role under different names, so "ctrTitle" gives "title" and
// "subTitle" gives "body". A type such as "dt" has no relatives and comes back unchanged.
std::string CPptShape::Family(const std::string& type)
{
    if (type == "title" || type == "ctrTitle")
        return "title";
    if (type.empty() || type == "obj" || type == "body" || type == "subTitle")
        return "body";
    return type;
}

// The non-visual block is named after the kind of shape (p:nvSpPr, p:nvPicPr and so on), so its
// "p:nv" prefix is matched and one loop serves all kinds.
pugi::xml_node CPptShape::PlaceholderOf(pugi::xml_node shape)
{
    for (pugi::xml_node nv : shape.children())
        if (std::strncmp(nv.name(), "p:nv", 4) == 0)
            return nv.child("p:nvPr").child("p:ph");
    return {};
}

pugi::xml_node CPptShape::MatchingPlaceholder(pugi::xml_node tree, pugi::xml_node ph, bool isMaster)
{
    std::string type = ph.attribute("type").value();
    unsigned idx = ph.attribute("idx").as_uint();
    // A missing idx reads as 0 and counts as no idx. The master skips this step and matches by
    // family alone.
    if (idx != 0 && !isMaster)
        for (pugi::xml_node sp : tree.children())
        {
            pugi::xml_node other = PlaceholderOf(sp);
            if (other && other.attribute("idx").as_uint() == idx)
                return sp;
        }
    for (pugi::xml_node sp : tree.children())
    {
        pugi::xml_node other = PlaceholderOf(sp);
        if (!other)
            continue;
        std::string otherType = other.attribute("type").value();
        // On a layout the types must be equal, except that title and ctrTitle stand in for each
        // other. A "subTitle" therefore does not match a "body" here, while on a master it does,
        // since both belong to the "body" family.
        if (isMaster ? Family(otherType) == Family(type)
                     : otherType == type ||
                           (Family(otherType) == Family(type) && Family(type) == "title"))
            return sp;
    }
    return {};
}

// Covers both ways a shape can become unusable: its own deletion, and a slide that no longer
// passes its own check.
void CPptShape::CheckAlive() const
{
    if (m_deleted)
        throw CPptError("The shape has been deleted.");
    Slide()->CheckAlive();
}

// The shape holds its slide weakly and does not keep it alive. A slide that is gone is reported
// like a deleted shape, so callers get a valid pointer or an exception.
std::shared_ptr<CPptSlide> CPptShape::Slide() const
{
    std::shared_ptr<CPptSlide> slide = m_slide.lock();
    if (!slide || m_deleted)
        throw CPptError("The shape has been deleted.");
    return slide;
}

std::shared_ptr<CPptSlide> CPptShape::GetParent() const
{
    CheckAlive();
    return Slide();
}

void CPptShape::Touch() const
{
    Slide()->Touch();
}

pugi::xml_node CPptShape::NonVisual() const
{
    for (pugi::xml_node child : m_node.children())
        if (std::strncmp(child.name(), "p:nv", 4) == 0)
            return child.child("p:cNvPr");
    return {};
}

std::string CPptShape::GetName() const
{
    CheckAlive();
    return NonVisual().attribute("name").value();
}

void CPptShape::SetName(const std::string& name)
{
    CheckAlive();
    pugi::xml_node nv = NonVisual();
    // Setting the value of a missing attribute does nothing in pugixml, so it has to be created
    // first. The other setters do the same.
    if (!nv.attribute("name"))
        nv.append_attribute("name");
    nv.attribute("name").set_value(name.c_str());
    Touch();
}

int CPptShape::GetId() const
{
    CheckAlive();
    return NonVisual().attribute("id").as_int();
}

bool CPptShape::IsPlaceholder() const
{
    return static_cast<bool>(PlaceholderOf(m_node));
}

int CPptShape::GetType() const
{
    CheckAlive();
    std::string name = m_node.name();
    // Tested before the element name, so a picture or table that sits in a placeholder reports
    // kPlaceholder and not its content type.
    if (IsPlaceholder())
        return kPlaceholder;
    if (name == "p:sp")
        return m_node.child("p:nvSpPr").child("p:cNvSpPr").attribute("txBox").as_bool()
                   ? kTextBox
                   : kAutoShape;
    if (name == "p:pic")
        return kPicture;
    if (name == "p:graphicFrame")
        return GetHasTable() ? kTable : 7;
    if (name == "p:grpSp")
        return kGroup;
    return 9; // a connector line
}

// Finds the shape's own a:xfrm, or p:xfrm for a graphic frame, without looking at the layout. With
// create false the result may be null. With create true, missing elements are inserted right
// behind the first child, the non-visual block, because the schema fixes the order of the
// children.
pugi::xml_node CPptShape::OwnXfrm(bool create) const
{
    std::string name = m_node.name();
    if (name == "p:graphicFrame")
    {
        pugi::xml_node xfrm = m_node.child("p:xfrm");
        if (!xfrm && create)
            xfrm = m_node.insert_child_after("p:xfrm", m_node.first_child());
        return xfrm;
    }
    const char* propsName = name == "p:grpSp" ? "p:grpSpPr" : "p:spPr";
    pugi::xml_node props = m_node.child(propsName);
    if (!props)
    {
        if (!create)
            return {};
        props = m_node.insert_child_after(propsName, m_node.first_child());
    }
    pugi::xml_node xfrm = props.child("a:xfrm");
    if (!xfrm && create)
        xfrm = props.prepend_child("a:xfrm");
    return xfrm;
}

// Whether the part is a master is read from its root element, which selects the matching rule. An
// empty part name gives a null node, so callers need no check for a slide without a layout.
pugi::xml_node CPptShape::PlaceholderIn(const std::string& part) const
{
    if (part.empty())
        return {};
    COpcPackage& package = Slide()->Presentation()->Package();
    pugi::xml_node root = package.Doc(part).first_child();
    return MatchingPlaceholder(root.child("p:cSld").child("p:spTree"), PlaceholderOf(m_node),
                               std::string(root.name()) == "p:sldMaster");
}

// Tries the shape itself, then the layout's placeholder, then the master's. A transform without
// a:off counts as absent and the search goes on. A shape that is no placeholder has nothing to
// inherit from and stops after the first step.
pugi::xml_node CPptShape::EffectiveXfrm() const
{
    pugi::xml_node own = OwnXfrm(false);
    if (own && own.child("a:off"))
        return own;
    if (!IsPlaceholder())
        return {};
    std::shared_ptr<CPptSlide> slide = Slide();
    std::string layout = slide->LayoutPart();
    COpcPackage& package = slide->Presentation()->Package();
    // Runs at most once and serves as an if with its own variable: no usable transform on the
    // layout means going on to the master.
    for (pugi::xml_node sp = PlaceholderIn(layout); sp;)
    {
        pugi::xml_node xfrm = sp.child("p:spPr").child("a:xfrm");
        if (xfrm && xfrm.child("a:off"))
            return xfrm;
        break;
    }
    if (!layout.empty())
    {
        auto masters = package.RelsOfType(layout, COfficeXml::kRelSlideMaster);
        if (!masters.empty())
        {
            pugi::xml_node sp = PlaceholderIn(masters.front().second);
            pugi::xml_node xfrm = sp.child("p:spPr").child("a:xfrm");
            if (xfrm && xfrm.child("a:off"))
                return xfrm;
        }
    }
    return {};
}

// For a placeholder the order is its own list style, the layout's, the master placeholder's and
// last the master's text style for the family. Other shapes have their own and then the
// presentation's default. The order matters because the earlier entry is the more specific one.
// Entries can be null nodes where a matching placeholder has no a:lstStyle.
std::vector<pugi::xml_node> CPptShape::InheritedListStyles() const
{
    std::vector<pugi::xml_node> styles;
    std::shared_ptr<CPptSlide> slide = Slide();
    COpcPackage& package = slide->Presentation()->Package();
    if (pugi::xml_node own = m_node.child("p:txBody").child("a:lstStyle"))
        styles.push_back(own);
    if (!IsPlaceholder())
    {
        styles.push_back(package.Doc(slide->Presentation()->MainPart())
                             .child("p:presentation")
                             .child("p:defaultTextStyle"));
        return styles;
    }
    std::string layout = slide->LayoutPart();
    if (layout.empty())
        return styles;
    if (pugi::xml_node sp = PlaceholderIn(layout))
        styles.push_back(sp.child("p:txBody").child("a:lstStyle"));
    auto masters = package.RelsOfType(layout, COfficeXml::kRelSlideMaster);
    if (masters.empty())
        return styles;
    if (pugi::xml_node sp = PlaceholderIn(masters.front().second))
        styles.push_back(sp.child("p:txBody").child("a:lstStyle"));
    pugi::xml_node txStyles =
        package.Doc(masters.front().second).child("p:sldMaster").child("p:txStyles");
    std::string family = Family(PlaceholderOf(m_node).attribute("type").value());
    // Types outside the title and body families, such as "ftr", take the master's p:otherStyle.
    styles.push_back(txStyles.child(family == "title"  ? "p:titleStyle"
                                    : family == "body" ? "p:bodyStyle"
                                                       : "p:otherStyle"));
    return styles;
}

CDrawingText::Inherited CPptShape::InheritedText(pugi::xml_node txBody) const
{
    CDrawingText::Inherited inherited;
    inherited.listStyles = InheritedListStyles();
    inherited.bodyProperties.push_back(txBody.child("a:bodyPr"));
    // Each list style found in a placeholder leads back to that placeholder's a:bodyPr through the
    // common parent. The text body's own style is left out because its properties were added
    // first, and the master's and presentation's styles are left out because their parent is no
    // p:txBody.
    for (pugi::xml_node style : inherited.listStyles)
        if (style.parent() != txBody && std::strcmp(style.parent().name(), "p:txBody") == 0)
            inherited.bodyProperties.push_back(style.parent().child("a:bodyPr"));
    inherited.fontRef = m_node.child("p:style").child("a:fontRef");
    return inherited;
}

// The index runs 0 to 3 for left, top, width and height, the same order SetGeometry uses. EMU
// values are converted to points, and a shape with no geometry anywhere gives 0.
double CPptShape::Geometry(int which) const
{
    CheckAlive();
    pugi::xml_node xfrm = EffectiveXfrm();
    if (!xfrm)
        return 0;
    pugi::xml_node node = which < 2 ? xfrm.child("a:off") : xfrm.child("a:ext");
    const char* attr = which == 0 ? "x" : which == 1 ? "y" : which == 2 ? "cx" : "cy";
    return COfficeXml::ToPoints(COfficeXml::AttrEmu(node, attr));
}

void CPptShape::SetGeometry(int which, double value)
{
    CheckAlive();
    // All four values are read before OwnXfrm creates an element and all four are written back,
    // because a shape's own transform replaces the inherited one as a whole. A placeholder that
    // inherits 10, 20, 300, 100 and gets SetLeft(50) stores 50, 20, 300, 100.
    double current[4] = {Geometry(0), Geometry(1), Geometry(2), Geometry(3)};
    current[which] = value;
    pugi::xml_node xfrm = OwnXfrm(true);
    pugi::xml_node off = COfficeXml::Child(xfrm, "a:off", true);
    pugi::xml_node ext = COfficeXml::Child(xfrm, "a:ext");
    const char* names[4] = {"x", "y", "cx", "cy"};
    for (int i = 0; i < 4; ++i)
    {
        pugi::xml_node target = i < 2 ? off : ext;
        if (!target.attribute(names[i]))
            target.append_attribute(names[i]);
        // Sizes stop at 0, so a width of -5 is stored as 0, while positions may be negative for
        // shapes that reach past the slide's edge.
        target.attribute(names[i]).set_value(
            static_cast<long long>(COfficeXml::ToEmu(std::max(i < 2 ? -1e7 : 0.0, current[i]))));
    }
    Touch();
}

double CPptShape::GetLeft() const
{
    return Geometry(0);
}
double CPptShape::GetTop() const
{
    return Geometry(1);
}
double CPptShape::GetWidth() const
{
    return Geometry(2);
}
double CPptShape::GetHeight() const
{
    return Geometry(3);
}
void CPptShape::SetLeft(double value)
{
    SetGeometry(0, value);
}
void CPptShape::SetTop(double value)
{
    SetGeometry(1, value);
}
void CPptShape::SetWidth(double value)
{
    SetGeometry(2, value);
}
void CPptShape::SetHeight(double value)
{
    SetGeometry(3, value);
}

int CPptShape::GetVisible() const
{
    CheckAlive();
    return NonVisual().attribute("hidden").as_bool() ? 0 : -1;
}

void CPptShape::SetVisible(int visible)
{
    CheckAlive();
    pugi::xml_node nv = NonVisual();
    // A missing attribute means visible, so showing a shape removes it instead of writing "0".
    if (visible)
        nv.remove_attribute("hidden");
    else
    {
        if (!nv.attribute("hidden"))
            nv.append_attribute("hidden");
        nv.attribute("hidden").set_value("1");
    }
    Touch();
}

double CPptShape::GetFillTransparency() const
{
    CheckAlive();
    pugi::xml_node fill = m_node.child("p:spPr").child("a:solidFill");
    pugi::xml_node alpha = fill.first_child().child("a:alpha");
    // The file stores opacity in thousandths of a percent: an alpha of 75000 gives 1 - 0.75 =
    // 0.25. Without an a:alpha the colour is opaque and the result is 0.
    return alpha ? 1.0 - alpha.attribute("val").as_double(100000) / 100000.0 : 0.0;
}

void CPptShape::SetFillTransparency(double transparency)
{
    CheckAlive();
    pugi::xml_node props = m_node.child("p:spPr");
    if (!props)
        return; // tables and groups have no fill of their own
    transparency = std::clamp(transparency, 0.0, 1.0);
    pugi::xml_node fill = props.child("a:solidFill");
    if (!fill)
    {
        // A shape's properties may hold only one kind of fill, so another kind has to go before
        // the solid one is added. The new fill starts out white.
        for (const char* other :
             {"a:noFill", "a:gradFill", "a:blipFill", "a:pattFill", "a:grpFill"})
            props.remove_child(other);
        // The schema wants the fill behind the geometry and the transform, so it goes after the
        // last of these that exists, or to the front when there are none.
        pugi::xml_node after = props.child("a:prstGeom");
        if (!after)
            after = props.child("a:custGeom");
        if (!after)
            after = props.child("a:xfrm");
        fill = after ? props.insert_child_after("a:solidFill", after)
                     : props.prepend_child("a:solidFill");
        fill.append_child("a:srgbClr").append_attribute("val") = "FFFFFF";
    }
    pugi::xml_node color = fill.first_child();
    if (!color)
    {
        color = fill.append_child("a:srgbClr");
        color.append_attribute("val") = "FFFFFF";
    }
    // The old alpha is dropped first so that repeated calls do not pile up elements. A
    // transparency of 0.25 is written as 75000.
    color.remove_child("a:alpha");
    color.append_child("a:alpha").append_attribute("val") =
        static_cast<int>(std::lround((1.0 - transparency) * 100000));
    Touch();
}

// Decided by the element kind alone: a p:sp without a text body still answers -1, and
// TextBody(true) can make the body later.
int CPptShape::GetHasTextFrame() const
{
    CheckAlive();
    return std::string(m_node.name()) == "p:sp" ? -1 : 0;
}

pugi::xml_node CPptShape::TextBody(bool create) const
{
    pugi::xml_node body = m_node.child("p:txBody");
    if (!body && create)
    {
        // A text body must hold a:bodyPr and at least one paragraph, in this order, so an empty
        // one is built complete.
        body = m_node.append_child("p:txBody");
        body.append_child("a:bodyPr");
        body.append_child("a:lstStyle");
        body.append_child("a:p");
    }
    return body;
}

CPptTextFrame CPptShape::GetTextFrame()
{
    CheckAlive();
    if (!GetHasTextFrame())
        throw CPptError("The shape " + GetName() + " has no text frame.");
    return CPptTextFrame(shared_from_this());
}

int CPptShape::GetHasTable() const
{
    CheckAlive();
    return m_node.child("a:graphic").child("a:graphicData").child("a:tbl") ? -1 : 0;
}

CPptTable CPptShape::GetTable()
{
    CheckAlive();
    if (!GetHasTable())
        throw CPptError("The shape " + GetName() + " is no table.");
    return CPptTable(shared_from_this());
}

void CPptShape::Copy()
{
    CheckAlive();
    std::shared_ptr<CPptSlide> slide = Slide();
    std::shared_ptr<CPptPresentation> presentation = slide->Presentation();
    // Filled locally and moved to the application at the end, so an exception on the way leaves
    // the previous clipboard content in place.
    CPptApplication::Clipboard clip;
    clip.shapes.push_back(COfficeXml::NodeXml(m_node));
    COpcPackage& package = presentation->Package();
    for (pugi::xpath_node ref : m_node.select_nodes(".//*[@r:embed or @r:link]"))
        for (const char* attr : {"r:embed", "r:link"})
        {
            pugi::xml_attribute a = ref.node().attribute(attr);
            if (!a)
                continue;
            // Relationship ids mean something only within this slide, so the media bytes are
            // stored under the id for Paste to relate anew. Targets that are not parts of the
            // package are skipped.
            std::string target = package.RelTarget(slide->Part(), a.value());
            if (target.empty() || !package.HasPart(target))
                continue;
            size_t dot = target.rfind('.');
            // A target "ppt/media/image3.png" is kept as "png" plus its bytes.
            clip.media[a.value()] = {dot == std::string::npos ? "bin" : target.substr(dot + 1),
                                     package.GetBytes(target)};
        }
    presentation->GetApplication()->GetClipboard() = std::move(clip);
}

void CPptShape::Delete()
{
    CheckAlive();
    // The slide is fetched and held up front because Slide() raises once the shape is marked
    // deleted, and it is still needed for the final Touch.
    std::shared_ptr<CPptSlide> slide = Slide();
    pugi::xml_node node = m_node;
    slide->ForgetShape(node);
    node.parent().remove_child(node);
    slide->Touch();
}

void CPptShape::Select(int replace)
{
    CheckAlive();
    std::shared_ptr<CPptDocumentWindow> window = Slide()->Presentation()->GetWindow();
    if (!window)
        throw CPptError("The presentation has no window to select a shape in.");
    window->SelectShape(shared_from_this(), replace != 0);
}
