/*
 * Draws a bar chart and holds the state it is drawn from. The setters store a value, clamped where
 * a range matters, and call Refresh, so the drawing itself happens later in OnPaint. GetBarRect
 * works out a bar's place afresh from the client size, so no layout is stored that could go stale.
 * SetBarCount has to come before the per-bar setters, because it replaces the bars and those
 * setters ignore an index that has none.
 */
#include "ui/CVelmHistogram.h"

#include "ui/ShownText.h"

#include <wx/dcbuffer.h>

#include <algorithm>

namespace
{
constexpr int kTitleHeight = 34;
constexpr int kLabelHeight = 26;
constexpr int kTextHeight = 22; // room for a count over a full bar
constexpr int kAxisWidth = 48;
constexpr int kMinBar = 3; // a bar of 0 % still shows its colour
} // namespace

CVelmHistogram::CVelmHistogram(wxWindow* parent, wxWindowID id, const wxSize& size)
    : wxWindow(parent, id, wxDefaultPosition, size)
{
    // The buffered paint DC in OnPaint needs this style; OnPaint clears the whole area itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetMinSize(size);
    Bind(wxEVT_PAINT, &CVelmHistogram::OnPaint, this);
}

// Null for an index outside the bars, which the setters test for. The pointer is good only until
// SetBarCount refills the vector.
CVelmHistogram::Bar* CVelmHistogram::At(int bar)
{
    return bar >= 0 && bar < static_cast<int>(m_bars.size()) ? &m_bars[static_cast<size_t>(bar)]
                                                             : nullptr;
}

void CVelmHistogram::SetBackColor(COLORREF color)
{
    m_backColor = color;
    Refresh();
}

void CVelmHistogram::SetProperty1(bool axis)
{
    m_axis = axis;
    Refresh();
}

void CVelmHistogram::SetProperty8(int gap)
{
    m_gap = std::clamp(gap, 0, 30);
    Refresh();
}

void CVelmHistogram::SetBarCount(int count)
{
    // This resets existing bars too, so their labels, texts, values and colours must be set again
    // afterwards.
    m_bars.assign(static_cast<size_t>(std::clamp(count, 0, 64)), Bar{});
    Refresh();
}

void CVelmHistogram::SetTitle(const std::string& title)
{
    m_title = title;
    Refresh();
}

void CVelmHistogram::SetBarLabel(int bar, const std::string& label)
{
    if (Bar* b = At(bar))
        b->label = label;
    Refresh();
}

void CVelmHistogram::SetBarText(int bar, const std::string& text)
{
    if (Bar* b = At(bar))
        b->text = text;
    Refresh();
}

void CVelmHistogram::SetBarValue(int bar, double percent)
{
    if (Bar* b = At(bar))
        b->value = std::clamp(percent, 0.0, 100.0);
    Refresh();
}

void CVelmHistogram::SetBarColor(int bar, COLORREF color)
{
    if (Bar* b = At(bar))
        b->color = color;
    Refresh();
}

void CVelmHistogram::SetBarColor2(int bar, COLORREF color)
{
    if (Bar* b = At(bar))
        b->color2 = color;
    Refresh();
}

void CVelmHistogram::SetBarColor3(int bar, COLORREF color)
{
    if (Bar* b = At(bar))
        b->color3 = color;
    Refresh();
}

int CVelmHistogram::AxisY() const
{
    return GetClientSize().y - kLabelHeight;
}

int CVelmHistogram::PlotLeft() const
{
    return m_axis ? kAxisWidth : 8;
}

wxRect CVelmHistogram::GetBarRect(int bar) const
{
    // At least 1, so a chart without bars does not divide by zero.
    const int n = std::max<int>(1, static_cast<int>(m_bars.size()));
    const int span = std::max(1, (GetClientSize().x - PlotLeft() - 8) / n);
    // In a client area 416 wide without the axis, four bars get a span of (416 - 8 - 8) / 4 = 100
    // each. Gap 0 then leaves 20 on either side of a bar 60 wide; gap 5 leaves 25 and a bar of 50.
    const int gap = m_gap > 0 ? span * m_gap / 10 / 2 : span / 5;
    const int width = std::max(4, span - 2 * gap);
    const int full = std::max(0, AxisY() - kTitleHeight - kTextHeight);
    double value = bar >= 0 && bar < static_cast<int>(m_bars.size())
                       ? m_bars[static_cast<size_t>(bar)].value
                       : 0.0;
    // Rounded to the nearest pixel: with 200 pixels of full height, 50 % gives 100 and 0 % gives
    // kMinBar.
    const int height = std::max(kMinBar, static_cast<int>(full * value / 100.0 + 0.5));
    return wxRect(PlotLeft() + span * bar + (span - width) / 2, AxisY() - height, width, height);
}

void CVelmHistogram::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(wxBrush(ColorFromRef(m_backColor)));
    dc.Clear();
    const wxSize size = GetClientSize();
    dc.SetFont(GetFont().Bold().Scaled(1.4f));
    dc.SetTextForeground(*wxBLACK);
    wxString title = ShownText(m_title);
    wxSize t = dc.GetTextExtent(title);
    dc.DrawText(title, (size.x - t.x) / 2, (kTitleHeight - t.y) / 2);

    const int axis = AxisY();
    dc.SetFont(GetFont());
    if (m_axis)
    {
        // The percentage axis with a tick every 20 %.
        const int full = std::max(0, axis - kTitleHeight - kTextHeight);
        dc.SetPen(*wxBLACK_PEN);
        dc.DrawLine(PlotLeft() - 4, axis, PlotLeft() - 4, axis - full);
        for (int p = 0; p <= 100; p += 20)
        {
            // Scaled by the same full height as in GetBarRect, which must stay equal for the bar
            // tops to match the ticks.
            int y = axis - full * p / 100;
            dc.DrawLine(PlotLeft() - 8, y, PlotLeft() - 4, y);
            wxString label = wxString::Format("%d%%", p);
            wxSize e = dc.GetTextExtent(label);
            dc.DrawText(label, PlotLeft() - 10 - e.x, y - e.y / 2);
        }
    }
    dc.SetPen(*wxBLACK_PEN);
    dc.DrawLine(PlotLeft() - 4, axis, size.x - 4, axis);
    for (int i = 0; i < static_cast<int>(m_bars.size()); ++i)
    {
        const Bar& b = m_bars[static_cast<size_t>(i)];
        wxRect r = GetBarRect(i);
        dc.SetBrush(wxBrush(ColorFromRef(b.color)));
        dc.SetPen(wxPen(ColorFromRef(b.color2)));
        dc.DrawRectangle(r);
        dc.SetTextForeground(ColorFromRef(b.color3));
        wxString text = wxString::FromUTF8(b.text);
        wxSize e = dc.GetTextExtent(text);
        dc.DrawText(text, r.x + (r.width - e.x) / 2, r.y - e.y - 2);
        // The text above the bar left its own colour set; the label is black again.
        dc.SetTextForeground(*wxBLACK);
        wxString label = wxString::FromUTF8(b.label);
        e = dc.GetTextExtent(label);
        dc.DrawText(label, r.x + (r.width - e.x) / 2, axis + (kLabelHeight - e.y) / 2);
    }
}
