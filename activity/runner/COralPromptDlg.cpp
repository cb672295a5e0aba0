/*
 * Shows a student's name, a message and a countdown in a small box that holds its own place on the
 * screen. OnInitDialog works out that place from the box's size and keeps it in m_place. Each time
 * the box is shown, the show handler allows two corrections, and the move handler spends one
 * whenever the box turns up elsewhere, with PutBack doing the actual move. The text setters only
 * change labels and do not touch the position.
 */
#include "activity/runner/COralPromptDlg.h"

#include "activity/runner/CRunScreen.h"
#include "ui/ColorRef.h"

#include <wx/sizer.h>
#include <wx/stattext.h>

COralPromptDlg::COralPromptDlg(wxWindow* parent)
    : CIconDialog(IDD, parent, wxEmptyString, wxBORDER_SIMPLE | wxSTAY_ON_TOP)
{
    SetKeyFilter(FilterEnterAndEsc);
    SetBackgroundColour(ColorFromRef(0xFFFF80));
    const wxSize box = Dlu(154, 84);
    // Without wxST_NO_AUTORESIZE a label shrinks to its text on SetLabel, and centring inside the
    // full width would be lost.
    m_name = new wxStaticText(this, IDC_NAME, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                              wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE);
    m_name->SetFont(wxFont(wxFontInfo(16).Bold().FaceName("Microsoft Sans Serif")));
    m_message = new wxStaticText(this, IDC_MESSAGE, "please answer there questions orally.",
                                 wxDefaultPosition, wxDefaultSize,
                                 wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE);
    m_countdown = new wxStaticText(this, IDC_COUNTDOWN, wxEmptyString, wxDefaultPosition,
                                   wxDefaultSize, wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE);
    m_countdown->SetFont(wxFont(wxFontInfo(28).Bold().FaceName("Times New Roman")));
    m_countdown->SetForegroundColour(*wxRED);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_name, 0, wxEXPAND | wxALL, 8);
    sizer->Add(m_message, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);
    sizer->Add(m_countdown, 1, wxEXPAND | wxALL, 8);
    SetSizer(sizer);
    SetSize(box);
    Layout();
    // The size must be set before this call, since m_place is derived from GetSize.
    OnInitDialog();
    // A window manager may map a box shown again where it likes (the
    // screen's corner, over the strip): it goes back to its place.
    Bind(wxEVT_SHOW,
         [this](wxShowEvent& event)
         {
             event.Skip();
             if (!event.IsShown())
                 return;
             // The limit of two keeps the box and a window manager that insists on its own place
             // from moving each other for ever.
             m_placeChecks = 2;
             // CallAfter puts the move off until the current event has been handled, so the box is
             // not moved from inside its own show or move event.
             CallAfter([this] { PutBack(); });
         });
    Bind(wxEVT_MOVE,
         [this](wxMoveEvent& event)
         {
             event.Skip();
             // A move that lands on m_place, such as the one PutBack makes, costs no correction.
             if (m_placeChecks <= 0 || GetScreenPosition() == m_place)
                 return;
             --m_placeChecks;
             CallAfter([this] { PutBack(); });
         });
}

void COralPromptDlg::OnInitDialog()
{
    // Its right edge 20 pixels in from the screen's, half-way down.
    wxRect screen = CRunScreen::Rect();
    wxSize size = GetSize();
    // GetRight is the last pixel inside the screen, hence the + 1. On a 1920 by 1080 screen at 0,0
    // a box of 300 by 180 goes to x = 1919 + 1 - 20 - 300 = 1600 and y = (1080 - 180) / 2 = 450.
    m_place = wxPoint(screen.GetRight() + 1 - 20 - size.x, screen.y + (screen.height - size.y) / 2);
    Move(m_place);
}

void COralPromptDlg::PutBack()
{
    // Checked again because the box may have been hidden or moved between the event and this
    // delayed call.
    if (IsShown() && GetScreenPosition() != m_place)
        Move(m_place);
}

void COralPromptDlg::ShowStudent(const std::string& name, const std::string& message,
                                 const std::string& countdown)
{
    m_name->SetLabel(wxString::FromUTF8(name));
    m_message->SetLabel(wxString::FromUTF8(message));
    SetCountdown(countdown);
    Layout();
}

void COralPromptDlg::SetCountdown(const std::string& text)
{
    m_countdown->SetLabel(wxString::FromUTF8(text));
    m_countdown->Show(!text.empty());
}

void COralPromptDlg::SetMessage(const std::string& message)
{
    m_message->SetLabel(wxString::FromUTF8(message));
}

wxString COralPromptDlg::LabelText(int id) const
{
    // An id that is not found, or that belongs to another kind of control, gives a null pointer
    // and so an empty string.
    auto* label = dynamic_cast<wxStaticText*>(FindWindow(id));
    return label ? label->GetLabel() : wxString();
}
