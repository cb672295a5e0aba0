/*
 * Shows a cut picture and its question number on a black frame and holds back the current mode's
 * page commands meanwhile. A number, sent as a message or by a direct call, saves the two page
 * flags and sets them to 0; PutAway hides the frame and writes them back. m_holdingPages ties the
 * two together, so the flags are saved once and restored once however many numbers come in
 * between.
 */
#include "activity/runner/CQuestionNoWnd.h"

#include "activity/runner/CFreeStyle.h"
#include "activity/runner/CRunCommandFlags.h"
#include "activity/runner/CRunScreen.h"
#include "activity/runner/RunModes.h"
#include "app/CAppMessageEvent.h"
#include "app/CQuizSession.h"
#include "ui/CColorStatic.h"

#include <wx/statbmp.h>

CQuestionNoWnd::CQuestionNoWnd(wxWindow* parent, CRunCommandFlags& flags)
    : wxFrame(parent, IDD, "Question", wxDefaultPosition, wxDefaultSize,
              wxBORDER_NONE | wxFRAME_NO_TASKBAR | wxFRAME_FLOAT_ON_PARENT),
      m_flags(flags)
{
    SetBackgroundColour(*wxBLACK);
    m_picture = new wxStaticBitmap(this, IDC_PICTURE, wxBitmap());
    m_numberLabel =
        new CColorStatic(this, IDC_NUMBER, wxString(), wxDefaultPosition, wxSize(240, 48));
    m_numberLabel->Hide();
    OnInitDialog();
    // wxWidgets does not pass mouse events from a child up to its parent, so the picture needs the
    // same handlers as the frame around it.
    for (wxWindow* w : {static_cast<wxWindow*>(this), static_cast<wxWindow*>(m_picture)})
    {
        w->Bind(wxEVT_LEFT_DOWN, &CQuestionNoWnd::OnLeftDown, this);
        w->Bind(wxEVT_MOTION, &CQuestionNoWnd::OnMotion, this);
        w->Bind(wxEVT_LEFT_UP, &CQuestionNoWnd::OnLeftUp, this);
        w->Bind(wxEVT_LEFT_DCLICK, [this](wxMouseEvent&) { PutAway(); });
        // A right release brings the run window back to the front.
        w->Bind(wxEVT_RIGHT_UP,
                [this](wxMouseEvent&)
                {
                    if (GetParent())
                        GetParent()->Raise();
                });
    }
    Bind(wxEVT_APP_MESSAGE, &CQuestionNoWnd::OnAppMessage, this, WM_FREESTYLE_GOTO);
}

void CQuestionNoWnd::OnInitDialog()
{
    m_numberLabel->SetBkColor(0x000000);
    m_numberLabel->SetTextColor(0xFFFFFF);
    m_numberLabel->SetFont(
        wxFont(28, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD, false, "Arial"));
}

// The pointers lead into the run window's own flags, so writing through them changes its commands
// directly. On false both pointers are left as the caller set them.
bool CQuestionNoWnd::PageFlags(int*& next, int*& prev)
{
    const std::string& mode = g_quizSession.m_activityMode;
    if (RunModes::Is(mode, RunModes::Elimination))
        next = &m_flags.m_enableElimNext, prev = &m_flags.m_enableElimPrev;
    else if (RunModes::Is(mode, RunModes::RushQuiz))
        next = &m_flags.m_enableRushNext, prev = &m_flags.m_enableRushPrev;
    else if (RunModes::Is(mode, RunModes::NormalQuiz))
        next = &m_flags.m_enableQuizNext, prev = &m_flags.m_enableQuizPrev;
    else
        return false;
    return true;
}

void CQuestionNoWnd::ShowQuestionNumber(int question)
{
    wxRect screen = CRunScreen::Rect();
    wxSize size = m_numberLabel->GetSize();
    // At the bottom left, 20 pixels above the floating bar, which stands
    // there over this screen and would cover the number.
    m_numberLabel->Move(0, screen.height - CFreeStyle::BAR_LIFT - 20 - size.y);
    m_numberLabel->SetLabel(wxString::Format("Qu: %d", question));
    m_numberLabel->Show();
    int *next = nullptr, *prev = nullptr;
    // A second number while one is up keeps the flags saved the first time.
    if (!m_holdingPages && PageFlags(next, prev))
    {
        // The old values are kept because a command may have been off already: with Next 1 and
        // Previous 0, both become 0 and PutAway brings back 1 and 0.
        m_savedNextEnable = *next;
        m_savedPrevEnable = *prev;
        *next = *prev = 0;
        // Set only in modes that have page flags; in the others PutAway just hides the frame.
        m_holdingPages = true;
    }
}

void CQuestionNoWnd::PutAway()
{
    Hide();
    int *next = nullptr, *prev = nullptr;
    // The mode is looked up again here, so the values go back to the flags they came from as long
    // as the mode has not changed since the number was shown.
    if (m_holdingPages && PageFlags(next, prev))
    {
        *next = m_savedNextEnable;
        *prev = m_savedPrevEnable;
    }
    // A second PutAway then finds nothing held and cannot write old values over newer flags.
    m_holdingPages = false;
}

void CQuestionNoWnd::SetPicture(const wxBitmap& picture, const wxPoint& at)
{
    m_picture->SetBitmap(picture);
    m_picture->SetSize(at.x, at.y, picture.GetWidth(), picture.GetHeight());
}

void CQuestionNoWnd::OnAppMessage(CAppMessageEvent& event)
{
    ShowQuestionNumber(static_cast<int>(event.GetWParam()));
}

void CQuestionNoWnd::OnLeftDown(wxMouseEvent& event)
{
    m_dragging = true;
    m_dragOrigin = m_picture->GetPosition();
    // Kept in screen coordinates, because event positions are relative to the window that got
    // them, and the picture itself moves during the drag.
    m_dragStart =
        static_cast<wxWindow*>(event.GetEventObject())->ClientToScreen(event.GetPosition());
}

void CQuestionNoWnd::OnMotion(wxMouseEvent& event)
{
    // Motion events also come with no button pressed.
    if (!m_dragging)
        return;
    wxPoint now =
        static_cast<wxWindow*>(event.GetEventObject())->ClientToScreen(event.GetPosition());
    // Worked out from the position at the press, not step by step: a picture at (100, 50), pressed
    // at (300, 200) with the pointer now at (310, 195), goes to (110, 45).
    m_picture->Move(m_dragOrigin + (now - m_dragStart));
}

void CQuestionNoWnd::OnLeftUp(wxMouseEvent&)
{
    m_dragging = false;
}
