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
    CDrawingChartScale() = default;
    // The scale of `axis` over data from `low` to `high`: the ends and step
    // the axis fixes (c:scaling, c:majorUnit), the others automatic, a
    // step of 1, 2 or 5 times a power of ten giving at most `most`
    // intervals. `headroom`: a twentieth of the range is kept beyond data
    // either side of zero (not for percents); `fill`: an axis far above
    // zero takes its most steps below its top, down to zero.
    static CDrawingChartScale Over(pugi::xml_node axis, double low, double high, bool percent,
                                   int most = 10, bool headroom = true, bool fill = true);

    pugi::xml_node Axis() const { return m_axis; }
    double Low() const { return m_low; }
    double High() const { return m_high; }
    double Step() const { return m_step; }
    int Steps() const { return m_steps; }
    // The value of tick `k`, from 0 at the low end to Steps() at the high.
    double Tick(int k) const { return m_low + k * m_step; }
    // Each tick's value in the number format `code`.
    std::vector<std::string> Labels(const std::string& code) const;

    // The next longer step of 1, 2 or 5 times a power of ten, the ends the
    // axis does not fix moved out to it from the data's `low` and `high`:
    // a crowded axis's. False, the step unchanged in count, when the new
    // step leaves no interval.
    bool Lengthen(double low, double high);

    // Lays the scale along the page: its low end at `from`, its high end at
    // `to` (points; `to` less than `from` up a page).
    void Place(double from, double to);
    // Where `v`, held within the ends, stands on the page.
    double At(double v) const;

private:
    pugi::xml_node m_axis;
    double m_low = 0, m_high = 1, m_step = 1;
    int m_steps = 1;
    double m_from = 0, m_to = 1;
};
