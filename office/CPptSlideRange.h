#pragma once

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
    // Deletes every slide of the range.
    void Delete() const;

private:
    std::vector<std::shared_ptr<CPptSlide>> m_slides;
};
