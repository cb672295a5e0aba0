#pragma once

#include <string>

class CXlsxChart;
class CXlsxRange;

// One series of a chart, as `SeriesCollection(i)` hands it out.
class CXlsxSeries
{
public:
    CXlsxSeries(CXlsxChart& chart, int index) : m_chart(&chart), m_index(index) {}

    void SetValues(const CXlsxRange& range);
    // The categories (the labels along the axis).
    void SetXValues(const CXlsxRange& range);
    std::string Values() const;
    std::string XValues() const;
    bool HasDataLabels() const;
    void SetHasDataLabels(bool has);

private:
    CXlsxChart* m_chart;
    int m_index;
};
