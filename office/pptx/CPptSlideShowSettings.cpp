/*
 * Turns the stored settings into the options of one show, creates its window and starts it. The
 * window is registered with the application and given its display before its view starts.
 */
#include "office/pptx/CPptSlideShowSettings.h"

#include "office/pptx/CPptApplication.h"
#include "office/pptx/CPptError.h"
#include "office/pptx/CPptPresentation.h"
#include "office/pptx/CPptSlideShowView.h"
#include "office/pptx/CPptSlideShowWindow.h"

#include <algorithm>

std::shared_ptr<CPptSlideShowWindow> CPptSlideShowSettings::Run()
{
    std::shared_ptr<CPptPresentation> presentation = m_presentation.lock();
    if (!presentation)
        throw CPptError("The presentation has been closed.");
    presentation->CheckOpen();
    // This check also guarantees a count of at least 1, which the clamps below need for a valid
    // range.
    if (presentation->SlideList().empty())
        throw CPptError("A slide show needs at least one slide.");
    std::shared_ptr<CPptApplication> app = presentation->GetApplication();
    const int count = static_cast<int>(presentation->SlideList().size());
    CPptSlideShowWindow::Options options;
    options.first = 1;
    options.last = count;
    if (RangeType == 2)
    {
        options.first = std::clamp(StartingSlide, 1, count);
        // The lower bound is the clamped start, so the range is never reversed: with 5 slides, 4
        // to 2 becomes 4 to 4, and 0 to 9 becomes 1 to 5.
        options.last = std::clamp(EndingSlide, options.first, count);
    }
    options.kiosk = ShowType == 3;
    options.loop = LoopUntilStopped != 0 || options.kiosk;
    // Kiosk overrides both the loop setting and manual advance.
    options.useTimings = AdvanceMode != 1 || options.kiosk;
    options.inWindow = ShowType == 2;
    std::shared_ptr<CPptSlideShowWindow> window =
        CPptSlideShowWindow::Create(app, presentation, options);
    app->ShowWindows().push_back(window);
    app->StartShowDisplay(window);
    window->GetView()->Start();
    return window;
}
