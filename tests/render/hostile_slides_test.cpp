// Slides made to hurt the renderer: each is drawn, with what cannot be drawn
// left out, and the rest of the slide still shows. The sanitizer build runs
// them too, where an overflow or a runaway recursion is reported.
#include "app/CResponseApp.h"
#include "office/drawing/CTextBodyLayout.h"
#include "office/package/COfficeXml.h"
#include "office/package/COpcPackage.h"
#include "tests/render/OneSlideTest.h"
#include "tests/support/HostileWork.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <fstream>
#include <string>
#include <vector>

using testing_support::Repeat;

namespace
{

std::string Emu(double points)
{
    return std::to_string(static_cast<long long>(points * 12700));
}

// A rectangle at x, y, w, h points with `props` after its geometry (fill,
// line, effects) and `body` as its text.
std::string Shape(double x, double y, double w, double h, const std::string& props,
                  const std::string& body = "", const std::string& xfrm = "")
{
    return "<p:sp><p:nvSpPr><p:cNvPr id='5' name='s'/><p:cNvSpPr/><p:nvPr/></p:nvSpPr><p:spPr>"
           "<a:xfrm" +
           xfrm + "><a:off x='" + Emu(x) + "' y='" + Emu(y) + "'/><a:ext cx='" + Emu(w) + "' cy='" +
           Emu(h) + "'/></a:xfrm><a:prstGeom prst='rect'/>" + props + "</p:spPr>" +
           (body.empty() ? "" : "<p:txBody><a:bodyPr/><a:lstStyle/>" + body + "</p:txBody>") +
           "</p:sp>";
}

std::string Shadow(const std::string& attributes)
{
    return "<a:effectLst><a:outerShdw " + attributes +
           "><a:srgbClr val='000000'><a:alpha val='50000'/></a:srgbClr></a:outerShdw>"
           "</a:effectLst>";
}

// A table of three columns and two rows whose second cell carries `span`.
std::string Table(const std::string& span)
{
    const std::string cell = "<a:tc><a:txBody><a:bodyPr/><a:lstStyle/><a:p><a:r><a:t>x</a:t>"
                             "</a:r></a:p></a:txBody><a:tcPr/></a:tc>";
    std::string spanned = cell;
    spanned.insert(5, " " + span);
    const std::string row = "<a:tr h='" + Emu(30) + "'>" + cell + spanned + cell + "</a:tr>";
    return "<p:graphicFrame><p:nvGraphicFramePr><p:cNvPr id='6' name='t'/><p:cNvGraphicFramePr/>"
           "<p:nvPr/></p:nvGraphicFramePr><p:xfrm><a:off x='" +
           Emu(36) + "' y='" + Emu(36) + "'/><a:ext cx='" + Emu(450) + "' cy='" + Emu(60) +
           "'/></p:xfrm><a:graphic><a:graphicData "
           "uri='http://schemas.openxmlformats.org/drawingml/2006/table'><a:tbl><a:tblGrid>" +
           Repeat("<a:gridCol w='" + Emu(150) + "'/>", 3) + "</a:tblGrid>" + row + row +
           "</a:tbl></a:graphicData></a:graphic></p:graphicFrame>";
}

cairo_status_t Append(void* closure, const unsigned char* data, unsigned int length)
{
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// A PNG of `size` pixels square, red (of `red`) on its left half, blue on its
// right.
std::string Png(int size, double red)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, size, size);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 0, 0, 1);
    cairo_paint(cr);
    cairo_rectangle(cr, 0, 0, size / 2, size);
    cairo_set_source_rgb(cr, red, 0, 0);
    cairo_fill(cr);
    cairo_destroy(cr);
    std::string bytes;
    cairo_surface_write_to_png_stream(surface, Append, &bytes);
    cairo_surface_destroy(surface);
    return bytes;
}

class HostileSlides : public OneSlideTest
{
protected:
    void SetShapes(const std::string& xml)
    {
        pugi::xml_node tree = m_pres->Package()
                                  .Doc(m_slide->Part())
                                  .document_element()
                                  .child("p:cSld")
                                  .child("p:spTree");
        for (pugi::xml_node n = tree.first_child(); n;)
        {
            pugi::xml_node next = n.next_sibling();
            if (std::string(n.name()) != "p:nvGrpSpPr" && std::string(n.name()) != "p:grpSpPr")
                tree.remove_child(n);
            n = next;
        }
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_string(("<x>" + xml + "</x>").c_str())) << xml.substr(0, 200);
        for (pugi::xml_node n : doc.first_child().children())
            tree.append_copy(n);
        m_pres->Touch();
    }
    // The relationship id of a new picture part holding `png`.
    std::string AddPng(const std::string& png)
    {
        const std::string part = "ppt/media/hostile" + std::to_string(++m_pictures) + ".png";
        m_pres->Package().SetBytes(part, png);
        return m_pres->Package().AddRel(
            m_slide->Part(),
            "http://schemas.openxmlformats.org/officeDocument/2006/relationships/image", part);
    }
    // The picture of relationship `id` at x, y, `points` square.
    static std::string Picture(const std::string& id, double x, double y, double points)
    {
        return "<p:pic><p:nvPicPr><p:cNvPr id='7' name='p'/><p:cNvPicPr/><p:nvPr/></p:nvPicPr>"
               "<p:blipFill><a:blip r:embed='" +
               id + "'/><a:stretch><a:fillRect/></a:stretch></p:blipFill><p:spPr><a:xfrm>" +
               "<a:off x='" + Emu(x) + "' y='" + Emu(y) + "'/><a:ext cx='" + Emu(points) +
               "' cy='" + Emu(points) + "'/></a:xfrm><a:prstGeom prst='rect'/></p:spPr></p:pic>";
    }
    std::string MasterPart()
    {
        return m_pres->Package()
            .RelsOfType(m_slide->LayoutPart(), COfficeXml::kRelSlideMaster)
            .front()
            .second;
    }
    std::string ThemePart()
    {
        return m_pres->Package()
            .RelsOfType(MasterPart(),
                        "http://schemas.openxmlformats.org/officeDocument/2006/relationships/theme")
            .front()
            .second;
    }
    void Draw() { m_status = Paint(); }
    std::string At(int x, int y) const { return PixelAt(x, y); }

    cairo_status_t m_status = CAIRO_STATUS_SUCCESS;
    int m_pictures = 0;
};

} // namespace

// Each slide ends drawn, the page sound, and a plain shape after the hostile
// one shows at (400, 400).
TEST_F(HostileSlides, AreDrawnWithWhatCannotBeDrawnLeftOut)
{
    const std::string after = Shape(380, 380, 60, 60, Solid("00AA00"));
    const struct
    {
        const char* what;
        std::string shapes;
    } cases[] = {
        {"shadowed text of four million points",
         Shape(378, 18, 324, 90, Solid("4F81BD") + Shadow("dist='101600' dir='2700000'"),
               "<a:p><a:r><a:rPr sz='4000000'/><a:t>Text</a:t></a:r></a:p>")},
        {"a shadow cast 3e13 EMU away",
         Shape(72, 72, 216, 144, Solid("4F81BD") + Shadow("dist='30000000000000' dir='10800000'"))},
        {"a shadow cast the largest distance a number holds",
         Shape(72, 72, 216, 144,
               Solid("4F81BD") + Shadow("dist='9223372036854775807' dir='5400000'"))},
        {"a table cell spanning 2^63 - 1 columns", Table("gridSpan='9223372036854775807'")},
        {"a table cell spanning 2^63 - 1 rows", Table("rowSpan='9223372036854775807'")},
        {"a table cell's text of 130,000 points", Table("><a:txBody><a:bodyPr/><a:p><a:r>"
                                                        "<a:rPr sz='13000000'/><a:t>x</a:t></a:r>"
                                                        "</a:p></a:txBody></a:tc><a:tc")},
        {"a line 1e18 EMU wide",
         Shape(72, 72, 216, 144,
               Solid("4F81BD") + "<a:ln w='1000000000000000000'>" + Solid("000000") + "</a:ln>")},
        {"a turn past any number", Shape(72, 72, 216, 144, Solid("4F81BD"), "", " rot='1e400'")},
        {"text of 4,000 points outlined 1e18 EMU wide",
         Shape(72, 72, 216, 144, "",
               "<a:p><a:r><a:rPr sz='400000'><a:ln w='1000000000000000000'>" + Solid("000000") +
                   "</a:ln></a:rPr><a:t>Outlined</a:t></a:r></a:p>")},
        {"300 slide-size clouds with shadows blurred by 100 points",
         Repeat(Shape(0, 0, 720, 540, Solid("4F81BD") + Shadow("blurRad='1270000' dist='38100'")),
                300)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        SetShapes(c.shapes + after);
        Draw();
        EXPECT_EQ(m_status, CAIRO_STATUS_SUCCESS);
        EXPECT_EQ(cairo_surface_status(m_surface), CAIRO_STATUS_SUCCESS);
        if (m_renderer.LeftOut() == 0) // a slow build may run out of time
            EXPECT_EQ(At(400, 400), "00AA00");
    }
}

// Shadows wide enough to be blurred at a fraction of the resolution still
// fade smoothly: no step between neighbouring pixels, from dark to light.
TEST_F(HostileSlides, AWideBlurFadesSmoothly)
{
    SetShapes(Shape(200, 200, 100, 100, Solid("FFFFFF") + Shadow("blurRad='508000' dist='0'")));
    Draw();
    auto grey = [&](int x) { return std::stoi(At(x, 250).substr(0, 2), nullptr, 16); };
    EXPECT_LT(grey(199), 200) << "shadow round the shape";
    EXPECT_EQ(grey(150 - 60), 255) << "nothing past the blur's reach";
    for (int x = 100; x < 199; ++x)
    {
        EXPECT_GE(grey(x), grey(x + 1)) << x;
        EXPECT_LE(grey(x) - grey(x + 1), 6) << x;
    }
}

// Past the time a slide may take the shapes not drawn yet are left out, and
// the log says so once per slide of a file however often it is drawn.
TEST_F(HostileSlides, ASlideOutOfTimeIsDrawnInPartAndLoggedOnce)
{
    testing_support::TempDir dir;
    const std::string savedLog = theApp.m_logFile;
    theApp.m_logFile = (dir / "log.txt").string();
    SetShapes(Shape(10, 10, 50, 50, Solid("AA0000")) + Shape(100, 10, 50, 50, Solid("00AA00")));
    Draw();
    EXPECT_EQ(m_renderer.LeftOut(), 0);
    EXPECT_EQ(At(30, 30), "AA0000");
    m_renderer.SetDrawingSeconds(0);
    Draw();
    Draw();
    EXPECT_GE(m_renderer.LeftOut(), 2);
    EXPECT_EQ(At(120, 30), "FFFFFF");
    theApp.m_logFile = savedLog;
    std::ifstream log(dir / "log.txt");
    std::vector<std::string> lines;
    for (std::string line; std::getline(log, line);)
        lines.push_back(line);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("took too long: " + m_slide->Part()), std::string::npos) << lines[0];
}

// Many pictures on one slide: each is drawn, and what the renderer keeps of
// them stays within its budget.
TEST_F(HostileSlides, PicturesAreKeptWithinTheBudget)
{
    constexpr size_t kBudget = 4 << 20;
    m_renderer.SetPictureBudget(kBudget);
    std::string shapes;
    for (int i = 0; i < 40; ++i) // 40 pictures of 1 MB decoded, drawn 500 pixels wide
        shapes += Picture(AddPng(Png(500, (i + 55) / 255.0)), (i % 4) * 180, (i / 4) * 50, 500);
    SetShapes(shapes);
    Draw();
    EXPECT_LE(m_renderer.PictureBytes(), kBudget);
    EXPECT_EQ(At(660, 480), "5E0000") << "the last picture's red half";
    Draw(); // again, the forgotten ones decoded anew
    EXPECT_LE(m_renderer.PictureBytes(), kBudget);
    EXPECT_EQ(At(660, 480), "5E0000");
}

// A picture is kept only as large as it is drawn, and comes back sharp when
// drawn larger; drawn at two sizes, it is kept at the larger.
TEST_F(HostileSlides, APictureIsKeptAsLargeAsItIsDrawn)
{
    const std::string id = AddPng(Png(400, 1));
    SetShapes(Picture(id, 10, 10, 40));
    Draw();
    EXPECT_EQ(At(15, 30), "FF0000");
    EXPECT_EQ(At(45, 30), "0000FF");
    Draw(); // the picture kept halved three times, 50 pixels wide
    EXPECT_LE(m_renderer.PictureBytes(), 400u * 400 * 4 / 16);
    SetShapes(Picture(id, 10, 10, 40) + Picture(id, 100, 100, 400));
    Draw();
    EXPECT_EQ(At(100 + 198, 300), "FF0000") << "the edge stays sharp";
    EXPECT_EQ(At(100 + 202, 300), "0000FF");
    // Shown at both sizes, it is kept at the larger and not decoded at
    // every drawing.
    Draw();
    const double decoded = m_renderer.DecodingMilliseconds();
    Draw();
    EXPECT_EQ(m_renderer.DecodingMilliseconds(), decoded);
    EXPECT_EQ(At(100 + 198, 300), "FF0000");
}

// A shape that puts cairo in an error state takes only itself, also where
// the slide's edge falls between pixels (cairo then gives no clip to copy);
// a line dashed by a negative length is drawn solid.
TEST_F(HostileSlides, AShapeInErrorTakesOnlyItselfAtEverySize)
{
    const std::string after = Shape(380, 380, 60, 60, Solid("00AA00"));
    const std::string line = "<a:ln w='25400'>" + Solid("000000") + "<a:custDash>";
    const struct
    {
        const char* what;
        std::string shape;
        bool outlined; // drawn with its line, dash dropped
    } cases[] = {
        {"a turn past any number", Shape(72, 72, 216, 144, Solid("4F81BD"), "", " rot='1e400'"),
         false},
        {"a dash of negative length",
         Shape(72, 72, 216, 144,
               Solid("4F81BD") + line + "<a:ds d='-100000' sp='300000'/>" + "</a:custDash></a:ln>"),
         true},
        {"a gap of negative length",
         Shape(72, 72, 216, 144,
               Solid("4F81BD") + line + "<a:ds d='100000' sp='-300000'/>" + "</a:custDash></a:ln>"),
         true},
    };
    for (const auto& c : cases)
        for (int width : {720, 721, 1001})
        {
            SCOPED_TRACE(std::string(c.what) + " at " + std::to_string(width));
            SetShapes(c.shape + after);
            const int height = (width * 3 + 3) / 4;
            cairo_surface_t* surface =
                cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
            cairo_t* cr = cairo_create(surface);
            m_renderer.Draw(cr, m_slide, wxSize(width, height));
            EXPECT_EQ(cairo_status(cr), CAIRO_STATUS_SUCCESS);
            cairo_destroy(cr);
            std::swap(surface, m_surface);
            if (surface)
                cairo_surface_destroy(surface);
            const double scale = width / 720.0;
            auto at = [&](double x, double y)
            { return At(static_cast<int>(x * scale), static_cast<int>(y * scale)); };
            EXPECT_EQ(at(410, 410), "00AA00");
            if (c.outlined)
                EXPECT_EQ(at(72 + 100, 72), "000000") << "the outline, solid";
        }
}

// A layout, master or theme that cannot be read takes only itself: the
// slide's own shapes are drawn, in the default theme's colours where the
// theme is lost.
TEST_F(HostileSlides, APartThatCannotBeReadTakesOnlyItself)
{
    COpcPackage& package = m_pres->Package();
    const std::string layout = m_slide->LayoutPart();
    const std::string master = MasterPart();
    const std::string theme = ThemePart();
    const std::string themed = "<p:sp><p:nvSpPr><p:cNvPr id='8' name='t'/><p:cNvSpPr/><p:nvPr/>"
                               "</p:nvSpPr><p:spPr><a:xfrm><a:off x='0' y='0'/><a:ext cx='" +
                               Emu(100) + "' cy='" + Emu(100) +
                               "'/></a:xfrm><a:prstGeom prst='rect'/><a:solidFill>"
                               "<a:schemeClr val='accent1'/></a:solidFill></p:spPr></p:sp>";
    const struct
    {
        const char* what;
        std::string part;
        std::string bytes;
    } cases[] = {
        {"a layout not well-formed", layout, "<p:sldLayout><p:cSld>"},
        {"a master not well-formed", master, "<p:sldMaster"},
        {"a theme not well-formed", theme, "<a:theme><a:themeElements></a:theme>"},
        {"a theme nested 300 deep", theme,
         "<a:theme>" + Repeat("<a:x>", 300) + Repeat("</a:x>", 300) + "</a:theme>"},
    };
    SetShapes(themed);
    Draw();
    const std::string own = At(50, 50);
    EXPECT_EQ(own, "2F6EBA") << "the deck's own theme";
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::string kept = package.GetBytes(c.part);
        package.SetBytes(c.part, c.bytes);
        SetShapes(themed + Shape(380, 380, 60, 60, Solid("00AA00")));
        Draw();
        EXPECT_EQ(At(400, 400), "00AA00");
        EXPECT_EQ(At(50, 50), c.part == theme ? "4F81BD" : own) << "the default theme's accent";
        package.SetBytes(c.part, kept);
    }
}

namespace
{

// A table of `rows` x `columns` cells, each holding `text`, at the slide's
// top left.
std::string BigTable(int rows, int columns, const std::string& text)
{
    const std::string cell = "<a:tc><a:txBody><a:bodyPr/><a:lstStyle/><a:p><a:r><a:t>" + text +
                             "</a:t></a:r></a:p></a:txBody><a:tcPr/></a:tc>";
    return "<p:graphicFrame><p:nvGraphicFramePr><p:cNvPr id='6' name='t'/><p:cNvGraphicFramePr/>"
           "<p:nvPr/></p:nvGraphicFramePr><p:xfrm><a:off x='0' y='0'/><a:ext cx='" +
           Emu(360) + "' cy='" + Emu(rows * 20) +
           "'/></p:xfrm><a:graphic><a:graphicData "
           "uri='http://schemas.openxmlformats.org/drawingml/2006/table'><a:tbl><a:tblGrid>" +
           Repeat("<a:gridCol w='" + Emu(360.0 / columns) + "'/>", columns) + "</a:tblGrid>" +
           Repeat("<a:tr h='" + Emu(20) + "'>" + Repeat(cell, columns) + "</a:tr>", rows) +
           "</a:tbl></a:graphicData></a:graphic></p:graphicFrame>";
}

// `shape` with its letters stacked one a line.
std::string Stacked(std::string shape)
{
    return shape.replace(shape.find("<a:bodyPr"), 9, "<a:bodyPr vert='wordArtVert'");
}

// A text shape of one paragraph `paragraph` (its a:pPr and runs).
std::string TextShape(const std::string& paragraph)
{
    return Shape(36, 36, 300, 200, "", "<a:p>" + paragraph + "</a:p>");
}

// A shape outlined by `line` whose custom geometry holds `paths`.
std::string CustomGeometry(const std::string& paths, const std::string& line, int size = 200)
{
    std::string shape = Shape(36, 36, size, size, line);
    const std::string preset = "<a:prstGeom prst='rect'/>";
    return shape.replace(shape.find(preset), preset.size(),
                         "<a:custGeom><a:pathLst>" + paths + "</a:pathLst></a:custGeom>");
}

} // namespace

// Files whose drawing once took seconds on one shape, as work grew faster
// than the file (a list walked for each of its entries): each is drawn whole
// well within the time a slide may take, and the shape after it shows.
TEST_F(HostileSlides, WorkGrowsNoFasterThanTheFile)
{
    const std::string after = Shape(380, 380, 60, 60, Solid("00AA00"));
    std::string families;
    for (int i = 0; i < 30000; ++i)
        families += (i ? "," : "") + std::string("No Such Face ") + std::to_string(i);
    const struct
    {
        const char* what;
        std::string shapes;
    } cases[] = {
        {"a custom geometry of 50,000 empty paths",
         CustomGeometry(Repeat("<a:path/>", 50000) +
                            "<a:path w='10' h='10'><a:moveTo><a:pt x='0' y='0'/></a:moveTo><a:lnTo>"
                            "<a:pt x='10' y='10'/></a:lnTo></a:path>",
                        "<a:ln w='12700'>" + Solid("000000") + "</a:ln>")},
        {"5,000 runs under 5,000 paragraph properties of their own",
         TextShape(Repeat("<a:pPr algn='l'><a:defRPr sz='1200'/></a:pPr>", 5000) +
                   Repeat("<a:r><a:t>w </a:t></a:r>", 5000))},
        {"a typeface list of 30,000 families",
         TextShape("<a:r><a:rPr><a:latin typeface='" + families +
                   "'/></a:rPr><a:t>text</a:t></a:r>")},
        {"a table of 1,000 x 10 cells of 100 words", BigTable(1000, 10, Repeat("word ", 100))},
        {"20,000 letters stacked one a line",
         Stacked(Shape(36, 36, 300, 200, "",
                       "<a:p><a:r><a:t>" + Repeat("stacked ", 2500) + "</a:t></a:r></a:p>"))},
        {"20,000 letters a point high, outlined as wide as the slide",
         TextShape("<a:r><a:rPr sz='100'><a:ln w='9144000'>" + Solid("000000") +
                   "</a:ln></a:rPr><a:t>" + Repeat("outline ", 2500) + "</a:t></a:r>")},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        SetShapes(c.shapes + after);
        Draw();
        EXPECT_EQ(m_renderer.LeftOut(), 0);
        EXPECT_EQ(At(400, 400), "00AA00");
    }
}

// A theme of 200,000 effect styles more, the last named by each of 2,000 shapes:
// each finds its style at once.
TEST_F(HostileSlides, AThemeOfManyEffectStylesIsReadOnce)
{
    pugi::xml_node list = m_pres->Package()
                              .Doc(ThemePart())
                              .child("a:theme")
                              .child("a:themeElements")
                              .child("a:fmtScheme")
                              .child("a:effectStyleLst");
    ASSERT_TRUE(list);
    for (int i = 0; i < 200000; ++i)
        list.append_child("a:effectStyle").append_child("a:effectLst");
    std::string shape = Shape(10, 10, 5, 5, Solid("4F81BD"));
    shape.insert(shape.rfind("</p:sp>"), "<p:style><a:effectRef idx='200003'/></p:style>");
    SetShapes(Repeat(shape, 2000) + Shape(380, 380, 60, 60, Solid("00AA00")));
    Draw();
    EXPECT_EQ(m_renderer.LeftOut(), 0);
    EXPECT_EQ(At(400, 400), "00AA00");
}

// Runs over more missing faces than the matched faces are kept for ask
// fontconfig once a face, not once a run.
TEST_F(HostileSlides, EachMissingFaceIsMatchedOnce)
{
    std::string runs;
    for (int i = 0; i < 6000; ++i)
        runs += "<a:r><a:rPr><a:latin typeface='Thrash Face " + std::to_string(i % 300) +
                "'/></a:rPr><a:t>x </a:t></a:r>";
    SetShapes(TextShape(runs) + Shape(380, 380, 60, 60, Solid("00AA00")));
    const size_t before = CTextBodyLayout::FacesMatched();
    Draw();
    EXPECT_LE(CTextBodyLayout::FacesMatched() - before, 300u + 8) << "the faces and a few more";
    EXPECT_EQ(At(400, 400), "00AA00");
}

// A shape whose drawing would take the slide's time is stopped at its share
// of it, while it is drawn: the shapes after it are still drawn, and it is
// counted as left out.
TEST_F(HostileSlides, AShapeThatStallsIsStoppedWhileItIsDrawn)
{
    const std::string path = "<a:path w='10' h='10'><a:moveTo><a:pt x='0' y='0'/></a:moveTo>"
                             "<a:lnTo><a:pt x='10' y='10'/></a:lnTo><a:lnTo><a:pt x='0' y='10'/>"
                             "</a:lnTo><a:close/></a:path>";
    // Each of the 2,000 paths fills half of a large shape with a gradient and
    // outlines it dotted: seconds of drawing, where reading so few paths takes
    // little, so that the time left after its share still draws the next
    // shape on a busy machine.
    const std::string gradient =
        "<a:gradFill><a:gsLst><a:gs pos='0'><a:srgbClr val='4F81BD'/></a:gs>"
        "<a:gs pos='100000'><a:srgbClr val='FF0000'/></a:gs></a:gsLst>"
        "<a:path path='circle'/></a:gradFill>";
    SetShapes(CustomGeometry(Repeat(path, 2000),
                             gradient + "<a:ln w='12700'>" + Solid("000000") +
                                 "<a:prstDash val='sysDot'/></a:ln>",
                             460) +
              Shape(380, 380, 60, 60, Solid("00AA00")));
    m_renderer.SetDrawingSeconds(2);
    Draw();
    EXPECT_EQ(m_renderer.LeftOut(), 1);
    EXPECT_EQ(At(400, 400), "00AA00");
}

namespace
{

// An embedded object whose preview the slide's legacy drawing is asked for.
std::string OleFrame(const std::string& spid)
{
    return "<p:graphicFrame><p:nvGraphicFramePr><p:cNvPr id='9' name='o'/><p:cNvGraphicFramePr/>"
           "<p:nvPr/></p:nvGraphicFramePr><p:xfrm><a:off x='" +
           Emu(36) + "' y='" + Emu(36) + "'/><a:ext cx='" + Emu(200) + "' cy='" + Emu(200) +
           "'/></p:xfrm><a:graphic><a:graphicData "
           "uri='http://schemas.openxmlformats.org/presentationml/2006/ole'><p:oleObj spid='" +
           spid + "' r:id='rIdNone'/></a:graphicData></a:graphic></p:graphicFrame>";
}

std::string VmlShape(const std::string& id, const std::string& relid)
{
    return "<v:shape id='" + id + "'><v:imagedata o:relid='" + relid + "'/></v:shape>";
}

// `png` with the size its header claims set to `width` x `height`.
std::string Claiming(std::string png, uint32_t width, uint32_t height)
{
    auto crc = [](const std::string& bytes)
    {
        uint32_t c = 0xFFFFFFFF;
        for (unsigned char b : bytes)
        {
            c ^= b;
            for (int k = 0; k < 8; ++k)
                c = (c >> 1) ^ (0xEDB88320 & (0 - (c & 1)));
        }
        return ~c;
    };
    auto put = [&](size_t at, uint32_t v)
    {
        for (int k = 0; k < 4; ++k)
            png[at + k] = static_cast<char>(v >> (24 - 8 * k));
    };
    put(16, width); // IHDR's data starts at byte 16, its CRC at 29
    put(20, height);
    put(29, crc(png.substr(12, 17)));
    return png;
}

} // namespace

// What the slides newly read, made to lie: a legacy drawing whose shapes
// name pictures that are missing, not pictures or the drawing itself, a
// theme's background picture missing or claiming a vast size, and paragraphs
// that mix directions deeply. Each is drawn with what cannot be drawn left
// out, and the shape after it shows.
TEST_F(HostileSlides, LegacyDrawingsThemePicturesAndMixedDirectionsTakeOnlyThemselves)
{
    COpcPackage& package = m_pres->Package();
    const std::string slide = m_slide->Part();
    const std::string vml = "ppt/drawings/vmlDrawing1.vml";
    package.AddRel(slide,
                   "http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
                   "vmlDrawing",
                   vml, "rIdVml");
    package.SetBytes("ppt/media/hostile.png", Png(8, 1));
    package.AddRel(vml, "http://schemas.openxmlformats.org/officeDocument/2006/relationships/image",
                   "ppt/media/hostile.png", "rIdPng");
    package.AddRel(vml, "http://schemas.openxmlformats.org/officeDocument/2006/relationships/image",
                   slide, "rIdSlide");
    package.AddRel(vml, "http://schemas.openxmlformats.org/officeDocument/2006/relationships/image",
                   vml, "rIdSelf");
    const std::string head = "<xml xmlns:v='urn:schemas-microsoft-com:vml' "
                             "xmlns:o='urn:schemas-microsoft-com:office:office'>";
    const std::string after = Shape(380, 380, 60, 60, Solid("00AA00"));
    std::string mixed; // runs of both directions, embeddings and overrides never closed
    for (int k = 0; k < 400; ++k)
        mixed += "<a:r><a:t>" + std::string(k % 2 ? "\u05D0\u05D1\u202B" : "ab\u202Ecd\u202A") +
                 "12</a:t></a:r>";
    std::string levels;
    for (int k = 0; k < 300; ++k)
        levels += "<a:p><a:pPr lvl='" + std::to_string(k % 9) + "' rtl='" + std::to_string(k % 2) +
                  "' algn='" + (k % 3 ? "r" : "just") +
                  "' indent='-9000000'><a:buChar char='\u2022'/></a:pPr><a:r><a:t>\u05D0\u202Eab"
                  "\u202B12</a:t></a:r><a:r><a:t>cd\u05D1</a:t></a:r></a:p>";
    const struct
    {
        const char* what;
        std::string vml;
        std::string shapes;
    } cases[] = {
        {"a preview that is not a picture", head + VmlShape("s1", "rIdSlide") + "</xml>",
         OleFrame("s1")},
        {"a preview that is the drawing itself", head + VmlShape("s1", "rIdSelf") + "</xml>",
         OleFrame("s1")},
        {"a preview of no relationship", head + VmlShape("s1", "rIdNone") + "</xml>",
         OleFrame("s1")},
        {"a drawing not well formed", head + "<v:shape id='s1'><v:imagedata", OleFrame("s1")},
        {"20,000 shapes of one id, 2,000 frames asking",
         head + Repeat(VmlShape("s1", "rIdPng"), 20000) + "</xml>", Repeat(OleFrame("s1"), 2000)},
        {"a right-to-left paragraph of 400 mixed runs", "",
         TextShape("<a:pPr rtl='1' algn='r'><a:buAutoNum type='arabicPeriod'/></a:pPr>" + mixed)},
        {"300 paragraphs of both directions at every level", "",
         Shape(36, 36, 300, 200, "", levels)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        package.SetBytes(vml, c.vml);
        SetShapes(c.shapes + after);
        Draw();
        EXPECT_EQ(m_status, CAIRO_STATUS_SUCCESS);
        if (m_renderer.LeftOut() == 0) // a slow build may run out of time
            EXPECT_EQ(At(400, 400), "00AA00");
    }
    SetShapes(OleFrame("s1") + after);
    package.SetBytes(vml, head + VmlShape("s1", "rIdPng") + "</xml>");
    Draw();
    EXPECT_EQ(At(80, 136), "FF0000") << "the preview's red half";

    // The master's background is the theme's first background style, a
    // picture of the theme's relationships.
    const std::string theme = ThemePart();
    pugi::xml_node styles = package.Doc(theme)
                                .child("a:theme")
                                .child("a:themeElements")
                                .child("a:fmtScheme")
                                .child("a:bgFillStyleLst");
    ASSERT_TRUE(styles);
    pugi::xml_node blipFill = styles.prepend_child("a:blipFill");
    blipFill.append_child("a:blip").append_attribute("r:embed") = "rIdBg";
    blipFill.append_child("a:stretch").append_child("a:fillRect");
    pugi::xml_node cSld = package.Doc(MasterPart()).child("p:sldMaster").child("p:cSld");
    cSld.remove_child("p:bg");
    pugi::xml_node bgRef = cSld.prepend_child("p:bg").append_child("p:bgRef");
    bgRef.append_attribute("idx") = "1001";
    bgRef.append_child("a:schemeClr").append_attribute("val") = "bg1";
    SetShapes(after);
    Draw();
    EXPECT_EQ(At(10, 10), "FFFFFF") << "no picture: the white page";
    EXPECT_EQ(At(400, 400), "00AA00");
    package.SetBytes("ppt/media/background.png", Png(8, 1));
    package.AddRel(theme,
                   "http://schemas.openxmlformats.org/officeDocument/2006/relationships/image",
                   "ppt/media/background.png", "rIdBg");
    m_pres->Touch();
    Draw();
    EXPECT_EQ(At(10, 10), "FF0000") << "the theme's picture, by the theme's relationship";
    EXPECT_EQ(At(710, 10), "0000FF");
    package.SetBytes("ppt/media/vast.png", Claiming(Png(8, 1), 1 << 30, 1 << 30));
    package.AddRel(theme,
                   "http://schemas.openxmlformats.org/officeDocument/2006/relationships/image",
                   "ppt/media/vast.png", "rIdVast");
    blipFill.child("a:blip").attribute("r:embed") = "rIdVast";
    m_pres->Touch();
    Draw();
    EXPECT_EQ(m_status, CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(At(10, 10), "FFFFFF") << "a picture claiming a vast size is left out";
    EXPECT_EQ(At(400, 400), "00AA00");
}
