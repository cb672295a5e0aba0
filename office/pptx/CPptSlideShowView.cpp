/*
 * Moves a running slide show from slide to slide until it ends. Next, Previous and GotoSlide first
 * check that the show still runs, take their limits from the current slide count, and finish in
 * Show or Exit, which redraw the display before firing the application event. The slide list is
 * read afresh on each call, so slides deleted meanwhile are noticed. The window is held weakly
 * because it owns this view.
 */
#include "office/pptx/CPptSlideShowView.h"

#include "office/pptx/CPptApplication.h"
#include "office/pptx/CPptError.h"
#include "office/pptx/CPptPresentation.h"
#include "office/pptx/CPptSlide.h"
#include "office/pptx/CPptSlideShowTransition.h"
#include "office/pptx/CPptSlideShowWindow.h"

#include <algorithm>

std::shared_ptr<CPptSlide> CPptSlideShowView::GetSlide() const
{
    std::shared_ptr<CPptSlideShowWindow> window = m_window.lock();
    if (m_state != kRunning || !window)
        throw CPptError("The slide show has ended.");
    auto& slides = window->GetPresentation()->SlideList();
    // The position is 0 before Start and may lie past the end once slides are deleted.
    if (m_position < 1 || m_position > static_cast<int>(slides.size()))
        throw CPptError("The slide show has no current slide.");
    return slides[m_position - 1];
}

void CPptSlideShowView::Range(int& first, int& last) const
{
    std::shared_ptr<CPptSlideShowWindow> window = m_window.lock();
    const int count = window ? static_cast<int>(window->GetPresentation()->SlideList().size()) : 0;
    first = window ? window->GetOptions().first : 1;
    // With a range of 3 to 5 and a deck cut to two slides, last becomes 2 and first is then pulled
    // down to 2.
    last = window ? std::min(window->GetOptions().last, count) : count;
    // Slides deleted while the show runs shrink the range.
    first = std::min(first, std::max(last, 1));
}

void CPptSlideShowView::Start()
{
    int first, last;
    Range(first, last);
    Show(first);
}

int CPptSlideShowView::GetAdvanceMs() const
{
    std::shared_ptr<CPptSlideShowWindow> window = m_window.lock();
    if (m_state != kRunning || !window || !window->GetOptions().useTimings)
        return -1;
    CPptSlideShowTransition transition(GetSlide());
    if (!transition.GetAdvanceOnTime())
        return -1;
    return static_cast<int>(transition.GetAdvanceTime() * 1000);
}

bool CPptSlideShowView::AdvancesOnClick() const
{
    std::shared_ptr<CPptSlideShowWindow> window = m_window.lock();
    if (m_state != kRunning || !window || window->GetOptions().kiosk)
        return false;
    return CPptSlideShowTransition(GetSlide()).GetAdvanceOnClick() != 0;
}

void CPptSlideShowView::Show(int position)
{
    std::shared_ptr<CPptSlideShowWindow> window = m_window.lock();
    if (!window)
        return;
    // Stored before the callbacks, so a watcher or event handler that asks for the slide gets the
    // new one.
    m_position = position;
    window->NotifyDisplay();
    if (auto app = window->Application())
        app->FireSlideShowNextSlide(window);
}

void CPptSlideShowView::Next()
{
    if (m_state != kRunning)
        throw CPptError("The slide show has ended.");
    int first, last;
    Range(first, last);
    // On an empty deck last is 0, so even a looping show goes on to Exit.
    if (m_position < last)
        Show(m_position + 1);
    else if (m_loop && last > 0)
        Show(first);
    else
        Exit();
}

void CPptSlideShowView::Previous()
{
    if (m_state != kRunning)
        throw CPptError("The slide show has ended.");
    int first, last;
    Range(first, last);
    if (m_position > first)
        Show(m_position - 1);
}

// The limit is the whole deck, not the show's range, so a jump may land outside that range.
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
    // Set before the callbacks, so a handler that calls Exit again returns at once and the end is
    // reported once.
    m_state = kDone;
    std::shared_ptr<CPptSlideShowWindow> window = m_window.lock();
    if (!window)
        return;
    std::shared_ptr<CPptApplication> app = window->Application();
    if (app)
    {
        auto& shows = app->ShowWindows();
        // The local pointer keeps the window alive for the calls below after the list drops it.
        shows.erase(std::remove(shows.begin(), shows.end(), window), shows.end());
    }
    window->NotifyDisplay();
    if (app)
        app->FireSlideShowEnd(window->GetPresentation());
}
