/*
 * Forwards the vary-by-categories setting to the chart, so the group holds no state.
 */
#include "office/xlsx/CXlsxChartGroup.h"

#include "office/xlsx/CXlsxChart.h"

bool CXlsxChartGroup::VaryByCategories() const
{
    return m_chart->VaryByCategories();
}

void CXlsxChartGroup::SetVaryByCategories(bool vary)
{
    m_chart->SetVaryByCategories(vary);
}
