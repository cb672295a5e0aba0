#pragma once

#include <wx/bitmap.h>
#include <wx/frame.h>

#include <functional>

class wxStaticText;

// A borderless panel the run screens put behind the bar or over the slide
// show: full screen in Roll Call and Quick Grouping (with the background
// picture), or a smaller notice such as the homework's test ID and title. A
// press on it closes the result windows the run window has open.
class CBackdropDlg : public wxFrame
{
public:
    enum
    {
        IDD = 174,
        IDC_LABEL = 1109,
    };

    explicit CBackdropDlg(wxWindow* parent);

    // Centres the window; in Homework with a presentation quiz, Roll Call
    // and Quick Grouping it loads the background picture at screen size.
    void OnInitDialog();
    void SetLabel(const wxString& text, unsigned backColor);
    wxStaticText* GetLabelCtrl() const { return m_label; }
    bool HasPicture() const { return m_background.IsOk(); }
    // What a press on the backdrop closes (the run window's result pop-ups).
    void SetPopupCloser(std::function<void()> closer) { m_closePopups = std::move(closer); }

private:
    void PlaceCentred();
    void OnPaint(wxPaintEvent& event);
    void OnPress(wxMouseEvent& event);

    wxStaticText* m_label = nullptr;
    wxBitmap m_background;
    std::function<void()> m_closePopups;
};
