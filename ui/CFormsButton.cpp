/*
 * Draws a push button from its own colours, picture and caption, and turns mouse and key input
 * into wxEVT_BUTTON. The mouse and Space go through a pressed state that ends in Click on release,
 * while Return calls Click directly. Setters that change what is measured go through FitContent,
 * which drops the cached line size and caption layout, then fits the button again; the colour
 * setters only repaint. Sizing and painting both take their line breaks from CaptionFor, so the
 * size reckons with the caption as it is drawn.
 */
#include "ui/CFormsButton.h"

#include <wx/dcbuffer.h>
#include <wx/renderer.h>
#include <wx/settings.h>
#include <wx/textwrapper.h>

#include <algorithm>

namespace
{

const int kPadding = 6;
const int kPictureGap = 4;

// Collects the lines wxTextWrapper breaks a text into.
class CaptionWrapper : public wxTextWrapper
{
public:
    wxString m_text;

protected:
    // Wrap calls this for each line and OnNewLine between two lines, so m_text ends up as one
    // string with '\n' at the breaks.
    void OnOutputLine(const wxString& line) override { m_text += line; }
    void OnNewLine() override { m_text += '\n'; }
};

} // namespace

CFormsButton::CFormsButton(wxWindow* parent, wxWindowID id, const wxString& caption,
                           const wxPoint& pos, const wxSize& size)
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Create(parent, id, pos, size, wxBORDER_NONE | wxWANTS_CHARS);
    // The base version on purpose: the override would run FitContent before m_autoSize and
    // m_givenSize are set.
    wxControl::SetLabel(caption);
    m_lineSize = wxDefaultSize; // in case Create measured the empty caption
    // Only a size with both coordinates left open counts as automatic. A size such as (80, -1) is
    // a given one, whose open side FittedGivenSize takes from the best size.
    m_autoSize = size == wxDefaultSize;
    m_givenSize = size;
    SetInitialSize(size);
    if (!m_autoSize)
        FitContent();

    Bind(wxEVT_PAINT, &CFormsButton::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &CFormsButton::OnLeftDown, this);
    // The second press of a fast pair arrives as a double click instead of a button down; without
    // this binding it would not press the button.
    Bind(wxEVT_LEFT_DCLICK, &CFormsButton::OnLeftDown, this);
    Bind(wxEVT_LEFT_UP, &CFormsButton::OnLeftUp, this);
    Bind(wxEVT_MOTION, &CFormsButton::OnMotion, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &CFormsButton::OnCaptureLost, this);
    Bind(wxEVT_KEY_DOWN, &CFormsButton::OnKeyDown, this);
    Bind(wxEVT_KEY_UP, &CFormsButton::OnKeyUp, this);
    Bind(wxEVT_SET_FOCUS, &CFormsButton::OnFocus, this);
    Bind(wxEVT_KILL_FOCUS, &CFormsButton::OnFocus, this);
}

void CFormsButton::SetCaption(const wxString& caption)
{
    SetLabel(caption);
}

void CFormsButton::SetLabel(const wxString& label)
{
    if (label == GetLabel())
        return;
    wxControl::SetLabel(label);
    FitContent();
}

void CFormsButton::SetBackColor(COLORREF color)
{
    // Keeps the three colour bytes and drops the top one.
    m_backColor = color & 0xFFFFFF;
    Refresh();
}

void CFormsButton::SetForeColor(COLORREF color)
{
    m_foreColor = color & 0xFFFFFF;
    Refresh();
}

void CFormsButton::SetPicture(const wxBitmap& picture)
{
    m_picture = picture;
    FitContent();
}

void CFormsButton::SetPicturePosition(PicturePosition position)
{
    m_picturePosition = position;
    FitContent();
}

bool CFormsButton::SetFont(const wxFont& font)
{
    if (!wxControl::SetFont(font))
        return false;
    FitContent();
    return true;
}

wxVisualAttributes CFormsButton::GetDefaultAttributes() const
{
    // Each paint's DC takes the window's colours and font, which default to
    // the theme's; asked of the toolkit each time, they cost a style lookup.
    static const wxVisualAttributes theme = wxControl::GetDefaultAttributes();
    return theme;
}

void CFormsButton::FitContent()
{
    // Both caches must go before the sizes below are asked for, since these read LineSize and
    // would otherwise get the old caption's measure.
    m_lineSize = wxDefaultSize;
    m_caption.Clear();
    InvalidateBestSize();
    if (m_autoSize)
        SetInitialSize();
    else
    {
        // The layouts give sizes for narrower fonts than the desktop's; a
        // caption that does not fit makes the button larger, never smaller
        // than given, so buttons whose captions fit stay where they were.
        const wxSize fitted = FittedGivenSize();
        // The minimum size doubles as the record of the last fit, so an unchanged fit leaves the
        // button's size alone. Otherwise it only grows: fitted 110x24 on a button now 100x30 gives
        // 110x30.
        if (fitted != GetMinSize())
        {
            SetMinSize(fitted);
            SetSize(wxSize(std::max(fitted.x, GetSize().x), std::max(fitted.y, GetSize().y)));
        }
    }
    Refresh();
}

wxSize CFormsButton::TextExtent(const wxString& text) const
{
    wxClientDC dc(const_cast<CFormsButton*>(this));
    dc.SetFont(GetFont());
    wxCoord width = 0, height = 0;
    dc.GetMultiLineTextExtent(text, &width, &height);
    return wxSize(width, height);
}

wxSize CFormsButton::ContentSize(const wxSize& text) const
{
    // A 50x13 text with a 16x16 picture at its left gives 50 + 16 + 4 = 70 by 16, and 82x28 with
    // the padding. Without text the gap is left out, so the picture alone gives 28x28.
    int width = text.x, height = text.y;
    if (m_picture.IsOk())
    {
        if (m_picturePosition == PictureLeft)
        {
            width += m_picture.GetWidth() + (width ? kPictureGap : 0);
            height = std::max(height, m_picture.GetHeight());
        }
        else
        {
            height += m_picture.GetHeight() + (height ? kPictureGap : 0);
            width = std::max(width, m_picture.GetWidth());
        }
    }
    return wxSize(width + 2 * kPadding, height + 2 * kPadding);
}

wxSize CFormsButton::LineSize() const
{
    // wxDefaultSize marks "not measured yet". It can't be mistaken for a result, because the
    // padding alone makes a content size 12x12.
    if (m_lineSize == wxDefaultSize)
        m_lineSize = ContentSize(TextExtent(wxControl::RemoveMnemonics(GetLabel())));
    return m_lineSize;
}

wxString CFormsButton::CaptionFor(int width) const
{
    // Mnemonic marks are not drawn, so "&Save" is measured and wrapped as "Save", here as in
    // LineSize.
    const wxString text = wxControl::RemoveMnemonics(GetLabel());
    if (LineSize().x <= width)
        return text;
    // Only the picture and the padding: a width needs no text measured.
    int textWidth = width - ContentSize(wxSize()).x;
    // No room is left beside the picture and padding, so there is no width to wrap to and the text
    // stays whole.
    if (textWidth <= 0)
        return text;
    CaptionWrapper wrapper;
    wrapper.Wrap(const_cast<CFormsButton*>(this), text, textWidth);
    return wrapper.m_text;
}

wxSize CFormsButton::FittedGivenSize() const
{
    // Safe from recursion because DoGetBestSize rests on LineSize alone and never on the given
    // size.
    const wxSize best = GetBestSize();
    wxSize given(m_givenSize.x == wxDefaultCoord ? best.x : m_givenSize.x,
                 m_givenSize.y == wxDefaultCoord ? best.y : m_givenSize.y);
    const wxSize line = LineSize();
    if (line.x <= given.x)
        return given;
    // Take a given 60x40 and a one-line size of 90x25. If the wrapped caption needs 55x38, the
    // button stays 60x40; if it needs 55x51, it becomes 90x40.
    const wxSize wrapped = ContentSize(TextExtent(CaptionFor(given.x)));
    if (wrapped.x <= given.x && wrapped.y <= given.y)
        return given;
    return wxSize(std::max(given.x, line.x), std::max(given.y, line.y));
}

void CFormsButton::Click()
{
    if (!IsEnabled())
        return;
    wxCommandEvent event(wxEVT_BUTTON, GetId());
    event.SetEventObject(this);
    // The handlers run before this returns, so callers clear their pressed state before they call
    // Click.
    ProcessWindowEvent(event);
}

wxSize CFormsButton::DoGetBestSize() const
{
    const wxSize content = LineSize();
    // A lower bound for short captions: an empty one without a picture measures 12x12 and still
    // gives 40x20.
    return wxSize(std::max(content.x, 40), std::max(content.y, 20));
}

void CFormsButton::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    wxRect rect = GetClientRect();
    const wxColour back = ColorFromRef(m_backColor);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(back));
    dc.DrawRectangle(rect);

    // A raised edge, sunken while pressed, in shades of the back colour so
    // that a coloured button still reads as a button.
    const wxColour light = ColorFromRef(ScaleColorRef(m_backColor, 1.25));
    const wxColour dark = ColorFromRef(ScaleColorRef(m_backColor, 0.55));
    const wxColour& topLeft = m_pressed ? dark : light;
    const wxColour& bottomRight = m_pressed ? light : dark;
    dc.SetPen(wxPen(topLeft));
    dc.DrawLine(rect.GetLeft(), rect.GetBottom(), rect.GetLeft(), rect.GetTop());
    dc.DrawLine(rect.GetLeft(), rect.GetTop(), rect.GetRight(), rect.GetTop());
    dc.SetPen(wxPen(bottomRight));
    dc.DrawLine(rect.GetRight(), rect.GetTop(), rect.GetRight(), rect.GetBottom());
    // DrawLine leaves out its end point, so the line runs to one pixel past the left edge to fill
    // the corner.
    dc.DrawLine(rect.GetRight(), rect.GetBottom(), rect.GetLeft() - 1, rect.GetBottom());
    dc.SetPen(wxPen(*wxBLACK));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);

    // Half the padding stays free on each side. While pressed, picture and text move one pixel
    // right and down with the sunken edge.
    wxRect inner = GetClientRect().Deflate(kPadding / 2);
    if (m_pressed)
        inner.Offset(1, 1);

    dc.SetFont(GetFont());
    // Measures again only when font, label or width differ from the last paint; CaptionFor, which
    // may wrap the text, runs only then.
    if (!m_caption.Holds(dc.GetFont(), GetLabel(), rect.width))
        m_caption.Measure(dc, GetLabel(), rect.width, CaptionFor(rect.width));
    const wxString& text = m_caption.GetText();
    // An empty caption counts as 0x0, which drops the gap below and centres the picture by itself.
    const wxCoord textWidth = text.empty() ? 0 : m_caption.GetExtent().x;
    const wxCoord textHeight = text.empty() ? 0 : m_caption.GetExtent().y;

    wxRect textRect = inner;
    if (m_picture.IsOk())
    {
        const wxSize pic = m_picture.GetSize();
        wxBitmap picture = IsEnabled() ? m_picture : m_picture.ConvertToDisabled();
        if (m_picturePosition == PictureLeft)
        {
            int total = pic.x + (textWidth ? kPictureGap + textWidth : 0);
            // Picture and caption are centred as one block: with 94 pixels inside, a 16 pixel
            // picture and a 50 pixel text make 70, so the block starts 12 in and the text 32 in. A
            // block that is too wide starts at the left edge, not outside it.
            int x = inner.x + std::max(0, (inner.width - total) / 2);
            dc.DrawBitmap(picture, x, inner.y + (inner.height - pic.y) / 2, true);
            textRect.SetLeft(x + pic.x + kPictureGap);
            // SetLeft moves the rectangle without changing its width, so the width is worked out
            // again up to the inner right edge.
            textRect.SetWidth(std::max(0, inner.GetRight() - textRect.x + 1));
            if (textWidth)
                textRect.width = std::min(textRect.width, textWidth);
        }
        else
        {
            int total = pic.y + (textHeight ? kPictureGap + textHeight : 0);
            int y = inner.y + std::max(0, (inner.height - total) / 2);
            dc.DrawBitmap(picture, inner.x + (inner.width - pic.x) / 2, y, true);
            textRect.SetTop(y + pic.y + kPictureGap);
            textRect.SetHeight(std::max(0, textHeight));
        }
    }
    if (!text.empty())
    {
        dc.SetTextForeground(IsEnabled() ? ColorFromRef(m_foreColor)
                                         : wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT));
        dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
        m_caption.Draw(dc, textRect);
    }
    if (HasFocus())
        wxRendererNative::Get().DrawFocusRect(this, dc, GetClientRect().Deflate(3));
}

void CFormsButton::OnLeftDown(wxMouseEvent&)
{
    if (!IsEnabled())
        return;
    if (m_takesFocus)
        SetFocus();
    m_tracking = true;
    m_pressed = true;
    // The capture brings motion and release here even when the pointer has left the button. The
    // check avoids capturing twice.
    if (!HasCapture())
        CaptureMouse();
    Refresh();
}

void CFormsButton::OnMotion(wxMouseEvent& event)
{
    if (!m_tracking)
        return;
    // Sliding off the button lifts it; sliding back presses it again.
    bool inside = GetClientRect().Contains(event.GetPosition());
    if (inside != m_pressed)
    {
        m_pressed = inside;
        Refresh();
    }
}

void CFormsButton::OnLeftUp(wxMouseEvent& event)
{
    if (!m_tracking)
        return;
    bool inside = GetClientRect().Contains(event.GetPosition());
    // Lets go of the mouse before the click is sent, so a handler that opens a dialog does not run
    // with the capture still held.
    EndPress();
    if (inside)
        Click();
}

// The capture is already gone here, so ReleaseMouse must not be called as in EndPress. The press
// is dropped without a click.
void CFormsButton::OnCaptureLost(wxMouseCaptureLostEvent&)
{
    m_tracking = false;
    m_pressed = false;
    Refresh();
}

void CFormsButton::EndPress()
{
    m_tracking = false;
    m_pressed = false;
    if (HasCapture())
        ReleaseMouse();
    Refresh();
}

void CFormsButton::OnKeyDown(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    // Return presses at once, as the desktop's buttons take it.
    if ((key == WXK_RETURN || key == WXK_NUMPAD_ENTER) && IsEnabled() &&
        event.GetModifiers() == wxMOD_NONE)
    {
        Click();
        return;
    }
    if (key == WXK_SPACE && IsEnabled())
    {
        // Auto-repeat while Space is held only sets the same flags again; the click waits for
        // OnKeyUp.
        m_keyDown = true;
        m_pressed = true;
        Refresh();
        return;
    }
    event.Skip();
}

void CFormsButton::OnKeyUp(wxKeyEvent& event)
{
    // A Space that went down in another window has not set m_keyDown, so its release here does not
    // click.
    if (event.GetKeyCode() == WXK_SPACE && m_keyDown)
    {
        m_keyDown = false;
        m_pressed = false;
        Refresh();
        Click();
        return;
    }
    event.Skip();
}

void CFormsButton::OnFocus(wxFocusEvent& event)
{
    // Gaining and losing the focus both repaint, as the focus rectangle depends on it. Skip leaves
    // the toolkit its own focus handling.
    Refresh();
    event.Skip();
}
