/*
 * Looks up slides by number or name in the presentation's own list, and hands adding and inserting
 * over to the presentation. The lookups check first that the presentation is open, and a slide
 * that is not found raises CPptError instead of giving a null pointer.
 */
#include "office/pptx/CPptSlides.h"

#include "office/package/COfficeXml.h"
#include "office/pptx/CPptError.h"
#include "office/pptx/CPptPresentation.h"
#include "office/pptx/CPptSlide.h"
#include "office/pptx/CPptSlideRange.h"

int CPptSlides::GetCount() const
{
    m_presentation->CheckOpen();
    return static_cast<int>(m_presentation->SlideList().size());
}

std::shared_ptr<CPptSlide> CPptSlides::Item(int index) const
{
    m_presentation->CheckOpen();
    auto& slides = m_presentation->SlideList();
    if (index < 1 || index > static_cast<int>(slides.size()))
        throw CPptError("Slides.Item: no slide " + std::to_string(index));
    return slides[index - 1];
}

// Walks the slides in show order, so the first one wins when two names differ only in case.
std::shared_ptr<CPptSlide> CPptSlides::Item(const std::string& name) const
{
    m_presentation->CheckOpen();
    for (const auto& slide : m_presentation->SlideList())
        if (EqualNoCase(slide->GetName(), name))
            return slide;
    throw CPptError("Slides.Item: no slide named " + name);
}

// Item does the open and bounds checks, so a range is built only for a slide that exists.
CPptSlideRange CPptSlides::Range(int index) const
{
    return CPptSlideRange({Item(index)});
}

std::shared_ptr<CPptSlide> CPptSlides::Add(int index, int layout) const
{
    return m_presentation->AddSlide(index, layout);
}

int CPptSlides::InsertFromFile(const std::string& fileName, int index, int slideStart,
                               int slideEnd) const
{
    return m_presentation->InsertSlidesFrom(fileName, index, slideStart, slideEnd);
}
