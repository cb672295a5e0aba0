#pragma once

#include <memory>

class CPptPresentation;
class CPptSlideShowWindow;

// How a presentation's slide show runs, and Run to start it. The values are
// kept as the callers set them; the show always runs over all slides.
class CPptSlideShowSettings
{
public:
    explicit CPptSlideShowSettings(std::weak_ptr<CPptPresentation> presentation)
        : m_presentation(std::move(presentation))
    {
    }

    int ShowType = 1; // 1 speaker, full screen
    int LoopUntilStopped = 0;
    int ShowWithNarration = -1;
    int ShowWithAnimation = -1;
    int RangeType = 1;   // 1 all slides
    int AdvanceMode = 1; // 1 manual

    // Starts the show on the first slide (SlideShowNextSlide fires for it)
    // and returns its window; raises CPptError for a presentation without
    // slides.
    std::shared_ptr<CPptSlideShowWindow> Run();

private:
    std::weak_ptr<CPptPresentation> m_presentation;
};
