// Shape outlines: the presets at telling points and adjust values, a file's
// own custom geometry with every path command, and geometry that cannot be
// worked out coming back as the shape's box.
#include "office/drawing/CGeometryProgram.h"
#include "office/drawing/CPresetGeometries.h"
#include "office/drawing/CShapeGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{

using Segment = CShapeGeometry::Segment;

// The end point of a segment (Move, Line and Cubic; Close has none).
struct Point
{
    double x, y;
};
Point End(const Segment& s)
{
    // A Cubic keeps its two control points in slots 0 and 1 and its end in slot 2; a Move or Line
    // has its one point in slot 0.
    const int i = s.kind == Segment::Cubic ? 2 : 0;
    return {s.x[i], s.y[i]};
}

// Recognises the outline that stands in for geometry that cannot be worked out: Move to (0, 0),
// three corners, Close. The comparisons are exact, so the box must carry w and h unrounded.
bool IsBox(const CShapeGeometry& g, double w, double h)
{
    // The counts are checked first because the fixed indexes below need one path of five segments.
    if (g.paths.size() != 1 || g.paths[0].segments.size() != 5)
        return false;
    const auto& s = g.paths[0].segments;
    return s[0].kind == Segment::Move && End(s[0]).x == 0 && End(s[0]).y == 0 && End(s[1]).x == w &&
           End(s[2]).x == w && End(s[2]).y == h && End(s[3]).y == h && s[4].kind == Segment::Close;
}

// Whether some segment of some path ends at (x, y).
bool Passes(const CShapeGeometry& g, double x, double y, double tolerance = 0.01)
{
    // Close is skipped because it has no end point. Ends alone are compared, so a point halfway
    // along a line or curve is not found, and a test has to ask for a vertex or a place where two
    // segments join.
    for (const auto& p : g.paths)
        for (const auto& s : p.segments)
            if (s.kind != Segment::Close && std::fabs(End(s).x - x) <= tolerance &&
                std::fabs(End(s).y - y) <= tolerance)
                return true;
    return false;
}

// The node returned is a handle into `doc`, so `doc` must outlive it, and parsing into the same
// document again drops the earlier tree. The check is EXPECT because gtest's ASSERT macros cannot
// be used in a function that returns a value.
pugi::xml_node Parse(pugi::xml_document& doc, const std::string& xml)
{
    EXPECT_TRUE(doc.load_string(xml.c_str()));
    return doc.document_element();
}

TEST(ShapeGeometry, EveryPresetIsBuiltAndDrawsInsideReason)
{
    const auto names = CPresetGeometries::Names();
    // A floor on the count, so that a table that came back empty or cut short cannot pass by
    // giving the loop nothing to do.
    EXPECT_GE(names.size(), 180u);
    for (const std::string& name : names)
    {
        SCOPED_TRACE(name);
        // ASSERT, since the next step dereferences the pointer.
        ASSERT_NE(CPresetGeometries::Find(name), nullptr);
        CShapeGeometry g;
        // The empty map gives no adjust values, so each preset runs on its own defaults.
        ASSERT_TRUE(CPresetGeometries::Find(name)->Run(120, 80, {}, g));
        ASSERT_FALSE(g.paths.empty());
        for (const auto& p : g.paths)
        {
            ASSERT_FALSE(p.segments.empty());
            EXPECT_EQ(p.segments[0].kind, Segment::Move);
            // Callouts point outside their box, but not far.
            for (const auto& s : p.segments)
                for (int k = 0; k < 3; ++k)
                {
                    // The limits allow one whole width or height beyond the box on each side: -120
                    // to 240 across and -80 to 160 down. All three slots are read whatever the
                    // segment's kind, so the ones a Move, Line or Close leaves unused must hold
                    // numbers within the limits too.
                    EXPECT_TRUE(s.x[k] > -120 && s.x[k] < 240) << s.x[k];
                    EXPECT_TRUE(s.y[k] > -80 && s.y[k] < 160) << s.y[k];
                }
        }
        // The text rectangle may shrink to no width, but its sides must not cross.
        EXPECT_LE(g.textRect.left, g.textRect.right);
    }
}

// Presets at a size, with adjust values, and a point each must pass.
struct PresetPoint
{
    const char* name;
    // Values by guide name, in the file's units: lengths in 100000ths of a side, so adj 25000 on a
    // width of 100 is 25, and angles in 60000ths of a degree, so 5400000 is 90 degrees.
    std::map<std::string, double> adjust;
    double w, h, x, y;
    const char* why;
};

TEST(ShapeGeometry, PresetsPassTheirTellingPoints)
{
    // Worked examples: rightArrow with adj1 20000 has a shaft 20 high on a height of 100, so its
    // top edge is at 50 - 10 = 40; adj2 100000 makes the head 100 long, so it starts at 200 - 100
    // = 100. The cloud is drawn at 432, a hundredth of its 43200 space, so (39, 143.7) is (3900,
    // 14370) there.
    const PresetPoint cases[] = {
        {"triangle", {}, 100, 80, 50, 0, "apex at the top middle"},
        {"triangle", {{"adj", 25000}}, 100, 80, 25, 0, "apex moved by adj"},
        {"rtTriangle", {}, 100, 80, 0, 0, "right angle's far corner"},
        {"roundRect", {{"adj", 20000}}, 100, 50, 10, 0, "corner radius = 20% of the short side"},
        {"roundRect", {}, 120, 60, 10, 0, "default radius 16667"},
        {"rightArrow", {}, 200, 100, 150, 0, "head starts at w - h/2"},
        {"rightArrow", {}, 200, 100, 0, 25, "shaft is half the height"},
        {"rightArrow",
         {{"adj1", 20000}, {"adj2", 100000}},
         200,
         100,
         100,
         40,
         "adj1 thins the shaft, adj2 lengthens the head"},
        {"rightArrow", {}, 200, 100, 200, 50, "tip"},
        {"leftArrow", {}, 200, 100, 0, 50, "tip"},
        {"upArrow", {}, 100, 200, 50, 0, "tip"},
        {"downArrow", {}, 100, 200, 50, 200, "tip"},
        {"chevron", {}, 200, 100, 50, 50, "notch at x1"},
        {"homePlate", {}, 200, 100, 200, 50, "point"},
        {"diamond", {}, 100, 60, 50, 0, "top point"},
        {"parallelogram", {}, 200, 100, 25, 0, "slant of a quarter of the short side"},
        {"trapezoid", {}, 200, 100, 25, 0, "top corner"},
        {"hexagon", {}, 200, 100, 25, 50 - 50 * 1.1547 * std::sin(M_PI / 3), "top-left corner"},
        {"octagon", {}, 100, 100, 29.289, 0, "cut of 29289"},
        {"plus", {}, 100, 100, 25, 25, "inner corner"},
        {"star5", {}, 100, 100, 50, 0, "top point"},
        {"star16", {}, 100, 100, 0, 50, "left point"},
        {"snip1Rect", {}, 120, 60, 110, 0, "snipped corner"},
        {"round1Rect", {}, 120, 60, 110, 0, "rounded corner starts"},
        {"frame", {}, 100, 100, 12.5, 12.5, "inner frame corner"},
        {"donut", {}, 100, 100, 25, 50, "hole's left side"},
        {"arc", {}, 100, 100, 100, 50, "default arc ends at 3 o'clock"},
        {"arc", {{"adj1", 0}, {"adj2", 5400000}}, 100, 100, 50, 100, "quarter to 6 o'clock"},
        {"pie", {}, 100, 100, 50, 50, "pie goes to the centre"},
        {"line", {}, 100, 40, 100, 40, "line to the far corner"},
        {"straightConnector1", {}, 100, 40, 100, 40, "connector to the far corner"},
        {"bentConnector3", {{"adj1", 25000}}, 100, 40, 25, 40, "bend at adj1"},
        {"wedgeRectCallout", {}, 120, 80, 35, 90, "pointer below the box"},
        {"flowChartDecision", {}, 100, 60, 50, 0, "path in its own 2x2 space, scaled"},
        {"flowChartPunchedTape", {}, 100, 100, 100, 90, "arcs in a 20x20 path space"},
        {"cloud", {}, 432, 432, 39, 143.7, "cloud starts in its 43200 path space"},
    };
    for (const PresetPoint& c : cases)
    {
        SCOPED_TRACE(std::string(c.name) + ": " + c.why);
        const CShapeGeometry g = CShapeGeometry::Preset(c.name, c.adjust, c.w, c.h);
        // A preset that could not be worked out comes back as the box, whose corners would satisfy
        // some cases by chance, such as (0, 0) for rtTriangle or (100, 40) for line. The box is
        // therefore ruled out before the point is looked for; "rect" is excepted because the box
        // is its true outline.
        EXPECT_FALSE(IsBox(g, c.w, c.h) && std::string(c.name) != "rect");
        // The tolerance absorbs rounded constants: the default roundRect radius is 16667 / 100000
        // of 60, or 10.0002 rather than 10.
        EXPECT_TRUE(Passes(g, c.x, c.y, 0.05));
    }
}

TEST(ShapeGeometry, TextRectanglesFollowTheShape)
{
    // The ellipse's text rectangle has its corners on the outline at 45 degrees, 50 - 50 * 0.7071
    // = 14.645 in from each side.
    const double inset = 50 - 50 * std::cos(M_PI / 4);
    const CShapeGeometry ellipse = CShapeGeometry::Preset("ellipse", {}, 100, 100);
    EXPECT_NEAR(ellipse.textRect.left, inset, 1e-6);
    EXPECT_NEAR(ellipse.textRect.bottom, 100 - inset, 1e-6);
    // The triangle's text starts at half the height and spans the middle half of the width: 25 to
    // 75 across, from 40 down.
    const CShapeGeometry triangle = CShapeGeometry::Preset("triangle", {}, 100, 80);
    EXPECT_NEAR(triangle.textRect.left, 25, 1e-6);
    EXPECT_NEAR(triangle.textRect.top, 40, 1e-6);
    EXPECT_NEAR(triangle.textRect.right, 75, 1e-6);
    const CShapeGeometry rect = CShapeGeometry::Preset("rect", {}, 30, 20);
    EXPECT_EQ(rect.textRect.right, 30);
    EXPECT_EQ(rect.textRect.bottom, 20);
}

TEST(ShapeGeometry, ArcsAreCubicsOnTheEllipse)
{
    // A circle of radius 50: every cubic's end lies on it, and so does the
    // middle of each quarter, within a hair.
    const CShapeGeometry g = CShapeGeometry::Preset("ellipse", {}, 100, 100);
    ASSERT_EQ(g.paths.size(), 1u);
    int cubics = 0;
    // A segment does not store where it starts, so the end of the one before is carried along,
    // beginning with the Move.
    Point from = End(g.paths[0].segments[0]);
    for (const Segment& s : g.paths[0].segments)
    {
        if (s.kind != Segment::Cubic)
            continue;
        ++cubics;
        EXPECT_NEAR(std::hypot(s.x[2] - 50, s.y[2] - 50), 50, 1e-9);
        // The point of a cubic at t = 1/2 is (P0 + 3 P1 + 3 P2 + P3) / 8, with P0 the carried
        // start.
        const double mx = (from.x + 3 * s.x[0] + 3 * s.x[1] + s.x[2]) / 8;
        const double my = (from.y + 3 * s.y[0] + 3 * s.y[1] + s.y[2]) / 8;
        // The ends are held to 1e-9 but the middle to 0.02, because a cubic can come close to a
        // circular arc without being one.
        EXPECT_NEAR(std::hypot(mx - 50, my - 50), 50, 0.02);
        from = End(s);
    }
    EXPECT_EQ(cubics, 4);
    // An ellipse's angles are as seen: 45 degrees on a wide ellipse lands on
    // the ray at 45 degrees, not at the parameter 45.
    pugi::xml_document doc;
    // The arc starts at angle 0 of an ellipse centred on (100, 50) and sweeps 2700000 / 60000 = 45
    // degrees. The ray at 45 degrees meets the ellipse where d * d * (1/10000 + 1/2500) = 1, so d
    // = 44.72 and the end is (144.72, 94.72). Taking 45 as the parameter would give (170.71,
    // 85.36).
    const auto geometry = Parse(doc, R"(<a:custGeom xmlns:a="a"><a:pathLst><a:path w="200" h="100">
        <a:moveTo><a:pt x="200" y="50"/></a:moveTo>
        <a:arcTo wR="100" hR="50" stAng="0" swAng="2700000"/></a:path></a:pathLst></a:custGeom>)");
    const CShapeGeometry arc = CShapeGeometry::Of(geometry, 200, 100);
    const Point end = End(arc.paths[0].segments.back());
    // Equal offsets from the centre put the end on the 45 degree ray, and the ellipse's equation
    // on the next line fixes how far along it lies.
    EXPECT_NEAR(end.y - 50, end.x - 100, 1e-6);
    EXPECT_NEAR(std::pow((end.x - 100) / 100, 2) + std::pow((end.y - 50) / 50, 2), 1, 1e-9);
}

TEST(ShapeGeometry, APathInItsOwnSpaceIsWorkedOutThereAndScaledWhole)
{
    // Arcs of a path with its own w and h take their radii and angles in
    // that space: the shape drawn wide is the shape drawn square, stretched,
    // not arcs worked out afresh on the stretched radii.
    pugi::xml_document doc;
    // The first arc shows the difference on a 200 by 50 shape. Worked out in the path's space it
    // ends at (85.36, 85.36), which scales to (170.71, 42.68); worked out on stretched radii of
    // 100 and 25 it would end at (124.25, 49.25).
    const auto custom = Parse(doc, R"(<a:custGeom xmlns:a="a"><a:pathLst><a:path w="100" h="100">
        <a:moveTo><a:pt x="100" y="50"/></a:moveTo>
        <a:arcTo wR="50" hR="50" stAng="0" swAng="2700000"/>
        <a:arcTo wR="20" hR="40" stAng="8100000" swAng="-4000000"/><a:close/>
        </a:path></a:pathLst></a:custGeom>)");
    const struct
    {
        const char* name; // a preset, or "" for the custom geometry above
        double w, h;      // the shape drawn, against the same drawn 100 by 100
        const char* why;
    } cases[] = {
        {"cloud", 300, 100, "outline and creases in a 43200 square"},
        {"cloud", 80, 240, "tall"},
        {"flowChartPunchedTape", 400, 100, "waves of elliptic arcs in a 20 by 20 space"},
        {"", 200, 50, "a file's own path: circle then ellipse arcs"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.name) + ": " + c.why);
        auto draw = [&](double w, double h) {
            // An empty name selects the custom geometry, whose node stays valid through the loop
            // because `doc` is not parsed into again.
            return *c.name ? CShapeGeometry::Preset(c.name, {}, w, h)
                           : CShapeGeometry::Of(custom, w, h);
        };
        const CShapeGeometry square = draw(100, 100), drawn = draw(c.w, c.h);
        ASSERT_EQ(square.paths.size(), drawn.paths.size());
        for (size_t p = 0; p < square.paths.size(); ++p)
        {
            const auto& a = square.paths[p].segments;
            const auto& b = drawn.paths[p].segments;
            // An arc must be cut into the same number of cubics at both sizes, or the segments
            // could not be compared pair by pair.
            ASSERT_EQ(a.size(), b.size());
            for (size_t i = 0; i < a.size(); ++i)
                for (int k = 0; k < 3; ++k)
                {
                    // Stretching a cubic is the same as stretching its control points, so slots 0
                    // and 1 are held to the same rule as the end: x = 50 in the square becomes 150
                    // at a width of 300.
                    EXPECT_NEAR(b[i].x[k], a[i].x[k] * c.w / 100, 1e-6) << p << " " << i;
                    EXPECT_NEAR(b[i].y[k], a[i].y[k] * c.h / 100, 1e-6) << p << " " << i;
                }
        }
    }
}

TEST(ShapeGeometry, LinesAndConnectorsAreOpenPaths)
{
    for (const char* name : {"line", "straightConnector1", "bentConnector2", "bentConnector3",
                             "bentConnector4", "bentConnector5", "curvedConnector2",
                             "curvedConnector3", "curvedConnector4", "curvedConnector5"})
    {
        SCOPED_TRACE(name);
        const CShapeGeometry g = CShapeGeometry::Preset(name, {}, 100, 50);
        ASSERT_EQ(g.paths.size(), 1u);
        // A bent or curved connector encloses no area of its own, so filling it would paint the
        // space between the line and its chord.
        EXPECT_FALSE(g.paths[0].fill);
        EXPECT_TRUE(g.paths[0].stroke);
        // Besides showing that the path is open, this makes the reads of the last point below
        // meaningful, since Close has no end.
        EXPECT_NE(g.paths[0].segments.back().kind, Segment::Close);
        // Heads and tails are drawn at the first and last points.
        EXPECT_EQ(End(g.paths[0].segments.front()).x, 0);
        EXPECT_EQ(End(g.paths[0].segments.back()).x, 100);
        EXPECT_EQ(End(g.paths[0].segments.back()).y, 50);
    }
}

TEST(ShapeGeometry, AdjustValuesComeFromTheFile)
{
    // One document serves three parses, each of which drops the tree before it, so every node is
    // used before the next Parse.
    pugi::xml_document doc;
    // Unknown names are ignored; a formula other than "val" is worked out.
    const auto geometry = Parse(doc, R"(<a:prstGeom xmlns:a="a" prst="roundRect"><a:avLst>
        <a:gd name="adj" fmla="val 50000"/><a:gd name="bogus" fmla="val 7"/>
        </a:avLst></a:prstGeom>)");
    // The radius is 50000 / 100000 of the shorter side, 40, so 20: the corners meet at the middle
    // of the left side, and the top edge starts at x = 20.
    const CShapeGeometry g = CShapeGeometry::Of(geometry, 100, 40);
    EXPECT_TRUE(Passes(g, 0, 20)); // radius is half the height: a stadium
    EXPECT_TRUE(Passes(g, 20, 0));
    const auto shifted = Parse(doc, R"(<a:prstGeom xmlns:a="a" prst="triangle"><a:avLst>
        <a:gd name="adj" fmla="*/ 100000 1 4"/></a:avLst></a:prstGeom>)");
    // 100000 * 1 / 4 = 25000, which puts the apex at a quarter of the width.
    EXPECT_TRUE(Passes(CShapeGeometry::Of(shifted, 100, 40), 25, 0));
    // No avLst at all: the defaults.
    const auto plain = Parse(doc, R"(<prstGeom prst="triangle"/>)");
    EXPECT_TRUE(Passes(CShapeGeometry::Of(plain, 100, 40), 50, 0));
}

TEST(ShapeGeometry, CustomGeometryWithEveryCommand)
{
    pugi::xml_document doc;
    // A path in its own 100x100 space on a 200x50 shape, with a guide, each
    // command, a darkened unstroked path and a text rectangle from guides.
    const auto geometry = Parse(doc, R"(<a:custGeom xmlns:a="a">
        <a:avLst><a:gd name="adj" fmla="val 20"/></a:avLst>
        <a:gdLst><a:gd name="half" fmla="*/ w 1 2"/><a:gd name="q" fmla="+- adj 5 0"/></a:gdLst>
        <a:rect l="q" t="t" r="half" b="b"/>
        <a:pathLst>
          <a:path w="100" h="100">
            <a:moveTo><a:pt x="0" y="0"/></a:moveTo>
            <a:lnTo><a:pt x="50" y="0"/></a:lnTo>
            <a:quadBezTo><a:pt x="100" y="0"/><a:pt x="100" y="50"/></a:quadBezTo>
            <a:cubicBezTo><a:pt x="100" y="70"/><a:pt x="80" y="100"/><a:pt x="60" y="100"/></a:cubicBezTo>
            <a:arcTo wR="30" hR="30" stAng="5400000" swAng="5400000"/>
            <a:close/>
          </a:path>
          <a:path fill="darken" stroke="0"><a:moveTo><a:pt x="q" y="0"/></a:moveTo>
            <a:lnTo><a:pt x="half" y="h"/></a:lnTo></a:path>
          <a:path fill="none"><a:moveTo><a:pt x="0" y="0"/></a:moveTo><a:extLst/></a:path>
        </a:pathLst></a:custGeom>)");
    // Literal lengths are in EMU: the shape is 200 by 50 points.
    const CShapeGeometry g = CShapeGeometry::Of(geometry, 200, 50);
    // The third path survives with its extLst child: an element that is no drawing command does
    // not spoil the geometry.
    ASSERT_EQ(g.paths.size(), 3u);
    // This path's 100 by 100 space is laid on 200 by 50, so x is doubled and y halved in every
    // figure below.
    const auto& s = g.paths[0].segments;
    ASSERT_EQ(s.size(), 6u);
    EXPECT_EQ(s[1].kind, Segment::Line);
    EXPECT_DOUBLE_EQ(End(s[1]).x, 100);
    // The quadratic as a cubic: controls 2/3 of the way to (200, 0).
    EXPECT_EQ(s[2].kind, Segment::Cubic);
    // The curve starts at (100, 0), with its control at (200, 0) and its end at (200, 25) after
    // scaling. The first cubic control is 2/3 of the way from the start, x = 166.67, and the
    // second 2/3 of the way from the end, y = 8.33.
    EXPECT_NEAR(s[2].x[0], 100 + 2.0 / 3 * 100, 1e-9);
    EXPECT_NEAR(s[2].y[1], 25 - 2.0 / 3 * 25, 1e-9);
    EXPECT_NEAR(End(s[2]).x, 200, 1e-9);
    EXPECT_NEAR(End(s[3]).y, 50, 1e-9);
    // The arc from 6 o'clock a quarter turn clockwise, radii scaled 2:0.5.
    EXPECT_NEAR(End(s[4]).x, 120 - 60, 1e-9);
    // The arc starts at (120, 50), the bottom of an ellipse with radii 60 and 15, so the centre is
    // (120, 35) and a quarter turn ends at its left side, (60, 35).
    EXPECT_NEAR(End(s[4]).y, 50 - 15, 1e-9);
    EXPECT_EQ(s[5].kind, Segment::Close);
    EXPECT_EQ(g.paths[1].shade, CShapeGeometry::Shade::Darken);
    EXPECT_FALSE(g.paths[1].stroke);
    // This path has no w and h of its own, so its guides count in EMU: half is 200 * 12700 / 2 =
    // 1270000, which is 100 points.
    EXPECT_NEAR(End(g.paths[1].segments[1]).x, 100, 1e-9);
    EXPECT_FALSE(g.paths[2].fill);
    // q is adj + 5 - 0 = 25 EMU, at 12700 to the point.
    EXPECT_NEAR(g.textRect.left, 25 / 12700.0, 1e-12);
    EXPECT_NEAR(g.textRect.right, 100, 1e-9);
}

// Some cases worked: "mod 3 4 12" is the root of 9 + 16 + 144, 13; "cat2 10 3 4" is 10 times the
// cosine of the angle whose sides are 3 and 4, 6, and sat2 its sine, 8. "?:" takes its second
// operand when the first is above zero, so 0 and -1 both choose the third. 3cd4 is 270 degrees,
// 270 * 60000 = 16200000.
TEST(ShapeGeometry, EveryOperatorOfTheFormulaLanguage)
{
    // Shape 1 by 1 point = 12700 by 12700 in the file's unit.
    const struct
    {
        const char* formula;
        double value;
    } cases[] = {
        {"*/ 6 4 3", 8},        {"+- 6 4 3", 7},
        {"+/ 6 4 5", 2},        {"?: 1 2 3", 2},
        {"?: 0 2 3", 3},        {"?: -1 2 3", 3},
        {"abs -4", 4},          {"at2 1 1", 2700000},
        {"cat2 10 3 4", 6},     {"sat2 10 3 4", 8},
        {"cos 10 5400000", 0},  {"sin 10 5400000", 10},
        {"tan 10 2700000", 10}, {"max 3 -2", 3},
        {"min 3 -2", -2},       {"mod 3 4 12", 13},
        {"pin 0 5 3", 3},       {"pin 0 -5 3", 0},
        {"pin 0 2 3", 2},       {"sqrt 16", 4},
        {"val -7", -7},         {"val w", 12700},
        {"*/ ss 1 1", 12700},   {"val 3cd4", 16200000},
        {"val 7cd8", 18900000}, {"val wd32", 12700.0 / 32},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.formula);
        double v = 0;
        // The result must be asserted as well as the value: "cos 10 5400000" expects 0, which is
        // also what v starts as, so a refused formula would otherwise pass.
        ASSERT_TRUE(CGeometryProgram::Evaluate(c.formula, 1, 1, v));
        EXPECT_NEAR(v, c.value, 1e-6);
    }
}

TEST(ShapeGeometry, WhatCannotBeWorkedOutIsTheBox)
{
    // Two cases are finite and must be caught by a limit on size, not by a test for infinity: 1e90
    // * 1e90 = 1e180 still fits a double, and 900000000000000 EMU is about 7e10 points.
    const struct
    {
        const char* xml;
        const char* why;
    } cases[] = {
        {R"(<prstGeom prst="noSuchShape"/>)", "unknown preset"},
        {R"(<spPr/>)", "neither preset nor custom"},
        {R"(<custGeom><gdLst><gd name="g" fmla="*/ w 2"/></gdLst><pathLst><path>
            <moveTo><pt x="g" y="0"/></moveTo></path></pathLst></custGeom>)",
         "formula short of an operand"},
        {R"(<custGeom><gdLst><gd name="g" fmla="frob 1 2"/></gdLst><pathLst/></custGeom>)",
         "unknown operator"},
        {R"(<custGeom><gdLst><gd name="g" fmla="*/ w 1 0"/></gdLst><pathLst><path>
            <moveTo><pt x="g" y="0"/></moveTo></path></pathLst></custGeom>)",
         "division by zero"},
        {R"(<custGeom><gdLst><gd name="g" fmla="+- nope 0 0"/></gdLst><pathLst/></custGeom>)",
         "unknown guide"},
        {R"(<custGeom><gdLst><gd name="g" fmla="+- g 1 0"/></gdLst><pathLst/></custGeom>)",
         "a guide naming itself"},
        {R"(<custGeom><pathLst><path><moveTo><pt x="1e400" y="0"/></moveTo></path></pathLst></custGeom>)",
         "number out of range"},
        {R"(<custGeom><gdLst><gd name="g" fmla="*/ 1e90 1e90 1"/></gdLst><pathLst><path>
            <moveTo><pt x="g" y="0"/></moveTo></path></pathLst></custGeom>)",
         "value out of all reason"},
        {R"(<custGeom><pathLst><path><moveTo><pt x="900000000000000" y="0"/></moveTo></path>
            </pathLst></custGeom>)",
         "a point far off any slide"},
        {R"(<custGeom><pathLst><path><moveTo><pt x="0"/></moveTo></path></pathLst></custGeom>)",
         "point without y"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.why);
        pugi::xml_document doc;
        // Several cases have an empty pathLst, which by itself gives no paths and no box. Getting
        // the box there shows that one bad guide refuses the whole geometry, even when no path
        // uses it.
        EXPECT_TRUE(IsBox(CShapeGeometry::Of(Parse(doc, c.xml), 40, 30), 40, 30));
    }
    // A default-constructed node is pugixml's null handle, so absent geometry takes the same way
    // out as unreadable geometry.
    EXPECT_TRUE(IsBox(CShapeGeometry::Of(pugi::xml_node(), 40, 30), 40, 30));
    EXPECT_TRUE(IsBox(CShapeGeometry::Preset("", {}, 40, 30), 40, 30));
    // An adjust value out of all reason is left at the default, not used.
    const CShapeGeometry g = CShapeGeometry::Preset("triangle", {{"adj", NAN}}, 100, 80);
    // The default adj of 50000 puts the apex at x = 50, so finding it there shows that the NaN
    // never reached the formulas.
    EXPECT_TRUE(Passes(g, 50, 0));
}

TEST(ShapeGeometry, AHugeCustomGeometryIsTheBoxAndQuick)
{
    // 100,000 guides, each doubling the one before: refused by its size
    // before any is worked out.
    std::string xml = "<custGeom><gdLst><gd name=\"g0\" fmla=\"val 1\"/>";
    // Each guide names the one before it twice. An evaluator that expanded names instead of
    // keeping their values would double its work at every step.
    for (int i = 1; i < 100000; ++i)
        xml += "<gd name=\"g" + std::to_string(i) + "\" fmla=\"+- g" + std::to_string(i - 1) +
               " g" + std::to_string(i - 1) + " 0\"/>";
    xml += "</gdLst><pathLst><path><moveTo><pt x=\"g99999\" y=\"0\"/></moveTo></path></pathLst>"
           "</custGeom>";
    pugi::xml_document doc;
    EXPECT_TRUE(IsBox(CShapeGeometry::Of(Parse(doc, xml), 40, 30), 40, 30));
    // Under the limit, the doubling overflows and is caught.
    std::string chain = "<custGeom><gdLst><gd name=\"g0\" fmla=\"val 1\"/>";
    // g4999 would be 2 to the power 4999, far beyond the largest double at about 2 to the 1024, so
    // this chain fails on its values and not on its length.
    for (int i = 1; i < 5000; ++i)
        chain += "<gd name=\"g" + std::to_string(i) + "\" fmla=\"*/ g" + std::to_string(i - 1) +
                 " 2 1\"/>";
    chain += "</gdLst><pathLst><path><moveTo><pt x=\"g4999\" y=\"0\"/></moveTo></path></pathLst>"
             "</custGeom>";
    EXPECT_TRUE(IsBox(CShapeGeometry::Of(Parse(doc, chain), 40, 30), 40, 30));
}

TEST(ShapeGeometry, EmptyAndZeroSizedShapesDoNotFail)
{
    // A flat line and a shape of no size still give their paths.
    EXPECT_FALSE(IsBox(CShapeGeometry::Preset("line", {}, 100, 0), 100, 0));
    // Both radii are zero here, so the arc arithmetic has to get through without a division that
    // loses the path.
    const CShapeGeometry zero = CShapeGeometry::Preset("ellipse", {}, 0, 0);
    EXPECT_FALSE(zero.paths.empty());
    pugi::xml_document doc;
    const CShapeGeometry none =
        CShapeGeometry::Of(Parse(doc, "<custGeom><pathLst/></custGeom>"), 40, 30);
    // An empty pathLst is valid geometry that draws nothing, so it stays empty and is not replaced
    // by the box.
    EXPECT_TRUE(none.paths.empty());
}

} // namespace
