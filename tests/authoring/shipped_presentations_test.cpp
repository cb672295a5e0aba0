// The presentations and templates the program ships hold the slides and
// shape names their readers rely on.
#include "authoring/CShippedPresentations.h"
#include "office/pptx/CPptApplication.h"
#include "office/pptx/CPptPresentation.h"
#include "office/pptx/CPptShape.h"
#include "office/pptx/CPptSlide.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

using testing_support::TempDir;

namespace
{

// Counts the shapes whose name starts with prefix. Searching with rfind from position 0 can match
// at the very start of the name or not at all, so "Option" counts "OptionA" but not "MyOption".
// Each comparison yields 0 or 1, which is added to n.
int CountNamed(CPptShapes shapes, const std::string& prefix)
{
    int n = 0;
    // Shapes are numbered from 1, so the loop includes GetCount() itself.
    for (int k = 1; k <= shapes.GetCount(); ++k)
        n += shapes.Item(k)->GetName().rfind(prefix, 0) == 0;
    return n;
}

} // namespace

TEST(ShippedPresentations, EveryFileOpensWithTheSlidesItsReadersUse)
{
    TempDir dir;
    // The files must be written before the first Open, since all paths below point into this
    // temporary folder.
    CShippedPresentations::WriteAll(dir.Path());
    auto app = CPptApplication::Connect();
    struct Case
    {
        const char* file;
        // A lower bound, as the check is "at least". A row with 0, such as blank_file.pptx,
        // therefore tests that the file opens and says nothing about its slides.
        int minSlides;
    } cases[] = {
        {"Systems/module/Morva_model2.potx", 32}, // layouts 1-31, Teaching Plan 32
        {"Systems/module/special_model.potx", 5}, {"Systems/module/standard_model.potx", 9},
        {"Systems/module/Morva_model.potx", 9},   {"Systems/module/System_Template.potx", 1},
        {"Systems/module/blank_file.pptx", 0},    {"Systems/paper_base/Rollcall.pptx", 1},
        {"Systems/paper_base/Grouping.pptx", 1},  {"Systems/paper_base/lib quiz.pptx", 1},
    };
    for (const Case& c : cases)
    {
        auto pres = app->GetPresentations().Open((dir / c.file).string(), -1, 0, 0);
        EXPECT_GE(pres->GetSlides().GetCount(), c.minSlides) << c.file;
        pres->Close();
    }

    auto model =
        app->GetPresentations().Open((dir / "Systems/module/Morva_model2.potx").string(), -1, 0, 0);
    for (int n = 1; n <= 11; ++n)
    {
        CPptShapes shapes = model->GetSlides().Item(n)->GetShapes();
        // Layouts 1 to 10 hold as many options as their number, and layout 11 is the one with
        // none. So n = 4 expects four "Option" and four "Oval" shapes, and n = 11 expects zero of
        // both.
        int options = n == 11 ? 0 : n;
        EXPECT_EQ(CountNamed(shapes, "Option"), options) << "layout " << n;
        EXPECT_EQ(CountNamed(shapes, "Oval"), options) << "layout " << n;
        // The count alone would accept a gap or a wrong letter. For three options this looks up
        // OptionA, OptionB and OptionC; for layout 11 it makes no round.
        for (int letter = 0; letter < options; ++letter)
            EXPECT_TRUE(shapes.Find(std::string("Option") + static_cast<char>('A' + letter)));
        EXPECT_TRUE(shapes.Find("Qu_Title"));
        // The shape must exist and be hidden: readers take the question type from its text, while
        // the slide does not show it.
        EXPECT_EQ(shapes.Item("mode")->GetVisible(), 0);
    }
    // The builder's layouts for n + 10 and n + 20 options, and slide 32.
    EXPECT_EQ(CountNamed(model->GetSlides().Item(14)->GetShapes(), "Option"), 4);
    // Slide 27 is 7 + 20, hence seven options, just as slide 14 above is 4 + 10 and holds four.
    EXPECT_EQ(CountNamed(model->GetSlides().Item(27)->GetShapes(), "Option"), 7);
    CPptShapes plan = model->GetSlides().Item(32)->GetShapes();
    EXPECT_EQ(plan.Item("mode")->GetTextFrame().GetTextRange().GetText(), "Teaching Plan");
    for (const char* box :
         {"answer", "mark", "time", "level", "deducemark", "rushtime", "activity_mode", "SurveyJ"})
        EXPECT_TRUE(model->GetSlides().Item(5)->GetShapes().Find(box)) << box;
    app->Quit();
}

// A slide taken from the system template asks the question its name says.
TEST(ShippedPresentations, SystemTemplateSlidesHaveTheTypeTheirNamesSay)
{
    TempDir dir;
    CShippedPresentations::WriteAll(dir.Path());
    auto app = CPptApplication::Connect();
    auto pres = app->GetPresentations().Open((dir / "Systems/module/System_Template.potx").string(),
                                             -1, 0, 0);
    const std::pair<const char*, const char*> slides[] = {
        {"Single Answer 4 Options", "Single Answer"},
        {"True or False", "Single Answer"},
        {"Single Answer 6 Options", "Single Answer"},
        {"Multiple Answer 8 Options", "Multiple Answer"},
        {"Short Answer", "Short Answer"},
        {"Teaching Plan", "Teaching Plan"},
    };
    // This has to stop the test on a mismatch, because the loop runs to the presentation's own
    // count and would read past the end of the table if there were more slides.
    ASSERT_EQ(pres->GetSlides().GetCount(), int(std::size(slides)));
    for (int n = 1; n <= pres->GetSlides().GetCount(); ++n)
    {
        auto slide = pres->GetSlides().Item(n);
        // Slides count from 1 and the table from 0, so slide 1 belongs to slides[0]. The order of
        // the rows is thus part of what is tested.
        const auto& [name, mode] = slides[n - 1];
        EXPECT_EQ(slide->GetName(), name);
        EXPECT_EQ(slide->GetShapes().Item("mode")->GetTextFrame().GetTextRange().GetText(), mode)
            << name;
    }
    app->Quit();
}

// The slide numbers that the tool bar's Add Template and the paper builder
// ask for must carry that many options.
TEST(ShippedPresentations, TemplateSlidesHoldTheOptionCountsTheirReadersAskFor)
{
    TempDir dir;
    CShippedPresentations::WriteAll(dir.Path());
    auto app = CPptApplication::Connect();
    struct Case
    {
        const char* file;
        int slide;
        int options;
    } cases[] = {
        {"special_model.potx", 1, 2},  {"special_model.potx", 2, 4},  {"special_model.potx", 5, 5},
        {"standard_model.potx", 1, 2}, {"standard_model.potx", 2, 2}, {"standard_model.potx", 3, 2},
        {"standard_model.potx", 4, 3}, {"standard_model.potx", 5, 4}, {"standard_model.potx", 6, 4},
        {"standard_model.potx", 7, 5}, {"standard_model.potx", 8, 6}, {"standard_model.potx", 9, 6},
        {"Morva_model.potx", 6, 7},    {"Morva_model.potx", 7, 8},    {"Morva_model.potx", 8, 9},
        {"Morva_model.potx", 9, 10},
    };
    for (const Case& c : cases)
    {
        // Several rows name the same file. Each round opens it anew and closes it again, so no row
        // depends on the one before.
        auto pres = app->GetPresentations().Open((dir.Path() / "Systems/module" / c.file).string(),
                                                 -1, 0, 0);
        EXPECT_EQ(CountNamed(pres->GetSlides().Item(c.slide)->GetShapes(), "Option"), c.options)
            << c.file << " slide " << c.slide;
        pres->Close();
    }

    // The paper builder's slides n, n + 10 and n + 20 (0 options as 11),
    // each with the boxes it fills.
    auto model =
        app->GetPresentations().Open((dir / "Systems/module/Morva_model2.potx").string(), -1, 0, 0);
    for (int k = 1; k <= 31; ++k)
    {
        CPptShapes shapes = model->GetSlides().Item(k)->GetShapes();
        // Slide 1 gives 1, slide 10 gives 10 and slide 14 gives 13 % 10 + 1 = 4. Slides 11, 21 and
        // 31 end in 1 and give 0; the test k > 1 keeps slide 1 out of that case.
        int options = k % 10 == 1 && k > 1 ? 0 : (k - 1) % 10 + 1;
        EXPECT_EQ(CountNamed(shapes, "Option"), options) << "slide " << k;
        for (const char* box : {"Qu_Title", "answer", "mark", "mode"})
            EXPECT_TRUE(shapes.Find(box)) << "slide " << k << " " << box;
    }
    // Slide 32 follows no option count, so it stays outside the loop and is checked for its title
    // box alone.
    EXPECT_TRUE(model->GetSlides().Item(32)->GetShapes().Find("Qu_Title"));
    app->Quit();
}
