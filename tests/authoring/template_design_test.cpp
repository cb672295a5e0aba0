// The layouts Add Template inserts and the naming of template shapes and
// slides, on the engine and the shipped model files.
#include "authoring/CTemplateLayouts.h"
#include "authoring/CTemplateNaming.h"
#include "office/pptx/CPptApplication.h"
#include "office/pptx/CPptError.h"
#include "office/pptx/CPptPresentation.h"
#include "office/pptx/CPptShape.h"
#include "office/pptx/CPptSlide.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace
{

// Ends in a slash because callers, this test included, append the bare file name to it.
std::string ModuleDir()
{
    return (testing_support::BinDir() / "Systems" / "module").string() + "/";
}

// Counts names that begin with "Option"; the letter after it does not matter, so a slide with
// OptionA to OptionD gives 4.
int CountOptions(CPptShapes shapes)
{
    int n = 0;
    for (int k = 1; k <= shapes.GetCount(); ++k)
        n += shapes.Item(k)->GetName().rfind("Option", 0) == 0;
    return n;
}

// Gives each test an engine of its own with one new, empty presentation, so slide counts start at
// 0 and the first added slide is number 1.
class TemplateDesign : public testing::Test
{
protected:
    void SetUp() override
    {
        // An engine left running by an earlier test is ended first, so that its presentations and
        // selection cannot reach into this one.
        if (auto running = CPptApplication::Running())
            running->Quit();
        app = CPptApplication::Connect();
        pres = app->GetPresentations().Add(-1);
    }
    void TearDown() override { app->Quit(); }

    std::shared_ptr<CPptApplication> app;
    std::shared_ptr<CPptPresentation> pres;
};

} // namespace

TEST_F(TemplateDesign, EveryLayoutAppendsItsModelSlideAfterTheLast)
{
    struct Case
    {
        int index;
        const char* caption;
        const char* file; // null: blank slide
        int slide;
        int options;
    } cases[] = {
        {0, "Empty", nullptr, 0, 0},
        {1, "Likert Scale", "special_model.potx", 5, 5}, // hidden radio, still insertable
        {2, "Voting", "special_model.potx", 2, 4},
        {3, "Yes or No", "special_model.potx", 1, 2},
        {4, "2   Selections 2 Columns", "standard_model.potx", 2, 2},
        {5, "2   Selections 2 Pictures", "standard_model.potx", 3, 2},
        {6, "2   Selections 1 Column", "standard_model.potx", 1, 2},
        {7, "3   Selections 1 Column", "standard_model.potx", 4, 3},
        {8, "4   Selections 1 Column", "standard_model.potx", 5, 4},
        {9, "4   Selections 2 Columns", "standard_model.potx", 6, 4},
        {10, "5   Selections 1 Column", "standard_model.potx", 7, 5},
        {11, "6   Selections 2 Columns", "standard_model.potx", 9, 6}, // 11 and 12 cross over
        {12, "6   Selections 1 Column", "standard_model.potx", 8, 6},
        {13, "7   Selections 1 Column", "Morva_model.potx", 6, 7},
        {14, "8   Selections 2 Columns", "Morva_model.potx", 7, 8},
        {15, "9   Selections 2 Columns", "Morva_model.potx", 8, 9},
        {16, "10 Selections 2 Columns", "Morva_model.potx", 9, 10},
    };
    // Equal sizes, together with the lookup of each index below, mean that no layout goes without
    // a row here.
    ASSERT_EQ(CTemplateLayouts::Layouts().size(), std::size(cases));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.caption);
        const CTemplateLayouts::Layout* layout = CTemplateLayouts::Find(c.index);
        ASSERT_NE(layout, nullptr);
        EXPECT_STREQ(layout->caption, c.caption);
        // The radio buttons' ids follow the layout index without gaps: index 0 has 1415 and index
        // 16 has 1431.
        EXPECT_EQ(layout->radioId, 1415 + c.index);
        EXPECT_EQ(layout->hidden, c.index == 1);

        // Always after the last slide, whatever is selected.
        const int before = pres->GetSlides().GetCount();
        // Selecting the first slide makes the position telling: code that inserted after the
        // selection would put the new slide at 2 instead of at the end. The first round has no
        // slide to select.
        if (before > 0)
            pres->GetSlides().Item(1)->Select();
        // The return value is the number of the new slide, counted from 1, so it equals the old
        // count plus one.
        EXPECT_EQ(CTemplateLayouts::Append(*pres, c.index, ModuleDir()), before + 1);
        ASSERT_EQ(pres->GetSlides().GetCount(), before + 1);
        std::shared_ptr<CPptSlide> added = pres->GetSlides().Item(before + 1);
        if (!c.file)
        {
            EXPECT_EQ(added->GetShapes().GetCount(), 0);
            continue;
        }
        EXPECT_EQ(CountOptions(added->GetShapes()), c.options);
        // The expected name is read from the model file itself, so the table need not repeat it.
        auto model = app->GetPresentations().Open(ModuleDir() + c.file, -1, 0, 0);
        // Names stay unique in a presentation, so a repeated name gets a suffix.
        EXPECT_EQ(added->GetName().rfind(model->GetSlides().Item(c.slide)->GetName(), 0), 0u);
        model->Close();
    }
    EXPECT_EQ(CTemplateLayouts::Find(-1), nullptr);
    // Valid indexes run from 0 to 16, so -1 and 17 are the nearest values outside on both sides.
    EXPECT_EQ(CTemplateLayouts::Find(17), nullptr);
    EXPECT_THROW(CTemplateLayouts::Append(*pres, 17, ModuleDir()), std::out_of_range);
    // A model file that is missing raises the engine's error; nothing is added.
    const int count = pres->GetSlides().GetCount();
    // Layout 3 takes its slide from a model file, so the folder matters; layout 0 has no file and
    // could not show this.
    EXPECT_THROW(CTemplateLayouts::Append(*pres, 3, "/nonexistent/"), CPptError);
    EXPECT_EQ(pres->GetSlides().GetCount(), count);
}

TEST_F(TemplateDesign, ShapeNamesFollowTheHostModel)
{
    struct Case
    {
        int hostType;
        // Eight names are "Undefined", "Qu_Title" and OptionA to OptionF; twelve have OptionA to
        // OptionJ after the same first two.
        size_t names;
    } cases[] = {
        {1, 8},  {5, 8},  {7, 8}, {8, 8}, // six-option hosts: up to OptionF
        {2, 12}, {6, 12},                 // ten-option hosts: up to OptionJ
        {0, 0},  {3, 0},  {4, 0},         // unknown: the list stays as it is
    };
    for (const Case& c : cases)
    {
        std::vector<std::string> names = CTemplateNaming::ShapeNamesFor(c.hostType);
        ASSERT_EQ(names.size(), c.names) << c.hostType;
        // An unknown host gives an empty list, which has no front or back to look at.
        if (!names.empty())
        {
            EXPECT_EQ(names.front(), "Undefined");
            EXPECT_EQ(names.back(), c.names == 8 ? "OptionF" : "OptionJ");
        }
    }
    EXPECT_EQ(CTemplateNaming::IndexOfShapeName("Qu_Title"), 1);
    // The index is the place in the name list: Undefined 0, Qu_Title 1, OptionA 2, OptionB 3,
    // OptionC 4, and so on up to OptionJ at 11.
    EXPECT_EQ(CTemplateNaming::IndexOfShapeName("OptionC"), 4);
    EXPECT_EQ(CTemplateNaming::IndexOfShapeName("OptionJ"), 11);
    EXPECT_EQ(CTemplateNaming::IndexOfShapeName("optionc"), 0); // case counts
    EXPECT_EQ(CTemplateNaming::IndexOfShapeName("Undefined"), 0);
    // Index 0 serves both for "Undefined" and for a name that is not in the list, so callers
    // cannot tell the two apart by it.
    EXPECT_EQ(CTemplateNaming::IndexOfShapeName("Rectangle 3"), 0);
}

TEST_F(TemplateDesign, NamingTheSelectedShape)
{
    std::shared_ptr<CPptSlide> slide = pres->GetSlides().Add(1, 12);
    CPptShapes shapes = slide->GetShapes();
    // The boxes are added in this order on a slide that the later expectations treat as otherwise
    // empty, which gives them the places 1, 2 and 3.
    auto first = shapes.AddTextbox(1, 10, 10, 100, 30);
    auto second = shapes.AddTextbox(1, 10, 60, 100, 30);
    auto third = shapes.AddTextbox(1, 10, 110, 100, 30);

    // Nothing selected on the slide: the engine refuses, nothing is renamed.
    slide->Select();
    EXPECT_THROW(CTemplateNaming::NameSelectedShape(*app, 4), CPptError);

    third->Select();
    CTemplateNaming::NameSelectedShape(*app, 4);
    EXPECT_EQ(third->GetName(), "OptionC");
    CTemplateNaming::NameSelectedShape(*app, 1);
    EXPECT_EQ(third->GetName(), "Qu_Title");

    // "Undefined": every shape bearing the selected shape's name gets
    // "undefined" and its place on the slide.
    first->SetName("Qu_Title");
    // The third shape is still selected and named "Qu_Title", so the first now shares its name
    // while the second does not.
    CTemplateNaming::NameSelectedShape(*app, 0);
    EXPECT_EQ(first->GetName(), "undefined1");
    EXPECT_NE(second->GetName().rfind("undefined", 0), 0u);
    // The number is the shape's place, not a running count: the second matching shape becomes
    // "undefined3", not "undefined2".
    EXPECT_EQ(third->GetName(), "undefined3");
    // The last valid index is 11, OptionJ, so 12 is the first one refused.
    EXPECT_THROW(CTemplateNaming::NameSelectedShape(*app, 12), std::out_of_range);
}

TEST_F(TemplateDesign, RenamingASlideRefusesANameInUse)
{
    std::shared_ptr<CPptSlide> one = pres->GetSlides().Add(1, 12);
    std::shared_ptr<CPptSlide> two = pres->GetSlides().Add(2, 12);
    one->SetName("Vote");
    two->Select();
    // Selecting a slide is what makes it the current one; the identical object is expected back.
    ASSERT_EQ(CTemplateNaming::CurrentSlide(*app), two);

    EXPECT_EQ(CTemplateNaming::RenameSlide(*two, "Vote"), CTemplateNaming::RenameUsed);
    EXPECT_NE(two->GetName(), "Vote");
    EXPECT_EQ(CTemplateNaming::RenameSlide(*two, ""), CTemplateNaming::RenameEmpty);
    EXPECT_EQ(CTemplateNaming::RenameSlide(*two, "Quiz"), CTemplateNaming::RenameDone);
    EXPECT_EQ(two->GetName(), "Quiz");
    // Giving a slide the name it already has counts as success, so the search for a name in use
    // must leave out the slide itself.
    EXPECT_EQ(CTemplateNaming::RenameSlide(*two, "Quiz"), CTemplateNaming::RenameDone); // its own
    EXPECT_EQ(CTemplateNaming::NameUsedText("Vote"),
              "the name: Vote has been used by another slide,please rename!");

    pres->Close();
    // With the presentation closed there is no current slide, and the engine's error reaches the
    // caller instead of a null slide.
    EXPECT_THROW(CTemplateNaming::CurrentSlide(*app), CPptError);
}
