#pragma once

#include <memory>
#include <string>

class CPptPresentation;
class CPptSlide;
class CPptSlideRange;

// The slides of a presentation, numbered from 1 in show order.
class CPptSlides
{
public:
    explicit CPptSlides(std::shared_ptr<CPptPresentation> presentation)
        : m_presentation(std::move(presentation))
    {
    }

    int GetCount() const;
    std::shared_ptr<CPptSlide> Item(int index) const;
    // By slide name, without regard to case.
    std::shared_ptr<CPptSlide> Item(const std::string& name) const;
    // The slide at `index` as a range of one; raises CPptError outside
    // 1..Count.
    CPptSlideRange Range(int index) const;
    // A new slide at `index` (1 .. Count + 1). layout: 1 title, 2 title and
    // content, 11 title only, 12 blank.
    std::shared_ptr<CPptSlide> Add(int index, int layout) const;
    // Copies slides first..last of another file (with their pictures, tags
    // and names) in after slide `index` (0 puts them first). last -1 means
    // the file's last slide. Returns how many were inserted.
    int InsertFromFile(const std::string& fileName, int index, int slideStart = 1,
                       int slideEnd = -1) const;

private:
    std::shared_ptr<CPptPresentation> m_presentation;
};
