#pragma once

#include <cairo.h>

#include <string>
#include <string_view>

// TIFF pictures (scans, and what some graphics programs paste), read from
// memory by libtiff: its complaints go into the reason a picture cannot be
// shown, not to the terminal.
class CTiffPicture
{
public:
    // Whether `bytes` begin as a TIFF does (either byte order).
    static bool IsTiff(std::string_view bytes);
    // The size the first picture's header claims; false when there is none.
    static bool Size(std::string_view bytes, long long& width, long long& height);
    // Why the first picture cannot be decoded, or empty when `out` holds it
    // at full size, premultiplied, as an ARGB32 surface.
    static std::string Decode(std::string_view bytes, cairo_surface_t*& out);
};
