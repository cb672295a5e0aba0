// Text made to stall or break a slide's drawing: bullet numbers past any
// count, paragraphs of endless lines or runs, more text than a slide can
// show. Each is drawn in a capped child process; what can be seen is laid
// out, and a body that fits is laid out as the measuring lays it out.
#include "office/drawing/CDrawingContext.h"
#include "office/drawing/CDrawingText.h"
#include "office/drawing/CPlainTextLayout.h"
#include "office/drawing/CTextBodyLayout.h"
#include "tests/support/HostileWork.h"

#include <cairo.h>
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using testing_support::Repeat;
using testing_support::WithinMemory;

namespace
{

// A slide 720 by 540 points, a point a pixel.
constexpr int kSlideWidth = 720, kSlideHeight = 540;

std::string Body(const std::string& bodyPr, const std::string& paragraphs)
{
    return "<a:txBody xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\">" + bodyPr +
           paragraphs + "</a:txBody>";
}

std::string TextRun(const std::string& text, int size = 0)
{
    std::string rPr = size ? "<a:rPr sz=\"" + std::to_string(size * 100) + "\"/>" : "";
    return "<a:r>" + rPr + "<a:t>" + text + "</a:t></a:r>";
}

std::string Numbered(const char* scheme, const char* startAt, const std::string& text)
{
    return std::string("<a:p><a:pPr marL=\"0\" indent=\"0\"><a:buAutoNum type=\"") + scheme +
           "\" startAt=\"" + startAt + "\"/></a:pPr>" + TextRun(text) + "</a:p>";
}

// The body drawn over the whole slide; the count of pixels it marks.
long DrawnInk(const std::string& xml)
{
    pugi::xml_document doc;
    if (!doc.load_buffer(xml.data(), xml.size()))
        throw std::runtime_error("bad fixture");
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, kSlideWidth, kSlideHeight);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    CDrawingText::Draw(cr, doc.first_child(), {}, {0, 0, kSlideWidth, kSlideHeight},
                       CDrawingContext());
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    long ink = 0;
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < kSlideHeight; ++y)
        for (int x = 0; x < kSlideWidth; ++x)
        {
            const unsigned char* p = data + y * stride + x * 4;
            ink += p[0] + p[1] + p[2] < 3 * 255; // text shrunk small is grey
        }
    cairo_surface_destroy(surface);
    return ink;
}

struct Laid
{
    bool cut = false;
    double height = 0;
    std::vector<CPlainTextLayout::Line> lines;
};

// The body fitted in a text area `width` by `height` points, laid out down
// to `visible` (0: all of it, as measuring does). Laid out on a thread of
// its own, whose lay-outs are not kept from another's.
Laid Fit(const std::string& xml, double width, double height, double visible)
{
    Laid out;
    std::thread(
        [&]
        {
            pugi::xml_document doc;
            doc.load_buffer(xml.data(), xml.size());
            pugi::xml_node body = doc.first_child();
            CTextBodyLayout::Body settings = CTextBodyLayout::Body::Of(body, {});
            auto layout = CTextBodyLayout::Fitted(body, {}, settings, width, height,
                                                  CDrawingContext(), false, visible);
            out.cut = layout->Cut();
            out.height = layout->Height();
            out.lines = layout->Lines();
        })
        .join();
    return out;
}

// Where the text of a line (each paragraph here is one) starts, after its
// bullet.
double TextStart(const std::string& paragraphs, size_t line = 0)
{
    return Fit(Body("<a:bodyPr wrap=\"none\"/>", paragraphs), 10000, 0, 0).lines.at(line).x.at(0);
}

} // namespace

TEST(HostileText, BulletNumbersStopAtTheLargestStart)
{
    const std::string item = "item";
    const struct
    {
        const char* what;
        std::string hostile;
        std::string bounded;
        size_t line;
    } cases[] = {
        {"letters from the largest int", Numbered("alphaLcPeriod", "2147483647", item),
         Numbered("alphaLcPeriod", "32767", item), 0},
        {"capitals from the largest int", Numbered("alphaUcParenR", "2147483647", item),
         Numbered("alphaUcParenR", "32767", item), 0},
        {"numbers counted past the largest int",
         Numbered("arabicPeriod", "2147483647", item) + Numbered("arabicPeriod", "5", item),
         Numbered("arabicPeriod", "32767", item), 1},
        {"numbers counted past the largest start",
         Numbered("arabicPeriod", "32767", item) + Numbered("arabicPeriod", "5", item),
         Numbered("arabicPeriod", "32767", item), 1},
        {"a start below one", Numbered("arabicPeriod", "-2147483648", item),
         Numbered("arabicPeriod", "1", item), 0},
        {"a start past 64 bits", Numbered("romanUcPeriod", "99999999999999999999999", item),
         Numbered("romanUcPeriod", "32767", item), 0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(TextStart(c.hostile, c.line), TextStart(c.bounded)) << c.what;
    // Below the bound numbering counts on as before.
    EXPECT_DOUBLE_EQ(
        TextStart(Numbered("arabicPeriod", "9", item) + Numbered("arabicPeriod", "1", item), 1),
        TextStart(Numbered("arabicPeriod", "10", item)));
}

// Each hostile body is drawn in a child capped at 512 MB, and something of
// it is seen on the slide.
TEST(HostileText, BodiesTooLongToSeeAreDrawnWithinMemory)
{
    const std::string autofit = "<a:bodyPr><a:normAutofit/></a:bodyPr>";
    const std::string plain = "<a:bodyPr/>";
    const struct
    {
        const char* what;
        std::function<std::string()> body;
    } cases[] = {
        {"lettered bullet from the largest int",
         [&] { return Body(plain, Numbered("alphaLcPeriod", "2147483647", "item")); }},
        {"numbered bullets past the largest int",
         [&]
         {
             return Body(plain, Numbered("arabicPeriod", "2147483647", "item") +
                                    Numbered("arabicPeriod", "2147483647", "item"));
         }},
        {"40,000 line breaks in one paragraph", [&]
         { return Body(plain, "<a:p>" + TextRun("top") + Repeat("<a:br/>", 40000) + "</a:p>"); }},
        {"40,000 runs in one paragraph",
         [&] { return Body(plain, "<a:p>" + Repeat(TextRun("word "), 40000) + "</a:p>"); }},
        {"300 kB of words in an autofit box", [&]
         { return Body(autofit, "<a:p>" + TextRun(Repeat("lorem ipsum ", 25000)) + "</a:p>"); }},
        {"one 1 MB run without spaces",
         [&] { return Body(plain, "<a:p>" + TextRun(Repeat("x", 1 << 20)) + "</a:p>"); }},
        {"20,000 paragraphs in an autofit box",
         [&] { return Body(autofit, Repeat("<a:p>" + TextRun("line") + "</a:p>", 20000)); }},
        {"20,000 paragraphs spaced 1 %",
         [&]
         {
             return Body(plain, Repeat("<a:p><a:pPr><a:lnSpc><a:spcPct val=\"1000\"/></a:lnSpc>"
                                       "</a:pPr>" +
                                           TextRun("line") + "</a:p>",
                                       20000));
         }},
        {"20,000 paragraphs spaced 0.01 pt",
         [&]
         {
             return Body(plain, Repeat("<a:p><a:pPr><a:lnSpc><a:spcPts val=\"1\"/></a:lnSpc>"
                                       "</a:pPr>" +
                                           TextRun("a") + "</a:p>",
                                       20000));
         }},
    };
    for (const auto& c : cases)
    {
        const std::string xml = c.body();
        EXPECT_TRUE(WithinMemory(512,
                                 [&]
                                 {
                                     if (DrawnInk(xml) == 0)
                                         throw std::runtime_error("nothing drawn");
                                 }))
            << c.what;
    }
}

// Drawing a body longer than the slide lays out its lines down to the
// limit and no further, or as many characters as a slide could show: a
// shrinking box is shrunk as far as it goes, still cut short.
TEST(HostileText, OnlyWhatCanBeSeenIsLaidOut)
{
    const double visible = 1080;
    const std::string words = Repeat("lorem ipsum ", 20000);
    const struct
    {
        const char* what;
        std::string xml;
        bool toTheLimit; // else the characters ran out first
    } cases[] = {
        {"words", Body("<a:bodyPr/>", "<a:p>" + TextRun(words) + "</a:p>"), true},
        {"words shrunk",
         Body("<a:bodyPr><a:normAutofit/></a:bodyPr>", "<a:p>" + TextRun(words) + "</a:p>"), false},
        {"a run without spaces",
         Body("<a:bodyPr/>", "<a:p>" + TextRun(Repeat("x", 300000)) + "</a:p>"), true},
        {"line breaks",
         Body("<a:bodyPr/>", "<a:p>" + Repeat(TextRun("a") + "<a:br/>", 5000) + "</a:p>"), true},
        {"paragraphs", Body("<a:bodyPr/>", Repeat("<a:p>" + TextRun("line") + "</a:p>", 5000)),
         true},
        {"paragraphs spaced 0.01 pt",
         Body("<a:bodyPr/>", Repeat("<a:p><a:pPr><a:lnSpc><a:spcPts val=\"1\"/></a:lnSpc></a:pPr>" +
                                        TextRun("a") + "</a:p>",
                                    20000)),
         false},
        {"paragraphs in two columns",
         Body("<a:bodyPr numCol=\"2\"/>", Repeat("<a:p>" + TextRun("line") + "</a:p>", 5000)),
         true},
    };
    for (const auto& c : cases)
    {
        const Laid laid = Fit(c.xml, kSlideWidth, kSlideHeight, visible);
        ASSERT_FALSE(laid.lines.empty()) << c.what;
        EXPECT_TRUE(laid.cut) << c.what;
        size_t chars = 0;
        for (const CPlainTextLayout::Line& line : laid.lines)
            chars += line.length;
        EXPECT_LE(chars, 100000u) << c.what;
        EXPECT_LE(laid.lines.size(), 5000u) << c.what;
        if (c.toTheLimit)
            EXPECT_GE(laid.height, visible - 3 * laid.lines.back().height) << c.what;
    }
}

// Bodies that fit what can be seen are laid out for drawing exactly as for
// measuring, which lays out all: a plain paragraph, mixed sizes over broken
// lines, bullets, a box its text overflows a little, an autofit box that
// shrinks its text, and a paragraph longer than the first part laid out.
TEST(HostileText, BodiesThatCanBeSeenLayOutAsBefore)
{
    const std::string words = "The quick brown fox jumps over the lazy dog again and again. ";
    const struct
    {
        const char* what;
        std::string xml;
        double width, height;
    } cases[] = {
        {"a plain paragraph", Body("<a:bodyPr/>", "<a:p>" + TextRun(words) + "</a:p>"), 300, 100},
        {"mixed sizes over breaks",
         Body("<a:bodyPr/>", "<a:p>" + TextRun(words, 12) + TextRun(words + words, 30) + "<a:br/>" +
                                 TextRun("small", 8) + TextRun(words, 44) + "</a:p>"),
         300, 400},
        {"bullets",
         Body("<a:bodyPr/>",
              Numbered("arabicPeriod", "3", words) + Numbered("alphaLcParenR", "1", words + words)),
         300, 300},
        {"two columns",
         Body("<a:bodyPr numCol=\"2\"/>", Repeat("<a:p>" + TextRun(words) + "</a:p>", 10)), 600,
         200},
        {"an autofit box that shrinks",
         Body("<a:bodyPr><a:normAutofit fontScale=\"90000\" lnSpcReduction=\"10000\"/></a:bodyPr>",
              Repeat("<a:p>" + TextRun(words, 24) + "</a:p>", 8)),
         400, 300},
        {"a paragraph longer than its first part",
         Body("<a:bodyPr/>", "<a:p>" + TextRun(Repeat(words, 150)) + "</a:p>"), 700, 3000},
    };
    for (const auto& c : cases)
    {
        const Laid drawn = Fit(c.xml, c.width, c.height, std::max(c.height, 540.0) + 540);
        const Laid measured = Fit(c.xml, c.width, c.height, 0);
        EXPECT_FALSE(drawn.cut) << c.what;
        EXPECT_EQ(drawn.height, measured.height) << c.what;
        ASSERT_EQ(drawn.lines.size(), measured.lines.size()) << c.what;
        for (size_t k = 0; k < drawn.lines.size(); ++k)
        {
            const CPlainTextLayout::Line &a = drawn.lines[k], &b = measured.lines[k];
            EXPECT_EQ(a.start, b.start) << c.what << " line " << k;
            EXPECT_EQ(a.length, b.length) << c.what << " line " << k;
            EXPECT_EQ(a.top, b.top) << c.what << " line " << k;
            EXPECT_EQ(a.height, b.height) << c.what << " line " << k;
            EXPECT_EQ(a.x, b.x) << c.what << " line " << k;
        }
    }
}

// Measuring lays out every line, however many: each line finds its runs
// where the last one left off, not by a scan of the whole paragraph.
TEST(HostileText, MeasuringLaysOutEveryLineOfALongParagraph)
{
    const struct
    {
        const char* what;
        std::string paragraph;
        size_t lines;
    } cases[] = {
        {"40,000 line breaks", Repeat("<a:br/>", 40000), 40000},
        {"40,000 runs each broken", Repeat(TextRun("word") + "<a:br/>", 40000), 40000},
    };
    for (const auto& c : cases)
    {
        const Laid laid = Fit(Body("<a:bodyPr/>", "<a:p>" + c.paragraph + "</a:p>"), 300, 100, 0);
        EXPECT_FALSE(laid.cut) << c.what;
        ASSERT_GE(laid.lines.size(), c.lines) << c.what;
        EXPECT_NEAR(laid.lines[c.lines - 1].top, (c.lines - 1) * 18 * 1.2, 1) << c.what;
    }
}
