#pragma once

#include "office/drawing/CShapeGeometry.h"

#include <pugixml.hpp>

#include <vector>

// How a chart in depth is seen: c:view3D's turn and perspective applied to
// the scene's box [0, size], looked at from the front and fitted into a
// rectangle of the page. The scene's x runs along the categories, y up the
// values and z back into the depth.
class CDrawingChartProjector
{
public:
    struct Vec
    {
        double x = 0, y = 0, z = 0;
        Vec operator-(Vec b) const { return {x - b.x, y - b.y, z - b.z}; }
    };
    static double Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // A point of the page (y down).
    struct Point
    {
        double x = 0, y = 0;
    };
    // How c:view3D turns the scene, in degrees.
    struct View
    {
        double rotX = 15, rotY = 20, perspective = 30, depth = 100, gapDepth = 150;
        bool rightAngles = true;
    };
    // The view `chart`'s c:view3D gives `group`; a `round` chart (a disc)
    // is tipped further and not turned aside where the file says nothing.
    static View ReadView(pugi::xml_node chart, pugi::xml_node group, bool round);

    CDrawingChartProjector(const View& view, Vec size);

    // In the viewer's space: x right, y up, z away from the viewer.
    Vec Turn(Vec p) const { return TurnNormal(p - Vec{m_size.x / 2, m_size.y / 2, m_size.z / 2}); }
    Vec TurnNormal(Vec n) const
    {
        const double x = n.x * m_cy + n.z * m_sy, z = -n.x * m_sy + n.z * m_cy;
        return {x, n.y * m_cx + z * m_sx, -n.y * m_sx + z * m_cx};
    }
    // Whether a face through `p` whose outside is `normal` (scene space)
    // faces the viewer.
    bool Faces(Vec p, Vec normal) const;
    // The distance from the viewer, for drawing far faces first.
    double Depth(Vec p) const { return Turn(p).z; }
    // Where the viewer sees `p`, before fitting (y down).
    Point Raw(Vec p) const;
    // Fits the box's corners into `into`, stretched to fill it; or, with a
    // `share` of the room, kept in proportion and centred.
    // `outline`: the points that reach furthest, else the box's corners.
    void Fit(const CShapeGeometry::Rect& into, double share = 0, std::vector<Vec> outline = {});
    Point operator()(Vec p) const
    {
        const Point raw = Raw(p);
        return {m_left + raw.x * m_scaleX, m_top + raw.y * m_scaleY};
    }

private:
    View m_view;
    Vec m_size;
    double m_cx, m_sx, m_cy, m_sy;
    double m_distance = 0;
    double m_scaleX = 1, m_scaleY = 1, m_left = 0, m_top = 0;
};
