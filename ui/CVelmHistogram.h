#pragma once

#include "ui/ColorRef.h"

#include <wx/window.h>

#include <string>
#include <vector>

// The bar histogram control of the result windows: a title over a row of
// bars, each with its label under it, its text (a count) over it and its
// height as a percentage of the drawing's height. A bar is filled with its
// colour, outlined in its second colour and its text drawn in its third.
class CVelmHistogram : public wxWindow
{
public:
    struct Bar
    {
        std::string label;
        std::string text;
        double value = 0;
        COLORREF color = 0xFF8080;
        COLORREF color2 = 0;
        COLORREF color3 = 0;
    };

    CVelmHistogram(wxWindow* parent, wxWindowID id, const wxSize& size);

    void SetBackColor(COLORREF color);
    // With property 1 the bars stand on a percentage axis; property 8 is the
    // gap between bars in tenths of a bar's width (0: the default gap).
    void SetProperty1(bool axis);
    void SetProperty8(int gap);
    void SetBarCount(int count);
    void SetTitle(const std::string& title);
    void SetBarLabel(int bar, const std::string& label);
    void SetBarText(int bar, const std::string& text);
    void SetBarValue(int bar, double percent);
    void SetBarColor(int bar, COLORREF color);
    void SetBarColor2(int bar, COLORREF color);
    void SetBarColor3(int bar, COLORREF color);

    const std::vector<Bar>& GetBars() const { return m_bars; }
    const std::string& GetTitle() const { return m_title; }
    // Where bar `bar` stands, in pixels.
    wxRect GetBarRect(int bar) const;

private:
    void OnPaint(wxPaintEvent& event);
    Bar* At(int bar);
    int AxisY() const;
    int PlotLeft() const;

    std::vector<Bar> m_bars;
    std::string m_title;
    COLORREF m_backColor = 0xFFC0C0;
    bool m_axis = false;
    int m_gap = 0;
};
