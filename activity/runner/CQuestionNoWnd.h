#pragma once

#include <wx/bitmap.h>
#include <wx/frame.h>

class CAppMessageEvent;
class CColorStatic;
struct CRunCommandFlags;
class wxStaticBitmap;

// The question screen of free-style activities: black, over the whole
// screen, with the cut question picture where it was cut from and the
// question number in large white letters at the bottom left. While it shows
// a question the slide pages cannot be turned; a double-click puts it away.
// The picture can be dragged.
class CQuestionNoWnd : public wxFrame
{
public:
    enum
    {
        IDD = 362,
        IDC_NUMBER = 1047,
        IDC_PICTURE = 1454,
    };
    static constexpr int WM_FREESTYLE_GOTO = 0x4DB;

    // `flags`: the run window's command flags whose page commands it holds.
    CQuestionNoWnd(wxWindow* parent, CRunCommandFlags& flags);

    void OnInitDialog();
    // Shows "Qu: " and the number, and takes the mode's page commands over.
    void ShowQuestionNumber(int question);
    // Hides the screen and gives the page commands back.
    void PutAway();
    // The cut picture at its place on the screen.
    void SetPicture(const wxBitmap& picture, const wxPoint& at);

    CColorStatic* GetNumberLabel() const { return m_numberLabel; }
    wxStaticBitmap* GetPicture() const { return m_picture; }

    int m_savedNextEnable = 0;
    int m_savedPrevEnable = 0;

private:
    // The Next Page and Previous Page flags of the current mode's menu, or
    // null in modes whose pages the screen leaves alone.
    bool PageFlags(int*& next, int*& prev);
    void OnAppMessage(CAppMessageEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);

    CRunCommandFlags& m_flags;
    CColorStatic* m_numberLabel = nullptr;
    wxStaticBitmap* m_picture = nullptr;
    bool m_dragging = false;
    wxPoint m_dragOrigin;
    wxPoint m_dragStart;
    bool m_holdingPages = false;
};
