#pragma once

// What a shaped line holds, shared by the classes that lay lines out.

#include "ui/CShapedText.h"

#include <cairo.h>

#include <memory>
#include <vector>

// The glyphs in runs of one font each, placed from the box's top left.
struct CShapedText::Runs
{
    struct Run
    {
        std::shared_ptr<cairo_scaled_font_t> font;
        std::vector<cairo_glyph_t> glyphs;
    };
    std::vector<Run> runs;
    double advance = 0; // where a glyph after the line would go
};
