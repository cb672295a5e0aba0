#include "ui/CIconDialog.h"

#include "ui/CFormsButton.h"
#include "ui/CModalRuns.h"
#include "ui/CNativeWindowWatch.h"
#include "ui/CResBitmaps.h"
#include "ui/CSessionEnd.h"
#include "ui/CUiService.h"
#include "ui/CWindowLock.h"
#include "ui/CWorkArea.h"
#include "ui/ColorRef.h"
#include "ui/FitTitle.h"

#include <wx/button.h>
#include <wx/modalhook.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

CIconDialog::CIconDialog(int templateId, wxWindow* parent, const wxString& title, long style)
    : m_templateId(templateId)
{
    Create(parent, templateId, title, wxDefaultPosition, wxDefaultSize, style);
    // Set before any child exists, so the children inherit the colours.
    SetBackgroundColour(ColorFromRef(kDialogBackColor));
    SetForegroundColour(ColorFromRef(kBlackColor));
    m_hIcon = CResBitmaps::AppIcon();
    if (m_hIcon.IsOk())
        SetIcon(m_hIcon);
    Bind(wxEVT_CHAR_HOOK, &CIconDialog::OnCharHook, this);
    // On a busy machine the toolkit can hear of the mapping only after the
    // dialog was closed again (a remote's key closed it at once); it then
    // marks the dialog shown, though the window manager takes it off the
    // screen. A closed dialog stays closed.
    Bind(wxEVT_SHOW,
         [this](wxShowEvent& event)
         {
             event.Skip();
             if (event.GetEventObject() == this && event.IsShown() && !m_wantShown)
                 Hide();
         });
}

void CIconDialog::SetTitle(const wxString& title)
{
    wxDialog::SetTitle(title);
    if (GetSizer())
        FitTitle(*this);
}

bool CIconDialog::Destroy()
{
    // A message or dialog opened over this one returns to code of this
    // dialog: it goes after that.
    if (CModalRuns::PutOffDestroy(*this))
        return true;
    if (!IsModal())
        return wxDialog::Destroy();
    // The window goes once its loop has returned, not under it.
    m_destroyAfterModal = true;
    EndModal(wxID_CANCEL);
    return true;
}

bool CIconDialog::Show(bool show)
{
    const bool opening = show && !IsShown();
    m_wantShown = show;
    if (opening)
        CWorkArea::KeepInside(*this);
    const bool changed = wxDialog::Show(show);
    if (opening && m_placedAt)
    {
        // The manager's placement comes with the mapping, after this call.
        m_placeChecks = 2;
        CallAfter(
            [this]
            {
                if (IsShown() && m_placedAt && GetPosition() != *m_placedAt)
                    Move(*m_placedAt);
            });
    }
    return changed;
}

void CIconDialog::PlaceAt(const wxPoint& at)
{
    m_placedAt = at;
    Move(at);
    Bind(wxEVT_MOVE,
         [this](wxMoveEvent& event)
         {
             event.Skip();
             if (m_placeChecks <= 0 || !m_placedAt || GetPosition() == *m_placedAt)
                 return;
             --m_placeChecks;
             CallAfter(
                 [this]
                 {
                     if (IsShown() && GetPosition() != *m_placedAt)
                         Move(*m_placedAt);
                 });
         });
}

int CIconDialog::ShowModal()
{
    // Nobody answers while the session ends.
    if (CSessionEnd::IsEnding())
    {
        SetReturnCode(wxID_CANCEL);
        return wxID_CANCEL;
    }
    // The parent destroyed under the loop would delete this dialog with its
    // children, though its opener still holds it: it leaves the parent and
    // its run ends instead.
    wxWeakRef<wxWindow> parent = GetParent();
    auto leaveParent = [this](wxWindowDestroyEvent& event)
    {
        event.Skip();
        if (event.GetEventObject() != GetParent())
            return;
        if (IsModal())
            EndModal(wxID_CANCEL);
        GetParent()->RemoveChild(this);
        SetParent(nullptr);
    };
    if (parent)
        parent->Bind(wxEVT_DESTROY, leaveParent);
    int code;
    {
        // A window destroyed on the display by another program ends the run.
        CNativeWindowWatch watch(*this,
                                 [this]
                                 {
                                     if (IsModal())
                                         EndModal(wxID_CANCEL);
                                 });
        if (m_lockOnly)
        {
            // Its own loop is a modal run like the toolkit's.
            code = wxModalDialogHook::CallEnter(this);
            if (code == wxID_NONE)
            {
                wxModalDialogHookExitGuard exit(this);
                code = RunOwnLoop();
            }
        }
        else
            code = wxDialog::ShowModal();
    }
    if (parent)
        parent->Unbind(wxEVT_DESTROY, leaveParent);
    if (m_destroyAfterModal)
        wxDialog::Destroy();
    return code;
}

int CIconDialog::RunOwnLoop()
{
    std::vector<wxWindow*> windows;
    for (const auto& w : m_lockedDuringModal)
        if (w)
            windows.push_back(w.get());
    CWindowLock lock(windows);
    Show();
    Raise();
    wxGUIEventLoop loop;
    m_ownLoop = &loop;
    loop.Run();
    m_ownLoop = nullptr;
    return GetReturnCode();
}

bool CIconDialog::IsModal() const
{
    return m_ownLoop || wxDialog::IsModal();
}

void CIconDialog::EndModal(int retCode)
{
    if (!m_ownLoop)
    {
        wxDialog::EndModal(retCode);
        return;
    }
    // Not modal any more before hiding: hiding a modal dialog ends it.
    wxGUIEventLoop* loop = m_ownLoop;
    m_ownLoop = nullptr;
    SetReturnCode(retCode);
    Hide();
    loop->Exit(retCode);
}

void CIconDialog::LockOnlyDuringModal(std::vector<wxWindow*> windows)
{
    m_lockOnly = true;
    m_lockedDuringModal.assign(windows.begin(), windows.end());
}

CIconDialog::~CIconDialog()
{
    // Deleted under a running modal loop: the loop must not outlive it.
    if (IsModal())
        EndModal(wxID_CANCEL);
}

wxSize CIconDialog::Dlu(int x, int y) const
{
    return ConvertDialogToPixels(wxSize(x, y));
}

wxPoint CIconDialog::DluPoint(int x, int y) const
{
    return ConvertDialogToPixels(wxPoint(x, y));
}

void CIconDialog::FinishLayout(wxSizer* sizer)
{
    SetSizerAndFit(sizer);
    FitTitle(*this);
    CentreOnParent();
}

void CIconDialog::LayOutRemoteOkCancel(wxWindow* label, int okId, int cancelId, CFormsButton*& ok,
                                       CFormsButton*& cancel)
{
    ok = new CFormsButton(this, okId, "\"F1\" OK");
    ok->SetPicture(CResBitmaps::Load(IDB_BUTTON_OK));
    cancel = new CFormsButton(this, cancelId, "\"F2\" Cancel");
    cancel->SetPicture(CResBitmaps::Load(IDB_BUTTON_CANCEL));
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(ok, 1, wxRIGHT, Dlu(6, 0).x);
    buttons->Add(cancel, 1);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(label, 0, wxALL, Dlu(7, 0).x);
    sizer->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, Dlu(7, 0).x);
    ClickOnKey(WXK_F1, okId);
    ClickOnKey(WXK_F2, cancelId);
    FinishLayout(sizer);
}

void CIconDialog::EndDialog(int code)
{
    SetReturnCode(code);
    if (IsModal())
        EndModal(code);
    else
        Hide();
}

void CIconDialog::EndOnEnter(int code)
{
    OnEnter([this, code] { EndDialog(code); });
}

void CIconDialog::OnEnter(std::function<void()> action)
{
    Bind(wxEVT_CHAR_HOOK,
         [this, action = std::move(action)](wxKeyEvent& event)
         {
             const int key = event.GetKeyCode();
             if ((key == WXK_RETURN || key == WXK_NUMPAD_ENTER) && !FocusedButton())
                 action();
             else
                 event.Skip();
         });
}

CFormsButton* CIconDialog::FocusedButton() const
{
    auto* button = dynamic_cast<CFormsButton*>(FindFocus());
    return button && button->IsEnabled() && wxGetTopLevelParent(button) == this ? button : nullptr;
}

void CIconDialog::ShowLimitMessage(int limit)
{
    CUiService::Message("Please enter no more than " + std::to_string(limit) + " characters.",
                        wxOK | wxICON_EXCLAMATION, this);
}

bool CIconDialog::SwallowsKey(int keyCode) const
{
    const bool enter = keyCode == WXK_RETURN || keyCode == WXK_NUMPAD_ENTER;
    const bool esc = keyCode == WXK_ESCAPE;
    if (esc)
        return (m_keyFilter & FilterEsc) != 0;
    if (!enter || !(m_keyFilter & FilterEnter))
        return false;
    // A multi-line text box still takes Enter as a line break.
    auto* text = dynamic_cast<wxTextCtrl*>(FindFocus());
    return !(text && text->IsMultiLine());
}

void CIconDialog::OnCharHook(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    const bool enter = key == WXK_RETURN || key == WXK_NUMPAD_ENTER;
    // The focused button takes Return in its own key handler.
    if (enter && FocusedButton())
    {
        event.Skip();
        return;
    }
    if (SwallowsKey(key))
        return;
    if (auto it = m_keyButtons.find(key);
        it != m_keyButtons.end() && event.GetModifiers() == wxMOD_NONE)
    {
        if (auto* button = dynamic_cast<CFormsButton*>(FindWindow(it->second)))
            button->Click();
        return;
    }
    if (enter && m_defaultId != wxID_NONE && event.GetModifiers() == wxMOD_NONE)
    {
        if (auto* button = dynamic_cast<CFormsButton*>(FindWindow(m_defaultId)))
            button->Click();
        else
        {
            wxCommandEvent press(wxEVT_BUTTON, m_defaultId);
            press.SetEventObject(this);
            ProcessWindowEvent(press);
        }
        return;
    }
    // wx lets Esc close a dialog only through a wxButton with the cancel id;
    // our dialogs use drawn buttons, so Esc cancels here, through the cancel
    // command a dialog may bind to.
    if (key == WXK_ESCAPE && event.GetModifiers() == wxMOD_NONE &&
        !dynamic_cast<wxButton*>(FindWindow(wxID_CANCEL)))
    {
        wxCommandEvent cancel(wxEVT_BUTTON, wxID_CANCEL);
        cancel.SetEventObject(this);
        ProcessWindowEvent(cancel);
        return;
    }
    event.Skip();
}
