#pragma once

class CXlsxChart;

// The series of one chart type within a chart, as the object model's
// ChartGroup; the charts the engine writes have one group.
class CXlsxChartGroup
{
public:
    explicit CXlsxChartGroup(CXlsxChart& chart) : m_chart(&chart) {}
    bool VaryByCategories() const;
    void SetVaryByCategories(bool vary);

private:
    CXlsxChart* m_chart;
};
