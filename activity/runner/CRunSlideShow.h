#pragma once

#include <string>
#include <vector>

// One shape of a slide as the runner reads it.
struct CSlideShape
{
    std::string name;
    std::string text;
    bool isPicture = false; // picture shapes (types 11 and 13)
};

// The running slide show as the activity-run core sees it. The run window
// implements it over the presentation engine: slide-show window 1 and the
// activity's presentation. Slides are numbered from 1.
class CRunSlideShow
{
public:
    virtual ~CRunSlideShow() = default;

    // Slide shown by the show (0 when no show runs).
    virtual int GetCurrentSlide() = 0;
    virtual int GetSlideCount() = 0;
    virtual void GotoSlide(int slide) = 0;
    // Shapes of `slide` in their order (empty when there is no such slide).
    virtual std::vector<CSlideShape> GetShapes(int slide) = 0;
    // Ends the show (end of the activity).
    virtual void EndShow() {}
};
