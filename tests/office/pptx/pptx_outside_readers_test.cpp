// Presentations the engine writes, opened by LibreOffice. Skipped where it is
// not installed.
#include "office/package/CZipPackage.h"
#include "office/pptx/CPptApplication.h"
#include "office/pptx/CPptPresentation.h"
#include "office/pptx/CPptShape.h"
#include "office/pptx/CPptSlide.h"
#include "tests/support/OutsideReaders.h"

#include <fstream>
#include <gtest/gtest.h>

using namespace testing_support;

// Builds a two-slide deck with named text boxes, a hidden box, a table and an oval, saves it and
// has LibreOffice convert it to PDF, PPTX and ODP. The PDF gives the page count, the PPTX is read
// back by the engine for names, text and visibility, and the ODP's markup is searched for slide
// names. Each later step depends on its converted file being there.
TEST(PptOutsideReaders, LibreOfficeOpensNamedShapesTextAndHiddenState)
{
    ASSERT_TRUE(HasLibreOffice()) << kNoLibreOffice;
    TempDir dir;
    auto app = CPptApplication::Connect();
    auto pres = app->GetPresentations().Add(0);
    for (int i = 1; i <= 2; ++i)
    {
        auto slide = pres->GetSlides().Add(i, 12);
        slide->SetName("Question " + std::to_string(i));
        auto title = slide->GetShapes().AddTextbox(1, 72, 84, 594, 90);
        title->SetName("Qu_Title");
        title->GetTextFrame().GetTextRange().SetText("Which colour? " + std::to_string(i));
        auto option = slide->GetShapes().AddTextbox(1, 100, 200, 300, 40);
        option->SetName("OptionA");
        option->GetTextFrame().GetTextRange().SetText("Red");
        auto mark = slide->GetShapes().AddTextbox(1, 138, 222, 366, 36);
        mark->SetName("mark");
        // Hidden before its text is set; both the hidden state and the text are checked after the
        // round trip.
        mark->SetVisible(0);
        mark->GetTextFrame().GetTextRange().SetText("10");
        auto table = slide->GetShapes().AddTable(2, 2, 100, 300, 200, 40);
        table->SetName("Table1");
        table->GetTable().SetCellText(2, 2, "cell");
        slide->GetShapes().AddShape(9, 60, 200, 30, 30)->SetName("Oval1");
    }
    std::filesystem::path file = dir / "quiz.pptx";
    pres->SaveAs(file.string());
    app->Quit();

    // Printed, written back out, and in its own format: three runs at once.
    const auto converted = testing_support::ConvertWithLibreOfficeSideBySide(
        {{{file}, "pdf"}, {{file}, "pptx"}, {{file}, "odp"}}, dir);
    // The first index is the run, in the order requested above, the second the file within that
    // run. An empty path means that no converted file came back.
    const std::filesystem::path pdf = converted[0][0];
    ASSERT_FALSE(pdf.empty());
    EXPECT_EQ(PdfPageCount(pdf), 2u);

    // What LibreOffice understood, written back out and read by the engine.
    const std::filesystem::path again = converted[1][0];
    ASSERT_FALSE(again.empty());
    // The application was quit before the conversion, so a new connection is needed to read the
    // result.
    app = CPptApplication::Connect();
    auto back = app->GetPresentations().Open(again.string(), -1, 0, 0);
    ASSERT_EQ(back->GetSlides().GetCount(), 2);
    // The second slide is read because its title ends in 2, which also shows that the slides kept
    // their order.
    auto slide = back->GetSlides().Item(2);
    CPptShapes shapes = slide->GetShapes();
    EXPECT_EQ(shapes.Item("Qu_Title")->GetTextFrame().GetTextRange().GetText(), "Which colour? 2");
    EXPECT_EQ(shapes.Item("OptionA")->GetTextFrame().GetTextRange().GetText(), "Red");
    // Visibility is -1 for shown and 0 for hidden, not 1 and 0.
    EXPECT_EQ(shapes.Item("OptionA")->GetVisible(), -1);
    EXPECT_EQ(shapes.Item("mark")->GetVisible(), 0);
    EXPECT_EQ(shapes.Item("mark")->GetTextFrame().GetTextRange().GetText(), "10");
    EXPECT_EQ(shapes.Item("Table1")->GetTable().GetCellText(2, 2), "cell");
    EXPECT_TRUE(shapes.Find("Oval1"));
    app->Quit();

    // Its own format keeps the slide names, which its presentation export
    // leaves out.
    const std::filesystem::path odp = converted[2][0];
    ASSERT_FALSE(odp.empty());
    std::string content = CZipPackage::Open(odp).ReadPart("content.xml");
    EXPECT_NE(content.find("draw:name=\"Question 1\""), std::string::npos);
    EXPECT_NE(content.find("draw:name=\"Question 2\""), std::string::npos);
}
