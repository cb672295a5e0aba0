#pragma once

#include "activity/runner/CHistogramModel.h"

#include <wx/window.h>

// The bar chart of the histogram window: the percentage axis with its ten
// ticks, and the right, wrong and missing bars with their labels and
// captions. It draws itself from the view the model built.
class CHistogramChart : public wxWindow
{
public:
    CHistogramChart(wxWindow* parent, wxWindowID id, const wxSize& size);

    // Height in pixels of 100 %.
    int GetFullScale() const;
    void SetView(const CHistogramModel::View& view);
    const CHistogramModel::View& GetView() const { return m_view; }
    // Height of the axis tick of `percent` (10 to 100), in pixels.
    int TickY(int percent) const;
    // Where bar 0 (right), 1 (wrong) or 2 (missing) stands, in pixels.
    wxRect GetBarRect(int bar) const;

private:
    void OnPaint(wxPaintEvent& event);
    int AxisY() const;
    int TopY() const;

    CHistogramModel::View m_view;
};
