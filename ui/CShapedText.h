#pragma once

#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include <memory>
#include <vector>

class wxColour;
class wxGraphicsContext;

// One line of text laid out once in a font and drawn from its glyphs at
// every paint after. Laying text out (shaping, measuring) costs many times
// drawing it, and captions that seldom change are drawn at every paint; the
// glyphs go to the display by their numbers (an X server keeps their
// pictures), never as a picture of the text. On a graphics context that is
// not cairo's the text is drawn as text.
class CShapedText
{
public:
    // Lays `text` out in `font` as `gc` draws it.
    void Shape(wxGraphicsContext& gc, const wxFont& font, const wxString& text);
    // True when it was shaped for this text in this font.
    bool Holds(const wxFont& font, const wxString& text) const;
    const wxString& GetText() const { return m_text; }
    // The box of the line, as the context measures the text.
    wxSize GetExtent() const { return m_extent; }
    // Draws the line with the top left of its box at (x, y).
    void Draw(wxGraphicsContext& gc, double x, double y, const wxColour& colour) const;
    // Draws each line with the top left of its box at its point, all in one
    // colour: glyphs of one font go to the display in one call, not one a
    // line (a strip's captions).
    struct Placed
    {
        const CShapedText* text;
        double x, y;
    };
    static void Draw(wxGraphicsContext& gc, const std::vector<Placed>& lines,
                     const wxColour& colour);

private:
    friend class CShapedCharacters;
    struct Runs;
    std::shared_ptr<const Runs> m_runs; // none when drawn as text
    wxString m_text;
    wxFont m_font;
    wxSize m_extent;
    bool m_shaped = false;
};
