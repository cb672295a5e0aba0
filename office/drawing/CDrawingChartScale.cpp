#include "office/drawing/CDrawingChartScale.h"

#include "office/drawing/CDrawingChartLabels.h"

#include <algorithm>
#include <cmath>

CDrawingChartScale CDrawingChartScale::Over(pugi::xml_node axis, double low, double high,
                                            bool percent, int most, bool headroom, bool fill)
{
    pugi::xml_node scaling = axis.child("c:scaling");
    pugi::xml_node fixedMin = scaling.child("c:min"), fixedMax = scaling.child("c:max");
    if (fixedMin)
        low = fixedMin.attribute("val").as_double(low);
    if (fixedMax)
        high = fixedMax.attribute("val").as_double(high);
    if (!std::isfinite(high - low))
        low = 0, high = 1;
    if (!(high > low))
        high = low + 1;
    // Room of a twentieth of the range beyond the data, then a step of 1,
    // 2 or 5 times a power of ten giving at most `most` intervals.
    const double span = high - low;
    if (!fixedMax && high > 0 && !percent && headroom)
        high += span / 20;
    if (!fixedMin && low < 0 && !percent && headroom)
        low -= span / 20;
    double step = axis.child("c:majorUnit").attribute("val").as_double(0);
    if (!(step > 0) || !std::isfinite(step) || (high - low) / step > 1000)
    {
        double raw = (high - low) / most;
        double power = std::pow(10, std::floor(std::log10(raw)));
        double f = raw / power;
        step = (f <= 1 + 1e-9 ? 1 : f <= 2 + 1e-9 ? 2 : f <= 5 + 1e-9 ? 5 : 10) * power;
    }
    if (!fixedMin)
        low = std::floor(low / step + 1e-9) * step;
    if (!fixedMax)
        high = std::ceil(high / step - 1e-9) * step;
    // Data far above zero: the axis keeps its most steps below its top, as
    // the office suite's automatic range does, stopping at zero.
    if (!fixedMin && low > 0 && fill)
        low = std::max(0.0, high - most * step);
    if (!(high > low))
        high = low + step;
    CDrawingChartScale out;
    out.m_axis = axis;
    out.m_low = low;
    out.m_high = high;
    out.m_step = step;
    const double steps = std::round((high - low) / step);
    out.m_steps = std::isfinite(steps) ? static_cast<int>(std::clamp(steps, 1.0, 1000.0)) : 1;
    return out;
}

std::vector<std::string> CDrawingChartScale::Labels(const std::string& code) const
{
    std::vector<std::string> out;
    for (int k = 0; k <= m_steps; ++k)
        out.push_back(CDrawingChartLabels::Format(Tick(k), code));
    return out;
}

bool CDrawingChartScale::Lengthen(double low, double high)
{
    pugi::xml_node scaling = m_axis.child("c:scaling");
    const double power = std::pow(10, std::floor(std::log10(m_step)));
    const double f = m_step / power;
    m_step = (f < 1.5 ? 2 : f < 3.5 ? 5 : 10) * power;
    if (!scaling.child("c:min"))
        m_low = std::floor(low / m_step + 1e-9) * m_step;
    if (!scaling.child("c:max"))
        m_high = std::ceil(high / m_step - 1e-9) * m_step;
    const double steps = std::round((m_high - m_low) / m_step);
    if (!std::isfinite(steps) || steps < 1)
        return false;
    m_steps = static_cast<int>(std::min(steps, 1000.0));
    return true;
}

void CDrawingChartScale::Place(double from, double to)
{
    m_from = from;
    m_to = to;
}

double CDrawingChartScale::At(double v) const
{
    const double t = (std::clamp(v, m_low, m_high) - m_low) / (m_high - m_low);
    return m_from + t * (m_to - m_from);
}
