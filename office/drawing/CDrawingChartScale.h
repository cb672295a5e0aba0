#pragma once

#include <pugixml.hpp>

#include <string>
#include <vector>

// The scale of one value axis of a chart (the values', a second group's or
// a scatter chart's x): its ends and its step, automatic or as the axis
// fixes them, and, once the plot is placed, where each value stands on the
// page. Each axis keeps a scale of its own, and a group of series is drawn
// against the scale of the axis it stands on.
class CDrawingChartScale
{
public:
    // How an automatic scale reaches past its data.
    struct Reach
    {
        // Data all of one sign reach to zero, or, when they lie within the
        // outer sixth of their span from it, half their span towards it.
        bool toZero = true;
        // An automatic end that data come within a twenty-first of the
        // axis's length moves out a step (flat charts; not in depth).
        bool border = true;
    };

    CDrawingChartScale() = default;
    // The scale of `axis` over data from `low` to `high`: the ends and step
    // the axis fixes (c:scaling, c:majorUnit), the others automatic, a
    // step of 1, 2 or 5 times a power of ten giving at most `most`
    // intervals. Shares of a whole (`percent`) keep their ends.
    static CDrawingChartScale Over(pugi::xml_node axis, double low, double high, bool percent,
                                   int most, Reach reach);
    // As above, reaching past the data as a flat chart's value axis does.
    static CDrawingChartScale Over(pugi::xml_node axis, double low, double high, bool percent,
                                   int most = 10)
    {
        return Over(axis, low, high, percent, most, Reach{});
    }

    // The same data over at most `most` intervals: an axis whose labels
    // need room along it takes as many steps as labels fit end to end.
    CDrawingChartScale Refit(int most) const;
    // How many labels of `size` (points along the axis) fit end to end in
    // `length`, as the step count an automatic axis may take: from 2 to
    // 10, and 10 without a size.
    static int Fitting(double length, double size);

    pugi::xml_node Axis() const { return m_axis; }
    double Low() const { return m_low; }
    double High() const { return m_high; }
    double Step() const { return m_step; }
    int Steps() const { return m_steps; }
    // The value of tick `k`, from 0 at the low end to Steps() at the high.
    double Tick(int k) const { return m_low + k * m_step; }
    // Each tick's value in the number format `code`.
    std::vector<std::string> Labels(const std::string& code) const;

    // Lays the scale along the page: its low end at `from`, its high end at
    // `to` (points; `to` less than `from` up a page).
    void Place(double from, double to);
    // Where `v`, held within the ends, stands on the page.
    double At(double v) const;

private:
    // The automatic ends of the range `from` to `to` moved out to whole
    // steps from `base`, and (`border`) a step further where the data,
    // `low` to `high`, come close to them.
    void Round(double low, double high, double from, double to, bool autoLow, bool autoHigh,
               double base, bool border);

    pugi::xml_node m_axis;
    double m_dataLow = 0, m_dataHigh = 1;
    bool m_percent = false;
    Reach m_reach;
    double m_low = 0, m_high = 1, m_step = 1;
    int m_steps = 1;
    double m_from = 0, m_to = 1;
};
