#pragma once

// Base of the program's dialogs: the program's colours (light blue back,
// black text), the application icon, an optional Enter/Esc filter and the
// fitting to the dialog's sizer, so each dialog only builds its controls.

#include <functional>
#include <optional>
#include <wx/dialog.h>
// after the dialog, so the weak reference sees it is trackable
#include <wx/evtloop.h>
#include <wx/icon.h>
#include <wx/weakref.h>

#include <map>
#include <vector>

class CFormsButton;

class wxSizer;

class CIconDialog : public wxDialog
{
public:
    // Which keys the dialog swallows instead of letting them close it.
    enum KeyFilter
    {
        FilterNone = 0,
        FilterEnter = 1,
        FilterEsc = 2,
        FilterEnterAndEsc = FilterEnter | FilterEsc,
    };

    // `templateId` becomes the window id, as control ids do.
    CIconDialog(int templateId, wxWindow* parent, const wxString& title = wxString(),
                long style = wxDEFAULT_DIALOG_STYLE);

    ~CIconDialog() override;

    int GetTemplateId() const { return m_templateId; }

    // Esc, unless filtered, sends the wxID_CANCEL command, which ends the
    // dialog with wxID_CANCEL unless the dialog binds it itself. A filtered
    // Return still presses a focused button: the filter keeps Return from
    // closing the dialog, not from pressing what the teacher chose.
    void SetKeyFilter(int filter) { m_keyFilter = filter; }
    int GetKeyFilter() const { return m_keyFilter; }
    // True when a press of `keyCode`, with the current focus, is swallowed.
    bool SwallowsKey(int keyCode) const;

    // A dialog is at least as wide as its title, also after a new title.
    void SetTitle(const wxString& title) override;
    // A modal run ends when the dialog is destroyed by anyone, so no caller
    // stays waiting in a loop whose window is gone; a dialog beneath a run
    // goes once that run has ended.
    bool Destroy() override;
    // A dialog opens wholly inside its display's work area.
    bool Show(bool show = true) override;
    int ShowModal() override;
    bool IsModal() const override;
    void EndModal(int retCode) override;

    // Tells the user a typed or pasted text was longer than the `limit`
    // characters its field takes (a field with SetMaxLength calls it).
    void ShowLimitMessage(int limit);

    // Dialog units to pixels, for layouts given in dialog units.
    wxSize Dlu(int x, int y) const;
    wxPoint DluPoint(int x, int y) const;

    // Ends the dialog with `code`: the modal run when there is one, else
    // (a dialog driven without being shown) it is hidden.
    void EndDialog(int code);
    // Enter ends the dialog with `code`, as a default button would: a box
    // whose one button is drawn has no default button the toolkit presses.
    void EndOnEnter(int code);
    // Enter runs `action` instead, for a dialog whose OK does more than end.
    void OnEnter(std::function<void()> action);
    // The dialog's default button: Return presses it wherever the focus is,
    // except on another button, which Return presses itself (as Space does),
    // and where the dialog swallows Return. `id` is a drawn button's, or the
    // command of a hidden default button (wxID_OK ends the dialog).
    void SetDefaultButton(int id) { m_defaultId = id; }
    int GetDefaultButton() const { return m_defaultId; }
    // The enabled drawn button of this dialog that has the focus, if any.
    CFormsButton* FocusedButton() const;
    // A press of `keyCode` (unmodified, wherever the focus is) clicks the
    // drawn button `buttonId`: a button captioned after a key of the
    // teacher's remote answers the keyboard's key of that name too.
    void ClickOnKey(int keyCode, int buttonId) { m_keyButtons[keyCode] = buttonId; }

protected:
    // Sets `sizer` on the dialog, fits the dialog to it and centres it.
    void FinishLayout(wxSizer* sizer);
    // Puts the dialog's top-left corner at the screen point `at`, and there
    // again once it is on the screen: a window manager places a dialog that
    // belongs to another window its own way (over its parent) when it maps it.
    void PlaceAt(const wxPoint& at);
    // Lays out `label` over the "F1" OK and "F2" Cancel picture buttons that
    // the teacher remote's keys press, and finishes the layout; the buttons
    // are returned for the caller's bindings.
    void LayOutRemoteOkCancel(wxWindow* label, int okId, int cancelId, CFormsButton*& ok,
                              CFormsButton*& cancel);

    // ShowModal then runs a loop of its own that locks only these windows
    // (disabled, their input grab lifted) instead of the toolkit's modal
    // grab, so the dialog's own top-level pop-ups and windows opened beside
    // it keep taking clicks and keys.
    void LockOnlyDuringModal(std::vector<wxWindow*> windows);

private:
    void OnCharHook(wxKeyEvent& event);
    int RunOwnLoop();

    int m_templateId;
    std::optional<wxPoint> m_placedAt;
    int m_placeChecks = 0;
    wxIcon m_hIcon;
    int m_keyFilter = FilterNone;
    int m_defaultId = wxID_NONE;
    std::map<int, int> m_keyButtons; // key code to drawn button id
    bool m_destroyAfterModal = false;
    // What the program last asked for, as against what the toolkit reports.
    bool m_wantShown = false;
    bool m_lockOnly = false;
    std::vector<wxWeakRef<wxWindow>> m_lockedDuringModal;
    wxGUIEventLoop* m_ownLoop = nullptr;
};
