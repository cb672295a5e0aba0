// The show window draws the next slide while idle, and never shows a
// drawing the presentation has changed since.
#include "office/pptx/CPptApplication.h"
#include "office/pptx/CPptPresentation.h"
#include "office/pptx/CPptPresentations.h"
#include "office/pptx/CPptShape.h"
#include "office/pptx/CPptShapes.h"
#include "office/pptx/CPptSlide.h"
#include "office/pptx/CPptSlideShowSettings.h"
#include "office/pptx/CPptSlideShowView.h"
#include "office/pptx/CPptSlideShowWindow.h"
#include "office/pptx/CPptSlides.h"
#include "office/pptx/CSlideShowWindow.h"

#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <stb/stb_image_write.h>
#include <wx/app.h>
#include <wx/dcmemory.h>

namespace
{

// Walks wxWidgets' global list of top-level windows and takes the first show window. A destroyed
// top-level window can stay in that list until idle time, hence the IsBeingDeleted test: without
// it a closing show could be returned. Gives null when no show is open, so callers assert before
// using it.
CSlideShowWindow* OpenShowWindow()
{
    for (wxWindow* w : wxTopLevelWindows)
        if (auto* show = dynamic_cast<CSlideShowWindow*>(w); show && !show->IsBeingDeleted())
            return show;
    return nullptr;
}

// Edits the shape's XML directly, so a caller that paints while a show is running must also call
// Touch() on the presentation.
void Paint(pugi::xml_node shape, const char* rgb)
{
    pugi::xml_node props = shape.child("p:spPr");
    // Both kinds of fill go first, so painting a shape again replaces its colour instead of
    // leaving two fills.
    props.remove_child("a:solidFill");
    props.remove_child("a:noFill");
    // The fill goes straight after the geometry, where the schema's order wants it. Without an
    // a:prstGeom pugixml returns a null node and no colour is written.
    props.insert_child_after("a:solidFill", props.child("a:prstGeom"))
        .append_child("a:srgbClr")
        .append_attribute("val") = rgb;
}

// The colour in the middle of the show, one pixel per point.
wxColour Shown(CSlideShowWindow* window)
{
    wxBitmap bitmap(720, 540);
    {
        // The inner block ends the DC's life, which releases the bitmap before it is converted to
        // an image.
        wxMemoryDC dc(bitmap);
        window->Render(dc, wxSize(720, 540));
    }
    wxImage image = bitmap.ConvertToImage();
    return wxColour(image.GetRed(360, 270), image.GetGreen(360, 270), image.GetBlue(360, 270));
}

} // namespace

TEST(ShowPrefetch, TheNextSlideIsDrawnWhileIdleAndAChangeIsNeverShownStale)
{
    auto app = CPptApplication::Connect();
    auto pres = app->GetPresentations().Add(0);
    const char* colours[] = {"C03020", "20A040", "2040C0"};
    std::vector<std::shared_ptr<CPptShape>> boxes;
    // Slides count from 1 but the arrays from 0, hence k - 1. Each box covers the full 720 x 540
    // points, so the centre pixel alone tells which slide is shown.
    for (int k = 1; k <= 3; ++k)
    {
        auto slide = pres->GetSlides().Add(k, 12);
        boxes.push_back(slide->GetShapes().AddShape(1, 0, 0, 720, 540));
        Paint(boxes.back()->Node(), colours[k - 1]);
    }
    CSlideShowWindow::Install();
    auto show = pres->GetSlideShowSettings()->Run();
    CSlideShowWindow* window = OpenShowWindow();
    ASSERT_NE(window, nullptr);

    EXPECT_EQ(Shown(window), wxColour(0xC0, 0x30, 0x20));
    // Sends the idle events at a chosen moment, so the test decides exactly when the next slide
    // may be drawn ahead.
    wxTheApp->ProcessIdle();
    EXPECT_TRUE(window->NextIsReady());
    ASSERT_TRUE(window->HandleKey(WXK_RIGHT));
    EXPECT_EQ(Shown(window), wxColour(0x20, 0xA0, 0x40));
    EXPECT_FALSE(window->NextIsReady()) << "slide 3 is not drawn before the idle time";
    wxTheApp->ProcessIdle();
    EXPECT_TRUE(window->NextIsReady());

    // The teacher's change to the next slide after it was drawn ahead.
    Paint(boxes[2]->Node(), "E0C000");
    // No idle pass follows before the key press, so slide 3 must be drawn afresh: E0C000 appears,
    // not the 2040C0 drawn ahead.
    pres->Touch();
    EXPECT_FALSE(window->NextIsReady());
    ASSERT_TRUE(window->HandleKey(WXK_RIGHT));
    EXPECT_EQ(Shown(window), wxColour(0xE0, 0xC0, 0x00));
    wxTheApp->ProcessIdle();
    EXPECT_FALSE(window->NextIsReady()) << "nothing after the last slide";

    show->GetView()->Exit();
    // wxWidgets deletes windows waiting for destruction in idle time, so this pass comes before
    // Quit().
    wxTheApp->ProcessIdle();
    app->Quit();
}

TEST(ShowPrefetch, ThePicturesOfTheSlidesAheadAreDecodedOffTheWindowsThread)
{
    testing_support::TempDir dir;
    std::vector<unsigned char> rgb;
    for (int i = 0; i < 800 * 600; ++i)
        rgb.insert(rgb.end(), {0x30, 0x90, 0x50});
    const std::string photo = (dir / "photo.jpg").string();
    // JPEG is lossy; the exact colour comparison below relies on the photo being one flat colour.
    ASSERT_TRUE(stbi_write_jpg(photo.c_str(), 800, 600, 3, rgb.data(), 90));
    auto app = CPptApplication::Connect();
    auto pres = app->GetPresentations().Add(0);
    pres->GetSlides().Add(1, 12);
    for (int k = 2; k <= 3; ++k)
        pres->GetSlides().Add(k, 12)->GetShapes().AddPicture(photo, 0, -1, 60, 40, 600, 450);
    CSlideShowWindow::Install();
    auto show = pres->GetSlideShowSettings()->Run();
    CSlideShowWindow* window = OpenShowWindow();
    ASSERT_NE(window, nullptr);

    // Slide 1 shown; slide 2, drawn while idle, finds its photo decoded.
    Shown(window);
    wxTheApp->ProcessIdle();
    EXPECT_TRUE(window->NextIsReady());
    // Zero here means the drawing spent no time decoding; it is checked again once slide 2 has
    // been shown.
    EXPECT_EQ(window->DecodingMilliseconds(), 0);
    ASSERT_TRUE(window->HandleKey(WXK_RIGHT));
    EXPECT_EQ(Shown(window), wxColour(0x30, 0x90, 0x50));
    EXPECT_EQ(window->DecodingMilliseconds(), 0);

    show->GetView()->Exit();
    wxTheApp->ProcessIdle();
    app->Quit();
}

// A deck read again from its file drops the pictures added since; a picture
// added after that may take a dropped one's part name, and the show draws
// the new one, not what it decoded of the old.
TEST(ShowPrefetch, APresentationReadAgainShowsItsOwnPictures)
{
    testing_support::TempDir dir;
    auto picture = [&](const char* name, std::initializer_list<unsigned char> colour)
    {
        std::vector<unsigned char> rgb;
        for (int i = 0; i < 64 * 48; ++i)
            rgb.insert(rgb.end(), colour);
        const std::string file = (dir / name).string();
        // PNG keeps colours exactly; a row is 64 * 3 = 192 bytes. EXPECT is used because ASSERT
        // cannot stand in a lambda that returns a value.
        EXPECT_TRUE(stbi_write_png(file.c_str(), 64, 48, 3, rgb.data(), 64 * 3));
        return file;
    };
    const std::string red = picture("red.png", {0xD0, 0x20, 0x20}),
                      blue = picture("blue.png", {0x20, 0x40, 0xD0});
    auto app = CPptApplication::Connect();
    auto pres = app->GetPresentations().Add(0);
    for (int k = 1; k <= 2; ++k)
        pres->GetSlides().Add(k, 12);
    // Saved while both slides are still empty: this is the state Revert() goes back to.
    pres->SaveAs((dir / "deck.pptx").string());
    // Follows the picture's r:embed id through the second slide's relationships to its part name.
    // The slide is looked up on each call, so after Revert() it is the newly read one.
    auto mediaOf = [&](const std::shared_ptr<CPptShape>& shape)
    {
        auto slide = pres->SlideList()[1];
        return pres->Package().RelTarget(
            slide->Part(),
            shape->Node().child("p:blipFill").child("a:blip").attribute("r:embed").value());
    };
    const std::string dropped =
        mediaOf(pres->SlideList()[1]->GetShapes().AddPicture(red, 0, -1, 0, 0, 720, 540));
    CSlideShowWindow::Install();
    auto show = pres->GetSlideShowSettings()->Run();
    CSlideShowWindow* window = OpenShowWindow();
    ASSERT_NE(window, nullptr);
    Shown(window);
    wxTheApp->ProcessIdle();
    ASSERT_TRUE(window->HandleKey(WXK_RIGHT));
    EXPECT_EQ(Shown(window), wxColour(0xD0, 0x20, 0x20));
    // Back to slide 1, so that slide 2 is again the slide ahead when the deck is reread.
    ASSERT_TRUE(window->HandleKey(WXK_LEFT));
    Shown(window);

    pres->Revert();
    const std::string added =
        mediaOf(pres->SlideList()[1]->GetShapes().AddPicture(blue, 0, -1, 0, 0, 720, 540));
    // With different names, old and new pictures could not be confused and the final colour check
    // would prove nothing.
    ASSERT_EQ(added, dropped) << "the new picture takes the dropped one's name";
    Shown(window);
    wxTheApp->ProcessIdle();
    ASSERT_TRUE(window->HandleKey(WXK_RIGHT));
    EXPECT_EQ(Shown(window), wxColour(0x20, 0x40, 0xD0));

    show->GetView()->Exit();
    wxTheApp->ProcessIdle();
    app->Quit();
}
