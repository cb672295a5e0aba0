// The slide show on screen: a full-screen window follows the show to its
// end, and draws what the class must see.
#include "app/CResponseApp.h"
#include "office/pptx/CPptApplication.h"
#include "office/pptx/CPptEventSink.h"
#include "office/pptx/CPptPresentation.h"
#include "office/pptx/CPptShape.h"
#include "office/pptx/CPptSlide.h"
#include "office/pptx/CPptSlideRange.h"
#include "office/pptx/CPptSlideShowSettings.h"
#include "office/pptx/CPptSlideShowTransition.h"
#include "office/pptx/CPptSlideShowView.h"
#include "office/pptx/CPptSlideShowWindow.h"
#include "office/pptx/CPptSlides.h"
#include "office/pptx/CSlideShowWindow.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/ToolkitComplaints.h"
#include "ui/ImageHandlers.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/utils.h>

#include <dlfcn.h>
#include <fstream>

namespace
{

// Runs slide shows in a real wxWidgets window and checks them from two sides: the events the
// application reports and the pixels the window draws. The sink records slide numbers and counts
// ends, one helper finds the show's window among the top-level windows, and another counts dark
// pixels in a drawn image. Each test installs the window class before it runs a show, then lets
// the toolkit work through idle calls or yields, because timers, real keys and window removal need
// the event loop.
struct ShowEvents : CPptEventSink
{
    std::vector<int> shown;
    int ends = 0;
    void SlideShowNextSlide(const std::shared_ptr<CPptSlideShowWindow>& w) override
    {
        shown.push_back(w->GetView()->GetSlide()->GetSlideIndex());
    }
    void SlideShowEnd(const std::shared_ptr<CPptPresentation>&) override { ++ends; }
};

// A closed top-level window can stay in the toolkit's list until idle time, so one already being
// deleted is skipped. Null therefore means that no show is on screen.
CSlideShowWindow* OpenShowWindow()
{
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* show = dynamic_cast<CSlideShowWindow*>(window); show && !show->IsBeingDeleted())
            return show;
    return nullptr;
}

// A pixel counts as inked when one of its channels is below 200, so white and very light tints are
// background while coloured fills, lines and text count.
int InkedPixels(const wxImage& image, const wxRect& area)
{
    int dark = 0;
    for (int y = area.y; y < area.GetBottom(); ++y)
        for (int x = area.x; x < area.GetRight(); ++x)
            dark +=
                image.GetRed(x, y) < 200 || image.GetGreen(x, y) < 200 || image.GetBlue(x, y) < 200;
    return dark;
}

} // namespace

TEST(SlideShowWindow, RunsFromTheFirstSlideToTheEnd)
{
    CSlideShowWindow::Install();
    auto app = CPptApplication::Connect();
    auto pres = app->GetPresentations().Add(0);
    for (int i = 1; i <= 3; ++i)
    {
        auto slide = pres->GetSlides().Add(i, 12);
        auto title = slide->GetShapes().AddTextbox(1, 72, 84, 594, 90);
        title->GetTextFrame().GetTextRange().SetText("Question " + std::to_string(i));
    }
    ShowEvents events;
    app->Advise(&events);
    pres->GetSlideShowSettings()->Run();
    wxTheApp->ProcessIdle();
    CSlideShowWindow* window = OpenShowWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->IsFullScreen());
    // A window manager grows only a window whose size is not fixed.
    using ResizableFn = int (*)(void*);
    // Looks the GTK function up among the libraries already loaded, so the test needs no GTK
    // headers. A null result is caught before the call.
    auto resizable = reinterpret_cast<ResizableFn>(dlsym(RTLD_DEFAULT, "gtk_window_get_resizable"));
    ASSERT_NE(resizable, nullptr);
    EXPECT_TRUE(resizable(window->GetHandle()));
    for (int i = 0; i < 3; ++i)
    {
        // The key goes straight to the window's event handler, so the test does not depend on the
        // window having the keyboard focus.
        wxKeyEvent key(wxEVT_CHAR_HOOK);
        key.m_keyCode = WXK_RIGHT;
        window->GetEventHandler()->ProcessEvent(key);
    }
    wxTheApp->ProcessIdle();
    // Slide 1 is reported when the show starts. The first two keys bring 2 and 3, and the third
    // runs off the last slide and ends the show once.
    EXPECT_EQ((std::vector<int>{1, 2, 3}), events.shown);
    EXPECT_EQ(events.ends, 1);
    EXPECT_EQ(OpenShowWindow(), nullptr);
    app->Quit();
}

TEST(SlideShowWindow, DrawsVisibleShapesAndLeavesHiddenOnesOut)
{
    auto app = CPptApplication::Connect();
    auto pres = app->GetPresentations().Add(0);
    auto slide = pres->GetSlides().Add(1, 12);
    // Left half: a visible filled box; right half: the same, hidden.
    auto shown = slide->GetShapes().AddShape(1, 40, 100, 200, 200);
    auto hidden = slide->GetShapes().AddShape(1, 400, 100, 200, 200);
    hidden->SetVisible(0);
    auto table = slide->GetShapes().AddTable(2, 2, 40, 400, 200, 60);
    table->GetTable().SetCellText(1, 1, "cell");
    CSlideShowWindow::Install();
    auto show = pres->GetSlideShowSettings()->Run();
    CSlideShowWindow* window = OpenShowWindow();
    ASSERT_NE(window, nullptr);
    // 720 x 540 points drawn into 720 x 540 pixels: one pixel per point.
    wxBitmap bitmap(720, 540);
    {
        // The inner block ends the drawing context, which lets go of the bitmap before it is
        // converted to an image.
        wxMemoryDC dc(bitmap);
        window->Render(dc, wxSize(720, 540));
    }
    wxImage image = bitmap.ConvertToImage();
    // The box covers 40 to 240 across and 100 to 300 down; the area starts 20 pixels inside, away
    // from the outline. Of its 25600 pixels 20000 must be inked, so an outline alone would not
    // pass.
    EXPECT_GT(InkedPixels(image, wxRect(60, 120, 160, 160)), 20000); // the blue box
    EXPECT_EQ(InkedPixels(image, wxRect(420, 120, 160, 160)), 0);
    EXPECT_GT(InkedPixels(image, wxRect(40, 400, 200, 60)), 100); // table lines and text
    show->GetView()->Exit();
    wxTheApp->ProcessIdle();
    EXPECT_EQ(OpenShowWindow(), nullptr);
    app->Quit();
}

// A saved deck's pictures drawn by a program that has drawn none before
// (the toolkit then reads BMP alone): a plain one and one put into a
// placeholder are shown; one whose bytes no format takes is left out, with a
// line in the log, and the toolkit says nothing, which in the program would
// be a message box in front of the class.
TEST(SlideShowWindow, DrawsEveryPictureOfASavedDeckAndLeavesOutOneItCannotRead)
{
    testing_support::TempDir dir;
    struct Picture
    {
        const char* file;
        unsigned char red, green, blue;
        double left;
    } pictures[] = {
        {"plain.png", 0xC0, 0x30, 0x20, 40},
        {"placed.png", 0x20, 0xA0, 0x40, 300},
        {"spoiled.png", 0x20, 0x40, 0xC0, 540},
    };
    // The PNG handler is needed here to write the test pictures, and is taken away again right
    // after.
    EnsureImageHandlers();
    for (const Picture& p : pictures)
    {
        wxImage image(60, 60);
        image.SetRGB(wxRect(0, 0, 60, 60), p.red, p.green, p.blue);
        ASSERT_TRUE(image.SaveFile((dir / p.file).string(), wxBITMAP_TYPE_PNG));
    }
    // Puts the toolkit back to its starting set of handlers. Otherwise the PNG handler registered
    // above would hide a drawing path that forgets to register its own.
    wxImage::CleanUpHandlers();
    wxImage::InitStandardHandlers();
    const std::string savedLogFile = theApp.m_logFile;
    theApp.m_logFile = (dir / "log.txt").string();

    auto app = CPptApplication::Connect();
    const std::string path = (dir / "pictures.pptx").string();
    {
        auto pres = app->GetPresentations().Add(0);
        auto slide = pres->GetSlides().Add(1, 12);
        std::vector<std::shared_ptr<CPptShape>> shapes;
        for (const Picture& p : pictures)
            shapes.push_back(slide->GetShapes().AddPicture((dir / p.file).string(), 0, -1, p.left,
                                                           100, 120, 120));
        // Adds the placeholder mark to the picture's non-visual properties by hand, which makes
        // the second picture one that fills a picture placeholder.
        shapes[1]
            ->Node()
            .child("p:nvPicPr")
            .child("p:nvPr")
            .append_child("p:ph")
            .append_attribute("type") = "pic";
        // Follows the picture's embed id through the slide's relationships to the part that holds
        // its bytes. Only those bytes are replaced, so the shape and its relationship stay valid
        // and just the decoding can fail.
        const std::string spoiled = pres->Package().RelTarget(
            slide->Part(),
            shapes[2]->Node().child("p:blipFill").child("a:blip").attribute("r:embed").value());
        pres->Package().SetBytes(spoiled, "no picture at all");
        pres->SaveAs(path);
        pres->Close();
    }
    auto pres = app->GetPresentations().Open(path, 0, 0, -1);
    CSlideShowWindow::Install();
    // Set up before the show starts, so it also catches messages raised while the window opens and
    // first draws.
    testing_support::ToolkitComplaints complaints;
    auto show = pres->GetSlideShowSettings()->Run();
    CSlideShowWindow* window = OpenShowWindow();
    ASSERT_NE(window, nullptr);
    // One pixel per point, as above.
    wxBitmap bitmap(720, 540);
    // Painted twice so that the log check at the end means something: the unreadable picture is
    // met again but must not be logged again.
    for (int paint = 0; paint < 2; ++paint)
    {
        wxMemoryDC dc(bitmap);
        window->Render(dc, wxSize(720, 540));
    }
    wxImage image = bitmap.ConvertToImage();
    for (const Picture& p : pictures)
    {
        SCOPED_TRACE(p.file);
        // The middle of each picture: 120 points wide from its left edge and 120 high from 100, so
        // the first is sampled at 100, 160. A picture of one flat colour allows an exact
        // comparison.
        const int x = static_cast<int>(p.left) + 60, y = 160;
        const bool drawn = image.GetRed(x, y) == p.red && image.GetGreen(x, y) == p.green &&
                           image.GetBlue(x, y) == p.blue;
        EXPECT_EQ(drawn, std::string(p.file) != "spoiled.png");
    }
    EXPECT_EQ(InkedPixels(image, wxRect(540, 100, 120, 120)), 0) << "the spoiled one left out";
    EXPECT_EQ(complaints.First(), "");
    std::ifstream log(dir / "log.txt");
    std::string line;
    std::getline(log, line);
    EXPECT_NE(line.find("picture cannot be shown, left out: ppt/media/"), std::string::npos)
        << line;
    EXPECT_NE(line.find("pictures.pptx"), std::string::npos) << line;
    EXPECT_FALSE(std::getline(log, line)) << "logged once, however often drawn: " << line;
    show->GetView()->Exit();
    wxTheApp->ProcessIdle();
    theApp.m_logFile = savedLogFile;
    app->Quit();
}

TEST(SlideShowWindow, ASlideWithATimeMovesOnByItselfAndIgnoresClicksWhenAsked)
{
    CSlideShowWindow::Install();
    auto app = CPptApplication::Connect();
    auto pres = app->GetPresentations().Add(0);
    for (int i = 1; i <= 2; ++i)
        pres->GetSlides().Add(i, 12);
    auto first = pres->GetSlides().Range(1).GetSlideShowTransition();
    first.SetAdvanceOnClick(0);
    // 0.05 seconds, so the slide is due to move on after 50 milliseconds.
    first.SetAdvanceTime(0.05);
    ShowEvents events;
    app->Advise(&events);
    pres->GetSlideShowSettings()->Run();
    wxTheApp->ProcessIdle();
    CSlideShowWindow* window = OpenShowWindow();
    ASSERT_NE(window, nullptr);
    wxMouseEvent click(wxEVT_LEFT_UP);
    window->GetEventHandler()->ProcessEvent(click);
    // Still slide 1 alone right after the click, so the click did not move the show.
    EXPECT_EQ((std::vector<int>{1}), events.shown);
    // Waits up to three seconds for a 50 millisecond timer, which leaves room for a slow machine;
    // the loop ends as soon as the second slide is reported.
    const wxLongLong until = wxGetLocalTimeMillis() + 3000;
    while (events.shown.size() < 2 && wxGetLocalTimeMillis() < until)
    {
        wxTheApp->Yield(true);
        wxMilliSleep(5);
    }
    EXPECT_EQ((std::vector<int>{1, 2}), events.shown);
    // The last slide has no time: it waits for the teacher.
    wxMilliSleep(100);
    wxTheApp->Yield(true);
    EXPECT_EQ(events.ends, 0);
    // Closes the presentation while its show still waits on the last slide.
    pres->Close();
    wxTheApp->ProcessIdle();
    app->Quit();
}

TEST(SlideShowWindow, TakesARealKeyPress)
{
    CSlideShowWindow::Install();
    auto app = CPptApplication::Connect();
    auto pres = app->GetPresentations().Add(0);
    for (int i = 1; i <= 2; ++i)
        pres->GetSlides().Add(i, 12);
    ShowEvents events;
    app->Advise(&events);
    pres->GetSlideShowSettings()->Run();
    CSlideShowWindow* window = OpenShowWindow();
    ASSERT_NE(window, nullptr);
    // About 300 milliseconds of event handling, so the window can appear and take the focus before
    // the key is sent; xdotool sends it to whichever window has the focus.
    for (int i = 0; i < 30; ++i)
    {
        wxTheApp->Yield(true);
        wxMilliSleep(10);
    }
    const char* key[] = {"xdotool", "key", "Right", nullptr};
    // A synchronous wxExecute normally disables the program's windows while it waits, and a
    // disabled window would not take the key; the second flag keeps them enabled. Zero is the exit
    // code of a successful run.
    ASSERT_EQ(wxExecute(key, wxEXEC_SYNC | wxEXEC_NODISABLE), 0)
        << "xdotool is missing (bash dev.sh test installs it)";
    // The key arrives through the event loop, so the test keeps yielding for up to about half a
    // second.
    for (int i = 0; i < 50 && events.shown.size() < 2; ++i)
    {
        wxTheApp->Yield(true);
        wxMilliSleep(10);
    }
    EXPECT_EQ((std::vector<int>{1, 2}), events.shown);
    app->Quit();
}
