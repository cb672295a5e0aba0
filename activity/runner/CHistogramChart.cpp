/*
 * Paints a three-bar percentage chart from the view handed to SetView, which stores it and asks
 * for a repaint. The axis, ticks and bars all derive from the current client size through AxisY,
 * TopY and GetFullScale, so they stay in step when the window is resized. Colours, captions and
 * bars are matched by position, in the order right, wrong, missing.
 */
#include "activity/runner/CHistogramChart.h"

#include "ui/ColorRef.h"

#include <algorithm>
#include <wx/dcbuffer.h>

namespace
{
// A COLORREF holds blue, green, red from the high byte down, so 0x208546 is red 0x46, green 0x85
// and blue 0x20.
constexpr COLORREF kBarColors[3] = {0x208546, 0xB52EC1, 0xC1512E}; // green, purple, blue
const char* const kCaptions[3] = {"  Percentage of Correct Answers",
                                  "Percentage of Incorrect Answers", "No Response"};
constexpr int kBarWidth = 57;
constexpr int kAxisLeft = 60;
constexpr int kTopMargin = 40; // room for the label over a full bar
constexpr int kBottomMargin = 30;
} // namespace

CHistogramChart::CHistogramChart(wxWindow* parent, wxWindowID id, const wxSize& size)
    : wxWindow(parent, id, wxDefaultPosition, size)
{
    // wxAutoBufferedPaintDC requires this background style; OnPaint therefore clears the whole
    // background itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetMinSize(size);
    Bind(wxEVT_PAINT, &CHistogramChart::OnPaint, this);
}

int CHistogramChart::AxisY() const
{
    return GetClientSize().y - kBottomMargin;
}

int CHistogramChart::TopY() const
{
    return kTopMargin;
}

int CHistogramChart::GetFullScale() const
{
    return std::max(0, AxisY() - TopY() - 5);
}

int CHistogramChart::TickY(int percent) const
{
    // Adding 50 before the division rounds to the nearest pixel. In a client area 300 high the
    // axis is at 270 and the scale is 225, so 10 % is 23 pixels up, at y 247.
    return AxisY() - (GetFullScale() * percent + 50) / 100;
}

void CHistogramChart::SetView(const CHistogramModel::View& view)
{
    m_view = view;
    Refresh();
}

// The bar must be 0 to 2, as it indexes the array directly. Its rate is a fraction: 0.4 on a scale
// of 225 gives a height of 90.
wxRect CHistogramChart::GetBarRect(int bar) const
{
    const CHistogramModel::Bar* bars[3] = {&m_view.right, &m_view.wrong, &m_view.missing};
    const int span = (GetClientSize().x - kAxisLeft) / 3;
    // The top stands at the bar's percentage of the scale as the chart is
    // now (the window may have been resized since the view was built); a bar
    // of 0 % has no height, so nothing reads as answers that were not given.
    const int height = std::max(0, static_cast<int>(GetFullScale() * bars[bar]->rate + 0.5f));
    // Each bar is centred in its third of the width: a client 660 wide gives thirds of 200, and
    // bar 0 starts at 60 + 71 = 131.
    const int x = kAxisLeft + span * bar + (span - kBarWidth) / 2;
    return wxRect(x, AxisY() - height, kBarWidth, height);
}

void CHistogramChart::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(wxBrush(ColorFromRef(kDialogBackColor)));
    dc.Clear();
    dc.SetFont(GetFont());
    dc.SetPen(*wxBLACK_PEN);
    const int axis = AxisY(), width = GetClientSize().x;
    dc.DrawLine(kAxisLeft, TopY() - 5, kAxisLeft, axis);
    dc.DrawLine(kAxisLeft, axis, width - 5, axis);
    for (int t = 1; t <= 10; ++t)
    {
        const int y = TickY(t * 10);
        dc.DrawLine(kAxisLeft - 4, y, kAxisLeft, y);
        wxString text = wxString::Format("%d%%", t * 10);
        wxSize extent = dc.GetTextExtent(text);
        dc.DrawText(text, kAxisLeft - 8 - extent.x, y - extent.y / 2);
    }
    const CHistogramModel::Bar* bars[3] = {&m_view.right, &m_view.wrong, &m_view.missing};
    for (int b = 0; b < 3; ++b)
    {
        wxRect r = GetBarRect(b);
        dc.SetBrush(wxBrush(ColorFromRef(kBarColors[b])));
        if (r.height > 0)
            dc.DrawRectangle(r);
        wxString label = wxString::FromUTF8(bars[b]->label);
        wxSize extent = dc.GetMultiLineTextExtent(label);
        // The label ends 2 pixels above the bar's top, so it rides on the bar and sits just over
        // the axis when the bar has no height.
        dc.DrawLabel(label, wxRect(r.x + r.width / 2 - 35, r.y - extent.y - 2, 70, extent.y),
                     wxALIGN_CENTRE_HORIZONTAL);
        wxString caption(kCaptions[b]);
        wxSize c = dc.GetTextExtent(caption);
        dc.DrawText(caption, r.x + r.width / 2 - c.x / 2, axis + 6);
    }
}
