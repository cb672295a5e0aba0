/*
 * Shows the captured pictures as a scrolling column of thumbnails with a large preview, and takes
 * new captures. The list's state lives in the model owned by the free-style rules: a click, a step
 * or a capture changes the model, which returns notices. Deliver passes these to the preview, the
 * question screen or the run, and RefreshView then redraws everything from the model. Captures
 * from the dialog and from CutPicture share TakePicture, which differs only in whether windows are
 * hidden and the question screen is shown.
 */
#include "activity/runner/CPictureListDlg.h"

#include "activity/runner/CFreeStyle.h"
#include "activity/runner/CPictureExport.h"
#include "activity/runner/CQuestionNoWnd.h"
#include "activity/runner/CRunScreen.h"
#include "app/CQuizSession.h"
#include "app/CResponseApp.h"
#include "res/StringTable.h"
#include "ui/CDragNumberWnd.h"
#include "ui/CFormsButton.h"
#include "ui/CScreenCaptureDlg.h"
#include "ui/CUiService.h"
#include "ui/LoadBitmapFile.h"

#include <wx/dcclient.h>
#include <wx/image.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/scrolbar.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/utils.h>

#include <algorithm>

namespace
{
using Notice = CPictureListModel::Notice;
constexpr int kPreviewWidth = 360, kPreviewHeight = 300;
} // namespace

CPictureListDlg::CPictureListDlg(wxWindow* runWindow, CFreeStyle& rules,
                                 CQuestionNoWnd& questionScreen)
    : CIconDialog(IDD, runWindow, "Picture List", wxCAPTION | wxSTAY_ON_TOP),
      m_runWindow(runWindow), m_rules(rules), m_questionScreen(questionScreen)
{
    SetKeyFilter(FilterEnterAndEsc);
    auto* list = new wxStaticBoxSizer(wxHORIZONTAL, this, "Picture list");
    auto* thumbs = new wxBoxSizer(wxVERTICAL);
    for (int k = 1; k <= CPictureListModel::THUMBS; ++k)
    {
        // The frame around a thumbnail: green under the mouse, blue selected.
        auto* frame = new wxPanel(list->GetStaticBox(), wxID_ANY);
        auto* thumb =
            new wxStaticBitmap(frame, CPictureListModel::IDC_THUMB_FIRST + k - 1, wxBitmap(),
                               wxDefaultPosition, wxSize(THUMB_SIZE, THUMB_SIZE));
        thumb->SetMinSize(wxSize(THUMB_SIZE, THUMB_SIZE));
        auto* inner = new wxBoxSizer(wxVERTICAL);
        // The 3 pixels left around the thumbnail are the part of the frame that stays visible, and
        // so the part PaintFrames colours.
        inner->Add(thumb, 0, wxALL, 3);
        frame->SetSizer(inner);
        thumb->Bind(wxEVT_LEFT_DOWN, [this, k](wxMouseEvent&) { ClickThumbnail(k); });
        thumb->Bind(wxEVT_ENTER_WINDOW,
                    [this, k](wxMouseEvent&)
                    {
                        // A thumbnail without a question leaves m_hoverId at 0, so an empty place
                        // does not light up.
                        m_hoverId = Model().ThumbnailQuestion(k)
                                        ? CPictureListModel::IDC_THUMB_FIRST + k - 1
                                        : 0;
                        PaintFrames();
                    });
        thumb->Bind(wxEVT_LEAVE_WINDOW,
                    [this](wxMouseEvent&)
                    {
                        m_hoverId = 0;
                        PaintFrames();
                    });
        // Thumbnails are counted from 1 in the model and from 0 in these arrays.
        m_thumbs[static_cast<size_t>(k - 1)] = thumb;
        m_frames[static_cast<size_t>(k - 1)] = frame;
        thumbs->Add(frame, 0, wxALL, 2);
    }
    list->Add(thumbs);
    m_scroll = new wxScrollBar(list->GetStaticBox(), IDC_SCROLL, wxDefaultPosition, wxDefaultSize,
                               wxSB_VERTICAL);
    list->Add(m_scroll, 0, wxEXPAND | wxALL, 2);
    // The arrows and the page areas do the same: one ScrollUp or ScrollDown of the model, then a
    // redraw that puts the bar where the model says.
    m_scroll->Bind(wxEVT_SCROLL_LINEUP,
                   [this](wxScrollEvent&) { Model().ScrollUp(), RefreshView(); });
    m_scroll->Bind(wxEVT_SCROLL_PAGEUP,
                   [this](wxScrollEvent&) { Model().ScrollUp(), RefreshView(); });
    m_scroll->Bind(wxEVT_SCROLL_LINEDOWN,
                   [this](wxScrollEvent&) { Model().ScrollDown(), RefreshView(); });
    m_scroll->Bind(wxEVT_SCROLL_PAGEDOWN,
                   [this](wxScrollEvent&) { Model().ScrollDown(), RefreshView(); });
    m_scroll->Bind(wxEVT_SCROLL_THUMBRELEASE,
                   [this](wxScrollEvent& e)
                   {
                       // The model has no call here to jump to a position, so it is stepped until
                       // it matches the bar: released at 5, ScrollDown repeats until the position
                       // is 5. The test against ScrollMax ends the loop when the bar asks for more
                       // than the model can reach.
                       while (Model().ScrollPosition() < e.GetPosition() &&
                              Model().ScrollPosition() < Model().ScrollMax())
                           Model().ScrollDown();
                       while (Model().ScrollPosition() > e.GetPosition())
                           Model().ScrollUp();
                       RefreshView();
                   });

    auto* show = new wxStaticBoxSizer(wxVERTICAL, this, "Picture Show");
    m_numberWnd = new CDragNumberWnd(show->GetStaticBox(), wxSize(kPreviewWidth, kPreviewHeight));
    m_numberWnd->SetMinSize(wxSize(kPreviewWidth, kPreviewHeight));
    // The preview calls this with the picture to show over the whole screen. The question screen
    // is sized and raised first, then given the number of the session's current question, which
    // need not be the one selected in the list.
    m_numberWnd->m_showFullScreen = [this](const wxBitmap& picture)
    {
        m_questionScreen.GetPicture()->SetBitmap(picture);
        wxRect screen = CRunScreen::Rect();
        m_questionScreen.SetSize(screen);
        m_questionScreen.Show();
        m_questionScreen.Raise();
        m_questionScreen.ShowQuestionNumber(m_rules.Session().m_currentQuestion);
    };
    show->Add(m_numberWnd, 1, wxEXPAND | wxALL, 4);

    auto* modes = new wxBoxSizer(wxHORIZONTAL);
    m_modify = new wxRadioButton(this, IDC_MODIFY, "Modify:", wxDefaultPosition, wxDefaultSize,
                                 wxRB_GROUP);
    m_add = new wxRadioButton(this, IDC_ADD, "Add:");
    modes->Add(m_modify, 0, wxALL, 4);
    modes->Add(m_add, 0, wxALL, 4);
    show->Add(modes);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    struct Button
    {
        int id;
        const char* caption;
    };
    for (Button b : {Button{IDC_PREVIOUS, "Previous"}, Button{IDC_NEXT, "Next"},
                     Button{IDC_CREATE, "Create Picture"}, Button{IDC_EXIT, "Exit"}})
        buttons->Add(new CFormsButton(this, b.id, b.caption, wxDefaultPosition, wxSize(96, 28)), 0,
                     wxALL, 3);
    show->Add(buttons);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { ShowPrevious(); }, IDC_PREVIOUS);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { ShowNext(); }, IDC_NEXT);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { CreatePicture(); }, IDC_CREATE);
    // Exit and the window's close only hide the dialog, so its selection, preview and scroll
    // position are there when it is shown again.
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { Hide(); }, IDC_EXIT);
    // Both buttons need the handler, because an event comes only from the button that becomes
    // checked.
    Bind(
        wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { ReadMode(); }, IDC_MODIFY);
    Bind(
        wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { ReadMode(); }, IDC_ADD);
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { Hide(); });

    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(list, 0, wxALL, 6);
    sizer->Add(show, 1, wxEXPAND | wxALL, 6);
    FinishLayout(sizer);
    // RefreshView touches the thumbnails, frames, scroll bar, radio buttons and preview, so all of
    // them must exist before this call.
    OnInitDialog();
}

CPictureListModel& CPictureListDlg::Model()
{
    return m_rules.m_pictures;
}

void CPictureListDlg::OnInitDialog()
{
    m_currentBitmap = wxBitmap();
    // SetValue sends no radio event, so the model's mode is set by hand on the next line to match.
    m_add->SetValue(true);
    Model().m_mode = CPictureListModel::MODE_ADD;
    // At the screen's top right corner.
    wxRect screen = CRunScreen::Rect();
    // GetRight is the last pixel inside the screen: with a right edge at 1919 and a width of 600
    // the dialog starts at 1919 + 1 - 600 = 1320.
    Move(screen.GetRight() + 1 - GetSize().x, screen.y);
    RefreshView();
}

void CPictureListDlg::ReadMode()
{
    Model().m_mode =
        m_modify->GetValue() ? CPictureListModel::MODE_MODIFY : CPictureListModel::MODE_ADD;
}

void CPictureListDlg::RefreshView()
{
    CPictureListModel& m = Model();
    const std::string dir = theApp.GetCaptureDir();
    for (int k = 1; k <= CPictureListModel::THUMBS; ++k)
    {
        wxStaticBitmap* thumb = GetThumbnail(k);
        int q = m.ThumbnailQuestion(k);
        // The q == 0 test comes first, so no file is looked for in an empty place. A file that
        // does not load also ends in an empty bitmap, which clears the picture left from the
        // previous scroll position.
        if (q == 0 ||
            !LoadBitmapFile(*thumb, CPictureExport::PicturePath(dir, q), THUMB_SIZE, THUMB_SIZE))
            thumb->SetBitmap(wxBitmap());
    }
    // With a thumb size of 1 the range has to be one more than the highest position: a ScrollMax
    // of 4 gives a range of 5 and positions 0 to 4.
    if (m.ScrollEnabled())
        m_scroll->SetScrollbar(m.ScrollPosition(), 1, m.ScrollMax() + 1, 1);
    m_scroll->Enable(m.ScrollEnabled());
    m_modify->Enable(m.ModeEnabled());
    m_add->Enable(m.ModeEnabled());
    PaintFrames();
    // With nothing selected, or a file that fails to load, the preview keeps the picture it had.
    if (int q = m.SelectedQuestion())
    {
        wxImage picture;
        if (picture.LoadFile(CPictureExport::PicturePath(dir, q), wxBITMAP_TYPE_BMP))
            m_numberWnd->SetPicture(wxBitmap(picture));
    }
    Refresh();
}

void CPictureListDlg::ShowNumber(int number)
{
    m_numberWnd->ShowNumber(number);
    RefreshView();
}

bool CPictureListDlg::TakePicture(bool cut)
{
    CPictureListModel& m = Model();
    // The model's mode is brought in line with the radio buttons before the model is asked whether
    // this capture adds a picture.
    ReadMode();
    // Both refusals come before any window is hidden, so returning here leaves nothing to restore.
    if (m.AddsPicture() && m.Full())
    {
        CUiService::MessageId(61202, wxOK | wxICON_INFORMATION, this);
        return false;
    }
    if (!CScreenCaptureDlg::CanCapture())
    {
        CUiService::MessageId(STR_NO_CAPTURE, wxOK | wxICON_INFORMATION, this);
        return false;
    }
    // Null when the run window is not a top-level window; minimising and restoring are then
    // skipped.
    auto* run = dynamic_cast<wxTopLevelWindow*>(m_runWindow);
    if (!cut)
    {
        Hide();
        if (run)
            run->Iconize(true);
        // The screen is free of the program's windows before it is copied.
        wxMilliSleep(200);
        // Lets the pending hide and repaint events be handled before the picker opens.
        wxYield();
    }
    // Read before the picker runs and kept, because PictureTaken changes the model afterwards and
    // the count below must use the number the picker was given.
    const int number = m.PickerNumber();
    m_rules.Session().m_showQuestionNo = 1;
    CScreenCaptureDlg picker(nullptr);
    picker.m_pictureNumber = number;
    const bool ok = CUiService::RunModal(picker) == wxID_OK;
    // Reset before the result is looked at, so a cancelled capture clears it as well.
    m_rules.Session().m_showQuestionNo = 0;
    if (ok && picker.m_capturedBitmap.IsOk())
    {
        // Taking an earlier picture again must not lower the count: with 5 captured, redoing
        // number 2 leaves 5, and number 6 makes it 6.
        theApp.m_captureCount = std::max(theApp.m_captureCount, number);
        m_currentBitmap = picker.m_capturedBitmap;
        m_captureRect = picker.GetSelection();
        m_numberWnd->SetPicture(m_currentBitmap);
        if (cut)
        {
            // A cut picture is placed on the question screen at the spot where it was selected.
            m_questionScreen.SetPicture(m_currentBitmap, m_captureRect.GetPosition());
            m_questionScreen.Show();
        }
        Deliver(m.PictureTaken(cut, m_rules.Session().m_currentQuestion));
        RefreshView();
    }
    // Undoes the hiding above, and sits outside the success branch so that the windows also come
    // back after a cancelled capture.
    if (!cut)
    {
        if (run)
            run->Iconize(false);
        Show();
    }
    return ok;
}

void CPictureListDlg::Deliver(const std::vector<CPictureListModel::Notice>& notices)
{
    // Its own panels hear of its moves here; the run window's notices go to
    // the run in their order.
    for (const Notice& n : notices)
    {
        // Each notice is handled before the next is looked at. Those for the run are passed on one
        // at a time, as a list of one, because collecting them would change their order against
        // the two panels handled here.
        if (n.target == Notice::NUMBER_WINDOW)
            m_numberWnd->ShowNumber(n.number);
        else if (n.target == Notice::QUESTION_SCREEN)
            m_questionScreen.ShowQuestionNumber(n.number);
        else
            m_rules.Deliver({n});
    }
}

void CPictureListDlg::CreatePicture()
{
    TakePicture(false);
}

bool CPictureListDlg::CutPicture()
{
    // True when the picker was closed with OK, false when it was cancelled or the capture was
    // refused.
    return TakePicture(true);
}

void CPictureListDlg::ShowNext()
{
    // The model moves first and its notices go out before the redraw, since RefreshView reads the
    // selection and scroll position the move has just set.
    Deliver(
        Model().ShowNext(theApp.GetPicturesDir(), theApp.GetCaptureDir(), theApp.m_captureCount));
    RefreshView();
}

void CPictureListDlg::ShowPrevious()
{
    Deliver(Model().ShowPrevious());
    RefreshView();
}

void CPictureListDlg::ClickThumbnail(int k)
{
    Deliver(Model().ClickThumbnail(k));
    RefreshView();
}

void CPictureListDlg::PaintFrames()
{
    for (int k = 1; k <= CPictureListModel::THUMBS; ++k)
    {
        const int id = CPictureListModel::IDC_THUMB_FIRST + k - 1;
        wxPanel* frame = m_frames[static_cast<size_t>(k - 1)];
        // The mouse is tested before the selection, so a selected frame turns green while hovered
        // and goes back to blue when the mouse leaves. Any other frame takes the dialog's own
        // background and so seems to vanish.
        frame->SetBackgroundColour(id == m_hoverId              ? wxColour(0, 255, 0)
                                   : id == Model().SelectedId() ? wxColour(0, 0, 255)
                                                                : GetBackgroundColour());
        // Setting the colour does not repaint the panel by itself.
        frame->Refresh();
    }
}
