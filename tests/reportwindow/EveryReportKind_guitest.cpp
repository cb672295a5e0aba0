// Every report kind written from the reports dialog as a teacher uses it, on
// a desktop with a window manager: for an activity of every mode on each host
// family, each kind the list offers is chosen with the keyboard and written
// with a click on Generate. openpyxl reads the files back, and LibreOffice
// prints them all with no text cut and every chart filled.
#include "activity/runner/RunModes.h"
#include "app/CResponseApp.h"
#include "reports/CReportsDlg.h"
#include "tests/db/DbFixture.h"
#include "tests/reports/ReportReaders.h"
#include "tests/reports/ReportsFixture.h"
#include "tests/runwindow/RunWindowHelpers.h"
#include "tests/support/ActivityFixture.h"
#include "tests/support/WindowManager.h"
#include "ui/CFormsButton.h"

#include <wx/listbox.h>
#include <wx/listctrl.h>

#include <cstdlib>
#include <set>

BUNTO_TESTS_UNDER_WINDOW_MANAGER();

namespace
{

namespace fs = std::filesystem;
using testing_support::ActivityFixture;

// Input sent by another program, as a hand would: it reaches whatever the
// window manager has given the focus to.
void XDoTool(std::vector<std::string> args)
{
    args.insert(args.begin(), "xdotool");
    std::vector<const char*> argv;
    for (const std::string& a : args)
        argv.push_back(a.c_str());
    argv.push_back(nullptr);
    ASSERT_EQ(wxExecute(const_cast<char**>(argv.data()), wxEXEC_SYNC | wxEXEC_NODISABLE), 0)
        << "xdotool is missing (bash dev.sh test installs it)";
}

void ClickOnScreen(const wxPoint& at)
{
    XDoTool({"mousemove", std::to_string(at.x), std::to_string(at.y), "click", "1"});
}

// The first sheet each kind writes.
const std::map<std::string, std::string> kFirstSheet = {
    {"Results by question in group mode", "Results in group mode"},
    {"Results by question report(Graphics)", "By question(Graphics)"},
    {"Results by question report(No Graphics)", "By question(No Graphics)"},
    {"Graphical result by question type", "Single-choice"},
    {"Results by participants' responses", "By Participants' Responses"},
    {"Results by participants' scores", "By Participants'scores"},
    {"Results by question and scores in rush", "Results in rush mode"},
    {"Results of elimination", "Results in Elimination mode"},
    {"Results of oral quiz", "Results of oral quiz"},
    {"Results of lib quiz", "Results of lib quiz"},
    {"Results of hand raise", "Results of handraise"},
    {"Results of survey", "Results of Grade"},
    {"Results by roll call", "This day"},
    {"Results of vote", "Voting results"},
};

class EveryReportKindTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        ActivityFixture fixture(m_db);
        fixture.AddClass();
        fixture.AddEveryMode();
        // The modes AddEveryMode saves on one family only, on the others, and
        // the group runs of the remaining modes.
        struct Extra
        {
            const char* mode;
            int host;
            const char* name;
            bool group;
        } extras[] = {
            {RunModes::Vote, 1, "Vote310", false},
            {RunModes::RollCall, 2, "RollCall620", false},
            {RunModes::Survey, 1, "Survey310", false},
            {RunModes::Grade, 7, "Grade150", false},
            {RunModes::HandRaise, 7, "HandRaise150", false},
            {RunModes::Elimination, 2, "Elimination620", false},
            {RunModes::AdLibQuiz, 1, "Lib", false},
            {RunModes::Elimination, 7, "GroupElimination", true},
            {RunModes::AdOralQuiz, 1, "GroupOral", true},
            {RunModes::MultipleMode, 7, "GroupMultiple150", true},
        };
        for (const Extra& e : extras)
        {
            ActivityFixture::Activity a;
            a.mode = e.mode;
            a.hostType = e.host;
            a.name = e.name;
            if (e.group)
            {
                a.participation = "Group";
                a.groupMode = true;
            }
            EXPECT_GT(fixture.Add(a), 0) << e.name << ": " << fixture.Error();
        }
        InstallForReports(m_dir.Path(), m_db, m_path);
    }
    void TearDown() override { theApp.m_hostType = 0; }

    // Clicks the grid's row `row` (0-based) where the display shows it.
    void ClickActivity(CReportsDlg& dialog, int row)
    {
        wxListCtrl* grid = dialog.m_activityGrid;
        grid->EnsureVisible(row);
        wxRect rect;
        ASSERT_TRUE(grid->GetItemRect(row, rect));
        // The item rectangle is in the list's client area, header included.
        const wxPoint at = grid->ClientToScreen(wxPoint(rect.x + 40, rect.y + rect.height / 2));
        ClickOnScreen(at);
        ASSERT_TRUE(PumpUntil([&] { return dialog.Model().m_activityRow == row + 1; }))
            << "row " << row;
    }
};

} // namespace

// The activities one test reports on (the grid's names) and the kinds they
// offer between them; together they offer every kind of the catalogue.
struct Share
{
    const char* what;
    std::vector<std::string> activities;
    std::set<std::string> kinds;
};

class EveryReportKindOf : public EveryReportKindTest, public testing::WithParamInterface<Share>
{
};

TEST_P(EveryReportKindOf, IsWrittenFromTheDialogAndPrinted)
{
    const Share& share = GetParam();
    auto* dialog = new CReportsDlg();
    dialog->Show();
    ASSERT_TRUE(testing_support::WaitUntilMapped(dialog));
    ASSERT_FALSE(testing_support::RunningWindowManager().empty());
    PumpUntil([] { return false; }, 300ms);

    std::vector<fs::path> written;
    std::vector<std::pair<std::string, std::string>> writtenAs; // activity, kind
    std::set<std::string> kindsWritten;
    const auto& rows = dialog->Model().m_activities;
    ASSERT_EQ(size_t(dialog->m_activityGrid->GetItemCount()), rows.size());
    for (const std::string& name : share.activities)
    {
        SCOPED_TRACE(name);
        const auto found =
            std::find_if(rows.begin(), rows.end(), [&](const auto& r) { return r.name == name; });
        ASSERT_NE(found, rows.end());
        ASSERT_NO_FATAL_FAILURE(ClickActivity(*dialog, int(found - rows.begin())));
        const int kinds = int(dialog->m_reportList->GetCount());
        ASSERT_GT(kinds, 0);
        // Home picks the first kind, Down each next one, as the keys do.
        dialog->m_reportList->SetFocus();
        ASSERT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == dialog->m_reportList; }));
        for (int k = 0; k < kinds; ++k)
        {
            const std::string kind = dialog->m_reportList->GetString(unsigned(k)).utf8_string();
            SCOPED_TRACE(kind);
            ASSERT_NO_FATAL_FAILURE(XDoTool({"key", k == 0 ? "Home" : "Down"}));
            ASSERT_TRUE(PumpUntil([&] { return dialog->Model().m_reportSel == k; }));
            ASSERT_TRUE(dialog->m_generate->IsEnabled());

            const fs::path path =
                m_dir.Path() / (name + "-" + std::to_string(written.size()) + ".xlsx");
            m_ui->fileAnswers.push_back(path.string());
            const wxRect button = dialog->m_generate->GetScreenRect();
            ClickOnScreen(button.GetPosition() + wxSize(button.width / 2, button.height / 2));
            ASSERT_TRUE(PumpUntil([&] { return dialog->LastReport() == path.string(); }, 30s));
            EXPECT_TRUE(m_ui->fileAnswers.empty());
            ASSERT_TRUE(kFirstSheet.count(kind)) << "a kind this test does not know";
            written.push_back(path);
            writtenAs.push_back({name, kind});
            kindsWritten.insert(kind);
            // Back to the list for the next kind.
            dialog->m_reportList->SetFocus();
            ASSERT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == dialog->m_reportList; }));
        }
    }
    EXPECT_EQ(kindsWritten, share.kinds);

    // openpyxl reads every report's header, all in one run.
    ASSERT_TRUE(HasOpenpyxl()) << testing_support::kNoOpenpyxl;
    const auto books = OpenpyxlCellsOf(written);
    for (size_t i = 0; i < written.size(); ++i)
    {
        const auto& [name, kind] = writtenAs[i];
        SCOPED_TRACE(name + ": " + kind);
        const auto& cells = books[i];
        const std::string sheet = kFirstSheet.at(kind) + "!";
        const auto a3 = cells.find(sheet + "A3");
        ASSERT_NE(a3, cells.end()) << "no header on " << sheet;
        EXPECT_EQ(a3->second, "Name of the activity:" + name);
        EXPECT_EQ(cells.count(sheet + "A5") ? cells.at(sheet + "A5") : "", "Class:Class A");
    }
    ScreenShot(std::string("every-report-kind-") + share.what);
    dialog->Destroy();
    wxTheApp->ProcessIdle();

    // LibreOffice prints them: no text cut, no number too wide, charts filled.
    ASSERT_TRUE(testing_support::HasLibreOffice()) << testing_support::kNoLibreOffice;
    std::vector<std::string> args = {
        "/usr/bin/python3", (testing_support::SourceDir() / "tests/support/check_report_print.py")};
    // BUNTO_REPORT_PAGES=<folder> keeps the reports, their PDF files and a
    // picture of every page to look at.
    if (const char* keep = std::getenv("BUNTO_REPORT_PAGES"))
        args.insert(args.end(), {"--out", keep, "--png"});
    for (const fs::path& p : written)
        args.push_back(p.string());
    std::string out;
    EXPECT_EQ(testing_support::RunProgram(args, out), 0) << out;
}

static std::vector<Share> Shares()
{
    const std::string group = "Results by question in group mode";
    return {
        // Three shares of test activities, each small enough to be written
        // and printed well within a test's time.
        {"Tests310",
         {"Normal", "Paper"},
         {"Results by question report(Graphics)", "Results by question report(No Graphics)",
          "Graphical result by question type", "Results by participants' responses",
          "Results by participants' scores"}},
        {"Tests620",
         {"Normal620", "Homework"},
         {"Results by question report(Graphics)", "Results by question report(No Graphics)",
          "Graphical result by question type", "Results by participants' responses",
          "Results by participants' scores"}},
        {"AnyOrder",
         {"Multiple", "FreeStyle"},
         {"Results by question report(Graphics)", "Results by question report(No Graphics)",
          "Graphical result by question type", "Results by participants' responses",
          "Results by participants' scores"}},
        {"Games",
         {"Rush", "Rush620", "Elimination", "Elimination620", "Oral", "Lib"},
         {"Results by question and scores in rush", "Results by participants' scores",
          "Results of elimination", "Results of oral quiz", "Results of lib quiz"}},
        {"AdHoc",
         {"Vote", "Vote310", "HandRaise", "HandRaise150", "RollCall", "RollCall620", "Survey",
          "Survey310", "Grade150"},
         {"Results of vote", "Results of hand raise", "Results by roll call", "Results of survey"}},
        {"Groups",
         {"Group", "GroupRush", "GroupElimination", "GroupOral", "GroupMultiple150"},
         {group, "Results by question report(Graphics)", "Results by question report(No Graphics)",
          "Graphical result by question type", "Results by participants' responses",
          "Results by participants' scores", "Results by question and scores in rush",
          "Results of elimination", "Results of oral quiz"}},
    };
}

INSTANTIATE_TEST_SUITE_P(Activities, EveryReportKindOf, testing::ValuesIn(Shares()),
                         [](const testing::TestParamInfo<Share>& info)
                         { return std::string(info.param.what); });

// Between them the shares write every kind of the catalogue.
TEST(EveryReportKind, TheSharesCoverTheCatalogue)
{
    std::set<std::string> covered, known;
    for (const Share& s : Shares())
        covered.insert(s.kinds.begin(), s.kinds.end());
    for (const auto& [kind, sheet] : kFirstSheet)
        known.insert(kind);
    EXPECT_EQ(covered, known);
}
