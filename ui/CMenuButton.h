#pragma once

// A button split in a face and a drop-down arrow (the 20 rightmost pixels).
// A click on the face, or on the arrow when there is no menu, sends
// wxEVT_BUTTON; a click on the arrow opens the menu, whose commands go to
// the button's top-level window. A button that only carries a menu opens it
// from a press on its face too. The menu opens clear of the button: below
// it, or above it when it does not fit below, never under the pointer.

#include "ui/CCaptionLayout.h"
#include "ui/ColorRef.h"

#include <wx/control.h>
#include <wx/gdicmn.h>

#include <functional>
#include <memory>

class wxMenu;

class CMenuButton : public wxControl
{
public:
    enum State
    {
        StateNormal = 0,
        StateHover = 1,
        StateFacePressed = 2,
        StateArrowPressed = 3,
    };
    enum Part
    {
        PartNone,
        PartFace,
        PartArrow,
    };
    using MenuBuilder = std::function<std::unique_ptr<wxMenu>()>;

    CMenuButton(wxWindow* parent, wxWindowID id, const wxString& caption = wxString(),
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize);

    // Builds the drop-down menu each time it opens; an empty builder means
    // no menu, and the arrow then acts as part of the button.
    void SetMenu(MenuBuilder builder);
    bool HasMenu() const { return static_cast<bool>(m_menu); }
    // A press on the face opens the menu as the arrow does.
    void SetFaceOpensMenu(bool opens) { m_faceOpensMenu = opens; }
    // Where the menu of `menuHeight` pixels opens, in screen coordinates:
    // below the button when it fits on `display`, else above it.
    static wxPoint MenuPosition(const wxRect& button, int menuHeight, const wxRect& display);
    void SetCaption(const wxString& caption);
    void SetTextColor(COLORREF color);
    void SetBkColor(COLORREF color);
    // True when the face (not the arrow) was pressed last.
    bool GetPressed() const { return m_bPressed; }
    // While disabled, clicks are swallowed; the button keeps its look.
    void EnableButton(bool enable) { m_bEnabled = enable; }
    bool IsButtonEnabled() const { return m_bEnabled; }

    State GetState() const { return m_state; }
    Part HitPart(const wxPoint& point) const;
    wxRect GetFaceRect() const;
    wxRect GetArrowRect() const;

    wxVisualAttributes GetDefaultAttributes() const override;

protected:
    wxSize DoGetBestSize() const override;

private:
    void OnPaint(wxPaintEvent& event);
    void OnEnter(wxMouseEvent& event);
    void OnLeave(wxMouseEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void SetState(State state);
    void ShowMenu();

    State m_state = StateNormal;
    bool m_bPressed = false;
    bool m_bMenuShown = false;
    bool m_clickPending = false; // a press that a release on the button completes
    COLORREF m_textColor = kBlackColor;
    COLORREF m_bkColor;
    MenuBuilder m_menu;
    bool m_bEnabled = true;
    bool m_faceOpensMenu = false;
    CCaptionLayout m_caption; // as last drawn, ellipsized to the face
};
