// From a database holding an activity of every mode, as the results writer
// stores them: the reports dialog finds each test activity, writes the
// results-by-question reports and the question-type chart, and the outside
// readers read them back.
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
    for (const Activity& a : activities)
    {
        SCOPED_TRACE(a.name);
        const auto& rows = dialog->Model().m_activities;
        int row = 0;
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].name == a.name)
                row = int(i) + 1;
        ASSERT_GT(row, 0);
        dialog->ClickActivityRow(row);
        const int questions = dialog->Model().Queries().GetQuestionCount();
        ASSERT_GT(questions, 0);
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
        ASSERT_TRUE(HasOpenpyxl()) << testing_support::kNoOpenpyxl;
        const auto graphics = OpenpyxlCells(written[written.size() - 3]);
        const auto plain = OpenpyxlCells(written[written.size() - 2]);
        const auto types = OpenpyxlCells(written.back());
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
    dialog->Destroy();
    wxTheApp->ProcessIdle();
    ASSERT_TRUE(testing_support::HasLibreOffice()) << testing_support::kNoLibreOffice;
    const auto pdfs = testing_support::ConvertWithLibreOffice(written, "pdf", m_dir);
    ASSERT_EQ(pdfs.size(), written.size());
    for (size_t i = 0; i < pdfs.size(); ++i)
        EXPECT_FALSE(pdfs[i].empty()) << written[i];
}
