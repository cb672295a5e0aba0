#pragma once

class CXlsxChart;

// The frame of an embedded chart on its sheet, as the object model's
// ChartObject: the chart itself is reached through Chart.
class CXlsxChartObject
{
public:
    explicit CXlsxChartObject(CXlsxChart& chart) : m_chart(&chart) {}
    CXlsxChart& Chart() const { return *m_chart; }

private:
    CXlsxChart* m_chart;
};
