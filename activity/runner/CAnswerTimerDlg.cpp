/*
 * Shows the timer model in a small window that stays on top: a title button coloured by state
 * above a button with the seconds. The window keeps no timing of its own; its setters write to the
 * model and then call RefreshFromModel, which copies colour and seconds to the buttons. Code that
 * changes the model directly has to call RefreshFromModel itself. The model is held by reference
 * and must outlive the window.
 */
#include "activity/runner/CAnswerTimerDlg.h"

#include "activity/runner/CAnswerTimerModel.h"
#include "activity/runner/CRunScreen.h"
#include "ui/CFormsButton.h"

#include <wx/sizer.h>

CAnswerTimerDlg::CAnswerTimerDlg(wxWindow* parent, CAnswerTimerModel& model)
    : wxFrame(parent, IDD, "Answer Timer", wxDefaultPosition, wxDefaultSize,
              wxBORDER_SIMPLE | wxSTAY_ON_TOP | wxFRAME_NO_TASKBAR | wxFRAME_FLOAT_ON_PARENT),
      m_model(model)
{
    SetFont(wxFont(10, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD, false,
                   "Microsoft Sans Serif"));
    SetBackgroundColour(*wxBLACK);
    wxSize unit = ConvertDialogToPixels(wxSize(52, 42));
    // The heights split 2 to 3 in whole pixels: a unit.y of 68 gives 27 and 40, and the seconds
    // button, the only one that stretches, takes the pixel left over.
    m_titleButton = new CFormsButton(this, IDC_TITLE, "Standard Exam", wxDefaultPosition,
                                     wxSize(unit.x, unit.y * 2 / 5));
    m_secondsButton =
        new CFormsButton(this, IDC_SECONDS, "0", wxDefaultPosition, wxSize(unit.x, unit.y * 3 / 5));
    m_secondsButton->SetFont(
        wxFont(20, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD, false, "Arial"));
    m_secondsButton->SetBackColor(0x000000);
    m_secondsButton->SetForeColor(0xFFFFFF);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_titleButton, 0, wxEXPAND);
    sizer->Add(m_secondsButton, 1, wxEXPAND);
    SetSizerAndFit(sizer);
    SetClientSize(unit);
    Bind(wxEVT_ACTIVATE, &CAnswerTimerDlg::OnActivate, this);
    Bind(wxEVT_CHAR_HOOK, &CAnswerTimerDlg::OnKey, this);
    // Comes last because it needs both buttons to exist.
    RefreshFromModel();
}

void CAnswerTimerDlg::OnInitDialog(int hostFamily)
{
    m_hostFamily = hostFamily;
    MoveToCorner(true);
    SetState(1);
}

void CAnswerTimerDlg::MoveToCorner(bool right)
{
    wxRect screen = CRunScreen::Rect();
    // GetRight() is the last pixel inside the screen, hence the + 1: a screen from 0 to 1919 and a
    // window 100 wide give x = 1820.
    Move(right ? screen.GetRight() + 1 - GetSize().x : screen.x, screen.y);
}

void CAnswerTimerDlg::SetState(int state)
{
    m_model.SetState(state);
    RefreshFromModel();
}

int CAnswerTimerDlg::GetState() const
{
    return m_model.GetState();
}

void CAnswerTimerDlg::SetSeconds(int seconds)
{
    m_model.SetSeconds(seconds);
    RefreshFromModel();
}

int CAnswerTimerDlg::GetSeconds() const
{
    return m_model.GetSeconds();
}

void CAnswerTimerDlg::SetColor(unsigned color)
{
    // Lasts until the next SetState with a state from 0 to 2, which puts that state's own colour
    // back.
    m_model.SetColor(color);
    RefreshFromModel();
}

void CAnswerTimerDlg::SetTitle(const wxString& title)
{
    wxFrame::SetTitle(title);
    m_titleButton->SetCaption(title);
}

void CAnswerTimerDlg::RefreshFromModel()
{
    m_titleButton->SetBackColor(m_model.GetColor());
    m_secondsButton->SetCaption(wxString::Format("%d", m_model.GetSeconds()));
}

void CAnswerTimerDlg::OnActivate(wxActivateEvent& event)
{
    // The timer never keeps the keyboard: the run window takes it back.
    if (event.GetActive() && GetParent())
        GetParent()->SetFocus();
    event.Skip();
}

void CAnswerTimerDlg::OnKey(wxKeyEvent& event)
{
    // Escape is swallowed here, so it does not reach the default key handling.
    if (event.GetKeyCode() != WXK_ESCAPE)
        event.Skip();
}
