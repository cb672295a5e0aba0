/*
 * Forwards each call to the chart with the series index, naming a formula by its element: c:val
 * for values, c:cat for categories. No series data is held here, so the chart must outlive the
 * object.
 */
#include "office/xlsx/CXlsxSeries.h"

#include "office/xlsx/CXlsxChart.h"
#include "office/xlsx/CXlsxRange.h"

void CXlsxSeries::SetValues(const CXlsxRange& range)
{
    m_chart->SetSeriesFormula(m_index, "c:val", range.Reference());
}

void CXlsxSeries::SetXValues(const CXlsxRange& range)
{
    m_chart->SetSeriesFormula(m_index, "c:cat", range.Reference());
}

std::string CXlsxSeries::Values() const
{
    return m_chart->SeriesFormula(m_index, "c:val");
}

std::string CXlsxSeries::XValues() const
{
    return m_chart->SeriesFormula(m_index, "c:cat");
}

bool CXlsxSeries::HasDataLabels() const
{
    return m_chart->SeriesHasDataLabels(m_index);
}

void CXlsxSeries::SetHasDataLabels(bool has)
{
    m_chart->SetSeriesHasDataLabels(m_index, has);
}
