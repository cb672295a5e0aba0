#include "office/drawing/CDrawingChartCommon.h"

#include "office/drawing/CDrawingChartBars.h"
#include "office/drawing/CDrawingChartFamily.h"
#include "office/drawing/CDrawingChartLabels.h"
#include "office/drawing/CDrawingChartLines.h"
#include "office/drawing/CDrawingChartPies.h"
#include "office/drawing/CDrawingChartRadar.h"
#include "office/drawing/CDrawingChartScatter.h"
#include "office/drawing/CDrawingChartScene.h"
#include "office/drawing/CDrawingContext.h"
#include "office/drawing/CDrawingPaint.h"
#include "office/drawing/CTextBodyLayout.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <sstream>
#include <string_view>

namespace
{
using TextLook = CDrawingChartCommon::TextLook;
// Labels past this many could not be read; measuring them would only cost.
constexpr size_t kMaxLabels = 2000;
// The most of a title's text that is laid out (bytes).
constexpr size_t kMaxTitle = 4000;
// The share of the chart's width a title may take before it wraps.
constexpr double kTitleShare = 0.8;
// The most of a label's text that is drawn, in bytes.
constexpr size_t kMaxLabelText = 2000;
// The office suite keeps a title on the plot's right further in and
// further from its labels than one on the left.
constexpr double kFarTitle = 5;
// The room above a title of the size the file names when it names none
// (kTitleSize), in points; below its frame a pie or a chart in depth keeps
// a fiftieth of the chart's height and kTitleBelow. A plot with axes keeps
// below the chart's top, wherever the title stands, the title's frame, a
// fiftieth of the chart's height twice and kAxesBelowTitle, as LibreOffice
// keeps it (its top value label reaching above that); lying bars keep the
// pie's room.
constexpr double kTitleSize = 18;
constexpr double kTitleAbove = 10, kTitleBelow = 6.1, kAxesBelowTitle = 3.5;
// An axis title's frame stands this far off the plot's labels, in points,
// whatever the chart's size; further beside the plot than below it. One
// the file does not place stands this far inside the chart's edge.
constexpr double kFootTitleGap = 12.1, kSideTitleGap = 12.9;
constexpr double kFootTitleInset = 12, kSideTitleInset = 12.7;

// Reads a:defRPr / a:rPr over `look`.
void ReadRun(pugi::xml_node rPr, TextLook& look, const CDrawingContext& context)
{
    if (!rPr)
        return;
    if (pugi::xml_attribute sz = rPr.attribute("sz"))
        look.size = CDrawingChartCommon::Number(sz, 1800, 100, 40000) / 100;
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

// The office suite's automatic marker symbols, one series after another:
// corners of each as multiples of half the size.
struct Automatic
{
    const char* name;
    std::vector<std::pair<double, double>> corners;
};
const Automatic kAutomatic[] = {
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

} // namespace

pugi::xml_node CDrawingChartCommon::FillIn(pugi::xml_node spPr)
{
    for (pugi::xml_node c : spPr.children())
        if (CDrawingPaint::IsFill(c.name()))
            return c;
    return {};
}

bool CDrawingChartCommon::Flag(pugi::xml_node node, bool fallback)
{
    if (!node)
        return fallback;
    std::string_view v = node.attribute("val").value();
    if (v.empty())
        return true; // the schema's default for these flags
    return v == "1" || v == "true";
}

double CDrawingChartCommon::Number(pugi::xml_attribute a, double fallback, double lo, double hi)
{
    double v = a.as_double(fallback);
    return std::isfinite(v) ? std::clamp(v, lo, hi) : fallback;
}

std::string CDrawingChartCommon::Value(pugi::xml_node node, const char* fallback)
{
    pugi::xml_attribute a = node.attribute("val");
    return a ? a.value() : fallback;
}

void CDrawingChartCommon::ReadTextProperties(pugi::xml_node txPr, TextLook& look,
                                             const CDrawingContext& context)
{
    ReadRun(txPr.child("a:p").child("a:pPr").child("a:defRPr"), look, context);
}

bool CDrawingChartCommon::AxisShown(pugi::xml_node axis)
{
    return axis && !Flag(axis.child("c:delete"), false) &&
           Value(axis.child("c:tickLblPos"), "nextTo") != "none";
}

std::optional<CShapeGeometry::Rect>
CDrawingChartCommon::ManualPlace(pugi::xml_node layout, const CShapeGeometry::Rect& box,
                                 bool& inner)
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

std::optional<std::pair<double, double>>
CDrawingChartCommon::TitleCorner(pugi::xml_node title, const CShapeGeometry::Rect& box)
{
    pugi::xml_node manual = title.child("c:layout").child("c:manualLayout");
    if (Value(manual.child("c:xMode"), "factor") != "edge" ||
        Value(manual.child("c:yMode"), "factor") != "edge" || !manual.child("c:x") ||
        !manual.child("c:y"))
        return std::nullopt;
    return std::make_pair(
        box.left + Number(manual.child("c:x").attribute("val"), 0, 0, 1) * box.Width(),
        box.top + Number(manual.child("c:y").attribute("val"), 0, 0, 1) * box.Height());
}

CDrawingChartCommon::CDrawingChartCommon(cairo_t* cr, const CDrawingContext& context)
    : m_cr(cr), m_context(context)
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

CDrawingChartCommon::~CDrawingChartCommon()
{
    g_object_unref(m_layout);
}

bool CDrawingChartCommon::Xy() const
{
    const CDrawingChartFamily* family = Family(m_kind);
    return family && family->OverX();
}

CDrawingChartCommon::Kind CDrawingChartCommon::KindOf(std::string_view element)
{
    static constexpr std::pair<std::string_view, Kind> kKinds[] = {
        {"c:barChart", Kind::Bar},         {"c:bar3DChart", Kind::Bar},
        {"c:lineChart", Kind::Line},       {"c:line3DChart", Kind::Line},
        {"c:areaChart", Kind::Area},       {"c:area3DChart", Kind::Area},
        {"c:scatterChart", Kind::Scatter}, {"c:bubbleChart", Kind::Bubble},
        {"c:radarChart", Kind::Radar},     {"c:pieChart", Kind::Pie},
        {"c:pie3DChart", Kind::Pie},       {"c:doughnutChart", Kind::Pie},
        {"c:ofPieChart", Kind::Pie}};
    for (const auto& [name, kind] : kKinds)
        if (name == element)
            return kind;
    return Kind::Other;
}

const CDrawingChartFamily* CDrawingChartCommon::Family(Kind kind)
{
    static const CDrawingChartBars bars;
    static const CDrawingChartLines lines;
    static const CDrawingChartPies pies;
    static const CDrawingChartScatter scatter;
    static const CDrawingChartRadar radar;
    switch (kind)
    {
    case Kind::Bar:
        return &bars;
    case Kind::Line:
    case Kind::Area:
        return &lines;
    case Kind::Pie:
        return &pies;
    case Kind::Scatter:
    case Kind::Bubble:
        return &scatter;
    case Kind::Radar:
        return &radar;
    case Kind::Other:
        break;
    }
    return nullptr;
}

std::vector<std::optional<double>> CDrawingChartCommon::Numbers(pugi::xml_node ref)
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

std::vector<std::string> CDrawingChartCommon::Strings(pugi::xml_node ref)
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

void CDrawingChartCommon::ReadSeries(pugi::xml_node group)
{
    // A style of one colour shades it across all the group's series.
    const auto all = group.children("c:ser");
    const int count = static_cast<int>(
        std::min<std::ptrdiff_t>(std::distance(all.begin(), all.end()), kMaxSeries));
    for (pugi::xml_node ser : all)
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
            s.fill = m_style->Fill(s.index, count);
        if (m_categories.empty())
        {
            pugi::xml_node cat = ser.child("c:cat");
            if (!cat)
                cat = ser.child("c:xVal");
            m_categories = Categories(cat);
        }
        // Each point's own format, found in one pass however many the file
        // holds; the first for an index counts.
        auto index = [](std::vector<pugi::xml_node>& nodes, pugi::xml_node node, bool first)
        {
            const long long idx = node.child("c:idx").attribute("val").as_llong(-1);
            if (idx < 0 || idx >= kMaxPoints)
                return;
            if (nodes.size() <= static_cast<size_t>(idx))
                nodes.resize(idx + 1);
            if (!first || !nodes[idx])
                nodes[idx] = node;
        };
        for (pugi::xml_node dPt : ser.children())
        {
            if (std::string_view(dPt.name()) == "c:dLbls")
            {
                s.labels = true;
                // Likewise each point's label; the last for an index counts.
                for (pugi::xml_node dLbl : dPt.children("c:dLbl"))
                    index(s.pointLabels, dLbl, false);
            }
            if (std::string_view(dPt.name()) == "c:dPt")
                index(s.points, dPt, true);
        }
        // Asked for every point, where the group may hold thousands of
        // other elements before its labels' settings.
        s.labels = s.labels || group.child("c:dLbls");
        s.sharedLabels = CDrawingChartLabels::Shared(group, ser);
        m_points = std::max(m_points, static_cast<int>(s.values.size()));
        m_series.push_back(std::move(s));
    }
    m_points = std::max(m_points, static_cast<int>(m_categories.size()));
    m_points = std::min(m_points, kMaxPoints);
}

pugi::xml_node CDrawingChartCommon::CategoryAxis() const
{
    pugi::xml_node axis = m_plot.child("c:catAx");
    return axis ? axis : m_plot.child("c:dateAx");
}

std::vector<std::string> CDrawingChartCommon::Categories(pugi::xml_node ref) const
{
    std::vector<std::string> names = Strings(ref);
    pugi::xml_node numbers = ref.child("c:numRef").child("c:numCache");
    if (!numbers)
        numbers = ref.child("c:numLit");
    if (!numbers || ref.child("c:strRef") || ref.child("c:strLit"))
        return names;
    // Numbers (dates among them) read in the axis's own format, else in
    // the one they came with.
    pugi::xml_node numFmt = CategoryAxis().child("c:numFmt");
    std::string code = numbers.child_value("c:formatCode");
    if (numFmt && (!numFmt.attribute("sourceLinked").as_bool() || code.empty()))
        code = numFmt.attribute("formatCode").value();
    for (std::string& name : names)
    {
        char* end = nullptr;
        const double v = std::strtod(name.c_str(), &end);
        if (end != name.c_str() && *end == 0 && std::isfinite(v))
            name = CDrawingChartLabels::Format(v, code);
    }
    return names;
}

namespace
{
// A chart text past these cannot be seen in any frame, and the text machinery
// takes time that grows faster than its lines.
constexpr size_t kTextLines = 100;
constexpr size_t kTextBytes = 2000;

// `text` up to its kTextLines-th line and kTextBytes (and `most`), cut
// between characters.
std::string_view Seen(const std::string& text, size_t most)
{
    size_t end = std::min({text.size(), kTextBytes, most});
    size_t lines = 0;
    for (size_t k = text.find('\n'); k < end; k = text.find('\n', k + 1))
        if (++lines == kTextLines)
            end = k;
    while (end < text.size() && end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return std::string_view(text).substr(0, end);
}
} // namespace

double CDrawingChartCommon::Measure(const std::string& text, const TextLook& look, double* height,
                                    double wrap)
{
    m_context.CheckTime();
    // The same text in the same look (a series' name on each of its
    // points) is laid out once: the layout holds it still.
    std::string_view seen = Seen(text, m_textLeft + m_measured.text.size());
    if (seen == m_measured.text && look.family == m_measured.family &&
        look.size == m_measured.size && look.bold == m_measured.bold &&
        look.italic == m_measured.italic && wrap == m_measured.wrap)
    {
        if (height)
            *height = m_measured.height;
        return m_measured.width;
    }
    // A new text is laid out only as far as the chart's text allowance
    // reaches.
    seen = Seen(text, m_textLeft);
    m_textLeft -= seen.size();
    pango_layout_set_width(m_layout, wrap > 0 ? static_cast<int>(wrap * PANGO_SCALE) : -1);
    pango_layout_set_wrap(m_layout, PANGO_WRAP_WORD_CHAR);
    pango_layout_set_text(m_layout, seen.data(), static_cast<int>(seen.size()));
    const std::string family = look.family.empty() ? "Liberation Sans" : look.family;
    PangoAttrList* faces = pango_attr_list_new();
    CTextBodyLayout::SetRightToLeftFace(faces, std::string(seen), family);
    pango_layout_set_attributes(m_layout, faces);
    pango_attr_list_unref(faces);
    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family(font, family.c_str());
    pango_font_description_set_absolute_size(font, look.size * PANGO_SCALE);
    pango_font_description_set_weight(font, look.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(font, look.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    pango_layout_set_font_description(m_layout, font);
    pango_font_description_free(font);
    PangoRectangle logical;
    pango_layout_get_extents(m_layout, nullptr, &logical);
    m_measured = {std::string(seen),
                  look.family,
                  look.size,
                  look.bold,
                  look.italic,
                  wrap,
                  logical.width / double(PANGO_SCALE),
                  logical.height / double(PANGO_SCALE)};
    if (height)
        *height = m_measured.height;
    return m_measured.width;
}

void CDrawingChartCommon::Text(const std::string& text, const TextLook& look, double x, double y,
                               double ax, double ay, double wrap)
{
    if (text.empty())
        return;
    double h = 0;
    double w = Measure(text, look, &h, wrap);
    // Lines broken to a width stand centred within it.
    PangoRectangle logical;
    pango_layout_get_extents(m_layout, nullptr, &logical);
    cairo_set_source_rgba(m_cr, look.colour.r, look.colour.g, look.colour.b, look.colour.a);
    cairo_move_to(m_cr, x - w * ax - logical.x / double(PANGO_SCALE), y - h * ay);
    pango_cairo_show_layout(m_cr, m_layout);
    cairo_new_path(m_cr);
}

void CDrawingChartCommon::FillPath(const Fill& fill, const CShapeGeometry::Rect& box)
{
    if (!fill)
        return;
    if (!fill.colour)
        CDrawingPaint::Fill(m_cr, fill.node, m_context, box);
    else
        CDrawingPaint::Fill(m_cr, fill.node, Styled(fill), box);
}

bool CDrawingChartCommon::ColourIn(const Fill& fill, CDrawingRgba& out) const
{
    return fill.colour ? Styled(fill).ColourIn(fill.node, out) : m_context.ColourIn(fill.node, out);
}

// The slide's context with the theme's placeholder colour standing for the
// style's colour of `fill`.
CDrawingContext CDrawingChartCommon::Styled(const Fill& fill) const
{
    CDrawingContext styled = m_context;
    CDrawingRgba colour;
    if (m_context.Colour(fill.colour, colour))
        styled.placeholderColour = colour;
    return styled;
}

void CDrawingChartCommon::FillRect(const Fill& fill, const CShapeGeometry::Rect& r)
{
    cairo_new_path(m_cr);
    cairo_rectangle(m_cr, r.left, r.top, r.Width(), r.Height());
    FillPath(fill, r);
    cairo_new_path(m_cr);
}

void CDrawingChartCommon::Label(const Series& s, int p, double share, const Place& place)
{
    // Looking for a label among a series' many point formats would only cost.
    if (m_labels.size() >= kMaxLabels || !s.labels)
        return;
    const CDrawingChartLabels::Settings settings =
        CDrawingChartLabels::Read(s.sharedLabels, s.PointLabel(p));
    if (!settings.Shown() || p >= static_cast<int>(s.values.size()) || !s.values[p])
        return;
    CDrawingChartLabels::Point point;
    point.value = *s.values[p];
    point.share = share;
    point.category =
        p < static_cast<int>(m_categories.size()) ? m_categories[p] : std::to_string(p + 1);
    point.series = s.name;
    point.sourceFormat = s.format;
    // Pies stack their label's parts; other charts run them on, broken into
    // lines a fifth of the chart wide.
    std::string text = CDrawingChartLabels::Text(settings, point, Family(m_kind)->LabelSeparator());
    if (text.empty())
        return;
    if (text.size() > kMaxLabelText)
    {
        // Cut a hostile label short on a character's first byte.
        size_t end = kMaxLabelText;
        while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
            --end;
        text.resize(end);
    }
    PendingLabel label;
    label.look = m_base;
    ReadTextProperties(settings.txPr, label.look, m_context);
    ReadTextProperties(settings.rich, label.look, m_context);
    label.wrap = Family(m_kind)->LabelsWrap() ? m_box.Width() / 5 : 0;
    double height = 0;
    double width = Measure(text, label.look, &height, label.wrap);
    if (settings.key)
    {
        // The key is the legend's, before the text.
        label.key = PointFill(s, p);
        label.keySize = label.look.size * 0.6;
        label.keyGap = label.look.size * 0.25;
        width += label.keySize + label.keyGap;
    }
    label.box = place(settings, width, height, label.look.size);
    label.box.left += settings.dx * m_box.Width();
    label.box.right += settings.dx * m_box.Width();
    label.box.top += settings.dy * m_box.Height();
    label.box.bottom += settings.dy * m_box.Height();
    // A label is kept inside the chart's frame, clear of its edge, which
    // would cut it.
    const double margin = 1;
    const double right = std::max(0.0, label.box.right - (m_box.right - margin));
    const double left = std::max(0.0, m_box.left + margin - (label.box.left - right));
    label.box.left += left - right;
    label.box.right += left - right;
    const double below = std::max(0.0, label.box.bottom - (m_box.bottom - margin));
    const double above = std::max(0.0, m_box.top + margin - (label.box.top - below));
    label.box.top += above - below;
    label.box.bottom += above - below;
    label.text = std::move(text);
    m_labels.push_back(std::move(label));
}

void CDrawingChartCommon::DrawLabels()
{
    for (const PendingLabel& label : m_labels)
    {
        double left = label.box.left;
        if (label.keySize > 0)
        {
            const double middle = (label.box.top + label.box.bottom) / 2;
            FillRect(label.key, {left, middle - label.keySize / 2, left + label.keySize,
                                 middle + label.keySize / 2});
            left += label.keySize + label.keyGap;
        }
        Text(label.text, label.look, (left + label.box.right) / 2, label.box.top, 0.5, 0,
             label.wrap);
    }
}

// Strokes cairo's current path with a chart line: the file's a:ln where it
// gives one (its fill and width), else `fallback` at `width` points.
void CDrawingChartCommon::StrokePath(pugi::xml_node ln, const CDrawingRgba& fallback, double width)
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
    // An unseen line costs as much as a seen one (a bubble's rim, thousands).
    if (!(c.a > 0))
    {
        cairo_new_path(m_cr);
        return;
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

CDrawingRgba CDrawingChartCommon::LineColour(const Series& s) const
{
    CDrawingRgba colour{0.5, 0.5, 0.5, 1};
    if (!m_context.ColourIn(s.line.child("a:solidFill"), colour))
        ColourIn(s.fill, colour);
    return colour;
}

// An XY series whose line is not drawn and that names no fill marks its
// points in the office suite's pale blue rather than in a colour of its own.
CDrawingRgba CDrawingChartCommon::MarkerColour(const Series& s) const
{
    const pugi::xml_node fill = FillIn(s.line);
    if (Xy() && fill && std::string_view(fill.name()) == "a:noFill" && !FillIn(s.spPr))
        return {0x99 / 255.0, 0xCC / 255.0, 1, 1};
    return LineColour(s);
}

void CDrawingChartCommon::DrawTitle(pugi::xml_node chart, CShapeGeometry::Rect& area)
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
    // deleted the automatic title; a title whose text the file gives is
    // that text, none where it is empty.
    const bool given = title.child("c:tx");
    if (text.empty() && !given && (title || !deleted) &&
        m_series.size() + m_second.series.size() == 1)
        text = m_series[0].name;
    if (text.empty() && !given && title)
        text = "Chart Title";
    if (text.empty())
        return;
    // A title wider than most of the chart wraps, as the office suite
    // wraps it, within a millimetre's padding either side.
    const double wrap = m_box.Width() * kTitleShare - 2 * 72 / 25.4;
    // No frame shows more of a title than this; laying out the rest would
    // only cost. Cut where no character of several bytes is split.
    if (text.size() > kMaxTitle)
    {
        size_t cut = kMaxTitle;
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
            --cut;
        text.resize(cut);
    }
    // It may break after any hyphen, a number following or not.
    std::string breakable;
    breakable.reserve(text.size());
    for (char ch : text)
    {
        breakable += ch;
        if (ch == '-')
            breakable += "\u200B";
    }
    text.swap(breakable);
    double h = 0;
    Measure(text, look, &h, wrap);
    // The title's frame pads its text by a share of the text's size, which
    // the room above it holds beyond that of a title of the size the file
    // names when it names none. The plot keeps that room wherever the file
    // places the title itself.
    const auto [padX, padY] = TitlePadding(look.size);
    const double grown = padY - TitlePadding(kTitleSize).second;
    const double top = area.top + kTitleAbove + grown;
    if (const auto corner = TitleCorner(title, m_box))
        Text(text, look, corner->first + padX, corner->second + padY, 0, 0, wrap);
    else
        Text(text, look, (area.left + area.right) / 2, top, 0.5, 0, wrap);
    if (!Flag(title.child("c:overlay"), false))
    {
        area.top = top + h + padY + m_box.Height() / 50 + kTitleBelow;
        m_titled = true;
        m_axesBelowTitle =
            m_box.top + 2 * m_box.Height() / 50 + h + 2 * padY + kAxesBelowTitle - area.top;
    }
}

CDrawingChartCommon::Fill CDrawingChartCommon::PointFill(const Series& s, int point) const
{
    if (pugi::xml_node fill = FillIn(s.Point(point).child("c:spPr")))
        return fill;
    if (Family(m_kind)->VariesColours(m_group))
        return m_style->Fill(point, m_points);
    return s.fill;
}

// Pies name their slices; other charts their series, the second group's
// after the first's. A legend beside the plot (`pos` "r" or "l") lists
// stacked series upwards as they stack; horizontal bars turn that over,
// their first series lying lowest.
std::vector<CDrawingChartCommon::LegendEntry>
CDrawingChartCommon::LegendEntries(const std::string& pos) const
{
    std::vector<LegendEntry> entries;
    const CDrawingChartFamily& family = *Family(m_kind);
    if (family.NamesPoints())
    {
        if (!m_series.empty())
            for (int p = 0; p < m_points && p < 64; ++p)
                entries.push_back({p < static_cast<int>(m_categories.size())
                                       ? m_categories[p]
                                       : std::to_string(p + 1),
                                   PointFill(m_series[0], p)});
        return entries;
    }
    for (const Series& s : m_series)
    {
        if (entries.size() >= 64)
            break;
        entries.push_back({s.name.empty() ? "Series" + std::to_string(s.index + 1) : s.name, s.fill,
                           family.LinedKeys(m_group) ? &s : nullptr,
                           static_cast<int>(entries.size())});
    }
    for (const Series& s : m_second.series)
        entries.push_back({s.name.empty() ? "Series" + std::to_string(s.index + 1) : s.name, s.fill,
                           Family(m_second.kind)->LinedKeys(m_second.group) ? &s : nullptr,
                           static_cast<int>(&s - m_second.series.data())});
    const bool stacked = family.StackingOf(m_group) != CDrawingChartFamily::Stacking::None;
    if ((stacked && (pos == "r" || pos == "l")) != family.Sideways(m_group))
        std::reverse(entries.begin(), entries.end());
    return entries;
}

// A line's key is a stretch of the line of one length, whatever the text's
// size; a line not drawn leaves its marker alone, as wide as a square key.
double CDrawingChartCommon::LegendKeyWidth(const LegendEntry& e, const TextLook& look)
{
    const pugi::xml_node fill = e.line ? FillIn(e.line->line) : pugi::xml_node();
    return e.line && !(fill && std::string_view(fill.name()) == "a:noFill") ? 22.5
                                                                            : look.size * 0.6;
}

// Where each entry of the legend stands, and the room the plot keeps from
// it, before anything is painted.
CDrawingChartCommon::LegendLayout CDrawingChartCommon::LayLegend(pugi::xml_node legend,
                                                                 const std::string& pos,
                                                                 std::vector<LegendEntry> entries,
                                                                 const CShapeGeometry::Rect& area)
{
    LegendLayout laid;
    laid.area = area;
    laid.look = m_base;
    ReadTextProperties(legend.child("c:txPr"), laid.look, m_context);
    laid.pos = pos;
    laid.entries = std::move(entries);
    Measure("Xg", laid.look, &laid.lineHeight);
    const double gap = laid.look.size * 0.25;
    std::vector<double> widths;
    double widest = 0, total = 0;
    for (const LegendEntry& e : laid.entries)
    {
        double w = LegendKeyWidth(e, laid.look) + gap + Measure(e.name, laid.look);
        widths.push_back(w);
        widest = std::max(widest, w);
        total += w + 2 * gap;
    }
    const bool overlay = Flag(legend.child("c:overlay"), false);
    if (laid.pos == "r" || laid.pos == "l")
        LayLegendBeside(laid, widest, overlay);
    else
        LayLegendInRows(laid, widths, total, overlay);
    // A legend the file places spreads its entries evenly over its width,
    // centred on its height, wherever it stands, or where they do not fit
    // in a row over its width and height in columns; the plot keeps the
    // room the legend takes in its usual place.
    bool inner = false;
    if (std::optional<CShapeGeometry::Rect> place =
            ManualPlace(legend.child("c:layout"), m_box, inner))
    {
        const size_t count = laid.entries.size();
        const double gap = laid.look.size * 0.25;
        laid.at.clear();
        if (total - 2 * gap <= place->Width())
        {
            const double spacing =
                std::max(0.0, (place->Width() - (total - 2 * gap * count)) / (count + 1));
            double x = place->left + spacing;
            const double middle = (place->top + place->bottom - laid.lineHeight) / 2;
            for (size_t k = 0; k < count; ++k)
            {
                laid.at.push_back({x, middle});
                x += widths[k] + spacing;
            }
        }
        else
        {
            // Too wide for one row: in as many columns as fit its width,
            // the rows spread evenly over its height as the entries of one
            // row are over its width.
            LegendLayout placed = laid;
            placed.area = *place;
            placed.pos = "t";
            LayLegendColumns(placed, widths, 2 * gap, 0);
            const double rows = std::round(placed.at.back().second / laid.lineHeight) + 1;
            const double apart =
                std::max(0.0, (place->Height() - rows * laid.lineHeight) / (rows + 1));
            for (const auto& [x, y] : placed.at)
                laid.at.push_back(
                    {x, place->top + apart +
                            std::round(y / laid.lineHeight) * (laid.lineHeight + apart)});
        }
    }
    return laid;
}

// Beside the plot, centred on the whole frame, its entries a millimetre
// apart.
void CDrawingChartCommon::LayLegendBeside(LegendLayout& laid, double widest, bool overlay)
{
    const std::string& pos = laid.pos;
    const double lineHeight = laid.lineHeight;
    const double pitch = lineHeight + 72 / 25.4;
    const double height = pitch * laid.entries.size() - (pitch - lineHeight);
    const double margin = 10 + LegendPadding(laid.look.size);
    double x = pos == "r" ? m_box.right - margin - widest : m_box.left + margin;
    double y = (m_box.top + m_box.bottom - height) / 2;
    for (size_t k = 0; k < laid.entries.size(); ++k)
    {
        laid.at.push_back({x, y});
        y += pitch;
    }
    if (!overlay)
        (pos == "r" ? laid.area.right : laid.area.left) = pos == "r" ? x - 5 : x + widest + 5;
    m_besideLegend = !overlay && pos == "r";
    m_legendSize = !overlay && pos == "r" ? laid.look.size : 0;
}

// Above or below the plot: in one row where it fits, else in as many
// columns as fit.
void CDrawingChartCommon::LayLegendInRows(LegendLayout& laid, const std::vector<double>& widths,
                                          double total, bool overlay)
{
    const std::string& pos = laid.pos;
    const CShapeGeometry::Rect& area = laid.area;
    const double lineHeight = laid.lineHeight, gap = laid.look.size * 0.25;
    const size_t count = laid.entries.size();
    double x = (area.left + area.right - total) / 2 + gap;
    double y = pos == "t" ? area.top : m_box.bottom - 2.5 - lineHeight;
    const double spacing = 2 * gap;
    if (total - spacing <= area.Width())
        for (size_t k = 0; k < count; ++k)
        {
            laid.at.push_back({x, y});
            x += widths[k] + spacing;
        }
    else
        y = LayLegendColumns(laid, widths, spacing, y);
    if (!overlay)
        (pos == "t" ? laid.area.top : laid.area.bottom) = pos == "t" ? y + lineHeight + 10 : y - 17;
}

// Too wide for one row: as many columns as fit, each as wide as its widest
// entry, filled row by row. The rows' top or, above the plot, the last
// row's top.
double CDrawingChartCommon::LayLegendColumns(LegendLayout& laid, const std::vector<double>& widths,
                                             double spacing, double y)
{
    const CShapeGeometry::Rect& area = laid.area;
    const double lineHeight = laid.lineHeight;
    const size_t entries = laid.entries.size();
    std::vector<double> columns;
    auto across = [&](size_t count)
    {
        columns.assign(count, 0);
        for (size_t k = 0; k < entries; ++k)
            columns[k % count] = std::max(columns[k % count], widths[k]);
        double width = spacing * (count - 1);
        for (double w : columns)
            width += w;
        return width;
    };
    size_t count = entries;
    while (count > 1 && across(count) > area.Width())
        --count;
    // The rows that takes, shared out evenly.
    const size_t rows = (entries + count - 1) / count;
    count = (entries + rows - 1) / rows;
    const double width = across(count);
    if (laid.pos != "t")
        y = m_box.bottom - 2.5 - lineHeight * rows;
    const double left = (area.left + area.right - width) / 2;
    for (size_t k = 0; k < entries; ++k)
    {
        double at = left;
        for (size_t column = 0; column < k % count; ++column)
            at += columns[column] + spacing;
        laid.at.push_back({at, y + lineHeight * (k / count)});
    }
    if (laid.pos == "t")
        y += lineHeight * (rows - 1);
    return y;
}

// One entry's key, its series' line and marker or a patch of its fill, and
// its name beside it, at (x, y).
void CDrawingChartCommon::PaintLegendEntry(const LegendEntry& e, const LegendLayout& laid, double x,
                                           double y)
{
    const TextLook& look = laid.look;
    const double lineHeight = laid.lineHeight;
    const double key = look.size * 0.6, gap = look.size * 0.25;
    const double keyWidth = LegendKeyWidth(e, look);
    const double middle = y + lineHeight / 2;
    if (e.line)
    {
        const CDrawingRgba colour = LineColour(*e.line);
        cairo_move_to(m_cr, x, middle);
        cairo_line_to(m_cr, x + keyWidth, middle);
        StrokePath(e.line->line, colour, m_style->LineWidth());
        pugi::xml_node marker = e.line->ser.child("c:marker");
        if (Flag(m_group.child("c:marker"), true) &&
            Value(marker.child("c:symbol"), "auto") != "none")
            // A marker of no size of its own fills the key's height as a
            // square key does; one that names its size keeps it within half
            // the line.
            Marker(marker, e.place, MarkerColour(*e.line), {{x + keyWidth / 2, middle}},
                   marker.child("c:size") ? std::min(MarkerSize(marker), lineHeight / 2)
                                          : look.size * 0.65);
    }
    else if (Family(m_kind)->RoundKeys(m_group))
    {
        cairo_new_path(m_cr);
        cairo_arc(m_cr, x + key / 2, middle, key / 2, 0, 2 * kPi);
        FillPath(e.fill, {x, middle - key / 2, x + key, middle + key / 2});
        cairo_new_path(m_cr);
    }
    else
        FillRect(e.fill, {x, middle - key / 2, x + key, middle + key / 2});
    Text(e.name, look, x + keyWidth + gap, y, 0, 0);
}

void CDrawingChartCommon::DrawLegend(pugi::xml_node legend, CShapeGeometry::Rect& area)
{
    if (!legend)
        return;
    std::string pos = Value(legend.child("c:legendPos"), "r");
    if (pos == "tr")
        pos = "r";
    std::vector<LegendEntry> entries = LegendEntries(pos);
    if (entries.empty())
        return;
    const LegendLayout laid = LayLegend(legend, pos, std::move(entries), area);
    for (size_t k = 0; k < laid.entries.size(); ++k)
    {
        // Each key may be a fill of thousands of stops.
        m_context.CheckTime();
        PaintLegendEntry(laid.entries[k], laid, laid.at[k].first, laid.at[k].second);
    }
    area = laid.area;
}

std::string CDrawingChartCommon::ValueFormat(pugi::xml_node axis, bool percent)
{
    pugi::xml_node numFmt = axis.child("c:numFmt");
    return numFmt ? numFmt.attribute("formatCode").value() : percent ? "0%" : "";
}

void CDrawingChartCommon::Sums(const std::vector<Series>& series, std::vector<double>& positive,
                               std::vector<double>& negative) const
{
    positive.assign(m_points, 0);
    negative.assign(m_points, 0);
    for (const Series& s : series)
        for (int p = 0; p < static_cast<int>(s.values.size()) && p < m_points; ++p)
            if (s.values[p])
                (*s.values[p] >= 0 ? positive[p] : negative[p]) += *s.values[p];
}

// The value range of bars and lines: each point's own value, or its
// stack's sums (shares of the stack when stacked to a hundred percent).
CDrawingChartScale CDrawingChartCommon::ReadRange(const std::vector<Series>& series,
                                                  pugi::xml_node axis, bool stacked, bool percent,
                                                  int most, CDrawingChartScale::Reach reach,
                                                  const std::vector<Series>* over) const
{
    // The data's own least and greatest values, of this group and of one
    // drawn over it on its axis; the scale decides how near zero it comes.
    double low = std::numeric_limits<double>::infinity(), high = -low;
    auto widen = [&](const std::vector<Series>& list)
    {
        for (const Series& s : list)
            for (const std::optional<double>& v : s.values)
                if (v)
                {
                    low = std::min(low, *v);
                    high = std::max(high, *v);
                }
    };
    if (!stacked)
        widen(series);
    else
    {
        // Stacks stand on zero: their sums either side of it (shares of
        // the stack when stacked to a hundred percent).
        std::vector<double> positive, negative;
        Sums(series, positive, negative);
        low = high = 0;
        for (int p = 0; p < m_points; ++p)
        {
            const double sum = positive[p] - negative[p];
            const double scale = percent ? (sum > 0 ? 1 / sum : 0) : 1;
            high = std::max(high, positive[p] * scale);
            low = std::min(low, negative[p] * scale);
        }
    }
    if (over && !percent)
        widen(*over);
    if (!(low <= high))
        low = high = 0;
    return CDrawingChartScale::Over(axis, low, high, percent, most, reach);
}

// A line across the plot at `at` along the value axis (`acrossValues`) or
// the category axis.
void CDrawingChartCommon::Rule(double at, bool acrossValues)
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

// One data point's marker of `size` points centred on (x, y), in the
// marker's own fill or the series' colour.
double CDrawingChartCommon::MarkerSize(pugi::xml_node marker)
{
    // Markers that name no size are drawn at 6 points, as LibreOffice draws them.
    return Number(marker.child("c:size").attribute("val"), 6, 2, 72);
}

bool CDrawingChartCommon::Repeats(double x, double y, double size, LastMark& last) const
{
    m_context.CheckTime();
    cairo_user_to_device(m_cr, &x, &y);
    size *= m_context.pixelsPerPoint;
    if (std::fabs(x - last.x) < 0.5 && std::fabs(y - last.y) < 0.5 &&
        std::fabs(size - last.size) < 0.5)
        return true;
    last = {x, y, size};
    return false;
}

// Adds one marker's outline of `size` centred on (x, y) to cairo's path:
// `corners`, where the symbol is a polygon of them, else `symbol`'s shape.
void CDrawingChartCommon::MarkPath(const std::string& symbol,
                                   const std::vector<std::pair<double, double>>* corners, double x,
                                   double y, double size)
{
    const double r = size / 2;
    const bool strokes = !corners && (symbol == "x" || symbol == "plus" || symbol == "star");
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
    else if (strokes)
    {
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
    }
    else
        cairo_rectangle(m_cr, x - r, y - r, size, size);
}

void CDrawingChartCommon::Marker(pugi::xml_node marker, int series, const CDrawingRgba& colour,
                                 const std::vector<std::pair<double, double>>& at, double size)
{
    std::string symbol = Value(marker.child("c:symbol"), "auto");
    const std::vector<std::pair<double, double>>* corners = nullptr;
    if (symbol == "auto")
    {
        // XY series begin one symbol further on, at the diamond.
        const Automatic& a =
            kAutomatic[(std::max(series, 0) + (Xy() ? 1 : 0)) % std::size(kAutomatic)];
        symbol = a.name == std::string_view("asterisk") ? "star" : a.name;
        if (!a.corners.empty())
            corners = &a.corners;
    }
    const double r = size / 2;
    const bool strokes = !corners && (symbol == "x" || symbol == "plus" || symbol == "star");
    pugi::xml_node fill = FillIn(marker.child("c:spPr"));
    // Marks of one colour are painted as one path: thousands of points cost
    // one fill, and where opaque marks overlap the page shows the same.
    CDrawingRgba solid = colour;
    const bool together =
        (strokes || !fill ||
         (std::string_view(fill.name()) == "a:solidFill" && m_context.ColourIn(fill, solid))) &&
        solid.a >= 1;
    auto paint = [&](const CShapeGeometry::Rect& box)
    {
        if (strokes)
        {
            // Strokes, not areas: drawn at once in the series' colour.
            cairo_set_source_rgba(m_cr, colour.r, colour.g, colour.b, colour.a);
            cairo_set_line_width(m_cr, std::max(size / 8, 0.5));
            cairo_stroke(m_cr);
        }
        else if (fill)
            FillPath(fill, box);
        else
        {
            cairo_set_source_rgba(m_cr, colour.r, colour.g, colour.b, colour.a);
            cairo_fill_preserve(m_cr);
        }
        cairo_new_path(m_cr);
    };
    cairo_new_path(m_cr);
    for (auto [x, y] : at)
    {
        cairo_new_sub_path(m_cr);
        MarkPath(symbol, corners, x, y, size);
        if (!strokes)
            cairo_close_path(m_cr);
        if (!together)
            paint({x - r, y - r, x + r, y + r});
    }
    if (together && !at.empty())
        paint({at.front().first - r, at.front().second - r, at.front().first + r,
               at.front().second + r});
}

// A rule's place moved onto the middle of a device pixel, so that a line
// of one pixel is drawn sharp as the office suite's drawings show it; left
// alone when the chart is turned.
double CDrawingChartCommon::Snapped(double at, bool acrossX, bool edge) const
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

double CDrawingChartCommon::TickLength(pugi::xml_node axis, bool outward)
{
    const std::string mark = Value(axis.child("c:majorTickMark"), "cross");
    return mark == (outward ? "out" : "in") || mark == "cross" ? kTick : 0;
}

// The tick marks of an axis standing at `at` (across the other axis): on
// each value step, or on the categories' edges (their places for midCat).
void CDrawingChartCommon::Ticks(pugi::xml_node axis, const CDrawingChartScale* values, double at,
                                bool far)
{
    const bool valueAxis = values != nullptr;
    double out = TickLength(axis, true), in = TickLength(axis, false);
    if (far)
        std::swap(out, in);
    if (out + in <= 0)
        return;
    // Values run up a vertical axis unless the bars lie down.
    const bool vertical = valueAxis != m_horizontal;
    at = Snapped(at, vertical);
    std::vector<double> places;
    if (valueAxis)
        for (int k = 0; k <= values->Steps(); ++k)
            places.push_back(values->At(values->Tick(k)));
    else
        for (int p = 0; p < m_categoryScale.Edges(); ++p)
            places.push_back(m_categoryScale.Edge(p));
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
// Which axes the plot stands on, their labels' texts, looks and sizes, and
// their titles; the value axis's range read.
void CDrawingChartCommon::LayAxes(AxesLayout& ax)
{
    m_horizontal = Family(m_kind)->Sideways(m_group);
    const CDrawingChartFamily::Stacking stacking = Family(m_kind)->StackingOf(m_group);
    ax.stacked = stacking != CDrawingChartFamily::Stacking::None;
    ax.percent = stacking == CDrawingChartFamily::Stacking::Percent;
    pugi::xml_node valAx = m_plot.child("c:valAx");
    ax.catAx = CategoryAxis();
    if (Xy())
    {
        // Two value axes: the one along the bottom or top carries x.
        pugi::xml_node other = valAx.next_sibling("c:valAx");
        const std::string pos = Value(other.child("c:axPos"), "");
        const bool swap = pos == "b" || pos == "t";
        ax.catAx = swap || !other ? other : valAx; // with one, it carries y
        valAx = swap || !other ? valAx : other;
        ReadXScale(ax.catAx);
    }
    else if (pugi::xml_node own = ValueAxisOf(m_group))
        valAx = own;
    // A second group keeps its own range, with labels on the right.
    ax.second = m_second.group && !m_horizontal && !Xy() && !m_second.shared;
    ax.secLook = m_base;
    if (ax.second)
    {
        const CDrawingChartScale& second = m_second.values =
            ReadRange(m_second.series, m_second.valAx, false, false, 10, {});
        ReadTextProperties(m_second.valAx.child("c:txPr"), ax.secLook, m_context);
        if (AxisShown(m_second.valAx))
            for (const std::string& label : second.Labels(ValueFormat(m_second.valAx, false)))
            {
                ax.secLabels.push_back(label);
                ax.secWidth = std::max(ax.secWidth, Measure(label, ax.secLook));
            }
    }
    m_values = ReadRange(m_series, valAx, ax.stacked, ax.percent, 10, {},
                         m_second.shared ? &m_second.series : nullptr);

    ax.valLook = m_base, ax.catLook = m_base;
    ReadTextProperties(valAx.child("c:txPr"), ax.valLook, m_context);
    ReadTextProperties(ax.catAx.child("c:txPr"), ax.catLook, m_context);
    ax.valShown = AxisShown(valAx), ax.catShown = AxisShown(ax.catAx);
    ax.code = ValueFormat(valAx, ax.percent);
    ax.valLabels = m_values.Labels(ax.code);
    for (const std::string& label : ax.valLabels)
        if (ax.valShown)
            ax.valWidth = std::max(ax.valWidth, Measure(label, ax.valLook, &ax.valHeight));
    ax.labelled = std::min(m_points, static_cast<int>(m_categories.size()));
    if (ax.catShown)
    {
        Measure("1", ax.catLook, &ax.catHeight);
        for (int p = 0; p < ax.labelled; ++p)
            ax.catWidth = std::max(ax.catWidth, Measure(m_categories[p], ax.catLook));
    }
    // A label stands off its axis by the ticks outside it and a gap.
    auto outside = [](pugi::xml_node axis) { return TickLength(axis, true) + kLabelGap; };
    ax.valOff = outside(valAx), ax.catOff = outside(ax.catAx);
    ax.secOff = ax.second ? outside(m_second.valAx) : 0;
    // Axis titles stand beyond the labels, a value axis's turned upwards.
    ax.valTitle = AxisTitle(valAx, ax.valTitleLook, ax.valTitleHeight);
    ax.catTitle = AxisTitle(ax.catAx, ax.catTitleLook, ax.catTitleHeight);
    if (ax.second)
        ax.secTitle = AxisTitle(m_second.valAx, ax.secTitleLook, ax.secTitleHeight);
    LaySideTitleLevel(ax, m_horizontal ? ax.catAx : valAx);
    ax.footAt = TitleCorner((m_horizontal ? valAx : ax.catAx).child("c:title"), m_box);
    m_categoryScale =
        CDrawingChartCategoryScale(m_points, Family(m_kind)->CategoriesOnTicks(valAx));
}

// A title beside the plot that the file keeps level (a:bodyPr rot="0")
// is not turned upright: it breaks onto lines a fifth of the chart wide, as
// LibreOffice breaks it, and the plot keeps its width rather than its height.
void CDrawingChartCommon::LaySideTitleLevel(AxesLayout& ax, pugi::xml_node axis)
{
    std::string& text = m_horizontal ? ax.catTitle : ax.valTitle;
    double& room = m_horizontal ? ax.catTitleHeight : ax.valTitleHeight;
    pugi::xml_node title = axis.child("c:title");
    pugi::xml_attribute rot =
        title.child("c:tx").child("c:rich").child("a:bodyPr").attribute("rot");
    if (!rot)
        rot = title.child("c:txPr").child("a:bodyPr").attribute("rot");
    if (text.empty() || !rot || rot.as_llong(1) != 0)
        return;
    ax.sideLevel = true;
    const TextLook& look = m_horizontal ? ax.catTitleLook : ax.valTitleLook;
    // The fifth holds the title's frame, its padding too.
    ax.sideWrap = m_box.Width() / 5 - 2 * TitlePadding(look.size).first;
    room = Measure(text, look, &ax.sideLevelHeight, ax.sideWrap);
    ax.sideAt = TitleCorner(title, m_box);
}

// The plot: what the labels and titles leave of `outer`, or where the file
// put it. False when nothing is left of it.
bool CDrawingChartCommon::PlacePlot(AxesLayout& ax, const CShapeGeometry::Rect& outer)
{
    bool inner = false;
    ax.manual = ManualPlace(m_plot.child("c:layout"), m_box, inner);
    const bool manual = ax.manual.has_value();
    m_plotRect = manual ? *ax.manual : outer;
    m_plotRect.left += m_horizontal ? (ax.catShown ? ax.catWidth + ax.catOff : 0)
                                    : (ax.valShown ? ax.valWidth + ax.valOff : 0);
    m_plotRect.bottom -= m_horizontal ? (ax.valShown ? ax.valHeight + ax.valOff : 0)
                                      : (ax.catShown ? ax.catHeight + ax.catOff : 0);
    // Beside a legend the plot keeps a little further off; the top value
    // label reaches half its height above the plot.
    m_plotRect.right -= LegendRoom();
    if (!ax.secLabels.empty())
        m_plotRect.right -= ax.secWidth + ax.secOff;
    if (!manual)
    {
        // An axis title keeps its frame's room: its text padded by a share
        // of its size, across its lines or, kept level beside the plot,
        // along them.
        auto frame = [](double room, const TextLook& look, bool level)
        {
            const auto [padX, padY] = TitlePadding(look.size);
            return room > 0 ? room + 2 * (level ? padX : padY) : 0;
        };
        const double val = frame(ax.valTitleHeight, ax.valTitleLook, ax.sideLevel && !m_horizontal);
        const double cat = frame(ax.catTitleHeight, ax.catTitleLook, ax.sideLevel && m_horizontal);
        const double side = m_horizontal ? cat : val, foot = m_horizontal ? val : cat;
        m_plotRect.left += side > 0 ? side + kSideTitleGap : 0;
        m_plotRect.bottom -= foot > 0 ? foot + kFootTitleGap : 0;
        if (const double second = frame(ax.secTitleHeight, ax.secTitleLook, false); second > 0)
            m_plotRect.right -= second + kSideTitleGap + kFarTitle;
    }
    if (!manual && m_titled && !m_horizontal)
        m_plotRect.top += m_axesBelowTitle;
    if (!manual && !m_horizontal && ax.valShown)
        m_plotRect.top += ax.valHeight / 2;
    // With no category labels below it, the lowest value label still
    // reaches half its height below the plot.
    if (!manual && !m_horizontal && ax.valShown && !ax.catShown)
        m_plotRect.bottom -= ax.valHeight / 2;
    if (!manual && m_horizontal && ax.valShown)
    {
        // Horizontal bars' last value label reaches half its width past
        // the plot; beside a legend the plot keeps clear of it by the
        // label's whole width, the legend's padding on both its sides being
        // part of that room. No value label reaches above it, so under a
        // title the plot rises by two fifths of a label's height.
        const double last = Measure(ax.valLabels.back(), ax.valLook);
        m_plotRect.right -=
            m_besideLegend ? std::max(0.0, last - 2 * LegendPadding(m_legendSize)) : last / 2;
        // The first stands centred on the plot's edge, within the area.
        m_plotRect.left =
            std::max(m_plotRect.left, outer.left + Measure(ax.valLabels.front(), ax.valLook) / 2);
        if (m_titled)
            m_plotRect.top -= ax.valHeight * 0.4;
    }
    if (m_categoryScale.OnTicks() && ax.catShown && ax.labelled > 0 && !m_horizontal)
    {
        // The first and last labels stand centred on the plot's edges.
        m_plotRect.left =
            std::max(m_plotRect.left, outer.left + Measure(m_categories[0], ax.catLook) / 2);
        m_plotRect.right -= Measure(m_categories[ax.labelled - 1], ax.catLook) / 2;
    }
    if (manual && inner)
        m_plotRect = *ax.manual;
    return !(m_plotRect.Width() <= 1 || m_plotRect.Height() <= 1);
}

// Category labels wider than their slots are broken onto lines where each
// of their words fits, or else turned to rise at 45 degrees, as the office
// suite turns them, unless the file gives its own turn; they take the room
// they reach down. Where even turned ones, or lying bars' names, would run
// into each other only every so many are shown. False when nothing is
// left of the plot.
bool CDrawingChartCommon::FitCategoryLabels(AxesLayout& ax, const CShapeGeometry::Rect& outer)
{
    PlaceCategories();
    ax.slot = m_categoryScale.Slot();
    // A turn the file gives them (a:bodyPr rot, clockwise) holds; one past
    // a right angle (-60000000) leaves them to the chart.
    const double given =
        Number(ax.catAx.child("c:txPr").child("a:bodyPr").attribute("rot"), 0, -6e7, 6e7);
    const double fileTurn = std::fabs(given) <= 5400000 ? given / 60000 * kPi / 180 : 0;
    ax.turn = fileTurn != 0 ? fileTurn : -kPi / 4;
    if (ax.catShown && !m_horizontal && fileTurn == 0 && ax.labelled > 1 && ax.labelled <= 100)
        WrapCategoryLabels(ax);
    if (ax.catShown && ax.labelled > 1 && ax.slot > 0)
    {
        double apart = ax.slot; // between neighbours, across their lines
        if (!m_horizontal && !(ax.wrap > 0) && (fileTurn != 0 || ax.catWidth + kLabelGap > ax.slot))
        {
            ax.turned = true;
            const double sine = std::fabs(std::sin(ax.turn)), cosine = std::fabs(std::cos(ax.turn));
            if (!ax.manual)
            {
                m_plotRect.bottom -=
                    std::max(0.0, ax.catWidth * sine + ax.catHeight * cosine - ax.catHeight);
                KeepFirstLabelIn(ax, outer);
            }
            apart = ax.slot * sine;
        }
        if (ax.catHeight > apart)
            ax.every =
                static_cast<int>(std::min(std::ceil(ax.catHeight / apart), double(ax.labelled)));
    }
    return !(m_plotRect.Width() <= 1 || m_plotRect.Height() <= 1);
}

// The first label, rising to the left from its category's middle, would
// run off the area's left edge: the plot gives up the room it overhangs, as
// LibreOffice shrinks it, its slots narrowing with it.
void CDrawingChartCommon::KeepFirstLabelIn(AxesLayout& ax, const CShapeGeometry::Rect& outer)
{
    if (!(ax.turn < 0))
        return;
    double height = 0;
    const double width = Measure(m_categories[0], ax.catLook, &height);
    const double reach =
        width * std::fabs(std::cos(ax.turn)) + height / 2 * std::fabs(std::sin(ax.turn));
    // The first middle stands half a slot in, or on the plot's edge.
    const int count = std::max(1, m_categoryScale.Count());
    const double half = m_categoryScale.OnTicks() ? 0 : 0.5 / count;
    const double need = reach - (m_plotRect.left - outer.left) - half * m_plotRect.Width();
    if (!(need > 0))
        return;
    const double shift = std::min(need / (1 - half), m_plotRect.Width() / 2);
    m_plotRect.left += shift;
    PlaceCategories();
    ax.slot = m_categoryScale.Slot();
}

// Names too wide for their slots are broken onto lines of the slot's width
// less a twentieth, as LibreOffice breaks them, where each of their words
// fits; the plot rises for their lines.
void CDrawingChartCommon::WrapCategoryLabels(AxesLayout& ax)
{
    const double width = ax.slot * 0.95;
    if (!(ax.catWidth > width))
        return;
    for (int p = 0; p < ax.labelled; ++p)
    {
        std::istringstream words(m_categories[p]);
        std::string word;
        while (words >> word)
            if (Measure(word, ax.catLook) > width)
                return;
    }
    ax.wrap = width;
    double tallest = ax.catHeight;
    for (int p = 0; p < ax.labelled; ++p)
    {
        double h = 0;
        Measure(m_categories[p], ax.catLook, &h, ax.wrap);
        tallest = std::max(tallest, h);
    }
    if (!ax.manual)
        m_plotRect.bottom -= tallest - ax.catHeight;
    ax.catHeight = tallest;
}

// An automatic axis takes as many steps as its labels fit end to end
// along it, as LibreOffice steps it: one above another each needs its
// height, side by side the widest's width, measured on the first labels.
// The length is the plot's before it gave up room to the labels about it
// (`outer`, or where the file places it), as LibreOffice measures it.
void CDrawingChartCommon::FitValueSteps(AxesLayout& ax, const CShapeGeometry::Rect& outer)
{
    const CShapeGeometry::Rect& before = ax.manual ? *ax.manual : outer;
    const double length = m_horizontal ? before.Width() : before.Height();
    auto widest = [this](const std::vector<std::string>& labels, const TextLook& look)
    {
        double most = 0;
        for (const std::string& label : labels)
            most = std::max(most, Measure(label, look));
        return most;
    };
    if (ax.valShown)
    {
        const double need = m_horizontal ? widest(ax.valLabels, ax.valLook) : ax.valHeight;
        m_values = m_values.Refit(CDrawingChartScale::Fitting(length, need));
        ax.valLabels = m_values.Labels(ax.code);
        // Labels that still run into their neighbours on the plot as
        // placed are shown every so many.
        const double apart =
            (m_horizontal ? m_plotRect.Width() : m_plotRect.Height()) / m_values.Steps();
        std::vector<double> sizes;
        for (const std::string& label : ax.valLabels)
            sizes.push_back(m_horizontal ? Measure(label, ax.valLook) : ax.valHeight);
        auto overlap = [&](int every)
        {
            for (size_t k = every; k < sizes.size(); k += every)
                if ((sizes[k - every] + sizes[k]) / 2 > apart * every)
                    return true;
            return false;
        };
        while (ax.valEvery < m_values.Steps() && overlap(ax.valEvery))
            ++ax.valEvery;
    }
    if (ax.second && !ax.secLabels.empty())
    {
        double height = 0;
        Measure("1", ax.secLook, &height);
        m_second.values = m_second.values.Refit(CDrawingChartScale::Fitting(length, height));
        ax.secLabels = m_second.values.Labels(ValueFormat(m_second.valAx, false));
    }
    if (Xy() && ax.catShown)
    {
        const double need = widest(m_categories, ax.catLook);
        FitXScale(m_xScale.Refit(CDrawingChartScale::Fitting(before.Width(), need)));
        m_categoryScale = CDrawingChartCategoryScale(m_points, m_categoryScale.OnTicks());
        ax.labelled = std::min(m_points, static_cast<int>(m_categories.size()));
    }
}

// The plot's fill and the gridlines of both axes.
void CDrawingChartCommon::PaintGrid(const AxesLayout& ax)
{
    FillRect(FillIn(m_plot.child("c:spPr")), m_plotRect);
    const CDrawingRgba grey{0.55, 0.55, 0.55, 1};
    if (pugi::xml_node lines = m_values.Axis().child("c:majorGridlines"))
        for (int k = 0; k <= m_values.Steps(); ++k)
        {
            Rule(m_values.At(m_values.Tick(k)), true);
            StrokePath(lines.child("c:spPr").child("a:ln"), grey, 0.75);
        }
    if (pugi::xml_node lines = ax.catAx.child("c:majorGridlines"))
        for (int p = 0; p < m_categoryScale.Edges(); ++p)
        {
            Rule(m_categoryScale.Edge(p), false);
            StrokePath(lines.child("c:spPr").child("a:ln"), grey, 0.75);
        }
}

// The category axis's line at zero, its ticks and its labels.
void CDrawingChartCommon::PaintCategoryAxis(const AxesLayout& ax)
{
    const CDrawingRgba grey{0.55, 0.55, 0.55, 1};
    const double at = m_values.At(std::clamp(0.0, m_values.Low(), m_values.High()));
    Rule(at, true);
    Ticks(ax.catAx, nullptr, at);
    StrokePath(ax.catAx.child("c:spPr").child("a:ln"), grey, 0.75);
    for (int p = 0; p < ax.labelled; p += ax.every)
        if (m_horizontal)
            Text(m_categories[p], ax.catLook, m_plotRect.left - ax.catOff,
                 m_categoryScale.Middle(p), 1, 0.5);
        else if (ax.turned)
        {
            // Its end at the category's middle, rising to it; turned down,
            // its start.
            cairo_save(m_cr);
            cairo_translate(m_cr, m_categoryScale.Middle(p), m_plotRect.bottom + ax.catOff);
            cairo_rotate(m_cr, ax.turn);
            Text(m_categories[p], ax.catLook, 0, 0, ax.turn < 0 ? 1 : 0, 0.5);
            cairo_restore(m_cr);
        }
        else
            Text(m_categories[p], ax.catLook, m_categoryScale.Middle(p),
                 m_plotRect.bottom + ax.catOff, 0.5, 0, ax.wrap);
}

// The value axis's line, ticks and labels; the second group's on the
// plot's right.
void CDrawingChartCommon::PaintValueAxes(const AxesLayout& ax)
{
    const CDrawingRgba grey{0.55, 0.55, 0.55, 1};
    if (ax.valShown)
    {
        Rule(m_horizontal ? m_plotRect.bottom : m_plotRect.left, false);
        Ticks(m_values.Axis(), &m_values, m_horizontal ? m_plotRect.bottom : m_plotRect.left);
        StrokePath(m_values.Axis().child("c:spPr").child("a:ln"), grey, 0.75);
        for (int k = 0; k <= m_values.Steps(); k += ax.valEvery)
        {
            double at = m_values.At(m_values.Tick(k));
            if (m_horizontal)
                Text(ax.valLabels[k], ax.valLook, at, m_plotRect.bottom + ax.valOff, 0.5, 0);
            else
                Text(ax.valLabels[k], ax.valLook, m_plotRect.left - ax.valOff, at, 1, 0.5);
        }
    }
    if (!ax.secLabels.empty())
    {
        const CDrawingChartScale& second = m_second.values;
        Rule(m_plotRect.right, false);
        Ticks(second.Axis(), &second, m_plotRect.right, true);
        StrokePath(second.Axis().child("c:spPr").child("a:ln"), grey, 0.75);
        for (int k = 0; k <= second.Steps() && k < static_cast<int>(ax.secLabels.size()); ++k)
            Text(ax.secLabels[k], ax.secLook, m_plotRect.right + ax.secOff,
                 second.At(second.Tick(k)), 0, 0.5);
    }
}

// Titles centred on the plot's side, their frames a little inside the
// chart's edge.
void CDrawingChartCommon::PaintAxisTitles(const AxesLayout& ax, const CShapeGeometry::Rect& outer)
{
    auto upright = [&](const std::string& text, const TextLook& look, double x)
    {
        cairo_save(m_cr);
        cairo_translate(m_cr, x, (m_plotRect.top + m_plotRect.bottom) / 2);
        cairo_rotate(m_cr, -kPi / 2);
        Text(text, look, 0, 0, 0.5, 0.5);
        cairo_restore(m_cr);
    };
    const std::string& sideTitle = m_horizontal ? ax.catTitle : ax.valTitle;
    const TextLook& sideLook = m_horizontal ? ax.catTitleLook : ax.valTitleLook;
    const double sideHeight = m_horizontal ? ax.catTitleHeight : ax.valTitleHeight;
    const std::string& footTitle = m_horizontal ? ax.valTitle : ax.catTitle;
    const TextLook& footLook = m_horizontal ? ax.valTitleLook : ax.catTitleLook;
    const double sideLeft = m_box.left + kSideTitleInset;
    if (!sideTitle.empty() && ax.sideLevel)
    {
        // Its lines centred on one another, in the room the plot keeps.
        if (ax.sideAt)
        {
            const auto [padX, padY] = TitlePadding(sideLook.size);
            Text(sideTitle, sideLook, ax.sideAt->first + padX + sideHeight / 2,
                 ax.sideAt->second + padY, 0.5, 0, ax.sideWrap);
        }
        else
            Text(sideTitle, sideLook, sideLeft + TitlePadding(sideLook.size).first + sideHeight / 2,
                 (m_plotRect.top + m_plotRect.bottom - ax.sideLevelHeight) / 2, 0.5, 0,
                 ax.sideWrap);
    }
    else if (!sideTitle.empty())
        upright(sideTitle, sideLook,
                sideLeft + TitlePadding(sideLook.size).second + sideHeight / 2);
    if (!ax.secTitle.empty())
        upright(ax.secTitle, ax.secTitleLook, outer.right - ax.secTitleHeight / 2 - kFarTitle / 2);
    if (!footTitle.empty() && ax.footAt)
    {
        const auto [padX, padY] = TitlePadding(footLook.size);
        Text(footTitle, footLook, ax.footAt->first + padX, ax.footAt->second + padY, 0, 0);
    }
    else if (!footTitle.empty())
        Text(footTitle, footLook, (m_plotRect.left + m_plotRect.right) / 2,
             m_box.bottom - kFootTitleInset - TitlePadding(footLook.size).second, 0.5, 1);
}

// Categories run left to right, or bottom to top beside horizontal bars.
void CDrawingChartCommon::PlaceCategories()
{
    if (m_horizontal)
        m_categoryScale.Place(m_plotRect.bottom, m_plotRect.top);
    else
        m_categoryScale.Place(m_plotRect.left, m_plotRect.right);
}

void CDrawingChartCommon::DrawAxes(const CShapeGeometry::Rect& outer)
{
    if (m_points <= 0)
        return;
    AxesLayout ax;
    LayAxes(ax);
    if (!PlacePlot(ax, outer) || !FitCategoryLabels(ax, outer))
        return;
    FitValueSteps(ax, outer);
    // Every axis runs along the plot's whole length.
    PlaceCategories();
    const double from = m_horizontal ? m_plotRect.left : m_plotRect.bottom;
    const double to = m_horizontal ? m_plotRect.right : m_plotRect.top;
    m_values.Place(from, to);
    m_second.values.Place(from, to);
    m_xScale.Place(m_plotRect.left, m_plotRect.right);
    PaintGrid(ax);
    Family(m_kind)->Plot(*this, {m_group, m_series, m_values, m_categoryScale}, ax.stacked,
                         ax.percent);
    if (ax.second || (m_second.shared && !m_horizontal && !Xy()))
        Family(m_second.kind)
            ->Plot(*this,
                   {m_second.group, m_second.series, ax.second ? m_second.values : m_values,
                    m_categoryScale},
                   false, false);
    // Axis lines and labels, over the bars.
    if (ax.catShown)
        PaintCategoryAxis(ax);
    PaintValueAxes(ax);
    PaintAxisTitles(ax, outer);
}
// Scatter and bubble points stand at their x values; the x axis's steps
// stand in for categories, on the plot's edges and gridlines.
void CDrawingChartCommon::ReadXScale(pugi::xml_node xAx)
{
    double low = std::numeric_limits<double>::infinity(), high = -low;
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
    if (!(low <= high))
        low = high = 0;
    // Unlike a value axis, x does not reach to zero: only to the next
    // step, and a step further where the points come close to its ends.
    FitXScale(CDrawingChartScale::Over(xAx, low, high, false, 10, {false, true}));
}

void CDrawingChartCommon::FitXScale(const CDrawingChartScale& scale)
{
    m_xScale = scale;
    const pugi::xml_node xAx = scale.Axis();
    m_categories = m_xScale.Labels(xAx.child("c:numFmt").attribute("formatCode").value());
    m_points = m_xScale.Steps() + 1;
}

// Where point `point` of a series stands on the plot: its category's place,
// or its x value; none where the file gives no value.
std::optional<std::pair<double, double>>
CDrawingChartCommon::PointAt(const Group& group, size_t series, int point,
                             const std::vector<std::vector<double>>& stacks) const
{
    const Series& s = group.series[series];
    if (point < 0 || point >= static_cast<int>(s.values.size()) || !s.values[point])
        return std::nullopt;
    const double y =
        group.values.At(series < stacks.size() && point < static_cast<int>(stacks[series].size())
                            ? stacks[series][point]
                            : *s.values[point]);
    if (!Xy())
        return std::make_pair(group.categories.Middle(point), y);
    if (series >= m_xs.size() || point >= static_cast<int>(m_xs[series].size()) ||
        !m_xs[series][point])
        return std::nullopt;
    return std::make_pair(m_xScale.At(*m_xs[series][point]), y);
}
std::string CDrawingChartCommon::TitleText(pugi::xml_node title, TextLook& look)
{
    std::string text;
    ReadTextProperties(title.child("c:txPr"), look, m_context);
    pugi::xml_node rich = title.child("c:tx").child("c:rich");
    ReadTextProperties(rich, look, m_context);
    // The whole title takes its first run's look, as LibreOffice draws it:
    // a second paragraph of a smaller size is drawn at the first's.
    bool first = true, styled = false;
    for (pugi::xml_node p : rich.children("a:p"))
    {
        if (!first)
            text += '\n';
        first = false;
        for (pugi::xml_node r : p.children())
            if (std::string_view(r.name()) == "a:r" || std::string_view(r.name()) == "a:fld")
            {
                if (!styled)
                    ReadRun(r.child("a:rPr"), look, m_context);
                styled = true;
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

std::string CDrawingChartCommon::AxisTitle(pugi::xml_node axis, TextLook& look, double& height)
{
    height = 0;
    look = m_base;
    pugi::xml_node title = axis.child("c:title");
    if (!title || Flag(axis.child("c:delete"), false))
        return {};
    look.bold = true; // an axis title's weight when the file names none
    std::string text = TitleText(title, look);
    if (!text.empty())
        Measure(text, look, &height);
    return text;
}

pugi::xml_node CDrawingChartCommon::ValueAxisOf(pugi::xml_node group) const
{
    for (pugi::xml_node id : group.children("c:axId"))
        for (pugi::xml_node axis : m_plot.children("c:valAx"))
            if (std::string_view(axis.child("c:axId").attribute("val").value()) ==
                id.attribute("val").value())
                return axis;
    return {};
}

void CDrawingChartCommon::ReadSecondGroup()
{
    if (!Family(m_kind)->SharesPlot(m_group))
        return;
    const pugi::xml_node first = ValueAxisOf(m_group);
    auto take = [&](pugi::xml_node group, pugi::xml_node axis, Kind kind)
    {
        m_second.group = group;
        m_second.valAx = axis;
        m_second.kind = kind;
        // Its series follow the first group's, in the legend too.
        const size_t before = m_series.size();
        ReadSeries(group);
        m_second.series.assign(std::make_move_iterator(m_series.begin() + before),
                               std::make_move_iterator(m_series.end()));
        m_series.resize(before);
    };
    pugi::xml_node shared;
    for (pugi::xml_node group = m_group.next_sibling(); group; group = group.next_sibling())
    {
        const Kind kind = KindOf(group.name());
        const CDrawingChartFamily* family = Family(kind);
        const pugi::xml_node axis = ValueAxisOf(group);
        // Flat groups only: a plot in depth has one value axis.
        if (!family || !family->SharesPlot(group) || CDrawingChartScene::InDepth(group) || !axis)
            continue;
        // A group on the first's own axis is drawn over it, on its scale,
        // where no group has an axis of its own.
        if (axis == first)
        {
            if (!shared)
                shared = group;
            continue;
        }
        take(group, axis, kind);
        return;
    }
    if (shared)
    {
        take(shared, first, KindOf(shared.name()));
        m_second.shared = true;
    }
}

void CDrawingChartCommon::Draw(pugi::xml_node chartSpace, const CShapeGeometry::Rect& box)
{
    pugi::xml_node chart = chartSpace.child("c:chart");
    if (!chart || box.Width() <= 0 || box.Height() <= 0)
        return;
    m_style = std::make_unique<CDrawingChartStyle>(chartSpace, m_context.theme);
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
    m_chart = chart;
    m_plot = chart.child("c:plotArea");
    for (pugi::xml_node group : m_plot.children())
    {
        std::string_view name = group.name();
        if (name.size() < 6 || name.substr(name.size() - 5) != "Chart")
            continue;
        m_group = group;
        m_kind = KindOf(name);
        break;
    }
    if (m_kind != Kind::Other)
    {
        ReadSeries(m_group);
        ReadSecondGroup();
        Sums(m_series, m_positive, m_negative);
    }

    // The office suite keeps a fiftieth of the frame clear beside axes.
    const double marginX = box.Width() / 50, marginY = box.Height() / 50;
    // Charts keep 7 points above them, or the fiftieth where that is less;
    // a pie keeps beside it at most 10 points.
    const CDrawingChartFamily* family = Family(m_kind);
    const bool narrow = family && family->NarrowMargins();
    const double besideX = narrow ? std::min(10.0, marginX) : marginX;
    CShapeGeometry::Rect area{box.left + besideX, box.top + std::min(7.0, marginY),
                              box.right - besideX, box.bottom - marginY};
    // Every title stands there; a pie without one keeps the fiftieth above
    // it, less a little.
    DrawTitle(chart, area);
    if (narrow && !m_titled)
        area.top = box.top + marginY - 3;
    if (!family)
        return;
    DrawLegend(chart.child("c:legend"), area);
    if (CDrawingChartScene::InDepth(m_group))
        CDrawingChartScene::DrawChart(*this, *family, area);
    else
        family->Draw(*this, area);
    DrawLabels();
}