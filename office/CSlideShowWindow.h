#pragma once

#include "office/CSlideRenderer.h"

#include <wx/frame.h>
#include <wx/timer.h>

#include <memory>

class CPptSlideShowWindow;

// The full-screen window in which the class sees the running slide show. It
// draws the shown slide (text boxes, auto shapes, pictures, tables; hidden
// shapes are left out), turns keys and clicks into the show's Next,
// Previous and Exit, and closes itself when the show ends.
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
    // What a key press does: true when the key was one of the show's.
    bool HandleKey(int keyCode);

private:
    void OnPaint(wxPaintEvent& event);
    void OnKey(wxKeyEvent& event);
    void OnClick(wxMouseEvent& event);
    void ShowChanged();
    void OnAdvanceTimer(wxTimerEvent& event);

    std::shared_ptr<CPptSlideShowWindow> m_show;
    CSlideRenderer m_renderer;
    bool m_closing = false;
    static bool s_coverPlainly;
    wxTimer m_advanceTimer;
};
