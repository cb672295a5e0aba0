#pragma once

#include "office/drawing/CDrawingRgba.h"

#include <cairo.h>

// The coverage of what a shape draws, blurred into the shadow it casts. The
// shape is drawn straight into an alpha mask of the area the shadow may show
// (no recording to replay: a glyph of millions of pixels replayed made cairo
// recurse past the stack). A wide blur is worked at a fraction of the
// resolution, where it costs the same whatever its width: the eye sees no
// detail in it, and a slide of hundreds of them stays quick.
class CShadowMask
{
public:
    // The mask covers device pixels [x0, x1) x [y0, y1); `sigma` is the
    // blur's spread in device pixels.
    CShadowMask(int x0, int y0, int x1, int y1, double sigma);
    ~CShadowMask();
    CShadowMask(const CShadowMask&) = delete;
    CShadowMask& operator=(const CShadowMask&) = delete;

    // A context that draws into the mask with user space `ctm` (user to
    // device); valid until the mask is painted or destroyed.
    cairo_t* Context(const cairo_matrix_t& ctm);
    // Blurs what was drawn and paints it on `cr` (whose user space is the
    // device space) in `colour`, moved by dx, dy device pixels.
    void Paint(cairo_t* cr, double dx, double dy, const CDrawingRgba& colour);

    // The pixels a blur of `sigma` is worked at for each one of the mask: 1,
    // or a power of two that leaves at least four pixels of spread.
    static int Reduction(double sigma);
    // A Gaussian blur of an A8 surface by `sigma` pixels (three box blurs
    // each way), within the rectangle x, y, w, h of it.
    static void Blur(cairo_surface_t* mask, double sigma, int x, int y, int w, int h);

private:
    int m_x0, m_y0;
    int m_reduction;
    double m_sigma;
    cairo_surface_t* m_surface = nullptr;
    cairo_t* m_cr = nullptr;
};
