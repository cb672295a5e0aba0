#pragma once

#include "office/pptx/CSlideRenderer.h"

#include <wx/frame.h>
#include <wx/timer.h>

#include <cairo.h>

#include <memory>

class CPptSlide;
class CPptSlideShowWindow;
class wxIdleEvent;

// The full-screen window in which the class sees the running slide show. It
// draws the shown slide as the slide renderer draws it, turns keys and
// clicks into the show's Next, Previous and Exit, and closes itself when the
// show ends. Once a slide is on the screen, the next one is drawn off the
// screen while the program is idle, so the key that moves on shows it at
// once.
class CSlideShowWindow : public wxFrame
{
public:
    explicit CSlideShowWindow(std::shared_ptr<CPptSlideShowWindow> show);
    ~CSlideShowWindow() override;

    // Makes every slide show started from now on open one of these windows.
    static void Install();
    // While set, a show opened covers the screen as a maximised window
    // without a frame instead of taking the window manager's full-screen
    // state: managers put a full-screen window (or a frameless one of the
    // screen's size) that has the focus over windows that stay on top, and
    // an activity's bar and pop-ups must stay over its show.
    static void SetCoverScreenPlainly(bool plainly);

    // Draws the shown slide into `dc`, scaled to fit `size` and centred.
    void Render(wxDC& dc, const wxSize& size);
    // Whether the slide after the shown one is drawn and waiting.
    bool NextIsReady() const;
    // Milliseconds the window's own thread spent decoding pictures.
    double DecodingMilliseconds() const { return m_renderer.DecodingMilliseconds(); }
    // What a key press does: true when the key was one of the show's.
    bool HandleKey(int keyCode);

private:
    void OnPaint(wxPaintEvent& event);
    void OnKey(wxKeyEvent& event);
    void OnClick(wxMouseEvent& event);
    void ShowChanged();
    void OnAdvanceTimer(wxTimerEvent& event);
    void OnIdle(wxIdleEvent& event);

    // A slide drawn off the screen at one size, kept until the presentation
    // changes.
    struct Drawn
    {
        const CPptSlide* slide = nullptr;
        unsigned long long revision = 0;
        wxSize size;
        cairo_surface_t* surface = nullptr;
        unsigned long long used = 0;
    };
    cairo_surface_t* DrawnSlide(const std::shared_ptr<CPptSlide>& slide, const wxSize& size,
                                bool draw);
    // The slide `ahead` places after the shown one, as the show moves on.
    std::shared_ptr<CPptSlide> NextSlide(int ahead = 1) const;

    std::shared_ptr<CPptSlideShowWindow> m_show;
    CSlideRenderer m_renderer;
    bool m_closing = false;
    static bool s_coverPlainly;
    wxTimer m_advanceTimer;
    // The shown slide and the one after it.
    Drawn m_drawn[2];
    unsigned long long m_uses = 0;
    wxSize m_shownSize;
};
