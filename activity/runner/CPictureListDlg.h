#pragma once

#include "activity/runner/CPictureListModel.h"
#include "ui/CIconDialog.h"

#include <wx/bitmap.h>

#include <array>

class CDragNumberWnd;
class CFreeStyle;
class CFormsButton;
class CQuestionNoWnd;
class wxRadioButton;
class wxPanel;
class wxScrollBar;
class wxStaticBitmap;

// The picture list of a free-style activity: the question pictures as
// thumbnails, four at a time over a scroll bar, a larger preview with the
// question number, and the commands that take a new picture from the
// screen (Add) or replace the selected one (Modify) and move between them.
// The rules are the run's CPictureListModel; each move's notices reach the
// run window through CFreeStyle.
class CPictureListDlg : public CIconDialog
{
public:
    enum
    {
        IDD = 356,
        IDC_SCROLL = 1009,
        IDC_SHOW = 1015,
        IDC_MODIFY = 1415,
        IDC_ADD = 1416,
        IDC_PREVIOUS = 1027,
        IDC_NEXT = 1028,
        IDC_CREATE = 1,
        IDC_EXIT = 1024,
    };
    static constexpr int THUMB_SIZE = 100;
    static constexpr unsigned STR_NO_CAPTURE = 61205;

    // `runWindow` steps aside while a picture is taken; `questionScreen`
    // shows a cut picture.
    CPictureListDlg(wxWindow* runWindow, CFreeStyle& rules, CQuestionNoWnd& questionScreen);

    void OnInitDialog();
    // Create Picture (button 1): the run window steps aside, the teacher
    // cuts a picture, the list comes back.
    void CreatePicture();
    // The run window's Cut Picture: the list stays hidden, and the picture
    // goes on the question screen where it was cut from.
    bool CutPicture();
    void ShowNext();
    void ShowPrevious();
    void ClickThumbnail(int k);
    // Redraws the thumbnails, the preview and the controls from the model.
    void RefreshView();
    // A notice to the preview panel.
    void ShowNumber(int number);

    CDragNumberWnd* GetNumberWnd() const { return m_numberWnd; }
    wxStaticBitmap* GetThumbnail(int k) const { return m_thumbs[static_cast<size_t>(k - 1)]; }
    wxScrollBar* GetScrollBar() const { return m_scroll; }
    CPictureListModel& Model();

    wxBitmap m_currentBitmap;
    wxRect m_captureRect;

private:
    bool TakePicture(bool cut);
    void Deliver(const std::vector<CPictureListModel::Notice>& notices);
    void ReadMode();
    void PaintFrames();

    wxWindow* m_runWindow;
    CFreeStyle& m_rules;
    CQuestionNoWnd& m_questionScreen;
    std::array<wxStaticBitmap*, CPictureListModel::THUMBS> m_thumbs{};
    std::array<wxPanel*, CPictureListModel::THUMBS> m_frames{};
    wxScrollBar* m_scroll = nullptr;
    CDragNumberWnd* m_numberWnd = nullptr;
    wxRadioButton* m_modify = nullptr;
    wxRadioButton* m_add = nullptr;
    int m_hoverId = 0;
};
