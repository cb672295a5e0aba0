// Ink kept only in a slide's VML drawing, stroked into a small image and
// checked at the pixels its paths cross.
#include "office/drawing/CVmlInk.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

struct Pixel
{
    int r, g, b;
};

// Draws `vml` on a white 100 x 100 image, a point a pixel, and reads (x, y).
Pixel DrawnAt(const std::string& vml, int x, int y)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 100, 100);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    CVmlInk::Draw(cr, vml);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    const unsigned char* row =
        cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
    const uint32_t v = reinterpret_cast<const uint32_t*>(row)[x];
    cairo_surface_destroy(surface);
    return {static_cast<int>(v >> 16 & 0xFF), static_cast<int>(v >> 8 & 0xFF),
            static_cast<int>(v & 0xFF)};
}

// One ink shape of a drawing, in the box 10..90 points each way, its
// coordinates 0..80.
std::string Ink(const std::string& path, const std::string& more = "",
                const std::string& stroke = "")
{
    return "<xml xmlns:v=\"urn:schemas-microsoft-com:vml\" "
           "xmlns:o=\"urn:schemas-microsoft-com:office:office\">"
           "<v:shape style='position:absolute;left:10pt;top:10pt;width:80pt;height:80pt' "
           "coordorigin=\"0,0\" coordsize=\"80,80\" strokecolor=\"#ff0000\" strokeweight=\"4pt\" "
           "path=\"" +
           path + "\" " + more + "><v:stroke " + stroke + "/><o:ink i=\"AA\"/></v:shape></xml>";
}

TEST(VmlInkTest, PathsOfEveryKindLandInTheShapesBox)
{
    // Each draws the diagonal from (10, 10) to (90, 90) on the page.
    const char* paths[] = {
        "m0,0l80,80e",             // absolute line
        "m0,0r40,40,40,40e",       // relative lines, repeated without a letter
        "t0,0r80,80e",             // relative move
        "m0,0c20,20,60,60,80,80e", // absolute curve
        "m,,v20,20,60,60,80,80e",  // relative curve, empty fields as 0
        "m0,0nfl80,80ns e",        // two-letter commands passed over
    };
    for (const char* path : paths)
    {
        SCOPED_TRACE(path);
        const Pixel on = DrawnAt(Ink(path), 50, 50);
        EXPECT_GT(on.r, 200);
        EXPECT_LT(on.g, 60);
        const Pixel off = DrawnAt(Ink(path), 80, 20);
        EXPECT_EQ(off.g, 255);
    }
}

TEST(VmlInkTest, HighlighterIsSeeThroughAndOtherShapesStayOut)
{
    // 21845f is a third in the drawing's fixed point.
    const Pixel yellow =
        DrawnAt(Ink("m0,40l80,40e", "strokecolor=\"yellow\"", "opacity=\"21845f\""), 50, 50);
    EXPECT_EQ(yellow.r, 255);
    EXPECT_NEAR(yellow.b, 170, 3);
    // A shape without ink (an object's preview) and an unstroked one.
    std::string plain = Ink("m0,0l80,80e");
    plain.replace(plain.find("<o:ink"), std::string("<o:ink i=\"AA\"/>").size(), "");
    EXPECT_EQ(DrawnAt(plain, 50, 50).g, 255);
    EXPECT_EQ(DrawnAt(Ink("m0,0l80,80e", "stroked=\"f\""), 50, 50).g, 255);
}

TEST(VmlInkTest, DrawingsThatLieAboutTheirShapesDrawWhatTheyCan)
{
    const std::string lies[] = {
        "not xml at all <",
        Ink("m0,0l80,80e", "coordsize=\"0,0\""),
        Ink("m0,0l99999999999,99999999999,-1e400,1e400e"),
        Ink("qx5,5 wa1,2,3,4,5,6,7,8 c1,2 x l"),
        Ink(std::string(200000, ','), "strokeweight=\"99999in\""),
        "<xml><v:shape style='width:nonsense;left:-1e300pt'><o:ink/></v:shape></xml>",
    };
    for (const std::string& vml : lies)
        DrawnAt(vml, 50, 50);
}

} // namespace
