/*
 * Chooses the ends and step of a value axis and maps values to page positions. Over settles the
 * range, then tries growing steps, calling Round for each, until the interval count is within its
 * limit. It also keeps the data's own range and settings, from which Refit can run the whole
 * choice again with another limit. Place then sets the page positions that At interpolates
 * between.
 */
#include "office/drawing/CDrawingChartScale.h"

#include "office/drawing/CDrawingChartLabels.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

namespace
{
// Data within this share of the axis's length from an automatic end move
// that end out a step.
constexpr double kBorder = 20.0 / 21.0;
// An automatic step makes at most this many intervals, a step the file
// gives at most kMostFixedSteps.
constexpr int kMostSteps = 10;
constexpr int kMostFixedSteps = 500;
// Absorbs rounding error, so that a quotient a hair under 3 still counts as 3 whole steps.
constexpr double kSlack = 1e-9;
} // namespace

CDrawingChartScale CDrawingChartScale::Over(pugi::xml_node axis, double low, double high,
                                            bool percent, int most, Reach reach)
{
    CDrawingChartScale out;
    out.m_axis = axis;
    // Stored before fixed ends or mirroring change them, because Refit must start from the data
    // themselves.
    out.m_dataLow = low, out.m_dataHigh = high;
    out.m_percent = percent;
    out.m_reach = reach;
    most = std::max(1, most);
    pugi::xml_node scaling = axis.child("c:scaling");
    pugi::xml_node fixedMin = scaling.child("c:min"), fixedMax = scaling.child("c:max");
    bool autoLow = !fixedMin, autoHigh = !fixedMax;
    if (fixedMin)
        low = fixedMin.attribute("val").as_double(low);
    if (fixedMax)
        high = fixedMax.attribute("val").as_double(high);
    // Catches an infinite or NaN end, and also two finite ends whose difference overflows.
    if (!std::isfinite(high - low))
        low = 0, high = 1;
    // Ends the wrong way round: the automatic one gives way, the top when
    // both are fixed.
    if (low > high)
    {
        if (autoHigh || !autoLow)
            high = low;
        else
            low = high;
    }
    // Data below zero are scaled as their mirror above it.
    const bool mirrored = low < 0 && high <= 0;
    // Data from -80 to -20 are handled as 20 to 80, so the rules below only need the positive
    // case. The automatic flags swap with the ends, and the result is turned back after the loop.
    if (mirrored)
    {
        std::tie(low, high) = std::make_pair(-high, -low);
        std::swap(autoLow, autoHigh);
    }
    double from = low, to = high;
    // For 20 to 80 the ratio is 0.25, so the axis starts at 0. For 90 to 100 it is 0.9, so the low
    // end moves half the span down, to 85.
    if (autoLow && from > 0 && reach.toZero)
        from = from == to || from / to < 5.0 / 6 ? 0 : from - (to - from) / 2;
    // An empty range would give no step. Values all zero become 0 to 1; both ends fixed at 5
    // become 5 to 10.
    if (from == to)
    {
        if (autoHigh || !autoLow)
            to = to == 0 ? 1 : 2 * to;
        else
            from = from == 0 ? -1 : from / 2;
    }
    // The steps count from a fixed end, else from zero.
    const double base = !autoLow ? from : !autoHigh ? to : 0;
    double step = axis.child("c:majorUnit").attribute("val").as_double(0);
    bool autoStep = !(step > 0) || !std::isfinite(step);
    int limit = autoStep ? most : kMostFixedSteps;
    double power = 1, f = 0; // the automatic step, f times a power of ten
    if (percent)
        reach.border = false;
    // Widening the ends can itself add too many intervals, hence the retries. Data 0 to 100 with
    // `most` 10 first give step 10, but the border rule lifts the top to 110, making 11 intervals;
    // step 20 then gives 0 to 120 in 6.
    for (int round = 0; round < 400; ++round)
    {
        if (autoStep && f == 0)
        {
            const double raw = (to - from) / most;
            power = std::pow(10, std::floor(std::log10(raw) + kSlack));
            f = raw / power;
            // Takes the next of 1, 2, 5 or 10 at or above f; the last is written as 1 with the
            // power raised tenfold.
            f = f <= 1 + kSlack ? 1 : f <= 2 + kSlack ? 2 : f <= 5 + kSlack ? 5 : (power *= 10, 1);
            limit = most;
        }
        else if (autoStep)
            f = f == 1 ? 2 : f == 2 ? 5 : (power *= 10, 1);
        if (autoStep)
            step = f * power;
        if (!(step > 0) || !std::isfinite(step))
            break;
        out.m_step = step;
        out.Round(low, high, from, to, autoLow, autoHigh, base, reach.border);
        const double count = std::floor((out.m_high - out.m_low) / step + kSlack);
        if (!(count > limit))
            break;
        // A step from the file that makes more than 500 intervals is dropped here, and the next
        // round works out an automatic one.
        autoStep = true;
    }
    if (mirrored)
        std::tie(out.m_low, out.m_high) = std::make_pair(-out.m_high, -out.m_low);
    if (!(out.m_high > out.m_low) || !std::isfinite(out.m_high - out.m_low))
        out.m_low = 0, out.m_high = 1, out.m_step = 0.1;
    // The clamp comes before the cast, since converting an out-of-range double to int is
    // undefined, and it bounds the loops over ticks.
    const double steps = std::round((out.m_high - out.m_low) / out.m_step);
    out.m_steps = std::isfinite(steps) ? static_cast<int>(std::clamp(steps, 1.0, 1000.0)) : 1;
    return out;
}

// Needs m_step set beforehand; fixed ends pass through unchanged. The low end moves first because
// the test for the high end measures the axis from it. With data 90 to 100, a range from 85 and
// step 2, the low end becomes 84, and the top moves from 100 to 102 because the data touch it.
void CDrawingChartScale::Round(double low, double high, double from, double to, bool autoLow,
                               bool autoHigh, double base, bool border)
{
    const double step = m_step;
    m_low = from, m_high = to;
    if (autoLow)
    {
        m_low = base + std::floor((from - base) / step + kSlack) * step;
        // An end at zero stays there, however close the data come.
        if (border && m_low != 0 && (m_high - low) / (m_high - m_low) > kBorder)
            m_low -= step;
    }
    if (autoHigh)
    {
        m_high = base + std::ceil((to - base) / step - kSlack) * step;
        if (border && m_high != 0 && (high - m_low) / (m_high - m_low) > kBorder)
            m_high += step;
    }
}

// The new scale has the default page positions, so Place must be called on it again.
CDrawingChartScale CDrawingChartScale::Refit(int most) const
{
    return Over(m_axis, m_dataLow, m_dataHigh, m_percent, most, m_reach);
}

int CDrawingChartScale::Fitting(double length, double size)
{
    // The negated comparisons also catch NaN.
    if (!(size > 0) || !(length >= 0))
        return kMostSteps;
    // A length of 200 with labels of 30 gives 6; a length too short for even one label still gives
    // 2.
    return static_cast<int>(std::clamp(std::floor(length / size), 2.0, double(kMostSteps)));
}

std::vector<std::string> CDrawingChartScale::Labels(const std::string& code) const
{
    std::vector<std::string> out;
    for (int k = 0; k <= m_steps; ++k)
        out.push_back(CDrawingChartLabels::Format(Tick(k), code));
    return out;
}

void CDrawingChartScale::Place(double from, double to)
{
    m_from = from;
    m_to = to;
}

// Over leaves the high end above the low one, so the division is sound. On a scale of 0 to 120
// placed from 300 to 100, the value 30 stands at 250.
double CDrawingChartScale::At(double v) const
{
    const double t = (std::clamp(v, m_low, m_high) - m_low) / (m_high - m_low);
    return m_from + t * (m_to - m_from);
}
