/*
 * Drives the custom buttons, the coloured text, the thumbnail loader and the icon dialog inside a
 * real frame. Most input is made by hand: a test builds a mouse or key event, passes it straight
 * to the control and reads the control's state or the clicks counted at the frame. Controls are
 * created with the frame or one of its panels as parent, which then owns them, so the tests do not
 * delete them. The menu placement test needs no window, as it only computes positions from
 * rectangles.
 */
#include "tests/support/TestEnvironment.h"
#include "tests/support/WindowManager.h"
#include "tests/ui/BmpWriter.h"
#include "tests/ui/FrameTest.h"
#include "ui/CColorStatic.h"
#include "ui/CFormsButton.h"
#include "ui/CIconDialog.h"
#include "ui/CMenuButton.h"
#include "ui/CToolTipButton.h"
#include "ui/ColorRef.h"
#include "ui/LoadBitmapFile.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tooltip.h>

#include <algorithm>
#include <fstream>

namespace
{

class ControlsTest : public FrameTest
{
protected:
    // Presses and releases the left button at `at` on `window`.
    static void ClickAt(wxWindow* window, wxPoint at)
    {
        for (wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP})
        {
            wxMouseEvent event(type);
            event.SetPosition(at);
            event.SetEventObject(window);
            // The handlers run inside this call, so a test can check the outcome right after
            // ClickAt without running an event loop.
            window->ProcessWindowEvent(event);
        }
    }
};

// Counts wxEVT_BUTTON events of one id reaching the frame.
struct ClickCounter
{
    // A button's click is a command event and travels up to its parent, which is why binding at
    // the frame is enough. The handler holds `this` and is not unbound, so the counter must stay
    // in place, uncopied, for as long as clicks of this id can arrive.
    ClickCounter(wxWindow* frame, wxWindowID id)
    {
        frame->Bind(
            wxEVT_BUTTON, [this](wxCommandEvent&) { ++count; }, id);
    }
    int count = 0;
};

} // namespace

TEST_F(ControlsTest, FormsButtonKeepsItsColoursAndClicks)
{
    auto* button = new CFormsButton(m_frame, 1090, "Load");
    button->SetSize(100, 30);
    ClickCounter clicks(m_frame, 1090);

    EXPECT_EQ(button->GetBackColor(), kDialogBackColor);
    EXPECT_EQ(button->GetForeColor(), kBlackColor);
    button->SetBackColor(kStateOnColor);
    EXPECT_EQ(button->GetBackColor(), 0x00FF00u);
    button->SetForeColor(0xFF000000u | 0x0000FF);
    EXPECT_EQ(button->GetForeColor(), 0x0000FFu) << "top byte dropped";

    ClickAt(button, wxPoint(10, 10));
    EXPECT_EQ(clicks.count, 1);
    EXPECT_FALSE(button->IsPressed());

    // Pressed on the button, released outside: no click.
    wxMouseEvent down(wxEVT_LEFT_DOWN);
    down.SetPosition(wxPoint(10, 10));
    button->ProcessWindowEvent(down);
    EXPECT_TRUE(button->IsPressed());
    wxMouseEvent up(wxEVT_LEFT_UP);
    // x = 500 lies outside the 100 pixel wide button. The release must end the press without
    // adding to the count.
    up.SetPosition(wxPoint(500, 10));
    button->ProcessWindowEvent(up);
    EXPECT_EQ(clicks.count, 1);

    button->Disable();
    ClickAt(button, wxPoint(10, 10));
    // A click made from code obeys the disabled state too; after Enable() the same call counts.
    button->Click();
    EXPECT_EQ(clicks.count, 1) << "a disabled button does not click";
    button->Enable();
    button->Click();
    EXPECT_EQ(clicks.count, 2);
}

TEST_F(ControlsTest, FormsButtonSizesToCaptionAndPicture)
{
    auto* button = new CFormsButton(m_frame, wxID_ANY, "A caption");
    const wxSize plain = button->GetBestSize();
    wxBitmap picture(24, 24);
    button->SetPicture(picture);
    const wxSize withPicture = button->GetBestSize();
    // A 24 pixel picture has to add more than 20 pixels of width, so by default it stands beside
    // the caption and does not share its space.
    EXPECT_GT(withPicture.x, plain.x + 20);
    EXPECT_GE(withPicture.y, 24);
    button->SetPicturePosition(CFormsButton::PictureAbove);
    // With the picture above, its height adds to the caption's instead of standing next to it.
    EXPECT_GT(button->GetBestSize().y, withPicture.y);
    button->SetCaption("Another");
    EXPECT_EQ(button->GetCaption(), "Another");
}

// Layouts give buttons sizes meant for narrower fonts: a caption that does not
// fit breaks into lines where the button is tall enough, else widens the
// button, and the sizer's fit takes the larger size.
TEST_F(ControlsTest, FormsButtonCaptionFitsItsGivenSize)
{
    struct Case
    {
        const char* caption;
        wxSize size;
        bool keepsSize;
    };
    const Case cases[] = {
        {"Please load a quiz file or an answer sheet", wxSize(120, 80), true},
        {"Administrator", wxSize(30, 24), false},
        {"Please load a quiz file or an answer sheet", wxSize(120, 24), false},
        {"OK", wxSize(90, 30), true},
        {"A-very-long-single-word-caption", wxSize(60, 200), false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.caption);
        // Each case has its own panel, so the fit involves one button only and the button goes
        // away with the panel.
        auto* panel = new wxPanel(m_frame);
        auto* button = new CFormsButton(panel, wxID_ANY, c.caption, wxDefaultPosition, c.size);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(button);
        panel->SetSizerAndFit(sizer);

        // The caption is drawn in the client area, so the limits below are taken from it and not
        // from the outer size.
        const wxSize client = button->GetClientSize();
        if (c.keepsSize)
            EXPECT_EQ(button->GetSize(), c.size) << "a caption that fits moves nothing";
        else
            EXPECT_GE(client.x, c.size.x);
        EXPECT_GE(client.y, c.size.y);

        wxClientDC dc(button);
        // A new device context does not have to start with the button's font, and another font
        // would give other extents.
        dc.SetFont(button->GetFont());
        const wxString drawn = button->GetDrawnCaption();
        wxCoord width = 0, height = 0;
        dc.GetMultiLineTextExtent(drawn, &width, &height);
        // At least 6 pixels must stay free in each direction: in a client area 120 wide the widest
        // line may take 114.
        EXPECT_LE(width, client.x - 6) << drawn;
        EXPECT_LE(height, client.y - 6) << drawn;
        wxString words = drawn;
        // A line break stands in the place of one space, so turning the breaks back into spaces
        // must give the caption exactly. A lost word or a break inside a word would show here; the
        // caption without spaces therefore cannot break and has to widen its button.
        words.Replace("\n", " ");
        EXPECT_EQ(words, c.caption) << "every word is drawn";
        panel->Destroy();
    }
}

TEST_F(ControlsTest, ToolTipButtonMakesOneTipAndChangesItsText)
{
    auto* button = new CToolTipButton(m_frame, wxID_ANY, "Start");
    // There is no tip object until the first text is set.
    EXPECT_EQ(button->GetToolTip(), nullptr);
    button->SetToolTipText("first");
    wxToolTip* tip = button->GetToolTip();
    ASSERT_NE(tip, nullptr);
    button->SetToolTipText("second");
    // The same pointer shows that the second text went into the existing tip and did not replace
    // it.
    EXPECT_EQ(button->GetToolTip(), tip);
    EXPECT_EQ(tip->GetTip(), "second");
}

TEST_F(ControlsTest, ColorStaticDefaultsAndOwnFont)
{
    // Set before the control is created, so that the control can take the font over from its
    // parent.
    m_frame->SetFont(wxFontInfo(13).FaceName("DejaVu Sans"));
    auto* text = new CColorStatic(m_frame, 1047, "Qu: 12");
    EXPECT_EQ(text->GetTextColor(), MakeColorRef(0, 125, 255));
    EXPECT_FALSE(text->HasOwnFont());
    EXPECT_EQ(text->GetFont(), m_frame->GetFont()) << "keeps the window's font";

    text->SetBkColor(0xFFFFFF);
    text->SetTextColor(MakeColorRef(0, 0, 255));
    EXPECT_EQ(text->GetBkColor(), 0xFFFFFFu);
    // Blue goes into the high one of the three bytes, so (0, 0, 255) reads back as 0xFF0000.
    EXPECT_EQ(text->GetTextColor(), 0xFF0000u);

    text->SetFont("Arial", 28);
    EXPECT_TRUE(text->HasOwnFont());
    EXPECT_EQ(text->GetFont().GetWeight(), wxFONTWEIGHT_BOLD);
    // The size given to SetFont is a height in pixels, not points, and the font comes out bold
    // without being asked for.
    EXPECT_EQ(text->GetFont().GetPixelSize().y, 28);
}

// A count shows the text it holds now, whichever texts and fonts it showed
// before (each text is laid out once and drawn again from its glyphs).
TEST_F(ControlsTest, ColorStaticShowsItsCurrentTextAfterChanges)
{
    auto* count = new CColorStatic(m_frame, 1047, "12/400", wxPoint(10, 10), wxSize(160, 40),
                                   wxST_NO_AUTORESIZE);
    count->SetFont("Arial", 18);
    // The pictures below are taken of the shown window, so the frame has to be on the display
    // first.
    ASSERT_TRUE(testing_support::WaitUntilMapped(m_frame));
    auto shown = [&](const wxString& text)
    {
        count->SetLabel(text);
        // SetLabel may leave the repaint for later; Update() does it now, so the picture does not
        // show the previous text.
        count->Update();
        return testing_support::ShownWindowImage(count);
    };
    auto same = [](const wxImage& a, const wxImage& b)
    {
        // The sizes are compared first, so equal() cannot read past the end of the second image.
        // Each pixel has three bytes: 160 by 40 pixels make 19200.
        return a.GetSize() == b.GetSize() &&
               std::equal(a.GetData(), a.GetData() + a.GetWidth() * a.GetHeight() * 3, b.GetData());
    };
    const wxImage twelve = shown("12/400");
    ASSERT_TRUE(twelve.IsOk());
    const wxImage thirteen = shown("13/400");
    // The two texts must look different, or the equal pictures checked later would prove nothing.
    EXPECT_FALSE(same(twelve, thirteen));
    EXPECT_TRUE(same(shown("12/400"), twelve)) << "back to a text shown before";
    count->SetFont("Arial", 28);
    // Glyphs kept by text alone would still be drawn at 18 pixels here. Going back to 18 must then
    // give the first pictures again.
    EXPECT_FALSE(same(shown("12/400"), twelve)) << "the same text in a new font";
    count->SetFont("Arial", 18);
    EXPECT_TRUE(same(shown("12/400"), twelve));
    EXPECT_TRUE(same(shown("13/400"), thirteen));
}

TEST_F(ControlsTest, MenuButtonWithoutMenuActsAsAPlainButton)
{
    auto* button = new CMenuButton(m_frame, 700, "Tools");
    button->SetSize(120, 30);
    ClickCounter clicks(m_frame, 700);

    EXPECT_EQ(button->HitPart(wxPoint(5, 5)), CMenuButton::PartFace);
    EXPECT_EQ(button->HitPart(wxPoint(110, 5)), CMenuButton::PartArrow);
    EXPECT_EQ(button->GetArrowRect().width, 20);
    // Of the 120 pixels the arrow has 20 and the face 99, which leaves one pixel over.
    EXPECT_EQ(button->GetFaceRect().width, 120 - 21);

    ClickAt(button, wxPoint(5, 5));
    EXPECT_EQ(clicks.count, 1);
    // The pressed flag outlasts the release while the state returns to normal; the arrow click
    // below clears it.
    EXPECT_TRUE(button->GetPressed());
    EXPECT_EQ(button->GetState(), CMenuButton::StateNormal);

    ClickAt(button, wxPoint(110, 5));
    EXPECT_EQ(clicks.count, 2) << "arrow without menu only notifies the parent";
    EXPECT_FALSE(button->GetPressed());

    button->EnableButton(false);
    ClickAt(button, wxPoint(5, 5));
    EXPECT_EQ(clicks.count, 2) << "disabled: clicks are swallowed";
}

// The menu opens clear of the button, so never under the pointer that
// pressed it: below when it fits on the display, else with its foot on the
// button's top edge.
TEST(MenuButton, MenuOpensClearOfTheButton)
{
    const wxRect display(0, 0, 1280, 1024);
    struct Case
    {
        wxRect button;
        int menuHeight;
        wxPoint at;
    };
    // A menu fits below when the button's bottom plus its height stays within 1024: 800 + 30 + 190
    // is 1020, but a height of 195 gives 1025, so that menu starts at 800 - 195 = 605. A height of
    // 990 fits on neither side of its button and starts at 0. Height 0 means unknown, and then the
    // half of the display decides: a button at 989 gives 988, one pixel above its top edge.
    const Case cases[] = {
        {{1180, 989, 100, 30}, 220, {1180, 989 - 220}}, // the run's bar at the foot
        {{100, 10, 100, 30}, 220, {100, 40}},           // room below
        {{100, 800, 100, 30}, 190, {100, 830}},         // just fits below
        {{100, 800, 100, 30}, 195, {100, 605}},         // does not
        {{100, 100, 100, 30}, 990, {100, 0}},           // fits nowhere: from the top
        {{1180, 989, 100, 30}, 0, {1180, 988}},         // unknown height, lower half
        {{100, 10, 100, 30}, 0, {100, 40}},             // unknown height, upper half
    };
    for (const Case& c : cases)
        EXPECT_EQ(CMenuButton::MenuPosition(c.button, c.menuHeight, display), c.at)
            << c.button.y << " " << c.menuHeight;
}

TEST_F(ControlsTest, MenuButtonStatesFollowTheMouse)
{
    auto* button = new CMenuButton(m_frame, wxID_ANY, "Tools");
    button->SetSize(120, 30);
    wxMouseEvent enter(wxEVT_ENTER_WINDOW);
    button->ProcessWindowEvent(enter);
    EXPECT_EQ(button->GetState(), CMenuButton::StateHover);
    wxMouseEvent down(wxEVT_LEFT_DOWN);
    down.SetPosition(wxPoint(5, 5));
    button->ProcessWindowEvent(down);
    EXPECT_EQ(button->GetState(), CMenuButton::StateFacePressed);
    // The pointer leaves with the button still down, so the press is given up and the pressed flag
    // stays false.
    wxMouseEvent leave(wxEVT_LEAVE_WINDOW);
    button->ProcessWindowEvent(leave);
    EXPECT_EQ(button->GetState(), CMenuButton::StateNormal);
    EXPECT_FALSE(button->GetPressed());
}

TEST_F(ControlsTest, LoadBitmapFileShowsAThumbnail)
{
    testing_support::TempDir dir;
    auto* target = new wxStaticBitmap(m_frame, wxID_ANY, wxBitmap(10, 10));

    bmp_test::WriteBmp(dir / "wide.bmp", 400, 200);
    EXPECT_EQ(LoadBitmapFile(*target, dir / "wide.bmp", 100, 100), 1);
    // One factor serves both sides, the smaller of 100/400 and 100/200, so 400 by 200 becomes 100
    // by 50.
    EXPECT_EQ(target->GetBitmap().GetSize(), wxSize(100, 50));

    bmp_test::WriteBmp(dir / "small.bmp", 50, 80);
    EXPECT_EQ(LoadBitmapFile(*target, dir / "small.bmp", 100, 100), 1);
    // A picture that already fits keeps its size and is not enlarged.
    EXPECT_EQ(target->GetBitmap().GetSize(), wxSize(50, 80));

    // 40 bytes are fewer than the 54 that the usual two BMP headers take.
    std::ofstream(dir / "short.bmp", std::ios::binary) << std::string(40, 'B');
    EXPECT_EQ(LoadBitmapFile(*target, dir / "short.bmp", 100, 100), 0);
    EXPECT_EQ(target->GetBitmap().GetSize(), wxSize(50, 80)) << "left unchanged";

    // Headers that read but pixels that do not: refused, not shown broken.
    std::ofstream(dir / "junk.bmp", std::ios::binary) << std::string(80, 'x');
    EXPECT_EQ(LoadBitmapFile(*target, dir / "junk.bmp", 100, 100), 0);
    EXPECT_EQ(LoadBitmapFile(*target, dir / "missing.bmp", 100, 100), 0);
}

TEST_F(ControlsTest, IconDialogSetsColoursIconAndKeyFilter)
{
    // The dialog is a local with the frame as parent, so it is gone before TearDown destroys the
    // frame.
    CIconDialog dialog(132, m_frame, "dlg");
    EXPECT_EQ(dialog.GetId(), 132);
    EXPECT_EQ(ColorToRef(dialog.GetBackgroundColour()), kDialogBackColor);
    EXPECT_EQ(ColorToRef(dialog.GetForegroundColour()), kBlackColor);
    EXPECT_TRUE(dialog.GetIcon().IsOk());
    EXPECT_EQ(dialog.Dlu(4, 8), dialog.ConvertDialogToPixels(wxSize(4, 8)));

    auto* single = new wxTextCtrl(&dialog, wxID_ANY);
    auto* memo =
        new wxTextCtrl(&dialog, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, wxTE_MULTILINE);
    struct Case
    {
        int filter;
        int key;
        bool multiLineFocus;
        bool passes;
        const char* why;
    };
    const Case cases[] = {
        {CIconDialog::FilterNone, WXK_ESCAPE, false, true, "no filter: Esc goes on"},
        {CIconDialog::FilterEsc, WXK_ESCAPE, false, false, "Esc swallowed"},
        {CIconDialog::FilterEsc, WXK_RETURN, false, true, "Enter not filtered"},
        {CIconDialog::FilterEnter, WXK_RETURN, false, false, "Enter swallowed"},
        {CIconDialog::FilterEnter, WXK_NUMPAD_ENTER, false, false, "keypad Enter too"},
        {CIconDialog::FilterEnter, WXK_RETURN, true, true, "a memo box keeps its line breaks"},
        {CIconDialog::FilterEnterAndEsc, 'A', false, true, "other keys always pass"},
    };
    for (const Case& c : cases)
    {
        dialog.SetKeyFilter(c.filter);
        wxWindow* focus = c.multiLineFocus ? static_cast<wxWindow*>(memo) : single;
        // The answer for Enter depends on which control has the focus, so the focus is set before
        // SwallowsKey is asked.
        focus->SetFocus();
        if (c.multiLineFocus && wxWindow::FindFocus() != memo)
            continue; // focus cannot be given without a shown window manager
        EXPECT_EQ(dialog.SwallowsKey(c.key), !c.passes) << c.why;
    }

    // A swallowed Esc really does not close the dialog.
    dialog.SetKeyFilter(CIconDialog::FilterEsc);
    dialog.Show();
    wxKeyEvent esc(wxEVT_CHAR_HOOK);
    esc.m_keyCode = WXK_ESCAPE;
    dialog.ProcessWindowEvent(esc);
    EXPECT_TRUE(dialog.IsShown());
    dialog.SetKeyFilter(CIconDialog::FilterNone);
    // The same event now closes the dialog, which proves that the filter kept it open before and
    // not an event without effect.
    dialog.ProcessWindowEvent(esc);
    EXPECT_FALSE(dialog.IsShown()) << "without the filter Esc cancels";
}
