/*
 * Checks access to a fixed list of slides and passes calls on to them; the single-slide getters go
 * through Item(1), so an empty range raises.
 */
#include "office/pptx/CPptSlideRange.h"

#include "office/pptx/CPptError.h"
#include "office/pptx/CPptSlide.h"

std::shared_ptr<CPptSlide> CPptSlideRange::Item(int index) const
{
    if (index < 1 || index > GetCount())
        throw CPptError("SlideRange.Item: no slide " + std::to_string(index));
    return m_slides[index - 1];
}

int CPptSlideRange::GetSlideIndex() const
{
    return Item(1)->GetSlideIndex();
}

std::string CPptSlideRange::GetName() const
{
    return Item(1)->GetName();
}

void CPptSlideRange::Delete() const
{
    if (m_slides.empty())
        throw CPptError("SlideRange.Delete: no slide.");
    // A slide already deleted is skipped, since its Delete would raise and leave the rest undone.
    for (const auto& slide : m_slides)
        if (!slide->IsDeleted())
            slide->Delete();
}
