/*
 * Turns points of a chart's 3D box into page points under one of three views: slanted depth with
 * right-angled axes, a turned parallel view, or a turned view with perspective. ReadView collects
 * the angles, the constructor reduces them to sines, cosines and a viewer distance, and Raw and
 * Faces pick the view by the same tests, so a change to one must be matched in the other. Fit runs
 * Raw over an outline and stores the scale and offset that operator() applies, so it has to come
 * before page points are asked for.
 */
#include "office/drawing/CDrawingChartProjector.h"

#include "office/drawing/CDrawingChartCommon.h"

#include <algorithm>
#include <cmath>

namespace
{
double Radians(double degrees)
{
    return degrees * CDrawingChartCommon::kPi / 180;
}
} // namespace

CDrawingChartProjector::View CDrawingChartProjector::ReadView(pugi::xml_node chart,
                                                              pugi::xml_node group, bool round)
{
    using Common = CDrawingChartCommon;
    pugi::xml_node view3D = chart.child("c:view3D");
    View v;
    v.rotX = Common::Number(view3D.child("c:rotX").attribute("val"), round ? 30 : 15, -90, 90);
    // The turn ends up from 0 up to 360: fmod keeps the sign, so -390 gives -30 and then 330.
    v.rotY = std::fmod(
        Common::Number(view3D.child("c:rotY").attribute("val"), round ? 0 : 20, -1e6, 1e6), 360.0);
    if (v.rotY < 0)
        v.rotY += 360;
    v.perspective = Common::Number(view3D.child("c:perspective").attribute("val"), 30, 0, 240);
    v.depth = Common::Number(view3D.child("c:depthPercent").attribute("val"), 100, 20, 2000);
    v.gapDepth = Common::Number(group.child("c:gapDepth").attribute("val"), 150, 0, 500);
    v.rightAngles = Common::Flag(view3D.child("c:rAngAx"), false);
    return v;
}

CDrawingChartProjector::CDrawingChartProjector(const View& view, Vec size)
    : m_view(view), m_size(size)
{
    m_cx = std::cos(Radians(view.rotX));
    m_sx = std::sin(Radians(view.rotX));
    m_cy = std::cos(Radians(view.rotY));
    m_sy = std::sin(Radians(view.rotY));
    // A field of view of `perspective` degrees over the scene's width;
    // none when the axes stay at right angles.
    if (!view.rightAngles && view.perspective > 0.5)
        m_distance = std::max(size.x, size.y) / std::tan(Radians(view.perspective) / 2);
}

bool CDrawingChartProjector::Faces(Vec p, Vec normal) const
{
    // Points along (-m_sy, -m_sx, 1) land on one spot in Raw, so that is the line of sight here.
    if (m_view.rightAngles)
        return Dot(normal, {-m_sy, -m_sx, 1}) < 0;
    const Vec n = TurnNormal(normal);
    if (m_distance <= 0)
        return n.z < 0;
    // The viewer stands at z = -m_distance in turned space, so this vector runs from the eye to
    // the face.
    const Vec q = Turn(p);
    return Dot(n, {q.x, q.y, q.z + m_distance}) < 0;
}

CDrawingChartProjector::Point CDrawingChartProjector::Raw(Vec p) const
{
    if (m_view.rightAngles) // the depth runs up and aside at the view's angles
        return {p.x + p.z * m_sy, -(p.y + p.z * m_sx)};
    const Vec q = Turn(p);
    if (m_distance <= 0)
        return {q.x, -q.y};
    // The box's middle keeps its size, nearer points grow. The floor of 5% of the distance keeps
    // the divisor positive for points beside or behind the eye and holds k to 20.
    const double k = m_distance / std::max(m_distance * 0.05, m_distance + q.z);
    return {q.x * k, -q.y * k};
}

void CDrawingChartProjector::Fit(const CShapeGeometry::Rect& into, double share,
                                 std::vector<Vec> outline)
{
    // The bits of k choose the corner: k = 5 is the far x, the bottom and the far depth.
    if (outline.empty())
        for (int k = 0; k < 8; ++k)
            outline.push_back({k & 1 ? m_size.x : 0, k & 2 ? m_size.y : 0, k & 4 ? m_size.z : 0});
    double l = 1e300, t = 1e300, r = -1e300, b = -1e300;
    for (const Vec& v : outline)
    {
        const Point p = Raw(v);
        l = std::min(l, p.x);
        r = std::max(r, p.x);
        t = std::min(t, p.y);
        b = std::max(b, p.y);
    }
    // The floor of 1e-9 avoids dividing by zero when the outline is flat in one direction.
    m_scaleX = into.Width() / std::max(r - l, 1e-9);
    m_scaleY = into.Height() / std::max(b - t, 1e-9);
    m_left = into.left - l * m_scaleX;
    m_top = into.top - t * m_scaleY;
    if (share > 0)
    {
        // The tighter direction sets both scales: an outline of 200 by 100 in a square of 100 with
        // a share of 0.9 gets 0.45 and covers 90 by 45.
        m_scaleX = m_scaleY = std::min(m_scaleX, m_scaleY) * share;
        m_left = (into.left + into.right - (l + r) * m_scaleX) / 2;
        m_top = (into.top + into.bottom - (t + b) * m_scaleY) / 2;
    }
}
