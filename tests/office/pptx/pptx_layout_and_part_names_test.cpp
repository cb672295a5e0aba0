// The text layout kept between calls follows every change of the text,
// package parts whose names climb out of the package never reach a saved
// file, and a part copied from another package is its own copy.
#include "office/package/COpcPackage.h"
#include "office/package/CZipPackage.h"
#include "office/pptx/CPptApplication.h"
#include "office/pptx/CPptError.h"
#include "office/pptx/CPptPresentation.h"
#include "office/pptx/CPptShape.h"
#include "office/pptx/CPptSlide.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

using testing_support::TempDir;

namespace
{

// Drives the text layout and the package classes through cases where stale or shared data would
// show. The fixture puts one text box on a slide and keeps a single text range on it, so its tests
// change text, font, width and place through that range or its box and ask for the lines again
// after each change. The package tests start from part names: which are accepted, how a relative
// target is resolved, and how parts behave when copied, edited and saved. Markup parts are
// compared as the text the package writes, since parsing and writing may change the original
// spelling.
class KeptLayout : public testing::Test
{
protected:
    void SetUp() override
    {
        app = CPptApplication::Connect();
        pres = app->GetPresentations().Add(0);
        slide = pres->GetSlides().Add(1, 12);
        box = slide->GetShapes().AddTextbox(1, 100, 200, 100, 50);
        text = std::make_unique<CPptTextRange>(box->GetTextFrame().GetTextRange());
        text->SetText("aaa bbb ccc");
        text->SetFontSize(20);
    }
    void TearDown() override { app->Quit(); }

    std::shared_ptr<CPptApplication> app;
    std::shared_ptr<CPptPresentation> pres;
    std::shared_ptr<CPptSlide> slide;
    std::shared_ptr<CPptShape> box;
    std::unique_ptr<CPptTextRange> text;
};

} // namespace

TEST_F(KeptLayout, LinesFollowTextFontWidthAndPlace)
{
    // Asking for lines before each change matters: it gives the range a layout that the next
    // change has to replace. Without it a stale result could not show up.
    ASSERT_EQ(text->CountLines(), 2);
    double top = text->Lines(2).GetBoundTop();
    text->SetText("aaa bbb ccc ddd eee");
    EXPECT_EQ(text->CountLines(), 3);
    EXPECT_EQ(text->Lines(3).GetText(), "eee");
    box->SetWidth(400);
    EXPECT_EQ(text->CountLines(), 1);
    text->SetFontSize(60);
    EXPECT_EQ(text->CountLines(), 2);
    box->SetTop(300);
    EXPECT_DOUBLE_EQ(text->Lines(2).GetBoundTop(), top + 100 + 72 - 24);
    // Another shape's text is laid out on its own.
    auto other = slide->GetShapes().AddTextbox(1, 0, 0, 100, 50);
    other->GetTextFrame().GetTextRange().SetText("x");
    EXPECT_EQ(other->GetTextFrame().GetTextRange().CountLines(), 1);
    EXPECT_EQ(text->CountLines(), 2);
}

TEST_F(KeptLayout, ALongRunIsWalkedLineByLine)
{
    // 5000 words of nine characters, four of them blanks, make 45000 characters, so blanks keep
    // falling at line ends.
    std::string run;
    for (int i = 0; i < 5000; ++i)
        run += "word" + std::to_string(i % 10) + "    ";
    text->SetText(run);
    box->SetWidth(600);
    int lines = text->CountLines();
    ASSERT_GT(lines, 50);
    std::string joined;
    for (int l = 1; l <= lines; ++l)
        joined += text->Lines(l).GetText();
    // The lines must hold every character once, including the blanks at a break. One past the last
    // line is an empty range, not an error.
    EXPECT_EQ(joined, run);
    EXPECT_EQ(text->Lines(lines + 1).GetLength(), 0);
}

TEST(PptPartNames, OnlyNamesInsideThePackageAreSafe)
{
    const std::pair<const char*, bool> names[] = {
        {"ppt/slides/slide1.xml", true},
        {"[Content_Types].xml", true},
        {"_rels/.rels", true},
        {"../../x", false},
        {"ppt/../../x", false},
        {"/etc/x", false},
        {"ppt\\..\\x", false},
        {"ppt//x", false},
        {"./x", false},
        {"", false},
        {"C:/escape/c.xml", false},
        {"c:x.xml", false},
        {"ppt/slides/slide1.xml:stream", false},
    };
    for (auto [name, safe] : names)
        EXPECT_EQ(CZipPackage::IsSafePartName(name), safe) << name;
    // A leading slash starts at the package root instead of the source part's folder, and steps up
    // beyond the root are dropped.
    EXPECT_EQ(COpcPackage::ResolveTarget("ppt/slides/slide1.xml", "/../../media/a.png"),
              "media/a.png");
    // Two steps up from ppt/slides reach the root; the third has nowhere to go and is ignored.
    EXPECT_EQ(COpcPackage::ResolveTarget("ppt/slides/slide1.xml", "../../../a.png"), "a.png");
    COpcPackage package;
    EXPECT_THROW(package.SetBytes("../evil.txt", "x"), CPptError);
}

TEST(PptPartNames, ACopiedPartIsItsSourcesMarkupAndStandsApart)
{
    // One part the engine has parsed (as a model slide it has read) and one
    // it keeps as bytes.
    const std::string markup =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
        "<r xmlns:p=\"urn:p\"><p:x v=\"1 &amp; 2\">t &lt; u<b/>\n</p:x><c> </c>\n<d/></r>";
    // The length 9 is given because a plain literal would end at the zero byte; the copy has to
    // carry all nine bytes.
    COpcPackage source = COpcPackage::FromParts(
        {{"ppt/a.xml", markup}, {"ppt/media/b.bin", std::string("raw\0bytes", 9)}});
    // Called for its effect: it turns the part from kept bytes into a parsed document, so the copy
    // below takes the parsed path while b.bin stays bytes.
    source.Doc("ppt/a.xml");
    // The yardstick is the source's written markup parsed and written once more, so a difference
    // would come from the copying, not from the writer's formatting.
    COpcPackage reparsed = COpcPackage::FromParts({{"ppt/a.xml", source.GetBytes("ppt/a.xml")}});
    reparsed.Doc("ppt/a.xml");

    COpcPackage copy;
    copy.CopyPart("ppt/slides/c.xml", source, "ppt/a.xml");
    copy.CopyPart("ppt/media/d.bin", source, "ppt/media/b.bin");
    EXPECT_EQ(copy.GetBytes("ppt/slides/c.xml"), reparsed.GetBytes("ppt/a.xml"));
    EXPECT_EQ(copy.GetBytes("ppt/media/d.bin"), std::string("raw\0bytes", 9));
    // The copy is edited on its own.
    copy.Doc("ppt/slides/c.xml").child("r").append_child("added");
    // The source must still write the same markup after the copy gained an element, which fails if
    // both shared one document.
    EXPECT_EQ(source.GetBytes("ppt/a.xml"), reparsed.GetBytes("ppt/a.xml"));
    // Names outside the package and missing sources are refused.
    EXPECT_THROW(copy.CopyPart("../x.xml", source, "ppt/a.xml"), CPptError);
    // Both kinds of part are tried, since a parsed part and a bytes part are copied differently.
    EXPECT_THROW(copy.CopyPart("../x.bin", source, "ppt/media/b.bin"), CPptError);
    EXPECT_THROW(copy.CopyPart("ppt/e.xml", source, "ppt/missing.xml"), CPptError);
    // The failed copy must not leave an empty part behind under the target name.
    EXPECT_FALSE(copy.HasPart("ppt/e.xml"));
}

TEST(PptPartNames, ClimbingPartsAreDroppedFromTheSavedFile)
{
    TempDir dir;
    auto app = CPptApplication::Connect();
    auto pres = app->GetPresentations().Add(0);
    pres->GetSlides().Add(1, 12);
    std::filesystem::path clean = dir / "clean.pptx";
    pres->SaveAs(clean.string());
    pres->Close();

    CZipPackage zip = CZipPackage::Open(clean);
    std::map<std::string, std::string> parts = zip.Parts();
    // Added to the parts of a valid deck, so the file still opens as a presentation and only these
    // two names are out of place.
    parts["../../evil.txt"] = "outside";
    parts["ppt/../../../evil2.txt"] = "outside";
    std::filesystem::path crafted = dir / "crafted.pptx";
    CZipPackage::Write(crafted, parts);

    pres = app->GetPresentations().Open(crafted.string(), 0, 0, 0);
    EXPECT_EQ(pres->GetSlides().GetCount(), 1);
    std::filesystem::path saved = dir / "saved.pptx";
    pres->SaveAs(saved.string());
    app->Quit();
    CZipPackage written = CZipPackage::Open(saved);
    // Makes sure the loop below has names to check; with an empty package it would pass without
    // testing anything.
    EXPECT_GT(written.PartNames().size(), 5u);
    for (const std::string& name : written.PartNames())
        EXPECT_TRUE(CZipPackage::IsSafePartName(name)) << name;
    EXPECT_FALSE(std::filesystem::exists(dir.Path().parent_path() / "evil.txt"));
}
