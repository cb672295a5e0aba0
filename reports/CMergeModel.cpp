/*
 * Combines the runs of one test paper by several classes into result rows, and exports those rows
 * or the marks behind them. Choosing a subject refills the tests, choosing a test lists its class
 * runs within the dates, and merging turns the checked runs into one result row. Result rows
 * outlive a change of test or subject, so rows from different papers can be checked and merged
 * again. The previews and merges look at the checks at the moment they are called, while the
 * results export takes every result row.
 */
#include "reports/CMergeModel.h"

#include "app/CQuizSession.h"
#include "app/CResponseApp.h"
#include "app/CommonUtils.h"
#include "app/db/CAdoDatabase.h"
#include "office/xlsx/CXlsxApplication.h"
#include "office/xlsx/CXlsxRange.h"
#include "office/xlsx/CXlsxWorkbook.h"
#include "reports/CReportCatalogue.h"
#include "reports/CReportOutput.h"
#include "reports/CReportQueries.h"
#include "reports/CWorkbookTemplates.h"
#include "reports/DbRows.h"
#include "res/StringTable.h"
#include "ui/CUiService.h"

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <set>
#include <wx/defs.h>

namespace
{
constexpr unsigned IDS_NO_MARKS = 87;
constexpr unsigned IDS_SELECT_CLASSES = 119;
// The highest ACT_MODE whose runs can be merged. By the numbers in ModeText this leaves out
// Hand-raise (8) and the modes after it.
constexpr int kMaxMergeMode = 7;

void Tell(unsigned id)
{
    CUiService::MessageId(id, wxOK | wxICON_INFORMATION);
}

// Gives text because result rows keep their figures as strings. With no students it gives "0.00"
// instead of dividing by zero; a sum of 250 over 3 students gives "83.33".
std::string Average(double sum, int students)
{
    char text[64] = "0.00";
    if (students > 0)
        std::snprintf(text, sizeof text, "%.2f", sum / students);
    return text;
}

// Saves the workbook `build` makes to a path the user chooses, then opens it.
bool Export(const std::string& templatePath, const std::string& reportsDir,
            const std::function<CXlsxWorkbook&(CXlsxApplication&)>& build)
{
    // Tested before the path is asked for, so nobody chooses a place for a report whose template
    // cannot be opened.
    if (!theApp.CheckFileOpens(templatePath))
        return false;
    const std::string path = CReportOutput::ChooseOutputPath(false, reportsDir, true);
    // An empty path ends the export before `build` has run, and the workbook is opened only after
    // Run has succeeded.
    if (path.empty() || !CReportOutput::Run(build, path))
        return false;
    OpenInExcel(path);
    return true;
}
} // namespace

CMergeModel::CMergeModel(CAdoDatabase& db) : CQueryPageModel(db, CReportCatalogue::kAllSubjects) {}

std::string CMergeModel::ModeText(int mode)
{
    // Indexed by the mode number, so the order must not change. The blank at 10 keeps the later
    // texts in place: 11 gives "Ad-hoc ---> Grade(2)" and 14, the last, gives "Ad-hoc ---> Vote".
    static const char* const kTexts[] = {"Testing ---> Normal Quiz",
                                         "Testing ---> Paper Quiz",
                                         "Testing ---> Homework",
                                         "Gaming ---> Rush Quiz",
                                         "Gaming ---> Elimination",
                                         "Gaming ---> Multiple Mode",
                                         "Ad-hoc ---> Ad Oral Quiz",
                                         "Ad-hoc ---> Ad Lib Quiz",
                                         "Ad-hoc ---> Hand-raise",
                                         "Ad-hoc ---> Survey",
                                         "",
                                         "Ad-hoc ---> Grade(2)",
                                         "Ad-hoc ---> Roll Call",
                                         "Ad-hoc ---> Quick Grouping",
                                         "Ad-hoc ---> Vote"};
    // The upper bound is written out by hand and must follow the table's last index if a text is
    // added.
    return mode >= 0 && mode <= 14 ? kTexts[mode] : "";
}

void CMergeModel::OnInitDialog()
{
    m_mergeEnabled = m_resultsEnabled = false;
    FillSubjectCombo();
    // A list of at most one entry counts as having no subjects: it is emptied, and neither the
    // dates nor the tests are read.
    if (m_subjects.size() <= 1)
    {
        m_subjects.clear();
        return;
    }
    bool any = false;
    // Only the existence of a run matters, so one row is enough and its value is ignored.
    ForEachRow(m_db, "SELECT 1 FROM ACTION_TABLE WHERE ACT_MODE<=? LIMIT 1;", {kMaxMode},
               [&] { any = true; });
    m_datesEnabled = any;
    if (!any)
        return;
    // The condition holds for every row and takes no parameters, so the dates are not narrowed by
    // class or test.
    ReadDates("1=1", {});
    FillTests();
}

// Drops the chosen row together with the list, since m_testRow is a position in m_testRows and
// would otherwise point at a different test. The class rows are not touched here; OnSubjectChange
// clears them itself.
void CMergeModel::FillTests()
{
    m_testRows.clear();
    m_testRow = 0;
    // The inner joins leave out runs whose paper or subject has no record.
    std::string sql = "SELECT DISTINCT A.TestID AS ID, A.ACT_NAME AS ACT_NAME FROM ACTION_TABLE A "
                      "JOIN TITLE_ID T ON A.TestID=T.TitleID JOIN SUBJECT S ON "
                      "S.SUBJECT_NO=A.SUBJECT_NO WHERE A.ACT_MODE<=? AND A.IS_FREESTYLE<>1";
    std::vector<CDbValue> params{kMaxMergeMode};
    int subjectNo = 0;
    // The comma keeps both steps under the one condition, so the placeholder and its parameter are
    // added together or not at all.
    if (SubjectNo(subjectNo))
        sql += " AND A.SUBJECT_NO=?", params.push_back(subjectNo);
    // Each run's name ends in its own time stamp; without it the runs of a
    // paper would show as the same row again and again.
    std::set<std::pair<int, std::string>> shown;
    // The key is the paper's number with the shortened name, so two papers of the same name keep
    // separate rows, and one paper run under two names gets two.
    if (!ForEachRow(m_db, sql + ";", params,
                    [&]
                    {
                        TestRow row{m_db.GetLong("ID"),
                                    CReportQueries::NamePart(m_db.GetString("ACT_NAME"))};
                        if (shown.insert({row.testNo, row.name}).second)
                            m_testRows.push_back(row);
                    }))
        Tell(IDS_CANNOT_OPEN_RECORDSET);
}

// The class rows belong to the test chosen before and go with it. Result rows stay, so merges can
// span subjects.
void CMergeModel::OnSubjectChange(int subjectSel)
{
    m_subjectSel = subjectSel;
    m_classRows.clear();
    FillTests();
}

// A row outside the list counts as none: with 3 tests, row 3 takes m_testRows[2] and row 4 becomes
// 0. Listing the classes anew loses their checks, also when FillTestList repeats the call for the
// same row.
void CMergeModel::SelectTest(int row)
{
    m_classRows.clear();
    m_testRow = row >= 1 && row <= int(m_testRows.size()) ? row : 0;
    if (m_testRow == 0)
        return;
    const TestRow& test = m_testRows[m_testRow - 1];
    // The preview window takes its title from here. Choosing nothing returns earlier and leaves
    // the previous name in place.
    g_quizSession.m_mergeTestName = test.name;
    if (test.testNo == 0)
        return;
    // The added times make both end dates count in full, from the first second of one to the last
    // of the other. The runs are found by paper number alone, so rows that differ only in name
    // list the same runs.
    ForEachRow(m_db,
               "SELECT A.ACT_NO AS ACT_NO, C.CLASS_NAME AS CLASS_NAME FROM ACTION_TABLE A JOIN "
               "CLASS C ON C.CLASS_NO=A.CLASS_NO WHERE A.TestID=? AND A.ACT_DATE>=? AND "
               "A.ACT_DATE<=? AND A.ACT_MODE<=? AND A.IS_FREESTYLE<>1 ORDER BY A.ACT_NO;",
               {test.testNo, m_from + " 00:00:00", m_to + " 23:59:59", kMaxMergeMode},
               [&] {
                   m_classRows.push_back({m_db.GetLong("ACT_NO"), m_db.GetString("CLASS_NAME")});
               });
    if (!m_classRows.empty())
        m_mergeEnabled = true;
}

// Marks and students are summed over all the checked runs before dividing, so larger classes weigh
// more. Totals of 200 from 4 students and 90 from 1 give 290 / 5, "58.00", not 70, the mean of the
// two class averages.
bool CMergeModel::OnClickMerge()
{
    m_resultsEnabled = true;
    int total = 0, students = 0;
    std::string names, title;
    bool any = false;
    for (const ClassRow& row : m_classRows)
    {
        if (!row.checked)
            continue;
        any = true;
        // A run without a class mark adds nothing to the total, yet its students are still counted
        // below.
        bool opened =
            ForEachRow(m_db, "SELECT FULL_MARK FROM STAT_CLASS_MARK WHERE ACT_NO=? LIMIT 1;",
                       {row.actNo}, [&] { total += m_db.GetLong("FULL_MARK"); });
        // The comma after the last name is kept, because OnClickMergeResults joins such lists
        // without adding a separator.
        names += row.name + ",";
        opened =
            opened &&
            ForEachRow(m_db, "SELECT COUNT(DISTINCT STUDENT_NO) AS N FROM ANSWER WHERE ACT_NO=?;",
                       {row.actNo}, [&] { students += m_db.GetLong("N"); });
        // Each run overwrites the title. The listed runs all share the chosen test's number, so
        // they have the same paper.
        opened =
            opened && ForEachRow(m_db,
                                 "SELECT T.TestTitle AS TT FROM TITLE_ID T JOIN ACTION_TABLE A ON "
                                 "T.TitleID=A.TestID WHERE A.ACT_NO=?;",
                                 {row.actNo}, [&] { title = m_db.GetString("TT"); });
        // Returning before the row is added means that a failed query at any class leaves no
        // partial result.
        if (!opened)
        {
            Tell(IDS_CANNOT_OPEN_RECORDSET);
            return false;
        }
    }
    if (!any)
    {
        Tell(IDS_SELECT_CLASSES);
        return false;
    }
    m_results.push_back({names, title, std::to_string(students), Average(total, students)});
    return true;
}

// Adds the combined row behind its sources, which stay in the list with their checks. The new row
// starts unchecked.
bool CMergeModel::OnClickMergeResults()
{
    std::string names, titles;
    int students = 0;
    float sum = 0;
    bool any = false;
    for (const ResultRow& row : m_results)
    {
        if (!row.checked)
            continue;
        any = true;
        names += row.names;
        titles += row.titles + ",";
        const int count = std::atoi(row.students.c_str());
        students += count;
        // Multiplying rebuilds a row's sum from its stored average, which keeps the weighting:
        // "50.00" for 4 students and "90.00" for 1 give 290 / 5, "58.00". The average was already
        // rounded, so the sum can be slightly off: 100 over 3 is stored as "33.33" and comes back
        // as 99.99.
        sum += float(std::atof(row.average.c_str())) * float(count);
    }
    if (!any)
    {
        Tell(IDS_SELECT_CLASSES);
        return false;
    }
    // Titles are stored without a closing comma, so one was added after each and the last is taken
    // off here. Repeated titles are kept: "Unit 1,Unit 1," becomes "Unit 1,Unit 1".
    while (!titles.empty() && titles.back() == ',')
        titles.pop_back();
    m_results.push_back({names, titles, std::to_string(students), Average(sum, students)});
    return true;
}

int CMergeModel::PreviewTotal()
{
    int total = 0;
    for (const ClassRow& row : m_classRows)
    {
        if (!row.checked)
            continue;
        // Tells a class whose mark is 0 from one that has no mark record; only the latter ends the
        // sum.
        bool found = false;
        ForEachRow(m_db, "SELECT FULL_MARK FROM STAT_CLASS_MARK WHERE ACT_NO=? LIMIT 1;",
                   {row.actNo},
                   [&]
                   {
                       total += m_db.GetLong("FULL_MARK");
                       found = true;
                   });
        if (!found)
            break;
    }
    return total;
}

bool CMergeModel::PreviewRows(std::vector<PreviewRow>& rows)
{
    for (const ClassRow& row : m_classRows)
    {
        if (!row.checked)
            continue;
        // Rows are appended to what the caller passes in, so a class without marks shows as an
        // unchanged size: 30 rows before and 30 after.
        const size_t before = rows.size();
        ForEachRow(m_db,
                   "SELECT A.ACT_DATE AS ACT_DATE, T.TestTitle AS TestTitle, Q.CLASS_NAME AS "
                   "CLASS_NAME, Q.STUDENT_ID AS STUDENTID, Q.STUDENT_NAME AS STUDENT_NAME, M.MARK "
                   "AS MARK, Q.GROUP_NO AS GROUP_NO, A.ACT_MODE AS ACT_MODE FROM ACTION_TABLE A "
                   "JOIN TEST_MARK M ON M.ACT_NO=A.ACT_NO JOIN TITLE_ID T ON T.TitleID=A.TestID "
                   "JOIN QRY470_STUDENTANDCLASS Q ON Q.CLASS_NO=A.CLASS_NO AND "
                   "Q.STUDENT_NO=M.STUDENT_NO WHERE A.ACT_NO=? ORDER BY Q.STUDENT_ID;",
                   {row.actNo},
                   [&]
                   {
                       rows.push_back({m_db.GetString("CLASS_NAME"),
                                       ModeText(m_db.GetLong("ACT_MODE")),
                                       m_db.GetString("STUDENTID"), m_db.GetString("STUDENT_NAME"),
                                       m_db.GetString("ACT_DATE"), m_db.GetString("TestTitle"),
                                       m_db.GetLong("MARK"), m_db.GetLong("GROUP_NO")});
                   });
        if (rows.size() == before)
        {
            Tell(IDS_NO_MARKS);
            return false;
        }
    }
    // Also reached when no class is checked, in which case no rows were added.
    return true;
}

CXlsxWorkbook& CMergeModel::BuildResultsExport(CXlsxApplication& app,
                                               const std::string& templatePath) const
{
    CXlsxWorkbook& book = app.Workbooks().Add(templatePath);
    CXlsxWorksheet& sheet = book.Worksheets(1);
    for (size_t r = 0; r < m_results.size(); ++r)
    {
        // Row 1 is left to the template, so the first result goes to row 2 with the running number
        // 1.
        const int row = int(r) + 2;
        const ResultRow& result = m_results[r];
        sheet.Cells(row, 1).SetValue(double(r + 1));
        sheet.Cells(row, 2).SetValue(result.names);
        sheet.Cells(row, 3).SetValue(result.titles);
        sheet.Cells(row, 4).SetValue(result.students);
        sheet.Cells(row, 5).SetValue(result.average);
    }
    return book;
}

CXlsxWorkbook& CMergeModel::BuildPreviewExport(CXlsxApplication& app,
                                               const std::string& templatePath,
                                               const std::vector<PreviewRow>& rows) const
{
    CXlsxWorkbook& book = app.Workbooks().Add(templatePath);
    CXlsxWorksheet& sheet = book.Worksheets(1);
    for (size_t r = 0; r < rows.size(); ++r)
    {
        // The first record goes to row 2, below the template's first row. The columns follow the
        // template, not the field order of PreviewRow.
        const int row = int(r) + 2;
        const PreviewRow& p = rows[r];
        sheet.Cells(row, 1).SetValue(double(r + 1));
        sheet.Cells(row, 2).SetValue(p.title);
        sheet.Cells(row, 3).SetValue(p.date);
        sheet.Cells(row, 4).SetValue(p.mode);
        sheet.Cells(row, 5).SetValue(p.className);
        sheet.Cells(row, 6).SetValue(p.studentId);
        sheet.Cells(row, 7).SetValue(p.studentName);
        sheet.Cells(row, 8).SetValue(double(p.mark));
        sheet.Cells(row, 9).SetValue(double(p.group));
    }
    return book;
}

bool CMergeModel::ExportResults(const std::string& paperDir, const std::string& reportsDir)
{
    const std::string templatePath =
        paperDir + CWorkbookTemplates::FileName(CWorkbookTemplates::kMergeNewClass);
    // The lambda holds a reference to the local path, so it must run before this method returns.
    return Export(templatePath, reportsDir,
                  [&](CXlsxApplication& app) -> CXlsxWorkbook&
                  { return BuildResultsExport(app, templatePath); });
}

bool CMergeModel::ExportPreview(const std::string& paperDir, const std::string& reportsDir)
{
    const std::string templatePath =
        paperDir + CWorkbookTemplates::FileName(CWorkbookTemplates::kMerge);
    std::vector<PreviewRow> rows;
    // The marks are read anew from the current checks and before a path is asked for, so a class
    // without marks ends the export early. The template is tested ahead of them to spare the
    // queries.
    if (!theApp.CheckFileOpens(templatePath) || !PreviewRows(rows))
        return false;
    return Export(templatePath, reportsDir,
                  [&](CXlsxApplication& app) -> CXlsxWorkbook&
                  { return BuildPreviewExport(app, templatePath, rows); });
}
