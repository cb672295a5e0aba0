// The slide renderer: colours and theme lookups, and what a slide inherits
// from its layout and master (backgrounds, their shapes, placeholders),
// checked at a few telling pixels of a slide drawn into an image.
#include "office/drawing/CDrawingContext.h"
#include "office/drawing/CDrawingTheme.h"
#include "office/pptx/CPptShape.h"
#include "office/pptx/CPptShapes.h"
#include "tests/render/OneSlideTest.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <cairo.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <tuple>

namespace
{

unsigned Rgb(const CDrawingRgba& c)
{
    auto byte = [](double v) { return static_cast<unsigned>(v * 255 + 0.5); };
    return byte(c.r) << 16 | byte(c.g) << 8 | byte(c.b);
}

std::string Hex(unsigned rgb)
{
    char text[8];
    std::snprintf(text, sizeof text, "%06X", rgb);
    return text;
}

const char* const kNs = "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"";

const char* const kTheme =
    R"(<a:theme xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main"><a:themeElements>
<a:clrScheme name="t"><a:dk1><a:sysClr val="windowText" lastClr="111111"/></a:dk1>
<a:lt1><a:sysClr val="window" lastClr="FEFEFE"/></a:lt1><a:dk2><a:srgbClr val="1F497D"/></a:dk2>
<a:lt2><a:srgbClr val="EEECE1"/></a:lt2><a:accent1><a:srgbClr val="4F81BD"/></a:accent1>
<a:accent2><a:srgbClr val="C0504D"/></a:accent2></a:clrScheme>
<a:fontScheme name="t"><a:majorFont><a:latin typeface="Heading Face"/><a:ea typeface="Wide Face"/></a:majorFont>
<a:minorFont><a:latin typeface="Body Face"/></a:minorFont></a:fontScheme>
<a:fmtScheme><a:fillStyleLst><a:solidFill><a:schemeClr val="phClr"/></a:solidFill><a:noFill/></a:fillStyleLst>
<a:lnStyleLst><a:ln w="1"/></a:lnStyleLst><a:bgFillStyleLst><a:gradFill/><a:pattFill/></a:bgFillStyleLst></a:fmtScheme>
</a:themeElements></a:theme>)";

} // namespace

// Each colour element with its transforms, against figures the office
// programs show for the same markup (lumMod/lumOff: the "darker" and
// "lighter" theme swatches; tint and shade in linear light unless a gamma
// pair stands around them).
TEST(DrawingColours, ResolveAsTheOfficeSuiteDoes)
{
    pugi::xml_document themeDoc;
    ASSERT_TRUE(themeDoc.load_string(kTheme));
    CDrawingTheme theme(themeDoc.child("a:theme"));
    CDrawingContext context;
    context.theme = &theme;
    context.colourMap = {{"bg1", "lt1"}, {"tx1", "dk1"}, {"tx2", "accent2"}};
    context.placeholderColour = CDrawingRgba{1, 0, 0, 1};
    struct Case
    {
        const char* xml;
        const char* rgb;
        double alpha;
    } cases[] = {
        {"<a:srgbClr val='3A7FC0'/>", "3A7FC0", 1},
        {"<a:schemeClr val='accent1'/>", "4F81BD", 1},
        {"<a:schemeClr val='bg1'/>", "FEFEFE", 1}, // through the colour map
        {"<a:schemeClr val='tx2'/>", "C0504D", 1}, // a map that points elsewhere
        {"<a:schemeClr val='dk1'/>", "111111", 1}, // sysClr's last colour
        {"<a:schemeClr val='phClr'><a:alpha val='40000'/></a:schemeClr>", "FF0000", 0.4},
        {"<a:schemeClr val='accent1'><a:lumMod val='75000'/></a:schemeClr>", "376092", 1},
        {"<a:schemeClr val='accent1'><a:lumMod val='60000'/><a:lumOff val='40000'/></a:schemeClr>",
         "95B3D7", 1},
        {"<a:schemeClr val='accent2'><a:lumMod val='50000'/></a:schemeClr>", "632523", 1},
        {"<a:srgbClr val='FF0000'><a:shade val='50000'/></a:srgbClr>", "BD0000", 1},
        {"<a:srgbClr val='000000'><a:tint val='50000'/></a:srgbClr>", "BDBDBD", 1},
        // Between gamma and invGamma, on the sRGB values as they stand.
        {"<a:srgbClr val='0066CC'><a:gamma/><a:shade val='46275'/><a:invGamma/></a:srgbClr>",
         "002F5E", 1},
        {"<a:srgbClr val='000000'><a:gamma/><a:tint val='50000'/><a:invGamma/></a:srgbClr>",
         "808080", 1},
        {"<a:srgbClr val='FF0000'><a:satMod val='0'/></a:srgbClr>", "808080", 1},
        {"<a:srgbClr val='FF0000'><a:hueOff val='7200000'/></a:srgbClr>", "00FF00", 1},
        {"<a:srgbClr val='FF0000'><a:comp/></a:srgbClr>", "00FFFF", 1},
        {"<a:srgbClr val='FF8000'><a:inv/></a:srgbClr>", "007FFF", 1},
        {"<a:srgbClr val='FFFFFF'><a:gray/></a:srgbClr>", "FFFFFF", 1},
        {"<a:srgbClr val='FFFFFF'><a:alpha val='50000'/><a:alphaMod val='50000'/></a:srgbClr>",
         "FFFFFF", 0.25},
        {"<a:sysClr val='windowText'/>", "000000", 1},
        {"<a:sysClr val='window' lastClr='ABCDEF'/>", "ABCDEF", 1},
        {"<a:prstClr val='dkBlue'/>", "00008B", 1},
        {"<a:prstClr val='medSeaGreen'/>", "3CB371", 1},
        {"<a:prstClr val='teal'/>", "008080", 1},
        {"<a:hslClr hue='14400000' sat='100000' lum='50000'/>", "0000FF", 1},
        {"<a:scrgbClr r='100000' g='0' b='0'/>", "FF0000", 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.xml);
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_string((std::string("<x ") + kNs + ">" + c.xml + "</x>").c_str()));
        CDrawingRgba out;
        ASSERT_TRUE(context.Colour(doc.first_child().first_child(), out));
        EXPECT_EQ(Hex(Rgb(out)), c.rgb);
        EXPECT_NEAR(out.a, c.alpha, 1e-6);
    }
    pugi::xml_document none;
    none.load_string("<x><a:prstClr val='notAColour'/><a:schemeClr val='accent6'/><a:bogus/></x>");
    CDrawingRgba out;
    for (pugi::xml_node n : none.first_child().children())
        EXPECT_FALSE(context.Colour(n, out)) << n.name();
}

TEST(DrawingTheme, FontsAndStylesByIndexWithADefaultForDecksWithout)
{
    pugi::xml_document themeDoc;
    ASSERT_TRUE(themeDoc.load_string(kTheme));
    CDrawingTheme theme(themeDoc.child("a:theme"));
    CDrawingContext context;
    context.theme = &theme;
    EXPECT_EQ(context.Typeface("+mj-lt"), "Heading Face");
    EXPECT_EQ(context.Typeface("+mn-lt"), "Body Face");
    EXPECT_EQ(context.Typeface("+mj-ea"), "Wide Face");
    EXPECT_EQ(context.Typeface("Arial"), "Arial");
    EXPECT_EQ(context.Typeface(""), "");
    EXPECT_STREQ(theme.FillStyle(1).name(), "a:solidFill");
    EXPECT_STREQ(theme.FillStyle(2).name(), "a:noFill");
    EXPECT_FALSE(theme.FillStyle(0));
    EXPECT_FALSE(theme.FillStyle(3));
    EXPECT_STREQ(theme.FillStyle(1001).name(), "a:gradFill");
    EXPECT_STREQ(theme.FillStyle(1002).name(), "a:pattFill");
    EXPECT_STREQ(theme.LineStyle(1).name(), "a:ln");
    EXPECT_FALSE(theme.LineStyle(2));

    CDrawingTheme fallback;
    CDrawingRgba c;
    ASSERT_TRUE(fallback.SchemeColour("accent1", c));
    EXPECT_EQ(Hex(Rgb(c)), "4F81BD");
    EXPECT_EQ(fallback.Font(true), "Calibri");
    EXPECT_TRUE(fallback.FillStyle(1));
    EXPECT_TRUE(fallback.FillStyle(1001));
    CDrawingContext bare; // no theme at all
    pugi::xml_document doc;
    doc.load_string("<a:schemeClr val='accent2'/>");
    ASSERT_TRUE(bare.Colour(doc.first_child(), c));
    EXPECT_EQ(Hex(Rgb(c)), "C0504D");
}

namespace
{

// The slide's parts a test edits, and their pixels.
class SlideRendering : public OneSlideTest
{
protected:
    pugi::xml_node Root(const std::string& part)
    {
        return m_pres->Package().Doc(part).document_element();
    }
    pugi::xml_node Slide() { return Root(m_slide->Part()); }
    pugi::xml_node Layout() { return Root(m_slide->LayoutPart()); }
    pugi::xml_node Master() { return Root("ppt/slideMasters/slideMaster1.xml"); }
    // The master's placeholder of a type ("title", "body", ...).
    pugi::xml_node MasterPlaceholder(const std::string& type)
    {
        return Master()
            .child("p:cSld")
            .child("p:spTree")
            .find_child(
                [&](pugi::xml_node n) {
                    return n.child("p:nvSpPr")
                               .child("p:nvPr")
                               .child("p:ph")
                               .attribute("type")
                               .value() == type;
                });
    }
    // Appends markup (p: and a: prefixes) to `parent`.
    static void Add(pugi::xml_node parent, const std::string& xml)
    {
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_string(xml.c_str())) << xml;
        for (pugi::xml_node n : doc.children())
            parent.append_copy(n);
    }
    static void SetBackground(pugi::xml_node root, const std::string& bg)
    {
        pugi::xml_node cSld = root.child("p:cSld");
        cSld.remove_child("p:bg");
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_string(bg.c_str()));
        cSld.prepend_copy(doc.first_child());
    }
    static std::string Box(int id, int x, int y, int w, int h, const std::string& fill,
                           const std::string& extra = "")
    {
        auto emu = [](int points) { return std::to_string(points * 12700); };
        return "<p:sp><p:nvSpPr><p:cNvPr id='" + std::to_string(id) + "' name='b'" + extra +
               "/><p:cNvSpPr/><p:nvPr/></p:nvSpPr><p:spPr><a:xfrm><a:off x='" + emu(x) + "' y='" +
               emu(y) + "'/><a:ext cx='" + emu(w) + "' cy='" + emu(h) +
               "'/></a:xfrm><a:prstGeom prst='rect'/>" + fill + "</p:spPr></p:sp>";
    }
    // The path commands of a closed rectangle from (x0, y0) to (x1, y1).
    static std::string Square(int x0, int y0, int x1, int y1)
    {
        auto pt = [](int x, int y)
        { return "<a:pt x='" + std::to_string(x) + "' y='" + std::to_string(y) + "'/>"; };
        return "<a:moveTo>" + pt(x0, y0) + "</a:moveTo><a:lnTo>" + pt(x1, y0) +
               "</a:lnTo><a:lnTo>" + pt(x1, y1) + "</a:lnTo><a:lnTo>" + pt(x0, y1) +
               "</a:lnTo><a:close/>";
    }
    // The colour at (x, y) after drawing the slide afresh.
    std::string At(int x, int y)
    {
        if (!m_surface)
        {
            m_pres->Touch();
            Paint();
        }
        return PixelAt(x, y);
    }
    void Redraw()
    {
        cairo_surface_destroy(m_surface);
        m_surface = nullptr;
    }
};

} // namespace

// The slide's background, else its layout's, else its master's; a theme
// background (bgRef) takes its colour as phClr.
TEST_F(SlideRendering, BackgroundComesFromTheNearestPartThatHasOne)
{
    EXPECT_EQ(At(5, 5), "FFFFFF"); // the master's bgRef of bg1
    SetBackground(Master(),
                  "<p:bg><p:bgRef idx='1001'><a:schemeClr val='accent1'/></p:bgRef></p:bg>");
    Redraw();
    EXPECT_EQ(At(5, 5), "2F6EBA");
    SetBackground(Layout(), "<p:bg><p:bgPr>" + Solid("102030") + "</p:bgPr></p:bg>");
    Redraw();
    EXPECT_EQ(At(5, 5), "102030");
    SetBackground(Slide(), "<p:bg><p:bgPr>" + Solid("405060") + "</p:bgPr></p:bg>");
    Redraw();
    EXPECT_EQ(At(5, 5), "405060");
    EXPECT_EQ(At(715, 535), "405060");
}

// The master's and layout's own shapes lie beneath the slide's; their
// placeholders are not drawn; showMasterSp="0" on the slide hides both,
// on the layout the master's alone.
TEST_F(SlideRendering, MasterAndLayoutShapesLieBeneathTheSlidesUnlessHidden)
{
    pugi::xml_node masterTree = Master().child("p:cSld").child("p:spTree");
    Add(masterTree, Box(50, 0, 0, 100, 100, Solid("AA0000")));
    // The master's title placeholder gets a fill: still not drawn.
    Add(masterTree.find_child([](pugi::xml_node n) { return std::string(n.name()) == "p:sp"; })
            .child("p:spPr"),
        Solid("777777"));
    Add(Layout().child("p:cSld").child("p:spTree"), Box(51, 50, 0, 100, 100, Solid("00AA00")));
    Add(Slide().child("p:cSld").child("p:spTree"), Box(52, 100, 0, 100, 100, Solid("0000AA")));
    EXPECT_EQ(At(25, 50), "AA0000");
    EXPECT_EQ(At(75, 50), "00AA00");
    EXPECT_EQ(At(125, 50), "0000AA");
    EXPECT_EQ(At(175, 50), "0000AA");
    EXPECT_EQ(At(360, 60), "FFFFFF") << "the master's title placeholder is not drawn";

    Layout().append_attribute("showMasterSp") = "0";
    Redraw();
    EXPECT_EQ(At(25, 50), "FFFFFF");
    EXPECT_EQ(At(75, 50), "00AA00");
    Layout().remove_attribute("showMasterSp");
    Slide().append_attribute("showMasterSp") = "0";
    Redraw();
    EXPECT_EQ(At(25, 50), "FFFFFF");
    EXPECT_EQ(At(75, 50), "FFFFFF");
    EXPECT_EQ(At(125, 50), "0000AA");
}

// A slide placeholder without a position or fill of its own takes its
// layout's, and the master's where the layout says nothing.
TEST_F(SlideRendering, PlaceholdersInheritPositionAndFillFromLayoutThenMaster)
{
    pugi::xml_node layoutTree = Layout().child("p:cSld").child("p:spTree");
    Add(layoutTree,
        "<p:sp><p:nvSpPr><p:cNvPr id='60' name='ph'/><p:cNvSpPr/><p:nvPr><p:ph type='body' "
        "idx='7'/></p:nvPr></p:nvSpPr><p:spPr><a:xfrm><a:off x='1270000' y='1270000'/><a:ext "
        "cx='1270000' cy='1270000'/></a:xfrm></p:spPr></p:sp>");
    pugi::xml_node masterBody = MasterPlaceholder("body");
    Add(masterBody.child("p:spPr"), Solid("123456"));
    Add(Slide().child("p:cSld").child("p:spTree"),
        "<p:sp><p:nvSpPr><p:cNvPr id='61' name='mine'/><p:cNvSpPr/><p:nvPr><p:ph type='body' "
        "idx='7'/></p:nvPr></p:nvSpPr><p:spPr/></p:sp>");
    EXPECT_EQ(At(150, 150), "123456");
    EXPECT_EQ(At(95, 150), "FFFFFF");
    EXPECT_EQ(At(205, 150), "FFFFFF");
}

// Groups map their children's space onto their frame (nested); a hidden
// shape is left out; mc:AlternateContent draws the choice it understands,
// else its fallback; a turned shape is drawn turned.
TEST_F(SlideRendering, GroupsAlternateContentHiddenAndTurnedShapes)
{
    pugi::xml_node tree = Slide().child("p:cSld").child("p:spTree");
    // Child space 0..1000 x 0..1000 shown on 100,100 .. 300,300.
    Add(tree,
        "<p:grpSp><p:nvGrpSpPr><p:cNvPr id='70' name='g'/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr>"
        "<p:grpSpPr><a:xfrm><a:off x='1270000' y='1270000'/><a:ext cx='2540000' cy='2540000'/>"
        "<a:chOff x='0' y='0'/><a:chExt cx='12700000' cy='12700000'/></a:xfrm></p:grpSpPr>" +
            Box(71, 500, 500, 500, 500, Solid("AA00AA")) +
            Box(72, 0, 0, 500, 500, Solid("000000"), " hidden='1'") + "</p:grpSp>");
    // A choice that needs `needs`, drawn in `colour` at x; its fallback green.
    const auto alternatives = [&](int id, int x, const std::string& needs, const char* colour)
    {
        Add(tree, "<mc:AlternateContent "
                  "xmlns:mc='http://schemas.openxmlformats.org/markup-compatibility/2006'>"
                  "<mc:Choice Requires='" +
                      needs + "'>" + Box(id, x, 0, 50, 50, Solid(colour)) +
                      "</mc:Choice><mc:Fallback>" + Box(id + 1, x, 0, 50, 50, Solid("00FF00")) +
                      "</mc:Fallback></mc:AlternateContent>");
    };
    alternatives(73, 400, "p14", "FF0000");
    alternatives(75, 500, "a", "0000FF");
    // 200 x 20 turned a quarter: stands 20 wide and 200 high about (600, 400).
    std::string turned = Box(77, 500, 390, 200, 20, Solid("333333"));
    turned.replace(turned.find("<a:xfrm>"), 8, "<a:xfrm rot='5400000'>");
    Add(tree, turned);

    EXPECT_EQ(At(250, 250), "AA00AA");
    EXPECT_EQ(At(150, 250), "FFFFFF");
    EXPECT_EQ(At(150, 150), "FFFFFF") << "hidden";
    EXPECT_EQ(At(425, 25), "00FF00");
    EXPECT_EQ(At(525, 25), "0000FF");
    EXPECT_EQ(At(600, 320), "333333");
    EXPECT_EQ(At(520, 400), "FFFFFF");
}

// A shape without a fill of its own takes its style's fill from the theme,
// with the style's colour as phClr.
TEST_F(SlideRendering, StyleReferencesFillFromTheTheme)
{
    std::string shape = Box(80, 10, 10, 100, 100, "");
    shape.replace(shape.find("</p:sp>"), 7,
                  "<p:style><a:lnRef idx='0'><a:schemeClr val='accent1'/></a:lnRef>"
                  "<a:fillRef idx='1'><a:schemeClr val='accent2'/></a:fillRef>"
                  "<a:effectRef idx='0'><a:schemeClr val='accent1'/></a:effectRef>"
                  "<a:fontRef idx='minor'><a:schemeClr val='lt1'/></a:fontRef></p:style></p:sp>");
    Add(Slide().child("p:cSld").child("p:spTree"), shape);
    EXPECT_EQ(At(60, 60), "D9822B");
}

// A damaged deck never stops the drawing: a slide whose layout part is gone
// is drawn with what is left.
TEST_F(SlideRendering, AMissingLayoutPartLeavesTheSlideDrawn)
{
    Add(Slide().child("p:cSld").child("p:spTree"), Box(90, 10, 10, 100, 100, Solid("445566")));
    m_pres->Package().RemovePart(m_slide->LayoutPart());
    EXPECT_EQ(At(60, 60), "445566");
}

// A shape's outer shadow lies beneath it, moved by its distance and
// direction, whole also where the shape stands off the slide; the
// parts of one path cut holes where they overlap, whichever way they run.
TEST_F(SlideRendering, ShadowsBeneathShapesAndHolesInOnePath)
{
    const std::string shadow = "<a:effectLst><a:outerShdw dist='127000' dir='0' blurRad='0'>"
                               "<a:srgbClr val='000000'/></a:outerShdw></a:effectLst>";
    pugi::xml_node tree = Slide().child("p:cSld").child("p:spTree");
    Add(tree, Box(91, 100, 100, 100, 100, Solid("0000AA") + shadow));
    Add(tree, Box(92, -100, 300, 95, 100, Solid("00AA00") + shadow)); // just off the slide
    // Two squares running the same way, one inside the other: a frame.
    std::string frame = Box(93, 400, 100, 100, 100, Solid("AA0000"));
    frame.replace(frame.find("<a:prstGeom prst='rect'/>"), 25,
                  "<a:custGeom><a:pathLst><a:path w='100' h='100'>" + Square(0, 0, 100, 100) +
                      Square(25, 25, 75, 75) + "</a:path></a:pathLst></a:custGeom>");
    Add(tree, frame);

    EXPECT_EQ(At(150, 150), "0000AA");
    EXPECT_EQ(At(205, 150), "000000") << "the shadow, 10 points to the right";
    EXPECT_EQ(At(150, 95), "FFFFFF");
    EXPECT_EQ(At(215, 150), "FFFFFF");
    EXPECT_EQ(At(2, 350), "000000") << "the shadow of a shape standing off the slide";
    EXPECT_EQ(At(7, 350), "FFFFFF");
    EXPECT_EQ(At(410, 150), "AA0000");
    EXPECT_EQ(At(450, 150), "FFFFFF") << "the hole";
}

namespace
{

// The colour most of a box's pixels other than white have: the ink of big text.
std::string InkIn(const std::function<std::string(int, int)>& at, int x0, int y0, int x1, int y1)
{
    std::map<std::string, int> counts;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (std::string c = at(x, y); c != "FFFFFF")
                ++counts[c];
    std::string most = "none";
    int best = 0;
    for (const auto& [colour, count] : counts)
        if (count > best)
            best = count, most = colour;
    return most;
}

} // namespace

// Text that names no colour takes its shape's style's font colour over the
// master's text styles and the presentation's defaults, but not over the
// shape's own list style, its placeholders' list styles or the run's colour.
TEST_F(SlideRendering, TextColourFromTheShapesStyleOverTheMastersStyles)
{
    auto level = [](const std::string& rgb)
    { return "<a:lvl1pPr><a:defRPr sz='6000'>" + Solid(rgb) + "</a:defRPr></a:lvl1pPr>"; };
    pugi::xml_node txStyles = Master().child("p:txStyles");
    for (const char* name : {"p:titleStyle", "p:bodyStyle", "p:otherStyle"})
    {
        txStyles.remove_child(name);
        Add(txStyles.append_child(name), level("202020"));
    }
    pugi::xml_node defaults = Root("ppt/presentation.xml").child("p:defaultTextStyle");
    defaults.remove_children();
    Add(defaults, level("303030"));
    // A placeholder on the layout whose own list style says green.
    Add(Layout().child("p:cSld").child("p:spTree"),
        "<p:sp><p:nvSpPr><p:cNvPr id='60' name='ph'/><p:cNvSpPr/><p:nvPr><p:ph type='pic' "
        "idx='9'/></p:nvPr></p:nvSpPr><p:spPr/><p:txBody><a:bodyPr/><a:lstStyle>" +
            level("00A000") + "</a:lstStyle><a:p/></p:txBody></p:sp>");
    // The master's body placeholder's own list style says olive.
    pugi::xml_node masterBody = MasterPlaceholder("body");
    pugi::xml_node masterList = masterBody.child("p:txBody").child("a:lstStyle");
    ASSERT_TRUE(masterList);
    masterList.remove_children();
    Add(masterList, level("808000"));
    const struct
    {
        const char* ph;      // the p:ph of the shape, or ""
        const char* fontRef; // the colour in p:style's a:fontRef, or "" for none
        const char* list;    // the shape's own list style's colour, or ""
        const char* run;     // the run's colour, or ""
        const char* ink;
        const char* why;
    } cases[] = {
        {"", "C00000", "", "", "C00000", "over the presentation's defaults"},
        {"<p:ph type='title'/>", "C00000", "", "", "C00000", "over the master's title style"},
        {"", "C00000", "0000C0", "", "0000C0", "the shape's own list style first"},
        {"<p:ph type='pic' idx='9'/>", "C00000", "", "", "00A000",
         "the layout placeholder's list style first"},
        {"<p:ph type='body' idx='1'/>", "C00000", "", "", "808000",
         "the master placeholder's list style first"},
        {"", "C00000", "", "C000C0", "C000C0", "the run's own colour first"},
        {"", "", "", "", "303030", "no style: the presentation's defaults"},
        {"<p:ph type='title'/>", "", "", "", "202020", "no style: the master's"},
    };
    pugi::xml_node tree = Slide().child("p:cSld").child("p:spTree");
    int id = 100;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.why);
        while (pugi::xml_node old = tree.find_child([](pugi::xml_node n)
                                                    { return std::string(n.name()) == "p:sp"; }))
            tree.remove_child(old);
        const std::string fontRef =
            *c.fontRef ? "<a:srgbClr val='" + std::string(c.fontRef) + "'/>" : "";
        Add(tree, "<p:sp><p:nvSpPr><p:cNvPr id='" + std::to_string(++id) +
                      "' name='s'/><p:cNvSpPr/><p:nvPr>" + c.ph +
                      "</p:nvPr></p:nvSpPr><p:spPr><a:xfrm><a:off x='0' y='0'/>"
                      "<a:ext cx='7620000' cy='2540000'/></a:xfrm><a:prstGeom prst='rect'/>"
                      "</p:spPr><p:style><a:lnRef idx='0'/><a:fillRef idx='0'/><a:effectRef "
                      "idx='0'/><a:fontRef idx='minor'>" +
                      fontRef + "</a:fontRef></p:style><p:txBody><a:bodyPr/><a:lstStyle>" +
                      (*c.list ? level(c.list) : "") +
                      "</a:lstStyle><a:p><a:r><a:rPr lang='en-US'>" + (*c.run ? Solid(c.run) : "") +
                      "</a:rPr><a:t>MMMM</a:t></a:r></a:p></p:txBody></p:sp>");
        Redraw();
        EXPECT_EQ(InkIn([&](int x, int y) { return At(x, y); }, 0, 0, 600, 200), c.ink);
    }
}

// A shape without an effect list of its own casts the outer shadow of the
// theme's effect style its a:effectRef names (1-based), in the reference's
// colour where the style says phClr; its own list, even empty, stands in its place.
TEST_F(SlideRendering, ShadowsFromTheThemesEffectStyles)
{
    pugi::xml_node scheme = m_pres->Package()
                                .Doc("ppt/theme/theme1.xml")
                                .child("a:theme")
                                .child("a:themeElements")
                                .child("a:fmtScheme");
    scheme.remove_child("a:effectStyleLst");
    Add(scheme, "<a:effectStyleLst><a:effectStyle><a:effectLst/></a:effectStyle>"
                "<a:effectStyle><a:effectLst><a:outerShdw dist='127000' dir='0' blurRad='0'>"
                "<a:srgbClr val='000000'/></a:outerShdw></a:effectLst></a:effectStyle>"
                "<a:effectStyle><a:effectLst><a:outerShdw dist='127000' dir='5400000'>"
                "<a:schemeClr val='phClr'/></a:outerShdw></a:effectLst></a:effectStyle>"
                "</a:effectStyleLst>");
    const struct
    {
        int index;
        const char* own; // the shape's own effect list
        const char *right, *below;
        const char* why;
    } cases[] = {
        {2, "", "000000", "FFFFFF", "the second style: black, to the right"},
        {3, "", "FFFFFF", "C00000", "the third: the reference's colour, below"},
        {1, "", "FFFFFF", "FFFFFF", "the first casts none"},
        {0, "", "FFFFFF", "FFFFFF", "none named"},
        {7, "", "FFFFFF", "FFFFFF", "past the list"},
        {2, "<a:effectLst/>", "FFFFFF", "FFFFFF", "an empty list of its own"},
    };
    pugi::xml_node tree = Slide().child("p:cSld").child("p:spTree");
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.why);
        while (pugi::xml_node old = tree.find_child([](pugi::xml_node n)
                                                    { return std::string(n.name()) == "p:sp"; }))
            tree.remove_child(old);
        std::string shape = Box(110, 100, 100, 100, 100, Solid("0000AA") + c.own);
        shape.replace(shape.find("</p:sp>"), 7,
                      "<p:style><a:lnRef idx='0'/><a:fillRef idx='0'/><a:effectRef idx='" +
                          std::to_string(c.index) +
                          "'><a:srgbClr val='C00000'/></a:effectRef><a:fontRef idx='minor'/>"
                          "</p:style></p:sp>");
        Add(tree, shape);
        Redraw();
        EXPECT_EQ(At(150, 150), "0000AA");
        EXPECT_EQ(At(205, 150), c.right);
        EXPECT_EQ(At(150, 205), c.below);
    }
}

// A geometry's paths are drawn one after another, each filled and outlined
// before the next lies over it: a callout's bubbles cover the cloud's edge.
TEST_F(SlideRendering, EachPathIsFilledAndOutlinedBeforeTheNext)
{
    std::string shape = Box(120, 100, 100, 200, 100, Solid("00AA00"));
    shape.replace(shape.find("<a:prstGeom prst='rect'/>"), 25,
                  "<a:custGeom><a:pathLst><a:path w='200' h='100'>" + Square(0, 0, 100, 100) +
                      "</a:path><a:path w='200' h='100'>" + Square(80, 20, 180, 80) +
                      "</a:path></a:pathLst></a:custGeom>");
    shape.replace(shape.find("</p:spPr>"), 9,
                  "<a:ln w='50800'><a:solidFill><a:srgbClr val='000000'/></a:solidFill></a:ln>"
                  "</p:spPr>");
    Add(Slide().child("p:cSld").child("p:spTree"), shape);
    EXPECT_EQ(At(150, 110), "00AA00") << "the first path's fill";
    EXPECT_EQ(At(200, 105), "000000") << "its outline where nothing lies over it";
    EXPECT_EQ(At(200, 150), "00AA00") << "its outline beneath the second path's fill";
    EXPECT_EQ(At(250, 120), "000000") << "the second path's outline";
}

// The show asks for the pictures of the slides ahead, a picture shape's and
// the background's: they are decoded on a helper thread, and the slide's
// drawing finds them decoded.
TEST_F(SlideRendering, PicturesAheadAreDecodedOffTheDrawingThread)
{
    testing_support::TempDir dir;
    auto photo = [&](const char* name, std::initializer_list<unsigned char> colour)
    {
        std::vector<unsigned char> rgb;
        for (int i = 0; i < 400 * 300; ++i)
            rgb.insert(rgb.end(), colour);
        const std::string file = (dir / name).string();
        EXPECT_TRUE(stbi_write_jpg(file.c_str(), 400, 300, 3, rgb.data(), 95));
        return file;
    };
    m_slide->GetShapes().AddPicture(photo("shape.jpg", {0xE0, 0x80, 0x20}), 0, -1, 100, 100, 200,
                                    150);
    // The background's picture, added as a shape and moved behind the slide.
    pugi::xml_node pic =
        m_slide->GetShapes().AddPicture(photo("back.jpg", {0x20, 0x60, 0xC0}), 0, -1, 0, 0)->Node();
    pugi::xml_node cSld = pic.parent().parent();
    pugi::xml_node fill =
        cSld.prepend_child("p:bg").append_child("p:bgPr").append_copy(pic.child("p:blipFill"));
    fill.set_name("a:blipFill");
    pic.parent().remove_child(pic);
    m_pres->Touch();

    m_renderer.Prefetch(m_slide, wxSize(720, 540));
    Paint();
    EXPECT_EQ(m_renderer.DecodingMilliseconds(), 0) << "decoded by the helper, not the drawing";
    for (auto [x, y, rgb] : {std::tuple{200, 175, 0xE08020}, {20, 20, 0x2060C0}})
    {
        const unsigned shown = std::stoul(PixelAt(x, y), nullptr, 16);
        for (int shift : {16, 8, 0})
            EXPECT_NEAR(int(shown >> shift & 0xFF), (rgb >> shift) & 0xFF, 6) << PixelAt(x, y);
    }
}
