/*
 * Lays out a small set of characters once, then builds lines from their glyphs by adding up
 * advances, without a new layout. Shape records each character's glyph, then lays out a line of
 * pairs to learn which neighbours the font spaces differently. CanCompose reads what Shape found,
 * and Compose may run only after it has accepted the same text. LayOutNumber runs this sequence
 * for the numerals and lays the text out whole when it is refused.
 */
#include "ui/CShapedCharacters.h"

#include "ui/ShapedTextRuns.h"

#include <algorithm>
#include <cmath>

const wxString CShapedCharacters::kNumerals = "0123456789/:";

bool CShapedCharacters::Holds(const wxFont& font, const wxString& characters) const
{
    return m_shaped && characters == m_characters && font == m_font;
}

const CShapedCharacters::Glyph* CShapedCharacters::Find(wxUniChar c) const
{
    const int at = m_characters.Find(c);
    return at == wxNOT_FOUND ? nullptr : &m_glyphs[static_cast<size_t>(at)];
}

void CShapedCharacters::Shape(wxGraphicsContext& gc, const wxFont& font, const wxString& characters)
{
    m_characters = characters;
    m_font = font;
    // Set before the checks below, so a font that fails them still counts as held: LayOutNumber
    // then goes straight to whole layout instead of repeating the checks at each call.
    m_shaped = true;
    m_usable = false;
    m_glyphs.clear();
    m_height = 0;
    for (wxUniChar c : characters)
    {
        CShapedText alone;
        alone.Shape(gc, font, wxString(c));
        // One glyph of one font, or the characters are laid out as lines.
        if (!alone.m_runs || alone.m_runs->runs.size() != 1 ||
            alone.m_runs->runs[0].glyphs.size() != 1)
            return;
        const auto& run = alone.m_runs->runs[0];
        const cairo_glyph_t& g = run.glyphs[0];
        m_glyphs.push_back({run.font, g.index, g.x, g.y, alone.m_runs->advance});
        // The tallest of the set, so non-empty composed lines keep one height whatever characters
        // they hold.
        m_height = std::max(m_height, alone.GetExtent().y);
    }
    // Every pair side by side: each glyph must be the one laid out alone,
    // placed from the glyph before it by that one's advance. A pair the font
    // sets otherwise (moved closer) is never put together.
    const size_t k = m_glyphs.size();
    wxString pairs;
    // The twelve numerals give 144 pairs, a line of 288 characters. The join between one pair and
    // the next is compared too.
    for (wxUniChar a : characters)
        for (wxUniChar b : characters)
            pairs << a << b;
    CShapedText together;
    together.Shape(gc, font, pairs);
    if (!together.m_runs)
        return;
    m_apart.assign(k * k, false);
    size_t i = 0;
    const Glyph* before = nullptr;
    double beforeX = 0;
    for (const auto& run : together.m_runs->runs)
        for (const cairo_glyph_t& g : run.glyphs)
        {
            if (i >= pairs.length())
                return; // more glyphs than characters
            const size_t at = static_cast<size_t>(m_characters.Find(pairs[i++]));
            const Glyph& alone = m_glyphs[at];
            if (run.font != alone.font || g.index != alone.index || std::abs(g.y - alone.y) > 1e-9)
                return; // another glyph in company: none is put together
            // The expected step is the previous advance, corrected by both glyphs' own offsets.
            // With an advance of 7 and offsets of 0, a step of 6.5 marks the pair; the tolerance
            // only absorbs rounding. For the numerals, '1' before '/' is entry 1 * 12 + 10 = 22.
            if (before && std::abs(g.x - beforeX - (before->advance + alone.x - before->x)) > 1e-9)
                m_apart[static_cast<size_t>(before - m_glyphs.data()) * k + at] = true;
            before = &alone;
            beforeX = g.x;
        }
    // Fewer glyphs than characters means some were joined, so nothing is composed in this font.
    m_usable = i == pairs.length();
}

bool CShapedCharacters::CanCompose(const wxString& text) const
{
    if (!m_usable)
        return false;
    const size_t k = m_glyphs.size();
    int before = wxNOT_FOUND;
    for (wxUniChar c : text)
    {
        const int at = m_characters.Find(c);
        if (at == wxNOT_FOUND ||
            (before != wxNOT_FOUND &&
             m_apart[static_cast<size_t>(before) * k + static_cast<size_t>(at)]))
            return false;
        before = at;
    }
    return true;
}

CShapedText CShapedCharacters::LayOutNumber(wxGraphicsContext& gc, const wxFont& font,
                                            const wxString& text)
{
    if (!Holds(font, kNumerals))
        Shape(gc, font, kNumerals);
    if (CanCompose(text))
        return Compose(text);
    CShapedText whole;
    whole.Shape(gc, font, text);
    return whole;
}

CShapedText CShapedCharacters::Compose(const wxString& text) const
{
    CShapedText line;
    line.m_text = text;
    line.m_font = m_font;
    line.m_shaped = true;
    auto runs = std::make_shared<CShapedText::Runs>();
    double pen = 0;
    for (wxUniChar c : text)
    {
        // Not null, since CanCompose has found each character in the set.
        const Glyph& g = *Find(c);
        if (runs->runs.empty() || runs->runs.back().font != g.font)
            runs->runs.push_back({g.font, {}});
        runs->runs.back().glyphs.push_back({g.index, pen + g.x, g.y});
        pen += g.advance;
    }
    runs->advance = pen;
    // Measured as the context measures a line: its whole pixels.
    line.m_extent = text.empty() ? wxSize() : wxSize(static_cast<int>(std::ceil(pen)), m_height);
    line.m_runs = std::move(runs);
    return line;
}
