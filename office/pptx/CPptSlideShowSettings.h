#pragma once

#include <memory>

class CPptPresentation;
class CPptSlideShowWindow;

// How a presentation's slide show runs, and Run to start it. The values
// take effect at the next Run.
class CPptSlideShowSettings
{
public:
    explicit CPptSlideShowSettings(std::weak_ptr<CPptPresentation> presentation)
        : m_presentation(std::move(presentation))
    {
    }

    // 1 speaker (full screen), 2 in a window, 3 kiosk (full screen, loops,
    // moves on by the slide timings only).
    int ShowType = 1;
    int LoopUntilStopped = 0;
    int ShowWithNarration = -1;
    int ShowWithAnimation = -1;
    // 1 all slides, 2 StartingSlide to EndingSlide, 3 a named show (all
    // slides here: the engine keeps no named shows).
    int RangeType = 1;
    int StartingSlide = 1;
    int EndingSlide = 1;
    // 1 manual (slide timings ignored), 2 slide timings: a slide that
    // advances on time moves on by itself, as presentations do by default.
    int AdvanceMode = 2;

    // Starts the show on the first slide of its range (SlideShowNextSlide
    // fires for it) and returns its window; raises CPptError for a
    // presentation without slides.
    std::shared_ptr<CPptSlideShowWindow> Run();

private:
    std::weak_ptr<CPptPresentation> m_presentation;
};
