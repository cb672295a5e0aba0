/*
 * Moves a running slide show through its slides. Next, Previous and GotoSlide check the state and
 * choose a position, then Show stores it, has the window notified and fires the application's
 * event. Exit ends the show for good: afterwards GetSlide and the moves throw CPptError. Positions
 * count from 1, and the slide list is read afresh on each call.
 */
#include "office/CPptSlideShowView.h"

#include "office/CPptApplication.h"
#include "office/CPptError.h"
#include "office/CPptPresentation.h"
#include "office/CPptSlide.h"
#include "office/CPptSlideShowWindow.h"

#include <algorithm>

std::shared_ptr<CPptSlide> CPptSlideShowView::GetSlide() const
{
    std::shared_ptr<CPptSlideShowWindow> window = m_window.lock();
    if (m_state != kRunning || !window)
        throw CPptError("The slide show has ended.");
    auto& slides = window->GetPresentation()->SlideList();
    // The list can have become shorter since Show stored the position, so the range is checked
    // again before indexing.
    if (m_position < 1 || m_position > static_cast<int>(slides.size()))
        throw CPptError("The slide show has no current slide.");
    return slides[m_position - 1];
}

void CPptSlideShowView::Start()
{
    Show(1);
}

void CPptSlideShowView::Show(int position)
{
    std::shared_ptr<CPptSlideShowWindow> window = m_window.lock();
    if (!window)
        return;
    // Stored before the notification and the event, so a handler that calls GetSlide gets the new
    // slide.
    m_position = position;
    window->NotifyDisplay();
    if (auto app = window->Application())
        app->FireSlideShowNextSlide(window);
}

void CPptSlideShowView::Next()
{
    if (m_state != kRunning)
        throw CPptError("The slide show has ended.");
    std::shared_ptr<CPptSlideShowWindow> window = m_window.lock();
    int count = static_cast<int>(window->GetPresentation()->SlideList().size());
    // With 3 slides, position 2 moves to 3; from 3 a looping show returns to 1 and any other ends.
    if (m_position < count)
        Show(m_position + 1);
    else if (m_loop && count > 0)
        Show(1);
    else
        Exit();
}

void CPptSlideShowView::Previous()
{
    if (m_state != kRunning)
        throw CPptError("The slide show has ended.");
    // On the first slide nothing happens; going back does not wrap, even in a looping show.
    if (m_position > 1)
        Show(m_position - 1);
}

void CPptSlideShowView::GotoSlide(int index, int /*resetSlide*/)
{
    if (m_state != kRunning)
        throw CPptError("The slide show has ended.");
    std::shared_ptr<CPptSlideShowWindow> window = m_window.lock();
    int count = static_cast<int>(window->GetPresentation()->SlideList().size());
    if (index < 1 || index > count)
        throw CPptError("GotoSlide: no slide " + std::to_string(index));
    Show(index);
}

void CPptSlideShowView::Exit()
{
    if (m_state != kRunning)
        return;
    // Set before the end event fires, so an Exit called from a handler returns at once instead of
    // ending the show twice.
    m_state = kDone;
    std::shared_ptr<CPptSlideShowWindow> window = m_window.lock();
    if (!window)
        return;
    std::shared_ptr<CPptApplication> app = window->Application();
    if (app)
    {
        auto& shows = app->ShowWindows();
        // The local pointer keeps the window alive once the list has dropped it, as the calls
        // below still use it.
        shows.erase(std::remove(shows.begin(), shows.end(), window), shows.end());
    }
    window->NotifyDisplay();
    if (app)
        app->FireSlideShowEnd(window->GetPresentation());
}
