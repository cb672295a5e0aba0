/*
 * Draws the shapes a chart's own drawing part lays over it. Draw follows the chart's relationships
 * to each such part, turns an anchor's corners from shares of the chart's box into a frame, and
 * hands each shape or connector in it to DrawShape. That one builds the outline at the frame's
 * size, picks fill and line from the shape's own properties or its style, and paints path by path
 * through CDrawingPaint. The style's colours travel in copies of the context, so the caller's
 * context keeps its own placeholder colour.
 */
#include "office/drawing/CDrawingChartUserShapes.h"

#include "office/drawing/CDrawingContext.h"
#include "office/drawing/CDrawingPaint.h"
#include "office/drawing/CDrawingTheme.h"
#include "office/package/COfficeXml.h"
#include "office/package/COpcPackage.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

namespace
{
// More shapes than this over one chart could not be told apart.
constexpr int kMaxUserShapes = 500;

// An anchor's corner (cdr:from, cdr:to) as a share of the frame, within it.
double Share(pugi::xml_node corner, const char* axis)
{
    // A missing corner or axis reads as 0. Infinity and NaN also become 0, and finite values are
    // held to 0..1: "1.2" gives 1.
    const double v = std::strtod(corner.child_value(axis), nullptr);
    return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0;
}

// `context` with the colour of a style reference (a:fillRef, a:lnRef)
// standing for the theme style's placeholder colour.
CDrawingContext Referred(const CDrawingContext& context, pugi::xml_node reference)
{
    // When the reference gives no colour, the copy keeps whatever placeholder colour the context
    // already had.
    CDrawingContext referred = context;
    CDrawingRgba colour;
    if (reference && context.ColourIn(reference, colour))
        referred.placeholderColour = colour;
    return referred;
}

void DrawShape(cairo_t* cr, pugi::xml_node shape, const CShapeGeometry::Rect& frame,
               const CDrawingContext& context)
{
    const pugi::xml_node spPr = shape.child("cdr:spPr");
    const pugi::xml_node style = shape.child("cdr:style");
    pugi::xml_node geometry = spPr.child("a:prstGeom");
    if (!geometry)
        geometry = spPr.child("a:custGeom");
    const double w = frame.Width(), h = frame.Height();
    const CShapeGeometry outline = CShapeGeometry::Of(geometry, w, h);

    // The shape's own fill, else its style's; a connector has none.
    pugi::xml_node fill;
    // The last fill child wins. a:noFill counts as a fill here, so a shape that asks for none does
    // not fall back on its style's.
    for (pugi::xml_node child : spPr.children())
        if (CDrawingPaint::IsFill(child.name()))
            fill = child;
    const pugi::xml_node fillRef = style.child("a:fillRef");
    if (!fill && fillRef && context.theme && std::string_view(shape.name()) == "cdr:sp")
        fill = context.theme->FillStyle(fillRef.attribute("idx").as_uint());
    const CDrawingContext filled = Referred(context, fillRef);
    // Its own line over its style's.
    std::vector<pugi::xml_node> lines;
    // Order matters: Stroke takes each property from the first entry that has it. An own a:ln with
    // only a width keeps that width and gets its colour from the theme's line.
    if (pugi::xml_node ln = spPr.child("a:ln"))
        lines.push_back(ln);
    const pugi::xml_node lnRef = style.child("a:lnRef");
    if (lnRef && context.theme)
        if (pugi::xml_node themed = context.theme->LineStyle(lnRef.attribute("idx").as_uint()))
            lines.push_back(themed);
    const CDrawingContext lined = Referred(context, lnRef);

    cairo_save(cr);
    cairo_translate(cr, frame.left, frame.top);
    // A flipped shape is drawn mirrored within its frame.
    const pugi::xml_node xfrm = spPr.child("a:xfrm");
    if (xfrm.attribute("flipH").as_bool())
    {
        // Moving before mirroring sends x to w - x: in a frame 100 wide, 10 lands at 90.
        cairo_translate(cr, w, 0);
        cairo_scale(cr, -1, 1);
    }
    if (xfrm.attribute("flipV").as_bool())
    {
        cairo_translate(cr, 0, h);
        cairo_scale(cr, 1, -1);
    }
    // The frame in the moved coordinates, so its corner is 0,0; gradients and pictures are laid
    // against it.
    const CShapeGeometry::Rect own{0, 0, w, h};
    for (const CShapeGeometry::Path& path : outline.paths)
    {
        if (fill && path.fill)
        {
            cairo_new_path(cr);
            CShapeGeometry::Trace(cr, path);
            CDrawingPaint::Fill(cr, fill, filled, own, path.shade);
        }
        if (!lines.empty() && path.stroke)
        {
            cairo_new_path(cr);
            CDrawingPaint::Stroke(cr, lines, lined, path);
        }
        // Fill leaves the path in place and cairo_restore does not bring back an earlier one, so
        // it is cleared here.
        cairo_new_path(cr);
    }
    cairo_restore(cr);
}
} // namespace

// FIXME: the shapes' text is not drawn; the suite's charts seen so far keep
// only lines and empty boxes here.
void CDrawingChartUserShapes::Draw(cairo_t* cr, const std::string& chartPart,
                                   const CShapeGeometry::Rect& box, const CDrawingContext& context)
{
    // Counted over all the parts together; past the limit the whole drawing ends, not just one
    // anchor.
    int drawn = 0;
    for (const auto& [id, part] :
         context.package->RelsOfType(chartPart, COfficeXml::kRelChartUserShapes))
    {
        if (!context.package->HasPart(part))
            continue;
        pugi::xml_node shapes = context.package->Doc(part).child("c:userShapes");
        for (pugi::xml_node anchor : shapes.children("cdr:relSizeAnchor"))
        {
            const pugi::xml_node from = anchor.child("cdr:from"), to = anchor.child("cdr:to");
            const CShapeGeometry::Rect frame{box.left + Share(from, "cdr:x") * box.Width(),
                                             box.top + Share(from, "cdr:y") * box.Height(),
                                             box.left + Share(to, "cdr:x") * box.Width(),
                                             box.top + Share(to, "cdr:y") * box.Height()};
            for (pugi::xml_node shape : anchor.children())
            {
                const std::string_view name = shape.name();
                if (name != "cdr:sp" && name != "cdr:cxnSp")
                    continue;
                if (++drawn > kMaxUserShapes)
                    return;
                // Asked before DrawShape saves cairo's state, so an OutOfTime thrown here leaves
                // no save unmatched.
                context.CheckTime();
                DrawShape(cr, shape, frame, context);
            }
        }
    }
}
