#pragma once

#include <cairo.h>
#include <pugixml.hpp>

#include <map>
#include <string>
#include <vector>

// The outline of a shape in its own frame (points, 0..width by 0..height):
// a preset geometry with its adjust values, or a custom geometry, as the one
// or more paths it is drawn with, and the rectangle its text is laid in.
// Needs no display; the renderer traces the paths into cairo.
class CShapeGeometry
{
public:
    struct Segment
    {
        // Quadratic Béziers and arcs are handed out as cubic ones.
        enum Kind
        {
            Move,
            Line,
            Cubic,
            Close
        } kind = Move;
        // Move and Line use point 0; Cubic its two control points, then the end.
        double x[3] = {0, 0, 0};
        double y[3] = {0, 0, 0};
    };
    // How a path's fill is shaded against the shape's fill ("lighten", ...).
    enum class Shade
    {
        Normal,
        Lighten,
        LightenLess,
        Darken,
        DarkenLess
    };
    struct Path
    {
        std::vector<Segment> segments;
        bool fill = true;   // false for fill="none"
        bool stroke = true; // false for stroke="0"
        Shade shade = Shade::Normal;
    };
    struct Rect
    {
        double left = 0, top = 0, right = 0, bottom = 0;
        double Width() const { return right - left; }
        double Height() const { return bottom - top; }
    };

    std::vector<Path> paths;
    Rect textRect;

    // `geometry` is an a:prstGeom or a:custGeom element; a null node, an
    // unknown preset or a geometry that cannot be read gives the bounding
    // rectangle.
    static CShapeGeometry Of(pugi::xml_node geometry, double width, double height);
    // A preset by its name ("roundRect", "rightArrow", ...) with adjust values
    // by guide name ("adj", "adj1", ...) as a:avLst gives them; missing ones
    // take the preset's defaults.
    static CShapeGeometry Preset(const std::string& name,
                                 const std::map<std::string, double>& adjust, double width,
                                 double height);
    // Adds a path to cairo's current path.
    static void Trace(cairo_t* cr, const Path& path);
};
