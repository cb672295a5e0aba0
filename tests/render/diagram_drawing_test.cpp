// Diagrams: the shapes the office suite keeps in a diagram's drawing part are
// drawn in the frame's space as a slide's shapes are, text in its own box;
// a diagram without that part, or with one made to hurt, leaves the rest of
// the slide as it is.
#include "office/package/COfficeLog.h"
#include "office/package/COpcPackage.h"
#include "tests/render/OneSlideTest.h"
#include "tests/support/HostileWork.h"

#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <string>
#include <vector>

using testing_support::Repeat;

namespace
{

const char* const kRelData =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/diagramData";
const char* const kRelDrawing =
    "http://schemas.microsoft.com/office/2007/relationships/diagramDrawing";

std::string Emu(double points)
{
    return std::to_string(static_cast<long long>(points * 12700));
}

std::string Xfrm(const char* element, double x, double y, double w, double h,
                 const std::string& attributes = "")
{
    return std::string("<") + element + attributes + "><a:off x='" + Emu(x) + "' y='" + Emu(y) +
           "'/><a:ext cx='" + Emu(w) + "' cy='" + Emu(h) + "'/></" + element + ">";
}

// A drawing part's shape, its elements under prefix `p`: a rectangle at x, y,
// w, h points of the frame with `props` after its geometry, and `rest` after
// its properties (style, text, text box).
std::string Sp(const std::string& p, double x, double y, double w, double h,
               const std::string& props, const std::string& rest = "", const std::string& turn = "")
{
    return "<" + p + ":sp><" + p + ":nvSpPr><" + p + ":cNvPr id='0' name=''/><" + p +
           ":cNvSpPr/></" + p + ":nvSpPr><" + p + ":spPr>" + Xfrm("a:xfrm", x, y, w, h, turn) +
           "<a:prstGeom prst='rect'><a:avLst/></a:prstGeom>" + props + "</" + p + ":spPr>" + rest +
           "</" + p + ":sp>";
}

std::string Solid(const std::string& rgb)
{
    return "<a:solidFill><a:srgbClr val='" + rgb + "'/></a:solidFill>";
}

// A group standing on x, y, w, h points whose children take 0..cw x 0..ch.
std::string Group(const std::string& p, double x, double y, double w, double h, double cw,
                  double ch, const std::string& children)
{
    return "<" + p + ":grpSp><" + p + ":nvGrpSpPr><" + p + ":cNvPr id='0' name=''/><" + p +
           ":cNvGrpSpPr/></" + p + ":nvGrpSpPr><" + p + ":grpSpPr><a:xfrm><a:off x='" + Emu(x) +
           "' y='" + Emu(y) + "'/><a:ext cx='" + Emu(w) + "' cy='" + Emu(h) +
           "'/><a:chOff x='0' y='0'/><a:chExt cx='" + Emu(cw) + "' cy='" + Emu(ch) +
           "'/></a:xfrm></" + p + ":grpSpPr>" + children + "</" + p + ":grpSp>";
}

std::string DrawingPart(const std::string& p, const std::string& shapes)
{
    return "<?xml version='1.0' encoding='UTF-8' standalone='yes'?><" + p + ":drawing xmlns:" + p +
           "='http://schemas.microsoft.com/office/drawing/2008/diagram' "
           "xmlns:a='http://schemas.openxmlformats.org/drawingml/2006/main'><" +
           p + ":spTree><" + p + ":nvGrpSpPr><" + p + ":cNvPr id='0' name=''/><" + p +
           ":cNvGrpSpPr/></" + p + ":nvGrpSpPr><" + p + ":grpSpPr/>" + shapes + "</" + p +
           ":spTree></" + p + ":drawing>";
}

class DiagramDrawing : public OneSlideTest
{
protected:
    pugi::xml_node Tree()
    {
        return m_pres->Package()
            .Doc(m_slide->Part())
            .document_element()
            .child("p:cSld")
            .child("p:spTree");
    }
    // Puts `xml` on the slide in place of its shapes.
    void SetShapes(const std::string& xml)
    {
        for (pugi::xml_node n = Tree().child("p:grpSpPr").next_sibling(); n;)
        {
            pugi::xml_node next = n.next_sibling();
            Tree().remove_child(n);
            n = next;
        }
        Add(xml);
    }
    void Add(const std::string& xml)
    {
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_string(("<x xmlns:r='r'>" + xml + "</x>").c_str()))
            << xml.substr(0, 300);
        for (pugi::xml_node n : doc.first_child().children())
            Tree().append_copy(n);
        m_pres->Touch();
    }
    // A frame on x, y, w, h points of the slide whose data part names the
    // relationship `relId` as its drawing (none when empty) after `points`.
    std::string Frame(double x, double y, double w, double h, const std::string& relId,
                      const std::string& points = "")
    {
        const std::string n = std::to_string(++m_diagrams);
        const std::string data = "ppt/diagrams/data" + n + ".xml";
        std::string ext;
        if (!relId.empty())
            ext = "<dgm:extLst><a:ext uri='http://schemas.microsoft.com/office/drawing/2008/"
                  "diagram'><dsp:dataModelExt xmlns:dsp='http://schemas.microsoft.com/office/"
                  "drawing/2008/diagram' relId='" +
                  relId +
                  "' minVer='http://schemas.openxmlformats.org/drawingml/2006/diagram'/>"
                  "</a:ext></dgm:extLst>";
        m_pres->Package().SetBytes(
            data, "<dgm:dataModel xmlns:dgm='http://schemas.openxmlformats.org/drawingml/2006/"
                  "diagram' xmlns:a='http://schemas.openxmlformats.org/drawingml/2006/main'>"
                  "<dgm:ptLst>" +
                      points + "</dgm:ptLst><dgm:cxnLst/><dgm:bg/><dgm:whole/>" + ext +
                      "</dgm:dataModel>");
        const std::string dm = m_pres->Package().AddRel(m_slide->Part(), kRelData, data);
        return "<p:graphicFrame><p:nvGraphicFramePr><p:cNvPr id='9' name='d'/>"
               "<p:cNvGraphicFramePr/><p:nvPr/></p:nvGraphicFramePr>" +
               Xfrm("p:xfrm", x, y, w, h) +
               "<a:graphic><a:graphicData "
               "uri='http://schemas.openxmlformats.org/drawingml/2006/diagram'><dgm:relIds "
               "xmlns:dgm='http://schemas.openxmlformats.org/drawingml/2006/diagram' r:dm='" +
               dm +
               "' r:lo='rId90' r:qs='rId91' r:cs='rId92'/></a:graphicData></a:graphic>"
               "</p:graphicFrame>";
    }
    // The relationship id of a new drawing part holding `xml`, and `png` as
    // its own picture "rIdPic".
    std::string AddDrawing(const std::string& xml, const std::string& png = "")
    {
        const std::string n = std::to_string(++m_diagrams);
        const std::string part = "ppt/diagrams/drawing" + n + ".xml";
        m_pres->Package().SetBytes(part, xml);
        if (!png.empty())
        {
            m_pres->Package().SetBytes("ppt/media/diagram" + n + ".png", png);
            m_pres->Package().AddRel(
                part, "http://schemas.openxmlformats.org/officeDocument/2006/relationships/image",
                "ppt/media/diagram" + n + ".png", "rIdPic");
        }
        return m_pres->Package().AddRel(m_slide->Part(), kRelDrawing, part);
    }
    // A diagram on x, y, w, h points drawing `shapes` (prefix "dsp").
    std::string Diagram(double x, double y, double w, double h, const std::string& shapes,
                        const std::string& png = "")
    {
        return Frame(x, y, w, h, AddDrawing(DrawingPart("dsp", shapes), png));
    }
    // A PNG of 4 x 4 pixels in one colour.
    static std::string Png(unsigned char r, unsigned char g, unsigned char b)
    {
        std::vector<unsigned char> rgb;
        for (int i = 0; i < 16; ++i)
            rgb.insert(rgb.end(), {r, g, b});
        std::string png;
        stbi_write_png_to_func(
            [](void* out, void* data, int size)
            { static_cast<std::string*>(out)->append(static_cast<char*>(data), size); },
            &png, 4, 4, 3, rgb.data(), 12);
        return png;
    }
    // A slide's green square of 50 points at x, y.
    static std::string Plain(double x, double y)
    {
        return "<p:sp><p:nvSpPr><p:cNvPr id='5' name='s'/><p:cNvSpPr/><p:nvPr/></p:nvSpPr>"
               "<p:spPr>" +
               Xfrm("a:xfrm", x, y, 50, 50) + "<a:prstGeom prst='rect'/>" + Solid("00AA00") +
               "</p:spPr></p:sp>";
    }
    // The box round the pixels of little green (the text) in x0..x1, y0..y1.
    struct Box
    {
        int left = 10000, top = 10000, right = -1, bottom = -1;
        int Width() const { return right - left + 1; }
        int Height() const { return bottom - top + 1; }
    };
    Box Ink(int x0, int y0, int x1, int y1) const
    {
        Box box;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if ((std::stoi(PixelAt(x, y), nullptr, 16) >> 8 & 0xFF) < 0x80)
                {
                    box.left = std::min(box.left, x);
                    box.right = std::max(box.right, x);
                    box.top = std::min(box.top, y);
                    box.bottom = std::max(box.bottom, y);
                }
        return box;
    }

    int m_diagrams = 0;
    // What the drawing logs while the test runs.
    std::vector<std::string> m_logged;
    struct Listen
    {
        COfficeLog::Sink before;
        ~Listen() { COfficeLog::SetSink(before); }
    } m_listen{COfficeLog::SetSink([this](const std::string& line) { m_logged.push_back(line); })};
};

} // namespace

// Fills, theme references, groups and pictures, all in the frame's space (its top-left
// corner at 100, 100), whatever prefix the part gives its own elements.
TEST_F(DiagramDrawing, ShapesStandInTheFramesSpace)
{
    const std::string themed = "<dsp:style><a:lnRef idx='0'><a:scrgbClr r='0' g='0' b='0'/>"
                               "</a:lnRef><a:fillRef idx='1'><a:schemeClr val='accent2'/>"
                               "</a:fillRef><a:effectRef idx='0'><a:scrgbClr r='0' g='0' b='0'/>"
                               "</a:effectRef><a:fontRef idx='minor'/></dsp:style>";
    Add(Diagram(
        100, 100, 400, 300,
        Sp("dsp", 10, 10, 50, 50, Solid("CC0000")) + Sp("dsp", 100, 10, 50, 50, "", themed) +
            Group("dsp", 200, 10, 100, 100, 50, 50, Sp("dsp", 0, 0, 50, 50, Solid("00AA00"))) +
            Sp("dsp", 10, 100, 50, 50,
               "<a:blipFill><a:blip r:embed='rIdPic'/><a:stretch><a:fillRect/></a:stretch>"
               "</a:blipFill>"),
        Png(0x11, 0x22, 0x99)));
    Add(Frame(100, 300, 100, 100,
              AddDrawing(DrawingPart("q", Sp("q", 0, 0, 40, 40, Solid("0000CC"))))));
    Paint();
    const struct
    {
        const char* what;
        int x, y;
        const char* colour;
    } cases[] = {
        {"own fill", 135, 135, "CC0000"},
        {"left of the frame", 95, 135, "FFFFFF"},
        {"the theme's fill in the reference's colour", 225, 135, "D9822B"},
        {"a group's child scaled twice", 390, 200, "00AA00"},
        {"below the group", 390, 215, "FFFFFF"},
        {"another prefix", 120, 320, "0000CC"},
        {"a picture the drawing part relates", 135, 225, "112299"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PixelAt(c.x, c.y), c.colour) << c.what;
}

// A shape's text lies in the box its txXfrm gives, turned by the shape's
// turn and the box's own: a bar turned upright keeps its text level.
TEST_F(DiagramDrawing, TextIsLaidOutInItsOwnBox)
{
    const std::string body =
        "<dsp:txBody><a:bodyPr lIns='0' tIns='0' rIns='0' bIns='0' anchor='ctr' wrap='none'/>"
        "<a:lstStyle/><a:p><a:pPr algn='ctr'/><a:r><a:rPr sz='1400'>" +
        Solid("000000") + "</a:rPr><a:t>MMMMMMMM</a:t></a:r></a:p></dsp:txBody>";
    // A bar 200 x 40 turned a quarter about (200, 220): 40 wide, 200 high.
    // Its text box, 180 x 30 about the same centre, turned back.
    Add(Diagram(100, 100, 400, 300,
                Sp("dsp", 0, 100, 200, 40, "<a:noFill/>",
                   body + Xfrm("dsp:txXfrm", 10, 105, 180, 30, " rot='-5400000'"),
                   " rot='5400000'")));
    // The same text in a box off to the right of its plain shape.
    Add(Diagram(
        100, 400, 400, 100,
        Sp("dsp", 0, 0, 300, 40, "<a:noFill/>", body + Xfrm("dsp:txXfrm", 250, 0, 150, 40))));
    Paint();
    const Box level = Ink(100, 100, 500, 400);
    ASSERT_GT(level.Height(), 5) << "the text drawn";
    EXPECT_GT(level.Width(), 2 * level.Height()) << "the text runs level";
    EXPECT_GE(level.left, 110);
    EXPECT_LE(level.right, 290);
    EXPECT_GE(level.top, 205);
    EXPECT_LE(level.bottom, 235);
    const Box moved = Ink(100, 400, 720, 500);
    ASSERT_GT(moved.Height(), 5) << "the text drawn";
    EXPECT_GE(moved.left, 350) << "centred in the box, not in the shape";
}

// Nothing of a diagram is drawn without its drawing part, nor from a part
// made to hurt; the shape after it is drawn all the same, and a part left
// out is logged once.
TEST_F(DiagramDrawing, WithoutADrawablePartNothingIsDrawnAndNothingElseLost)
{
    const std::string red = Sp("dsp", 0, 0, 100, 100, Solid("CC0000"));
    const std::string deep = [&]
    {
        std::string shapes = red;
        for (int i = 0; i < 80; ++i)
            shapes = Group("dsp", 0, 0, 100, 100, 100, 100, shapes);
        return shapes;
    }();
    const struct
    {
        const char* what;
        std::string relId; // the drawing the data part names
        bool logged;
        std::string points; // of the data part
    } cases[] = {
        {"no drawing named", "", false},
        {"a drawing of another type",
         m_pres->Package().AddRel(
             m_slide->Part(),
             "http://schemas.openxmlformats.org/officeDocument/2006/relationships/image",
             "ppt/diagrams/drawing-image.xml"),
         false},
        {"a drawing part missing",
         m_pres->Package().AddRel(m_slide->Part(), kRelDrawing, "ppt/diagrams/missing.xml"), false},
        {"not a drawing", AddDrawing("<dsp:drawing/>"), true},
        {"groups 80 deep", AddDrawing(DrawingPart("dsp", deep)), true},
        {"300,000 empty shapes", AddDrawing(DrawingPart("dsp", Repeat("<dsp:sp/>", 300000))), true},
        {"a data part of 6.4 million elements", AddDrawing(DrawingPart("dsp", red)), false,
         Repeat("<p/>", 6400000)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        m_logged.clear();
        SetShapes(Frame(100, 100, 200, 200, c.relId, c.points) + Plain(400, 100));
        EXPECT_EQ(Paint(), CAIRO_STATUS_SUCCESS);
        Paint();
        EXPECT_EQ(PixelAt(150, 150), "FFFFFF");
        EXPECT_EQ(PixelAt(425, 125), "00AA00");
        EXPECT_EQ(m_logged.size(), c.logged ? 1u : 0u);
    }
}

// Drawing parts of as many shapes as a diagram may hold, each costly, or
// nested as deep as one may be: drawn within the slide's time and memory,
// the shape after them still shown unless time ran out.
TEST_F(DiagramDrawing, HostilePartsAreDrawnWithinTheSlidesLimits)
{
    const std::string shadowed =
        Sp("dsp", 0, 0, 400, 300,
           Solid("4F81BD") + "<a:effectLst><a:outerShdw blurRad='1270000' dist='38100'>"
                             "<a:srgbClr val='000000'/></a:outerShdw></a:effectLst>");
    std::string nested = Sp("dsp", 0, 0, 100, 100, Solid("CC0000"));
    for (int i = 0; i < 50; ++i)
        nested = Group("dsp", 0, 0, 100, 100, 100, 100, nested);
    const struct
    {
        const char* what;
        std::string shapes;
    } cases[] = {
        {"7,000 frame-size shapes with wide shadows", Repeat(shadowed, 7000)},
        {"groups 50 deep", nested},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        SetShapes(Diagram(100, 100, 400, 300, c.shapes) + Plain(600, 450));
        EXPECT_TRUE(testing_support::WithinMemory(600,
                                                  [&]
                                                  {
                                                      if (Paint() != CAIRO_STATUS_SUCCESS)
                                                          throw std::runtime_error("page");
                                                  }));
        Paint();
        if (m_renderer.LeftOut() == 0) // a slow build may run out of time
        {
            EXPECT_EQ(PixelAt(625, 475), "00AA00");
            EXPECT_NE(PixelAt(150, 150), "FFFFFF") << "the diagram drawn";
        }
    }
}

// A drawing part may hold a diagram frame whose data part, read through the
// drawing's own relationships, names that drawing again, or another that
// names it back: each drawing is drawn once, and the slide with it.
TEST_F(DiagramDrawing, ADiagramIsNeverDrawnInsideItself)
{
    const std::string nested =
        "<dsp:graphicFrame><dsp:nvGraphicFramePr><dsp:cNvPr id='8' name='d'/>"
        "<dsp:cNvGraphicFramePr/></dsp:nvGraphicFramePr>" +
        Xfrm("dsp:xfrm", 10, 10, 200, 150) +
        "<a:graphic><a:graphicData uri='http://schemas.openxmlformats.org/drawingml/2006/"
        "diagram'><dgm:relIds xmlns:dgm='http://schemas.openxmlformats.org/drawingml/2006/"
        "diagram' xmlns:r='http://schemas.openxmlformats.org/officeDocument/2006/"
        "relationships' r:dm='rIdNestedData'/></a:graphicData></a:graphic></dsp:graphicFrame>";
    for (int drawings : {1, 2})
    {
        SCOPED_TRACE(std::to_string(drawings) + " drawings in the ring");
        COpcPackage& package = m_pres->Package();
        // Each drawing a red square and the frame that leads to the next.
        std::vector<std::string> parts;
        for (int i = 0; i < drawings; ++i)
        {
            const std::string id =
                AddDrawing(DrawingPart("dsp", Sp("dsp", 0, 0, 40, 40, Solid("CC0000")) + nested));
            parts.push_back(package.RelTarget(m_slide->Part(), id));
        }
        // The slide's frame names the first; each drawing's data names,
        // through that drawing's relationships, the next, and the last the
        // first again.
        const std::string next = "rIdNext" + std::to_string(drawings);
        SetShapes(Frame(100, 100, 400, 300, next) + Plain(600, 450));
        const std::string data = "ppt/diagrams/data" + std::to_string(m_diagrams) + ".xml";
        package.AddRel(m_slide->Part(), kRelDrawing, parts.front(), next);
        for (int i = 0; i < drawings; ++i)
        {
            package.AddRel(parts[i], kRelData, data, "rIdNestedData");
            package.AddRel(parts[i], kRelDrawing, parts[(i + 1) % drawings], next);
        }
        m_pres->Touch();
        ASSERT_EQ(Paint(), CAIRO_STATUS_SUCCESS);
        EXPECT_EQ(PixelAt(120, 120), "CC0000") << "the first drawing drawn";
        EXPECT_EQ(PixelAt(625, 475), "00AA00");
    }
}
