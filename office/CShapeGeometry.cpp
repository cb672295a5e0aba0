/*
 * Describes shape outlines as lists of path segments and replays them into a cairo path.
 */
#include "office/CShapeGeometry.h"

CShapeGeometry CShapeGeometry::Of(pugi::xml_node, double width, double height)
{
    return Preset("rect", {}, width, height);
}

CShapeGeometry CShapeGeometry::Preset(const std::string&, const std::map<std::string, double>&,
                                      double width, double height)
{
    // FIXME: stub until the presets are built: every shape is its rectangle.
    CShapeGeometry g;
    Path& p = g.paths.emplace_back();
    // Three lines are enough for four sides, since Close draws the left edge back to (0, 0).
    p.segments = {{Segment::Move, {0}, {0}},
                  {Segment::Line, {width}, {0}},
                  {Segment::Line, {width}, {height}},
                  {Segment::Line, {0}, {height}},
                  {Segment::Close}};
    g.textRect = {0, 0, width, height};
    return g;
}

void CShapeGeometry::Trace(cairo_t* cr, const Path& path)
{
    // This only adds to the current cairo path; starting a new path, stroking and filling are left
    // to the caller.
    for (const Segment& s : path.segments)
        switch (s.kind)
        {
        case Segment::Move:
            cairo_move_to(cr, s.x[0], s.y[0]);
            break;
        case Segment::Line:
            cairo_line_to(cr, s.x[0], s.y[0]);
            break;
        case Segment::Cubic:
            // The first two points steer the curve and the third is where it ends.
            cairo_curve_to(cr, s.x[0], s.y[0], s.x[1], s.y[1], s.x[2], s.y[2]);
            break;
        case Segment::Close:
            cairo_close_path(cr);
            break;
        }
}
