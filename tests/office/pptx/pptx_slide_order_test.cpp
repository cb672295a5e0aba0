// Reordering slides: the new order is what a save writes and a reader sees.
#include "office/pptx/CPptApplication.h"
#include "office/pptx/CPptError.h"
#include "office/pptx/CPptPresentation.h"
#include "office/pptx/CPptSlide.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

// Names three slides, moves two of them, saves, and reads the names back from the reopened file.
// Positions count from 1 to the number of slides, and a move outside that range throws.
TEST(PptSlideOrder, MovedSlidesKeepTheirPlaceThroughASave)
{
    testing_support::TempDir dir;
    auto app = CPptApplication::Connect();
    auto pres = app->GetPresentations().Add(0);
    for (const char* name : {"one", "two", "three"})
        pres->GetSlides().Add(pres->GetSlides().GetCount() + 1, 12)->SetName(name);
    auto three = pres->GetSlides().Item("three");
    three->MoveTo(1);
    EXPECT_EQ(three->GetSlideIndex(), 1);
    // After the first move the order is three, one, two; taking "one" to the end gives three, two,
    // one, which the refused moves below must leave alone.
    pres->GetSlides().Item("one")->MoveTo(3);
    EXPECT_THROW(three->MoveTo(4), CPptError);
    EXPECT_THROW(three->MoveTo(0), CPptError);
    std::string file = (dir / "order.pptx").string();
    pres->SaveAs(file);
    pres->Close();
    auto back = app->GetPresentations().Open(file, -1, 0, 0);
    std::vector<std::string> names;
    for (int n = 1; n <= back->GetSlides().GetCount(); ++n)
        names.push_back(back->GetSlides().Item(n)->GetName());
    EXPECT_EQ(names, (std::vector<std::string>{"three", "two", "one"}));
    app->Quit();
}
