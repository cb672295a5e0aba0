/*
 * Loads a class's tests, keeps the weight given to each and writes the students' weighted totals
 * to a workbook. OnInitDialog fills the class list and must come before a selection, as
 * OnSelchangeClass looks the name up in that list. OnClickExport checks the template and the sum,
 * asks for a path, computes the totals and builds the file. m_needsExport links these steps:
 * loading tests sets it, a successful export clears it and AsksOnClose reads it.
 */
#include "reports/CWeightedAverageModel.h"

#include "app/CResponseApp.h"
#include "app/CommonUtils.h"
#include "app/db/CAdoDatabase.h"
#include "office/xlsx/CXlsxApplication.h"
#include "office/xlsx/CXlsxError.h"
#include "office/xlsx/CXlsxRange.h"
#include "office/xlsx/CXlsxWorkbook.h"
#include "reports/CReportOutput.h"
#include "reports/CReportQueries.h"
#include "reports/CWorkbookTemplates.h"
#include "reports/DbRows.h"
#include "res/StringTable.h"
#include "ui/CUiService.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <wx/defs.h>

namespace
{
constexpr unsigned IDS_WEIGHT_SUM = 64;
// Decimal weights such as 33.3 are not exact in binary: without the
// allowance 33.3 x 30 / 100 would give 9, not 10, and 33.3 + 66.7 not 100.
constexpr double kAllowance = 1e-9;

// Tells the user and returns false, so a caller can report and fail in one statement.
bool Failed()
{
    CUiService::MessageId(IDS_CANNOT_OPEN_RECORDSET, wxOK | wxICON_INFORMATION);
    return false;
}
} // namespace

bool CWeightedAverageModel::OnInitDialog()
{
    m_classes.clear();
    if (!ForEachRow(m_db, "SELECT CLASS_NAME FROM CLASS;", {},
                    [&] { m_classes.push_back(m_db.GetString("CLASS_NAME")); }))
        return Failed();
    // With no classes, -1 clears the selection and the tests and still counts as success.
    return OnSelchangeClass(m_classes.empty() ? -1 : 0);
}

bool CWeightedAverageModel::OnSelchangeClass(int classSel)
{
    // The old class's state is cleared before the queries, so a failure leaves no tests and
    // nothing to export, rather than the old tests under a new selection.
    m_tests.clear();
    m_needsExport = false;
    m_classSel = classSel;
    m_classNo = 0;
    if (classSel < 0 || classSel >= int(m_classes.size()))
        return true;
    if (!ForEachRow(m_db, "SELECT CLASS_NO FROM CLASS WHERE CLASS_NAME=? LIMIT 1;",
                    {m_classes[classSel]}, [&] { m_classNo = m_db.GetLong("CLASS_NO"); }))
        return Failed();
    if (!LoadTests())
        return false;
    m_needsExport = !m_tests.empty();
    return true;
}

bool CWeightedAverageModel::LoadTests()
{
    // Rows go into a local list that replaces m_tests only when the query succeeded. Each test
    // starts with weight "0", the default of the member left out below. The join drops activities
    // whose TestID has no TITLE_ID row.
    std::vector<Test> tests;
    if (!ForEachRow(m_db,
                    "SELECT A.ACT_NAME AS ACT_NAME, A.ACT_DATE AS ACT_DATE, A.ACT_NO AS ACT_NO "
                    "FROM ACTION_TABLE A JOIN TITLE_ID T ON A.TestID=T.TitleID WHERE "
                    "A.CLASS_NO=? AND A.ACT_MODE<=8 ORDER BY A.ACT_NO;",
                    {m_classNo},
                    [&]
                    {
                        tests.push_back({m_db.GetLong("ACT_NO"),
                                         CReportQueries::NamePart(m_db.GetString("ACT_NAME")),
                                         m_db.GetString("ACT_DATE")});
                    }))
        return Failed();
    m_tests = std::move(tests);
    return true;
}

// Keeps the accepted characters, cuts them to five, then caps the value: 66.755 becomes 66.75 and
// 150 becomes 100. atoi stops at the point, so 99.99 counts as 99 and stays.
std::string CWeightedAverageModel::LimitWeight(const std::string& text)
{
    std::string kept;
    for (char c : text)
        if (FilterDecimalChar(static_cast<unsigned char>(c)) && c != '\b' && c != '\r')
            kept += c;
    kept = kept.substr(0, kWeightChars);
    if (std::atoi(kept.c_str()) > 100)
        return "100";
    return kept;
}

void CWeightedAverageModel::CommitWeight(int row, const std::string& text)
{
    if (row < 0 || row >= int(m_tests.size()))
        return;
    const std::string weight = LimitWeight(text);
    m_tests[row].weight = weight.empty() ? "0" : weight;
    // Reaching 100 does not clear the flag, and a sum less than one point away leaves it as it
    // was; a sum of 60 raises it.
    if (std::fabs(SumWeights() - 100) >= 1)
        m_needsExport = true;
}

double CWeightedAverageModel::SumWeights() const
{
    double sum = 0;
    for (const Test& test : m_tests)
        sum += std::atof(test.weight.c_str());
    return sum;
}

std::string CWeightedAverageModel::WeightHeader() const
{
    char text[64];
    // The sum is rounded to one decimal: three weights of 33.33 show as 100.0%, though the export
    // refuses their sum of 99.99.
    std::snprintf(text, sizeof text, "Weight(%0.1f%%)", SumWeights());
    return text;
}

// Collects the students first and looks up the marks afterwards, since both queries read their
// rows through m_db. 30 students with 4 tests take 120 mark queries.
std::vector<CWeightedAverageModel::StudentTotal> CWeightedAverageModel::ComputeTotals()
{
    std::vector<StudentTotal> totals;
    ForEachRow(m_db,
               "SELECT STUDENT_ID, STUDENT_NAME, STUDENT_NO FROM QRY470_STUDENTANDCLASS WHERE "
               "CLASS_NO=? ORDER BY STUDENT_ID;",
               {m_classNo},
               [&] {
                   totals.push_back({m_db.GetString("STUDENT_ID"), m_db.GetString("STUDENT_NAME")});
               });
    for (StudentTotal& student : totals)
        for (const Test& test : m_tests)
        {
            const double weight = std::atof(test.weight.c_str());
            bool found = false;
            int mark = 0;
            ForEachRow(m_db,
                       "SELECT M.MARK AS MARK FROM TEST_MARK M JOIN QRY470_STUDENTANDCLASS Q ON "
                       "Q.STUDENT_NO=M.STUDENT_NO WHERE Q.CLASS_NO=? AND M.ACT_NO=? AND "
                       "Q.STUDENT_ID=? LIMIT 1;",
                       {m_classNo, test.actNo, student.id},
                       [&]
                       {
                           found = true;
                           mark = m_db.GetLong("MARK");
                       });
            // Each test's share is cut to a whole number before adding, so the lost parts add up:
            // weights 33.3 and 66.7 with marks of 50 give 16 + 33 = 49, not 50.
            if (found)
                student.total += int(std::trunc(weight * mark / 100 + kAllowance));
        }
    m_studentTotals.clear();
    for (const StudentTotal& student : totals)
        m_studentTotals.push_back(student.total);
    return totals;
}

CXlsxWorkbook& CWeightedAverageModel::BuildExport(CXlsxApplication& app,
                                                  const std::string& templatePath,
                                                  const std::vector<StudentTotal>& totals) const
{
    CXlsxWorkbook& book = app.Workbooks().Add(templatePath);
    CXlsxWorksheet& sheet = book.Worksheets(1);
    for (size_t s = 0; s < totals.size(); ++s)
    {
        // Row 1 stays as the template has it; the first student, numbered 1, goes to row 2.
        const int row = int(s) + 2;
        sheet.Cells(row, 1).SetValue(double(s + 1));
        sheet.Cells(row, 2).SetValue(totals[s].id);
        sheet.Cells(row, 3).SetValue(totals[s].name);
        sheet.Cells(row, 4).SetValue(double(totals[s].total));
    }
    return book;
}

CUiService::FileRequest CWeightedAverageModel::SaveRequest(const std::string& reportsDir)
{
    CUiService::FileRequest request = CReportOutput::SaveRequest(reportsDir, true);
    request.wildcard = "save files(*.xlsx)|*.xlsx";
    return request;
}

// An empty error text counts as no description, so the teacher still sees the fixed message.
void CWeightedAverageModel::TellExportFailure(const std::exception& error)
{
    // The workbook engine's errors say what went wrong with which file;
    // anything else has no words for the teacher.
    const bool described = dynamic_cast<const CXlsxError*>(&error) && *error.what();
    CUiService::Message(described ? error.what() : "Export failed!", wxOK);
}

bool CWeightedAverageModel::OnClickExport(const std::string& paperDir,
                                          const std::string& reportsDir)
{
    const std::string templatePath =
        paperDir + CWorkbookTemplates::FileName(CWorkbookTemplates::kWeight);
    if (!theApp.CheckFileOpens(templatePath))
        return false;
    if (std::fabs(SumWeights() - 100) > kAllowance)
    {
        CUiService::MessageId(IDS_WEIGHT_SUM, wxOK | wxICON_INFORMATION);
        return false;
    }
    const std::string path = CReportOutput::ChooseSavePath(SaveRequest(reportsDir));
    // An empty path ends the export with m_needsExport unchanged, so a pending question on closing
    // is not lost.
    if (path.empty())
        return false;
    const std::vector<StudentTotal> totals = ComputeTotals();
    if (!CReportOutput::Run([&](CXlsxApplication& app) -> CXlsxWorkbook&
                            { return BuildExport(app, templatePath, totals); },
                            path, TellExportFailure))
        return false;
    OpenInExcel(path);
    m_needsExport = false;
    return true;
}

bool CWeightedAverageModel::AsksOnClose() const
{
    // Loading tests is enough to set m_needsExport, so the sum below decides whether there are
    // weights to lose.
    if (m_tests.empty() || !m_needsExport)
        return false;
    // Any weight given at all: closing would lose it.
    int sum = 0;
    for (const Test& test : m_tests)
        sum = int(std::atof(test.weight.c_str()) + sum);
    return sum > 0;
}
