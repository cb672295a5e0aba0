// The application's opening and closing of presentations: one open at a
// time, changed ones asked about, the program's own closes marked.
#include "app/CQuizSession.h"
#include "app/CResponseApp.h"
#include "office/pptx/CPptAppDriver.h"
#include "office/pptx/CPptError.h"
#include "office/pptx/CPptPresentation.h"
#include "office/pptx/CPptShape.h"
#include "office/pptx/CPptSlide.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <wx/defs.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

using namespace testing_support;

namespace
{

// Each test gets a fresh temporary directory holding three one-slide files, and drives the global
// application, session and presentation engine against them. Because those globals outlive a test,
// SetUp resets the values the tests compare and TearDown ends the engine again. The scripted user
// interface hands out the answers a test puts in, and records the questions and file requests, so
// a test can check both what happened to the decks and what the teacher was asked.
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
            // One textbox per file is the baseline for the shape counts: 1 means untouched, 2
            // means that the box added by OpenChanged was saved.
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
        // The second presentation is held by the global application object, so a test that stops
        // early would otherwise leave it to the next one.
        theApp.ReleaseSecondPresentation();
    }
    std::string File(const char* name) { return (dir / name).string(); }
    // Leaves the deck open with an unsaved second textbox, the state that makes the application
    // ask before closing it.
    std::shared_ptr<CPptPresentation> OpenChanged(const char* name)
    {
        auto pres = g_pptApp->GetPresentations().Open(File(name));
        pres->GetSlides().Item(1)->GetShapes().AddTextbox(1, 0, 0, 10, 10)->SetName("change");
        return pres;
    }
    // Counts what is on disk: the file is opened anew, read-only and without a window, and closed
    // again before returning. The deck must have at least one slide.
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
    // False does not mean failure here: the result tells whether the file was already open, and
    // the checks below show that it was opened.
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
    // Of the three open decks b and c are changed, so two answers are needed; the unchanged target
    // takes none.
    ui->messageAnswers = {wxYES, wxYES};
    // Full names compare without regard to case.
    EXPECT_TRUE(theApp.OpenPresentation(File("A.PPTX")));
    ASSERT_EQ(g_pptApp->GetPresentations().GetCount(), 1);
    EXPECT_EQ(ui->shown.size(), 2u);
    // The question names the deck it is about, not the one being opened.
    EXPECT_EQ(ui->shown[0].text,
              "The file you opened has been changed, save before openning?\n\n" + File("b.pptx"));
    // One box from SetUp plus the added one, read back from disk.
    EXPECT_EQ(Shapes("b.pptx"), 2); // Yes saved the change
    // The mark stands at 1 although two decks were closed, so it does not count the closes.
    EXPECT_EQ(g_quizSession.m_closingByProgram, 1);
}

// With the error code passed in, a reports directory that does not exist gives an empty range
// instead of an exception, and so an empty result.
static std::vector<std::string> ReportCopies()
{
    std::vector<std::string> copies;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(theApp.GetReportsDir(), error))
        if (entry.path().filename().string().rfind("Tmpppt", 0) == 0)
            copies.push_back(entry.path().string());
    return copies;
}

// Every answer about a changed deck being left: No drops its changes and
// writes nothing anywhere; Yes saves it, asking where for one without a file
// of its own; Cancel, or a cancelled file dialog, opens nothing and keeps
// the deck with its changes.
TEST_F(PptOpenClose, AChangedDeckIsSavedDroppedOrKeptAsTheTeacherSays)
{
    struct Case
    {
        const char* what;
        bool untitled;
        int answer;
        const char* savedAs; // the file dialog's answer; null: cancelled
        bool opened;
    } cases[] = {
        {"No", false, wxNO, nullptr, true},
        {"No, untitled", true, wxNO, nullptr, true},
        {"Yes, untitled, saved where chosen", true, wxYES, "new.pptx", true},
        {"Yes, untitled, file dialog cancelled", true, wxYES, nullptr, false},
        {"Cancel", false, wxCANCEL, nullptr, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Bytes rather than shapes are compared, so even a rewrite with the same content would
        // show. No case in the table may alter b.pptx.
        const std::string before = [&]
        {
            std::ifstream in(File("b.pptx"), std::ios::binary);
            return std::string(std::istreambuf_iterator<char>(in), {});
        }();
        // Kept outside the call so that the handle can still be asked afterwards whether its deck
        // was closed.
        std::shared_ptr<CPptPresentation> changed;
        if (c.untitled)
        {
            changed = g_pptApp->GetPresentations().Add(-1);
            changed->GetSlides()
                .Add(1, 12)
                ->GetShapes()
                .AddTextbox(1, 0, 0, 10, 10)
                ->SetName("change");
        }
        else
            changed = OpenChanged("b.pptx");
        // An answer for the file dialog is queued just for the case that names a file; the
        // cancelled case leaves the queue without one.
        ui->messageAnswers = {c.answer};
        if (c.savedAs)
            ui->fileAnswers = {File(c.savedAs)};
        bool opened = true;
        // A refusal to leave the changed deck comes out as an exception, not as a return value,
        // since false already means newly opened.
        try
        {
            theApp.OpenPresentation(File("a.pptx"));
        }
        catch (const CPptError&)
        {
            opened = false;
        }
        EXPECT_EQ(opened, c.opened);
        EXPECT_EQ(ui->shown.size(), 1u);
        // The condition groups as (untitled and Yes) ? 1 : 0, so the file dialog is expected in
        // two of the five cases.
        EXPECT_EQ(ui->fileRequests.size(), c.untitled && c.answer == wxYES ? 1u : 0u);
        EXPECT_EQ(changed->IsClosed(), c.opened);
        if (!c.opened)
            EXPECT_FALSE(changed->GetSaved()) << "the changes were not kept";
        if (c.savedAs)
            EXPECT_EQ(Shapes(c.savedAs), 1);
        std::ifstream in(File("b.pptx"), std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), before);
        EXPECT_TRUE(ReportCopies().empty()) << "written where the teacher was not told";
        // The recorder lives for the whole test, so without clearing it the expected count of one
        // question would fail in the second round.
        ui->shown.clear();
        ui->fileRequests.clear();
        // Closing takes a deck out of the collection and moves later ones down, so the loop runs
        // from the last index to the first.
        for (int n = g_pptApp->GetPresentations().GetCount(); n >= 1; --n)
        {
            auto open = g_pptApp->GetPresentations().Item(n);
            open->SetSaved(-1);
            open->Close();
        }
    }
}

TEST_F(PptOpenClose, CloseFindsItsPresentationOnly)
{
    g_quizSession.m_activityMode = "Testing ---> Homework";
    g_pptApp->GetPresentations().Open(File("a.pptx"));
    theApp.m_secondPresentation = g_pptApp->GetPresentations().Open(File("b.pptx"), 0, 0, 0);
    // A path that matches no open deck closes nothing and leaves the mark at 0.
    EXPECT_FALSE(theApp.ClosePresentation(File("c.pptx")));
    EXPECT_EQ(g_pptApp->GetPresentations().GetCount(), 2);
    EXPECT_EQ(g_quizSession.m_closingByProgram, 0);
    EXPECT_TRUE(theApp.ClosePresentation(File("A.pptx")));
    EXPECT_EQ(g_pptApp->GetPresentations().GetCount(), 0); // the second went too
    // The application must also let go of its handle, or it would keep pointing at a closed
    // presentation.
    EXPECT_EQ(theApp.GetSecondPresentation(), nullptr);
    EXPECT_EQ(g_quizSession.m_closingByProgram, 1);
}

TEST_F(PptOpenClose, FileOfAnOpenPresentationIsInUse)
{
    EXPECT_FALSE(theApp.IsFileInUse(File("a.pptx")));
    auto pres = g_pptApp->GetPresentations().Open(File("a.pptx"));
    EXPECT_TRUE(theApp.IsFileInUse(File("a.pptx")));
    // Exactly one message after two calls shows that the first call, on a file that was not open,
    // stayed silent.
    ASSERT_EQ(ui->shown.size(), 1u);
    EXPECT_EQ(ui->shown[0].text,
              File("a.pptx") + " is in use, please close first or select another file!");
    pres->Close();
    EXPECT_FALSE(theApp.IsFileInUse(File("a.pptx")));
}
