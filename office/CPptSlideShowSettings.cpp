/*
 * Starts a slide show; a closed or empty presentation is refused first, so such a failure leaves
 * no window behind.
 */
#include "office/CPptSlideShowSettings.h"

#include "office/CPptApplication.h"
#include "office/CPptError.h"
#include "office/CPptPresentation.h"
#include "office/CPptSlideShowView.h"
#include "office/CPptSlideShowWindow.h"

std::shared_ptr<CPptSlideShowWindow> CPptSlideShowSettings::Run()
{
    std::shared_ptr<CPptPresentation> presentation = m_presentation.lock();
    if (!presentation)
        throw CPptError("The presentation has been closed.");
    presentation->CheckOpen();
    if (presentation->SlideList().empty())
        throw CPptError("A slide show needs at least one slide.");
    std::shared_ptr<CPptApplication> app = presentation->GetApplication();
    std::shared_ptr<CPptSlideShowWindow> window =
        CPptSlideShowWindow::Create(app, presentation, LoopUntilStopped != 0);
    // Listed before Start(), which fires the first SlideShowNextSlide, so a handler already finds
    // the window there. CPptSlideShowView::Exit takes it out again.
    app->ShowWindows().push_back(window);
    app->StartShowDisplay(window);
    window->GetView()->Start();
    return window;
}
