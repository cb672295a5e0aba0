#include "office/drawing/CDrawingChartCategoryScale.h"

#include <algorithm>

void CDrawingChartCategoryScale::Place(double from, double to)
{
    m_from = from;
    m_reversed = to < from;
    // On the ticks the first and last categories stand on the ends.
    m_slot = (m_reversed ? from - to : to - from) / std::max(1, m_onTicks ? m_count - 1 : m_count);
}
