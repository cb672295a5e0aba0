#pragma once

// What the main window's tool pages share: their buttons each open a tool,
// some behind the administrator gate. The main window puts its padlock on
// the gated buttons while nobody is logged in, so the page keeps their own
// pictures and gives them back once an administrator logs in at the gate.
// Esc stops at the page.

#include <wx/bitmap.h>
#include <wx/panel.h>

#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

class CFormsButton;
class wxKeyEvent;

class CGatedToolBar : public wxPanel
{
protected:
    CGatedToolBar(wxWindow* parent, int id);

    // Shows the login dialog modally; the gate reads theApp's flag after it.
    virtual void ShowLogin();

    // Keeps the pictures `buttons` show now as their own.
    void KeepGatedPictures(std::initializer_list<CFormsButton*> buttons);
    // Gives the gated buttons their own pictures back.
    void RestoreGatedPictures();
    // True when the button may act: an administrator is logged in, or the
    // login (run with the session busy) logged one in, after which
    // `onLoggedIn` runs.
    bool PassAdminGate(const std::function<void()>& onLoggedIn);

private:
    void OnCharHook(wxKeyEvent& event);

    std::vector<std::pair<CFormsButton*, wxBitmap>> m_gatedPictures;
};
