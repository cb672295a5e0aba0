#include "office/drawing/CTextBodyLayout.h"

#include "office/drawing/CDrawingContext.h"
#include "office/drawing/CDrawingTheme.h"
#include "office/drawing/CFieldText.h"
#include "office/drawing/CPictureCache.h"
#include "office/drawing/CSymbolFaces.h"
#include "office/package/COfficeXml.h"
#include "office/package/COpcPackage.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <string_view>
#include <unordered_map>

namespace
{

// Text is measured as the office suite measures it for breaking lines: on
// a 600 dpi reference, the font a whole number of its pixels high and each
// glyph advancing a whole pixel. Lay-outs work in those pixels; kPango turns
// their Pango units into points.
constexpr double kPixelsPerPoint = 600.0 / 72;
constexpr double kPango = PANGO_SCALE * kPixelsPerPoint;

// Points rounded to the whole hundredths of a millimetre the reference keeps
// lengths in.
double InHundredthsOfMm(double points)
{
    return std::round(points * 2540 / 72) * 72 / 2540;
}

// A font size in points as the reference holds it: kept in hundredths of a
// millimetre, then whole pixels.
double ReferenceSize(double points)
{
    return std::max(1.0, std::round(InHundredthsOfMm(points) * kPixelsPerPoint)) / kPixelsPerPoint;
}

bool Is(const pugi::xml_node& node, const char* name)
{
    return std::strcmp(node.name(), name) == 0;
}

// "1", "true" and a table style's "on" say yes.
bool Flag(pugi::xml_attribute a)
{
    std::string_view v = a.value();
    return v == "1" || v == "true" || v == "on";
}

// The chain a property is looked up in, most specific first: the first node
// that has the attribute or child wins.
struct Chain
{
    std::vector<pugi::xml_node> nodes;
    // Per node, when filled: it comes from the master's or presentation's
    // text styles.
    std::vector<bool> fromDocument;
    // Per node, when filled: its runs' defaults give typefaces alone.
    std::vector<bool> facesOnly;

    pugi::xml_attribute Attr(const char* name) const
    {
        for (const pugi::xml_node& n : nodes)
            if (pugi::xml_attribute a = n.attribute(name))
                return a;
        return {};
    }
    // The first node holding any of `names`, and which one.
    pugi::xml_node Child(std::initializer_list<const char*> names) const
    {
        for (const pugi::xml_node& n : nodes)
            for (pugi::xml_node c : n.children())
                for (const char* name : names)
                    if (Is(c, name))
                        return c;
        return {};
    }
};

// A colour element resolved by the context; black when it cannot be.
CDrawingRgba Fill(pugi::xml_node fill, const CDrawingContext& context, CDrawingRgba fallback)
{
    CDrawingRgba out = fallback;
    if (Is(fill, "a:solidFill"))
        context.ColourIn(fill, out);
    else if (Is(fill, "a:gradFill"))
    {
        if (pugi::xml_node stop = fill.child("a:gsLst").child("a:gs"))
            context.ColourIn(stop, out);
    }
    else if (Is(fill, "a:noFill"))
        out.a = 0;
    return out;
}

const pugi::xml_document& Fragments()
{
    static const pugi::xml_document* doc = []
    {
        auto* d = new pugi::xml_document;
        d->load_string("<a:schemeClr val=\"tx1\"/>");
        return d;
    }();
    return *doc;
}

CDrawingRgba TextColour(const CDrawingContext& context)
{
    CDrawingRgba out;
    if (!context.Colour(Fragments().first_child(), out))
        out = {0, 0, 0, 1};
    return out;
}

// A typeface name as fontconfig should match it: theme fonts put in, and a
// theme font that cannot be resolved taken as the office default's (and
// `defaulted` set).
std::string Face(const std::string& name, const CDrawingContext& context, bool* defaulted = nullptr)
{
    std::string face = name.empty() ? std::string("+mn-lt") : name;
    if (face[0] == '+')
    {
        std::string resolved = context.Typeface(face);
        if ((resolved.empty() || resolved[0] == '+') && context.theme)
        {
            std::string script = face.size() > 4 ? face.substr(4) : "lt";
            resolved = context.theme->Font(face.compare(0, 3, "+mj") == 0,
                                           script == "lt" ? "latin" : script);
        }
        if (resolved.empty() || resolved[0] == '+')
        {
            resolved = face.compare(0, 3, "+mj") == 0 ? "Calibri Light" : "Calibri";
            if (defaulted)
                *defaulted = true;
        }
        face = resolved;
    }
    return CDrawingContext::OneFamily(face);
}

// The installed family a face is drawn in, as fontconfig matches the face
// alone: a serif face in a serif one, a monospace face in a monospace one.
// Matched one by one, since in a list of faces (a run's latin face, then its
// East Asian ones) a missing first face would give way to the next installed
// one, whatever its kind. With a `letter`, the family the face gives way to
// for that letter where it lacks it: the face of a right-to-left letter whose
// run names no complex-script face, which the office suite also sets the
// weak characters amid such letters in. Kept per thread, like the Pango
// context.
constexpr size_t kMatchedFaces = 4096;
thread_local size_t t_facesMatched = 0;
std::string InstalledFamily(const std::string& face, gunichar letter = 0)
{
    thread_local std::unordered_map<std::string, std::string> matched;
    const std::string key = letter ? face + '\n' + std::to_string(letter) : face;
    auto found = matched.find(key);
    if (found != matched.end())
        return found->second;
    ++t_facesMatched;
    std::string family = face;
    PangoContext* context = CTextBodyLayout::Context();
    PangoFontDescription* wanted = pango_font_description_new();
    pango_font_description_set_family(wanted, face.c_str());
    pango_font_description_set_absolute_size(wanted, 12 * PANGO_SCALE);
    PangoFont* font = nullptr;
    if (!letter)
        font = pango_context_load_font(context, wanted);
    else if (PangoFontset* fonts =
                 pango_context_load_fontset(context, wanted, pango_context_get_language(context)))
    {
        font = pango_fontset_get_font(fonts, letter);
        g_object_unref(fonts);
    }
    if (font)
    {
        PangoFontDescription* got = pango_font_describe(font);
        if (const char* name = pango_font_description_get_family(got); name && *name)
            family = name;
        pango_font_description_free(got);
        g_object_unref(font);
    }
    pango_font_description_free(wanted);
    // Bounded, one name going for each new one: emptied at once, a file of
    // a few more names than the bound would miss on every run in turn.
    if (matched.size() >= kMatchedFaces)
        matched.erase(matched.begin());
    return matched[key] = family;
}

// A symbol face's bullet character as the faces installed here show it: a
// picture face's place not known as the small square rather than as the
// letter it is coded as.
char32_t SymbolBullet(const std::string& font, char32_t c)
{
    if (char32_t u = CSymbolFaces::Unicode(font, c))
        return u;
    if (CSymbolFaces::IsPictureFace(font))
        return U'\u25AA';
    return font == "Symbol" && c >= 0xF020 && c <= 0xF0FF ? c - 0xF000 : c;
}

// A face's ascent as LibreOffice takes it, in the units of Pango's: the
// OS/2 table's Windows ascent, or its typographic one where the face asks for
// that, where Pango takes the horizontal header's. The two differ for faces
// such as Carlito, whose bullets would otherwise stand a fifth of an em low.
double OfficeAscent(PangoFont* font)
{
    PangoFontMetrics* metrics = pango_font_get_metrics(font, nullptr);
    double ascent = pango_font_metrics_get_ascent(metrics) / kPango;
    pango_font_metrics_unref(metrics);
    hb_face_t* face = hb_font_get_face(pango_font_get_hb_font(font));
    auto u16 = [](const char* at)
    { return (static_cast<uint8_t>(at[0]) << 8) | static_cast<uint8_t>(at[1]); };
    hb_blob_t* os2 = hb_face_reference_table(face, HB_TAG('O', 'S', '/', '2'));
    hb_blob_t* hhea = hb_face_reference_table(face, HB_TAG('h', 'h', 'e', 'a'));
    unsigned os2Length = 0, hheaLength = 0;
    const char* os2Data = hb_blob_get_data(os2, &os2Length);
    const char* hheaData = hb_blob_get_data(hhea, &hheaLength);
    if (os2Length >= 78 && hheaLength >= 6 && !(u16(os2Data + 62) & 0x80))
    {
        int header = static_cast<int16_t>(u16(hheaData + 4));
        int windows = u16(os2Data + 74);
        if (header > 0 && windows > 0)
            ascent *= static_cast<double>(windows) / header;
    }
    hb_blob_destroy(os2);
    hb_blob_destroy(hhea);
    return ascent;
}

// Numbering starts at most at the file format's largest start and stays
// there, as office programs count; it bounds a lettered bullet's length too.
constexpr long long kLastAutoNumber = 32767;

// Stands for a line of no width: one device pixel.
constexpr double kHairline = -1;

// Far more characters and lines than a slide can show legibly: drawing lays
// out no more of one body, whatever its line spacing and size.
constexpr size_t kDrawnChars = 100000;
constexpr size_t kDrawnLines = 5000;
// A long paragraph is laid out a prefix this long first, then longer each
// time its lines have not yet passed what can be seen.
constexpr size_t kFirstChars = 4096;

std::string Roman(int n, bool upper)
{
    static const std::pair<int, const char*> table[] = {
        {1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"}, {90, "xc"}, {50, "l"},
        {40, "xl"},  {10, "x"},   {9, "ix"},  {5, "v"},    {4, "iv"},  {1, "i"}};
    std::string out;
    n = std::clamp(n, 1, 3999);
    for (auto [value, digits] : table)
        while (n >= value)
            out += digits, n -= value;
    if (upper)
        for (char& c : out)
            c = static_cast<char>(c - 'a' + 'A');
    return out;
}

std::string Letters(int n, bool upper)
{
    // a..z, then aa..zz, as office programs count on.
    n = std::max(n, 1);
    int repeat = (n - 1) / 26 + 1;
    return std::string(static_cast<size_t>(repeat),
                       static_cast<char>((upper ? 'A' : 'a') + (n - 1) % 26));
}

std::string AutoNumber(const std::string& scheme, int n)
{
    std::string number;
    if (scheme.rfind("alphaLc", 0) == 0)
        number = Letters(n, false);
    else if (scheme.rfind("alphaUc", 0) == 0)
        number = Letters(n, true);
    else if (scheme.rfind("romanLc", 0) == 0)
        number = Roman(n, false);
    else if (scheme.rfind("romanUc", 0) == 0)
        number = Roman(n, true);
    else
        number = std::to_string(n);
    auto ends = [&](const char* tail)
    {
        size_t k = std::strlen(tail);
        return scheme.size() >= k && scheme.compare(scheme.size() - k, k, tail) == 0;
    };
    if (ends("ParenBoth"))
        return "(" + number + ")";
    if (ends("ParenR"))
        return number + ")";
    if (ends("Period"))
        return number + ".";
    if (ends("Minus"))
        return number + "-";
    return number;
}

// The content a lay-out depends on, hashed: the bodies and styles read,
// and what the context resolves them against.
struct Hasher
{
    uint64_t h = 1469598103934665603ull;
    void Bytes(const void* p, size_t n)
    {
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i)
            h = (h ^ b[i]) * 1099511628211ull;
    }
    void Str(const char* s) { Bytes(s, std::strlen(s) + 1); }
    void Str(const std::string& s) { Bytes(s.c_str(), s.size() + 1); }
    template <class T> void Value(const T& v) { Bytes(&v, sizeof v); }
    void Node(pugi::xml_node node)
    {
        if (!node)
        {
            Str("-");
            return;
        }
        Str(node.name());
        Str(node.value());
        for (pugi::xml_attribute a : node.attributes())
        {
            Str(a.name());
            Str(a.value());
        }
        for (pugi::xml_node c : node.children())
            Node(c);
        Str(")");
    }
};

void Unref(PangoLayout*& layout)
{
    if (layout)
        g_object_unref(layout);
    layout = nullptr;
}

void AppendUtf8(char32_t c, std::string& out)
{
    char buf[8];
    int n = g_unichar_to_utf8(static_cast<gunichar>(c), buf);
    out.append(buf, static_cast<size_t>(n));
}

struct RunStyle
{
    std::string family;
    bool bold = false, italic = false;
    double size = 18;
    double rise = 0; // fraction of the size, up positive
    double spacing = 0;
    std::string caps;
    // The symbol face whose places the run's characters stand in: all of
    // them when it is the run's own face, its private-use copies when it is
    // the face of the run's symbols (a:sym).
    std::string symbolFace;
    bool symbolFaceOwn = false;
    // The installed family of the run's complex-script face (a:cs), empty
    // without one.
    std::string complexFamily;
    CTextBodyLayout::Decoration decoration;
};

// Whether a character belongs to a right-to-left script, which the office
// suite sets in a run's complex-script face.
bool RightToLeftScript(GUnicodeScript script)
{
    return script == G_UNICODE_SCRIPT_ARABIC || script == G_UNICODE_SCRIPT_HEBREW ||
           script == G_UNICODE_SCRIPT_SYRIAC || script == G_UNICODE_SCRIPT_THAANA ||
           script == G_UNICODE_SCRIPT_NKO;
}

// Whether a character is a digit, space or punctuation: of no script of its
// own, it takes its neighbours'.
bool Weak(GUnicodeScript script)
{
    return script == G_UNICODE_SCRIPT_COMMON || script == G_UNICODE_SCRIPT_INHERITED ||
           script == G_UNICODE_SCRIPT_UNKNOWN;
}

// The byte ranges of a paragraph that the office suite sets in the
// complex-script face: its right-to-left letters and the digits, spaces and
// punctuation amid them. Each of those takes the script of the letter before
// it (the one after at the start), and any that the bidirectional order runs
// right to left (a space ending a right-to-left paragraph, one between a
// Latin word and an Arabic one there) or that stands in a stretch of numbers
// without a Latin letter goes there too. The ranges hold the letters as well,
// so that a stretch of Arabic words stays one run of text for Pango, which
// takes the width of a space it breaks a line at out of a justified line
// only at the end of a run.
std::vector<std::pair<int, int>> ComplexScriptRanges(const std::string& text, bool rightToLeft)
{
    struct Char
    {
        int at = 0;
        bool weak = false, latin = false, complex = false;
    };
    std::vector<Char> chars;
    bool anyRightToLeft = false;
    std::optional<bool> context; // whether the last letter was right to left
    size_t undecided = 0;        // the weak characters from here on wait for a letter
    for (const char* c = text.c_str(); *c; c = g_utf8_next_char(c))
    {
        const GUnicodeScript script = g_unichar_get_script(g_utf8_get_char(c));
        Char ch{static_cast<int>(c - text.c_str()), Weak(script)};
        if (!ch.weak)
        {
            const bool rtl = RightToLeftScript(script);
            anyRightToLeft = anyRightToLeft || rtl;
            ch.latin = !rtl;
            ch.complex = rtl;
            for (size_t k = undecided; k < chars.size(); ++k)
                chars[k].complex = context.value_or(rtl);
            undecided = chars.size() + 1;
            context = rtl;
        }
        chars.push_back(ch);
    }
    for (size_t k = undecided; k < chars.size(); ++k)
        chars[k].complex = context.value_or(false);
    if (!anyRightToLeft && !rightToLeft)
        return {};

    PangoDirection direction = rightToLeft ? PANGO_DIRECTION_RTL : PANGO_DIRECTION_LTR;
    guint8* levels = pango_log2vis_get_embedding_levels(text.c_str(), -1, &direction);
    for (size_t from = 0, to = 0; from < chars.size(); from = to)
    {
        bool latin = false;
        for (to = from; to < chars.size() && levels[to] == levels[from]; ++to)
            latin = latin || chars[to].latin;
        if (levels[from] % 2 == 1 || (levels[from] > 0 && !latin))
            for (size_t k = from; k < to; ++k)
                chars[k].complex = chars[k].complex || !chars[k].latin;
    }
    g_free(levels);

    std::vector<std::pair<int, int>> spans;
    for (size_t k = 0; k < chars.size(); ++k)
    {
        if (!chars[k].complex)
            continue;
        const int end = k + 1 < chars.size() ? chars[k + 1].at : static_cast<int>(text.size());
        if (!spans.empty() && spans.back().second == chars[k].at)
            spans.back().second = end;
        else
            spans.push_back({chars[k].at, end});
    }
    return spans;
}

// The first right-to-left letter of a text, or an Arabic one when it has none.
gunichar FirstRightToLeftLetter(const std::string& text)
{
    for (const char* c = text.c_str(); *c; c = g_utf8_next_char(c))
        if (const gunichar u = g_utf8_get_char(c); RightToLeftScript(g_unichar_get_script(u)))
            return u;
    return 0x0627;
}

// The office suite may break a line between two spaces: the space that
// overflows hangs past the margin and the rest start the next line, and a
// space that overflows before a line break leaves that break a line of its
// own. Pango breaks only after a run of spaces and counts all but its last
// toward the line, so an invisible separator (a letter to the line breaker)
// after the space lets it break there. It belongs to the run before when a
// new run starts here, so a line break's run stays that break alone.
void MarkBreakAfterSpace(std::string& text, int& runStart,
                         std::vector<std::pair<std::pair<int, int>, RunStyle>>& runs)
{
    const int at = static_cast<int>(text.size());
    text += "\u2063";
    if (runStart == at)
    {
        runStart = static_cast<int>(text.size());
        if (!runs.empty() && runs.back().first.second == at)
            runs.back().first.second = runStart;
    }
}

// The byte ranges of a solidus or infix sign and the digit after it
// ("HTTP/1.1", "rv:1.8"): the line-breaking rules keep a number with the
// sign before it, where Pango would break.
std::vector<std::pair<int, int>> SignsBeforeDigits(const std::string& text)
{
    std::vector<std::pair<int, int>> spans;
    bool sign = false;
    int signAt = 0;
    for (const char* c = text.c_str(); *c; c = g_utf8_next_char(c))
    {
        const GUnicodeBreakType type = g_unichar_break_type(g_utf8_get_char(c));
        const int at = static_cast<int>(c - text.c_str());
        if (sign && type == G_UNICODE_BREAK_NUMERIC)
            spans.push_back({signAt, static_cast<int>(g_utf8_next_char(c) - text.c_str())});
        sign = type == G_UNICODE_BREAK_SYMBOL || type == G_UNICODE_BREAK_INFIX_SEPARATOR;
        signAt = at;
    }
    return spans;
}

// Two runs that Pango would be given the same attributes for.
bool LooksAlike(const RunStyle& a, const RunStyle& b)
{
    const CDrawingRgba &p = a.decoration.colour, &q = b.decoration.colour;
    return a.family == b.family && a.complexFamily == b.complexFamily && a.bold == b.bold &&
           a.italic == b.italic && a.size == b.size && a.rise == b.rise && a.spacing == b.spacing &&
           a.caps == b.caps && p.r == q.r && p.g == q.g && p.b == q.b && p.a == q.a;
}

class Builder
{
public:
    Builder(const CDrawingText::Inherited& inherited, const CTextBodyLayout::Settings& settings,
            const CDrawingContext& context)
        : m_inherited(inherited), m_settings(settings), m_context(context),
          m_textColour(TextColour(context)),
          m_limit(settings.visibleHeight * std::max(1, settings.columns))
    {
    }

    // Lays out one paragraph below `y`; true when lines or characters past
    // what can be seen were left out, and with them the paragraphs after it.
    bool Paragraph(pugi::xml_node p, CTextBodyLayout::Paragraph& out, size_t& charIndex, bool first,
                   double& y);
    // Nothing more can be seen from `y` down.
    bool Spent(double y) const
    {
        return m_limit > 0 && (y >= m_limit || m_budget == 0 || m_lines == 0);
    }

    std::map<int, std::pair<std::string, int>> counters; // level -> scheme, number

private:
    // The paragraph's properties, its own first, and its level (`level`).
    Chain ParagraphChain(pugi::xml_node p, int& level) const;
    RunStyle Style(pugi::xml_node rPr, const Chain& pChain) const;
    PangoFontDescription* Font(const RunStyle& style) const;
    double EscapedBulletShift(PangoFont* fullSize, const RunStyle& run) const;
    void Bulleted(pugi::xml_node p, const Chain& chain, const RunStyle& firstRun, int level,
                  CTextBodyLayout::Paragraph& out, double& firstX, double marL, double indent);

    const CDrawingText::Inherited& m_inherited;
    const CTextBodyLayout::Settings& m_settings;
    const CDrawingContext& m_context;
    CDrawingRgba m_textColour;
    double m_limit;                // lines starting below it are not seen; 0 no limit
    size_t m_budget = kDrawnChars; // characters left to lay out when limited
    size_t m_lines = kDrawnLines;  // and lines
};

Chain Builder::ParagraphChain(pugi::xml_node p, int& level) const
{
    Chain chain;
    // `style`: the index in the inherited list styles, SIZE_MAX for the
    // paragraph's own properties.
    auto add = [&](pugi::xml_node node, size_t style)
    {
        const bool inherited = style != SIZE_MAX;
        chain.nodes.push_back(node);
        chain.fromDocument.push_back(inherited && style >= m_inherited.documentStylesAt);
        chain.facesOnly.push_back(inherited && style >= m_inherited.facesOnlyAt);
    };
    // A writer may put a second a:pPr inside the paragraph; as the office
    // suite reads it, each adds to the one before and wins over it. The last
    // few are read: every run walks the chain, and no writer puts more.
    constexpr size_t kOwnProperties = 8;
    for (pugi::xml_node pPr = p.last_child(); pPr && chain.nodes.size() < kOwnProperties;
         pPr = pPr.previous_sibling())
        if (Is(pPr, "a:pPr"))
            add(pPr, SIZE_MAX);
    level = 0;
    for (pugi::xml_node own : chain.nodes)
        if (own.attribute("lvl"))
        {
            level = std::clamp(own.attribute("lvl").as_int(0), 0, 8);
            break;
        }
    std::string name = "a:lvl" + std::to_string(level + 1) + "pPr";
    const auto& styles = m_inherited.listStyles;
    for (size_t k = 0; k < styles.size(); ++k)
        if (pugi::xml_node lvl = styles[k].child(name.c_str()))
            add(lvl, k);
    for (size_t k = 0; k < styles.size(); ++k)
        if (pugi::xml_node def = styles[k].child("a:defPPr"))
            add(def, k);
    return chain;
}

// A run that links to a file, page or slide, or jumps to one (a jump to the
// next slide names no target); other actions are no link.
bool IsLink(pugi::xml_node rPr)
{
    pugi::xml_node click = rPr.child("a:hlinkClick");
    return *click.attribute("r:id").value() != 0 ||
           std::string_view(click.attribute("action").value()).substr(0, 16) == "ppaction://hlink";
}

// A link that keeps the colour of its text (the newer extension's
// a:hlinkClr val="tx" among its a:ext children), whatever its prefix.
bool KeepsTextColour(pugi::xml_node link)
{
    for (pugi::xml_node ext : link.child("a:extLst").children())
        for (pugi::xml_node c : ext.children())
        {
            std::string_view name = c.name();
            const size_t colon = name.find(':');
            if (name.substr(colon == std::string_view::npos ? 0 : colon + 1) == "hlinkClr")
                return std::string_view(c.attribute("val").value()) == "tx";
        }
    return false;
}

void LinkColour(const CDrawingContext& context, CDrawingRgba& colour)
{
    static const pugi::xml_document link = []
    {
        pugi::xml_document doc;
        doc.append_child("a:schemeClr").append_attribute("val") = "hlink";
        return doc;
    }();
    context.Colour(link.first_child(), colour);
}

RunStyle Builder::Style(pugi::xml_node rPr, const Chain& pChain) const
{
    // The run's properties and its paragraphs' run defaults; `faces` also
    // holds the defaults that give typefaces alone.
    Chain chain, faces;
    auto add = [](Chain& to, pugi::xml_node node, bool fromDocument)
    {
        to.nodes.push_back(node);
        to.fromDocument.push_back(fromDocument);
    };
    if (rPr)
    {
        add(chain, rPr, false);
        add(faces, rPr, false);
    }
    for (size_t k = 0; k < pChain.nodes.size(); ++k)
        if (pugi::xml_node def = pChain.nodes[k].child("a:defRPr"))
        {
            const bool fromDocument = k < pChain.fromDocument.size() && pChain.fromDocument[k];
            if (k >= pChain.facesOnly.size() || !pChain.facesOnly[k])
                add(chain, def, fromDocument);
            add(faces, def, fromDocument);
        }
    RunStyle s;
    pugi::xml_node table = m_inherited.tableText;
    pugi::xml_attribute b = chain.Attr("b");
    s.bold = b ? Flag(b) : Flag(table.attribute("b"));
    pugi::xml_attribute i = chain.Attr("i");
    s.italic = i ? Flag(i) : Flag(table.attribute("i"));
    if (pugi::xml_attribute sz = chain.Attr("sz"))
        s.size = sz.as_double() / 100;
    s.size = std::max(1.0, s.size * m_settings.fontScale);
    if (pugi::xml_attribute baseline = chain.Attr("baseline"); baseline && baseline.as_int() != 0)
        s.rise = baseline.as_double() / 100000;
    // Kept in whole hundredths of a millimetre, as the office suite keeps
    // it: the -0.01 pt its files are full of comes to nothing.
    s.spacing = InHundredthsOfMm(chain.Attr("spc").as_double() / 100);
    s.caps = chain.Attr("cap").value();
    std::string_view u = chain.Attr("u").value();
    if (!u.empty() && u != "none")
        s.decoration.underline = u;
    std::string_view strike = chain.Attr("strike").value();
    if (!strike.empty() && strike != "noStrike")
        s.decoration.strike = strike;

    // The typeface: the runs' own, else the shape's or table's font
    // reference; the shape's font reference outweighs the master's and the
    // presentation's text styles, as its colour does.
    std::string latin;
    std::string others;
    pugi::xml_node ownFace;
    for (size_t k = 0; k < faces.nodes.size(); ++k)
        if ((ownFace = faces.nodes[k].child("a:latin")))
        {
            if (faces.fromDocument[k] && !table && m_inherited.fontRef)
                ownFace = pugi::xml_node();
            break;
        }
    if (ownFace)
        latin = ownFace.attribute("typeface").value();
    else if (pugi::xml_node font = table.child("a:font").child("a:latin"))
        latin = font.attribute("typeface").value();
    else if (pugi::xml_node ref =
                 table.child("a:fontRef") ? table.child("a:fontRef") : m_inherited.fontRef)
        latin = std::string_view(ref.attribute("idx").value()) == "major" ? "+mj-lt" : "+mn-lt";
    for (const char* script : {"a:ea", "a:cs"})
        if (pugi::xml_node face = faces.Child({script}))
        {
            std::string name = face.attribute("typeface").value();
            if (name.empty())
                continue;
            bool defaulted = false;
            std::string family = InstalledFamily(Face(name, m_context, &defaulted));
            others += "," + family;
            // A theme that names no complex-script face leaves the choice to
            // the letters' fallback.
            if (std::string_view(script) == "a:cs" && !defaulted)
                s.complexFamily = family;
        }
    const std::string latinFace = Face(latin, m_context);
    s.family = InstalledFamily(latinFace) + others;
    s.symbolFaceOwn = CSymbolFaces::Is(latinFace);
    if (s.symbolFaceOwn)
    {
        // Drawn in the face that holds the symbol faces' shapes, as their
        // bullets are.
        s.symbolFace = latinFace;
        s.family = "OpenSymbol" + others;
    }
    else if (pugi::xml_node sym = chain.Child({"a:sym"}))
        if (std::string face = Face(sym.attribute("typeface").value(), m_context);
            CSymbolFaces::Is(face))
            s.symbolFace = face;

    // The colour: the run's and the shape's own styles', then the style's
    // font reference, then the master's and the presentation's text styles.
    CDrawingRgba colour = m_textColour;
    pugi::xml_node fill;
    bool fromDocument = false;
    for (size_t k = 0; k < chain.nodes.size() && !fill; ++k)
        if ((fill = chain.nodes[k].find_child(
                 [](pugi::xml_node c)
                 { return Is(c, "a:solidFill") || Is(c, "a:gradFill") || Is(c, "a:noFill"); })))
            fromDocument = chain.fromDocument[k];
    if (fill && !(fromDocument && !table && m_context.ColourIn(m_inherited.fontRef, colour)))
        colour = Fill(fill, m_context, colour);
    else if (!fill && table)
        m_context.ColourIn(table, colour);
    else if (!fill && m_inherited.fontRef)
        m_context.ColourIn(m_inherited.fontRef, colour);
    if (IsLink(rPr))
    {
        // A link's text takes the theme's link colour over the colour its
        // text has, unless the link says it keeps its text's colour; it is
        // underlined unless its run says otherwise.
        if (!KeepsTextColour(rPr.child("a:hlinkClick")))
            LinkColour(m_context, colour);
        if (!rPr.attribute("u"))
            s.decoration.underline = "sng";
    }
    s.decoration.colour = colour;
    if (pugi::xml_node highlight = chain.Child({"a:highlight"}))
        s.decoration.highlight = m_context.ColourIn(highlight, s.decoration.highlightColour);
    // The glyphs' outline, drawn over their fill; a line of no width is the
    // thinnest the device draws. One wider than the letters' size hides them
    // and costs a stroke as wide for each glyph: it is drawn that wide.
    if (pugi::xml_node ln = chain.Child({"a:ln"}))
        if (pugi::xml_node lnFill = ln.child("a:solidFill"))
        {
            s.decoration.outlineColour = Fill(lnFill, m_context, s.decoration.colour);
            s.decoration.outline =
                std::clamp(COfficeXml::ToPoints(ln.attribute("w").as_llong(0)), 0.0, s.size);
            if (s.decoration.outline == 0)
                s.decoration.outline = kHairline;
        }
    return s;
}

PangoFontDescription* Builder::Font(const RunStyle& s) const
{
    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family(font, s.family.c_str());
    pango_font_description_set_weight(font, s.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(font, s.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    // Super- and subscripts are drawn smaller, as office programs draw them.
    double size = s.rise != 0 ? s.size * 0.58 : s.size;
    pango_font_description_set_absolute_size(font, ReferenceSize(size) * kPango);
    return font;
}

// How far a character bullet moves up (points) for its raised or lowered
// first run. LibreOffice centres such a bullet on its first line's ascent and
// descent; the run's smaller face, moved by its rise, reaches past the full
// size's top (raised) or bottom (lowered) and widens them, and the bullet
// follows half as far.
double Builder::EscapedBulletShift(PangoFont* fullSize, const RunStyle& run) const
{
    PangoFontDescription* font = Font(run);
    PangoFont* small = pango_context_load_font(CTextBodyLayout::Context(), font);
    pango_font_description_free(font);
    if (!small)
        return 0;
    auto descent = [](PangoFont* f)
    {
        PangoFontMetrics* metrics = pango_font_get_metrics(f, nullptr);
        double d = pango_font_metrics_get_descent(metrics) / kPango;
        pango_font_metrics_unref(metrics);
        return d;
    };
    const double reach = run.rise * run.size;
    const double shift =
        reach > 0 ? std::max(0.0, OfficeAscent(small) + reach - OfficeAscent(fullSize)) / 2
                  : -std::max(0.0, descent(small) - reach - descent(fullSize)) / 2;
    g_object_unref(small);
    return shift;
}

void Builder::Bulleted(pugi::xml_node p, const Chain& chain, const RunStyle& firstRun, int level,
                       CTextBodyLayout::Paragraph& out, double& firstX, double marL, double indent)
{
    pugi::xml_node kind = chain.Child({"a:buNone", "a:buChar", "a:buAutoNum", "a:buBlip"});
    // An empty paragraph has no bullet and is not counted.
    bool empty = true;
    for (pugi::xml_node c : p.children())
        if ((Is(c, "a:r") || Is(c, "a:fld")) && *c.child("a:t").child_value())
            empty = false;
    if (empty)
        return;
    // Numbering counts paragraphs of one level; a shallower one starts it again.
    for (auto it = counters.upper_bound(level); it != counters.end();)
        it = counters.erase(it);
    if (!kind || Is(kind, "a:buNone"))
    {
        counters.erase(level);
        return;
    }
    double size = firstRun.size;
    if (pugi::xml_node pct = chain.Child({"a:buSzPct", "a:buSzPts", "a:buSzTx"}))
    {
        if (Is(pct, "a:buSzPct"))
            size *= pct.attribute("val").as_double() / 100000;
        else if (Is(pct, "a:buSzPts"))
            size = pct.attribute("val").as_double() / 100 * m_settings.fontScale;
    }
    size = std::max(size, 1.0);
    CDrawingRgba colour = firstRun.decoration.colour;
    if (pugi::xml_node clr = chain.Child({"a:buClr", "a:buClrTx"}); clr && Is(clr, "a:buClr"))
        m_context.ColourIn(clr, colour);
    std::string text;
    std::string face = firstRun.family;
    if (Is(kind, "a:buAutoNum"))
    {
        std::string scheme = kind.attribute("type").value();
        auto& [oldScheme, number] = counters[level];
        if (oldScheme != scheme || number == 0)
            number = static_cast<int>(
                std::clamp(kind.attribute("startAt").as_llong(1), 1ll, kLastAutoNumber));
        else if (number < kLastAutoNumber)
            ++number;
        oldScheme = scheme;
        text = AutoNumber(scheme, number);
    }
    else
        counters.erase(level);
    if (Is(kind, "a:buBlip"))
    {
        std::string id = kind.child("a:blip").attribute("r:embed").value();
        if (m_context.package && m_context.pictures && !id.empty())
        {
            std::string part = m_context.package->RelTarget(m_context.part, id);
            if (!part.empty())
                out.bullet.picture = m_context.pictures->Surface(*m_context.package, part);
        }
        if (!out.bullet.picture)
            return;
        out.bullet.size = size;
        // LibreOffice fits a picture bullet in a square of 73 % of the
        // bullet's size and centres it 40 % of the text's size above the
        // baseline.
        const double w = cairo_image_surface_get_width(out.bullet.picture),
                     h = cairo_image_surface_get_height(out.bullet.picture);
        if (w > 0 && h > 0)
        {
            const double scale = 0.73 * size / std::max(w, h);
            out.bullet.pictureWidth = w * scale;
            out.bullet.pictureHeight = h * scale;
        }
        out.bullet.pictureMiddle = 0.4 * firstRun.size;
    }
    else
    {
        if (Is(kind, "a:buChar"))
        {
            if (pugi::xml_node font = chain.Child({"a:buFont", "a:buFontTx"});
                font && Is(font, "a:buFont"))
                face = Face(font.attribute("typeface").value(), m_context);
            // A bullet is one character: SmartArt drawings store "••" and
            // show one.
            std::u32string c = COfficeXml::Decode(kind.attribute("char").value());
            if (!c.empty())
                AppendUtf8(SymbolBullet(face, c.front()), text);
            // Drawn in a face that has the shapes, at that face's size for
            // them, rather than in whatever stands in for the missing face.
            if (CSymbolFaces::IsPictureFace(face) && InstalledFamily(face) != face)
                face = "OpenSymbol";
        }
        out.bullet.text = pango_layout_new(CTextBodyLayout::Context());
        RunStyle bulletStyle = firstRun;
        bulletStyle.family = face;
        bulletStyle.size = size;
        bulletStyle.rise = 0;
        bulletStyle.bold = Is(kind, "a:buAutoNum") && firstRun.bold;
        bulletStyle.italic = Is(kind, "a:buAutoNum") && firstRun.italic;
        PangoFontDescription* font = Font(bulletStyle);
        pango_layout_set_font_description(out.bullet.text, font);
        pango_font_description_free(font);
        pango_layout_set_text(out.bullet.text, text.c_str(), -1);
        PangoAttrList* attrs = pango_attr_list_new();
        auto to16 = [](double v) { return static_cast<guint16>(std::clamp(v, 0.0, 1.0) * 65535); };
        pango_attr_list_insert(
            attrs, pango_attr_foreground_new(to16(colour.r), to16(colour.g), to16(colour.b)));
        if (colour.a < 1)
            pango_attr_list_insert(attrs, pango_attr_foreground_alpha_new(to16(colour.a)));
        pango_layout_set_attributes(out.bullet.text, attrs);
        pango_attr_list_unref(attrs);
    }
    double bulletWidth = out.bullet.size;
    if (out.bullet.text)
    {
        PangoRectangle logical;
        pango_layout_get_extents(out.bullet.text, nullptr, &logical);
        bulletWidth = logical.width / kPango;
        // A bullet's face stands with its ascent's top at the text's, as
        // LibreOffice sets it: a face of a shorter ascent rides higher. A
        // character bullet sized apart from its text is centred on the
        // text's height besides: one larger rises by half the difference.
        // The text's face is taken at its full size: a raised or lowered
        // first run moves its bullet only as far as said below.
        RunStyle fullSize = firstRun;
        fullSize.rise = 0;
        PangoFontDescription* textFont = Font(fullSize);
        PangoFont* text = pango_context_load_font(CTextBodyLayout::Context(), textFont);
        PangoFont* bullet = pango_context_load_font(
            CTextBodyLayout::Context(), pango_layout_get_font_description(out.bullet.text));
        if (text && bullet)
        {
            double own = pango_layout_get_baseline(out.bullet.text) / kPango;
            PangoFontMetrics* metrics = pango_font_get_metrics(bullet, nullptr);
            double pangoAscent = pango_font_metrics_get_ascent(metrics) / kPango;
            pango_font_metrics_unref(metrics);
            // The bullet's layout may hold a fallback face: scale its own
            // ascent by the bullet face's office ascent over Pango's.
            double scale = pangoAscent > 0 ? OfficeAscent(bullet) / pangoAscent : 1;
            out.bullet.rise = OfficeAscent(text) - own * scale;
            if (Is(kind, "a:buChar") && firstRun.size > 0)
            {
                PangoFontMetrics* textMetrics = pango_font_get_metrics(text, nullptr);
                double textHeight = (pango_font_metrics_get_ascent(textMetrics) +
                                     pango_font_metrics_get_descent(textMetrics)) /
                                    kPango;
                pango_font_metrics_unref(textMetrics);
                out.bullet.rise += (size / firstRun.size - 1) * textHeight / 2;
                if (firstRun.rise != 0)
                    out.bullet.rise += EscapedBulletShift(text, firstRun);
            }
        }
        if (text)
            g_object_unref(text);
        if (bullet)
            g_object_unref(bullet);
        pango_font_description_free(textFont);
    }
    out.bullet.x = marL + indent;
    out.bullet.width = bulletWidth;
    // The text starts at the margin when the bullet fits in the hanging
    // indent, else just after the bullet.
    firstX = std::max(marL, out.bullet.x + bulletWidth);
    if (indent >= 0)
        firstX = out.bullet.x + bulletWidth;
    // A right-to-left paragraph's margins and bullet stand at the right.
    if (out.bullet.rightToLeft)
        out.bullet.x = m_settings.width - out.bullet.x - bulletWidth;
}

bool Builder::Paragraph(pugi::xml_node p, CTextBodyLayout::Paragraph& out, size_t& charIndex,
                        bool first, double& y)
{
    int level = 0;
    Chain chain = ParagraphChain(p, level);

    // The text, its characters' byte offsets, and each run's style.
    std::string text;
    std::vector<std::pair<std::pair<int, int>, RunStyle>> runs;
    out.firstChar = charIndex;
    std::u32string chars;
    runs.reserve(static_cast<size_t>(std::distance(p.children().begin(), p.children().end())));
    // Drawing reads no more characters than it may lay out.
    const size_t cap = m_limit > 0 ? m_budget : SIZE_MAX;
    bool more = false;
    for (pugi::xml_node child : p.children())
    {
        bool isRun = Is(child, "a:r"), isField = Is(child, "a:fld"), isBreak = Is(child, "a:br");
        if (!isRun && !isField && !isBreak)
            continue;
        if (out.byteOf.size() >= cap)
        {
            more = true;
            break;
        }
        chars.clear();
        if (isBreak)
            chars = U"\u2028"; // a line break inside the paragraph
        else if (isField && !m_settings.cachedFields &&
                 std::string_view(child.attribute("type").value()) == "slidenum")
            chars = COfficeXml::Decode(std::to_string(m_context.slideNumber));
        else if (std::optional<std::string> now =
                     isField && !m_settings.cachedFields
                         ? CFieldText::DateTimeNow(child.attribute("type").value())
                         : std::nullopt)
            chars = COfficeXml::Decode(*now);
        else
            COfficeXml::DecodeTo(child.child("a:t").child_value(), chars,
                                 cap == SIZE_MAX ? cap : cap - out.byteOf.size() + 1);
        if (out.byteOf.size() + chars.size() > cap)
        {
            chars.resize(cap - out.byteOf.size());
            more = true;
        }
        RunStyle style = Style(child.child("a:rPr"), chain);
        int start = static_cast<int>(text.size());
        for (char32_t c : chars)
        {
            if (!style.symbolFace.empty() && (style.symbolFaceOwn || c >= 0xF020))
                if (char32_t u = CSymbolFaces::Unicode(style.symbolFace, c))
                    c = u;
            if (style.caps == "all")
                c = g_unichar_toupper(static_cast<gunichar>(c));
            if (c == U'\v' || c == U'\n' || c == U'\r')
                c = U'\u2028';
            if ((c == U' ' || c == U'\u2028') && !text.empty() && text.back() == ' ')
                MarkBreakAfterSpace(text, start, runs);
            out.byteOf.push_back(static_cast<int>(text.size()));
            AppendUtf8(c, text);
        }
        charIndex += chars.size();
        if (static_cast<int>(text.size()) > start)
            runs.push_back({{start, static_cast<int>(text.size())}, std::move(style)});
    }
    out.byteOf.push_back(static_cast<int>(text.size()));
    // A paragraph that ends in a line break ends in an empty line, which
    // Pango lays out only when something follows the break.
    const bool endsInBreak =
        !more && text.size() >= 3 && text.compare(text.size() - 3, 3, "\u2028") == 0;

    // An empty paragraph takes its height from its end mark.
    RunStyle endStyle = Style(p.child("a:endParaRPr"), chain);
    const RunStyle& firstRun = runs.empty() ? endStyle : runs.front().second;

    double marL = COfficeXml::ToPoints(chain.Attr("marL").as_llong(0));
    // A first line never starts left of the text area.
    double indent = std::max(-marL, COfficeXml::ToPoints(chain.Attr("indent").as_llong(0)));
    double firstX = marL + indent;
    const bool rightToLeft = chain.Attr("rtl").as_bool();
    out.bullet.rightToLeft = rightToLeft;
    Bulleted(p, chain, firstRun, level, out, firstX, marL, indent);
    double restX = marL;

    out.layout = pango_layout_new(CTextBodyLayout::Context(rightToLeft));
    PangoLayout* layout = out.layout;
    // Lines align as the file says, not flipped by the text's first letter.
    pango_layout_set_auto_dir(layout, FALSE);
    PangoFontDescription* baseFont = Font(firstRun);
    pango_layout_set_font_description(layout, baseFont);
    pango_font_description_free(baseFont);
    out.layoutX = std::min(firstX, restX);
    double width = m_settings.width - out.layoutX;
    if (rightToLeft)
        out.layoutX = 0;
    if (m_settings.wrap)
        pango_layout_set_width(layout, static_cast<int>(std::max(1.0, width) * kPango));
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    // Stacked letters: no letter fits beside another.
    if (m_settings.stacked)
        pango_layout_set_width(layout, 1);
    pango_layout_set_indent(layout, static_cast<int>((firstX - restX) * kPango));

    std::string_view algn = chain.Attr("algn").value();
    out.bullet.followsText =
        algn == "ctr" || (rightToLeft ? algn.empty() || algn == "l" : algn == "r");
    const bool justified = algn == "just" || algn == "dist";
    // A justified right-to-left paragraph's lines start at the right: its
    // last line, which is not stretched, stands there.
    out.align = algn == "ctr" ? 0 : algn == "r" || (justified && rightToLeft) ? 1 : -1;
    PangoAlignment alignment = PANGO_ALIGN_LEFT;
    if (out.align == 0)
        alignment = PANGO_ALIGN_CENTER;
    else if (out.align == 1)
        alignment = PANGO_ALIGN_RIGHT;
    // Stacked letters are aligned in the text area line by line.
    if (m_settings.wrap && !m_settings.stacked)
    {
        pango_layout_set_alignment(layout, alignment);
        pango_layout_set_justify(layout, justified);
        pango_layout_set_justify_last_line(layout, algn == "dist");
    }

    // Tab stops: the paragraph's, then every default tab size.
    double defaultTab = COfficeXml::ToPoints(chain.Attr("defTabSz").as_llong(914400));
    if (defaultTab <= 0)
        defaultTab = 72;
    std::vector<double> stops;
    if (pugi::xml_node tabs = chain.Child({"a:tabLst"}))
        for (pugi::xml_node tab : tabs.children("a:tab"))
            stops.push_back(COfficeXml::ToPoints(tab.attribute("pos").as_llong()) - out.layoutX);
    // A hanging first line tabs to where the other lines start ("Q:<tab>text").
    if (restX > firstX)
        stops.push_back(restX - out.layoutX);
    std::sort(stops.begin(), stops.end());
    stops.erase(std::remove_if(stops.begin(), stops.end(), [](double s) { return s <= 0; }),
                stops.end());
    if (text.find('\t') != std::string::npos)
    {
        double next = stops.empty() ? 0 : stops.back();
        while (stops.size() < 32)
        {
            next = (std::floor((next + out.layoutX) / defaultTab) + 1) * defaultTab - out.layoutX;
            stops.push_back(next);
        }
        PangoTabArray* array = pango_tab_array_new(static_cast<gint>(stops.size()), FALSE);
        for (size_t k = 0; k < stops.size(); ++k)
            pango_tab_array_set_tab(array, static_cast<gint>(k), PANGO_TAB_LEFT,
                                    static_cast<gint>(stops[k] * kPango));
        pango_layout_set_tabs(layout, array);
        pango_tab_array_free(array);
    }

    for (auto& [range, style] : runs)
        if (!style.decoration.underline.empty() || !style.decoration.strike.empty() ||
            style.decoration.highlight || style.decoration.outline != 0)
            out.spans.push_back({range.first, range.second, style.decoration});
    const std::vector<std::pair<int, int>> complexRanges = ComplexScriptRanges(text, rightToLeft);
    const gunichar rightToLeftLetter = complexRanges.empty() ? 0 : FirstRightToLeftLetter(text);
    const std::vector<std::pair<int, int>> signsBeforeDigits = SignsBeforeDigits(text);
    // Whether run k is an a:br alone.
    auto isBreak = [&](size_t k)
    {
        const auto [from, to] = runs[k].first;
        return to - from == 3 && text.compare(static_cast<size_t>(from), 3, "\u2028") == 0;
    };
    // The text up to character `chars`, with its runs' looks.
    auto setText = [&](size_t chars)
    {
        const int end = out.byteOf[chars];
        if (endsInBreak && chars + 1 == out.byteOf.size())
            pango_layout_set_text(layout, (text + "\u200B").c_str(), -1);
        else
            pango_layout_set_text(layout, text.c_str(), end);
        PangoAttrList* attrs = pango_attr_list_new();
        // A word broken for want of room is broken without a hyphen.
        pango_attr_list_insert(attrs, pango_attr_insert_hyphens_new(FALSE));
        for (auto [from, to] : signsBeforeDigits)
        {
            if (to > end)
                break;
            PangoAttribute* a = pango_attr_allow_breaks_new(FALSE);
            a->start_index = static_cast<guint>(from);
            a->end_index = static_cast<guint>(to);
            pango_attr_list_insert(attrs, a);
        }
        auto to16 = [](double v) { return static_cast<guint16>(std::clamp(v, 0.0, 1.0) * 65535); };
        // A line break shares the attributes of a neighbour of its look:
        // Pango walks the list from its start for every line, so a paragraph
        // of many breaks would cost lines times breaks. (Other runs keep
        // theirs: Pango shapes each apart.)
        for (size_t k = 0; k < runs.size() && runs[k].first.first < end;)
        {
            const RunStyle& style = runs[k].second;
            const int from = runs[k].first.first;
            while (++k < runs.size() && runs[k].first.first < end &&
                   (isBreak(k) || isBreak(k - 1)) && LooksAlike(runs[k].second, style))
            {
            }
            const int to = std::min(runs[k - 1].first.second, end);
            auto add = [&](PangoAttribute* a)
            {
                a->start_index = static_cast<guint>(from);
                a->end_index = static_cast<guint>(to);
                pango_attr_list_insert(attrs, a);
            };
            PangoFontDescription* font = Font(style);
            add(pango_attr_font_desc_new(font));
            pango_font_description_free(font);
            const CDrawingRgba& c = style.decoration.colour;
            add(pango_attr_foreground_new(to16(c.r), to16(c.g), to16(c.b)));
            if (c.a < 1)
                add(pango_attr_foreground_alpha_new(std::max<guint16>(1, to16(c.a))));
            if (style.spacing != 0)
                add(pango_attr_letter_spacing_new(static_cast<int>(style.spacing * kPango)));
            if (style.rise != 0)
                add(pango_attr_rise_new(static_cast<int>(style.rise * style.size * kPango)));
            if (style.caps == "small")
                add(pango_attr_variant_new(PANGO_VARIANT_SMALL_CAPS));
        }
        // Right-to-left letters and the digits, spaces and punctuation amid
        // them in the runs' complex-script face, or where a run names none in
        // the face its right-to-left letters fall back to (runs and ranges
        // both in order).
        size_t w = 0;
        for (const auto& [range, style] : runs)
        {
            if (range.first >= end)
                break;
            while (w < complexRanges.size() && complexRanges[w].second <= range.first)
                ++w;
            if (w == complexRanges.size() || complexRanges[w].first >= range.second)
                continue;
            const std::string family =
                (style.complexFamily.empty() ? InstalledFamily(style.family, rightToLeftLetter)
                                             : style.complexFamily) +
                "," + style.family;
            for (size_t v = w; v < complexRanges.size() && complexRanges[v].first < range.second;
                 ++v)
            {
                const int from = std::max(complexRanges[v].first, range.first);
                const int to = std::min({complexRanges[v].second, range.second, end});
                if (from >= to)
                    break;
                PangoAttribute* a = pango_attr_family_new(family.c_str());
                a->start_index = static_cast<guint>(from);
                a->end_index = static_cast<guint>(to);
                pango_attr_list_insert(attrs, a);
            }
        }
        // Pango sums an item's width in whole units, which a run some hundred
        // thousand points long at the reference's resolution overflows: such
        // a run is cut into items of a thousand characters, every other one
        // marked with an attribute that changes nothing.
        constexpr size_t kItemChars = 1000;
        for (size_t c = 0; c + kItemChars < chars; c += 2 * kItemChars)
        {
            PangoAttribute* cut = pango_attr_fallback_new(TRUE);
            cut->start_index = static_cast<guint>(out.byteOf[c]);
            cut->end_index = static_cast<guint>(out.byteOf[std::min(c + kItemChars, chars)]);
            pango_attr_list_insert(attrs, cut);
        }
        pango_layout_set_attributes(layout, attrs);
        pango_attr_list_unref(attrs);
    };

    // Spacing before and after, and the line spacing, office style.
    auto spacing = [&](const char* name)
    {
        pugi::xml_node spc = chain.Child({name});
        if (pugi::xml_node pts = spc.child("a:spcPts"))
            return pts.attribute("val").as_double() / 100;
        if (pugi::xml_node pct = spc.child("a:spcPct"))
            return pct.attribute("val").as_double() / 100000 * firstRun.size;
        return 0.0;
    };
    double before = spacing("a:spcBef");
    double after = spacing("a:spcAft");
    double proportion = 1;
    double exact = 0;
    if (pugi::xml_node lnSpc = chain.Child({"a:lnSpc"}))
    {
        if (pugi::xml_node pct = lnSpc.child("a:spcPct"))
            proportion = pct.attribute("val").as_double(100000) / 100000;
        else if (pugi::xml_node pts = lnSpc.child("a:spcPts"))
            exact = pts.attribute("val").as_double() / 100;
    }
    proportion = std::max(0.01, proportion - m_settings.spacingReduction);
    if (!first)
        y += before;

    // The lines, each as high as its biggest font; false when one starts at
    // or below the limit, or past the lines left, where it and those after
    // it are left out.
    auto layLines = [&]
    {
        bool seen = true;
        size_t run = 0; // the first run not ending before the line
        PangoLayoutIter* iter = pango_layout_get_iter(layout);
        do
        {
            PangoRectangle logical;
            pango_layout_iter_get_line_extents(iter, nullptr, &logical);
            // Office programs give a line 1.2 times its biggest font's size,
            // whatever the face's own metrics, with the baseline one size down.
            PangoLayoutLine* line = pango_layout_iter_get_line_readonly(iter);
            double size = 0;
            const int lineEnd = line->start_index + line->length;
            while (run < runs.size() && runs[run].first.second <= line->start_index)
                ++run;
            // A break's own size counts only on a line it stands on alone: the
            // office suite sizes a line of text by its text (its autofit
            // heights say so).
            double breakSize = 0;
            for (size_t k = run; k < runs.size() && runs[k].first.first < lineEnd; ++k)
            {
                double& into = isBreak(k) ? breakSize : size;
                into = std::max(into, runs[k].second.size);
            }
            if (size == 0)
                size = breakSize;
            if (size == 0) // the empty line after a closing break: its end mark's
                size = line->start_index >= static_cast<int>(text.size()) ? endStyle.size
                                                                          : firstRun.size;
            double height = size * 1.2;
            double ascent = size;
            if (m_inherited.tableCell)
            {
                // A table cell's lines are as high as their fonts' own ascent
                // and descent, as the office suite lays them (its rows grow to
                // that, not to 1.2 sizes a line).
                const double fontHeight = logical.height / kPango;
                if (fontHeight > 0)
                {
                    // In doubles: a huge face's baseline and top lie
                    // farther apart than an int holds.
                    ascent =
                        (static_cast<double>(pango_layout_iter_get_baseline(iter)) - logical.y) /
                        kPango;
                    height = fontHeight;
                }
            }
            CTextBodyLayout::LineBox box;
            box.x = out.layoutX + logical.x / kPango;
            box.width = logical.width / kPango;
            bool firstLine = line->start_index == 0;
            double lineIndent =
                firstLine ? std::max(0.0, firstX - restX) : std::max(0.0, restX - firstX);
            box.room = width - lineIndent - box.width;
            if (!m_settings.wrap || m_settings.stacked)
            {
                // Unwrapped lines (and stacked letters) align within the text area, overflowing it
                // on both sides when centred.
                double indentHere = box.x - out.layoutX;
                if (alignment == PANGO_ALIGN_CENTER)
                    box.x = out.layoutX + indentHere + (width - indentHere - box.width) / 2;
                else if (alignment == PANGO_ALIGN_RIGHT)
                    box.x = m_settings.width - box.width;
            }
            if (exact > 0)
            {
                ascent += exact - height;
                height = exact;
            }
            else if (proportion < 1)
            {
                ascent = std::min(ascent, height * proportion * 0.8);
                height *= proportion;
            }
            else if (proportion > 1)
            {
                ascent += height * (proportion - 1);
                height *= proportion;
            }
            if (m_limit > 0 && (y >= m_limit || out.lines.size() == m_lines))
            {
                seen = false;
                break;
            }
            box.top = y;
            box.height = height;
            box.baseline = y + ascent;
            y += height;
            out.lines.push_back(box);
        } while (pango_layout_iter_next_line(iter));
        pango_layout_iter_free(iter);
        return seen;
    };

    // Drawing lays out only what can be seen: a long paragraph grows its
    // prefix until its lines pass the limit (the prefix's lines but its last
    // break as the whole text's do), or the body's characters are spent.
    const size_t total = out.byteOf.size() - 1;
    size_t take = m_limit > 0 ? std::min(total, kFirstChars) : total;
    const double top = y;
    bool cut = false;
    for (;;)
    {
        setText(take);
        y = top;
        out.lines.clear();
        if (!layLines())
        {
            cut = true;
            break;
        }
        if (take == total)
        {
            cut = more;
            break;
        }
        // As much more as the lines so far say reaches the limit, with room.
        const double reach = y > top ? (m_limit - top) / (y - top) * 1.25 : 4;
        take = std::min(total, static_cast<size_t>(take * std::clamp(reach, 2.0, 64.0)));
    }
    if (m_limit > 0)
    {
        m_budget -= take;
        m_lines -= out.lines.size();
    }
    out.byteOf.resize(take + 1);
    y += after;
    return cut;
}

struct CacheEntry
{
    std::shared_ptr<CTextBodyLayout> layout;
    unsigned long long used = 0;
};

struct ThreadState
{
    PangoFontMap* fonts = nullptr;
    PangoContext* context = nullptr;
    PangoContext* rightToLeft = nullptr; // the same, for right-to-left paragraphs
    std::unordered_map<uint64_t, CacheEntry> cache;
    unsigned long long clock = 0;
    ThreadState()
    {
        fonts = pango_cairo_font_map_new();
        pango_cairo_font_map_set_resolution(PANGO_CAIRO_FONT_MAP(fonts), 72);
        context = pango_font_map_create_context(fonts);
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
        pango_cairo_context_set_font_options(context, options);
        cairo_font_options_destroy(options);
        pango_cairo_context_set_resolution(context, 72);
        pango_context_set_round_glyph_positions(context, TRUE);
        PangoLanguage* language = pango_language_from_string("en-us");
        pango_context_set_language(context, language);
        // A paragraph runs the way the file says, whatever its first letter.
        pango_context_set_base_dir(context, PANGO_DIRECTION_LTR);
        rightToLeft = pango_font_map_create_context(fonts);
        pango_cairo_context_set_font_options(rightToLeft,
                                             pango_cairo_context_get_font_options(context));
        pango_cairo_context_set_resolution(rightToLeft, 72);
        pango_context_set_round_glyph_positions(rightToLeft, TRUE);
        pango_context_set_language(rightToLeft, language);
        pango_context_set_base_dir(rightToLeft, PANGO_DIRECTION_RTL);
    }
    ~ThreadState()
    {
        cache.clear();
        g_object_unref(context);
        g_object_unref(rightToLeft);
        g_object_unref(fonts);
    }
};

ThreadState& State()
{
    thread_local ThreadState state;
    return state;
}

constexpr size_t kCacheSize = 400;

} // namespace

CTextBodyLayout::~CTextBodyLayout()
{
    for (Paragraph& p : m_paragraphs)
    {
        Unref(p.layout);
        Unref(p.bullet.text);
    }
}

size_t CTextBodyLayout::FacesMatched()
{
    return t_facesMatched;
}

void CTextBodyLayout::SetRightToLeftFace(PangoAttrList* attrs, const std::string& text,
                                         const std::string& family)
{
    const std::vector<std::pair<int, int>> ranges = ComplexScriptRanges(text, false);
    if (ranges.empty())
        return;
    const std::string faces = InstalledFamily(family, FirstRightToLeftLetter(text)) + "," + family;
    for (auto [from, to] : ranges)
    {
        PangoAttribute* a = pango_attr_family_new(faces.c_str());
        a->start_index = static_cast<guint>(from);
        a->end_index = static_cast<guint>(to);
        pango_attr_list_insert(attrs, a);
    }
}

PangoContext* CTextBodyLayout::Context(bool rightToLeft)
{
    return rightToLeft ? State().rightToLeft : State().context;
}

CTextBodyLayout::Body CTextBodyLayout::Body::Of(pugi::xml_node txBody,
                                                const CDrawingText::Inherited& inherited)
{
    Chain chain;
    pugi::xml_node own = txBody.child("a:bodyPr");
    if (own && (inherited.bodyProperties.empty() || inherited.bodyProperties.front() != own))
        chain.nodes.push_back(own);
    for (const pugi::xml_node& n : inherited.bodyProperties)
        if (n)
            chain.nodes.push_back(n);
    Body body;
    auto inset = [&](const char* name, double& out)
    {
        if (pugi::xml_attribute a = chain.Attr(name))
            out = std::max(0.0, COfficeXml::ToPoints(a.as_llong()));
    };
    inset("lIns", body.left);
    inset("tIns", body.top);
    inset("rIns", body.right);
    inset("bIns", body.bottom);
    std::string_view anchor = chain.Attr("anchor").value();
    body.anchor = anchor == "ctr" ? 'c' : anchor == "b" ? 'b' : 't';
    body.anchorCentre = Flag(chain.Attr("anchorCtr"));
    body.wrap = std::string_view(chain.Attr("wrap").value()) != "none";
    body.vertical = chain.Attr("vert").value();
    if (body.vertical == "horz")
        body.vertical.clear();
    body.columns = std::clamp(chain.Attr("numCol").as_int(1), 1, 16);
    body.columnSpacing = COfficeXml::ToPoints(chain.Attr("spcCol").as_llong(0));
    if (pugi::xml_node fit = chain.Child({"a:normAutofit", "a:spAutoFit", "a:noAutofit"}))
    {
        if (Is(fit, "a:normAutofit"))
        {
            body.shrink = true;
            body.fontScale =
                std::clamp(fit.attribute("fontScale").as_double(100000) / 100000, 0.01, 1.0);
            body.spacingReduction =
                std::clamp(fit.attribute("lnSpcReduction").as_double(0) / 100000, 0.0, 0.9);
        }
        else if (Is(fit, "a:spAutoFit"))
            body.grow = true;
    }
    return body;
}

std::shared_ptr<CTextBodyLayout> CTextBodyLayout::Build(pugi::xml_node txBody,
                                                        const CDrawingText::Inherited& inherited,
                                                        const Settings& settings,
                                                        const CDrawingContext& context)
{
    auto out = std::make_shared<CTextBodyLayout>();
    Builder builder(inherited, settings, context);
    size_t charIndex = 0;
    double y = 0;
    bool first = true;
    for (pugi::xml_node p : txBody.children("a:p"))
    {
        if (builder.Spent(y))
        {
            out->m_cut = true;
            break;
        }
        if (!first)
            ++charIndex; // the paragraph mark
        Paragraph& paragraph = out->m_paragraphs.emplace_back();
        out->m_cut = builder.Paragraph(p, paragraph, charIndex, first, y);
        first = false;
        if (out->m_cut)
        {
            if (paragraph.lines.empty())
            {
                Unref(paragraph.layout);
                Unref(paragraph.bullet.text);
                out->m_paragraphs.pop_back();
            }
            break;
        }
    }
    out->m_height = y;
    if (!out->m_paragraphs.empty())
        out->m_height = out->m_paragraphs.back().lines.back().top +
                        out->m_paragraphs.back().lines.back().height;

    // Columns: lines flow down one column and on into the next.
    if (settings.columns > 1 && settings.columnHeight > 0)
    {
        double step = settings.width + settings.columnSpacing;
        double shift = 0;
        int column = 0;
        double height = 0;
        for (Paragraph& p : out->m_paragraphs)
            for (LineBox& line : p.lines)
            {
                double top = line.top - shift;
                if (top + line.height > settings.columnHeight && top > 0 &&
                    column + 1 < settings.columns)
                {
                    ++column;
                    shift = line.top;
                    top = 0;
                }
                line.baseline -= shift;
                line.top = top;
                line.x += column * step;
                height = std::max(height, top + line.height);
            }
        out->m_height = height;
    }
    for (const Paragraph& p : out->m_paragraphs)
    {
        for (const LineBox& line : p.lines)
            out->m_width = std::max(out->m_width, line.x + line.width);
    }
    return out;
}

std::shared_ptr<const CTextBodyLayout> CTextBodyLayout::Of(pugi::xml_node txBody,
                                                           const CDrawingText::Inherited& inherited,
                                                           const Settings& settings,
                                                           const CDrawingContext& context)
{
    Hasher key;
    key.Node(txBody);
    for (const pugi::xml_node& n : inherited.listStyles)
        key.Node(n);
    key.Node(inherited.fontRef);
    key.Value(inherited.documentStylesAt);
    key.Value(inherited.facesOnlyAt);
    key.Node(inherited.tableText);
    key.Value(inherited.tableCell);
    key.Value(std::lround(settings.width * 1000));
    key.Value(settings.wrap);
    key.Value(settings.stacked);
    key.Value(std::lround(settings.fontScale * 100000));
    key.Value(std::lround(settings.spacingReduction * 100000));
    key.Value(settings.cachedFields);
    key.Value(settings.columns);
    key.Value(std::lround(settings.columnSpacing * 1000));
    key.Value(std::lround(settings.columnHeight * 1000));
    key.Value(context.slideNumber);
    key.Value(context.theme);
    key.Value(context.package);
    key.Str(context.part);
    for (const auto& [from, to] : context.colourMap)
    {
        key.Str(from);
        key.Str(to);
    }
    key.Value(context.placeholderColour.has_value());
    if (context.placeholderColour)
        key.Value(*context.placeholderColour);
    for (const char* font : {"+mn-lt", "+mj-lt", "+mn-ea", "+mj-ea"})
        key.Str(context.Typeface(font));

    // A lay-out that left nothing out is kept as measuring's, whatever the
    // limit it was laid out to, so drawing and measuring share it.
    const uint64_t whole = key.h;
    key.Value(std::lround(settings.visibleHeight * 1000));
    const uint64_t limited = key.h;

    ThreadState& state = State();
    for (uint64_t h : {whole, limited})
    {
        auto found = state.cache.find(h);
        if (found != state.cache.end())
        {
            found->second.used = ++state.clock;
            return found->second.layout;
        }
        if (settings.visibleHeight <= 0)
            break;
    }
    std::shared_ptr<CTextBodyLayout> made = Build(txBody, inherited, settings, context);
    if (state.cache.size() >= kCacheSize)
    {
        // Forget the older half.
        std::vector<unsigned long long> ages;
        for (const auto& [k, entry] : state.cache)
            ages.push_back(entry.used);
        std::nth_element(ages.begin(), ages.begin() + ages.size() / 2, ages.end());
        unsigned long long cut = ages[ages.size() / 2];
        for (auto it = state.cache.begin(); it != state.cache.end();)
            it = it->second.used <= cut ? state.cache.erase(it) : std::next(it);
    }
    state.cache[made->m_cut ? limited : whole] = {made, ++state.clock};
    return made;
}

// The body laid out for a text area `width` by `height` points, shrunk
// further than the file's font scale when a shrinking body still overflows,
// as office programs fit such text.
std::shared_ptr<const CTextBodyLayout>
CTextBodyLayout::Fitted(pugi::xml_node txBody, const CDrawingText::Inherited& inherited,
                        const Body& body, double width, double height,
                        const CDrawingContext& context, bool cachedFields, double visibleHeight)
{
    Settings settings;
    settings.cachedFields = cachedFields;
    settings.visibleHeight = visibleHeight;
    settings.wrap = body.wrap;
    settings.stacked = body.Stacked();
    settings.fontScale = body.fontScale;
    settings.columns = body.columns;
    settings.columnSpacing = body.columnSpacing;
    if (body.columns > 1)
    {
        settings.width = (width - (body.columns - 1) * body.columnSpacing) / body.columns;
        settings.columnHeight = height;
    }
    else
        settings.width = width;
    // The file's font scale and line spacing reduction as they stand: the
    // program that saved the file fitted the text with them, and drawing
    // shrinks no further. Measuring the fit again here would shrink text
    // that fitted there: our lines are 1.2 sizes high, as LibreOffice lays
    // them, where the office suite's, by the reductions it stores, are
    // nearer the face's own height (Arial's 1.12).
    if (body.shrink)
        settings.spacingReduction = body.spacingReduction;
    return Of(txBody, inherited, settings, context);
}

namespace
{

// Dash patterns of the underline kinds, in line widths.
std::vector<double> DashOf(std::string_view kind)
{
    if (kind.find("dotDotDash") == 0)
        return {1, 2, 1, 2, 4, 2};
    if (kind.find("dotDash") == 0)
        return {1, 2, 4, 2};
    if (kind.find("dashLong") == 0)
        return {8, 3};
    if (kind.find("dash") == 0)
        return {4, 2};
    if (kind.find("dotted") == 0)
        return {1, 1.5};
    return {};
}

// A wave of half-periods `step` long, drawn as office suites draw wavy
// underlines: a fine line swinging gently.
void Wave(cairo_t* cr, double x0, double x1, double y, double amplitude, double step)
{
    step = std::max(step, 0.5);
    cairo_move_to(cr, x0, y);
    bool up = true;
    for (double x = x0; x < x1; x += step, up = !up)
    {
        double to = std::min(x + step, x1);
        double mid = (x + to) / 2;
        cairo_curve_to(cr, mid, y + (up ? -amplitude : amplitude), mid,
                       y + (up ? -amplitude : amplitude), to, y);
    }
}

// A baseline at `y` moved up onto the device's pixel grid, as screen text
// sits (and as the office suite's pictures show it), where the text runs
// level; else `y` itself.
double Snapped(cairo_t* cr, double x, double y)
{
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    if (m.xy != 0 || m.yx != 0 || m.yy <= 0)
        return y;
    double dx = x, dy = y;
    cairo_user_to_device(cr, &dx, &dy);
    dy = std::floor(dy + 1e-6);
    cairo_device_to_user(cr, &dx, &dy);
    return dy;
}

// Puts the origin at (x, y) points and the units in reference pixels, where
// Pango draws what it laid out.
void EnterReferencePixels(cairo_t* cr, double x, double y)
{
    cairo_translate(cr, x, y);
    cairo_scale(cr, 1 / kPixelsPerPoint, 1 / kPixelsPerPoint);
    cairo_move_to(cr, 0, 0);
}

// The outline of a run's glyphs, stroked over their fill, the run's left
// end at `x` and its baseline at `baseline` points.
void Outline(cairo_t* cr, const CTextBodyLayout::Decoration& d, PangoLayoutRun* run, double x,
             double baseline)
{
    cairo_save(cr);
    EnterReferencePixels(cr, x, Snapped(cr, x, baseline));
    // A raised or lowered run's glyphs stand off its line (Pango's rise).
    cairo_translate(cr, run->start_x_offset / double(PANGO_SCALE),
                    -run->y_offset / double(PANGO_SCALE));
    pango_cairo_glyph_string_path(cr, run->item->analysis.font, run->glyphs);
    cairo_set_source_rgba(cr, d.outlineColour.r, d.outlineColour.g, d.outlineColour.b,
                          d.outlineColour.a);
    double width = d.outline * kPixelsPerPoint, unused = 0;
    if (d.outline == kHairline)
    {
        width = 1;
        cairo_device_to_user_distance(cr, &width, &unused);
    }
    cairo_set_line_width(cr, std::abs(width));
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// Underline, strike-through and highlight of one run of glyphs.
void Decorate(cairo_t* cr, const CTextBodyLayout::Decoration& d, PangoLayoutRun* run, double x0,
              double x1, double top, double height, double baseline, bool behind)
{
    if (behind)
    {
        if (d.highlight)
        {
            // The highlight spans the font's own ascent and descent about
            // the baseline, as the office suite marks it.
            PangoFontMetrics* metrics = pango_font_get_metrics(run->item->analysis.font, nullptr);
            double ascent = pango_font_metrics_get_ascent(metrics) / kPango;
            double descent = pango_font_metrics_get_descent(metrics) / kPango;
            pango_font_metrics_unref(metrics);
            if (ascent + descent > 0)
            {
                top = baseline - ascent;
                height = ascent + descent;
            }
            cairo_set_source_rgba(cr, d.highlightColour.r, d.highlightColour.g, d.highlightColour.b,
                                  d.highlightColour.a);
            cairo_rectangle(cr, x0, top, x1 - x0, height);
            cairo_fill(cr);
        }
        return;
    }
    if (d.outline != 0)
        Outline(cr, d, run, x0, baseline);
    PangoFontMetrics* metrics = pango_font_get_metrics(run->item->analysis.font, nullptr);
    double thickness = pango_font_metrics_get_underline_thickness(metrics) / kPango;
    double under = -pango_font_metrics_get_underline_position(metrics) / kPango + thickness / 2;
    // The office suite sizes an underline by the face's descent, not by the
    // face's own underline fields: a quarter of the descent thick (a third
    // of the ascent at most), centred half the descent below the baseline.
    const double ascent = pango_font_metrics_get_ascent(metrics) / kPango;
    const double descent = pango_font_metrics_get_descent(metrics) / kPango;
    if (descent > 0 && ascent > 0)
    {
        thickness = std::min(descent, ascent / 3) / 4;
        under = descent / 2;
    }
    double strike = pango_font_metrics_get_strikethrough_position(metrics) / kPango;
    double strikeThickness = pango_font_metrics_get_strikethrough_thickness(metrics) / kPango;
    // Near enough the font's size, for the waves' shape.
    double em = (pango_font_metrics_get_ascent(metrics) + pango_font_metrics_get_descent(metrics)) /
                kPango / 1.17;
    pango_font_metrics_unref(metrics);
    cairo_set_source_rgba(cr, d.colour.r, d.colour.g, d.colour.b, d.colour.a);
    if (!d.underline.empty())
    {
        std::string_view kind = d.underline;
        double width =
            thickness * (kind.find("Heavy") != std::string_view::npos || kind == "heavy" ? 2 : 1);
        double y = baseline + under;
        cairo_set_line_width(cr, width);
        std::vector<double> dash = DashOf(kind);
        for (double& v : dash)
            v *= width;
        cairo_set_dash(cr, dash.data(), static_cast<int>(dash.size()), 0);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
        if (kind.find("wavy") == 0)
        {
            cairo_set_line_width(cr, em * 0.02);
            double wave = y + thickness;
            Wave(cr, x0, x1, wave, em * 0.028, em * 0.19);
            if (kind == "wavyDbl")
                Wave(cr, x0, x1, wave + em * 0.07, em * 0.028, em * 0.19);
        }
        else
        {
            cairo_move_to(cr, x0, y);
            cairo_line_to(cr, x1, y);
            if (kind == "dbl")
            {
                cairo_move_to(cr, x0, y + width * 2);
                cairo_line_to(cr, x1, y + width * 2);
            }
        }
        cairo_stroke(cr);
        cairo_set_dash(cr, nullptr, 0, 0);
    }
    if (!d.strike.empty())
    {
        cairo_set_line_width(cr, strikeThickness);
        double y = baseline - strike + strikeThickness / 2;
        if (d.strike == "dblStrike")
        {
            for (double dy : {-strikeThickness, strikeThickness})
            {
                cairo_move_to(cr, x0, y + dy);
                cairo_line_to(cr, x1, y + dy);
            }
        }
        else
        {
            cairo_move_to(cr, x0, y);
            cairo_line_to(cr, x1, y);
        }
        cairo_stroke(cr);
    }
}

// A line of reference pixels drawn with its baseline's left at (x, y) points.
void ShowLine(cairo_t* cr, PangoLayoutLine* line, double x, double y)
{
    cairo_save(cr);
    EnterReferencePixels(cr, x, Snapped(cr, x, y));
    pango_cairo_show_layout_line(cr, line);
    cairo_restore(cr);
}

} // namespace

double CTextBodyLayout::Room() const
{
    double room = 0;
    bool any = false;
    for (const Paragraph& p : m_paragraphs)
        for (const LineBox& line : p.lines)
        {
            room = any ? std::min(room, line.room) : line.room;
            any = true;
        }
    return room;
}

void CTextBodyLayout::Draw(cairo_t* cr, double x, double y, const CDrawingContext&,
                           double blockShift) const
{
    cairo_save(cr);
    cairo_translate(cr, x, y);
    for (const Paragraph& p : m_paragraphs)
    {
        if (p.lines.empty())
            continue;
        // A block narrower than the text area moves its left-aligned lines
        // right and its right-aligned lines left; centred ones stay.
        double shift = -p.align * blockShift;
        cairo_save(cr);
        cairo_translate(cr, shift, 0);
        const LineBox& first = p.lines.front();
        if (p.bullet.text)
        {
            PangoLayoutIter* iter = pango_layout_get_iter(p.bullet.text);
            double ascent = pango_layout_iter_get_baseline(iter) / kPango;
            pango_layout_iter_free(iter);
            // A bullet of centred or right-aligned text goes just before it.
            double bx = !p.bullet.followsText  ? p.bullet.x
                        : p.bullet.rightToLeft ? first.x + first.width
                                               : first.x - p.bullet.width;
            cairo_save(cr);
            EnterReferencePixels(cr, bx, Snapped(cr, bx, first.baseline - p.bullet.rise) - ascent);
            pango_cairo_show_layout(cr, p.bullet.text);
            cairo_restore(cr);
        }
        else if (p.bullet.picture)
        {
            double w = cairo_image_surface_get_width(p.bullet.picture);
            double h = cairo_image_surface_get_height(p.bullet.picture);
            if (w > 0 && h > 0)
            {
                double scale = p.bullet.pictureWidth / w;
                // The text keeps the bullet's whole size after it; the
                // picture stands at the line's start side of that.
                double x = p.bullet.rightToLeft
                               ? p.bullet.x + p.bullet.width - p.bullet.pictureWidth
                               : p.bullet.x;
                cairo_save(cr);
                cairo_translate(
                    cr, x, first.baseline - p.bullet.pictureMiddle - p.bullet.pictureHeight / 2);
                cairo_scale(cr, scale, scale);
                cairo_set_source_surface(cr, p.bullet.picture, 0, 0);
                cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
                cairo_paint(cr);
                cairo_restore(cr);
            }
        }
        int index = 0;
        PangoLayoutIter* iter = pango_layout_get_iter(p.layout);
        do
        {
            const LineBox& box = p.lines[static_cast<size_t>(index)];
            PangoLayoutLine* line = pango_layout_iter_get_line_readonly(iter);
            if (!p.spans.empty())
            {
                // Highlights go beneath the glyphs, lines above them; runs
                // lie in visual order, each as wide as its glyphs.
                for (bool behind : {true, false})
                {
                    if (!behind)
                    {
                        ShowLine(cr, line, box.x, box.baseline);
                    }
                    double runX = box.x;
                    for (GSList* item = line->runs; item; item = item->next)
                    {
                        auto* run = static_cast<PangoLayoutRun*>(item->data);
                        double width = pango_glyph_string_get_width(run->glyphs) / kPango;
                        int offset = run->item->offset;
                        for (const Span& span : p.spans)
                            if (offset >= span.start && offset < span.end)
                                Decorate(cr, span.decoration, run, runX, runX + width, box.top,
                                         box.height, box.baseline, behind);
                        runX += width;
                    }
                }
            }
            else
            {
                ShowLine(cr, line, box.x, box.baseline);
            }
            ++index;
        } while (pango_layout_iter_next_line(iter) && index < static_cast<int>(p.lines.size()));
        pango_layout_iter_free(iter);
        cairo_restore(cr);
    }
    cairo_restore(cr);
}

std::vector<CPlainTextLayout::Line> CTextBodyLayout::Lines() const
{
    std::vector<CPlainTextLayout::Line> lines;
    for (size_t n = 0; n < m_paragraphs.size(); ++n)
    {
        const Paragraph& p = m_paragraphs[n];
        size_t count = p.byteOf.size() - 1;
        // Character of each byte offset, for mapping Pango's lines back.
        auto charAt = [&](int byte)
        {
            return static_cast<size_t>(std::lower_bound(p.byteOf.begin(), p.byteOf.end(), byte) -
                                       p.byteOf.begin());
        };
        PangoLayoutIter* iter = pango_layout_get_iter(p.layout);
        std::vector<size_t> starts;
        do
            starts.push_back(charAt(pango_layout_iter_get_line_readonly(iter)->start_index));
        while (pango_layout_iter_next_line(iter));
        pango_layout_iter_free(iter);

        size_t firstLine = lines.size();
        for (size_t k = 0; k < starts.size() && k < p.lines.size(); ++k)
        {
            CPlainTextLayout::Line& line = lines.emplace_back();
            const LineBox& box = p.lines[k];
            line.start = p.firstChar + starts[k];
            size_t end = k + 1 < starts.size() ? starts[k + 1] : count;
            line.length = end > starts[k] ? end - starts[k] : 0;
            line.top = box.top;
            line.height = box.height;
        }
        // Each character's place, walking the layout once.
        iter = pango_layout_get_iter(p.layout);
        size_t lineIndex = firstLine;
        PangoLayoutLine* current = pango_layout_iter_get_line_readonly(iter);
        PangoRectangle lineExtents;
        pango_layout_iter_get_line_extents(iter, nullptr, &lineExtents);
        for (size_t c = 0; c < count; ++c)
        {
            while (lineIndex + 1 < lines.size() && p.firstChar + c >= lines[lineIndex + 1].start)
                ++lineIndex;
            // Move the iterator to the character's byte.
            while (pango_layout_iter_get_index(iter) < p.byteOf[c] &&
                   pango_layout_iter_next_char(iter))
            {
            }
            PangoLayoutLine* now = pango_layout_iter_get_line_readonly(iter);
            if (now != current)
            {
                current = now;
                pango_layout_iter_get_line_extents(iter, nullptr, &lineExtents);
            }
            PangoRectangle rect;
            pango_layout_iter_get_char_extents(iter, &rect);
            size_t k = lineIndex - firstLine;
            double shift = k < p.lines.size() ? p.lines[k].x - lineExtents.x / kPango : 0;
            CPlainTextLayout::Line& line = lines[lineIndex];
            double x = rect.x / kPango + shift;
            double w = rect.width / kPango;
            if (w < 0)
                x += w, w = -w;
            line.x.push_back(x);
            line.w.push_back(w);
        }
        pango_layout_iter_free(iter);
        if (lines.size() > firstLine)
        {
            CPlainTextLayout::Line& last = lines.back();
            last.x.resize(last.length, 0);
            last.w.resize(last.length, 0);
            if (n + 1 < m_paragraphs.size())
            {
                // The paragraph mark sits at the end of its last line.
                const LineBox& box = p.lines.back();
                last.x.push_back(last.x.empty() ? box.x : box.x + box.width);
                last.w.push_back(0);
                ++last.length;
            }
        }
        for (size_t k = firstLine; k < lines.size(); ++k)
        {
            lines[k].x.resize(lines[k].length, lines[k].x.empty() ? 0 : lines[k].x.back());
            lines[k].w.resize(lines[k].length, 0);
        }
    }
    return lines;
}
