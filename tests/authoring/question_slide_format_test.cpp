// Reading, repairing and writing question slides: named shapes, hidden
// property boxes and legacy tags, round-tripped through saved files.
#include "authoring/CQuestionSlideModel.h"
#include "authoring/CShippedPresentations.h"
#include "office/pptx/CPptApplication.h"
#include "office/pptx/CPptError.h"
#include "office/pptx/CPptPresentation.h"
#include "office/pptx/CPptShape.h"
#include "office/pptx/CPptSlide.h"
#include "office/pptx/CSlideRenderer.h"
#include "tests/support/OutsideReaders.h"
#include "tests/support/TestEnvironment.h"

#include <algorithm>
#include <cairo.h>
#include <gtest/gtest.h>

using testing_support::TempDir;

namespace
{

// Host type codes handed to the model's constructor, not option limits: given the same eight
// lettered boxes, a model built with 2 counts 8 options and one built with 1 counts 6.
const int kTenOptionHost = 2;
const int kSixOptionHost = 1;

// Gives each test its own directory, application, layout template and empty presentation. The
// usual path is to draw shapes with Text, read them with Load, fix them with RepairPropertyBoxes,
// save through WriteSlideProperties and check what Reopen brings back. Tests that write call
// SaveAs first, because WriteSlideProperties throws for a presentation that has no file.
class QuestionSlides : public testing::Test
{
protected:
    void SetUp() override
    {
        app = CPptApplication::Connect();
        // The template has to be on disk before the next line opens it; the model later takes its
        // option layouts from that open copy.
        CShippedPresentations::WriteOptionLayouts(dir / "Morva_model2.potx");
        model = app->GetPresentations().Open((dir / "Morva_model2.potx").string(), -1, 0, 0);
        pres = app->GetPresentations().Add(0);
    }
    void TearDown() override { app->Quit(); }

    std::shared_ptr<CPptSlide> NewSlide()
    {
        // Slides count from 1, so the new one goes in at count + 1, which is the end: with one
        // slide present it becomes slide 2.
        return pres->GetSlides().Add(pres->GetSlides().GetCount() + 1, 12);
    }
    // A \r in the text starts a new paragraph, which is how tests build lists and one-box options.
    // Tests that must not depend on title recognition by place pass the name Qu_Title themselves.
    static std::shared_ptr<CPptShape> Text(const std::shared_ptr<CPptSlide>& slide,
                                           const std::string& name, const std::string& text,
                                           double left = 100, double top = 300)
    {
        auto box = slide->GetShapes().AddTextbox(1, left, top, 200, 40);
        // With an empty name the box keeps whatever AddTextbox gave it, so the model has to
        // recognise it by place or content.
        if (!name.empty())
            box->SetName(name);
        box->GetTextFrame().GetTextRange().SetText(text);
        return box;
    }
    // Only reads the slides; missing property boxes are added when the test calls
    // RepairPropertyBoxes. The model works on the same presentation as pres, so its changes show
    // there at once. After Reopen it still holds the closed presentation, and a new Load is needed
    // to read the saved file.
    CQuestionSlideModel Load(int hostType = kTenOptionHost)
    {
        CQuestionSlideModel loaded(hostType);
        loaded.m_presentation = pres;
        loaded.m_modelPresentation = model;
        loaded.BuildQuestionModel();
        return loaded;
    }
    // Saves, closes and opens the edited file again.
    void Reopen()
    {
        // The path is taken while the presentation is still open. There is no save call here, so a
        // test writes through WriteSlideProperties first if it wants its changes back from the
        // file.
        std::string file = pres->GetFullName();
        pres->Close();
        pres = app->GetPresentations().Open(file, 0, 0, 0);
    }
    // The slide number counts from 1, while the model's arrays count from 0: BoxText(1, "mark")
    // belongs to m_properties[0]. Tests that expect a shape to be absent use Find instead.
    std::string BoxText(int slide, const std::string& name)
    {
        return pres->GetSlides()
            .Item(slide)
            ->GetShapes()
            .Item(name)
            ->GetTextFrame()
            .GetTextRange()
            .GetText();
    }

    // Declared first so that it is destroyed last, after the pointers below have let go of
    // presentations whose files lie in it.
    TempDir dir;
    std::shared_ptr<CPptApplication> app;
    std::shared_ptr<CPptPresentation> model;
    std::shared_ptr<CPptPresentation> pres;
};

} // namespace

// Case is ignored, and a text that matches no mode, the empty one included, falls back to 4. The
// stored spelling "Colze Test" is what gives 2, so correcting it would turn such questions into
// teaching plans.
TEST(QuestionTypeCode, ModeTextsGiveTheirCodes)
{
    struct Case
    {
        const char* mode;
        int code;
    } cases[] = {
        {"Single Answer", 0},
        {"multiple answer", 1},
        {"Colze Test", 2},
        {"SHORT ANSWER", 3},
        {"Teaching Plan", 4},
        {"Cloze Test", 4}, // the display text is not the stored one
        {"", 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CQuestionSlideModel::TypeCodeOf(c.mode), c.code) << c.mode;
}

TEST_F(QuestionSlides, OptionNamesReadWithoutRegardToCase)
{
    auto slide = NewSlide();
    Text(slide, "Qu_Title", "Colours?", 72, 84);
    Text(slide, "optiona", "Red");
    Text(slide, "OPTIONB", "Green");
    Text(slide, "OptionC", "Blue");
    // The ten letters end at J, so this box is neither counted nor seen as a gap after C: the
    // count stays 3 and the renumbered flag stays 0.
    Text(slide, "OptionK", "not an option");
    CQuestionSlideModel m = Load();
    EXPECT_EQ(m.m_optionCounts[0], 3);
    EXPECT_EQ(m.m_optionTexts[0][0], "Red");
    EXPECT_EQ(m.m_optionTexts[0][1], "Green");
    EXPECT_EQ(m.m_optionTexts[0][2], "Blue");
    EXPECT_EQ(m.m_shapeFlags[0].m_optionsRenumbered, 0);
    EXPECT_EQ(m.m_questionTitles[0], "Colours?");
}

// A box named plainly "Option" holds all options, one per paragraph, and outranks lettered boxes
// whether they come before or after it on the slide. Here four paragraphs are taken, the empty
// fifth ends the list, and neither "after the gap" nor the text of OptionE gets in.
TEST_F(QuestionSlides, OneOptionBoxEndsAtItsFirstEmptyParagraph)
{
    auto slide = NewSlide();
    Text(slide, "Qu_Title", "Pick", 72, 84);
    Text(slide, "OptionA", "read before the box");
    Text(slide, "Option", "one  \rtwo\rthree\rfour\r\rafter the gap");
    Text(slide, "OptionE", "ignored after the box");
    CQuestionSlideModel m = Load();
    EXPECT_EQ(m.m_shapeFlags[0].m_hasOptionBox, 1);
    EXPECT_EQ(m.m_optionCounts[0], 4);
    EXPECT_EQ(m.m_optionTexts[0][0], "one"); // trailing blanks go
    EXPECT_EQ(m.m_optionTexts[0][3], "four");
    EXPECT_EQ(m.m_optionTexts[0][4], "");
}

// Options are packed without holes: A, B and D become entries 0, 1 and 2, so "d" moves to the
// third place. The renumbered flag then makes WriteSlideProperties lay the slide out anew for
// three options, which is why OptionD is gone after the save.
TEST_F(QuestionSlides, GapInTheLettersRenumbersAndTheSaveRelaysTheSlide)
{
    auto slide = NewSlide();
    Text(slide, "Qu_Title", "Q", 72, 84);
    Text(slide, "OptionA", "a");
    Text(slide, "OptionB", "b");
    Text(slide, "OptionD", "d");
    pres->SaveAs((dir / "gap.pptx").string());
    CQuestionSlideModel m = Load();
    EXPECT_EQ(m.m_optionCounts[0], 3);
    EXPECT_EQ(m.m_optionTexts[0][2], "d");
    EXPECT_EQ(m.m_shapeFlags[0].m_optionsRenumbered, 1);
    m.RepairPropertyBoxes();
    m.WriteSlideProperties();
    Reopen();
    auto shapes = pres->GetSlides().Item(1)->GetShapes();
    EXPECT_EQ(BoxText(1, "OptionC"), "d");
    EXPECT_FALSE(shapes.Find("OptionD"));
    // Markers carry odd numbers, 2n - 1 for option n: the third option has Oval5, and Oval7 would
    // belong to a fourth.
    EXPECT_TRUE(shapes.Find("Oval5"));
    EXPECT_FALSE(shapes.Find("Oval7"));
}

// Older slides keep their settings in tags instead of hidden boxes. The repair fills each missing
// box from its tag or, where there is none, from a default; writing then updates boxes and tags
// together, so both give the same values.
TEST_F(QuestionSlides, LegacyTagsFillMissingBoxesAndAreWrittenAgain)
{
    auto slide = NewSlide();
    Text(slide, "Qu_Title", "Old question", 72, 84);
    // Just two tags are set, so mark and answer must come from them, while time, level, mode and
    // the rest can only come from the defaults.
    slide->GetTags().Add("QUESTION_SCORE", "5");
    slide->GetTags().Add("RIGHT_ANSWER", "B");
    // Saving here sets the saved mark to -1, so the check after the repair can tell whether the
    // repair cleared it.
    pres->SaveAs((dir / "legacy.pptx").string());
    CQuestionSlideModel m = Load();
    m.RepairPropertyBoxes();
    EXPECT_EQ(pres->GetSaved(), -1); // the repair alone asks for no save
    EXPECT_EQ(BoxText(1, "mark"), "5");
    EXPECT_EQ(BoxText(1, "answer"), "B");
    EXPECT_EQ(BoxText(1, "time"), "30");
    EXPECT_EQ(BoxText(1, "level"), "Uncertain");
    EXPECT_EQ(BoxText(1, "mode"), "Single Answer");
    EXPECT_EQ(BoxText(1, "activity_mode"), "Testing ---> Normal Quiz");
    EXPECT_EQ(BoxText(1, "SurveyJ"), "0.00");
    EXPECT_EQ(pres->GetSlides().Item(1)->GetShapes().Item("mark")->GetVisible(), 0);
    EXPECT_EQ(m.m_properties[0].m_mark, "5");
    EXPECT_EQ(m.m_shapeFlags[0].m_fromLegacyTags, 1);

    // Changed in the model only; the box and the QUESTION_SCORE tag must both show 7 after the
    // write.
    m.m_properties[0].m_mark = "7";
    m.WriteSlideProperties();
    Reopen();
    EXPECT_EQ(BoxText(1, "mark"), "7");
    auto tags = pres->GetSlides().Item(1)->GetTags();
    EXPECT_EQ(tags.Item("QUESTION_SCORE"), "7");
    EXPECT_EQ(tags.Item("RIGHT_ANSWER"), "B");
    // This tag was not on the slide at the start: writing adds it from the default time of 30.
    EXPECT_EQ(tags.Item("TIME_LIMIT"), "30");
    // Read back, the boxes give the same question.
    CQuestionSlideModel again = Load();
    EXPECT_EQ(again.m_properties[0].m_mark, "7");
    EXPECT_EQ(again.m_properties[0].m_answer, "B");
    EXPECT_EQ(again.m_shapeFlags[0].m_hasSurveyBoxes, 1);
}

// Reading names an unnamed title and the repairs add boxes to every slide,
// yet together they leave the presentation saved or not as they found it:
// edits made before them still count as unsaved.
TEST_F(QuestionSlides, ReadingAndRepairsLeaveTheSavedMarkAsTheyFoundIt)
{
    // Four rounds: title named or not, times edited since the save or not. An unnamed title
    // matters because Load itself then changes the slide by naming it.
    for (bool titleNamed : {true, false})
        for (bool editedBefore : {false, true})
        {
            SCOPED_TRACE(std::string(titleNamed ? "named title, " : "unnamed title, ") +
                         (editedBefore ? "edited before" : "saved before"));
            auto slide = NewSlide();
            Text(slide, titleNamed ? "Qu_Title" : "", "Q", 72, 84);
            pres->SaveAs((dir / "marks.pptx").string());
            // Adding a box after the save clears the saved mark, and the repair must not set it
            // back to -1.
            if (editedBefore)
                Text(slide, "", "typed, not saved");
            CQuestionSlideModel m = Load();
            m.RepairPropertyBoxes();
            // This check and the next prove that the slide really was changed; without them an
            // unchanged mark would also pass when nothing had been named or repaired.
            ASSERT_TRUE(slide->GetShapes().Find("Qu_Title")) << "the title was not recognised";
            ASSERT_TRUE(slide->GetShapes().Find("mode")) << "nothing was repaired";
            EXPECT_EQ(pres->GetSaved(), editedBefore ? 0 : -1);
            pres->Close();
            // Each round starts with an empty presentation, so its slide is again the first and
            // holds no shapes from the round before.
            pres = app->GetPresentations().Add(0);
        }
}

// With neither title nor mode box the repair adds an empty title and sets the mode to Teaching
// Plan, whereas a slide that has a title gets Single Answer. Writing such a slide replaces its
// option shapes with the layout's, keeps their texts and makes them invisible.
TEST_F(QuestionSlides, SlideWithoutTitleAndModeBecomesTeachingPlanAndIsRelaid)
{
    auto slide = NewSlide();
    // Option shapes that are no text boxes, so nothing is taken for a title.
    auto a = slide->GetShapes().AddShape(1, 100, 300, 200, 40);
    a->SetName("OptionA");
    a->GetTextFrame().GetTextRange().SetText("left");
    auto b = slide->GetShapes().AddShape(1, 100, 350, 200, 40);
    b->SetName("OptionB");
    b->GetTextFrame().GetTextRange().SetText("right");
    // Only the first marker is drawn by hand, so finding Oval3 after the save shows that the
    // layout's shapes were brought in.
    slide->GetShapes().AddShape(9, 60, 300, 30, 30)->SetName("Oval1");
    pres->SaveAs((dir / "plan.pptx").string());
    CQuestionSlideModel m = Load();
    m.RepairPropertyBoxes();
    EXPECT_EQ(BoxText(1, "Qu_Title"), "");
    EXPECT_EQ(BoxText(1, "mode"), "Teaching Plan");
    EXPECT_EQ(m.m_questionTypes[0], 4);
    m.WriteSlideProperties();
    Reopen();
    auto shapes = pres->GetSlides().Item(1)->GetShapes();
    for (const char* name : {"OptionA", "OptionB", "Oval1", "Oval3"})
    {
        auto shape = shapes.Item(name);
        EXPECT_EQ(shape->GetVisible(), 0) << name;
        // Hiding is done twice over, by the visible flag and by a fully transparent fill, and both
        // must survive the saved file.
        EXPECT_DOUBLE_EQ(shape->GetFillTransparency(), 1.0) << name;
    }
    EXPECT_EQ(BoxText(1, "OptionB"), "right");
    // The layout's options replaced the old shapes: one of each name.
    int optionA = 0;
    // Looking up by name would succeed even with two shapes called OptionA, so the matches are
    // counted; each comparison adds 0 or 1.
    for (int k = 1; k <= shapes.GetCount(); ++k)
        optionA += shapes.Item(k)->GetName() == "OptionA";
    EXPECT_EQ(optionA, 1);
}

// A survey stores a weight for all ten letters, even on a slide with three options. Weights are
// written with two decimals, so 7.5 is stored as "7.50".
TEST_F(QuestionSlides, SurveyWeightsAreWrittenForEveryLetter)
{
    auto slide = NewSlide();
    Text(slide, "Qu_Title", "Rate", 72, 84);
    Text(slide, "OptionA", "good");
    Text(slide, "OptionB", "fair");
    Text(slide, "OptionC", "poor");
    pres->SaveAs((dir / "survey.pptx").string());
    CQuestionSlideModel m = Load();
    m.RepairPropertyBoxes();
    m.m_properties[0].m_activityMode = "Ad-hoc ---> Survey";
    m.m_shapeFlags[0].m_isSurvey = 1;
    m.m_surveyWeights[0] = {10, 5, 0, 1, 2, 3, 4, 5, 6, 7.5};
    m.WriteSlideProperties();
    Reopen();
    const char* expected[] = {"10.00", "5.00", "0.00", "1.00", "2.00",
                              "3.00",  "4.00", "5.00", "6.00", "7.50"};
    for (int letter = 0; letter < 10; ++letter)
        EXPECT_EQ(BoxText(1, std::string("Survey") + static_cast<char>('A' + letter)),
                  expected[letter]);
    EXPECT_EQ(BoxText(1, "activity_mode"), "Ad-hoc ---> Survey");
}

// RebuildSlideOptions takes a slide number from 1 and uses the count and texts in the model, not
// those on the slide. Slide 1 grows from one option to four and slide 2 loses its only one, while
// its title stays.
TEST_F(QuestionSlides, RebuildTakesTheLayoutForTheOptionCount)
{
    for (int i = 0; i < 2; ++i)
    {
        auto slide = NewSlide();
        Text(slide, "Qu_Title", "Q", 72, 84);
        Text(slide, "OptionA", "old");
    }
    CQuestionSlideModel m = Load();
    m.m_optionCounts[0] = 4;
    m.m_optionTexts[0] = {"w", "x", "y", "z"};
    m.m_optionCounts[1] = 0;
    m.RebuildSlideOptions(1);
    m.RebuildSlideOptions(2);
    m.RebuildSlideOptions(3); // outside the questions: nothing
    auto four = pres->GetSlides().Item(1)->GetShapes();
    for (const char* name : {"Oval1", "Oval3", "Oval5", "Oval7"})
        EXPECT_TRUE(four.Find(name)) << name;
    // Four options end at Oval7 (2 * 4 - 1); Oval9 would mean that a layout for five was taken.
    EXPECT_FALSE(four.Find("Oval9"));
    EXPECT_EQ(BoxText(1, "OptionD"), "z");
    EXPECT_EQ(four.Item("OptionD")->GetVisible(), -1);
    // Layout 11 has no options: the old box is gone and nothing comes in.
    EXPECT_FALSE(pres->GetSlides().Item(2)->GetShapes().Find("OptionA"));
    EXPECT_TRUE(pres->GetSlides().Item(2)->GetShapes().Find("Qu_Title"));
}

namespace
{
// The pixels in the middle of a marker (in points) of a drawing at `scale`
// pixels per point that stand out from the colour most of the middle has:
// the ink of the marker's letter, whatever its colour and the fill's.
int InkInMiddle(cairo_surface_t* drawing, double scale, double left, double top, double size)
{
    const unsigned char* data = cairo_image_surface_get_data(drawing);
    const int stride = cairo_image_surface_get_stride(drawing);
    const int width = cairo_image_surface_get_width(drawing);
    const int height = cairo_image_surface_get_height(drawing);
    std::vector<int> light;
    // Only the middle 40 percent each way is looked at, which keeps the marker's outline out. For
    // a marker of size 30 at top 300 and scale 2, the rows run from 618 up to but not including
    // 642.
    for (int y = int((top + size * 0.3) * scale); y < int((top + size * 0.7) * scale); ++y)
        for (int x = int((left + size * 0.3) * scale); x < int((left + size * 0.7) * scale); ++x)
            if (x >= 0 && y >= 0 && x < width && y < height)
            {
                // The stride is in bytes, so the row is found on the byte pointer before the cast;
                // x then steps in 32-bit pixels with red in bits 16 to 23.
                const uint32_t p = reinterpret_cast<const uint32_t*>(data + y * stride)[x];
                light.push_back(int((p >> 16) & 0xFF) + int((p >> 8) & 0xFF) + int(p & 0xFF));
            }
    // A marker lying wholly outside the drawing gives no pixels; returning 0 makes the caller's
    // check fail and avoids taking the median of nothing.
    if (light.empty())
        return 0;
    std::vector<int> sorted = light;
    // The median stands for the fill as long as the letter covers less than half of the middle. It
    // works for dark letters on light fills and the reverse.
    std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
    const int usual = sorted[sorted.size() / 2];
    // Brightness is a sum of three channels, 0 to 765, so a pixel must differ by more than 240. On
    // a white fill a black pixel differs by 765 and counts; a faint edge pixel of sum 600 differs
    // by 165 and does not.
    return int(std::count_if(light.begin(), light.end(),
                             [usual](int l) { return std::abs(l - usual) > 3 * 80; }));
}
} // namespace

// The markers' letters can be read as the options template draws them and
// after "Add One Option" rebuilt the options (every pasted copy made
// transparent): in this program's drawing and in LibreOffice's.
TEST_F(QuestionSlides, OptionLettersShowInsideTheirMarkers)
{
    // Puts the template's fourth slide, the one with four markers, in front. The slide added next
    // is therefore slide 2, at index 1 in the model.
    pres->GetSlides().InsertFromFile((dir / "Morva_model2.potx").string(), 0, 4, 4);
    Text(NewSlide(), "Qu_Title", "Q", 72, 84);
    CQuestionSlideModel m = Load();
    m.m_optionCounts[1] = 5;
    m.m_optionTexts[1] = {"v", "w", "x", "y", "z"};
    m.RebuildSlideOptions(2);
    // One deck per slide: LibreOffice draws the first slide of each.
    std::vector<std::filesystem::path> decks;
    for (int keep : {1, 2})
    {
        decks.push_back(dir / ("markers" + std::to_string(keep) + ".pptx"));
        pres->SaveAs(decks.back().string());
        auto single = app->GetPresentations().Open(decks.back().string(), 0, 0, 0);
        // Removes the other slide: 3 - 1 deletes slide 2 and 3 - 2 deletes slide 1. It is done in
        // a second opened copy, so pres keeps both slides for the drawing below.
        single->GetSlides().Item(3 - keep)->Delete();
        single->Save();
        single->Close();
    }
    ASSERT_TRUE(testing_support::HasLibreOffice()) << testing_support::kNoLibreOffice;
    const auto pictures = testing_support::ConvertWithLibreOffice(decks, "png", dir);
    for (int slide : {1, 2})
    {
        SCOPED_TRACE(slide == 1 ? "as the template draws them" : "rebuilt");
        const double scale = 2;
        cairo_surface_t* ours = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1440, 1080);
        cairo_t* cr = cairo_create(ours);
        CSlideRenderer().Draw(cr, pres->GetSlides().Item(slide), wxSize(1440, 1080));
        cairo_destroy(cr);
        // Cairo may hold back drawing, so the surface must be flushed before InkInMiddle reads its
        // memory directly.
        cairo_surface_flush(ours);
        ASSERT_FALSE(pictures[slide - 1].empty()) << "LibreOffice drew nothing";
        cairo_surface_t* theirs =
            cairo_image_surface_create_from_png(pictures[slide - 1].string().c_str());
        // Cairo reports a failed load through the surface's status and not with a null pointer, so
        // this must be checked before the width is used.
        ASSERT_EQ(cairo_surface_status(theirs), CAIRO_STATUS_SUCCESS);
        // The size of LibreOffice's picture is not fixed here, so the scale comes from its width
        // over the slide's 720 points: a picture 960 pixels wide gives 1.33 pixels per point.
        const double theirScale = cairo_image_surface_get_width(theirs) / 720.0;
        CPptShapes shapes = pres->GetSlides().Item(slide)->GetShapes();
        int markers = 0;
        for (int k = 1; k <= shapes.GetCount(); ++k)
        {
            auto shape = shapes.Item(k);
            if (shape->GetName().rfind("Oval", 0) != 0)
                continue;
            ++markers;
            const double left = shape->GetLeft(), top = shape->GetTop(), size = shape->GetWidth();
            EXPECT_GT(InkInMiddle(ours, scale, left, top, size), 4)
                << shape->GetName() << ": no letter in this program's drawing";
            EXPECT_GT(InkInMiddle(theirs, theirScale, left, top, size), 4)
                << shape->GetName() << ": no letter in LibreOffice's drawing";
        }
        // Without the count, a slide that lost its markers would pass, as the loop would have had
        // nothing to check.
        EXPECT_EQ(markers, slide == 1 ? 4 : 5);
        cairo_surface_destroy(ours);
        cairo_surface_destroy(theirs);
    }
}

// Three slides for three cases: a lone box near the top left is taken as the title, a partly
// bulleted list of three paragraphs is not, and a plain box followed by a numbered list gives
// title and options. Recognised boxes are named on the slide itself, which sets m_modified.
TEST_F(QuestionSlides, UnnamedBoxesAreRecognisedInTheSecondPass)
{
    auto byPlace = NewSlide();
    Text(byPlace, "", "Title by place", 36, 50);
    auto notByPlace = NewSlide();
    auto list = Text(notByPlace, "", "first\rsecond\rthird", 20, 50);
    // Bullets go on two paragraphs starting at the second, so "first" stays plain.
    list->GetTextFrame().GetTextRange().Paragraphs(2, 2).SetBulletType(
        CPptTextRange::kBulletUnnumbered);
    auto two = NewSlide();
    Text(two, "", "The question", 400, 300);
    auto options = Text(two, "", "alpha\rbeta\rgamma", 400, 400);
    options->GetTextFrame().GetTextRange().SetBulletType(CPptTextRange::kBulletNumbered);
    CQuestionSlideModel m = Load();
    EXPECT_EQ(m.m_questionTitles[0], "Title by place");
    EXPECT_TRUE(pres->GetSlides().Item(1)->GetShapes().Find("Qu_Title"));
    EXPECT_FALSE(pres->GetSlides().Item(2)->GetShapes().Find("Qu_Title"));
    // A one-paragraph box is the title, a bulleted list after it the options.
    EXPECT_EQ(m.m_questionTitles[2], "The question");
    EXPECT_EQ(m.m_shapeFlags[2].m_hasOptionBox, 1);
    EXPECT_EQ(m.m_optionCounts[2], 3);
    EXPECT_EQ(m.m_optionTexts[2][1], "beta");
    EXPECT_EQ(m.m_modified, 1);
}

TEST_F(QuestionSlides, SixOptionHostsReadAtMostSixOptions)
{
    auto slide = NewSlide();
    Text(slide, "Qu_Title", "Q", 72, 84);
    for (char letter = 'A'; letter <= 'H'; ++letter)
        Text(slide, std::string("Option") + letter, std::string(1, letter));
    // The limit applies to the reading only: the second Load still finds all eight boxes on the
    // same slide.
    EXPECT_EQ(Load(kSixOptionHost).m_optionCounts[0], 6);
    EXPECT_EQ(Load(kTenOptionHost).m_optionCounts[0], 8);
}

TEST_F(QuestionSlides, OptionBoxIsWrittenAsLetteredParagraphs)
{
    auto slide = NewSlide();
    Text(slide, "Qu_Title", "Q", 72, 84);
    Text(slide, "Option", "a\rb");
    pres->SaveAs((dir / "box.pptx").string());
    CQuestionSlideModel m = Load();
    m.m_optionTexts[0][1] = "changed";
    // Keep the box: this checks its writing, not the re-layout of a gap.
    m.m_shapeFlags[0].m_optionsRenumbered = 0;
    m.RepairPropertyBoxes();
    m.WriteSlideProperties();
    Reopen();
    CPptTextRange text =
        pres->GetSlides().Item(1)->GetShapes().Item("Option")->GetTextFrame().GetTextRange();
    // Each option is written with a closing \r, which leaves an empty last paragraph. Reading
    // stops at that paragraph, so the box gives two options again and not three.
    EXPECT_EQ(text.GetText(), "a\rchanged\r");
    EXPECT_NE(text.Paragraphs(2).GetBulletType(), CPptTextRange::kBulletNone);
    CQuestionSlideModel again = Load();
    EXPECT_EQ(again.m_optionCounts[0], 2);
    EXPECT_EQ(again.m_optionTexts[0][1], "changed");
}

// A model can be pointed at another presentation and built again; the arrays must then shrink to
// the new slide count, here 0, or old questions would linger. Repairing with no questions does
// nothing and does not throw.
TEST_F(QuestionSlides, ReloadingAPresentationWithoutSlidesLeavesNoQuestions)
{
    Text(NewSlide(), "Qu_Title", "Q", 72, 84);
    CQuestionSlideModel m = Load();
    ASSERT_EQ(m.m_questionTitles.size(), 1u);
    m.m_presentation = app->GetPresentations().Add(0);
    m.BuildQuestionModel();
    EXPECT_EQ(m.m_questionCount, 0);
    EXPECT_TRUE(m.m_questionTitles.empty());
    EXPECT_TRUE(m.m_shapeFlags.empty());
    m.RepairPropertyBoxes();
    // Never saved, it has no file yet: the editor asks for a name first.
    EXPECT_THROW(m.WriteSlideProperties(), CPptError);
}

// The repair looks at each letter by itself: one existing box neither stops the other nine from
// being added nor gets a twin or a new value.
TEST_F(QuestionSlides, RepairAddsOnlyTheMissingSurveyBoxes)
{
    auto slide = NewSlide();
    Text(slide, "Qu_Title", "Rate it", 72, 84);
    auto kept = Text(slide, "SurveyB", "7.50");
    kept->SetVisible(0);
    CQuestionSlideModel m = Load();
    m.RepairPropertyBoxes();
    auto shapes = pres->GetSlides().Item(1)->GetShapes();
    for (char letter = 'A'; letter <= 'J'; ++letter)
    {
        int boxes = 0;
        for (int k = 1; k <= shapes.GetCount(); ++k)
            boxes += shapes.Item(k)->GetName() == std::string("Survey") + letter;
        EXPECT_EQ(boxes, 1) << letter;
    }
    EXPECT_EQ(BoxText(1, "SurveyB"), "7.50") << "the box that was there keeps its weight";
    EXPECT_EQ(BoxText(1, "SurveyA"), "0.00");

    // The slide as a survey: every weight is written, also those of the
    // boxes it had lost (writing looks each one up by name).
    pres->SaveAs((dir / "lost boxes.pptx").string());
    m.m_properties[0].m_activityMode = "Ad-hoc ---> Survey";
    m.m_shapeFlags[0].m_isSurvey = 1;
    // SurveyA and SurveyC were added by the repair with 0.00, so reading 10.00 and 5.00 after the
    // save shows that the added boxes are written as well.
    m.m_surveyWeights[0] = {10, 7.5, 5};
    EXPECT_NO_THROW(m.WriteSlideProperties());
    Reopen();
    EXPECT_EQ(BoxText(1, "SurveyA"), "10.00");
    EXPECT_EQ(BoxText(1, "SurveyC"), "5.00");
}

// ReadSlideTexts takes a slide number from 1 and refreshes the title and option texts alone.
// Settings live only in the model until they are written, so reading them again here would lose
// the mark of 40.
TEST_F(QuestionSlides, TextsTypedOnASlideAreTakenAgain)
{
    auto slide = NewSlide();
    Text(slide, "Qu_Title", "Before", 72, 84);
    Text(slide, "OptionA", "one");
    Text(slide, "OptionB", "two");
    CQuestionSlideModel m = Load();
    m.m_properties[0].m_mark = "40"; // a setting made in the editor
    slide->GetShapes().Item("Qu_Title")->GetTextFrame().GetTextRange().SetText("After");
    slide->GetShapes().Item("OptionB")->GetTextFrame().GetTextRange().SetText("deux");
    m.ReadSlideTexts(1);
    EXPECT_EQ(m.m_questionTitles[0], "After");
    EXPECT_EQ(m.m_optionTexts[0][1], "deux");
    EXPECT_EQ(m.m_optionCounts[0], 2);
    EXPECT_EQ(m.m_properties[0].m_mark, "40");
}

// Runs outside the fixture because it needs all shipped files, and so connects and quits by
// itself. No layout template is set on the model, since the slides are only read. Each of the five
// files is read once per host type.
TEST(ShippedTemplateScan, EverySlideReadsItsOwnOptionsWithoutRepair)
{
    TempDir dir;
    CShippedPresentations::WriteAll(dir.Path());
    auto app = CPptApplication::Connect();
    const char* const files[] = {"Morva_model2.potx", "System_Template.potx", "special_model.potx",
                                 "standard_model.potx", "Morva_model.potx"};
    for (const char* file : files)
        for (int host : {kTenOptionHost, kSixOptionHost})
        {
            SCOPED_TRACE(std::string(file) + " host " + std::to_string(host));
            auto pres = app->GetPresentations().Open(
                (dir.Path() / "Systems" / "module" / file).string(), -1, 0, 0);
            CQuestionSlideModel m(host);
            m.m_presentation = pres;
            m.BuildQuestionModel();
            // The loop below pairs model index i with slide i + 1, so the two counts must agree
            // before it starts.
            ASSERT_EQ(m.m_questionCount, pres->GetSlides().GetCount());
            EXPECT_EQ(m.m_modified, 0) << "nothing to rename or renumber";
            for (int i = 0; i < m.m_questionCount; ++i)
            {
                auto shapes = pres->GetSlides().Item(i + 1)->GetShapes();
                int boxes = 0;
                for (int k = 1; k <= shapes.GetCount(); ++k)
                {
                    std::string name = shapes.Item(k)->GetName();
                    // Seven characters means "Option" plus one letter; a box named plainly
                    // "Option" has six and is left out. With eight such boxes the expected count
                    // is 8 for the ten-option host and 6 for the other.
                    boxes += name.size() == 7 && name.rfind("Option", 0) == 0;
                }
                EXPECT_EQ(m.m_optionCounts[i], std::min(boxes, m.m_maxOptions)) << i + 1;
                EXPECT_EQ(m.m_shapeFlags[i].m_hasTitle, 1) << i + 1;
                EXPECT_EQ(m.m_shapeFlags[i].m_optionsRenumbered, 0) << i + 1;
                EXPECT_EQ(m.m_shapeFlags[i].m_hasSurveyBoxes, 1) << i + 1;
                const std::string& mode = m.m_properties[i].m_mode;
                // Works out the code separately from TypeCodeOf. Modes other than the three named
                // expect 0, so a template slide with the "Colze Test" mode would need a branch of
                // its own here.
                EXPECT_EQ(m.m_questionTypes[i], mode == "Teaching Plan"     ? 4
                                                : mode == "Short Answer"    ? 3
                                                : mode == "Multiple Answer" ? 1
                                                                            : 0)
                    << mode;
            }
            pres->Close();
        }
    app->Quit();
}
