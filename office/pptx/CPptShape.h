#pragma once

#include "office/drawing/CDrawingText.h"
#include "office/drawing/CPlainTextLayout.h"
#include "office/pptx/CPptTable.h"
#include "office/pptx/CPptTextFrame.h"

#include <pugixml.hpp>

#include <memory>
#include <string>
#include <vector>

class CPptSlide;

// One shape of a slide: a text box, an auto shape, a placeholder, a picture
// or a table. Geometry is in points; a placeholder without its own geometry
// takes its layout's.
class CPptShape : public std::enable_shared_from_this<CPptShape>
{
public:
    // Shape types as the callers compare them.
    static constexpr int kAutoShape = 1;
    static constexpr int kGroup = 6;
    static constexpr int kPicture = 13;
    static constexpr int kPlaceholder = 14;
    static constexpr int kTextBox = 17;
    static constexpr int kTable = 19;

    std::string GetName() const;
    void SetName(const std::string& name);
    int GetType() const;
    int GetId() const;
    double GetLeft() const;
    double GetTop() const;
    double GetWidth() const;
    double GetHeight() const;
    void SetLeft(double value);
    void SetTop(double value);
    void SetWidth(double value);
    void SetHeight(double value);
    // -1 visible, 0 hidden.
    int GetVisible() const;
    void SetVisible(int visible);
    // 0 opaque .. 1 fully transparent.
    double GetFillTransparency() const;
    void SetFillTransparency(double transparency);
    // -1 when the shape can hold text.
    int GetHasTextFrame() const;
    // Raises CPptError for a shape without a text frame.
    CPptTextFrame GetTextFrame();
    int GetHasTable() const;
    CPptTable GetTable();
    // Puts a copy on the application's clipboard (replacing what was there).
    void Copy();
    void Delete();
    // Selects the shape in its window; `replace` false adds it.
    void Select(int replace = -1);
    std::shared_ptr<CPptSlide> GetParent() const;
    bool IsDeleted() const { return m_deleted; }

    // Engine-internal from here on.
    CPptShape(std::weak_ptr<CPptSlide> slide, pugi::xml_node node)
        : m_slide(std::move(slide)), m_node(node)
    {
    }
    void CheckAlive() const;
    pugi::xml_node Node() const { return m_node; }
    std::shared_ptr<CPptSlide> Slide() const;
    void MarkDeleted() { m_deleted = true; }
    void Touch() const;
    pugi::xml_node TextBody(bool create) const;
    bool IsPlaceholder() const;
    // The geometry that applies (own, else inherited); null when none.
    pugi::xml_node EffectiveXfrm() const;
    // Text list styles that apply to this shape's text, most specific first.
    std::vector<pugi::xml_node> InheritedListStyles() const;
    // What the shape hands its text body down for drawing: its list styles,
    // the bodies of the placeholders it follows (they sit beside the list
    // styles they give), and its font reference.
    CDrawingText::Inherited InheritedText(pugi::xml_node txBody) const;
    // The laid-out text cache of this shape's text bodies.
    std::shared_ptr<CPlainTextLayout::Cache>& LayoutCache() const { return m_layoutCache; }

    // The p:ph of a shape node; null for a shape that is no placeholder.
    static pugi::xml_node PlaceholderOf(pugi::xml_node shape);
    // A placeholder type's family: "title" (title, ctrTitle), "body" (body,
    // subTitle, obj and no type), else the type itself.
    static std::string Family(const std::string& type);
    // The placeholder of shape tree `tree` (a layout's or a master's) that a
    // placeholder `ph` inherits from: on a layout by idx, else by type; on
    // a master by type family.
    static pugi::xml_node MatchingPlaceholder(pugi::xml_node tree, pugi::xml_node ph,
                                              bool isMaster);

private:
    pugi::xml_node NonVisual() const;
    pugi::xml_node OwnXfrm(bool create) const;
    pugi::xml_node PlaceholderIn(const std::string& part) const;
    double Geometry(int which) const;
    void SetGeometry(int which, double value);

    std::weak_ptr<CPptSlide> m_slide;
    mutable pugi::xml_node m_node;
    mutable std::shared_ptr<CPlainTextLayout::Cache> m_layoutCache;
    bool m_deleted = false;
};
