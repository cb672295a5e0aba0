// From a database holding an activity of every mode, as the results writer
// stores them: the reports dialog finds each activity, writes the reports
// of its mode, and the outside readers read them back.
#include "app/CAppConfig.h"
#include "app/CResponseApp.h"
#include "reports/CReportsDlg.h"
#include "tests/db/DbFixture.h"
#include "tests/reports/ReportReaders.h"
#include "tests/reports/ReportsFixture.h"
#include "tests/support/ActivityFixture.h"

#include <wx/app.h>
#include <wx/listbox.h>

namespace fs = std::filesystem;

class ReportsEndToEndTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        testing_support::ActivityFixture fixture(m_db);
        fixture.AddClass();
        m_acts = fixture.AddEveryMode();
        m_install = InstallForReports(m_dir.Path(), m_db, m_path);
    }
    void TearDown() override { theApp.m_hostType = 0; }

    // Clicks the row of the activity stored under `name` in the dialog's grid.
    static void ClickActivity(CReportsDlg* dialog, const std::string& name)
    {
        const auto& rows = dialog->Model().m_activities;
        int row = 0;
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].name == name)
                row = int(i) + 1;
        ASSERT_GT(row, 0) << name;
        dialog->ClickActivityRow(row);
    }

    // Closes the dialog and has LibreOffice print every report written.
    void CloseAndPrint(CReportsDlg* dialog, const std::vector<fs::path>& written)
    {
        dialog->Destroy();
        wxTheApp->ProcessIdle();
        ASSERT_TRUE(testing_support::HasLibreOffice()) << testing_support::kNoLibreOffice;
        const auto pdfs = testing_support::ConvertWithLibreOffice(written, "pdf", m_dir);
        ASSERT_EQ(pdfs.size(), written.size());
        for (size_t i = 0; i < pdfs.size(); ++i)
            EXPECT_FALSE(pdfs[i].empty()) << written[i];
    }

    fs::path m_install;
    std::map<std::string, int> m_acts;
};

TEST_F(ReportsEndToEndTest, EveryTestActivityGetsItsQuestionReports)
{
    auto* dialog = new CReportsDlg();
    const char* kinds[] = {"Results by question report(Graphics)",
                           "Results by question report(No Graphics)",
                           "Graphical result by question type"};
    struct Activity
    {
        const char* name;
        bool freeStyle; // its questions are of the "other" kind
    } activities[] = {
        {"Normal620", false}, {"Normal", false},   {"Paper", false},
        {"Homework", false},  {"Multiple", false}, {"FreeStyle", true},
    };
    std::vector<fs::path> written;
    std::vector<int> questionCounts;
    for (const Activity& a : activities)
    {
        SCOPED_TRACE(a.name);
        ASSERT_NO_FATAL_FAILURE(ClickActivity(dialog, a.name));
        const int questions = dialog->Model().Queries().GetQuestionCount();
        ASSERT_GT(questions, 0);
        questionCounts.push_back(questions);
        for (const char* kind : kinds)
        {
            const int index = dialog->m_reportList->FindString(kind);
            ASSERT_NE(index, wxNOT_FOUND) << kind;
            dialog->SelectReport(index);
            written.push_back(m_dir.Path() /
                              (std::string(a.name) + "-" + std::to_string(index) + ".xlsx"));
            m_ui->fileAnswers.push_back(written.back().string());
            dialog->OnClickGenerate();
            ASSERT_TRUE(fs::exists(written.back())) << kind;
        }
    }
    // openpyxl reads them all in one run: each activity's reports in the
    // order of `kinds`.
    ASSERT_TRUE(HasOpenpyxl()) << testing_support::kNoOpenpyxl;
    const auto books = OpenpyxlCellsOf(written);
    for (size_t i = 0; i < std::size(activities); ++i)
    {
        const Activity& a = activities[i];
        SCOPED_TRACE(a.name);
        const int questions = questionCounts[i];
        const auto& graphics = books[std::size(kinds) * i];
        const auto& plain = books[std::size(kinds) * i + 1];
        const auto& types = books[std::size(kinds) * i + 2];
        const std::string g = "By question(Graphics)!";
        EXPECT_EQ(graphics.at(g + "A3"), std::string("Name of the activity:") + a.name);
        EXPECT_EQ(graphics.at(g + "A5"), "Class:Class A");
        EXPECT_EQ(graphics.at("By question(Graphics)#charts"), std::to_string(questions));
        EXPECT_EQ(plain.at("By question(No Graphics)#charts"), "0");
        // Every question is charted on the sheet of its kind.
        EXPECT_EQ(std::stoi(types.at("Single-choice#charts")) +
                      std::stoi(types.at("Multiple-choice#charts")) +
                      std::stoi(types.at("Non-multiple choice#charts")),
                  questions);
        if (!a.freeStyle)
        {
            // The first question, single choice: the counts of its options, the
            // unanswered and the invalid add up to the block's total.
            EXPECT_EQ(graphics.at(g + "A7").rfind("Question ", 0), 0u);
            EXPECT_EQ(graphics.at(g + "B12"), "Option 1");
            int sum = 0;
            for (int r = 10; r <= 15; ++r)
                sum += std::stoi(graphics.at(g + "H" + std::to_string(r)));
            EXPECT_EQ(sum, std::stoi(graphics.at(g + "H22")));
            EXPECT_EQ(plain.at("By question(No Graphics)!A12"), "A. Option 1");
            EXPECT_EQ(types.at("Multiple-choice!A6"), "No multiple-choice questions in this paper");
        }
        else
        {
            EXPECT_EQ(types.at("Single-choice!A6"), "No single-choice questions in this paper");
        }
    }
    CloseAndPrint(dialog, written);
}

TEST_F(ReportsEndToEndTest, EveryModeWritesItsReportsFromTheDialog)
{
    auto* dialog = new CReportsDlg();
    // The activity's stored name part, the report kind, and cells its
    // report must hold (worked out from the fixture's answer pattern).
    struct Case
    {
        const char* activity;
        const char* kind;
        std::vector<std::pair<std::string, std::string>> cells;
    };
    // The fixture asks its questions from the last slide back, so question
    // 1 is the slide "Question 4" with the right answer D.
    const std::vector<Case> cases = {
        {"Normal",
         "Results by participants' responses",
         {{"By Participants' Responses!A11", "Pupil 1"},
          {"By Participants' Responses!A12", "Question 4"},
          {"By Participants' Responses!J12", "D. Option 4"},
          {"By Participants' Responses!A21", "Pupil 2"}}},
        {"Normal",
         "Results by participants' scores",
         {{"By Participants'scores!A13", "Pupil 6"},
          {"By Participants'scores!A14", "(empty)"},
          {"By Participants'scores!A15", "Class"}}},
        {"Normal620",
         "Results by participants' responses",
         {{"By Participants' Responses!A3", "Name of the activity:Normal620"}}},
        {"Rush",
         "Results by participants' scores",
         {{"By Participants'scores!A5", "Class:Class A"}}},
        {"Rush",
         "Results by question and scores in rush",
         {{"Results in rush mode!A12", "Question 4"},
          {"Results in rush mode(Scores)!A9", "Pupil 1"}}},
        {"Rush620",
         "Results by question and scores in rush",
         {{"Results in rush mode!A3", "Name of the activity:Rush620"}}},
        {"Elimination",
         "Results of elimination",
         {{"Results in Elimination mode!A14", "Question 4"},
          {"Results in Elimination mode!H13", "Pupil 1"}}},
        // Five of the six students logged in on the MT620 host.
        {"Vote",
         "Results of vote",
         {{"Voting results!A8", "Question 4"}, {"Voting results!I7", "5"}}},
        {"HandRaise", "Results of hand raise", {{"Results of handraise!A8", "Question 4"}}},
        // Survey items are stored with scores 1.5 apart.
        {"Survey",
         "Results of survey",
         {{"Results of Grade!A9", "Item 4"}, {"Results of Grade!C9", "6.000000"}}},
        // Groups by turns (1, 3, 5 in group 1); on the MT620 host the first
        // student never logged in.
        {"Group",
         "Results by question in group mode",
         {{"Results in group mode!A10", "1"},
          {"Results in group mode!B10", "Pupil 3"},
          {"Results in group mode!H10", "2"},
          {"Results in group mode!H16", "5"}}},
        {"GroupRush",
         "Results by question in group mode",
         {{"Results in group mode!B10", "Pupil 1"},
          {"Results in group mode!H10", "3"},
          {"Results in group mode!A13", "2"},
          {"Results in group mode!H17", "6"}}},
        // The second student of the roster was absent.
        {"RollCall",
         "Results by roll call",
         {{"This day!A8", "Pupil 2"},
          {"This day!A9", "Present"},
          {"This day!D16", "6"},
          {"This day!D17", "1"},
          {"This day!D18", "0.1667"},
          {"Historical data!A7", "Pupil 1"}}},
    };
    std::vector<fs::path> written;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.activity) + ": " + c.kind);
        ASSERT_NO_FATAL_FAILURE(ClickActivity(dialog, c.activity));
        const int index = dialog->m_reportList->FindString(c.kind);
        ASSERT_NE(index, wxNOT_FOUND);
        dialog->SelectReport(index);
        written.push_back(m_dir.Path() / (std::string(c.activity) + "-" +
                                          std::to_string(written.size()) + ".xlsx"));
        m_ui->fileAnswers.push_back(written.back().string());
        dialog->OnClickGenerate();
        ASSERT_TRUE(fs::exists(written.back()));
        ASSERT_TRUE(HasOpenpyxl()) << testing_support::kNoOpenpyxl;
        const auto cells = OpenpyxlCells(written.back());
        for (const auto& [cell, value] : c.cells)
        {
            const auto it = cells.find(cell);
            EXPECT_EQ(it == cells.end() ? "(empty)" : it->second, value) << cell;
        }
    }
    CloseAndPrint(dialog, written);
}
