#pragma once

#include "office/drawing/CDrawingChartCategoryScale.h"
#include "office/drawing/CDrawingChartLabels.h"
#include "office/drawing/CDrawingChartScale.h"
#include "office/drawing/CDrawingChartStyle.h"
#include "office/drawing/CDrawingRgba.h"
#include "office/drawing/CShapeGeometry.h"

#include <cairo.h>
#include <pango/pango.h>
#include <pugixml.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CDrawingContext;
class CDrawingChartFamily;

// The part of a chart's drawing every family shares: it reads the chart's
// series and categories, and draws the chart area, the title, the legend,
// the axes with their scales, gridlines and titles, and the data labels.
// A family (CDrawingChartFamily) draws the series themselves with the
// tools kept here, reading what it needs of the chart through them.
class CDrawingChartCommon
{
public:
    // A chart larger than a slide can show is cut, so a hostile part is
    // drawn in bounded time: points per series and series per chart.
    static constexpr int kMaxPoints = 4000;
    static constexpr int kMaxSeries = 255;
    static constexpr double kPi = 3.14159265358979323846;
    // The office suite's tick mark length and the room between a tick and
    // its label, in points (1.5 and 1 mm).
    static constexpr double kTick = 3.9;
    static constexpr double kLabelGap = 2.6;

    // One run of chart text: the look a text properties element gives it.
    struct TextLook
    {
        std::string family;
        double size = 10;
        bool bold = false, italic = false;
        CDrawingRgba colour{0, 0, 0, 1};
    };
    using Fill = CDrawingChartStyle::StyledFill;
    struct Series
    {
        pugi::xml_node ser;
        int index = 0;
        std::string name;
        std::vector<std::optional<double>> values;
        std::string format;  // the values' own number format
        Fill fill;           // its own, else the style's
        pugi::xml_node line; // its own a:ln, if any
        pugi::xml_node spPr;
        std::vector<pugi::xml_node> points;       // each point's c:dPt, where it has one
        bool labels = false;                      // it or its group has c:dLbls
        std::vector<pugi::xml_node> pointLabels;  // each point's c:dLbl, where it has one
        CDrawingChartLabels::Levels sharedLabels; // what the series' and group's give
        pugi::xml_node Point(int p) const { return At(points, p); }
        pugi::xml_node PointLabel(int p) const { return At(pointLabels, p); }
        static pugi::xml_node At(const std::vector<pugi::xml_node>& nodes, int p)
        {
            return p >= 0 && p < static_cast<int>(nodes.size()) ? nodes[p] : pugi::xml_node();
        }
    };
    enum class Kind
    {
        Bar,
        Line,
        Area,
        Scatter,
        Bubble,
        Radar,
        Pie,
        Other
    };

    CDrawingChartCommon(cairo_t* cr, const CDrawingContext& context);
    ~CDrawingChartCommon();
    CDrawingChartCommon(const CDrawingChartCommon&) = delete;
    CDrawingChartCommon& operator=(const CDrawingChartCommon&) = delete;

    // Draws the chart of `chartSpace` into the frame `box` (points).
    void Draw(pugi::xml_node chartSpace, const CShapeGeometry::Rect& box);

    // The kind of chart a group element (c:barChart, ...) holds.
    static Kind KindOf(std::string_view element);
    // The family that draws charts of `kind`; none for Other.
    static const CDrawingChartFamily* Family(Kind kind);

    // Reading the file.
    static pugi::xml_node FillIn(pugi::xml_node spPr);
    static bool Flag(pugi::xml_node node, bool fallback);
    // A number the file gives, within [lo, hi]; `fallback` when it gives
    // none or no finite one.
    static double Number(pugi::xml_attribute a, double fallback, double lo, double hi);
    static std::string Value(pugi::xml_node node, const char* fallback);
    // The look that a c:txPr (or c:rich) element's first paragraph gives.
    static void ReadTextProperties(pugi::xml_node txPr, TextLook& look,
                                   const CDrawingContext& context);
    // Whether an axis is there and shows its labels.
    static bool AxisShown(pugi::xml_node axis);
    // Where a c:layout places its element within the chart's frame `box`,
    // when it gives an edge-anchored place; `inner` tells whether the place
    // leaves out the axes' labels.
    static std::optional<CShapeGeometry::Rect>
    ManualPlace(pugi::xml_node layout, const CShapeGeometry::Rect& box, bool& inner);
    // Where the file places a title's frame (c:title), its top left corner.
    static std::optional<std::pair<double, double>> TitleCorner(pugi::xml_node title,
                                                                const CShapeGeometry::Rect& box);
    // How far a title's frame pads its text of `size` points: across and
    // down.
    static std::pair<double, double> TitlePadding(double size) { return {size * 0.18, size * 0.3}; }
    static std::vector<std::optional<double>> Numbers(pugi::xml_node ref);
    static std::vector<std::string> Strings(pugi::xml_node ref);
    // The plot's category axis, which may be a date axis.
    pugi::xml_node CategoryAxis() const;

    // Drawing.
    // `wrap`: the width lines are broken at, in points; none when 0.
    double Measure(const std::string& text, const TextLook& look, double* height = nullptr,
                   double wrap = 0);
    // Draws `text` with its anchor point (x, y): ax, ay 0 start, 0.5 centre, 1 end.
    void Text(const std::string& text, const TextLook& look, double x, double y, double ax,
              double ay, double wrap = 0);
    void FillRect(const Fill& fill, const CShapeGeometry::Rect& r);
    void FillPath(const Fill& fill, const CShapeGeometry::Rect& box);
    // The colour of a fill's first colour element.
    bool ColourIn(const Fill& fill, CDrawingRgba& out) const;
    void StrokePath(pugi::xml_node ln, const CDrawingRgba& fallback, double width);
    // A series' line colour: its a:ln's, else its fill's.
    CDrawingRgba LineColour(const Series& s) const;
    CDrawingRgba MarkerColour(const Series& s) const;
    Fill PointFill(const Series& s, int point) const;
    // `edge`: onto the nearest pixel boundary instead (a filled area's side).
    double Snapped(double at, bool acrossX, bool edge = false) const;
    // `series`: the series' place in the chart, which picks its automatic
    // symbol when the file names none.
    void Marker(pugi::xml_node marker, int series, const CDrawingRgba& colour,
                const std::vector<std::pair<double, double>>& at, double size);
    // Whether a mark of `size` at (x, y) lands within half a pixel of `last`,
    // the last one drawn of its series, where drawing it again shows
    // nothing new (thousands of points on a few hundred pixels); else it
    // becomes the last.
    struct LastMark
    {
        double x = 0, y = 0, size = -1;
    };
    bool Repeats(double x, double y, double size, LastMark& last) const;
    // The size of a series' marker (c:marker) on the plot, in points.
    static double MarkerSize(pugi::xml_node marker);

    // One group of series as a family plots it: its element (c:barChart,
    // ...), its series, the scale of the value axis it stands on and the
    // category axis's.
    struct Group
    {
        pugi::xml_node node;
        const std::vector<Series>& series;
        const CDrawingChartScale& values;
        const CDrawingChartCategoryScale& categories;
    };
    // The scale of value axis `axis` over `series`: their values, or their
    // stacks' sums (shares of the stack when stacked to a hundred percent).
    // `most`: the most steps the axis may take; `reach`: how far past the
    // data it reaches.
    // `over`: a group drawn over `series` on the same axis, whose values
    // widen its range.
    CDrawingChartScale ReadRange(const std::vector<Series>& series, pugi::xml_node axis,
                                 bool stacked, bool percent, int most,
                                 CDrawingChartScale::Reach reach,
                                 const std::vector<Series>* over = nullptr) const;
    // A value axis's number format: its own, else percents where the
    // values are shares of a hundred percent.
    static std::string ValueFormat(pugi::xml_node axis, bool percent);
    // What share `v` is of all point `p` stacks, either side of zero: the
    // value a stack to a hundred percent shows for it.
    double StackShare(int p, double v) const
    {
        const double sum = m_positive[p] - m_negative[p];
        return sum > 0 ? v / sum : 0;
    }
    // Lays out the value and category axes in `outer`, draws the plot's
    // fill and gridlines, has the family plot the series, and draws the
    // axes, their labels and titles over them.
    void DrawAxes(const CShapeGeometry::Rect& outer);
    // Where point `point` of series `series` of `group` stands on the plot;
    // `stacks`: each series' points at the top of its stack, where they
    // stack.
    std::optional<std::pair<double, double>>
    PointAt(const Group& group, size_t series, int point,
            const std::vector<std::vector<double>>& stacks = {}) const;

    // Keeps the label the file gives point `p` of `s` (`share`: its part of
    // the series' total) to be drawn over the whole chart, in the box that
    // `place` gives for the label's settings, width, height and text size.
    using Place = std::function<CShapeGeometry::Rect(const CDrawingChartLabels::Settings&, double,
                                                     double, double)>;
    void Label(const Series& s, int p, double share, const Place& place);

    // XY scatter and bubble charts.
    bool Xy() const;

    // What the families read of the chart being drawn.
    cairo_t* Cairo() const { return m_cr; }
    const CDrawingContext& Context() const { return m_context; }
    pugi::xml_node ChartNode() const { return m_chart; } // c:chart
    pugi::xml_node PlotNode() const { return m_plot; }   // c:plotArea
    // The first group (c:barChart, c:lineChart, c:pieChart, ...), its kind
    // and its series.
    pugi::xml_node GroupNode() const { return m_group; }
    Kind ChartKind() const { return m_kind; }
    const std::vector<Series>& SeriesList() const { return m_series; }
    const std::vector<std::string>& CategoryNames() const { return m_categories; }
    // How many categories (or points) the plot shows.
    int Points() const { return m_points; }
    const TextLook& BaseLook() const { return m_base; }
    const CShapeGeometry::Rect& Box() const { return m_box; } // the chart's frame
    // Whether the categories run up the plot, bars lying along it.
    bool Horizontal() const { return m_horizontal; }
    const CShapeGeometry::Rect& PlotRect() const { return m_plotRect; }
    const CDrawingChartStyle& Style() const { return *m_style; }
    // Whether a legend stands beside the plot on its right, and its text's
    // size (0 without one).
    bool LegendBeside() const { return m_besideLegend; }
    double LegendSize() const { return m_legendSize; }
    // A legend's frame pads its entries by a third of their text's size;
    // the room the plot keeps from a legend of 10-point text holds that
    // already, so this is the padding beyond it.
    static double LegendPadding(double textSize) { return (textSize - 10) / 3; }
    // The room a plot keeps from a legend beside it, beyond the legend's
    // place: a little, and the legend's padding.
    double LegendRoom() const { return m_besideLegend ? 8 + LegendPadding(m_legendSize) : 0; }
    // The data labels kept so far and their boxes; DropLabels leaves out
    // those from `from` on (a pie's trial labels).
    size_t LabelCount() const { return m_labels.size(); }
    const CShapeGeometry::Rect& LabelBox(size_t k) const { return m_labels[k].box; }
    void DropLabels(size_t from) { m_labels.resize(from); }

private:
    cairo_t* m_cr;
    const CDrawingContext& m_context;
    PangoLayout* m_layout;
    pugi::xml_node m_chart; // c:chart
    pugi::xml_node m_plot;  // c:plotArea
    pugi::xml_node m_group; // c:barChart, c:lineChart, c:pieChart, ...
    Kind m_kind = Kind::Other;
    std::vector<Series> m_series;
    std::vector<std::string> m_categories;
    int m_points = 0;
    TextLook m_base;
    CShapeGeometry::Rect m_box; // the chart's frame
    // The plot of bars and lines.
    bool m_horizontal = false;
    // Each category's sums of the first group's values either side of zero.
    std::vector<double> m_positive, m_negative;
    CShapeGeometry::Rect m_plotRect;
    // Scatter and bubble charts: each series' x values.
    std::vector<std::vector<std::optional<double>>> m_xs;
    bool m_titled = false;       // a title takes the top of the chart
    double m_axesBelowTitle = 0; // a plot with axes keeps this more under it
    bool m_besideLegend = false; // a legend takes its right
    double m_legendSize = 0;     // the text size of a legend beside the plot
    double m_titleSize = 18;     // a title's size when it names none
    // Data labels, drawn last over everything else.
    struct PendingLabel
    {
        std::string text;
        TextLook look;
        CShapeGeometry::Rect box;
        double wrap = 0;
        Fill key; // the series' key's fill, when the label shows it
        double keySize = 0, keyGap = 0;
    };
    std::vector<PendingLabel> m_labels;
    // Characters a drawing may still lay out: far more than a chart can
    // show; past them texts are left out, so labels made to stall the show
    // (thousands of long ones, all overlapping) cost a bounded time.
    size_t m_textLeft = 200000;
    // What the layout holds now, as last measured.
    struct Measured
    {
        std::string text, family;
        double size = 0;
        bool bold = false, italic = false;
        double wrap = 0, width = 0, height = 0;
    } m_measured;
    // The chart's style: the look of series that name none.
    std::unique_ptr<CDrawingChartStyle> m_style;

    void ReadSeries(pugi::xml_node plot);
    // A series' category names; numbers shown in their format.
    std::vector<std::string> Categories(pugi::xml_node ref) const;
    void DrawTitle(pugi::xml_node chart, CShapeGeometry::Rect& area);
    void DrawLegend(pugi::xml_node legend, CShapeGeometry::Rect& area);
    // One entry of the legend: its name and key.
    struct LegendEntry
    {
        std::string name;
        Fill fill;
        const Series* line = nullptr; // drawn as its line and marker
        int place = 0;                // the series' place, which picks its marker
    };
    // The legend laid out: its entries, where each stands (its key's left
    // and its text's top) and what it leaves of the chart's frame for the
    // plot.
    struct LegendLayout
    {
        TextLook look;
        std::string pos; // "r", "l", "t" or "b"
        double lineHeight = 0;
        std::vector<LegendEntry> entries;
        std::vector<std::pair<double, double>> at;
        CShapeGeometry::Rect area;
    };
    std::vector<LegendEntry> LegendEntries(const std::string& pos) const;
    static double LegendKeyWidth(const LegendEntry& e, const TextLook& look);
    LegendLayout LayLegend(pugi::xml_node legend, const std::string& pos,
                           std::vector<LegendEntry> entries, const CShapeGeometry::Rect& area);
    void LayLegendBeside(LegendLayout& laid, double widest, bool overlay);
    void LayLegendInRows(LegendLayout& laid, const std::vector<double>& widths, double total,
                         bool overlay);
    double LayLegendColumns(LegendLayout& laid, const std::vector<double>& widths, double spacing,
                            double y);
    void PaintLegendEntry(const LegendEntry& e, const LegendLayout& laid, double x, double y);
    void DrawLabels();
    // The axes laid out before anything is painted: which axes, their
    // labels' texts, looks and sizes, their titles, and how the category
    // labels stand.
    struct AxesLayout
    {
        bool stacked = false, percent = false;
        bool second = false; // a second group on a value axis of its own
        pugi::xml_node catAx;
        TextLook valLook, catLook, secLook;
        bool valShown = false, catShown = false;
        std::string code; // the value labels' number format
        std::vector<std::string> valLabels, secLabels;
        double valWidth = 0, valHeight = 0, catWidth = 0, catHeight = 0, secWidth = 0;
        int labelled = 0; // categories that have a name
        double valOff = 0, catOff = 0, secOff = 0;
        std::string valTitle, catTitle, secTitle;
        TextLook valTitleLook, catTitleLook, secTitleLook;
        double valTitleHeight = 0, catTitleHeight = 0, secTitleHeight = 0;
        // The title beside the plot kept level: its lines' width, height and
        // where the file places it; its width stands in the title's height.
        bool sideLevel = false;
        double sideWrap = 0, sideLevelHeight = 0;
        std::optional<std::pair<double, double>> sideAt;
        std::optional<std::pair<double, double>> footAt; // the title below the plot
        std::optional<CShapeGeometry::Rect> manual;      // where the file puts the plot
        double slot = 0;
        bool turned = false; // category labels are turned by `turn`
        double turn = 0;     // radians, clockwise: the file's, else rising at 45 degrees
        double wrap = 0;     // the width category labels break onto lines at; none when 0
        int every = 1;       // only every so many category labels are shown
        int valEvery = 1;    // and value labels, from the first
    };
    void LayAxes(AxesLayout& ax);
    void LaySideTitleLevel(AxesLayout& ax, pugi::xml_node axis);
    bool PlacePlot(AxesLayout& ax, const CShapeGeometry::Rect& outer);
    bool FitCategoryLabels(AxesLayout& ax, const CShapeGeometry::Rect& outer);
    void KeepFirstLabelIn(AxesLayout& ax, const CShapeGeometry::Rect& outer);
    void WrapCategoryLabels(AxesLayout& ax);
    void FitValueSteps(AxesLayout& ax, const CShapeGeometry::Rect& outer);
    void PlaceCategories();
    void PaintGrid(const AxesLayout& ax);
    void PaintCategoryAxis(const AxesLayout& ax);
    void PaintValueAxes(const AxesLayout& ax);
    void PaintAxisTitles(const AxesLayout& ax, const CShapeGeometry::Rect& outer);
    void Rule(double at, bool acrossValues);
    // How far an axis's tick marks reach out from it (`outward`), or in.
    static double TickLength(pugi::xml_node axis, bool outward);
    // The ticks of a value axis on `values`' steps, or of the category axis
    // `axis` on its categories' edges where `values` is none.
    // `far`: the axis stands on the plot's far side, its ticks outside pointing away.
    void Ticks(pugi::xml_node axis, const CDrawingChartScale* values, double at, bool far = false);
    void MarkPath(const std::string& symbol, const std::vector<std::pair<double, double>>* corners,
                  double x, double y, double size);
    void ReadXScale(pugi::xml_node xAx);
    // Takes `scale` for the x axis, its steps standing in for categories.
    void FitXScale(const CDrawingChartScale& scale);
    CDrawingContext Styled(const Fill& fill) const;

    // A second group of bars or lines over the first on a value axis of
    // its own, standing on the plot's right.
    pugi::xml_node ValueAxisOf(pugi::xml_node group) const;
    void ReadSecondGroup();
    // Each category's sums of `series`' values either side of zero.
    void Sums(const std::vector<Series>& series, std::vector<double>& positive,
              std::vector<double>& negative) const;
    // An axis's title (c:title inside it) and its look; empty without one.
    std::string AxisTitle(pugi::xml_node axis, TextLook& look, double& height);
    // Reads a title's text into `text`, its runs' look over `look`.
    std::string TitleText(pugi::xml_node title, TextLook& look);

    struct SecondGroup
    {
        pugi::xml_node group, valAx;
        Kind kind = Kind::Other;
        std::vector<Series> series;
        CDrawingChartScale values;
        bool shared = false; // on the first group's value axis and scale
    } m_second;
    // The scales of the first group's value axis and of a scatter chart's
    // x axis, and the category axis's (a scatter chart's x steps).
    CDrawingChartScale m_values, m_xScale;
    CDrawingChartCategoryScale m_categoryScale;
};
