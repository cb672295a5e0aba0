// What the class sees: a designed slide (one of LibreOffice's own templates:
// turned shapes, white text on coloured circles, lines with round ends) on
// the screen, in the running show and in the slide window, under a window
// manager, held against LibreOffice's drawing of the same slide.
#include "authoring/CSlideCanvas.h"
#include "authoring/CSlideWindow.h"
#include "office/pptx/CPptApplication.h"
#include "office/pptx/CPptPresentation.h"
#include "office/pptx/CPptPresentations.h"
#include "office/pptx/CPptSlideShowSettings.h"
#include "office/pptx/CPptSlideShowView.h"
#include "office/pptx/CPptSlideShowWindow.h"
#include "office/pptx/CSlideRenderer.h"
#include "office/pptx/CSlideShowWindow.h"
#include "tests/support/OutsideReaders.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/WindowManager.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/image.h>

namespace
{

namespace fs = std::filesystem;
using namespace testing_support;

BUNTO_TESTS_UNDER_WINDOW_MANAGER();

// The designed deck and the slide of it that the tests show.
constexpr const char* kTemplate = "/usr/lib/libreoffice/share/template/common/presnt/Candy.otp";
// Counted from 1: the same number picks the PDF page for pdftoppm and the slide in the program, so
// both sides show one slide.
constexpr int kSlide = 2;

class SlidesOnScreen : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(HasLibreOffice()) << kNoLibreOffice;
        // The template becomes a pptx first, and the PDF is then made from that pptx, not from the
        // template. Both drawings so start from one file, and a loss in the first conversion can't
        // count as a difference.
        const auto decks = ConvertWithLibreOffice({kTemplate}, "pptx", m_dir);
        ASSERT_FALSE(decks.at(0).empty());
        m_deck = decks[0];
        const auto pdfs = ConvertWithLibreOffice({m_deck}, "pdf", m_dir);
        ASSERT_FALSE(pdfs.at(0).empty());
        std::string out;
        const std::string page = std::to_string(kSlide);
        // With -singlefile the picture is named libreoffice.png, without a page number, which is
        // the name ExpectDrawnAsLibreOffice reads. It is 960 pixels wide, and -1 lets the height
        // follow the page's proportions.
        ASSERT_EQ(RunProgram({"/usr/bin/pdftoppm", "-f", page, "-l", page, "-singlefile", "-png",
                              "-scale-to-x", "960", "-scale-to-y", "-1", pdfs[0].string(),
                              (m_dir / "libreoffice").string()},
                             out),
                  0);
        m_app = CPptApplication::Connect();
    }
    void TearDown() override
    {
        // TearDown runs even when an assertion stopped SetUp early, and m_app is still null then.
        if (m_app)
            m_app->Quit();
    }

    // Holds the shown part of the screen against LibreOffice's drawing.
    void ExpectDrawnAsLibreOffice(const wxImage& shown, const std::string& where)
    {
        // A failed ASSERT here leaves only this helper: the calling test goes on and still closes
        // its show or window.
        ASSERT_TRUE(shown.IsOk());
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
            wxImage::AddHandler(new wxPNGHandler);
        // `where` names the picture file as well as labelling the comparison, so it must be fit
        // for a file name.
        const fs::path ours = m_dir / (where + ".png");
        ASSERT_TRUE(shown.SaveFile(ours.string(), wxBITMAP_TYPE_PNG));
        std::string out;
        const int status =
            RunProgram({"/bin/bash", (SourceDir() / "tests/slides/compare-slides.sh").string(),
                        "--pair", (m_dir / "libreoffice.png").string(), ours.string(), where,
                        (m_dir / "compare").string()},
                       out);
        EXPECT_EQ(status, 0) << out;
        std::cout << out;
    }

    TempDir m_dir;
    fs::path m_deck;
    std::shared_ptr<CPptApplication> m_app;
};

TEST_F(SlidesOnScreen, TheRunningShowDrawsTheSlideAsLibreOfficeDoes)
{
    auto pres = m_app->GetPresentations().Open(m_deck.string(), -1, 0, 0);
    CSlideShowWindow::Install();
    auto settings = pres->GetSlideShowSettings();
    settings->RangeType = 2;
    settings->StartingSlide = settings->EndingSlide = kSlide;
    auto show = settings->Run();
    CSlideShowWindow* window = nullptr;
    // wxWidgets deletes top-level windows late, so a closed one can still be in this list and is
    // passed over.
    for (wxWindow* w : wxTopLevelWindows)
        if (auto* s = dynamic_cast<CSlideShowWindow*>(w); s && !s->IsBeingDeleted())
            window = s;
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(WaitUntilMapped(window));
    const wxImage screen = ShownWindowImage(window);
    const CSlideRenderer::Placement at = CSlideRenderer::Fit(pres, window->GetClientSize());
    const wxRect slide = at.ToPixels(0, 0, pres->GetSlideWidth(), pres->GetSlideHeight());
    // Only the slide's own area is compared, without what surrounds it in the window. The
    // intersection keeps the rectangle inside the picture, as GetSubImage requires.
    ExpectDrawnAsLibreOffice(screen.GetSubImage(slide.Intersect(wxRect(screen.GetSize()))), "show");
    show->GetView()->Exit();
    // No main loop runs here, so this idle pass is what deletes windows waiting for destruction.
    wxTheApp->ProcessIdle();
}

TEST_F(SlidesOnScreen, TheSlideWindowDrawsTheSlideAsLibreOfficeDoes)
{
    auto pres = m_app->GetPresentations().Open(m_deck.string(), 0, 0, -1);
    CSlideWindow* window = CSlideWindow::Open(nullptr, pres);
    ASSERT_NE(window, nullptr);
    window->SelectSlide(kSlide);
    ASSERT_TRUE(WaitUntilMapped(window));
    CSlideCanvas* canvas = window->GetCanvas();
    // The canvas alone is captured, so that SlideRect, taken from the canvas, fits the picture
    // without an offset for the window around it.
    const wxImage shown = ShownWindowImage(canvas);
    ExpectDrawnAsLibreOffice(shown.GetSubImage(canvas->SlideRect()), "slide-window");
    // Forced, so a close handler cannot veto it.
    window->Close(true);
    wxTheApp->ProcessIdle();
}

} // namespace
