#pragma once

// Grid column widths are given in twips (1/1440 inch); the screen has 96
// pixels an inch.
inline int TwipsToPixels(int twips)
{
    return twips * 96 / 1440;
}
