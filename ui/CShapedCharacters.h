#pragma once

#include "ui/CShapedText.h"

#include <wx/font.h>
#include <wx/string.h>

#include <cstdint>
#include <memory>
#include <vector>

class wxGraphicsContext;
struct _cairo_scaled_font;

// Lines made of a few characters (a count, a button's number) put together
// from each character's glyph, laid out once. A count shows a new text at
// nearly every paint, and laying a text out costs many times drawing it.
// Only where the font sets them side by side exactly as it sets each alone:
// a line holding every pair of them is laid out once, and a text with a pair
// the font moves closer, or a font that joins characters into one glyph,
// is laid out whole.
class CShapedCharacters
{
public:
    // Digits and the separators of counts and times.
    static const wxString kNumerals;

    // Lays out each of `characters` alone in `font` as `gc` draws it, and
    // checks them side by side.
    void Shape(wxGraphicsContext& gc, const wxFont& font, const wxString& characters);
    bool Holds(const wxFont& font, const wxString& characters) const;
    // True when `text` can be put together: every one of its characters is
    // one of them, and no two of them side by side are set otherwise.
    bool CanCompose(const wxString& text) const;
    // `text` laid out from its characters' glyphs, as the context lays it
    // out; call only when CanCompose(text).
    CShapedText Compose(const wxString& text) const;
    // `text` laid out in `font`: put together from the numerals' glyphs
    // where it can be (they are laid out first when the font is new), else
    // laid out whole.
    CShapedText LayOutNumber(wxGraphicsContext& gc, const wxFont& font, const wxString& text);

private:
    struct Glyph
    {
        std::shared_ptr<_cairo_scaled_font> font;
        unsigned long index = 0;
        double x = 0, y = 0; // from the pen's place on the line's top
        double advance = 0;
    };
    const Glyph* Find(wxUniChar c) const;

    wxString m_characters;
    wxFont m_font;
    bool m_shaped = false;
    bool m_usable = false;
    std::vector<Glyph> m_glyphs; // one a character, in their order
    std::vector<bool> m_apart;   // [a * count + b]: the font sets b after a otherwise
    int m_height = 0;
};
