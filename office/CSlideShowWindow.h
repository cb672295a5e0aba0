#pragma once

#include <wx/bitmap.h>
#include <wx/frame.h>
#include <wx/timer.h>

#include <map>
#include <memory>
#include <string>

class CPptShape;
class CPptSlide;
class CPptSlideShowWindow;
class wxDC;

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
    void DrawShape(wxDC& dc, const std::shared_ptr<CPptShape>& shape, double scale,
                   const wxPoint& origin);
    wxBitmap PictureOf(const std::shared_ptr<CPptSlide>& slide, const std::string& relId);

    std::shared_ptr<CPptSlideShowWindow> m_show;
    std::map<std::string, wxImage> m_pictures;
    bool m_closing = false;
    wxTimer m_advanceTimer;
};
