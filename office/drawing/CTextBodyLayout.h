#pragma once

#include "office/drawing/CDrawingRgba.h"
#include "office/drawing/CDrawingText.h"
#include "office/drawing/CPlainTextLayout.h"

#include <cairo.h>
#include <pango/pangocairo.h>
#include <pugixml.hpp>

#include <memory>
#include <string>
#include <vector>

class CDrawingContext;

// The paragraphs of one text body laid out with Pango in points, `width`
// points wide: what CDrawingText draws and what the engine's measuring
// reads its lines and character places from, so both break lines alike.
// Lay-outs are kept per thread by the body's content, so a slide drawn
// again (or measured again) is not laid out again.
class CTextBodyLayout
{
public:
    // The body's own settings, merged over its inherited a:bodyPr (the
    // first that says a thing wins), with the file's defaults.
    struct Body
    {
        double left = 7.2, top = 3.6, right = 7.2, bottom = 3.6; // insets, points
        char anchor = 't';                                       // 't', 'c' or 'b'
        bool anchorCentre = false;
        bool wrap = true;
        std::string vertical; // "", "vert", "vert270", ...
        // The text's lines are turned (vertical, but for stacked letters).
        bool Turned() const { return !vertical.empty() && !Stacked(); }
        bool Stacked() const { return vertical.rfind("wordArtVert", 0) == 0; }
        int columns = 1;
        double columnSpacing = 0;
        double fontScale = 1;        // a:normAutofit fontScale
        double spacingReduction = 0; // a:normAutofit lnSpcReduction, 0..1
        bool shrink = false;         // a:normAutofit present
        bool grow = false;           // a:spAutoFit
        static Body Of(pugi::xml_node txBody, const CDrawingText::Inherited& inherited);
    };

    struct Settings
    {
        double width = 0; // of the text area; ignored for the breaks when !wrap
        bool wrap = true;
        // Letters stacked upright, one a line (a:bodyPr vert="wordArtVert").
        bool stacked = false;
        double fontScale = 1;
        double spacingReduction = 0;
        // Fields show the text the file keeps (for measuring, whose
        // character count follows the file); else the slide number and the
        // date and time are put in.
        bool cachedFields = false;
        // Lines flow into `columns` columns `columnHeight` high.
        int columns = 1;
        double columnSpacing = 0;
        double columnHeight = 0;
        // Drawing lays out only what can be seen: no line starting this far
        // down (in every column) nor past a budget of characters. Measuring
        // (0) lays out all.
        double visibleHeight = 0;
    };

    CTextBodyLayout() = default;
    CTextBodyLayout(const CTextBodyLayout&) = delete;
    CTextBodyLayout& operator=(const CTextBodyLayout&) = delete;
    ~CTextBodyLayout();

    // The body laid out, from this thread's cache when it was laid out before.
    static std::shared_ptr<const CTextBodyLayout> Of(pugi::xml_node txBody,
                                                     const CDrawingText::Inherited& inherited,
                                                     const Settings& settings,
                                                     const CDrawingContext& context);
    // The body laid out in a text area `width` by `height` points (insets
    // taken off) as the body's settings say: columns, and autofit's stored
    // font scale and line spacing reduction, which a body that overflows
    // all the same keeps.
    static std::shared_ptr<const CTextBodyLayout>
    Fitted(pugi::xml_node txBody, const CDrawingText::Inherited& inherited, const Body& body,
           double width, double height, const CDrawingContext& context, bool cachedFields = false,
           double visibleHeight = 0);
    // The thread's Pango context: no hinting, and lay-outs in pixels of a
    // 600 dpi reference whose glyphs advance whole pixels, as the office
    // suite measures text, so a text breaks alike at every zoom and as there.
    // Its paragraphs run left to right, or right to left when asked.
    static PangoContext* Context(bool rightToLeft = false);
    // How many faces this thread has matched to an installed family (each
    // match asks fontconfig, the dearest step of a run's style).
    static size_t FacesMatched();
    // Sets in `attrs` the right-to-left letters of a text laid out in one
    // face, and the digits, spaces and punctuation amid them, in the face
    // those letters fall back to from `family`, as the office suite sets a
    // run that names no complex-script face.
    static void SetRightToLeftFace(PangoAttrList* attrs, const std::string& text,
                                   const std::string& family);

    // From the top of the first line to the bottom of the last, spacing included.
    double Height() const { return m_height; }
    // The widest line, from the text area's left edge.
    double Width() const { return m_width; }
    // Text that could not be seen was left out (it overflows all the same).
    bool Cut() const { return m_cut; }
    // The least room any line leaves beside it in the text area (negative
    // when a line overflows): twice the margin of a block of the text as
    // wide as its widest line, centred in the area.
    double Room() const;
    // Draws with the text area's top left at (x, y). A `blockShift` lays the
    // lines in a block as wide as the widest line and that far in from the
    // text area's sides (a:bodyPr anchorCtr): lines keep their alignment
    // within the block.
    void Draw(cairo_t* cr, double x, double y, const CDrawingContext& context,
              double blockShift = 0) const;
    // The lines with the place of each character, in the engine's character
    // numbering (a paragraph mark between paragraphs, a:br one character).
    std::vector<CPlainTextLayout::Line> Lines() const;

    struct Decoration
    {
        CDrawingRgba colour;
        std::string underline; // "" or the a:rPr u value
        std::string strike;    // "" or the a:rPr strike value
        bool highlight = false;
        CDrawingRgba highlightColour;
        double outline = 0; // of the glyphs' outline (a:rPr/a:ln), points; 0 none, -1 hairline
        CDrawingRgba outlineColour;
    };
    struct Span
    {
        int start = 0, end = 0; // bytes
        Decoration decoration;
    };
    struct LineBox
    {
        double top = 0, height = 0, baseline = 0; // from the text area's top
        double x = 0;                             // of the line's left from the text area's left
        double width = 0;
        double room = 0; // left beside the line in the text area, its indent apart
    };
    struct Bullet
    {
        PangoLayout* text = nullptr;
        cairo_surface_t* picture = nullptr;
        double size = 0; // of a picture bullet, points
        // A picture bullet's drawn size and its middle's height over the
        // baseline, points.
        double pictureWidth = 0, pictureHeight = 0, pictureMiddle = 0;
        double x = 0, width = 0;
        bool followsText = false; // drawn just before the first line (centred text)
        bool rightToLeft = false; // at the line's right end
        double rise = 0;          // of a text bullet's baseline over the line's, points
    };
    struct Paragraph
    {
        PangoLayout* layout = nullptr;
        std::vector<Span> spans;
        std::vector<LineBox> lines;
        std::vector<int> byteOf; // byte offset of each character, and of the end
        size_t firstChar = 0;    // in the whole body's numbering
        double layoutX = 0;      // where Pango's lines start, before alignment
        int align = -1;          // -1 left or justified, 0 centred, 1 right
        Bullet bullet;
    };

private:
    static std::shared_ptr<CTextBodyLayout> Build(pugi::xml_node txBody,
                                                  const CDrawingText::Inherited& inherited,
                                                  const Settings& settings,
                                                  const CDrawingContext& context);
    std::vector<Paragraph> m_paragraphs;
    double m_height = 0;
    double m_width = 0;
    bool m_cut = false;
};
