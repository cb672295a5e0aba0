#pragma once

#include <wx/bitmap.h>
#include <wx/gdicmn.h>
#include <wx/image.h>

#include <map>
#include <memory>
#include <string>
#include <utility>

class CPptPresentation;
class CPptShape;
class CPptSlide;
class wxDC;

// Draws one slide (text boxes, auto shapes, pictures, tables; hidden shapes
// are left out) scaled to fit an area and centred in it. The slide show and
// the slide editor draw with it, so both show the same slide. Pictures are
// decoded once and kept.
class CSlideRenderer
{
public:
    // Where a slide lands in an area of `size` pixels.
    struct Placement
    {
        double scale = 1; // pixels per point
        wxPoint origin;   // top-left corner of the slide
        wxPoint ToPixels(double left, double top) const;
        wxRect ToPixels(double left, double top, double width, double height) const;
        // Pixels back to points.
        double ToPointsX(int x) const { return (x - origin.x) / scale; }
        double ToPointsY(int y) const { return (y - origin.y) / scale; }
    };

    static Placement Fit(const std::shared_ptr<CPptPresentation>& presentation, const wxSize& size);
    // Draws the slide on a white page inside `size`; the rest stays as the
    // caller painted it.
    Placement Draw(wxDC& dc, const std::shared_ptr<CPptSlide>& slide, const wxSize& size);
    void DrawShape(wxDC& dc, const std::shared_ptr<CPptShape>& shape, const Placement& at);
    // Forgets the decoded pictures (a presentation was closed or reloaded).
    void ClearPictures() { m_pictures.clear(); }

private:
    wxBitmap PictureOf(const std::shared_ptr<CPptSlide>& slide, const std::string& relId);

    std::map<std::pair<const CPptPresentation*, std::string>, wxImage> m_pictures;
};
