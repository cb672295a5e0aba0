// The application's opening and closing of presentations: one open at a
// time, changed ones asked about, the program's own closes marked.
#include "app/CQuizSession.h"
#include "app/CResponseApp.h"
#include "office/pptx/CPptAppDriver.h"
#include "office/pptx/CPptPresentation.h"
#include "office/pptx/CPptShape.h"
#include "office/pptx/CPptSlide.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <wx/defs.h>

#include <algorithm>
#include <fstream>

using namespace testing_support;

namespace
{

class PptOpenClose : public testing::Test
{
protected:
    void SetUp() override
    {
        theApp.m_installDir = dir.Path().string() + "/";
        g_quizSession.m_closingByProgram = 0;
        g_quizSession.m_activityMode = "Testing ---> Normal Quiz";
        for (const char* name : {"a.pptx", "b.pptx", "c.pptx"})
        {
            auto pres = g_pptApp->GetPresentations().Add(0);
            pres->GetSlides().Add(1, 12)->GetShapes().AddTextbox(1, 0, 0, 100, 20)->SetName(name);
            pres->SaveAs((dir / name).string());
            pres->Close();
        }
    }
    void TearDown() override
    {
        g_pptApp->Quit();
        g_pptApp.Release();
        theApp.ReleaseSecondPresentation();
    }
    std::string File(const char* name) { return (dir / name).string(); }
    std::shared_ptr<CPptPresentation> OpenChanged(const char* name)
    {
        auto pres = g_pptApp->GetPresentations().Open(File(name));
        pres->GetSlides().Item(1)->GetShapes().AddTextbox(1, 0, 0, 10, 10)->SetName("change");
        return pres;
    }
    int Shapes(const char* name)
    {
        auto pres = g_pptApp->GetPresentations().Open(File(name), -1, 0, 0);
        int count = pres->GetSlides().Item(1)->GetShapes().GetCount();
        pres->Close();
        return count;
    }

    TempDir dir;
    ScriptedUi::Guard ui;
};

} // namespace

TEST_F(PptOpenClose, NothingOpenOpensTheFile)
{
    EXPECT_FALSE(theApp.OpenPresentation(File("a.pptx")));
    ASSERT_EQ(g_pptApp->GetPresentations().GetCount(), 1);
    EXPECT_EQ(g_pptApp->GetActivePresentation()->GetFullName(), File("a.pptx"));
    EXPECT_EQ(theApp.GetOpenPresentation(), File("a.pptx"));
    EXPECT_EQ(g_pptApp->GetVisible(), -1);
    EXPECT_TRUE(ui->shown.empty());
}

TEST_F(PptOpenClose, AlreadyOpenClosesTheOthersAskingForChangedOnes)
{
    OpenChanged("b.pptx");
    g_pptApp->GetPresentations().Open(File("a.pptx"));
    OpenChanged("c.pptx");
    ui->messageAnswers = {wxYES, wxYES};
    // Full names compare without regard to case.
    EXPECT_TRUE(theApp.OpenPresentation(File("A.PPTX")));
    ASSERT_EQ(g_pptApp->GetPresentations().GetCount(), 1);
    EXPECT_EQ(ui->shown.size(), 2u);
    EXPECT_EQ(ui->shown[0].text, "The file you opened has been changed, save before openning?");
    EXPECT_EQ(Shapes("b.pptx"), 2); // Yes saved the change
    EXPECT_EQ(g_quizSession.m_closingByProgram, 1);
}

TEST_F(PptOpenClose, AnsweringNoKeepsTheUsersFileAndCopiesToTheReports)
{
    OpenChanged("b.pptx");
    ui->messageAnswers = {wxNO};
    EXPECT_FALSE(theApp.OpenPresentation(File("a.pptx")));
    EXPECT_EQ(Shapes("b.pptx"), 1);
    int copies = 0;
    for (const auto& entry : std::filesystem::directory_iterator(theApp.GetReportsDir()))
        if (entry.path().filename().string().rfind("Tmpppt", 0) == 0)
        {
            ++copies;
            auto copy = g_pptApp->GetPresentations().Open(entry.path().string(), -1, 0, 0);
            EXPECT_EQ(copy->GetSlides().Item(1)->GetShapes().GetCount(), 2);
            copy->Close();
        }
    EXPECT_EQ(copies, 1);
}

TEST_F(PptOpenClose, YesForAPresentationWithoutItsOwnFileKeepsTheChangesInACopy)
{
    // Never saved, and opened read-only: neither can be saved in place.
    auto untitled = g_pptApp->GetPresentations().Add(-1);
    untitled->GetSlides().Add(1, 12)->GetShapes().AddTextbox(1, 0, 0, 10, 10)->SetName("new");
    auto readOnly = g_pptApp->GetPresentations().Open(File("b.pptx"), -1, 0, 0);
    readOnly->GetSlides().Item(1)->GetShapes().AddTextbox(1, 0, 0, 10, 10)->SetName("change");
    ui->messageAnswers = {wxYES, wxYES};
    EXPECT_FALSE(theApp.OpenPresentation(File("a.pptx")));
    EXPECT_EQ(ui->shown.size(), 2u);
    ASSERT_EQ(g_pptApp->GetPresentations().GetCount(), 1);
    EXPECT_EQ(Shapes("b.pptx"), 1);
    std::vector<std::string> kept;
    for (const auto& entry : std::filesystem::directory_iterator(theApp.GetReportsDir()))
        if (entry.path().filename().string().rfind("Tmpppt", 0) == 0)
        {
            auto copy = g_pptApp->GetPresentations().Open(entry.path().string(), -1, 0, 0);
            CPptShapes shapes = copy->GetSlides().Item(1)->GetShapes();
            kept.push_back(shapes.Item(shapes.GetCount())->GetName());
            copy->Close();
        }
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{"change", "new"}));
}

TEST_F(PptOpenClose, CloseFindsItsPresentationOnly)
{
    g_quizSession.m_activityMode = "Testing ---> Homework";
    g_pptApp->GetPresentations().Open(File("a.pptx"));
    theApp.m_secondPresentation = g_pptApp->GetPresentations().Open(File("b.pptx"), 0, 0, 0);
    EXPECT_FALSE(theApp.ClosePresentation(File("c.pptx")));
    EXPECT_EQ(g_pptApp->GetPresentations().GetCount(), 2);
    EXPECT_EQ(g_quizSession.m_closingByProgram, 0);
    EXPECT_TRUE(theApp.ClosePresentation(File("A.pptx")));
    EXPECT_EQ(g_pptApp->GetPresentations().GetCount(), 0); // the second went too
    EXPECT_EQ(theApp.GetSecondPresentation(), nullptr);
    EXPECT_EQ(g_quizSession.m_closingByProgram, 1);
}

TEST_F(PptOpenClose, FileOfAnOpenPresentationIsInUse)
{
    EXPECT_FALSE(theApp.IsFileInUse(File("a.pptx")));
    auto pres = g_pptApp->GetPresentations().Open(File("a.pptx"));
    EXPECT_TRUE(theApp.IsFileInUse(File("a.pptx")));
    ASSERT_EQ(ui->shown.size(), 1u);
    EXPECT_EQ(ui->shown[0].text,
              File("a.pptx") + " is in use, please close first or select another file!");
    pres->Close();
    EXPECT_FALSE(theApp.IsFileInUse(File("a.pptx")));
}
