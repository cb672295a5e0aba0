#pragma once

#include "office/pptx/CPptShapes.h"
#include "office/pptx/CPptTags.h"

#include <pugixml.hpp>

#include <map>
#include <memory>
#include <string>
#include <vector>

class CPptPresentation;
class CPptShape;

// One slide: its part in the package, its name and tags, and the shapes of
// its shape tree. Handles of shapes stay the same objects for as long as
// the shapes exist.
class CPptSlide : public std::enable_shared_from_this<CPptSlide>
{
public:
    std::string GetName() const;
    // Raises CPptError when another slide of the presentation has the name.
    void SetName(const std::string& name);
    int GetSlideIndex() const;
    unsigned GetSlideID() const { return m_slideId; }
    CPptShapes GetShapes();
    CPptTags GetTags();
    // Makes this the selected slide of its presentation's window.
    void Select();
    void Delete();
    // Moves the slide to position `toPos` (1 .. Count); the others close up.
    void MoveTo(int toPos);
    // Gives the slide the design of `before`, as a slide inserted after it
    // takes: its layout (of its master), except that after a title slide
    // the master's content layout follows, when it has one.
    void FollowDesignOf(const CPptSlide& before);
    std::shared_ptr<CPptPresentation> GetParent() const;
    bool IsDeleted() const { return m_deleted; }

    // Engine-internal from here on.
    CPptSlide(std::weak_ptr<CPptPresentation> presentation, std::string part, unsigned slideId)
        : m_presentation(std::move(presentation)), m_part(std::move(part)), m_slideId(slideId)
    {
    }
    void CheckAlive() const;
    std::shared_ptr<CPptPresentation> Presentation() const;
    const std::string& Part() const { return m_part; }
    pugi::xml_document& Doc() const;
    pugi::xml_node ShapeTree() const;
    // The shape nodes in z-order, kept until the shape tree changes (walking
    // the shapes by index would otherwise rebuild the list at every step).
    const std::vector<pugi::xml_node>& ShapeNodes() const;
    // Forgets the kept list; called by everything that adds or removes shapes.
    void ShapesChanged() { m_shapeNodesKept = false; }
    std::shared_ptr<CPptShape> ShapeFor(pugi::xml_node node);
    void ForgetShape(pugi::xml_node node);
    void MarkDeleted();
    void Touch() const;
    std::string LayoutPart() const;
    // The a:theme of the slide's master; null when there is none.
    pugi::xml_node Theme() const;
    // Tag storage: the tags part, created on first write.
    pugi::xml_node TagList(bool create);
    unsigned NextShapeId() const;

private:
    std::weak_ptr<CPptPresentation> m_presentation;
    std::string m_part;
    unsigned m_slideId;
    std::map<void*, std::shared_ptr<CPptShape>> m_shapes;
    mutable std::vector<pugi::xml_node> m_shapeNodes;
    mutable bool m_shapeNodesKept = false;
    bool m_deleted = false;
};
