/*
 * Builds a show window together with its view and passes change notices on to the display watcher,
 * if one is set.
 */
#include "office/pptx/CPptSlideShowWindow.h"

#include "office/pptx/CPptSlideShowView.h"

std::shared_ptr<CPptSlideShowWindow>
CPptSlideShowWindow::Create(std::shared_ptr<CPptApplication> app,
                            std::shared_ptr<CPptPresentation> pres, const Options& options)
{
    std::shared_ptr<CPptSlideShowWindow> window(new CPptSlideShowWindow());
    window->m_app = app;
    window->m_presentation = std::move(pres);
    window->m_options = options;
    // The view takes the window as a weak pointer; a shared one would make a cycle that keeps both
    // alive.
    window->m_view = std::make_shared<CPptSlideShowView>(window, options.loop);
    return window;
}

void CPptSlideShowWindow::NotifyDisplay() const
{
    if (m_watcher)
        m_watcher();
}
