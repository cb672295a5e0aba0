#pragma once

#include <string>

class CXlsxWorksheet;

// How much room wrapped text takes in a cell, without a display: widths are
// measured against the width of a digit, the unit column widths are given
// in, so the estimate holds for whichever font the reader substitutes. The
// letter widths are those of a wide sans-serif face, so text fits rather
// than being cut where the reader's face is narrower.
class CXlsxTextFit
{
public:
    // The width of `text` in digit widths of the sheet's default font, for a
    // font `points` high (the default font being `defaultPoints` high).
    static double TextWidth(const std::string& text, double points, bool bold,
                            double defaultPoints = 11);
    // The lines `text` breaks into in a cell `width` digits wide, breaking
    // at spaces and at line feeds, and within a word longer than a line.
    static int LineCount(const std::string& text, double width, double points, bool bold,
                         double defaultPoints = 11);
    // The row height in points that `lines` lines of a font `points` high need.
    static double LinesHeight(int lines, double points);

    // Makes every row whose wrapped text does not fit its height high enough
    // for it; rows are never made lower. A merged area one row high counts
    // its columns' widths; one several rows high grows its last row.
    static void GrowRows(CXlsxWorksheet& sheet);
};
