#pragma once

// A text label with its own text and back colours and, on request, its own
// bold font. It draws itself so the colours hold under any desktop theme.
// Styles: wxALIGN_CENTRE_HORIZONTAL or wxALIGN_RIGHT place the text;
// wxST_NO_AUTORESIZE keeps the size when the text or font changes.

#include "ui/CShapedCharacters.h"
#include "ui/CShapedText.h"
#include "ui/ColorRef.h"

#include <wx/control.h>
#include <wx/font.h>

class CColorStatic : public wxControl
{
public:
    CColorStatic(wxWindow* parent, wxWindowID id, const wxString& text,
                 const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                 long style = 0);

    // Both only store; the next repaint uses them (a refresh is asked for).
    void SetTextColor(COLORREF color);
    void SetBkColor(COLORREF color);
    COLORREF GetTextColor() const { return m_textColor; }
    COLORREF GetBkColor() const { return m_bkColor; }

    // A bold swiss font of `faceName`, `height` pixels high, replaces the
    // inherited font.
    void SetFont(const wxString& faceName, int height);
    using wxControl::SetFont;
    bool HasOwnFont() const { return !m_bDefaultFont; }

    void SetCentreVertically(bool centre);
    void SetLabel(const wxString& label) override;

    bool AcceptsFocus() const override { return false; }
    wxVisualAttributes GetDefaultAttributes() const override;

protected:
    wxSize DoGetBestSize() const override;

private:
    void OnPaint(wxPaintEvent& event);
    // A label made without a size (and without wxST_NO_AUTORESIZE) grows
    // with its text and font, as a static text does.
    void FitContent();

    COLORREF m_textColor = MakeColorRef(0, 125, 255);
    COLORREF m_bkColor = kDialogBackColor;
    bool m_bDefaultFont = true;
    bool m_centreVertically = false;
    bool m_autoSize = false;
    CShapedText m_shaped; // the label as last laid out
    // A label that keeps changing (a count) is put together from its
    // numerals' glyphs where it can be: it shows a new text at nearly every
    // paint.
    int m_labelChanges = 0;
    CShapedCharacters m_numerals;
};
