#pragma once

#include "office/drawing/CDrawingContext.h"
#include "office/drawing/CDrawingTheme.h"
#include "office/drawing/CPictureCache.h"

#include <cairo.h>
#include <pugixml.hpp>
#include <wx/gdicmn.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

class CPptPresentation;
class CPptSlide;
class wxDC;

// Draws one slide as an office suite draws it (background, the master's and
// layout's own shapes, then the slide's, each inheriting from its layout and
// master placeholders; hidden shapes are left out) scaled to fit an area and
// centred in it. The slide show and the slide editor draw with it, so both
// show the same slide. Decoded pictures are kept within a budget of memory;
// what a slide inherits is resolved once per change of its presentation.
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

    CSlideRenderer();
    ~CSlideRenderer();
    CSlideRenderer(const CSlideRenderer&) = delete;
    CSlideRenderer& operator=(const CSlideRenderer&) = delete;

    static Placement Fit(const std::shared_ptr<CPptPresentation>& presentation, const wxSize& size);
    // Draws the slide inside `size` (pixels of the current user space of
    // `cr`); the rest stays as the caller painted it. Never throws.
    Placement Draw(cairo_t* cr, const std::shared_ptr<CPptSlide>& slide, const wxSize& size);
    // The same on a window's or memory device context.
    Placement Draw(wxDC& dc, const std::shared_ptr<CPptSlide>& slide, const wxSize& size);
    // Starts decoding the pictures `slide` shows inside `size`, off the
    // calling thread, so its drawing finds them decoded. Never throws.
    void Prefetch(const std::shared_ptr<CPptSlide>& slide, const wxSize& size);
    // Puts a drawn image surface on a device context at `at` (pixels).
    static void Blit(wxDC& dc, cairo_surface_t* surface, const wxPoint& at);
    // Forgets the decoded pictures and what slides inherit (a presentation
    // was closed or reloaded).
    void ClearPictures();
    // The memory decoded pictures may take between shapes, and take now.
    void SetPictureBudget(size_t bytes) { m_pictures.SetBudget(bytes); }
    size_t PictureBytes() const { return m_pictures.KeptBytes(); }
    // Milliseconds spent decoding pictures so far, for timing a drawing.
    double DecodingMilliseconds() const { return m_pictures.DecodingMilliseconds(); }

    // Processor seconds the drawing of one slide may take, decoding its
    // pictures aside; past them the shapes not drawn yet are left out (with
    // one line in the log per slide of a file), so the show never stalls on
    // a slide made to stall it. Far more than any slide a person made takes,
    // also in a slow build.
    static constexpr double kDrawingSeconds = 1.5;
    void SetDrawingSeconds(double seconds) { m_drawingSeconds = seconds; }
    // How many shapes the last drawing left out for want of time.
    int LeftOut() const { return m_leftOut; }

    // How the wxDC drawing reaches the screen: straight into the device's
    // own cairo context where it has one, else through an image (kept
    // switchable for the benchmark that compares them).
    static void SetDrawThroughImage(bool throughImage) { s_throughImage = throughImage; }

    // What a slide's drawing resolves against, kept until its presentation
    // changes.
    struct Resolved;

private:
    Resolved& Resolve(const std::shared_ptr<CPptSlide>& slide);
    void DrawSlide(cairo_t* cr, const std::shared_ptr<CPptSlide>& slide, double pixelsPerPoint);

    CPictureCache m_pictures;
    std::map<std::pair<const CPptPresentation*, std::string>, std::unique_ptr<Resolved>> m_resolved;
    double m_drawingSeconds = kDrawingSeconds;
    int m_leftOut = 0;
    // The slides (file, part) already logged as drawn in part.
    std::set<std::pair<std::string, std::string>> m_slowSlides;
    static bool s_throughImage;
};
