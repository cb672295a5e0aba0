#pragma once

// One colour of a drawing with its opacity, each channel 0..1.
struct CDrawingRgba
{
    double r = 0, g = 0, b = 0, a = 1;
};
