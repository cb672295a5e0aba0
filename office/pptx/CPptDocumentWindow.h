#pragma once

#include "office/pptx/CPptSelection.h"

#include <memory>
#include <vector>

class CPptPresentation;
class CPptShape;
class CPptSlide;

// The editing window of a presentation opened with a window: it knows which
// slides and shapes are selected. The window on screen in which a teacher
// edits slides is the authoring page's; this holds the state it shows.
class CPptDocumentWindow : public std::enable_shared_from_this<CPptDocumentWindow>
{
public:
    explicit CPptDocumentWindow(std::weak_ptr<CPptPresentation> presentation)
        : m_presentation(std::move(presentation))
    {
    }

    CPptSelection GetSelection();
    std::shared_ptr<CPptPresentation> GetPresentation() const;

    // Engine-internal from here on.
    std::vector<std::shared_ptr<CPptSlide>> SelectedSlides() const;
    std::vector<std::shared_ptr<CPptShape>> SelectedShapes() const;
    void SelectSlide(const std::shared_ptr<CPptSlide>& slide);
    void SelectShape(const std::shared_ptr<CPptShape>& shape, bool replace);
    // Called when a slide goes away: the selection moves to a neighbour.
    void SlideRemoved(const CPptSlide* slide, int formerIndex);
    // Quietly selects `slide` when nothing is selected yet.
    void SelectIfEmpty(const std::shared_ptr<CPptSlide>& slide);

private:
    std::weak_ptr<CPptPresentation> m_presentation;
    std::vector<std::weak_ptr<CPptSlide>> m_slides;
    std::vector<std::weak_ptr<CPptShape>> m_shapes;
};
