#pragma once

#include "office/drawing/CShapeGeometry.h"

#include <cairo.h>
#include <pugixml.hpp>

#include <cstdint>
#include <vector>

class CDrawingContext;

// Lays out and draws the text of one text body as the file styles it:
// runs (bold, italic, underline, strike, size, colour, typeface, baseline,
// highlight), paragraphs (alignment, indents, spacing, line spacing,
// bullets), the body (insets, vertical anchor, wrap, autofit) and fields.
// Text is laid out with Pango in points, the same layout the engine's text
// measuring uses, so lines break where they are drawn.
class CDrawingText
{
public:
    // What the text inherits, each list most specific first.
    struct Inherited
    {
        // Nodes holding a:lvl1pPr .. a:lvl9pPr (and a:defPPr): the shape's
        // a:lstStyle, its layout and master placeholders' a:lstStyle, the
        // master's p:txStyles entry (title, body or other) and the
        // presentation's p:defaultTextStyle.
        std::vector<pugi::xml_node> listStyles;
        // a:bodyPr of the shape, then of its layout and master placeholders.
        std::vector<pugi::xml_node> bodyProperties;
        // p:style's a:fontRef, when the shape has one.
        pugi::xml_node fontRef;
        // listStyles from this index on are the master's text styles and the
        // presentation's defaults: a colour they give yields to fontRef's,
        // where the shape's and its placeholders' own list styles do not.
        size_t documentStylesAt = SIZE_MAX;
        // listStyles from this index on give a placeholder's runs their
        // typefaces alone (the presentation's default text style, which
        // styles text outside placeholders); their paragraphs take the rest.
        size_t facesOnlyAt = SIZE_MAX;
        // A table cell's a:tcTxStyle from the table style in force (its
        // b, i, font and colour apply where the runs say nothing).
        pugi::xml_node tableText;
        // The body is a table cell's: its lines are as high as their fonts'
        // own ascent and descent, and a turned body keeps to the cell's sides.
        bool tableCell = false;
    };

    // Draws `txBody` (p:txBody or a:txBody) in `box`, the geometry's text
    // rectangle in the current user space (points), before the body's insets.
    static void Draw(cairo_t* cr, pugi::xml_node txBody, const Inherited& inherited,
                     const CShapeGeometry::Rect& box, const CDrawingContext& context);
    // The height the text takes laid out `width` points wide (insets
    // included), for bodies that grow with their text (a:spAutoFit); turned
    // text (a:bodyPr vert) takes its longest line's length.
    static double Height(pugi::xml_node txBody, const Inherited& inherited, double width,
                         const CDrawingContext& context);
    // How far a body that fits its shape to its text (a:spAutoFit) grows
    // the shape, whose text rectangle is `box`, to hold its text as laid out
    // here (less than nothing: shrinks it), and the share of that growth
    // above the box (none for text at the top, half for centred text, all
    // for text at the bottom). Nothing where the text fits the box, the
    // body does not fit or its lines are turned.
    struct Growth
    {
        double by = 0, above = 0;
    };
    static Growth Grown(pugi::xml_node txBody, const Inherited& inherited,
                        const CShapeGeometry::Rect& box, const CDrawingContext& context);
};
