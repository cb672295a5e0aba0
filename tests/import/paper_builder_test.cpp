// Building quiz presentations from question banks: template slide choice,
// filled boxes and tags, pictures, tables and Teaching Plan slides, read back
// from the built presentation.
#include "activity/launcher/CActivityModes.h"
#include "activity/launcher/CQuestionReader.h"
#include "app/CQuizSession.h"
#include "authoring/CShippedPresentations.h"
#include "import/CPaperBuilder.h"
#include "office/drawing/CPlainTextLayout.h"
#include "office/package/COfficeXml.h"
#include "office/pptx/CPptApplication.h"
#include "office/pptx/CPptPresentation.h"
#include "office/pptx/CPptShape.h"
#include "office/pptx/CPptSlide.h"
#include "tests/import/BankXml.h"
#include "tests/support/OutsideReaders.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include "res/StringTable.h"

#include <chrono>
#include <fstream>

using namespace bank_test;
using testing_support::TempDir;

namespace
{

// Gives each test its own folder, template file, connected application and record of shown
// messages. A test writes a bank with Build, which leaves the built presentation in `pres`, and
// then reads slides back through Slide, Box, Tag and Pictures. These helpers need `pres`, so they
// work only after a Build.
class PaperBuilder : public testing::Test
{
protected:
    void SetUp() override
    {
        // The application is connected before any test body runs, because Build hands it straight
        // to the builder.
        app.Connect();
        CShippedPresentations::WriteOptionLayouts(templatePath);
    }
    void TearDown() override { app->Quit(); }

    // Builds `body` as a bank; the built presentation becomes `pres`.
    int Build(const std::string& body, const std::filesystem::path& templateFile = {},
              const std::filesystem::path& pictureFolder = {})
    {
        // The stream is a temporary that closes at the end of this statement, so the bank is
        // complete on disk before LoadPaper opens it. A second Build in one test overwrites the
        // same file.
        std::ofstream(dir / "bank.xml") << Bank(body);
        CPaperBuilder builder;
        builder.SetPresentation(app);
        // A plain EXPECT, because the fatal ASSERT macros return without a value and cannot be
        // used in a method that returns int.
        EXPECT_TRUE(builder.LoadPaper((dir / "bank.xml").string()));
        // An empty path argument means the default: pictures go to the test's folder and the
        // template is the one SetUp wrote. The result is 0 for a finished build, and another value
        // when the build ended early.
        int result = builder.BuildPresentation(
            (pictureFolder.empty() ? dir.Path() : pictureFolder).string(),
            (templateFile.empty() ? templatePath : templateFile).string());
        // Taken whatever the result, so that a test can also look at the slides of a build that
        // ended early.
        pres = app->GetActivePresentation();
        return result;
    }
    // Saves the built presentation as `file`, opens it again as `pres` and
    // reads its questions into `session` as a normal quiz loads them.
    CQuestionReader::Result SaveAndReadQuestions(const std::filesystem::path& file,
                                                 CQuizSession& session)
    {
        // The questions are read from a file that was closed and opened again, so a check on
        // `session` also proves that the boxes and tags survive saving. `pres` then stands for the
        // reopened presentation, and shapes taken from the old one should not be used any more.
        pres->SaveAs(file.string());
        pres->Close();
        pres = app->GetPresentations().Open(file.string(), 0, 0, 0);
        session.Reset(2);
        session.m_activityMode = CActivityModes::kNormalQuiz;
        return CQuestionReader::ReadQuestions(*pres, session);
    }
    // Slides are numbered from 1, as in PowerPoint, so question 1 of a bank is normally Slide(1).
    std::shared_ptr<CPptSlide> Slide(int n) { return pres->GetSlides().Item(n); }
    std::string Box(int slide, const std::string& name)
    {
        auto shape = Slide(slide)->GetShapes().Find(name);
        return shape ? shape->GetTextFrame().GetTextRange().GetText() : "<none>";
    }
    std::string Tag(int slide, const std::string& name)
    {
        return Slide(slide)->GetTags().Item(name);
    }
    // Returns the pictures in the order of the slide's shapes, counted from 1 there but from 0 in
    // the result. Tests rely on that order when they match pictures[0] and pictures[1] to the
    // bank.
    std::vector<std::shared_ptr<CPptShape>> Pictures(int slide)
    {
        std::vector<std::shared_ptr<CPptShape>> out;
        CPptShapes shapes = Slide(slide)->GetShapes();
        for (int i = 1; i <= shapes.GetCount(); ++i)
            if (shapes.Item(i)->GetType() == CPptShape::kPicture)
                out.push_back(shapes.Item(i));
        return out;
    }

    // Must stay declared before `templatePath`, whose initializer uses it: members are initialized
    // in the order of their declaration.
    TempDir dir;
    std::filesystem::path templatePath = dir / "Morva_model2.potx";
    CPptAppDriver app;
    std::shared_ptr<CPptPresentation> pres;
    testing_support::ScriptedUi::Guard ui;
};

// Makes n one-character option texts, starting at 'p' so that they cannot be confused with the
// option letters A to J. Letters(3) gives p, q, r. The eleventh is 'z' and the twelfth is '{',
// which is still plain text in XML.
std::vector<std::string> Letters(int n)
{
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i)
        out.push_back(std::string(1, static_cast<char>('p' + i)));
    return out;
}

} // namespace

// The expected numbers follow a sum: the count of options, or 11 for none, plus 10 when a table or
// pictures need room, or plus 20 when an option picture is tall. So 4 options give 4, 14 or 24,
// and an essay with a table gives 11 + 10 = 21.
TEST(PaperBuilderRules, TemplateSlideFollowsOptionsPicturesAndTables)
{
    struct Case
    {
        int options, pictures;
        bool table;
        // Height of the first question picture. It decides only the case of a single picture
        // without a table, where 34 still fits the text and 35 does not.
        int firstHeight;
        bool tall;
        int slide;
    } cases[] = {
        {4, 0, false, 0, false, 4},   // plain
        {0, 0, false, 0, false, 11},  // no options counts as 11
        {0, 0, true, 0, false, 21},   // essay with a table
        {4, 0, false, 0, true, 24},   // tall option picture
        {4, 0, true, 0, true, 14},    // a table wins over tall without pictures
        {4, 1, false, 34, false, 4},  // one small picture stays in the text
        {4, 1, false, 35, false, 14}, // a taller one needs room
        {4, 1, true, 10, false, 14},  // picture and table
        {4, 3, false, 10, false, 14}, // two or three pictures
        {4, 2, false, 10, true, 24},  // pictures and a tall option picture
        {4, 4, false, 100, false, 4}, // four or more count as none
        {2, 5, false, 100, true, 22},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CPaperBuilder::ChooseTemplateSlide(c.options, c.pictures, c.table, c.firstHeight,
                                                     c.tall),
                  c.slide)
            << c.options << " options, " << c.pictures << " pictures";
}

TEST(PaperBuilderRules, AnswersModesAndFontSizes)
{
    // The type decides how an answer is read, in upper or lower case alike. True-or-false answers
    // become A or B, and an empty one becomes B. A single choice keeps its first letter, so "C is
    // right" gives "C". Multiple choice drops blanks and commas, so " B ,D" gives "BD". Other
    // types keep the whole text.
    struct Answer
    {
        const char* answer;
        const char* type;
        // Limits the letters that count: with 3 options only A to C can be answered, so "D" gives
        // an empty answer, while "J" is the last one accepted with 10.
        int options; // kept on the slide
        const char* written;
    } answers[] = {
        {"true", "tf", 2, "A"},
        {"False", "TF", 2, "B"},
        {"T", "mtf", 2, "A"},
        {"", "tf", 2, "B"},
        {"C is right", "mc", 4, "C"},
        {"A, C", "mr", 4, "AC"},
        {" B ,D", "MR", 4, "BD"},
        {"42", "nr", 0, "42"},
        {"An essay", "es", 0, "An essay"},
        // Letters of options beyond the ten kept cannot be answered: dropped.
        {"A, L, O", "mr", 10, "A"},
        {"j, k", "mr", 10, "j"},
        {"L", "mc", 10, ""},
        {"J", "mc", 10, "J"},
        {"D", "mc", 3, ""},
    };
    for (const Answer& a : answers)
        EXPECT_EQ(CPaperBuilder::AnswerText(a.answer, a.type, a.options), a.written)
            << a.answer << " " << a.type;
    EXPECT_EQ(CPaperBuilder::QuestionMode("MC"), "Single Answer");
    EXPECT_EQ(CPaperBuilder::QuestionMode("bi"), "Single Answer");
    EXPECT_EQ(CPaperBuilder::QuestionMode("mr"), "Multiple Answer");
    EXPECT_EQ(CPaperBuilder::QuestionMode("Ma"), "Colze Test");
    // "essay" is not one of the short type codes used elsewhere here. It gets the same mode as
    // "es", and so does the unknown type "xyz" in a later test.
    EXPECT_EQ(CPaperBuilder::QuestionMode("essay"), "Short Answer");

    // ASCII counts 1, any other character 2.
    EXPECT_EQ(CPaperBuilder::DisplayLength("abc"), 3);
    // Five UTF-8 bytes that form two characters, so the length is 2 + 2 = 4. Counting bytes would
    // give 5.
    EXPECT_EQ(CPaperBuilder::DisplayLength("\xC3\xA9\xE4\xB8\xAD"), 4);
    // Each limit belongs to the larger size: 350 still gets 20 points and 351 drops to 18. Past
    // 730 the size stays at the smallest, 12.
    const std::pair<int, int> title[] = {{350, 20}, {351, 18}, {440, 18},
                                         {580, 16}, {730, 14}, {731, 12}};
    for (auto [length, size] : title)
        EXPECT_EQ(CPaperBuilder::TitleFontSize(length), size) << length;
    // An empty option gets 12, the same as one that is too long, so length 0 is not simply the
    // shortest case: length 1 already gets 20.
    const std::pair<int, int> option[] = {{0, 12},  {1, 20},   {41, 18},
                                          {61, 16}, {100, 14}, {101, 12}};
    for (auto [length, size] : option)
        EXPECT_EQ(CPaperBuilder::OptionFontSize(length), size) << length;
    // Teaching Plan texts start larger, at 32 points up to a length of 140, but end on the same
    // last limit as titles: 730 gives 14 and 731 gives 12.
    const std::pair<int, int> plan[] = {{0, 12},   {140, 32}, {141, 28}, {250, 24},
                                        {350, 20}, {730, 14}, {731, 12}};
    for (auto [length, size] : plan)
        EXPECT_EQ(CPaperBuilder::TeachingPlanFontSize(length), size) << length;
}

// A picture is scaled by one factor for both sides, so it keeps its shape, and is never enlarged
// in these cases. Without options the room is 480 x 300: 500 x 200 is scaled by 0.96 to 480 x 192,
// and 600 x 450 by 2/3 to 400 x 300. Beside options the room is 320 x 320, so 300 x 600 becomes
// 160 x 320.
TEST(PaperBuilderRules, QuestionPicturesFitTheirPlaces)
{
    struct Case
    {
        // `p` is the number of the picture in its question: the second one starts 180 further
        // right, at 280 instead of 100. `position` is its place in the text, and 0 means it has
        // none.
        int p, w, h, position;
        bool options, table;
        CPaperBuilder::Placement place;
    } cases[] = {
        {1, 500, 200, 5, false, false, {100, 210, 480, 192}}, // wide: fitted to 480
        {2, 500, 200, 5, false, false, {280, 210, 480, 192}}, // the next one to the right
        {1, 100, 400, 5, false, false, {100, 210, 75, 300}},  // tall: fitted to 300
        {1, 600, 450, 5, false, false, {100, 210, 400, 300}}, // large both ways: scaled
        {1, 200, 50, 0, false, false, {100, 210, 200, 50}},   // fits as it is
        {1, 640, 480, 5, true, false, {380, 210, 320, 240}},  // beside the options
        {1, 300, 600, 5, true, false, {380, 210, 160, 320}},
        {1, 640, 480, 5, true, true, {380, 210, 200, 150}}, // with a table: smaller
        {1, 0, 100, 5, true, false, {0, 0, 0, 0}},          // no size: nothing
    };
    for (const Case& c : cases)
    {
        CPaperBuilder::Placement got =
            CPaperBuilder::PlaceQuestionPicture(c.p, c.w, c.h, c.position, c.options, c.table);
        // Checked first because the rectangle matters only for a picture that stands on the slide.
        // One that belongs in the text is placed by the text around it.
        EXPECT_FALSE(got.inText);
        EXPECT_EQ(got.left, c.place.left) << c.w << "x" << c.h;
        EXPECT_EQ(got.top, c.place.top) << c.w << "x" << c.h;
        EXPECT_EQ(got.width, c.place.width) << c.w << "x" << c.h;
        EXPECT_EQ(got.height, c.place.height) << c.w << "x" << c.h;
    }
    // Small pictures with a place in the text go into the title.
    EXPECT_TRUE(CPaperBuilder::PlaceQuestionPicture(1, 50, 59, 3, false, false).inText);
    // The same 50 x 59 picture as above, but position 0 gives it no place in the text, so it has
    // to stand on the slide.
    EXPECT_FALSE(CPaperBuilder::PlaceQuestionPicture(1, 50, 59, 0, false, false).inText);
    // Beside options a height of 39 still goes into the text. The next line shows that a table on
    // the slide keeps the same picture out of it.
    EXPECT_TRUE(CPaperBuilder::PlaceQuestionPicture(1, 50, 39, 3, true, false).inText);
    EXPECT_FALSE(CPaperBuilder::PlaceQuestionPicture(1, 50, 39, 3, true, true).inText);
    EXPECT_EQ(CPaperBuilder::PlaceTeachingPlanPicture(2, 500, 200).top, 300);
}

// Builds one bank with every kind of question and compares each slide with a row of expectations.
// Seven questions and two equal passages give eight slides: the passage between the questions
// neither takes a number nor leaves a slide in the middle, and a single Teaching Plan slide comes
// last.
TEST_F(PaperBuilder, EachQuestionGetsItsTemplateSlideBoxesAndTags)
{
    // Has no choices of its own, so the builder supplies TRUE and FALSE, and the slide is the one
    // for two options.
    Question tf{.type = "tf", .text = "The sky is blue.", .answer = "true"};
    // A true-or-false question with its own choices keeps them: three choices lead to Layout 3,
    // and "false" is still written as B.
    Question upperTf{.type = "TF", .text = "Choose", .choices = Letters(3), .answer = "false"};
    Question mr{.type = "mr",
                .text = "Pick two",
                .choices = Letters(4),
                .answer = "A, C",
                .points = "7",
                .objective = "Colours"};
    // Twelve choices, of which only ten are kept: the slide is Layout 10 and its last option is
    // "y".
    Question many{.type = "mc", .text = "Many", .choices = Letters(12), .answer = "C"};
    Question essay{.type = "es", .text = "Explain.", .answer = "Because"};
    // The single choice still counts as an option, so the slide is Layout 1 and OptionA is filled,
    // but the answer is the text "4" and not a letter.
    Question cloze{.type = "nr", .text = "2+2?", .choices = {"4"}, .answer = "4"};
    // An unknown type is built as a question with a free answer. The table asks for room, which
    // gives 11 + 10 = 21.
    Question tableEssay{
        .type = "xyz", .text = "<p>Read</p><table><tr><td>1</td></tr></table>", .answer = "Free"};
    std::string passage = "<passage><text>Notes for the teacher</text></passage>";
    ASSERT_EQ(Build(QuestionXml(tf) + passage + QuestionXml(upperTf) + QuestionXml(mr) +
                    QuestionXml(many) + QuestionXml(essay) + QuestionXml(cloze) +
                    QuestionXml(tableEssay) + passage),
              0);
    EXPECT_TRUE(ui->shown.empty());

    struct Expected
    {
        const char* templateSlide;
        const char* title;
        const char* answer;
        const char* mode;
        // Choices from the bank arrive with a blank in front, while the builder's own TRUE and
        // FALSE have none.
        std::vector<std::string> options;
    } expected[] = {
        {"Layout 2", "1. The sky is blue.", "A", "Single Answer", {"TRUE", "FALSE"}},
        {"Layout 3", "2. Choose", "B", "Single Answer", {" p", " q", " r"}},
        {"Layout 4", "3. Pick two", "AC", "Multiple Answer", {" p", " q", " r", " s"}},
        {"Layout 10",
         "4. Many",
         "C",
         "Single Answer",
         {" p", " q", " r", " s", " t", " u", " v", " w", " x", " y"}},
        {"Layout 11", "5. Explain.", "Because", "Short Answer", {}},
        {"Layout 1", "6. 2+2?", "4", "Colze Test", {" 4"}},
        {"Layout 21", "7.  Read", "Free", "Short Answer", {}},
        {"Teaching Plan", "Notes for the teacher", "nocorrect", "Teaching Plan", {}},
    };
    ASSERT_EQ(pres->GetSlides().GetCount(), static_cast<int>(std::size(expected)));
    for (size_t i = 0; i < std::size(expected); ++i)
    {
        const Expected& e = expected[i];
        int n = static_cast<int>(i) + 1;
        EXPECT_EQ(Slide(n)->GetName(), e.templateSlide) << n;
        EXPECT_EQ(Box(n, "Qu_Title"), e.title) << n;
        EXPECT_EQ(Box(n, "answer"), e.answer) << n;
        EXPECT_EQ(Box(n, "mode"), e.mode) << n;
        for (size_t k = 0; k < e.options.size(); ++k)
        {
            // Box and tag names end in the option's letter: k = 0 gives OptionA and Item_A, k = 9
            // gives OptionJ and Item_J.
            std::string letter(1, static_cast<char>('A' + k));
            EXPECT_EQ(Box(n, "Option" + letter), e.options[k]) << n;
            EXPECT_EQ(Tag(n, "Item_" + letter), e.options[k]) << n;
        }
        // The checks below are for the tags and the mark of a question, so the Teaching Plan slide
        // skips them.
        if (std::string(e.mode) == "Teaching Plan")
            continue;
        EXPECT_EQ(Tag(n, "Question_Title"), e.title) << n;
        EXPECT_EQ(Tag(n, "right_answer"), e.answer) << n;
        // Only the third question sets its points. The others keep their default, which comes out
        // as 5.
        EXPECT_EQ(Box(n, "mark"), n == 3 ? "7" : "5") << n;
        EXPECT_EQ(Tag(n, "question_Score"), Box(n, "mark")) << n;
    }
    EXPECT_EQ(Tag(3, "question_Info"), "Colours");
    // Boxes the bank has nothing for keep the template's values.
    EXPECT_EQ(Box(1, "time"), "30");
    EXPECT_EQ(Slide(7)->GetShapes().Find("Table1")->GetTable().GetCellText(1, 1), "1");
}

// Pictures whose data cannot be written are left out; the rest of the bank
// is built, and the teacher hears about it once, not once per picture.
TEST_F(PaperBuilder, PicturesThatCannotBeLoadedAreToldOncePerImport)
{
    // Picture data that cannot be loaded, used once in a question text and once in an option,
    // because both ways must end in the same single message.
    const std::string broken = PictureData(200, 100, 24, {}, "short");
    Question inText{.text = "<p>Look</p><picture><width>200</width>" + broken + "</picture>",
                    .choices = Letters(2)};
    Question inOption{.text = "Which?", .choices = {"<p>" + broken + "</p>", "b"}};
    Question good{.text = "<p>See</p>" + Picture(320, 240, 10), .choices = Letters(2)};
    // The result is still 0: a lost picture does not count as a failed build, and the third
    // question shows that later pictures are still loaded.
    ASSERT_EQ(Build(QuestionXml(inText) + QuestionXml(inOption) + QuestionXml(good)), 0);
    ASSERT_EQ(pres->GetSlides().GetCount(), 3);
    EXPECT_TRUE(Pictures(1).empty());
    EXPECT_TRUE(Pictures(2).empty());
    EXPECT_EQ(Pictures(3).size(), 1u);
    ASSERT_EQ(ui->shown.size(), 1u);
    EXPECT_EQ(ui->shown[0].text, "Error loading picture.");
    EXPECT_EQ(ui->shown[0].caption, "Velm Bunto");
}

TEST_F(PaperBuilder, PicturesArePlacedAndSized)
{
    // Both pictures are higher than 80, so two options lead to slide 2 + 20 = 22. The first is 260
    // wide and is halved to 130 x 50; the second is only 100 wide and keeps its 100 x 90.
    Question options{.text = "Which one?",
                     .choices = {"<p>" + PictureData(260, 100) + "</p>",
                                 "big<p>" + PictureData(100, 90) + "</p>"}};
    // No options count as 11, and two pictures add 10, which gives Layout 21. Each picture is
    // fitted to 480 x 192, and the second is moved 180 to the right, so the two overlap.
    Question essay{.type = "es",
                   .text = "<p>Look</p>" + Picture(500, 200, 10) + Picture(500, 200, 10)};
    // A single picture higher than 34 needs room, so two options lead to slide 2 + 10 = 12, with
    // the picture scaled by half beside the options.
    Question beside{.text = "<p>See</p>" + Picture(640, 480, 10), .choices = Letters(2)};
    // At a height of 20 the picture stays in the text and the question keeps its plain slide. The
    // third argument of Picture differs here because the place in the text matters for this case.
    Question inLine{.text = "<p>Small</p>" + Picture(20, 20, 40) + "<p>after</p>",
                    .choices = Letters(2)};
    ASSERT_EQ(Build(QuestionXml(options) + QuestionXml(essay) + QuestionXml(beside) +
                    QuestionXml(inLine)),
              0);
    ASSERT_EQ(pres->GetSlides().GetCount(), 4);
    EXPECT_TRUE(ui->shown.empty());

    // An option picture taller than 80 asks for the tall layout; a first
    // picture over 130 sets the size of the option's pictures.
    EXPECT_EQ(Slide(1)->GetName(), "Layout 22");
    auto pictures = Pictures(1);
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_EQ(pictures[0]->GetWidth(), 130);
    EXPECT_EQ(pictures[0]->GetHeight(), 50);
    EXPECT_EQ(pictures[1]->GetWidth(), 100);
    EXPECT_EQ(pictures[1]->GetHeight(), 90);
    // Each follows the blank before its room in the option text.
    auto optionA = Slide(1)->GetShapes().Item("OptionA");
    auto optionB = Slide(1)->GetShapes().Item("OptionB");
    EXPECT_GT(pictures[0]->GetLeft(), optionA->GetLeft());
    EXPECT_LT(pictures[0]->GetLeft(), optionA->GetLeft() + 30);
    // The word "big" stands before this picture, which pushes it further right than the one in
    // option A, where only a blank comes first.
    EXPECT_GT(pictures[1]->GetLeft(), optionB->GetLeft() + 30);

    EXPECT_EQ(Slide(2)->GetName(), "Layout 21");
    pictures = Pictures(2);
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_EQ(pictures[0]->GetLeft(), 100);
    EXPECT_EQ(pictures[0]->GetTop(), 210);
    EXPECT_EQ(pictures[0]->GetWidth(), 480);
    EXPECT_EQ(pictures[0]->GetHeight(), 192);
    EXPECT_EQ(pictures[1]->GetLeft(), 280);

    EXPECT_EQ(Slide(3)->GetName(), "Layout 12");
    pictures = Pictures(3);
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0]->GetLeft(), 380);
    EXPECT_EQ(pictures[0]->GetTop(), 210);
    EXPECT_EQ(pictures[0]->GetWidth(), 320);
    EXPECT_EQ(pictures[0]->GetHeight(), 240);

    // A small picture goes into the title, right after "4.  Small".
    EXPECT_EQ(Slide(4)->GetName(), "Layout 2");
    // Twenty blanks hold the room for the picture between the two paragraphs, so the words do not
    // run underneath it.
    EXPECT_EQ(Box(4, "Qu_Title"), "4.  Small" + std::string(20, ' ') + "after");
    pictures = Pictures(4);
    ASSERT_EQ(pictures.size(), 1u);
    auto title = Slide(4)->GetShapes().Item("Qu_Title");
    // The nine characters of "4.  Small", counted from 1. The picture must start 2 points after
    // their right edge, wherever the font puts it.
    CPptTextRange before = title->GetTextFrame().GetTextRange().Characters(1, 9);
    // Shapes stand on whole EMU (1/12700 point).
    EXPECT_NEAR(pictures[0]->GetLeft(), before.GetBoundLeft() + before.GetBoundWidth() + 2,
                1 / 12700.0);
    EXPECT_GT(pictures[0]->GetTop(), title->GetTop());
    EXPECT_LT(pictures[0]->GetTop(), title->GetTop() + 40);
}

// Covers two ways a cell disappears: a row with fewer cells than the table has columns is merged
// across, and a cell marked merge='yes' joins the one above it. It also checks that a picture sets
// the size of its cell.
TEST_F(PaperBuilder, TablesKeepTheirRowsMergesAndPictures)
{
    std::string first = "<table><tr><td>a</td><td>b</td></tr><tr><td>whole row</td></tr>"
                        "<tr><td>d</td><td>e</td></tr></table>";
    std::string second = "<table><tr><td><p>" + PictureData(300, 150) +
                         "</p></td><td>x</td></tr><tr><td n='1' merge='yes'/><td>y</td></tr>"
                         "</table>";
    Question q{.text = "<p>Tables</p>" + first + second, .choices = Letters(2)};
    ASSERT_EQ(Build(QuestionXml(q)), 0);
    EXPECT_EQ(Slide(1)->GetName(), "Layout 12");
    CPptShapes shapes = Slide(1)->GetShapes();

    auto table1 = shapes.Item("Table1");
    CPptTable t1 = table1->GetTable();
    ASSERT_EQ(t1.GetRowCount(), 3);
    ASSERT_EQ(t1.GetColumnCount(), 2);
    EXPECT_EQ(table1->GetLeft(), 380);
    EXPECT_EQ(table1->GetTop(), 220);
    EXPECT_EQ(t1.GetColumnWidth(1), 150);
    EXPECT_EQ(t1.GetColumnWidth(2), 150);
    EXPECT_EQ(t1.GetCellText(2, 1), "whole row");
    // Office writes true as -1. The second row has one cell for two columns, so its second cell is
    // merged into the first.
    EXPECT_EQ(t1.IsMergedAway(2, 2), -1);
    EXPECT_EQ(t1.GetCellText(3, 2), "e");
    EXPECT_EQ(t1.CellTextRange(1, 1).GetFontSize(), 12);
    // Rows grow to hold a line of 12-point text and the cell margins.
    EXPECT_DOUBLE_EQ(t1.GetRowHeight(1), 12 * 1.2 + 7.2);

    auto table2 = shapes.Item("Table2");
    CPptTable t2 = table2->GetTable();
    // The first table ends at 380 + 2 * 150 = 680, so the second starts 10 to the right of it.
    EXPECT_EQ(table2->GetLeft(), 690);
    EXPECT_EQ(t2.IsMergedAway(2, 1), -1);
    // The picture of 300 x 150 is reduced to 250 x 125, and the column gets 5 more on each side:
    // 250 + 2 * 5 = 260.
    EXPECT_EQ(t2.GetColumnWidth(1), 260);
    // The picture's cell covers two merged rows, which share the height: 125 + 2 * 5 = 135, or
    // 67.5 each.
    EXPECT_EQ(t2.GetRowHeight(1), 67.5);
    EXPECT_EQ(t2.GetRowHeight(2), 67.5);
    auto pictures = Pictures(1);
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0]->GetWidth(), 250);
    EXPECT_EQ(pictures[0]->GetHeight(), 125);
    EXPECT_DOUBLE_EQ(pictures[0]->GetLeft(), t2.GetCellLeft(1, 1) + 5);
    EXPECT_DOUBLE_EQ(pictures[0]->GetTop(), t2.GetCellTop(1, 1) + 5);
}

TEST_F(PaperBuilder, CellsMergedWithTheOnesAboveJoinTheTextsOfTheirRun)
{
    // Runs of cells merged with the one above: the first cell holds the
    // texts of the run but the last, which stays in its hidden cell.
    std::string table = "<table><tr><td>a</td><td>p</td></tr>"
                        "<tr><td n='1' merge='yes'>b</td><td>q</td></tr>"
                        "<tr><td n='1' merge='yes'/><td n='1' merge='yes'>r</td></tr>"
                        "<tr><td n='1' merge='yes'>d</td><td>s</td></tr>"
                        "<tr><td>e</td><td n='1' merge='yes'>t</td></tr></table>";
    Question q{.text = "<p>Runs</p>" + table, .choices = Letters(2)};
    ASSERT_EQ(Build(QuestionXml(q)), 0);
    CPptTable t = Slide(1)->GetShapes().Item("Table1")->GetTable();
    ASSERT_EQ(t.GetRowCount(), 5);
    // In column 1 the run is a, b, an empty cell and d: "a\rb" goes to the first cell, the empty
    // one adds nothing, and d stays hidden in row 4. In column 2 the runs have two cells, so q and
    // s keep only their own texts. `away` is -1 for a cell merged into the one above.
    const struct
    {
        int row, column;
        const char* text;
        int away;
    } cells[] = {
        {1, 1, "a\rb", 0}, {2, 1, "", -1}, {3, 1, "", -1},  {4, 1, "d", -1}, {5, 1, "e", 0},
        {1, 2, "p", 0},    {2, 2, "q", 0}, {3, 2, "r", -1}, {4, 2, "s", 0},  {5, 2, "t", -1},
    };
    for (const auto& c : cells)
    {
        EXPECT_EQ(t.GetCellText(c.row, c.column), c.text) << c.row << "," << c.column;
        EXPECT_EQ(t.IsMergedAway(c.row, c.column), c.away) << c.row << "," << c.column;
    }
}

TEST_F(PaperBuilder, TablePicturesStayOnTheirCellsAfterTheWholeTableIsSized)
{
    // Each picture cell narrows its column and sets its row; a later picture
    // cell, or text that needs more lines in a narrowed column, must not
    // leave an earlier picture beside its cell.
    std::string longText(200, 'w');
    // Puts a blank after every five letters, so the text can wrap between words when its column
    // gets narrow.
    for (size_t i = 5; i < longText.size(); i += 6)
        longText[i] = ' ';
    std::string picture = "<p>" + PictureData(40, 20) + "</p>";
    std::string table = "<table><tr><td>" + longText + "</td><td>" + picture +
                        "</td></tr><tr><td>" + picture + "</td><td>x</td></tr></table>";
    ASSERT_EQ(Build(QuestionXml({.text = "<p>T</p>" + table, .choices = Letters(2)})), 0);
    CPptTable t = Slide(1)->GetShapes().Item("Table1")->GetTable();
    auto pictures = Pictures(1);
    ASSERT_EQ(pictures.size(), 2u);
    // Row and column of the two picture cells, in the order the pictures are expected on the
    // slide: row by row, not column by column.
    const int cells[2][2] = {{1, 2}, {2, 1}};
    for (int i = 0; i < 2; ++i)
    {
        SCOPED_TRACE(i);
        // The cell's place is read from the finished table, so a picture placed before a later
        // change of a column or row would miss it. The 5 is the gap between cell edge and picture.
        EXPECT_DOUBLE_EQ(pictures[i]->GetLeft(), t.GetCellLeft(cells[i][0], cells[i][1]) + 5);
        EXPECT_DOUBLE_EQ(pictures[i]->GetTop(), t.GetCellTop(cells[i][0], cells[i][1]) + 5);
    }
    // The long text keeps the lines it needs in its narrowed column.
    CPptTextRange text = t.CellTextRange(1, 1);
    // Wraps the text again in the width left for it: 14.4 is the left and right cell margin of 7.2
    // points each. The result is the number of lines the row must hold.
    size_t lines = CPlainTextLayout::Layout({{COfficeXml::Decode(text.GetText()), 12}},
                                            t.GetColumnWidth(1) - 14.4, true)
                       .size();
    // Makes sure the text really wraps. With a single line, the height check below would prove
    // nothing about narrowed columns.
    EXPECT_GT(lines, 1u);
    // The 7.2 is the top and bottom margin together, 3.6 points each. The row may be higher than
    // this, but not lower.
    EXPECT_GE(t.GetRowHeight(1), lines * CPlainTextLayout::LineHeight(12) + 7.2);
}

TEST_F(PaperBuilder, OneOptionOnASlideWithoutOptionBoxesKeepsItsOption)
{
    Question q{
        .text = "<p>One</p><table><tr><td>t</td></tr></table>", .choices = {"only"}, .answer = "A"};
    ASSERT_EQ(Build(QuestionXml(q)), 0);
    // One option plus 10 for the table gives 11, the same number that stands for no options at
    // all. That slide has no option boxes, so the builder has to provide OptionA itself for the
    // option to be kept.
    EXPECT_EQ(Slide(1)->GetName(), "Layout 11");
    EXPECT_EQ(Box(1, "OptionA"), " only");
    EXPECT_EQ(Tag(1, "Item_A"), " only");
    // Only the template presentation we built with is left open.
    EXPECT_EQ(app->GetPresentations().GetCount(), 1);
}

// Separates three outcomes: a step that fails with a message while the build goes on, a question
// that ends the build with a result other than 0, and a missing detail that is simply left empty.
// Several builds share one record of messages, so it is cleared where a new count starts.
TEST_F(PaperBuilder, FailuresEndTheBuildOrOnlyTheirStep)
{
    // An empty bank: an empty presentation, and a finished build.
    EXPECT_EQ(Build(""), 0);
    EXPECT_EQ(pres->GetSlides().GetCount(), 0);

    // A template without the slide asked for: one message, the build goes
    // on, and the question before keeps its slide.
    std::filesystem::path small = dir / "small.potx";
    CShippedPresentations::WriteSystemTemplate(small);
    // Two and four options find their slides in the small template, but nine options ask for a
    // slide it does not have. The result stays 0 all the same.
    EXPECT_EQ(Build(QuestionXml({.text = "first", .choices = Letters(2)}) +
                        QuestionXml({.text = "second", .choices = Letters(9)}) +
                        QuestionXml({.text = "third", .choices = Letters(4)}),
                    small),
              0);
    ASSERT_EQ(ui->shown.size(), 1u);
    EXPECT_EQ(ui->shown[0].text, "Unable to add a template slide.");
    EXPECT_EQ(ui->shown[0].caption, "Velm Bunto");
    ASSERT_EQ(pres->GetSlides().GetCount(), 2);
    EXPECT_EQ(Box(1, "Qu_Title"), "1. first");
    // The question that failed still uses up its number, so the second slide carries number 3.
    EXPECT_EQ(Box(2, "Qu_Title"), "3. third");

    // A question without its info ends the build; the slides so far stay.
    ui->shown.clear();
    int result =
        Build(QuestionXml({.choices = Letters(2)}) +
              "<question type='mc'><text>x</text><answer>A</answer></question>" + QuestionXml({}));
    EXPECT_NE(result, 0);
    // Two slides, not one: the question without info already has its slide when the build stops,
    // and the third question gets none.
    EXPECT_EQ(pres->GetSlides().GetCount(), 2);
    // This kind of failure shows no message, so the result is the only sign of it for the caller.
    EXPECT_TRUE(ui->shown.empty());
    // Its points are all a question needs of its info: without an objective
    // and a difficulty it is built, and the build finished.
    EXPECT_EQ(Build("<question type='mc'><info><points>4</points></info><text>x</text><answer>B"
                    "</answer><choices><choice-a>p</choice-a><choice-b>q</choice-b></choices>"
                    "</question>"),
              0);
    EXPECT_TRUE(ui->shown.empty());
    ASSERT_EQ(pres->GetSlides().GetCount(), 1);
    EXPECT_EQ(Box(1, "mark"), "4");
    EXPECT_EQ(Tag(1, "question_Info"), "");
    // A picture folder that cannot be used: the questions come without
    // their pictures.
    EXPECT_EQ(Build(QuestionXml({.text = "<p>See</p>" + Picture(50, 50, 4)}), {}, dir / "none"), 0);
    // The blanks around the picture's place remain in the title, although the picture itself is
    // left out.
    EXPECT_EQ(Box(1, "Qu_Title"), "1.  See  ");
    EXPECT_TRUE(Pictures(1).empty());
    // No picture folder is left behind.
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        EXPECT_EQ(entry.path().filename().string().rfind("bunto-import-", 0), std::string::npos);
}

TEST_F(PaperBuilder, TheQuestionReaderReadsEveryKindOfBuiltQuestion)
{
    // The four questions carry the different points 1, 2, 4 and 6, so a value read from the wrong
    // question shows up.
    Question tf{.type = "tf", .text = "Sky is blue.", .answer = "True", .points = "1"};
    Question nr{.type = "nr", .text = "Legs of a spider?", .answer = "8", .points = "2"};
    Question one{.text = "<p>One</p><table><tr><td>t</td></tr></table>",
                 .choices = {"only"},
                 .answer = "A",
                 .points = "4"};
    Question essay{.type = "es", .text = "Why?", .answer = "free", .points = "6"};
    ASSERT_EQ(Build(QuestionXml(tf) + QuestionXml(nr) + QuestionXml(one) + QuestionXml(essay) +
                    "<passage><text><p>Read this.</p></text></passage>"),
              0);
    ASSERT_EQ(pres->GetSlides().GetCount(), 5);
    std::filesystem::path file = dir / "kinds.pptx";
    CQuizSession session;
    CQuestionReader::Result read = SaveAndReadQuestions(file, session);
    // The Teaching Plan slide is no question of a quiz.
    EXPECT_EQ(read.questionCounter, 4);
    EXPECT_EQ(session.m_questionTypeList[5], 4);
    struct Expected
    {
        int type, options, points;
        std::string answer;
    };
    // In the session type 0 is a single choice, which includes true-or-false, 2 is the answer to a
    // "nr" question and 3 a free answer. The last two have no options. The session counts
    // questions from 1 and this array from 0, hence q - 1.
    const Expected expected[] = {{0, 2, 1, "A"}, {2, 0, 2, "8"}, {0, 1, 4, "A"}, {3, 0, 6, "free"}};
    for (int q = 1; q <= 4; ++q)
    {
        SCOPED_TRACE(q);
        EXPECT_EQ(session.m_questionTypes[q], expected[q - 1].type);
        EXPECT_EQ(session.m_optionCount[q], expected[q - 1].options);
        EXPECT_EQ(session.m_questionPoints[q], expected[q - 1].points);
        EXPECT_EQ(session.m_correctAnswers[q], expected[q - 1].answer);
    }
    // A true-or-false question keeps its coded answer.
    EXPECT_EQ(session.m_questionTexts[0], "AT");
}

// Checks a built file with two readers: the program's own question reader, and LibreOffice as a
// program that shares none of this code.
TEST_F(PaperBuilder, BuiltQuizIsReadByTheQuestionReaderAndOpensInLibreOffice)
{
    Question q1{
        .type = "mc", .text = "Capital?", .choices = Letters(4), .answer = "B", .points = "8"};
    Question q2{.type = "mr",
                .text = "<p>Both</p>" + Picture(64, 48, 20),
                .choices = Letters(3),
                .answer = "A,C",
                .points = "3"};
    Question q3{.type = "es", .text = "Why?", .answer = "free", .points = "10"};
    ASSERT_EQ(Build(QuestionXml(q1) + QuestionXml(q2) + QuestionXml(q3)), 0);
    std::filesystem::path file = dir / "bank.pptx";
    CQuizSession session;
    CQuestionReader::Result read = SaveAndReadQuestions(file, session);
    ASSERT_EQ(read.questionCounter, 3);
    // The reader adds a line break to the title, which is not in the slide's box.
    EXPECT_EQ(session.m_questionTitles[1], "1. Capital?\n");
    // Only the leading letters are compared, since the loaded answer may hold more than the option
    // letters.
    EXPECT_EQ(session.m_loadedAnswers[1].substr(0, 1), "B");
    EXPECT_EQ(session.m_questionPoints[1], 8);
    EXPECT_EQ(session.m_optionCount[1], 4);
    EXPECT_EQ(session.m_questionTypes[2], 1);
    EXPECT_EQ(session.m_loadedAnswers[2].substr(0, 2), "AC");
    EXPECT_EQ(session.m_questionPoints[2], 3);
    EXPECT_EQ(session.m_questionTypes[3], 3);
    EXPECT_EQ(session.m_questionPoints[3], 10);
    // The presentation is closed before its file is handed to another program.
    pres->Close();

    // Without LibreOffice the test fails instead of being skipped, so a machine that lacks it is
    // noticed.
    ASSERT_TRUE(testing_support::HasLibreOffice()) << testing_support::kNoLibreOffice;
    std::filesystem::path pdf = testing_support::ConvertWithLibreOffice({file}, "pdf", dir)[0];
    ASSERT_FALSE(pdf.empty());
    // A slide becomes one page of the PDF, so three pages mean that all three questions were
    // opened.
    EXPECT_EQ(testing_support::PdfPageCount(pdf), 3u);
}

TEST_F(PaperBuilder, ABankOfMoreQuestionsThanAnActivityHoldsIsBuiltAsFarAsOneCanAsk)
{
    // Thousands of copies of one question; one deep in the bank has a
    // picture among its options.
    Question plain{.type = "tf", .text = "True?", .answer = "true"};
    Question pictured{.text = "Which?", .choices = {"<p>" + PictureData(30, 20) + "</p>", "b"}};
    std::string body;
    // Counts from 1, so the pictured question in place 150 of the bank is also on slide 150,
    // provided the limit is at least that high.
    for (int i = 1; i <= 3000; ++i)
        body += QuestionXml(i == 150 ? pictured : plain);
    ASSERT_EQ(Build(body), 0);

    // The limit is taken from the builder, so the test keeps working when the limit changes, as
    // long as it stays between 150 and the 3000 questions written here.
    const int kept = CPaperBuilder::kMaxBuiltQuestions;
    ASSERT_EQ(pres->GetSlides().GetCount(), kept);
    EXPECT_EQ(Box(kept, "Qu_Title"), std::to_string(kept) + ". True?");
    EXPECT_EQ(Pictures(150).size(), 1u) << "every question kept is built whole";
    ASSERT_EQ(ui->shown.size(), 1u);
    EXPECT_EQ(ui->shown[0].text, CStringTable::Load(57411));
    EXPECT_EQ(ui->shown[0].caption, "Velm Bunto");

    // A paper quiz then takes every question built, without a word.
    CQuizSession session;
    session.m_activityMode = CActivityModes::kPaperQuiz;
    pres->SaveAs((dir / "many.pptx").string());
    const CQuestionReader::Result read = CQuestionReader::ReadQuestions(*pres, session);
    // The reader must not cut the list again: the builder's limit may therefore not be higher than
    // what a paper quiz takes.
    EXPECT_FALSE(read.cut);
    EXPECT_EQ(session.m_questionCount, kept);
}

TEST_F(PaperBuilder, TextsTooLongForAnySlideAreCutAndTheTeacherTold)
{
    // A question text of 64 MB, an option and a passage of 16 MB; a long
    // text of a normal bank beside them is kept whole.
    const std::string normal(3000, 'n');
    // 64 << 20 bytes are 64 MB. The second option is 3000 characters long and must come through
    // unchanged, so the limit cannot be lowered below that.
    Question huge{.text = std::string(64 << 20, 'A'),
                  .choices = {std::string(16 << 20, 'B'), normal}};
    Question essay{.type = "es", .text = "Read:"};
    const std::string passage =
        "<passage><text>" + std::string(16 << 20, 'C') + "</text></passage>";
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(Build(QuestionXml(huge) + QuestionXml(essay) + passage), 0);
    // The time is only printed for information. No check depends on it, so a slow machine does not
    // fail the test.
    printf("  written and built in %.2f s\n",
           std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    ASSERT_EQ(pres->GetSlides().GetCount(), 3);
    const std::string title = Box(1, "Qu_Title");
    // The limit applies to the bank's text alone: the number "1. " comes on top of it, and the tag
    // must hold the same cut title.
    EXPECT_EQ(title, "1. " + std::string(CPaperBuilder::kMaxSlideTextBytes, 'A'));
    EXPECT_EQ(Tag(1, "Question_Title"), title);
    // For an option the whole box is exactly as long as the limit, unlike the title, where the
    // number is added to it.
    EXPECT_EQ(Box(1, "OptionA").size(), CPaperBuilder::kMaxSlideTextBytes);
    EXPECT_EQ(Box(1, "OptionB"), " " + normal);
    EXPECT_EQ(Box(3, "Qu_Title").size(), CPaperBuilder::kMaxSlideTextBytes);
    // Three texts were cut, in the title, an option and the passage, but the teacher gets one
    // message for the whole import.
    ASSERT_EQ(ui->shown.size(), 1u);
    EXPECT_EQ(ui->shown[0].text,
              "A text of the bank was too long for a slide; only its beginning was kept.");
    pres->Close();

    // A table cell's text is cut the same.
    ui->shown.clear();
    // This table is written with row and cell elements instead of tr and td, and both forms are
    // read as a table.
    Question table{.text = "<table><row><cell>" + std::string(8 << 20, 'T') + "</cell><cell>" +
                           normal + "</cell></row></table>"};
    ASSERT_EQ(Build(QuestionXml(table)), 0);
    CPptTable cells = Slide(1)->GetShapes().Find("Table1")->GetTable();
    EXPECT_EQ(cells.GetCellText(1, 1), std::string(CPaperBuilder::kMaxSlideTextBytes, 'T'));
    EXPECT_EQ(cells.GetCellText(1, 2), normal);
    ASSERT_EQ(ui->shown.size(), 1u);
    EXPECT_EQ(ui->shown[0].text,
              "A text of the bank was too long for a slide; only its beginning was kept.");
    pres->Close();

    // A cut never splits a character.
    ui->shown.clear();
    // The last character takes two bytes and starts at the final byte within the limit. Cutting at
    // the limit would leave half of it, so the whole character is dropped and the text ends one
    // byte short.
    Question accented{.text = std::string(CPaperBuilder::kMaxSlideTextBytes - 1, 'a') + "\xC3\xA9"};
    ASSERT_EQ(Build(QuestionXml(accented)), 0);
    EXPECT_EQ(Box(1, "Qu_Title"), "1. " + std::string(CPaperBuilder::kMaxSlideTextBytes - 1, 'a'));
}
