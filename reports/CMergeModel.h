#pragma once

#include "reports/CQueryPageModel.h"

#include <string>
#include <vector>

class CXlsxApplication;
class CXlsxWorkbook;

// "Merge" without its window: a test paper (by test number) run by several
// classes, the classes' runs within a date range to combine, the merged
// rows (class names, titles, students, average), merges of merged rows, and
// the per-student preview of the combined classes with its export.
class CMergeModel : public CQueryPageModel
{
public:
    struct TestRow
    {
        int testNo = 0;
        std::string name;
    };
    struct ClassRow
    {
        int actNo = 0;
        std::string name;
        bool checked = false;
    };
    struct ResultRow
    {
        std::string names, titles, students, average;
        bool checked = false;
    };

    explicit CMergeModel(CAdoDatabase& db);

    std::vector<TestRow> m_testRows;
    int m_testRow = 0; // the chosen grid row, 0 for none
    std::vector<ClassRow> m_classRows;
    std::vector<ResultRow> m_results;
    bool m_mergeEnabled = false, m_resultsEnabled = false;

    void OnInitDialog();
    void FillTests();
    void OnSubjectChange(int subjectSel);
    // Chooses grid row `row` (1-based; 0, the header, chooses nothing) and
    // lists the classes that ran its test within the dates.
    void SelectTest(int row);
    void FillTestList() override { SelectTest(m_testRow); }
    // Merges the checked classes into a new result row; false (after string
    // 119 or 105) when none was added.
    bool OnClickMerge();
    bool OnClickMergeResults();

    // The mode text of an ACT_MODE number; empty for a number that names no
    // mode (10, and outside 0 to 14).
    static std::string ModeText(int mode);

    // The preview: the total of the checked classes' class marks (up to the
    // first without one) and a row per student mark of each checked class.
    struct PreviewRow
    {
        std::string className, mode, studentId, studentName, date, title;
        int mark = 0, group = 0;
    };
    int PreviewTotal();
    // The rows; false (after string 87) at a checked class without marks,
    // with the rows read before it.
    bool PreviewRows(std::vector<PreviewRow>& rows);

    CXlsxWorkbook& BuildResultsExport(CXlsxApplication& app, const std::string& templatePath) const;
    CXlsxWorkbook& BuildPreviewExport(CXlsxApplication& app, const std::string& templatePath,
                                      const std::vector<PreviewRow>& rows) const;
    bool ExportResults(const std::string& paperDir, const std::string& reportsDir);
    bool ExportPreview(const std::string& paperDir, const std::string& reportsDir);
};
