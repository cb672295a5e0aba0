#pragma once

#include "office/pptx/CPptSlideShowTransition.h"

#include <memory>
#include <string>
#include <vector>

class CPptSlide;

// A set of slides (the selected ones); single-slide properties read the
// first.
class CPptSlideRange
{
public:
    explicit CPptSlideRange(std::vector<std::shared_ptr<CPptSlide>> slides)
        : m_slides(std::move(slides))
    {
    }

    int GetCount() const { return static_cast<int>(m_slides.size()); }
    std::shared_ptr<CPptSlide> Item(int index) const;
    int GetSlideIndex() const;
    std::string GetName() const;
    // The transition of the range's first slide (the callers' ranges hold
    // one slide each).
    CPptSlideShowTransition GetSlideShowTransition() const
    {
        return CPptSlideShowTransition(Item(1));
    }
    // Deletes every slide of the range.
    void Delete() const;

private:
    std::vector<std::shared_ptr<CPptSlide>> m_slides;
};
