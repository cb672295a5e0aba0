/*
 * Reports a window's selection and hands it out as ranges that keep their own list of slides or
 * shapes.
 */
#include "office/pptx/CPptSelection.h"

#include "office/pptx/CPptDocumentWindow.h"
#include "office/pptx/CPptError.h"

// Selected shapes take precedence: with a slide and a shape both selected the answer is kShapes,
// and kSlides needs an empty shape selection.
int CPptSelection::GetType() const
{
    if (!m_window->SelectedShapes().empty())
        return kShapes;
    return m_window->SelectedSlides().empty() ? kNone : kSlides;
}

CPptSlideRange CPptSelection::GetSlideRange() const
{
    m_window->GetPresentation();
    std::vector<std::shared_ptr<CPptSlide>> slides = m_window->SelectedSlides();
    if (slides.empty())
        throw CPptError("Nothing appropriate is selected: no slide.");
    return CPptSlideRange(std::move(slides));
}

CPptShapeRange CPptSelection::GetShapeRange() const
{
    m_window->GetPresentation();
    std::vector<std::shared_ptr<CPptShape>> shapes = m_window->SelectedShapes();
    if (shapes.empty())
        throw CPptError("Nothing appropriate is selected: no shape.");
    return CPptShapeRange(std::move(shapes));
}
