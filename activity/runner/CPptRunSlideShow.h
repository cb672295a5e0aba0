#pragma once

#include "activity/runner/CRunSlideShow.h"

#include <memory>

class CPptPresentation;
class CPptSlideShowWindow;

// The running slide show of the activity's presentation, over the
// presentation engine: slide-show window 1 and the quiz presentation the
// launcher opened for the run. Without a presentation (an answer-sheet quiz)
// or a show, it reports no slide.
class CPptRunSlideShow : public CRunSlideShow
{
public:
    int GetCurrentSlide() override;
    int GetSlideCount() override;
    void GotoSlide(int slide) override;
    std::vector<CSlideShape> GetShapes(int slide) override;
    void EndShow() override;

    // Sets the show settings (speaker, no loop, narration and animation,
    // every slide, slide timings) and runs the show from slide 1; false when
    // there is no presentation or it has no slides.
    bool Start();
    bool IsRunning();

private:
    std::shared_ptr<CPptPresentation> Presentation() const;
    std::shared_ptr<CPptSlideShowWindow> Show();
};
