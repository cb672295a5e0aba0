// Text of slides drawn with Pango: the look of runs and paragraphs, the
// body's settings, and the engine's measuring breaking lines where the
// drawing does.
#include "office/drawing/CDrawingContext.h"
#include "office/drawing/CDrawingText.h"
#include "office/drawing/CDrawingTheme.h"
#include "office/drawing/CFieldText.h"
#include "office/drawing/CPlainTextLayout.h"
#include "office/drawing/CTextBodyLayout.h"
#include "office/pptx/CPptApplication.h"
#include "office/pptx/CPptPresentation.h"
#include "office/pptx/CPptShape.h"
#include "office/pptx/CPptSlide.h"

#include <cairo.h>
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

namespace
{

// A text body drawn at 2 pixels a point into a white picture 300 by 100
// points, the text area the whole picture.
class Drawn
{
public:
    explicit Drawn(const std::string& body, int slideNumber = 1, double width = 300,
                   double height = 100)
    {
        m_doc.load_string(("<a:txBody>" + body + "</a:txBody>").c_str());
        CDrawingContext context;
        context.slideNumber = slideNumber;
        Draw(m_doc.first_child(), {}, width, height, context);
    }
    Drawn(pugi::xml_node body, const CDrawingText::Inherited& inherited, double width,
          double height, const CDrawingContext& context)
    {
        Draw(body, inherited, width, height, context);
    }
    ~Drawn() { cairo_surface_destroy(m_surface); }

    uint32_t Pixel(int x, int y) const
    {
        const unsigned char* data = cairo_image_surface_get_data(m_surface);
        int stride = cairo_image_surface_get_stride(m_surface);
        return *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4) & 0xFFFFFF;
    }
    // The box (pixels) of the pixels that `match`, empty when none do.
    struct Box
    {
        int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
        bool Empty() const { return right < 0; }
        int Width() const { return right - left + 1; }
        int Height() const { return bottom - top + 1; }
    };
    Box Ink(const std::function<bool(int r, int g, int b)>& match = Dark, int fromRow = 0,
            int toRow = 1 << 30) const
    {
        Box box;
        for (int y = fromRow; y < std::min(m_height, toRow + 1); ++y)
            for (int x = 0; x < m_width; ++x)
            {
                uint32_t p = Pixel(x, y);
                if (match((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF))
                {
                    box.left = std::min(box.left, x), box.right = std::max(box.right, x);
                    box.top = std::min(box.top, y), box.bottom = std::max(box.bottom, y);
                }
            }
        return box;
    }
    // Rows (pixels) of the bands of ink, one per line of text.
    std::vector<std::pair<int, int>> Bands() const
    {
        std::vector<std::pair<int, int>> bands;
        bool in = false;
        for (int y = 0; y < m_height; ++y)
        {
            bool ink = false;
            for (int x = 0; x < m_width && !ink; ++x)
            {
                uint32_t p = Pixel(x, y);
                ink = Dark((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
            }
            if (ink && !in)
                bands.push_back({y, y});
            if (ink)
                bands.back().second = y;
            in = ink;
        }
        return bands;
    }
    static bool Dark(int r, int g, int b) { return r + g + b < 300; }
    static bool Red(int r, int g, int b) { return r > 150 && g < 100 && b < 100; }

private:
    void Draw(pugi::xml_node body, const CDrawingText::Inherited& inherited, double width,
              double height, CDrawingContext context)
    {
        m_width = static_cast<int>(width * 2), m_height = static_cast<int>(height * 2);
        m_surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, m_width, m_height);
        cairo_t* cr = cairo_create(m_surface);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        cairo_scale(cr, 2, 2);
        context.pixelsPerPoint = 2;
        CDrawingText::Draw(cr, body, inherited, {0, 0, width, height}, context);
        cairo_destroy(cr);
        cairo_surface_flush(m_surface);
    }

    pugi::xml_document m_doc;
    int m_width = 0, m_height = 0;
    cairo_surface_t* m_surface = nullptr;
};

std::string Para(const std::string& runs, const std::string& pPr = "")
{
    return "<a:p>" + pPr + runs + "</a:p>";
}

std::string TextRun(const std::string& text, const std::string& attributes = "",
                    const std::string& children = "")
{
    return "<a:r><a:rPr lang=\"en-US\" sz=\"2000\" " + attributes + ">" + children +
           "<a:latin typeface=\"Arial\"/></a:rPr><a:t>" + text + "</a:t></a:r>";
}

const std::string kRed = "<a:solidFill><a:srgbClr val=\"FF0000\"/></a:solidFill>";

} // namespace

TEST(DrawingText, RunsKeepTheirOwnLook)
{
    // Only the red word is red, and it stands between the black ones.
    Drawn mixed(Para(TextRun("black ") + TextRun("red", "", kRed) + TextRun(" black")));
    Drawn::Box red = mixed.Ink(Drawn::Red), all = mixed.Ink();
    ASSERT_FALSE(red.Empty());
    EXPECT_GT(red.left, all.left + 20);
    EXPECT_LT(red.right, all.right - 20);
    EXPECT_TRUE(Drawn(Para(TextRun("black"))).Ink(Drawn::Red).Empty());

    // Bold, a bigger size, letter spacing and capitals take more room.
    int regular = Drawn(Para(TextRun("Some words"))).Ink().Width();
    for (const char* wider : {"b=\"1\"", "sz=\"3000\"", "spc=\"300\"", "cap=\"all\""})
    {
        std::string attributes = wider;
        std::string run = attributes.rfind("sz", 0) == 0
                              ? "<a:r><a:rPr sz=\"3000\"/><a:t>Some words</a:t></a:r>"
                              : TextRun("Some words", attributes);
        EXPECT_GT(Drawn(Para(run)).Ink().Width(), regular + 4) << wider;
    }
    // Underline and strike-through draw below and through the letters.
    Drawn::Box plain = Drawn(Para(TextRun("xxxx"))).Ink();
    Drawn::Box under = Drawn(Para(TextRun("xxxx", "u=\"sng\""))).Ink();
    EXPECT_GT(under.bottom, plain.bottom + 1);
    Drawn::Box wavy = Drawn(Para(TextRun("xxxx", "u=\"wavy\""))).Ink();
    EXPECT_GT(wavy.bottom, plain.bottom + 1);
    // A superscript rides above the line's letters.
    Drawn::Box raised =
        Drawn(Para(TextRun("x") + TextRun("2", "baseline=\"30000\"", kRed))).Ink(Drawn::Red);
    EXPECT_LT(raised.top, plain.top - 2);
    // A highlight paints behind its run.
    Drawn marked(
        Para(TextRun("mark", "", "<a:highlight><a:srgbClr val=\"FFFF00\"/></a:highlight>")));
    EXPECT_FALSE(
        marked.Ink([](int r, int g, int b) { return r > 200 && g > 200 && b < 60; }).Empty());
    // A field shows this slide's number.
    std::string field =
        "<a:fld id=\"{1}\" type=\"slidenum\"><a:rPr sz=\"2000\"/><a:t>&lt;#&gt;</a:t></a:fld>";
    EXPECT_GT(Drawn(Para(field), 888).Ink().Width(), Drawn(Para(field), 8).Ink().Width() * 2);
    // A date field shows today's date, not the one the file kept.
    std::string date = "<a:fld id=\"{2}\" type=\"datetime1\"><a:rPr lang=\"en-US\" sz=\"2000\">"
                       "<a:latin typeface=\"Arial\"/></a:rPr><a:t>1/1/2000 and more</a:t></a:fld>";
    EXPECT_EQ(Drawn(Para(date)).Ink().Width(),
              Drawn(Para(TextRun(*CFieldText::DateTimeNow("datetime1")))).Ink().Width());
}

TEST(DrawingText, ARunsLineOutlinesItsGlyphsOverTheirFill)
{
    auto count = [](const Drawn& d, const std::function<bool(int, int, int)>& match)
    {
        int n = 0;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 600; ++x)
                if (uint32_t p = d.Pixel(x, y); match((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF))
                    ++n;
        return n;
    };
    // Capitals 60 points high, in the one face.
    auto big = [](const std::string& children)
    {
        return "<a:r><a:rPr lang=\"en-US\" sz=\"6000\">" + children +
               "<a:latin typeface=\"Liberation Sans\"/></a:rPr><a:t>HHH</a:t></a:r>";
    };
    auto green = [](int r, int g, int b) { return g > 120 && r < 80 && b < 120; };
    auto grey = [](int r, int g, int b) { return std::abs(r - 128) < 30 && r == g && g == b; };
    const std::string greenLine =
        "<a:ln w=\"38100\"><a:solidFill><a:srgbClr val=\"00B050\"/></a:solidFill></a:ln>";
    const std::string halfBlack =
        "<a:solidFill><a:srgbClr val=\"000000\"><a:alpha val=\"50000\"/></a:srgbClr></a:solidFill>";
    // A wide green outline round a half black fill: both show, the green
    // round the letters' edges.
    Drawn outlined(Para(big(greenLine + halfBlack)));
    EXPECT_GT(count(outlined, green), 500);
    EXPECT_GT(count(outlined, grey), 500);
    EXPECT_LE(outlined.Ink(green).top, outlined.Ink(grey).top - 2);
    // Unfilled letters with a thin red outline leave their insides white.
    const std::string redLine =
        "<a:ln w=\"12700\"><a:solidFill><a:srgbClr val=\"FF0000\"/></a:solidFill></a:ln>";
    Drawn hollow(Para(big(redLine + "<a:noFill/>")));
    Drawn filled(Para(big(kRed)));
    const int hollowInk = count(hollow, Drawn::Red), filledInk = count(filled, Drawn::Red);
    EXPECT_GT(hollowInk, 100);
    EXPECT_LT(hollowInk, filledInk * 3 / 4);
    // A line of no fill, or of no width, outlines nothing and the thinnest.
    Drawn none(Para(big("<a:ln w=\"38100\"><a:noFill/></a:ln>")));
    EXPECT_EQ(count(none, green), 0);
    Drawn thinnest(Para(
        big("<a:ln><a:solidFill><a:srgbClr val=\"FF0000\"/></a:solidFill></a:ln><a:noFill/>")));
    EXPECT_GT(count(thinnest, Drawn::Red), 50);
    EXPECT_LT(count(thinnest, Drawn::Red), hollowInk);
}

// Stacked letters (vert="wordArtVert") stand upright one under another,
// aligned in the box as their paragraph says; turned text (vert) is one
// line down the box.
TEST(DrawingText, StackedLettersStandUprightOneALine)
{
    auto drawn = [](const char* vert, const char* algn, const char* text = "WORD")
    {
        return std::make_unique<Drawn>(
            "<a:bodyPr vert=\"" + std::string(vert) + "\"/>" +
                Para(TextRun(text), "<a:pPr algn=\"" + std::string(algn) + "\"/>"),
            1, 150, 200);
    };
    auto stacked = drawn("wordArtVert", "l");
    const auto bands = stacked->Bands();
    ASSERT_EQ(bands.size(), 4u);
    // The first line is the W as it stands alone, upright.
    Drawn::Box w = drawn("", "l", "W")->Ink();
    Drawn::Box first = stacked->Ink(Drawn::Dark, bands[0].first, bands[0].second);
    EXPECT_NEAR(first.Width(), w.Width(), 1);
    EXPECT_NEAR(first.Height(), w.Height(), 1);
    EXPECT_NEAR(first.left, w.left, 1);
    Drawn::Box centred = drawn("wordArtVert", "ctr")->Ink();
    EXPECT_NEAR((centred.left + centred.right) / 2.0, 150, 2);
    // Turned text runs down the box on its side.
    Drawn::Box turned = drawn("vert", "l")->Ink();
    EXPECT_GT(turned.Height(), 3 * turned.Width());
}

TEST(DrawingText, ParagraphsAlignIndentAndBullet)
{
    auto inkOf = [](const std::string& pPr)
    { return Drawn(Para(TextRun("Short"), pPr), 1, 300, 40).Ink(); };
    Drawn::Box left = inkOf("<a:pPr algn=\"l\"/>");
    Drawn::Box centre = inkOf("<a:pPr algn=\"ctr\"/>");
    Drawn::Box right = inkOf("<a:pPr algn=\"r\"/>");
    EXPECT_LT(left.left, 20);
    EXPECT_NEAR((centre.left + centre.right) / 2.0, 300, 4);
    EXPECT_NEAR(right.right, 600 - 14, 6); // the right inset, 7.2 points
    // Without a bullet the first line starts at the margin plus its indent;
    // a bullet takes that place and its text moves on to the margin.
    Drawn::Box hanging = inkOf("<a:pPr marL=\"508000\" indent=\"-254000\"/>");
    EXPECT_NEAR(hanging.left, 2 * (7.2 + 20), 4);
    Drawn::Box bullet =
        inkOf("<a:pPr marL=\"508000\" indent=\"-254000\"><a:buChar char=\"&#8226;\"/></a:pPr>");
    EXPECT_NEAR(bullet.left, 2 * (7.2 + 20), 6);
    EXPECT_NEAR(bullet.right, hanging.right + 2 * 20, 2);
    // A first line whose indent reaches left of the margin's start begins
    // at the text area's edge, its bullet too.
    EXPECT_NEAR(inkOf("<a:pPr indent=\"-254000\"/>").left, left.left, 2);
    EXPECT_NEAR(
        inkOf("<a:pPr marL=\"68580\" indent=\"-342900\"><a:buChar char=\"&#8226;\"/></a:pPr>").left,
        2 * 7.2, 6);
    // A bullet is its character's first: "••" draws one, as "•" does.
    auto bulletOf = [](const std::string& chars)
    {
        return Drawn(Para(TextRun("Short"), "<a:pPr marL=\"508000\" indent=\"-254000\"><a:buChar "
                                            "char=\"" +
                                                chars + "\"/></a:pPr>"),
                     1, 300, 40);
    };
    Drawn one = bulletOf("&#8226;"), two = bulletOf("&#8226;&#8226;");
    int apart = 0;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 600; ++x)
            apart += one.Pixel(x, y) != two.Pixel(x, y);
    EXPECT_EQ(apart, 0);
    // Numbers count the paragraphs of one level.
    std::string numbered =
        "<a:pPr marL=\"508000\" indent=\"-254000\"><a:buAutoNum type=\"arabicPeriod\" "
        "startAt=\"7\"/></a:pPr>";
    Drawn list(Para(TextRun("a"), numbered) + Para(TextRun("a"), numbered), 1, 300, 100);
    ASSERT_EQ(list.Bands().size(), 2u);
    EXPECT_NEAR(list.Ink().left, 2 * (7.2 + 20), 6);
    // Spacing before a paragraph and a doubled line spacing push it down.
    auto secondTop = [](const std::string& pPr)
    { return Drawn(Para(TextRun("A")) + Para(TextRun("A"), pPr)).Bands().at(1).first; };
    int plainTop = secondTop("");
    EXPECT_NEAR(secondTop("<a:pPr><a:spcBef><a:spcPts val=\"1200\"/></a:spcBef></a:pPr>"),
                plainTop + 24, 2);
    EXPECT_GT(secondTop("<a:pPr><a:lnSpc><a:spcPct val=\"200000\"/></a:lnSpc></a:pPr>"),
              plainTop + 30);
    // A second a:pPr inside the paragraph, as one writer puts it, adds to
    // the first and wins over it: here no bullet and no margin.
    Drawn twice(
        Para(TextRun("Short") + "<a:pPr marL=\"0\" indent=\"0\"><a:buNone/></a:pPr>",
             "<a:pPr marL=\"508000\" indent=\"-254000\"><a:buChar char=\"&#8226;\"/></a:pPr>"),
        1, 300, 40);
    EXPECT_NEAR(twice.Ink().left, left.left, 2);
    EXPECT_NEAR(twice.Ink().right, left.right, 2);
    // A right-to-left paragraph keeps its stored alignment, whatever its
    // letters, and its margin and bullet stand at the right.
    const std::string hebrew = "\xD7\x90\xD7\x91\xD7\x92";
    EXPECT_NEAR(Drawn(Para(TextRun(hebrew), "<a:pPr algn=\"l\"/>"), 1, 300, 40).Ink().left,
                left.left, 2);
    Drawn rtl(Para(TextRun(hebrew), "<a:pPr rtl=\"1\" algn=\"r\"/>"), 1, 300, 40);
    Drawn rtlBullet(Para(TextRun(hebrew),
                         "<a:pPr rtl=\"1\" algn=\"r\" marL=\"508000\" "
                         "indent=\"-254000\"><a:buChar char=\"&#8226;\"/></a:pPr>"),
                    1, 300, 40);
    EXPECT_NEAR(rtl.Ink().right, right.right, 2);
    EXPECT_NEAR(rtlBullet.Ink().right, 600 - 2 * (7.2 + 20), 6) << "the bullet at the right";
    EXPECT_NEAR(rtlBullet.Ink().left, rtl.Ink().left - 2 * 40, 3) << "the text a margin left";
    // A paragraph that ends in a line break ends in an empty line of its
    // end mark's size.
    const int oneLine = Drawn(Para(TextRun("A")) + Para(TextRun("A"))).Bands().at(1).first;
    EXPECT_NEAR(
        Drawn(Para(TextRun("A") + "<a:br/><a:endParaRPr sz=\"2000\"/>") + Para(TextRun("A")))
            .Bands()
            .at(1)
            .first,
        oneLine + 2 * 24, 2);
}

TEST(DrawingText, ASymbolFacesBulletTakesItsShapeFromAnInstalledFaceThatHasIt)
{
    // The symbol faces are not installed: their bullet characters are drawn
    // in a face holding those shapes, as large as that face draws them.
    struct Case
    {
        const char *face, *character;
        double em; // the bullet's ink, wide and high, in the text's size
    } cases[] = {
        {"Wingdings", "&#167;", 0.33},   // a small square
        {"Wingdings", "&#61607;", 0.33}, // the same kept in the private area
        {"Wingdings", "n", 0.55},        // a square
        {"Symbol", "&#183;", 0.26},      // a round bullet
        {"Webdings", "a", 0.33},         // not known: the small square
        {"Webdings", "=", 0.57},         // a round bullet
        {"Wingdings 3", "}", 0.47},      // a triangle pointing right
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.face) + " " + c.character);
        // 40 points at 2 pixels a point: 80 pixels to the size; the text, a
        // no-break space, leaves no ink.
        Drawn::Box only =
            Drawn(Para("<a:r><a:rPr lang=\"en-US\" sz=\"4000\"/><a:t>&#160;</a:t></a:r>",
                       "<a:pPr><a:buFont typeface=\"" + std::string(c.face) +
                           "\"/><a:buChar char=\"" + c.character + "\"/></a:pPr>"))
                .Ink();
        ASSERT_FALSE(only.Empty());
        EXPECT_NEAR(only.Width(), 80 * c.em, 5);
        EXPECT_NEAR(only.Height(), 80 * c.em, 5);
    }
}

// A run in a symbol face, or whose symbols (a:sym) are in one, draws the
// Unicode character of each place as an installed face has it, as though
// the file held that character.
TEST(DrawingText, ASymbolFacesCharactersInRunningTextAreDrawnAsTheirUnicodeTwins)
{
    // A run in a symbol face is drawn in the face that holds their shapes;
    // one whose symbols alone are in it, in its own.
    const std::string own = "<a:latin typeface=\"OpenSymbol\"/>";
    struct Case
    {
        const char *faces, *coded, *unicode;
        std::string twinFaces;
    } cases[] = {
        {"<a:sym typeface=\"Symbol\"/>", "&#61662;", "&#8658;", ""},   // a double arrow
        {"<a:latin typeface=\"Symbol\"/>", "a", "&#945;", own},        // alpha
        {"<a:latin typeface=\"Symbol\"/>", "&#61538;", "&#946;", own}, // beta, in the private area
        {"<a:latin typeface=\"Wingdings\"/>", "&#61692;", "&#10003;", own},  // a check mark
        {"<a:latin typeface=\"Wingdings 2\"/>", "P", "&#10003;", own},       // a check mark
        {"<a:latin typeface=\"Wingdings 3\"/>", "&#61565;", "&#9656;", own}, // a triangle
        {"<a:latin typeface=\"Webdings\"/>", "&#61492;", "&#58131;", own},   // a tall triangle
    };
    auto ink = [](const std::string& faces, const std::string& text)
    {
        return Drawn(Para("<a:r><a:rPr lang=\"en-US\" sz=\"4000\">" + faces + "</a:rPr><a:t>" +
                          text + "</a:t></a:r>"))
            .Ink();
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.faces) + " " + c.coded);
        Drawn::Box coded = ink(c.faces, c.coded);
        Drawn::Box twin = ink(c.twinFaces, c.unicode);
        ASSERT_FALSE(coded.Empty());
        EXPECT_NEAR(coded.left, twin.left, 1);
        EXPECT_NEAR(coded.Width(), twin.Width(), 1);
        EXPECT_NEAR(coded.Height(), twin.Height(), 1);
    }
    // A letter of a run whose symbols alone are in a symbol face stays a letter.
    EXPECT_EQ(ink("<a:sym typeface=\"Symbol\"/>", "a").Height(), ink("", "a").Height());
}

TEST(DrawingText, ABulletOfAnotherFaceTopsItsAscentAtTheTexts)
{
    // OpenSymbol, where the picture face's small square comes from, rises
    // less far than Arial's twin: its bullet is set higher than on the
    // text's baseline, its square's middle well above the capital's.
    Drawn drawn(Para(TextRun("H"), "<a:pPr marL=\"1270000\" indent=\"-1270000\"><a:buFont "
                                   "typeface=\"Wingdings\"/><a:buChar char=\"&#167;\"/></a:pPr>"));
    auto middle = [&](int x0, int x1)
    {
        int top = 1 << 30, bottom = -1;
        for (int y = 0; y < 200; ++y)
            for (int x = x0; x < x1; ++x)
                if (uint32_t p = drawn.Pixel(x, y);
                    Drawn::Dark((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF))
                    top = std::min(top, y), bottom = std::max(bottom, y);
        return (top + bottom) / 2.0;
    };
    // 20 points at 2 pixels a point: 40 pixels to the size.
    EXPECT_LT(middle(0, 150), middle(200, 400) - 0.1 * 40);
}

// An underline is as thick as a quarter of the face's descent (a third of
// its ascent at most) and centred half the descent below the baseline,
// whatever the face's own underline fields say.
TEST(DrawingText, AnUnderlineLiesByTheFacesDescent)
{
    const struct
    {
        const char* face;
        double centre, thickness; // ems below the baseline
    } cases[] = {
        {"Arial", 434 / 2048.0 / 2, 434 / 2048.0 / 4},         // the descent rules
        {"Courier New", 615 / 2048.0 / 2, 1705 / 2048.0 / 12}, // the ascent holds it
    };
    const double em = 80; // 40 points at 2 pixels a point
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.face);
        const std::string face = std::string("<a:latin typeface=\"") + c.face + "\"/>";
        auto run = [&](const std::string& attributes)
        {
            return "<a:r><a:rPr lang=\"en-US\" sz=\"4000\" " + attributes + ">" + face +
                   "</a:rPr><a:t>xxxx</a:t></a:r>";
        };
        const int baseline = Drawn(Para(run(""))).Ink().bottom + 1;
        Drawn under(Para(run("u=\"sng\"")));
        Drawn::Box line = under.Ink(Drawn::Dark, baseline + 1);
        ASSERT_FALSE(line.Empty());
        EXPECT_NEAR((line.top + line.bottom + 1) / 2.0 - baseline, c.centre * em, 1.5);
        EXPECT_NEAR(line.Height(), c.thickness * em, 1.5);
    }
}

TEST(DrawingText, TheBodyPlacesAndFitsItsText)
{
    std::string text = Para(TextRun("Words"));
    Drawn::Box top = Drawn("<a:bodyPr/>" + text).Ink();
    Drawn::Box bottom = Drawn("<a:bodyPr anchor=\"b\"/>" + text).Ink();
    Drawn::Box middle = Drawn("<a:bodyPr anchor=\"ctr\"/>" + text).Ink();
    EXPECT_LT(top.bottom, 60);
    EXPECT_GT(bottom.top, 140);
    EXPECT_NEAR((middle.top + middle.bottom) / 2.0, 100, 8);
    // Insets move it.
    Drawn::Box inset = Drawn("<a:bodyPr lIns=\"635000\" tIns=\"635000\"/>" + text).Ink();
    EXPECT_NEAR(inset.left, top.left + 2 * (50 - 7.2), 3);
    EXPECT_NEAR(inset.top, top.top + 2 * (50 - 3.6), 3);
    // The autofit's scale shrinks the text.
    Drawn::Box scaled =
        Drawn("<a:bodyPr><a:normAutofit fontScale=\"50000\"/></a:bodyPr>" + text).Ink();
    EXPECT_NEAR(scaled.Width(), top.Width() / 2.0, 4);
    // A block centred in the box (anchorCtr): a left-aligned short line moves
    // to the middle, and so do centred lines broken in a narrow box.
    Drawn::Box block = Drawn("<a:bodyPr anchorCtr=\"1\"/>" + text).Ink();
    EXPECT_NEAR((block.left + block.right) / 2.0, 300, 4);
    Drawn::Box centred =
        Drawn("<a:bodyPr anchorCtr=\"1\"/>" + Para(TextRun("Lorem Ipsum"), "<a:pPr algn=\"ctr\"/>"),
              1, 100, 100)
            .Ink();
    EXPECT_NEAR((centred.left + centred.right) / 2.0, 100, 4);
    // Unwrapped text stays on one line; wrapped text breaks inside the width.
    std::string longer = Para(TextRun("one two three four five six seven eight nine ten eleven"));
    EXPECT_EQ(Drawn("<a:bodyPr wrap=\"none\"/>" + longer, 1, 100, 100).Bands().size(), 1u);
    Drawn wrapped("<a:bodyPr/>" + longer, 1, 100, 100);
    EXPECT_GT(wrapped.Bands().size(), 3u);
    EXPECT_LE(wrapped.Ink().right, 2 * (100 - 7.2));
    // Overflowing text is drawn beyond the box, not cut.
    Drawn::Box over = Drawn("<a:bodyPr anchor=\"b\"/>" + longer, 1, 100, 20).Ink();
    EXPECT_EQ(over.top, 0);
    // Text turned upwards stands taller than wide.
    Drawn::Box turned = Drawn("<a:bodyPr vert=\"vert270\"/>" + text).Ink();
    EXPECT_GT(turned.Height(), turned.Width() * 2);
    // A growing body is as high as its lines.
    pugi::xml_document one, three;
    one.load_string(("<a:txBody><a:bodyPr/>" + text + "</a:txBody>").c_str());
    three.load_string(("<a:txBody><a:bodyPr/>" + text + text + text + "</a:txBody>").c_str());
    CDrawingContext context;
    double h1 = CDrawingText::Height(one.first_child(), {}, 300, context);
    double h3 = CDrawingText::Height(three.first_child(), {}, 300, context);
    EXPECT_NEAR(h3 - 7.2, 3 * (h1 - 7.2), 0.01);
    EXPECT_GT(h1 - 7.2, 20); // one line of 20 points is taller than its size
    EXPECT_LT(h1 - 7.2, 26);
}

TEST(DrawingText, AutofitDrawsTheStoredScaleAndReductionEvenWhenTheTextOverflows)
{
    // Five lines of 24 points overflow the 100-point box (the picture shows
    // four): the program that saved the file chose the scale and reduction,
    // and drawing keeps them.
    std::string text;
    for (int k = 0; k < 5; ++k)
        text += Para(TextRun("Words"));
    Drawn plain("<a:bodyPr><a:noAutofit/></a:bodyPr>" + text);
    const auto lines = plain.Bands();
    ASSERT_EQ(lines.size(), 4u);
    const double pitch = (lines[3].first - lines[0].first) / 3.0;
    const int width = plain.Ink().Width();
    struct Case
    {
        const char* fit;
        double scale, spacing; // of the font, of the line pitch
    } cases[] = {
        {"<a:normAutofit/>", 1, 1},
        {"<a:normAutofit lnSpcReduction=\"10000\"/>", 1, 0.9},
        {"<a:normAutofit fontScale=\"50000\" lnSpcReduction=\"20000\"/>", 0.5, 0.5 * 0.8},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.fit);
        Drawn fitted("<a:bodyPr>" + std::string(c.fit) + "</a:bodyPr>" + text);
        const auto bands = fitted.Bands();
        ASSERT_GE(bands.size(), 4u);
        EXPECT_NEAR((bands[3].first - bands[0].first) / 3.0, pitch * c.spacing, 1);
        EXPECT_NEAR(fitted.Ink().Width(), width * c.scale, 3);
    }
}

TEST(DrawingText, BadTextDrawsWhatItCan)
{
    // No paragraphs, odd values and unknown bullets stop nothing.
    Drawn("<a:bodyPr numCol=\"-3\" lIns=\"-5\" anchor=\"q\"/>");
    Drawn drawn("<a:bodyPr/>" +
                Para(TextRun("ok", "sz=\"-100\" baseline=\"x\"") + "<a:br/>",
                     "<a:pPr lvl=\"99\"><a:buBlip><a:blip r:embed=\"rId9\"/></a:buBlip></a:pPr>"));
    EXPECT_FALSE(drawn.Ink().Empty());
}

// A link takes the theme's link colour over its text's, unless the newer
// extension says it keeps its text's colour; it is underlined unless its
// run says otherwise.
TEST(DrawingText, LinksTakeTheLinkColourUnlessTheyKeepTheirTexts)
{
    const std::string keep =
        "<a:hlinkClick r:id='rId2'><a:extLst><a:ext uri='{A12FA001-AC4F-418D-AE19-62706E023703}'>"
        "<ahyp:hlinkClr xmlns:ahyp='http://schemas.microsoft.com/office/drawing/2018/"
        "hyperlinkcolor' val='tx'/></a:ext></a:extLst></a:hlinkClick>";
    const std::string link = "<a:hlinkClick r:id='rId2'/>";
    const std::string other = "<a:hlinkClick r:id='rId2'><a:extLst><a:ext uri='{X}'><x:hlinkClr "
                              "xmlns:x='x' val='hlink'/></a:ext></a:extLst></a:hlinkClick>";
    auto blue = [](int r, int g, int b) { return b > 150 && r < 100 && g < 100; };
    const int plainBottom = Drawn(Para(TextRun("xxxx"))).Ink().bottom;
    const struct
    {
        std::string attributes, children;
        bool red, blue, underlined;
        const char* why;
    } cases[] = {
        {"", kRed + link, false, true, true, "the link colour over the run's"},
        {"", kRed + keep, true, false, true, "the run's colour kept"},
        {"", keep, false, false, true, "the text's inherited colour kept"},
        {"", kRed + other, false, true, true, "another value: the link colour"},
        {"u='none'", kRed + keep, true, false, false, "the run's own underline"},
        {"u='none'", link, false, true, false, "the run's own underline, link colour"},
        {"", kRed + "<a:hlinkClick r:id='' action='ppaction://hlinkshowjump?jump=nextslide'/>",
         false, true, true, "a jump to the next slide"},
        {"", kRed + "<a:hlinkClick r:id='' action='ppaction://noaction'/>", true, false, false,
         "an action that goes nowhere"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.why);
        Drawn drawn(Para(TextRun("xxxx", c.attributes, c.children)));
        EXPECT_EQ(!drawn.Ink(Drawn::Red).Empty(), c.red);
        EXPECT_EQ(!drawn.Ink(blue).Empty(), c.blue);
        EXPECT_EQ(drawn.Ink([](int r, int g, int b) { return r + g + b < 600; }).bottom >
                      plainBottom + 1,
                  c.underlined);
    }
}

// A face that is not installed is drawn in the installed face of its kind,
// as fontconfig matches it alone, also where the run names other faces for
// other scripts beside it (an installed sans one must not take its place).
TEST(DrawingText, AMissingFaceTakesAnInstalledFaceOfItsKind)
{
    const struct
    {
        const char* face;
        bool monospace; // else serif
    } cases[] = {
        {"Georgia", false},
        {"Garamond", false},
        {"Courier New", true},
        {"Consolas", true},
    };
    auto run = [](const std::string& latin, const char* text = "Illicit minimum 0123")
    {
        return "<a:r><a:rPr lang='en-US' sz='2000'><a:latin typeface='" + latin +
               "'/><a:ea typeface='Carlito'/><a:cs typeface='Carlito'/></a:rPr><a:t>" + text +
               "</a:t></a:r>";
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.face);
        PangoFontDescription* wanted = pango_font_description_from_string(c.face);
        PangoFont* font = pango_context_load_font(CTextBodyLayout::Context(), wanted);
        PangoFontDescription* got = pango_font_describe(font);
        const bool installed = std::string(pango_font_description_get_family(got)) == c.face;
        pango_font_description_free(got);
        pango_font_description_free(wanted);
        g_object_unref(font);
        if (installed)
            continue;
        const Drawn::Box missing = Drawn(Para(run(c.face))).Ink();
        EXPECT_NE(missing.Width(), Drawn(Para(run("Carlito"))).Ink().Width());
        if (c.monospace)
        {
            // Every letter as wide as the next: ink from the first letter's
            // left to the last's right differs by the letters' bearings only.
            const int narrow = Drawn(Para(run(c.face, "iiiiiiiiiiiiiiiiiiii"))).Ink().Width();
            const int wide = Drawn(Para(run(c.face, "MMMMMMMMMMMMMMMMMMMM"))).Ink().Width();
            EXPECT_NEAR(narrow, wide, 0.1 * wide);
        }
        else
        {
            const Drawn::Box serif = Drawn(Para(run("serif"))).Ink();
            EXPECT_EQ(missing.Width(), serif.Width());
            EXPECT_EQ(missing.Height(), serif.Height());
        }
    }
}

// The engine's measuring and the drawing break a text at the same places:
// each line the engine counts is one band of ink where the engine puts it.
TEST(DrawingText, MeasuringBreaksLinesWhereTheyAreDrawn)
{
    auto app = CPptApplication::Connect();
    auto pres = app->GetPresentations().Add(0);
    auto slide = pres->GetSlides().Add(1, 12);
    for (double size : {12.0, 20.0, 28.0})
    {
        SCOPED_TRACE(size);
        auto box = slide->GetShapes().AddTextbox(1, 0, 0, 200, 300);
        CPptTextRange range = box->GetTextFrame().GetTextRange();
        range.SetText("The quick brown fox jumps over the lazy dog, and then the dog wakes up.\r"
                      "Second paragraph here");
        range.SetFontSize(size);
        range.SetFontName("Arial");
        int lines = range.CountLines();
        EXPECT_GT(lines, 2);

        // Drawn as the renderer draws the same body: top left at 0, 0.
        pugi::xml_node body = box->Node().child("p:txBody");
        CDrawingTheme theme(slide->Theme());
        CDrawingContext context;
        context.theme = &theme;
        Drawn drawn(body, box->InheritedText(body), 200, 300, context);
        std::vector<std::pair<int, int>> bands = drawn.Bands();
        ASSERT_EQ(static_cast<int>(bands.size()), lines);
        for (int l = 1; l <= lines; ++l)
        {
            CPptTextRange line = range.Lines(l);
            double top = 2 * line.GetBoundTop(), bottom = top + 2 * line.GetBoundHeight();
            EXPECT_GE(bands[static_cast<size_t>(l - 1)].first, top - 1) << l;
            EXPECT_LE(bands[static_cast<size_t>(l - 1)].second, bottom + 1) << l;
            // The line's characters stand where its ink is, give or take the
            // letters' side bearings and the ink's whole pixels.
            Drawn::Box ink = drawn.Ink(Drawn::Dark, bands[static_cast<size_t>(l - 1)].first,
                                       bands[static_cast<size_t>(l - 1)].second);
            EXPECT_NEAR(ink.left, 2 * line.GetBoundLeft(), 0.3 * size + 1) << l;
            EXPECT_NEAR(ink.right, 2 * (line.GetBoundLeft() + line.GetBoundWidth()), 0.3 * size + 1)
                << l;
        }
    }
    app->Quit();
}

// A number stays with the solidus or colon before it ("HTTP/1.1",
// "rv:1.8"): the line breaks before the word instead.
TEST(DrawingText, ANumberStaysWithTheSignBeforeIt)
{
    struct Case
    {
        const char* text;
        double width; // fits the first word and the sign, not the number
        const char* secondLine;
    };
    const Case cases[] = {
        {"Version HTTP/1.1", 160, "HTTP/1.1"},
        {"Firefox rv:1.8.1", 125, "rv:1.8.1"},
        // A letter after the sign may still begin a line.
        {"Version HTTP/abc", 160, "abc"},
    };
    auto app = CPptApplication::Connect();
    auto pres = app->GetPresentations().Add(0);
    auto slide = pres->GetSlides().Add(1, 12);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        auto box = slide->GetShapes().AddTextbox(1, 0, 0, c.width, 300);
        CPptTextRange range = box->GetTextFrame().GetTextRange();
        range.SetText(c.text);
        range.SetFontSize(20);
        range.SetFontName("Arial");
        ASSERT_EQ(range.CountLines(), 2);
        EXPECT_EQ(range.Lines(2).GetText(), c.secondLine);
    }
    app->Quit();
}

// A line feed or vertical tab inside a run's text breaks the line, in capitals
// as in any other run.
TEST(DrawingText, ALineFeedInARunBreaksTheLineWhateverItsCase)
{
    auto app = CPptApplication::Connect();
    auto pres = app->GetPresentations().Add(0);
    auto slide = pres->GetSlides().Add(1, 12);
    for (const char* caps : {"none", "all"})
        for (const char* text : {"one\ntwo", "one\vtwo"})
        {
            SCOPED_TRACE(std::string(caps) + (text[3] == '\n' ? " line feed" : " vertical tab"));
            auto box = slide->GetShapes().AddTextbox(1, 0, 0, 400, 300);
            CPptTextRange range = box->GetTextFrame().GetTextRange();
            range.SetText("one two");
            range.SetFontName("Arial");
            pugi::xml_node run = box->Node().child("p:txBody").child("a:p").child("a:r");
            run.child("a:rPr").append_attribute("cap") = caps;
            run.child("a:t").text().set(text);
            EXPECT_EQ(range.CountLines(), 2);
        }
    app->Quit();
}
