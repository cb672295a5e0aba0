/*
 * Remembers the pictures of gated buttons for a later restore and passes the administrator check
 * on to CSystemSetupRules. KeepGatedPictures must run before the pictures are replaced, as it
 * copies what the buttons show at that moment.
 */
#include "ui/CGatedToolBar.h"

#include "app/CQuizSession.h"
#include "app/CResponseApp.h"
#include "roster/CLoginDlg.h"
#include "ui/CFormsButton.h"
#include "ui/CSystemSetupRules.h"
#include "ui/ColorRef.h"

CGatedToolBar::CGatedToolBar(wxWindow* parent, int id)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL)
{
    SetBackgroundColour(ColorFromRef(kDialogBackColor));
    Bind(wxEVT_CHAR_HOOK, &CGatedToolBar::OnCharHook, this);
}

void CGatedToolBar::ShowLogin()
{
    CLoginDlg::RunLogin(this);
}

void CGatedToolBar::KeepGatedPictures(std::initializer_list<CFormsButton*> buttons)
{
    // The pointers are not owned and repeated calls append, so the buttons must still exist at
    // each restore.
    for (CFormsButton* button : buttons)
        m_gatedPictures.emplace_back(button, button->GetPicture());
}

void CGatedToolBar::RestoreGatedPictures()
{
    for (auto& [button, picture] : m_gatedPictures)
        button->SetPicture(picture);
}

bool CGatedToolBar::PassAdminGate(const std::function<void()>& onLoggedIn)
{
    // The login state goes in as a function, so it can be asked again after the dialog.
    return CSystemSetupRules::PassAdminGate([] { return theApp.IsAdminLoggedIn(); },
                                            [this] { ShowLogin(); }, onLoggedIn, g_quizSession);
}

void CGatedToolBar::OnCharHook(wxKeyEvent& event)
{
    // Esc must not reach the main window, where it would close the program.
    if (event.GetKeyCode() == WXK_ESCAPE)
        return;
    event.Skip();
}
