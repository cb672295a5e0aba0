#include "app/CResponseApp.h"
#include "reports/CAnswerSheetMatchDlg.h"
#include "reports/CDataToolsBar.h"
#include "reports/CMergeDlg.h"
#include "reports/CMergePreviewDlg.h"
#include "reports/CWeightedAverageDlg.h"
#include "tests/reports/ReportReaders.h"
#include "tests/reports/ReportsFixture.h"
#include "ui/CFormsButton.h"
#include "ui/CRenameListCtrl.h"

#include <wx/app.h>
#include <wx/checklst.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/grid.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>

namespace fs = std::filesystem;

namespace
{

// Class 7A has the fixture's quiz 100 and a second quiz 101; Ann scored 80
// and 90, Bob 10 and 10, Cid nothing in 101.
const char* const kSecondTest = R"SQL(
UPDATE TEST_MARK SET MARK=80 WHERE STUDENT_NO=2 AND ACT_NO=100;
UPDATE TEST_MARK SET MARK=10 WHERE STUDENT_NO=3 AND ACT_NO=100;
UPDATE TEST_MARK SET MARK=30 WHERE STUDENT_NO=1 AND ACT_NO=100;
INSERT INTO TITLE_ID (TitleID, TestTitle) VALUES (6, 'Unit 2');
INSERT INTO ACTION_TABLE (TestID, ACT_NO, ACT_NAME, ACT_MODE, ACT_DATE, TEST_NO, CLASS_NO, SUBJECT_NO, IS_GRP, MACHINE_TYPE, IS_FREESTYLE) VALUES
  (6, 101, 'Quiz 22013-05-07 10:00:00', 3, '2013-05-07 10:00:00', 11, 1, 1, 0, 2, 0),
  (6, 102, 'Vote2013-05-08 10:00:00', 14, '2013-05-08 10:00:00', 11, 1, 1, 0, 2, 0);
INSERT INTO TEST_MARK (TitleID, STUDENT_NO, CLASS_NO, ACT_NO, SUBJECT_NO, MARK) VALUES
  (6, 2, 1, 101, 1, 90), (6, 3, 1, 101, 1, 10);
)SQL";

} // namespace

class DataToolsTest : public ReportsDbTest
{
protected:
    void SetUp() override
    {
        ReportsDbTest::SetUp();
        Exec(kSecondTest);
        m_install = m_dir.Path() / "install";
        fs::create_directories(m_install / "User/Reports");
        fs::create_directories(m_install / "Systems");
        fs::copy(testing_support::BinDir() / "Systems/paper_base",
                 m_install / "Systems/paper_base");
        theApp.m_installDir = m_install.string() + "/";
        theApp.m_pDatabase = &m_db;
        CAppConfig::WriteString("DocumentOpener", "true");
    }
    void TearDown() override
    {
        theApp.m_pDatabase = nullptr;
        wxTheApp->ProcessIdle();
    }

    // Types `text` into the weight cell of `row` as a user does.
    static void TypeWeight(CWeightedAverageDlg& dialog, int row, const std::string& text)
    {
        wxGrid* grid = dialog.m_grid;
        grid->SetGridCursor(row, CWeightedAverageDlg::kWeightColumn);
        grid->EnableCellEditControl();
        const wxGridCellEditorPtr editor(
            grid->GetCellEditor(row, CWeightedAverageDlg::kWeightColumn));
        auto* edit = dynamic_cast<wxTextCtrl*>(editor->GetControl());
        ASSERT_NE(edit, nullptr);
        edit->SetValue(text);
        grid->SaveEditControlValue();
        grid->HideCellEditControl();
    }

    fs::path m_install;
};

TEST_F(DataToolsTest, WeightsAddUpAndTotalsAreExported)
{
    CWeightedAverageDlg dialog;
    const int seven = dialog.m_classCombo->FindString("7A");
    ASSERT_NE(seven, wxNOT_FOUND);
    dialog.m_classCombo->SetSelection(seven);
    wxCommandEvent pick(wxEVT_CHOICE, CWeightedAverageDlg::IDC_CLASS);
    pick.SetInt(seven);
    pick.SetEventObject(dialog.m_classCombo);
    dialog.m_classCombo->ProcessWindowEvent(pick);
    // The two quizzes; the vote is no test.
    ASSERT_EQ(dialog.m_grid->GetNumberRows(), 2);
    EXPECT_EQ(dialog.m_grid->GetCellValue(0, 0), "Quiz 1");
    EXPECT_EQ(dialog.m_grid->GetColLabelValue(2), "Weight(0.0%)");
    EXPECT_TRUE(dialog.m_export->IsEnabled());

    TypeWeight(dialog, 0, "150"); // more than 100 is 100
    EXPECT_EQ(dialog.m_grid->GetCellValue(0, 2), "100");
    TypeWeight(dialog, 0, "30");
    TypeWeight(dialog, 1, "50");
    EXPECT_EQ(dialog.m_grid->GetColLabelValue(2), "Weight(80.0%)");
    dialog.m_export->Click();
    ASSERT_EQ(m_ui->shown.size(), 1u);
    EXPECT_EQ(m_ui->shown[0].text, "The sum of weight must be 100.");

    TypeWeight(dialog, 1, "70");
    const fs::path out = m_dir.Path() / "weights.xlsx";
    m_ui->fileAnswers.push_back(out.string());
    dialog.m_export->Click();
    ASSERT_TRUE(fs::exists(out));
    // Ann 24 + 63, Bob 3 + 7, Cid 9 + none.
    EXPECT_EQ(dialog.Model().m_studentTotals, (std::vector<int>{87, 10, 9}));
    if (!HasOpenpyxl())
        FAIL() << testing_support::kNoOpenpyxl;
    auto cells = OpenpyxlCells(out);
    EXPECT_EQ(cells["Sheet1!B2"], "001");
    EXPECT_EQ(cells["Sheet1!D2"], "87");
    EXPECT_EQ(cells["Sheet1!C4"], "Cid");
    // Exported: closing asks nothing.
    m_ui->shown.clear();
    EXPECT_TRUE(dialog.OnClose());
    EXPECT_TRUE(m_ui->shown.empty());
}

TEST_F(DataToolsTest, DecimalWeightsAndClosingUnexported)
{
    CWeightedAverageModel model(m_db);
    ASSERT_TRUE(model.OnInitDialog());
    model.OnSelchangeClass(int(std::find(model.m_classes.begin(), model.m_classes.end(), "7A") -
                               model.m_classes.begin()));
    ASSERT_EQ(model.m_tests.size(), 2u);
    struct Case
    {
        const char* first;
        const char* second;
        std::vector<int> totals; // Ann (80, 90), Bob (10, 10), Cid (30, -)
    };
    for (const Case& c : {Case{"33.3", "66.7", {86, 9, 9}}, Case{"2.5", "97.5", {89, 9, 0}},
                          Case{"100", "0", {80, 10, 30}}})
    {
        model.CommitWeight(0, c.first);
        model.CommitWeight(1, c.second);
        EXPECT_NEAR(model.SumWeights(), 100, 1e-9);
        EXPECT_EQ(model.ComputeTotals().size(), 3u);
        EXPECT_EQ(model.m_studentTotals, c.totals) << c.first;
    }
    EXPECT_EQ(CWeightedAverageModel::LimitWeight("1a2.55x7"), "12.55");
    EXPECT_TRUE(model.AsksOnClose());
}

TEST_F(DataToolsTest, AssignWeightOpensTheDialog)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "main");
    auto* page = new CDataToolsBar(frame);
    theApp.SetAdminLoggedIn(true);
    bool opened = false;
    m_ui->onModal = [&](wxDialog& shown)
    {
        auto* dialog = dynamic_cast<CWeightedAverageDlg*>(&shown);
        opened = dialog && dialog->m_classCombo->GetCount() > 0;
        return wxID_CANCEL;
    };
    page->OnClickAssignWeight();
    EXPECT_TRUE(opened);
    theApp.SetAdminLoggedIn(false);
    frame->Destroy();
}

TEST_F(DataToolsTest, GradingOpensTheAnswerSheetMatch)
{
    fs::create_directories(m_install / "Systems/Database");
    m_db.Close();
    fs::copy_file(m_path, m_install / "Systems/Database/data470.db");
    auto* frame = new wxFrame(nullptr, wxID_ANY, "main");
    auto* page = new CDataToolsBar(frame);
    theApp.SetAdminLoggedIn(true);
    int classes = 0;
    m_ui->onModal = [&](wxDialog& shown)
    {
        if (auto* dialog = dynamic_cast<CAnswerSheetMatchDlg*>(&shown))
            classes = int(dialog->m_cbClass->GetCount());
        return wxID_CANCEL;
    };
    page->OnClickGrading();
    EXPECT_GE(classes, 3); // "All Classes", then the classes
    theApp.SetAdminLoggedIn(false);
    frame->Destroy();
}

TEST_F(DataToolsTest, MergeTwoClassesPreviewAndExport)
{
    // Class 7B ran the same paper (test 5) two days later: Dan scored 7.
    Exec(R"SQL(
INSERT INTO ACTION_TABLE (TestID, ACT_NO, ACT_NAME, ACT_MODE, ACT_DATE, TEST_NO, CLASS_NO, SUBJECT_NO, IS_GRP, MACHINE_TYPE, IS_FREESTYLE) VALUES
  (5, 120, 'Quiz 12013-05-09 09:00:00', 0, '2013-05-09 09:00:00', 10, 2, 1, 0, 2, 0);
INSERT INTO ANSWER (STUDENT_NO, ACT_NO, QU_NO, ANS_RATE, ANS_MARK, GRP_NO) VALUES (4, 120, 1, 'B', 7, 0);
INSERT INTO TEST_MARK (TitleID, STUDENT_NO, CLASS_NO, ACT_NO, SUBJECT_NO, MARK) VALUES (5, 4, 2, 120, 1, 7);
INSERT INTO STAT_CLASS_MARK (ACT_NO, CLASS_NO, TEST_NO, AVG_MARK, FULL_MARK) VALUES (120, 2, 10, 7, 7);
)SQL");
    CMergeDlg dialog;
    EXPECT_EQ(dialog.m_subjectCombo->GetString(0), "All Subjects");
    EXPECT_FALSE(dialog.m_merge->IsEnabled());
    ASSERT_GE(dialog.m_testGrid->GetItemCount(), 1);
    EXPECT_EQ(dialog.m_testGrid->GetItemText(0, 0), "5");
    wxListEvent click(wxEVT_LIST_ITEM_SELECTED, CMergeDlg::IDC_TESTS);
    click.m_itemIndex = 0;
    click.SetEventObject(dialog.m_testGrid);
    dialog.m_testGrid->ProcessWindowEvent(click);
    ASSERT_EQ(dialog.m_classList->GetCount(), 2u);
    EXPECT_TRUE(dialog.m_merge->IsEnabled());

    dialog.m_merge->Click(); // nothing checked
    ASSERT_EQ(m_ui->shown.size(), 1u);
    EXPECT_EQ(m_ui->shown[0].text, "Please select the classes which you want to merge.");
    dialog.m_classList->Check(0);
    dialog.m_classList->Check(1);
    const fs::path preview = m_dir.Path() / "preview.xlsx";
    m_ui->fileAnswers.push_back(preview.string());
    int rows = -1;
    std::string total;
    m_ui->onModal = [&](wxDialog& shown)
    {
        auto& dlg = dynamic_cast<CMergePreviewDlg&>(shown);
        rows = dlg.m_previewList->GetItemCount();
        total = dlg.m_totalScore->GetValue().ToStdString();
        dynamic_cast<CFormsButton*>(dlg.FindWindow(CMergePreviewDlg::IDC_EXPORT))->Click();
        return wxID_CANCEL;
    };
    dialog.m_merge->Click();
    EXPECT_EQ(rows, 4); // three of 7A, one of 7B
    EXPECT_EQ(total, "27");
    ASSERT_EQ(dialog.m_resultList->GetItemCount(), 1);
    // 27 points over 4 answering students.
    EXPECT_EQ(dialog.m_resultList->GetItemText(0, 0), "7A,7B,");
    EXPECT_EQ(dialog.m_resultList->GetItemText(0, 2), "4");
    EXPECT_EQ(dialog.m_resultList->GetItemText(0, 3), "6.75");

    const fs::path merged = m_dir.Path() / "merged.xlsx";
    m_ui->fileAnswers.push_back(merged.string());
    dialog.m_export->Click();
    if (!HasOpenpyxl())
        FAIL() << testing_support::kNoOpenpyxl;
    auto cells = OpenpyxlCells(merged);
    EXPECT_EQ(cells["Sheet1!B2"], "7A,7B,");
    EXPECT_EQ(cells["Sheet1!E2"], "6.75");
    cells = OpenpyxlCells(preview);
    EXPECT_EQ(cells["Sheet1!D2"], "Testing ---> Normal Quiz");
    EXPECT_EQ(cells["Sheet1!E5"], "7B");
    EXPECT_EQ(cells["Sheet1!H5"], "7");
}

TEST_F(DataToolsTest, MergedRowsMergeAgain)
{
    CMergeModel model(m_db);
    model.m_results = {{"A,", "T1", "10", "30.00", true},
                       {"B,", "T2", "20", "27.00", true},
                       {"C,", "T3", "0", "0.00", false}};
    ASSERT_TRUE(model.OnClickMergeResults());
    const auto& row = model.m_results.back();
    EXPECT_EQ(row.names + "|" + row.titles + "|" + row.students + "|" + row.average,
              "A,B,|T1,T2|30|28.00");
    // No student to divide by.
    model.m_results = {{"Z,", "T", "0", "0.00", true}};
    ASSERT_TRUE(model.OnClickMergeResults());
    EXPECT_EQ(model.m_results.back().average, "0.00");
}
