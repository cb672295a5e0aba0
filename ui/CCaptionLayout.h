#pragma once

#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include <vector>

class wxDC;

// A button's caption measured once and drawn centred at every paint after.
// Measuring text costs more than drawing it, and a bar's buttons all repaint
// whenever their window gains or loses the focus. It is kept with what it
// was made from: the label, the width it was fitted to and the font.
class CCaptionLayout
{
public:
    // True when made from `source` fitted `width` pixels wide in `font`.
    bool Holds(const wxFont& font, const wxString& source, int width) const;
    // Keeps `text`, the form `source` takes `width` pixels wide, measured in
    // the DC's font as wxDC::DrawLabel measures it.
    void Measure(const wxDC& dc, const wxString& source, int width, const wxString& text);
    void Clear() { *this = CCaptionLayout(); }
    const wxString& GetText() const { return m_text; }
    // The box of all its lines.
    wxSize GetExtent() const { return m_extent; }
    // Draws the text where wxDC::DrawLabel(text, rect, wxALIGN_CENTRE) does,
    // in the DC's font and text colour, without measuring it again.
    void Draw(wxDC& dc, const wxRect& rect) const;

private:
    struct Line
    {
        wxString text;
        int width = 0;
    };
    std::vector<Line> m_lines;
    wxString m_source;
    wxString m_text;
    wxFont m_font;
    int m_width = -1;
    wxSize m_extent;
    int m_lineHeight = 0;
};
