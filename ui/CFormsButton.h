#pragma once

// The command button of the program's dialogs: caption, back and fore
// colour, an optional picture, and a click. It draws itself, because the
// dialogs show state by a button's back colour (green for a loaded quiz or a
// chosen class) and desktop themes ignore the colours of native buttons.
// A click sends wxEVT_BUTTON with the button's id, like a wxButton; with the
// focus, Space and Return press it, as they press the desktop's buttons.

#include "ui/CCaptionLayout.h"
#include "ui/ColorRef.h"

#include <wx/bitmap.h>
#include <wx/control.h>

class CFormsButton : public wxControl
{
public:
    enum PicturePosition
    {
        PictureLeft,  // picture left of the caption
        PictureAbove, // picture above the caption
    };

    CFormsButton(wxWindow* parent, wxWindowID id, const wxString& caption,
                 const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize);

    void SetCaption(const wxString& caption);
    wxString GetCaption() const { return GetLabel(); }
    void SetLabel(const wxString& label) override;

    // The caption as it is drawn at the button's present width.
    wxString GetDrawnCaption() const { return CaptionFor(GetClientSize().x); }

    void SetBackColor(COLORREF color);
    COLORREF GetBackColor() const { return m_backColor; }
    void SetForeColor(COLORREF color);
    COLORREF GetForeColor() const { return m_foreColor; }

    void SetPicture(const wxBitmap& picture);
    const wxBitmap& GetPicture() const { return m_picture; }
    void SetPicturePosition(PicturePosition position);

    // Sends the click as if the user had pressed the button; nothing when
    // the button is disabled.
    void Click();
    bool IsPressed() const { return m_pressed; }

    bool SetFont(const wxFont& font) override;

    // A button that only shows a text (a prompt drawn as a button) never
    // takes the focus, so Return goes to the button that acts.
    void SetTakesFocus(bool takes)
    {
        m_takesFocus = takes;
        SetCanFocus(takes); // the toolkit's own focus chain too
    }
    bool AcceptsFocus() const override { return IsEnabled() && m_takesFocus; }
    bool HasTransparentBackground() override { return false; }
    wxVisualAttributes GetDefaultAttributes() const override;

protected:
    wxSize DoGetBestSize() const override;

private:
    void OnPaint(wxPaintEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnKeyUp(wxKeyEvent& event);
    void OnFocus(wxFocusEvent& event);
    void EndPress();
    // A button made without a size grows with its caption and picture; one
    // made with a size keeps it unless its caption does not fit.
    void FitContent();
    // The box of `text` in the button's font.
    wxSize TextExtent(const wxString& text) const;
    // Size of a caption whose box is `text` with the picture and the padding.
    wxSize ContentSize(const wxSize& text) const;
    // ContentSize of the caption on one line.
    wxSize LineSize() const;
    // The caption as drawn `width` pixels wide: on one line when it fits,
    // else broken between words.
    wxString CaptionFor(int width) const;
    // The given size, or where the caption fits neither on one line nor
    // broken into lines, as wide as the caption on one line.
    wxSize FittedGivenSize() const;

    COLORREF m_backColor = kDialogBackColor;
    COLORREF m_foreColor = kBlackColor;
    wxBitmap m_picture;
    PicturePosition m_picturePosition = PictureLeft;
    bool m_pressed = false;  // drawn sunken
    bool m_tracking = false; // the mouse went down on the button
    bool m_keyDown = false;  // space held down
    bool m_autoSize = false; // made without a size
    bool m_takesFocus = true;
    wxSize m_givenSize; // the size it was made with
    // Kept until the caption, font or picture change (FitContent drops
    // them): measuring the caption costs more than drawing the button.
    mutable wxSize m_lineSize = wxDefaultSize; // LineSize(), once measured
    CCaptionLayout m_caption;                  // as last drawn
};
