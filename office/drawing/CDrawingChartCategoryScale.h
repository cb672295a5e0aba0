#pragma once

// The scale of a chart's category axis: its categories side by side in
// slots of one length, each standing amid its slot or, where the family
// puts them on the ticks (lines crossing mid-category, a scatter chart's x
// steps), on the slots' edges. Its ticks and gridlines stand on the edges.
class CDrawingChartCategoryScale
{
public:
    CDrawingChartCategoryScale() = default;
    CDrawingChartCategoryScale(int count, bool onTicks) : m_count(count), m_onTicks(onTicks) {}

    int Count() const { return m_count; }
    bool OnTicks() const { return m_onTicks; }
    // How many edges (ticks) the axis has.
    int Edges() const { return m_onTicks ? m_count : m_count + 1; }

    // Lays the categories along the page from `from` to `to` (points; `to`
    // less than `from` up a page).
    void Place(double from, double to);
    // The length of one slot.
    double Slot() const { return m_slot; }
    // Where edge `p` of the slots stands, from 0 at `from`.
    double Edge(int p) const { return m_reversed ? m_from - p * m_slot : m_from + p * m_slot; }
    // Where category `p` stands.
    double Middle(int p) const { return m_onTicks ? Edge(p) : (Edge(p) + Edge(p + 1)) / 2; }

private:
    int m_count = 0;
    bool m_onTicks = false;
    double m_from = 0, m_slot = 0;
    bool m_reversed = false;
};
