#pragma once

#include <memory>

class CPptSlide;
class CPptSlideShowWindow;

// The slide show as a state machine: running on one slide, or done. Every
// change of slide fires SlideShowNextSlide; the end fires SlideShowEnd once.
class CPptSlideShowView
{
public:
    static constexpr int kRunning = 1;
    static constexpr int kDone = 5;

    CPptSlideShowView(std::weak_ptr<CPptSlideShowWindow> window, bool loop)
        : m_window(std::move(window)), m_loop(loop)
    {
    }

    // The shown slide; raises CPptError after the show ended.
    std::shared_ptr<CPptSlide> GetSlide() const;
    int GetCurrentShowPosition() const { return m_position; }
    int GetState() const { return m_state; }
    // Milliseconds after which the shown slide moves on by itself, -1 when
    // it waits (it does not advance on time, or the show ignores timings).
    int GetAdvanceMs() const;
    // Whether a click on the show moves it on from the shown slide.
    bool AdvancesOnClick() const;
    // Past the last slide of the range the show ends (or starts again at the
    // range's first when it loops).
    void Next();
    void Previous();
    void GotoSlide(int index, int resetSlide = -1);
    void Exit();

    // Engine-internal: shows the first slide.
    void Start();

private:
    void Show(int position);
    void Range(int& first, int& last) const;

    std::weak_ptr<CPptSlideShowWindow> m_window;
    int m_position = 0;
    int m_state = kRunning;
    bool m_loop = false;
};
