// Free style's windows on their own: the screen-capture window cutting a
// region, the preview panel, and the picture list taking, showing and
// moving between pictures with its real buttons.
#include "activity/runner/CFreeStyle.h"
#include "activity/runner/CPictureExport.h"
#include "activity/runner/CPictureListDlg.h"
#include "activity/runner/CQuestionNoWnd.h"
#include "activity/runner/RunModes.h"
#include "app/CAppMessageEvent.h"
#include "app/CResponseApp.h"
#include "tests/runner/RunnerFixture.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/TestEnvironment.h"
#include "tests/ui/BmpWriter.h"
#include "ui/CColorStatic.h"
#include "ui/CDragNumberWnd.h"
#include "ui/CFormsButton.h"
#include "ui/CScreenCaptureDlg.h"
#include "ui/LoadBitmapFile.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/dcscreen.h>
#include <wx/radiobut.h>
#include <wx/statbmp.h>

#include <filesystem>
#include <fstream>

namespace
{

namespace fs = std::filesystem;

// Reads the whole file in binary mode, so bytes come back untranslated and an index equals a file
// offset. A file that cannot be opened gives an empty vector, so callers check that the file is
// readable before they index into the result.
std::vector<unsigned char> Bytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A capture folder for the test, the application's counter at 0.
class CaptureFolder
{
public:
    // Both settings live in the global theApp, so the folder object has to exist before the dialog
    // under test saves anything.
    CaptureFolder()
    {
        theApp.SetCaptureDir(m_dir.Path().string() + "/");
        theApp.m_captureCount = 0;
    }
    // The destructor body runs before m_dir is destroyed, so the application stops pointing at the
    // folder while it still exists.
    ~CaptureFolder() { theApp.SetCaptureDir({}); }
    fs::path Pic(int n) const { return m_dir / ("pic_" + std::to_string(n) + ".bmp"); }

private:
    testing_support::TempDir m_dir;
};

TEST(ScreenCapture, CutsTheSelectionAndSavesItNumbered)
{
    ASSERT_TRUE(CScreenCaptureDlg::CanCapture()) << "the test display is X11";
    CaptureFolder folder;
    auto* dlg = new CScreenCaptureDlg(nullptr);
    // Dragged from right to left and bottom to top: the region keeps its size.
    dlg->OnLeftDown({209, 129});
    // Nothing is selected until the pointer moves. The press point is taken one pixel further
    // right and down, so (209, 129) becomes the corner (210, 130), opposite (60, 50).
    dlg->OnMotion({60, 50});
    dlg->OnLeftUp();
    // wxRect built from two points includes both of them: 210 - 60 + 1 = 151 wide and 130 - 50 + 1
    // = 81 high, the size the bitmap and the file must have below.
    EXPECT_EQ(dlg->GetSelection(), wxRect(wxPoint(60, 50), wxPoint(210, 130)));
    // The top-left handle saves nothing but uses up a number.
    dlg->OnLeftDoubleClick({61, 51});
    EXPECT_EQ(theApp.m_captureCount, 1);
    EXPECT_FALSE(fs::exists(folder.Pic(1)));
    EXPECT_TRUE(dlg->IsShown() || !dlg->IsModal());
    // Inside the selection: saved under the next number.
    dlg->OnLeftDoubleClick({120, 90});
    // The counter went 0, 1, 2, so the file is pic_2.bmp and no pic_1.bmp exists.
    EXPECT_EQ(theApp.m_captureCount, 2);
    ASSERT_TRUE(dlg->m_capturedBitmap.IsOk());
    EXPECT_EQ(dlg->m_capturedBitmap.GetSize(), wxSize(151, 81));
    BitmapSize size;
    ASSERT_TRUE(ReadBitmapFileSize(folder.Pic(2), size));
    EXPECT_EQ(size, (BitmapSize{151, 81}));
    auto b = Bytes(folder.Pic(2));
    // Offset 10 of a BMP holds the start of the pixel data: 14 bytes of file header plus 40 of
    // info header is 54, which leaves no room for a colour table.
    EXPECT_EQ(b[10], 54) << "no palette";
    // Offset 28 is the bits per pixel, which follows the display: 32 above a depth of 24,
    // otherwise 24.
    EXPECT_EQ(b[28], wxDisplayDepth() > 24 ? 32 : 24);
    EXPECT_EQ(b[30], 0) << "uncompressed";
    dlg->Destroy();

    // A number given by the caller is kept; the bottom-left handle saves.
    dlg = new CScreenCaptureDlg(nullptr);
    dlg->m_pictureNumber = 7;
    dlg->OnLeftDown({10, 10});
    dlg->OnMotion({100, 80});
    dlg->OnLeftUp();
    // The selection runs from (11, 11) to (100, 80), so this point lies two pixels in from its
    // bottom-left corner.
    dlg->OnLeftDoubleClick({13, 78});
    EXPECT_TRUE(fs::exists(folder.Pic(7)));
    // Still 2 from the first dialog: a save under a preset number does not advance the counter.
    EXPECT_EQ(theApp.m_captureCount, 2);
    dlg->Destroy();
    // wxWidgets defers the deletion of a destroyed top-level window to idle time, so an idle pass
    // is run by hand here.
    wxTheApp->ProcessIdle();
}

TEST(ScreenCapture, MovesTheSelectionAndRightClicksClearThenClose)
{
    CaptureFolder folder;
    testing_support::ScriptedUi::Guard ui;
    auto* dlg = new CScreenCaptureDlg(nullptr);
    // A right click with nothing selected closes at once.
    int code = 0;
    ui->onModal = [&](wxDialog& d)
    {
        auto& c = dynamic_cast<CScreenCaptureDlg&>(d);
        c.OnRightDown();
        return c.GetReturnCode();
    };
    // The code starts at 0 so that wxID_CANCEL can only have come from the right click.
    dlg->SetReturnCode(0);
    dlg->OnRightDown();
    code = dlg->GetReturnCode();
    EXPECT_EQ(code, wxID_CANCEL);
    dlg->Destroy();

    dlg = new CScreenCaptureDlg(nullptr);
    dlg->SetReturnCode(0);
    dlg->OnLeftDown({20, 20});
    dlg->OnMotion({120, 70});
    dlg->OnLeftUp();
    // Dragging inside moves it; the bottom-right handle resizes it.
    dlg->OnLeftDown({60, 40});
    // The selection starts at (21, 21) to (120, 70); a drag of (10, 10) takes it to (31, 31) to
    // (130, 80).
    dlg->OnMotion({70, 50});
    dlg->OnLeftUp();
    EXPECT_EQ(dlg->GetSelection().GetTopLeft(), wxPoint(31, 31));
    // One pixel inside the corner (130, 80), which counts as the handle. The drag of (20, 20) then
    // moves only that corner, to (150, 100).
    dlg->OnLeftDown({129, 79});
    dlg->OnMotion({149, 99});
    dlg->OnLeftUp();
    EXPECT_EQ(dlg->GetSelection().GetBottomRight(), wxPoint(150, 100));
    // The first right click clears the selection, the second closes.
    dlg->OnRightDown();
    EXPECT_FALSE(dlg->HasSelection());
    EXPECT_EQ(dlg->GetReturnCode(), 0);
    dlg->OnRightDown();
    EXPECT_EQ(dlg->GetReturnCode(), wxID_CANCEL);
    dlg->Destroy();
    wxTheApp->ProcessIdle();
}

TEST(PreviewPanel, NumberDragAndDoubleClick)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "preview");
    // The panel is a child of the frame, so destroying the frame at the end removes it too.
    auto* panel = new CDragNumberWnd(frame, wxSize(300, 200));
    SendAppMessage(panel, CDragNumberWnd::WM_FREESTYLE_GOTO, 12);
    EXPECT_EQ(panel->GetNumberText()->GetLabel(), "Qu: 12");
    EXPECT_TRUE(panel->GetNumberText()->IsShown());

    wxBitmap picture(400, 100);
    panel->SetPicture(picture);
    wxPoint at = panel->GetPictureCtrl()->GetPosition();
    panel->OnLeftDown({50, 50});
    panel->OnMotion({-150, 250}); // beyond the panel's edge: not held inside
    panel->OnLeftUp();
    // The picture moves by the full pointer travel: -150 - 50 = -200 across and 250 - 50 = 200
    // down.
    EXPECT_EQ(panel->GetPictureCtrl()->GetPosition(), at + wxPoint(-200, 200));

    int shown = 0;
    panel->m_showFullScreen = [&](const wxBitmap& b)
    {
        ++shown;
        EXPECT_EQ(b.GetWidth(), 400);
    };
    // The double click calls m_showFullScreen only once the capture counter is above 0, so the
    // same click is tried with 0 and with 1.
    theApp.m_captureCount = 0;
    panel->OnLeftDoubleClick();
    EXPECT_EQ(shown, 0) << "nothing taken yet";
    theApp.m_captureCount = 1;
    panel->OnLeftDoubleClick();
    EXPECT_EQ(shown, 1);
    // The counter is global and no CaptureFolder resets it here, so it is put back by hand.
    theApp.m_captureCount = 0;
    frame->Destroy();
    wxTheApp->ProcessIdle();
}

// The picture list over a free-style run core, its pictures cut by a
// scripted teacher in the capture window.
class PictureListWindow : public RunnerTest
{
protected:
    void SetUp() override
    {
        fs::create_directories(m_dir / "Systems" / "Pictures");
        // The placeholder is 20 pixels wide, unlike any scripted cut, so a test can recognise it
        // by width.
        bmp_test::WriteBmp(m_dir / "Systems" / "Pictures" / CPictureListModel::PLACEHOLDER, 20, 10);
        theApp.m_installDir = m_dir.Path().string() + "/";
        SetUpSession(3, RunModes::NormalQuiz);
        core.BeginActivity(HOST_MT620, 1, true);
        ASSERT_TRUE(core.m_freeStyleRules.Begin(nullptr));
        m_screen = new CQuestionNoWnd(nullptr, core.m_flags);
        m_screen->Hide();
        m_run = new wxFrame(nullptr, wxID_ANY, "run");
        m_list = new CPictureListDlg(m_run, core.m_freeStyleRules, *m_screen);
        // The teacher selects a region and double-clicks inside it.
        m_ui->onModal = [this](wxDialog& d)
        {
            auto* picker = dynamic_cast<CScreenCaptureDlg*>(&d);
            // Any other dialog that opens is cancelled, and m_pickers counts capture windows only.
            if (!picker)
                return static_cast<int>(wxID_CANCEL);
            ++m_pickers;
            EXPECT_EQ(session.m_showQuestionNo, 1);
            picker->SetReturnCode(0);
            picker->OnLeftDown({100, 100});
            // Each cut is 10 pixels wider than the last. The region starts at x = 101, so the
            // second ends at 180 and is 80 wide, and the third ends at 190 and is 90 wide.
            picker->OnMotion({160 + 10 * m_pickers, 140});
            picker->OnLeftUp();
            picker->OnLeftDoubleClick({120, 120});
            return picker->GetReturnCode();
        };
    }
    void TearDown() override
    {
        // The list goes before its parent m_run, because destroying the parent would take the list
        // with it and leave m_list dangling.
        m_list->Destroy();
        m_run->Destroy();
        m_screen->Destroy();
        wxTheApp->ProcessIdle();
        theApp.m_installDir.clear();
        theApp.SetCaptureDir({});
    }
    void Click(int id)
    {
        auto* button = dynamic_cast<CFormsButton*>(m_list->FindWindow(id));
        // A fatal assertion returns from Click only; the calling test carries on.
        ASSERT_NE(button, nullptr) << id;
        button->Click();
    }
    CPictureListModel& Model() { return core.m_freeStyleRules.m_pictures; }

    testing_support::TempDir m_dir;
    testing_support::ScriptedUi::Guard m_ui;
    // The windows are raw pointers because wxWidgets frees them after Destroy, which TearDown
    // calls.
    CQuestionNoWnd* m_screen = nullptr;
    wxFrame* m_run = nullptr;
    CPictureListDlg* m_list = nullptr;
    int m_pickers = 0;
};

TEST_F(PictureListWindow, CreateNextPreviousAndModify)
{
    EXPECT_FALSE(m_list->FindWindow(CPictureListDlg::IDC_ADD)->IsEnabled()) << "no picture yet";
    Click(CPictureListDlg::IDC_CREATE);
    Click(CPictureListDlg::IDC_CREATE);
    EXPECT_EQ(m_pickers, 2);
    // The flag is 1 while the capture window is open, as the scripted teacher checks, and returns
    // to 0 afterwards.
    EXPECT_EQ(session.m_showQuestionNo, 0);
    EXPECT_EQ(Model().PictureCount(), 2);
    EXPECT_EQ(session.m_freeStyleQuestionNo, 2);
    const std::string dir = theApp.GetCaptureDir();
    BitmapSize size;
    ASSERT_TRUE(ReadBitmapFileSize(CPictureExport::PicturePath(dir, 2), size));
    EXPECT_EQ(size.width, 80);
    EXPECT_TRUE(m_list->FindWindow(CPictureListDlg::IDC_MODIFY)->IsEnabled());
    EXPECT_TRUE(m_list->GetThumbnail(2)->GetBitmap().IsOk());
    EXPECT_FALSE(m_list->GetThumbnail(3)->GetBitmap().IsOk());
    EXPECT_EQ(m_list->GetNumberWnd()->GetNumberText()->GetLabel(), "Qu: 2");

    // Next past the last makes a blank question 3 from the placeholder.
    Click(CPictureListDlg::IDC_NEXT);
    EXPECT_EQ(Model().PictureCount(), 3);
    EXPECT_EQ(session.m_freeStyleQuestionNo, 3);
    EXPECT_EQ(m_list->GetNumberWnd()->GetPicture().GetWidth(), 20);
    Click(CPictureListDlg::IDC_PREVIOUS);
    EXPECT_EQ(session.m_freeStyleQuestionNo, 2);
    EXPECT_EQ(m_list->GetNumberWnd()->GetNumberText()->GetLabel(), "Qu: 2");

    // Modify replaces question 2's picture and file; the count stays.
    auto* modify = dynamic_cast<wxRadioButton*>(m_list->FindWindow(CPictureListDlg::IDC_MODIFY));
    // SetValue sends no radio button event, so the choice has to be picked up from the control's
    // state when Create is clicked.
    modify->SetValue(true);
    Click(CPictureListDlg::IDC_CREATE);
    EXPECT_EQ(Model().PictureCount(), 3);
    ASSERT_TRUE(ReadBitmapFileSize(CPictureExport::PicturePath(dir, 2), size));
    // This is the third cut, 90 wide; the 80 read earlier from the same path shows that the file
    // was rewritten.
    EXPECT_EQ(size.width, 90);

    // A click on thumbnail 1 makes question 1 current.
    wxMouseEvent press(wxEVT_LEFT_DOWN);
    // An event built by hand has no source window, so the thumbnail is set as its source before it
    // is sent.
    press.SetEventObject(m_list->GetThumbnail(1));
    m_list->GetThumbnail(1)->GetEventHandler()->ProcessEvent(press);
    EXPECT_EQ(session.m_freeStyleQuestionNo, 1);
    EXPECT_EQ(Model().SelectedQuestion(), 1);

    Click(CPictureListDlg::IDC_EXIT);
    EXPECT_FALSE(m_list->IsShown());
}

TEST_F(PictureListWindow, CutPictureShowsItWhereItWasCut)
{
    // Called directly instead of through the Create button, to see the state that the cut itself
    // leaves behind.
    ASSERT_TRUE(m_list->CutPicture());
    EXPECT_FALSE(m_list->IsShown()) << "a cut leaves the list hidden";
    EXPECT_TRUE(m_screen->IsShown());
    // The drag began at (100, 100) and the region starts one pixel further in, so the picture
    // covers the very spot it was cut from.
    EXPECT_EQ(m_screen->GetPicture()->GetPosition(), wxPoint(101, 101));
    EXPECT_EQ(m_screen->GetNumberLabel()->GetLabel(), "Qu: 1");
    EXPECT_EQ(session.m_freeStyleQuestionNo, 1);
    EXPECT_EQ(core.m_freeStyleRules.m_freeStyleQuestionCount, 1);
}

} // namespace
