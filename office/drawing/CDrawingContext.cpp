/*
 * Resolves what a drawing's XML says about colours and typefaces into values the painting code can
 * use, and stops work that runs too long. Colour reads the base colour by the kind of its element,
 * sending scheme names through the colour map and then the theme, and applies the child transforms
 * one after another in document order. Colours are held as sRGB fractions of 0 to 1; each
 * transform that needs HSL or linear light converts, changes and converts back, so no other form
 * is carried between steps. Without a theme, a default one answers for scheme colours and fonts.
 */
#include "office/drawing/CDrawingContext.h"

#include "office/drawing/CDrawingTheme.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <unordered_map>

namespace
{

// The named colours of a:prstClr, by lower-case name ("dk", "lt" and "med"
// spelled out).
const std::unordered_map<std::string, unsigned>& PresetColours()
{
    // Built once, at the first call. Keys have to be in the form PresetColour makes of a name,
    // lower-case with the prefix spelled out, or they are never found; values are 0xRRGGBB.
    static const std::unordered_map<std::string, unsigned> kColours = {
        {"aliceblue", 0xF0F8FF},
        {"antiquewhite", 0xFAEBD7},
        {"aquamarine", 0x7FFFD4},
        {"azure", 0xF0FFFF},
        {"beige", 0xF5F5DC},
        {"bisque", 0xFFE4C4},
        {"black", 0x000000},
        {"blanchedalmond", 0xFFEBCD},
        {"blue", 0x0000FF},
        {"blueviolet", 0x8A2BE2},
        {"brown", 0xA52A2A},
        {"burlywood", 0xDEB887},
        {"cadetblue", 0x5F9EA0},
        {"chartreuse", 0x7FFF00},
        {"chocolate", 0xD2691E},
        {"coral", 0xFF7F50},
        {"cornflowerblue", 0x6495ED},
        {"cornsilk", 0xFFF8DC},
        {"cyan", 0x00FFFF},
        {"darkblue", 0x00008B},
        {"darkcyan", 0x008B8B},
        {"darkgoldenrod", 0xB8860B},
        {"darkgray", 0xA9A9A9},
        {"darkgrey", 0xA9A9A9},
        {"darkgreen", 0x006400},
        {"darkkhaki", 0xBDB76B},
        {"darkmagenta", 0x8B008B},
        {"darkolivegreen", 0x556B2F},
        {"darkorange", 0xFF8C00},
        {"darkorchid", 0x9932CC},
        {"darkred", 0x8B0000},
        {"darksalmon", 0xE9967A},
        {"darkseagreen", 0x8FBC8F},
        {"darkslateblue", 0x483D8B},
        {"darkslategray", 0x2F4F4F},
        {"darkslategrey", 0x2F4F4F},
        {"darkturquoise", 0x00CED1},
        {"darkviolet", 0x9400D3},
        {"deeppink", 0xFF1493},
        {"deepskyblue", 0x00BFFF},
        {"dimgray", 0x696969},
        {"dimgrey", 0x696969},
        {"dodgerblue", 0x1E90FF},
        {"firebrick", 0xB22222},
        {"floralwhite", 0xFFFAF0},
        {"forestgreen", 0x228B22},
        {"gainsboro", 0xDCDCDC},
        {"ghostwhite", 0xF8F8FF},
        {"gold", 0xFFD700},
        {"goldenrod", 0xDAA520},
        {"gray", 0x808080},
        {"grey", 0x808080},
        {"green", 0x008000},
        {"greenyellow", 0xADFF2F},
        {"honeydew", 0xF0FFF0},
        {"hotpink", 0xFF69B4},
        {"indianred", 0xCD5C5C},
        {"ivory", 0xFFFFF0},
        {"khaki", 0xF0E68C},
        {"lavender", 0xE6E6FA},
        {"lavenderblush", 0xFFF0F5},
        {"lawngreen", 0x7CFC00},
        {"lemonchiffon", 0xFFFACD},
        {"lightblue", 0xADD8E6},
        {"lightcoral", 0xF08080},
        {"lightcyan", 0xE0FFFF},
        {"lightgoldenrodyellow", 0xFAFAD2},
        {"lightgray", 0xD3D3D3},
        {"lightgrey", 0xD3D3D3},
        {"lightgreen", 0x90EE90},
        {"lightpink", 0xFFB6C1},
        {"lightsalmon", 0xFFA07A},
        {"lightseagreen", 0x20B2AA},
        {"lightskyblue", 0x87CEFA},
        {"lightslategray", 0x778899},
        {"lightslategrey", 0x778899},
        {"lightsteelblue", 0xB0C4DE},
        {"lightyellow", 0xFFFFE0},
        {"limegreen", 0x32CD32},
        {"linen", 0xFAF0E6},
        {"magenta", 0xFF00FF},
        {"maroon", 0x800000},
        {"mediumaquamarine", 0x66CDAA},
        {"mediumblue", 0x0000CD},
        {"mediumorchid", 0xBA55D3},
        {"mediumpurple", 0x9370DB},
        {"mediumseagreen", 0x3CB371},
        {"mediumslateblue", 0x7B68EE},
        {"mediumspringgreen", 0x00FA9A},
        {"mediumturquoise", 0x48D1CC},
        {"mediumvioletred", 0xC71585},
        {"midnightblue", 0x191970},
        {"mintcream", 0xF5FFFA},
        {"mistyrose", 0xFFE4E1},
        {"moccasin", 0xFFE4B5},
        {"navajowhite", 0xFFDEAD},
        {"navy", 0x000080},
        {"oldlace", 0xFDF5E6},
        {"olivedrab", 0x6B8E23},
        {"orange", 0xFFA500},
        {"orangered", 0xFF4500},
        {"orchid", 0xDA70D6},
        {"palegoldenrod", 0xEEE8AA},
        {"palegreen", 0x98FB98},
        {"paleturquoise", 0xAFEEEE},
        {"palevioletred", 0xDB7093},
        {"papayawhip", 0xFFEFD5},
        {"peachpuff", 0xFFDAB9},
        {"peru", 0xCD853F},
        {"pink", 0xFFC0CB},
        {"plum", 0xDDA0DD},
        {"powderblue", 0xB0E0E6},
        {"purple", 0x800080},
        {"red", 0xFF0000},
        {"rosybrown", 0xBC8F8F},
        {"royalblue", 0x4169E1},
        {"saddlebrown", 0x8B4513},
        {"salmon", 0xFA8072},
        {"sandybrown", 0xF4A460},
        {"seagreen", 0x2E8B57},
        {"seashell", 0xFFF5EE},
        {"sienna", 0xA0522D},
        {"skyblue", 0x87CEEB},
        {"slateblue", 0x6A5ACD},
        {"slategray", 0x708090},
        {"slategrey", 0x708090},
        {"snow", 0xFFFAFA},
        {"springgreen", 0x00FF7F},
        {"steelblue", 0x4682B4},
        {"tan", 0xD2B48C},
        {"thistle", 0xD8BFD8},
        {"tomato", 0xFF6347},
        {"turquoise", 0x40E0D0},
        {"violet", 0xEE82EE},
        {"wheat", 0xF5DEB3},
        {"white", 0xFFFFFF},
        {"whitesmoke", 0xF5F5F5},
        {"yellow", 0xFFFF00},
        {"yellowgreen", 0x9ACD32},
        {"aqua", 0x00FFFF},
        {"crimson", 0xDC143C},
        {"fuchsia", 0xFF00FF},
        {"indigo", 0x4B0082},
        {"lime", 0x00FF00},
        {"olive", 0x808000},
        {"silver", 0xC0C0C0},
        {"teal", 0x008080}};
    return kColours;
}

bool PresetColour(std::string name, CDrawingRgba& out)
{
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    // "dkBlue" becomes "darkblue" and "medOrchid" "mediumorchid". A name that already starts with
    // "medium" is left alone, as it would otherwise turn into "mediumium...".
    if (name.rfind("dk", 0) == 0)
        name = "dark" + name.substr(2);
    else if (name.rfind("lt", 0) == 0)
        name = "light" + name.substr(2);
    else if (name.rfind("med", 0) == 0 && name.rfind("medium", 0) != 0)
        name = "medium" + name.substr(3);
    auto found = PresetColours().find(name);
    if (found == PresetColours().end())
        return false;
    out = {((found->second >> 16) & 0xFF) / 255.0, ((found->second >> 8) & 0xFF) / 255.0,
           (found->second & 0xFF) / 255.0, 1};
    return true;
}

bool Hex(const char* text, CDrawingRgba& out)
{
    // `out` is written only on success; the a:sysClr case of Colour relies on that when it tries a
    // second value after a failed first.
    if (std::strlen(text) != 6)
        return false;
    char* end = nullptr;
    unsigned long rgb = std::strtoul(text, &end, 16);
    if (*end)
        return false;
    out = {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, 1};
    return true;
}

// A percentage attribute as a fraction: "50000" (thousandths of a percent)
// or "50%".
double Fraction(pugi::xml_attribute attribute)
{
    // Both "50000" and "50%" give 0.5. A missing attribute gives 0.
    std::string_view text = attribute.value();
    if (!text.empty() && text.back() == '%')
        return std::atof(std::string(text).c_str()) / 100.0;
    return attribute.as_double() / 100000.0;
}

double Clamp(double v)
{
    return std::clamp(v, 0.0, 1.0);
}

// The office suite's tints and shades work on linear light with this gamma.
constexpr double kGamma = 2.3;
// Clamped first, since pow of a negative number with a fractional exponent is not a number.
double ToLinear(double c)
{
    return std::pow(Clamp(c), kGamma);
}
double FromLinear(double c)
{
    return std::pow(Clamp(c), 1 / kGamma);
}

// Hue may leave 0..360 while a transform works on it; FromHsl wraps it back.
struct Hsl
{
    double h = 0, s = 0, l = 0; // h in degrees, s and l 0..1
};

Hsl ToHsl(const CDrawingRgba& c)
{
    double max = std::max({c.r, c.g, c.b}), min = std::min({c.r, c.g, c.b});
    Hsl out;
    out.l = (max + min) / 2;
    double d = max - min;
    // A grey has no hue, and returning here also keeps the divisions below from dividing by zero,
    // for black and white too.
    if (d <= 0)
        return out;
    out.s = out.l <= 0.5 ? d / (max + min) : d / (2 - max - min);
    // The hue is measured from the strongest channel. The + 6 and fmod keep reds that lean to blue
    // positive: for 1, 0, 0.5 the term is -0.5, which becomes 5.5 and so 330 degrees.
    if (max == c.r)
        out.h = 60 * std::fmod((c.g - c.b) / d + 6, 6);
    else if (max == c.g)
        out.h = 60 * ((c.b - c.r) / d + 2);
    else
        out.h = 60 * ((c.r - c.g) / d + 4);
    return out;
}

// Writes the three channels only, so the colour's alpha outlives every change made through HSL.
void FromHsl(const Hsl& hsl, CDrawingRgba& c)
{
    // The inner fmod keeps the sign, so 360 is added and the remainder taken again: -30 becomes
    // 330, and 390 becomes 30.
    double h = std::fmod(std::fmod(hsl.h, 360) + 360, 360) / 360;
    double s = Clamp(hsl.s), l = Clamp(hsl.l);
    if (s <= 0)
    {
        c.r = c.g = c.b = l;
        return;
    }
    // q and p are the highest and lowest channel values. Hue 120 with full saturation and
    // lightness 0.5 gives q = 1 and p = 0, which is pure green.
    double q = l < 0.5 ? l * (1 + s) : l + s - l * s;
    double p = 2 * l - q;
    auto channel = [&](double t)
    {
        // One step is enough to wrap: h is within 0..1 and the callers shift it by a third at
        // most.
        t = t < 0 ? t + 1 : t > 1 ? t - 1 : t;
        if (t < 1.0 / 6)
            return p + (q - p) * 6 * t;
        if (t < 0.5)
            return q;
        if (t < 2.0 / 3)
            return p + (q - p) * (2.0 / 3 - t) * 6;
        return p;
    };
    c.r = channel(h + 1.0 / 3);
    c.g = channel(h);
    c.b = channel(h - 1.0 / 3);
}

// Applies one colour transform element to `c`; unknown ones change nothing.
// Between a:gamma and a:invGamma the values are taken as linear already, so
// the transforms that work in linear light (tint, shade, the channels) work
// on the sRGB values as they stand.
void Transform(pugi::xml_node t, CDrawingRgba& c, bool& gamma)
{
    std::string_view name = t.name();
    if (name.substr(0, 2) == "a:")
        name.remove_prefix(2);
    // Read as a fraction for every transform, though the ones that set or shift the hue read the
    // raw attribute instead, in 60000ths of a degree: 5400000 is 90 degrees.
    const double f = Fraction(t.attribute("val"));
    auto hsl = [&](auto change)
    {
        Hsl h = ToHsl(c);
        change(h);
        FromHsl(h, c);
    };
    auto linear = [&](auto change)
    {
        // The flag is the caller's, so it lasts from one sibling transform to the next. While it
        // is set the channels are changed without conversion, but still clamped.
        if (gamma)
        {
            double v[3] = {c.r, c.g, c.b};
            change(v);
            c.r = Clamp(v[0]);
            c.g = Clamp(v[1]);
            c.b = Clamp(v[2]);
            return;
        }
        double l[3] = {ToLinear(c.r), ToLinear(c.g), ToLinear(c.b)};
        change(l);
        c.r = FromLinear(l[0]);
        c.g = FromLinear(l[1]);
        c.b = FromLinear(l[2]);
    };
    // A transform sees the result of those before it, so order counts: on a lightness of 0.4,
    // lumMod 50% then lumOff 50% gives 0.7, the other way round 0.45. A tint or shade outside 0 up
    // to but not including 1 matches no branch and changes nothing.
    if (name == "gamma" || name == "invGamma")
        gamma = name == "gamma";
    else if (name == "lumMod")
        hsl([&](Hsl& h) { h.l = Clamp(h.l * f); });
    else if (name == "lumOff")
        hsl([&](Hsl& h) { h.l = Clamp(h.l + f); });
    else if (name == "satMod")
        hsl([&](Hsl& h) { h.s = Clamp(h.s * f); });
    else if (name == "satOff")
        hsl([&](Hsl& h) { h.s = Clamp(h.s + f); });
    else if (name == "hueMod")
        hsl([&](Hsl& h) { h.h = h.h * f; });
    else if (name == "hueOff")
        hsl([&](Hsl& h) { h.h += t.attribute("val").as_double() / 60000.0; });
    else if (name == "hue")
        hsl([&](Hsl& h) { h.h = t.attribute("val").as_double() / 60000.0; });
    else if (name == "sat")
        hsl([&](Hsl& h) { h.s = Clamp(f); });
    else if (name == "lum")
        hsl([&](Hsl& h) { h.l = Clamp(f); });
    else if (name == "comp")
        hsl([&](Hsl& h) { h.h += 180; });
    else if (name == "tint" && f >= 0 && f < 1)
        linear(
            [&](double* l)
            {
                // Moves each channel toward white, keeping the share f of its distance: black at a
                // tint of 40% becomes 0.6 in linear light, about 0.80 once converted back.
                for (int i = 0; i < 3; ++i)
                    l[i] = 1 - (1 - l[i]) * f;
            });
    else if (name == "shade" && f >= 0 && f < 1)
        linear(
            [&](double* l)
            {
                // Scales toward black: white at a shade of 50% becomes 0.5 in linear light, about
                // 0.74 once converted back.
                for (int i = 0; i < 3; ++i)
                    l[i] *= f;
            });
    else if (name == "inv")
        c = {1 - c.r, 1 - c.g, 1 - c.b, c.a};
    else if (name == "gray")
        c.r = c.g = c.b = Clamp(0.22 * c.r + 0.72 * c.g + 0.06 * c.b);
    else if (name == "alpha")
        c.a = Clamp(f);
    else if (name == "alphaMod")
        c.a = Clamp(c.a * f);
    else if (name == "alphaOff")
        c.a = Clamp(c.a + f);
    else if (name == "red" || name == "green" || name == "blue" || name == "redMod" ||
             name == "greenMod" || name == "blueMod" || name == "redOff" || name == "greenOff" ||
             name == "blueOff")
    {
        // The first letter tells the channel and the ending what to do with it: redMod multiplies,
        // redOff adds, plain red replaces. The other two channels keep their values.
        const int i = name[0] == 'r' ? 0 : name[0] == 'g' ? 1 : 2;
        const bool mod = name.find("Mod") != std::string_view::npos;
        const bool off = name.find("Off") != std::string_view::npos;
        linear([&](double* l) { l[i] = Clamp(mod ? l[i] * f : off ? l[i] + f : f); });
    }
}

} // namespace

// Works on a local colour and writes `out` only at the end, so a false return leaves the caller's
// value as it was.
bool CDrawingContext::Colour(pugi::xml_node colour, CDrawingRgba& out) const
{
    std::string_view name = colour.name();
    CDrawingRgba c;
    if (name == "a:srgbClr")
    {
        if (!Hex(colour.attribute("val").value(), c))
            return false;
    }
    else if (name == "a:schemeClr")
    {
        std::string scheme = colour.attribute("val").value();
        if (scheme == "phClr")
            c = placeholderColour.value_or(CDrawingRgba{});
        else
        {
            // One step through the map, bg1 to lt1 for instance; a name the map lacks goes to the
            // theme unchanged.
            auto mapped = colourMap.find(scheme);
            if (mapped != colourMap.end())
                scheme = mapped->second;
            static const CDrawingTheme kDefault;
            if (!(theme ? *theme : kDefault).SchemeColour(scheme, c))
                return false;
        }
    }
    else if (name == "a:sysClr")
    {
        std::string system = colour.attribute("val").value();
        // The colour the file last recorded for the system colour comes first. Failing that, the
        // window and highlight names listed here give white and all others black, so a system
        // colour is never refused.
        if (!Hex(colour.attribute("lastClr").value(), c))
            Hex(system == "window" || system == "highlightText" || system == "btnHighlight"
                    ? "FFFFFF"
                    : "000000",
                c);
    }
    else if (name == "a:prstClr")
    {
        if (!PresetColour(colour.attribute("val").value(), c))
            return false;
    }
    else if (name == "a:hslClr")
        FromHsl({colour.attribute("hue").as_double() / 60000.0, Fraction(colour.attribute("sat")),
                 Fraction(colour.attribute("lum"))},
                c);
    else if (name == "a:scrgbClr")
        c = {FromLinear(Fraction(colour.attribute("r"))),
             FromLinear(Fraction(colour.attribute("g"))),
             FromLinear(Fraction(colour.attribute("b"))), 1};
    else
        return false;
    // Starts afresh for each colour, so an a:gamma left open does not reach the next one.
    bool gamma = false;
    for (pugi::xml_node t : colour.children())
        Transform(t, c, gamma);
    out = c;
    return true;
}

bool CDrawingContext::ColourIn(pugi::xml_node parent, CDrawingRgba& out) const
{
    // Children that are no colour, or one that cannot be resolved, are passed over rather than
    // ending the search. When none resolves `out` is untouched, which lets PatternFill set its
    // black and white defaults beforehand.
    for (pugi::xml_node c : parent.children())
        if (Colour(c, out))
            return true;
    return false;
}

std::string CDrawingContext::Typeface(const std::string& name) const
{
    // "+mj-lt": the theme's major (headings) latin font; "+mn-ea": its minor
    // (body) East Asian one; and so on.
    if (name.size() != 6 || name[0] != '+' || name[3] != '-')
        return OneFamily(name);
    // "+mj-lt" splits into "mj" and "lt". Only "lt" is renamed, to "latin", for the theme; "ea"
    // and "cs" are passed on as they are.
    const std::string kind = name.substr(1, 2), script = name.substr(4);
    if ((kind != "mj" && kind != "mn") || (script != "lt" && script != "ea" && script != "cs"))
        return name;
    static const CDrawingTheme kDefault;
    return OneFamily(
        (theme ? *theme : kDefault).Font(kind == "mj", script == "lt" ? "latin" : script));
}

std::string CDrawingContext::OneFamily(const std::string& face)
{
    // "Arial, Helvetica" gives "Arial". Without a comma find returns npos and the whole name is
    // kept.
    return face.substr(0, face.find(','));
}

void CDrawingContext::CheckTime() const
{
    // The first question to the clock comes at the sixteenth call, then every sixteenth after it.
    // With no outOfTime set, the test ends at once and nothing is counted. The counter is mutable
    // so that drawing code holding a const context can call this; a copied context counts on by
    // itself from the value it was copied with.
    if (outOfTime && (++m_timeAsked % 16 == 0) && outOfTime())
        throw OutOfTime();
}
