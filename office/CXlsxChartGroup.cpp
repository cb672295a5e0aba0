/*
 * Reads and writes the vary-by-categories setting straight on the chart behind the group.
 */
#include "office/CXlsxChartGroup.h"

#include "office/CXlsxChart.h"

bool CXlsxChartGroup::VaryByCategories() const
{
    return m_chart->VaryByCategories();
}

void CXlsxChartGroup::SetVaryByCategories(bool vary)
{
    m_chart->SetVaryByCategories(vary);
}
