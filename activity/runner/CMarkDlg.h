#pragma once

#include "ui/CIconDialog.h"

#include <vector>

class CAppMessageEvent;
class wxRadioButton;

// The teacher's mark for a student who answered a hand orally: 10 points
// down to -10 in steps of 2, chosen with the remote's Up and Down keys.
// OK, and closing it from the remote, leave the checked points in `points`.
class CMarkDlg : public CIconDialog
{
public:
    enum
    {
        IDD = 324,
        IDC_FIRST_RADIO = 1415, // "10 point" .. 1425 "-10 point"
        IDC_OK = 1027,
    };
    static constexpr int WM_MARK_UP = 0x4C9;
    static constexpr int WM_MARK_DOWN = 0x4CA;
    // The remote's OK and Exit keys close it as the window's close would.
    static constexpr int WM_CLOSE_KEY = 0x0010;

    CMarkDlg(wxWindow* parent, int& points);

    void OnInitDialog();
    void OnMarkUp();
    void OnMarkDown();
    // OK, or the window closed from the remote: the checked points count.
    void TakePoints();

    int m_selection = 0; // 0 = 10 points .. 10 = -10 points

private:
    void OnAppMessage(CAppMessageEvent& event);
    void ShowSelection();

    int& m_points;
    std::vector<wxRadioButton*> m_radios;
};
