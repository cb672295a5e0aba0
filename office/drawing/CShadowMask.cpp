/*
 * Builds a soft shadow from an A8 coverage mask: shapes drawn through the mask's own cairo context
 * leave their ink in it, then the ink is blurred and painted in one colour at an offset. Context
 * must be used before Paint, which ends that context and blurs the surface in place. A large sigma
 * is handled on a mask shrunk by a power of two, so drawing, blurring and painting all have to
 * apply the same reduction.
 */
#include "office/drawing/CShadowMask.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{

// Blurs one run of `count` values `step` apart with a box of 2 * radius + 1,
// zero beyond the ends; `scratch` holds `count` values.
void BoxBlur(unsigned char* data, int count, int step, int radius, std::vector<int>& scratch)
{
    scratch.resize(count);
    // The results overwrite the run, so the window sums must come from a copy of the original
    // values.
    for (int i = 0; i < count; ++i)
        scratch[i] = data[i * step];
    const int width = 2 * radius + 1;
    int sum = 0;
    // Starts with the values before index radius; the loop below adds the value at i + radius
    // before each store, completing the window.
    for (int i = 0; i < std::min(radius, count); ++i)
        sum += scratch[i];
    for (int i = 0; i < count; ++i)
    {
        if (i + radius < count)
            sum += scratch[i + radius];
        if (i - radius - 1 >= 0)
            sum -= scratch[i - radius - 1];
        // Adding half the width rounds to nearest, and a window full of 255 still gives 255.
        data[i * step] = static_cast<unsigned char>((sum + width / 2) / width);
    }
}

} // namespace

CShadowMask::CShadowMask(int x0, int y0, int x1, int y1, double sigma)
    : m_x0(x0), m_y0(y0), m_reduction(Reduction(sigma)), m_sigma(sigma)
{
    // Rounds up so a partial last pixel is kept: 101 wide at reduction 4 gives 26. An empty
    // rectangle still gets one pixel.
    const int w = (std::max(x1 - x0, 1) + m_reduction - 1) / m_reduction;
    const int h = (std::max(y1 - y0, 1) + m_reduction - 1) / m_reduction;
    m_surface = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
}

CShadowMask::~CShadowMask()
{
    // A context is left here only if nothing was painted after the last drawing.
    if (m_cr)
        cairo_destroy(m_cr);
    cairo_surface_destroy(m_surface);
}

int CShadowMask::Reduction(double sigma)
{
    // Doubles while the reduced sigma stays at 4 or more: 20 gives 4, leaving 5 to blur, and
    // anything under 8 stays at full size.
    int reduction = 1;
    while (reduction * 2 <= sigma / 4)
        reduction *= 2;
    return reduction;
}

// The mask keeps ownership of the returned context, which is valid until Paint. Each call replaces
// its matrix: ctm applies first, then the shift to the mask's origin, then the reduction.
cairo_t* CShadowMask::Context(const cairo_matrix_t& ctm)
{
    if (!m_cr)
        m_cr = cairo_create(m_surface);
    cairo_matrix_t toMask, m;
    cairo_matrix_init_scale(&toMask, 1.0 / m_reduction, 1.0 / m_reduction);
    cairo_matrix_translate(&toMask, -m_x0, -m_y0);
    cairo_matrix_multiply(&m, &ctm, &toMask);
    cairo_set_matrix(m_cr, &m);
    return m_cr;
}

void CShadowMask::Blur(cairo_surface_t* mask, double sigma, int x, int y, int w, int h)
{
    // Radii r or r + 1 chosen so that the three passes' spreads add up to
    // the Gaussian's (a box of radius r spreads by r (r + 1) / 3 squared).
    const double spread = 3 * sigma * sigma;
    // For sigma 5 the spread is 75 and r is 4; radii 5, 4, 4 give 70, and the tie with 80 keeps
    // the fewer wide passes.
    const int r = static_cast<int>((std::sqrt(4 * sigma * sigma + 1) - 1) / 2);
    int wider = 0; // passes of radius r + 1
    double best = std::fabs(3.0 * r * (r + 1) - spread);
    for (int k = 1; k <= 3; ++k)
    {
        const double miss = std::fabs((3.0 - k) * r * (r + 1) + k * (r + 1.0) * (r + 2) - spread);
        if (miss < best)
        {
            best = miss;
            wider = k;
        }
    }
    if ((r < 1 && wider == 0) || w <= 0 || h <= 0)
        return;
    cairo_surface_flush(mask);
    const int stride = cairo_image_surface_get_stride(mask);
    unsigned char* data = cairo_image_surface_get_data(mask) + y * stride + x;
    std::vector<int> scratch;
    for (int pass = 0; pass < 3; ++pass)
    {
        const int radius = pass < wider ? r + 1 : r;
        if (radius < 1)
            continue;
        // Blurring rows and then columns gives the square box at far less cost than summing it
        // whole.
        for (int row = 0; row < h; ++row)
            BoxBlur(data + row * stride, w, 1, radius, scratch);
        for (int column = 0; column < w; ++column)
            BoxBlur(data + column, h, stride, radius, scratch);
    }
    // Cairo must be told that the pixels changed behind its back.
    cairo_surface_mark_dirty(mask);
}

void CShadowMask::Paint(cairo_t* cr, double dx, double dy, const CDrawingRgba& colour)
{
    if (m_cr)
    {
        cairo_destroy(m_cr);
        m_cr = nullptr;
    }
    if (cairo_surface_status(m_surface) != CAIRO_STATUS_SUCCESS)
        return;
    cairo_surface_flush(m_surface);
    // Only the ink, and the blur's reach round it, is blurred.
    const unsigned char* data = cairo_image_surface_get_data(m_surface);
    const int w = cairo_image_surface_get_width(m_surface);
    const int h = cairo_image_surface_get_height(m_surface);
    const int stride = cairo_image_surface_get_stride(m_surface);
    int left = w, right = -1, top = h, bottom = -1;
    for (int y = 0; y < h; ++y)
    {
        const unsigned char* row = data + y * stride;
        int first = 0;
        while (first < w && !row[first])
            ++first;
        if (first == w)
            continue;
        int last = w - 1;
        // Needs no bound, since the row is known to hold ink.
        while (!row[last])
            --last;
        left = std::min(left, first);
        right = std::max(right, last);
        top = std::min(top, y);
        bottom = y;
    }
    if (right < left)
        return;
    const double sigma = m_sigma / m_reduction;
    const int reach = static_cast<int>(std::ceil(3 * sigma)) + 1;
    // The reach is cut at the mask's edges, so the constructor's rectangle must already include
    // room for the spread.
    left = std::max(0, left - reach);
    top = std::max(0, top - reach);
    right = std::min(w - 1, right + reach);
    bottom = std::min(h - 1, bottom + reach);
    Blur(m_surface, sigma, left, top, right - left + 1, bottom - top + 1);

    cairo_save(cr);
    // Painted only where the blur reaches, on whole pixels.
    const double x = m_x0 + dx + left * m_reduction, y = m_y0 + dy + top * m_reduction;
    cairo_rectangle(cr, std::floor(x), std::floor(y),
                    std::ceil(x + (right - left + 1.0) * m_reduction) - std::floor(x),
                    std::ceil(y + (bottom - top + 1.0) * m_reduction) - std::floor(y));
    cairo_clip(cr);
    cairo_set_source_rgba(cr, colour.r, colour.g, colour.b, colour.a);
    if (m_reduction == 1)
        cairo_mask_surface(cr, m_surface, m_x0 + dx, m_y0 + dy);
    else
    {
        cairo_pattern_t* pattern = cairo_pattern_create_for_surface(m_surface);
        cairo_matrix_t m;
        // A pattern matrix maps from user space to the pattern, so scaling by the inverse enlarges
        // the mask.
        cairo_matrix_init_scale(&m, 1.0 / m_reduction, 1.0 / m_reduction);
        cairo_matrix_translate(&m, -(m_x0 + dx), -(m_y0 + dy));
        cairo_pattern_set_matrix(pattern, &m);
        cairo_pattern_set_filter(pattern, CAIRO_FILTER_BILINEAR);
        cairo_mask(cr, pattern);
        cairo_pattern_destroy(pattern);
    }
    cairo_restore(cr);
}
