// The run window's pop-ups on their own: the answer timer's colours, the
// exam clock's text, the exit question and the remote's keys for it, the
// device strip's dragging and docking, and the presentation event sink.
#include "tests/runwindow/RunWindowHelpers.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/WindowManager.h"

#include "activity/launcher/CActivityPanelDlg.h"
#include "activity/runner/ActivityRunHandOff.h"
#include "activity/runner/CActivityRunDlg.h"
#include "activity/runner/CAnswerTimerDlg.h"
#include "activity/runner/CBackdropDlg.h"
#include "activity/runner/CCountdownDlg.h"
#include "activity/runner/CDeviceStripDlg.h"
#include "activity/runner/CExitConfirmDlg.h"
#include "activity/runner/COralPromptDlg.h"
#include "activity/runner/CQuestionNoWnd.h"
#include "activity/runner/RunModes.h"
#include "app/CAppMessageEvent.h"
#include "app/CQuizSession.h"
#include "app/CResponseApp.h"
#include "authoring/CMyPPTEventsHandler.h"
#include "host/CFakeHostPort.h"
#include "host/CHostProtocol.h"
#include "host/HostConstants.h"
#include "office/pptx/CPptApplication.h"
#include "office/pptx/CPptPresentation.h"
#include "office/pptx/CPptPresentations.h"
#include "office/pptx/CPptShape.h"
#include "office/pptx/CPptShapes.h"
#include "office/pptx/CPptSlide.h"
#include "office/pptx/CPptSlides.h"
#include "office/pptx/CPptTextFrame.h"
#include "office/pptx/CPptTextRange.h"
#include "ui/CColorStatic.h"
#include "ui/CFormsButton.h"
#include "ui/CMediaPlayerDlg.h"
#include "ui/ColorRef.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/graphics.h>
#include <wx/image.h>
#include <wx/stattext.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <map>
#include <string>
#include <tuple>

namespace
{

// Walks the timer through its three states and checks the title's back colour, then the seconds,
// the title text and the two corners it can stand in.
TEST(RunPopups, AnswerTimerColoursItsTitleByState)
{
    CAnswerTimerModel model;
    auto* timer = new CAnswerTimerDlg(nullptr, model);
    // With 2 the timer starts in the right-hand corner, as the position check below shows. 2 is
    // also the number that docks the strip at the left edge in DockMessageMovesTheStripToAnEdge,
    // so the two keep apart.
    timer->OnInitDialog(2);
    struct Case
    {
        int state;
        unsigned color;
    } cases[] = {{0, 0x0000FF}, {1, 0x00FFFF}, {2, 0x00FF00}};
    for (const Case& c : cases)
    {
        timer->SetState(c.state);
        EXPECT_EQ(timer->GetTitleButton()->GetBackColor(), c.color) << c.state;
    }
    timer->SetSeconds(17);
    EXPECT_EQ(timer->GetSecondsButton()->GetCaption(), "17");
    timer->SetTitle("Rush Quiz");
    EXPECT_EQ(timer->GetTitleButton()->GetCaption(), "Rush Quiz");
    // Top-right corner of the screen, or top-left when the strip is right.
    wxRect screen = wxDisplay(0u).GetGeometry();
    // wxRect::GetRight() is the last column inside the rectangle, hence the + 1. On a screen 1920
    // wide with a timer 200 wide, x is 1919 + 1 - 200 = 1720.
    EXPECT_EQ(timer->GetPosition(), wxPoint(screen.GetRight() + 1 - timer->GetSize().x, 0));
    timer->MoveToCorner(false);
    EXPECT_EQ(timer->GetPosition(), wxPoint(0, 0));
    timer->Destroy();
}

// SetTime() takes no arguments: the clock reads the hours, minutes and seconds from the global
// session, and each part is padded to two digits, so 1, 5, 0 becomes "01:05:00".
TEST(RunPopups, ExamClockShowsTwoDigitParts)
{
    CExamClockModel model;
    auto* clock = new CCountdownDlg(nullptr, model);
    struct Case
    {
        int h, m, s;
        const char* text;
    } cases[] = {{1, 5, 0, "01:05:00"}, {0, 9, 0, "00:09:00"}, {0, 10, 59, "00:10:59"}};
    for (const Case& c : cases)
    {
        g_quizSession.m_examHours = c.h;
        g_quizSession.m_examMinutes = c.m;
        g_quizSession.m_examSeconds = c.s;
        clock->SetTime();
        EXPECT_EQ(clock->GetText(), c.text);
    }
    // The screens give it a bar's height beside the bar: the time still fits.
    clock->SetSize(0, 0, clock->GetSize().x, 33);
    clock->Show();
    // A window's real size is settled only once it is mapped, so the label is measured after this
    // wait and a fresh Layout().
    ASSERT_TRUE(testing_support::WaitUntilMapped(clock));
    clock->Layout();
    // The cast gives null both when no child has this id and when the child is not a static text,
    // so the one assertion below covers both.
    auto* label = dynamic_cast<wxStaticText*>(clock->FindWindow(CCountdownDlg::IDC_TIME));
    ASSERT_NE(label, nullptr);
    // The extent is asked of the label itself, so that it is measured in the label's own font. The
    // text is still that of the last case, "00:10:59".
    const wxSize text = label->GetTextExtent(clock->GetText());
    const wxSize room = label->GetSize();
    EXPECT_GE(room.x, text.x) << "the time is cut at its sides";
    EXPECT_GE(room.y, text.y) << "the time is cut at its top and bottom";
    clock->Destroy();
}

// While the question number is up, the screen turns off the page commands of the current mode and
// remembers their values; PutAway() hides it and puts those values back.
TEST(RunPopups, QuestionScreenHoldsThePageCommandsWhileItShows)
{
    CRunCommandFlags flags;
    auto* screen = new CQuestionNoWnd(nullptr, flags);
    screen->Show();
    // The mode must be set before the message is sent, because the mode decides whether the screen
    // holds any flags at all.
    g_quizSession.m_activityMode = RunModes::RushQuiz;
    flags.m_enableRushNext = 1;
    // Next starts at 1 and Prev at 0, so the test can tell putting back the saved values from
    // simply enabling both commands.
    flags.m_enableRushPrev = 0;
    SendAppMessage(screen, CQuestionNoWnd::WM_FREESTYLE_GOTO, 3);
    EXPECT_EQ(screen->GetNumberLabel()->GetLabel(), "Qu: 3");
    EXPECT_EQ(flags.m_enableRushNext, 0);
    // A further number while the screen is up keeps what was saved first.
    SendAppMessage(screen, CQuestionNoWnd::WM_FREESTYLE_GOTO, 4);
    screen->PutAway();
    EXPECT_FALSE(screen->IsShown());
    EXPECT_EQ(flags.m_enableRushNext, 1);
    EXPECT_EQ(flags.m_enableRushPrev, 0);
    // Other modes keep their pages.
    g_quizSession.m_activityMode = RunModes::Vote;
    flags.m_enableVoteNext = 1;
    // In vote mode the same message leaves the flag at 1 even while the number is up.
    SendAppMessage(screen, CQuestionNoWnd::WM_FREESTYLE_GOTO, 5);
    EXPECT_EQ(flags.m_enableVoteNext, 1);
    screen->Destroy();
}

// A missing file and an empty path are both reported by a false return, and neither leaves an
// empty player window on the screen.
TEST(RunPopups, MediaPlayerSkipsAFileItCannotPlay)
{
    CMediaPlayerDlg player(nullptr);
    EXPECT_FALSE(player.PlayFile("/no/such/clip.avi"));
    EXPECT_FALSE(player.PlayFile(""));
    EXPECT_FALSE(player.IsShown());
    EXPECT_FALSE(player.IsPlaying());
}

// Each turn shows the oral prompt again: under a window manager it comes
// back at the right edge, half-way down, not where the manager maps it.
TEST(RunPopups, OralPromptComesBackToItsPlaceEachTurn)
{
    auto* prompt = new COralPromptDlg(nullptr);
    const wxRect screen = wxDisplay(0u).GetGeometry();
    // In place means a gap of 20 pixels to the screen's right edge and the middle of its height. A
    // prompt 300 high on a screen 1080 high that starts at 0 has its top at (1080 - 300) / 2 =
    // 390. The width does not matter, as the right edges are compared.
    auto placed = [&]
    {
        wxRect r = prompt->GetScreenRect();
        return r.GetRight() == screen.GetRight() - 20 &&
               r.y == screen.y + (screen.height - r.height) / 2;
    };
    // The window manager answers in its own time, so events are pumped until the prompt is in
    // place. It gives up after 60 rounds of 10 ms, and the expectation after it then reports where
    // the prompt stood.
    auto settle = [&]
    {
        for (int i = 0; i < 60 && !placed(); ++i)
        {
            wxTheApp->Yield(true);
            wxTheApp->ProcessIdle();
            wxMilliSleep(10);
        }
    };
    for (const char* name : {"Student 007", "Student 012", "Student 003"})
    {
        SCOPED_TRACE(name);
        // Names and texts are set before Show(), and one window serves all three turns, so the
        // second and third turn test a window that was hidden and is mapped again.
        prompt->ShowStudent(name, "please answer there questions orally.", "40");
        prompt->Show();
        prompt->Raise();
        settle();
        EXPECT_TRUE(placed()) << prompt->GetScreenRect().GetPosition().x << ","
                              << prompt->GetScreenRect().GetPosition().y;
        prompt->Hide();
        settle();
    }
    prompt->Destroy();
    // Destroy() on a top-level window only queues the deletion; the idle pass carries it out
    // before the next test starts.
    wxTheApp->ProcessIdle();
}

// Key 1 answers OK and key 2 answers Cancel. Any other number, here 0 and 3, must leave the
// question open.
TEST(RunPopups, ExitQuestionAndTheRemotesKeys)
{
    struct Case
    {
        long key;
        int code; // 0: the question stays open
    } cases[] = {{1, wxID_OK}, {2, wxID_CANCEL}, {0, 0}, {3, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.key);
        CExitConfirmDlg dialog(nullptr);
        EXPECT_EQ(dialog.GetTitle(), "Confirm exit");
        EXPECT_EQ(dialog.GetLabelCtrl()->GetLabel(), "\nAre you sure to exit this activity?");
        // Show() and not ShowModal(), so that the test keeps control and can send the key itself.
        dialog.Show();
        // A known start value: for the keys that do nothing, the code must still be 0 afterwards.
        dialog.SetReturnCode(0);
        // The message returns 1 for each key, including those that leave the question open, so the
        // result does not tell whether the dialog closed.
        EXPECT_EQ(SendAppMessage(&dialog, CExitConfirmDlg::WM_EXIT_CONFIRM_KEY, c.key), 1);
        wxTheApp->ProcessPendingEvents();
        EXPECT_EQ(dialog.GetReturnCode(), c.code);
        EXPECT_EQ(dialog.IsShown(), c.code == 0);
    }
}

// On a busy machine the program hears late that its pop-up is on the
// screen: the remote's key has closed it by then. It stays closed, as the
// run that opens the next pop-up takes it to be, and the display does not
// show it.
TEST(RunPopups, APopupClosedBeforeTheProgramHeardItWasShownStaysClosed)
{
    {
        // Once the toolkit knows a frame's size it asks at once to be shown.
        CExitConfirmDlg first(nullptr);
        first.Show();
        ASSERT_TRUE(testing_support::WaitUntilMapped(&first));
    }
    CExitConfirmDlg dialog(nullptr);
    // Queued before ShowModal(), since that call blocks; the lambda then runs inside the modal
    // loop.
    dialog.CallAfter(
        [&]
        {
            // Busy: on the screen before the program reads of it.
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            // The loop sleeps and pumps no events on purpose: the display already shows the dialog
            // while the notice of it still waits unread. The deadline keeps a dialog that never
            // appears from hanging the test.
            while (!testing_support::IsOnScreen(&dialog) &&
                   std::chrono::steady_clock::now() < until)
                wxMilliSleep(5);
            SendAppMessage(&dialog, CExitConfirmDlg::WM_EXIT_CONFIRM_KEY, 2);
        });
    EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL);
    // The late news of the mapping is read now.
    PumpUntil([] { return false; }, 1s);
    // The condition given to PumpUntil above never holds, so it pumps for its whole second and a
    // late notice has time to arrive. The toolkit's own record and the real screen are then
    // checked apart, as they could disagree.
    EXPECT_FALSE(dialog.IsShown());
    EXPECT_FALSE(testing_support::IsOnScreen(&dialog));
}

// Gives each test a mapped strip of 30 buttons over a model the test can change. The strip reads
// colours from the model and captions through the callback, so tests change those two and let the
// strip draw.
class StripWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        model.SetRosterButtons(30);
        // The callback looks in the map at each call, so a caption changed in the middle of a test
        // is found at the next drawing. A button without an entry shows 100 + i: button 3 reads
        // "103".
        strip = new CDeviceStripDlg(nullptr, model,
                                    [this](int i)
                                    {
                                        auto named = captions.find(i);
                                        return named != captions.end() ? named->second
                                                                       : std::to_string(100 + i);
                                    });
        // 1 is the number that docks the strip at the right edge, and 117 is the width left free
        // when it is docked with 3; see DockMessageMovesTheStripToAnEdge.
        strip->OnInitDialog(1, 117);
        strip->Show();
        ASSERT_TRUE(testing_support::WaitUntilMapped(strip));
    }
    void TearDown() override
    {
        strip->Destroy();
        // The idle pass deletes the strip here, while the model and the captions it reads are
        // still alive; they go with the fixture after TearDown().
        wxTheApp->ProcessIdle();
    }
    // Sends a made-up mouse event straight to the strip, so the real pointer plays no part. The
    // position is in client coordinates, and down says whether the left button counts as held,
    // which a move needs to be a drag.
    void Mouse(wxEventType type, wxPoint at, bool down)
    {
        wxMouseEvent e(type);
        e.SetEventObject(strip);
        e.SetPosition(at);
        e.m_leftDown = down;
        strip->GetEventHandler()->ProcessEvent(e);
    }
    wxImage Drawn()
    {
        wxBitmap bitmap(strip->GetClientSize());
        {
            wxMemoryDC dc(bitmap);
            strip->Draw(dc);
        }
        return bitmap.ConvertToImage();
    }
    CDeviceStripModel model;
    CDeviceStripDlg* strip = nullptr;
    std::map<int, std::string> captions; // a button's own caption, else 100 + i
};

TEST_F(StripWindowTest, PressOnAButtonDragsTheStrip)
{
    wxRect button = strip->GetButtonRect(3);
    // An empty rectangle would put the press at a meaningless place, so the test stops here rather
    // than drag from there.
    ASSERT_FALSE(button.IsEmpty());
    EXPECT_EQ(strip->GetButtonAt(button.GetPosition() + wxPoint(2, 2)), 3);
    wxPoint start = button.GetPosition() + wxPoint(2, 2);
    // Press, move with the button held, release: the order of a real drag. The release carries
    // down as false, because the button is up by then.
    Mouse(wxEVT_LEFT_DOWN, start, true);
    Mouse(wxEVT_MOTION, start + wxPoint(400, 300), true);
    Mouse(wxEVT_LEFT_UP, start + wxPoint(400, 300), false);
    // The strip moved and floats; nothing else happened to the button.
    EXPECT_EQ(strip->StripLayout().m_arrangement, CDeviceStripLayout::FLOATING);
    EXPECT_EQ(model.GetButtonColor(3), CDeviceStripModel::COLOR_NONE);
    EXPECT_NE(strip->GetPosition(), wxPoint(0, 0));
}

// 2 docks at the left, 1 at the right and 3 as a bar of two button rows. The docked column is 35
// pixels shorter than the screen, so 1045 high on a screen of 1080.
TEST_F(StripWindowTest, DockMessageMovesTheStripToAnEdge)
{
    wxRect screen = wxDisplay(0u).GetGeometry();
    SendAppMessage(strip, CDeviceStripDlg::WM_STRIP_DOCK, 2);
    EXPECT_EQ(strip->GetPosition(), wxPoint(0, 0));
    EXPECT_EQ(strip->GetSize().y, screen.height - 35);
    EXPECT_EQ(strip->StripLayout().m_arrangement, CDeviceStripLayout::LEFT);
    SendAppMessage(strip, CDeviceStripDlg::WM_STRIP_DOCK, 1);
    EXPECT_EQ(strip->GetScreenRect().GetRight(), screen.GetRight());
    wxRect before = strip->GetScreenRect();
    // 9 names no edge, so the strip must stay exactly where the message before put it.
    SendAppMessage(strip, CDeviceStripDlg::WM_STRIP_DOCK, 9);
    EXPECT_EQ(strip->GetScreenRect(), before);
    SendAppMessage(strip, CDeviceStripDlg::WM_STRIP_DOCK, 3);
    // On a screen 1920 wide the bar is 1920 - 117 = 1803 wide. Its height comes from the button
    // size after docking, so the button is asked for after the message.
    EXPECT_EQ(strip->GetSize(), wxSize(screen.width - 117, 2 * strip->GetButtonRect(1).height));
}

TEST_F(StripWindowTest, ButtonsPaintInTheirTrueColours)
{
    model.SetButtonColor(1, CDeviceStripModel::COLOR_ANSWERED);
    model.SetButtonColor(2, CDeviceStripModel::COLOR_OUT);
    wxSize size = strip->GetClientSize();
    wxBitmap bitmap(size);
    wxMemoryDC dc(bitmap);
    strip->Draw(dc);
    // Takes the bitmap out of the device context so that its pixels can be read.
    dc.SelectObject(wxNullBitmap);
    wxImage image = bitmap.ConvertToImage();
    auto at = [&](int i)
    {
        wxRect r = strip->GetButtonRect(i);
        int x = r.x + 3, y = r.y + 3; // inside the edge, away from the caption
        return std::array<int, 3>{image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)};
    };
    EXPECT_EQ(at(1), (std::array<int, 3>{0, 0, 255}));
    EXPECT_EQ(at(2), (std::array<int, 3>{0xCA, 0xAA, 0x8A}));
    // Button 3 was given no colour, and such a button has a black face.
    EXPECT_EQ(at(3), (std::array<int, 3>{0, 0, 0}));
}

// The strip draws its buttons together (edges, the faces of each colour,
// the captions); what it draws is each button drawn alone: its edge, its
// face, its caption laid out whole and centred.
TEST_F(StripWindowTest, ButtonsDrawnTogetherLookAsEachDrawnAlone)
{
    const uint32_t colours[] = {CDeviceStripModel::COLOR_ANSWERED, CDeviceStripModel::COLOR_WRONG,
                                CDeviceStripModel::COLOR_OUT, CDeviceStripModel::COLOR_GREY};
    // Odd buttons get a colour and even ones keep none, so that faces of different colours stand
    // in turn by number and drawing them in groups cannot pass by chance.
    for (int i = 1; i <= 30; i += 2)
        model.SetButtonColor(i, colours[i % 4]);
    captions[5] = "Ann";
    captions[6] = "1/2";
    const wxImage drawn = Drawn();
    wxBitmap bitmap(strip->GetClientSize());
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxBLACK_BRUSH);
        dc.Clear();
        // Without a pen DrawRectangle fills exactly the given rectangle. The face, one pixel
        // smaller on each side, is then laid over the grey, which leaves an edge one pixel wide.
        dc.SetPen(*wxTRANSPARENT_PEN);
        wxGraphicsContext* gc = dc.GetGraphicsContext();
        ASSERT_NE(gc, nullptr);
        const wxFont font(strip->StripLayout().FontPoints(), wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL,
                          wxFONTWEIGHT_BOLD, false, "Arial");
        for (int i = 1; i <= 30; ++i)
        {
            const wxRect r = strip->GetButtonRect(i);
            dc.SetBrush(wxBrush(wxColour(64, 64, 64)));
            dc.DrawRectangle(r);
            dc.SetBrush(wxBrush(ColorFromRef(model.GetButtonColor(i))));
            dc.DrawRectangle(wxRect(r).Deflate(1));
            // The count comes first because captions[i] would add an empty entry for a missing
            // button, and the strip's callback would then find that entry and draw no caption.
            const wxString text = captions.count(i) ? captions[i] : std::to_string(100 + i);
            gc->SetFont(font, *wxWHITE);
            wxDouble width = 0, height = 0;
            gc->GetTextExtent(text, &width, &height);
            // The text size is rounded up to whole pixels before centring. A caption 20.3 wide
            // counts as 21, so in a button 40 wide it starts (40 - 21) / 2 = 9 pixels in.
            gc->DrawText(text, r.x + (r.width - static_cast<int>(std::ceil(width))) / 2,
                         r.y + (r.height - static_cast<int>(std::ceil(height))) / 2);
        }
    }
    const wxImage alone = bitmap.ConvertToImage();
    ASSERT_EQ(drawn.GetSize(), alone.GetSize());
    // The strip shapes its captions itself and the reference through the
    // toolkit: with fonts whose metrics round apart (the office fonts'
    // stand-ins) a caption may sit a pixel apart. Each button is held by its
    // edge and face colours and the ink of its caption.
    auto ink = [](const wxImage& image, const wxRect& r)
    {
        int white = 0;
        for (int y = r.y; y < r.GetBottom(); ++y)
            for (int x = r.x; x < r.GetRight(); ++x)
                white += image.GetRed(x, y) > 200 && image.GetGreen(x, y) > 200 &&
                         image.GetBlue(x, y) > 200;
        return white;
    };
    auto colour = [](const wxImage& image, int x, int y) {
        return std::array<int, 3>{image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)};
    };
    for (int i = 1; i <= 30; ++i)
    {
        SCOPED_TRACE(i);
        const wxRect r = strip->GetButtonRect(i);
        EXPECT_EQ(colour(drawn, r.x, r.y), colour(alone, r.x, r.y));
        EXPECT_EQ(colour(drawn, r.x + 1, r.y + 1), colour(alone, r.x + 1, r.y + 1));
        const int a = ink(drawn, wxRect(r).Deflate(1)), b = ink(alone, wxRect(r).Deflate(1));
        // Two empty buttons would agree with each other, so some ink is required before the
        // amounts are compared.
        EXPECT_GT(a, 0);
        // The amounts may differ by a fifth, but by at least 3: with 50 white pixels the margin is
        // 10, with 10 it is 3 and not 2.
        EXPECT_NEAR(a, b, std::max(3, b / 5));
    }
}

TEST_F(StripWindowTest, ButtonsShowTheirEdgeFaceAndCurrentCaptionCentred)
{
    model.SetButtonColor(1, CDeviceStripModel::COLOR_ANSWERED);
    model.SetButtonColor(2, CDeviceStripModel::COLOR_ANSWERED);
    const wxRect r = strip->GetButtonRect(1);
    // Packs the pixel with red in the high byte, so the blue face reads 0x0000FF, a value that
    // would mean red as a COLORREF.
    auto rgb = [](const wxImage& image, int x, int y)
    { return image.GetRed(x, y) << 16 | image.GetGreen(x, y) << 8 | image.GetBlue(x, y); };
    // The caption's white pixels on button i's blue face: how many, and the
    // middle of their box.
    auto caption = [&](const wxImage& image, int i)
    {
        const wxRect b = strip->GetButtonRect(i);
        // The box starts inside out, left at the right edge and right at the left, so that the
        // first white pixel sets all four sides. With no ink at all its middle would fall on the
        // button's centre, so the middle alone proves nothing and the count is returned with it.
        int count = 0, left = b.GetRight(), right = b.x, top = b.GetBottom(), bottom = b.y;
        for (int y = b.y; y <= b.GetBottom(); ++y)
            for (int x = b.x; x <= b.GetRight(); ++x)
                if (image.GetRed(x, y) > 200 && image.GetGreen(x, y) > 200)
                {
                    ++count;
                    left = std::min(left, x), right = std::max(right, x);
                    top = std::min(top, y), bottom = std::max(bottom, y);
                }
        return std::tuple{count, wxPoint((left + right) / 2 - b.x, (top + bottom) / 2 - b.y)};
    };
    const wxImage first = Drawn();
    // wxRect's right and bottom are the last pixels inside, so all four corners lie on the
    // button's edge, whose grey of 64, 64, 64 is 0x404040.
    for (wxPoint edge : {r.GetTopLeft(), r.GetTopRight(), r.GetBottomLeft(), r.GetBottomRight()})
        EXPECT_EQ(rgb(first, edge.x, edge.y), 0x404040) << edge.x << "," << edge.y;
    EXPECT_EQ(rgb(first, r.x + 1, r.y + 1), 0x0000FF);
    EXPECT_EQ(rgb(first, r.GetRight() - 1, r.GetBottom() - 1), 0x0000FF);
    const auto [wide, wideMiddle] = caption(first, 1);
    EXPECT_GT(wide, 10) << "no caption on button 1";
    // Shown whole for the first time, every button has its caption.
    for (int i = 3; i <= 30; ++i)
        EXPECT_GT(std::get<0>(caption(first, i)), 5) << "no caption on button " << i;
    for (wxPoint middle : {wideMiddle, std::get<1>(caption(first, 2))})
    {
        // The middle is measured from the button's own corner, so it is compared with half the
        // button's size and not with a place on the strip.
        EXPECT_NEAR(middle.x, r.width / 2, 2);
        // The text's box is centred; digits stand on its baseline, above
        // the room kept for descenders.
        EXPECT_NEAR(middle.y, r.height / 2, 4);
    }
    // A new caption shows at the next drawing, centred too; the other
    // buttons keep theirs.
    captions[1] = "7";
    const wxImage renamed = Drawn();
    const auto [narrow, narrowMiddle] = caption(renamed, 1);
    EXPECT_GT(narrow, 5);
    // "7" has to need less ink than the "101" it replaces. Equal counts would mean that the old
    // caption was drawn again.
    EXPECT_LT(narrow, wide);
    EXPECT_NEAR(narrowMiddle.x, r.width / 2, 2);
    EXPECT_EQ(std::get<0>(caption(renamed, 2)), std::get<0>(caption(first, 2)));
}

TEST_F(StripWindowTest, NewAnswersRepaintOnlyTheirButtons)
{
    // Waits a fixed 20 rounds of 5 ms, so that what was painted has reached the display before
    // pixels are read from it.
    auto settle = []
    {
        for (int i = 0; i < 20; ++i)
        {
            wxTheApp->Yield(true);
            wxMilliSleep(5);
        }
    };
    // Reads the display itself and not a bitmap, three pixels inside the button's corner, clear of
    // the edge. Here red is the high byte.
    auto shown = [&](int i)
    {
        return testing_support::ShownColourAt(
            strip->ClientToScreen(strip->GetButtonRect(i).GetTopLeft() + wxPoint(3, 3)));
    };
    // Button 4 is coloured and painted first, so that later it can be seen to keep its colour
    // while its neighbours are drawn again.
    model.SetButtonColor(4, CDeviceStripModel::COLOR_OUT);
    strip->RefreshButtons();
    strip->Update();
    settle();
    // Three answers: three buttons are drawn, the rest stay as they were.
    model.SetButtonColor(1, CDeviceStripModel::COLOR_ANSWERED);
    model.SetButtonColor(2, CDeviceStripModel::COLOR_WRONG);
    model.SetButtonColor(3, CDeviceStripModel::COLOR_ANSWERED_AGAIN);
    strip->RefreshButtons();
    strip->Update();
    // The count is read straight after Update() and before settle(), because settle() lets further
    // painting happen and that would replace the number.
    EXPECT_GE(strip->GetLastPaintCount(), 3);
    EXPECT_LE(strip->GetLastPaintCount(), 6); // neighbours that share an edge at most
    settle();
    EXPECT_EQ(shown(1), 0x0000FF);
    EXPECT_EQ(shown(2), 0xFF0000);
    EXPECT_EQ(shown(3), 0x9393FF);
    EXPECT_EQ(shown(4), 0xCAAA8A);
    EXPECT_EQ(shown(30), 0x000000);
    // A colour changed with no refresh of its own shows by the next idle
    // time, again alone.
    model.SetButtonColor(30, CDeviceStripModel::COLOR_GREY);
    // RefreshButtons() is left out here: the idle pass alone has to notice that the model changed.
    wxTheApp->ProcessIdle();
    strip->Update();
    EXPECT_LE(strip->GetLastPaintCount(), 3);
    settle();
    EXPECT_EQ(shown(30), 0x808080);
    EXPECT_EQ(shown(1), 0x0000FF);
}

// The sink with a panel whose Load button it resets.
class SinkTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, "Velm");
        theApp.m_pMainWnd = frame;
        panel = new CActivityPanelDlg(frame);
        app = CPptApplication::Connect();
        // The sink is given the panel, so the panel has to exist first. It is the panel's Load
        // button that the sink changes.
        CMyPPTEventsHandler::Install(panel);
        // The session is a global shared by the tests, so each test starts from a fresh one.
        g_quizSession = CQuizSession();
    }
    void TearDown() override
    {
        // The sink goes first, so that a presentation closed by Quit() cannot reach the panel
        // while things are taken down.
        CMyPPTEventsHandler::Uninstall();
        app->Quit();
        frame->Destroy();
        wxTheApp->ProcessIdle();
        // The frame is gone by now, and the global must not keep pointing at it. The records of
        // presentations are emptied for the next test as well.
        theApp.m_pMainWnd = nullptr;
        theApp.SetQuizPresentation({});
        theApp.SetOpenPresentation({});
    }
    COLORREF Load() { return panel->GetButton(CActivityPanelDlg::IDC_LOAD)->GetBackColor(); }

    // Stands in for the user for the length of each test and lists the questions shown, which a
    // test can look up in ui->shown.
    testing_support::ScriptedUi::Guard ui;
    wxFrame* frame = nullptr;
    CActivityPanelDlg* panel = nullptr;
    std::shared_ptr<CPptApplication> app;
};

TEST_F(SinkTest, ClosingPresentations)
{
    // An unsaved new presentation closed by the user: both records cleared,
    // the Load button empty.
    auto untitled = app->GetPresentations().Add(0);
    // The loaded state is set after Add(), because a new presentation itself empties the Load
    // button and clears m_quizLoaded; see NewPresentationEmptiesTheLoadButton. Only the close is
    // then left to clear them.
    theApp.SetQuizPresentation("/q/quiz.pptx");
    theApp.m_quizLoaded = 1;
    panel->SetLoadButtonState(true);
    untitled->Close();
    EXPECT_EQ(theApp.GetQuizPresentation(), "");
    EXPECT_EQ(theApp.m_quizLoaded, 0);
    EXPECT_EQ(Load(), kDialogBackColor);

    // Closed by the program itself: the Load button stays as it was.
    auto own = app->GetPresentations().Add(0);
    panel->SetLoadButtonState(true);
    // The flag serves for one close: the sink sees it, leaves the button alone and sets it back to
    // 0, so that the next close by the user counts as usual.
    g_quizSession.m_closingByProgram = 1;
    own->Close();
    EXPECT_EQ(g_quizSession.m_closingByProgram, 0);
    EXPECT_EQ(Load(), kStateOnColor);
}

// In wxWidgets, hiding a modal dialog with Show(false) ends its modal loop. The run must get the
// main window out of the way without that, or the program's main loop would end with it.
TEST(RunPopups, TheRunLeavesAModalMainWindowRunning)
{
    CIconDialog main(103, nullptr, "Velm");
    theApp.m_pMainWnd = &main;
    bool stillModal = false;
    main.CallAfter(
        [&]
        {
            CActivityRunDlg::HideMainWindow();
            // Lets pending events run, so that an end of the modal loop would show before
            // IsModal() is read.
            wxTheApp->Yield(true);
            stillModal = main.IsModal();
            CActivityRunDlg::RestoreMainWindow();
            main.EndModal(wxID_OK);
        });
    // The OK comes only from the EndModal() in the lambda; a loop ended by the hiding would return
    // something else.
    EXPECT_EQ(main.ShowModal(), wxID_OK);
    EXPECT_TRUE(stillModal);
    // The dialog is a local, so the global pointer is cleared before it goes out of scope.
    theApp.m_pMainWnd = nullptr;
}

TEST(RunPopups, TheSinkGoesWithItsPanel)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Velm");
    auto* panel = new CActivityPanelDlg(frame);
    // Registering the runner installs the sink with this panel as its owner.
    RegisterActivityRunner(panel);
    ASSERT_NE(CMyPPTEventsHandler::Get(), nullptr);
    EXPECT_EQ(CMyPPTEventsHandler::Get()->m_owner, panel);
    panel->Destroy();
    // Checked straight after Destroy(), with no idle pass between: the sink must not outlive its
    // panel even for a moment.
    EXPECT_EQ(CMyPPTEventsHandler::Get(), nullptr);
    // Presentations closing afterwards reach no window.
    auto app = CPptApplication::Connect();
    app->GetPresentations().Add(0)->Close();
    app->Quit();
    frame->Destroy();
    wxTheApp->ProcessIdle();
}

TEST_F(SinkTest, NewPresentationEmptiesTheLoadButton)
{
    theApp.m_quizLoaded = 1;
    theApp.m_editPresentationOpen = 1;
    panel->SetLoadButtonState(true);
    // Adding the presentation is the event under test. It reaches the sink through the
    // application, not through a direct call.
    app->GetPresentations().Add(0);
    EXPECT_EQ(Load(), kDialogBackColor);
    EXPECT_EQ(theApp.m_quizLoaded, 0);
    EXPECT_EQ(theApp.m_editPresentationOpen, 0);
    EXPECT_TRUE(ui->shown.empty()) << "nothing open for editing: no question";
}

TEST_F(SinkTest, SlideChangesFollowTheRunningActivityOnly)
{
    CFakeHostPort port;
    port.Open(1, 115200);
    theApp.m_hostType = HOST_NONE_FOUND;
    g_quizSession.m_activityMode = RunModes::Vote;
    CActivityRunDlg run(nullptr, port, g_quizSession);
    CMyPPTEventsHandler* sink = CMyPPTEventsHandler::Get();
    // Not started: a slide change leaves the window alone.
    sink->SlideShowNextSlide(nullptr);
    // Until here no activity runs. OnInitDialog() starts it and makes this window the one in
    // g_activityRunDlg.
    run.OnInitDialog();
    ASSERT_TRUE(run.IsActivityRunning());
    EXPECT_EQ(g_activityRunDlg, &run);
    // The end of the show ends the activity and brings the main window back.
    frame->Hide();
    sink->SlideShowEnd(nullptr);
    EXPECT_FALSE(run.IsActivityRunning());
    EXPECT_TRUE(frame->IsShown());
}

TEST_F(SinkTest, FreeStyleBarMovesButNotFromTheCommandArrow)
{
    CFakeHostPort port;
    theApp.m_hostType = HOST_NONE_FOUND;
    CActivityRunDlg run(nullptr, port, g_quizSession);
    run.OnInitDialog(); // no host: the bare bar across the screen
    // The limit is taken from the real bar. The last 21 columns belong to the command arrow: in a
    // bar 1024 wide, x = 1002 still drags and x = 1003 does not.
    const int width = run.GetClientSize().x;
    struct Case
    {
        int freeStyle;
        int x;
        bool drags;
    } cases[] = {{1, 100, true},
                 {1, width - 22, true},
                 {1, width - 21, false},
                 {1, width - 1, false},
                 {0, 100, false}};
    for (const Case& c : cases)
    {
        g_freeStyle = c.freeStyle;
        EXPECT_EQ(run.StartsBarDrag({c.x, 10}), c.drags) << c.freeStyle << " " << c.x;
    }
    // A global, put back so that later tests do not start in free style.
    g_freeStyle = 0;
    run.EndActivity();
}

TEST_F(SinkTest, ScreensOfEachModeOnBothFamilies)
{
    // One row is one mode on one host. enabled lists the commands of that menu that may be used at
    // the start; the menu's other commands must be disabled. In each row either the slide show
    // runs or the backdrop is up, not both.
    struct Case
    {
        int host;
        const char* mode;
        int menu;
        const char* title;
        bool show;     // the slide show runs
        bool backdrop; // the backdrop covers the screen
        std::vector<int> enabled;
    } cases[] = {
        {HOST_MT620,
         RunModes::NormalQuiz,
         163,
         "Normal Quiz",
         true,
         false,
         {32773, 32774, 32775, 32779, 32780, 32781}},
        {HOST_MT620,
         RunModes::RushQuiz,
         172,
         "Rush Quiz",
         true,
         false,
         {32791, 32792, 32793, 32797, 32798, 32799}},
        {HOST_MT620,
         RunModes::Elimination,
         173,
         "Elimination",
         true,
         false,
         {32800, 32801, 32802, 32806, 32807, 32808}},
        {HOST_MT620,
         RunModes::Vote,
         339,
         "Vote",
         true,
         false,
         {32835, 32836, 32837, 32840, 32841, 32842}},
        {HOST_MT620, RunModes::RollCall, 175, "Roll Call", false, true, {32809, 32812}},
        {HOST_MT620,
         RunModes::PaperQuiz,
         170,
         "Standard Exam",
         true,
         false,
         {32789, 32790, 32783, 32787, 32786}},
        {HOST_MT620, RunModes::Homework, 170, "Homework", false, true, {32783, 32787, 32786}},
        {HOST_MT310,
         RunModes::NormalQuiz,
         163,
         "Normal Quiz",
         true,
         false,
         {32773, 32774, 32775, 32779, 32780, 32781}},
        {HOST_MI150, RunModes::RollCall, 175, "Roll Call", false, true, {32809, 32812}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.mode) + " on " + std::to_string(c.host));
        // Each case gets its own deck of two slides, as many as the questions set in the session
        // below.
        auto deck = app->GetPresentations().Add(0);
        for (int i = 1; i <= 2; ++i)
            deck->GetSlides().Add(i, 12);
        theApp.ReleaseSecondPresentation(deck);
        theApp.m_hostType = c.host;
        // Made new for each case, so that nothing from the mode before carries over. The student
        // count is filled in before PrepareStudents().
        g_quizSession = CQuizSession();
        g_quizSession.m_activityMode = c.mode;
        g_quizSession.m_studentCount = 3;
        g_quizSession.m_loadedQuestions = 2;
        g_quizSession.m_testTitle = "Fractions";
        g_quizSession.Reset(c.host);
        g_quizSession.PrepareStudents();
        // The port is declared before the run window that uses it. Locals go in reverse order, so
        // the window is destroyed while the port still exists.
        CFakeHostPort port;
        port.Open(1, 115200);
        CActivityRunDlg run(nullptr, port, g_quizSession);
        run.OnInitDialog();
        EXPECT_EQ(run.GetCommandMenu(), c.menu);
        EXPECT_EQ(run.GetAnswerTimer()->GetTitleButton()->GetCaption(), c.title);
        EXPECT_EQ(run.SlideShow().IsRunning(), c.show);
        EXPECT_EQ(run.GetBackdrop()->IsShown(), c.backdrop);
        // Goes through the table and compares both ways, so a command wrongly enabled fails just
        // as one wrongly disabled does. For Roll Call, 32809 and 32812 must be on and anything
        // else in menu 175 off.
        for (const auto& item : CActivityRunDlg::MenuTable())
            if (item.menu == c.menu)
                EXPECT_EQ(run.IsCommandEnabled(item.id),
                          std::find(c.enabled.begin(), c.enabled.end(), item.id) != c.enabled.end())
                    << item.id;
        // The activity ends first, then its show, then the application lets go of the deck, and
        // only then is the deck closed, so nothing still uses it at that point.
        run.EndActivity();
        run.SlideShow().EndShow();
        theApp.ReleaseSecondPresentation();
        deck->Close();
    }
    theApp.m_hostType = HOST_NONE_FOUND;
}

// Going to another slide during a vote must stop the answering: the timer disappears, the page
// label follows and the host is told.
TEST_F(SinkTest, AVoteSlideChangeClosesAnsweringAndHidesTheTimer)
{
    CFakeHostPort port;
    port.Open(1, 115200);
    theApp.m_hostType = HOST_MT620;
    g_quizSession.m_activityMode = RunModes::Vote;
    g_quizSession.m_activityToken = 0x2222;
    auto deck = app->GetPresentations().Add(0);
    for (int i = 1; i <= 3; ++i)
        deck->GetSlides().Add(i, 12);
    theApp.ReleaseSecondPresentation(deck);
    CActivityRunDlg run(nullptr, port, g_quizSession);
    run.OnInitDialog();
    ASSERT_TRUE(run.SlideShow().IsRunning());
    run.ShowAnswerTimer(true);
    // Throws away what starting the activity wrote to the port, so that the bytes taken later come
    // from the slide change alone.
    port.TakeWritten();
    run.SlideShow().GotoSlide(3);
    EXPECT_FALSE(run.GetAnswerTimer()->IsShown());
    // The page label gives the slide and the number of slides, so the third of three reads "3/3".
    EXPECT_EQ(run.LabelText(CActivityRunDlg::IDC_PAGE), "3/3");
    // The SESSION frame with command 2 went to the host.
    std::vector<uint8_t> sent = port.TakeWritten();
    ByteVector close = CHostProtocol::BuildRunnerSessionFrame(0x2222, 2, 0, 0, 0, 9);
    // The bytes are compared as a whole, so a second frame or any extra byte would fail too. The
    // frame has to carry the token set in the session above, 0x2222.
    EXPECT_EQ(sent, close);
    run.EndActivity();
    theApp.ReleaseSecondPresentation();
}

} // namespace
