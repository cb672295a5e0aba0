#pragma once

#include "office/drawing/CShapeGeometry.h"

#include <pugixml.hpp>

#include <string>

// A chart's data labels below the drawing: what a point's label shows (its
// c:dLbl over its series' c:dLbls over its chart group's), its text in its
// number format, and where it stands against what it labels: a point, a
// bar or a slice. Sizes and places are in points.
class CDrawingChartLabels
{
public:
    // Where a label stands (c:dLblPos); Auto when the file names none and
    // the chart's kind decides.
    enum class Position
    {
        Auto,
        BestFit,
        Centre,
        InsideBase,
        InsideEnd,
        OutsideEnd,
        Above,
        Below,
        Left,
        Right
    };

    struct Settings
    {
        bool value = false, percent = false, category = false, series = false;
        bool key = false; // the series' legend key beside the text
        Position position = Position::Auto;
        std::string format; // the label's own number format; empty: the values'
        std::string separator;
        bool separated = false; // the file gives the separator
        pugi::xml_node txPr;    // the nearest text properties, if any
        pugi::xml_node rich;    // the point's own text (c:tx/c:rich), if any
        // How far the point's own c:manualLayout moves the label from its
        // usual place, as shares of the chart's width and height.
        double dx = 0, dy = 0;
        bool Shown() const { return value || percent || category || series || rich; }
    };

    // What one point's label shows: the group's c:dLbls, the series' and
    // the point's c:dLbl `own` (if it has one), each element from the
    // nearest that gives it.
    static Settings Read(pugi::xml_node group, pugi::xml_node ser, pugi::xml_node own);
    // The elements the series' and group's c:dLbls give a label, found once
    // for all the series' points (a file may list thousands of c:dLbl
    // before them), and a point's settings from them.
    struct Levels
    {
        static constexpr size_t kCount = 10;
        pugi::xml_node found[kCount];
    };
    static Levels Shared(pugi::xml_node group, pugi::xml_node ser);
    static Settings Read(const Levels& shared, pugi::xml_node own);
    // The same for point `point`, its c:dLbl looked for among the series'.
    static Settings Read(pugi::xml_node group, pugi::xml_node ser, int point);

    // The values a label may show: the point's value, its share of its
    // series' total (0 to 1, pies), its category and series names, and the
    // values' own number format.
    struct Point
    {
        double value = 0;
        double share = 0;
        std::string category, series;
        std::string sourceFormat;
    };
    // The label's text: category, series, value, percent, parted by the
    // file's separator or, when it gives none, `defaultSeparator`. A label
    // written as rich text is that text, its fields filled in.
    static std::string Text(const Settings& settings, const Point& point,
                            const std::string& defaultSeparator);

    // `value` in a number format code: decimals ("0.0"), thousands (","),
    // percent ("%"), dates and times ("m/d/yy"), quoted and escaped text
    // around the number, and sections for negative numbers and zero;
    // "General" and no code give the shortest exact form.
    static std::string Format(double value, const std::string& code);

    // The box of a label `width` x `height` standing against a point marker
    // of `marker` points at (x, y); Auto stands to its right.
    static CShapeGeometry::Rect AtPoint(Position position, double x, double y, double marker,
                                        double width, double height);
    // Against a bar `bar` whose value grows towards its top (or its right
    // when `horizontal`); `up` false when the value is negative and the
    // bar grows the other way. `stacked` makes Auto the centre, else the
    // outside end.
    static CShapeGeometry::Rect OnBar(Position position, const CShapeGeometry::Rect& bar,
                                      bool horizontal, bool up, bool stacked, double width,
                                      double height);
    // Against a slice of a pie centred on (cx, cy) of `radius` with a hole
    // of `hole` (doughnuts), whose middle lies at `angle` and which spans
    // `sweep` (radians, clockwise from three o'clock as on the page);
    // `size` is the label's text size, which sets how far in it stands.
    // A pie's best fit stands outside where the label does not fit in.
    static CShapeGeometry::Rect OnSlice(Position position, double cx, double cy, double radius,
                                        double hole, double angle, double sweep, double size,
                                        double width, double height);
    // Whether a label `width` x `height` fits inside a slice of a pie of
    // `radius` whose middle lies at `angle` and which spans `sweep`.
    static bool FitsInSlice(double radius, double angle, double sweep, double width, double height);
};
