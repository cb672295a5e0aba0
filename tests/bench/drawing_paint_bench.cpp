// Draws the shapes of a deck's first slide with the slide painter alone
// (rectangles, ellipses and lines placed by their frames; fills, lines and
// pictures) and prints milliseconds per slide, cold and warm:
//   drawing_paint_bench DECK OUT.png [WIDTH] [ROUNDS]
// Without a deck ("-") it draws a full-slide 4000 x 3000 photo, a full-slide
// gradient and a pattern at 1920 x 1080, the costliest paints a show meets.
#include "office/drawing/CDrawingContext.h"
#include "office/drawing/CDrawingPaint.h"
#include "office/drawing/CPictureCache.h"
#include "office/package/COpcPackage.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace
{

using Segment = CShapeGeometry::Segment;

// Builds the outline in the shape's own frame, from (0, 0) to (w, h) in points; DrawShapes places
// and turns it. A preset other than "line" and "ellipse", an absent one included, becomes the full
// rectangle.
CShapeGeometry::Path Outline(const std::string& preset, double w, double h)
{
    CShapeGeometry::Path path;
    // Takes x, y pairs, so the list must have an even length and hold at most three pairs, the
    // room a segment has: one for a move or line, three for a cubic, none for a close.
    auto add = [&](Segment::Kind kind, std::initializer_list<double> xy)
    {
        Segment s{kind, {0, 0, 0}, {0, 0, 0}};
        int i = 0;
        for (auto it = xy.begin(); it != xy.end(); it += 2, ++i)
        {
            s.x[i] = *it;
            s.y[i] = *(it + 1);
        }
        path.segments.push_back(s);
    };
    if (preset == "line")
    {
        // An open line encloses no area; DrawShapes reads this flag to skip the fill and still
        // strokes the path.
        path.fill = false;
        add(Segment::Move, {0, 0});
        add(Segment::Line, {w, h});
    }
    else if (preset == "ellipse")
    {
        // Four cubics stand in for the ellipse, each control point k of a radius away from the
        // quarter's end point: with w = 200, rx is 100 and the offset 55.23. With y growing
        // downwards, the path runs from the rightmost point through the bottom, left and top.
        const double k = 0.5523, rx = w / 2, ry = h / 2, cx = rx, cy = ry;
        add(Segment::Move, {cx + rx, cy});
        add(Segment::Cubic, {cx + rx, cy + k * ry, cx + k * rx, cy + ry, cx, cy + ry});
        add(Segment::Cubic, {cx - k * rx, cy + ry, cx - rx, cy + k * ry, cx - rx, cy});
        add(Segment::Cubic, {cx - rx, cy - k * ry, cx - k * rx, cy - ry, cx, cy - ry});
        add(Segment::Cubic, {cx + k * rx, cy - ry, cx + rx, cy - k * ry, cx + rx, cy});
        add(Segment::Close, {});
    }
    else
    {
        add(Segment::Move, {0, 0});
        add(Segment::Line, {w, 0});
        add(Segment::Line, {w, h});
        add(Segment::Line, {0, h});
        add(Segment::Close, {});
    }
    return path;
}

// Paints the direct children of the shape tree in document order, so later shapes cover earlier
// ones. Other kinds of element, groups with their contents among them, are passed over.
void DrawShapes(cairo_t* cr, pugi::xml_node tree, const CDrawingContext& context)
{
    for (pugi::xml_node shape : tree.children())
    {
        const std::string kind = shape.name();
        if (kind != "p:sp" && kind != "p:pic" && kind != "p:cxnSp")
            continue;
        pugi::xml_node spPr = shape.child("p:spPr");
        pugi::xml_node xfrm = spPr.child("a:xfrm");
        // Frames are stored in EMU, 12700 to the point: a cx of 12192000 gives 960. A missing
        // element or attribute reads as 0.
        const double x = xfrm.child("a:off").attribute("x").as_double() / 12700,
                     y = xfrm.child("a:off").attribute("y").as_double() / 12700,
                     w = xfrm.child("a:ext").attribute("cx").as_double() / 12700,
                     h = xfrm.child("a:ext").attribute("cy").as_double() / 12700;
        cairo_save(cr);
        // Moving the origin to the centre makes the rotation and flips turn about the middle of
        // the frame; the last translate moves it back to the corner, where the outline starts.
        // Cairo applies the latest call to the points first, so a shape is flipped before it is
        // rotated.
        cairo_translate(cr, x + w / 2, y + h / 2);
        // The angle is in 60000ths of a degree: 5400000 is 90 degrees, or pi / 2.
        cairo_rotate(cr, xfrm.attribute("rot").as_double() / 60000 * M_PI / 180);
        cairo_scale(cr, xfrm.attribute("flipH").as_bool() ? -1 : 1,
                    xfrm.attribute("flipV").as_bool() ? -1 : 1);
        cairo_translate(cr, -w / 2, -h / 2);
        const CShapeGeometry::Path path =
            Outline(spPr.child("a:prstGeom").attribute("prst").value(), w, h);
        const CShapeGeometry::Rect box{0, 0, w, h};
        if (kind == "p:pic")
            CDrawingPaint::Picture(cr, shape.child("p:blipFill"), context, box);
        // The first child whose name contains "Fill" decides, a:noFill as well as a:solidFill or
        // a:gradFill. The line's own fill sits inside a:ln and is not met here.
        for (pugi::xml_node fill : spPr.children())
            if (path.fill && std::strstr(fill.name(), "Fill"))
            {
                cairo_new_path(cr);
                CShapeGeometry::Trace(cr, path);
                CDrawingPaint::Fill(cr, fill, context, box);
                break;
            }
        if (pugi::xml_node ln = spPr.child("a:ln"))
            CDrawingPaint::Stroke(cr, {ln}, context, path);
        // The current path is not part of what cairo_save and cairo_restore keep, so it is cleared
        // here or it would carry over to the next shape.
        cairo_new_path(cr);
        cairo_restore(cr);
    }
}

// Makes the picture in memory as a PNG, before any round is timed.
std::string Photo()
{
    const int w = 4000, h = 3000;
    std::vector<unsigned char> rgb(size_t(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            unsigned char* p = &rgb[(size_t(y) * w + x) * 3];
            // The sine keeps the value between 1 and 255, so the cast cannot wrap.
            p[0] = static_cast<unsigned char>(128 + 127 * std::sin(x * 0.01));
            p[1] = static_cast<unsigned char>(128 + 127 * std::sin(y * 0.013));
            p[2] = static_cast<unsigned char>((x ^ y) & 0xFF);
        }
    std::string out;
    // A global setting of stb's writer; a low level shortens the preparation at the cost of a
    // larger PNG.
    stbi_write_png_compression_level = 1;
    stbi_write_png_to_func([](void* c, void* d, int n)
                           { static_cast<std::string*>(c)->append(static_cast<char*>(d), n); },
                           &out, w, h, 3, rgb.data(), w * 3);
    return out;
}

// The picture's frame of 12192000 x 6858000 EMU is 960 x 540 points, the slide size main sets for
// it. Its rId1 must match the relationship main puts in the package.
const char* const kPhotoSlide =
    "<p:spTree>"
    "<p:pic><p:blipFill><a:blip r:embed=\"rId1\"/><a:stretch/></p:blipFill>"
    "<p:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"12192000\" cy=\"6858000\"/></a:xfrm>"
    "<a:prstGeom prst=\"rect\"/></p:spPr></p:pic>"
    "<p:sp><p:spPr><a:xfrm><a:off x=\"600000\" y=\"600000\"/><a:ext cx=\"5000000\" "
    "cy=\"3000000\"/></a:xfrm><a:prstGeom prst=\"rect\"/><a:gradFill><a:gsLst><a:gs pos=\"0\">"
    "<a:srgbClr val=\"FF0000\"/></a:gs><a:gs pos=\"100000\"><a:srgbClr val=\"0000FF\"/></a:gs>"
    "</a:gsLst><a:path path=\"rect\"><a:fillToRect l=\"50000\" t=\"50000\" r=\"50000\" "
    "b=\"50000\"/></a:path></a:gradFill><a:ln w=\"38100\"><a:solidFill><a:srgbClr "
    "val=\"000000\"/></a:solidFill><a:prstDash val=\"dash\"/><a:tailEnd type=\"triangle\"/>"
    "</a:ln></p:spPr></p:sp>"
    "<p:sp><p:spPr><a:xfrm><a:off x=\"6600000\" y=\"600000\"/><a:ext cx=\"5000000\" "
    "cy=\"5000000\"/></a:xfrm><a:prstGeom prst=\"ellipse\"/><a:pattFill prst=\"dkDnDiag\">"
    "<a:fgClr><a:srgbClr val=\"203080\"/></a:fgClr><a:bgClr><a:srgbClr val=\"FFFFFF\"/></a:bgClr>"
    "</a:pattFill></p:spPr></p:sp>"
    "</p:spTree>";

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
    {
        std::fprintf(stderr, "usage: %s DECK|- OUT.png [WIDTH] [ROUNDS]\n", argv[0]);
        return 2;
    }
    const std::string deck = argv[1];
    const int width = argc > 3 ? std::atoi(argv[3]) : (deck == "-" ? 1920 : 960);
    const int rounds = argc > 4 ? std::atoi(argv[4]) : 30;
    COpcPackage package;
    // Declared out here because tree is only a handle into the document, which must live until the
    // last round.
    pugi::xml_document photoSlide;
    pugi::xml_node tree;
    double slideWidth = 720, slideHeight = 540;
    std::string part = "ppt/slides/slide1.xml";
    if (deck == "-")
    {
        package =
            COpcPackage::FromParts({{"ppt/slides/slide1.xml", "<p:sld/>"},
                                    {"ppt/slides/_rels/slide1.xml.rels",
                                     "<Relationships><Relationship Id=\"rId1\" Type=\"image\" "
                                     "Target=\"../media/photo.png\"/></Relationships>"},
                                    {"ppt/media/photo.png", Photo()}});
        // The slide part in the package is a stub: the shapes come from this document, while the
        // part's name still leads to the relationships that resolve rId1.
        photoSlide.load_string(kPhotoSlide);
        tree = photoSlide.child("p:spTree");
        slideWidth = 960;
        slideHeight = 540;
    }
    else
    {
        package = COpcPackage::Load(deck);
        pugi::xml_node size =
            package.Doc("ppt/presentation.xml").child("p:presentation").child("p:sldSz");
        slideWidth = size.attribute("cx").as_double() / 12700;
        slideHeight = size.attribute("cy").as_double() / 12700;
        tree = package.Doc(part).child("p:sld").child("p:cSld").child("p:spTree");
    }
    // Keeps the slide's proportions: 1920 * 540 / 960 gives 1080.
    const int height = static_cast<int>(std::lround(width * slideHeight / slideWidth));
    CPictureCache cache;
    CDrawingContext context;
    context.package = &package;
    context.part = part;
    context.pictures = &cache;
    // With the built-in slide at its default width this is 1920 / 960 = 2.
    context.pixelsPerPoint = width / slideWidth;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    std::vector<double> times;
    for (int round = 0; round < rounds; ++round)
    {
        const auto start = std::chrono::steady_clock::now();
        // A fresh context each round starts from the identity transform, so the scale below does
        // not build up. The surface is reused, and the white paint covers the previous round's
        // drawing.
        cairo_t* cr = cairo_create(surface);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        cairo_scale(cr, context.pixelsPerPoint, context.pixelsPerPoint);
        DrawShapes(cr, tree, context);
        cairo_destroy(cr);
        // Completes any pending drawing before the clock is read.
        cairo_surface_flush(surface);
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    cairo_surface_write_to_png(surface, argv[2]);
    cairo_surface_destroy(surface);
    const double cold = times.front();
    // The first round is left out because the later ones share its picture cache and package. With
    // a single round, that one serves as warm too, so the median has a value.
    std::vector<double> warm(times.begin() + (times.size() > 1 ? 1 : 0), times.end());
    std::sort(warm.begin(), warm.end());
    // Of the default 30 rounds 29 are warm: the median is index 14 and the 95th percentile index
    // 29 * 95 / 100 = 27.
    std::printf("%s at %d x %d: cold %.1f ms, warm median %.1f ms, 95th percentile %.1f ms\n",
                deck.c_str(), width, height, cold, warm[warm.size() / 2],
                warm[std::min(warm.size() - 1, warm.size() * 95 / 100)]);
    return 0;
}
