// The command buttons lay their captions out once and draw them again from
// what they kept: the pictures must be those of a caption drawn by wx's own
// DrawLabel, and whatever changes the caption's form must show.
#include "tests/support/WindowManager.h"
#include "tests/ui/FrameTest.h"
#include "ui/CCaptionLayout.h"
#include "ui/CFormsButton.h"
#include "ui/CMenuButton.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/control.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/panel.h>
#include <wx/utils.h>

#include <algorithm>
#include <functional>

namespace
{

bool Same(const wxImage& a, const wxImage& b)
{
    return a.IsOk() && b.IsOk() && a.GetSize() == b.GetSize() &&
           std::equal(a.GetData(), a.GetData() + a.GetWidth() * a.GetHeight() * 3, b.GetData());
}

// Pixels that are not the colour of the top left one.
int Inked(const wxImage& image)
{
    int inked = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            inked += image.GetRed(x, y) != image.GetRed(0, 0) ||
                     image.GetGreen(x, y) != image.GetGreen(0, 0) ||
                     image.GetBlue(x, y) != image.GetBlue(0, 0);
    return inked;
}

// `under` with `draw` done on it through a DC in `font` and `colour`.
wxImage DrawnOn(const wxImage& under, const wxFont& font, const wxColour& colour,
                const std::function<void(wxDC&)>& draw)
{
    wxBitmap bitmap(under, 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetFont(font);
        dc.SetTextForeground(colour);
        dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
        draw(dc);
    }
    return bitmap.ConvertToImage();
}

// Drawn from what it kept, a caption lands where DrawLabel puts it: lines
// of unequal width, an empty line, boxes narrower than the text and of odd
// sizes (the centring rounds), a caption cut short with an ellipsis.
TEST(CaptionLayoutTest, DrawsWhatDrawLabelDraws)
{
    const wxFont plain(wxFontInfo(11).FaceName("DejaVu Sans"));
    const wxFont bold(wxFontInfo(14).FaceName("DejaVu Serif").Bold());
    wxImage grey(160, 90);
    grey.SetRGB(wxRect(grey.GetSize()), 200, 200, 200);
    wxString cut;
    {
        wxMemoryDC dc;
        dc.SetFont(plain);
        cut = wxControl::Ellipsize("Reports and data tools", dc, wxELLIPSIZE_END, 71);
    }
    ASSERT_TRUE(cut.EndsWith("...")) << cut;
    struct Case
    {
        const char* why;
        wxFont font;
        wxString text;
        wxRect rect;
    } cases[] = {
        {"one line", plain, "Start", wxRect(3, 3, 94, 24)},
        {"lines of unequal width", plain, "Load a\nquiz file or\nsheet", wxRect(4, 4, 101, 63)},
        {"an empty line between", bold, "Top\n\nfoot", wxRect(0, 0, 160, 90)},
        {"wider than its box", bold, "A caption wider than the box", wxRect(20, 5, 41, 17)},
        {"cut short", plain, cut, wxRect(3, 0, 71, 30)},
        {"accents", bold, wxString::FromUTF8("Élève Ωμέγα"), wxRect(1, 2, 133, 41)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.why);
        const wxRect moved(c.rect.GetPosition() + wxPoint(1, 1), c.rect.GetSize());
        const wxImage expected = DrawnOn(grey, c.font, *wxBLUE,
                                         [&](wxDC& dc)
                                         {
                                             dc.DrawLabel(c.text, c.rect, wxALIGN_CENTRE);
                                             dc.DrawLabel(c.text, moved, wxALIGN_CENTRE);
                                         });
        CCaptionLayout layout;
        const wxImage drawn = DrawnOn(grey, c.font, *wxBLUE,
                                      [&](wxDC& dc)
                                      {
                                          layout.Measure(dc, "source", 7, c.text);
                                          layout.Draw(dc, c.rect);
                                          // Again elsewhere, from what it kept.
                                          layout.Draw(dc, moved);
                                      });
        EXPECT_GT(Inked(expected), 0);
        EXPECT_TRUE(Same(drawn, expected));
        EXPECT_EQ(layout.GetText(), c.text);
        EXPECT_TRUE(layout.Holds(c.font, "source", 7));
        EXPECT_FALSE(layout.Holds(c.font, "source", 8));
        EXPECT_FALSE(layout.Holds(c.font, "Source", 7));
        EXPECT_FALSE(layout.Holds(wxFont(wxFontInfo(12).FaceName("DejaVu Sans")), "source", 7));
    }
}

class ButtonCaptionTest : public FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        m_frame->SetFont(wxFontInfo(11).FaceName("DejaVu Sans"));
        // The buttons' parent: a frame stretches a lone child over itself.
        m_panel = new wxPanel(m_frame);
        ASSERT_TRUE(testing_support::WaitUntilMapped(m_frame));
    }

    // The window as the display shows it once its paints are done.
    static wxImage Shown(wxWindow* window)
    {
        window->Refresh();
        window->Update();
        return testing_support::ShownWindowImage(window);
    }

    wxPanel* m_panel = nullptr;
};

// A button shows what the button drew before its captions were kept: the same
// button with a blank caption, and on it the caption drawn by DrawLabel,
// centred in the caption's box (3 pixels in from a command button's edges, 3
// from the sides of a menu button's face).
TEST_F(ButtonCaptionTest, ButtonsDrawTheirCaptionsAsDrawLabelDoes)
{
    struct Case
    {
        const char* why;
        bool menu;
        const char* caption;
        wxSize size;
        const char* drawnWith; // found in the caption as drawn
    } cases[] = {
        {"short", false, "Start", wxSize(90, 30), "Start"},
        {"broken between words", false, "Please load a quiz file", wxSize(120, 64), "\n"},
        {"menu button, short", true, "Tools", wxSize(120, 30), "Tools"},
        {"menu button, cut short", true, "Reports and data tools", wxSize(90, 30), "..."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.why);
        wxControl* button = nullptr;
        wxControl* blank = nullptr;
        wxRect box;
        if (c.menu)
        {
            auto* menu = new CMenuButton(m_panel, wxID_ANY, c.caption, wxPoint(10, 10), c.size);
            blank = new CMenuButton(m_panel, wxID_ANY, " ", wxPoint(10, 200), c.size);
            box = menu->GetFaceRect().Deflate(3, 0);
            button = menu;
        }
        else
        {
            button = new CFormsButton(m_panel, wxID_ANY, c.caption, wxPoint(10, 10), c.size);
            blank = new CFormsButton(m_panel, wxID_ANY, " ", wxPoint(10, 200), c.size);
            box = button->GetClientRect().Deflate(3);
        }
        ASSERT_EQ(button->GetSize(), c.size);
        ASSERT_EQ(blank->GetSize(), c.size);
        const wxImage shown = Shown(button);
        Shown(blank);
        wxString text;
        {
            wxClientDC dc(blank);
            dc.SetFont(button->GetFont());
            dc.SetTextForeground(*wxBLACK);
            dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
            text = c.menu ? wxControl::Ellipsize(c.caption, dc, wxELLIPSIZE_END, box.width)
                          : static_cast<CFormsButton*>(button)->GetDrawnCaption();
            dc.DrawLabel(text, box, wxALIGN_CENTRE);
        }
        const wxImage expected = testing_support::ShownWindowImage(blank);
        EXPECT_TRUE(text.Contains(c.drawnWith)) << text;
        EXPECT_TRUE(Same(shown, expected)) << text;
        button->Destroy();
        blank->Destroy();
    }
}

// Whatever changes a caption's form shows at the next paint: changed after
// it was drawn, a button looks as one that was given the change before it
// was ever drawn, and not as it looked before.
TEST_F(ButtonCaptionTest, ChangesDropTheKeptCaption)
{
    wxBitmap picture(32, 32, 24);
    {
        wxMemoryDC dc(picture);
        dc.SetBackground(*wxRED_BRUSH);
        dc.Clear();
    }
    const wxFont large(wxFontInfo(15).FaceName("DejaVu Serif").Bold());
    auto forms = [](wxWindow* parent, const wxString& caption, wxPoint at, wxSize size)
    { return static_cast<wxControl*>(new CFormsButton(parent, wxID_ANY, caption, at, size)); };
    auto menu = [](wxWindow* parent, const wxString& caption, wxPoint at, wxSize size)
    { return static_cast<wxControl*>(new CMenuButton(parent, wxID_ANY, caption, at, size)); };
    struct Case
    {
        const char* why;
        std::function<wxControl*(wxWindow*, const wxString&, wxPoint, wxSize)> make;
        const char* caption;
        wxSize size;
        std::function<void(wxControl*)> change;
        bool breaks = false; // the change breaks a command button's caption into lines
    } cases[] = {
        {"caption changed", forms, "Start", wxSize(90, 30),
         [](wxControl* b) { static_cast<CFormsButton*>(b)->SetCaption("Stop"); }},
        {"font changed", forms, "Start", wxSize(90, 30), [&](wxControl* b) { b->SetFont(large); }},
        {"narrower", forms, "Load quiz file", wxSize(140, 50),
         [](wxControl* b) { b->SetSize(70, 50); }, true},
        {"picture set", forms, "Load quiz", wxSize(90, 60),
         [&](wxControl* b) { static_cast<CFormsButton*>(b)->SetPicture(picture); }, true},
        {"menu caption changed", menu, "Tools", wxSize(120, 30),
         [](wxControl* b) { static_cast<CMenuButton*>(b)->SetCaption("Reports"); }},
        {"menu font changed", menu, "Tools", wxSize(120, 30),
         [&](wxControl* b) { b->SetFont(large); }},
        {"menu narrower", menu, "Reports and data tools", wxSize(220, 30),
         [](wxControl* b) { b->SetSize(100, 30); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.why);
        wxControl* button = c.make(m_panel, c.caption, wxPoint(10, 10), c.size);
        auto lines = [button]
        { return static_cast<CFormsButton*>(button)->GetDrawnCaption().Freq('\n') + 1; };
        const wxImage before = Shown(button);
        if (c.breaks)
            EXPECT_EQ(lines(), 1);
        c.change(button);
        const wxImage after = Shown(button);
        if (c.breaks)
            EXPECT_GT(lines(), 1);
        wxControl* fresh = c.make(m_panel, c.caption, wxPoint(10, 200), c.size);
        c.change(fresh);
        EXPECT_FALSE(Same(after, before));
        EXPECT_TRUE(Same(after, Shown(fresh)));
        button->Destroy();
        fresh->Destroy();
    }
}

} // namespace
