#pragma once

#include <cairo.h>

#include <string>

// Ink that a slide keeps only in its legacy (VML) drawing: the pen and
// highlighter strokes of the v:shape elements that carry o:ink, each a VML
// path in its shape's box, stroked in its colour, weight and opacity. Other
// shapes of the drawing (objects' previews) are left to their frames.
class CVmlInk
{
public:
    // Strokes the ink of the VML drawing `vml` on `cr`, whose user space is
    // the slide's in points. A drawing that cannot be read draws nothing;
    // one past kMaxShapes ink shapes or kMaxNumbers path numbers is cut there.
    static void Draw(cairo_t* cr, const std::string& vml);

    static constexpr int kMaxShapes = 10000;
    static constexpr size_t kMaxNumbers = 2000000;
};
