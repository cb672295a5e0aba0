#include "office/drawing/CDrawingChart.h"

#include "office/drawing/CDrawingChartLabels.h"
#include "office/drawing/CDrawingContext.h"
#include "office/drawing/CDrawingPaint.h"
#include "office/package/COpcPackage.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

namespace
{
// A chart larger than a slide can show is cut, so a hostile part is drawn
// in bounded time: points per series and series per chart.
constexpr int kMaxPoints = 4000;
constexpr int kMaxSeries = 255;
// Labels past this many could not be read; measuring them would only cost.
constexpr size_t kMaxLabels = 2000;
constexpr double kPi = 3.14159265358979323846;
// The office suite's tick mark length and the room between a tick and its
// label, in points (1.5 and 1 mm).
constexpr double kTick = 3.9;
constexpr double kLabelGap = 2.6;
// The office suite keeps a title on the plot's right further in and
// further from its labels than one on the left.
constexpr double kFarTitle = 5;
// The share of a pie's full radius at which the office suite settles which
// of its labels stand outside before it sizes the pie.
constexpr double kPieTrial = 0.42;

bool IsFill(std::string_view name)
{
    return name == "a:noFill" || name == "a:solidFill" || name == "a:gradFill" ||
           name == "a:blipFill" || name == "a:pattFill";
}

pugi::xml_node FillIn(pugi::xml_node spPr)
{
    for (pugi::xml_node c : spPr.children())
        if (IsFill(c.name()))
            return c;
    return {};
}

bool Flag(pugi::xml_node node, bool fallback)
{
    if (!node)
        return fallback;
    std::string_view v = node.attribute("val").value();
    if (v.empty())
        return true; // the schema's default for these flags
    return v == "1" || v == "true";
}

// A number the file gives, within [lo, hi]; `fallback` when it gives none
// or no finite one.
double Number(pugi::xml_attribute a, double fallback, double lo, double hi)
{
    double v = a.as_double(fallback);
    return std::isfinite(v) ? std::clamp(v, lo, hi) : fallback;
}

std::string Value(pugi::xml_node node, const char* fallback)
{
    pugi::xml_attribute a = node.attribute("val");
    return a ? a.value() : fallback;
}

// The theme colours a chart gives its series or slices when the file gives
// none: the six accents, then the six darker, then lighter, and so on.
pugi::xml_node SeriesColour(int index)
{
    static const pugi::xml_document colours = []
    {
        const char* variants[] = {"",
                                  "<a:lumMod val=\"60000\"/>",
                                  "<a:lumMod val=\"80000\"/><a:lumOff val=\"20000\"/>",
                                  "<a:lumMod val=\"80000\"/>",
                                  "<a:lumMod val=\"60000\"/><a:lumOff val=\"40000\"/>",
                                  "<a:lumMod val=\"50000\"/>"};
        std::string xml = "<c xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\">";
        for (const char* variant : variants)
            for (int n = 1; n <= 6; ++n)
                xml += "<a:solidFill><a:schemeClr val=\"accent" + std::to_string(n) + "\">" +
                       variant + "</a:schemeClr></a:solidFill>";
        xml += "</c>";
        pugi::xml_document doc;
        doc.load_buffer(xml.data(), xml.size());
        return doc;
    }();
    const int count = 36;
    int k = 0;
    for (pugi::xml_node fill : colours.first_child().children())
        if (k++ == index % count)
            return fill;
    return {};
}

// One run of chart text: the look a text properties element gives it.
struct TextLook
{
    std::string family;
    double size = 10;
    bool bold = false, italic = false;
    CDrawingRgba colour{0, 0, 0, 1};
};

// Reads a:defRPr / a:rPr over `look`.
void ReadRun(pugi::xml_node rPr, TextLook& look, const CDrawingContext& context)
{
    if (!rPr)
        return;
    if (pugi::xml_attribute sz = rPr.attribute("sz"))
        look.size = Number(sz, 1800, 100, 40000) / 100;
    if (pugi::xml_attribute b = rPr.attribute("b"))
        look.bold = b.as_bool();
    if (pugi::xml_attribute i = rPr.attribute("i"))
        look.italic = i.as_bool();
    if (pugi::xml_node latin = rPr.child("a:latin"))
    {
        std::string face = context.Typeface(latin.attribute("typeface").value());
        if (!face.empty())
            look.family = face;
    }
    CDrawingRgba c;
    if (pugi::xml_node fill = rPr.child("a:solidFill"); fill && context.ColourIn(fill, c))
        look.colour = c;
}

// The look that a c:txPr (or c:rich) element's first paragraph gives.
void ReadTextProperties(pugi::xml_node txPr, TextLook& look, const CDrawingContext& context)
{
    ReadRun(txPr.child("a:p").child("a:pPr").child("a:defRPr"), look, context);
}

// Whether an axis is there and shows its labels.
bool AxisShown(pugi::xml_node axis)
{
    return axis && !Flag(axis.child("c:delete"), false) &&
           Value(axis.child("c:tickLblPos"), "nextTo") != "none";
}

// Where a c:layout places its element within the chart's frame `box`,
// when it gives an edge-anchored place; `inner` tells whether the place
// leaves out the axes' labels.
std::optional<CShapeGeometry::Rect> ManualPlace(pugi::xml_node layout,
                                                const CShapeGeometry::Rect& box, bool& inner)
{
    pugi::xml_node manual = layout.child("c:manualLayout");
    if (!manual || Value(manual.child("c:xMode"), "factor") != "edge" ||
        Value(manual.child("c:yMode"), "factor") != "edge")
        return std::nullopt;
    auto fraction = [&](const char* name)
    {
        double v = manual.child(name).attribute("val").as_double(-1);
        return std::isfinite(v) ? std::clamp(v, -1.0, 2.0) : -1.0;
    };
    const double x = fraction("c:x"), y = fraction("c:y"), w = fraction("c:w"), h = fraction("c:h");
    if (x < 0 || y < 0 || w <= 0 || h <= 0)
        return std::nullopt;
    inner = Value(manual.child("c:layoutTarget"), "outer") == "inner";
    return CShapeGeometry::Rect{box.left + x * box.Width(), box.top + y * box.Height(),
                                box.left + (x + w) * box.Width(), box.top + (y + h) * box.Height()};
}

class ChartDrawer
{
public:
    ChartDrawer(cairo_t* cr, const CDrawingContext& context) : m_cr(cr), m_context(context)
    {
        m_layout = pango_cairo_create_layout(cr);
        // Metrics not hinted, so text keeps its size at every zoom.
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        pango_cairo_context_set_font_options(pango_layout_get_context(m_layout), options);
        cairo_font_options_destroy(options);
        pango_layout_context_changed(m_layout);
        // A label or title of several lines centres them.
        pango_layout_set_alignment(m_layout, PANGO_ALIGN_CENTER);
    }
    ~ChartDrawer() { g_object_unref(m_layout); }
    ChartDrawer(const ChartDrawer&) = delete;
    ChartDrawer& operator=(const ChartDrawer&) = delete;

    void Draw(pugi::xml_node chartSpace, const CShapeGeometry::Rect& box);

private:
    struct Series
    {
        pugi::xml_node ser;
        int index = 0;
        std::string name;
        std::vector<std::optional<double>> values;
        std::string format;  // the values' own number format
        pugi::xml_node fill; // its own, else the theme's
        pugi::xml_node line; // its own a:ln, if any
        pugi::xml_node spPr;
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

    void ReadSeries(pugi::xml_node plot);
    static std::vector<std::optional<double>> Numbers(pugi::xml_node ref);
    static std::vector<std::string> Strings(pugi::xml_node ref);
    double Measure(const std::string& text, const TextLook& look, double* height = nullptr);
    // Draws `text` with its anchor point (x, y): ax, ay 0 start, 0.5 centre, 1 end.
    void Text(const std::string& text, const TextLook& look, double x, double y, double ax,
              double ay);
    void FillRect(pugi::xml_node fill, const CShapeGeometry::Rect& r);
    void FillPath(pugi::xml_node fill, const CShapeGeometry::Rect& box);
    void StrokePath(pugi::xml_node ln, const CDrawingRgba& fallback, double width);
    // A series' line colour: its a:ln's, else its fill's.
    CDrawingRgba LineColour(const Series& s) const;
    void DrawTitle(pugi::xml_node chart, CShapeGeometry::Rect& area);
    void DrawLegend(pugi::xml_node legend, CShapeGeometry::Rect& area);
    void DrawAxesAndBars(const CShapeGeometry::Rect& area);
    // `most`: the most steps the value axis may take.
    void ReadRange(bool stacked, bool percent, int most = 10);
    double Along(double value) const;
    double SlotEdge(int point) const;
    double SlotMiddle(int point) const;
    void Rule(double at, bool acrossValues);
    void DrawBars(bool stacked, bool percent);
    void DrawLines();
    // `placed`: the file places the plot, which keeps no room for labels.
    void DrawPie(const CShapeGeometry::Rect& area, bool placed);
    pugi::xml_node PointFill(const Series& s, int point) const;
    // `edge`: onto the nearest pixel boundary instead (a filled area's side).
    double Snapped(double at, bool acrossX, bool edge = false) const;
    // `far`: the axis stands on the plot's far side, its ticks outside pointing away.
    void Ticks(pugi::xml_node axis, bool valueAxis, double at, bool far = false);
    // `series`: the series' place in the chart, which picks its automatic
    // symbol when the file names none.
    void Marker(pugi::xml_node marker, int series, const CDrawingRgba& colour, double x, double y,
                double size);
    void SmoothRun(const std::vector<std::pair<double, double>>& run);
    // Keeps the label the file gives point `p` of `s` (`share`: its part of
    // the series' total) to be drawn over the whole chart, in the box that
    // `place` gives for the label's settings, width, height and text size.
    using Place = std::function<CShapeGeometry::Rect(const CDrawingChartLabels::Settings&, double,
                                                     double, double)>;
    void Label(const Series& s, int p, double share, const Place& place);
    void DrawLabels();

    // Area, XY scatter, bubble and radar charts.
    bool Xy() const { return m_kind == Kind::Scatter || m_kind == Kind::Bubble; }
    // Whether legend keys show a series' line and marker rather than its fill.
    bool LinedKeys() const
    {
        return m_kind == Kind::Line || m_kind == Kind::Scatter ||
               (m_kind == Kind::Radar && Value(m_group.child("c:radarStyle"), "") != "filled");
    }
    void ReadXScale(pugi::xml_node xAx);
    std::optional<std::pair<double, double>> PointAt(size_t series, int point) const;
    void DrawAreas(bool stacked, bool percent);
    void DrawBubbles();
    void DrawRadar(const CShapeGeometry::Rect& area);

    // A second group of bars or lines over the first on a value axis of
    // its own, standing on the plot's right.
    pugi::xml_node ValueAxisOf(pugi::xml_node group) const;
    void ReadSecondGroup();
    // Trades the first group's series, axis and range for the second's.
    void SwapSecond();
    // An axis's title (c:title inside it) and its look; empty without one.
    std::string AxisTitle(pugi::xml_node axis, TextLook& look, double& height);
    // Reads a title's text into `text`, its runs' look over `look`.
    std::string TitleText(pugi::xml_node title, TextLook& look);

    cairo_t* m_cr;
    const CDrawingContext& m_context;
    PangoLayout* m_layout;
    pugi::xml_node m_plot;  // c:plotArea
    pugi::xml_node m_group; // c:barChart, c:lineChart, c:pieChart, ...
    Kind m_kind = Kind::Other;
    std::vector<Series> m_series;
    std::vector<std::string> m_categories;
    int m_points = 0;
    TextLook m_base;
    CShapeGeometry::Rect m_box; // the chart's frame
    // The value axis and the plot of bars and lines.
    pugi::xml_node m_valAx;
    bool m_horizontal = false;
    double m_low = 0, m_high = 1, m_step = 1;
    int m_steps = 1;
    std::vector<double> m_positive, m_negative; // each category's sums
    CShapeGeometry::Rect m_plotRect;
    double m_slot = 0; // the length of one category along its axis
    // Lines whose categories stand on the plot's edges and gridlines
    // (c:crossBetween "midCat") rather than between them.
    bool m_midCat = false;
    // Scatter and bubble charts: each series' x values and the x axis's ends.
    std::vector<std::vector<std::optional<double>>> m_xs;
    double m_xLow = 0, m_xHigh = 1;
    bool m_titled = false;       // a title takes the top of the chart
    bool m_besideLegend = false; // a legend takes its right
    double m_titleSize = 18;     // a title's size when it names none
    // Data labels, drawn last over everything else.
    struct PendingLabel
    {
        std::string text;
        TextLook look;
        CShapeGeometry::Rect box;
    };
    std::vector<PendingLabel> m_labels;
    struct SecondGroup
    {
        pugi::xml_node group, valAx;
        Kind kind = Kind::Other;
        std::vector<Series> series;
        double low = 0, high = 1, step = 1;
        int steps = 1;
    } m_second;
};

std::vector<std::optional<double>> ChartDrawer::Numbers(pugi::xml_node ref)
{
    pugi::xml_node cache = ref.child("c:numRef").child("c:numCache");
    if (!cache)
        cache = ref.child("c:numLit");
    std::vector<std::optional<double>> out;
    for (pugi::xml_node pt : cache.children("c:pt"))
    {
        long long idx = pt.attribute("idx").as_llong(-1);
        if (idx < 0 || idx >= kMaxPoints)
            continue;
        const char* text = pt.child_value("c:v");
        char* end = nullptr;
        double v = std::strtod(text, &end);
        if (end == text || !std::isfinite(v))
            continue;
        if (out.size() <= static_cast<size_t>(idx))
            out.resize(idx + 1);
        out[idx] = v;
    }
    return out;
}

std::vector<std::string> ChartDrawer::Strings(pugi::xml_node ref)
{
    pugi::xml_node cache = ref.child("c:strRef").child("c:strCache");
    if (!cache)
        cache = ref.child("c:numRef").child("c:numCache");
    if (!cache)
        cache = ref.child("c:strLit");
    if (!cache) // several levels: the innermost names the categories
        cache = ref.child("c:multiLvlStrRef").child("c:multiLvlStrCache").child("c:lvl");
    std::vector<std::string> out;
    for (pugi::xml_node pt : cache.children("c:pt"))
    {
        long long idx = pt.attribute("idx").as_llong(-1);
        if (idx < 0 || idx >= kMaxPoints)
            continue;
        if (out.size() <= static_cast<size_t>(idx))
            out.resize(idx + 1);
        out[idx] = pt.child_value("c:v");
    }
    return out;
}

void ChartDrawer::ReadSeries(pugi::xml_node group)
{
    for (pugi::xml_node ser : group.children("c:ser"))
    {
        if (static_cast<int>(m_series.size()) >= kMaxSeries)
            break;
        Series s;
        s.ser = ser;
        s.index = std::clamp(
            ser.child("c:idx").attribute("val").as_int(static_cast<int>(m_series.size())), 0,
            1 << 20);
        pugi::xml_node tx = ser.child("c:tx");
        if (pugi::xml_node v = tx.child("c:v"))
            s.name = v.child_value();
        else
        {
            std::vector<std::string> names = Strings(tx);
            if (!names.empty())
                s.name = names[0];
        }
        pugi::xml_node val = ser.child("c:val");
        if (!val)
            val = ser.child("c:yVal");
        s.values = Numbers(val);
        s.format = val.child("c:numRef").child("c:numCache").child_value("c:formatCode");
        s.spPr = ser.child("c:spPr");
        s.fill = FillIn(s.spPr);
        s.line = s.spPr.child("a:ln");
        if (!s.fill)
            s.fill = SeriesColour(s.index);
        if (m_categories.empty())
        {
            pugi::xml_node cat = ser.child("c:cat");
            if (!cat)
                cat = ser.child("c:xVal");
            m_categories = Strings(cat);
        }
        m_points = std::max(m_points, static_cast<int>(s.values.size()));
        m_series.push_back(std::move(s));
    }
    m_points = std::max(m_points, static_cast<int>(m_categories.size()));
    m_points = std::min(m_points, kMaxPoints);
}

double ChartDrawer::Measure(const std::string& text, const TextLook& look, double* height)
{
    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family(font, look.family.empty() ? "Liberation Sans"
                                                                : look.family.c_str());
    pango_font_description_set_absolute_size(font, look.size * PANGO_SCALE);
    pango_font_description_set_weight(font, look.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(font, look.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    pango_layout_set_font_description(m_layout, font);
    pango_font_description_free(font);
    pango_layout_set_text(m_layout, text.c_str(), -1);
    PangoRectangle logical;
    pango_layout_get_extents(m_layout, nullptr, &logical);
    if (height)
        *height = logical.height / double(PANGO_SCALE);
    return logical.width / double(PANGO_SCALE);
}

void ChartDrawer::Text(const std::string& text, const TextLook& look, double x, double y, double ax,
                       double ay)
{
    if (text.empty())
        return;
    double h = 0;
    double w = Measure(text, look, &h);
    cairo_set_source_rgba(m_cr, look.colour.r, look.colour.g, look.colour.b, look.colour.a);
    cairo_move_to(m_cr, x - w * ax, y - h * ay);
    pango_cairo_show_layout(m_cr, m_layout);
    cairo_new_path(m_cr);
}

void ChartDrawer::FillPath(pugi::xml_node fill, const CShapeGeometry::Rect& box)
{
    if (fill)
        CDrawingPaint::Fill(m_cr, fill, m_context, box);
}

void ChartDrawer::FillRect(pugi::xml_node fill, const CShapeGeometry::Rect& r)
{
    cairo_new_path(m_cr);
    cairo_rectangle(m_cr, r.left, r.top, r.Width(), r.Height());
    FillPath(fill, r);
    cairo_new_path(m_cr);
}

void ChartDrawer::Label(const Series& s, int p, double share, const Place& place)
{
    if (m_labels.size() >= kMaxLabels)
        return;
    const CDrawingChartLabels::Settings settings = CDrawingChartLabels::Read(m_group, s.ser, p);
    if (!settings.Shown() || p >= static_cast<int>(s.values.size()) || !s.values[p])
        return;
    CDrawingChartLabels::Point point;
    point.value = *s.values[p];
    point.share = share;
    point.category =
        p < static_cast<int>(m_categories.size()) ? m_categories[p] : std::to_string(p + 1);
    point.series = s.name;
    point.sourceFormat = s.format;
    // Pies stack their label's parts; other charts run them on one line.
    std::string text = CDrawingChartLabels::Text(settings, point, m_kind == Kind::Pie ? "\n" : " ");
    if (text.empty())
        return;
    TextLook look = m_base;
    ReadTextProperties(settings.txPr, look, m_context);
    double height = 0;
    const double width = Measure(text, look, &height);
    m_labels.push_back({std::move(text), look, place(settings, width, height, look.size)});
}

void ChartDrawer::DrawLabels()
{
    for (const PendingLabel& label : m_labels)
        Text(label.text, label.look, (label.box.left + label.box.right) / 2, label.box.top, 0.5, 0);
}

// Strokes cairo's current path with a chart line: the file's a:ln where it
// gives one (its fill and width), else `fallback` at `width` points.
void ChartDrawer::StrokePath(pugi::xml_node ln, const CDrawingRgba& fallback, double width)
{
    CDrawingRgba c = fallback;
    if (pugi::xml_node fill = FillIn(ln))
    {
        if (std::string_view(fill.name()) == "a:noFill" || !m_context.ColourIn(fill, c))
        {
            cairo_new_path(m_cr);
            return;
        }
    }
    if (pugi::xml_attribute w = ln.attribute("w"))
        width = Number(w, 9525, 0, 1270000) / 12700;
    cairo_set_source_rgba(m_cr, c.r, c.g, c.b, c.a);
    width = std::max(width, 1 / std::max(m_context.pixelsPerPoint, 0.01));
    cairo_set_line_width(m_cr, width);
    cairo_set_line_join(m_cr, CAIRO_LINE_JOIN_ROUND);
    CDrawingPaint::Dash(m_cr, ln, width);
    cairo_stroke(m_cr);
    cairo_set_dash(m_cr, nullptr, 0, 0);
}

CDrawingRgba ChartDrawer::LineColour(const Series& s) const
{
    CDrawingRgba colour{0.5, 0.5, 0.5, 1};
    if (!m_context.ColourIn(s.line.child("a:solidFill"), colour))
        m_context.ColourIn(s.fill, colour);
    return colour;
}

void ChartDrawer::DrawTitle(pugi::xml_node chart, CShapeGeometry::Rect& area)
{
    pugi::xml_node title = chart.child("c:title");
    const bool deleted = Flag(chart.child("c:autoTitleDeleted"), false);
    std::string text;
    TextLook look = m_base;
    look.size = m_titleSize; // a title's size and weight when the file says nothing
    look.bold = true;
    if (title)
        text = TitleText(title, look);
    // A chart of one series is titled with its name unless the file
    // deleted the automatic title.
    if (text.empty() && (title || !deleted) && m_series.size() == 1)
        text = m_series[0].name;
    if (text.empty() && title)
        text = "Chart Title";
    if (text.empty())
        return;
    double h = 0;
    Measure(text, look, &h);
    const double top = area.top + 10;
    Text(text, look, (area.left + area.right) / 2, top, 0.5, 0);
    if (!Flag(title.child("c:overlay"), false))
    {
        area.top = top + h + 20;
        m_titled = true;
    }
}

pugi::xml_node ChartDrawer::PointFill(const Series& s, int point) const
{
    for (pugi::xml_node dPt : s.ser.children("c:dPt"))
        if (dPt.child("c:idx").attribute("val").as_int(-1) == point)
            if (pugi::xml_node fill = FillIn(dPt.child("c:spPr")))
                return fill;
    if (m_kind == Kind::Pie && Flag(m_group.child("c:varyColors"), true))
        return SeriesColour(point);
    return s.fill;
}

void ChartDrawer::DrawLegend(pugi::xml_node legend, CShapeGeometry::Rect& area)
{
    if (!legend)
        return;
    TextLook look = m_base;
    ReadTextProperties(legend.child("c:txPr"), look, m_context);
    // Pies name their slices; other charts their series.
    struct Entry
    {
        std::string name;
        pugi::xml_node fill;
        const Series* line = nullptr; // drawn as its line and marker
        int place = 0;                // the series' place, which picks its marker
    };
    std::vector<Entry> entries;
    if (m_kind == Kind::Pie && !m_series.empty())
    {
        for (int p = 0; p < m_points && p < 64; ++p)
            entries.push_back({p < static_cast<int>(m_categories.size()) ? m_categories[p]
                                                                         : std::to_string(p + 1),
                               PointFill(m_series[0], p)});
    }
    else
        for (const Series& s : m_series)
        {
            if (entries.size() >= 64)
                break;
            entries.push_back({s.name.empty() ? "Series" + std::to_string(s.index + 1) : s.name,
                               s.fill, LinedKeys() ? &s : nullptr,
                               static_cast<int>(entries.size())});
        }
    if (m_kind != Kind::Pie)
        for (const Series& s : m_second.series)
            entries.push_back({s.name.empty() ? "Series" + std::to_string(s.index + 1) : s.name,
                               s.fill, m_second.kind == Kind::Line ? &s : nullptr,
                               static_cast<int>(&s - m_second.series.data())});
    if (entries.empty())
        return;
    std::string pos = Value(legend.child("c:legendPos"), "r");
    if (pos == "tr")
        pos = "r";
    // A legend beside the plot lists stacked series upwards as they stack;
    // horizontal bars turn that over, their first series lying lowest.
    if (m_kind != Kind::Pie)
    {
        const std::string grouping = Value(m_group.child("c:grouping"), "");
        const bool stacked = grouping == "stacked" || grouping == "percentStacked";
        const bool sideways =
            m_kind == Kind::Bar && Value(m_group.child("c:barDir"), "col") == "bar";
        if ((stacked && (pos == "r" || pos == "l")) != sideways)
            std::reverse(entries.begin(), entries.end());
    }
    const bool overlay = Flag(legend.child("c:overlay"), false);
    double lineHeight = 0;
    Measure("Xg", look, &lineHeight);
    const double key = look.size * 0.6, gap = look.size * 0.25;
    // A line's key is a stretch of the line, twice the text's height long.
    auto keyWidth = [&](const Entry& e) { return e.line ? 2 * lineHeight : key; };
    std::vector<double> widths;
    double widest = 0, total = 0;
    for (const Entry& e : entries)
    {
        double w = keyWidth(e) + gap + Measure(e.name, look);
        widths.push_back(w);
        widest = std::max(widest, w);
        total += w + 2 * gap;
    }
    auto entry = [&](const Entry& e, double x, double y)
    {
        const double middle = y + lineHeight / 2;
        if (e.line)
        {
            const CDrawingRgba colour = LineColour(*e.line);
            cairo_move_to(m_cr, x, middle);
            cairo_line_to(m_cr, x + keyWidth(e), middle);
            StrokePath(e.line->line, colour, 2.25);
            pugi::xml_node marker = e.line->ser.child("c:marker");
            if (Flag(m_group.child("c:marker"), true) &&
                Value(marker.child("c:symbol"), "auto") != "none")
                Marker(marker, e.place, colour, x + keyWidth(e) / 2, middle,
                       std::min(Number(marker.child("c:size").attribute("val"), 5, 2, 72),
                                lineHeight / 2));
        }
        else if (m_kind == Kind::Bubble) // a bubble's key is round
        {
            cairo_new_path(m_cr);
            cairo_arc(m_cr, x + key / 2, middle, key / 2, 0, 2 * kPi);
            FillPath(e.fill, {x, middle - key / 2, x + key, middle + key / 2});
            cairo_new_path(m_cr);
        }
        else
            FillRect(e.fill, {x, middle - key / 2, x + key, middle + key / 2});
        Text(e.name, look, x + keyWidth(e) + gap, y, 0, 0);
    };
    if (pos == "r" || pos == "l")
    {
        // Beside the plot, centred on the whole frame, its entries a
        // millimetre apart.
        const double pitch = lineHeight + 72 / 25.4;
        const double height = pitch * entries.size() - (pitch - lineHeight);
        const double margin = 10;
        double x = pos == "r" ? m_box.right - margin - widest : m_box.left + margin;
        double y = (m_box.top + m_box.bottom - height) / 2;
        for (const Entry& e : entries)
        {
            entry(e, x, y);
            y += pitch;
        }
        if (!overlay)
            (pos == "r" ? area.right : area.left) = pos == "r" ? x - 5 : x + widest + 5;
        m_besideLegend = !overlay && pos == "r";
    }
    else
    {
        double x = (area.left + area.right - total) / 2 + gap;
        double y = pos == "t" ? area.top : m_box.bottom - 2.5 - lineHeight;
        double spacing = 2 * gap;
        bool inner = false;
        if (std::optional<CShapeGeometry::Rect> place =
                ManualPlace(legend.child("c:layout"), m_box, inner))
        {
            // A legend the file places spreads its entries evenly over
            // its width, centred on its height; the plot keeps the room
            // the legend takes in its usual place.
            spacing = std::max(0.0, (place->Width() - (total - 2 * gap * entries.size())) /
                                        (entries.size() + 1));
            x = place->left + spacing;
            const double y0 = y;
            y = (place->top + place->bottom - lineHeight) / 2;
            for (size_t k = 0; k < entries.size(); ++k)
            {
                entry(entries[k], x, y);
                x += widths[k] + spacing;
            }
            y = y0;
        }
        else
            for (size_t k = 0; k < entries.size(); ++k)
            {
                entry(entries[k], x, y);
                x += widths[k] + spacing;
            }
        if (!overlay)
            (pos == "t" ? area.top : area.bottom) = pos == "t" ? y + lineHeight + 10 : y - 17;
    }
}

// An axis's ends and step over data from `low` to `high`, or the ends and
// step the file fixes.
struct AxisScale
{
    double low = 0, high = 1, step = 1;
    int steps = 1;
};

AxisScale NiceScale(double low, double high, pugi::xml_node axis, bool percent, int most = 10)
{
    pugi::xml_node scaling = axis.child("c:scaling");
    pugi::xml_node fixedMin = scaling.child("c:min"), fixedMax = scaling.child("c:max");
    if (fixedMin)
        low = fixedMin.attribute("val").as_double(low);
    if (fixedMax)
        high = fixedMax.attribute("val").as_double(high);
    if (!std::isfinite(high - low))
        low = 0, high = 1;
    if (!(high > low))
        high = low + 1;
    // Room of a twentieth of the range beyond the data, then a step of 1,
    // 2 or 5 times a power of ten giving at most `most` intervals.
    const double span = high - low;
    if (!fixedMax && high > 0 && !percent)
        high += span / 20;
    if (!fixedMin && low < 0 && !percent)
        low -= span / 20;
    double step = axis.child("c:majorUnit").attribute("val").as_double(0);
    if (!(step > 0) || !std::isfinite(step) || (high - low) / step > 1000)
    {
        double raw = (high - low) / most;
        double power = std::pow(10, std::floor(std::log10(raw)));
        double f = raw / power;
        step = (f <= 1 + 1e-9 ? 1 : f <= 2 + 1e-9 ? 2 : f <= 5 + 1e-9 ? 5 : 10) * power;
    }
    if (!fixedMin)
        low = std::floor(low / step + 1e-9) * step;
    if (!fixedMax)
        high = std::ceil(high / step - 1e-9) * step;
    // Data far above zero: the axis keeps its most steps below its top, as
    // the office suite's automatic range does, stopping at zero.
    if (!fixedMin && low > 0)
        low = std::max(0.0, high - most * step);
    if (!(high > low))
        high = low + step;
    AxisScale out;
    out.low = low;
    out.high = high;
    out.step = step;
    const double steps = std::round((high - low) / step);
    out.steps = std::isfinite(steps) ? static_cast<int>(std::clamp(steps, 1.0, 1000.0)) : 1;
    return out;
}

// The value range of bars and lines: each point's own value, or its
// stack's sums (shares of the stack when stacked to a hundred percent).
void ChartDrawer::ReadRange(bool stacked, bool percent, int most)
{
    m_positive.assign(m_points, 0);
    m_negative.assign(m_points, 0);
    double low = 0, high = 0;
    double least = std::numeric_limits<double>::infinity();
    for (const Series& s : m_series)
        for (int p = 0; p < static_cast<int>(s.values.size()); ++p)
            if (s.values[p])
            {
                double v = *s.values[p];
                if (p < m_points)
                    (v >= 0 ? m_positive[p] : m_negative[p]) += v;
                low = std::min(low, v);
                high = std::max(high, v);
                least = std::min(least, v);
            }
    // Values all within the top sixth of their range from zero leave zero
    // out of the axis.
    if (!stacked && least > 0 && least >= high * 5 / 6)
        low = least;
    if (stacked)
    {
        low = high = 0;
        for (int p = 0; p < m_points; ++p)
        {
            double scale = 1;
            if (percent)
            {
                double sum = m_positive[p] - m_negative[p];
                scale = sum > 0 ? 1 / sum : 0;
            }
            high = std::max(high, m_positive[p] * scale);
            low = std::min(low, m_negative[p] * scale);
        }
    }
    const AxisScale scale = NiceScale(low, high, m_valAx, percent, most);
    m_low = scale.low;
    m_high = scale.high;
    m_step = scale.step;
    m_steps = scale.steps;
}

double ChartDrawer::Along(double v) const
{
    double t = (std::clamp(v, m_low, m_high) - m_low) / (m_high - m_low);
    return m_horizontal ? m_plotRect.left + t * m_plotRect.Width()
                        : m_plotRect.bottom - t * m_plotRect.Height();
}

// Categories run left to right, or bottom to top beside horizontal bars.
double ChartDrawer::SlotEdge(int p) const
{
    return m_horizontal ? m_plotRect.bottom - p * m_slot : m_plotRect.left + p * m_slot;
}

double ChartDrawer::SlotMiddle(int p) const
{
    if (m_midCat)
        return SlotEdge(p);
    return (SlotEdge(p) + SlotEdge(p + 1)) / 2;
}

// A line across the plot at `at` along the value axis (`acrossValues`) or
// the category axis.
void ChartDrawer::Rule(double at, bool acrossValues)
{
    const CShapeGeometry::Rect& r = m_plotRect;
    if (acrossValues != m_horizontal)
    {
        at = Snapped(at, false);
        cairo_move_to(m_cr, r.left, at);
        cairo_line_to(m_cr, r.right, at);
    }
    else
    {
        at = Snapped(at, true);
        cairo_move_to(m_cr, at, r.top);
        cairo_line_to(m_cr, at, r.bottom);
    }
}

void ChartDrawer::DrawBars(bool stacked, bool percent)
{
    const double gap = Number(m_group.child("c:gapWidth").attribute("val"), 150, 0, 500) / 100;
    const double overlap =
        stacked ? 1 : Number(m_group.child("c:overlap").attribute("val"), 0, -100, 100) / 100;
    const int n = stacked ? 1 : std::max<int>(1, static_cast<int>(m_series.size()));
    const double width = m_slot / (n - (n - 1) * overlap + gap);
    std::vector<double> upTo(m_points, 0), downTo(m_points, 0);
    for (size_t k = 0; k < m_series.size(); ++k)
    {
        const Series& s = m_series[k];
        for (int p = 0; p < m_points && p < static_cast<int>(s.values.size()); ++p)
        {
            if (!s.values[p])
                continue;
            double v = *s.values[p], from = 0, to = v;
            if (stacked)
            {
                if (percent)
                {
                    double sum = m_positive[p] - m_negative[p];
                    v = sum > 0 ? v / sum : 0;
                }
                double& base = v >= 0 ? upTo[p] : downTo[p];
                from = base;
                base += v;
                to = base;
            }
            // The first series nearest the axis's start.
            double start = std::min(SlotEdge(p), SlotEdge(p + 1)) + width * gap / 2 +
                           (stacked ? 0 : (m_horizontal ? n - 1 - k : k) * width * (1 - overlap));
            double a = Along(std::min(from, to)), b = Along(std::max(from, to));
            CShapeGeometry::Rect bar = m_horizontal
                                           ? CShapeGeometry::Rect{a, start, b, start + width}
                                           : CShapeGeometry::Rect{start, b, start + width, a};
            // The bar's sides on pixel boundaries, sharp as the office
            // suite's drawings show them.
            bar = {Snapped(bar.left, true, true), Snapped(bar.top, false, true),
                   Snapped(bar.right, true, true), Snapped(bar.bottom, false, true)};
            if (bar.Width() <= 0 || bar.Height() <= 0)
                continue;
            FillRect(PointFill(s, p), bar);
            if (s.line)
            {
                cairo_rectangle(m_cr, bar.left, bar.top, bar.Width(), bar.Height());
                StrokePath(s.line, {0, 0, 0, 0}, 0);
            }
            Label(s, p, 0,
                  [&](const CDrawingChartLabels::Settings& settings, double w, double h, double)
                  {
                      return CDrawingChartLabels::OnBar(settings.position, bar, m_horizontal,
                                                        v >= 0, stacked, w, h);
                  });
        }
    }
}

void ChartDrawer::DrawLines()
{
    const bool markers = Flag(m_group.child("c:marker"), true);
    for (size_t k = 0; k < m_series.size(); ++k)
    {
        const Series& s = m_series[k];
        const CDrawingRgba colour = LineColour(s);
        // Runs of points between missing values, each drawn as one line.
        std::vector<std::vector<std::pair<double, double>>> runs(1);
        const int count = Xy() ? static_cast<int>(s.values.size()) : m_points;
        for (int p = 0; p < count; ++p)
            if (std::optional<std::pair<double, double>> at = PointAt(k, p))
                runs.back().push_back(*at);
            else if (!runs.back().empty())
                runs.emplace_back();
        const bool smooth = Flag(s.ser.child("c:smooth"), false);
        for (const auto& run : runs)
            if (smooth && run.size() > 2)
                SmoothRun(run);
            else
                for (size_t i = 0; i < run.size(); ++i)
                    (i == 0 ? cairo_move_to : cairo_line_to)(m_cr, run[i].first, run[i].second);
        StrokePath(s.line, colour, 2.25);
        std::vector<std::pair<double, double>> at;
        for (const auto& run : runs)
            at.insert(at.end(), run.begin(), run.end());
        pugi::xml_node marker = s.ser.child("c:marker");
        if (!markers || Value(marker.child("c:symbol"), "auto") == "none")
            continue;
        const double size = Number(marker.child("c:size").attribute("val"), 5, 2, 72);
        for (auto [x, y] : at)
            Marker(marker, static_cast<int>(k), colour, x, y, size);
    }
    for (size_t k = 0; k < m_series.size(); ++k)
    {
        const Series& s = m_series[k];
        pugi::xml_node marker = s.ser.child("c:marker");
        const double size = !markers || Value(marker.child("c:symbol"), "auto") == "none"
                                ? 0
                                : Number(marker.child("c:size").attribute("val"), 5, 2, 72);
        const int count = Xy() ? static_cast<int>(s.values.size()) : m_points;
        for (int p = 0; p < count; ++p)
            if (std::optional<std::pair<double, double>> at = PointAt(k, p))
                Label(s, p, 0,
                      [&](const CDrawingChartLabels::Settings& settings, double w, double h, double)
                      {
                          return CDrawingChartLabels::AtPoint(settings.position, at->first,
                                                              at->second, size, w, h);
                      });
    }
}

// A natural cubic spline through the run's points, one parameter step per
// point, as the office suite smooths a line.
void ChartDrawer::SmoothRun(const std::vector<std::pair<double, double>>& run)
{
    const size_t n = run.size();
    // Second derivatives of x and y at each point (zero at both ends).
    std::vector<double> mx(n, 0), my(n, 0), c(n, 0), dx(n, 0), dy(n, 0);
    for (size_t i = 1; i + 1 < n; ++i)
    {
        const double b = 4 - (i > 1 ? c[i - 1] : 0);
        c[i] = 1 / b;
        dx[i] = (6 * (run[i + 1].first - 2 * run[i].first + run[i - 1].first) -
                 (i > 1 ? dx[i - 1] : 0)) /
                b;
        dy[i] = (6 * (run[i + 1].second - 2 * run[i].second + run[i - 1].second) -
                 (i > 1 ? dy[i - 1] : 0)) /
                b;
    }
    for (size_t i = n - 2; i >= 1; --i)
    {
        mx[i] = dx[i] - c[i] * mx[i + 1];
        my[i] = dy[i] - c[i] * my[i + 1];
    }
    cairo_move_to(m_cr, run[0].first, run[0].second);
    for (size_t i = 0; i + 1 < n; ++i)
    {
        auto [x0, y0] = run[i];
        auto [x1, y1] = run[i + 1];
        // The spline's slopes at both ends of the step, as Bezier handles.
        const double sx0 = x1 - x0 - (2 * mx[i] + mx[i + 1]) / 6;
        const double sy0 = y1 - y0 - (2 * my[i] + my[i + 1]) / 6;
        const double sx1 = x1 - x0 + (mx[i] + 2 * mx[i + 1]) / 6;
        const double sy1 = y1 - y0 + (my[i] + 2 * my[i + 1]) / 6;
        cairo_curve_to(m_cr, x0 + sx0 / 3, y0 + sy0 / 3, x1 - sx1 / 3, y1 - sy1 / 3, x1, y1);
    }
}

// One data point's marker of `size` points centred on (x, y), in the
// marker's own fill or the series' colour.
void ChartDrawer::Marker(pugi::xml_node marker, int series, const CDrawingRgba& colour, double x,
                         double y, double size)
{
    // The office suite's automatic symbols, one series after another:
    // corners of each as multiples of half the size.
    struct Automatic
    {
        const char* name;
        std::vector<std::pair<double, double>> corners;
    };
    static const Automatic automatic[] = {
        {"square", {}},
        {"diamond", {}},
        {"down", {{-1, -1}, {1, -1}, {0, 1}}},
        {"up", {{0, -1}, {1, 1}, {-1, 1}}},
        {"right", {{-1, -1}, {1, 0}, {-1, 1}}},
        {"left", {{1, -1}, {1, 1}, {-1, 0}}},
        {"bowtie", {{-1, -1}, {1, 1}, {1, -1}, {-1, 1}}},
        {"sandglass", {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}}},
        {"circle", {}},
        {"star",
         {{0, -1}, {.25, -.25}, {1, 0}, {.25, .25}, {0, 1}, {-.25, .25}, {-1, 0}, {-.25, -.25}}},
        {"cross",
         {{-1, -.6},
          {-.6, -1},
          {0, -.4},
          {.6, -1},
          {1, -.6},
          {.4, 0},
          {1, .6},
          {.6, 1},
          {0, .4},
          {-.6, 1},
          {-1, .6},
          {-.4, 0}}},
        {"plus",
         {{-.2, -1},
          {.2, -1},
          {.2, -.2},
          {1, -.2},
          {1, .2},
          {.2, .2},
          {.2, 1},
          {-.2, 1},
          {-.2, .2},
          {-1, .2},
          {-1, -.2},
          {-.2, -.2}}},
        {"asterisk", {}},
        {"hbar", {{-1, -.2}, {1, -.2}, {1, .2}, {-1, .2}}},
        {"vbar", {{-.2, -1}, {.2, -1}, {.2, 1}, {-.2, 1}}},
    };
    std::string symbol = Value(marker.child("c:symbol"), "auto");
    const std::vector<std::pair<double, double>>* corners = nullptr;
    if (symbol == "auto")
    {
        const Automatic& a = automatic[std::max(series, 0) % std::size(automatic)];
        symbol = a.name == std::string_view("asterisk") ? "star" : a.name;
        if (!a.corners.empty())
            corners = &a.corners;
    }
    const double r = size / 2;
    cairo_new_path(m_cr);
    if (corners)
        for (auto [cx, cy] : *corners)
            cairo_line_to(m_cr, x + cx * r, y + cy * r);
    else if (symbol == "diamond")
    {
        cairo_move_to(m_cr, x, y - r);
        cairo_line_to(m_cr, x + r, y);
        cairo_line_to(m_cr, x, y + r);
        cairo_line_to(m_cr, x - r, y);
    }
    else if (symbol == "triangle")
    {
        cairo_move_to(m_cr, x, y - r);
        cairo_line_to(m_cr, x + r, y + r);
        cairo_line_to(m_cr, x - r, y + r);
    }
    else if (symbol == "circle" || symbol == "dot")
    {
        const double radius = symbol == "dot" ? r / 2 : r;
        cairo_arc(m_cr, x, y, radius, 0, 2 * kPi);
    }
    else if (symbol == "dash")
        cairo_rectangle(m_cr, x - r, y - r / 4, size, r / 2);
    else if (symbol == "x" || symbol == "plus" || symbol == "star")
    {
        // Strokes, not areas: drawn at once in the series' colour.
        const double d = r * 0.7071;
        if (symbol != "plus")
        {
            cairo_move_to(m_cr, x - d, y - d);
            cairo_line_to(m_cr, x + d, y + d);
            cairo_move_to(m_cr, x - d, y + d);
            cairo_line_to(m_cr, x + d, y - d);
        }
        if (symbol != "x")
        {
            cairo_move_to(m_cr, x - r, y);
            cairo_line_to(m_cr, x + r, y);
            cairo_move_to(m_cr, x, y - r);
            cairo_line_to(m_cr, x, y + r);
        }
        cairo_set_source_rgba(m_cr, colour.r, colour.g, colour.b, colour.a);
        cairo_set_line_width(m_cr, std::max(size / 8, 0.5));
        cairo_stroke(m_cr);
        return;
    }
    else
        cairo_rectangle(m_cr, x - r, y - r, size, size);
    cairo_close_path(m_cr);
    if (pugi::xml_node fill = FillIn(marker.child("c:spPr")))
        FillPath(fill, {x - r, y - r, x + r, y + r});
    else
    {
        cairo_set_source_rgba(m_cr, colour.r, colour.g, colour.b, colour.a);
        cairo_fill_preserve(m_cr);
    }
    cairo_new_path(m_cr);
}

// A rule's place moved onto the middle of a device pixel, so that a line
// of one pixel is drawn sharp as the office suite's drawings show it; left
// alone when the chart is turned.
double ChartDrawer::Snapped(double at, bool acrossX, bool edge) const
{
    cairo_matrix_t m;
    cairo_get_matrix(m_cr, &m);
    if (m.xy != 0 || m.yx != 0)
        return at;
    double x = acrossX ? at : 0, y = acrossX ? 0 : at;
    cairo_user_to_device(m_cr, &x, &y);
    double& d = acrossX ? x : y;
    d = edge ? std::round(d) : std::floor(d) + 0.5;
    cairo_device_to_user(m_cr, &x, &y);
    return acrossX ? x : y;
}

// The tick marks of an axis standing at `at` (across the other axis): on
// each value step, or on the categories' edges (their places for midCat).
void ChartDrawer::Ticks(pugi::xml_node axis, bool valueAxis, double at, bool far)
{
    const std::string mark = Value(axis.child("c:majorTickMark"), "cross");
    double out = mark == "out" || mark == "cross" ? kTick : 0;
    double in = mark == "in" || mark == "cross" ? kTick : 0;
    if (far)
        std::swap(out, in);
    if (out + in <= 0)
        return;
    // Values run up a vertical axis unless the bars lie down.
    const bool vertical = valueAxis != m_horizontal;
    at = Snapped(at, vertical);
    std::vector<double> places;
    if (valueAxis)
        for (int k = 0; k <= m_steps; ++k)
            places.push_back(Along(m_low + k * m_step));
    else
        for (int p = 0; p <= m_points - (m_midCat ? 1 : 0); ++p)
            places.push_back(SlotEdge(p));
    for (double place : places)
    {
        place = Snapped(place, !vertical);
        if (vertical) // out is to the left
        {
            cairo_move_to(m_cr, at - out, place);
            cairo_line_to(m_cr, at + in, place);
        }
        else // out is downwards
        {
            cairo_move_to(m_cr, place, at - in);
            cairo_line_to(m_cr, place, at + out);
        }
    }
}

// Bars and lines over a value axis and a category axis, with their
// gridlines and tick labels.
void ChartDrawer::DrawAxesAndBars(const CShapeGeometry::Rect& outer)
{
    if (m_points <= 0)
        return;
    m_horizontal = m_kind == Kind::Bar && Value(m_group.child("c:barDir"), "col") == "bar";
    const std::string grouping =
        Value(m_group.child("c:grouping"), m_kind == Kind::Bar ? "clustered" : "standard");
    // Stacked lines are drawn side by side.
    const bool stacked = (m_kind == Kind::Bar || m_kind == Kind::Area) &&
                         (grouping == "stacked" || grouping == "percentStacked");
    const bool percent = stacked && grouping == "percentStacked";
    m_valAx = m_plot.child("c:valAx");
    pugi::xml_node catAx = m_plot.child("c:catAx");
    if (!catAx)
        catAx = m_plot.child("c:dateAx");
    if (Xy())
    {
        // Two value axes: the one along the bottom or top carries x.
        pugi::xml_node other = m_valAx.next_sibling("c:valAx");
        const std::string pos = Value(other.child("c:axPos"), "");
        const bool swap = pos == "b" || pos == "t";
        catAx = swap || !other ? other : m_valAx; // with one, it carries y
        m_valAx = swap || !other ? m_valAx : other;
        ReadXScale(catAx);
    }
    else if (pugi::xml_node own = ValueAxisOf(m_group))
        m_valAx = own;
    // A second group keeps its own range, with labels on the right.
    const bool second = m_second.group && !m_horizontal && !Xy();
    TextLook secLook = m_base;
    std::vector<std::string> secLabels;
    double secWidth = 0;
    if (second)
    {
        SwapSecond();
        ReadRange(false, false);
        ReadTextProperties(m_valAx.child("c:txPr"), secLook, m_context);
        if (AxisShown(m_valAx))
            for (int k = 0; k <= m_steps; ++k)
            {
                secLabels.push_back(CDrawingChartLabels::Format(
                    m_low + k * m_step, m_valAx.child("c:numFmt").attribute("formatCode").value()));
                secWidth = std::max(secWidth, Measure(secLabels.back(), secLook));
            }
        SwapSecond();
    }
    ReadRange(stacked, percent);

    TextLook valLook = m_base, catLook = m_base;
    ReadTextProperties(m_valAx.child("c:txPr"), valLook, m_context);
    ReadTextProperties(catAx.child("c:txPr"), catLook, m_context);
    const bool valShown = AxisShown(m_valAx), catShown = AxisShown(catAx);
    // Shares of a hundred percent read as percents unless the axis names
    // its own format.
    pugi::xml_node numFmt = m_valAx.child("c:numFmt");
    const std::string code = numFmt ? numFmt.attribute("formatCode").value() : percent ? "0%" : "";
    std::vector<std::string> valLabels;
    double valWidth = 0, valHeight = 0, catHeight = 0, catWidth = 0;
    for (int k = 0; k <= m_steps; ++k)
    {
        valLabels.push_back(CDrawingChartLabels::Format(m_low + k * m_step, code));
        if (valShown)
            valWidth = std::max(valWidth, Measure(valLabels.back(), valLook, &valHeight));
    }
    const int labelled = std::min(m_points, static_cast<int>(m_categories.size()));
    if (catShown)
    {
        Measure("1", catLook, &catHeight);
        for (int p = 0; p < labelled; ++p)
            catWidth = std::max(catWidth, Measure(m_categories[p], catLook));
    }

    // The plot: what the labels leave of the area, or where the file put it.
    // A label stands off its axis by the ticks outside it and a gap.
    auto outside = [](pugi::xml_node axis)
    {
        const std::string mark = Value(axis.child("c:majorTickMark"), "cross");
        return (mark == "out" || mark == "cross" ? kTick : 0) + kLabelGap;
    };
    const double valOff = outside(m_valAx), catOff = outside(catAx);
    const double secOff = second ? outside(m_second.valAx) : 0;
    // Axis titles stand beyond the labels, a value axis's turned upwards.
    TextLook valTitleLook, catTitleLook, secTitleLook;
    double valTitleHeight = 0, catTitleHeight = 0, secTitleHeight = 0;
    const std::string valTitle = AxisTitle(m_valAx, valTitleLook, valTitleHeight);
    const std::string catTitle = AxisTitle(catAx, catTitleLook, catTitleHeight);
    const std::string secTitle =
        second ? AxisTitle(m_second.valAx, secTitleLook, secTitleHeight) : std::string();
    const double titleGap = 19;
    m_midCat =
        Xy() || (m_kind == Kind::Line && Value(m_valAx.child("c:crossBetween"), "") == "midCat");
    const double pad = 8;
    bool inner = false;
    std::optional<CShapeGeometry::Rect> manual =
        ManualPlace(m_plot.child("c:layout"), m_box, inner);
    m_plotRect = manual ? *manual : outer;
    m_plotRect.left +=
        m_horizontal ? (catShown ? catWidth + catOff : 0) : (valShown ? valWidth + valOff : 0);
    m_plotRect.bottom -=
        m_horizontal ? (valShown ? valHeight + valOff : 0) : (catShown ? catHeight + catOff : 0);
    // Beside a legend the plot keeps a little further off; the top value
    // label reaches half its height above the plot, where no title is.
    if (m_besideLegend)
        m_plotRect.right -= pad;
    if (!secLabels.empty())
        m_plotRect.right -= secWidth + secOff;
    if (!manual)
    {
        const double left = valTitleHeight > 0 ? valTitleHeight + titleGap : 0;
        const double below = catTitleHeight > 0 ? catTitleHeight + titleGap : 0;
        m_plotRect.left += m_horizontal ? below : left;
        m_plotRect.bottom -= m_horizontal ? left : below;
        if (secTitleHeight > 0)
            m_plotRect.right -= secTitleHeight + titleGap + kFarTitle;
    }
    if (!manual && !m_titled && !m_horizontal && valShown)
        m_plotRect.top += valHeight / 2;
    if (!manual && m_horizontal && valShown)
    {
        // Horizontal bars' last value label reaches half its width past
        // the plot; beside a legend the plot keeps clear of it by the
        // label's whole width. No value label reaches above it, so under
        // a title the plot rises by two fifths of a label's height.
        m_plotRect.right -= Measure(valLabels.back(), valLook) / (m_besideLegend ? 1 : 2);
        if (m_titled)
            m_plotRect.top -= valHeight * 0.4;
    }
    if (m_midCat && catShown && labelled > 0 && !m_horizontal)
    {
        // The first and last labels stand centred on the plot's edges.
        m_plotRect.left =
            std::max(m_plotRect.left, outer.left + Measure(m_categories[0], catLook) / 2);
        m_plotRect.right -= Measure(m_categories[labelled - 1], catLook) / 2;
    }
    if (manual && inner)
        m_plotRect = *manual;
    if (m_plotRect.Width() <= 1 || m_plotRect.Height() <= 1)
        return;
    m_slot = (m_horizontal ? m_plotRect.Height() : m_plotRect.Width()) /
             (m_midCat ? std::max(1, m_points - 1) : m_points);
    FillRect(FillIn(m_plot.child("c:spPr")), m_plotRect);

    const CDrawingRgba grey{0.55, 0.55, 0.55, 1};
    if (pugi::xml_node lines = m_valAx.child("c:majorGridlines"))
        for (int k = 0; k <= m_steps; ++k)
        {
            Rule(Along(m_low + k * m_step), true);
            StrokePath(lines.child("c:spPr").child("a:ln"), grey, 0.75);
        }
    if (pugi::xml_node lines = catAx.child("c:majorGridlines"))
        for (int p = 0; p <= m_points - (m_midCat ? 1 : 0); ++p)
        {
            Rule(SlotEdge(p), false);
            StrokePath(lines.child("c:spPr").child("a:ln"), grey, 0.75);
        }

    if (m_kind == Kind::Bar)
        DrawBars(stacked, percent);
    else if (m_kind == Kind::Area)
        DrawAreas(stacked, percent);
    else if (m_kind == Kind::Bubble)
        DrawBubbles();
    else
        DrawLines();
    if (second)
    {
        SwapSecond();
        if (m_kind == Kind::Line)
            DrawLines();
        else
            DrawBars(false, false);
        SwapSecond();
    }

    // Axis lines and labels, over the bars.
    if (catShown)
    {
        const double at = Along(std::clamp(0.0, m_low, m_high));
        Rule(at, true);
        Ticks(catAx, false, at);
        StrokePath(catAx.child("c:spPr").child("a:ln"), grey, 0.75);
        for (int p = 0; p < labelled; ++p)
            if (m_horizontal)
                Text(m_categories[p], catLook, m_plotRect.left - catOff, SlotMiddle(p), 1, 0.5);
            else
                Text(m_categories[p], catLook, SlotMiddle(p), m_plotRect.bottom + catOff, 0.5, 0);
    }
    if (valShown)
    {
        Rule(m_horizontal ? m_plotRect.bottom : m_plotRect.left, false);
        Ticks(m_valAx, true, m_horizontal ? m_plotRect.bottom : m_plotRect.left);
        StrokePath(m_valAx.child("c:spPr").child("a:ln"), grey, 0.75);
        for (int k = 0; k <= m_steps; ++k)
        {
            double at = Along(m_low + k * m_step);
            if (m_horizontal)
                Text(valLabels[k], valLook, at, m_plotRect.bottom + valOff, 0.5, 0);
            else
                Text(valLabels[k], valLook, m_plotRect.left - valOff, at, 1, 0.5);
        }
    }
    if (!secLabels.empty())
    {
        SwapSecond();
        Rule(m_plotRect.right, false);
        Ticks(m_valAx, true, m_plotRect.right, true);
        StrokePath(m_valAx.child("c:spPr").child("a:ln"), grey, 0.75);
        for (int k = 0; k <= m_steps && k < static_cast<int>(secLabels.size()); ++k)
            Text(secLabels[k], secLook, m_plotRect.right + secOff, Along(m_low + k * m_step), 0,
                 0.5);
        SwapSecond();
    }
    // Titles centred on the plot's side, at the area's edge.
    auto upright = [&](const std::string& text, const TextLook& look, double x)
    {
        cairo_save(m_cr);
        cairo_translate(m_cr, x, (m_plotRect.top + m_plotRect.bottom) / 2);
        cairo_rotate(m_cr, -kPi / 2);
        Text(text, look, 0, 0, 0.5, 0.5);
        cairo_restore(m_cr);
    };
    const std::string& sideTitle = m_horizontal ? catTitle : valTitle;
    const TextLook& sideLook = m_horizontal ? catTitleLook : valTitleLook;
    const double sideHeight = m_horizontal ? catTitleHeight : valTitleHeight;
    const std::string& footTitle = m_horizontal ? valTitle : catTitle;
    const TextLook& footLook = m_horizontal ? valTitleLook : catTitleLook;
    if (!sideTitle.empty())
        upright(sideTitle, sideLook, outer.left + sideHeight / 2);
    if (!secTitle.empty())
        upright(secTitle, secTitleLook, outer.right - secTitleHeight / 2 - kFarTitle / 2);
    if (!footTitle.empty())
        Text(footTitle, footLook, (m_plotRect.left + m_plotRect.right) / 2, outer.bottom, 0.5, 1);
}

void ChartDrawer::DrawPie(const CShapeGeometry::Rect& area, bool placed)
{
    if (m_series.empty())
        return;
    const Series& s = m_series[0];
    double total = 0;
    for (const std::optional<double>& v : s.values)
        if (v && *v > 0)
            total += *v;
    if (!(total > 0))
        return;
    double cx = (area.left + area.right) / 2, cy = (area.top + area.bottom) / 2;
    const double full = std::max(0.0, std::min(area.Width(), area.Height()) / 2);
    const double holeShare =
        std::string_view(m_group.name()) == "c:doughnutChart"
            ? Number(m_group.child("c:holeSize").attribute("val"), 10, 1, 90) / 100
            : 0;
    // Slices run clockwise from twelve o'clock turned by firstSliceAng.
    const double first =
        Number(m_group.child("c:firstSliceAng").attribute("val"), 0, 0, 360) * kPi / 180 - kPi / 2;
    // Keeps the slices' labels for a pie of `radius`; returns where they
    // begin in the pending labels.
    auto label = [&](double radius)
    {
        const size_t from = m_labels.size();
        double angle = first;
        for (size_t p = 0; p < s.values.size(); ++p)
        {
            if (!s.values[p] || !(*s.values[p] > 0))
                continue;
            const double sweep = *s.values[p] / total * 2 * kPi;
            const double middle = angle + sweep / 2;
            Label(
                s, static_cast<int>(p), *s.values[p] / total,
                [&](const CDrawingChartLabels::Settings& settings, double w, double h, double size)
                {
                    return CDrawingChartLabels::OnSlice(settings.position, cx, cy, radius,
                                                        radius * holeShare, middle, sweep, size, w,
                                                        h);
                });
            angle += sweep;
        }
        return from;
    };
    double radius = full;
    if (!placed)
    {
        // The office suite settles which labels stand outside on a pie of
        // a little under half its full size, and keeps the room they
        // reach out of that pie's square clear beside the pie on each side.
        const double trial = full * kPieTrial;
        const size_t from = label(trial);
        double left = 0, top = 0, right = 0, bottom = 0;
        for (size_t k = from; k < m_labels.size(); ++k)
        {
            const CShapeGeometry::Rect& b = m_labels[k].box;
            left = std::max(left, cx - trial - b.left);
            top = std::max(top, cy - trial - b.top);
            right = std::max(right, b.right - cx - trial);
            bottom = std::max(bottom, b.bottom - cy - trial);
        }
        m_labels.resize(from);
        const CShapeGeometry::Rect room{area.left + left, area.top + top, area.right - right,
                                        area.bottom - bottom};
        cx = (room.left + room.right) / 2;
        cy = (room.top + room.bottom) / 2;
        radius = std::max(full * kPieTrial, std::min(room.Width(), room.Height()) / 2);
    }
    label(radius);
    const double hole = radius * holeShare;
    const CShapeGeometry::Rect box{cx - radius, cy - radius, cx + radius, cy + radius};
    double angle = first;
    for (size_t p = 0; p < s.values.size(); ++p)
    {
        if (!s.values[p] || !(*s.values[p] > 0))
            continue;
        const double sweep = *s.values[p] / total * 2 * kPi;
        cairo_new_path(m_cr);
        if (hole > 0)
        {
            cairo_arc(m_cr, cx, cy, radius, angle, angle + sweep);
            cairo_arc_negative(m_cr, cx, cy, hole, angle + sweep, angle);
        }
        else
        {
            cairo_move_to(m_cr, cx, cy);
            cairo_arc(m_cr, cx, cy, radius, angle, angle + sweep);
        }
        cairo_close_path(m_cr);
        FillPath(PointFill(s, static_cast<int>(p)), box);
        // Slices are parted only by a line the file draws.
        pugi::xml_node ln = s.line;
        for (pugi::xml_node dPt : s.ser.children("c:dPt"))
            if (dPt.child("c:idx").attribute("val").as_int(-1) == static_cast<int>(p))
                if (pugi::xml_node own = dPt.child("c:spPr").child("a:ln"))
                    ln = own;
        if (ln)
            StrokePath(ln, {0, 0, 0, 0}, 0.75);
        cairo_new_path(m_cr);
        angle += sweep;
    }
}

// Scatter and bubble points stand at their x values; the x axis's steps
// stand in for categories, on the plot's edges and gridlines.
void ChartDrawer::ReadXScale(pugi::xml_node xAx)
{
    double low = 0, high = 0;
    m_xs.clear();
    for (const Series& s : m_series)
    {
        std::vector<std::optional<double>> xs = Numbers(s.ser.child("c:xVal"));
        // Without x values of its own a point stands at its place, from 1.
        if (std::none_of(xs.begin(), xs.end(), [](const std::optional<double>& x) { return x; }))
        {
            xs.assign(s.values.size(), std::nullopt);
            for (size_t p = 0; p < xs.size(); ++p)
                xs[p] = p + 1.0;
        }
        for (const std::optional<double>& x : xs)
            if (x)
            {
                low = std::min(low, *x);
                high = std::max(high, *x);
            }
        m_xs.push_back(std::move(xs));
    }
    const AxisScale scale = NiceScale(low, high, xAx, false);
    m_xLow = scale.low;
    m_xHigh = scale.high;
    const std::string code = xAx.child("c:numFmt").attribute("formatCode").value();
    m_categories.clear();
    for (int k = 0; k <= scale.steps; ++k)
        m_categories.push_back(CDrawingChartLabels::Format(scale.low + k * scale.step, code));
    m_points = scale.steps + 1;
}

// Where point `point` of a series stands on the plot: its category's place,
// or its x value; none where the file gives no value.
std::optional<std::pair<double, double>> ChartDrawer::PointAt(size_t series, int point) const
{
    const Series& s = m_series[series];
    if (point < 0 || point >= static_cast<int>(s.values.size()) || !s.values[point])
        return std::nullopt;
    const double y = Along(*s.values[point]);
    if (!Xy())
        return std::make_pair(SlotMiddle(point), y);
    if (series >= m_xs.size() || point >= static_cast<int>(m_xs[series].size()) ||
        !m_xs[series][point])
        return std::nullopt;
    const double t =
        (std::clamp(*m_xs[series][point], m_xLow, m_xHigh) - m_xLow) / (m_xHigh - m_xLow);
    return std::make_pair(m_plotRect.left + t * m_plotRect.Width(), y);
}

// Each series' area from the axis, or from the stack below it, up to its
// values. Unstacked, the first series stands in front.
void ChartDrawer::DrawAreas(bool stacked, bool percent)
{
    std::vector<double> base(m_points, 0);
    const double axis = std::clamp(0.0, m_low, m_high);
    for (size_t n = 0; n < m_series.size(); ++n)
    {
        const Series& s = m_series[stacked ? n : m_series.size() - 1 - n];
        std::vector<double> top(m_points);
        for (int p = 0; p < m_points; ++p)
        {
            double v = p < static_cast<int>(s.values.size()) && s.values[p] ? *s.values[p] : 0;
            if (percent)
            {
                const double sum = m_positive[p] - m_negative[p];
                v = sum > 0 ? v / sum : 0;
            }
            top[p] = (stacked ? base[p] : 0) + v;
        }
        cairo_new_path(m_cr);
        for (int p = 0; p < m_points; ++p)
            cairo_line_to(m_cr, SlotMiddle(p), Along(top[p]));
        for (int p = m_points - 1; p >= 0; --p)
            cairo_line_to(m_cr, SlotMiddle(p), Along(stacked ? base[p] : axis));
        cairo_close_path(m_cr);
        FillPath(s.fill, m_plotRect);
        StrokePath(s.line, {0, 0, 0, 0}, 0.75);
        // A label stands amid its point's band unless the file places it.
        for (int p = 0; p < m_points; ++p)
            Label(s, p, 0,
                  [&](const CDrawingChartLabels::Settings& settings, double w, double h, double)
                  {
                      const double end = Along(top[p]);
                      const double from = Along(stacked ? base[p] : axis);
                      return settings.position == CDrawingChartLabels::Position::Auto
                                 ? CDrawingChartLabels::AtPoint(
                                       CDrawingChartLabels::Position::Centre, SlotMiddle(p),
                                       (end + from) / 2, 0, w, h)
                                 : CDrawingChartLabels::AtPoint(settings.position, SlotMiddle(p),
                                                                end, 0, w, h);
                  });
        if (stacked)
            base = top;
    }
}

// Bubbles centred on their points, the largest a quarter of the plot's
// shorter side across (times c:bubbleScale), the others' areas, or widths,
// in proportion to their sizes.
void ChartDrawer::DrawBubbles()
{
    std::vector<std::vector<std::optional<double>>> sizes;
    double largest = 0;
    for (const Series& s : m_series)
    {
        sizes.push_back(Numbers(s.ser.child("c:bubbleSize")));
        for (const std::optional<double>& v : sizes.back())
            if (v)
                largest = std::max(largest, *v);
    }
    if (!(largest > 0))
        return;
    const double across = std::min(m_plotRect.Width(), m_plotRect.Height()) / 4 *
                          Number(m_group.child("c:bubbleScale").attribute("val"), 100, 0, 300) /
                          100;
    const bool byWidth = Value(m_group.child("c:sizeRepresents"), "area") == "w";
    for (size_t k = 0; k < m_series.size(); ++k)
        for (int p = 0; p < static_cast<int>(sizes[k].size()); ++p)
        {
            std::optional<std::pair<double, double>> at = PointAt(k, p);
            if (!at || !sizes[k][p] || !(*sizes[k][p] > 0))
                continue;
            const double share = *sizes[k][p] / largest;
            const double r = across * (byWidth ? share : std::sqrt(share)) / 2;
            const auto [x, y] = *at;
            cairo_new_path(m_cr);
            cairo_arc(m_cr, x, y, r, 0, 2 * kPi);
            cairo_close_path(m_cr);
            FillPath(PointFill(m_series[k], p), {x - r, y - r, x + r, y + r});
            StrokePath(m_series[k].line, {0, 0, 0, 0}, 0.75);
            cairo_new_path(m_cr);
            Label(m_series[k], p, 0,
                  [&](const CDrawingChartLabels::Settings& settings, double w, double h, double)
                  {
                      return CDrawingChartLabels::AtPoint(
                          settings.position == CDrawingChartLabels::Position::Auto
                              ? CDrawingChartLabels::Position::Centre
                              : settings.position,
                          x, y, 2 * r, w, h);
                  });
        }
}

// A spoke per category clockwise from the top, a ring on each step of the
// value axis, each series a closed line through its values (filled in the
// filled style), and the value labels beside the first spoke.
void ChartDrawer::DrawRadar(const CShapeGeometry::Rect& area)
{
    if (m_points <= 0)
        return;
    m_valAx = m_plot.child("c:valAx");
    pugi::xml_node catAx = m_plot.child("c:catAx");
    TextLook valLook = m_base, catLook = m_base;
    ReadTextProperties(m_valAx.child("c:txPr"), valLook, m_context);
    ReadTextProperties(catAx.child("c:txPr"), catLook, m_context);
    const bool valShown = AxisShown(m_valAx), catShown = AxisShown(catAx);
    const int labelled = catShown ? std::min(m_points, static_cast<int>(m_categories.size())) : 0;
    const int n = m_points;
    // The widest category labels left and right of the spokes, and the
    // labels' height.
    double left = 0, right = 0, catHeight = 0;
    for (int p = 0; p < labelled; ++p)
    {
        const double w = Measure(m_categories[p], catLook, &catHeight);
        const double across = std::sin(2 * kPi * p / n);
        if (across < -0.01)
            left = std::max(left, w);
        else if (across > 0.01)
            right = std::max(right, w);
        else
            left = std::max(left, w / 2), right = std::max(right, w / 2);
    }
    // The category labels stand this far off the outer ring's corners; the
    // rings and labels together stand amid the area.
    const double off = labelled > 0 ? 25 : 0;
    const double radius = std::min(area.Width() / 2 - std::max(left, right) - off,
                                   area.Height() / 2 - catHeight - off);
    if (!(radius > 1))
        return;
    // The middle on a pixel's middle, so that upright spokes are sharp.
    const double cx = Snapped((area.left + area.right + left - right) / 2, true),
                 cy = Snapped((area.top + area.bottom) / 2, false);
    // Short spokes carry few steps: about one to each 40 points.
    ReadRange(false, false, static_cast<int>(std::clamp(radius / 40, 2.0, 10.0)));
    auto corner = [&](int p, double r)
    {
        const double a = 2 * kPi * p / n;
        return std::make_pair(cx + r * std::sin(a), cy - r * std::cos(a));
    };
    auto reach = [&](double v)
    { return radius * (std::clamp(v, m_low, m_high) - m_low) / (m_high - m_low); };
    auto ring = [&](double r)
    {
        cairo_new_path(m_cr);
        for (int p = 0; p < n; ++p)
            cairo_line_to(m_cr, corner(p, r).first, corner(p, r).second);
        cairo_close_path(m_cr);
    };
    const CDrawingRgba grey{0.55, 0.55, 0.55, 1};
    ring(radius);
    FillPath(FillIn(m_plot.child("c:spPr")), {cx - radius, cy - radius, cx + radius, cy + radius});
    cairo_new_path(m_cr);
    if (pugi::xml_node lines = m_valAx.child("c:majorGridlines"))
        for (int k = 1; k <= m_steps; ++k)
        {
            ring(reach(m_low + k * m_step));
            StrokePath(lines.child("c:spPr").child("a:ln"), grey, 0.75);
        }
    // The value axis on every spoke, its ticks along the rings.
    const bool ticks = Value(m_valAx.child("c:majorTickMark"), "cross") != "none";
    for (int p = 0; p < n; ++p)
    {
        cairo_move_to(m_cr, cx, cy);
        cairo_line_to(m_cr, corner(p, radius).first, corner(p, radius).second);
        for (int k = 1; ticks && n > 2 && k <= m_steps; ++k)
        {
            const double r = reach(m_low + k * m_step);
            const auto [x, y] = corner(p, r);
            for (int side : {-1, 1})
            {
                const auto [nx, ny] = corner(p + side, r);
                const double length = std::hypot(nx - x, ny - y);
                if (length <= 0)
                    continue;
                cairo_move_to(m_cr, x, y);
                cairo_line_to(m_cr, x + (nx - x) / length * kTick, y + (ny - y) / length * kTick);
            }
        }
        StrokePath(m_valAx.child("c:spPr").child("a:ln"), grey, 0.75);
    }

    const bool filled = Value(m_group.child("c:radarStyle"), "marker") == "filled";
    for (size_t k = 0; k < m_series.size(); ++k)
    {
        const Series& s = m_series[k];
        const CDrawingRgba colour = LineColour(s);
        std::vector<std::pair<double, double>> at;
        for (int p = 0; p < n && p < static_cast<int>(s.values.size()); ++p)
            if (s.values[p])
                at.push_back(corner(p, reach(*s.values[p])));
        if (at.empty())
            continue;
        cairo_new_path(m_cr);
        for (auto [x, y] : at)
            cairo_line_to(m_cr, x, y);
        cairo_close_path(m_cr);
        pugi::xml_node marker = s.ser.child("c:marker");
        const double size = filled || Value(marker.child("c:symbol"), "auto") == "none"
                                ? 0
                                : Number(marker.child("c:size").attribute("val"), 5, 2, 72);
        if (filled)
        {
            FillPath(s.fill, {cx - radius, cy - radius, cx + radius, cy + radius});
            StrokePath(s.line, {0, 0, 0, 0}, 0.75);
        }
        else
            StrokePath(s.line, colour, 2.25);
        for (auto [x, y] : at)
            if (size > 0)
                Marker(marker, static_cast<int>(k), colour, x, y, size);
        // A label stands outwards from its point unless the file places it.
        for (int p = 0; p < n && p < static_cast<int>(s.values.size()); ++p)
            if (s.values[p])
                Label(s, p, 0,
                      [&](const CDrawingChartLabels::Settings& settings, double w, double h, double)
                      {
                          const auto [x, y] = corner(p, reach(*s.values[p]));
                          if (settings.position != CDrawingChartLabels::Position::Auto)
                              return CDrawingChartLabels::AtPoint(settings.position, x, y, size, w,
                                                                  h);
                          const double a = 2 * kPi * p / n;
                          const double out = size / 2 + std::max(w, h) / 2;
                          return CDrawingChartLabels::AtPoint(CDrawingChartLabels::Position::Centre,
                                                              x + out * std::sin(a),
                                                              y - out * std::cos(a), 0, w, h);
                      });
    }

    if (valShown)
    {
        const std::string code = m_valAx.child("c:numFmt").attribute("formatCode").value();
        for (int k = 0; k <= m_steps; ++k)
        {
            const double v = m_low + k * m_step;
            Text(CDrawingChartLabels::Format(v, code), valLook, cx + kTick + kLabelGap,
                 cy - reach(v), 0, 0.5);
        }
    }
    // Each category's label beside its spoke's end, on the side away from
    // the middle.
    for (int p = 0; p < labelled; ++p)
    {
        const auto [x, y] = corner(p, radius + off);
        const double dx = x - cx, dy = y - cy, near = 0.01 * (radius + off);
        Text(m_categories[p], catLook, x, y,
             dx > near    ? 0
             : dx < -near ? 1
                          : 0.5,
             dy < -near  ? 1
             : dy > near ? 0
                         : 0.5);
    }
}

std::string ChartDrawer::TitleText(pugi::xml_node title, TextLook& look)
{
    std::string text;
    ReadTextProperties(title.child("c:txPr"), look, m_context);
    pugi::xml_node rich = title.child("c:tx").child("c:rich");
    ReadTextProperties(rich, look, m_context);
    bool first = true;
    for (pugi::xml_node p : rich.children("a:p"))
    {
        if (!first)
            text += '\n';
        first = false;
        for (pugi::xml_node r : p.children())
            if (std::string_view(r.name()) == "a:r" || std::string_view(r.name()) == "a:fld")
            {
                if (text.empty() || text.back() == '\n')
                    ReadRun(r.child("a:rPr"), look, m_context);
                text += r.child_value("a:t");
            }
    }
    if (rich.empty())
    {
        std::vector<std::string> ref = Strings(title.child("c:tx"));
        if (!ref.empty())
            text = ref[0];
    }
    return text;
}

std::string ChartDrawer::AxisTitle(pugi::xml_node axis, TextLook& look, double& height)
{
    height = 0;
    look = m_base;
    pugi::xml_node title = axis.child("c:title");
    if (!title || Flag(axis.child("c:delete"), false))
        return {};
    std::string text = TitleText(title, look);
    if (!text.empty())
        Measure(text, look, &height);
    return text;
}

pugi::xml_node ChartDrawer::ValueAxisOf(pugi::xml_node group) const
{
    for (pugi::xml_node id : group.children("c:axId"))
        for (pugi::xml_node axis : m_plot.children("c:valAx"))
            if (std::string_view(axis.child("c:axId").attribute("val").value()) ==
                id.attribute("val").value())
                return axis;
    return {};
}

void ChartDrawer::ReadSecondGroup()
{
    if (m_kind != Kind::Bar && m_kind != Kind::Line)
        return;
    const pugi::xml_node first = ValueAxisOf(m_group);
    for (pugi::xml_node group = m_group.next_sibling(); group; group = group.next_sibling())
    {
        const std::string_view name = group.name();
        const Kind kind = name == "c:lineChart"  ? Kind::Line
                          : name == "c:barChart" ? Kind::Bar
                                                 : Kind::Other;
        const pugi::xml_node axis = ValueAxisOf(group);
        if (kind == Kind::Other || !axis || axis == first)
            continue;
        m_second.group = group;
        m_second.valAx = axis;
        m_second.kind = kind;
        // Its series follow the first group's, in the legend too.
        const size_t before = m_series.size();
        ReadSeries(group);
        m_second.series.assign(std::make_move_iterator(m_series.begin() + before),
                               std::make_move_iterator(m_series.end()));
        m_series.resize(before);
        return;
    }
}

void ChartDrawer::SwapSecond()
{
    std::swap(m_series, m_second.series);
    std::swap(m_group, m_second.group);
    std::swap(m_valAx, m_second.valAx);
    std::swap(m_kind, m_second.kind);
    std::swap(m_low, m_second.low);
    std::swap(m_high, m_second.high);
    std::swap(m_step, m_second.step);
    std::swap(m_steps, m_second.steps);
}

void ChartDrawer::Draw(pugi::xml_node chartSpace, const CShapeGeometry::Rect& box)
{
    pugi::xml_node chart = chartSpace.child("c:chart");
    if (!chart || box.Width() <= 0 || box.Height() <= 0)
        return;
    m_base.family = m_context.Typeface("+mn-lt");
    ReadTextProperties(chartSpace.child("c:txPr"), m_base, m_context);
    // A title is a fifth larger than the chart's text where the chart
    // names a size.
    if (chartSpace.child("c:txPr").child("a:p").child("a:pPr").child("a:defRPr").attribute("sz"))
        m_titleSize = m_base.size * 1.2;

    // The chart area: its own fill and line, clipped to the frame.
    cairo_rectangle(m_cr, box.left, box.top, box.Width(), box.Height());
    cairo_clip(m_cr);
    pugi::xml_node spPr = chartSpace.child("c:spPr");
    FillRect(FillIn(spPr), box);
    if (pugi::xml_node ln = spPr.child("a:ln"))
    {
        cairo_rectangle(m_cr, box.left, box.top, box.Width(), box.Height());
        StrokePath(ln, {0, 0, 0, 0}, 0.75);
    }

    m_box = box;
    m_plot = chart.child("c:plotArea");
    for (pugi::xml_node group : m_plot.children())
    {
        std::string_view name = group.name();
        if (name.size() < 6 || name.substr(name.size() - 5) != "Chart")
            continue;
        m_group = group;
        m_kind = name == "c:barChart" || name == "c:bar3DChart"     ? Kind::Bar
                 : name == "c:lineChart" || name == "c:line3DChart" ? Kind::Line
                 : name == "c:areaChart" || name == "c:area3DChart" ? Kind::Area
                 : name == "c:scatterChart"                         ? Kind::Scatter
                 : name == "c:bubbleChart"                          ? Kind::Bubble
                 : name == "c:radarChart"                           ? Kind::Radar
                 : name == "c:pieChart" || name == "c:pie3DChart" || name == "c:doughnutChart" ||
                         name == "c:ofPieChart"
                     ? Kind::Pie
                     : Kind::Other;
        break;
    }
    if (m_kind != Kind::Other)
    {
        ReadSeries(m_group);
        ReadSecondGroup();
    }

    // The office suite keeps a fiftieth of the frame clear beside axes.
    const double marginX = box.Width() / 50, marginY = box.Height() / 50;
    // A pie keeps the fiftieth above and below it, and beside it at most 10
    // points.
    CShapeGeometry::Rect area =
        m_kind == Kind::Pie
            ? CShapeGeometry::Rect{box.left + std::min(10.0, marginX), box.top + marginY - 3,
                                   box.right - std::min(10.0, marginX), box.bottom - marginY}
            : CShapeGeometry::Rect{box.left + marginX, box.top + 7, box.right - marginX,
                                   box.bottom - marginY};
    DrawTitle(chart, area);
    if (m_kind == Kind::Other)
        return;
    DrawLegend(chart.child("c:legend"), area);
    if (m_kind == Kind::Pie)
    {
        // A pie has no axis labels to keep clear of its title, only the
        // frame's fiftieth, and keeps a little further from its legend.
        if (area.top > box.top + 20)
            area.top += marginY - 12.5;
        pugi::xml_node legend = chart.child("c:legend");
        if (legend &&
            std::string_view(legend.child("c:legendPos").attribute("val").as_string("r")) == "r")
            area.right -= 4;
        bool inner = false;
        const std::optional<CShapeGeometry::Rect> placed =
            ManualPlace(m_plot.child("c:layout"), box, inner);
        DrawPie(placed.value_or(area), placed.has_value());
    }
    else if (m_kind == Kind::Radar)
    {
        // A radar's labels stand off its rings, so it keeps no room of
        // its own below its title.
        if (area.top > box.top + 20)
            area.top -= 7;
        DrawRadar(area);
    }
    else
        DrawAxesAndBars(area);
    DrawLabels();
}
} // namespace

void CDrawingChart::Draw(cairo_t* cr, const std::string& chartPart, const CShapeGeometry::Rect& box,
                         const CDrawingContext& context)
{
    // A chart part that is missing or cannot be read draws nothing; nothing
    // in it may stop the slide.
    if (!context.package || !context.package->HasPart(chartPart))
        return;
    cairo_save(cr);
    try
    {
        pugi::xml_node chartSpace = context.package->Doc(chartPart).child("c:chartSpace");
        ChartDrawer(cr, context).Draw(chartSpace, box);
    }
    catch (...)
    {
    }
    cairo_restore(cr);
}
