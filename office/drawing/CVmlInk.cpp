/*
 * Finds the shapes with an ink child in a VML drawing and strokes each one's path with cairo. For
 * each shape, Draw reads the box from the style, builds a matrix from path coordinates to points,
 * and takes pen settings from the shape and its stroke child. LayPath then parses the path text
 * and adds the mapped points to the cairo path, which Draw strokes in one go. Missing or
 * unreadable attributes fall back to defaults instead of stopping the drawing. A count of path
 * numbers runs across all shapes, each getting what the earlier ones left.
 */
#include "office/drawing/CVmlInk.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <strings.h>
#include <vector>

namespace
{

// A VML length ("38.375pt", "1in", "12px", a bare number of pixels) in points.
double Points(std::string_view text)
{
    std::string s(text);
    char* end = nullptr;
    const double value = std::strtod(s.c_str(), &end);
    // Text without a leading number, an empty value included, gives 0, as does a number too large
    // for a double.
    if (end == s.c_str() || !std::isfinite(value))
        return 0;
    // The unit must follow the number directly; anything unrecognised, "px" included, keeps the
    // pixel scale, so "12px" and "12" both give 9 points.
    const std::string_view unit(end);
    double scale = 0.75; // pixels at 96 per inch
    if (unit.rfind("pt", 0) == 0)
        scale = 1;
    else if (unit.rfind("in", 0) == 0)
        scale = 72;
    else if (unit.rfind("cm", 0) == 0)
        scale = 72 / 2.54;
    else if (unit.rfind("mm", 0) == 0)
        scale = 72 / 25.4;
    else if (unit.rfind("pc", 0) == 0)
        scale = 12;
    else if (unit.rfind("emu", 0) == 0)
        scale = 1 / 12700.0;
    // Lengths beyond any page are a file lying about its shapes.
    return std::clamp(value * scale, -1e6, 1e6);
}

// The value of `key` in a CSS-like style ("position:absolute;left:38pt").
std::string_view StyleValue(std::string_view style, std::string_view key)
{
    // The first item with the name wins, and names must match whole, so "margin-left" does not
    // answer for "left". The result is a view into `style`, untrimmed; Points copes with leading
    // blanks because strtod skips them.
    while (!style.empty())
    {
        const size_t semi = style.find(';');
        std::string_view item = style.substr(0, semi);
        style = semi == std::string_view::npos ? std::string_view() : style.substr(semi + 1);
        const size_t colon = item.find(':');
        if (colon == std::string_view::npos)
            continue;
        std::string_view name = item.substr(0, colon);
        while (!name.empty() && std::isspace(static_cast<unsigned char>(name.front())))
            name.remove_prefix(1);
        while (!name.empty() && std::isspace(static_cast<unsigned char>(name.back())))
            name.remove_suffix(1);
        if (name == key)
            return item.substr(colon + 1);
    }
    return {};
}

// Two numbers "x,y"; `fallback` where one is missing.
void Pair(const char* text, double fallback, double& x, double& y)
{
    x = y = fallback;
    char* end = nullptr;
    x = std::strtod(text, &end);
    // When nothing converts, strtod leaves `end` at the start, so ",5" still reaches the comma
    // test and gives the fallback for x and 5 for y.
    if (end == text)
        x = fallback;
    if (*end == ',')
    {
        const char* second = end + 1;
        y = std::strtod(second, &end);
        if (end == second)
            y = fallback;
    }
    if (!std::isfinite(x))
        x = fallback;
    if (!std::isfinite(y))
        y = fallback;
}

// An rgb colour of VML: "#rrggbb", "#rgb" or one of the common names; black
// otherwise. The names a pen is given are few.
void Colour(const char* text, double& r, double& g, double& b)
{
    std::string s(text);
    // This has to come before the length tests below, which tell "#rrggbb" from "#rgb" by size
    // alone.
    if (const size_t space = s.find(' '); space != std::string::npos)
        s.resize(space); // "#ff0000 [10]": the palette index after it
    unsigned value = 0;
    if (s.size() == 7 && s[0] == '#')
        value = static_cast<unsigned>(std::strtoul(s.c_str() + 1, nullptr, 16));
    else if (s.size() == 4 && s[0] == '#')
    {
        // Each digit is doubled into a byte: "#f80" gives 0xFF0000 + 0x8800 + 0 = 0xFF8800.
        const unsigned short3 = static_cast<unsigned>(std::strtoul(s.c_str() + 1, nullptr, 16));
        value = ((short3 >> 8) & 0xF) * 0x110000 + ((short3 >> 4) & 0xF) * 0x1100 +
                (short3 & 0xF) * 0x11;
    }
    else
    {
        static const struct
        {
            const char* name;
            unsigned rgb;
        } names[] = {
            {"black", 0x000000},   {"white", 0xFFFFFF}, {"red", 0xFF0000},    {"green", 0x008000},
            {"lime", 0x00FF00},    {"blue", 0x0000FF},  {"yellow", 0xFFFF00}, {"aqua", 0x00FFFF},
            {"fuchsia", 0xFF00FF}, {"gray", 0x808080},  {"silver", 0xC0C0C0}, {"maroon", 0x800000},
            {"navy", 0x000080},    {"olive", 0x808000}, {"purple", 0x800080}, {"teal", 0x008080}};
        for (const auto& n : names)
            if (strcasecmp(s.c_str(), n.name) == 0)
                value = n.rgb;
    }
    r = ((value >> 16) & 0xFF) / 255.0;
    g = ((value >> 8) & 0xFF) / 255.0;
    b = (value & 0xFF) / 255.0;
}

// An opacity of VML: "0.33", "33%" or a fixed-point "21845f" (of 65536).
double Opacity(const char* text)
{
    // An absent attribute reads as an empty string and means fully opaque.
    if (!*text)
        return 1;
    char* end = nullptr;
    double value = std::strtod(text, &end);
    if (end == text || !std::isfinite(value))
        return 1;
    // For example "21845f" gives 21845 / 65536, about 0.333, and "33%" gives 0.33.
    if (*end == 'f')
        value /= 65536;
    else if (*end == '%')
        value /= 100;
    return std::clamp(value, 0.0, 1.0);
}

// Lays the VML path `path` (its coordinates mapped by `map`) on `cr`:
// moves, lines and Béziers, absolute and relative, closes and ends; the
// commands of arcs and the like, which pens do not write, are passed over.
// Returns how many numbers it read.
size_t LayPath(cairo_t* cr, const char* path, const cairo_matrix_t& map, size_t budget)
{
    std::vector<double> numbers;
    std::string command;
    double x = 0, y = 0; // the current point, in the path's coordinates
    size_t read = 0;
    // Carries out the pending command with the numbers gathered for it. `per` is how many numbers
    // one step takes; 0 marks commands that lay no points, whose numbers are ignored.
    auto run = [&]
    {
        const size_t per = command == "c" || command == "v" ? 6
                           : command == "m" || command == "l" || command == "t" || command == "r"
                               ? 2
                               : 0;
        if (command == "x")
            cairo_close_path(cr);
        if (per == 0)
            return;
        // One letter may be followed by several groups, each a step of its own; an incomplete last
        // group is left out.
        for (size_t i = 0; i + per <= numbers.size(); i += per)
        {
            const double* n = &numbers[i];
            const bool relative = command == "t" || command == "r" || command == "v";
            // Relative groups start from the point the previous group ended at: from (100,100),
            // "r10,5,10,5" draws to (110,105) and then (120,110). All three points of a "v" curve
            // are taken from the same start.
            const double bx = relative ? x : 0, by = relative ? y : 0;
            double p[6];
            for (size_t k = 0; k < per; ++k)
                p[k] = n[k] + (k % 2 == 0 ? bx : by);
            double d[6];
            for (size_t k = 0; k < per; k += 2)
            {
                d[k] = p[k];
                d[k + 1] = p[k + 1];
                cairo_matrix_transform_point(&map, &d[k], &d[k + 1]);
            }
            if (command == "m" || command == "t")
                cairo_move_to(cr, d[0], d[1]);
            else if (command == "l" || command == "r")
            {
                // A path that opens with a line or curve has no current point in cairo, so it
                // starts at that step's own first point.
                if (!cairo_has_current_point(cr))
                    cairo_move_to(cr, d[0], d[1]);
                cairo_line_to(cr, d[0], d[1]);
            }
            else
            {
                if (!cairo_has_current_point(cr))
                    cairo_move_to(cr, d[0], d[1]);
                cairo_curve_to(cr, d[0], d[1], d[2], d[3], d[4], d[5]);
            }
            // The current point is kept unmapped, because the relative commands add to it in path
            // coordinates.
            x = p[per - 2];
            y = p[per - 1];
        }
    };
    std::string field;
    auto endField = [&]
    {
        // Letters never get into a field, so strtod cannot yield NaN here; a very long row of
        // digits gives infinity, which the clamp brings back to 1e9.
        if (!field.empty())
            numbers.push_back(std::clamp(std::strtod(field.c_str(), nullptr), -1e9, 1e9));
        field.clear();
    };
    auto flush = [&]
    {
        endField();
        read += numbers.size();
        run();
        numbers.clear();
    };
    // Each pass adds at most one number, so the count returned never exceeds `budget`.
    for (const char* c = path; *c && read + numbers.size() < budget; ++c)
    {
        const unsigned char ch = static_cast<unsigned char>(*c);
        if (std::isalpha(ch))
        {
            // A letter ends the previous command, whose numbers are only now complete, so it must
            // run before `command` is replaced.
            flush();
            // A command is one letter but for the few of two ("nf", "ns",
            // "wa", "qx", "ae", ...).
            command.assign(1, static_cast<char>(std::tolower(ch)));
            // Looking at c[1] stays within the string, since at worst it is the closing NUL; the
            // increment skips the second letter so that it is not read as a command of its own.
            if (std::strchr("nawqh", command[0]) && std::isalpha(static_cast<unsigned char>(c[1])))
                command += static_cast<char>(std::tolower(static_cast<unsigned char>(*++c)));
        }
        else if (ch == ',')
        {
            // An empty field between commas stands for 0.
            if (field.empty())
                numbers.push_back(0);
            endField();
        }
        else if (std::isspace(ch))
            endField();
        else
            field += static_cast<char>(ch);
    }
    // No letter follows the last command, so it is run here; otherwise the path would lose its
    // final step.
    endField();
    read += numbers.size();
    run();
    return read;
}

} // namespace

void CVmlInk::Draw(cairo_t* cr, const std::string& vml)
{
    pugi::xml_document doc;
    if (!doc.load_buffer(vml.data(), vml.size()))
        return;
    int shapes = 0;
    size_t numbers = 0;
    // Matching by local name finds the elements whatever namespace prefix the drawing uses.
    for (pugi::xpath_node found :
         doc.select_nodes("//*[local-name()='shape'][*[local-name()='ink']]"))
    {
        // Unstroked shapes count towards the limit too. Stopping once the numbers are used up also
        // keeps the budget passed to LayPath above zero.
        if (++shapes > kMaxShapes || numbers >= kMaxNumbers)
            break;
        pugi::xml_node shape = found.node();
        const char* stroked = shape.attribute("stroked").value();
        // A missing attribute reads as empty, so a shape is stroked unless it says otherwise.
        if (*stroked == 'f' || std::strcmp(stroked, "false") == 0)
            continue;
        const std::string_view style = shape.attribute("style").value();
        const double left = Points(StyleValue(style, "left"));
        const double top = Points(StyleValue(style, "top"));
        const double width = Points(StyleValue(style, "width"));
        const double height = Points(StyleValue(style, "height"));
        double ox = 0, oy = 0, cw = 1000, ch = 1000;
        Pair(shape.attribute("coordorigin").value(), 0, ox, oy);
        Pair(shape.attribute("coordsize").value(), 1000, cw, ch);
        // Both sizes are divisors in the scale below.
        if (cw == 0 || ch == 0)
            continue;
        // Calls on a cairo matrix take effect in reverse: the origin is subtracted, then the scale
        // applied, then the box's corner added. With left 10, width 200, origin 0 and coordsize
        // 1000, x = 500 lands at 500 * 0.2 + 10 = 110. Mapping the points and not `cr` leaves the
        // pen's width unscaled, and a box of zero width does not put `cr` in an error state.
        cairo_matrix_t map;
        cairo_matrix_init_translate(&map, left, top);
        cairo_matrix_scale(&map, width / cw, height / ch);
        cairo_matrix_translate(&map, -ox, -oy);

        double r = 0, g = 0, b = 0;
        Colour(shape.attribute("strokecolor").as_string("black"), r, g, b);
        const char* weight = shape.attribute("strokeweight").value();
        const double lineWidth = *weight ? std::clamp(Points(weight), 0.0, 1584.0) : 0.75;
        // The last matching child wins. With none, the empty node gives empty attributes, hence
        // full opacity and round caps and joins.
        pugi::xml_node stroke;
        for (pugi::xml_node child : shape.children())
            if (std::string_view name = child.name();
                name == "stroke" || (name.size() > 7 && name.substr(name.size() - 7) == ":stroke"))
                stroke = child;
        const double alpha = Opacity(stroke.attribute("opacity").value());
        const std::string_view cap = stroke.attribute("endcap").value();
        const std::string_view join = stroke.attribute("joinstyle").value();

        cairo_save(cr);
        // The path is not part of what cairo_save keeps, so one left by the caller would otherwise
        // be stroked along with the ink.
        cairo_new_path(cr);
        numbers += LayPath(cr, shape.attribute("path").value(), map, kMaxNumbers - numbers);
        cairo_set_source_rgba(cr, r, g, b, alpha);
        cairo_set_line_width(cr, lineWidth);
        cairo_set_line_cap(cr, cap == "square" ? CAIRO_LINE_CAP_SQUARE
                               : cap == "flat" ? CAIRO_LINE_CAP_BUTT
                                               : CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, join == "miter"   ? CAIRO_LINE_JOIN_MITER
                                : join == "bevel" ? CAIRO_LINE_JOIN_BEVEL
                                                  : CAIRO_LINE_JOIN_ROUND);
        // Stroking the whole path at once paints places where it crosses itself a single time, so
        // translucent ink does not darken there. It also clears the path for the next shape.
        cairo_stroke(cr);
        cairo_restore(cr);
    }
}
