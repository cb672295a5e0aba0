// Slide transitions in the slide markup, and the show settings that decide
// which slides run and whether timings move the show on.
#include "office/package/CZipPackage.h"
#include "office/pptx/CPptApplication.h"
#include "office/pptx/CPptError.h"
#include "office/pptx/CPptPresentation.h"
#include "office/pptx/CPptSlide.h"
#include "office/pptx/CPptSlideRange.h"
#include "office/pptx/CPptSlideShowSettings.h"
#include "office/pptx/CPptSlideShowTransition.h"
#include "office/pptx/CPptSlideShowView.h"
#include "office/pptx/CPptSlideShowWindow.h"
#include "office/pptx/CPptSoundEffect.h"
#include "tests/support/OutsideReaders.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace
{

// Sets transitions and show settings on small decks and checks them where they matter: read back
// from a saved file, in the slide's raw markup, or in a running show. One helper makes a deck with
// a given number of slides, the other takes a deck through a file and returns what was read. The
// application is not passed around; helpers and tests connect to it whenever they need it, and
// each test quits it at the end.
std::shared_ptr<CPptPresentation> NewDeck(int slides)
{
    auto pres = CPptApplication::Connect()->GetPresentations().Add(0);
    for (int i = 1; i <= slides; ++i)
        pres->GetSlides().Add(i, 12);
    return pres;
}

// The deck passed in is closed, so callers must go on with the returned one, whose values come
// from the file and not from memory.
std::shared_ptr<CPptPresentation> SaveAndReopen(const std::shared_ptr<CPptPresentation>& pres,
                                                const std::filesystem::path& file)
{
    pres->SaveAs(file.string());
    pres->Close();
    return CPptApplication::Connect()->GetPresentations().Open(file.string(), 0, 0, 0);
}

} // namespace

TEST(PptTransition, EveryNamedEffectAndTimingSurvivesASave)
{
    const int effects[] = {
        CPptSlideShowTransition::kEffectNone,
        CPptSlideShowTransition::kEffectCut,
        CPptSlideShowTransition::kEffectCutThroughBlack,
        CPptSlideShowTransition::kEffectRandom,
        CPptSlideShowTransition::kEffectBlindsHorizontal,
        CPptSlideShowTransition::kEffectBlindsVertical,
        CPptSlideShowTransition::kEffectCheckerboardAcross,
        CPptSlideShowTransition::kEffectCheckerboardDown,
        CPptSlideShowTransition::kEffectDissolve,
        CPptSlideShowTransition::kEffectFade,
        CPptSlideShowTransition::kEffectFadeSmoothly,
    };
    const int n = static_cast<int>(std::size(effects));
    TempDir dir;
    auto pres = NewDeck(n);
    // Each effect gets a slide of its own. Clicks alternate every second slide and times come
    // every third, so the first six slides already cover all four pairings: slide index 3, for
    // example, has clicks off, a time of 3.5 seconds and sound type 1.
    for (int i = 0; i < n; ++i)
    {
        auto t = pres->GetSlides().Range(i + 1).GetSlideShowTransition();
        t.SetEntryEffect(effects[i]);
        t.SetAdvanceOnClick(i % 2 ? 0 : -1);
        if (i % 3 == 0)
            t.SetAdvanceTime(i + 0.5);
        t.GetSoundEffect().SetType(i % 2);
    }
    auto back = SaveAndReopen(pres, dir / "t.pptx");
    for (int i = 0; i < n; ++i)
    {
        auto t = back->GetSlides().Range(i + 1).GetSlideShowTransition();
        SCOPED_TRACE(i);
        EXPECT_EQ(t.GetEntryEffect(), effects[i]);
        EXPECT_EQ(t.GetAdvanceOnClick(), i % 2 ? 0 : -1);
        // Only the time was set before saving, so giving a slide a time is enough to switch its
        // timed advance on.
        EXPECT_EQ(t.GetAdvanceOnTime(), i % 3 == 0 ? -1 : 0);
        if (i % 3 == 0)
            EXPECT_DOUBLE_EQ(t.GetAdvanceTime(), i + 0.5);
        EXPECT_EQ(CPptSoundEffect(t).GetType(), i % 2);
    }
    CPptApplication::Connect()->Quit();
}

TEST(PptTransition, ClearingLeavesNoTransitionAndKeepsOtherMarkup)
{
    TempDir dir;
    auto pres = NewDeck(1);
    auto t = pres->GetSlides().Range(1).GetSlideShowTransition();
    t.SetEntryEffect(CPptSlideShowTransition::kEffectDissolve);
    t.SetAdvanceTime(3);
    t.GetSoundEffect().SetType(1);
    // What slide preparation does before a quiz runs.
    t.SetEntryEffect(0);
    t.SetAdvanceOnClick(0);
    t.SetAdvanceOnTime(0);
    t.GetSoundEffect().SetType(0);
    EXPECT_EQ(t.GetAdvanceOnTime(), 0);
    EXPECT_EQ(t.GetAdvanceOnClick(), 0);
    // An effect number or sound type the class does not know is refused; the saved markup read
    // below must not show a trace of either call.
    EXPECT_THROW(t.SetEntryEffect(12345), CPptError);
    EXPECT_THROW(t.GetSoundEffect().SetType(2), CPptError);
    pres->SaveAs((dir / "c.pptx").string());
    pres->Close();
    const std::string xml = CZipPackage::Open(dir / "c.pptx").ReadPart("ppt/slides/slide1.xml");
    // The element itself has to stay, since a slide without it advances on a click; only the
    // attribute that switches clicks off remains of the settings. The search text stops after that
    // attribute, so others may follow it.
    EXPECT_NE(xml.find("<p:transition advClick=\"0\""), std::string::npos) << xml;
    EXPECT_EQ(xml.find("advTm"), std::string::npos);
    EXPECT_EQ(xml.find("sndAc"), std::string::npos);
    // Schema order: the transition follows the colour map override.
    EXPECT_LT(xml.find("p:clrMapOvr"), xml.find("p:transition"));
    CPptApplication::Connect()->Quit();
}

TEST(PptTransition, WrappedTransitionOfNewerWritersIsReadAndRewrittenPlain)
{
    TempDir dir;
    auto pres = NewDeck(1);
    pres->SaveAs((dir / "w.pptx").string());
    pres->Close();
    CZipPackage package = CZipPackage::Open(dir / "w.pptx");
    std::string xml = package.ReadPart("ppt/slides/slide1.xml");
    // The same transition twice: a choice for readers that know the p14 extension, with an exact
    // duration, and a plain fallback for the others. Both carry the timing and the click switch.
    const std::string wrapped =
        "<mc:AlternateContent xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/"
        "2006\" xmlns:p14=\"http://schemas.microsoft.com/office/powerpoint/2010/main\">"
        "<mc:Choice Requires=\"p14\"><p:transition spd=\"slow\" p14:dur=\"2000\" advClick=\"0\" "
        "advTm=\"4000\"><p:fade/></p:transition></mc:Choice><mc:Fallback><p:transition "
        "spd=\"slow\" advClick=\"0\" advTm=\"4000\"><p:fade/></p:transition></mc:Fallback>"
        "</mc:AlternateContent>";
    // Placed just before the slide's closing tag, since the deck was made without a transition of
    // its own.
    xml.insert(xml.find("</p:sld>"), wrapped);
    package.SetPart("ppt/slides/slide1.xml", xml);
    package.Save(dir / "w.pptx");

    auto back = CPptApplication::Connect()->GetPresentations().Open((dir / "w.pptx").string());
    auto t = back->GetSlides().Range(1).GetSlideShowTransition();
    EXPECT_EQ(t.GetEntryEffect(), CPptSlideShowTransition::kEffectFadeSmoothly);
    EXPECT_EQ(t.GetAdvanceOnClick(), 0);
    // The markup holds milliseconds, the property seconds: 4000 becomes 4.
    EXPECT_DOUBLE_EQ(t.GetAdvanceTime(), 4.0);
    // A single change has to replace the whole wrapper. If one branch stayed, a reader that picks
    // it would still move on after four seconds.
    t.SetAdvanceOnTime(0);
    back->SaveAs((dir / "w2.pptx").string());
    back->Close();
    xml = CZipPackage::Open(dir / "w2.pptx").ReadPart("ppt/slides/slide1.xml");
    EXPECT_EQ(xml.find("AlternateContent"), std::string::npos) << xml;
    EXPECT_EQ(xml.find("advTm"), std::string::npos);
    EXPECT_NE(xml.find("<p:fade"), std::string::npos);
    CPptApplication::Connect()->Quit();
}

TEST(PptSlideShowSettings, RangeAndTimingsDecideTheShow)
{
    auto pres = NewDeck(4);
    pres->GetSlides().Range(2).GetSlideShowTransition().SetAdvanceTime(1.5);
    auto settings = pres->GetSlideShowSettings();
    // Range type 2 limits the show to the slides from start to end, here 2 and 3 of 4.
    settings->RangeType = 2;
    settings->StartingSlide = 2;
    settings->EndingSlide = 3;
    auto show = settings->Run();
    auto view = show->GetView();
    EXPECT_EQ(view->GetSlide()->GetSlideIndex(), 2);
    // The view reports milliseconds, 1.5 seconds as 1500, and -1 for a slide that waits.
    EXPECT_EQ(view->GetAdvanceMs(), 1500);
    EXPECT_TRUE(view->AdvancesOnClick());
    view->Previous(); // the range's first slide stays
    EXPECT_EQ(view->GetSlide()->GetSlideIndex(), 2);
    view->Next();
    EXPECT_EQ(view->GetSlide()->GetSlideIndex(), 3);
    EXPECT_EQ(view->GetAdvanceMs(), -1);
    // Going on from the range's last slide ends the show, though the deck has a fourth slide.
    view->Next();
    EXPECT_EQ(view->GetState(), CPptSlideShowView::kDone);

    // Manual advance ignores the timings; a kiosk show loops and ignores clicks.
    settings->RangeType = 1;
    settings->AdvanceMode = 1;
    show = settings->Run();
    // Goes from slide 1 to slide 2, the one that has a time, so the -1 below comes from the manual
    // mode.
    show->GetView()->Next();
    EXPECT_EQ(show->GetView()->GetAdvanceMs(), -1);
    show->GetView()->Exit();
    settings->ShowType = 3;
    show = settings->Run();
    EXPECT_FALSE(show->GetView()->AdvancesOnClick());
    for (int i = 0; i < 4; ++i)
        show->GetView()->Next();
    // Four steps through four slides, 1 to 2, 3, 4 and back to 1. A show still limited to slides 2
    // and 3 would be on 2 instead.
    EXPECT_EQ(show->GetView()->GetSlide()->GetSlideIndex(), 1);
    show->GetView()->Exit();
    CPptApplication::Connect()->Quit();
}

TEST(PptTransition, LibreOfficeKeepsTheTimings)
{
    ASSERT_TRUE(HasLibreOffice()) << kNoLibreOffice;
    TempDir dir;
    auto pres = NewDeck(2);
    auto t = pres->GetSlides().Range(1).GetSlideShowTransition();
    t.SetEntryEffect(CPptSlideShowTransition::kEffectFadeSmoothly);
    t.SetAdvanceOnClick(0);
    t.SetAdvanceTime(5);
    pres->SaveAs((dir / "timed.pptx").string());
    pres->Close();

    std::filesystem::path again = ConvertWithLibreOffice({dir / "timed.pptx"}, "pptx", dir)[0];
    ASSERT_FALSE(again.empty());
    auto back = CPptApplication::Connect()->GetPresentations().Open(again.string(), -1, 0, 0);
    auto first = back->GetSlides().Range(1).GetSlideShowTransition();
    // LibreOffice has no "no click" switch for a timed slide and leaves
    // advClick out; the timing itself is what it must keep.
    EXPECT_EQ(first.GetAdvanceOnTime(), -1);
    EXPECT_DOUBLE_EQ(first.GetAdvanceTime(), 5.0);
    // Checks only that some effect came back, since the converter may write it as a different one.
    EXPECT_NE(first.GetEntryEffect(), CPptSlideShowTransition::kEffectNone);
    // The second slide was left untouched, so it shows that the conversion does not give a time to
    // slides that had none.
    auto second = back->GetSlides().Range(2).GetSlideShowTransition();
    EXPECT_EQ(second.GetAdvanceOnTime(), 0);
    EXPECT_EQ(second.GetAdvanceOnClick(), -1);
    CPptApplication::Connect()->Quit();
}
