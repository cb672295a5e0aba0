#pragma once

#include "office/drawing/CDrawingChartCommon.h"
#include "office/drawing/CShapeGeometry.h"

#include <pugixml.hpp>

#include <string_view>
#include <vector>

class CDrawingChartScene;

// One family of charts: how its series become bars, lines, slices, points
// or spokes. The shared layer (CDrawingChartCommon) reads the series and
// draws the chart area, the title and the legend, then hands the family
// what is left of the frame; the data labels the family keeps with
// CDrawingChartCommon::Label are drawn over everything afterwards. A chart
// in depth is drawn by DrawInDepth: by default a scene (CDrawingChartScene)
// of the solids the family adds to it.
//
// A family over a value and a category axis draws with
// `chart.DrawAxes(area)`, which lays out the axes and calls Plot inside the
// plot; a family of its own shape (pies, radar) draws all of it in Draw.
// Families hold no state: one instance of each serves every chart.
class CDrawingChartFamily
{
public:
    virtual ~CDrawingChartFamily() = default;
    // Draws the chart's series in `area` (points), what the title and
    // legend leave of the chart's frame `chart.Box()`.
    virtual void Draw(CDrawingChartCommon& chart, const CShapeGeometry::Rect& area) const = 0;
    // The series of `group` inside `chart.PlotRect()`, over the gridlines
    // and under the axes, against the scale of the group's value axis;
    // `stacked` and `percent` give the group's grouping.
    virtual void Plot(CDrawingChartCommon& /*chart*/, const CDrawingChartCommon::Group& /*group*/,
                      bool /*stacked*/, bool /*percent*/) const
    {
    }

    // What the shared layer asks of the family about `group`, a group of
    // its kind (c:barChart, c:pieChart, ...), where kinds differ.
    // Whether the legend names the points rather than the series.
    virtual bool NamesPoints() const { return false; }
    // Whether each point takes an automatic colour of its own.
    virtual bool VariesColours(pugi::xml_node /*group*/) const { return false; }
    // Whether legend keys show a series' line and marker rather than its fill.
    virtual bool LinedKeys(pugi::xml_node /*group*/) const { return false; }
    // Whether legend keys are round rather than square.
    virtual bool RoundKeys(pugi::xml_node /*group*/) const { return false; }
    // Whether the categories run up the plot and the values across it.
    virtual bool Sideways(pugi::xml_node /*group*/) const { return false; }
    // Whether its series stack where the group's grouping says so.
    virtual bool Stacks() const { return false; }
    // How the series of `group` stack: not at all, on each other, or to a
    // hundred percent.
    enum class Stacking
    {
        None,
        Stacked,
        Percent
    };
    Stacking StackingOf(pugi::xml_node group) const
    {
        const std::string_view grouping = group.child("c:grouping").attribute("val").value();
        return !Stacks()                      ? Stacking::None
               : grouping == "stacked"        ? Stacking::Stacked
               : grouping == "percentStacked" ? Stacking::Percent
                                              : Stacking::None;
    }
    // Whether `group` may share the plot with a group of another family,
    // each over a value axis of its own (bars with lines).
    virtual bool SharesPlot(pugi::xml_node /*group*/) const { return false; }
    // Whether its points stand at x values on a second value axis.
    virtual bool OverX() const { return false; }
    // Whether the categories stand on the ticks rather than between them,
    // given the value axis `valAx`.
    virtual bool CategoriesOnTicks(pugi::xml_node /*valAx*/) const { return false; }
    // What parts a point label's texts (value, percent, ...) one from another.
    virtual const char* LabelSeparator() const { return "; "; }
    // Whether a point label wraps at a fifth of the chart's width.
    virtual bool LabelsWrap() const { return true; }
    // Whether it keeps the narrow margins a round plot needs: at most 10
    // points beside it, and the fiftieth of the frame above it, less a
    // little, where no title stands.
    virtual bool NarrowMargins() const { return false; }

    // Charts in depth (c:bar3DChart, ...).
    // Draws the chart in depth in `area`: its series' solids in a scene
    // between walls, over a floor.
    virtual void DrawInDepth(CDrawingChartCommon& chart, const CShapeGeometry::Rect& area) const;
    // Whether, in depth, each of `group`'s series stands in a row of its own
    // (grouping standard, which lines and areas take where the file names none).
    virtual bool InRows(pugi::xml_node group) const;
    // Whether its series stand in depth as columns on their categories,
    // their value labels nearer and their rows named by the series axis,
    // rather than as slabs or ribbons along them.
    virtual bool Columns() const { return false; }
    // How deep in `scene` a row of series is: slabs' and ribbons' rows keep
    // seven tenths of a category's slot whatever the file's depth asks, as
    // the office suite draws them.
    virtual double RowDepth(const CDrawingChartCommon& chart,
                            const CDrawingChartScene& scene) const;
    // Adds to `scene` the faces of the chart's series `series`, in row `row`
    // starting `z0` deep: each point reaching from the height `under` gives
    // to the height `tops` gives, heights of the scene.
    virtual void AddSolids(CDrawingChartCommon& /*chart*/, CDrawingChartScene& /*scene*/,
                           int /*series*/, int /*row*/, double /*z0*/,
                           const std::vector<double>& /*tops*/,
                           const std::vector<double>& /*under*/) const
    {
    }
};
