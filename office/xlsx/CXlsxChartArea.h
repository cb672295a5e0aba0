#pragma once

class CXlsxChart;

// The whole area of a chart, as the object model's ChartArea: copying it
// puts the chart on its application's clipboard for Worksheet.Paste.
class CXlsxChartArea
{
public:
    explicit CXlsxChartArea(CXlsxChart& chart) : m_chart(&chart) {}
    // Throws CXlsxError when the chart's workbook has no application.
    void Copy() const;

private:
    CXlsxChart* m_chart;
};
