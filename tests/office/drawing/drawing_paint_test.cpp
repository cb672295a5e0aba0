// Fills, lines and pictures drawn into a small image, checked at the pixels
// that tell one drawing from another; the picture cache's refusals.
#include "app/CResponseApp.h"
#include "office/drawing/CDrawingContext.h"
#include "office/drawing/CDrawingPaint.h"
#include "office/drawing/CMetafilePicture.h"
#include "office/drawing/CPictureCache.h"
#include "office/package/COpcPackage.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <malloc.h>
#include <stb/stb_image_write.h>
#include <sys/resource.h>
#include <zlib.h>

#include <cmath>
#include <fstream>
#include <future>
#include <iterator>
#include <sstream>
#include <system_error>
#include <thread>
#include <vector>

namespace
{

using testing_support::TempDir;

// The tests draw through CDrawingPaint or CPictureCache and compare single pixels, sizes and log
// lines with expected values. Paint tests parse a small XML fragment, lay a path on a Canvas, call
// Fill, Stroke or Picture and probe the result. Picture tests wrap bytes, largely built in memory,
// in a package made by Deck, whose slide reaches them through relationship ids, and ask a cache
// for the decoded surface. The surfaces belong to the cache, so a test reads them while its cache
// lives and does not destroy them. LogCapture diverts the application's one shared log path for
// its lifetime, so a log count covers what happened since it was made.
struct Rgb
{
    // Plain ints from 0 to 255 rather than bytes, so that Near can subtract two channels and get a
    // negative difference without wrapping.
    int r, g, b;
};

// Failed expectations stream colours into their messages through this operator, so a failure shows
// the colour found beside the one wanted.
std::ostream& operator<<(std::ostream& out, const Rgb& c)
{
    return out << "(" << c.r << "," << c.g << "," << c.b << ")";
}

// A white 100 x 100 image whose user space is `scale` pixels per point.
class Canvas
{
public:
    // The image stays 100 x 100 device pixels whatever the scale, so a scale of 4 leaves a user
    // space of 25 x 25 points. The context is made from m_surface, which works because m_surface
    // is declared before m_cr and members are initialised in the order of their declaration.
    explicit Canvas(double scale = 1)
        : m_surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 100, 100)),
          m_cr(cairo_create(m_surface))
    {
        // A new ARGB32 image is transparent black. Painting it opaque white makes an untouched
        // pixel read as kWhite, and with full alpha the premultiplied channels At reads are the
        // plain colours.
        cairo_set_source_rgb(m_cr, 1, 1, 1);
        cairo_paint(m_cr);
        cairo_scale(m_cr, scale, scale);
    }
    // Gives back the two references the constructor took. The context holds a reference of its own
    // to the surface, which goes with the context.
    ~Canvas()
    {
        cairo_destroy(m_cr);
        cairo_surface_destroy(m_surface);
    }
    cairo_t* Cr() const { return m_cr; }
    // Takes device pixels, not points, so the canvas's scale has no part in x and y. Nothing
    // checks the range: both must lie between 0 and 99.
    Rgb At(int x, int y) const
    {
        // Cairo may hold back drawing until it is flushed; reading the data without this could
        // show an older state of the image.
        cairo_surface_flush(m_surface);
        // The stride counts bytes and may exceed four times the width, so the row is found by byte
        // arithmetic before the pointer becomes one to 32-bit pixels.
        const auto* row =
            reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(m_surface) +
                                              y * cairo_image_surface_get_stride(m_surface));
        // An ARGB32 pixel is one word in the machine's byte order: alpha on top, then red, green
        // and blue. Shifting the word gives the same channels on machines of either byte order;
        // the alpha is dropped.
        const uint32_t p = row[x];
        return {int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF)};
    }
    void Save(const std::string& path) const
    {
        cairo_surface_write_to_png(m_surface, path.c_str());
    }

private:
    cairo_surface_t* m_surface;
    cairo_t* m_cr;
};

// Compares channel by channel with the tolerance included, so {130, 0, 125} is near kMid at a
// tolerance of 3 but not at 2. A tolerance of 0 asks for the very same colour.
bool Near(Rgb a, Rgb b, int tolerance)
{
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

// One device pixel and the colour expected there. The tolerance is not part of it: the loop that
// checks the probes chooses one for its whole table.
struct Probe
{
    int x, y;
    Rgb colour;
};

// The returned node points into `doc`, so the document must outlive the node, and parsing into the
// same document again makes earlier nodes useless. The fragments use prefixes such as a: and r:
// without declaring them, which pugixml accepts because it treats a prefix as part of the name.
// EXPECT is used since ASSERT cannot return from a function that has a value to return.
pugi::xml_node Parse(pugi::xml_document& doc, const std::string& xml)
{
    EXPECT_TRUE(doc.load_string(xml.c_str())) << xml;
    return doc.first_child();
}

// kMid is the halfway point of a red to blue gradient: 255 / 2 is 127.5, rounded up to 128 in both
// channels.
constexpr Rgb kRed{255, 0, 0}, kBlue{0, 0, 255}, kGreen{0, 255, 0}, kWhite{255, 255, 255},
    kBlack{0, 0, 0}, kMid{128, 0, 128};
// Holds the stop list alone; each case wraps it in its own a:gradFill with the direction or path
// under test. Stop positions run from 0 to 100000, thousandths of a percent.
const char* const kRedToBlue = "<a:gsLst><a:gs pos=\"0\"><a:srgbClr val=\"FF0000\"/></a:gs>"
                               "<a:gs pos=\"100000\"><a:srgbClr val=\"0000FF\"/></a:gs></a:gsLst>";

// Starts a new path first, since a path drawn earlier on the same context would otherwise be
// filled along with this one. The box is in user space, so it is scaled and turned with the
// context.
void Rectangle(cairo_t* cr, const CShapeGeometry::Rect& box)
{
    cairo_new_path(cr);
    cairo_rectangle(cr, box.left, box.top, box.Width(), box.Height());
}

// A table of fills, each painted on a fresh canvas. The probes sit where a likely mistake shows:
// on both ends and the middle of a gradient, off its axis, or on neighbouring squares of a
// pattern.
TEST(DrawingPaint, FillsPaintTheirTellingPixels)
{
    struct Case
    {
        const char* what;
        std::string xml;
        CShapeGeometry::Rect box;
        // Expected gradient colours follow from the share of the way to the last stop. In the
        // square rectangle gradient, the pixel 10 below the top edge is 40 of 50 from the centre,
        // 0.8 of the way: blue 255 * 0.8 = 204, red 51. In the wide one a margin of 5.5 out of 25
        // gives 0.78: blue 199, red 56. For the circle, 35 of the 70.7 to the corner is about
        // half.
        std::vector<Probe> probes;
        // Left out by the cases that need no shading. The numbers of the two that set it: darkened
        // red is 255 * 3 / 5 = 153, and lightened blue gains 255 * 2 / 5 = 102 in red and green
        // while its blue stays at 255.
        CShapeGeometry::Shade shade = CShapeGeometry::Shade::Normal;
        // Pattern cases use 4, where a box of 25 points covers the 100 pixels and a pattern pixel
        // is large enough to probe. A cell of eight pattern pixels is then 24 device pixels high,
        // so the horizontal line's row at y = 1 comes back at y = 25, while y = 22 is still the
        // last row of the first cell.
        double scale = 1;
    } cases[] = {
        {"solid",
         "<a:solidFill><a:srgbClr val=\"FF0000\"/></a:solidFill>",
         {0, 0, 100, 100},
         {{50, 50, kRed}}},
        {"darkened path takes three fifths of the colour",
         "<a:solidFill><a:srgbClr val=\"FF0000\"/></a:solidFill>",
         {0, 0, 100, 100},
         {{50, 50, {153, 0, 0}}},
         CShapeGeometry::Shade::Darken},
        {"lightened path is blended two fifths toward white",
         "<a:solidFill><a:srgbClr val=\"0000FF\"/></a:solidFill>",
         {0, 0, 100, 100},
         {{50, 50, {102, 102, 255}}},
         CShapeGeometry::Shade::Lighten},
        {"linear left to right: ends and middle",
         std::string("<a:gradFill>") + kRedToBlue + "<a:lin ang=\"0\"/></a:gradFill>",
         {0, 0, 100, 100},
         {{0, 50, kRed}, {99, 50, kBlue}, {50, 10, kMid}, {50, 90, kMid}}},
        {"linear downward",
         std::string("<a:gradFill>") + kRedToBlue + "<a:lin ang=\"5400000\"/></a:gradFill>",
         {0, 0, 100, 100},
         {{50, 0, kRed}, {50, 99, kBlue}, {5, 50, kMid}}},
        {"three stops: the middle one halfway",
         "<a:gradFill><a:gsLst><a:gs pos=\"100000\"><a:srgbClr val=\"0000FF\"/></a:gs>"
         "<a:gs pos=\"0\"><a:srgbClr val=\"FF0000\"/></a:gs>"
         "<a:gs pos=\"50000\"><a:srgbClr val=\"00FF00\"/></a:gs></a:gsLst>"
         "<a:lin ang=\"0\"/></a:gradFill>",
         {0, 0, 100, 100},
         {{0, 50, kRed}, {50, 50, kGreen}, {99, 50, kBlue}}},
        {"scaled 45 degrees: the box's other diagonal is the middle",
         std::string("<a:gradFill>") + kRedToBlue +
             "<a:lin ang=\"2700000\" scaled=\"1\"/></a:gradFill>",
         {0, 0, 100, 50},
         {{0, 0, kRed}, {99, 49, kBlue}, {97, 1, kMid}, {2, 48, kMid}}},
        {"unscaled 45 degrees: isolines stay at 45 degrees",
         std::string("<a:gradFill>") + kRedToBlue +
             "<a:lin ang=\"2700000\" scaled=\"0\"/></a:gradFill>",
         {0, 0, 100, 50},
         {{0, 0, kRed}, {99, 49, kBlue}, {74, 1, kMid}, {26, 48, kMid}}},
        {"laid on the tile rectangle, padded beyond",
         std::string("<a:gradFill>") + kRedToBlue +
             "<a:lin ang=\"0\"/><a:tileRect r=\"50000\"/></a:gradFill>",
         {0, 0, 100, 100},
         {{0, 50, kRed}, {25, 50, kMid}, {49, 50, kBlue}, {90, 50, kBlue}}},
        {"circle from the centre out to the corners",
         std::string("<a:gradFill>") + kRedToBlue +
             "<a:path path=\"circle\"><a:fillToRect l=\"50000\" t=\"50000\" r=\"50000\" "
             "b=\"50000\"/></a:path></a:gradFill>",
         {0, 0, 100, 100},
         {{50, 50, kRed}, {0, 0, kBlue}, {50, 15, {130, 0, 125}}}},
        {"rectangle: rings are rectangles, the edges' middles are the last stop",
         std::string("<a:gradFill>") + kRedToBlue +
             "<a:path path=\"rect\"><a:fillToRect l=\"50000\" t=\"50000\" r=\"50000\" "
             "b=\"50000\"/></a:path></a:gradFill>",
         {0, 0, 100, 100},
         {{50, 50, kRed},
          {50, 0, kBlue},
          {0, 50, kBlue},
          {50, 10, {51, 0, 204}},
          {25, 50, kMid},
          {75, 75, kMid}}},
        {"wide rectangle: rings keep an even margin, the innermost a line",
         std::string("<a:gradFill>") + kRedToBlue +
             "<a:path path=\"rect\"><a:fillToRect l=\"50000\" t=\"50000\" r=\"50000\" "
             "b=\"50000\"/></a:path></a:gradFill>",
         {0, 0, 100, 50},
         {{30, 25, kRed}, {69, 24, kRed}, {5, 25, {56, 0, 199}}, {50, 5, {56, 0, 199}}}},
        {"rectangle from the top left corner",
         std::string("<a:gradFill>") + kRedToBlue +
             "<a:path path=\"rect\"><a:fillToRect r=\"100000\" "
             "b=\"100000\"/></a:path></a:gradFill>",
         {0, 0, 100, 100},
         {{0, 0, kRed}, {99, 99, kBlue}, {50, 10, kMid}, {10, 50, kMid}}},
        // A pattern pixel is 0.75 pt: 3 device pixels at 4 pixels per point.
        {"pct50 is a checkerboard of cell pixels",
         "<a:pattFill prst=\"pct50\"><a:fgClr><a:srgbClr val=\"000000\"/></a:fgClr>"
         "<a:bgClr><a:srgbClr val=\"FFFFFF\"/></a:bgClr></a:pattFill>",
         {0, 0, 25, 25},
         {{1, 1, kBlack}, {4, 1, kWhite}, {4, 4, kBlack}, {1, 4, kWhite}},
         CShapeGeometry::Shade::Normal,
         4},
        {"horz: one foreground row in eight",
         "<a:pattFill prst=\"horz\"><a:fgClr><a:srgbClr val=\"FF0000\"/></a:fgClr>"
         "<a:bgClr><a:srgbClr val=\"0000FF\"/></a:bgClr></a:pattFill>",
         {0, 0, 25, 25},
         {{1, 1, kRed}, {1, 4, kBlue}, {13, 1, kRed}, {1, 25, kRed}, {1, 22, kBlue}},
         CShapeGeometry::Shade::Normal,
         4},
        {"lgCheck: four by four squares",
         "<a:pattFill prst=\"lgCheck\"><a:fgClr><a:srgbClr val=\"000000\"/></a:fgClr>"
         "<a:bgClr><a:srgbClr val=\"FFFFFF\"/></a:bgClr></a:pattFill>",
         {0, 0, 25, 25},
         {{10, 10, kBlack}, {13, 1, kWhite}, {13, 13, kBlack}, {1, 13, kWhite}},
         CShapeGeometry::Shade::Normal,
         4},
        {"pct25 sets a quarter of a cell",
         "<a:pattFill prst=\"pct25\"><a:fgClr><a:srgbClr val=\"000000\"/></a:fgClr>"
         "<a:bgClr><a:srgbClr val=\"FFFFFF\"/></a:bgClr></a:pattFill>",
         {0, 0, 25, 25},
         {{1, 1, kBlack}, {4, 1, kWhite}, {7, 1, kBlack}, {1, 4, kWhite}},
         CShapeGeometry::Shade::Normal,
         4},
    };
    CDrawingContext context;
    for (const Case& c : cases)
    {
        Canvas canvas(c.scale);
        // Has to match the scale of the canvas just made, because this one context serves the
        // whole table and would otherwise carry the value of the case before.
        context.pixelsPerPoint = c.scale;
        pugi::xml_document doc;
        Rectangle(canvas.Cr(), c.box);
        EXPECT_TRUE(CDrawingPaint::Fill(canvas.Cr(), Parse(doc, c.xml), context, c.box, c.shade))
            << c.what;
        // The extents come back in user space, so they compare with the box without regard to the
        // scale. A fill that consumed the path would leave extents of zero.
        double x0, y0, x1, y1;
        cairo_path_extents(canvas.Cr(), &x0, &y0, &x1, &y1);
        EXPECT_EQ(x1 - x0, c.box.Width()) << c.what << ": the path is kept";
        // A gradient from red to blue over 100 pixels changes a channel by about 2.6 levels a
        // pixel, so a tolerance of 12 forgives a shift of under five pixels, yet tells the ends,
        // the middle and a fifth of the way apart.
        for (const Probe& p : c.probes)
            EXPECT_TRUE(Near(canvas.At(p.x, p.y), p.colour, 12))
                << c.what << " at " << p.x << "," << p.y << ": " << canvas.At(p.x, p.y)
                << " expected " << p.colour;
    }
}

// Fill must report false, and leave the canvas as it was, both for the kinds that ask for no paint
// and for kinds that lack what they need: a colour, a gradient stop, a picture or a pattern's
// name. The context here has no package or picture cache set, and none is needed to find that out.
TEST(DrawingPaint, NothingFillsPaintNothing)
{
    CDrawingContext context;
    for (const char* xml :
         {"<a:noFill/>", "<a:grpFill/>", "<a:solidFill/>", "<a:gradFill><a:gsLst/></a:gradFill>",
          "<a:blipFill/>", "<a:pattFill/>"})
    {
        Canvas canvas;
        pugi::xml_document doc;
        Rectangle(canvas.Cr(), {0, 0, 100, 100});
        EXPECT_FALSE(CDrawingPaint::Fill(canvas.Cr(), Parse(doc, xml), context, {0, 0, 100, 100}))
            << xml;
        // With a tolerance of 0, even a faint trace of paint at the centre fails.
        EXPECT_TRUE(Near(canvas.At(50, 50), kWhite, 0)) << xml;
    }
}

// A fill that many shapes share is copied once without the stops that
// repeat the one before them at their place (a theme's gradient of
// hundreds of thousands of one stop was read again for every pie slice),
// and the copy paints as the fill does.
TEST(DrawingPaint, ACopiedFillLeavesOutRepeatedStopsAndPaintsTheSame)
{
    // Each string is the tail of a stop, colour and closing tag together; at() writes the opening
    // tag with the position. A stop without a position is written as a bare opening tag in its
    // case.
    const std::string red = "<a:srgbClr val=\"FF0000\"/></a:gs>",
                      blue = "<a:srgbClr val=\"0000FF\"/></a:gs>";
    auto at = [](const char* pos) { return std::string("<a:gs pos=\"") + pos + "\">"; };
    const struct
    {
        const char* what;
        std::string stops;
        // How many stops the copy should hold. A stop goes only when both colour and place equal
        // those of the stop before it in order of place. Red at 0, blue at 100000 and red at 0
        // sort to red, red, blue and keep 2. Red, blue, red at 50000 all stay, since the order of
        // different colours at one place decides what shows on either side of it.
        size_t kept;
    } cases[] = {
        {"one stop three times at one place",
         at("50000") + red + at("50000") + red + at("50000") + red, 1},
        {"a stop without a place and the same at 0",
         "<a:gs>" + red + at("0") + red + at("100000") + blue, 2},
        {"one colour at two places", at("0") + red + at("100000") + red, 2},
        {"a stop between two the same at one place",
         at("50000") + red + at("50000") + blue + at("50000") + red + at("100000") + blue, 4},
        {"repeated after another place: sorted, it follows its twin",
         at("0") + red + at("100000") + blue + at("0") + red, 2},
        {"the same colour shaded apart",
         at("0") + red + at("0") +
             "<a:srgbClr val=\"FF0000\"><a:shade val=\"50000\"/></a:srgbClr></a:gs>" +
             at("100000") + blue,
         3},
    };
    CDrawingContext context;
    for (const auto& c : cases)
    {
        // The copy goes into a document of its own, so it is checked as a fill that stands without
        // its source's document being its parent.
        pugi::xml_document doc, copies;
        pugi::xml_node fill = Parse(doc, "<a:gradFill rotWithShape=\"1\"><a:gsLst>" + c.stops +
                                             "</a:gsLst><a:lin ang=\"0\"/></a:gradFill>");
        // The copy is added beneath the element given and returned, so the test can count its
        // stops and paint from it directly.
        pugi::xml_node copy = CDrawingPaint::AppendFill(copies.append_child("c"), fill);
        const auto stops = copy.child("a:gsLst").children("a:gs");
        // Walks the children to count them. Only elements named a:gs are in the range, so anything
        // else in the list does not count.
        EXPECT_EQ(size_t(std::distance(stops.begin(), stops.end())), c.kept) << c.what;
        // The attributes of the fill element must be copied too; without this one a copied
        // gradient could behave differently on a turned shape.
        EXPECT_STREQ(copy.attribute("rotWithShape").value(), "1") << c.what;
        Canvas before, after;
        // Paints the original and the copy under the same conditions, one canvas each. The pairs
        // hold canvas pointers and node handles, so no drawing or XML is copied.
        for (auto [canvas, painted] : {std::pair(&before, fill), std::pair(&after, copy)})
        {
            Rectangle(canvas->Cr(), {0, 0, 100, 100});
            CDrawingPaint::Fill(canvas->Cr(), painted, context, {0, 0, 100, 100});
        }
        // One row is enough, since a gradient at angle 0 changes only from left to right. The
        // tolerance is 0: leaving out repeated stops must not move a single level.
        for (int x = 0; x < 100; ++x)
            ASSERT_TRUE(Near(before.At(x, 50), after.At(x, 50), 0)) << c.what << " at " << x;
    }
}

// The same gradient, red on the left to blue on the right, is painted on a turned shape with
// rotWithShape set to 1 and to 0. The first follows the shape, the second keeps to the page.
TEST(DrawingPaint, AGradientThatStaysUprightIgnoresTheShapesTurn)
{
    CDrawingContext context;
    for (bool turns : {true, false})
    {
        Canvas canvas;
        // The shape turned a quarter clockwise about the image's centre.
        cairo_translate(canvas.Cr(), 50, 50);
        // Between the two translations the rotation is about (50, 50), so the square box lands on
        // itself and both rounds fill the same pixels. With y running downward, a positive angle
        // turns clockwise: the box's left edge becomes the top edge of the image.
        cairo_rotate(canvas.Cr(), M_PI / 2);
        cairo_translate(canvas.Cr(), -50, -50);
        pugi::xml_document doc;
        Rectangle(canvas.Cr(), {0, 0, 100, 100});
        CDrawingPaint::Fill(canvas.Cr(),
                            Parse(doc, std::string("<a:gradFill rotWithShape=\"") +
                                           (turns ? "1" : "0") + "\">" + kRedToBlue +
                                           "<a:lin ang=\"0\"/></a:gradFill>"),
                            context, {0, 0, 100, 100});
        // Turned with the shape the gradient runs downward on the page.
        EXPECT_TRUE(Near(canvas.At(50, 1), turns ? kRed : kMid, 12)) << turns;
        // The pair of probes tells the two directions apart. Turned, the top is red and the left
        // edge lies halfway; upright, the left edge is red and the top lies halfway.
        EXPECT_TRUE(Near(canvas.At(1, 50), turns ? kMid : kRed, 12)) << turns;
    }
}

// Builds a path from its segments and leaves its other fields at their defaults. The path stays
// open, which the line ends need in order to be drawn.
CShapeGeometry::Path LinePath(std::initializer_list<CShapeGeometry::Segment> segments)
{
    CShapeGeometry::Path path;
    path.segments = segments;
    return path;
}

// A segment has room for three x and three y values. A move or a line uses the first of each and
// fills the rest with zeros; a cubic uses the three as two control points and an end point.
CShapeGeometry::Segment MoveTo(double x, double y)
{
    return {CShapeGeometry::Segment::Move, {x, 0, 0}, {y, 0, 0}};
}

CShapeGeometry::Segment LineTo(double x, double y)
{
    return {CShapeGeometry::Segment::Line, {x, 0, 0}, {y, 0, 0}};
}

// Each case gives the line elements to Stroke in order of precedence, and probes along and across
// the line. Widths are in EMU, 12700 to the point: 50800 is 4 points, and so 4 pixels on this
// canvas.
TEST(DrawingPaint, LinesShowWidthDashCompoundAndEnds)
{
    // Runs along y = 50, a boundary between pixel rows, so an even width covers whole rows: 4
    // points cover rows 48 to 51 and leave 46 and 53 white. The hairline case uses y = 50.5
    // instead, the middle of a row, so that one device pixel does not spread over two rows.
    const CShapeGeometry::Path across = LinePath({MoveTo(10, 50), LineTo(90, 50)});
    // Leaves (10, 10), has control points (50, 10) and (50, 50) and ends at (90, 50). It arrives
    // level, whereas the straight line between its ends slopes, so an arrowhead laid along that
    // slope would miss the probes.
    const CShapeGeometry::Path curve =
        LinePath({MoveTo(10, 10), {CShapeGeometry::Segment::Cubic, {50, 50, 90}, {10, 50, 50}}});
    const std::string red = "<a:solidFill><a:srgbClr val=\"FF0000\"/></a:solidFill>";
    struct Case
    {
        const char* what;
        // The shape's own line comes first and the style's line after it. A property is taken from
        // the first that states it: a width alone in the first still takes its colour from the
        // second, and an a:noFill in the first counts as stated, so the second's colour is not
        // used.
        std::vector<std::string> lines;
        CShapeGeometry::Path path;
        // Worked for the dash at 4 pixels wide: 16 on and 12 off from x = 10 gives red to 26,
        // white to 38 and red again, hence the probes at 24, 28, 36 and 40. The custom dash is 8
        // on and 4 off: red to 18, white to 22. The double line is 9 wide, so its gap runs from
        // 48.5 to 51.5.
        std::vector<Probe> probes;
    } cases[] = {
        {"4 pt wide",
         {"<a:ln w=\"50800\">" + red + "</a:ln>"},
         across,
         {{50, 48, kRed}, {50, 51, kRed}, {50, 46, kWhite}, {50, 53, kWhite}, {92, 50, kWhite}}},
        {"width from the first, colour from the style's line",
         {"<a:ln w=\"101600\"/>", "<a:ln w=\"12700\">" + red + "</a:ln>"},
         across,
         {{50, 47, kRed}, {50, 52, kRed}}},
        {"the shape's colour wins over the style's",
         {"<a:ln><a:solidFill><a:srgbClr val=\"0000FF\"/></a:solidFill></a:ln>",
          "<a:ln w=\"50800\">" + red + "</a:ln>"},
         across,
         {{50, 50, kBlue}}},
        {"hairline: one device pixel",
         {"<a:ln w=\"0\">" + red + "</a:ln>"},
         LinePath({MoveTo(10, 50.5), LineTo(90, 50.5)}),
         {{50, 50, kRed}, {50, 49, kWhite}, {50, 51, kWhite}}},
        {"dash: 4 widths on, 3 off",
         {"<a:ln w=\"50800\">" + red + "<a:prstDash val=\"dash\"/></a:ln>"},
         across,
         {{12, 50, kRed}, {24, 50, kRed}, {28, 50, kWhite}, {36, 50, kWhite}, {40, 50, kRed}}},
        {"round dots keep their pitch: 1 width on, 3 off",
         {"<a:ln w=\"50800\" cap=\"rnd\">" + red + "<a:prstDash val=\"dot\"/></a:ln>"},
         across,
         {{10, 50, kRed}, {26, 50, kRed}, {18, 50, kWhite}, {14, 50, kWhite}}},
        {"custom dash in thousandths of a percent of the width",
         {"<a:ln w=\"50800\">" + red +
          "<a:custDash><a:ds d=\"200000\" sp=\"100000\"/></a:custDash></a:ln>"},
         across,
         {{11, 50, kRed}, {16, 50, kRed}, {20, 50, kWhite}, {23, 50, kRed}}},
        {"double: the middle third left out",
         {"<a:ln w=\"114300\" cmpd=\"dbl\">" + red + "</a:ln>"},
         across,
         {{50, 46, kRed}, {50, 53, kRed}, {50, 50, kWhite}}},
        {"triangle tail: tip at the end, line drawn short beneath it",
         {"<a:ln w=\"50800\">" + red + "<a:tailEnd type=\"triangle\"/></a:ln>"},
         across,
         {{80, 53, kRed}, {80, 46, kRed}, {89, 48, kWhite}, {89, 51, kWhite}, {92, 50, kWhite}}},
        {"triangle head points back along the first segment",
         {"<a:ln w=\"50800\">" + red + "<a:headEnd type=\"triangle\" w=\"lg\" len=\"sm\"/></a:ln>"},
         across,
         {{15, 55, kRed}, {15, 44, kRed}, {8, 50, kWhite}}},
        {"oval and diamond heads straddle the end",
         {"<a:ln w=\"50800\">" + red +
          "<a:headEnd type=\"oval\"/><a:tailEnd type=\"diamond\"/></a:ln>"},
         across,
         {{7, 50, kRed}, {10, 54, kRed}, {93, 50, kRed}, {90, 54, kRed}}},
        {"a curve's tail follows its last control point, not the chord",
         {"<a:ln w=\"50800\">" + red + "<a:tailEnd type=\"triangle\"/></a:ln>"},
         curve,
         {{81, 53, kRed}, {81, 46, kRed}}},
        {"no fill: no line",
         {"<a:ln w=\"50800\"><a:noFill/></a:ln>", "<a:ln>" + red + "</a:ln>"},
         across,
         {{50, 50, kWhite}}},
    };
    CDrawingContext context;
    for (const Case& c : cases)
    {
        Canvas canvas;
        // Sized once before any parsing: the nodes in `lines` point into these documents, so the
        // documents must stay where they are and live until Stroke has run.
        std::vector<pugi::xml_document> docs(c.lines.size());
        std::vector<pugi::xml_node> lines;
        for (size_t i = 0; i < c.lines.size(); ++i)
            lines.push_back(Parse(docs[i], c.lines[i]));
        // Stroke gets the path as data and not through the context's current path, so it can find
        // the direction at both ends and shorten the line beneath an arrowhead.
        CDrawingPaint::Stroke(canvas.Cr(), lines, context, c.path);
        // Looser than for fills. A probe beside an edge may lie in a pixel the edge crosses, and
        // 40 of 255 lets about a sixth of the other colour in.
        for (const Probe& p : c.probes)
            EXPECT_TRUE(Near(canvas.At(p.x, p.y), p.colour, 40))
                << c.what << " at " << p.x << "," << p.y << ": " << canvas.At(p.x, p.y)
                << " expected " << p.colour;
    }
}

// --- Pictures --------------------------------------------------------------

void Append(void* context, void* data, int size)
{
    // The write callback for stb's functions, with the target string passed as the context. It may
    // be called several times for one picture, so it appends; a string that already holds
    // something keeps it in front.
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), size);
}

// `size` x `size` pixels: red, green / blue, yellow quarters.
std::vector<unsigned char> Quarters(int size)
{
    // Three bytes a pixel, rows one after another without padding, as the stb writers take them.
    std::vector<unsigned char> rgb(size * size * 3);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            unsigned char* p = &rgb[(y * size + x) * 3];
            // The halves begin at size / 2, so in 8 x 8 pixels column 4 is already on the right.
            // Green is set on the whole right half and joins red in the lower right corner, which
            // makes it yellow. With four different corners a crop, flip or swapped channel shows
            // up in a probe.
            const bool right = x >= size / 2, low = y >= size / 2;
            p[0] = (!right && !low) || (right && low) ? 255 : 0;
            p[1] = right ? 255 : 0;
            p[2] = (!right && low) ? 255 : 0;
        }
    return rgb;
}

std::string Png(int size, const std::vector<unsigned char>& rgb)
{
    std::string out;
    // The last argument is the length of a row in bytes: three a pixel, no padding. PNG loses
    // nothing, so decoded pixels can be compared exactly.
    stbi_write_png_to_func(Append, &out, size, size, 3, rgb.data(), size * 3);
    return out;
}

constexpr Rgb kYellow{255, 255, 0};

// A package whose slide shows media/image1 (and image2) through rId1 (rId2).
COpcPackage Deck(const std::string& image1, const std::string& image2 = "")
{
    // The relationship targets are relative to the slide's folder, so ../media/image1.bin comes to
    // ppt/media/image1.bin, the name Surface is asked for. The .bin ending says nothing of the
    // format, which leaves the cache to tell it from the bytes. rId3 names a part that is not put
    // into the package.
    std::map<std::string, std::string> parts = {
        {"ppt/slides/slide1.xml", "<p:sld/>"},
        {"ppt/slides/_rels/slide1.xml.rels",
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" Type=\"image\" Target=\"../media/image1.bin\"/>"
         "<Relationship Id=\"rId2\" Type=\"image\" Target=\"../media/image2.bin\"/>"
         "<Relationship Id=\"rId3\" Type=\"image\" Target=\"../media/gone.png\"/></Relationships>"},
        {"ppt/media/image1.bin", image1},
    };
    // Without a second picture the part is left out altogether and rId2 points at nothing, rather
    // than at an empty part.
    if (!image2.empty())
        parts["ppt/media/image2.bin"] = image2;
    return COpcPackage::FromParts(parts);
}

// The lines the program wrote to its log while this object lived.
class LogCapture
{
public:
    // The members are set up before the body runs, so the old path is saved before it is replaced.
    // The path belongs to the whole program: two captures may be nested, the inner one ending
    // first, but not overlap in another way.
    LogCapture() : m_saved(theApp.m_logFile) { theApp.m_logFile = (m_dir / "log.txt").string(); }
    // The old path is put back before m_dir is destroyed, so nothing is logged to a path in a
    // directory that has ended.
    ~LogCapture() { theApp.m_logFile = m_saved; }
    // Reads the file afresh on each call, so a test can ask again after more work and see the
    // count grow. If nothing was logged and the file does not exist, the stream yields no lines
    // and the result is empty.
    std::vector<std::string> Lines() const
    {
        std::ifstream in(m_dir / "log.txt");
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

private:
    TempDir m_dir;
    std::string m_saved;
};

// One 8 x 8 picture of four colours goes through cropping, stretching, tiling and recolouring. The
// cases share one cache, so a case that altered the kept surface would show in those after it.
TEST(DrawingPaint, PicturesAreCroppedStretchedTiledAndFaded)
{
    COpcPackage package = Deck(Png(8, Quarters(8)));
    CPictureCache cache;
    CDrawingContext context;
    // A blip names its picture by relationship id alone. To find it the context needs the package,
    // the part whose relationships the id belongs to, and the cache that decodes it. The pointers
    // refer to locals here, which outlive the drawing.
    context.package = &package;
    context.part = "ppt/slides/slide1.xml";
    context.pictures = &cache;
    const std::string blip = "<a:blip r:embed=\"rId1\"/>";
    struct Case
    {
        const char* what;
        // Crop and fill rectangles count inward from an edge in thousandths of a percent. A crop
        // of -100000 on the right widens the source to twice the picture, so the picture takes the
        // left 50 pixels and the rest of the box stays white.
        std::string xml;
        // Tiles are 30 pixels wide. Mirrored across, x = 40 is 10 into the second tile, which
        // shows what lies at 20: green. Centred, the middle tile runs from 35 to 65, so 40 is red
        // and 60 green. Greyed red is 255 * 0.299 = 76 and green 255 * 0.587 = 150; the duotone
        // turns that 150 into red 150.
        std::vector<Probe> probes;
    } cases[] = {
        {"stretched into the box",
         "<p:blipFill>" + blip + "<a:stretch/></p:blipFill>",
         {{25, 25, kRed}, {75, 25, kGreen}, {25, 75, kBlue}, {75, 75, kYellow}}},
        {"cropped to its right half",
         "<p:blipFill>" + blip + "<a:srcRect l=\"50000\"/><a:stretch/></p:blipFill>",
         {{25, 25, kGreen}, {75, 25, kGreen}, {25, 75, kYellow}}},
        {"a negative crop pads with nothing",
         "<p:blipFill>" + blip + "<a:srcRect r=\"-100000\"/><a:stretch/></p:blipFill>",
         {{12, 25, kRed}, {37, 25, kGreen}, {75, 25, kWhite}, {75, 75, kWhite}}},
        {"stretched into its fill rectangle",
         "<p:blipFill>" + blip +
             "<a:stretch><a:fillRect l=\"50000\" t=\"50000\"/></a:stretch></p:blipFill>",
         {{25, 25, kWhite}, {60, 60, kRed}, {90, 90, kYellow}}},
        // 8 pixels at 96 per inch make 6 pt; five times that is a 30 pt tile.
        {"tiled from the top left",
         "<p:blipFill>" + blip + "<a:tile sx=\"500000\" sy=\"500000\"/></p:blipFill>",
         {{10, 10, kRed}, {20, 10, kGreen}, {40, 10, kRed}, {10, 20, kBlue}, {70, 10, kRed}}},
        {"tiles mirrored across",
         "<p:blipFill>" + blip + "<a:tile sx=\"500000\" sy=\"500000\" flip=\"x\"/></p:blipFill>",
         {{10, 10, kRed}, {40, 10, kGreen}, {50, 10, kRed}, {70, 10, kRed}}},
        {"tiles centred in the box",
         "<p:blipFill>" + blip + "<a:tile sx=\"500000\" sy=\"500000\" algn=\"ctr\"/></p:blipFill>",
         {{40, 40, kRed}, {60, 40, kGreen}, {40, 60, kBlue}}},
        {"faded to half",
         "<p:blipFill><a:blip r:embed=\"rId1\"><a:alphaModFix amt=\"50000\"/>"
         "</a:blip><a:stretch/></p:blipFill>",
         {{25, 25, {255, 128, 128}}}},
        {"greyed",
         "<p:blipFill><a:blip r:embed=\"rId1\"><a:grayscl/></a:blip><a:stretch/></p:blipFill>",
         {{25, 25, {76, 76, 76}}, {75, 25, {150, 150, 150}}}},
        {"duotone from black to red",
         "<p:blipFill><a:blip r:embed=\"rId1\"><a:duotone><a:srgbClr val=\"000000\"/>"
         "<a:srgbClr val=\"FF0000\"/></a:duotone></a:blip><a:stretch/></p:blipFill>",
         {{75, 25, {150, 0, 0}}}},
    };
    for (const Case& c : cases)
    {
        Canvas canvas;
        pugi::xml_document doc;
        EXPECT_TRUE(
            CDrawingPaint::Picture(canvas.Cr(), Parse(doc, c.xml), context, {0, 0, 100, 100}))
            << c.what;
        for (const Probe& p : c.probes)
            EXPECT_TRUE(Near(canvas.At(p.x, p.y), p.colour, 8))
                << c.what << " at " << p.x << "," << p.y << ": " << canvas.At(p.x, p.y)
                << " expected " << p.colour;
    }

    // A picture fill of a shape stays inside the shape's path.
    Canvas canvas;
    // Shadows nothing in use: the loop's canvases are gone, and this check needs one without
    // earlier paint.
    pugi::xml_document doc;
    // A circle of radius 30 about the centre. The pixel (30, 30) is about 28 away, inside it and
    // in the picture's red quarter; (5, 5) is inside the box but far outside the circle and must
    // stay white.
    cairo_arc(canvas.Cr(), 50, 50, 30, 0, 2 * M_PI);
    EXPECT_TRUE(CDrawingPaint::Fill(canvas.Cr(),
                                    Parse(doc, "<a:blipFill>" + blip + "<a:stretch/></a:blipFill>"),
                                    context, {0, 0, 100, 100}));
    EXPECT_TRUE(Near(canvas.At(30, 30), kRed, 8));
    EXPECT_TRUE(Near(canvas.At(5, 5), kWhite, 0));
}

// The stripes are the hardest case for shrinking: a method that picks single source pixels would
// give solid black or solid white instead of grey.
TEST(DrawingPaint, AFineGridDrawnSmallAveragesInsteadOfAliasing)
{
    // One-pixel black and white stripes, 256 across, drawn 32 pixels wide.
    std::vector<unsigned char> rgb(256 * 256 * 3);
    // i / 3 is the pixel's index, so its three channels get the same value. A row has an even
    // number of pixels, so each row starts on black again and the stripes stand upright.
    for (size_t i = 0; i < rgb.size(); ++i)
        rgb[i] = ((i / 3) % 2) ? 255 : 0;
    COpcPackage package = Deck(Png(256, rgb));
    CPictureCache cache;
    CDrawingContext context;
    context.package = &package;
    context.part = "ppt/slides/slide1.xml";
    context.pictures = &cache;
    Canvas canvas;
    pugi::xml_document doc;
    CDrawingPaint::Picture(
        canvas.Cr(), Parse(doc, "<p:blipFill><a:blip r:embed=\"rId1\"/><a:stretch/></p:blipFill>"),
        context, {0, 0, 32, 32});
    // Eight source columns fall on one pixel, four black and four white, which average 127.5.
    // Stepping eight columns at a time would meet the same colour throughout. The two outermost
    // pixels on either side are left out, where the picture's edge may blend with the canvas.
    for (int x = 2; x < 30; x += 3)
        EXPECT_TRUE(Near(canvas.At(x, 16), {128, 128, 128}, 20)) << x << ": " << canvas.At(x, 16);
}

// --- The picture cache -----------------------------------------------------

std::string Chunk(const std::string& type, const std::string& data)
{
    // Writes one PNG chunk: length, type, data, checksum. An empty chunk is therefore 12 bytes
    // long, which is the length other tests cut off to lose IEND.
    std::string out;
    auto be32 = [&](uint32_t v)
    {
        // PNG numbers are big-endian, so the highest byte goes first.
        for (int shift = 24; shift >= 0; shift -= 8)
            out.push_back(char((v >> shift) & 0xFF));
    };
    be32(static_cast<uint32_t>(data.size()));
    // The length counts the data alone, while the checksum covers type and data but not the
    // length. Joining type and data gives one run of bytes to write and to sum.
    const std::string body = type + data;
    out += body;
    be32(static_cast<uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
    return out;
}

// A PNG header claiming `width` x `height` pixels, with no pixels behind it.
std::string PngHeader(uint32_t width, uint32_t height)
{
    // The chunks carry correct lengths and checksums, so a decoder gets as far as the stated size.
    // IHDR is 13 bytes: width and height of four each and five more.
    std::string ihdr;
    for (uint32_t v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8)
            ihdr.push_back(char((v >> shift) & 0xFF));
    // The length is given because the bytes contain nuls; built from the literal alone, the string
    // would end at the first one.
    ihdr += std::string("\x08\x06\x00\x00\x00", 5); // 8-bit RGBA
    return std::string("\x89PNG\r\n\x1a\n", 8) + Chunk("IHDR", ihdr) + Chunk("IDAT", "x") +
           Chunk("IEND", "");
}

// Reads a decoded surface as Canvas::At reads the canvas, at device pixels and without a range
// check. The channels come back premultiplied by the alpha: half transparent white reads as {128,
// 128, 128}, and an empty pixel as black.
Rgb Pixel(cairo_surface_t* surface, int x, int y)
{
    const auto* row = reinterpret_cast<const uint32_t*>(
        cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface));
    return {int((row[x] >> 16) & 0xFF), int((row[x] >> 8) & 0xFF), int(row[x] & 0xFF)};
}

TEST(PictureCache, RefusesAGiantHeaderBeforeDecoding)
{
    // Made before the cache is asked, so that the refusal's line goes to the captured file.
    LogCapture log;
    // At four bytes a pixel the claimed picture would take 40 GB, so the refusal has to come from
    // the header and not from a failed attempt to decode.
    COpcPackage package = Deck(PngHeader(100000, 100000));
    CPictureCache cache;
    // Signed, so that a heap with less in use afterwards gives a negative difference instead of a
    // huge one.
    const long long before = static_cast<long long>(mallinfo2().uordblks);
    EXPECT_EQ(cache.Surface(package, "ppt/media/image1.bin"), nullptr);
    EXPECT_LT(static_cast<long long>(mallinfo2().uordblks) - before, 1 << 20)
        << "nothing near the claimed size is taken";
    // ASSERT, because the lines after it index into the result. The message must name both the
    // claimed size and the part, so a reader of the log can find the picture.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("100000 x 100000"), std::string::npos) << log.Lines()[0];
    EXPECT_NE(log.Lines()[0].find("ppt/media/image1.bin"), std::string::npos);

    // Just past each limit, and a picture within them.
    COpcPackage tall = Deck(PngHeader(16385, 1));
    // One pixel past a side of 16384, yet 16385 pixels in all: the area is small, so it is the
    // side that gets it refused.
    EXPECT_EQ(cache.Surface(tall, "ppt/media/image1.bin"), nullptr);
    CPictureCache other;
    COpcPackage wide = Deck(PngHeader(9000, 8000)); // 72 Mpixel
    // The other way round: both sides are well under 16384, and it is the area that is too large.
    EXPECT_EQ(other.Surface(wide, "ppt/media/image1.bin"), nullptr);
    EXPECT_NE(log.Lines().back().find("9000 x 8000"), std::string::npos);
}

// A picture that fails is remembered as failed, so a slide drawn again and again neither decodes
// it again nor fills the log.
TEST(PictureCache, LeavesOutWhatItCannotDecodeOnceWithOneLogLine)
{
    LogCapture log;
    COpcPackage package = Deck("not a picture at all, just words");
    CPictureCache cache;
    // Asked for twice on purpose; the missing part after it adds a line of its own, which makes
    // two in all.
    EXPECT_EQ(cache.Surface(package, "ppt/media/image1.bin"), nullptr);
    EXPECT_EQ(cache.Surface(package, "ppt/media/image1.bin"), nullptr);
    EXPECT_EQ(cache.Surface(package, "ppt/media/missing.png"), nullptr);
    const std::vector<std::string> lines = log.Lines();
    ASSERT_EQ(lines.size(), 2u) << "one line for each picture, tried once";
    EXPECT_NE(lines[0].find("image1.bin"), std::string::npos) << lines[0];

    // A truncated PNG: the header is fine, the pixels are missing.
    COpcPackage cut = Deck(Png(8, Quarters(8)).substr(0, 60));
    // The first 60 bytes hold the signature, the whole of IHDR (33 bytes together) and the start
    // of what follows. The part has the same name as the first package's, asked of the same cache,
    // and still gets its own log line: a failure is remembered for the package it came from.
    EXPECT_EQ(cache.Surface(cut, "ppt/media/image1.bin"), nullptr);
    EXPECT_EQ(log.Lines().size(), 3u);
}

// A JPEG whose frame header claims another size, or that is cut short.
TEST(PictureCache, AJpegThatLiesOrIsCutShortIsDrawnAsFarAsItGoesOrLeftOut)
{
    std::string jpeg;
    const std::vector<unsigned char> rgb = Quarters(64);
    // 64 x 64 gives the scan data enough length to be cut 40 bytes after its start and still hold
    // something to decode.
    stbi_write_jpg_to_func(Append, &jpeg, 64, 64, 3, rgb.data(), 90);
    // Finds the markers of the frame header and of the scan. They are looked for rather than
    // assumed at an offset, since the tables before them take up space the encoder decides.
    const size_t frame = jpeg.find("\xFF\xC0"), scan = jpeg.find("\xFF\xDA");
    // Both offsets are added to below; npos plus a few would wrap round to a small index and
    // change the wrong bytes.
    ASSERT_NE(frame, std::string::npos);
    ASSERT_NE(scan, std::string::npos);
    auto claiming = [&](unsigned side)
    {
        std::string lying = jpeg;
        // After the marker come two bytes of length and one of precision, so the height is at 5
        // and the width at 7 from the marker, two bytes each and high byte first. The side must
        // fit 16 bits; 60000 is 0xEA60.
        for (size_t at : {frame + 5, frame + 7})
        {
            lying[at] = char(side >> 8);
            lying[at + 1] = char(side & 0xFF);
        }
        return lying;
    };
    struct Case
    {
        const char* what;
        std::string bytes;
        // The rule behind the table: a size beyond the limits or a header cut short leaves the
        // picture out, while missing pixel data does not. The case claiming 2000 x 2000 gets a
        // surface of that width although the data cover far less. The cut at frame + 6 falls
        // between the two bytes of the height.
        bool drawn;
        int width;
        const char* logged; // in the one log line, when left out
    } cases[] = {
        {"claims 60000 x 60000", claiming(60000), false, 0, "60000 x 60000"},
        {"claims 2000 x 2000 over 64 x 64 of data", claiming(2000), true, 2000, ""},
        {"cut a little into its pixels", jpeg.substr(0, scan + 40), true, 64, ""},
        {"cut inside its frame header", jpeg.substr(0, frame + 6), false, 0, "a JPEG picture"},
    };
    for (const Case& c : cases)
    {
        // A capture, a package and a cache of its own for each case, so the log count starts from
        // nothing and no result is carried over.
        LogCapture log;
        COpcPackage package = Deck(c.bytes, jpeg);
        CPictureCache cache;
        cairo_surface_t* surface = cache.Surface(package, "ppt/media/image1.bin");
        EXPECT_EQ(surface != nullptr, c.drawn) << c.what;
        if (surface)
        {
            EXPECT_EQ(cairo_image_surface_get_width(surface), c.width) << c.what;
            EXPECT_TRUE(log.Lines().empty()) << c.what;
        }
        else
        {
            ASSERT_EQ(log.Lines().size(), 1u) << c.what;
            EXPECT_NE(log.Lines()[0].find(c.logged), std::string::npos) << log.Lines()[0];
        }
        // The good picture beside it is drawn.
        EXPECT_NE(cache.Surface(package, "ppt/media/image2.bin"), nullptr) << c.what;
    }
}

// The same four quarters pass through each writer, so one pair of probes serves every format but
// the GIF, whose single pixel is written out by hand.
TEST(PictureCache, DecodesPngJpegGifAndBmp)
{
    const std::vector<unsigned char> rgb = Quarters(16);
    std::string png = Png(16, rgb), jpeg, bmp;
    stbi_write_jpg_to_func(Append, &jpeg, 16, 16, 3, rgb.data(), 95);
    stbi_write_bmp_to_func(Append, &bmp, 16, 16, 3, rgb.data());
    // A 1 x 1 GIF whose one pixel is the first colour of its table: red.
    const std::string gif("GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\x00\x00\x00\x00\x00"
                          ",\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;",
                          35);
    struct Case
    {
        const char* what;
        std::string bytes;
        int size;
        // 0 for the formats that keep the pixels as they are, 40 for JPEG, which does not.
        int tolerance;
    } cases[] = {{"PNG", png, 16, 0},
                 // Some programs stop writing after the pixels, without the closing chunk.
                 {"PNG without IEND", png.substr(0, png.size() - 12), 16, 0},
                 {"JPEG", jpeg, 16, 40},
                 {"BMP", bmp, 16, 0},
                 {"GIF", gif, 1, 0}};
    for (const Case& c : cases)
    {
        COpcPackage package = Deck(c.bytes);
        CPictureCache cache;
        cairo_surface_t* surface = cache.Surface(package, "ppt/media/image1.bin");
        ASSERT_NE(surface, nullptr) << c.what;
        // Pixel reads 32-bit words, so the probes below have meaning only in this format.
        EXPECT_EQ(cairo_image_surface_get_format(surface), CAIRO_FORMAT_ARGB32);
        EXPECT_EQ(cairo_image_surface_get_width(surface), c.size) << c.what;
        // For 16 pixels the probes are at 4 and 11, the middle of opposite quarters. For the GIF
        // the quarter is 0 and both probes fall on its one pixel, hence red is expected for the
        // second as well.
        const int quarter = c.size / 4;
        EXPECT_TRUE(Near(Pixel(surface, quarter, quarter), kRed, c.tolerance))
            << c.what << Pixel(surface, quarter, quarter);
        EXPECT_TRUE(Near(Pixel(surface, c.size - 1 - quarter, c.size - 1 - quarter),
                         c.size > 1 ? kYellow : kRed, c.tolerance))
            << c.what;
        // The same pointer must come back, not an equal picture: a second decoding would give
        // another surface.
        EXPECT_EQ(cache.Surface(package, "ppt/media/image1.bin"), surface) << "decoded once";
    }
}

TEST(PictureCache, APictureDrawnSmallIsDecodedOnlyAsLargeAsItIsDrawn)
{
    const std::vector<unsigned char> rgb = Quarters(512);
    // The same picture with an alpha of 128 throughout. PNG stores colours not multiplied by
    // alpha, so red stays 255 in the file and becomes 128 only in the decoded surface.
    std::vector<unsigned char> rgba;
    for (size_t i = 0; i < rgb.size(); i += 3)
        rgba.insert(rgba.end(), {rgb[i], rgb[i + 1], rgb[i + 2], 128});
    std::string jpeg, png;
    stbi_write_jpg_to_func(Append, &jpeg, 512, 512, 3, rgb.data(), 90);
    stbi_write_png_to_func(Append, &png, 512, 512, 4, rgba.data(), 512 * 4);
    struct Case
    {
        const char* what;
        std::string bytes;
        double wanted; // pixels the whole picture covers
        // The source is halved as long as it still covers what is wanted: 512 goes to 64 for 60,
        // to 16 for 15, and to 32 for 30. For 130 it stops at 256, because 128 would be too small.
        int width;     // of the picture decoded
        // Serves as the expected alpha and also as the expected value of a full channel, since
        // premultiplied red is 255 * alpha / 255.
        int alpha;
        int tolerance;
    } cases[] = {{"JPEG at an eighth", jpeg, 60, 64, 255, 40},
                 {"JPEG at a 32nd", jpeg, 15, 16, 255, 40},
                 {"JPEG at a little over a quarter", jpeg, 130, 256, 255, 40},
                 {"PNG with opacity, premultiplied", png, 30, 32, 128, 2},
                 {"JPEG at full size", jpeg, 512, 512, 255, 40}};
    for (const Case& c : cases)
    {
        COpcPackage package = Deck(c.bytes);
        CPictureCache cache;
        pugi::xml_document doc;
        // The last two arguments are the pixels the whole picture will cover; the cache chooses
        // the decoded size from them.
        cairo_surface_t* surface =
            cache.Blip(package, "ppt/slides/slide1.xml", Parse(doc, "<a:blip r:embed=\"rId1\"/>"),
                       c.wanted, c.wanted);
        ASSERT_NE(surface, nullptr) << c.what;
        EXPECT_EQ(cairo_image_surface_get_width(surface), c.width) << c.what;
        double w = 0, h = 0;
        // The size comes from the file's 512 pixels at 96 to the inch, 512 * 72 / 96 = 384 points,
        // not from the smaller surface. Without that, a picture tiled at its own size would shrink
        // whenever it was decoded small.
        CPictureCache::SizeInPoints(surface, w, h);
        EXPECT_DOUBLE_EQ(w, 384) << c.what << ": the file's size in points";
        const int quarter = c.width / 4, a = c.alpha;
        // Read directly because Pixel leaves out the alpha, which this test has to see.
        const auto* row =
            reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(surface) +
                                              quarter * cairo_image_surface_get_stride(surface));
        EXPECT_NEAR(int(row[quarter] >> 24), a, 1) << c.what;
        EXPECT_TRUE(Near(Pixel(surface, quarter, quarter), {a, 0, 0}, c.tolerance))
            << c.what << Pixel(surface, quarter, quarter);
        EXPECT_TRUE(Near(Pixel(surface, c.width - 1 - quarter, c.width - 1 - quarter), {a, a, 0},
                         c.tolerance))
            << c.what;
        // Drawn at full size later, it is decoded anew at full size.
        cairo_surface_t* full = cache.Reduced(surface, 512.0 / c.width);
        EXPECT_EQ(cairo_image_surface_get_width(full), 512) << c.what;
    }
}

// Three short lives of a cache with a helper: a picture decoded ahead and then used, a queue
// forgotten by Clear(), and a cache destroyed with its queue full. The package and the blips are
// declared outside the blocks and outlive each cache.
TEST(PictureCache, PicturesAheadAreDecodedOnAHelperThread)
{
    std::string jpeg;
    const std::vector<unsigned char> rgb = Quarters(512);
    stbi_write_jpg_to_func(Append, &jpeg, 512, 512, 3, rgb.data(), 90);
    COpcPackage package = Deck(jpeg, Png(8, Quarters(8)));
    pugi::xml_document doc, other;
    pugi::xml_node blip = Parse(doc, "<a:blip r:embed=\"rId1\"/>"),
                   png = Parse(other, "<a:blip r:embed=\"rId2\"/>");
    {
        CPictureCache cache;
        cache.Prefetch(package, "ppt/slides/slide1.xml", blip, 60, 60);
        // Asks with the same size as the Prefetch before it. Whether the helper is finished, busy
        // or not yet started, the call must return the helper's result.
        cairo_surface_t* surface = cache.Blip(package, "ppt/slides/slide1.xml", blip, 60, 60);
        ASSERT_NE(surface, nullptr);
        EXPECT_EQ(cairo_image_surface_get_width(surface), 64) << "at the size asked ahead";
        // Counts the time the drawing itself spent decoding, so 0 shows that it took over the
        // finished picture instead of decoding a second one.
        EXPECT_EQ(cache.DecodingMilliseconds(), 0) << "decoded by the helper";
    }
    {
        // Forgotten while queued: nothing of it is kept, and it is decoded
        // again when asked for.
        CPictureCache cache;
        // A wanted size of 0 sets no limit, so the pictures are decoded in their full size.
        cache.Prefetch(package, "ppt/slides/slide1.xml", blip, 0, 0);
        cache.Prefetch(package, "ppt/slides/slide1.xml", png, 0, 0);
        cache.Clear();
        // Checked at once, when the helper may still be at work on the large picture: what it
        // finishes after the Clear() must not be added to what is kept.
        EXPECT_EQ(cache.KeptBytes(), 0u);
        EXPECT_NE(cache.Blip(package, "ppt/slides/slide1.xml", png), nullptr);
    }
    {
        // Ended with work queued.
        CPictureCache cache;
        // The cache goes out of scope straight after. Its destructor has to bring the helper to an
        // end with work waiting, without a hang or a crash.
        for (pugi::xml_node each : {blip, png})
            cache.Prefetch(package, "ppt/slides/slide1.xml", each, 0, 0);
    }
}

// A package whose slide shows `count` copies of one picture, through rId1,
// rId2, ...
COpcPackage DeckOf(const std::string& picture, int count)
{
    // Ids and part names are numbered alike from 1, so rId3 leads to ppt/media/image3.jpg. The
    // parts hold the same bytes under different names, which makes them separate pictures for the
    // cache and its budget.
    std::string rels =
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    std::map<std::string, std::string> parts = {{"ppt/slides/slide1.xml", "<p:sld/>"}};
    for (int k = 1; k <= count; ++k)
    {
        const std::string n = std::to_string(k);
        rels += "<Relationship Id=\"rId" + n + "\" Type=\"image\" Target=\"../media/image" + n +
                ".jpg\"/>";
        parts["ppt/media/image" + n + ".jpg"] = picture;
    }
    parts["ppt/slides/_rels/slide1.xml.rels"] = rels + "</Relationships>";
    return COpcPackage::FromParts(parts);
}

// Pictures decoded ahead take no more than the budget leaves: room is made
// from what no drawing holds, never from what was decoded ahead.
TEST(PictureCache, DecodingAheadKeepsWithinTheBudget)
{
    std::string jpeg;
    // One flat grey: the file is small and quick to decode, while the decoded size, the only thing
    // the budget sees, depends on width and height alone.
    const std::vector<unsigned char> rgb(1600 * 1200 * 3, 0x80);
    stbi_write_jpg_to_func(Append, &jpeg, 1600, 1200, 3, rgb.data(), 50);
    // A decoded picture takes 7,680,000 bytes and the budget is three and a half of them, so three
    // fit and a fourth does not. The half keeps the outcome away from an exact tie if the cache
    // counts a little more than pixels.
    constexpr size_t kPicture = 1600 * 1200 * 4, kBudget = 3 * kPicture + kPicture / 2;
    COpcPackage package = DeckOf(jpeg, 12);
    std::vector<pugi::xml_document> docs(12);
    std::vector<pugi::xml_node> blips;
    for (int k = 0; k < 12; ++k)
        blips.push_back(Parse(docs[k], "<a:blip r:embed=\"rId" + std::to_string(k + 1) + "\"/>"));
    const std::string slide = "ppt/slides/slide1.xml";
    CPictureCache cache;
    cache.SetBudget(kBudget);
    for (int k = 0; k < 8; ++k)
        cache.Prefetch(package, slide, blips[k], 0, 0);
    // Asked for, the last waits for the helper to be through the queue.
    EXPECT_NE(cache.Blip(package, slide, blips[7]), nullptr);
    // Of the eight queued, three fill the budget and the others are passed over. The count can be
    // read now because the call above returned only after the helper had reached the end of its
    // queue.
    EXPECT_EQ(cache.DecodedAhead(), 3);
    // The drawing may go past the budget where the helper may not: a picture asked for has to be
    // shown. Three ahead and one drawn make four, below the four and a half allowed here.
    EXPECT_LE(cache.KeptBytes(), kBudget + kPicture) << "three ahead, and the one asked for";
    // Asking for the three turns them from pictures decoded ahead into pictures that have been
    // drawn, so that after the Trim() below they may make room.
    for (int k = 0; k < 3; ++k)
        EXPECT_NE(cache.Blip(package, slide, blips[k]), nullptr);

    // Past a Trim() nothing is held: the next slide's pictures take the
    // room of those drawn before, not of those decoded ahead.
    cache.Trim();
    for (int k = 8; k < 12; ++k)
        cache.Prefetch(package, slide, blips[k], 0, 0);
    EXPECT_NE(cache.Blip(package, slide, blips[11]), nullptr);
    // The count runs on from before: three from the first slide and three from this one. Had the
    // drawn pictures not given way, it would have stayed at 3; had those decoded ahead pushed each
    // other out, it would be higher.
    EXPECT_EQ(cache.DecodedAhead(), 6);
    EXPECT_LE(cache.KeptBytes(), kBudget + kPicture);
}

// The helper leaves a picture it cannot decode for the drawing to log, and
// does not try it again; a JPEG whose header cannot be read is named so.
TEST(PictureCache, APictureTheHelperCannotDecodeIsNotTriedAgain)
{
    LogCapture log;
    std::string jpeg;
    const std::vector<unsigned char> rgb = Quarters(64);
    stbi_write_jpg_to_func(Append, &jpeg, 64, 64, 3, rgb.data(), 90);
    // Ends within the frame header, one byte into the height, so the file is recognised as a JPEG
    // but its size cannot be read.
    const std::string cut = jpeg.substr(0, jpeg.find("\xFF\xC0") + 6);
    COpcPackage package = Deck(cut, jpeg);
    pugi::xml_document doc, other;
    const pugi::xml_node bad = Parse(doc, "<a:blip r:embed=\"rId1\"/>"),
                         good = Parse(other, "<a:blip r:embed=\"rId2\"/>");
    const std::string slide = "ppt/slides/slide1.xml";
    CPictureCache cache;
    // The three requests may find the picture waiting, in work or already failed, depending on how
    // far the helper is. In each case it must be tried just once.
    for (int round = 0; round < 3; ++round)
        cache.Prefetch(package, slide, bad, 0, 0);
    cache.Prefetch(package, slide, good, 0, 0);
    // The good one asked for: the helper is through with both.
    EXPECT_NE(cache.Blip(package, slide, good), nullptr);
    // Now it is certain that the helper has failed on it, and a further request must still not
    // queue it again.
    cache.Prefetch(package, slide, bad, 0, 0);
    // A failed attempt counts too: one for the bad picture, one for the good.
    EXPECT_EQ(cache.DecodedAhead(), 2) << "the bad one tried ahead once";
    // The log line is written here, when the drawing asks, and not by the helper. A picture
    // prepared for a slide that is not shown therefore leaves no line.
    EXPECT_EQ(cache.Blip(package, slide, bad), nullptr);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("image1.bin"), std::string::npos) << log.Lines()[0];
    EXPECT_NE(log.Lines()[0].find("a JPEG picture"), std::string::npos) << log.Lines()[0];
    // An unreadable JPEG must not fall into the message meant for vector pictures.
    EXPECT_EQ(log.Lines()[0].find("vector"), std::string::npos) << log.Lines()[0];
}

// Where the system has no thread to give, the show does not wait for ever:
// the drawing decodes what was queued, and a later Prefetch() tries again.
TEST(PictureCache, WhereNoThreadCanBeHadTheDrawingDecodesThePicture)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's own memory does not bear an address-space limit";
#else
    std::string jpeg;
    const std::vector<unsigned char> rgb = Quarters(256);
    stbi_write_jpg_to_func(Append, &jpeg, 256, 256, 3, rgb.data(), 90);
    COpcPackage package = Deck(jpeg, jpeg);
    pugi::xml_document doc, other;
    const pugi::xml_node first = Parse(doc, "<a:blip r:embed=\"rId1\"/>"),
                         second = Parse(other, "<a:blip r:embed=\"rId2\"/>");
    const std::string slide = "ppt/slides/slide1.xml";
    CPictureCache cache;
    // A new thread's stack is refused: the address space may grow by
    // less than one stack.
    long long sizeKb = 0;
    // Linux gives the size of the address space in kB on the line that starts with VmSize:.
    // std::stoll passes over the blanks before the number and stops at the unit after it.
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmSize:", 0) == 0)
            sizeKb = std::stoll(line.substr(7));
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_AS, &saved), 0);
    // Only the soft limit is lowered. The hard limit stays as it was, so the process may raise the
    // soft one again afterwards.
    rlimit tight = saved;
    // The present size and 1 MiB more, turned from kB into bytes. Small allocations still succeed,
    // but a thread's stack of the usual several MiB does not.
    tight.rlim_cur = rlim_t(sizeKb + 1024) * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_AS, &tight), 0);
    bool threadHad = true;
    // Tries whether the limit takes effect at all. Only when a plain thread is refused does the
    // Prefetch run, so it is sure to meet the lack of a thread; it must take that without letting
    // an exception out.
    try
    {
        std::thread([] {}).join();
    }
    catch (const std::system_error&)
    {
        threadHad = false;
        cache.Prefetch(package, slide, first, 0, 0);
    }
    // Lifted before anything else happens, including the skip below, because the rest of this test
    // and the tests after it need threads and memory.
    ASSERT_EQ(setrlimit(RLIMIT_AS, &saved), 0);
    if (threadHad)
        GTEST_SKIP() << "a thread that ended left its stack at hand";

    // Runs on another thread so that this one can watch the clock. The limit is lifted by now, so
    // that thread can be had.
    auto drawn = std::async(std::launch::async,
                            [&] { return cache.Blip(package, slide, first) != nullptr; });
    // Thirty seconds are far more than a 256 x 256 JPEG needs; running out of them means that the
    // call waits for a helper that does not exist.
    if (drawn.wait_for(std::chrono::seconds(30)) != std::future_status::ready)
    {
        ADD_FAILURE() << "the drawing waits for a picture no thread decodes";
        // Ends the process at once. Returning would destroy the future, and the future of
        // std::async waits in its destructor for its thread, which would hang here as well.
        std::_Exit(1);
    }
    EXPECT_TRUE(drawn.get());
    // The picture queued without a helper was left to the drawing: nothing is counted as decoded
    // ahead, and the time spent is the drawing's own.
    EXPECT_EQ(cache.DecodedAhead(), 0);
    EXPECT_GT(cache.DecodingMilliseconds(), 0) << "decoded by the drawing";
    // The earlier refusal must not be remembered for good. This request comes with threads
    // available again and has to start a helper.
    cache.Prefetch(package, slide, second, 0, 0);
    EXPECT_NE(cache.Blip(package, slide, second), nullptr);
    EXPECT_EQ(cache.DecodedAhead(), 1) << "a thread had again";
#endif
}

// A big-endian TIFF of 16 bits a channel that ImageMagick wrote, with a
// half transparent quarter; drawn at a quarter, it is halved.
TEST(PictureCache, DecodesATiff)
{
    std::ifstream in(std::string(BUNTO_TEST_DATA) + "/pictures/quarters-16bit-msb.tif",
                     std::ios::binary);
    const std::string tiff{std::istreambuf_iterator<char>(in), {}};
    // Tells a test file that is missing or cannot be read from a TIFF the cache fails to decode.
    ASSERT_FALSE(tiff.empty());
    COpcPackage package = Deck(tiff);
    pugi::xml_document doc;
    const pugi::xml_node blip = Parse(doc, "<a:blip r:embed=\"rId1\"/>");
    // 0 asks for the full size. At 16 a surface of 16 pixels would do, but a TIFF is expected at
    // 32: it is halved once and no further, unlike the JPEG and PNG pictures above.
    for (double wanted : {0.0, 16.0})
    {
        CPictureCache cache;
        cairo_surface_t* surface =
            cache.Blip(package, "ppt/slides/slide1.xml", blip, wanted, wanted * 0.75);
        ASSERT_NE(surface, nullptr) << wanted;
        const int width = cairo_image_surface_get_width(surface);
        EXPECT_EQ(width, wanted ? 32 : 64);
        // The picture is 4 to 3, so 64 x 48 becomes 32 x 24.
        EXPECT_EQ(cairo_image_surface_get_height(surface), width * 3 / 4);
        double w = 0, h = 0;
        CPictureCache::SizeInPoints(surface, w, h);
        // 64 pixels at 96 to the inch are 48 points, the same at both decoded sizes.
        EXPECT_NEAR(w, 48, 0.01) << "the file's size in points";
        // A quarter of the width and a quarter of the height: 16 and 12 in the full picture, 8 and
        // 6 in the halved one. Three times each gives the middle of the opposite quarter, so no
        // probe is near a border where halving blends colours.
        const int x = width / 4, y = width * 3 / 16;
        EXPECT_TRUE(Near(Pixel(surface, x, y), kRed, 2)) << Pixel(surface, x, y);
        EXPECT_TRUE(Near(Pixel(surface, 3 * x, y), kGreen, 2)) << Pixel(surface, 3 * x, y);
        EXPECT_TRUE(Near(Pixel(surface, x, 3 * y), kBlue, 2)) << Pixel(surface, x, 3 * y);
        // Half transparent white, premultiplied.
        EXPECT_TRUE(Near(Pixel(surface, 3 * x, 3 * y), {128, 128, 128}, 2))
            << Pixel(surface, 3 * x, 3 * y);
    }
}

TEST(PictureCache, AVectorPictureShowsThePngBesideIt)
{
    // Shared by the first and the last part of the test: the blips with a PNG to show must leave
    // it empty, so the one line found at the end belongs to the metafile that stands alone.
    LogCapture log;
    // An EMF is not decoded; the blip's other embed names its PNG copy.
    const std::string emf = std::string(40, '\x01') + " EMF" + std::string(40, '\0');
    // The metafile is the blip's main embed and the PNG sits in an extension beneath it. The cache
    // has to look through the extensions when the main picture cannot be shown.
    const std::string withCopy = "<a:blip r:embed=\"rId1\"><a:extLst><a:ext uri=\"x\">"
                                 "<a14:imgProps><a14:imgLayer r:embed=\"rId2\"/></a14:imgProps>"
                                 "</a:ext></a:extLst></a:blip>";
    pugi::xml_document doc;
    COpcPackage package = Deck(emf, Png(8, Quarters(8)));
    CPictureCache cache;
    cairo_surface_t* shown = cache.Blip(package, "ppt/slides/slide1.xml", Parse(doc, withCopy));
    ASSERT_NE(shown, nullptr);
    // 8 is the width of the PNG, so the copy was taken and not something drawn from the metafile.
    EXPECT_EQ(cairo_image_surface_get_width(shown), 8);
    EXPECT_TRUE(log.Lines().empty());

    // The usual way round: the embed is the PNG, the SVG sits in the extension.
    pugi::xml_document usual;
    // The same pointer as before: both blips come down to the part behind rId2, and the cache
    // keeps a picture by its part and not by the blip that named it.
    EXPECT_EQ(cache.Blip(package, "ppt/slides/slide1.xml",
                         Parse(usual, "<a:blip r:embed=\"rId2\"><a:extLst><a:ext><asvg:svgBlip "
                                      "r:embed=\"rId1\"/></a:ext></a:extLst></a:blip>")),
              shown);

    // Alone, it is left out with one line, once.
    pugi::xml_document alone;
    // Without a second picture there is nothing to fall back on. The blip is parsed anew in each
    // round, so the single log line shows that the failure is remembered for the part, not for the
    // XML node.
    COpcPackage lone = Deck(emf);
    CPictureCache other;
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(
            other.Blip(lone, "ppt/slides/slide1.xml", Parse(alone, "<a:blip r:embed=\"rId1\"/>")),
            nullptr);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("an EMF metafile without a PNG"), std::string::npos)
        << log.Lines()[0];
}

// Little-endian words, as metafiles store them.
std::string Words32(std::initializer_list<uint32_t> values)
{
    // Low byte first, the opposite of the be32 in Chunk. Callers use it for whole records, so the
    // number of values times four is the length in bytes.
    std::string out;
    for (uint32_t v : values)
        for (int shift = 0; shift < 32; shift += 8)
            out.push_back(char((v >> shift) & 0xFF));
    return out;
}

std::string Words16(std::initializer_list<unsigned> values)
{
    // Keeps the low 16 bits of a value. Negative numbers are therefore passed in two's complement:
    // 0xFFD8 stands for -40.
    std::string out;
    for (unsigned v : values)
        out += {char(v & 0xFF), char((v >> 8) & 0xFF)};
    return out;
}

// An EMF of 100 x 100 device pixels (75 points) holding `records`, then its
// end record; by default a red square filling it.
std::string Emf(std::string records = "", uint32_t frameWidth = 2646, uint32_t frameHeight = 2646)
{
    // An empty argument means the default drawing, so a picture without any record before its end
    // cannot be asked for this way.
    if (records.empty())
        records = Words32({39, 24, 1, 0, 0x0000FF, 0}) + // a solid red brush
                  Words32({37, 12, 1}) +                 // selected
                  Words32({43, 24, 0, 0, 100, 100});     // a rectangle
    records += Words32({14, 20, 0, 16, 20});
    // Taken after the end record has been added, since the header states the length of the whole
    // file. The header is 88 bytes: 14 words of four bytes, two of two bytes and seven more of
    // four. The frame is in hundredths of a millimetre: 2646 is 26.46 mm, which is 75 points.
    const uint32_t total = uint32_t(88 + records.size());
    return Words32({1, 88, 0, 0, 99, 99, 0, 0, frameWidth, frameHeight, 0x464D4520, 0x10000, total,
                    5}) +
           Words16({2, 0}) + Words32({0, 0, 0, 1024, 768, 320, 240}) + records;
}

// A WMF with the header that states its size, 100 units (or `width` x
// `height`) at 96 to the inch.
std::string Wmf(std::string records = "", unsigned width = 100, unsigned height = 100)
{
    // A WMF record starts with its length in 16-bit words, header included, where an EMF record
    // gives its length in bytes. The first number of a record below is thus half its size in
    // bytes.
    if (records.empty())
        records = Words16({5, 0, 0x020B, 0, 0}) +                    // window origin
                  Words16({5, 0, 0x020C, 100, 100}) +                // window extent
                  Words16({7, 0, 0x02FC, 0}) + Words32({0x0000FF}) + // a solid red brush
                  Words16({0}) + Words16({4, 0, 0x012D, 0}) +        // selected
                  Words16({7, 0, 0x041B, 100, 100, 0, 0});           // a rectangle
    records += Words16({3, 0, 0});
    // The header that states the size is 20 bytes and a checksum of two. Tests that want a WMF
    // without it cut off the first 22 bytes.
    std::string placeable = Words32({0x9AC6CDD7}) + Words16({0, 0, 0, width, height, 96, 0, 0});
    // The checksum is the exclusive or of the ten 16-bit words before it. It has to be worked out
    // here because width and height vary from call to call.
    unsigned sum = 0;
    for (size_t i = 0; i < placeable.size(); i += 2)
        sum ^= uint8_t(placeable[i]) | (uint8_t(placeable[i + 1]) << 8);
    placeable += Words16({sum});
    // The length in 16-bit words of the file proper, which is its own header of 18 bytes and the
    // records; the 22 bytes in front do not count.
    const uint32_t words = uint32_t((18 + records.size()) / 2);
    // Room for four objects; no record longer than the file.
    return placeable + Words16({1, 9, 0x0300}) + Words32({words}) + Words16({4}) +
           Words32({words}) + Words16({0}) + records;
}

TEST(PictureCache, MetafilesAreDrawnAtTheSizeTheyAreShown)
{
    struct Case
    {
        const char* what;
        std::string bytes;
    } cases[] = {{"EMF", Emf()}, {"WMF", Wmf()}};
    for (const Case& c : cases)
    {
        LogCapture log;
        COpcPackage package = Deck(c.bytes);
        CPictureCache cache;
        pugi::xml_document doc;
        cairo_surface_t* surface = cache.Blip(package, "ppt/slides/slide1.xml",
                                              Parse(doc, "<a:blip r:embed=\"rId1\"/>"), 100, 100);
        ASSERT_NE(surface, nullptr) << c.what << " " << testing::PrintToString(log.Lines());
        // The wanted 100 pixels give a surface of 128, so a metafile too is drawn somewhat larger
        // than needed rather than smaller.
        EXPECT_EQ(cairo_image_surface_get_width(surface), 128) << c.what;
        const int middle = cairo_image_surface_get_width(surface) / 2;
        EXPECT_TRUE(Near(Pixel(surface, middle, middle), kRed, 8))
            << c.what << Pixel(surface, middle, middle);
        double w = 0, h = 0;
        CPictureCache::SizeInPoints(surface, w, h);
        // Both headers come to the same size: 100 units at 96 to the inch are 75 points, and so
        // are the 26.46 mm of the EMF's frame. It does not depend on the 128 pixels drawn.
        EXPECT_NEAR(w, 75, 0.5) << c.what;
        EXPECT_NEAR(h, 75, 0.5) << c.what;
        // Drawn four times larger later, it is drawn anew at least that large.
        cairo_surface_t* larger = cache.Reduced(surface, 4);
        EXPECT_EQ(cairo_image_surface_get_width(larger), 1024) << c.what;
        EXPECT_TRUE(log.Lines().empty()) << c.what;
    }
}

// LibreOffice's export of one drawing (a red box, a blue border, white
// text) as EMF and as WMF. The WMF's drawing stands a little inside the box
// its header states, as LibreOffice shows it.
TEST(PictureCache, MetafilesLibreOfficeWroteAreDrawn)
{
    // The number beside each name is where to look for the border, as a share of the picture's
    // width: 0.01 for the EMF and 0.02 for the WMF, which stands further in.
    for (const auto& [name, border] : {std::pair{"shape.emf", 0.01}, {"shape.wmf", 0.02}})
    {
        std::ifstream in(testing_support::TestData() / "slides" / "metafiles" / name,
                         std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), {});
        // Tells a missing test file from a metafile that is not drawn.
        ASSERT_FALSE(bytes.empty()) << name;
        COpcPackage package = Deck(bytes);
        CPictureCache cache;
        pugi::xml_document doc;
        cairo_surface_t* surface = cache.Blip(package, "ppt/slides/slide1.xml",
                                              Parse(doc, "<a:blip r:embed=\"rId1\"/>"), 400, 200);
        ASSERT_NE(surface, nullptr) << name;
        double w = 0, h = 0;
        CPictureCache::SizeInPoints(surface, w, h);
        EXPECT_NEAR(w, 141.5, 1) << name;
        EXPECT_NEAR(h, 66.5, 1) << name;
        const int width = cairo_image_surface_get_width(surface),
                  height = cairo_image_surface_get_height(surface);
        // libwmf rounds a colour to the nearest named one.
        EXPECT_TRUE(Near(Pixel(surface, width * 3 / 4, height / 4), {0xC0, 0x30, 0x20}, 18))
            << name << Pixel(surface, width * 3 / 4, height / 4);
        // The border is thin, so its place is worked out from the width drawn, and the tolerance
        // is wider than for the box to allow for blending at its edges.
        const int x = int(border * width);
        EXPECT_TRUE(Near(Pixel(surface, x, height / 2), {0x20, 0x30, 0x80}, 24))
            << name << Pixel(surface, x, height / 2);
    }
}

// Metafiles as LibreOffice draws them (the pixels looked for are
// LibreOffice's drawing of the same files): WMF colours as the file states
// them, also those relative to a palette (0x02BBGGRR) and with a
// transparent background mode; a bitmap stretched to fill its frame under
// an anisotropic mapping; the colours of an 8-bit bitmap; a WMF without
// its size as large as its window; a rectangle painted by a raster
// operation; a pattern brush; an icon's mask and colours; text in a font's
// own character set; arcs; a WMF as large as its header states; an EMF
// logo's mask and colours; an EMF pie of more than half its ellipse,
// clipped; an EMF that cuts a rectangle out of its clipping region before
// it draws.
TEST(PictureCache, MetafilesAreDrawnAsLibreOfficeDrawsThem)
{
    // The rectangle runs from 10 to 90 in a window of 100, and its pen is 10 wide and so covers 5
    // to 15. The probe at 0.1 therefore lies in the middle of the pen and the one at 0.5 in the
    // brush. Colours are stored with red in the lowest byte: 0xDF is the 223 of green.
    const std::string colours =
        Words16({4, 0, 0x0102, 1}) +                                        // transparent
        Words16({5, 0, 0x020B, 0, 0}) + Words16({5, 0, 0x020C, 100, 100}) + //
        Words16({7, 0, 0x02FC, 0}) + Words32({0x02FFDF00}) + Words16({0}) + // brush 0,223,255
        Words16({4, 0, 0x012D, 0}) +                                        //
        Words16({8, 0, 0x02FA, 0, 10, 0}) + Words32({0x02206040}) +         // pen 64,96,32
        Words16({4, 0, 0x012D, 1}) + Words16({7, 0, 0x041B, 90, 90, 10, 10});
    // A bitmap of 2 x 2 pixels (red, green; blue, white), stretched over a
    // window of 700 x 300.
    const std::string stretched = Words16({4, 0, 0x0103, 8}) + Words16({5, 0, 0x020B, 0, 0}) +
                                  Words16({5, 0, 0x020C, 300, 700}) + Words32({42}) +
                                  Words16({0x0F43}) + Words32({0xCC0020}) +
                                  Words16({0, 2, 2, 0, 0, 300, 700, 0, 0}) +
                                  Words32({40, 2, 2, 1 | (24 << 16), 0, 16, 0, 0, 0, 0}) +
                                  Words16({0xFF, 0xFF00, 0xFFFF, 0, 0, 0xFF, 0xFF, 0});
    // "中文 <&>" in GB 2312, in a font of that character set.
    const std::string gbk = "\xD6\xD0\xCE\xC4 <&>";
    // The record's length is counted from its parts: 3 words of header, 1 for the number of bytes,
    // the text at two bytes a word and 2 for the position. Eight bytes of text make 10 words. The
    // face name fills a field of 32 bytes, so SimSun is followed by 26 nuls.
    const std::string text =
        Words16({5, 0, 0x020B, 0, 0}) + Words16({5, 0, 0x020C, 100, 100}) +
        Words16({28, 0, 0x02FB, 0xFFD8, 0, 0, 0, 400}) + std::string("\0\0\0\x86\0\0\0\0", 8) +
        "SimSun" + std::string(26, '\0') + Words16({4, 0, 0x012D, 0}) +
        Words16({unsigned(3 + 1 + gbk.size() / 2 + 2), 0, 0x0521, unsigned(gbk.size())}) + gbk +
        Words16({50, 10});
    // Arcs on a grey frame, in a red pen: from the top counterclockwise to
    // the right (three quarters), and from the right to the left (the top
    // half, its ends in one row).
    const std::string frame =
        Words16({5, 0, 0x020B, 0, 0}) + Words16({5, 0, 0x020C, 100, 100}) +
        Words16({7, 0, 0x02FC, 0}) + Words32({0xE0E0E0}) + Words16({0}) +
        Words16({4, 0, 0x012D, 0}) + Words16({8, 0, 0x02FA, 5, 0, 0}) + Words32({0}) +
        Words16({4, 0, 0x012D, 1}) + Words16({7, 0, 0x041B, 100, 100, 0, 0}) +
        Words16({8, 0, 0x02FA, 0, 4, 0}) + Words32({0x0000FF}) + Words16({4, 0, 0x012D, 2});
    // 224 is the 0xE0 of the frame's brush. `grey` marks places the later records must leave
    // alone, `red` those the pen or the colours must reach.
    const Rgb grey{224, 224, 224}, red{255, 0, 0};
    // An icon over the grey frame: its mask (black on the left, white on the
    // right) and its colours (red on the left, black on the right), each
    // stretched over the frame.
    auto iconPart = [](uint32_t rop, std::initializer_list<unsigned> bits)
    {
        // The length of 37 words is 2 for itself, 1 for the record's kind, 2 for the operation, 8
        // for the rectangles, 20 for the bitmap's header and 4 for the pixels. A row of two pixels
        // of three bytes is padded from 6 bytes to 8, hence four values in `bits`; a list of
        // another length would make the record's stated size wrong.
        return Words32({37}) + Words16({0x0B41}) + Words32({rop}) +
               Words16({1, 2, 0, 0, 100, 100, 0, 0}) +
               Words32({40, 2, 1, 1 | (24 << 16), 0, 8, 0, 0, 0, 0}) + Words16(bits);
    };
    // The order matters. The mask comes first and blackens the left of the frame while its white
    // leaves the grey on the right. The colours then put red on the blackened part, and their own
    // black leaves the right as it is.
    const std::string icon = frame + iconPart(0x008800C6, {0, 0xFF00, 0xFFFF, 0}) +
                             iconPart(0x00660046, {0, 0xFF, 0, 0});
    // The same mask as the top half of a bitmap of one bit a pixel and
    // twice the height, whose lower half is black.
    const std::string stackedIcon = frame + Words32({41}) + Words16({0x0B41}) +
                                    Words32({0x008800C6}) + Words16({1, 2, 0, 0, 100, 100, 0, 0}) +
                                    Words32({40, 2, 2, 1 | (1 << 16), 0, 8, 0, 0, 2, 0}) +
                                    Words32({0x000000, 0xFFFFFF}) + Words32({0x00, 0x40}) +
                                    iconPart(0x00660046, {0, 0xFF, 0, 0});
    // A bitmap of 8 bits a pixel and a palette of 256 colours, 2 x 2 (red,
    // white; green, blue), copied to a window of its size.
    const std::string eightBits = [&]
    {
        std::string palette;
        // Only four entries get the colours looked for. The rest are a middle grey that no probe
        // expects, so a pixel looked up under a wrong index fails. An entry is four bytes, blue
        // first, which is why red is written 0xFF0000 here and 0x0000FF in a brush.
        for (unsigned i = 0; i < 256; ++i)
            palette += Words32({i == 1     ? 0xFF0000u
                                : i == 15  ? 0xFFFFFFu
                                : i == 200 ? 0x00FF00u
                                : i == 255 ? 0x0000FFu
                                           : 0x808080u});
        // The length in words: 3 of header, 8 for the operation and the rectangle, and half of 40
        // + 1024 + 8 bytes for the bitmap's header, its 256 colours and its pixels, 547 in all.
        // Rows are stored from the bottom up and padded to four bytes, so the first four bytes of
        // pixels are the lower row, green and blue.
        return Words16({5, 0, 0x020B, 0, 0}) + Words16({5, 0, 0x020C, 2, 2}) +
               Words32({3 + 8 + (40 + 1024 + 8) / 2}) + Words16({0x0940}) + Words32({0xCC0020}) +
               Words16({0, 0, 2, 2, 0, 0}) + Words32({40, 2, 2, 1 | (8 << 16), 0, 8, 0, 0, 0, 0}) +
               palette + std::string("\xC8\xFF\0\0\x01\x0F\0\0", 8);
    }();
    // Over the grey frame: the right half painted in a cyan brush by a
    // raster operation without a bitmap; the left half filled with a
    // pattern brush of black and white squares, which looks grey.
    const std::string patternCopy = frame + Words16({7, 0, 0x02FC, 0}) + Words32({0x00FFFF00}) +
                                    Words16({0}) + Words16({4, 0, 0x012D, 3}) +
                                    Words16({9, 0, 0x061D}) + Words32({0xF00021}) +
                                    Words16({100, 50, 0, 50});
    // Alternate rows are shifted by one pixel, so half the squares are white and half black, 127.5
    // on average. The probe expects 128. Eight pixels of one bit fit one byte, padded to four for
    // each row: 32 bytes for the eight rows.
    const std::string pattern = frame + Words16({45, 0, 0x0142, 5, 0}) +
                                Words32({40, 8, 8, 1 | (1 << 16), 0, 32, 0, 0, 2, 0}) +
                                Words32({0xFFFFFF, 0}) +
                                Words32({0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA}) +
                                Words16({4, 0, 0x012D, 3}) + Words16({7, 0, 0x041B, 100, 50, 0, 0});
    // A logo's mask OR-ed (black on the left, white on the right) and its
    // colours AND-ed (white on the left, red on the right) over a grey
    // frame, each a bitmap of 2 x 1 stretched over it.
    auto logoPart = [](uint32_t rop, std::initializer_list<unsigned> bits)
    {
        // The stated length of 128 bytes is the record's 20 values of four bytes, the bitmap's
        // header of 40 and its 8 bytes of pixels. The offsets follow from the same sum: the header
        // begins at 80, the pixels at 120.
        return Words32(
                   {81, 128, 0, 0, 99, 99, 0, 0, 0, 0, 2, 1, 80, 40, 120, 8, 0, rop, 100, 100}) +
               Words32({40, 2, 1, 1 | (24 << 16), 0, 8, 0, 0, 0, 0}) + Words16(bits);
    };
    // Worked through on the grey of 224: on the left, OR with black leaves 224 and AND with white
    // leaves it again, so grey. On the right, OR with white gives white and AND with red gives
    // red. Taken in the other order, the right would end up white.
    const std::string logo = Words32({39, 24, 1, 0, 0xE0E0E0, 0}) + Words32({37, 12, 1}) +
                             Words32({43, 24, 0, 0, 100, 100}) +
                             logoPart(0x00EE0086, {0, 0xFF00, 0xFFFF, 0}) +
                             logoPart(0x008800C6, {0xFFFF, 0x00FF, 0xFF00, 0});
    struct Look
    {
        // A share rather than a pixel, since the surface's size is the cache's choice and differs
        // with the proportions of the picture.
        double x, y; // where, as a share of the picture
        // Black is expected where nothing is drawn: an untouched pixel of a decoded metafile is
        // transparent, and Pixel reads that as {0, 0, 0}.
        Rgb colour;
    };
    struct Case
    {
        const char* what;
        std::string bytes;
        // May be empty, as for the text in GB 2312. Such a case checks that the picture is drawn
        // and that nothing is logged, but not how it looks.
        std::vector<Look> looks;
    } cases[] = {
        {"colours", Wmf(colours), {{0.5, 0.5, {0, 223, 255}}, {0.1, 0.5, {64, 96, 32}}}},
        {"a stretched bitmap",
         Wmf(stretched, 700, 300),
         {{0.15, 0.15, {255, 0, 0}},
          {0.85, 0.15, {0, 255, 0}},
          {0.15, 0.85, {0, 0, 255}},
          {0.85, 0.85, {255, 255, 255}}}},
        {"a bitmap of 8 bits a pixel",
         Wmf(eightBits),
         {{0.25, 0.25, {255, 0, 0}},
          {0.75, 0.25, {255, 255, 255}},
          {0.25, 0.75, {0, 255, 0}},
          {0.75, 0.75, {0, 0, 255}}}},
        // Without the header that states its size: a window of 400 x 100,
        // a red square in its middle.
        {"a WMF as large as its window",
         Wmf(Words16({5, 0, 0x020B, 0, 0}) + Words16({5, 0, 0x020C, 100, 400}) +
             Words16({7, 0, 0x02FC, 0}) + Words32({0x0000FF}) + Words16({0}) +
             Words16({4, 0, 0x012D, 0}) + Words16({7, 0, 0x041B, 75, 250, 25, 150}))
             .substr(22),
         {{0.5, 0.5, {255, 0, 0}}, {0.1, 0.5, {0, 0, 0}}, {0.9, 0.5, {0, 0, 0}}}},
        // The header states 100 x 100; the red square drawn fills its lower
        // right quarter only.
        {"a WMF as large as its header states",
         Wmf(Words16({5, 0, 0x020B, 0, 0}) + Words16({5, 0, 0x020C, 100, 100}) +
             Words16({7, 0, 0x02FC, 0}) + Words32({0x0000FF}) + Words16({0}) +
             Words16({4, 0, 0x012D, 0}) + Words16({7, 0, 0x041B, 100, 100, 50, 50})),
         {{0.25, 0.25, {0, 0, 0}}, {0.75, 0.75, {255, 0, 0}}, {0.25, 0.75, {0, 0, 0}}}},
        {"text in GB 2312", Wmf(text), {}},
        {"an icon's mask and colours", Wmf(icon), {{0.25, 0.5, red}, {0.75, 0.5, grey}}},
        {"an icon's mask above its image", Wmf(stackedIcon), {{0.25, 0.5, red}, {0.75, 0.5, grey}}},
        {"a rectangle a raster operation paints",
         Wmf(patternCopy),
         {{0.25, 0.5, grey}, {0.75, 0.5, {0, 255, 255}}}},
        {"a pattern brush", Wmf(pattern), {{0.25, 0.5, {128, 128, 128}}, {0.75, 0.5, grey}}},
        {"three quarters of an arc",
         Wmf(frame + Words16({11, 0, 0x0817, 50, 90, 10, 50, 90, 90, 10, 10})),
         {{0.78, 0.22, grey}, {0.22, 0.22, red}, {0.22, 0.78, red}, {0.78, 0.78, red}}},
        {"an open line over a black brush fills nothing",
         Wmf(frame + Words16({7, 0, 0x02FC, 0}) + Words32({0}) + Words16({0}) +
             Words16({4, 0, 0x012D, 3}) + Words16({10, 0, 0x0325, 3, 10, 10, 90, 10, 90, 90})),
         {{0.5, 0.1, red}, {0.9, 0.5, red}, {0.75, 0.25, grey}}},
        {"half an arc",
         Wmf(frame + Words16({11, 0, 0x0817, 50, 10, 50, 90, 90, 90, 10, 10})),
         {{0.78, 0.22, red}, {0.22, 0.22, red}, {0.22, 0.78, grey}, {0.78, 0.78, grey}}},
        // From the top counterclockwise to the right, inside a clipping
        // rectangle.
        {"a pie of three quarters",
         Emf(Words32({30, 24, 0, 0, 100, 100}) + Words32({39, 24, 1, 0, 0xE0E0E0, 0}) +
             Words32({37, 12, 1}) + Words32({43, 24, 0, 0, 100, 100}) + Words32({40, 12, 1}) +
             Words32({39, 24, 1, 0, 0x0000FF, 0}) + Words32({37, 12, 1}) +
             Words32({47, 40, 0, 0, 100, 100, 50, 0, 100, 50})),
         {{0.25, 0.25, red}, {0.25, 0.75, red}, {0.75, 0.75, red}, {0.75, 0.25, grey}}},
        // Drawn on 100 x 100 device pixels of a frame of 200 x 100 (at 32
        // pixels to the centimetre): the right half is margin.
        {"an EMF whose frame holds a margin beside its drawing",
         Emf("", 6250, 3125),
         {{0.25, 0.5, {255, 0, 0}}, {0.75, 0.5, {0, 0, 0}}}},
        {"an EMF logo's mask and colours", Emf(logo), {{0.1, 0.5, grey}, {0.9, 0.5, red}}},
        {"a clipping region with a rectangle cut out",
         Emf(Words32({29, 24, 0, 0, 20, 20}) + Words32({39, 24, 1, 0, 0x0000FF, 0}) +
             Words32({37, 12, 1}) + Words32({43, 24, 0, 0, 100, 100})),
         {{0.5, 0.5, {255, 0, 0}}, {0.9, 0.9, {255, 0, 0}}}},
    };
    for (const Case& c : cases)
    {
        LogCapture log;
        COpcPackage package = Deck(c.bytes);
        CPictureCache cache;
        pugi::xml_document doc;
        // The same 700 x 300 is asked for whatever the picture's own proportions; the stretched
        // bitmap is the one whose window matches it.
        cairo_surface_t* surface = cache.Blip(package, "ppt/slides/slide1.xml",
                                              Parse(doc, "<a:blip r:embed=\"rId1\"/>"), 700, 300);
        ASSERT_NE(surface, nullptr) << c.what << testing::PrintToString(log.Lines());
        const int width = cairo_image_surface_get_width(surface),
                  height = cairo_image_surface_get_height(surface);
        for (const Look& look : c.looks)
        {
            // The shares in the table are below 1, so cutting off the fraction keeps both
            // coordinates inside the surface.
            const Rgb seen = Pixel(surface, int(look.x * width), int(look.y * height));
            EXPECT_TRUE(Near(seen, look.colour, 2))
                << c.what << " at " << look.x << ", " << look.y << ": " << seen;
        }
        // Checked even when the looks are right, because a drawing made with a complaint in the
        // log would otherwise pass.
        EXPECT_TRUE(log.Lines().empty()) << c.what;
    }
}

// An icon's label, as the suite writes one: centred on a point of a window
// of 96 x 81 under an anisotropic mapping, in a face that is not installed.
// It stands centred on that point however wide the face drawn is, in the
// window's proportions.
TEST(PictureCache, ACentredWmfLabelStandsCentredOnItsPoint)
{
    const std::string label = "Report 2011";
    // The label is put at (48, 36), halfway across the window of 96. The length adds one word for
    // the odd last letter: 3 + 4 + 11 / 2 + 1 = 13 words, with a nul as the padding byte. That sum
    // holds for a label of odd length; one of even length needs no extra word.
    const std::string bytes =
        Words16({4, 0, 0x0103, 8}) + Words16({5, 0, 0x020B, 0, 0}) +
        Words16({5, 0, 0x020C, 81, 96}) + Words16({28, 0, 0x02FB, 0xFFF4, 0, 0, 0, 400}) +
        std::string("\0\0\0\x01\0\0\0\0", 8) + "Segoe UI" + std::string(24, '\0') +
        Words16({4, 0, 0x012D, 0}) + Words16({4, 0, 0x012E, 6}) +
        Words16({unsigned(3 + 4 + label.size() / 2 + 1), 0, 0x0A32, 36, 48, unsigned(label.size()),
                 0}) +
        label + std::string(label.size() % 2, '\0');
    // Without its first 22 bytes the WMF states no size, so the window of 96 x 81 is what gives
    // the picture its proportions.
    COpcPackage package = Deck(Wmf(bytes).substr(22));
    CPictureCache cache;
    pugi::xml_document doc;
    cairo_surface_t* surface = cache.Blip(package, "ppt/slides/slide1.xml",
                                          Parse(doc, "<a:blip r:embed=\"rId1\"/>"), 960, 810);
    ASSERT_NE(surface, nullptr);
    const int width = cairo_image_surface_get_width(surface),
              height = cairo_image_surface_get_height(surface);
    EXPECT_NEAR(double(height) / width, 81.0 / 96, 0.02);
    // The columns the label's ink spans.
    int left = width, right = -1;
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    // Looks at the alpha, since the background is transparent and the text's own colour does not
    // matter. Pixels of half opacity or less are left out, so that soft edges of the letters do
    // not widen the span.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (reinterpret_cast<const uint32_t*>(data + size_t(y) * size_t(stride))[x] >> 24 > 128)
            {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    ASSERT_LT(left, right);
    // The middle between the outermost inked columns, as a share of the width, against 48 / 96. It
    // does not depend on the face that stands in, whose letters may be wider or narrower.
    EXPECT_NEAR((left + right) / 2.0 / width, 0.5, 0.01) << left << " " << right << " of " << width;
}

// Metafile text takes the faces the slides' text takes: a Symbol "+" is
// drawn in OpenSymbol, which holds the symbol faces' shapes; an EMF font
// whose face name runs on past its nul into what the suite's buffer held
// (half a character pair, no character) is drawn as the name ended cleanly
// (Calibri, for which Carlito stands).
TEST(PictureCache, MetafileTextTakesTheFacesTheSlidesTextTakes)
{
    // A single plus sign in a font 80 units high in a window of 100, so a wrong face changes many
    // pixels. The face name is padded to its field of 32 bytes and so must not be longer than
    // that. The one letter is padded with a nul to a whole word.
    auto wmfPlus = [](const std::string& face)
    {
        return Wmf(Words16({5, 0, 0x020B, 0, 0}) + Words16({5, 0, 0x020C, 100, 100}) +
                   Words16({28, 0, 0x02FB, 0xFFB0, 0, 0, 0, 400}) +
                   std::string("\0\0\0\x02\0\0\0\0", 8) + face +
                   std::string(32 - face.size(), '\0') + Words16({4, 0, 0x012D, 0}) +
                   Words16({7, 0, 0x0521, 1}) + std::string("+\0", 2) + Words16({10, 20}));
    };
    // The word Rates in Calibri, with `faceTail` placed after the nul that ends the face name. An
    // empty tail gives the clean record to compare with.
    auto emfRates = [](const std::string& faceTail)
    {
        std::string face;
        for (const char c : std::string("Calibri"))
            face += Words16({unsigned(static_cast<unsigned char>(c))});
        face += Words16({0}) + faceTail;
        // The name's field holds 32 characters of 16 bits, 64 bytes. Resizing pads a short tail
        // with nuls and cuts a long one, so the record keeps its stated length of 332 either way.
        face.resize(64, '\0');
        const std::string font = Words32({82, 332, 1, uint32_t(-40), 0, 0, 0, 400}) +
                                 std::string(8, '\0') + face + std::string(228, '\0');
        std::string text;
        for (const char c : std::string("Rates"))
            text += Words16({unsigned(static_cast<unsigned char>(c))});
        text += Words16({0});
        // The numbers depend on the text's length: the record's fields take 76 bytes, the five
        // letters and their nul 12, so the spacings begin at 88, and their 20 bytes bring the
        // record to 108. Another word would need these worked out again.
        return Emf(font + Words32({37, 12, 1}) +
                   Words32({84, 108, 0, 0, 100, 100, 1, 0, 0, 5, 20, 5, 76, 0, 0, 0, 0, 0, 88}) +
                   text + Words32({18, 18, 18, 18, 18}));
    };
    struct Case
    {
        const char* what;
        // `sameAs` is a second metafile that must come out the same as the first. Comparing two
        // drawings spares the test from knowing the shapes of the letters.
        std::string bytes, sameAs;
    } cases[] = {
        {"a Symbol plus", wmfPlus("Symbol"), wmfPlus("OpenSymbol")},
        {"an EMF face name with bytes after its nul",
         emfRates(Words16({0xD83D, 0x2D, 0x2468, 0x5E88, 0xDC00, 0x41})), emfRates("")},
    };
    // Draws with a package and a cache of its own, so neither drawing can come from the other's
    // kept result. The pixels are copied out because the surface belongs to the cache, which ends
    // with the call.
    auto draw = [](const std::string& bytes)
    {
        COpcPackage package = Deck(bytes);
        CPictureCache cache;
        pugi::xml_document doc;
        cairo_surface_t* surface = cache.Blip(package, "ppt/slides/slide1.xml",
                                              Parse(doc, "<a:blip r:embed=\"rId1\"/>"), 400, 400);
        std::vector<unsigned char> pixels;
        // An empty result stands for a picture that was not drawn; the caller asserts on it, as an
        // assertion cannot leave a lambda that returns a value.
        if (!surface)
            return pixels;
        cairo_surface_flush(surface);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        pixels.assign(data, data + size_t(cairo_image_surface_get_stride(surface)) *
                                       size_t(cairo_image_surface_get_height(surface)));
        return pixels;
    };
    for (const Case& c : cases)
    {
        const std::vector<unsigned char> drawn = draw(c.bytes), expected = draw(c.sameAs);
        // Without this, two metafiles that both failed to draw would count as equal.
        ASSERT_FALSE(expected.empty()) << c.what;
        // Some ink, and the same.
        EXPECT_NE(std::count(expected.begin(), expected.end(), 0), std::ptrdiff_t(expected.size()))
            << c.what;
        // Wrapped in EXPECT_TRUE so that a failure does not print two whole pictures byte by byte.
        // The vectors compare by length first, so a different size fails too.
        EXPECT_TRUE(drawn == expected) << c.what;
    }
}

// Each case breaks one rule of its format or passes one limit. The cache must return no picture,
// write one line that gives the reason, and still draw the good WMF next to it.
TEST(PictureCache, AHostileMetafileIsLeftOutAndLosesNothingElse)
{
    const std::string many = []
    {
        std::string records;
        // Runs to kMaxRecords inclusive, one record too many before the header and the end record
        // are even counted. The records themselves are well formed, so it is their number that
        // gets the file refused.
        for (size_t i = 0; i <= CMetafilePicture::kMaxRecords; ++i)
            records += Words32({37, 12, 1});
        return records;
    }();
    const std::string emf = Emf(), wmf = Wmf();
    // A bitmap that claims `side` x `side` pixels in four bytes of RLE.
    auto emfBitmap = [](uint32_t side)
    {
        // The record is consistent apart from the claim: 33 values make the stated 132 bytes, with
        // the bitmap's header and two colours in 48 bytes at 80 and the pixels in 4 at 128. Packed
        // pixels can stand for a far larger picture, so the claimed sides must be judged before
        // unpacking: 60000 x 60000 is 3.6 billion pixels.
        return Words32(
            {81, 132, 0,   0, 99, 99,       0,   0,        0,     0,    side, side,
             80, 48,  128, 4, 0,  0xCC0020, 100, 100,      40,    side, side, 1 | (8 << 16),
             1,  4,   0,   0, 2,  0,        0,   0xFF0000, 0x0100});
    };
    auto wmfBitmap = [](unsigned side)
    {
        // The same claim in a WMF, where the length is 39 words. The sides are also written as
        // 16-bit values in the source rectangle, so they must stay below 65536.
        return Words32({39}) + Words16({0x0F43}) + Words32({0xCC0020}) +
               Words16({0, side, side, 0, 0, 100, 100, 0, 0}) +
               Words32({40, side, side, 1 | (8 << 16), 1, 2, 0, 0, 2, 0, 0, 0xFF0000}) +
               Words16({0x0100});
    };
    // A line of more points than a picture needs, in one EMF record and in
    // WMF records of 32,000 points.
    const uint32_t points = uint32_t(CMetafilePicture::kMaxPoints) + 1;
    // The length is true: seven values of four bytes and four bytes for each point. The record
    // really holds its points, so the limit on points refuses it and not the check for counts that
    // lie.
    const std::string emfLine = Words32({87, 28 + 4 * points, 0, 0, 100, 100, points}) +
                                std::string(size_t(points) * 4, '\0');
    std::string wmfLines;
    // The points must add up across records, since 32,000 in one record are not too many. Going on
    // while n is at most the limit gives a total just past it, whatever the limit is. Each record
    // is 4 + 64000 words, two words for each point.
    for (long long n = 0; n <= CMetafilePicture::kMaxPoints; n += 32000)
        wmfLines += Words32({4 + 64000}) + Words16({0x0325, 32000}) + std::string(128000, '\0');
    // An EMF+ comment holding a continued object of `dataSize` bytes of
    // data (it holds 4) whose whole is `total` bytes.
    auto emfPlus = [](uint32_t dataSize, uint32_t total)
    {
        // The outer record is honest: 36 bytes, 24 of them comment data. The two arguments lie
        // separately. With 30 << 20 and 8 the data's size is false; with 8 and 0xFFFFFFFF the
        // data's size is right, four bytes for the total and four of data, and the total is false.
        return Words32({70, 36, 24, 0x2B464D45}) + Words16({0x4008, 0x8101}) +
               Words32({20, dataSize, total, 0});
    };
    struct Case
    {
        const char* what;
        std::string bytes;
        // A piece of the reason the log line must hold. It ties each case to its own check: a file
        // refused on other grounds fails the test even though no picture comes back.
        const char* logged;
    } cases[] = {
        {"an EMF of more points than a picture needs", Emf(emfLine), "more points"},
        {"a WMF of more points than a picture needs", Wmf(wmfLines), "more points"},
        {"an EMF+ record that lies about its size", Emf(emfPlus(30 << 20, 8)),
         "EMF+ record that lies"},
        {"an EMF+ object larger than the file", Emf(emfPlus(8, 0xFFFFFFFF)), "EMF+ object larger"},
        {"an EMF record longer than the file", Emf(Words32({43, 0x7FFFFFF0, 0, 0, 100, 100})),
         "lies about its size"},
        {"an EMF record of no size", Emf(Words32({43, 0, 0, 0, 100, 100})), "lies about its size"},
        {"an EMF record of an odd size", Emf(Words32({43, 22, 0, 0, 100, 100})),
         "lies about its size"},
        // A polyline claiming a million points in a record of two.
        {"an EMF record whose count lies",
         Emf(Words32({87, 44, 0, 0, 100, 100, 1000000}) + Words32({0, 0, 100, 100})),
         "does not hold what it claims"},
        {"an EMF of more records than a picture needs", Emf(many), "more records"},
        {"an EMF bitmap of 60000 x 60000 pixels", Emf(emfBitmap(60000)), "bitmaps larger"},
        {"EMF bitmaps that are too many together", Emf(emfBitmap(4000) + emfBitmap(4000)),
         "bitmaps larger"},
        {"an EMF cut short", emf.substr(0, emf.size() - 30), "lies about its size"},
        {"an EMF without its end record", emf.substr(0, emf.size() - 20), "ends before"},
        {"a WMF record longer than the file", Wmf(Words16({0xFFF0, 0x7FFF, 0x041B, 1, 2, 3, 4})),
         "lies about its size"},
        {"a WMF record of no size", Wmf(Words16({0, 0, 0x041B, 1, 2, 3, 4})),
         "lies about its size"},
        {"a WMF bitmap of 60000 x 60000 pixels", Wmf(wmfBitmap(60000)), "bitmaps larger"},
        {"a WMF cut short", wmf.substr(0, wmf.size() - 10), "lies about its size"},
    };
    for (const Case& c : cases)
    {
        LogCapture log;
        // The hostile picture, and a good one beside it.
        COpcPackage package = Deck(c.bytes, Wmf());
        CPictureCache cache;
        pugi::xml_document doc, other;
        EXPECT_EQ(
            cache.Blip(package, "ppt/slides/slide1.xml", Parse(doc, "<a:blip r:embed=\"rId1\"/>")),
            nullptr)
            << c.what;
        // Counted before the good picture is asked for, so the one line belongs to the refused
        // one.
        ASSERT_EQ(log.Lines().size(), 1u) << c.what;
        EXPECT_NE(log.Lines()[0].find(c.logged), std::string::npos) << c.what << log.Lines()[0];
        // The same cache must go on working. The log is printed on failure, since it would say why
        // the good picture was refused.
        EXPECT_NE(cache.Blip(package, "ppt/slides/slide1.xml",
                             Parse(other, "<a:blip r:embed=\"rId2\"/>")),
                  nullptr)
            << c.what << testing::PrintToString(log.Lines());
    }
    // With a PNG beside it, the PNG stands in without a word.
    LogCapture log;
    // The EMF holds a record of length 0, which is refused when it stands alone in the table
    // above. Here the blip also names a PNG.
    COpcPackage package = Deck(Emf(Words32({43, 0, 0, 0, 100, 100})), Png(8, Quarters(8)));
    CPictureCache cache;
    pugi::xml_document doc;
    cairo_surface_t* shown = cache.Blip(
        package, "ppt/slides/slide1.xml",
        Parse(doc, "<a:blip r:embed=\"rId1\"><a:extLst><a:ext><a14:imgProps><a14:imgLayer "
                   "r:embed=\"rId2\"/></a14:imgProps></a:ext></a:extLst></a:blip>"));
    ASSERT_NE(shown, nullptr);
    // 8 is the PNG's width, which shows that the copy was drawn.
    EXPECT_EQ(cairo_image_surface_get_width(shown), 8);
    EXPECT_TRUE(log.Lines().empty());
}

TEST(PictureCache, SizeInPointsFollowsTheStatedResolution)
{
    std::string png = Png(8, Quarters(8));
    // pHYs: 7559 pixels per metre = 192 per inch, placed after IHDR.
    std::string phys;
    // Two numbers for across and down, high byte first, and then a byte that says the unit is the
    // metre. 7559 * 0.0254 is 191.9986 to the inch, not quite 192, so the sizes below are compared
    // with a small allowance.
    for (uint32_t v : {7559u, 7559u})
        for (int shift = 24; shift >= 0; shift -= 8)
            phys.push_back(char((v >> shift) & 0xFF));
    phys.push_back('\x01');
    // The signature is 8 bytes and the IHDR chunk 25: length, type, 13 bytes of data and a
    // checksum. Byte 33 is therefore the first place after it, and ahead of the pixel data, where
    // the PNG format wants this chunk.
    const std::string dense = png.substr(0, 33) + Chunk("pHYs", phys) + png.substr(33);
    CPictureCache cache;
    // Both packages use the same part name with the same cache. The different sizes below also
    // show that the cache keeps the packages apart.
    COpcPackage plain = Deck(png), fine = Deck(dense);
    double w = 0, h = 0;
    CPictureCache::SizeInPoints(cache.Surface(plain, "ppt/media/image1.bin"), w, h);
    // Without a stated resolution 96 to the inch is assumed: 8 * 72 / 96 = 6 points. At 192 the
    // same 8 pixels come to 3.
    EXPECT_DOUBLE_EQ(w, 6);
    CPictureCache::SizeInPoints(cache.Surface(fine, "ppt/media/image1.bin"), w, h);
    EXPECT_NEAR(w, 3, 0.01);
    EXPECT_NEAR(h, 3, 0.01);
}

} // namespace
