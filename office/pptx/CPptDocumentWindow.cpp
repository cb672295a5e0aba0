/*
 * Tracks which slides and shapes are selected in a document window and tells the application's
 * event sinks when that changes. The selection is held by weak pointers, and SelectedSlides and
 * SelectedShapes leave out whatever is gone or deleted, so callers see only live objects. The
 * selecting methods store the new state first and fire events last, so handlers read the new
 * selection.
 */
#include "office/pptx/CPptDocumentWindow.h"

#include "office/pptx/CPptApplication.h"
#include "office/pptx/CPptError.h"
#include "office/pptx/CPptPresentation.h"
#include "office/pptx/CPptShape.h"
#include "office/pptx/CPptSlide.h"

CPptSelection CPptDocumentWindow::GetSelection()
{
    // Called only for its check: it raises when the presentation is closed.
    GetPresentation();
    return CPptSelection(shared_from_this());
}

std::shared_ptr<CPptPresentation> CPptDocumentWindow::GetPresentation() const
{
    std::shared_ptr<CPptPresentation> presentation = m_presentation.lock();
    if (!presentation || presentation->IsClosed())
        throw CPptError("The window has been closed.");
    return presentation;
}

std::vector<std::shared_ptr<CPptSlide>> CPptDocumentWindow::SelectedSlides() const
{
    std::vector<std::shared_ptr<CPptSlide>> out;
    for (const auto& weak : m_slides)
        if (auto slide = weak.lock(); slide && !slide->IsDeleted())
            out.push_back(slide);
    return out;
}

std::vector<std::shared_ptr<CPptShape>> CPptDocumentWindow::SelectedShapes() const
{
    std::vector<std::shared_ptr<CPptShape>> out;
    for (const auto& weak : m_shapes)
        if (auto shape = weak.lock(); shape && !shape->IsDeleted())
            out.push_back(shape);
    return out;
}

void CPptDocumentWindow::SelectSlide(const std::shared_ptr<CPptSlide>& slide)
{
    std::shared_ptr<CPptApplication> app = GetPresentation()->GetApplication();
    m_slides = {slide};
    m_shapes.clear();
    app->SetActiveWindow(shared_from_this());
    app->FireSlideSelectionChanged(CPptSlideRange(SelectedSlides()));
    app->FireWindowSelectionChange(CPptSelection(shared_from_this()));
}

void CPptDocumentWindow::SelectShape(const std::shared_ptr<CPptShape>& shape, bool replace)
{
    std::shared_ptr<CPptApplication> app = GetPresentation()->GetApplication();
    std::shared_ptr<CPptSlide> slide = shape->GetParent();
    // Must be worked out before m_slides is overwritten. It is also true when several slides were
    // selected, even if the shape's slide was among them.
    bool slideChanged = SelectedSlides().size() != 1 || SelectedSlides().front() != slide;
    // Shapes of another slide are dropped even when replace is false, so a shape selection stays
    // within one slide.
    if (replace || slideChanged)
        m_shapes.clear();
    m_slides = {slide};
    m_shapes.push_back(shape);
    app->SetActiveWindow(shared_from_this());
    if (slideChanged)
        app->FireSlideSelectionChanged(CPptSlideRange(SelectedSlides()));
    app->FireWindowSelectionChange(CPptSelection(shared_from_this()));
}

// Expects the slide to be out of the list already but its object still alive, as the match is by
// address; formerIndex counts from 1.
void CPptDocumentWindow::SlideRemoved(const CPptSlide* slide, int formerIndex)
{
    bool wasSelected = false;
    for (const auto& weak : m_slides)
        if (weak.lock().get() == slide)
            wasSelected = true;
    // Locked directly rather than through GetPresentation, which would raise for a closed
    // presentation.
    std::shared_ptr<CPptPresentation> presentation = m_presentation.lock();
    if (!wasSelected || !presentation)
        return;
    m_shapes.clear();
    m_slides.clear();
    auto& slides = presentation->SlideList();
    if (slides.empty())
        return;
    // The slide that moved into the place, or the new last one.
    int index = std::min(formerIndex, static_cast<int>(slides.size()));
    // With slide 3 of 5 removed, min(3, 4) picks slides[2], the former fourth; with slide 5
    // removed, min(5, 4) picks slides[3], the new last.
    m_slides = {slides[index - 1]};
    if (auto app = presentation->GetApplication())
        app->FireSlideSelectionChanged(CPptSlideRange(SelectedSlides()));
}

// Sets the slide without firing events or making the window active. A selection whose slides have
// all been deleted counts as empty.
void CPptDocumentWindow::SelectIfEmpty(const std::shared_ptr<CPptSlide>& slide)
{
    if (SelectedSlides().empty())
        m_slides = {slide};
}
