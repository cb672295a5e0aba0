#pragma once

#include "office/drawing/CDrawingChartCommon.h"
#include "office/drawing/CDrawingChartProjector.h"
#include "office/drawing/CDrawingChartScale.h"
#include "office/drawing/CShapeGeometry.h"

#include <pugixml.hpp>

#include <string>
#include <vector>

class CDrawingChartFamily;

// A chart in depth (c:bar3DChart, c:area3DChart, c:line3DChart) as
// c:view3D turns it: its family's solids (CDrawingChartFamily::AddSolids)
// in a box over the floor and before the back and side walls, whose lines
// carry the value axis's steps, with the axes' labels beside the box's
// front edges. It is laid out first (Lay), then painted: walls, faces from
// the farthest, labels. Its faces, and a disc's (pies in depth), are each
// shaded by the way they turn to the light.
class CDrawingChartScene
{
public:
    using Vec = CDrawingChartProjector::Vec;
    using Point = CDrawingChartProjector::Point;
    using Fill = CDrawingChartCommon::Fill;
    // One flat face: its corners, its fill, how far it lies and how bright
    // its turn makes it.
    struct Face
    {
        std::vector<Vec> corners;
        Fill fill;
        double depth = 0;
        double shade = 1;
    };

    // Whether `group` (a child of c:plotArea) is drawn in depth.
    static bool InDepth(pugi::xml_node group);
    // Draws `chart`, whose first group is in depth, in `area`: what the
    // title and legend leave of its frame. `family` draws its series.
    static void DrawChart(CDrawingChartCommon& chart, const CDrawingChartFamily& family,
                          const CShapeGeometry::Rect& area);

    // The brightness of a face whose outside, turned to the viewer, is
    // `normal`; a `disc` is lit a little less.
    static double Shade(Vec normal, bool disc);
    // Fills a polygon of the page with `fill`, brightened or darkened by `shade`.
    static void FillPolygon(CDrawingChartCommon& chart, const std::vector<Point>& polygon,
                            const Fill& fill, double shade);
    // Paints `faces`, the farthest first.
    static void PaintFaces(CDrawingChartCommon& chart, const CDrawingChartProjector& project,
                           std::vector<Face>& faces);

    CDrawingChartScene(CDrawingChartCommon& chart, const CDrawingChartFamily& family);
    // Lays the scene out in `area`: its labels, the plot they leave, its
    // box and the view of it; false when there is no room to draw it.
    bool Lay(const CShapeGeometry::Rect& area);
    // Paints the scene as laid out.
    void Paint();

    // What a family reads of the laid-out scene to add its solids.
    const CDrawingChartProjector& Projector() const { return m_project; }
    const CDrawingChartProjector::View& ViewOf() const { return m_view; }
    // A point of the scene `along` the categories, at `value` and `z` deep.
    Vec Place(double along, double value, double z) const
    {
        return m_sideways ? Vec{value, along, z} : Vec{along, value, z};
    }
    // Where point `p` stands along the categories.
    double XAt(int p) const { return m_edges ? p * m_slot : (p + 0.5) * m_slot; }
    int Points() const { return m_points; }
    // The room each category takes along the categories.
    double Slot() const { return m_slot; }
    // How many rows of series stand one behind another, and how deep each is.
    int Rows() const { return m_rowCount; }
    double RowDepth() const { return m_rowDepth; }
    // Whether the back wall stands at the box's far z, row 0 at the front.
    bool BackFar() const { return m_backFar; }
    const Vec& Size() const { return m_size; }
    double ValueLength() const { return m_valueLength; }
    // Adds a face when it faces the viewer, to be drawn in the order `depth`
    // gives; `normal` is its outside, and a `twoSided` face shows either side.
    void AddFace(std::vector<Vec> corners, Vec normal, const Fill& fill, double depth,
                 bool twoSided = false);

private:
    // The labels that stand beside the side wall's front edge (the values,
    // or the categories of bars) or hang below the floor's.
    struct AxisLabels
    {
        std::vector<std::string> texts;
        std::vector<double> at; // along the scene's y, or x
        CDrawingChartCommon::TextLook look;
        bool shown = false;
        double width = 0, height = 0;
    };

    CDrawingChartCommon& m_chart;
    const CDrawingChartFamily& m_family;
    CDrawingChartProjector::View m_view;
    bool m_stacked = false, m_percent = false;
    bool m_rows = false;     // each series in a row of its own
    bool m_sideways = false; // bars lying along the floor
    bool m_edges = false;    // points on the categories' edges
    AxisLabels m_values, m_categories;
    bool m_turned = false; // the categories below rise at 45 degrees
    // Columns with each series in a row of its own: the rows' names,
    // beside the floor's side edge.
    AxisLabels m_names;
    double m_sideGap = 0, m_labelGap = 0, m_bottomGap = 0;
    double m_leftInset = 0; // given up to the first turned category name
    CShapeGeometry::Rect m_plot;
    int m_points = 0, m_count = 0, m_rowCount = 1;
    double m_alongLength = 1, m_valueLength = 1, m_slot = 0, m_rowDepth = 0;
    Vec m_size;
    CDrawingChartScale m_scale; // the value axis's
    CDrawingChartProjector m_project{CDrawingChartProjector::View{}, Vec{}};
    bool m_backFar = true;
    double m_backZ = 0, m_frontZ = 0, m_sideX = 0, m_floorY = 0, m_belowZ = 0;
    std::vector<Face> m_faces;

    const AxisLabels& Beside() const { return m_sideways ? m_categories : m_values; }
    const AxisLabels& Below() const { return m_sideways ? m_values : m_categories; }
    double Height(double v) const;
    void MeasureLabels(AxisLabels& labels);
    void LayAxisLabels();
    bool FitValueSteps();
    bool LayPlot(const CShapeGeometry::Rect& area);
    void LayBox();
    void LayView(const CShapeGeometry::Rect& area);
    bool TurnCategories();
    bool KeepFirstLabelIn(const CShapeGeometry::Rect& area);
    void WallLine(Vec a, Vec b, pugi::xml_node ln);
    void PaintWalls();
    void AddSeriesFaces();
    void PaintAxisLabels();
};
