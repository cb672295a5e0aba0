#include "office/drawing/CDrawingChartLabels.h"

#include "office/package/COfficeDate.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <string_view>
#include <vector>

namespace
{
// Room between a label and what it labels, in points.
constexpr double kGap = 1.5;
// Room between a label inside a slice and the slice's rim, in points.
constexpr double kRim = 4;
// How far out of a slice's rim a label outside it begins, in points.
constexpr double kOutside = 4;

// The elements of a label's settings, in the order of Levels::found.
constexpr const char* kElements[] = {
    "c:delete",        "c:showVal", "c:showPercent", "c:showCatName", "c:showSerName",
    "c:showLegendKey", "c:dLblPos", "c:numFmt",      "c:separator",   "c:txPr"};
static_assert(std::size(kElements) == CDrawingChartLabels::Levels::kCount);

// A c:show* or c:delete flag; an empty val means true, as the schema says.
bool On(pugi::xml_node flag)
{
    if (!flag)
        return false;
    const std::string_view v = flag.attribute("val").value();
    return v.empty() || v == "1" || v == "true";
}

CDrawingChartLabels::Position PositionNamed(std::string_view name)
{
    using P = CDrawingChartLabels::Position;
    static const std::pair<std::string_view, P> names[] = {{"bestFit", P::BestFit},
                                                           {"ctr", P::Centre},
                                                           {"inBase", P::InsideBase},
                                                           {"inEnd", P::InsideEnd},
                                                           {"outEnd", P::OutsideEnd},
                                                           {"t", P::Above},
                                                           {"b", P::Below},
                                                           {"l", P::Left},
                                                           {"r", P::Right}};
    for (const auto& [n, p] : names)
        if (n == name)
            return p;
    return P::Auto;
}

CShapeGeometry::Rect Centred(double x, double y, double width, double height)
{
    return {x - width / 2, y - height / 2, x + width / 2, y + height / 2};
}
} // namespace

CDrawingChartLabels::Settings CDrawingChartLabels::Read(pugi::xml_node group, pugi::xml_node ser,
                                                        int point)
{
    pugi::xml_node own;
    for (pugi::xml_node dLbl : ser.child("c:dLbls").children("c:dLbl"))
        if (dLbl.child("c:idx").attribute("val").as_int(-1) == point)
            own = dLbl;
    return Read(group, ser, own);
}

CDrawingChartLabels::Levels CDrawingChartLabels::Shared(pugi::xml_node group, pugi::xml_node ser)
{
    Levels shared;
    for (size_t k = 0; k < std::size(kElements); ++k)
        for (pugi::xml_node level : {ser.child("c:dLbls"), group.child("c:dLbls")})
            if ((shared.found[k] = level.child(kElements[k])))
                break;
    return shared;
}

CDrawingChartLabels::Settings CDrawingChartLabels::Read(pugi::xml_node group, pugi::xml_node ser,
                                                        pugi::xml_node own)
{
    return Read(Shared(group, ser), own);
}

CDrawingChartLabels::Settings CDrawingChartLabels::Read(const Levels& shared, pugi::xml_node own)
{
    pugi::xml_node found[std::size(kElements)];
    for (size_t k = 0; k < std::size(kElements); ++k)
        found[k] = own.child(kElements[k]) ? own.child(kElements[k]) : shared.found[k];
    auto [deleted, showVal, showPercent, showCatName, showSerName, showLegendKey, dLblPos, numFmt,
          separator, txPr] = found;
    Settings s;
    if (On(deleted))
        return s;
    s.value = On(showVal);
    s.percent = On(showPercent);
    s.category = On(showCatName);
    s.series = On(showSerName);
    s.key = On(showLegendKey);
    s.rich = own.child("c:tx").child("c:rich");
    // The point's own label may be moved by a share of the chart's size.
    pugi::xml_node manual = own.child("c:layout").child("c:manualLayout");
    auto share = [&](const char* name)
    {
        const double v = manual.child(name).attribute("val").as_double(0);
        return std::isfinite(v) ? std::clamp(v, -1.0, 1.0) : 0.0;
    };
    s.dx = share("c:x");
    s.dy = share("c:y");
    s.position = PositionNamed(dLblPos.attribute("val").value());
    // A format linked to the source is the values' own.
    if (!numFmt.attribute("sourceLinked").as_bool())
        s.format = numFmt.attribute("formatCode").value();
    if (separator)
    {
        s.separator = separator.child_value();
        s.separated = true;
    }
    s.txPr = txPr;
    return s;
}

std::string CDrawingChartLabels::Text(const Settings& settings, const Point& point,
                                      const std::string& defaultSeparator)
{
    // A percent format belongs to the share; the value keeps the values'.
    const bool percentFormat = settings.format.find('%') != std::string::npos;
    auto value = [&]
    {
        return Format(point.value, settings.format.empty() || (percentFormat && settings.percent)
                                       ? point.sourceFormat
                                       : settings.format);
    };
    auto percent = [&] { return Format(point.share, percentFormat ? settings.format : "0%"); };
    std::string text;
    if (settings.rich)
    {
        for (pugi::xml_node paragraph : settings.rich.children("a:p"))
        {
            if (!text.empty())
                text += '\n';
            for (pugi::xml_node run : paragraph.children())
            {
                const std::string_view name = run.name();
                if (name == "a:r")
                    text += run.child_value("a:t");
                else if (name == "a:br")
                    text += '\n';
                else if (name == "a:fld")
                {
                    const std::string_view type = run.attribute("type").value();
                    text += type == "VALUE"          ? value()
                            : type == "CATEGORYNAME" ? point.category
                            : type == "SERIESNAME"   ? point.series
                            : type == "PERCENTAGE"   ? percent()
                                                     : std::string(run.child_value("a:t"));
                }
            }
        }
        return text;
    }
    auto add = [&](const std::string& part)
    {
        if (!text.empty())
            text += settings.separated ? settings.separator : defaultSeparator;
        text += part;
    };
    if (settings.category)
        add(point.category);
    if (settings.series)
        add(point.series);
    if (settings.value)
        add(value());
    if (settings.percent)
        add(percent());
    return text;
}

std::string CDrawingChartLabels::Format(double v, const std::string& code)
{
    // A date outside the calendar's reach is shown as its number.
    if (COfficeDate::IsDateCode(code))
    {
        std::string date;
        return COfficeDate::Text(v, code, date) ? date : Format(v, "General");
    }
    // The section for the number's sign: positive; negative; zero. A
    // negative number's own section shows it without its sign.
    std::vector<std::string_view> sections;
    {
        const std::string_view all = code;
        size_t begin = 0;
        bool quoted = false;
        for (size_t i = 0; i <= all.size(); ++i)
        {
            if (i < all.size() && all[i] == '"')
                quoted = !quoted;
            else if (i < all.size() && all[i] == '\\' && !quoted)
                ++i;
            else if (i == all.size() || (all[i] == ';' && !quoted))
            {
                sections.push_back(all.substr(begin, std::min(i, all.size()) - begin));
                begin = i + 1;
            }
        }
    }
    std::string_view section = sections.front();
    if (v < 0 && sections.size() > 1)
    {
        section = sections[1];
        v = -v;
    }
    else if (v == 0 && sections.size() > 2)
        section = sections[2];
    // The section's text before and after the number, and the number's
    // own code.
    std::string before, number, after;
    for (size_t i = 0; i < section.size(); ++i)
    {
        std::string& literal = number.empty() ? before : after;
        const char c = section[i];
        const bool last = i + 1 == section.size();
        if (c == '"')
        {
            const size_t end = std::min(section.find('"', i + 1), section.size());
            literal += section.substr(i + 1, end - i - 1);
            i = end;
        }
        else if (c == '\\' && !last)
            literal += section[++i];
        else if (c == '_' && !last)
        {
            literal += ' '; // room as wide as the next character
            ++i;
        }
        else if (c == '*' && !last)
            ++i; // a fill to the cell's width: a label has no cell
        else if (c == '[')
            i = std::min(section.find(']', i), section.size()); // a colour or condition
        else if (section.substr(i, 7) == "General")
        {
            number += "General";
            i += 6;
        }
        else if (std::string_view("0#?.,%").find(c) != std::string_view::npos)
            number += c;
        else if (c != '@')
            literal += c;
    }
    if (number.empty() && !before.empty())
        return before + after; // text alone, such as a dash for zero
    char text[64];
    const bool percent = number.find('%') != std::string::npos;
    if (percent)
        v *= 100;
    int decimals = -1;
    if (size_t dot = number.find('.'); dot != std::string::npos)
    {
        decimals = 0;
        while (dot + 1 + decimals < number.size() && number[dot + 1 + decimals] == '0')
            ++decimals;
    }
    else if (!number.empty() && number != "General" && number.find('0') != std::string::npos)
        decimals = 0;
    if (decimals >= 0)
    {
        // Halves round away from zero, as spreadsheets round them (printf
        // rounds them to even).
        const double scale = std::pow(10.0, std::min(decimals, 15));
        const double rounded = std::round(v * scale) / scale;
        std::snprintf(text, sizeof text, "%.*f", decimals, std::isfinite(rounded) ? rounded : v);
    }
    else
        std::snprintf(text, sizeof text, "%.10g", std::fabs(v) < 1e-12 ? 0.0 : v);
    std::string out = text;
    if (out == "-0" || out.find_first_not_of("-0.") == std::string::npos)
        out.erase(0, out[0] == '-' ? 1 : 0); // no sign on a rounded zero
    if (number.find(',') != std::string::npos)
    {
        size_t end = out.find('.');
        if (end == std::string::npos)
            end = out.size();
        size_t begin = out[0] == '-' ? 1 : 0;
        for (long k = static_cast<long>(end) - 3; k > static_cast<long>(begin); k -= 3)
            out.insert(k, ",");
    }
    if (percent)
        out += '%';
    return before + out + after;
}

CShapeGeometry::Rect CDrawingChartLabels::AtPoint(Position position, double x, double y,
                                                  double marker, double width, double height)
{
    const double off = marker / 2 + kGap;
    switch (position)
    {
    case Position::Above:
        return Centred(x, y - marker / 2 - height / 2, width, height);
    case Position::Below:
        return Centred(x, y + marker / 2 + height / 2, width, height);
    case Position::Left:
        return Centred(x - off - width / 2, y, width, height);
    case Position::Centre:
        return Centred(x, y, width, height);
    default:
        return Centred(x + off + width / 2, y, width, height);
    }
}

CShapeGeometry::Rect CDrawingChartLabels::OnBar(Position position, const CShapeGeometry::Rect& bar,
                                                bool horizontal, bool up, bool stacked,
                                                double width, double height)
{
    if (position == Position::Auto || position == Position::BestFit)
        position = stacked ? Position::Centre : Position::OutsideEnd;
    // Along the bar: its end and base, and which way is outwards.
    const double end = horizontal ? (up ? bar.right : bar.left) : (up ? bar.top : bar.bottom);
    const double base = horizontal ? (up ? bar.left : bar.right) : (up ? bar.bottom : bar.top);
    const double outwards = (horizontal ? 1 : -1) * (up ? 1 : -1);
    const double half = (horizontal ? width : height) / 2;
    double along = 0;
    switch (position)
    {
    case Position::InsideEnd:
        along = end - outwards * (kGap + half);
        break;
    case Position::InsideBase:
        along = base + outwards * (kGap + half);
        break;
    case Position::OutsideEnd:
        along = end + outwards * (kGap + half);
        break;
    default:
        along = (end + base) / 2;
        break;
    }
    const double across = horizontal ? (bar.top + bar.bottom) / 2 : (bar.left + bar.right) / 2;
    return horizontal ? Centred(along, across, width, height)
                      : Centred(across, along, width, height);
}

bool CDrawingChartLabels::FitsInSlice(double radius, double angle, double sweep, double width,
                                      double height)
{
    // The label stands on the slice's middle line as far out as its
    // furthest corner stays on the circle; every corner must then lie
    // within the slice's angle.
    const double c = std::cos(angle), s = std::sin(angle);
    const double b = width * std::fabs(c) + height * std::fabs(s);
    const double q = b * b - (width * width + height * height) + 4 * radius * radius;
    if (q < 0)
        return false;
    const double distance = (std::sqrt(q) - b) / 2;
    if (!(distance > 0))
        return false;
    for (double dx : {-width / 2, width / 2})
        for (double dy : {-height / 2, height / 2})
        {
            const double off = std::remainder(
                std::atan2(distance * s + dy, distance * c + dx) - angle, 2 * std::acos(-1.0));
            if (std::fabs(off) > sweep / 2)
                return false;
        }
    return true;
}

CShapeGeometry::Rect CDrawingChartLabels::OnSlice(Position position, double cx, double cy,
                                                  double radius, double hole, double angle,
                                                  double sweep, double size, double width,
                                                  double height)
{
    // A pie's best fit (its labels' place when the file names none) is
    // inside the slice where the label fits there, else outside.
    if ((position == Position::BestFit || position == Position::Auto) && hole <= 0 &&
        !FitsInSlice(radius, angle, sweep, width, height))
        position = Position::OutsideEnd;
    const double c = std::cos(angle), s = std::sin(angle);
    double distance = 0;
    switch (position)
    {
    case Position::OutsideEnd:
    {
        // The label's corner nearest the pie stands a little out of the
        // rim on the slice's middle line; straight out from a side of the
        // pie, the middle of its edge does.
        const double out = radius + kOutside;
        auto side = [](double v) { return std::fabs(v) < 1e-9 ? 0.0 : v > 0 ? 1.0 : -1.0; };
        return Centred(cx + out * c + side(c) * width / 2, cy + out * s + side(s) * height / 2,
                       width, height);
    }
    case Position::Centre:
        distance = (radius + hole) / 2;
        break;
    case Position::InsideBase:
        distance = hole + 1.35 * size;
        break;
    default:
        // Best fit and the inside end: the label's box stands just inside
        // the rim, whichever way it faces, or in the middle of a
        // doughnut's ring.
        distance = hole > 0
                       ? (radius + hole) / 2
                       : radius - kRim - (width / 2 * std::fabs(c) + height / 2 * std::fabs(s));
        break;
    }
    distance = std::max(distance, 0.0);
    return Centred(cx + distance * c, cy + distance * s, width, height);
}
