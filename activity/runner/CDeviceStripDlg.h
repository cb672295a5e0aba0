#pragma once

#include "activity/runner/CDeviceStripLayout.h"
#include "ui/CShapedCharacters.h"
#include "ui/CShapedText.h"

#include <wx/frame.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CAppMessageEvent;
class CDeviceStripModel;

// The strip of participants' buttons over the slide show: one drawn button
// per participant in its state colour, in rows of 25 across the top, in
// columns at the left or right edge, or floating where the teacher dropped
// it. The buttons only display: a press anywhere drags the strip. A change
// of colours repaints only the buttons that changed, when the screen next
// paints: answers arriving at the line rate cost a few buttons a frame.
class CDeviceStripDlg : public wxFrame
{
public:
    enum
    {
        IDD = 167,
        IDC_TEMPLATE = 8000,
    };
    static constexpr int WM_STRIP_DOCK = 0x7E9;

    // `caption` gives button i's text (1-based).
    CDeviceStripDlg(wxWindow* parent, const CDeviceStripModel& model,
                    std::function<std::string(int)> caption);

    // Prepares the strip for the host family (1 MT310/MI150, 2 MT620) with
    // `reservedWidth` pixels kept free at the right for the answer timer.
    void OnInitDialog(int hostFamily, int reservedWidth);
    // The participants changed (logins, a new roster) or their colours.
    void RefreshButtons();
    void Relayout();
    void LayoutTop();
    void LayoutLeft();
    void LayoutRight();
    void LayoutFloating();

    int GetButtonAt(const wxPoint& clientPoint) const;
    // Button i's rectangle in the strip (i from 1); empty when none.
    wxRect GetButtonRect(int i) const;
    CDeviceStripLayout& StripLayout() { return m_layout; }
    int GetLastButton() const;
    // Draws the whole strip into `dc`.
    void Draw(wxDC& dc);
    // How many buttons the last paint of the window drew.
    int GetLastPaintCount() const { return m_lastPaintCount; }

    int m_reservedWidth = 0;

private:
    void Apply(const CDeviceStripLayout::Rect& r);
    // Everything repaints: a new size, place or arrangement.
    void RefreshAll();
    // Only the buttons whose colour moved on since they were last refreshed.
    void RefreshChanged();
    // Draws the buttons that meet `area` (all of them without one).
    int DrawButtons(wxDC& dc, const wxRegion* area);
    CDeviceStripLayout::Rect Current() const;
    void OnPaint(wxPaintEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    void OnKey(wxKeyEvent& event);
    void OnAppMessage(CAppMessageEvent& event);
    void OnIdle(wxIdleEvent& event);
    void OnShow(wxShowEvent& event);
    void OnMove(wxMoveEvent& event);
    // Back where the strip was laid out or dropped, repainted.
    void PutBack();

    const CDeviceStripModel& m_model;
    std::function<std::string(int)> m_caption;
    CDeviceStripLayout m_layout;
    wxRect m_screen;
    int m_shownCount = -1;
    unsigned m_shownRevision = 0;
    bool m_dragging = false;
    wxPoint m_dragOffset;
    wxRect m_placed;       // where the strip was laid out or dropped, on the screen
    int m_placeChecks = 0; // moves by the window manager still put right
    // Each button's colour as last refreshed (index 0 unused).
    std::vector<uint32_t> m_refreshedColours;
    // Each button's caption, laid out once: laying text out is most of the
    // cost of drawing a button.
    std::vector<CShapedText> m_captions;
    CShapedCharacters m_numerals;
    wxFont m_buttonFont;
    int m_buttonPoints = 0;
    int m_lastPaintCount = 0;
    wxWindow* m_canvas = nullptr; // where the buttons are drawn and pressed
};
