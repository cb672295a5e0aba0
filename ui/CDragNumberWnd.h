#pragma once

#include <wx/bitmap.h>
#include <wx/panel.h>

#include <functional>

class CAppMessageEvent;
class CColorStatic;
class wxStaticBitmap;

// The preview panel inside the picture list: the current question's
// picture, which the teacher can drag about inside the panel (it is not
// held inside), and "Qu: " with the question number. A double click, once
// a picture was taken in the activity, hands the picture to the question
// screen shown over the whole screen.
class CDragNumberWnd : public wxPanel
{
public:
    enum
    {
        IDD = 353,
        IDC_NUMBER = 1047,
        IDC_PICTURE = 1454,
    };
    static constexpr int WM_FREESTYLE_GOTO = 0x4DB;

    CDragNumberWnd(wxWindow* parent, const wxSize& size);

    void OnInitDialog();
    // "Qu: " and the number, shown.
    void ShowNumber(int number);
    void SetPicture(const wxBitmap& picture);
    wxBitmap GetPicture() const;

    // The mouse, in the panel's client coordinates.
    void OnLeftDown(const wxPoint& at);
    void OnMotion(const wxPoint& at);
    void OnLeftUp();
    void OnLeftDoubleClick();

    CColorStatic* GetNumberText() const { return m_numberText; }
    wxStaticBitmap* GetPictureCtrl() const { return m_picture; }

    // Where a double click sends the picture: the owner's question screen.
    std::function<void(const wxBitmap&)> m_showFullScreen;

private:
    void OnAppMessage(CAppMessageEvent& event);
    wxPoint ClientPoint(wxMouseEvent& event) const;

    CColorStatic* m_numberText = nullptr;
    wxStaticBitmap* m_picture = nullptr;
    int m_grabX = 0, m_grabY = 0;
    bool m_bDragging = false;
    int m_pictureLeft = 0, m_pictureTop = 0;
};
